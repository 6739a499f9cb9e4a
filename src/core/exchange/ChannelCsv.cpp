/*
 * Converts a radio data file's memory channels to and from CSV text with the columns named in
 * kColumnNames, plus five trailing columns written empty. Export takes the memory channels from
 * ChannelListOf, sorts them by location and turns each one into a row with ChannelCsvCells and
 * CsvField. Import runs CsvTextAsUtf8, DetectCsvSeparator and ParseCsv, then maps header names to
 * column positions. Each row starts from the target's stored channel or a default record, and
 * RowIsChannel or ApplyRow (with ApplyTone and the value parsers) updates it. The accepted
 * channels are merged into a new channel list that replaces the target's only when no row was
 * refused or skipInvalid is set.
 */
#include "exchange/ChannelCsv.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "exchange/ChannelValues.h"
#include "exchange/Json.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"
#include "image/Identity.h"

namespace zephil {

namespace {

// ---- values ------------------------------------------------------------------

constexpr const auto& kStepHundredths = kTuningStepHundredths;

// ASCII lower-casing; the cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A non-negative decimal number scaled by 10^decimals, exactly; digits beyond
// that must be zeros. Nothing for anything else.
std::optional<std::int64_t> ParseScaled(std::string_view text, int decimals) {
    // Example with decimals 2: "12.5" gives whole 12 and frac 5 (one digit taken), the pad makes
    // frac 50, and the result is 12*100+50 = 1250. "1.230" passes because the extra digit is 0,
    // "1.235" fails, and ".5" gives 50. A leading '-' is not a digit, so the end check refuses it.
    std::string t = TrimBlanks(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return std::nullopt;
    std::int64_t whole = 0;
    std::size_t i = 0;
    bool anyDigit = false;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
        // Refuses a whole part above about 10^10 before it can grow. With a scale of at most 10^6,
        // as used here, the product then stays far inside int64.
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
    // Refuses text with no digits at all, such as "." or "+", and trailing characters such as
    // "12a" or "1.2.3".
    if (!anyDigit || i != t.size()) return std::nullopt;
    // Pads frac to exactly `decimals` digits, so "1.5" and "1.50" give the same value.
    for (; taken < decimals; ++taken) frac *= 10;
    std::int64_t scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    return whole * scale + frac;
}

// MHz text to units of 10 Hz.
std::optional<std::int64_t> ParseFreqUnits(std::string_view text) {
    // The text is read in Hz (MHz scaled by 10^6). Example: "146.52" gives 146520000 Hz, so
    // 14652000 units. "146.520005" is refused because it is not a whole number of 10 Hz.
    const auto hz = ParseScaled(text, 6);
    if (!hz || *hz % 10 != 0) return std::nullopt;
    const std::int64_t units = *hz / 10;
    // 999999999 units is 9999.99999 MHz, the largest value allowed.
    if (units > 999'999'999) return std::nullopt;
    return units;
}

double MHzOf(std::int64_t units) {
    // One MHz is 100000 units of 10 Hz, so 14652000 units gives 146.52.
    return static_cast<double>(units) / 100000.0;
}

std::string CTCSSText(int index, int user) {
    // An index outside 0..kUserCTCSSIndex is shown as index 0.
    if (index < 0 || index > kUserCTCSSIndex) index = 0;
    return CTCSSDisplay(index, user);
}

// CTCSS text to tenths of Hz.
std::optional<int> ParseToneTenths(std::string_view text) {
    // Example: "88.5" gives 8850 hundredths, so 885 tenths. "88.55" is refused because the
    // hundredths digit must be 0, and anything above 1000.0 Hz is refused.
    const auto hundredths = ParseScaled(text, 2);
    if (!hundredths || *hundredths % 10 != 0 || *hundredths > 100000) return std::nullopt;
    return static_cast<int>(*hundredths / 10);
}

// Parses each standard name and returns the first one that equals the given tenths. A name that
// does not parse never matches.
std::optional<int> StandardToneIndex(int tenths) {
    const auto& names = CTCSSNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (ParseToneTenths(names[i]) == tenths) return static_cast<int>(i);
    return std::nullopt;
}

std::string OctalCode(int value) {
    // Wraps the value into 0..kDCSCount-1, so an inverted code (stored as code + kDCSCount) shows
    // the same digits as the normal one.
    value = ((value % kDCSCount) + kDCSCount) % kDCSCount;
    return DCSCodes()[static_cast<std::size_t>(value)];
}

// Takes an optional leading D or d and then one to three octal digits, and returns their value.
// Example: "D023" gives 2*8+3 = 19. An 8 or 9 is refused.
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
    // An index outside the step table gives an empty cell. Otherwise the entry in hundredths is
    // written with two decimals, for example 625 gives "6.25" and 5 gives "0.05".
    if (stepIndex < 0 || stepIndex >= static_cast<int>(kStepHundredths.size())) return "";
    const int h = kStepHundredths[static_cast<std::size_t>(stepIndex)];
    std::string frac = std::to_string(h % 100);
    if (frac.size() < 2) frac.insert(0, "0");
    return std::to_string(h / 100) + "." + frac;
}

std::string NameText(const FreData& c) {
    // The stored name is cut at its first NUL and stripped of trailing blanks. Export and the
    // import comparisons both use this form, so they agree.
    return TrimRight(CutAtNul(c.Name.str()));
}

// ---- export ------------------------------------------------------------------

constexpr const char* kIdleCtcss = "88.5";
constexpr const char* kIdleDcs = "023";

// One field for each tone-related column, in the order the row writes them: Tone, rToneFreq,
// cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode and CrossMode.
struct ToneColumns {
    std::string tone, rTone, cTone, dtcs, polarity, rxDtcs, cross;
};

ToneColumns ToneColumnsOf(const FreData& c) {
    // Columns a direction does not use carry the values other tools write
    // there (88.5 Hz, 023 normal, "Tone->Tone"); import does not read them.
    const int tx = c.TxToneType;
    const int rx = c.RxToneType;
    ToneColumns t;
    t.rTone = tx == ToneType::CTCSS ? CTCSSText(c.TxCTCSS, c.UserCTCSS) : kIdleCtcss;
    t.cTone = rx == ToneType::CTCSS ? CTCSSText(c.RxCTCSS, c.UserCTCSS) : kIdleCtcss;
    t.dtcs = tx == ToneType::DCS ? OctalCode(c.TxDCS) : kIdleDcs;
    t.rxDtcs = rx == ToneType::DCS ? OctalCode(c.RxDCS) : kIdleDcs;
    // A stored DCS value of kDCSCount or more is the inverted code and gives R; the first letter
    // is for transmit, the second for receive.
    t.polarity = std::string(tx == ToneType::DCS && c.TxDCS >= kDCSCount ? "R" : "N") +
                 (rx == ToneType::DCS && c.RxDCS >= kDCSCount ? "R" : "N");
    t.cross = "Tone->Tone";
    if (tx == ToneType::CTCSS && rx == ToneType::None) {
        t.tone = "Tone";
    } else if (tx == ToneType::CTCSS && rx == ToneType::CTCSS && t.rTone == t.cTone) {
        t.tone = "TSQL";
    } else if (tx == ToneType::DCS && rx == ToneType::DCS && t.dtcs == t.rxDtcs) {
        t.tone = "DTCS";
    } else if (tx == ToneType::CTCSS && rx == ToneType::CTCSS) {
        t.tone = "Cross";
    } else if (tx == ToneType::CTCSS && rx == ToneType::DCS) {
        t.tone = "Cross", t.cross = "Tone->DTCS";
    } else if (tx == ToneType::DCS && rx == ToneType::CTCSS) {
        t.tone = "Cross", t.cross = "DTCS->Tone";
    } else if (tx == ToneType::None && rx == ToneType::CTCSS) {
        t.tone = "Cross", t.cross = "->Tone";
    } else if (tx == ToneType::None && rx == ToneType::DCS) {
        t.tone = "Cross", t.cross = "->DTCS";
    } else if (tx == ToneType::DCS && rx == ToneType::None) {
        t.tone = "Cross", t.cross = "DTCS->";
    } else if (tx == ToneType::DCS && rx == ToneType::DCS) {
        t.tone = "Cross", t.cross = "DTCS->DTCS";
    }
    return t;
}

// A channel's row. A frequency that is not a number is written as stored,
// so that the row still names the channel (an import into the file that
// holds it keeps it as it is).
std::vector<std::string> ChannelCsvCells(const FreData& c) {
    const auto rx = FreqUnitsOf(c.RxFreq.str());
    // With no shift and transmit allowed, Duplex stays empty and Offset is written as zero.
    std::string duplex, offset = "0.000000";
    // A transmit inhibit writes "off" whatever the shift, and the offset stays zero.
    if (c.TxInhibit == 1) {
        duplex = "off";
    } else if (c.ShiftDir >= ShiftDir::Plus && c.ShiftDir <= ShiftDir::Split) {
        duplex = ShiftDisplay(c.ShiftDir);
        const auto tx = FreqUnitsOf(c.TxFreq.str());
        // TxFreq holds the offset for a plus or minus shift and the transmit frequency for split,
        // which is what import stores there, so it is written as the Offset cell.
        offset = tx ? FreqUnitsText(*tx, 6) : CutAtNul(c.TxFreq.str());
    }
    const ToneColumns t = ToneColumnsOf(c);
    // The first 16 cells follow the Column order, because RowIsChannel indexes this vector by
    // Column. Skip is "S" only when ScanAdd is 0.
    return {std::to_string(c.ChannelNo),
            NameText(c),
            rx ? FreqUnitsText(*rx, 6) : CutAtNul(c.RxFreq.str()),
            duplex,
            offset,
            t.tone,
            t.rTone,
            t.cTone,
            t.dtcs,
            t.polarity,
            t.rxDtcs,
            t.cross,
            c.Bandwidth == Bandwidth::Narrow ? "NFM" : "FM",
            StepText(c.StepIndex),
            c.ScanAdd == 0 ? "S" : "",
            PowerDisplay(c.TxPower),
            "",
            "",
            "",
            "",
            ""};
}

// ---- import ------------------------------------------------------------------

enum Column {
    // The order matches kColumnNames and the cells of ChannelCsvCells. kColumnCount sizes the
    // header index array.
    kLocation,
    kName,
    kFrequency,
    kDuplex,
    kOffset,
    kTone,
    kRTone,
    kCTone,
    kDtcs,
    kPolarity,
    kRxDtcs,
    kCross,
    kMode,
    kStep,
    kSkip,
    kPower,
    kColumnCount
};
constexpr std::array<const char*, kColumnCount> kColumnNames{
    "Location", "Name",         "Frequency",  "Duplex",    "Offset", "Tone",  "rToneFreq", "cToneFreq",
    "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",   "TStep", "Skip",      "Power"};

struct RowError {
    std::string reason;
};

class RowReader {
public:
    // index holds, for each Column, the position of its header cell, or -1 when the header lacks
    // it. The reader keeps references, so the index array and the row must outlive it.
    RowReader(const std::array<int, kColumnCount>& index, const CsvRow& row) : index_(index), row_(row) {}
    bool Has(Column c) const { return index_[c] >= 0; }
    std::string Cell(Column c) const { return TrimBlanks(RawCell(c)); }
    // Names may begin with a blank.
    std::string RawCell(Column c) const {
        const int i = index_[c];
        // A missing column and a row shorter than the header both read as an empty cell.
        if (i < 0 || i >= static_cast<int>(row_.cells.size())) return {};
        return row_.cells[static_cast<std::size_t>(i)];
    }

private:
    const std::array<int, kColumnCount>& index_;
    const CsvRow& row_;
};

void SetFreq(FixedText<9>& field, std::int64_t units) {
    // The field is rewritten only when its stored text does not already read as the same value, so
    // a channel keeps its stored digits when the frequency is unchanged.
    if (FreqUnitsOf(field.str()) != units) field = FreqDigitsOf(units);
}

// One direction's CTCSS: keeps the stored index when it already gives tenths;
// otherwise a standard tone or the user value.
struct CtcssChoice {
    int index = 0;
    // Set only when index is kUserCTCSSIndex.
    std::optional<int> user;  // tenths, when the user value is needed
};

std::optional<CtcssChoice> ChooseCtcss(int tenths, std::int16_t storedIndex, std::int16_t storedUser) {
    // Keeps the stored index when its shown text parses to the same tenths. A stored user tone
    // also keeps its user value.
    if (storedIndex >= 0 && storedIndex <= kUserCTCSSIndex &&
        ParseToneTenths(CTCSSText(storedIndex, storedUser)) == tenths) {
        CtcssChoice keep{storedIndex, std::nullopt};
        if (storedIndex == kUserCTCSSIndex) keep.user = storedUser;
        return keep;
    }
    if (const auto i = StandardToneIndex(tenths)) return CtcssChoice{*i, std::nullopt};
    // A tenths value that is not a standard tone but lies within 50.0..260.0 Hz becomes the user
    // tone, for example "123.4" gives kUserCTCSSIndex with user 1234.
    if (tenths >= 500 && tenths <= 2600) return CtcssChoice{kUserCTCSSIndex, tenths};
    return std::nullopt;
}

void SetDcs(std::int16_t& field, int code, bool inverted) {
    // An inverted code is stored as code + kDCSCount, the form that OctalCode wraps and
    // ToneColumnsOf reads as R.
    field = static_cast<std::int16_t>(code + (inverted ? kDCSCount : 0));
}

// A decimal comma, the usual cause of a number that does not read.
std::string CommaHint(std::string_view cell) {
    return cell.find(',') == std::string_view::npos ? "" : " (a decimal comma: write a point)";
}

std::optional<RowError> ApplyTone(const RowReader& row, FreData& c, std::vector<std::string>& notes) {
    // With no Tone column, every tone field of the channel is left as stored.
    if (!row.Has(kTone)) return std::nullopt;
    std::string mode = Lower(row.Cell(kTone));
    // The radio has no reverse tone squelch: the nearest it can hold.
    if (mode == "tsql-r" || mode == "dtcs-r") {
        notes.push_back("Tone " + MessageQuote(row.Cell(kTone)) + " taken as " +
                        (mode == "tsql-r" ? "TSQL" : "DTCS") + " (no reverse tone squelch)");
        // Cutting to four letters turns "tsql-r" into "tsql" and "dtcs-r" into "dtcs".
        mode.resize(4);
    }
    std::string cross;
    int tx = ToneType::None, rx = ToneType::None;
    Column txCol = kRTone, rxCol = kCTone;  // where the tones come from
    // An empty Tone leaves both directions at None.
    if (mode.empty()) {
    } else if (mode == "tone") {
        tx = ToneType::CTCSS, txCol = kRTone;
    } else if (mode == "tsql") {
        // TSQL reads both tones from cToneFreq and DTCS reads both codes from DtcsCode, the same
        // way ToneColumnsOf writes them.
        tx = rx = ToneType::CTCSS, txCol = rxCol = kCTone;
    } else if (mode == "dtcs") {
        tx = rx = ToneType::DCS, txCol = rxCol = kDtcs;
    } else if (mode == "cross") {
        // A missing CrossMode column counts as Tone->Tone, but an empty CrossMode cell is refused
        // as unknown.
        cross = row.Has(kCross) ? row.Cell(kCross) : "Tone->Tone";
        static const std::map<std::string, std::array<int, 2>> kCross{
            {"tone->tone", {ToneType::CTCSS, ToneType::CTCSS}},
            {"tone->dtcs", {ToneType::CTCSS, ToneType::DCS}},
            {"dtcs->tone", {ToneType::DCS, ToneType::CTCSS}},
            {"->tone", {ToneType::None, ToneType::CTCSS}},
            {"->dtcs", {ToneType::None, ToneType::DCS}},
            {"dtcs->", {ToneType::DCS, ToneType::None}},
            {"tone->", {ToneType::CTCSS, ToneType::None}},
            {"dtcs->dtcs", {ToneType::DCS, ToneType::DCS}}};
        const auto it = kCross.find(Lower(cross));
        if (it == kCross.end()) return RowError{"unknown CrossMode " + MessageQuote(cross)};
        tx = it->second[0], rx = it->second[1];
        txCol = tx == ToneType::CTCSS ? kRTone : kDtcs;
        // A receive DCS code comes from RxDtcsCode when the header has it, otherwise from
        // DtcsCode.
        rxCol = rx == ToneType::CTCSS ? kCTone : (row.Has(kRxDtcs) ? kRxDtcs : kDtcs);
    } else {
        return RowError{"unknown Tone " + MessageQuote(row.Cell(kTone))};
    }

    // The polarity is checked for every mode, so a malformed DtcsPolarity refuses even a CTCSS
    // row. An empty cell counts as NN.
    std::string polarity = row.Cell(kPolarity);
    for (char& ch : polarity) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (polarity.empty()) polarity = "NN";
    if (polarity.size() != 2 || (polarity[0] != 'N' && polarity[0] != 'R') ||
        (polarity[1] != 'N' && polarity[1] != 'R'))
        return RowError{"bad DtcsPolarity " + MessageQuote(polarity) + " (NN, NR, RN or RR expected)"};

    std::optional<CtcssChoice> txTone, rxTone;
    // dir 0 is transmit and dir 1 is receive; dir also picks the polarity letter.
    for (int dir = 0; dir < 2; ++dir) {
        const int type = dir == 0 ? tx : rx;
        const Column col = dir == 0 ? txCol : rxCol;
        if (type == ToneType::None) continue;
        const std::string cell = row.Cell(col);
        const std::string colName = kColumnNames[col];
        if (type == ToneType::CTCSS) {
            const auto tenths = ParseToneTenths(cell);
            // Each direction passes its own stored index, and both share the channel's single
            // UserCTCSS.
            const auto choice =
                tenths ? ChooseCtcss(*tenths, dir == 0 ? c.TxCTCSS : c.RxCTCSS, c.UserCTCSS) : std::nullopt;
            if (!choice)
                return RowError{"unknown tone " + MessageQuote(cell) + " in " + colName + CommaHint(cell)};
            (dir == 0 ? txTone : rxTone) = choice;
        } else {
            const auto code = ParseDcsCode(cell);
            if (!code) return RowError{"unknown DCS code " + MessageQuote(cell) + " in " + colName};
            const bool inverted = polarity[static_cast<std::size_t>(dir)] == 'R';
            std::int16_t& field = dir == 0 ? c.TxDCS : c.RxDCS;
            // The stored value is rewritten only when its code or polarity differs, or when it
            // lies outside 0..2*kDCSCount-1.
            if (field % kDCSCount != *code || (field >= kDCSCount) != inverted || field < 0 ||
                field >= 2 * kDCSCount)
                SetDcs(field, *code, inverted);
        }
    }
    // A channel holds one UserCTCSS, so two directions that both need a user tone must agree on
    // its value.
    if (txTone && rxTone && txTone->user && rxTone->user && *txTone->user != *rxTone->user)
        return RowError{"two different user CTCSS tones; a channel has only one"};
    // The tone types and CTCSS indices are written only after every check has passed. The DCS
    // fields may already have been set, but the caller drops the channel copy when an error is
    // returned.
    c.TxToneType = static_cast<std::int16_t>(tx);
    c.RxToneType = static_cast<std::int16_t>(rx);
    for (const auto* choice : {&txTone, &rxTone}) {
        if (!*choice) continue;
        ((choice == &txTone) ? c.TxCTCSS : c.RxCTCSS) = static_cast<std::int16_t>((*choice)->index);
        if ((*choice)->user) c.UserCTCSS = static_cast<std::int16_t>(*(*choice)->user);
    }
    return std::nullopt;
}

std::string BandRanges(const BandLimitTable& limits, int range) {
    const auto mhz = [](double v) {
        // Trailing zeros and then a bare point are removed, so 144.0 becomes "144" and 430.5
        // becomes "430.5".
        std::string s = FormatNumber(v, "0.00000");
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    };
    // limits[b][range + 1] is taken as the upper limit that goes with range, for range kRxLow or
    // kTxLow.
    return "UHF " + mhz(limits[kBandUHF][range]) + "-" + mhz(limits[kBandUHF][range + 1]) + " MHz, VHF " +
           mhz(limits[kBandVHF][range]) + "-" + mhz(limits[kBandVHF][range + 1]) + " MHz";
}

// True when every column the row has reads as the export of c writes it: the
// row is the channel itself, even one no row could build (read from a radio
// outside the band set, a frequency that is not a number).
bool RowIsChannel(const RowReader& row, const FreData& c, bool withLocation) {
    // Export cells indexed by Column; ChannelCsvCells puts the Location column first.
    const std::vector<std::string> cells = ChannelCsvCells(c);
    // Without Location, as when renumbering, the row's location never has to match the channel's
    // number.
    for (int col = withLocation ? kLocation : kLocation + 1; col < kColumnCount; ++col) {
        const auto column = static_cast<Column>(col);
        if (!row.Has(column)) continue;
        const std::string& exported = cells[static_cast<std::size_t>(col)];
        // The name keeps its leading blanks in the comparison, as in ApplyRow. Every other cell is
        // compared with both ends trimmed.
        const bool same = column == kName ? TrimRight(row.RawCell(column)) == exported
                                          : row.Cell(column) == TrimBlanks(exported);
        if (!same) return false;
    }
    return true;
}

// Watts ("5.0W", "0.5 w", "50") to the level of the nearest nominal power.
std::optional<int> PowerOfWatts(std::string_view text) {
    // The input is already lower case when it comes from ApplyRow. Example: "5.0W" becomes "5.0w",
    // then "5.0", then 5000 milliwatts, so 5.0 W.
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
        // A strict comparison means a tie keeps the level listed first: High, then Middle, then
        // Low.
        if (d < bestDistance) best = level, bestDistance = d;
    }
    return best;
}

// Capitals; characters the display lacks are dropped; at most 6 remain.
std::string ShowableName(std::string_view raw, std::vector<std::string>& notes) {
    std::string name;
    bool dropped = false;
    for (const char raw_ch : raw) {
        // Example: "Repeater 1" becomes "REPEATER 1", and the cut leaves "REPEAT" with a note
        // saying it was cut.
        const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(raw_ch)));
        if (std::isdigit(static_cast<unsigned char>(ch)) || (ch >= 'A' && ch <= 'Z') || ch == '-' ||
            ch == ' ')
            name += ch;
        else
            dropped = true;
    }
    name = TrimRight(name);
    const bool cut = name.size() > 6;
    // Trimming after the cut removes a blank left at the sixth place, so "ABCDE FG" becomes
    // "ABCDE".
    if (cut) name = TrimRight(name.substr(0, 6));
    if (dropped || cut)
        notes.push_back("name " + MessageQuote(TrimRight(std::string(raw))) + " stored as " +
                        MessageQuote(name) +
                        (dropped ? " (characters other than 0-9, A-Z, - and blank dropped)" : "") +
                        (cut ? " (cut to 6 characters)" : ""));
    return name;
}

