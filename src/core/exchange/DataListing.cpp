// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/DataListing.h"

#include <algorithm>
#include <charconv>

#include "datafile/DataFileRecords.h"
#include "exchange/ChannelValues.h"
#include "exchange/RecordText.h"
#include "image/ChannelTexts.h"
#include "image/Formats.h"
#include "image/Identity.h"

namespace zephil {

namespace {

// lines is a reference, so nested Flatten objects append to the same vector. prefix is empty at
// the top and "Parent." inside a nested record.
struct Flatten {
    std::vector<FieldLine>& lines;
    std::string prefix;

    template <class T>
    void operator()(const char* name, const T& field) {
        Add(prefix + name, field);
    }

    // Numbers become decimal text and texts go through TextDisplay. An array of numbers becomes
    // one line such as "2, 3, 4, 5". Any other array expands into "path[i]" entries, and a record
    // recurses with "path." as the prefix.
    template <class T>
    void Add(const std::string& path, const T& field) {
        VisitByKind(
            field,
            [&](auto number) {
                lines.push_back({path, std::to_string(number)});
            },
            [&](const auto& text) {
                lines.push_back({path, TextDisplay(std::string_view(text.data(), text.size()))});
            },
            [&](const auto& array) {
                // The choice is made at compile time from the element type, so only the branch
                // that fits the array is instantiated.
                if constexpr (kIsNumberField<typename std::remove_cvref_t<decltype(array)>::value_type>) {
                    std::string joined;
                    for (std::size_t i = 0; i < array.size(); ++i)
                        joined += (i ? ", " : "") + std::to_string(array[i]);
                    lines.push_back({path, joined});
                } else {
                    for (std::size_t i = 0; i < array.size(); ++i)
                        Add(path + "[" + std::to_string(i) + "]", array[i]);
                }
            },
            [&](const auto& record) {
                Flatten sub{lines, path + "."};
                Fields(sub, record);
            });
    }
};

// Flattens one record's fields in the order Fields visits them, with paths relative to the record
// itself.
template <class R>
std::vector<FieldLine> FlattenRecord(const R& record) {
    std::vector<FieldLine> lines;
    Flatten f{lines, {}};
    Fields(f, record);
    return lines;
}

// Columns of left-aligned cells separated by two blanks.
std::string Table(const std::vector<std::vector<std::string>>& rows, const std::string& indent) {
    // Each column's width is its longest cell over all rows. Rows may have different lengths, so
    // the width vector grows to the widest row.
    std::vector<std::size_t> width;
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (width.size() <= c) width.push_back(0);
            width[c] = std::max(width[c], row[c].size());
        }
    std::string out;
    for (const auto& row : rows) {
        std::string line = indent;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            // Padding goes only between cells: the width plus two blanks. With widths {2, 5}, the
            // row {"1", "abc"} becomes "1   abc". Trailing blanks are stripped afterwards.
            if (c + 1 < row.size()) line.append(width[c] - row[c].size() + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

// "List[12].Name" -> ("List", 12, "Name"); false when the path is not an
// element field of a list of flat records.
bool SplitElementPath(const std::string& path, std::string& list, std::size_t& index, std::string& field) {
    // Take "Codes[3].Code". The last dot is at index 8 and follows ']'. field becomes "Code" and
    // the '[' before the dot is at index 5. The digits are substr(6, 1), "3", and list becomes
    // "Codes". A path with no dot, or one whose last dot does not follow ']', is refused.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0 || path[dot - 1] != ']') return false;
    field = path.substr(dot + 1);
    // A field holding '[' means a nested list inside the element, such as "A[1].B[2]". Those lines
    // stay plain rather than being made into a table.
    if (field.find('[') != std::string::npos) return false;
    const std::size_t open = path.rfind('[', dot);
    if (open == std::string::npos) return false;
    const std::string number = path.substr(open + 1, dot - 1 - open - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
    // For "[2].Name", as FlattenHeader produces for a header array, list is the empty string and
    // index is 2.
    list = path.substr(0, open);
    index = std::stoul(number);
    return true;
}

// Field lines, with runs of list elements as tables.
std::string ListFields(const std::vector<FieldLine>& lines, const std::string& indent) {
    // Lines outside any list are written as "path = value". Each unbroken run of element lines of
    // one list becomes a table with one row per element. The columns are taken from the first
    // element's fields.
    std::string out;
    std::size_t i = 0;
    while (i < lines.size()) {
        std::string list, field;
        std::size_t index = 0;
        if (!SplitElementPath(lines[i].path, list, index, field)) {
            out += indent + lines[i].path + " = " + lines[i].value + "\n";
            ++i;
            continue;
        }
        // Collect the run of this list.
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> rows;
        // Starting from the largest size_t means the first element's index always opens a row,
        // including index 0.
        std::size_t current = static_cast<std::size_t>(-1);
        std::size_t j = i;
        for (; j < lines.size(); ++j) {
            std::string l, f;
            std::size_t k = 0;
            // The run ends at the first line that is not an element field of this same list. A
            // later run of the same list starts a new table.
            if (!SplitElementPath(lines[j].path, l, k, f) || l != list) break;
            if (k != current) {
                current = k;
                rows.push_back({std::to_string(k)});
            }
            // Only the first row adds column names. Later rows just append their values in line
            // order, which lines up because every element has the same field layout.
            if (rows.size() == 1) columns.push_back(f);
            rows.back().push_back(lines[j].value);
        }
        std::vector<std::vector<std::string>> table;
        std::vector<std::string> head{"#"};
        head.insert(head.end(), columns.begin(), columns.end());
        table.push_back(head);
        table.insert(table.end(), rows.begin(), rows.end());
        // A list with no name, the "[i]" paths from FlattenHeader, is headed "entries".
        out += indent + (list.empty() ? std::string("entries") : list) + ":\n" + Table(table, indent + "  ");
        i = j;
    }
    return out;
}

std::string Flag(int v) {
    // Zero shows as an empty cell and 1 as "yes". Any other value shows its number, so an unusual
    // stored value stays visible.
    return v == 0 ? "" : v == 1 ? "yes" : std::to_string(v);
}

std::string Megahertz(double value) {
    // to_chars without a format gives the shortest text that reads back exactly, so 136.0 prints
    // "136" and 400.5 prints "400.5". On failure the result is empty.
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, ec == std::errc() ? end : buf);
}

std::string DCSCell(int value) {
    return ToneDisplay(2, 0, value, 0);
}
std::string CTCSSCell(int index, int user) {
    return ToneDisplay(1, index, 0, user);
}

// The channel fields the table shows decoded or under a shorter heading.
// Every other field shows its stored value under its own name: the columns
// follow the field table, so a new field is never left out.
struct ChannelColumn {
    std::string_view field;
    const char* heading;
    std::string (*cell)(const FreData&);
};
const ChannelColumn kChannelColumns[] = {
    {"ChannelNo", "Ch", [](const FreData& c) { return ChannelRowLabel(c.ChannelNo); }},
    {"Present", "Present", [](const FreData& c) { return Flag(c.Present); }},
    {"ScanAdd", "Scan",
     [](const FreData& c) {
         // Unlike Flag, ScanAdd shows 0 as "no", not as a blank. Other values still show their
         // number.
         return c.ScanAdd == 1   ? std::string("yes")
                : c.ScanAdd == 0 ? std::string("no")
                                 : std::to_string(c.ScanAdd);
     }},
    {"ShiftDir", "Shift", [](const FreData& c) { return ShiftDisplay(c.ShiftDir); }},
    {"StepIndex", "Step", [](const FreData& c) { return StepDisplay(c.StepIndex); }},
    {"TxPower", "Power", [](const FreData& c) { return PowerDisplay(c.TxPower); }},
    {"TalkAround", "TalkAround", [](const FreData& c) { return Flag(c.TalkAround); }},
    {"TxInhibit", "TxInhibit", [](const FreData& c) { return Flag(c.TxInhibit); }},
    {"Reverse", "Reverse", [](const FreData& c) { return Flag(c.Reverse); }},
    {"Bandwidth", "BW", [](const FreData& c) { return BandwidthDisplay(c.Bandwidth); }},
    {"TxToneType", "TxTone",
     [](const FreData& c) { return ToneDisplay(c.TxToneType, c.TxCTCSS, c.TxDCS, c.UserCTCSS); }},
    {"RxToneType", "RxTone",
     [](const FreData& c) { return ToneDisplay(c.RxToneType, c.RxCTCSS, c.RxDCS, c.UserCTCSS); }},
    {"TxCTCSS", "TxCTCSS", [](const FreData& c) { return CTCSSCell(c.TxCTCSS, c.UserCTCSS); }},
    {"RxCTCSS", "RxCTCSS", [](const FreData& c) { return CTCSSCell(c.RxCTCSS, c.UserCTCSS); }},
    {"TxDCS", "TxDCS", [](const FreData& c) { return DCSCell(c.TxDCS); }},
    {"RxDCS", "RxDCS", [](const FreData& c) { return DCSCell(c.RxDCS); }},
    {"FiveTonePTTID", "5TonePTTID", [](const FreData& c) { return std::to_string(c.FiveTonePTTID); }},
    {"SquelchMode", "Squelch", [](const FreData& c) { return std::to_string(c.SquelchMode); }},
    {"OptSignal", "Signal", [](const FreData& c) { return std::to_string(c.OptSignal); }},
    {"TwoToneCode", "2Tone", [](const FreData& c) { return std::to_string(c.TwoToneCode); }},
    {"FiveToneID", "5ToneID", [](const FreData& c) { return std::to_string(c.FiveToneID); }},
    {"UserCTCSS", "UserCTCSS", [](const FreData& c) { return CTCSSCell(kUserCTCSSIndex, c.UserCTCSS); }},
    {"Scrambler", "Scrambler", [](const FreData& c) { return Flag(c.Scrambler); }},
};

// A linear search by field name. It returns nullptr for any field that shows its flattened value
// under its own name.
const ChannelColumn* FindChannelColumn(std::string_view field) {
    for (const ChannelColumn& c : kChannelColumns)
        if (c.field == field) return &c;
    return nullptr;
}

// The reserved words are no column: a channel whose words are not all zero
// gets a line of its own below the table.
constexpr std::string_view kReservedField = "reserved";

}  // namespace

std::string ChannelColumnHeading(std::string_view field) {
    const ChannelColumn* c = FindChannelColumn(field);
    return c ? c->heading : std::string(field);
}

// Only RxFreq and TxFreq are rewritten, through FreqFieldDisplay. Every other line keeps what
// Flatten made of it.
std::vector<FieldLine> FlattenChannel(const FreData& record) {
    std::vector<FieldLine> lines = FlattenRecord(record);
    for (FieldLine& l : lines) {
        if (l.path == "RxFreq") l.value = FreqFieldDisplay(record.RxFreq);
        if (l.path == "TxFreq") l.value = FreqFieldDisplay(record.TxFreq);
    }
    return lines;
}

// The header's own numbers and texts make the section "header"; each record
// or list of the header makes a section of its own.
std::vector<HeaderSection> FlattenHeader(const DataFileRecords& records) {
    // Header numbers and texts all go into the first section, "header". Each array or record field
    // gets a section named after its field. Array elements are given paths starting "[i]", so
    // ListFields turns them into a table headed "entries".
    std::vector<HeaderSection> sections{{"header", {}}};
    const auto each = [&sections](const char* name, const auto& field) {
        // sections.front() is looked up on each call. A reference taken earlier could go stale
        // when push_back below reallocates the vector.
        const auto plain = [&](const auto&) { Flatten{sections.front().fields, {}}(name, field); };
        std::vector<FieldLine> lines;
        Flatten f{lines, {}};
        VisitByKind(
            field, plain, plain,
            [&](const auto& array) {
                for (std::size_t i = 0; i < array.size(); ++i) f.Add("[" + std::to_string(i) + "]", array[i]);
                sections.push_back({name, std::move(lines)});
            },
            [&](const auto& record) {
                Fields(f, record);
                sections.push_back({name, std::move(lines)});
            });
    };
    // HeaderFields calls each once per header field, in file order, so sections come out in file
    // order.
    HeaderFields(each, records);
    return sections;
}

// An index outside 0..kBandSetCount-1 gives only "band set N". Otherwise the UHF receive range is
// shown, then the VHF one, each followed by a transmit range only when it differs from the receive
// range.
std::string BandSetName(int index) {
    std::string name = "band set " + std::to_string(index);
    if (index < 0 || index >= kBandSetCount) return name;
    const BandLimitTable limits = ParseBandLimits(BandTextOf(index));
    std::string ranges;
    for (const auto& [band, label] : {std::pair{kBandUHF, "UHF"}, std::pair{kBandVHF, "VHF"}}) {
        const auto& l = limits[static_cast<std::size_t>(band)];
        ranges += std::string(ranges.empty() ? "" : ", ") + label + " " + Megahertz(l[kRxLow]) + "-" +
                  Megahertz(l[kRxHigh]) + " MHz";
        if (l[kTxLow] != l[kRxLow] || l[kTxHigh] != l[kRxHigh])
            ranges += " (transmit " + Megahertz(l[kTxLow]) + "-" + Megahertz(l[kTxHigh]) + " MHz)";
    }
    return name + " (" + BandLabelOf(index) + ": " + ranges + ")";
}

// The first three lines print the header's identity fields as stored, including an out-of-range
// UFreDataCount. This is why the "header" section is skipped further down.
std::string ShowDataFile(const DataFileRecords& r) {
    std::string out;
    out += "Model " + TextDisplay(r.Model.str()) + ", version " + TextDisplay(r.Version.str()) + "\n";
    out += "Band: " + BandSetName(r.BandIndex) + "\n";
    out += "Channels: " + std::to_string(r.UFreDataCount) +
           ", reserved header integer: " + std::to_string(r.ReservedHeader) + "\n\n";

    // Every field of each channel, one column each, in the order of the field
    // table (UserCTCSS shows in the CTCSS cells that use it and in its own
    // column).
    std::vector<std::vector<std::string>> rows(1);
    // The heading row is built from a default record, so the columns exist even when no channel is
    // in use. It follows FlattenChannel's order with reserved left out.
    for (const FieldLine& l : FlattenChannel(FreData{}))
        if (l.path != kReservedField) rows[0].push_back(ChannelColumnHeading(l.path));
    // The clamp keeps the rows within the array: a count of -2 gives a table of headings only, and
    // 250 gives 203 rows.
    const int count = std::clamp<int>(r.UFreDataCount, 0, kChannelListSize);
    std::string reservedLines;
    for (int k = 0; k < count; ++k) {
        const FreData& c = r.Records[static_cast<std::size_t>(k)];
        std::vector<std::string>& row = rows.emplace_back();
        for (const FieldLine& l : FlattenChannel(c)) {
            // The reserved words get no column. They get a line below the table, and only for a
            // channel where at least one word is nonzero.
            if (l.path == kReservedField) {
                if (std::any_of(c.reserved.begin(), c.reserved.end(), [](std::int16_t v) { return v != 0; }))
                    reservedLines +=
                        "  channel " + ChannelRowLabel(c.ChannelNo) + " reserved = " + l.value + "\n";
                continue;
            }
            const ChannelColumn* column = FindChannelColumn(l.path);
            // Fields listed in kChannelColumns are decoded by their cell function. Any other field
            // shows its flattened value, which for RxFreq and TxFreq is already in MHz.
            row.push_back(column ? column->cell(c) : l.value);
        }
    }
    out += "[Channels]\n";
    out += Table(rows, "  ");
    out += reservedLines;

    for (const HeaderSection& s : FlattenHeader(r)) {
        if (s.name == "header") continue;
        out += "\n[" + s.name + "]\n";
        out += ListFields(s.fields, "  ");
    }
    return out;
}

}  // namespace zephil
