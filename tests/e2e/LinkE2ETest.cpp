// SPDX-License-Identifier: GPL-3.0-or-later
// The programming exchange end to end: the real serial adapter (QSerialPort)
// and reply timer on Qt's event loop, against the radio emulator on a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "LinkFakes.h"
#include "PtyRadio.h"
#include "qt/ExchangeDriver.h"

namespace zephil::test {
namespace {

// The first text a read or a write shows, built in with the argument 1; the tests compare the
// prompter's texts against these.
const std::string kAskRead = BuiltInBiText(BiTextId::AskRead, 1);
const std::string kAskWrite = BuiltInBiText(BiTextId::AskWrite, 1);

// One emulated radio on a pseudo-terminal and a driver wired to fakes that record prompts,
// progress and password entries. Members are built in declaration order, so image, progress,
// password and host exist before the driver that is given them.
struct E2E {
    PtyRadio radio;
    ScriptedPrompter prompter;
    NumberTexts texts;
    RecordingProgress progress;
    ScriptedPassword password;
    CommImage image;
    FakeHost host{UserIo{prompter, texts}};
    ExchangeDriver driver{image, UserIo{prompter, texts}, progress, password, host};

    E2E() {
        EXPECT_TRUE(radio.Start());
        // The number is the port's COM number, which the open-failure message shows as "COM7" in
        // PortThatCannotBeOpened.
        driver.SetDevice(QString::fromStdString(radio.SlavePath()), 9);
    }
    LinkResult Run(LinkOperation op) { return driver.Run(op); }
    // Addresses of the emulator's 'R' events in the order it logged them; Writes does the same for
    // 'W', and Count counts events of one kind, such as 'P' handshakes and 'E' ENDs.
    std::vector<int> Reads() {
        return radio.With([](RadioModel& m) { return m.Addresses('R'); });
    }
    std::vector<int> Writes() {
        return radio.With([](RadioModel& m) { return m.Addresses('W'); });
    }
    int Count(char kind) {
        return radio.With([kind](RadioModel& m) { return m.Count(kind); });
    }
};

// Fills the first 12960 bytes (810 blocks of 16) with a pattern, e.g. address 1 holds 10. It then
// clears bytes 6464 to 6527, which hold the channel bit maps, so no stray pattern bits are left
// there before SetChannelsPresent.
void FillRadio(RadioModel& m, int channels) {
    for (int a = 0; a < 12960; ++a) m.memory[std::size_t(a)] = RByte((a * 7 + 3) & 0xFF);
    for (int a = 6464; a < 6528; ++a) m.memory[std::size_t(a)] = 0;
    m.SetChannelsPresent(channels);
}

// A failed ASSERT returns from the lambda, so the check stops at the first differing byte and
// reports its address.
void ExpectImageHoldsRadioBlocks(E2E& t, const std::vector<int>& addresses) {
    t.radio.With([&](RadioModel& m) {
        for (int a : addresses)
            for (int i = 0; i < 16; ++i)
                ASSERT_EQ(t.image.CommData[std::size_t(a + i)], m.memory[std::size_t(a + i)]) << a + i;
    });
}

// Byte a holds a*13+seed cut to a byte, e.g. seed 1 gives 27 at address 2; the seed tells one
// image from another.
CommImage PatternImage(int seed) {
    CommImage img;
    for (std::size_t a = 0; a < img.CommData.size(); ++a) img.CommData[a] = Byte(a * 13 + std::size_t(seed));
    return img;
}

TEST(LinkE2E, ReadOfAnEmptyRadio) {
    E2E t;
    t.radio.With([](RadioModel& m) { FillRadio(m, 0); });
    t.prompter.answers = {Answer::Ok};
    EXPECT_EQ(t.Run(LinkOperation::Read), LinkResult::Succeeded);
    EXPECT_EQ(t.prompter.texts(), (std::vector<std::string>{kAskRead, "text 2004"}));
    const std::vector<int> reads = t.Reads();
    // The read at 0x3B10, the four bit-map blocks, then 389 blocks: the 410 blocks from 6400 to
    // 12959, less the 4 bit-map blocks and 17 more that are not read. With no channels present, no
    // channel block below 6400 is read.
    ASSERT_EQ(reads.size(), 1u + 4 + 389);
    EXPECT_EQ((std::vector<int>(reads.begin(), reads.begin() + 10)),
              (std::vector<int>{0x3B10, 6464, 6480, 6496, 6512, 6400, 6416, 6432, 6448, 6528}));
    // Every read but the first at 0x3B10 must have landed in the image.
    ExpectImageHoldsRadioBlocks(t, std::vector<int>(reads.begin() + 1, reads.end()));
    EXPECT_EQ(t.Count('E'), 1);
    EXPECT_FALSE(t.driver.Port().IsOpen());
}

TEST(LinkE2E, ReadOfFiftyChannelsInPlanOrder) {
    E2E t;
    t.radio.With([](RadioModel& m) {
        FillRadio(m, 50);
        m.band = 1;
    });
    t.prompter.answers = {Answer::Ok};
    EXPECT_EQ(t.Run(LinkOperation::Read), LinkResult::Succeeded);
    std::vector<int> reads = t.Reads();
    // Fifty channels of 32 bytes add 100 blocks, 0 to 1584, to the 389 above.
    ASSERT_EQ(reads.size(), 1u + 4 + 489);
    reads.erase(reads.begin(), reads.begin() + 5);
    EXPECT_TRUE(std::is_sorted(reads.begin(), reads.end()));
    EXPECT_EQ(reads.front(), 0);
    EXPECT_EQ(reads[99], 1584) << "channel 50 ends at 1599";
    EXPECT_EQ(reads[100], 6400);
    EXPECT_EQ(reads.back(), 12944);
    ExpectImageHoldsRadioBlocks(t, reads);
    // A read never reports 100 here; a write ends at 100 (see WriteThenReadBack).
    EXPECT_EQ(*std::max_element(t.progress.values.begin(), t.progress.values.end()), 99);
    EXPECT_EQ(t.host.identity.BandIndex, 1);
}

TEST(LinkE2E, WriteThenReadBack) {
    E2E t;
    t.radio.With([](RadioModel& m) {
        m.memory.fill(0xEE);
        m.SetPassword("");
    });
    CommImage encoded = PatternImage(1);
    // The channel bit maps name the channels written, as the encoders do.
    std::fill(encoded.CommData.begin() + 6464, encoded.CommData.begin() + 6528, 0);
    // Channel n is bit (n-1)%8 of byte 6464+(n-1)/8, e.g. channel 77 sets 0x10 in byte 6473.
    for (int n : {1, 2, 3, 77, 200})
        encoded.CommData[std::size_t(6464 + (n - 1) / 8)] |= Byte(1 << ((n - 1) % 8));
    t.host.encoded = encoded;
    t.host.channels = {1, 2, 3, 77, 200};
    t.prompter.answers = {Answer::Ok};
    EXPECT_EQ(t.Run(LinkOperation::Write), LinkResult::Succeeded);
    EXPECT_EQ(t.prompter.texts(), (std::vector<std::string>{kAskWrite, "text 2005"}));
    EXPECT_EQ(t.progress.values.back(), 100);
    const std::vector<int> writes = t.Writes();
    // 810 blocks, less 17 that are never written and the 2 blocks of each of the 195 channels not
    // named, leave 403 writes.
    EXPECT_EQ(static_cast<int>(writes.size()), 810 - 17 - 2 * 195);
    t.radio.With([&](RadioModel& m) {
        for (int a : writes)
            for (int i = 0; i < 16; ++i)
                ASSERT_EQ(m.memory[std::size_t(a + i)], encoded.CommData[std::size_t(a + i)]) << a + i;
        EXPECT_EQ(m.memory[4 * 32], 0xEE) << "channel 5 not written";
        EXPECT_EQ(m.memory[12528], 0xEE);
        // Clearing the log lets the read-back that follows count only its own reads.
        m.log.clear();
    });

    t.prompter.shown.clear();
    t.prompter.answers = {Answer::Ok};
    EXPECT_EQ(t.Run(LinkOperation::Read), LinkResult::Succeeded);
    std::vector<int> reads = t.Reads();
    // Drops the 0x3B10 read and the four bit-map reads.
    reads.erase(reads.begin(), reads.begin() + 5);
    for (int a : writes) {
        if (a >= 6464 && a < 6528) continue;  // the bit maps came with the pre-read
        EXPECT_TRUE(std::find(reads.begin(), reads.end(), a) != reads.end()) << a;
    }
    for (int a : writes)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(t.image.CommData[std::size_t(a + i)], encoded.CommData[std::size_t(a + i)]) << a + i;
}

// Each case sets the radio's password and queues what the user enters. The corrected case needs a
// second handshake after 1234 is entered; a refused entry fails after one handshake, with no read
// but the one at 0x3B10.
TEST(LinkE2E, Passwords) {
    struct Case {
        const char* name;
        std::string radioPw;
        std::deque<std::optional<std::string>> entries;
        LinkResult result;
        int handshakes;
    };
    const Case cases[] = {
        {"accepted", "", {}, LinkResult::Succeeded, 1},
        {"corrected", "1234", {std::string("1234")}, LinkResult::Succeeded, 2},
        {"refused", "1234", {std::string("9999")}, LinkResult::Failed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        E2E t;
        t.radio.With([&](RadioModel& m) { m.SetPassword(c.radioPw); });
        t.password.answers = c.entries;
        t.prompter.answers = {Answer::Ok};
        EXPECT_EQ(t.Run(LinkOperation::Read), c.result);
        EXPECT_EQ(t.Count('P'), c.handshakes);
        if (c.result == LinkResult::Failed) {
            EXPECT_EQ(t.prompter.texts().back(), "text 2006");
            EXPECT_EQ(t.Reads(), (std::vector<int>{0x3B10}));
        }
    }
}

TEST(LinkE2E, WrongModelVersionAndBand) {
    struct Case {
        std::string model, version;
        int band;
        LinkOperation op;
        BiTextId message;
        std::string failure;
    };
    // Each case changes one of model, version or band from the emulator's defaults. Band 1 fails
    // only a write; ReadOfFiftyChannelsInPlanOrder reads a band 1 radio.
    const Case cases[] = {
        {"ZEPHILQ", "V100", 0, LinkOperation::Read, BiTextId::WrongModel, "text 2006"},
        {"ZEPHILP", "V200", 0, LinkOperation::Read, BiTextId::WrongVersion, "text 2006"},
        {"ZEPHILP", "V100", 1, LinkOperation::Write, BiTextId::BandError, "text 2007"},
    };
    for (const Case& c : cases) {
        E2E t;
        t.radio.With([&](RadioModel& m) {
            m.model = c.model;
            m.version = c.version;
            m.band = c.band;
        });
        t.prompter.answers = {Answer::Ok};
        EXPECT_EQ(t.Run(c.op), LinkResult::Failed);
        const auto texts = t.prompter.texts();
        // The ask, the specific message and the failure text. No block is read or written, not
        // even the one at 0x3B10.
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[1], BuiltInBiText(c.message, 1));
        EXPECT_EQ(texts[2], c.failure);
        EXPECT_TRUE(t.Reads().empty());
        EXPECT_TRUE(t.Writes().empty());
    }
}

TEST(LinkE2E, NoiseBeforeTheHandshakeAnswer) {
    E2E t;
    t.radio.With([](RadioModel& m) {
        // The noise holds bytes that also occur in the handshake and its answer (see the trace
        // test), yet a single handshake is made.
        m.faults.noiseBeforeHandshake = RBytes{0x00, 0xFF, 0x50, 0x52, 0x4F, 0x47, 0x06, 0x56, 0x4B, 0x13};
    });
    t.prompter.answers = {Answer::Ok};
    EXPECT_EQ(t.Run(LinkOperation::Read), LinkResult::Succeeded);
    EXPECT_EQ(t.Count('P'), 1);
}

TEST(LinkE2E, DroppedAndDamagedRepliesAreResent) {
    E2E t;
    t.radio.With([](RadioModel& m) {
        FillRadio(m, 10);
        // A block with n faults is read n+1 times, e.g. two bad checksums at 16 give three reads.
        // None of these faults brings a prompt.
        m.faults.dropRead[0] = 1;
        m.faults.badChecksum[16] = 2;
        m.faults.wrongAddress[6400] = 1;
    });
    t.prompter.answers = {Answer::Ok};
    EXPECT_EQ(t.Run(LinkOperation::Read), LinkResult::Succeeded);
    EXPECT_EQ(t.prompter.texts(), (std::vector<std::string>{kAskRead, "text 2004"}));
    const std::vector<int> reads = t.Reads();
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 0), 2);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 16), 3);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 6400), 2);
    ExpectImageHoldsRadioBlocks(t, {0, 16, 6400});
}

