// SPDX-License-Identifier: GPL-3.0-or-later
// CSV rows into the channel list of a data file.
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "datafile/DataFile.h"
#include "exchange/ChannelCsv.h"
#include "exchange/ChannelCsvValues.h"
#include "exchange/ChannelValues.h"
#include "exchange/Json.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"
#include "image/Identity.h"

namespace zephil {

namespace {

using namespace csv;

enum Column {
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
    CsvRefusal kind;
    std::string reason;
};

class RowReader {
public:
    RowReader(const std::array<int, kColumnCount>& index, const CsvRow& row) : index_(index), row_(row) {}
    bool Has(Column c) const { return index_[c] >= 0; }
    std::string Cell(Column c) const { return TrimBlanks(RawCell(c)); }
    // Names may begin with a blank.
    std::string RawCell(Column c) const {
        const int i = index_[c];
        if (i < 0 || i >= static_cast<int>(row_.cells.size())) return {};
        return row_.cells[static_cast<std::size_t>(i)];
    }

private:
    const std::array<int, kColumnCount>& index_;
    const CsvRow& row_;
};

void SetFreq(FixedText<9>& field, std::int64_t units) {
    if (FreqUnitsOf(field.str()) != units) field = FreqDigitsOf(units);
}

// One direction's CTCSS: keeps the stored index when it already gives tenths;
// otherwise a standard tone or the user value.
struct CtcssChoice {
    int index = 0;
    std::optional<int> user;  // tenths, when the user value is needed
};

std::optional<CtcssChoice> ChooseCtcss(int tenths, std::int16_t storedIndex, std::int16_t storedUser) {
    if (storedIndex >= 0 && storedIndex <= kUserCTCSSIndex &&
        ParseToneTenths(CTCSSText(storedIndex, storedUser)) == tenths) {
        CtcssChoice keep{storedIndex, std::nullopt};
        if (storedIndex == kUserCTCSSIndex) keep.user = storedUser;
        return keep;
    }
    if (const auto i = StandardToneIndex(tenths)) return CtcssChoice{*i, std::nullopt};
    if (tenths >= 500 && tenths <= 2600) return CtcssChoice{kUserCTCSSIndex, tenths};
    return std::nullopt;
}

void SetDcs(std::int16_t& field, int code, bool inverted) {
    field = static_cast<std::int16_t>(code + (inverted ? kDCSCount : 0));
}

// A decimal comma, the usual cause of a number that does not read.
std::string CommaHint(std::string_view cell) {
    return cell.find(',') == std::string_view::npos ? "" : " (a decimal comma: write a point)";
}

std::optional<RowError> ApplyTone(const RowReader& row, FreData& c, std::vector<std::string>& notes) {
    if (!row.Has(kTone)) return std::nullopt;
    std::string mode = Lower(row.Cell(kTone));
    // The radio has no reverse tone squelch: the nearest it can hold.
    if (mode == "tsql-r" || mode == "dtcs-r") {
        notes.push_back("Tone " + MessageQuote(row.Cell(kTone)) + " taken as " +
                        (mode == "tsql-r" ? "TSQL" : "DTCS") + " (no reverse tone squelch)");
        mode.resize(4);
    }
    std::string cross;
    int tx = ToneType::None, rx = ToneType::None;
    Column txCol = kRTone, rxCol = kCTone;  // where the tones come from
    if (mode.empty()) {
    } else if (mode == "tone") {
        tx = ToneType::CTCSS, txCol = kRTone;
    } else if (mode == "tsql") {
        tx = rx = ToneType::CTCSS, txCol = rxCol = kCTone;
    } else if (mode == "dtcs") {
        tx = rx = ToneType::DCS, txCol = rxCol = kDtcs;
    } else if (mode == "cross") {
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
        if (it == kCross.end()) return RowError{CsvRefusal::Tone, "unknown CrossMode " + MessageQuote(cross)};
        tx = it->second[0], rx = it->second[1];
        txCol = tx == ToneType::CTCSS ? kRTone : kDtcs;
        rxCol = rx == ToneType::CTCSS ? kCTone : (row.Has(kRxDtcs) ? kRxDtcs : kDtcs);
    } else {
        return RowError{CsvRefusal::Tone, "unknown Tone " + MessageQuote(row.Cell(kTone))};
    }

    std::string polarity = row.Cell(kPolarity);
    for (char& ch : polarity) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (polarity.empty()) polarity = "NN";
    if (polarity.size() != 2 || (polarity[0] != 'N' && polarity[0] != 'R') ||
        (polarity[1] != 'N' && polarity[1] != 'R'))
        return RowError{CsvRefusal::Tone,
                        "bad DtcsPolarity " + MessageQuote(polarity) + " (NN, NR, RN or RR expected)"};

    std::optional<CtcssChoice> txTone, rxTone;
    for (int dir = 0; dir < 2; ++dir) {
        const int type = dir == 0 ? tx : rx;
        const Column col = dir == 0 ? txCol : rxCol;
        if (type == ToneType::None) continue;
        const std::string cell = row.Cell(col);
        const std::string colName = kColumnNames[col];
        if (type == ToneType::CTCSS) {
            const auto tenths = ParseToneTenths(cell);
            const auto choice =
                tenths ? ChooseCtcss(*tenths, dir == 0 ? c.TxCTCSS : c.RxCTCSS, c.UserCTCSS) : std::nullopt;
            if (!choice)
                return RowError{CsvRefusal::Tone,
                                "unknown tone " + MessageQuote(cell) + " in " + colName + CommaHint(cell)};
            (dir == 0 ? txTone : rxTone) = choice;
        } else {
            const auto code = ParseDcsCode(cell);
            if (!code)
                return RowError{CsvRefusal::Tone,
                                "unknown DCS code " + MessageQuote(cell) + " in " + colName};
            const bool inverted = polarity[static_cast<std::size_t>(dir)] == 'R';
            std::int16_t& field = dir == 0 ? c.TxDCS : c.RxDCS;
            if (field % kDCSCount != *code || (field >= kDCSCount) != inverted || field < 0 ||
                field >= 2 * kDCSCount)
                SetDcs(field, *code, inverted);
        }
    }
    if (txTone && rxTone && txTone->user && rxTone->user && *txTone->user != *rxTone->user)
        return RowError{CsvRefusal::Tone, "two different user CTCSS tones; a channel has only one"};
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
        std::string s = FormatNumber(v, "0.00000");
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return "UHF " + mhz(limits[kBandUHF][range]) + "-" + mhz(limits[kBandUHF][range + 1]) + " MHz, VHF " +
           mhz(limits[kBandVHF][range]) + "-" + mhz(limits[kBandVHF][range + 1]) + " MHz";
}

// True when every column the row has reads as the export of c writes it: the
// row is the channel itself, even one no row could build (read from a radio
// outside the band set, a frequency that is not a number).
bool RowIsChannel(const RowReader& row, const FreData& c, bool withLocation) {
    const std::vector<std::string> cells = ChannelCsvCells(c);
    for (int col = withLocation ? kLocation : kLocation + 1; col < kColumnCount; ++col) {
        const auto column = static_cast<Column>(col);
        if (!row.Has(column)) continue;
        const std::string& exported = cells[static_cast<std::size_t>(col)];
        const bool same = column == kName ? TrimRight(row.RawCell(column)) == exported
                                          : row.Cell(column) == TrimBlanks(exported);
        if (!same) return false;
    }
    return true;
}

// Capitals; characters the display lacks are dropped; at most 6 remain.
std::string ShowableName(std::string_view raw, std::vector<std::string>& notes) {
    std::string name;
    bool dropped = false;
    for (const char raw_ch : raw) {
        const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(raw_ch)));
        if (std::isdigit(static_cast<unsigned char>(ch)) || (ch >= 'A' && ch <= 'Z') || ch == '-' ||
            ch == ' ')
            name += ch;
        else
            dropped = true;
    }
    name = TrimRight(name);
    const bool cut = name.size() > 6;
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
    const auto rx = ParseFreqUnits(freqText);
    if (!rx)
        return RowError{CsvRefusal::BadFrequency,
                        "bad frequency " + MessageQuote(freqText) + CommaHint(freqText)};
    const double rxMHz = MHzOf(*rx);
    int band = -1;
    for (int b = 0; b < 2 && band < 0; ++b)
        if (InRange(limits[b][kRxLow], limits[b][kRxHigh], rxMHz)) band = b;
    if (band < 0)
        return RowError{CsvRefusal::FrequencyOutOfBand, "frequency " + FreqUnitsText(*rx, 6) +
                                                            " MHz is out of band (" +
                                                            BandRanges(limits, kRxLow) + ")"};
    SetFreq(c.RxFreq, *rx);

