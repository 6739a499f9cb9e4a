// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/FleetDriver.h"

#include <algorithm>
#include <cstdio>

#include "exchange/DataListing.h"
#include "qt/ExchangeDriver.h"

namespace zephil {

namespace {

// Answers as one who is not asked (the Start of the fleet was the
// confirmation; a radio that does not answer is not retried); passes every
// message but the success ones on, and keeps the first as the reason.
class FleetPrompter : public Prompter {
public:
    explicit FleetPrompter(std::function<void(const std::string&)> shown) : shown_(std::move(shown)) {}
    Answer ask(const std::string& text, Buttons buttons, Icon icon, const std::string&) override {
        const bool question =
            buttons == Buttons::OkCancel || buttons == Buttons::YesNoCancel || buttons == Buttons::YesNo;
        // Questions and Information messages are not passed on; every other non-empty message is,
        // and the first one becomes the reason.
        if (!question && icon != Icon::Information && !text.empty()) {
            if (reason.empty()) reason = text;
            shown_(text);
        }
        // Every box, passed on or not, gets AutomaticAnswer's answer for its buttons, so no
        // exchange waits on a person.
        return AutomaticAnswer(buttons);
    }
    std::string reason;

private:
    std::function<void(const std::string&)> shown_;
};

class FleetProgress : public ProgressSink {
public:
    explicit FleetProgress(std::function<void(int)> value) : value_(std::move(value)) {}
    // Opening a progress restarts it at 0, and closing it reports nothing.
    void ShowProgress(const std::string&, const std::string&) override { value_(0); }
    void SetProgressValue(int percent) override { value_(percent); }
    void CloseProgress() override {}

private:
    std::function<void(int)> value_;
};

// A radio whose password is not the one given is not asked again.
class NoPasswordDialog : public PasswordAsker {
public:
    explicit NoPasswordDialog(std::function<void()> refused) : refused_(std::move(refused)) {}
    // Each request reports the refusal and returns no password.
    std::optional<std::string> AskPassword(const std::string&) override {
        refused_();
        return std::nullopt;
    }

private:
    std::function<void()> refused_;
};

}  // namespace

struct FleetDriver::Conversation {
    // Members are built in declaration order, so host and driver are constructed from a prompter,
    // progress, password, image and workspace that already exist.
    Conversation(FleetDriver& fleet, int i)
        : prompter(
              [&fleet, i](const std::string& text) { emit fleet.message(i, QString::fromStdString(text)); }),
          progress([&fleet, i, this](int percent) {
              // The outcome is read when the progress arrives, so progress reports verifying once
              // Ended has switched the radio to Verifying.
              emit fleet.progress(
                  i, fleet.results_[static_cast<std::size_t>(i)].outcome == FleetOutcome::Verifying, percent);
          }),
          password([&fleet, i, this] {
              // The refusal becomes the reason only when no earlier message gave one.
              if (prompter.reason.empty()) prompter.reason = fleet.passwordRefused_;
              emit fleet.message(i, QString::fromStdString(fleet.passwordRefused_));
          }),
          ws(fleet.appFolder_),
          host(ws, UserIo{prompter, fleet.texts_}),
          driver(image, UserIo{prompter, fleet.texts_}, progress, password, host) {}

