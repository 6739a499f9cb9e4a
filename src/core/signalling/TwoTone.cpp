// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/TwoTone.h"

#include <algorithm>
#include <cmath>

#include "base/Number.h"

namespace zephil {

namespace {

// Whole part of 9600000 / (factor x Hz); a tiny allowance keeps exact
// quotients from falling one short through binary rounding.
int Divider(double hz, double factor) {
    // Zero, negative and NaN frequencies all give 0, because !(hz > 0) is also true for NaN.
    if (!(hz > 0)) return 0;
    // Example for the header divider (factor 2) at 321.7 Hz: 9600000 / 643.4 = 14920.7, floored to
    // 14920; the entry divider (factor 16) at the same tone is 9600000 / 5147.2 = 1865.09, giving
    // 1865.
    const double q = std::floor(9600000.0 / (factor * hz) + 1e-7);
    // The result is held to the 16-bit range because each divider is stored as a high and a low
    // byte.
    return static_cast<int>(std::clamp(q, 0.0, 65535.0));
}

// Member pointers to a letter's two bytes in Tone2Data, plus the tenths to report when the stored
// high byte reads as unset.
struct LetterBytes {
    Byte Tone2Data::*lo;
    Byte Tone2Data::*hi;
    int fallback;
};

// The array index is the letter number, 0 = A to 3 = D, which is the numbering
// Tone2SequenceLetters returns.
constexpr LetterBytes kLetters[4] = {
    {&Tone2Data::ToneALo, &Tone2Data::ToneAHi, 3217},
    {&Tone2Data::ToneBLo, &Tone2Data::ToneBHi, 9281},
    {&Tone2Data::ToneCLo, &Tone2Data::ToneCHi, 6265},
    {&Tone2Data::ToneDLo, &Tone2Data::ToneDHi, 20438},
};

}  // namespace

void SetDefaultTone2(Tone2Data& tone2) {
    // Every entry is reset, but Name is not touched, so names survive new data.
    for (auto& e : tone2.Entries) {
        e.Empty = 1;
        e.Div1Hi = e.Div1Lo = e.Div2Hi = e.Div2Lo = 0;
        e.Tone1Hi = e.Tone1Lo = e.Tone2Hi = e.Tone2Lo = 0;
    }
    // Entry 0 gets the tone words 12 x 256 + 145 = 3217 (321.7 Hz) and 36 x 256 + 65 = 9281 (928.1
    // Hz).
    auto& first = tone2.Entries[0];
    first.Empty = 0;
    first.Div1Hi = 58;
    first.Div1Lo = 72;
    first.Div2Hi = 20;
    first.Div2Lo = 52;
    first.Tone1Hi = 12;
    first.Tone1Lo = 145;
    first.Tone2Hi = 36;
    first.Tone2Lo = 65;
}

int Tone2Tenths(double hz) {
    // Example: 321.66 Hz gives 3216.6, which rounds to 3217.
    return static_cast<int>(RoundHalfAway(hz * 10.0));
}

double ClampTone2Hz(double hz) {
    return std::clamp(hz, kTone2MinHz, kTone2MaxHz);
}

int Tone2HeaderDivider(double hz) {
    return Divider(hz, 2.0);
}

int Tone2EntryDivider(double hz) {
    return Divider(hz, 16.0);
}

const std::vector<std::string>& Tone2SequenceNames() {
    // Built once on first use and returned by reference; the position of each name is the value
    // stored in Sequence (0..14).
    static const std::vector<std::string> names{"A-B", "A-C", "A-D",    "B-A",    "B-C",
                                                "B-D", "C-A", "C-B",    "C-D",    "D-A",
                                                "D-B", "D-C", "Long A", "Long B", "Long C"};
    return names;
}

std::pair<int, std::optional<int>> Tone2SequenceLetters(int sequence) {
    // Long tones carry only one letter: 12 gives A and 14 gives C.
    if (sequence >= 12 && sequence <= 14) return {sequence - 12, std::nullopt};
    if (sequence < 0 || sequence > 11) sequence = 0;
    // Worked example for sequence 5: first = 1 (B) and 5 % 3 = 2; because 2 >= 1 it becomes 3 (D),
    // which gives "B-D". Sequence 3 gives first 1 and second 0, and since 0 < 1 that is "B-A".
    // Skipping the first letter means no pair ever repeats a letter.
    const int first = sequence / 3;
    int second = sequence % 3;
    if (second >= first) ++second;
    return {first, second};
}

int Tone2LetterTenths(const Tone2Data& tone2, int letter) {
    if (letter < 0 || letter > 3) return 0;
    const auto& l = kLetters[letter];
    const Byte hi = tone2.*l.hi;
    if (hi == 0 || hi == 255) return l.fallback;
    // Example: high byte 12 and low byte 145 give 3217.
    return Tone2Word(hi, tone2.*l.lo);
}

void SetTone2LetterTenths(Tone2Data& tone2, int letter, int tenths) {
    if (letter < 0 || letter > 3) return;
    tone2.*kLetters[letter].hi = Tone2High(tenths);
    tone2.*kLetters[letter].lo = Tone2Low(tenths);
}

void SetTone2HeaderTones(Tone2Data& tone2, double firstHz, std::optional<double> secondHz) {
    // Unlike the entry setters, the header tones are not first limited to 288..3106 Hz.
    const int tone1 = Tone2Tenths(firstHz);
    const int div1 = Tone2HeaderDivider(firstHz);
    tone2.Tone1Hi = Tone2High(tone1);
    tone2.Tone1Lo = Tone2Low(tone1);
    tone2.Div1Hi = Tone2High(div1);
    tone2.Div1Lo = Tone2Low(div1);
    // A missing second tone, as with a long tone, stores 0 for both the tone and its divider.
    const int tone2Value = secondHz ? Tone2Tenths(*secondHz) : 0;
    const int div2 = secondHz ? Tone2HeaderDivider(*secondHz) : 0;
    tone2.Tone2Hi = Tone2High(tone2Value);
    tone2.Tone2Lo = Tone2Low(tone2Value);
    tone2.Div2Hi = Tone2High(div2);
    tone2.Div2Lo = Tone2Low(div2);
}

void SetTone2EntryFirstTone(Tone2Entry& entry, std::optional<double> hz) {
    if (!hz) {
        entry.Empty = 1;
        entry.Div1Hi = entry.Div1Lo = entry.Div2Hi = entry.Div2Lo = 0;
        entry.Tone1Hi = entry.Tone1Lo = entry.Tone2Hi = entry.Tone2Lo = 0;
        // Unlike SetDefaultTone2, clearing here also empties the name.
        entry.Name = "";
        return;
    }
    // Clamping comes before both values so the tenths and the divider describe the same tone.
    // Example: 100 Hz becomes 288 Hz, giving tenths 2880 and divider floor(9600000 / 4608) = 2083.
    const double f = ClampTone2Hz(*hz);
    const int tone = Tone2Tenths(f);
    const int div = Tone2EntryDivider(f);
    entry.Empty = 0;
    entry.Div1Hi = Tone2High(div);
    entry.Div1Lo = Tone2Low(div);
    entry.Tone1Hi = Tone2High(tone);
    entry.Tone1Lo = Tone2Low(tone);
}

void SetTone2EntrySecondTone(Tone2Entry& entry, std::optional<double> hz) {
    // Empty is never changed here, so setting a second tone alone does not make an entry used.
    int tone = 0;
    int div = 0;
    if (hz) {
        const double f = ClampTone2Hz(*hz);
        tone = Tone2Tenths(f);
        div = Tone2EntryDivider(f);
    }
    entry.Div2Hi = Tone2High(div);
    entry.Div2Lo = Tone2Low(div);
    entry.Tone2Hi = Tone2High(tone);
    entry.Tone2Lo = Tone2Low(tone);
}

int FirstUsedTwoTone(const Tone2Data& tone2, int k) {
    // Falls back to scanning from entry 0, and gives 0 even when no entry is used.
    if (k >= 0 && k < kTone2EntryCount && tone2.Entries[static_cast<std::size_t>(k)].Empty == 0) return k;
    for (int i = 0; i < kTone2EntryCount; ++i)
        if (tone2.Entries[static_cast<std::size_t>(i)].Empty == 0) return i;
    return 0;
}

}  // namespace zephil