std::optional<RowError> ApplyRow(const RowReader& row, const BandLimitTable& limits, FreData& c,
                                 std::vector<std::string>& notes) {
    // Frequency
    const std::string freqText = row.Cell(kFrequency);
    // The Frequency column is required by the header check. A row without that cell reads it as
    // empty and is refused here.
    const auto rx = ParseFreqUnits(freqText);
    if (!rx) return RowError{"bad frequency " + MessageQuote(freqText) + CommaHint(freqText)};
    const double rxMHz = MHzOf(*rx);
    int band = -1;
    // The first band (index 0, then 1) whose receive range holds the frequency is used for the
    // shift checks below.
    for (int b = 0; b < 2 && band < 0; ++b)
        if (InRange(limits[b][kRxLow], limits[b][kRxHigh], rxMHz)) band = b;
    if (band < 0)
        return RowError{"frequency " + FreqUnitsText(*rx, 6) + " MHz is out of band (" +
                        BandRanges(limits, kRxLow) + ")"};
    SetFreq(c.RxFreq, *rx);

    // Duplex and Offset
    if (row.Has(kDuplex)) {
        // Without a Duplex column the shift, transmit inhibit and TxFreq stay as stored.
        const std::string duplex = Lower(row.Cell(kDuplex));
        const std::string offsetText = row.Cell(kOffset);
        if (duplex.empty()) {
            c.ShiftDir = ShiftDir::None;
            c.TxInhibit = 0;
        } else if (duplex == "off") {
            // "off" sets only the inhibit; the stored shift and TxFreq stay and are not written
            // while the inhibit holds.
            c.TxInhibit = 1;
        } else if (duplex == "+" || duplex == "-" || duplex == "split") {
            const auto offset = ParseFreqUnits(offsetText);
            if (!offset) return RowError{"bad offset " + MessageQuote(offsetText) + CommaHint(offsetText)};
            std::int64_t tx = *offset;
            // For split, the Offset cell is the transmit frequency itself, and it may lie in
            // either band's transmit range.
            if (duplex == "split") {
                const double txMHz = MHzOf(tx);
                if (!InRange(limits[kBandUHF][kTxLow], limits[kBandUHF][kTxHigh], txMHz) &&
                    !InRange(limits[kBandVHF][kTxLow], limits[kBandVHF][kTxHigh], txMHz))
                    return RowError{"transmit frequency " + FreqUnitsText(tx, 6) + " MHz is out of band (" +
                                    BandRanges(limits, kTxLow) + ")"};
                c.ShiftDir = ShiftDir::Split;
            } else {
                // 80 MHz is 8000000 units.
                if (*offset > 80 * 100000LL)
                    return RowError{"offset " + FreqUnitsText(*offset, 6) + " MHz is above 80 MHz"};
                // Example: receive 146.52 MHz (14652000 units), offset 0.6 MHz (60000 units) and
                // "-" give 14592000 units, that is 145.92 MHz. That value must lie in the transmit
                // range of the same band.
                tx = duplex == "+" ? *rx + *offset : *rx - *offset;
                if (tx < 0 || !InRange(limits[band][kTxLow], limits[band][kTxHigh], MHzOf(tx)))
                    return RowError{"transmit frequency " + FreqUnitsText(std::max<std::int64_t>(tx, 0), 6) +
                                    " MHz is out of band (" + BandRanges(limits, kTxLow) + ")"};
                c.ShiftDir = duplex == "+" ? ShiftDir::Plus : ShiftDir::Minus;
            }
            // TxFreq holds the transmit frequency for split and the offset for plus or minus, the
            // form ChannelCsvCells writes back.
            SetFreq(c.TxFreq, duplex == "split" ? tx : *offset);
            c.TxInhibit = 0;
        } else {
            return RowError{"unknown Duplex " + MessageQuote(row.Cell(kDuplex))};
        }
    }

    // Tones are applied after the frequency and duplex checks and before the name, so the first
    // failing column decides the error.
    if (const auto e = ApplyTone(row, c, notes)) return e;

    if (row.Has(kName)) {
        const std::string raw = TrimRight(row.RawCell(kName));
        // A name equal to the stored one is left alone, so no note is made for it. A cleaned name
        // that ends up equal to the stored one is not rewritten either.
        if (raw != NameText(c)) {
            const std::string name = ShowableName(raw, notes);
            if (name != NameText(c)) c.Name = name;
        }
    }
    if (row.Has(kMode)) {
        const std::string mode = Lower(row.Cell(kMode));
        if (mode == "nfm") {
            c.Bandwidth = Bandwidth::Narrow;
        } else if (mode == "fm") {
            // FM keeps a stored Middle or Wide bandwidth and sets Wide otherwise. An empty Mode
            // leaves the bandwidth as stored.
            if (c.Bandwidth != Bandwidth::Middle && c.Bandwidth != Bandwidth::Wide)
                c.Bandwidth = Bandwidth::Wide;
        } else if (!mode.empty()) {
            return RowError{"unknown Mode " + MessageQuote(row.Cell(kMode)) + " (NFM or FM expected)"};
        }
    }
    if (row.Has(kStep)) {
        const std::string step = row.Cell(kStep);
        if (!step.empty()) {
            // The step must equal a table entry in hundredths, for example "12.5" gives 1250. An
            // empty cell keeps the stored step.
            const auto h = ParseScaled(step, 2);
            const auto it =
                h ? std::find(kStepHundredths.begin(), kStepHundredths.end(), *h) : kStepHundredths.end();
            if (it == kStepHundredths.end())
                return RowError{"unknown TStep " + MessageQuote(step) + CommaHint(step)};
            c.StepIndex = static_cast<std::int16_t>(it - kStepHundredths.begin());
        }
    }
    if (row.Has(kSkip)) {
        const std::string skip = row.Cell(kSkip);
        // An empty Skip means the channel is scanned (ScanAdd 1) and "S" means it is skipped,
        // matching the export.
        if (skip.empty())
            c.ScanAdd = 1;
        else if (skip == "S" || skip == "s")
            c.ScanAdd = 0;
        else
            return RowError{"unknown Skip " + MessageQuote(skip) + " (empty or S expected)"};
    }
    if (row.Has(kPower)) {
        const std::string power = Lower(row.Cell(kPower));
        // Names are tried first, then watts. An empty cell fails PowerOfWatts, reaches the last
        // test and leaves the power as stored.
        if (power == "high" || power == "hi")
            c.TxPower = TxPower::High;
        else if (power == "middle" || power == "mid" || power == "med")
            c.TxPower = TxPower::Middle;
        else if (power == "low" || power == "lo")
            c.TxPower = TxPower::Low;
        else if (const auto level = PowerOfWatts(power))
            c.TxPower = static_cast<std::int16_t>(*level);
        else if (!power.empty())
            return RowError{"unknown Power " + MessageQuote(row.Cell(kPower)) +
                            " (High, Middle, Low or watts expected)" + CommaHint(power)};
    }
    // Marks the record as a used channel.
    c.Present = 1;
    return std::nullopt;
}

}  // namespace