    // Duplex and Offset
    if (row.Has(kDuplex)) {
        const std::string duplex = Lower(row.Cell(kDuplex));
        const std::string offsetText = row.Cell(kOffset);
        if (duplex.empty()) {
            c.ShiftDir = ShiftDir::None;
            c.TxInhibit = 0;
        } else if (duplex == "off") {
            c.TxInhibit = 1;
        } else if (duplex == "+" || duplex == "-" || duplex == "split") {
            const auto offset = ParseFreqUnits(offsetText);
            if (!offset)
                return RowError{CsvRefusal::BadOffset,
                                "bad offset " + MessageQuote(offsetText) + CommaHint(offsetText)};
            std::int64_t tx = *offset;
            if (duplex == "split") {
                const double txMHz = MHzOf(tx);
                if (!InRange(limits[kBandUHF][kTxLow], limits[kBandUHF][kTxHigh], txMHz) &&
                    !InRange(limits[kBandVHF][kTxLow], limits[kBandVHF][kTxHigh], txMHz))
                    return RowError{CsvRefusal::TransmitOutOfBand,
                                    "transmit frequency " + FreqUnitsText(tx, 6) + " MHz is out of band (" +
                                        BandRanges(limits, kTxLow) + ")"};
                c.ShiftDir = ShiftDir::Split;
            } else {
                if (*offset > 80 * 100000LL)
                    return RowError{CsvRefusal::BadOffset,
                                    "offset " + FreqUnitsText(*offset, 6) + " MHz is above 80 MHz"};
                tx = duplex == "+" ? *rx + *offset : *rx - *offset;
                if (tx < 0 || !InRange(limits[band][kTxLow], limits[band][kTxHigh], MHzOf(tx)))
                    return RowError{CsvRefusal::TransmitOutOfBand,
                                    "transmit frequency " + FreqUnitsText(std::max<std::int64_t>(tx, 0), 6) +
                                        " MHz is out of band (" + BandRanges(limits, kTxLow) + ")"};
                c.ShiftDir = duplex == "+" ? ShiftDir::Plus : ShiftDir::Minus;
            }
            SetFreq(c.TxFreq, duplex == "split" ? tx : *offset);
            c.TxInhibit = 0;
        } else {
            return RowError{CsvRefusal::Duplex, "unknown Duplex " + MessageQuote(row.Cell(kDuplex))};
        }
    }

