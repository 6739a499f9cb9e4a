// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/FiveToneStandards.h"

#include <array>

namespace zephil {

namespace {

// One row per standard: the name that Tone5StandardIndex matches, the default tone length in ms
// that DefaultToneLength answers, and the frequency text for each digit, indexed by DigitIndex.
struct Standard {
    const char* name;
    int toneLength;
    // Digits "0"-"9", "A"-"F"; "" = no tone for that digit.
    std::array<const char*, 16> tones;
};

// One table per standard, in stored-index order.
const std::array<Standard, kTone5StandardCount>& Standards() {
    // Built once on first call; the row position is the stored standard index, so moving a row
    // changes what every stored Standard byte means, and every one of the kTone5StandardCount rows
    // must be filled because Tone5StandardNames reads each name.
    static const std::array<Standard, kTone5StandardCount> table = {{
        {"ZVEI1",
         70,
         {"2400", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "2200", "2800", "810",
          "970", "885", "2600", "680"}},
        {"ZVEI2",
         70,
         {"2400", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "2200", "885", "810", "740",
          "680", "970", "2600"}},
        {"ZVEI3",
         70,
         {"2200", "970", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "885", "", "", "",
          "2400", ""}},
        {"PZVEI",
         70,
         {"2400", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "2200", "970", "810",
          "2800", "885", "2600", "680"}},
        {"DZVEI",
         70,
         {"2200", "970", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "825/885", "740",
          "2600", "885", "2400", "680"}},
        {"PDZVEI",
         70,
         {"2200", "970", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "825", "886", "2600",
          "856", "2400", ""}},
        {"CCIR1",
         100,
         {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860", "2400", "930",
          "2247", "991", "2110", "1055"}},
        {"CCIR2",
         70,
         {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860", "2400", "930",
          "2247", "991", "2110", "1055"}},
        {"PCCIR",
         100,
         {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860", "1050", "930",
          "2400", "991", "2110", ""}},
        {"EEA",
         40,
         {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860", "1055", "930",
          "2400", "991", "2110", "2247"}},
        {"EURO SIGNAL",
         100,
         {"979.8", "903.1", "832.5", "767.4", "707.4", "652.0", "601.0", "554.0", "510.7", "470.8", "", "",
          "", "", "1062.9", ""}},
        {"NATEL",
         70,
         {"1633", "631", "697", "770", "852", "941", "1040", "1209", "1336", "1477", "1995", "571", "2205",
          "2437", "1805", "2694"}},
        {"MODAT",
         40,
         {"637.5", "787.5", "937.5", "1087.5", "1237.5", "1387.5", "1537.5", "1687.5", "1837.5", "1987.5", "",
          "", "", "", "487.5", ""}},
        {"CCITT",
         70,
         {"400.0", "697.0", "770.0", "852.0", "941.0", "1209.0", "1335.0", "1477.0", "1663.0", "1800.0",
          "1900.0", "2000.0", "2100.0", "2200.0", "2300.0", "0.0"}},
    }};
    return table;
}

// Maps "0"-"9" to 0..9 and "A"-"F" to 10..15, so "C" gives 12; lower-case letters and any other
// character give -1, which Tone5FrequencyText treats as an unknown digit.
int DigitIndex(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

}  // namespace

const std::vector<std::string>& Tone5StandardNames() {
    // Copied from the table once in index order, so position i of the returned list is the name of
    // stored index i and the reference stays valid for the program's life.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& s : Standards()) v.emplace_back(s.name);
        return v;
    }();
    return names;
}

std::string Tone5StandardName(int index) {
    // Index 14 or -1 gives "" rather than reading past the table.
    if (index < 0 || index >= kTone5StandardCount) return {};
    return Standards()[static_cast<std::size_t>(index)].name;
}

int Tone5StandardIndex(std::string_view name) {
    // Exact, case-sensitive comparison over all rows, so "zvei1" gives -1.
    for (int i = 0; i < kTone5StandardCount; ++i)
        if (name == Standards()[static_cast<std::size_t>(i)].name) return i;
    return -1;
}

std::optional<int> DefaultToneLength(std::string_view name) {
    const int i = Tone5StandardIndex(name);
    if (i < 0) return std::nullopt;
    // The table value as it stands, not passed through ToneLengthOr70: "CCIR1" gives 100, "EEA"
    // and "MODAT" give 40.
    return Standards()[static_cast<std::size_t>(i)].toneLength;
}

std::string Tone5FrequencyText(int standard, char digit) {
    const int d = DigitIndex(digit);
    // A known standard with a digit the standard has no tone for also yields "", because that row
    // entry is the empty string; for standard 0 and "A" the result is "2800".
    if (standard < 0 || standard >= kTone5StandardCount || d < 0) return {};
    return Standards()[static_cast<std::size_t>(standard)].tones[static_cast<std::size_t>(d)];
}

std::string ToneTableText(std::string_view name, const Texts& texts) {
    static constexpr const char* kCrLf = "\r\n";
    std::string out(name);
    out += kCrLf;
    out += texts.OptionText(60085) + "(Hz)" + kCrLf;
    const int index = Tone5StandardIndex(name);
    // An unknown name stops here, leaving only the name line and the frequency heading.
    if (index < 0) return out;
    static constexpr const char* kDigits = "0123456789ABCDEF";
    // Sixteen lines of digit, blank and frequency text, e.g. "A 2800" for ZVEI1; a digit without a
    // tone leaves the line as the digit and a blank.
    for (int d = 0; d < 16; ++d) {
        out += kDigits[d];
        out += ' ';
        out += Tone5FrequencyText(index, kDigits[d]);
        out += kCrLf;
    }
    // Heading text, "(ms) ", then the standard's default tone length, e.g. "(ms) 100" for CCIR1.
    out += texts.OptionText(60086) + "(ms) " +
           std::to_string(Standards()[static_cast<std::size_t>(index)].toneLength) + kCrLf;
    out += texts.OptionText(60087) + " A" + kCrLf;
    out += texts.OptionText(60088) + " E" + kCrLf;
    return out;
}

}  // namespace zephil
