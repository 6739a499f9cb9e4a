// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 2-Tone signalling: the own two-tone code, the four tones A..D, timing values
// and 32 two-tone codes that channels of signalling type 2 refer to. The record
// never goes into the memory image; it lives in the data file only.
//
// Tones are tenths of a hertz (321.7 Hz is 3217), dividers whole numbers; each
// such 16-bit number is kept as two one-byte fields (Hi = high byte).
// The header divider is 9600000 / (2 x Hz), an entry divider 9600000 / (16 x Hz).
//
// Stored form in the data file (568 bytes): the 24 one-byte header fields in
// declared order; then 32 x [Empty (16-bit), the 8 one-byte fields, Name text 7].
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Bytes.h"
#include "base/FixedText.h"
#include "base/RecordFields.h"

namespace zephil {

struct Tone2Entry {
    std::int16_t Empty = 1;  // 1 unused, 0 used
    Byte Div1Hi = 0;
    Byte Div1Lo = 0;
    Byte Div2Hi = 0;
    Byte Div2Lo = 0;
    Byte Tone1Hi = 0;
    Byte Tone1Lo = 0;
    Byte Tone2Hi = 0;
    Byte Tone2Lo = 0;
    FixedText<7> Name;

    bool operator==(const Tone2Entry&) const = default;
};

template <class V, FieldsOf<Tone2Entry> R>
void Fields(V& v, R& r) {
    v("Empty", r.Empty);
    v("Div1Hi", r.Div1Hi);
    v("Div1Lo", r.Div1Lo);
    v("Div2Hi", r.Div2Hi);
    v("Div2Lo", r.Div2Lo);
    v("Tone1Hi", r.Tone1Hi);
    v("Tone1Lo", r.Tone1Lo);
    v("Tone2Hi", r.Tone2Hi);
    v("Tone2Lo", r.Tone2Lo);
    v("Name", r.Name);
}

struct Tone2Data {
    Byte Tone1Hi = 0;
    Byte Tone1Lo = 0;
    Byte Tone2Hi = 0;
    Byte Tone2Lo = 0;
    Byte Sequence = 0;  // index into Tone2SequenceNames()
    Byte Div1Hi = 0;
    Byte Div1Lo = 0;
    Byte Div2Hi = 0;
    Byte Div2Lo = 0;
    Byte Combo4Index = 0;  // 0..250 for "0.0".."25.0"
    Byte DecodeResponse = 0;
    Byte SideTone = 0;
    Byte ToneALo = 0;
    Byte ToneAHi = 0;
    Byte ToneBLo = 0;
    Byte ToneBHi = 0;
    Byte ToneCLo = 0;
    Byte ToneCHi = 0;
    Byte ToneDLo = 0;
    Byte ToneDHi = 0;
    Byte Combo0Value = 0;  // list index + 5
    Byte Combo1Value = 0;
    Byte Combo2Value = 0;
    Byte Combo3Index = 0;  // 0..20 for "0".."2000"
    std::array<Tone2Entry, 32> Entries{};

    bool operator==(const Tone2Data&) const = default;
};

template <class V, FieldsOf<Tone2Data> R>
void Fields(V& v, R& r) {
    v("Tone1Hi", r.Tone1Hi);
    v("Tone1Lo", r.Tone1Lo);
    v("Tone2Hi", r.Tone2Hi);
    v("Tone2Lo", r.Tone2Lo);
    v("Sequence", r.Sequence);
    v("Div1Hi", r.Div1Hi);
    v("Div1Lo", r.Div1Lo);
    v("Div2Hi", r.Div2Hi);
    v("Div2Lo", r.Div2Lo);
    v("Combo4Index", r.Combo4Index);
    v("DecodeResponse", r.DecodeResponse);
    v("SideTone", r.SideTone);
    v("ToneALo", r.ToneALo);
    v("ToneAHi", r.ToneAHi);
    v("ToneBLo", r.ToneBLo);
    v("ToneBHi", r.ToneBHi);
    v("ToneCLo", r.ToneCLo);
    v("ToneCHi", r.ToneCHi);
    v("ToneDLo", r.ToneDLo);
    v("ToneDHi", r.ToneDHi);
    v("Combo0Value", r.Combo0Value);
    v("Combo1Value", r.Combo1Value);
    v("Combo2Value", r.Combo2Value);
    v("Combo3Index", r.Combo3Index);
    v("Entries", r.Entries);
}

constexpr std::size_t kTone2DataStoredSize = 568;
constexpr int kTone2EntryCount = 32;
// Entries 0..19 keep their tones; only their names can be edited.
constexpr int kTone2FixedEntries = 20;
constexpr double kTone2MinHz = 288.0;
constexpr double kTone2MaxHz = 3106.0;

// New data: every entry unused with zero dividers and tones, except entry 0
// (321.7 Hz and 928.1 Hz). Names and the header are left as they are.
void SetDefaultTone2(Tone2Data& tone2);

inline int Tone2Word(Byte hi, Byte lo) {
    return (hi << 8) | lo;
}
inline Byte Tone2High(int word) {
    return static_cast<Byte>((word >> 8) & 0xFF);
}
inline Byte Tone2Low(int word) {
    return static_cast<Byte>(word & 0xFF);
}

// A frequency in Hz as tenths, rounded half away from zero.
int Tone2Tenths(double hz);
// Limited to 288..3106 Hz.
double ClampTone2Hz(double hz);
int Tone2HeaderDivider(double hz);
int Tone2EntryDivider(double hz);

// "A-B" .. "D-C", "Long A" .. "Long C".
const std::vector<std::string>& Tone2SequenceNames();
// The tone letters (0 = A .. 3 = D) of a sequence; the second is empty for a
// long tone. An index outside the list gives A-B.
std::pair<int, std::optional<int>> Tone2SequenceLetters(int sequence);

// Tone A..D (letter 0..3) in tenths; a tone whose high byte is 0 or 255 gives
// its default: A 321.7, B 928.1, C 626.5, D 2043.8 Hz.
int Tone2LetterTenths(const Tone2Data& tone2, int letter);
void SetTone2LetterTenths(Tone2Data& tone2, int letter, int tenths);

// The own code: first tone and, unless it is a long tone, the second tone,
// stored with their header dividers (second tone and divider 0 when absent).
void SetTone2HeaderTones(Tone2Data& tone2, double firstHz, std::optional<double> secondHz);

// Grid edit of an entry's first tone: a value (limited to 288..3106 Hz) makes
// the entry used; no value makes it unused and clears tones, dividers and name.
void SetTone2EntryFirstTone(Tone2Entry& entry, std::optional<double> hz);
// Second tone: stored with its divider, or both 0 without a value.
void SetTone2EntrySecondTone(Tone2Entry& entry, std::optional<double> hz);

// An entry that shows tones: used and with a first divider.
inline bool Tone2EntryShown(const Tone2Entry& e) {
    return e.Empty == 0 && (e.Div1Hi | e.Div1Lo) != 0;
}

// k when entry k is used, else the first used entry, else 0.
int FirstUsedTwoTone(const Tone2Data& tone2, int k);

// The data file's stored form (kTone2DataStoredSize bytes at the writer's or
// reader's position).
inline void WriteTone2Data(ByteWriter& out, const Tone2Data& tone2) {
    WriteStored(out, tone2);
}
inline void ReadTone2Data(ByteReader& in, Tone2Data& tone2) {
    ReadStored(in, tone2);
}

}  // namespace zephil
