// SPDX-License-Identifier: GPL-3.0-or-later
// The encode-all and decode-all drivers over every record of the working data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScriptedPrompter.h"
#include "base/TextUtil.h"
#include "datafile/DefaultData.h"
#include "radio/ImageCodec.h"

namespace zephil {
namespace {

using test::NumberTexts;
using test::ScriptedPrompter;

// SetDefaultRecords and AddDefaultChannels fill the data. The tests below spoil single fields of
// it.
RadioData DefaultData() {
    RadioData data;
    SetDefaultRecords(data);
    AddDefaultChannels(data);
    return data;
}

class AllDataCodecTest : public ::testing::Test {
protected:
    ScriptedPrompter prompter;
    NumberTexts texts;
    UserIo io{prompter, texts};
    CommImage image;

    // Fills the image with 0x5A first, so any byte that InitCommData and the encoders leave alone
    // stands out as nonzero. CommDataOK must be true, or SetCommDataByAllData runs no encoder.
    void Write(RadioData& data) {
        image.CommData.fill(0x5A);
        InitCommData(image);
        image.CommDataOK = true;
        SetCommDataByAllData(data, image, io);
    }
};

TEST_F(AllDataCodecTest, DefaultDataLeaveTheUnusedRangesZero) {
    RadioData data = DefaultData();
    Write(data);
    ASSERT_TRUE(image.CommDataOK);
    EXPECT_TRUE(prompter.shown.empty());
    // These address ranges are expected to be zero after the write despite the 0x5A fill.
    for (auto [from, to] : {std::pair{6489, 6495}, {6521, 6527}, {12912, 12927}, {12528, 12799}})
        for (int a = from; a <= to; ++a) EXPECT_EQ(image.CommData[static_cast<std::size_t>(a)], 0) << a;
    // Every block was written: DTMF send time, the 5-Tone settings, the
    // DTMF separator, the function flags.
    EXPECT_EQ(image.CommData[0x321A], data.signalling.DTMF.SendTime);
    EXPECT_EQ(image.CommData[0x1C44], data.signalling.Tone5.ToneLength);
    EXPECT_EQ(image.CommData[0x1AD0], data.signalling.DTMF.Separator);
    EXPECT_EQ(image.CommData[0x321B], 3);  // KnobMode and TrfEnable
}

TEST_F(AllDataCodecTest, EachEncoderFailureShowsItsNameAndStopsTheRest) {
    struct Case {
        const char* message;
        std::string where;  // the refused value, named beside the message
        std::function<void(RadioData&)> spoil;
    };
    // The message label of the first default channel, as the frequency encoder names it.
    const std::string ch1 = "text 7200 " + ChannelLabel(DefaultData().channels.UFreData[0].ChannelNo);
    // Each case spoils one field with a value its encoder refuses, such as 256 or 300, or a DTMF
    // code holding a non-digit.
    const std::vector<Case> cases = {
        {"SetCommDataByFrequencyError", ch1 + " (UFreData[0]) TxPower = 9",
         [](RadioData& d) { d.channels.UFreData[0].TxPower = 9; }},
        {"SetCommDataByOptionError", "Option.TOT = 300", [](RadioData& d) { d.signalling.Option.TOT = 300; }},
        // The send time travels with the function settings.
        {"SetCommDataByOptionError", "DTMF.SendTime = 256",
         [](RadioData& d) { d.signalling.DTMF.SendTime = 256; }},
        {"SetCommDataBy5ToneError", "Tone5.FirstDigitDelay = 256",
         [](RadioData& d) { d.signalling.Tone5.FirstDigitDelay = 256; }},
        {"SetCommDataByDTMFError", "DTMF.Codes[0]",
         [](RadioData& d) {
             d.signalling.DTMF.Codes[0].Code = "12X";
             d.signalling.DTMF.Codes[0].Length = 3;
         }},
    };
    for (const Case& c : cases) {
        // Clears the previous case's messages, so each case sees only its own.
        prompter.shown.clear();
        RadioData data = DefaultData();
        c.spoil(data);
        Write(data);
        EXPECT_FALSE(image.CommDataOK) << c.message;
        // Expects exactly one message per failure: the encoder's error name, a newline, then the
        // refused field.
        ASSERT_EQ(prompter.texts(), std::vector<std::string>{c.message + ("\n" + c.where)});
        EXPECT_EQ(prompter.shown[0].buttons, Buttons::Ok);
        // Nothing after the failing encoder ran: the book block stays clear.
        EXPECT_EQ(image.CommData[0x2CE0], 0) << c.message;
    }
}

TEST_F(AllDataCodecTest, ReadGivesBackEveryImageBlock) {
    // Sets fields across the DTMF, option and 5-Tone blocks plus two book entries, so the read can
    // show that each block came back.
    RadioData written = DefaultData();
    SignalRecord& s = written.signalling;
    s.DTMF.SendTime = 3;
    s.DTMF.Codes[4].Code = "123";
    s.DTMF.Codes[4].Length = 3;
    s.Option.TOT = 7;
    s.Option.MemChannelB = 1;
    s.Tone5.TimingB = 33;
    // The book entries are written out of order, 300 before 200.
    StoreBookNumber(written.book[0], "300");
    StoreBookNumber(written.book[1], "200");
    StoreBookName(written.book[1], "BOB");
    Write(written);
    ASSERT_TRUE(image.CommDataOK);
    // The book encoder sorted the live book.
    EXPECT_EQ(CutAtNul(written.book[0].Number.str()), "200");

    RadioData read;
    // Decoded into fresh data. The book comes back sorted, with BOB moved to the front together
    // with its number 200.
    SetAllDataByCommData(read, image);
    // Five channels, as in the default data.
    EXPECT_EQ(read.channels.UFreDataCount, 5);
    EXPECT_EQ(read.signalling.DTMF.SendTime, 3);
    EXPECT_EQ(read.signalling.DTMF.Codes[4], written.signalling.DTMF.Codes[4]);
    EXPECT_EQ(read.signalling.Option.TOT, 7);
    EXPECT_EQ(read.signalling.Option.MemChannelB, 1);
    EXPECT_EQ(read.signalling.Tone5.TimingB, 33);
    EXPECT_EQ(CutAtNul(read.book[0].Number.str()), "200");
    EXPECT_EQ(CutAtNul(read.book[0].BookName.str()), "BOB");
    EXPECT_EQ(CutAtNul(read.book[1].Number.str()), "300");
}

}  // namespace
}  // namespace zephil