// ---- CSV text ------------------------------------------------------------------

std::string CsvTextAsUtf8(std::string_view bytes) {
    // Detects UTF-16 by its byte order mark or by a zero in exactly one of the first two bytes.
    // Anything else is treated as UTF-8: a UTF-8 mark is removed and the bytes are returned
    // unchanged.
    bool little = false, big = false;
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        little = true, bytes.remove_prefix(2);
    } else if (bytes.substr(0, 2) == "\xFE\xFF") {
        big = true, bytes.remove_prefix(2);
    } else if (bytes.size() >= 2 && bytes.size() % 2 == 0 && (bytes[0] == '\0') != (bytes[1] == '\0')) {
        // Without a byte order mark: an ASCII header leaves every other byte zero.
        little = bytes[1] == '\0', big = bytes[0] == '\0';
    }
    if (!little && !big) {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        return std::string(bytes);
    }
    std::string out;
    const auto unit = [&](std::size_t i) {
        const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        return little ? static_cast<unsigned>(b0 | (b1 << 8)) : static_cast<unsigned>((b0 << 8) | b1);
    };
    // A trailing odd byte is ignored by the loop condition.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned cp = unit(i);
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) < 0xE000) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            // A surrogate without its partner becomes U+FFFD.
            cp = 0xFFFD;
        }
        // A U+FEFF that would be the first output character is dropped.
        if (cp == 0xFEFF && out.empty()) continue;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6)), out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12)), out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18)), out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

