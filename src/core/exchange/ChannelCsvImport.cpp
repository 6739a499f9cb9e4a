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

// The first kColumnCount columns of kChannelCsvColumns, in the same order. ColumnName and the
// export's cells are indexed by these values, and the static_assert ties the count to
// kChannelCsvReadColumns.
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
static_assert(kColumnCount == kChannelCsvReadColumns);

const char* ColumnName(int c) {
    return kChannelCsvColumns[static_cast<std::size_t>(c)].name;
}

struct RowError {
    CsvRefusal kind;
    std::string reason;
};

// Maps a Column to the cell the heading put it in, or -1 when the file lacks it. It holds
// references, so it must not outlive the index array or the row.
class RowReader {
public:
    RowReader(const std::array<int, kColumnCount>& index, const CsvRow& row) : index_(index), row_(row) {}
    bool Has(Column c) const { return index_[c] >= 0; }
    std::string Cell(Column c) const { return TrimBlanks(RawCell(c)); }
    // Names may begin with a blank.
    std::string RawCell(Column c) const {
        const int i = index_[c];
        // A row shorter than the heading reads its missing cells as empty, the same as an empty
        // field.
        if (i < 0 || i >= static_cast<int>(row_.cells.size())) return {};
        return row_.cells[static_cast<std::size_t>(i)];
    }

private:
    const std::array<int, kColumnCount>& index_;
    const CsvRow& row_;
};

// The field is rewritten only when its value differs. Stored digits that already read as units
// keep their form. Stored text that is not a number reads as empty and is always replaced.
void SetFreq(FixedText<9>& field, std::int64_t units) {
    if (FreqUnitsOf(field.str()) != units) field = FreqDigitsOf(units);
}

// One direction's CTCSS: keeps the stored index when it already gives tenths;
// otherwise a standard tone or the user value.
struct CtcssChoice {
    int index = 0;
    std::optional<int> user;  // tenths, when the user value is needed
};

// The stored index is tried first, so a stored user tone that equals a standard tone stays the
// user tone. Otherwise the standard table decides. A value outside it from 500 to 2600 tenths
// (50.0..260.0 Hz) becomes the user tone, and anything else is refused.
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

// An inverted code is stored kDCSCount above its normal code, and the export reads it back the
// same way.
void SetDcs(std::int16_t& field, int code, bool inverted) {
    field = static_cast<std::int16_t>(code + (inverted ? kDCSCount : 0));
}

// A decimal comma, the usual cause of a number that does not read.
std::string CommaHint(std::string_view cell) {
    return cell.find(',') == std::string_view::npos ? "" : " (a decimal comma: write a point)";
}