    if (const auto e = ApplyTone(row, c, notes)) return e;

    if (row.Has(kName)) {
        const std::string raw = TrimRight(row.RawCell(kName));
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
            if (c.Bandwidth != Bandwidth::Middle && c.Bandwidth != Bandwidth::Wide)
                c.Bandwidth = Bandwidth::Wide;
        } else if (!mode.empty()) {
            return RowError{CsvRefusal::Mode,
                            "unknown Mode " + MessageQuote(row.Cell(kMode)) + " (NFM or FM expected)"};
        }
    }
    if (row.Has(kStep)) {
        const std::string step = row.Cell(kStep);
        if (!step.empty()) {
            const auto h = ParseScaled(step, 2);
            const auto it =
                h ? std::find(kStepHundredths.begin(), kStepHundredths.end(), *h) : kStepHundredths.end();
            if (it == kStepHundredths.end())
                return RowError{CsvRefusal::Step, "unknown TStep " + MessageQuote(step) + CommaHint(step)};
            c.StepIndex = static_cast<std::int16_t>(it - kStepHundredths.begin());
        }
    }
    if (row.Has(kSkip)) {
        const std::string skip = row.Cell(kSkip);
        if (skip.empty())
            c.ScanAdd = 1;
        else if (skip == "S" || skip == "s")
            c.ScanAdd = 0;
        else
            return RowError{CsvRefusal::Skip,
                            "unknown Skip " + MessageQuote(skip) + " (empty or S expected)"};
    }
    if (row.Has(kPower)) {
        const std::string power = Lower(row.Cell(kPower));
        if (power == "high" || power == "hi")
            c.TxPower = TxPower::High;
        else if (power == "middle" || power == "mid" || power == "med")
            c.TxPower = TxPower::Middle;
        else if (power == "low" || power == "lo")
            c.TxPower = TxPower::Low;
        else if (const auto level = PowerOfWatts(power))
            c.TxPower = static_cast<std::int16_t>(*level);
        else if (!power.empty())
            return RowError{CsvRefusal::Power, "unknown Power " + MessageQuote(row.Cell(kPower)) +
                                                   " (High, Middle, Low or watts expected)" +
                                                   CommaHint(power)};
    }
    c.Present = 1;
    return std::nullopt;
}

}  // namespace

