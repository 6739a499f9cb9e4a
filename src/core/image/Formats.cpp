// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/Formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "image/Channel.h"
#include "image/ChannelCodes.h"

namespace zephil {

namespace {

void WarnOutOfBand(const UserIo& io) {
    io.prompter.ask(io.texts.LangText(kTextOutOfBand), Buttons::Ok, Icon::Warning);
}

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value is masked to nine bits, so 531 gives 531 & 511 = 19, which shows as "023". The buffer
// holds the three digits and their NUL.
std::string Octal3(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03o", static_cast<unsigned>(n) & 0777u);
    return buf;
}

// Nine digits can hold up to 9999.99999 MHz.
constexpr double kLargestDigitFrequency = 9999.99999;

}  // namespace

std::string DigitsToFreqText(std::string_view digits, const UserIo& io) {
    const std::string d = CutAtNul(digits);
    // Empty digits and the all-F default of RxFreq both mean no frequency and show as "" without a
    // prompt.
    if (d.empty() || d == "FFFFFFFFF") return {};
    if (IsNumeric(d)) {
        // The first four digits are whole MHz (a shorter text is a prefix).
        const std::string withDot = d.size() >= 4 ? d.substr(0, 4) + "." + d.substr(4) : d + ".";
        if (const auto v = ParseNumber(withDot)) return FormatNumber(*v, "#0.00000");
    }
    // Digits that are not numeric prompt the user and show nothing.
    io.prompter.ask(std::string(kNotNumericMessage), Buttons::Ok, Icon::None);
    return {};
}

// A typed value becomes nine digits in units of 10 Hz. For example, "435.5" gives 435.5 × 100000,
// which becomes "043550000", and "145" gives "0145" + "00000".
std::string FreqTextToDigits(std::string_view text) {
    if (text.empty()) return {};
    const auto value = ParseNumber(text);
    // Anything else would become digits that the image cannot hold or that
    // decode to another frequency.
    if (!value || *value < 0) return {};
    // Only "0" plus the first three figures is returned, so "4355" gives "0435". SlotDigits then
    // pads this with zeros, and it is stored as 435.00000 MHz.
    if (text.find('.') == std::string_view::npos && text.size() >= 4) {
        // Four or more figures without a point: the first three are whole MHz.
        const std::string_view mhz = text.substr(0, 3);
        if (!AllDigits(mhz)) return {};
        return "0" + std::string(mhz);
    }
    // Anything larger would need a tenth digit.
    if (*value > kLargestDigitFrequency) return {};
    if (text.find('.') == std::string_view::npos)
        return FormatNumber(static_cast<double>(RoundHalfAway(*value)), "0000") + "00000";
    return FormatNumber(*value * 100000.0, "000000000");
}

bool InRange(double low, double high, double value) {
    return low <= value && value <= high;
}

double NearestOf(const std::vector<double>& list, double value) {
    // The strict comparison keeps the earlier entry on a tie. An empty list returns value
    // unchanged.
    if (list.empty()) return value;
    double best = list.front();
    for (double x : list)
        if (std::fabs(x - value) < std::fabs(best - value)) best = x;
    return best;
}

double CheckFreq(double value, double fallback, const BandLimitTable& limits, const UserIo& io) {
    // The check passes when the value lies in the receive range of any band, ends included.
    for (const auto& band : limits)
        if (InRange(band[kRxLow], band[kRxHigh], value)) return value;
    WarnOutOfBand(io);
    // A fallback of 0 means no stored frequency, so the nearest receive edge of the UHF or VHF
    // band is taken instead.
    if (fallback != 0) return fallback;
    return NearestOf({limits[kBandUHF][kRxLow], limits[kBandUHF][kRxHigh], limits[kBandVHF][kRxLow],
                      limits[kBandVHF][kRxHigh]},
                     value);
}

double FreqNotNumeric(double fallback, const BandLimitTable& limits, const UserIo& io) {
    WarnOutOfBand(io);
    // Non-numeric input warns and then keeps the stored frequency, or the low UHF receive edge
    // when there is none.
    return fallback != 0 ? fallback : limits[kBandUHF][kRxLow];
}

// tx is checked only against the transmit limits of the band whose receive range holds rx. An rx
// outside every band returns rx itself, with no warning.
double CheckTxInBand(double tx, double rx, const BandLimitTable& limits, const UserIo& io) {
    for (const auto& band : limits) {
        if (!InRange(band[kRxLow], band[kRxHigh], rx)) continue;
        if (InRange(band[kTxLow], band[kTxHigh], tx)) return tx;
        WarnOutOfBand(io);
        return NearestOf({band[kTxLow], band[kTxHigh]}, tx);
    }
    return rx;
}

bool SameBand(double rx, double tx, const BandLimitTable& limits) {
    // The different start values keep an rx and a tx that lie outside both bands from comparing
    // equal. Counting down lets band 0 win where the ranges overlap.
    int rxBand = -1;
    int txBand = -2;
    for (int b = 1; b >= 0; --b) {
        const auto& band = limits[static_cast<std::size_t>(b)];
        if (InRange(band[kRxLow], band[kRxHigh], rx)) rxBand = b;
        if (InRange(band[kTxLow], band[kTxHigh], tx)) txBand = b;
    }
    return rxBand == txBand;
}

std::string TxDisplayText(const FreData& record, const UserIo& io) {
    const std::string rx = DigitsToFreqText(record.RxFreq.str(), io);
    // ShiftDir None, or any unknown value, shows the receive frequency.
    switch (record.ShiftDir) {
        case ShiftDir::Split:
            return DigitsToFreqText(record.TxFreq.str(), io);
        case ShiftDir::Plus:
        case ShiftDir::Minus: {
            const auto r = ParseNumber(rx);
            if (!r) return {};
            const std::string offset = DigitsToFreqText(record.TxFreq.str(), io);
            const auto o = ParseNumber(offset);
            if (!o) return offset;
            // For example, with rx 145.00000, Minus and offset 0.60000, the result is "144.40000".
            return FormatNumber(record.ShiftDir == ShiftDir::Plus ? *r + *o : *r - *o, "000.00000");
        }
        default:
            return rx;
    }
}

std::string TxFreqChecked(std::string_view typed, std::string_view storedDigits, const BandLimitTable& limits,
                          const UserIo& io) {
    // The stored frequency becomes the fallback, or 0 when it is empty. Damaged stored digits
    // prompt here as well.
    const double fallback = ParseNumber(DigitsToFreqText(storedDigits, io)).value_or(0.0);
    const auto value = ParseNumber(typed);
    const double checked =
        value ? CheckFreq(*value, fallback, limits, io) : FreqNotNumeric(fallback, limits, io);
    // The result always has three integer digits, so 145.5 becomes "145.50000".
    return FormatNumber(checked, "000.00000");
}

std::string OffsetFromTx(std::string_view offsetText, std::string_view rxText, int& direction,
                         const BandLimitTable& limits, const UserIo& io) {
    const auto offset = ParseNumber(offsetText);
    const auto rx = ParseNumber(rxText);
    // If either text does not parse, the offset is zero and direction is left unchanged.
    if (!offset || !rx) return "0.00000";
    double result = *offset;
    // With an offset direction, the transmit frequency is rebuilt, kept inside the band and turned
    // back into a distance. For example, rx 435 with direction 1 and offset 5 gives tx 440, which
    // yields "5.00000" when 440 lies in the band.
    if (direction == 1 || direction == 2) {
        double tx = direction == 1 ? *rx + *offset : *rx - *offset;
        tx = CheckTxInBand(tx, *rx, limits, io);
        if (tx > *rx) direction = 1;
        result = std::fabs(tx - *rx);
    }
    // The radio takes offsets up to 80 MHz.
    if (RoundHalfAway(result) > 80) return "80.00000";
    return FormatNumber(result, "#0.00000");
}

std::string CheckUserCTCSS(std::string_view text) {
    const auto v = ParseNumber(text);
    // Unparsable text falls back to 251.1; otherwise the value is clamped to 50..260 with one
    // decimal, so "300" becomes "260.0".
    if (!v) return "251.1";
    return FormatNumber(std::clamp(*v, 50.0, 260.0), "#0.0");
}

std::int16_t UserCTCSSValue(std::string_view text) {
    const double hz = ParseNumber(CheckUserCTCSS(text)).value_or(251.1);
    // The result is in tenths of Hz, so "88.5" gives 885; 251.1 gives 2511, the field's default.
    return static_cast<std::int16_t>(RoundHalfAway(hz * 10.0));
}

const std::vector<std::string>& CTCSSNames() {
    // The 51 names are indices 0..50 of TxCTCSS and RxCTCSS; index 51, the user value, is handled
    // in CTCSSDisplay.
    static const std::vector<std::string> names = {
        "62.5",  "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
        "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8",
        "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9", "171.3", "173.8",
        "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5", "203.5", "206.5", "210.7",
        "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};
    return names;
}

const std::vector<std::string>& DCSCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> v;
        // Each index n is written as three octal digits, so 19 gives "023".
        for (int n = 0; n < kDCSCount; ++n) v.push_back(Octal3(n));
        return v;
    }();
    return codes;
}

