#pragma once
// Fakes around ProgramExchange: a port that carries frames to an in-memory
// radio and back (with the cable's echo), a timer that the test fires, and
// recording progress, password and host objects.
#include <deque>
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

struct ScriptedPassword : PasswordAsker {
    std::deque<std::optional<std::string>> answers;
    int asked = 0;
    std::optional<std::string> AskPassword(const std::string&) override {
        ++asked;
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
    bool modified = false;
    int saves = 0;
    bool encodeFails = false;
    std::optional<CommImage> encoded;  // what the encoders produce
    std::set<int> channels;
    int readSucceeded = 0;
    int embeddedSucceeded = 0;

    bool IsModified() override { return modified; }
    bool SaveData() override {
        ++saves;
        return saveSucceeds;
    }
    bool saveSucceeds = true;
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
    void ReadSucceeded(const RadioIdentityReply&) override {
        AdoptRadioBand(identity);
        ++readSucceeded;
    }
    void EmbeddedReadSucceeded() override { ++embeddedSucceeded; }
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
    ScriptedPrompter prompter;
    NumberTexts texts;
    RecordingProgress progress;
    ScriptedPassword password;
    CommImage image;
    FakeHost host{UserIo{prompter, texts}};
    ProgramExchange exchange{image, port, timer, UserIo{prompter, texts}, progress, password, host};
    // Largest chunk handed over at once while any byte is enough (the handshake).
    std::size_t maxChunk = std::numeric_limits<std::size_t>::max();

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