TEST(LinkE2E, SilentRadioRetryThenCancel) {
    E2E t;
    t.radio.With([](RadioModel& m) { m.faults.silent = true; });
    // Each attempt, the first and the one retried, makes three handshakes before the 2003 prompt,
    // which gives the six counted. Cancel then ends the run with 2006.
    t.prompter.answers = {Answer::Ok, Answer::Retry, Answer::Cancel};
    EXPECT_EQ(t.Run(LinkOperation::Read), LinkResult::Failed);
    EXPECT_EQ(t.prompter.texts(),
              (std::vector<std::string>{kAskRead, "text 2003", "text 2003", "text 2006"}));
    EXPECT_EQ(t.Count('P'), 6);
    EXPECT_FALSE(t.driver.Port().IsOpen());
    EXPECT_FALSE(t.progress.visible);
}

TEST(LinkE2E, RetryInTheMiddleOfAReadSkipsNoBlock) {
    E2E t;
    t.radio.With([](RadioModel& m) {
        FillRadio(m, 100);
        // Three drops in a row bring the 2003 prompt that one or two faults did not. The retry
        // asks for 2048 again, so it is read four times and its neighbours still arrive.
        m.faults.dropRead[2048] = 3;
    });
    t.prompter.answers = {Answer::Ok, Answer::Retry};
    EXPECT_EQ(t.Run(LinkOperation::Read), LinkResult::Succeeded);
    EXPECT_EQ(t.prompter.texts(), (std::vector<std::string>{kAskRead, "text 2003", "text 2004"}));
    const std::vector<int> reads = t.Reads();
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 2048), 4);
    ExpectImageHoldsRadioBlocks(t, {2032, 2048, 2064});
}

