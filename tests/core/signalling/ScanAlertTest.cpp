// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "signalling/ScanAlert.h"

using namespace zephil;

// Setting Reserved7 and Priority3Second to non-default values first shows that SetDefaultScan
// overwrites every field, reserved ones included, instead of filling only fields that are still
// zero.
TEST(ScanAlert, ScanDefaults) {
    ScanRecord s;
    s.Reserved7 = 9;
    s.Priority3Second = 77;
    SetDefaultScan(s);
    const std::vector<int> bytes{s.ScanMode,       s.PriorityMode,    s.RevertChannel,  s.RevertTimeA,
                                 s.RevertTimeB,    s.RxResumeDelay,   s.TxResumeDelay,  s.Reserved7,
                                 s.ScanEntryTone,  s.Reserved9,       s.Reserved10,     s.Priority1First,
                                 s.Reserved12,     s.Priority1Second, s.Priority2First, s.Priority2Second,
                                 s.Priority3First, s.Priority3Second};
    // These expected values are the same bytes that StoredFormTest expects WriteScanRecord to
    // produce for a freshly constructed ScanRecord, so the constructor and SetDefaultScan agree.
    EXPECT_EQ(bytes, (std::vector<int>{0, 0, 0, 20, 30, 31, 31, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1}));
}

TEST(ScanAlert, AlertDefaults) {
    AlertRecord a;
    a.AlarmMode = 3;
    a.LoneWorkerValid = 60;
    // AlarmMode 3 and LoneWorkerValid 60 must both be reset; in the defaults only
    // LoneWorkerPreAlert (1) and LoneWorkerValid (5) are non-zero.
    SetDefaultAlert(a);
    const std::vector<int> bytes{a.AlarmMode, a.CodeType,       a.CodeIndex,          a.AlarmTime,
                                 a.TxTime,    a.RxTime,         a.ChannelChoice,      a.EmergencyChannel,
                                 a.Cycle,     a.LoneWorkerAuto, a.LoneWorkerPreAlert, a.LoneWorkerValid};
    EXPECT_EQ(bytes, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5}));
}

TEST(ScanAlert, AlertCodeIndexFollowsUsedFiveToneEntries) {
    // Entries 3 and 8 of the 5-Tone identity list are in use.
    const auto firstUsed = [](int k) { return (k == 3 || k == 8) ? k : 3; };
    struct Case {
        // Type 2 is the 5-Tone list whose indexes get checked; type 1 indexes a DTMF memory and is
        // not checked against the callback.
        Byte type, index, expected;
    } cases[] = {
        {2, 8, 8},    // used entry stays
        {2, 50, 3},   // unused entry moves to the lowest used
        {1, 50, 50},  // a DTMF memory is left alone
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        AlertRecord a;
        a.CodeType = c.type;
        a.CodeIndex = c.index;
        FixAlertCodeIndex(a, firstUsed);
        // The Byte values are cast to int so a failure message prints numbers rather than raw
        // characters.
        EXPECT_EQ(a.CodeIndex, c.expected) << int(c.type) << " " << int(c.index);
    }
    AlertRecord none;
    none.CodeType = 2;
    none.CodeIndex = 40;
    FixAlertCodeIndex(none, [](int) { return 0; });  // no entry in use
    EXPECT_EQ(none.CodeIndex, 0);
}

TEST(ScanAlert, ToneTipDefaults) {
    ToneTipTable t;
    t.Entries[0].Tones[13] = {99, 99};  // beyond the default pattern: kept
    // Entry 6 is still reported as defined afterwards, since the test gave it a repeat of 2 and a
    // tone of length 5; entries 5 and 7 stay undefined.
    t.Entries[6].Repeat = 2;            // entries 6..8 are not touched
    t.Entries[6].Tones[0] = {100, 5};
    SetDefaultToneTips(t);

    std::vector<bool> defined;
    for (const auto& e : t.Entries) defined.push_back(e.IsDefined());
    EXPECT_EQ(defined, (std::vector<bool>{true, true, true, true, true, false, true, false}));

    EXPECT_EQ(t.Entries[0].Tones[0], (ToneTipTone{210, 10}));
    EXPECT_EQ(t.Entries[0].Tones[1], (ToneTipTone{0, 10}));
    EXPECT_EQ(t.Entries[0].Tones[6], (ToneTipTone{210, 10}));
    EXPECT_EQ(t.Entries[0].Tones[7], (ToneTipTone{0, 0}));
    EXPECT_EQ(t.Entries[0].Tones[13], (ToneTipTone{99, 99}));
    // Entry 1 alternates across all 14 tones, each 4 long: even i gives 80, odd i gives 0 (i = 0 →
    // 80, i = 1 → 0).
    for (std::size_t i = 0; i < 14; ++i)
        EXPECT_EQ(t.Entries[1].Tones[i], (ToneTipTone{static_cast<std::int16_t>(i % 2 ? 0 : 80), 4})) << i;
    EXPECT_EQ(t.Entries[2].Tones[1], (ToneTipTone{90, 3}));
    EXPECT_EQ(t.Entries[3].Tones[4], (ToneTipTone{192, 6}));
    // Entry 3's pattern ends after tone 4, so tone 5 stays zero.
    EXPECT_EQ(t.Entries[3].Tones[5], (ToneTipTone{0, 0}));
    EXPECT_EQ(t.Entries[4].Tones[5], (ToneTipTone{70, 20}));
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(t.Entries[i].Repeat, 1);
        EXPECT_EQ(t.Entries[i].Pause, 0);
    }
    EXPECT_EQ(t.Entries[6].Repeat, 2);

    // Fresh table: five defined entries, three not.
    ToneTipTable fresh;
    SetDefaultToneTips(fresh);
    int count = 0;
    // Each bool adds 0 or 1, so count is the number of defined entries.
    for (const auto& e : fresh.Entries) count += e.IsDefined();
    EXPECT_EQ(count, 5);
}

// IsDefined needs a non-zero Repeat and at least one tone with a non-zero Length; a frequency
// alone does not count.
TEST(ScanAlert, ToneTipDefinedNeedsRepeatAndALength) {
    ToneTip tip;
    tip.Tones[3] = {4, 10};  // a pause counts as a tone with a length
    EXPECT_FALSE(tip.IsDefined());
    tip.Repeat = 1;
    EXPECT_TRUE(tip.IsDefined());
    tip.Tones[3].Length = 0;
    // Tone 5 now has a frequency but a zero length, and tone 3 lost its length, so no tone
    // qualifies even though Repeat is still 1.
    tip.Tones[5].Freq = 200;
    EXPECT_FALSE(tip.IsDefined());
}
