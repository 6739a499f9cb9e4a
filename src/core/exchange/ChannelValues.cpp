// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ChannelValues.h"

#include <vector>

#include "base/TextUtil.h"
#include "exchange/RecordText.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"

namespace zephil {

namespace {

// Gives the list's entry for the index, else the index itself as a decimal number, so a negative
// or out-of-range code still shows (7 against a three-entry list gives "7").
std::string Item(int index, const std::vector<std::string>& list) {
    if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<std::size_t>(index)];
    return std::to_string(index);
}

// Left-pads with zeros to width; a text already that long or longer stays as it is (43501250 at
// width 9 gives "043501250").
std::string Pad(std::int64_t v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

}  // namespace

// The text is cut at its first NUL, trimmed, and refused if empty, longer than nine characters or
// not all digits (so nine F gives nothing). Zeros are then appended up to nine digits, so a short
// text counts as the leading digits: "0435" becomes "043500000", which is 43500000.
std::optional<std::int64_t> FreqUnitsOf(std::string_view digits) {
    std::string d = CutAtNul(digits);
    d = TrimBlanks(d);
    if (d.empty() || d.size() > 9) return std::nullopt;
    for (const char c : d)
        if (c < '0' || c > '9') return std::nullopt;
    d.append(9 - d.size(), '0');
    return std::stoll(d);
}

std::string FreqDigitsOf(std::int64_t units) {
    return Pad(units, 9);
}

// One MHz is 100000 units of 10 Hz: 43501250 gives 435 and remainder 1250, padded to "01250", so
// "435.01250". Decimals above five append zeros; fewer than five still give five.
std::string FreqUnitsText(std::int64_t units, int decimals) {
    const std::int64_t mhz = units / 100000;
    std::string frac = Pad(units % 100000, 5);
    if (decimals > 5) frac.append(static_cast<std::size_t>(decimals - 5), '0');
    return std::to_string(mhz) + "." + frac;
}

// A numeric field shows as MHz; otherwise an empty or nine-F text shows as "", and anything else
// goes through TextDisplay.
std::string FreqFieldDisplay(const FixedText<9>& digits) {
    const std::string raw = digits.str();
    if (const auto units = FreqUnitsOf(raw)) return FreqUnitsText(*units);
    const std::string cut = TrimBlanks(CutAtNul(raw));
    if (cut.empty() || cut == "FFFFFFFFF") return "";
    return TextDisplay(raw);
}

std::string ShiftDisplay(int shiftDir) {
    return Item(shiftDir, {"", "+", "-", "split"});
}

std::string PowerDisplay(int txPower) {
    return Item(txPower, {"High", "Middle", "Low"});
}

// The index or value is range-checked before the lookup (CTCSS 0..kUserCTCSSIndex, DCS below
// 2*kDCSCount); outside that, the kind and the raw number show.
std::string ToneDisplay(int toneType, int ctcssIndex, int dcsValue, int userCTCSS) {
    switch (toneType) {
        case ToneType::None:
            return "";
        case ToneType::CTCSS:
            if (ctcssIndex < 0 || ctcssIndex > kUserCTCSSIndex) return "CTCSS " + std::to_string(ctcssIndex);
            return CTCSSDisplay(ctcssIndex, userCTCSS);
        case ToneType::DCS:
            if (dcsValue < 0 || dcsValue >= 2 * kDCSCount) return "DCS " + std::to_string(dcsValue);
            return DCSDisplay(dcsValue);
        default:
            return "type " + std::to_string(toneType);
    }
}

std::string StepDisplay(int stepIndex) {
    return Item(stepIndex, StepNames());
}

std::string BandwidthDisplay(int bandwidth) {
    return Item(bandwidth, BandwidthNames());
}

}  // namespace zephil
