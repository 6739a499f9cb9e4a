// SPDX-License-Identifier: GPL-3.0-or-later
// Commands on several channels: moves that keep every reference to a channel
// on its frequency, bulk edits refused per channel by the editor's rules, and
// deleting several rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "datafile/ChannelBatch.h"
#include "datafile/DefaultData.h"
#include "image/ChannelCodes.h"

namespace zephil {
namespace {

// Channels 1..5 on 431..435 MHz, the VFO and TRF slots, and references to
// channels 3 and 4.
RadioData FiveChannels() {
    // Default records and channels come first; then default channels 1 and 2 are deleted, so that
    // channels 1..5 are all added fresh.
    RadioData data;
    SetDefaultRecords(data);
    AddDefaultChannels(data);
    DeleteChannel(data.channels, 1);
    DeleteChannel(data.channels, 2);
    // Channel n receives on 430 + n, that is "431" .. "435".
    for (int n = 1; n <= 5; ++n) AddChannel(data.channels, NewChannelRecord(n, std::to_string(430 + n)));
    // The Option and Scan references are zero-based (2 is channel 3); EmergencyChannel below is a
    // channel number itself. Priority1Second keeps its default.
    data.signalling.Option.MemChannelA = 2;  // channel 3
    data.signalling.Option.MemChannelB = 3;  // channel 4
    data.signalling.Scan.Priority1First = 2;
    data.signalling.Scan.Priority3Second = 4;  // channel 5
    data.signalling.Alert.EmergencyChannel = 4;
    return data;
}

std::string RxOf(const RadioData& data, int n) {
    const int at = FindChannelIndex(data.channels, n);
    // "none" marks a channel number that has no record.
    return at < 0 ? std::string("none") : data.channels.UFreData[static_cast<std::size_t>(at)].RxFreq.str();
}

// The receive frequency every reference points at.
std::map<std::string, std::string> ReferencedFrequencies(const RadioData& d) {
    const auto& s = d.signalling;
    // The zero-based references get +1 and EmergencyChannel is used as it is. Comparing these maps
    // before and after a command checks that each reference still reaches the same frequency.
    return {{"MemChannelA", RxOf(d, s.Option.MemChannelA + 1)},
            {"MemChannelB", RxOf(d, s.Option.MemChannelB + 1)},
            {"Priority1First", RxOf(d, s.Scan.Priority1First + 1)},
            {"Priority1Second", RxOf(d, s.Scan.Priority1Second + 1)},
            {"Priority3Second", RxOf(d, s.Scan.Priority3Second + 1)},
            {"EmergencyChannel", RxOf(d, s.Alert.EmergencyChannel)}};
}

TEST(ChannelBatchTest, MovesKeepEveryReferenceOnItsFrequency) {
    struct Case {
        const char* name;
        std::vector<int> channels;
        int step;
        std::vector<int> moved;  // empty: refused, nothing changes
    };
    // Step -1 moves toward lower numbers. moved lists the new numbers in ascending order: {4, 3}
    // moved up becomes {2, 3}. Channel 1 up, 200 down and any set holding 201 or above are
    // refused.
    const Case cases[] = {
        {"one up", {3}, -1, {2}},         {"one down", {4}, +1, {5}},
        {"block up", {4, 3}, -1, {2, 3}}, {"block down", {3, 4}, +1, {4, 5}},
        {"apart up", {2, 4}, -1, {1, 3}}, {"into an empty slot", {5}, +1, {6}},
        {"first up", {1}, -1, {}},        {"last down", {200}, +1, {}},
        {"VFO", {201}, -1, {}},           {"with a VFO", {3, 202}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadioData data = FiveChannels();
        const RadioData before = data;
        std::vector<std::string> movedRx;
        for (int n : c.channels) movedRx.push_back(RxOf(data, n));

        // CanMoveChannels sees only the numbers and the step, and must agree with whether
        // MoveChannels moves.
        EXPECT_EQ(CanMoveChannels(c.channels, c.step), !c.moved.empty());
        EXPECT_EQ(MoveChannels(data, c.channels, c.step), c.moved);
        if (c.moved.empty()) {
            // A refused move leaves all of the data equal to its copy.
            EXPECT_EQ(data, before);
            continue;
        }
        EXPECT_EQ(ReferencedFrequencies(data), ReferencedFrequencies(before));
        std::vector<int> sorted = c.channels;
        std::sort(sorted.begin(), sorted.end());
        // The frequency of the k-th lowest old number is now on moved[k].
        for (std::size_t k = 0; k < sorted.size(); ++k)
            EXPECT_EQ(RxOf(data, c.moved[k]), RxOf(before, sorted[k]));
        // The channel count stays: a move renumbers and neither adds nor drops channels.
        EXPECT_EQ(data.channels.UFreDataCount, before.channels.UFreDataCount);
    }
}

TEST(ChannelBatchTest, BulkEditSetsTickedFieldsAndListsTheChannelsARuleRefuses) {
    struct Case {
        const char* name;
        std::function<void(ChannelEdit&)> edit;
        std::map<int, ChannelRefusal> refused;
        std::function<bool(const FreData&)> changed;  // true on every channel that took the edit
    };
    const std::vector<Case> cases = {
        {"power only",
         [](ChannelEdit& e) {
             e.values.TxPower = TxPower::Low;
             e.values.Bandwidth = Bandwidth::Wide;  // not ticked
             e.fields = {"TxPower"};
         },
         {},
         [](const FreData& r) { return r.TxPower == TxPower::Low && r.Bandwidth == Bandwidth::Narrow; }},
        {"offset beyond the band on the high channels",
         [](ChannelEdit& e) {
             e.values.ShiftDir = ShiftDir::Plus;
             e.values.TxFreq = "000700000";  // +7 MHz: only 431..433 stay below 440
             e.fields = {"ShiftDir", "TxFreq"};
         },
         {{4, ChannelRefusal::TxOutOfBand}, {5, ChannelRefusal::TxOutOfBand}},
         [](const FreData& r) { return r.ShiftDir == ShiftDir::Plus && r.TxFreq.str() == "000700000"; }},
        {"squelch needs the tone channel 2 alone has",
         [](ChannelEdit& e) {
             e.values.SquelchMode = 1;
             e.fields = {"SquelchMode"};
         },
         {{1, ChannelRefusal::SquelchNotOffered},
          {3, ChannelRefusal::SquelchNotOffered},
          {4, ChannelRefusal::SquelchNotOffered},
          {5, ChannelRefusal::SquelchNotOffered}},
         [](const FreData& r) { return r.SquelchMode == 1; }},
        {"an unused 5-Tone identity",
         [](ChannelEdit& e) {
             e.values.OptSignal = OptSignal::FiveTone;
             e.values.FiveToneID = 99;
             e.fields = {"OptSignal", "FiveToneID"};
         },
         {{1, ChannelRefusal::CodeNotInUse},
          {2, ChannelRefusal::CodeNotInUse},
          {3, ChannelRefusal::CodeNotInUse},
          {4, ChannelRefusal::CodeNotInUse},
          {5, ChannelRefusal::CodeNotInUse}},
         [](const FreData&) { return false; }},
        {"talk around against channel 3's reverse",
         [](ChannelEdit& e) {
             e.values.TalkAround = 1;
             e.fields = {"TalkAround"};
         },
         {{3, ChannelRefusal::ExclusiveSettings}},
         [](const FreData& r) { return r.TalkAround == 1; }},
        {"number and presence are never copied",
         [](ChannelEdit& e) {
             e.values.ChannelNo = 9;
             e.values.Present = 0;
             e.values.Name = "CLUB";
             e.fields = {"ChannelNo", "Present", "Name"};
         },
         {},
         [](const FreData& r) {
             // Name is copied, while ChannelNo and Present keep each channel's own values even
             // though they are ticked.
             return r.Present == 1 && r.ChannelNo <= 5 && r.Name == FixedText<6>("CLUB");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadioData data = FiveChannels();
        // Channel 2 gets a CTCSS receive tone, channel 3 reverse, and 5-Tone entry 99 is marked
        // empty; these set up the refusals the cases expect.
        data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, 2))].RxToneType =
            ToneType::CTCSS;
        data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, 3))].Reverse = 1;
        data.signalling.Tone5.List[99].Empty = 1;
        const RadioData before = data;
        ChannelEdit edit;
        c.edit(edit);

