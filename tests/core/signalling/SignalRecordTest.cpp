// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "signalling/SignalRecord.h"

using namespace zephil;

// A dialog takes a scratch copy, edits it and puts it back whole; Cancel
// leaves the live record untouched.
TEST(SignalRecord, ScratchCopyCarriesEveryPart) {
    SignalRecord live;
    live.Option.VoxLevel = 4;
    SetDefaultSignalRecord(live);
    EXPECT_EQ(live.Option.VoxLevel, 4);
    EXPECT_EQ(live.Tone2.Entries[0].Empty, 0);
    EXPECT_EQ(live.Alert.LoneWorkerValid, 5);

    SignalRecord scratch = live;
    scratch.DTMF.SendTime = 4;
    scratch.Tone2.Entries[22].Empty = 0;
    scratch.Tone5.Standard = 3;
    scratch.Option.TOT = 12;
    scratch.Scan.RevertTimeA = 9;
    scratch.Alert.CodeType = 2;
    EXPECT_NE(scratch, live);

    SignalRecord cancelled = live;
    EXPECT_EQ(cancelled, live);

    live = scratch;
    EXPECT_EQ(live, scratch);
    EXPECT_EQ(live.Tone5.Standard, 3);
    EXPECT_EQ(live.Scan.RevertTimeA, 9);
}
