// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values of the channel CSV file: numbers, tones, codes and steps as its
// columns write them, shared by the export and the import.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/Channel.h"
#include "image/Formats.h"

namespace zephil::csv {

// Tuning steps of StepIndex 0..8 in hundredths of kHz.
inline constexpr const auto& kStepHundredths = kTuningStepHundredths;

std::string Lower(std::string_view s);
// A non-negative decimal number scaled by 10^decimals, exactly; digits beyond
// that must be zeros. Nothing for anything else.
std::optional<std::int64_t> ParseScaled(std::string_view text, int decimals);
// MHz text to units of 10 Hz.
std::optional<std::int64_t> ParseFreqUnits(std::string_view text);
double MHzOf(std::int64_t units);
std::string CTCSSText(int index, int user);
// CTCSS text to tenths of Hz.
std::optional<int> ParseToneTenths(std::string_view text);
std::optional<int> StandardToneIndex(int tenths);
std::string OctalCode(int value);
std::optional<int> ParseDcsCode(std::string_view text);
std::string StepText(int stepIndex);
std::string NameText(const FreData& c);
// Watts ("5.0W", "0.5 w", "50") to the level of the nearest nominal power.
std::optional<int> PowerOfWatts(std::string_view text);

// A channel's row in the export layout (ChannelCsvHeader()), one cell per column.
std::vector<std::string> ChannelCsvCells(const FreData& c);

}  // namespace zephil::csv