// Without a Tone column the channel keeps its tone fields. Otherwise both types are set from the
// mode, even when the mode is empty (None both ways).
std::optional<RowError> ApplyTone(const RowReader& row, FreData& c, std::vector<std::string>& notes) {
    if (!row.Has(kTone)) return std::nullopt;
    std::string mode = Lower(row.Cell(kTone));
    // The radio has no reverse tone squelch: the nearest it can hold.
    if (mode == "tsql-r" || mode == "dtcs-r") {
        notes.push_back("Tone " + MessageQuote(row.Cell(kTone)) + " taken as " +
                        (mode == "tsql-r" ? "TSQL" : "DTCS") + " (no reverse tone squelch)");
        // Cuts "tsql-r" to "tsql" and "dtcs-r" to "dtcs", so the branches below handle them as the
        // plain modes.
        mode.resize(4);
    }
    std::string cross;
    int tx = ToneType::None, rx = ToneType::None;
    Column txCol = kRTone, rxCol = kCTone;  // where the tones come from
    if (mode.empty()) {
    } else if (mode == "tone") {
        tx = ToneType::CTCSS, txCol = kRTone;
    } else if (mode == "tsql") {
        // TSQL reads both directions from cToneFreq; rToneFreq is not read in this mode.
        tx = rx = ToneType::CTCSS, txCol = rxCol = kCTone;
    } else if (mode == "dtcs") {
        tx = rx = ToneType::DCS, txCol = rxCol = kDtcs;
    } else if (mode == "cross") {
        cross = row.Has(kCross) ? row.Cell(kCross) : "Tone->Tone";
        // Besides the modes the export writes, this also takes "Tone->", CTCSS on transmit only.
        // The export writes that combination as the Tone mode instead.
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
        // A DCS receive code comes from RxDtcsCode when the file has that column, and otherwise
        // falls back to DtcsCode.
        rxCol = rx == ToneType::CTCSS ? kCTone : (row.Has(kRxDtcs) ? kRxDtcs : kDtcs);
    } else {
        return RowError{CsvRefusal::Tone, "unknown Tone " + MessageQuote(row.Cell(kTone))};
    }

    std::string polarity = row.Cell(kPolarity);
    for (char& ch : polarity) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // An absent or empty polarity reads as "NN". A malformed one refuses the row even when no
    // direction uses DCS.
    if (polarity.empty()) polarity = "NN";
    if (polarity.size() != 2 || (polarity[0] != 'N' && polarity[0] != 'R') ||
        (polarity[1] != 'N' && polarity[1] != 'R'))
        return RowError{CsvRefusal::Tone,
                        "bad DtcsPolarity " + MessageQuote(polarity) + " (NN, NR, RN or RR expected)"};

    std::optional<CtcssChoice> txTone, rxTone;
    // Direction 0 is transmit and direction 1 is receive. The same number also picks the polarity
    // letter, so "NR" inverts only the receive code.
    for (int dir = 0; dir < 2; ++dir) {
        const int type = dir == 0 ? tx : rx;
        const Column col = dir == 0 ? txCol : rxCol;
        if (type == ToneType::None) continue;
        const std::string cell = row.Cell(col);
        const std::string colName = ColumnName(col);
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
            // The field is kept when it already holds this code and polarity within
            // 0..2*kDCSCount-1, so an equal value keeps its stored form.
            if (field % kDCSCount != *code || (field >= kDCSCount) != inverted || field < 0 ||
                field >= 2 * kDCSCount)
                SetDcs(field, *code, inverted);
        }
    }
    // A channel has a single UserCTCSS field. Two user tones are allowed only when they are the
    // same value.
    if (txTone && rxTone && txTone->user && rxTone->user && *txTone->user != *rxTone->user)
        return RowError{CsvRefusal::Tone, "two different user CTCSS tones; a channel has only one"};
    // The tone types and CTCSS fields are written only after every check above has passed.
    c.TxToneType = static_cast<std::int16_t>(tx);
    c.RxToneType = static_cast<std::int16_t>(rx);
    for (const auto* choice : {&txTone, &rxTone}) {
        if (!*choice) continue;
        ((choice == &txTone) ? c.TxCTCSS : c.RxCTCSS) = static_cast<std::int16_t>((*choice)->index);
        if ((*choice)->user) c.UserCTCSS = static_cast<std::int16_t>(*(*choice)->user);
    }
    return std::nullopt;
}

// The row's cells as RowIsWritten compares them: each column the row has,
// trimmed as the import reads it, "\x1e" for one it lacks, each followed by
// "\x1f"; the Location first.
std::string WrittenForm(const RowReader& row) {
    std::string out;
    for (int col = kLocation; col < kColumnCount; ++col) {
        const auto column = static_cast<Column>(col);
        if (!row.Has(column))
            out += '\x1e';
        else
            out += column == kName ? TrimRight(row.RawCell(column)) : row.Cell(column);
        out += '\x1f';
    }
    return out;
}

// True when every column of the written form reads as the export of c writes
// it: the row is the channel itself, even one no row could build (read from a
// radio outside the band set, a frequency that is not a number).
bool RowIsWritten(std::string_view written, const FreData& c, bool withLocation) {
    // The row's cells are compared in column order with the export of c. A lacking column, or
    // Location when withLocation is false (the row is placed elsewhere), matches anything.
    const std::vector<std::string> cells = ChannelCsvCells(c);
    std::size_t at = 0;
    for (int col = kLocation; col < kColumnCount; ++col) {
        const std::size_t end = written.find('\x1f', at);
        if (end == std::string_view::npos) return false;
        const std::string_view cell = written.substr(at, end - at);
        at = end + 1;
        if (cell == "\x1e" || (col == kLocation && !withLocation)) continue;
        const std::string& exported = cells[static_cast<std::size_t>(col)];
        // The exported name is compared untrimmed, matching WrittenForm's right-trimmed name. A
        // name written with trailing blanks therefore does not match.
        if (cell != (col == kName ? exported : TrimBlanks(exported))) return false;
    }
    return true;
}

