// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ChannelCsvValues.h"

#include <cctype>

#include "base/TextUtil.h"
#include "exchange/ChannelCsv.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"

namespace zephil::csv {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char cast keeps bytes above 0x7F defined for std::tolower.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reads an optional '+', digits and an optional fraction. "12.5" with 3 decimals gives 12 * 1000 +
// 500 = 12500, "1.2500" with 2 gives 125, and "1.255" with 2 is refused. A minus sign, inner
// blanks or no digit at all is refused.
std::optional<std::int64_t> ParseScaled(std::string_view text, int decimals) {
    std::string t = TrimBlanks(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return std::nullopt;
    std::int64_t whole = 0;
    std::size_t i = 0;
    bool anyDigit = false;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
        // This is checked before each digit, so the whole part stops at eleven digits at most.
        if (whole > 1'000'000'000) return std::nullopt;
        whole = whole * 10 + (t[i] - '0');
        anyDigit = true;
    }
    std::int64_t frac = 0;
    int taken = 0;
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
            anyDigit = true;
            if (taken < decimals) {
                frac = frac * 10 + (t[i] - '0');
                ++taken;
            } else if (t[i] != '0') {
                return std::nullopt;
            }
        }
    }
    if (!anyDigit || i != t.size()) return std::nullopt;
    // Pads the fraction to exactly decimals digits: ".5" with 3 becomes 500.
    for (; taken < decimals; ++taken) frac *= 10;
    std::int64_t scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    return whole * scale + frac;
}

// Reads whole Hz and requires a multiple of 10. "146.52" gives 146520000 Hz, which is 14652000
// units; the cap keeps units to nine digits.
std::optional<std::int64_t> ParseFreqUnits(std::string_view text) {
    const auto hz = ParseScaled(text, 6);
    if (!hz || *hz % 10 != 0) return std::nullopt;
    const std::int64_t units = *hz / 10;
    if (units > 999'999'999) return std::nullopt;
    return units;
}

// 14652000 units give 146.52 MHz.
double MHzOf(std::int64_t units) {
    return static_cast<double>(units) / 100000.0;
}

std::string CTCSSText(int index, int user) {
    // Indexes outside 0..kUserCTCSSIndex fall back to 0.
    if (index < 0 || index > kUserCTCSSIndex) index = 0;
    return CTCSSDisplay(index, user);
}

// The hundredths must end in 0 and stay within 1000 Hz: "88.5" gives 885, while "88.55" gives
// nothing.
std::optional<int> ParseToneTenths(std::string_view text) {
    const auto hundredths = ParseScaled(text, 2);
    if (!hundredths || *hundredths % 10 != 0 || *hundredths > 100000) return std::nullopt;
    return static_cast<int>(*hundredths / 10);
}

// Returns the first table entry whose name reads as the same tenths. Entries that do not read as a
// tone never match.
std::optional<int> StandardToneIndex(int tenths) {
    const auto& names = CTCSSNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (ParseToneTenths(names[i]) == tenths) return static_cast<int>(i);
    return std::nullopt;
}

std::string OctalCode(int value) {
    // Wraps any value, negatives too, into the table: -1 gives the last code.
    value = ((value % kDCSCount) + kDCSCount) % kDCSCount;
    return DCSCodes()[static_cast<std::size_t>(value)];
}

// Takes an optional D and one to three octal digits and returns their value: "D023" gives 19.
std::optional<int> ParseDcsCode(std::string_view text) {
    std::string t = TrimBlanks(text);
    if (!t.empty() && (t[0] == 'D' || t[0] == 'd')) t.erase(0, 1);
    if (t.empty() || t.size() > 3) return std::nullopt;
    int v = 0;
    for (const char c : t) {
        if (c < '0' || c > '7') return std::nullopt;
        v = v * 8 + (c - '0');
    }
    return v;
}

std::string StepText(int stepIndex) {
    // An index out of range gives empty text. 625 hundredths read "6.25" and 500 read "5.00".
    if (stepIndex < 0 || stepIndex >= static_cast<int>(kStepHundredths.size())) return "";
    const int h = kStepHundredths[static_cast<std::size_t>(stepIndex)];
    std::string frac = std::to_string(h % 100);
    if (frac.size() < 2) frac.insert(0, "0");
    return std::to_string(h / 100) + "." + frac;
}

std::string NameText(const FreData& c) {
    // The name up to its first NUL, without trailing blanks.
    return TrimRight(CutAtNul(c.Name.str()));
}

// Drops one trailing w, reads milliwatts and picks the level whose nominal watts lie closest. On a
// tie the earlier of High, Middle and Low wins, because only a strictly smaller distance replaces
// it.
std::optional<int> PowerOfWatts(std::string_view text) {
    std::string t = Lower(TrimBlanks(text));
    if (!t.empty() && t.back() == 'w') t = TrimBlanks(t.substr(0, t.size() - 1));
    const auto milli = ParseScaled(t, 3);
    if (!milli) return std::nullopt;
    const double watts = static_cast<double>(*milli) / 1000.0;
    int best = TxPower::High;
    double bestDistance = 1e18;
    for (const auto& [level, nominal] :
         {std::pair{int(TxPower::High), kHighPowerWatts}, std::pair{int(TxPower::Middle), kMiddlePowerWatts},
          std::pair{int(TxPower::Low), kLowPowerWatts}}) {
        const double d = watts > nominal ? watts - nominal : nominal - watts;
        if (d < bestDistance) best = level, bestDistance = d;
    }
    return best;
}

}  // namespace zephil::csv