        // Channel 6 is asked for but does not exist: it is counted neither as changed nor as
        // refused (the size check below), and it is not created.
        const BatchResult result = EditChannels(data, {1, 2, 3, 4, 5, 6}, edit);

        std::vector<ChannelRefused> expected;
        for (const auto& [n, reason] : c.refused) expected.push_back({n, reason});
        EXPECT_EQ(result.refused, expected);
        // Each of channels 1..5 is either changed or refused.
        EXPECT_EQ(result.changed.size(), 5 - c.refused.size());
        for (int n = 1; n <= 5; ++n) {
            const FreData& now =
                data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, n))];
            const FreData& was =
                before.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(before.channels, n))];
            if (c.refused.count(n)) {
                EXPECT_EQ(now, was) << "channel " << n;
            } else {
                EXPECT_TRUE(c.changed(now)) << "channel " << n;
                // Writing the old values back over the ticked fields must give the old record,
                // which proves that no field outside edit.fields changed.
                FreData rest = now;
                ApplyChannelEdit(rest, {was, edit.fields});
                EXPECT_EQ(rest, was) << "channel " << n << ": a field that was not ticked changed";
            }
        }
        EXPECT_FALSE(ChannelExists(data.channels, 6));
    }
}

TEST(ChannelBatchTest, DeleteRefusesVfoRowsAndTheLastMemoryChannel) {
    RadioData data = FiveChannels();
    // Only channels 1 and 5 remain as memory channels.
    for (int n : {2, 3, 4}) DeleteChannel(data.channels, n);
    data.signalling.Option.MemChannelA = 0;  // channel 1, deleted below

    // The request mixes VFO rows 201 and 203, the missing channel 7 and both memory channels.
    // Channel 1 goes, after which channel 5 is the last memory channel and is kept.
    const BatchResult result = DeleteChannels(data, {201, 1, 7, 5, 203});

    // Refusals are ordered by channel number, not by the order asked; channel 7 appears nowhere.
    const std::vector<ChannelRefused> refused = {{5, ChannelRefusal::LastMemoryChannel},
                                                 {201, ChannelRefusal::VfoNotDeleted},
                                                 {203, ChannelRefusal::VfoNotDeleted}};
    EXPECT_EQ(result.refused, refused);
    EXPECT_EQ(result.changed, std::vector<int>{1});
    EXPECT_FALSE(ChannelExists(data.channels, 1));
    for (int n : {5, 201, 202, 203}) EXPECT_TRUE(ChannelExists(data.channels, n)) << n;
    // The zero-based reference to the deleted channel 1 now holds 4, which is channel 5.
    EXPECT_EQ(data.signalling.Option.MemChannelA, 4);  // now channel 5
}

