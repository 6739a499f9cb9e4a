// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frequency and tone forms: the digit text of the channel record (up to 9
// decimal digits in units of 10 Hz, a shorter text being a prefix completed
// with zeros: "043501250" and "0435" are 435.0125 and 435 MHz), the displayed
// MHz text, band checks with their corrections, offsets of split channels, and
// the CTCSS and DCS tables. Every number is written and read with ".".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Texts.h"
#include "image/Identity.h"

namespace zephil {

struct FreData;

// Out-of-band warning of the language file.
constexpr int kTextOutOfBand = 2001;
inline constexpr std::string_view kNotNumericMessage = "Not IsNumeric";

// Digit text to displayed MHz ("043501250" -> "435.01250"); "" for none
// (empty or nine "F"). Any other non-number shows "Not IsNumeric" and gives "".
std::string DigitsToFreqText(std::string_view digits, const UserIo& io);
// Typed MHz text to digit text ("435.0125" -> "043501250", "145" -> "014500000").
// "" gives ""; so does a text that is no frequency at all (not a number,
// negative, or too large for nine digits).
std::string FreqTextToDigits(std::string_view text);

bool InRange(double low, double high, double value);
// The element of the list closest to value; the earlier one on a tie.
double NearestOf(const std::vector<double>& list, double value);
// value when it lies in the receive range of either band; otherwise warns
// (text 2001) and gives fallback when not 0, else the nearest receive limit.
double CheckFreq(double value, double fallback, const BandLimitTable& limits, const UserIo& io);
// What a typed non-number becomes: warns and gives fallback when not 0, else
// the receive low limit of band 0.
double FreqNotNumeric(double fallback, const BandLimitTable& limits, const UserIo& io);
// tx checked against the transmit range of the band receiving rx (warns and
// gives the nearer transmit limit); rx in no band gives rx.
double CheckTxInBand(double tx, double rx, const BandLimitTable& limits, const UserIo& io);
// True when the band receiving rx is the band transmitting tx.
bool SameBand(double rx, double tx, const BandLimitTable& limits);

// The transmit frequency of a channel as the grid shows it.
std::string TxDisplayText(const FreData& record, const UserIo& io);
// The checked frequency text ("000.00000") of a typed receive or split transmit
// frequency; the stored digits serve as fallback.
std::string TxFreqChecked(std::string_view typed, std::string_view storedDigits, const BandLimitTable& limits,
                          const UserIo& io);
// The offset text ("#0.00000") for a typed offset, the displayed receive
// frequency and the direction (0 none, 1 "+", 2 "-"); a band correction may
// turn the direction to 1. At most 80 MHz.
std::string OffsetFromTx(std::string_view offsetText, std::string_view rxText, int& direction,
                         const BandLimitTable& limits, const UserIo& io);

// User CTCSS text corrected to 50.0..260.0 ("#0.0"); a non-number gives "251.1".
std::string CheckUserCTCSS(std::string_view text);
// The stored form (tenths of Hz) of a user CTCSS text, after the correction.
std::int16_t UserCTCSSValue(std::string_view text);

constexpr int kCTCSSCount = 51;
constexpr int kUserCTCSSIndex = 51;
constexpr int kDCSCount = 512;
constexpr std::int16_t kDefaultUserCTCSS = 2511;

// The 51 CTCSS tone texts, "62.5".."254.1".
const std::vector<std::string>& CTCSSNames();
// The 512 DCS codes as three octal digits, "000".."777".
const std::vector<std::string>& DCSCodes();
// The same with "N" appended, "000N".."777N" (the main window's hidden list).
const std::vector<std::string>& DCSNames();
// The tuning steps of StepIndex and of the function settings' FreqStep 0..8,
// in hundredths of kHz.
inline constexpr std::array<int, 9> kTuningStepHundredths{250, 500, 625, 1000, 1250, 2000, 2500, 3000, 5000};
// Tuning steps "2.5K".."50K" and bandwidths "12.5KHz", "20KHz", "25KHz".
const std::vector<std::string>& StepNames();
const std::vector<std::string>& BandwidthNames();

// Index 0..50 the table text, 51 the user value in tenths of Hz as "#0.0",
// anything else shows as index 0.
std::string CTCSSDisplay(int index, int userTenths);
// "D" + three octal digits + "N" (normal) or "I" (inverted, value + 512);
// values outside 0..1023 show as D000N.
std::string DCSDisplay(int value);

// FM receiver frequencies: 8 digits in units of 100 Hz ("01000000" = 100 MHz).
// The value in MHz, or nothing when the text is not 8 decimal digits.
std::optional<double> FMDigitsToMHz(std::string_view digits);
// The digit text of a frequency in MHz ("" when it is outside 0..9999.9999).
std::string FMDigitsOf(double mhz);
// Within FMRadioLow..FMRadioHigh and on the 0.05 MHz raster.
bool FMFrequencyValid(double mhz);

}  // namespace zephil