const std::vector<std::string>& DCSNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& code : DCSCodes()) v.push_back(code + "N");
        return v;
    }();
    return names;
}

const std::vector<std::string>& StepNames() {
    // 250 -> "2.5K", 625 -> "6.25K", 1000 -> "10K".
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int h : kTuningStepHundredths) {
            std::string text = std::to_string(h / 100);
            if (h % 100 != 0) {
                text += "." + std::to_string(h % 100 / 10);
                if (h % 10 != 0) text += std::to_string(h % 10);
            }
            out.push_back(text + "K");
        }
        return out;
    }();
    return names;
}

const std::vector<std::string>& BandwidthNames() {
    static const std::vector<std::string> names = {"12.5KHz", "20KHz", "25KHz"};
    return names;
}

std::string CTCSSDisplay(int index, int userTenths) {
    // The user value is in tenths, so 2511 shows as "251.1".
    if (index == kUserCTCSSIndex) return FormatNumber(userTenths / 10.0, "#0.0");
    // A damaged index shows the first name.
    if (index < 0 || index >= kCTCSSCount) index = 0;
    return CTCSSNames()[static_cast<std::size_t>(index)];
}

std::string DCSDisplay(int value) {
    // A negative value comes only from a damaged record; show it like any
    // other value outside the table.
    if (value >= 2 * kDCSCount || value < 0) value = 0;
    // Values from kDCSCount upward show their code followed by "I"; values below show the code
    // followed by "N".
    return "D" + Octal3(value % kDCSCount) + (value < kDCSCount ? "N" : "I");
}

std::optional<double> FMDigitsToMHz(std::string_view digits) {
    if (digits.size() != 8 || !AllDigits(digits)) return std::nullopt;
    // Exactly eight digits in units of 100 Hz: "01005000" gives 1005000 / 10000 = 100.5 MHz.
    return static_cast<double>(std::stol(std::string(digits))) / 10000.0;
}

std::string FMDigitsOf(double mhz) {
    const long units = RoundHalfAway(mhz * 10000.0);
    // A negative value, or one needing more than eight digits, gives "".
    if (units < 0 || units > 99999999) return {};
    return FormatNumber(static_cast<double>(units), "00000000");
}

bool FMFrequencyValid(double mhz) {
    if (!InRange(FMRadioLow, FMRadioHigh, mhz)) return false;
    const double steps = mhz * 20.0;  // 0.05 MHz raster
    // The tolerance absorbs floating-point error: 100.55 × 20 lands within 1e-6 of 2011 and
    // passes.
    return std::fabs(steps - std::round(steps)) < 1e-6;
}

}  // namespace zephil