// Capitals; characters the display lacks are dropped; at most 6 remain.
std::string ShowableName(std::string_view raw, std::vector<std::string>& notes) {
    std::string name;
    bool dropped = false;
    // For example, "abc_de-fgh" drops "_" and becomes "ABCDE-FGH". That is cut to "ABCDE-", and
    // one note names both changes.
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

// The row's columns on c. The band set is the placement's check.
std::optional<RowError> ApplyRow(const RowReader& row, FreData& c, std::vector<std::string>& notes) {
    // Frequency
    const std::string freqText = row.Cell(kFrequency);
    const auto rx = ParseFreqUnits(freqText);
    if (!rx)
        return RowError{CsvRefusal::BadFrequency,
                        "bad frequency " + MessageQuote(freqText) + CommaHint(freqText)};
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
                c.ShiftDir = ShiftDir::Split;
            } else {
                // Frequencies are in units of 10 Hz, so 80 MHz is 8,000,000 units.
                if (*offset > 80 * 100000LL)
                    return RowError{CsvRefusal::BadOffset,
                                    "offset " + FreqUnitsText(*offset, 6) + " MHz is above 80 MHz"};
                // For example, Frequency 145.600000 with "-" and Offset 0.600000 gives a transmit
                // frequency of 145.000000. Only a negative result is refused here; the band check
                // belongs to the placement.
                tx = duplex == "+" ? *rx + *offset : *rx - *offset;
                if (tx < 0)
                    return RowError{CsvRefusal::TransmitOutOfBand,
                                    "transmit frequency " + FreqUnitsText(0, 6) + " MHz is out of band"};
                c.ShiftDir = duplex == "+" ? ShiftDir::Plus : ShiftDir::Minus;
            }
            // As in the export, TxFreq keeps the offset for + and - and the transmit frequency for
            // split.
            SetFreq(c.TxFreq, duplex == "split" ? tx : *offset);
            c.TxInhibit = 0;
        } else {
            return RowError{CsvRefusal::Duplex, "unknown Duplex " + MessageQuote(row.Cell(kDuplex))};
        }
    }

    if (const auto e = ApplyTone(row, c, notes)) return e;

    if (row.Has(kName)) {
        const std::string raw = TrimRight(row.RawCell(kName));
        // A name equal to the stored one is left untouched, so a stored name that ShowableName
        // would change survives the round trip.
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
            // "FM" keeps a stored Middle or Wide and otherwise gives Wide; an empty Mode leaves
            // the bandwidth alone.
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
            // The step is read in hundredths, so "6.25" is 625, and its position in
            // kStepHundredths becomes StepIndex. An empty cell keeps the channel's step.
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
        // An empty Skip puts the channel in the scan list, unlike empty Mode, TStep and Power
        // cells, which leave the field alone.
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
    // Set only when every column has been read; a refused row returns earlier.
    c.Present = 1;
    return std::nullopt;
}

// Reads with up to six decimals, so "1" and "145.500000" count as numbers.
bool IsNumberCell(const std::string& cell) {
    return ParseScaled(cell, 6).has_value();
}

}  // namespace

