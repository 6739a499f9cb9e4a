// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The practice radio on a pseudo-terminal: a program opens the slave side
// like any serial device; a thread on the master side plays the cable (every
// byte comes back as echo) and the radio (RadioModel). With a line speed it
// holds every byte it sends to 10 bit times, as a 9600 baud line would. The
// thread belongs to the radio, not to the program that talks to it: the
// program's side stays on its event loop.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "practice/RadioModel.h"

namespace zephil::practice {

class PtyRadio {
public:
    // baud 0: bytes go out as fast as the pseudo-terminal takes them.
    explicit PtyRadio(int baud = 0);
    ~PtyRadio();
    PtyRadio(const PtyRadio&) = delete;
    PtyRadio& operator=(const PtyRadio&) = delete;

    // Opens the pseudo-terminal and starts the radio; false when it cannot.
    bool Start();
    void Stop();
    const std::string& SlavePath() const { return slavePath_; }

    // The radio's memory, identity, faults and log, under the radio's lock.
    template <typename F>
    auto With(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(model_);
    }
    // Bytes the radio side put on the line (echo, noise and answers) and
    // bytes it received from the program.
    std::uint64_t BytesSent() const { return bytesSent_; }
    std::uint64_t BytesReceived() const { return bytesReceived_; }

private:
    using Clock = std::chrono::steady_clock;
    void Loop();
    void Enqueue(const RBytes& bytes, Clock::time_point now);
    void WriteDue(Clock::time_point now);

    int baud_;
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    RadioModel model_;
    std::deque<std::pair<RByte, Clock::time_point>> out_;  // byte, due time
    Clock::time_point lineFree_{};
    std::atomic<std::uint64_t> bytesSent_{0};
    std::atomic<std::uint64_t> bytesReceived_{0};
};

}  // namespace zephil::practice