TEST(ChannelBatchTest, SortsKeepEveryReferenceOnItsFrequency) {
    struct Case {
        ChannelOrder order;
        std::vector<int> channels;     // empty: all
        std::vector<int> lowestFirst;  // channel numbers in receive frequency order afterwards
    };
    // Channel n receives on 440 - n MHz and is named by the letter of 6 - n.
    const Case cases[] = {
        {ChannelOrder::RxFrequency, {}, {1, 2, 3, 4, 5}},     {ChannelOrder::Name, {}, {1, 2, 3, 4, 5}},
        {ChannelOrder::RxFrequency, {2, 4}, {5, 2, 3, 4, 1}}, {ChannelOrder::CloseGaps, {}, {4, 3, 2, 1}},
        {ChannelOrder::CloseGaps, {1, 5}, {2, 4, 3, 1}},  // 3 and 4 stay: 5 takes the first free number, 2
    };
    for (const Case& c : cases) {
        RadioData data = FiveChannels();
        for (int n = 1; n <= 5; ++n) {
            FreData& r = data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, n))];
            // Channel n receives on 440 - n, so channel 1 is highest (439) and channel 5 lowest
            // (435). Names run from 'E' for 1 to 'A' for 5, so name order and frequency order
            // agree.
            r = NewChannelRecord(n, std::to_string(440 - n));
            r.Name = std::string(1, static_cast<char>('A' + 5 - n));
        }
        // The CloseGaps cases first delete channel 2 to leave a gap.
        if (c.order == ChannelOrder::CloseGaps) DeleteChannel(data.channels, 2);
        const auto before = ReferencedFrequencies(data);
        // Sorting {2, 4} by frequency swaps 2 (438) and 4 (436), giving 5, 2, 3, 4, 1 from the
        // lowest. CloseGaps over all channels moves 3, 4, 5 down to 2, 3, 4, so the frequency
        // order becomes 4, 3, 2, 1.
        SortChannels(data, c.channels, c.order);
        EXPECT_EQ(ReferencedFrequencies(data), before) << static_cast<int>(c.order);
        std::vector<std::pair<std::string, int>> byFrequency;
        // Numbers left empty by CloseGaps are skipped.
        for (int n = 1; n <= 5; ++n)
            if (RxOf(data, n) != "none") byFrequency.emplace_back(RxOf(data, n), n);
        std::sort(byFrequency.begin(), byFrequency.end());
        std::vector<int> order;
        for (const auto& [rx, n] : byFrequency) order.push_back(n);
        EXPECT_EQ(order, c.lowestFirst) << static_cast<int>(c.order);
    }
}

TEST(ChannelBatchTest, PasteOfSeveralChannelsRefusesWhatFindsNoPlace) {
    RadioData data = FiveChannels();
    std::vector<FreData> channels;
    // All three records are made as channel 1; a paste at 199 numbers them 199, 200 and 201.
    for (const char* rx : {"145.5", "146.5", "433.5"}) channels.push_back(NewChannelRecord(1, rx));
    channels[1].OptSignal = OptSignal::FiveTone;  // an identity not in use here
    channels[1].FiveToneID = 90;
    // 199 takes the first record. The second is refused for its unused 5-Tone identity, and the
    // third would need 201, which is refused with NoLocationLeft.
    const BatchResult result = PasteChannels(data, 199, channels);
    EXPECT_EQ(result.changed, (std::vector<int>{199}));
    EXPECT_EQ(result.refused, (std::vector<ChannelRefused>{{200, ChannelRefusal::CodeNotInUse},
                                                           {201, ChannelRefusal::NoLocationLeft}}));
    // The pasted record is renumbered to 199, and its frequency matches a fresh record made from
    // "145.5".
    EXPECT_EQ(RxOf(data, 199), NewChannelRecord(199, "145.5").RxFreq.str());
    // A refused channel leaves its slot empty, and the third record does not move into it.
    EXPECT_EQ(RxOf(data, 200), "none");
}

}  // namespace
}  // namespace zephil
