// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything a command that talks to the radio needs, in construction order:
// the console's way to ask and show, the working data, the host and the
// exchange driver on the port the command names.
#include <memory>
#include <string>

#include "datafile/Workspace.h"
#include "image/CommData.h"
#include "programs/zephil/Command.h"
#include "programs/zephil/ConsoleLink.h"
#include "qt/ExchangeDriver.h"

namespace zephil::cli {

class RadioSession {
public:
    RadioSession(CliContext& ctx, const Args& args, std::string dataName);
    RadioSession(const RadioSession&) = delete;
    RadioSession& operator=(const RadioSession&) = delete;

    // Port and trace; false (with the exit code set) when either fails.
    bool Prepare(CliContext& ctx, const Args& args, int& code);
    LinkResult Run(LinkOperation op) { return RunRadioCommand(driver_, op, err_); }
    // A write block went out: a write that failed left the radio partly written.
    bool WriteBegun() { return driver_.Exchange().WriteBegun(); }

    ErrorStream& Err() { return err_; }
    Workspace& Ws() { return ws_; }
    CommImage& Image() { return image_; }
    CliLinkHost& Host() { return host_; }
    ConsolePrompter& Prompter() { return prompter_; }

private:
    ErrorStream err_;
    CliTexts texts_;
    ConsolePrompter prompter_;
    UserIo io_;
    ConsoleProgress progress_;
    OptionPassword password_;
    CommImage image_;
    Workspace ws_;
    CliLinkHost host_;
    ExchangeDriver driver_;
};

}  // namespace zephil::cli