CsvImport ImportChannelCsv(std::string_view csv, const DataFileRecords& target, CsvImportMode mode) {
    CsvImportOptions options;
    options.mode = mode;
    return ImportChannelCsv(csv, target, options);
}

std::string CsvRefusalText(CsvRefusal kind) {
    switch (kind) {
        case CsvRefusal::BadLocation:
            return "bad Location (1..200 expected)";
        case CsvRefusal::LocationTwice:
            return "Location used twice";
        case CsvRefusal::NoFreeLocation:
            return "no free memory location left";
        case CsvRefusal::NoRoom:
            return "no room left in the channel list";
        case CsvRefusal::BadFrequency:
            return "bad frequency";
        case CsvRefusal::FrequencyOutOfBand:
            return "frequency out of band";
        case CsvRefusal::BadOffset:
            return "bad offset";
        case CsvRefusal::TransmitOutOfBand:
            return "transmit frequency out of band";
        case CsvRefusal::Duplex:
            return "unknown Duplex";
        case CsvRefusal::Tone:
            return "unknown tone setting";
        case CsvRefusal::Mode:
            return "unknown Mode";
        case CsvRefusal::Step:
            return "unknown TStep";
        case CsvRefusal::Skip:
            return "unknown Skip";
        case CsvRefusal::Power:
            return "unknown Power";
        case CsvRefusal::None:
            break;
    }
    return "warning";
}

bool IsLocationRefusal(CsvRefusal kind) {
    return kind == CsvRefusal::BadLocation || kind == CsvRefusal::LocationTwice;
}

std::vector<CsvRefusalGroup> GroupRefusals(const std::vector<CsvProblem>& refused) {
    std::vector<CsvRefusalGroup> groups;
    for (const CsvProblem& p : refused) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&p](const CsvRefusalGroup& g) { return g.kind == p.kind; });
        if (it == groups.end()) it = groups.insert(groups.end(), CsvRefusalGroup{p.kind, 0, {}});
        ++it->count;
        if (it->firstLines.size() < 3) it->firstLines.push_back(p.line);
    }
    return groups;
}

int CsvImport::Count(CsvFate fate) const {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [fate](const CsvRowFate& r) { return r.fate == fate; }));
}

