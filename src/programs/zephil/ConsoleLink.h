// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's side of the radio conversation: questions answered
// without asking, messages and progress on standard error, the password from
// the command line, the host that joins the exchange to the working data, and
// the stop on Ctrl-C.
#include <QString>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "base/Prompter.h"
#include "base/Texts.h"
#include "datafile/FileCommands.h"
#include "datafile/Workspace.h"
#include "image/CommData.h"
#include "link/LinkIo.h"
#include "link/ProgramExchange.h"
#include "link/WorkspaceLinkHost.h"
#include "qt/ExchangeDriver.h"
#include "text/Language.h"

namespace zephil::cli {

// Standard error shared by messages and the progress bar: a message that comes
// while the bar's line is open starts on a line of its own.
class ErrorStream {
public:
    ErrorStream(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}
    bool Terminal() const { return terminal_; }
    // One line "zephil: text" (line breaks of text joined with blanks).
    void Line(const std::string& text);
    // The bar's line, redrawn in place.
    void Bar(const std::string& text);
    void EndBar();
    std::ostream& Raw() { return err_; }

private:
    std::ostream& err_;
    bool terminal_;
    bool barOpen_ = false;
};

// The language file's texts, with the English wording of the link messages
// built in for a program installed without its language folder.
class CliTexts : public Texts {
public:
    explicit CliTexts(std::string appFolder) : file_(std::move(appFolder), kLangEnglish) {}
    int LangIndex() const override { return kLangEnglish; }
    std::string LangText(int number) const override;
    std::string MsgText(std::string_view key) const override { return file_.MsgText(key); }
    std::string OptionText(int number) const override { return file_.OptionText(number); }

private:
    LanguageTexts file_;
};

// Answers every question the way a command that was asked for goes on: OK to
// start, No to saving, Cancel to a retry. Messages go to standard error,
// except the success messages when quiet.
class ConsolePrompter : public Prompter {
public:
    ConsolePrompter(ErrorStream& err, bool quiet) : err_(err), quiet_(quiet) {}
    Answer ask(const std::string& text, Buttons buttons, Icon icon, const std::string& title) override;
    // Success messages hidden from now on (a second exchange that is no news).
    void HideSuccess() { quiet_ = true; }

private:
    ErrorStream& err_;
    bool quiet_;
};

// A bar on a terminal; otherwise a plain line every ten percent and one for
// the last value. Nothing when quiet.
class ConsoleProgress : public ProgressSink {
public:
    ConsoleProgress(ErrorStream& err, bool quiet) : err_(err), quiet_(quiet) {}
    void ShowProgress(const std::string& title, const std::string& label) override;
    void SetProgressValue(int percent) override;
    void CloseProgress() override;

private:
    void Draw();
    void PrintPlain();
    ErrorStream& err_;
    bool quiet_;
    bool shown_ = false;
    std::string title_;
    int percent_ = -1;
    int printed_ = -1;
};

// The password dialog: never asks; tells why the radio refused.
class OptionPassword : public PasswordAsker {
public:
    OptionPassword(ErrorStream& err, bool given) : err_(err), given_(given) {}
    std::optional<std::string> AskPassword(const std::string& current) override;
    bool Asked() const { return asked_; }

private:
    ErrorStream& err_;
    bool given_;
    bool asked_ = false;
};

// The working data of one command and what the exchange does with them: the
// core's host, with no file dialogs (nothing is saved before a read on the
// command line) and the reasons of a refused identity in the command line's
// words after the messages the window program shows.
class CliLinkHost : public WorkspaceLinkHost {
public:
    CliLinkHost(Workspace& ws, UserIo io, ErrorStream& err, std::string dataName)
        : WorkspaceLinkHost(ws, io), err_(err), dataName_(std::move(dataName)) {}

    // The command prints what it read itself.
    void EmbeddedReadSucceeded(const CommImage&) override {}

    // A write sends image as it is instead of encoding the working data: its
    // bytes and the channel slots its ValidMap marks present.
    void SendImageAsIs(const CommImage& image) { asIs_ = image; }
    void EncodeAllData(CommImage& image) override;
    std::set<int> ChannelNumbers() override;

protected:
    FileChooser& Files() override { return noDialogs_; }
    void IdentityRefusedBy(const RadioIdentity& identity, LinkOperation op) override;

private:
    NoFileDialogs noDialogs_;
    ErrorStream& err_;
    std::string dataName_;
    std::optional<CommImage> asIs_;
};

// Runs op on driver until its exchange has ended. Ctrl-C (SIGINT), SIGTERM or
// SIGHUP (a closed terminal, a dropped remote session) meanwhile stops the exchange (END is sent, the port
// closed) and tells the state the radio is left in; the result is then Aborted. The signal handler only
// writes to a pipe that the event loop reads; a second signal ends the program at once.
LinkResult RunRadioCommand(ExchangeDriver& driver, LinkOperation op, ErrorStream& err);
// Runs run (which runs the event loop) with Ctrl-C and SIGTERM (and SIGHUP
// when hangUpToo) calling onInterrupt on the event loop instead of ending the
// program; the first signal counts for ExchangeInterrupted, a second one ends
// the program at once.
void RunInterruptible(const std::function<void()>& run, const std::function<void()>& onInterrupt,
                      bool hangUpToo = false);
// An exchange of this process was stopped by a signal: the program exits with 130.
bool ExchangeInterrupted();
inline constexpr int kExitInterrupted = 130;

// "COM3", "com3", "3" or a device path. devicePath empty: error says why.
struct PortChoice {
    QString devicePath;
    int comNumber = 0;
    std::string error;
};
PortChoice ResolvePort(const std::string& text, const QString& settingsFile);

}  // namespace zephil::cli