// fail clears every candidate and returns a copy of out. next calls it on a bad quote, and the
// caller then returns out with that error.
CsvCandidates ReadChannelCsv(std::string_view csv, int bandSet, bool locationRequired, bool headingOptional) {
    CsvCandidates out;
    const auto fail = [&](int line, const std::string& reason) {
        out.candidates.clear();
        out.line = line;
        out.error = "line " + std::to_string(line) + ": " + reason;
        return out;
    };
    const std::string text = CsvTextAsUtf8(csv);
    CsvRowStream stream(text, DetectCsvSeparator(text));
    CsvRow row;
    const auto next = [&] {
        const CsvRowStream::Result r = stream.Next(row);
        if (r == CsvRowStream::Result::BadQuote) fail(stream.BadLine(), "a quoted field does not end");
        return r;
    };
    CsvRowStream::Result r = next();
    if (r == CsvRowStream::Result::BadQuote) return out;
    if (r == CsvRowStream::Result::End) return fail(1, "no header line");

    std::array<int, kColumnCount> index;
    index.fill(-1);
    const CsvRow header = row;
    int twice = -1;  // a column named twice
    for (std::size_t i = 0; i < header.cells.size(); ++i) {
        // Header names match case-insensitively after trimming. A name given twice keeps its last
        // position, and twice remembers the first column repeated.
        const std::string name = Lower(TrimBlanks(header.cells[i]));
        for (int c = 0; c < kColumnCount; ++c)
            if (name == Lower(ColumnName(c))) {
                if (index[static_cast<std::size_t>(c)] >= 0 && twice < 0) twice = c;
                index[static_cast<std::size_t>(c)] = static_cast<int>(i);
            }
    }
    out.heading = std::any_of(index.begin(), index.end(), [](int i) { return i >= 0; });
    // Text without a heading may hold a column name as a value ("Tone"): a
    // first row whose Location or Frequency cell is a number is a row.
    if (headingOptional && out.heading) {
        const auto cellAt = [&](int i) {
            return i >= 0 && i < static_cast<int>(header.cells.size())
                       ? TrimBlanks(header.cells[std::size_t(i)])
                       : std::string();
        };
        for (const Column c : {kLocation, kFrequency})
            if (IsNumberCell(cellAt(c)) || IsNumberCell(cellAt(index[c]))) out.heading = false;
    }
    // A repeated column matters only in a real heading; a data row that happens to repeat a column
    // name is not refused.
    if (out.heading && twice >= 0)
        return fail(header.line, std::string("column ") + ColumnName(twice) + " given twice");
    std::size_t headerCells = header.cells.size();
    bool pending = false;  // the first row is a row
    if (headingOptional && !out.heading) {
        // With no heading, the columns take the export's order and the first row is kept for the
        // loop to read as data.
        for (int c = 0; c < kColumnCount; ++c) index[static_cast<std::size_t>(c)] = c;
        headerCells = kChannelCsvColumnCount;
        pending = true;
    }
    // Frequency is always required. Location may be absent only when locationRequired is false, as
    // when renumbering.
    for (const Column required : {kLocation, kFrequency})
        if (index[required] < 0 && !(required == kLocation && !locationRequired))
            return fail(header.line, std::string("no column ") + ColumnName(required) + " in the header");
    // The written form is recorded only when every read column is present, since only then can a
    // row be compared with a channel's full export.
    const bool full = std::all_of(index.begin(), index.end(), [](int i) { return i >= 0; });
    // Every candidate starts from a copy of this channel, so a column the file lacks gives the new
    // channel's value.
    const FreData fresh = FreshChannel(0, bandSet);

    for (;;) {
        if (!pending) {
            r = next();
            if (r == CsvRowStream::Result::BadQuote) return out;
            if (r == CsvRowStream::Result::End) break;
        }
        pending = false;
        const RowReader reader(index, row);
        ChannelCandidate& c = out.candidates.emplace_back();
        c.line = row.line;
        c.name = TrimRight(reader.RawCell(kName));
        c.frequency = reader.Cell(kFrequency);
        // Extra fields in a refused row: most likely a number split at a decimal comma.
        if (out.heading && row.cells.size() > headerCells)
            c.refusalNote = " (" + std::to_string(row.cells.size()) + " fields, the header has " +
                            std::to_string(headerCells) + ": an unquoted decimal comma? write a point)";
        if (reader.Has(kLocation)) {
            const std::string locationText = reader.Cell(kLocation);
            // Location must be a whole number from 1 to kMemoryChannelCount. Anything else sets
            // location to -1 and keeps the text for the refusal. Without the column, location
            // stays unset.
            const auto location = ParseScaled(locationText, 0);
            if (location && *location >= 1 && *location <= kMemoryChannelCount) {
                c.location = static_cast<int>(*location);
            } else {
                c.location = -1;
                c.badLocation = locationText;
            }
        }
        c.channel = fresh;
        if (const auto e = ApplyRow(reader, c.channel, c.warnings)) {
            c.refusal = e->kind;
            c.reason = e->reason;
            // A refused row carries only its reason, without notes about values it no longer sets.
            c.warnings.clear();
        }
        if (full) c.written = WrittenForm(reader);
        if (reader.Has(kStep) && !reader.Cell(kStep).empty()) out.setsSteps = true;
    }
    // A candidate with no written form never matches a stored channel.
    out.writtenAs = [](const ChannelCandidate& c, const FreData& there, bool withLocation) {
        return !c.written.empty() && RowIsWritten(c.written, there, withLocation);
    };
    return out;
}