    FleetPrompter prompter;
    FleetProgress progress;
    NoPasswordDialog password;
    CommImage image;
    CommImage sent;
    Workspace ws;
    OwnWorkspaceHost host;
    ExchangeDriver driver;
};

FleetDriver::FleetDriver(const RadioData& data, std::string appFolder, const Texts& texts,
                         std::string passwordRefused, QObject* parent)
    : QObject(parent),
      data_(data),
      appFolder_(std::move(appFolder)),
      texts_(texts),
      passwordRefused_(std::move(passwordRefused)) {}

FleetDriver::~FleetDriver() {
    // The drivers refer to the conversations' other members: they go first.
    for (auto& c : conversations_) c.reset();
}

const FleetRadio& FleetDriver::Radio(int i) const {
    // at() throws std::out_of_range for an index outside the fleet.
    return radios_.at(static_cast<std::size_t>(i));
}

const FleetRadioResult& FleetDriver::Result(int i) const {
    return results_.at(static_cast<std::size_t>(i));
}

bool FleetDriver::Running() const {
    return running_ > 0;
}

bool FleetDriver::AllSucceeded() const {
    for (const FleetRadioResult& r : results_)
        if (r.outcome != FleetOutcome::Written || (r.verifyAsked && !r.verified)) return false;
    // An empty fleet is not a success.
    return !results_.empty();
}

bool FleetDriver::AnyPartlyWritten() const {
    return std::any_of(results_.begin(), results_.end(), [](const FleetRadioResult& r) {
        return r.writeBegun && (r.outcome == FleetOutcome::Failed || r.outcome == FleetOutcome::Interrupted);
    });
}

std::string FleetDriver::BandSetText() const {
    return BandSetName(data_.identity.BandIndex);
}

void FleetDriver::Start(std::vector<FleetRadio> radios) {
    // A Start while radios are still running is ignored.
    if (Running()) return;
    for (auto& c : conversations_) c.reset();
    radios_ = std::move(radios);
    aborted_ = false;
    results_.assign(radios_.size(), {});
    conversations_.clear();
    conversations_.resize(radios_.size());
    // The count is set in full before any Begin: a radio that fails inside Begin calls Finish at
    // once. With 3 radios and the first failing, running_ goes from 3 to 2, and finished is not
    // emitted early.
    running_ = static_cast<int>(radios_.size());
    for (int i = 0; i < Count(); ++i) Begin(i);
    // No radio means no Finish, so finished is emitted here.
    if (radios_.empty()) emit finished();
}

void FleetDriver::Begin(int i) {
    const auto k = static_cast<std::size_t>(i);
    auto c = std::make_unique<Conversation>(*this, i);
    // The radio's own copy of the data, with its identities.
    c->ws.data = data_;
    ApplyFleetIdentity(c->ws.data, radios_[k].identity);
    c->ws.TakeSnapshot();
    c->driver.SetDevice(radios_[k].devicePath, radios_[k].comNumber);
    c->driver.Exchange().ProgramPassword = password_;
    // Connected before Start, so an exchange that ends within Start, whose finished ExchangeDriver
    // emits there, still reaches Ended.
    connect(&c->driver, &ExchangeDriver::finished, this, [this, i] { Ended(i); });
    conversations_[k] = std::move(c);
    results_[k].outcome = FleetOutcome::Writing;
    results_[k].verifyAsked = verify_;
    // A write that does not start fails at once, with the prompter's first message as its reason.
    if (!conversations_[k]->driver.Start(LinkOperation::Write)) Finish(i, FleetOutcome::Failed);
}

void FleetDriver::Ended(int i) {
    const auto k = static_cast<std::size_t>(i);
    Conversation& c = *conversations_[k];
    FleetRadioResult& r = results_[k];
    const LinkResult result = c.driver.Exchange().LastResult();
    // An interrupted verify read leaves the radio written, only not verified.
    if (r.outcome == FleetOutcome::Writing) r.writeBegun = c.driver.Exchange().WriteBegun();
    if (result == LinkResult::Aborted && r.outcome == FleetOutcome::Writing)
        return Finish(i, FleetOutcome::Interrupted);
    if (r.outcome == FleetOutcome::Writing) {
        if (result != LinkResult::Succeeded) return Finish(i, FleetOutcome::Failed);
        if (!verify_) return Finish(i, FleetOutcome::Written);
        // image holds what was written; sent keeps a copy because the verify read overwrites
        // image.
        c.sent = c.image;
        r.outcome = FleetOutcome::Verifying;
        // Started from the finished signal of the write: the next step runs
        // once the write's exchange has left its stack.
        QMetaObject::invokeMethod(
            this,
            [this, i] {
                Conversation& again = *conversations_[static_cast<std::size_t>(i)];
                // An abort before this queued call, or a read that does not start, leaves the
                // radio Written with verified false and verifyDifference -1.
                if (aborted_ || !again.driver.Start(LinkOperation::Read)) Finish(i, FleetOutcome::Written);
            },
            Qt::QueuedConnection);
        return;
    }
    // The verify read.
    if (result == LinkResult::Succeeded) {
        // A negative difference means no address differs. A failed or aborted read skips this,
        // leaving verified false.
        r.verifyDifference = FirstWriteDifference(c.sent, c.image, c.host.ChannelNumbers());
        r.verified = r.verifyDifference < 0;
    }
    Finish(i, FleetOutcome::Written);
}

void FleetDriver::Finish(int i, FleetOutcome outcome) {
    FleetRadioResult& r = results_[static_cast<std::size_t>(i)];
    r.outcome = outcome;
    // Only failed or interrupted radios take a reason. A written radio whose verify failed keeps
    // an empty reason.
    if (outcome != FleetOutcome::Written)
        r.reason = conversations_[static_cast<std::size_t>(i)]->prompter.reason;
    --running_;
    emit radioFinished(i);
    if (running_ == 0) emit finished();
}

void FleetDriver::Abort() {
    aborted_ = true;
    // Only running exchanges are stopped. Each then comes back through Ended, where an aborted
    // write becomes Interrupted.
    for (auto& c : conversations_)
        if (c && c->driver.Exchange().Running()) c->driver.Abort();
}

std::string FleetVerifyText(const FleetRadioResult& r) {
    if (!r.verifyAsked || r.outcome != FleetOutcome::Written) return {};
    if (r.verified) return "verified";
    // Verify was asked but no comparison was made, since the read back failed or never ran.
    if (r.verifyDifference < 0) return "not verified: the radio was not read back";
    char address[16];
    // With verifyDifference 6800 the text is 0x1A90. The 16-byte buffer holds 0x and up to eight
    // hex digits.
    std::snprintf(address, sizeof address, "0x%04X", static_cast<unsigned>(r.verifyDifference));
    return std::string("verify failed: the radio holds other data than was written, first at address ") +
           address;
}

std::string FleetResultText(const FleetRadioResult& r) {
    switch (r.outcome) {
        case FleetOutcome::Written: {
            const std::string verify = FleetVerifyText(r);
            return verify.empty() ? "written" : "written, " + verify;
        }
        case FleetOutcome::Failed:
            return "failed" + (r.reason.empty() ? std::string() : ": " + r.reason);
        case FleetOutcome::Interrupted:
            return r.writeBegun ? "interrupted: the radio is partly written: write it again"
                                : "interrupted: the radio was not changed";
        // Waiting, Writing and Verifying radios have no final line yet.
        default:
            return "not finished";
    }
}

}  // namespace zephil
