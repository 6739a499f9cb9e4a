// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channel field values in the words and units a listing or a CSV file uses,
// without messages (the data are only read).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/FixedText.h"
#include "image/Channel.h"

namespace zephil {

// A frequency digit text in units of 10 Hz ("043501250" -> 43501250; "0435"
// -> 43500000); nothing for "no frequency" (empty, nine F) and for anything
// that is not decimal digits.
std::optional<std::int64_t> FreqUnitsOf(std::string_view digits);
// The nine-digit text of a frequency in units of 10 Hz.
std::string FreqDigitsOf(std::int64_t units);
// MHz with the given number of decimals (5 or 6): 43501250 -> "435.01250".
std::string FreqUnitsText(std::int64_t units, int decimals = 5);
// A frequency field as a listing shows it: MHz with five decimals, "" for
// none, the quoted text when it is not a frequency.
std::string FreqFieldDisplay(const FixedText<9>& digits);

// "", "+", "-", "split" for ShiftDir 0..3; the number for anything else.
std::string ShiftDisplay(int shiftDir);
// "High", "Middle", "Low" for TxPower 0..2 (texts 1205, 1221, 1204).
std::string PowerDisplay(int txPower);
// Tone of one direction: "" none, "88.5" (CTCSS, user value for index 51),
// "D023N" (DCS); "type 3" for a type outside 0..2.
std::string ToneDisplay(int toneType, int ctcssIndex, int dcsValue, int userCTCSS);
// "2.5K".."50K", the number outside the list.
std::string StepDisplay(int stepIndex);
// "12.5KHz", "20KHz", "25KHz", the number outside the list.
std::string BandwidthDisplay(int bandwidth);

}  // namespace zephil