CsvImport ImportChannelCsv(std::string_view csv, const DataFileRecords& target,
                           const CsvImportOptions& options) {
    CsvImport result;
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
    CsvRow header = rows.front();
    for (std::size_t i = 0; i < header.cells.size(); ++i) {
        const std::string name = Lower(TrimBlanks(header.cells[i]));
        for (int c = 0; c < kColumnCount; ++c)
            if (name == Lower(kColumnNames[static_cast<std::size_t>(c)])) {
                if (index[static_cast<std::size_t>(c)] >= 0)
                    return fail(header.line, std::string("column ") +
                                                 kColumnNames[static_cast<std::size_t>(c)] + " given twice");
                index[static_cast<std::size_t>(c)] = static_cast<int>(i);
            }
    }
    std::size_t firstRow = 1;
    if (options.headingOptional && std::all_of(index.begin(), index.end(), [](int i) { return i < 0; })) {
        for (int c = 0; c < kColumnCount; ++c) index[static_cast<std::size_t>(c)] = c;
        header.cells.assign(kChannelCsvColumnCount, std::string());
        firstRow = 0;
    }
    for (const Column required : {kLocation, kFrequency})
        if (index[required] < 0 && !(required == kLocation && options.renumber))
            return fail(header.line, std::string("no column ") + kColumnNames[required] + " in the header");

    const BandLimitTable limits = ParseBandLimits(BandTextOf(target.BandIndex));
    const ChannelList old = ChannelListOf(target);
    // Locations a renumbered row may take: not held by another row, nor (when
    // merging) by a channel of the target that stays.
    std::set<int> taken;
    if (options.renumber && options.mode == CsvImportMode::Merge && !options.inPlaceOfOthers)
        for (int k = 0; k < old.UFreDataCount; ++k)
            taken.insert(old.UFreData[static_cast<std::size_t>(k)].ChannelNo);
    int next = std::max(options.start, 1);

    std::map<int, FreData> imported;  // by location
    std::map<int, int> firstLine;
    std::map<int, std::size_t> fateOf;  // location -> its row in result.rows
    for (std::size_t r = firstRow; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        const RowReader reader(index, row);
        CsvRowFate& fate = result.rows.emplace_back();
        fate.line = row.line;
        fate.name = TrimRight(reader.RawCell(kName));
        fate.frequency = reader.Cell(kFrequency);
        // Extra fields in a refused row: most likely a number split at a decimal comma.
        const auto refuse = [&](CsvRefusal kind, const std::string& reason) {
            std::string why = reason;
            if (firstRow > 0 && row.cells.size() > header.cells.size())
                why += " (" + std::to_string(row.cells.size()) + " fields, the header has " +
                       std::to_string(header.cells.size()) + ": an unquoted decimal comma? write a point)";
            fate.fate = CsvFate::Refused;
            fate.problem = {row.line, why, kind};
            result.refused.push_back(fate.problem);
        };
        int n = 0;
        if (options.renumber) {
            while (next <= kMemoryChannelCount && (taken.contains(next) || imported.contains(next))) ++next;
            if (next > kMemoryChannelCount) {
                refuse(CsvRefusal::NoFreeLocation, "no free memory location left");
                continue;
            }
            n = next;
        } else {
            const std::string locationText = reader.Cell(kLocation);
            const auto location = ParseScaled(locationText, 0);
            if (!location || *location < 1 || *location > kMemoryChannelCount) {
                refuse(CsvRefusal::BadLocation,
                       "bad Location " + MessageQuote(locationText) + " (1..200 expected)");
                continue;
            }
            n = static_cast<int>(*location);
            if (const auto it = firstLine.find(n); it != firstLine.end()) {
                refuse(CsvRefusal::LocationTwice, "Location " + std::to_string(n) +
                                                      " used twice (first on line " +
                                                      std::to_string(it->second) + ")");
                continue;
            }
            firstLine[n] = row.line;
        }
        fate.location = n;
        const int at = FindChannelIndex(old, n);
        FreData c = at >= 0 ? old.UFreData[static_cast<std::size_t>(at)] : DefaultChannelRecord(n);
        std::vector<std::string> notes;
        const bool unchanged = at >= 0 && c.Present == 1 && RowIsChannel(reader, c, !options.renumber);
        if (const auto e = unchanged ? std::nullopt : ApplyRow(reader, limits, c, notes)) {
            refuse(e->kind, e->reason);
            continue;
        }
        for (const std::string& note : notes) result.warnings.push_back({row.line, note});
        if (at < 0) {
            fate.fate = CsvFate::Added;
        } else if (c == old.UFreData[static_cast<std::size_t>(at)]) {
            fate.fate = CsvFate::Unchanged;
        } else {
            fate.fate = CsvFate::Replaces;
            const auto before = ChannelCsvCells(old.UFreData[static_cast<std::size_t>(at)]);
            const auto after = ChannelCsvCells(c);
            for (int col = kLocation + 1; col < kColumnCount; ++col)
                if (before[static_cast<std::size_t>(col)] != after[static_cast<std::size_t>(col)])
                    fate.changes.push_back(kColumnNames[static_cast<std::size_t>(col)]);
        }
        imported[n] = c;
        firstLine[n] = row.line;
        fateOf[n] = result.rows.size() - 1;
    }
    result.channels = static_cast<int>(imported.size());

    ChannelList list;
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
    for (const auto& [n, c] : imported)
        if (!AddChannel(list, c)) {
            CsvRowFate& fate = result.rows[fateOf[n]];
            fate.fate = CsvFate::Refused;
            fate.problem = {firstLine[n], "no room left in the channel list", CsvRefusal::NoRoom};
            result.refused.push_back(fate.problem);
            --result.added, --result.channels;
        }

    std::sort(result.refused.begin(), result.refused.end(),
              [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });
    if (!result.refused.empty() && !options.renumber &&
        std::all_of(result.refused.begin(), result.refused.end(),
                    [](const CsvProblem& p) { return IsLocationRefusal(p.kind); })) {
        CsvImportOptions renumbered = options;
        renumbered.renumber = true;
        renumbered.start = 1;
        result.renumberPlacesAll = ImportChannelCsv(csv, target, renumbered).refused.empty();
    }
    if (!result.refused.empty()) {
        result.line = result.refused.front().line;
        result.error = result.refused.front().Text();
        if (!options.skipInvalid) return result;
    }
    DataFileRecords out = target;
    SetChannelList(out, list);
    result.records = out;
    return result;
}

