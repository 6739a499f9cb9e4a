// SPDX-License-Identifier: GPL-3.0-or-later
// The one placement every channel source goes through: fates, options, the
// band check whatever made a channel, what a channel placed in place of
// another keeps, and the band set that would take refused rows.
#include <gtest/gtest.h>

#include "ExchangeFixtures.h"
#include "base/TextUtil.h"
#include "exchange/ChannelCsv.h"
#include "exchange/ChannelPlacement.h"
#include "exchange/ChannelValues.h"
#include "image/ChannelCodes.h"

namespace zephil::test {
namespace {

// New data of band set 0 (UHF 430-440, VHF 144-148 MHz): channels 1 and 2.
RadioData NewData(int band = 0) {
    return PlacementDataOf(NewDataRecords(band));
}

const FreData& At(const RadioData& data, int n) {
    const int at = FindChannelIndex(data.channels, n);
    EXPECT_GE(at, 0) << n;
    return data.channels.UFreData[static_cast<std::size_t>(std::max(at, 0))];
}

ChannelCandidate Candidate(int line, int location, std::int64_t rxUnits) {
    ChannelCandidate c;
    c.line = line;
    c.location = location;
    c.channel = FreshChannel(0, 0);
    c.channel.RxFreq = FreqDigitsOf(rxUnits);
    c.frequency = FreqUnitsText(rxUnits);
    return c;
}

TEST(ChannelPlacement, EachCandidateGetsItsFate) {
    RadioData data = NewData();
    std::vector<ChannelCandidate> cs;
    cs.push_back(Candidate(1, 9, 43650000));  // added at 9
    cs.push_back(Candidate(2, 0, 43660000));  // the next free location: 3
    cs.push_back(Candidate(3, 1, 43880000));  // replaces 1 (frequency)
    ChannelCandidate refused = Candidate(4, 10, 43670000);
    refused.refusal = CandidateRefusal::Other;
    refused.reason = "no tone known";
    cs.push_back(refused);
    cs.push_back(Candidate(5, 11, 30000000));  // out of band
    cs.push_back(Candidate(6, 9, 43700000));   // 9 twice
    PlacementOptions options;
    options.skipInvalid = true;
    const Placement p = PlaceChannels(data, cs, options);
    ASSERT_EQ(p.rows.size(), 6u);
    std::string fates;
    for (const CandidateFate& r : p.rows) fates += "ARUXT"[static_cast<int>(r.fate)];
    EXPECT_EQ(fates, "AARXXX");
    EXPECT_EQ(p.rows[1].location, 3);
    EXPECT_EQ(p.rows[2].changes, std::vector<std::string>{"Frequency"});
    EXPECT_EQ(p.rows[2].storedFrequency, "438.80000");
    EXPECT_EQ(p.rows[3].problem.Text(), "line 4: no tone known");
    EXPECT_EQ(p.rows[4].problem.kind, CandidateRefusal::FrequencyOutOfBand);
    EXPECT_EQ(p.rows[5].problem.Text(), "line 6: Location 9 used twice (first on line 1)");
    EXPECT_EQ(p.changed, (std::vector<int>{1, 3, 9}));
    EXPECT_TRUE(p.placed);
    EXPECT_EQ(FreqUnitsOf(At(data, 3).RxFreq.str()), 43660000);

    // Without skipInvalid nothing changes.
    RadioData untouched = NewData();
    const RadioData before = untouched;
    const Placement none = PlaceChannels(untouched, cs, PlacementOptions{});
    EXPECT_FALSE(none.placed);
    EXPECT_TRUE(none.changed.empty());
    EXPECT_EQ(untouched, before);
}

TEST(ChannelPlacement, ListenOnlyScanAndChannelsAlreadyThere) {
    RadioData data = NewData();
    const std::int64_t channel1 = *FreqUnitsOf(At(data, 1).RxFreq.str());
    std::vector<ChannelCandidate> cs{Candidate(1, 0, 43650000), Candidate(2, 0, channel1),
                                     Candidate(3, 0, 43650000)};
    PlacementOptions options;
    options.listenOnly = true;
    options.addToScan = false;
    options.leaveOutPresent = true;
    const Placement p = PlaceChannels(data, cs, options);
    ASSERT_EQ(p.rows.size(), 3u);
    EXPECT_EQ(p.rows[0].fate, PlacementFate::Added);
    const FreData& placed = At(data, p.rows[0].location);
    EXPECT_EQ(placed.TxInhibit, 1);
    EXPECT_EQ(placed.ScanAdd, 0);
    // Channel 1's receive frequency, but listen only: not the same channel.
    // A second copy of the first candidate is.
    EXPECT_EQ(p.rows[1].fate, PlacementFate::Added);
    EXPECT_EQ(p.rows[2].fate, PlacementFate::AlreadyThere);
    EXPECT_EQ(p.rows[2].location, p.rows[0].location);
}

// The band set is checked on what a channel holds, whatever gave it: a shift
// kept from another source, a split frequency, a receive frequency.
TEST(ChannelPlacement, TheBandSetIsCheckedOnTheChannelItself) {
    struct Case {
        const char* what;
        const char* rx;
        int shift;
        const char* tx;
        int inhibit;
        CandidateRefusal refusal;
    };
    const Case cases[] = {
        {"simplex", "014550000", ShiftDir::None, "000000000", 0, CandidateRefusal::None},
        {"-7.6 below the band", "014550000", ShiftDir::Minus, "000760000", 0,
         CandidateRefusal::TransmitOutOfBand},
        {"the same, not transmitting", "014550000", ShiftDir::Minus, "000760000", 1, CandidateRefusal::None},
        {"+5 out of UHF", "043800000", ShiftDir::Plus, "000500000", 0, CandidateRefusal::TransmitOutOfBand},
        {"split into VHF", "043800000", ShiftDir::Split, "014500000", 0, CandidateRefusal::None},
        {"split out of both", "043800000", ShiftDir::Split, "015000000", 0,
         CandidateRefusal::TransmitOutOfBand},
        {"receive out of band", "015000000", ShiftDir::None, "000000000", 0,
         CandidateRefusal::FrequencyOutOfBand},
        {"not a number: the write's check", "04A000000", ShiftDir::None, "000000000", 0,
         CandidateRefusal::None},
    };
    const BandLimitTable limits = ParseBandLimits(BandTextOf(0));
    for (const Case& c : cases) {
        FreData ch = FreshChannel(1, 0);
        ch.RxFreq = c.rx, ch.ShiftDir = static_cast<std::int16_t>(c.shift), ch.TxFreq = c.tx,
        ch.TxInhibit = static_cast<std::int16_t>(c.inhibit);
        const auto problem = ChannelBandProblem(ch, limits);
        EXPECT_EQ(problem ? problem->kind : CandidateRefusal::None, c.refusal) << c.what;
    }
    EXPECT_EQ(ChannelBandProblem(FreshChannel(1, 0), limits), std::nullopt);
    FreData low = FreshChannel(1, 0);
    low.RxFreq = "014550000", low.ShiftDir = ShiftDir::Minus, low.TxFreq = "000760000";
    EXPECT_EQ(ChannelBandProblem(low, limits)->reason,
              "transmit frequency 137.900000 MHz is out of band (UHF 430-440 MHz, VHF 144-148 MHz)");
}

// A row without a shift or tones placed on a channel with them gives a
// channel without them, whether imported or pasted; what no column can say
// stays from the channel replaced.
TEST(ChannelPlacement, ARowInPlaceOfAChannelStartsFromANewChannel) {
    DataFileRecords target = NewDataRecords(0);
    ChannelList list = ChannelListOf(target);
    FreData& old = list.UFreData[static_cast<std::size_t>(FindChannelIndex(list, 2))];
    old.RxFreq = "014550000", old.ShiftDir = ShiftDir::Minus, old.TxFreq = "000060000";
    old.TxToneType = old.RxToneType = ToneType::CTCSS, old.TxCTCSS = old.RxCTCSS = 12;
    old.Name = "OLD", old.TxPower = TxPower::Low, old.Bandwidth = Bandwidth::Wide, old.ScanAdd = 0;
    old.Scrambler = 3, old.BusyLock = 1;
    SetChannelList(target, list);
    const FreData expectedFields = [&] {
        FreData c = FreshChannel(2, 0);
        c.RxFreq = "014550000";
        c.Name = "SIMPLX";
        c.Scrambler = 3, c.BusyLock = 1;  // no column writes them
        return c;
    }();

    // The file door.
    const CsvImport im = ImportChannelCsv("Location,Name,Frequency\n2,SIMPLX,145.5\n", target);
    ASSERT_TRUE(im.records) << im.error;
    const ChannelList after = ChannelListOf(*im.records);
    EXPECT_EQ(after.UFreData[static_cast<std::size_t>(FindChannelIndex(after, 2))], expectedFields);
    ASSERT_EQ(im.rows.size(), 1u);
    EXPECT_EQ(im.rows[0].changes, (std::vector<std::string>{"Name", "Duplex", "Offset", "Tone", "rToneFreq",
                                                            "cToneFreq", "Mode", "Skip", "Power"}));

    // The paste door: the heading-less text of the issue.
    RadioData data = PlacementDataOf(target);
    const CsvPaste paste = PasteChannelCsv(data, 2, "Name,Frequency\nSIMPLX,145.5\n");
    EXPECT_EQ(paste.changed, std::vector<int>{2});
    EXPECT_EQ(At(data, 2), expectedFields);
}

TEST(ChannelPlacement, AnotherBandSetIsSuggestedForRowsOutOfBand) {
    // 136-174 and 400-490 MHz: band set 1 takes them, and every channel of new data.
    CsvCandidates read =
        ReadChannelCsv("Location,Frequency\n10,446.0\n11,162.55\n12,438.5\n13,600\n", 0, true);
    ASSERT_TRUE(read.error.empty()) << read.error;
    const RadioData data = NewData(0);
    PlacementOptions options;
    const auto s = SuggestBandSet(data, read.candidates, options);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->bandSet, 1);
    EXPECT_EQ(s->taken, 2);
    EXPECT_EQ(s->refused, 3);
    // Nothing to suggest when the band set takes every row, or no other one helps.
    read = ReadChannelCsv("Location,Frequency\n10,438.0\n11,600\n", 0, true);
    EXPECT_FALSE(SuggestBandSet(data, read.candidates, options));
    // A channel of band set 1 that band set 2 cannot hold keeps the switch from being offered.
    RadioData wide = NewData(1);
    read = ReadChannelCsv("Location,Frequency\n10,438.0\n", 1, true);
    EXPECT_FALSE(SuggestBandSet(wide, read.candidates, options));
}

TEST(ChannelPlacement, FreshChannelIsANewChannelOfTheBandSet) {
    const FreData c = FreshChannel(7, 1);
    EXPECT_EQ(c.ChannelNo, 7);
    EXPECT_EQ(c.Present, 1);
    EXPECT_EQ(c.RxFreq.str(), "044550000");  // the middle of 400-490 MHz, as new data have it
    EXPECT_EQ(c.ShiftDir, ShiftDir::None);
    EXPECT_EQ(c.TxToneType, ToneType::None);
    EXPECT_EQ(c.ScanAdd, 1);
}

}  // namespace
}  // namespace zephil::test
