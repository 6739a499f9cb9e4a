// SPDX-License-Identifier: GPL-3.0-or-later
// What makes the working data count as modified against the snapshot.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "datafile/DataFile.h"
#include "datafile/DefaultData.h"

namespace zephil {
namespace {

using Change = std::pair<const char*, std::function<void(RadioData&)>>;

// Each test starts from default records and channels plus channels 7 and 9, with a snapshot taken
// from exactly that data, so any difference the test makes is judged against a known baseline.
class ModifiedTest : public ::testing::Test {
protected:
    RadioData data;
    // Starts as a blank data-file buffer; TakeSnapshot in SetUp then writes the data into it.
    Bytes snapshot = EmptyDataFileBuffer();

    void SetUp() override {
        SetDefaultRecords(data);
        AddDefaultChannels(data);
        // Two extra channels at 438.5 give records that the default channels do not have, so
        // deleting channel 7 is a real change.
        for (int n : {7, 9}) AddChannel(data.channels, NewChannelRecord(n, "438.5"));
        // The short texts set here are the ones the blanks case later pads with leading spaces,
        // which must still count as unchanged.
        Channel(9).Name = "AB";
        Channel(9).RxFreq = "0438";
        TakeSnapshot(data, snapshot);
        // If a snapshot taken a moment ago already read as modified, every expectation below would
        // prove nothing; asserting here stops the test early.
        ASSERT_FALSE(IsModified(data, snapshot));
    }
    // Looks a record up by channel number rather than by position, since the order of the records
    // is not what the tests rely on.
    FreData& Channel(int n) {
        return data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, n))];
    }
};

// Each listed edit, made alone, must make IsModified true; the text names the case in a failure
// message.
TEST_F(ModifiedTest, EveryComparedFieldCounts) {
    const std::vector<Change> changes = {
        {"channel deleted", [](RadioData& d) { DeleteChannel(d.channels, 7); }},
        {"channel added", [](RadioData& d) { AddChannel(d.channels, NewChannelRecord(50, "145")); }},
        {"channel replaced by another number",
         [](RadioData& d) { d.channels.UFreData[5] = NewChannelRecord(50, "438.5"); }},
        {"receive frequency", [](RadioData& d) { d.channels.UFreData[3].RxFreq = "043600000"; }},
        {"transmit frequency", [](RadioData& d) { d.channels.UFreData[2].TxFreq = "000200000"; }},
        {"name", [](RadioData& d) { d.channels.UFreData[0].Name = "HOME"; }},
        {"present", [](RadioData& d) { d.channels.UFreData[0].Present = 0; }},
        {"scan add", [](RadioData& d) { d.channels.UFreData[6].ScanAdd = 0; }},
        {"shift", [](RadioData& d) { d.channels.UFreData[6].ShiftDir = 2; }},
        {"power", [](RadioData& d) { d.channels.UFreData[6].TxPower = 2; }},
        {"five-tone id", [](RadioData& d) { d.channels.UFreData[6].FiveToneID = 4; }},
        {"user CTCSS", [](RadioData& d) { d.channels.UFreData[6].UserCTCSS = 1000; }},
        {"scrambler", [](RadioData& d) { d.channels.UFreData[6].Scrambler = 1; }},
        {"DTMF", [](RadioData& d) { d.signalling.DTMF.SendTime = 4; }},
        {"DTMF code", [](RadioData& d) { d.signalling.DTMF.Codes[15].Code = "9"; }},
        {"2-Tone name", [](RadioData& d) { d.signalling.Tone2.Entries[31].Name = "X"; }},
        {"5-Tone", [](RadioData& d) { d.signalling.Tone5.TimingC = 99; }},
        {"5-Tone list", [](RadioData& d) { d.signalling.Tone5.List[99].Empty = 0; }},
        {"function settings", [](RadioData& d) { d.signalling.Option.KeyAssign[11] = 0; }},
        {"scan", [](RadioData& d) { d.signalling.Scan.Priority3Second = 7; }},
        {"alert", [](RadioData& d) { d.signalling.Alert.LoneWorkerValid = 9; }},
        {"book", [](RadioData& d) { StoreBookNumber(d.book[127], "123"); }},
        {"tone tips", [](RadioData& d) { d.toneTips.Entries[7].Pause = 1; }},
    };
    // The copy is restored after each case, so each edit is judged alone; without the restore,
    // later cases would pass because of earlier edits.
    for (const auto& [what, change] : changes) {
        RadioData before = data;
        change(data);
        EXPECT_TRUE(IsModified(data, snapshot)) << what;
        data = before;
    }
}

