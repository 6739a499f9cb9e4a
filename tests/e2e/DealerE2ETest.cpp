// SPDX-License-Identifier: GPL-3.0-or-later
// The dealer tool's exchange end to end: the real serial adapter and the
// 500 ms reply timer on Qt's event loop, against the radio emulator on a
// pseudo-terminal, radios unplugged and plugged in between.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <random>

#include "DealerFakes.h"
#include "PtyRadio.h"
#include "qt/DealerDriver.h"

namespace zephil::test {
namespace {

// Another process that opens the port (for itself alone when claim) and
// keeps it open until it is killed.
pid_t StartPortHolder(const std::string& path, bool claim) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (fd >= 0 && claim) ::ioctl(fd, TIOCEXCL);
        const char c = fd >= 0 ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    ::close(ready[0]);
    ::close(ready[1]);
    return pid;
}

struct DealerE2E {
    PtyRadio radio;
    ScriptedPrompter prompter;
    FakeDealerWindow window;
    DealerInfo info = InitDealerInfo({2026, 12, 12});
    DealerBlock block{};
    DealerDriver driver{info, block, prompter, window, 1};

    DealerE2E() {
        radio.With([](RadioModel& m) {
            FillDealerBlock(m.memory, 1);
            return 0;
        });
        EXPECT_TRUE(radio.Start());
        driver.SetDevice(QString::fromStdString(radio.SlavePath()), 9);
    }
    DealerBlock RadioBlock() {
        return radio.With([](RadioModel& m) { return DealerBench::BlockOf(m.memory); });
    }
};

TEST(DealerE2E, ReadThenWrite) {
    DealerE2E t;
    EXPECT_EQ(t.driver.Run(DealerOperation::Read), DealerResult::Succeeded);
    EXPECT_EQ(t.block, t.RadioBlock());
    EXPECT_EQ(t.info.SerialNumber, "2026010100000001");
    ASSERT_EQ(t.window.shown.size(), 1u);

    // The user changes the dealer fields in the window and writes.
    t.window.controls.DealerCode = "D-42";
    t.window.controls.Seller = "张三";
    t.window.controls.KillFlag = 1;
    DealerBlock expected = t.RadioBlock();
    EXPECT_EQ(t.driver.Run(DealerOperation::Write), DealerResult::Succeeded);
    EXPECT_EQ(t.prompter.texts(), (std::vector<std::string>{"Read Complete!", "Write Complete!"}));
    const std::string dealer("D-42\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    const std::string seller("\xD5\xC5\xC8\xFD\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    std::copy(dealer.begin(), dealer.end(), expected.begin() + 96);
    std::copy(seller.begin(), seller.end(), expected.begin() + 144);
    expected[16] |= 0x08;
    EXPECT_EQ(t.RadioBlock(), expected);
    EXPECT_FALSE(t.driver.Port().IsOpen());
}

TEST(DealerE2E, MulWriteOfTwoRadiosChangedOnTheCable) {
    DealerE2E t;
    RadioMemory second{};
    FillDealerBlock(second, 2);
    t.radio.With([&](RadioModel& m) {
        m.nextRadios = {second};
        return 0;
    });
    t.window.controls.StockDate = "2026-12-01";
    t.window.bandSelected = -1;
    EXPECT_EQ(t.driver.Run(DealerOperation::MulWrite, 2), DealerResult::Succeeded);
    EXPECT_EQ(t.prompter.texts(), std::vector<std::string>{"MulWrite Complete!"});
    EXPECT_EQ(t.window.finished, (std::vector<std::pair<long, bool>>{{1, true}, {2, true}}));
    const auto stockDate = [](const DealerBlock& b) { return std::string(b.begin() + 112, b.begin() + 122); };
    const auto userCode = [](const DealerBlock& b) { return std::string(b.begin() + 20, b.begin() + 22); };
    t.radio.With([&](RadioModel& m) {
        EXPECT_EQ(m.unpluggedRadios.size(), 1u);
        const DealerBlock first = DealerBench::BlockOf(m.unpluggedRadios.at(0));
        const DealerBlock now = DealerBench::BlockOf(m.memory);
        EXPECT_EQ(stockDate(first), "2026-12-01");
        EXPECT_EQ(stockDate(now), "2026-12-01");
        EXPECT_EQ(userCode(first), "U1");
        EXPECT_EQ(userCode(now), "U2");
        EXPECT_EQ(now[15], 2) << "radio 2 keeps its band";
        return 0;
    });
    EXPECT_EQ(t.window.looks, (std::vector<bool>{false, true}));
    EXPECT_FALSE(t.driver.Port().IsOpen());
}

// While the series waits for the written radio to be unplugged, it goes on
// polling over the real line and sends the radio END once. That the polls
// keep the timer's pace is counted against the timer's ticks in the core
// test (WaitingSeriesPollsAtTheTimersPaceAndEndsTheWrittenRadio), not here
// against the clock.
TEST(DealerE2E, SeriesWaitingForTheNextRadioDoesNotFloodTheLine) {
    DealerE2E t;
    RadioMemory second{};
    FillDealerBlock(second, 2);
    t.radio.With([&](RadioModel& m) {
        m.nextRadios = {second};
        m.pollsBeforeUnplug = 1 << 30;  // the written radio stays on the cable
        return 0;
    });
    t.window.bandSelected = -1;
    ASSERT_TRUE(t.driver.Start(DealerOperation::MulWrite, 2));
    const auto events = [&](char kind) { return t.radio.With([&](RadioModel& m) { return m.Count(kind); }); };
    QElapsedTimer bound;  // for a hung exchange only
    bound.start();
    while (t.window.finished.empty() && bound.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(t.window.finished.size(), 1u);
    const int handshakesBefore = events('P');
    while (events('P') < handshakesBefore + 3 && bound.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(events('P'), handshakesBefore + 3);
    EXPECT_EQ(events('E'), 2) << "the written radio's END, and one more while it stays on the cable";
    EXPECT_FALSE(t.driver.Start(DealerOperation::MulWrite));  // stops the series
    EXPECT_EQ(t.driver.Exchange().LastResult(), DealerResult::Stopped);
}

// Stray bytes ahead of the handshake's echo push the echo over the receive
// threshold before the answer comes; the answer still counts once the line
// is quiet. Three seeds of noise, on a line that carries 9600 baud.
TEST(DealerE2E, StrayBytesBeforeTheHandshakeAnswer) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        PtyRadio radio(9600);
        std::mt19937 random(seed);
        RBytes noise(3 + random() % 10);
        for (RByte& b : noise) b = RByte(0x20 + random() % 0x50);  // never the answer's 06
        radio.With([&](RadioModel& m) {
            FillDealerBlock(m.memory, 1);
            m.faults.noiseBeforeHandshake = noise;
            return 0;
        });
        ASSERT_TRUE(radio.Start());
        ScriptedPrompter prompter;
        FakeDealerWindow window;
        DealerInfo info = InitDealerInfo({2026, 12, 12});
        DealerBlock block{};
        DealerDriver driver{info, block, prompter, window, 1};
        driver.SetDevice(QString::fromStdString(radio.SlavePath()), 9);
        EXPECT_EQ(driver.Run(DealerOperation::Read), DealerResult::Succeeded);
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Read Complete!"});
        EXPECT_EQ(info.SerialNumber, "2026010100000001");
    }
}

// Once open, the port is this program's alone; a port another program holds
// so is refused, naming that program.
TEST(DealerE2E, PortIsTakenExclusivelyAndABusyOneNamesItsHolder) {
    DealerE2E t;
    ASSERT_EQ(t.driver.Port().Open(), "");
    // Another opener is refused; the super-user is let in, and sees the claim.
    const int probe = ::open(t.radio.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (probe < 0) {
        EXPECT_EQ(errno, EBUSY);
    } else {
        int exclusive = 0;
        EXPECT_EQ(::ioctl(probe, TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 1);
        ::close(probe);
    }
    t.driver.Port().Close();

    // Another program: opens the port for itself and keeps it.
    const pid_t holder = StartPortHolder(t.radio.SlavePath(), true);
    const std::string error = t.driver.Port().Open();
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_NE(error.find("(process " + std::to_string(holder) + ")"), std::string::npos) << error;
    EXPECT_FALSE(t.driver.Port().IsOpen());
}

// A program that dies (kill -9) without closing the port leaves its claim
// while any other process keeps the device open: every later opening is
// refused. The message names every process that has the port open, not the
// dead one, and says how the port is freed; with none to be seen it says how
// to find them.
TEST(DealerE2E, ClaimLeftByAKilledProgramNamesWhoKeepsThePortOpen) {
    DealerE2E t;
    const pid_t keeper = StartPortHolder(t.radio.SlavePath(), false);
    const pid_t claimer = StartPortHolder(t.radio.SlavePath(), true);
    ::kill(claimer, SIGKILL);
    ::waitpid(claimer, nullptr, 0);

    const std::string error = t.driver.Port().Open();
    ::kill(keeper, SIGKILL);
    ::waitpid(keeper, nullptr, 0);
    EXPECT_NE(error.find("(process " + std::to_string(keeper) + ")"), std::string::npos) << error;
    EXPECT_EQ(error.find("(process " + std::to_string(claimer) + ")"), std::string::npos) << error;
    EXPECT_NE(error.find("until all of these have closed it"), std::string::npos) << error;
    EXPECT_FALSE(t.driver.Port().IsOpen());

    // Only this program (the emulator's side) keeps it now: nobody else to
    // name. The super-user is let in all the same.
    const std::string alone = t.driver.Port().Open();
    if (!alone.empty()) {
        EXPECT_NE(alone.find("fuser -v " + t.radio.SlavePath()), std::string::npos) << alone;
    }
    t.driver.Port().Close();
}

// The trace file is the program's choice (its main() passes ZEPHIL_TRACE):
// the driver does not look at the environment by itself.
TEST(DealerE2E, TheTraceFileComesFromTheProgram) {
    QTemporaryDir dir;
    const QString fromEnvironment = dir.filePath("environment.txt");
    const QString chosen = dir.filePath("chosen.txt");
    ::setenv("ZEPHIL_TRACE", fromEnvironment.toLocal8Bit().constData(), 1);
    DealerE2E t;
    ::unsetenv("ZEPHIL_TRACE");
    ASSERT_TRUE(t.driver.OpenTrace(chosen.toStdString()));
    EXPECT_EQ(t.driver.Run(DealerOperation::Read), DealerResult::Succeeded);
    EXPECT_FALSE(QFile::exists(fromEnvironment));
    QFile trace(chosen);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_GT(trace.size(), 0);
}

}  // namespace
}  // namespace zephil::test

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