namespace {

DataFileRecords RecordsOf(const RadioData& data) {
    Bytes buffer = EmptyDataFileBuffer();
    TakeSnapshot(data, buffer);
    return DecodeDataFile(buffer);
}

}  // namespace

CsvPaste PasteChannelCsv(RadioData& data, int from, std::string_view csv) {
    CsvPaste paste;
    CsvImportOptions options;
    options.skipInvalid = true;
    options.renumber = true;
    options.inPlaceOfOthers = true;
    options.start = from;
    options.headingOptional = true;
    const CsvImport im = ImportChannelCsv(csv, RecordsOf(data), options);
    const bool heading = !im.rows.empty() && im.rows.front().line > 1;
    paste.recognised = heading || im.Count(CsvFate::Refused) < static_cast<int>(im.rows.size());
    if (!paste.recognised || !im.records) return paste;
    for (const CsvRowFate& row : im.rows)
        if (row.fate == CsvFate::Added || row.fate == CsvFate::Replaces)
            paste.changed.push_back(row.location);
    std::sort(paste.changed.begin(), paste.changed.end());
    paste.refused = im.refused;
    ApplySnapshot(EncodeDataFile(*im.records), data);
    return paste;
}

std::string ChannelCsvOf(const RadioData& data, const std::vector<int>& channels) {
    DataFileRecords records = RecordsOf(data);
    ChannelList list;
    for (int n : channels) {
        const int at = FindChannelIndex(data.channels, n);
        if (at >= 0 && data.channels.UFreData[static_cast<std::size_t>(at)].Present == 1)
            AddChannel(list, data.channels.UFreData[static_cast<std::size_t>(at)]);
    }
    SetChannelList(records, list);
    return ExportChannelCsv(records).text;
}

}  // namespace zephil