RadioData PlacementDataOf(const DataFileRecords& records) {
    RadioData data;
    // A band index out of range leaves the identity's default band set.
    if (records.BandIndex >= 0 && records.BandIndex < kBandSetCount)
        SelectBandSet(data.identity, records.BandIndex);
    data.channels = ChannelListOf(records);
    return data;
}

CsvImport ImportChannelCsv(std::string_view csv, RadioData& data, const CsvImportOptions& options) {
    CsvImport result;
    CsvCandidates read =
        ReadChannelCsv(csv, data.identity.BandIndex, !options.renumber, options.headingOptional);
    result.heading = read.heading;
    result.setsSteps = read.setsSteps;
    if (!read.error.empty()) {
        result.line = read.line;
        result.error = read.error;
        return result;
    }
    PlacementOptions placement = options;
    placement.writtenAs = read.writtenAs;
    // Only the Placement part of result is replaced; heading and setsSteps keep the reader's
    // values.
    static_cast<Placement&>(result) = PlaceChannels(data, read.candidates, placement);
    if (!result.refused.empty()) {
        result.line = result.refused.front().line;
        result.error = result.refused.front().Text();
    }
    return result;
}

CsvImport ImportChannelCsv(std::string_view csv, const DataFileRecords& target,
                           const CsvImportOptions& options) {
    RadioData data = PlacementDataOf(target);
    CsvImport result = ImportChannelCsv(csv, data, options);
    // data is a working copy; the target's records are copied and given the new list only when
    // something was placed.
    if (result.placed) {
        DataFileRecords out = target;
        SetChannelList(out, data.channels);
        result.records = std::move(out);
    }
    return result;
}

CsvImport ImportChannelCsv(std::string_view csv, const DataFileRecords& target, CsvImportMode mode) {
    CsvImportOptions options;
    options.mode = mode;
    return ImportChannelCsv(csv, target, options);
}

CsvPaste PasteChannelCsv(RadioData& data, int from, std::string_view csv) {
    CsvPaste paste;
    CsvImportOptions options;
    options.skipInvalid = true;
    options.renumber = true;
    options.inPlaceOfOthers = true;
    options.start = from;
    options.headingOptional = true;
    const CsvImport im = ImportChannelCsv(csv, data, options);
    // Text counts as a channel list when it has a heading or at least one row that is not refused.
    // Otherwise changed and refused stay empty.
    paste.recognised = im.heading || im.Count(CsvFate::Refused) < static_cast<int>(im.rows.size());
    if (!paste.recognised) return paste;
    paste.changed = im.changed;
    paste.refused = im.refused;
    return paste;
}

std::string ChannelCsvOf(const RadioData& data, const std::vector<int>& channels) {
    ChannelList list;
    for (int n : channels) {
        const int at = FindChannelIndex(data.channels, n);
        // Numbers with no channel, or with a channel not marked Present, are skipped.
        // ExportChannelCsv then sorts the rest and keeps memory channels only.
        if (at >= 0 && data.channels.UFreData[static_cast<std::size_t>(at)].Present == 1)
            AddChannel(list, data.channels.UFreData[static_cast<std::size_t>(at)]);
    }
    return ExportChannelCsv(list).text;
}

}  // namespace zephil
