// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fakes around ProgramExchange: a port that carries frames to an in-memory
// radio and back (with the cable's echo), a timer that the test fires, and
// recording progress, password and host objects.
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "RadioModel.h"
#include "ScriptedPrompter.h"
#include "link/LinkIdentity.h"
#include "link/ProgramExchange.h"

namespace zephil::test {

struct FakePort : LinkPort {
    explicit FakePort(RadioModel& r) : radio(r) {}
    RadioModel& radio;
    bool open = false;
    std::deque<std::string> openErrors;  // "" opens; anything else fails with it
    int threshold = 1;
    Bytes pending;
    std::vector<Bytes> sent;
    int opens = 0;
    bool failSend = false;

    std::string Open() override {
        ++opens;
        if (!openErrors.empty()) {
            const std::string e = openErrors.front();
            openErrors.pop_front();
            if (!e.empty()) return e;
        }
        open = true;
        pending.clear();
        return {};
    }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    bool Discard() override {
        pending.clear();
        return true;
    }
    bool Send(const Bytes& frame) override {
        if (failSend) return false;
        sent.push_back(frame);
        const RBytes noise = radio.TakeLeadIn(frame);
        pending.insert(pending.end(), noise.begin(), noise.end());
        pending.insert(pending.end(), frame.begin(), frame.end());
        const RBytes reply = radio.Feed(frame);
        pending.insert(pending.end(), reply.begin(), reply.end());
        return true;
    }
    void SetReceiveThreshold(int n) override { threshold = n; }
    bool deliverWhenQuiet = false;
    void SetDeliverWhenQuiet(bool on) override { deliverWhenQuiet = on; }
};

struct FakeTimer : LinkTimer {
    bool running = false;
    int fired = 0;
    void Start() override { running = true; }
    void Stop() override { running = false; }
};

struct RecordingProgress : ProgressSink {
    bool visible = false;
    int shows = 0;
    std::string title;
    std::vector<int> values;
    void ShowProgress(const std::string& t, const std::string&) override {
        visible = true;
        ++shows;
        title = t;
    }
    void SetProgressValue(int p) override { values.push_back(p); }
    void CloseProgress() override { visible = false; }
};

// A question or dialog must not be open while the reply timer runs (its tick
// would drive the conversation behind the user's back); text 2003 is asked
// with the port closed.
struct DialogWatch {
    const FakeTimer* timer = nullptr;
    const FakePort* port = nullptr;
    std::vector<std::string> withTimerRunning;
    std::vector<std::string> withPortOpen;
    void Saw(const std::string& what) {
        if (timer && timer->running) withTimerRunning.push_back(what);
        if (port && port->open) withPortOpen.push_back(what);
    }
};

struct WatchedPrompter : ScriptedPrompter {
    DialogWatch* watch = nullptr;
    // Runs while the question is open, as a nested event loop would.
    std::function<void(const std::string&)> whileOpen;
    Answer ask(const std::string& text, Buttons buttons, Icon icon, const std::string& title) override {
        if (watch) watch->Saw(text);
        if (whileOpen) whileOpen(text);
        return ScriptedPrompter::ask(text, buttons, icon, title);
    }
};

struct ScriptedPassword : PasswordAsker {
    std::deque<std::optional<std::string>> answers;
    int asked = 0;
    DialogWatch* watch = nullptr;
    std::optional<std::string> AskPassword(const std::string&) override {
        ++asked;
        if (watch) watch->Saw("password dialog");
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct FakeHost : LinkHost {
    explicit FakeHost(UserIo u) : io(u) {}
    UserIo io;
    RadioIdentity identity;
    bool goOnAfterSaveQuestion = true;
    int saveQuestions = 0;
    bool encodeFails = false;
    std::optional<CommImage> encoded;  // what the encoders produce
    std::set<int> channels;
    int readSucceeded = 0;
    int embeddedSucceeded = 0;

    bool OfferSave() override {
        ++saveQuestions;
        return goOnAfterSaveQuestion;
    }
    bool CheckIdentity(const RadioIdentityReply& reply, LinkOperation op) override {
        return TakeRadioIdentity(identity, reply, op, io);
    }
    void EncodeAllData(CommImage& image) override {
        if (encoded) image.CommData = encoded->CommData;
        if (encodeFails) {
            io.prompter.message("SetCommDataByFrequencyError");
            image.CommDataOK = false;
        }
    }
    std::set<int> ChannelNumbers() override { return channels; }
    void ReadSucceeded(const RadioIdentityReply&, const CommImage&) override {
        AdoptRadioBand(identity);
        ++readSucceeded;
    }
    void EmbeddedReadSucceeded(const CommImage&) override { ++embeddedSucceeded; }
};

// Plays the cable and the clock for an exchange (anything with BytesArrived,
// TimerFired and Running): delivers what waits once the threshold is reached,
// else lets the timer fire, until the exchange has ended or until stop()
// holds. Bytes trickle in maxChunk at a time only below a threshold of 2.
template <typename Exchange, typename Stop = bool (*)()>
void RunOnFakes(
    FakePort& port, FakeTimer& timer, Exchange& exchange,
    std::size_t maxChunk = std::numeric_limits<std::size_t>::max(), Stop stop = [] { return false; },
    int guard = 200000) {
    for (int i = 0; i < guard && exchange.Running() && !stop(); ++i) {
        if (port.open && !port.pending.empty() &&
            port.pending.size() >= static_cast<std::size_t>(port.threshold)) {
            const std::size_t n =
                port.threshold <= 1 ? std::min(maxChunk, port.pending.size()) : port.pending.size();
            const Bytes chunk(port.pending.begin(), port.pending.begin() + std::ptrdiff_t(n));
            port.pending.erase(port.pending.begin(), port.pending.begin() + std::ptrdiff_t(n));
            exchange.BytesArrived(chunk);
        } else if (port.open && port.deliverWhenQuiet && !port.pending.empty()) {
            // The line has gone quiet below the threshold.
            const Bytes chunk = std::move(port.pending);
            port.pending.clear();
            exchange.BytesArrived(chunk);
        } else if (timer.running) {
            timer.running = false;
            ++timer.fired;
            exchange.TimerFired();
        } else {
            break;
        }
    }
}

// One program, one radio, one cable.
struct LinkBench {
    RadioModel radio;
    FakePort port{radio};
    FakeTimer timer;
    DialogWatch dialogs{&timer, &port, {}, {}};
    WatchedPrompter prompter;
    NumberTexts texts;
    RecordingProgress progress;
    ScriptedPassword password;
    CommImage image;
    FakeHost host{UserIo{prompter, texts}};
    ProgramExchange exchange{image, port, timer, UserIo{prompter, texts}, progress, password, host};
    // Largest chunk handed over at once while any byte is enough (the handshake).
    std::size_t maxChunk = std::numeric_limits<std::size_t>::max();

    LinkBench() {
        prompter.watch = &dialogs;
        password.watch = &dialogs;
    }
    LinkBench(const LinkBench&) = delete;
    LinkBench& operator=(const LinkBench&) = delete;

    // Delivers what waits once the threshold is reached, else lets the timer
    // fire, until the exchange has ended.
    void Run() { RunOnFakes(port, timer, exchange, maxChunk); }

    // Hands over everything waiting, whatever the threshold.
    void DeliverAll() {
        const Bytes chunk = std::move(port.pending);
        port.pending.clear();
        exchange.BytesArrived(chunk);
    }

    int CountSent(const Bytes& frame) const {
        int n = 0;
        for (const Bytes& f : port.sent) n += f == frame;
        return n;
    }
};

}  // namespace zephil::test
