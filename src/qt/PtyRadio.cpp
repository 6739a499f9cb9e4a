// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/PtyRadio.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace zephil::practice {

PtyRadio::PtyRadio(int baud) : baud_(baud) {}

PtyRadio::~PtyRadio() {
    Stop();
}

bool PtyRadio::Start() {
    // The slave side gets raw mode at 9600 baud, the line a serial program expects.
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    char name[256] = {};
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) return false;
    slavePath_ = name;
    // The slave stays open here too, so that the program closing and
    // reopening its side never hangs up the master.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // A program started meanwhile must not hold the radio's side open: Stop()
    // is then the cable pulled out.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Stop() leaves stop_ set; it is cleared here so that a restarted loop runs.
    stop_ = false;
    thread_ = std::thread([this] { Loop(); });
    return true;
}

// Stop() can be called twice (here and from the destructor): the thread is joined only when
// joinable, and the descriptors are set to -1 once closed.
void PtyRadio::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    master_ = slave_ = -1;
}

void PtyRadio::Enqueue(const RBytes& bytes, Clock::time_point now) {
    if (baud_ <= 0) {
        for (RByte b : bytes) out_.emplace_back(b, now);
        return;
    }
    // Ten bit times per byte: start, 8 data and stop. At 9600 baud this is 1,041,666 ns, about
    // 1.04 ms per byte. An idle line starts again from now, not from a past time.
    const auto bitTimes = std::chrono::nanoseconds(10'000'000'000LL / baud_);
    if (lineFree_ < now) lineFree_ = now;
    for (RByte b : bytes) {
        lineFree_ += bitTimes;
        out_.emplace_back(b, lineFree_);
    }
}

void PtyRadio::WriteDue(Clock::time_point now) {
    RByte buf[4096];
    std::size_t n = 0;
    // Only the leading bytes that are due go out, at most 4096.
    while (n < sizeof buf && n < out_.size() && out_[n].second <= now) {
        buf[n] = out_[n].first;
        ++n;
    }
    if (n == 0) return;
    const ssize_t written = ::write(master_, buf, n);
    if (written > 0) {
        // Only the bytes written are dropped. A short or failed non-blocking write leaves the rest
        // for the next turn.
        out_.erase(out_.begin(), out_.begin() + written);
        bytesSent_ += static_cast<std::uint64_t>(written);
    }
}

void PtyRadio::Loop() {
    RByte buf[4096];
    while (!stop_) {
        auto now = Clock::now();
        std::chrono::nanoseconds wait = std::chrono::milliseconds(20);
        // The wait lasts until the first queued byte is due, capped at 20 ms, so stop_ is seen
        // within 20 ms.
        if (!out_.empty()) wait = std::max(std::chrono::nanoseconds(0), out_.front().second - now);
        if (wait > std::chrono::milliseconds(20)) wait = std::chrono::milliseconds(20);
        timespec ts{static_cast<time_t>(wait.count() / 1'000'000'000),
                    static_cast<long>(wait.count() % 1'000'000'000)};
        pollfd p{master_, POLLIN, 0};
        const int r = ::ppoll(&p, 1, &ts, nullptr);
        now = Clock::now();
        if (r > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) {
                bytesReceived_ += static_cast<std::uint64_t>(n);
                const std::span<const RByte> in(buf, static_cast<std::size_t>(n));
                RBytes lead, reply;
                bool echo = true;
                {
                    // Only the model is under the lock. out_ is touched by this thread alone, so
                    // Enqueue runs unlocked.
                    std::lock_guard<std::mutex> lock(mutex_);
                    // No cable on this port: the bytes go nowhere.
                    echo = !model_.faults.noEcho;
                    if (echo) {
                        lead = model_.TakeLeadIn(in);
                        reply = model_.Feed(in);
                    }
                }
                // Queued in line order: lead-in, then the echo of the program's bytes, then the
                // radio's reply.
                Enqueue(lead, now);
                if (echo) Enqueue(RBytes(in.begin(), in.end()), now);
                Enqueue(reply, now);
            }
        }
        WriteDue(Clock::now());
    }
}

}  // namespace zephil::practice