TEST(LinkE2E, RetryInTheMiddleOfAWriteSkipsNoBlock) {
    E2E t;
    t.radio.With([](RadioModel& m) {
        m.memory.fill(0xEE);
        m.SetPassword("");
        // 7000 rounded down to a block start: 7000 % 16 is 8, so the block at 6992 is dropped
        // three times.
        m.faults.dropWrite[7000 - 7000 % 16] = 3;
    });
    const CommImage encoded = PatternImage(7);
    t.host.encoded = encoded;
    t.prompter.answers = {Answer::Ok, Answer::Retry};
    EXPECT_EQ(t.Run(LinkOperation::Write), LinkResult::Succeeded);
    t.radio.With([&](RadioModel& m) {
        // After the retry, every byte from 6400 up to 12528 matches the encoded image.
        for (int a = 6400; a < 12528; ++a)
            ASSERT_EQ(m.memory[std::size_t(a)], encoded.CommData[std::size_t(a)]) << a;
    });
}

TEST(LinkE2E, EndWithoutAcknowledgement) {
    E2E t;
    // A radio that never acknowledges END still leaves the read a success, with no extra prompt.
    t.radio.With([](RadioModel& m) { m.faults.ackEnd = false; });
    t.prompter.answers = {Answer::Ok};
    EXPECT_EQ(t.Run(LinkOperation::Read), LinkResult::Succeeded);
    EXPECT_EQ(t.prompter.texts(), (std::vector<std::string>{kAskRead, "text 2004"}));
}