char DetectCsvSeparator(std::string_view text) {
    std::size_t i = 0;
    // Leading blank lines and lines starting with '#' are skipped, so the separator is judged on
    // the first line with content, normally the header.
    for (;;) {  // skip comment and empty lines
        const std::size_t end = std::min(text.find('\n', i), text.size());
        const std::string line = TrimBlanks(text.substr(i, end - i));
        if (end >= text.size() || (!line.empty() && line[0] != '#')) break;
        i = end + 1;
    }
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    // Separators inside quotes are not counted, and a quoted line break keeps the count on the
    // same record.
    for (; i < text.size() && (quoted || text[i] != '\n'); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        commas += c == ',', semicolons += c == ';', tabs += c == '\t';
    }
    // Tabs win over commas only when more numerous and over semicolons when at least as many;
    // semicolons need more than commas. Example: "a;b;c" has 2 semicolons and no commas, so ';' is
    // used. Every other case gives ','.
    if (tabs > commas && tabs >= semicolons) return '\t';
    if (semicolons > commas) return ';';
    return ',';
}

// Also strips a UTF-8 mark, for callers that pass text that has not gone through CsvTextAsUtf8.
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, int& badLine, char separator) {
    rows.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        CsvRow row;
        // row.line is the line where the record starts; line breaks inside quotes still advance
        // the counter, so later rows keep their true line numbers.
        row.line = line;
        std::string cell;
        bool endOfRow = false;
        while (!endOfRow) {
            cell.clear();
            // A quote counts only at the start of a cell; elsewhere it is ordinary text.
            if (i < text.size() && text[i] == '"') {
                const int quoteLine = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        // An unclosed quote reports the line where the quote opened.
                        badLine = quoteLine;
                        return false;
                    }
                    if (text[i] == '"') {
                        // A doubled quote inside a quoted field stands for one quote character.
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            cell += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\n') ++line;
                    cell += text[i++];
                }
                // Text between the closing quote and the separator is kept.
                while (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                    cell += text[i++];
            } else {
                while (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                    cell += text[i++];
            }
            row.cells.push_back(cell);
            if (i < text.size() && text[i] == separator) {
                ++i;
                continue;
            }
            // A record ends at CR LF, LF or a lone CR, and each record has at least one cell.
            if (i < text.size() && text[i] == '\r') ++i;
            if (i < text.size() && text[i] == '\n') ++i;
            ++line;
            endOfRow = true;
        }
        // Rows of empty fields and "#" comment lines say nothing.
        const bool blank = std::all_of(row.cells.begin(), row.cells.end(),
                                       [](const std::string& cell) { return TrimBlanks(cell).empty(); });
        const bool comment = !row.cells.empty() && TrimBlanks(row.cells[0]).starts_with('#');
        // Blank and comment rows are dropped only after parsing, so they still count in the line
        // numbers.
        if (!blank && !comment) rows.push_back(std::move(row));
    }
    return true;
}

