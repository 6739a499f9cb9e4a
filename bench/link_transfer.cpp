// SPDX-License-Identifier: GPL-3.0-or-later
// Read and write of a 50- and a 200-channel radio against the emulator held
// to 9600 baud. For each: elapsed time, the wire-time limit (bytes on the
// line x 10 / 9600), their ratio (target <= 1.05) and the program's CPU time.
// Run by hand: bench/link_transfer.sh
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>

#include "LinkFakes.h"
#include "PtyRadio.h"
#include "qt/ExchangeDriver.h"

namespace zephil::test {
namespace {

// Seconds of processor time used by the calling thread alone, read from CLOCK_THREAD_CPUTIME_ID;
// the difference of two readings around driver.Run is printed as the program's CPU time, which
// leaves out the time spent waiting on the line.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Runs one read or write against a fresh emulator limited to 9600 baud and prints one line for it.
// Returns whether the driver reported success, or false when the emulator cannot start.
bool RunOne(LinkOperation op, int channels) {
    PtyRadio radio(9600);
    radio.With([&](RadioModel& m) {
        // The pattern covers the first 12960 bytes, and the next loop then sets bytes 6464 to 6527
        // (64 bytes) to zero, so the two loops must stay in this order.
        for (int a = 0; a < 12960; ++a) m.memory[std::size_t(a)] = RByte(a * 7);
        for (int a = 6464; a < 6528; ++a) m.memory[std::size_t(a)] = 0;
        m.SetChannelsPresent(channels);
        return 0;
    });
    if (!radio.Start()) {
        std::fprintf(stderr, "openpty failed\n");
        return false;
    }
    ScriptedPrompter prompter;
    NumberTexts texts;
    RecordingProgress progress;
    ScriptedPassword password;
    CommImage image;
    FakeHost host(UserIo{prompter, texts});
    CommImage encoded;
    // The encoded image the fake host hands over gets the pattern a * 3, which wraps modulo 256
    // through Byte.
    for (std::size_t a = 0; a < encoded.CommData.size(); ++a) encoded.CommData[a] = Byte(a * 3);
    host.encoded = encoded;
    for (int n = 1; n <= channels; ++n) host.channels.insert(n);
    ExchangeDriver driver(image, UserIo{prompter, texts}, progress, password, host);
    driver.SetDevice(QString::fromStdString(radio.SlavePath()), 9);
    prompter.answers = {Answer::Ok, Answer::Ok};

    QElapsedTimer clock;
    clock.start();
    // Both the wall clock and the CPU reading start after all setup, so only driver.Run is
    // measured.
    const double cpu0 = ThreadCpuSeconds();
    const LinkResult result = driver.Run(op);
    const double cpu = ThreadCpuSeconds() - cpu0;
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    // Let the last acknowledgement leave the emulator's queue before counting.
    const std::uint64_t lineBytes = radio.BytesSent();
    // Each byte costs 10 bit times on the line, so at 9600 baud 9600 bytes take 10 s; the printed
    // ratio divides elapsed time by this limit.
    const double wire = double(lineBytes) * 10.0 / 9600.0;
    const int blocks = op == LinkOperation::Write ? radio.With([](RadioModel& m) { return m.Count('W'); })
                                                  : radio.With([](RadioModel& m) { return m.Count('R'); });
    std::printf(
        "%-5s %4d ch  %4d blocks  %7llu bytes  elapsed %7.3f s  wire %7.3f s  ratio %.3f  cpu %.3f s  %s\n",
        op == LinkOperation::Write ? "write" : "read", channels, blocks,
        static_cast<unsigned long long>(lineBytes), elapsed, wire, elapsed / wire, cpu,
        result == LinkResult::Succeeded ? "ok" : "FAILED");
    return result == LinkResult::Succeeded;
}

}  // namespace
}  // namespace zephil::test

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using zephil::LinkOperation;
    bool ok = true;
    // RunOne comes before && ok, so every run still happens after an earlier one failed; any
    // failure makes the exit status 1.
    for (int channels : {50, 200})
        for (LinkOperation op : {LinkOperation::Read, LinkOperation::Write})
            ok = zephil::test::RunOne(op, channels) && ok;
    return ok ? 0 : 1;
}