TEST(LinkE2E, EmbeddedRead) {
    E2E t;
    t.radio.With([](RadioModel& m) {
        // 256 bytes from 0x3B00 give the 16 reads checked below.
        for (int a = 0x3B00; a < 0x3C00; ++a) m.memory[std::size_t(a)] = RByte(a * 3);
        m.SetPassword("0000");
    });
    EXPECT_EQ(t.Run(LinkOperation::EmbeddedRead), LinkResult::Succeeded);
    EXPECT_EQ(t.host.embeddedSucceeded, 1);
    EXPECT_EQ(t.Reads().size(), 16u);
    t.radio.With([&](RadioModel& m) {
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(t.image.EmbeddedData[std::size_t(i)], m.memory[std::size_t(0x3B00 + i)]);
    });
}

TEST(LinkE2E, PortThatCannotBeOpened) {
    E2E t;
    // An absent device makes the run end with None after a single message. The message starts with
    // text 2002, then the COM number and path.
    t.driver.SetDevice("/dev/zephil-no-such-port", 7);
    t.prompter.answers = {Answer::Ok};
    EXPECT_EQ(t.Run(LinkOperation::Read), LinkResult::None);
    ASSERT_EQ(t.prompter.texts().size(), 1u);
    const std::string text = t.prompter.texts()[0];
    EXPECT_EQ(text.rfind("text 2002\n\nCOM7 /dev/zephil-no-such-port: ", 0), 0u) << text;
    EXPECT_NE(text.find("not present"), std::string::npos) << text;
}

TEST(LinkE2E, TraceFileNamedByTheProgram) {
    QTemporaryDir dir;
    const QString path = dir.filePath("trace.txt");
    {
        E2E t;
        // A path in a folder that does not exist is refused; the next OpenTrace still succeeds.
        EXPECT_FALSE(t.driver.OpenTrace(dir.filePath("no-such-folder/trace.txt").toStdString()));
        ASSERT_TRUE(t.driver.OpenTrace(path.toStdString()));
        EXPECT_EQ(t.Run(LinkOperation::EmbeddedRead), LinkResult::Succeeded);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("Handshake TX 50 52 4F 47 52 41 4D\n"));
    EXPECT_TRUE(text.contains(QRegularExpression("Handshake RX .*56 4B 06\n")));
    EXPECT_TRUE(text.contains("Closing TX 45 4E 44\n"));
}

}  // namespace
}  // namespace zephil::test

// The application object exists before any test, since the drivers run their port and reply timer
// on Qt's event loop.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
