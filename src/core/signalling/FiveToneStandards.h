// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 5-Tone standards the radio knows. The program stores only the index of
// the chosen standard and a tone length; the digit-to-frequency tables are
// reference text for the 5-Tone dialog and are never stored or sent.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Texts.h"

namespace zephil {

constexpr int kTone5StandardCount = 14;
constexpr int kToneLengthMin = 30;
constexpr int kToneLengthMax = 120;
constexpr int kToneLengthFallback = 70;

// The fourteen names in stored-index order ("ZVEI1" .. "CCITT").
const std::vector<std::string>& Tone5StandardNames();
// Name of a stored index; "" outside 0..13.
std::string Tone5StandardName(int index);
// Index of a name, or -1.
int Tone5StandardIndex(std::string_view name);

// Default tone length in ms of a standard; nothing for a name outside the list.
std::optional<int> DefaultToneLength(std::string_view name);

// A tone length as the radio takes it: 30..120 ms, anything else 70.
constexpr int ToneLengthOr70(int ms) {
    return ms >= kToneLengthMin && ms <= kToneLengthMax ? ms : kToneLengthFallback;
}

// Frequency text of a digit "0"-"9", "A"-"F" in a standard, as shown
// ("825/885", "979.8", "0.0"); "" where the standard has no tone for the digit
// or the index or digit is unknown.
std::string Tone5FrequencyText(int standard, char digit);

// The whole text of the tone-table panel for a standard, each line ended by
// CR LF: the name, the frequency heading, sixteen digit lines, the default tone
// length and the two notes on "A" and "E". For a name outside the list only the
// first two lines.
std::string ToneTableText(std::string_view name, const Texts& texts);

}  // namespace zephil
