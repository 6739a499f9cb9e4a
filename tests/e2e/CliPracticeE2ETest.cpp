// SPDX-License-Identifier: GPL-3.0-or-later
// The practice radio of 'zephil practice-radio', read and written through the
// device it prints, its memory kept across runs, and its faults.
#include "CliE2EFixture.h"
#include "practice/PracticeRadio.h"

namespace zephil::test {
namespace {

// A practice radio run as its own process; ends with SIGTERM.
class PracticeProcess {
public:
    // Runs "practice-radio" and waits until its first output line, the device path, arrives or the
    // process ends. If it ends first, the device is empty.
    PracticeProcess(const Home& home, const QStringList& args) {
        home.Start(process_, QStringList{"practice-radio"} + args);
        while (!process_.canReadLine() && process_.state() == QProcess::Running)
            process_.waitForReadyRead(5000);
        device_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    // Stopping in the destructor ends the child even when an assertion returns early.
    ~PracticeProcess() {
        if (process_.state() == QProcess::Running) Stop();
    }
    QString Device() const { return device_; }
    // SIGTERM is the normal way to end it. Finish collects the exit code and the output.
    Outcome Stop() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        return Home::Finish(process_);
    }

private:
    QProcess process_;
    QString device_;
};

TEST(CliPracticeE2E, WrittenAndReadThroughItsDeviceAndKeptAcrossRuns) {
    Home home;
    const Bytes file = SampleDataFile(1);
    home.Write("a.dat", file);
    const CommImage expected = EncodedImage(file);
    const QStringList memory{"--memory", home.Path("practice.img")};
    {
        // --band 1 matches the band set of the sample file, so the write is accepted.
        PracticeProcess radio(home, memory + QStringList{"--band", "1"});
        // The device is a pseudo-terminal under /dev/pts.
        ASSERT_TRUE(radio.Device().startsWith("/dev/pts/")) << radio.Device().toStdString();
        const Outcome w = home.Zephil({"write", "--port", radio.Device(), "a.dat", "--verify"});
        ASSERT_EQ(w.code, 0) << w.err;
        // Stopping cleanly exits 0 and writes the whole 65536-byte memory to the --memory file.
        const Outcome s = radio.Stop();
        EXPECT_EQ(s.code, 0) << s.err;
        EXPECT_TRUE(Contains(s.err, "practice radio on " + radio.Device().toStdString())) << s.err;
    }
    const Bytes kept = home.Read("practice.img");
    ASSERT_EQ(kept.size(), 65536u);
    // The kept image starts with exactly the encoded image of the written file.
    EXPECT_TRUE(std::equal(expected.CommData.begin(), expected.CommData.end(), kept.begin()));

    // The next run holds what the last one was given.
    PracticeProcess again(home, memory);
    // The second run has no --band option; the band set comes back from the kept memory.
    const Outcome r = home.Zephil({"read", "--port", again.Device(), "--output", "b.dat"});
    ASSERT_EQ(r.code, 0) << r.err;
    const CommImage back = EncodedImage(home.Read("b.dat"));
    EXPECT_EQ(back.CommData, expected.CommData);
    EXPECT_EQ(DecodeDataFile(home.Read("b.dat")).BandIndex, 1);
}

TEST(CliPracticeE2E, AFreshRadioLivesInTheUsersDataFolder) {
    Home home;
    // Save the old value; the child reads XDG_DATA_HOME when it starts.
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.Path("data").toUtf8());
    {
        PracticeProcess radio(home, {});
        // Restore it once the child is running, so later commands in this test see the old value.
        qputenv("XDG_DATA_HOME", old);
        const Outcome r = home.Zephil({"read", "--port", radio.Device(), "--output", "f.dat"});
        ASSERT_EQ(r.code, 0) << r.err;
        // The default channels of a new radio.
        EXPECT_TRUE(Contains(r.err, "saved f.dat: 2 channels, band set 0")) << r.err;
    }
    // With no --memory option, the image is created under the user's data folder.
    EXPECT_EQ(home.Read("data/ANV_ZEPHIL/practice-radio.img").size(), 65536u);
}

// Each fault gives the message a real radio with that trouble gives.
TEST(CliPracticeE2E, FaultsGiveTheirMessages) {
    // write chooses between a write and a read; code is the expected exit code and message the
    // expected text on err.
    struct Case {
        const char* fault;
        bool write;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"switched-off", false, 1, "Failed to read data from the radio."},
        {"no-answer", false, 1, "Failed to read data from the radio."},
        {"noise", false, 1, "Failed to read data from the radio."},
        {"another-model", false, 1, "the radio reports the model \"ZEPHILX\""},
        {"refused-block", true, 4, "The radio refused the block at address 0x1980."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Home home;
        home.Write("a.dat", SampleDataFile());
        // Each case gets a fresh home and memory, so faults and images do not leak between cases.
        PracticeProcess radio(home, {"--memory", home.Path("p.img"), "--fault", c.fault});
        const Outcome r = c.write ? home.Zephil({"write", "--port", radio.Device(), "a.dat"})
                                  : home.Zephil({"read", "--port", radio.Device(), "--output", "r.dat"});
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    }
    Home home;
    // An unknown fault name is a usage error, and the message lists the valid ones.
    const Outcome bad = home.Zephil({"practice-radio", "--fault", "melted"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(Contains(bad.err, "unknown fault \"melted\"; one of switched-off, no-answer")) << bad.err;
    // A file that is no radio's memory is refused and left alone.
    home.Write("short.img", std::string(100, 'x'));
    // A file of the wrong size is refused with exit 3 and is not rewritten.
    const Outcome refused = home.Zephil({"practice-radio", "--memory", "short.img"});
    EXPECT_EQ(refused.code, 3);
    EXPECT_EQ(home.Read("short.img").size(), 100u);
}

TEST(CliPracticeE2E, AskedPasswordIsThePasswordGiven) {
    Home home;
    PracticeProcess radio(home, {"--memory", home.Path("p.img"), "--password", "1234"});
    // Without --password the radio, which expects "1234", cannot be read, and the exit code is 1.
    const Outcome wrong = home.Zephil({"read", "--port", radio.Device(), "--output", "r.dat"});
    EXPECT_EQ(wrong.code, 1);
    const Outcome right =
        home.Zephil({"read", "--port", radio.Device(), "--output", "r.dat", "--password", "1234"});
    EXPECT_EQ(right.code, 0) << right.err;
}

}  // namespace
}  // namespace zephil::test
