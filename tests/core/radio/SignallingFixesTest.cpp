// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "radio/SignallingFixes.h"
#include "signalling/TwoTone.h"

namespace zephil {
namespace {

// Builds a channel record at 435.5 with its optional signalling type and its 2-Tone and 5-Tone
// references set.
FreData Channel(int n, int optSignal, int twoTone, int fiveTone) {
    FreData r = NewChannelRecord(n, "435.5");
    r.OptSignal = static_cast<std::int16_t>(optSignal);
    r.TwoToneCode = static_cast<std::int16_t>(twoTone);
    r.FiveToneID = static_cast<std::int16_t>(fiveTone);
    return r;
}

TEST(FirstUsedFiveToneIDTest, KeepsAUsedEntryElseTakesTheFirstUsed) {
    Tone5Data tone5;
    // With every entry empty there is nothing to keep or take, so the result is 0.
    for (auto& e : tone5.List) e.Empty = 1;
    EXPECT_EQ(FirstUsedFiveToneID(tone5, 7), 0);  // none used
    tone5.List[12].Empty = 0;
    tone5.List[40].Empty = 0;
    // A used ID is kept. An unused or out-of-range one (7, -1, 100) becomes the first used entry,
    // 12.
    EXPECT_EQ(FirstUsedFiveToneID(tone5, 40), 40);
    EXPECT_EQ(FirstUsedFiveToneID(tone5, 7), 12);
    EXPECT_EQ(FirstUsedFiveToneID(tone5, -1), 12);
    EXPECT_EQ(FirstUsedFiveToneID(tone5, 100), 12);
}

class SignallingFixesTest : public ::testing::Test {
protected:
    RadioData data;

    // 2-Tone codes 3 and 9 and 5-Tone identities 5 and 50 are the only used entries. The alert
    // points at 5-Tone identity 70, which is unused.
    void SetUp() override {
        for (auto& e : data.signalling.Tone2.Entries) e.Empty = 1;
        data.signalling.Tone2.Entries[3].Empty = 0;
        data.signalling.Tone2.Entries[9].Empty = 0;
        for (auto& e : data.signalling.Tone5.List) e.Empty = 1;
        data.signalling.Tone5.List[5].Empty = 0;
        data.signalling.Tone5.List[50].Empty = 0;
        AddChannel(data.channels, Channel(1, 2, 7, 50));  // 2-Tone on an unused code
        AddChannel(data.channels, Channel(2, 2, 9, 50));  // 2-Tone on a used code
        AddChannel(data.channels, Channel(3, 3, 7, 60));  // 5-Tone on an unused identity
        AddChannel(data.channels, Channel(4, 1, 7, 60));  // DTMF: untouched
        data.signalling.Alert.CodeType = kAlertCodeTypeFiveTone;
        data.signalling.Alert.CodeIndex = 70;
    }
    const FreData& At(int i) const { return data.channels.UFreData[static_cast<std::size_t>(i)]; }
};

TEST_F(SignallingFixesTest, TwoToneDialogCorrectsChannelsButNotTheAlert) {
    // Channel 1's unused code 7 becomes 3, the first used code, and code 9 stays. The 5-Tone
    // channel is corrected too, from 60 to 5, while the DTMF channel and the alert stay as they
    // were.
    FixChannelSignalling(data, SignallingDialog::TwoTone);
    EXPECT_EQ(At(0).TwoToneCode, 3);
    EXPECT_EQ(At(1).TwoToneCode, 9);
    EXPECT_EQ(At(0).FiveToneID, 50);  // type 2 keeps its 5-Tone field
    EXPECT_EQ(At(2).FiveToneID, 5);
    EXPECT_EQ(At(2).TwoToneCode, 7);
    EXPECT_EQ(At(3).TwoToneCode, 7);
    EXPECT_EQ(At(3).FiveToneID, 60);
    EXPECT_EQ(data.signalling.Alert.CodeIndex, 70);
}

TEST_F(SignallingFixesTest, FiveToneDialogAlsoCorrectsAFiveToneAlert) {
    // The 5-Tone alert index 70 is unused and becomes 5, the first used identity.
    FixChannelSignalling(data, SignallingDialog::FiveTone);
    EXPECT_EQ(At(2).FiveToneID, 5);
    EXPECT_EQ(data.signalling.Alert.CodeIndex, 5);

    data.signalling.Alert.CodeType = 1;  // a DTMF alert code is not a list entry
    data.signalling.Alert.CodeIndex = 70;
    FixChannelSignalling(data, SignallingDialog::FiveTone);
    EXPECT_EQ(data.signalling.Alert.CodeIndex, 70);
}

TEST(FixMemChannelRefsTest, PointsBothMemoryChannelsAtExistingChannels) {
    RadioData data;
    // Channel numbers are added out of order, with special slots 201 and 203 among them.
    for (int n : {201, 5, 12, 203, 8}) AddChannel(data.channels, NewChannelRecord(n, "435.5"));
    data.signalling.Option.MemChannelA = 11;  // channel 12 exists
    data.signalling.Option.MemChannelB = 2;   // channel 3 does not: last memory channel in list order, 8
    // The MemChannel fields hold the channel number minus one. 11 stays, and 2 becomes 7, because
    // channel 8 is the last memory channel in list order.
    FixMemChannelRefs(data);
    EXPECT_EQ(data.signalling.Option.MemChannelA, 11);
    EXPECT_EQ(data.signalling.Option.MemChannelB, 7);

    RadioData none;
    // With only a special slot there is no memory channel, and the reference falls back to 0.
    AddChannel(none.channels, NewChannelRecord(201, "435.5"));
    none.signalling.Option.MemChannelA = 4;
    FixMemChannelRefs(none);
    EXPECT_EQ(none.signalling.Option.MemChannelA, 0);
}

}  // namespace
}  // namespace zephil