// Differences that IsModified is expected to ignore: record order, tuning step, reserved integers,
// surrounding blanks, records past the count, the FM list, identity and the clipboard.
TEST_F(ModifiedTest, WhatIsNotCompared) {
    const std::vector<Change> changes = {
        {"order of the channels",
         [](RadioData& d) { std::swap(d.channels.UFreData[0], d.channels.UFreData[6]); }},
        {"tuning step", [](RadioData& d) { d.channels.UFreData[1].StepIndex = 5; }},
        {"reserved channel integers", [](RadioData& d) { d.channels.UFreData[1].reserved[10] = 3; }},
        {"blanks around texts",
         [](RadioData& d) {
             // Leading blanks on " AB" and "  0438" must compare equal to "AB" and "0438", so
             // texts are compared without their surrounding blanks.
             d.channels.UFreData[6].Name = " AB";
             d.channels.UFreData[6].RxFreq = "  0438";
         }},
        {"records behind the count", [](RadioData& d) { d.channels.UFreData[150].TxPower = 2; }},
        {"FM list", [](RadioData& d) { d.fmList[3].Used = 1; }},
        {"reserved header integer", [](RadioData& d) { d.reservedHeader = 42; }},
        {"reserved function settings",
         [](RadioData& d) {
             d.signalling.Option.Reserved1 = 5;
             d.signalling.Option.ReservedRest[0] = 1;
             d.signalling.Option.ReservedRest[92] = 2;
         }},
        {"reserved scan bytes",
         [](RadioData& d) {
             for (Byte* b : {&d.signalling.Scan.Reserved7, &d.signalling.Scan.Reserved9,
                             &d.signalling.Scan.Reserved10, &d.signalling.Scan.Reserved12})
                 *b = 3;
         }},
        {"reserved 5-Tone bytes",
         [](RadioData& d) {
             d.signalling.Tone5.Reserved0 = 4;
             d.signalling.Tone5.PTTIDEnd.Reserved = 4;
             d.signalling.Tone5.List[99].Reserved = 4;
         }},
        {"identity",
         [](RadioData& d) {
             SelectBandSet(d.identity, 2);
             d.identity.ModelName = "OTHER";
         }},
        {"channel clipboard", [](RadioData& d) { d.channels.ChannelClipboard.Present = 1; }},
    };
    // Restoring here matters just as much: one ignored edit left in place must not hide a compared
    // field in a later case.
    for (const auto& [what, change] : changes) {
        RadioData before = data;
        change(data);
        EXPECT_FALSE(IsModified(data, snapshot)) << what;
        data = before;
    }
}

// Setting a field back to its value at the snapshot makes the data unmodified again, so the check
// compares contents and keeps no dirty flag.
TEST_F(ModifiedTest, ChangedBackIsUnchanged) {
    Channel(7).TxPower = 2;
    EXPECT_TRUE(IsModified(data, snapshot));
    Channel(7).TxPower = 0;
    EXPECT_FALSE(IsModified(data, snapshot));
}

// An empty buffer cannot serve as a snapshot, and the data then counts as modified.
TEST_F(ModifiedTest, AnInvalidSnapshotCountsAsModified) {
    EXPECT_TRUE(IsModified(data, Bytes{}));
}

}  // namespace
}  // namespace zephil
