// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile/DataFile.h"
#include "datafile/DefaultData.h"

namespace zephil {
namespace {

// A channel number with its stored 9-digit receive frequency.
struct Expected {
    int no;
    const char* rx;
};

void ExpectDefaultChannels(const ChannelList& list, int from, const std::vector<Expected>& expected) {
    // The assert stops the loop from indexing past the list's count.
    ASSERT_GE(list.UFreDataCount, from + static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const FreData& r = list.UFreData[static_cast<std::size_t>(from) + i];
        EXPECT_EQ(r.ChannelNo, expected[i].no) << i;
        EXPECT_EQ(r.RxFreq.str(), expected[i].rx) << i;
        EXPECT_EQ(r.Present, 1);
        // Only the kChannelTRF channel has ShiftDir 1 and TxFreq "000100000"; every other channel
        // has zeros.
        EXPECT_EQ(r.ShiftDir, r.ChannelNo == kChannelTRF ? 1 : 0);
        EXPECT_EQ(r.TxFreq.str(), r.ChannelNo == kChannelTRF ? "000100000" : "000000000");
    }
}

TEST(DefaultDataTest, DefaultChannelsInTheMiddleOfEachBandSet) {
    struct Case {
        int band;
        const char* uhf;
        const char* vhf;
    };
    // Frequencies are stored as 9 digits: the middle 435.5 of UHF becomes "043550000". The middles
    // differ per band set.
    for (const Case& c : {Case{0, "043550000", "014650000"}, Case{1, "044550000", "015550000"},
                          Case{2, "043550000", "014550000"}}) {
        RadioData data;
        SelectBandSet(data.identity, c.band);
        AddDefaultChannels(data);
        EXPECT_EQ(data.channels.UFreDataCount, 5);
        ExpectDefaultChannels(data.channels, 0,
                              {{201, c.uhf}, {202, c.vhf}, {203, c.uhf}, {1, c.uhf}, {2, c.vhf}});
    }
    // BandMiddleText gives band set 1's VHF middle with four decimals, the same value stored as
    // "015550000".
    EXPECT_EQ(BandMiddleText(ParseBandLimits(BandTextOf(1)), kBandVHF), "155.5000");
}

TEST(DefaultDataTest, DefaultChannelsNeverDoubleAChannelNumber) {
    RadioData data;
    // Existing channels 1 and 202 are kept in place. Only the missing numbers 201, 203 and 2 are
    // appended, for a total of 5.
    AddChannel(data.channels, NewChannelRecord(1, "438.0"));
    AddChannel(data.channels, NewChannelRecord(202, "145.0"));
    AddDefaultChannels(data);
    ASSERT_EQ(data.channels.UFreDataCount, 5);
    EXPECT_EQ(data.channels.UFreData[0].RxFreq.str(), "043800000");  // kept
    ExpectDefaultChannels(data.channels, 2, {{201, "043550000"}, {203, "043550000"}, {2, "014650000"}});

    RadioData full;
    // With all 203 numbers taken, nothing is added and the count stays at the 203 a file can hold.
    for (int n = 1; n <= 203; ++n) AddChannel(full.channels, NewChannelRecord(n, "435"));
    AddDefaultChannels(full);
    EXPECT_EQ(full.channels.UFreDataCount, 203);
}

TEST(DefaultDataTest, RecordDefaultsInTheirPlace) {
    RadioData data;
    // Non-default values are set first so the test can see SetDefaultRecords overwrite the count,
    // the alert record and a book index.
    data.channels.UFreDataCount = 3;
    data.signalling.Alert.AlarmMode = 3;
    data.book[4].Index = 77;
    SetDefaultRecords(data);
    EXPECT_EQ(data.channels.UFreDataCount, 0);
    EXPECT_EQ(data.signalling.Alert, AlertRecord{});
    // Book entries get their own position as Index.
    EXPECT_EQ(data.book[4].Index, 4);
    EXPECT_EQ(data.signalling.Tone2.Entries[0].Empty, 0);
    EXPECT_TRUE(data.toneTips.Entries[4].IsDefined());
    EXPECT_FALSE(data.toneTips.Entries[5].IsDefined());
    for (int i = 0; i < 99; ++i) {
        const FMEntry& e = data.fmList[static_cast<std::size_t>(i)];
        ASSERT_EQ(e, (FMEntry{static_cast<std::int16_t>(i), 0, std::string_view("00000000"), 1})) << i;
    }
    EXPECT_EQ(data.fmList[99], (FMEntry{100, 1, std::string_view("01000000"), 1}));
}

TEST(DefaultDataTest, FallbackTemplateHoldsDefaultsAndNoChannels) {
    const Bytes t = MakeFallbackTemplate();
    ASSERT_EQ(CheckDataFileBuffer(t), DataFileCheck::Ok);
    RadioData data;
    ASSERT_TRUE(ApplySnapshot(t, data));
    EXPECT_EQ(data.channels.UFreDataCount, 0);
    RadioData defaults;
    SetDefaultRecords(defaults);
    EXPECT_FALSE(IsModified(defaults, t));
    // Every channel record byte is zero, not just the count.
    for (std::size_t i = DataFileOffset::Channels; i < t.size(); ++i) ASSERT_EQ(t[i], 0) << i;
}

}  // namespace
}  // namespace zephil
