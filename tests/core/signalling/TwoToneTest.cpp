// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "signalling/TwoTone.h"

using namespace zephil;

// SetDefaultTone2 gives entry 0 fixed default bytes and marks it used, resets every later entry to
// a fresh Tone2Entry, and keeps all names and the header fields Sequence and Combo3Index.
TEST(TwoTone, DefaultsSetEntryZeroAndLeaveNamesAndHeader) {
    Tone2Data t;
    t.Sequence = 6;
    t.Combo3Index = 9;
    t.Entries[0].Name = "FIRST";
    t.Entries[25].Name = "KEPT";
    t.Entries[25].Empty = 0;
    t.Entries[25].Tone1Hi = 11;
    t.Entries[25].Div2Lo = 3;

    SetDefaultTone2(t);

    const auto& e0 = t.Entries[0];
    EXPECT_EQ(e0.Empty, 0);
    EXPECT_EQ((std::array<int, 8>{e0.Div1Hi, e0.Div1Lo, e0.Div2Hi, e0.Div2Lo, e0.Tone1Hi, e0.Tone1Lo,
                                  e0.Tone2Hi, e0.Tone2Lo}),
              (std::array<int, 8>{58, 72, 20, 52, 12, 145, 36, 65}));
    // Tone2Word joins bytes as hi * 256 + lo, and tone words are tenths of a hertz: 12 * 256 + 145
    // = 3217 is 321.7 Hz.
    EXPECT_EQ(Tone2Word(e0.Div1Hi, e0.Div1Lo), 14920);
    EXPECT_EQ(Tone2Word(e0.Div2Hi, e0.Div2Lo), 5172);
    EXPECT_EQ(Tone2Word(e0.Tone1Hi, e0.Tone1Lo), 3217);
    EXPECT_EQ(Tone2Word(e0.Tone2Hi, e0.Tone2Lo), 9281);
    // Names read back padded with spaces to seven characters.
    EXPECT_EQ(e0.Name.str(), "FIRST  ");
    // Entry 25, made used with tone bytes set above, comes back cleared too.
    for (int i = 1; i < kTone2EntryCount; ++i) {
        Tone2Entry unused;
        unused.Name = t.Entries[static_cast<std::size_t>(i)].Name;
        EXPECT_EQ(t.Entries[static_cast<std::size_t>(i)], unused) << i;
    }
    EXPECT_EQ(t.Entries[25].Name.str(), "KEPT   ");
    EXPECT_EQ(t.Sequence, 6);
    EXPECT_EQ(t.Combo3Index, 9);
}

TEST(TwoTone, HeaderTonesFromSequence) {
    Tone2Data t;
    SetTone2LetterTenths(t, 0, 3217);
    SetTone2LetterTenths(t, 2, 6265);
    t.Sequence = 6;  // C-A
    const auto [first, second] = Tone2SequenceLetters(t.Sequence);
    ASSERT_EQ(first, 2);
    ASSERT_EQ(second, 0);
    // Letter values are tenths, so they are divided by ten to pass hertz: C, 626.5 Hz, lands in
    // the first tone as 0x18 * 256 + 0x79 = 6265, and A lands in the second.
    SetTone2HeaderTones(t, Tone2LetterTenths(t, first) / 10.0, Tone2LetterTenths(t, *second) / 10.0);
    EXPECT_EQ(t.Tone1Hi, 0x18);
    EXPECT_EQ(t.Tone1Lo, 0x79);
    EXPECT_EQ(t.Tone2Hi, 0x0C);
    EXPECT_EQ(t.Tone2Lo, 0x91);
    EXPECT_EQ(Tone2Word(t.Div1Hi, t.Div1Lo), 7661);
    EXPECT_EQ(Tone2Word(t.Div2Hi, t.Div2Lo), 14920);
    EXPECT_EQ(t.ToneCLo, 0x79);  // letter tones are low byte first
    EXPECT_EQ(t.ToneCHi, 0x18);

    // A long tone has no second tone.
    SetTone2HeaderTones(t, 928.1, std::nullopt);
    EXPECT_EQ(Tone2Word(t.Tone1Hi, t.Tone1Lo), 9281);
    // Passing no second tone clears both its tone and divider bytes.
    EXPECT_EQ(t.Tone2Hi | t.Tone2Lo | t.Div2Hi | t.Div2Lo, 0);
}

