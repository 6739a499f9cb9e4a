// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fleet write on Qt's event loop: the working data written to several
// radios at the same time, one conversation per port, each the single
// write's exchange with all its checks (model, version, password, band set),
// on a copy of the data that carries the radio's own identities, and on
// request read back and compared. No threads: every port's bytes and reply
// timer drive its own exchange.
//
//   FleetDriver fleet(ws.data, appFolder, texts);
//   fleet.SetVerify(true);
//   connect(&fleet, &FleetDriver::finished, ...);
//   fleet.Start({{"/dev/ttyUSB0", 3, "COM3", {"101", ""}}, ...});
//   fleet.Abort();   // Ctrl-C, Stop: END to every radio, ports closed
#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "base/Texts.h"
#include "datafile/FileCommands.h"
#include "datafile/Workspace.h"
#include "link/FleetWrite.h"
#include "link/WorkspaceLinkHost.h"
#include "radio/RadioData.h"

namespace zephil {

// The host of a conversation on a workspace of its own: nothing to save
// before a read, no window to redraw (a radio of a fleet, the read of a
// compare).
class OwnWorkspaceHost : public WorkspaceLinkHost {
public:
    using WorkspaceLinkHost::WorkspaceLinkHost;
    void EmbeddedReadSucceeded(const CommImage&) override {}

protected:
    FileChooser& Files() override { return noDialogs_; }

private:
    NoFileDialogs noDialogs_;
};

struct FleetRadio {
    QString devicePath;
    int comNumber = 0;  // 0: named by its device
    std::string name;   // "COM3" or the device path
    FleetIdentity identity;
};

enum class FleetOutcome { Waiting, Writing, Verifying, Written, Failed, Interrupted };

struct FleetRadioResult {
    FleetOutcome outcome = FleetOutcome::Waiting;
    // The first message that tells why the radio failed ("Band Error!").
    std::string reason;
    bool verifyAsked = false;
    bool verified = false;
    // The first address the radio holds otherwise than written; -1 none.
    int verifyDifference = -1;
    // Failed or interrupted after a write block had gone out: the radio is
    // partly written.
    bool writeBegun = false;
};

class FleetDriver : public QObject {
    Q_OBJECT
public:
    // data: the working data, copied for each radio; texts: the messages of
    // the exchanges. passwordRefused: what a radio whose programming password
    // is not the one given says (the window's or the command line's words).
    FleetDriver(const RadioData& data, std::string appFolder, const Texts& texts, std::string passwordRefused,
                QObject* parent = nullptr);
    ~FleetDriver() override;

    void SetVerify(bool verify) { verify_ = verify; }
    void SetPassword(std::string password) { password_ = std::move(password); }

    // Starts every radio's conversation; the radios' results follow as they end.
    void Start(std::vector<FleetRadio> radios);
    // Stops every running conversation as Ctrl-C stops one: END is sent, the
    // port closed; those radios end Interrupted.
    void Abort();
    bool Running() const;

    int Count() const { return static_cast<int>(radios_.size()); }
    const FleetRadio& Radio(int i) const;
    const FleetRadioResult& Result(int i) const;
    // Every radio written (and verified when asked).
    bool AllSucceeded() const;
    // A radio failed or was stopped after it had taken a part of the write.
    bool AnyPartlyWritten() const;
    // The band set of the data, as the log names it.
    std::string BandSetText() const;

signals:
    // op: write or the read of the verify.
    void progress(int radio, bool verifying, int percent);
    // A message of radio's exchange, as a window would show it.
    void message(int radio, const QString& text);
    void radioFinished(int radio);
    void finished();

private:
    struct Conversation;
    void Begin(int i);
    void Ended(int i);
    void Finish(int i, FleetOutcome outcome);

    const RadioData& data_;
    std::string appFolder_;
    const Texts& texts_;
    std::string passwordRefused_;
    bool verify_ = false;
    std::string password_;
    std::vector<FleetRadio> radios_;
    std::vector<FleetRadioResult> results_;
    std::vector<std::unique_ptr<Conversation>> conversations_;
    int running_ = 0;
    bool aborted_ = false;
};

// The line of a radio's result: "written, verified", "failed: Band Error!",
// "interrupted: the radio was not changed" (the command line's and the log's
// words).
std::string FleetResultText(const FleetRadioResult& r);
// The verify column of the log: "verified", "verify failed at 0x1A90", "".
std::string FleetVerifyText(const FleetRadioResult& r);

}  // namespace zephil