std::string CsvField(std::string_view value) {
    // Only commas, quotes, CR and LF force quoting, which fits the comma separator used by export.
    // Example: A"B is written as "A""B".
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

CsvExport ExportChannelCsv(const DataFileRecords& records) {
    CsvExport result;
    // Rows end with CR LF, the header included.
    result.text = std::string(kChannelCsvHeader) + "\r\n";
    const ChannelList list = ChannelListOf(records);
    std::vector<const FreData*> channels;
    for (int k = 0; k < list.UFreDataCount; ++k) {
        const FreData& c = list.UFreData[static_cast<std::size_t>(k)];
        // Only memory channels are written, in ascending location order.
        if (IsMemoryChannel(c.ChannelNo)) channels.push_back(&c);
    }
    std::sort(channels.begin(), channels.end(),
              [](const FreData* a, const FreData* b) { return a->ChannelNo < b->ChannelNo; });
    for (const FreData* c : channels) {
        if (!FreqUnitsOf(c->RxFreq.str()))
            result.warnings.push_back("channel " + std::to_string(c->ChannelNo) + ": receive frequency " +
                                      MessageQuote(CutAtNul(c->RxFreq.str())) +
                                      " is not a number; written as stored, it imports back only into "
                                      "a file that holds this channel");
        const std::vector<std::string> cells = ChannelCsvCells(*c);
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + CsvField(cells[i]);
        result.text += line + "\r\n";
    }
    return result;
}

CsvImport ImportChannelCsv(std::string_view csv, const DataFileRecords& target, CsvImportMode mode) {
    // Every option other than the mode keeps its default.
    CsvImportOptions options;
    options.mode = mode;
    return ImportChannelCsv(csv, target, options);
}

CsvImport ImportChannelCsv(std::string_view csv, const DataFileRecords& target,
                           const CsvImportOptions& options) {
    CsvImport result;
    // Returns the result with only the line and the error set, so no records are produced.
    const auto fail = [&](int line, const std::string& reason) {
        result.line = line;
        result.error = "line " + std::to_string(line) + ": " + reason;
        return result;
    };
    const std::string text = CsvTextAsUtf8(csv);
    const char separator = DetectCsvSeparator(text);
    std::vector<CsvRow> rows;
    int badLine = 0;
    if (!ParseCsv(text, rows, badLine, separator)) return fail(badLine, "a quoted field does not end");
    if (rows.empty()) return fail(1, "no header line");

    std::array<int, kColumnCount> index;
    index.fill(-1);
    const CsvRow& header = rows.front();
    for (std::size_t i = 0; i < header.cells.size(); ++i) {
        // Header names match case-insensitively after trimming, and unknown columns are ignored.
        const std::string name = Lower(TrimBlanks(header.cells[i]));
        for (int c = 0; c < kColumnCount; ++c)
            if (name == Lower(kColumnNames[static_cast<std::size_t>(c)])) {
                if (index[static_cast<std::size_t>(c)] >= 0)
                    return fail(header.line, std::string("column ") +
                                                 kColumnNames[static_cast<std::size_t>(c)] + " given twice");
                index[static_cast<std::size_t>(c)] = static_cast<int>(i);
            }
    }
    // Location may be absent only when renumbering; Frequency is always required.
    for (const Column required : {kLocation, kFrequency})
        if (index[required] < 0 && !(required == kLocation && options.renumber))
            return fail(header.line, std::string("no column ") + kColumnNames[required] + " in the header");

    // Band limits come from the target file's band, so rows are checked against the radio being
    // written.
    const BandLimitTable limits = ParseBandLimits(BandTextOf(target.BandIndex));
    const ChannelList old = ChannelListOf(target);
    // Locations a renumbered row may take: not held by another row, nor (when
    // merging) by a channel of the target that stays.
    std::set<int> taken;
    // Only merging keeps the target's channels, so only then do their locations block renumbered
    // rows.
    if (options.renumber && options.mode == CsvImportMode::Merge)
        for (int k = 0; k < old.UFreDataCount; ++k)
            taken.insert(old.UFreData[static_cast<std::size_t>(k)].ChannelNo);
    // next only moves forward across rows and is never below 1.
    int next = std::max(options.start, 1);

    std::map<int, FreData> imported;  // by location
    std::map<int, int> firstLine;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        // Extra fields in a refused row: most likely a number split at a decimal comma.
        const auto refuse = [&](int line, const std::string& reason) {
            std::string why = reason;
            if (row.cells.size() > header.cells.size())
                why += " (" + std::to_string(row.cells.size()) + " fields, the header has " +
                       std::to_string(header.cells.size()) + ": an unquoted decimal comma? write a point)";
            result.refused.push_back({line, why});
        };
        const RowReader reader(index, row);
        int n = 0;
        if (options.renumber) {
            while (next <= kMemoryChannelCount && (taken.contains(next) || imported.contains(next))) ++next;
            if (next > kMemoryChannelCount) {
                refuse(row.line, "no free memory location left");
                continue;
            }
            n = next;
        } else {
            const std::string locationText = reader.Cell(kLocation);
            // Zero decimals make the location a whole number: "3.0" gives 3 and "3.5" is refused.
            const auto location = ParseScaled(locationText, 0);
            if (!location || *location < 1 || *location > kMemoryChannelCount) {
                refuse(row.line, "bad Location " + MessageQuote(locationText) + " (1..200 expected)");
                continue;
            }
            n = static_cast<int>(*location);
            // firstLine takes a location before its row is applied, so a second row with that
            // location is refused even when the first row was refused.
            if (const auto it = firstLine.find(n); it != firstLine.end()) {
                refuse(row.line, "Location " + std::to_string(n) + " used twice (first on line " +
                                     std::to_string(it->second) + ")");
                continue;
            }
            firstLine[n] = row.line;
        }
        const int at = FindChannelIndex(old, n);
        // Starting from the stored record keeps every field whose column is missing from the
        // header.
        FreData c = at >= 0 ? old.UFreData[static_cast<std::size_t>(at)] : DefaultChannelRecord(n);
        std::vector<std::string> notes;
        // A row that reads exactly like the stored channel keeps it untouched, even when ApplyRow
        // would refuse it, for example for a frequency that is not a number.
        const bool unchanged = at >= 0 && c.Present == 1 && RowIsChannel(reader, c, !options.renumber);
        if (const auto e = unchanged ? std::nullopt : ApplyRow(reader, limits, c, notes)) {
            refuse(row.line, e->reason);
            continue;
        }
        // Notes are kept only for rows that were accepted.
        for (const std::string& note : notes) result.warnings.push_back({row.line, note});
        imported[n] = c;
        firstLine[n] = row.line;
    }
    result.channels = static_cast<int>(imported.size());

    ChannelList list;
    // Keeps the target's order: an imported channel replaces the old record in place, non-memory
    // records always stay, and other memory channels stay only when merging.
    for (int k = 0; k < old.UFreDataCount; ++k) {
        const FreData& c = old.UFreData[static_cast<std::size_t>(k)];
        const bool memory = IsMemoryChannel(c.ChannelNo);
        if (const auto it = imported.find(c.ChannelNo); memory && it != imported.end()) {
            AddChannel(list, it->second);
            imported.erase(it);
            ++result.replaced;
        } else if (!memory || options.mode == CsvImportMode::Merge) {
            AddChannel(list, c);
        } else {
            ++result.removed;
        }
    }
    result.added = static_cast<int>(imported.size());
    // What is left of imported is new locations, added in ascending order because a map is sorted
    // by its key.
    for (const auto& [n, c] : imported)
        if (!AddChannel(list, c)) {
            result.refused.push_back({firstLine[n], "no room left in the channel list"});
            // A channel that does not fit counts neither as added nor as imported.
            --result.added, --result.channels;
        }

    // Sorting by line makes the first refusal the one on the earliest line, which becomes the
    // error.
    std::sort(result.refused.begin(), result.refused.end(),
              [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });
    if (!result.refused.empty()) {
        result.line = result.refused.front().line;
        result.error = result.refused.front().Text();
        // Without skipInvalid, any refused row leaves records unset; with it, the accepted rows
        // are written and the refusals are still reported.
        if (!options.skipInvalid) return result;
    }
    // Only the channel list of the copied target changes.
    DataFileRecords out = target;
    SetChannelList(out, list);
    result.records = out;
    return result;
}

}  // namespace zephil