TEST(TwoTone, SequenceLettersAndLetterDefaults) {
    const auto& names = Tone2SequenceNames();
    ASSERT_EQ(names.size(), 15u);
    const char* letters = "ABCD";
    // Sequences 0 to 11 pair two letters, named "X-Y"; 12 to 14 hold one long tone, named "Long
    // X".
    for (int s = 0; s < 12; ++s) {
        const auto [a, b] = Tone2SequenceLetters(s);
        ASSERT_TRUE(b.has_value());
        const std::string expected{letters[a], '-', letters[*b]};
        EXPECT_EQ(names[static_cast<std::size_t>(s)], expected);
    }
    for (int s = 12; s < 15; ++s) {
        const auto [a, b] = Tone2SequenceLetters(s);
        EXPECT_FALSE(b.has_value());
        EXPECT_EQ(names[static_cast<std::size_t>(s)], std::string("Long ") + letters[a]);
    }

    Tone2Data t;  // all zero: every letter shows its default
    EXPECT_EQ(Tone2LetterTenths(t, 0), 3217);
    EXPECT_EQ(Tone2LetterTenths(t, 1), 9281);
    EXPECT_EQ(Tone2LetterTenths(t, 2), 6265);
    EXPECT_EQ(Tone2LetterTenths(t, 3), 20438);
    t.ToneDHi = 255;
    t.ToneDLo = 1;
    // A stored 255 high, 1 low still reads as the default.
    EXPECT_EQ(Tone2LetterTenths(t, 3), 20438);
    SetTone2LetterTenths(t, 1, 4000);
    EXPECT_EQ(Tone2LetterTenths(t, 1), 4000);
}

// Entry tones are clamped to 288 Hz at the low end and 3106 Hz at the high end; setting a first
// tone marks the entry used, and removing the first tone resets the whole entry, name included.
TEST(TwoTone, EntryToneEditing) {
    Tone2Entry e;
    e.Name = "OLD";
    SetTone2EntryFirstTone(e, 100.0);  // limited to 288 Hz
    EXPECT_EQ(e.Empty, 0);
    EXPECT_EQ(Tone2Word(e.Tone1Hi, e.Tone1Lo), 2880);
    EXPECT_EQ(Tone2Word(e.Div1Hi, e.Div1Lo), 2083);
    EXPECT_TRUE(Tone2EntryShown(e));

    SetTone2EntrySecondTone(e, 5000.0);  // limited to 3106 Hz
    EXPECT_EQ(Tone2Word(e.Tone2Hi, e.Tone2Lo), 31060);
    EXPECT_EQ(Tone2Word(e.Div2Hi, e.Div2Lo), 193);
    SetTone2EntrySecondTone(e, std::nullopt);
    EXPECT_EQ(e.Tone2Hi | e.Tone2Lo | e.Div2Hi | e.Div2Lo, 0);
    EXPECT_EQ(e.Name.str(), "OLD    ");

    SetTone2EntrySecondTone(e, 1000.05);
    EXPECT_EQ(Tone2Word(e.Tone2Hi, e.Tone2Lo), 10001);  // rounded half away
    SetTone2EntryFirstTone(e, std::nullopt);
    EXPECT_EQ(e, Tone2Entry{});
    EXPECT_FALSE(Tone2EntryShown(e));
}

// FirstUsedTwoTone returns the given index when that entry is used, otherwise the lowest used
// entry, and 0 when none is used; 32 and -1 behave like an unused start.
TEST(TwoTone, FirstUsedEntry) {
    Tone2Data t;
    EXPECT_EQ(FirstUsedTwoTone(t, 7), 0);  // none used
    t.Entries[5].Empty = 0;
    t.Entries[9].Empty = 0;
    EXPECT_EQ(FirstUsedTwoTone(t, 9), 9);
    EXPECT_EQ(FirstUsedTwoTone(t, 7), 5);
    EXPECT_EQ(FirstUsedTwoTone(t, 32), 5);
    EXPECT_EQ(FirstUsedTwoTone(t, -1), 5);
}
