// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/Directory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "exchange/ChannelCsv.h"
#include "exchange/ChannelCsvValues.h"
#include "exchange/ChannelValues.h"
#include "exchange/Json.h"
#include "text/FileIo.h"

namespace zephil {

namespace {

// The radio's CTCSS table in tenths of Hz, read once: a directory has
// thousands of tones to look up.
std::optional<int> ToneTableIndex(int tenths) {
    // Built on the first call only, since a static local is initialised once. Its positions match
    // CTCSSNames. A name that does not parse becomes -1, which no positive tenths value can match.
    static const std::vector<int> table = [] {
        std::vector<int> t;
        for (const std::string& name : CTCSSNames()) t.push_back(csv::ParseToneTenths(name).value_or(-1));
        return t;
    }();
    // Linear search; when a value occurs twice, the first index wins.
    const auto at = std::find(table.begin(), table.end(), tenths);
    if (at == table.end()) return std::nullopt;
    return static_cast<int>(at - table.begin());
}

// A tone in Hz as the radio's table index; the reason when it is none of them.
std::optional<int> ToneIndex(double hz, const char* field, std::string& reason) {
    // Rejects NaN, infinities, zero, negatives and 10000 Hz or more before converting to int.
    if (std::isfinite(hz) && hz > 0 && hz < 10000) {
        const int tenths = static_cast<int>(std::lround(hz * 10));
        // Only whole tenths pass. Example: 88.5 gives 885 with a difference near 0 and is looked
        // up. 88.55 rounds to 886, a difference of 0.5, and is rejected.
        if (std::fabs(hz * 10 - tenths) < 1e-6)
            if (const auto i = ToneTableIndex(tenths)) return *i;
    }
    // Covers both failures, a value that is not a whole tenth and a tenth that is not in the
    // table; the caller turns the reason into an unknown result.
    reason = std::string(field) + " " + DecimalText(hz, 1) + " Hz is not a CTCSS tone of the radio";
    return std::nullopt;
}

// Only known and reason are set; encode, decode and listed keep their defaults.
RepeaterTones Unknown(std::string reason) {
    RepeaterTones t;
    t.known = false;
    t.reason = std::move(reason);
    return t;
}

ChannelTone Ctcss(int index) {
    ChannelTone t;
    t.kind = ChannelTone::Kind::Ctcss;
    t.ctcssIndex = index;
    return t;
}

}  // namespace

// Both tones are checked against the table before the mode is looked at. So a bad ctcssRx makes
// the result unknown even in mode Tone, which does not use it.
RepeaterTones DirectoryTones(std::string_view toneMode, std::optional<double> ctcssTx,
                             std::optional<double> ctcssRx, bool crossTone) {
    // The mode is compared in lower case, so "TSQL" and "tsql" are the same.
    const std::string mode = csv::Lower(toneMode);
    std::string reason;
    std::optional<int> tx, rx;
    if (ctcssTx && !(tx = ToneIndex(*ctcssTx, "ctcssTx", reason))) return Unknown(reason);
    if (ctcssRx && !(rx = ToneIndex(*ctcssRx, "ctcssRx", reason))) return Unknown(reason);
    RepeaterTones t;
    // With no mode, the tones alone decide. No tones at all means nothing to program (listed
    // false). A receive tone without a transmit tone is unknown. A transmit tone alone only
    // encodes.
    if (mode.empty()) {
        if (!tx && !rx) {
            if (crossTone) return Unknown("cross tone without its tones");
            t.listed = false;
            return t;
        }
        if (!tx) return Unknown("receive tone without the access tone");
        t.encode = Ctcss(*tx);
        if (rx) t.decode = Ctcss(*rx);
        return t;
    }
    if (mode == "tone") {
        if (!tx) return Unknown("tone mode Tone without its tone");
        t.encode = Ctcss(*tx);
        return t;
    }
    // TSQL with two tones uses them as given. With one tone, that tone goes both ways, unless
    // cross tone is set. Example: only ctcssRx 100.0 gives encode and decode both on 100.0.
    if (mode == "tsql") {
        if (tx && rx) {
            t.encode = Ctcss(*tx);
            t.decode = Ctcss(*rx);
            return t;
        }
        if (!tx && !rx) return Unknown("TSQL without its tone");
        if (crossTone) return Unknown("cross tone with one tone only");
        t.encode = t.decode = Ctcss(tx ? *tx : *rx);
        return t;
    }
    // Always unknown: the record carries no DCS code to program.
    if (mode == "dtcs") return Unknown("DCS without its code");
    if (mode == "cross") {
        if (!tx || !rx) return Unknown("cross mode without its tones");
        t.encode = Ctcss(*tx);
        t.decode = Ctcss(*rx);
        return t;
    }
    // Any other mode, quoted as it came, before lowering.
    return Unknown("unknown tone mode " + MessageQuote(toneMode));
}

std::string ChannelToneText(const ChannelTone& tone) {
    switch (tone.kind) {
        case ChannelTone::Kind::None:
            return "";
        case ChannelTone::Kind::Ctcss:
            // The index is clamped into the table, so an out-of-range index gives the first or
            // last name.
            return CTCSSNames()[static_cast<std::size_t>(std::clamp(tone.ctcssIndex, 0, kCTCSSCount - 1))];
        case ChannelTone::Kind::Dcs:
            return DCSDisplay(tone.dcs);
    }
    return "";
}

std::string RepeaterTonesText(const RepeaterTones& tones) {
    // Unknown tones show as "? (reason)". A side without a tone shows "-", so a transmit tone
    // alone gives its name, " / " and "-".
    if (!tones.known) return "? (" + tones.reason + ")";
    auto one = [](const ChannelTone& t) {
        const std::string s = ChannelToneText(t);
        return s.empty() ? std::string("-") : s;
    };
    return one(tones.encode) + " / " + one(tones.decode);
}

std::string DirectoryProblem::Text() const {
    if (record == 0) return file + ": " + reason;
    return file + ", " + what + " " + std::to_string(record) + ": " + reason;
}

// ---- states --------------------------------------------------------------------------

namespace {

// 56 entries: the 50 states, the District of Columbia and five territories.
constexpr std::array<std::pair<const char*, const char*>, 56> kStates{{
    {"Alabama", "AL"},
    {"Alaska", "AK"},
    {"Arizona", "AZ"},
    {"Arkansas", "AR"},
    {"California", "CA"},
    {"Colorado", "CO"},
    {"Connecticut", "CT"},
    {"Delaware", "DE"},
    {"District of Columbia", "DC"},
    {"Florida", "FL"},
    {"Georgia", "GA"},
    {"Hawaii", "HI"},
    {"Idaho", "ID"},
    {"Illinois", "IL"},
    {"Indiana", "IN"},
    {"Iowa", "IA"},
    {"Kansas", "KS"},
    {"Kentucky", "KY"},
    {"Louisiana", "LA"},
    {"Maine", "ME"},
    {"Maryland", "MD"},
    {"Massachusetts", "MA"},
    {"Michigan", "MI"},
    {"Minnesota", "MN"},
    {"Mississippi", "MS"},
    {"Missouri", "MO"},
    {"Montana", "MT"},
    {"Nebraska", "NE"},
    {"Nevada", "NV"},
    {"New Hampshire", "NH"},
    {"New Jersey", "NJ"},
    {"New Mexico", "NM"},
    {"New York", "NY"},
    {"North Carolina", "NC"},
    {"North Dakota", "ND"},
    {"Ohio", "OH"},
    {"Oklahoma", "OK"},
    {"Oregon", "OR"},
    {"Pennsylvania", "PA"},
    {"Rhode Island", "RI"},
    {"South Carolina", "SC"},
    {"South Dakota", "SD"},
    {"Tennessee", "TN"},
    {"Texas", "TX"},
    {"Utah", "UT"},
    {"Vermont", "VT"},
    {"Virginia", "VA"},
    {"Washington", "WA"},
    {"West Virginia", "WV"},
    {"Wisconsin", "WI"},
    {"Wyoming", "WY"},
    {"Puerto Rico", "PR"},
    {"Guam", "GU"},
    {"U.S. Virgin Islands", "VI"},
    {"American Samoa", "AS"},
    {"Northern Mariana Islands", "MP"},
}};

}  // namespace

std::string StateCode(std::string_view state) {
    // Input is trimmed and lowered, then compared to both the lowered name and the lowered code:
    // "texas" and " tx " both give "TX". No match gives "".
    const std::string s = csv::Lower(TrimBlanks(state));
    for (const auto& [name, code] : kStates)
        if (s == csv::Lower(name) || s == csv::Lower(code)) return code;
    return "";
}

// ---- checks shared by the readers ------------------------------------------------

namespace {

// A text field: at most kDirectoryFieldLimit bytes of valid UTF-8 without
// control characters.
bool CheckText(std::string_view field, const std::string& value, std::string& reason) {
    // The limit is in bytes of the UTF-8 text, so a multi-byte character counts more than once.
    if (value.size() > kDirectoryFieldLimit) {
        reason = std::string(field) + " has " + std::to_string(value.size()) + " characters (at most " +
                 std::to_string(kDirectoryFieldLimit) + ")";
        return false;
    }
    if (!IsValidUtf8(value)) {
        reason = std::string(field) + " is not UTF-8 text";
        return false;
    }
    // Runs after the UTF-8 check. Only bytes below 0x20 and DEL count as control characters; bytes
    // of multi-byte characters are 0x80 or more and pass.
    for (const char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            reason = std::string(field) + " " + MessageQuote(value) + " holds a control character";
            return false;
        }
    return true;
}

// The rules every record meets, whichever file it came from.
bool CheckRepeater(const Repeater& r, std::string& reason) {
    // The checks stop at the first failing field, so reason names one field only.
    if (!CheckText("callsign", r.callsign, reason) || !CheckText("name", r.name, reason) ||
        !CheckText("nearestCity", r.city, reason) || !CheckText("county", r.county, reason) ||
        !CheckText("state", r.state, reason) || !CheckText("toneMode", r.toneMode, reason))
        return false;
    // Frequencies must lie strictly between 0 and 10000 MHz in internal units.
    constexpr std::int64_t kMax = 10000 * kUnitsPerMHz;
    if (r.rxUnits <= 0 || r.rxUnits >= kMax) {
        reason = "output frequency " + DecimalText(static_cast<double>(r.rxUnits) / kUnitsPerMHz, 6) +
                 " MHz is not a frequency";
        return false;
    }
    // The input frequency is skipped when transmit is off, where RepeaterOfList sets it to 0.
    if (!r.txOff && (r.txUnits <= 0 || r.txUnits >= kMax)) {
        reason = "input frequency " + DecimalText(static_cast<double>(r.txUnits) / kUnitsPerMHz, 6) +
                 " MHz is not a frequency";
        return false;
    }
    if (r.hasPosition) {
        // Written as a negated range so that NaN fails as well.
        if (!(r.position.lat >= -90 && r.position.lat <= 90)) {
            reason = "latitude " + DecimalText(r.position.lat, 4) + " is outside -90..90";
            return false;
        }
        if (!(r.position.lon >= -180 && r.position.lon <= 180)) {
            reason = "longitude " + DecimalText(r.position.lon, 4) + " is outside -180..180";
            return false;
        }
    }
    return true;
}

// "record 17 (W1ABC)" when the callsign is fit to print.
std::string WithCallsign(const std::string& reason, const std::string& callsign) {
    // Gives "W1ABC: reason"; the file and record number are added later by DirectoryProblem::Text.
    // The callsign is left out when it is empty or fails the text checks, so control characters or
    // bad UTF-8 never reach the message.
    std::string ignored;
    if (callsign.empty() || !CheckText("", callsign, ignored)) return reason;
    return callsign + ": " + reason;
}

std::optional<std::int64_t> UnitsOfMHz(double mhz) {
    // Rejects NaN, infinities, negatives and values above 1e6 before scaling. Zero passes here,
    // and both callers reject a result of 0.
    if (!std::isfinite(mhz) || mhz < 0 || mhz > 1e6) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(mhz * kUnitsPerMHz));
}

// A record that fails the common checks becomes a problem with its file and record number. An
// accepted one is counted on the last entry of dir.files, so the caller must have pushed the
// file's entry first, as ReadDirectoryText does.
void Add(Directory& dir, Repeater r, const std::string& name, const char* what) {
    std::string reason;
    if (!CheckRepeater(r, reason)) {
        dir.problems.push_back({name, r.record, what, WithCallsign(reason, r.callsign)});
        return;
    }
    // A known, listed tone set is marked not listed when the record has no name, no tone mode and
    // neither CTCSS value.
    if (r.tones.known && r.tones.listed && r.name.empty() && r.toneMode.empty() && !r.ctcssTx && !r.ctcssRx)
        r.tones.listed = false;
    // Counts go to dir.files.back(), the file being read.
    dir.files.back().records++;
    if (r.hasPosition) dir.files.back().hasPositions = true;
    dir.repeaters.push_back(std::move(r));
}

// ---- the directory's JSON files ------------------------------------------------------

// The records of a top-level array as separate texts, so that one broken
// record costs only itself; a truncated file keeps the records before the cut.
struct Piece {
    // Byte offsets of one record's text within the whole file, and the line it starts on, used in
    // parse messages.
    std::size_t begin = 0, end = 0;
    int line = 0;
};

// Scans the text by hand, tracking only strings and bracket depth, without parsing values. Returns
// true only when the array is closed and nothing but blanks follows it. Pieces found before a
// failure stay in pieces.
bool SplitArray(std::string_view t, std::vector<Piece>& pieces, std::string& error, int& errorRecord) {
    std::size_t i = 0;
    int line = 1;
    auto skip = [&] {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n')) {
            if (t[i] == '\n') ++line;
            ++i;
        }
    };
    skip();
    if (i >= t.size() || t[i] != '[') {
        error = "not a repeater list (a JSON array of records expected)";
        return false;
    }
    ++i;
    skip();
    // "[]" gives no pieces, and succeeds only if nothing but blanks follows.
    if (i < t.size() && t[i] == ']') {
        ++i;
        skip();
        if (i != t.size()) error = "text after the end of the list";
        return i == t.size();
    }
    while (true) {
        skip();
        Piece p{i, i, line};
        int depth = 0;
        bool inString = false;
        while (i < t.size()) {
            const char c = t[i];
            if (c == '\n') ++line;
            if (inString) {
                // A backslash skips the next character, so an escaped quote does not end the
                // string.
                if (c == '\\') {
                    ++i;
                } else if (c == '"') {
                    inString = false;
                }
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                // A closing bracket at depth 0 ends the record; when it is ']' it is the array's
                // own end.
                if (depth == 0) break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
            ++i;
        }
        p.end = i;
        // The text ended inside a record. That record is lost and its 1-based number is reported;
        // earlier pieces are kept. Example: a file cut inside the third record keeps two pieces
        // and reports record 3.
        if (i >= t.size()) {
            errorRecord = static_cast<int>(pieces.size()) + 1;
            error = "the file ends inside this record (truncated?)";
            return false;
        }
        pieces.push_back(p);
        // The piece is stored before this check, so the last record is kept even when junk follows
        // the ']'. Such junk is reported against the file (record 0).
        if (t[i] == ']') {
            ++i;
            skip();
            if (i != t.size()) {
                errorRecord = 0;
                error = "text after the end of the list (line " + std::to_string(line) + ")";
                return false;
            }
            return true;
        }
        // Steps over the separating comma; the next pass skips the blanks after it.
        ++i;  // ','
    }
}

// A member of the record: absent and null are the same.
const JsonValue* Member(const JsonValue& v, std::string_view key) {
    // A null member is treated as absent, so every field may be null.
    const JsonValue* m = v.find(key);
    return m && !m->isNull() ? m : nullptr;
}

// The Get helpers share one rule: an absent member leaves out unchanged and succeeds, and a member
// of the wrong type sets reason and fails.
bool GetNumber(const JsonValue& v, std::string_view key, std::optional<double>& out, std::string& reason) {
    const JsonValue* m = Member(v, key);
    if (!m) return true;
    if (!m->isNumber()) {
        reason = std::string(key) + " is not a number";
        return false;
    }
    out = m->asDouble();
    return true;
}

bool GetBool(const JsonValue& v, std::string_view key, bool& out, std::string& reason) {
    const JsonValue* m = Member(v, key);
    if (!m) return true;
    if (!m->isBool()) {
        reason = std::string(key) + " is not true or false";
        return false;
    }
    out = m->asBool();
    return true;
}

bool GetString(const JsonValue& v, std::string_view key, std::string& out, std::string& reason) {
    const JsonValue* m = Member(v, key);
    if (!m) return true;
    if (!m->isString()) {
        reason = std::string(key) + " is not a text";
        return false;
    }
    out = m->asString();
    return true;
}

bool RepeaterOfJson(const JsonValue& v, Repeater& r, std::string& reason) {
    if (!v.isObject()) {
        reason = "not a repeater record (a JSON object expected)";
        return false;
    }
    std::optional<double> out, in, lat, lon;
    bool precise = false, latLongError = false;
    std::string state;
    // The callsign is read first, so a later failure can still name it. The chain stops at the
    // first bad member.
    if (!GetString(v, "callsign", r.callsign, reason) || !GetNumber(v, "outputFrequency", out, reason) ||
        !GetNumber(v, "inputFrequency", in, reason) || !GetNumber(v, "latitude", lat, reason) ||
        !GetNumber(v, "longitude", lon, reason) || !GetBool(v, "isLatLongPrecise", precise, reason) ||
        !GetBool(v, "hasLatLongError", latLongError, reason) ||
        !GetBool(v, "isOperational", r.operational, reason) || !GetBool(v, "isOpen", r.open, reason) ||
        !GetString(v, "toneMode", r.toneMode, reason) || !GetNumber(v, "ctcssTx", r.ctcssTx, reason) ||
        !GetNumber(v, "ctcssRx", r.ctcssRx, reason) || !GetBool(v, "isCrossTone", r.crossTone, reason) ||
        !GetString(v, "state", state, reason) || !GetString(v, "county", r.county, reason) ||
        !GetString(v, "nearestCity", r.city, reason))
        return false;
    if (!out) {
        reason = "no outputFrequency";
        return false;
    }
    if (!in) {
        reason = "no inputFrequency";
        return false;
    }
    const auto rx = UnitsOfMHz(*out), tx = UnitsOfMHz(*in);
    // A frequency that rounds to 0 units is refused here, though UnitsOfMHz allows 0.
    if (!rx || *rx == 0) {
        reason = "outputFrequency " + DecimalText(*out, 6) + " is not a frequency";
        return false;
    }
    if (!tx || *tx == 0) {
        reason = "inputFrequency " + DecimalText(*in, 6) + " is not a frequency";
        return false;
    }
    r.rxUnits = *rx;
    r.txUnits = *tx;
    // Latitude and longitude must come together; either alone fails the record.
    if (lat.has_value() != lon.has_value()) {
        reason = lat ? "latitude without longitude" : "longitude without latitude";
        return false;
    }
    if (lat) {
        r.hasPosition = true;
        r.position = {*lat, *lon};
        // A position counts as precise only when it is flagged precise and not flagged as having
        // an error.
        r.precise = precise && !latLongError;
    }
    // The raw state text is checked here because StateCode may replace it. "new york" becomes
    // "NY", while an unknown text such as "Ontario" is kept as written.
    if (!CheckText("state", state, reason)) return false;
    r.state = StateCode(state);
    if (r.state.empty()) r.state = state;
    // Tones are derived only after every member has been read.
    r.tones = DirectoryTones(r.toneMode, r.ctcssTx, r.ctcssRx, r.crossTone);
    return true;
}

// Records are numbered 1-based by their place in the array, failed pieces included, so the numbers
// match the order in the file.
bool ReadDirectoryJson(Directory& dir, std::string_view text, const std::string& name) {
    std::vector<Piece> pieces;
    std::string error;
    int errorRecord = 0;
    const bool whole = SplitArray(text, pieces, error, errorRecord);
    // A split failure is reported once, but the pieces found before it are still read below.
    if (!whole) dir.problems.push_back({name, errorRecord, "record", error});
    int number = 0;
    for (const Piece& p : pieces) {
        ++number;
        Repeater r;
        // The index of the file entry pushed by ReadDirectoryText.
        r.source = static_cast<int>(dir.files.size()) - 1;
        r.record = number;
        // The parser sees only the piece, so its error is prefixed with the piece's starting line
        // in the file.
        const JsonParseResult parsed = ParseJson(text.substr(p.begin, p.end - p.begin));
        std::string reason;
        if (!parsed.value) {
            dir.problems.push_back(
                {name, number, "record", "(from line " + std::to_string(p.line) + ") " + parsed.error});
            continue;
        }
        if (!RepeaterOfJson(*parsed.value, r, reason)) {
            dir.problems.push_back({name, number, "record", WithCallsign(reason, r.callsign)});
            continue;
        }
        Add(dir, std::move(r), name, "record");
    }
    // True when the array was whole or at least one piece was found, even if every piece then
    // failed. False only when nothing could be split out.
    return whole || !pieces.empty();
}

// ---- CSV files: the compact directory and channel lists ------------------------------

struct Columns {
    // Header names are trimmed and lowered; emplace keeps the first column when a name repeats.
    std::map<std::string, std::size_t, std::less<>> index;  // lower-case name -> cell
    // Points at the current row; ReadCsvLike rebinds it for each row.
    const std::vector<std::string>* cells = nullptr;
    bool Has(std::string_view n) const { return index.find(n) != index.end(); }
    std::string Cell(std::string_view n) const {
        const auto it = index.find(n);
        // A missing column, no row, or a row shorter than the heading all give "".
        if (it == index.end() || !cells || it->second >= cells->size()) return {};
        return TrimBlanks((*cells)[it->second]);
    }
};

Columns ColumnsOf(const std::vector<std::string>& header) {
    Columns c;
    for (std::size_t i = 0; i < header.size(); ++i) c.index.emplace(csv::Lower(TrimBlanks(header[i])), i);
    return c;
}

// "#" lines before the heading; their "# Key: value" pairs.
std::string_view SkipComments(std::string_view text, int& skipped, std::map<std::string, std::string>& meta) {
    skipped = 0;
    // A UTF-8 byte order mark is dropped before looking for '#'.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty() && text[0] == '#') {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto colon = line.find(": ");
        // "# Source: x" gives meta["source"] = "x": the key is the text between '#' and ": ",
        // trimmed and lowered. A line without ": " is still skipped but gives no pair. A later key
        // overwrites an earlier one.
        if (colon != std::string_view::npos)
            meta[csv::Lower(TrimBlanks(line.substr(1, colon - 1)))] = TrimBlanks(line.substr(colon + 2));
        // Counts skipped lines so that CSV line numbers can be shifted to file line numbers.
        ++skipped;
        // A last comment line without a newline ends the text.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return text;
}

bool ParseCoordinate(const std::string& text, double& v) {
    const auto n = ParseNumber(text);
    if (!n) return false;
    v = *n;
    return true;
}

// An empty cell gives the default; only "1" is true, so "true" or "yes" read as false.
bool Flag(const std::string& text, bool def) {
    if (text.empty()) return def;
    return text == "1";
}

constexpr const char* kCompactHeader =
    "Callsign,Output,Input,Latitude,Longitude,Precise,Operational,Open,ToneMode,CtcssTx,CtcssRx,CrossTone,"
    "State,County,City";

// An empty cell gives no value and no error. A bad text sets reason, clears ok and gives no value.
std::optional<double> OptionalNumber(const std::string& text, const char* field, std::string& reason,
                                     bool& ok) {
    if (text.empty()) return std::nullopt;
    const auto v = ParseNumber(text);
    if (!v) {
        reason = std::string(field) + " " + MessageQuote(text) + " is not a number";
        ok = false;
    }
    return v;
}

// Cell names are in lower case to match the lowered heading from ColumnsOf.
bool RepeaterOfCompact(const Columns& c, Repeater& r, std::string& reason) {
    r.callsign = c.Cell("callsign");
    const auto rx = csv::ParseFreqUnits(c.Cell("output"));
    const auto tx = csv::ParseFreqUnits(c.Cell("input"));
    if (!rx) {
        reason = "output frequency " + MessageQuote(c.Cell("output")) + " is not a frequency";
        return false;
    }
    if (!tx) {
        reason = "input frequency " + MessageQuote(c.Cell("input")) + " is not a frequency";
        return false;
    }
    r.rxUnits = *rx;
    r.txUnits = *tx;
    const std::string lat = c.Cell("latitude"), lon = c.Cell("longitude");
    // When either coordinate is given, both must parse as numbers.
    if (!lat.empty() || !lon.empty()) {
        if (!ParseCoordinate(lat, r.position.lat) || !ParseCoordinate(lon, r.position.lon)) {
            reason = "position " + MessageQuote(lat + " " + lon) + " is not two numbers";
            return false;
        }
        r.hasPosition = true;
    }
    // Defaults when a column is missing or empty: not precise, operational, open, no cross tone.
    r.precise = Flag(c.Cell("precise"), false);
    r.operational = Flag(c.Cell("operational"), true);
    r.open = Flag(c.Cell("open"), true);
    r.toneMode = c.Cell("tonemode");
    bool ok = true;
    r.ctcssTx = OptionalNumber(c.Cell("ctcsstx"), "CtcssTx", reason, ok);
    // CtcssRx is read only when CtcssTx was fine, so reason names the first bad one.
    if (ok) r.ctcssRx = OptionalNumber(c.Cell("ctcssrx"), "CtcssRx", reason, ok);
    if (!ok) return false;
    r.crossTone = Flag(c.Cell("crosstone"), false);
    r.state = c.Cell("state");
    r.county = c.Cell("county");
    r.city = c.Cell("city");
    r.tones = DirectoryTones(r.toneMode, r.ctcssTx, r.ctcssRx, r.crossTone);
    return true;
}

// One direction of a channel list's tone: "Tone" (CTCSS) or "DTCS" (DCS).
bool ListTone(const std::string& kind, const std::string& ctcss, const std::string& code, char polarity,
              ChannelTone& out, std::string& reason) {
    // kind comes lowered from ListTones. An empty kind means no tone that way, and any text other
    // than "tone" or "dtcs" also gives no tone.
    if (kind == "tone") {
        const auto tenths = csv::ParseToneTenths(ctcss);
        if (!tenths) {
            reason = "tone " + MessageQuote(ctcss) + " is not a number";
            return false;
        }
        const auto index = ToneTableIndex(*tenths);
        if (!index) {
            reason = "tone " + ctcss + " Hz is not a CTCSS tone of the radio";
            return false;
        }
        out = Ctcss(*index);
        return true;
    }
    if (kind == "dtcs") {
        const auto dcs = csv::ParseDcsCode(code);
        if (!dcs) {
            reason = "DCS code " + MessageQuote(code) + " is not an octal code";
            return false;
        }
        out.kind = ChannelTone::Kind::Dcs;
        // Reverse polarity is stored as the code index plus kDCSCount. Example: code index 5 with
        // polarity 'R' gives 5 + kDCSCount.
        out.dcs = *dcs + (polarity == 'R' || polarity == 'r' ? kDCSCount : 0);
        return true;
    }
    out = {};
    return true;
}

// A channel list row's tones, by the channel CSV's Tone and CrossMode columns.
RepeaterTones ListTones(const Columns& c) {
    const std::string mode = csv::Lower(c.Cell("tone"));
    // "NN" is appended so that positions 0 and 1 exist even for an empty or one-letter
    // DtcsPolarity. "RN" gives transmit reversed and receive normal; "" gives "NN".
    const std::string polarity = c.Cell("dtcspolarity") + "NN";
    // RxDtcsCode is used for receive when the column exists, else DtcsCode serves both ways.
    const std::string rxCode = c.Has("rxdtcscode") ? c.Cell("rxdtcscode") : c.Cell("dtcscode");
    RepeaterTones t;
    std::string txKind, rxKind, reason;
    // An empty Tone gives default tones with neither encode nor decode.
    if (mode.empty()) return t;
    if (mode == "tone") {
        txKind = "tone";
    } else if (mode == "tsql") {
        txKind = rxKind = "tone";
    } else if (mode == "dtcs") {
        txKind = rxKind = "dtcs";
    } else if (mode == "cross") {
        // Without a CrossMode column, cross means tone both ways. A side may be empty: "dtcs->"
        // gives DCS on transmit and nothing on receive.
        const std::string cross = c.Has("crossmode") ? csv::Lower(c.Cell("crossmode")) : "tone->tone";
        const auto arrow = cross.find("->");
        if (arrow == std::string::npos)
            return Unknown("unknown CrossMode " + MessageQuote(c.Cell("crossmode")));
        txKind = cross.substr(0, arrow);
        rxKind = cross.substr(arrow + 2);
        for (const auto& k : {txKind, rxKind})
            if (!k.empty() && k != "tone" && k != "dtcs")
                return Unknown("unknown CrossMode " + MessageQuote(c.Cell("crossmode")));
    } else {
        return Unknown("unknown Tone " + MessageQuote(c.Cell("tone")));
    }
    // TSQL uses cToneFreq both ways, as the channel CSV writes it.
    const std::string txTone = mode == "tsql" ? c.Cell("ctonefreq") : c.Cell("rtonefreq");
    // Transmit uses the tone picked above and DtcsCode; receive uses cToneFreq and the receive
    // code. The first failing direction's reason makes the tones unknown.
    if (!ListTone(txKind, txTone, c.Cell("dtcscode"), polarity[0], t.encode, reason) ||
        !ListTone(rxKind, c.Cell("ctonefreq"), rxCode, polarity[1], t.decode, reason))
        return Unknown(reason);
    return t;
}

bool RepeaterOfList(const Columns& c, Repeater& r, std::string& reason) {
    r.name = c.Cell("name");
    // Without a Callsign column, the Name is used as the callsign.
    r.callsign = c.Has("callsign") ? c.Cell("callsign") : r.name;
    const auto rx = csv::ParseFreqUnits(c.Cell("frequency"));
    if (!rx || *rx == 0) {
        reason = "Frequency " + MessageQuote(c.Cell("frequency")) + " is not a frequency";
        return false;
    }
    r.rxUnits = *rx;
    r.txUnits = *rx;
    const std::string duplex = csv::Lower(c.Cell("duplex"));
    // Empty Duplex means simplex, transmit on the receive frequency. "off" clears transmit;
    // CheckRepeater then skips the input frequency. Any other unknown text fails the row.
    if (duplex == "off") {
        r.txOff = true;
        r.txUnits = 0;
    } else if (duplex == "+" || duplex == "-" || duplex == "split") {
        const auto offset = csv::ParseFreqUnits(c.Cell("offset"));
        if (!offset) {
            reason = "Offset " + MessageQuote(c.Cell("offset")) + " is not a frequency";
            return false;
        }
        // "split" takes Offset as the transmit frequency itself, and "+" or "-" shift from it.
        // Example: 146.940 with "-" and 0.6 gives 146.340. An offset above the frequency with "-"
        // gives a negative value, which CheckRepeater refuses.
        r.txUnits = duplex == "split" ? *offset : duplex == "+" ? *rx + *offset : *rx - *offset;
    } else if (!duplex.empty()) {
        reason = "unknown Duplex " + MessageQuote(c.Cell("duplex"));
        return false;
    }
    const std::string lat = c.Cell("latitude"), lon = c.Cell("longitude");
    if (!lat.empty() || !lon.empty()) {
        if (!ParseCoordinate(lat, r.position.lat) || !ParseCoordinate(lon, r.position.lon)) {
            reason = "Latitude/Longitude " + MessageQuote(lat + " " + lon) + " is not two numbers";
            return false;
        }
        r.hasPosition = true;
    }
    // Only Mode "NFM", in any case, counts as narrow.
    r.narrow = csv::Lower(c.Cell("mode")) == "nfm";
    r.tones = ListTones(c);
    // The row's Comment is stored in the city field.
    r.city = c.Cell("comment");
    return true;
}

// The text is converted to UTF-8 before comments are skipped. The leading "# Key: value" lines
// fill the origin, date and licence of the file entry that ReadDirectoryText pushed. Returns true
// once the heading has the required column, even if every row then fails.
bool ReadCsvLike(Directory& dir, std::string_view text, const std::string& name, bool compact) {
    int skipped = 0;
    std::map<std::string, std::string> meta;
    const std::string utf8 = CsvTextAsUtf8(text);
    const std::string_view body = SkipComments(utf8, skipped, meta);
    DirectoryFile& file = dir.files.back();
    // operator[] gives "" for a key the comments did not set.
    file.origin = meta["source"];
    file.date = meta["date"];
    file.licence = meta["licence"];
    std::vector<CsvRow> rows;
    int badLine = 0;
    // The compact format is always comma-separated; a channel list's separator is detected from
    // its text.
    const bool whole = ParseCsv(body, rows, badLine, compact ? ',' : DetectCsvSeparator(body));
    // badLine counts from the body, so the skipped comment lines are added back. Rows before the
    // open quote are still read.
    if (!whole) dir.problems.push_back({name, badLine + skipped, "line", "a quote that never ends"});
    if (rows.empty()) {
        // When parsing failed with no rows, the quote problem was already reported, so no second
        // problem is added.
        if (whole) dir.problems.push_back({name, 0, "", "no heading line"});
        return false;
    }
    Columns heading = ColumnsOf(rows[0].cells);
    const char* required = compact ? "output" : "frequency";
    if (!heading.Has(required)) {
        dir.problems.push_back({name, rows[0].line + skipped, "line",
                                compact ? "not a compact directory (no Output column)"
                                        : "not a channel list (no Frequency column)"});
        return false;
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const CsvRow& row = rows[i];
        // A blank line, read as one empty cell, is passed over without a problem.
        if (row.cells.size() == 1 && TrimBlanks(row.cells[0]).empty()) continue;
        // One heading map serves every row; only its cells pointer is rebound to the current row.
        Columns& c = heading;
        c.cells = &row.cells;
        Repeater r;
        r.source = static_cast<int>(dir.files.size()) - 1;
        // The record number is the line in the file, comment lines included.
        r.record = row.line + skipped;
        std::string reason;
        if (!(compact ? RepeaterOfCompact(c, r, reason) : RepeaterOfList(c, r, reason))) {
            dir.problems.push_back({name, r.record, "line", WithCallsign(reason, r.callsign)});
            continue;
        }
        Add(dir, std::move(r), name, "line");
    }
    return true;
}

std::string Mhz6(std::int64_t units) {
    return FreqUnitsText(units, 6);
}

std::string Number(const std::optional<double>& v, int decimals) {
    return v ? DecimalText(*v, decimals) : std::string();
}

}  // namespace

// Checks in order: a byte order mark is dropped, the compact marker is tested first, then a first
// non-blank '[' or '{' means JSON. Otherwise only the first line of the first 4096 bytes is looked
// at. Any "frequency" in it, in any case and even inside a longer name, means a channel list.
DirectoryFormat DetectDirectoryFormat(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.starts_with(kCompactMagic)) return DirectoryFormat::Compact;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return DirectoryFormat::Unknown;
    if (text[first] == '[' || text[first] == '{') return DirectoryFormat::DirectoryJson;
    const std::string utf8 = CsvTextAsUtf8(text.substr(0, 4096));
    const auto end = utf8.find('\n');
    const std::string heading = csv::Lower(utf8.substr(0, end));
    if (heading.find("frequency") != std::string::npos) return DirectoryFormat::ChannelCsv;
    return DirectoryFormat::Unknown;
}

bool ReadDirectoryText(Directory& dir, std::string_view text, const std::string& name) {
    // The file entry is pushed before any check, so every file tried gets one, even a rejected one
    // with 0 records. Problems and Add refer to it.
    dir.files.push_back({name, "", "", "", 0, false});
    if (text.size() > kDirectoryFileLimit) {
        // kDirectoryFileLimit >> 20 gives the limit in whole MiB.
        dir.problems.push_back(
            {name, 0, "", "larger than " + std::to_string(kDirectoryFileLimit >> 20) + " MiB"});
        return false;
    }
    switch (DetectDirectoryFormat(text)) {
        case DirectoryFormat::Compact:
            return ReadCsvLike(dir, text, name, true);
        case DirectoryFormat::DirectoryJson:
            return ReadDirectoryJson(dir, text, name);
        case DirectoryFormat::ChannelCsv:
            return ReadCsvLike(dir, text, name, false);
        case DirectoryFormat::Unknown:
            break;
    }
    dir.problems.push_back({name, 0, "",
                            "not a repeater directory (a JSON list of repeaters, the compact directory or a "
                            "channel CSV list with a Frequency column expected)"});
    return false;
}

bool ReadDirectoryFile(Directory& dir, const std::string& path) {
    // The buffer as large as the file, not as the limit: most are small.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // One byte past the limit is read, so an oversize file arrives longer than the limit and is
    // refused in ReadDirectoryText. When the size cannot be had, 0 is passed as the length.
    const auto text = ReadFileStart(path, ec ? 0 : std::min<std::uintmax_t>(size, kDirectoryFileLimit) + 1);
    if (!text) {
        // An entry is still pushed so that dir.files has one entry per file tried.
        dir.files.push_back({path, "", "", "", 0, false});
        dir.problems.push_back({path, 0, "", "cannot be read"});
        return false;
    }
    return ReadDirectoryText(dir, *text, path);
}

std::string CompactDirectoryText(const Directory& dir, const std::string& origin, const std::string& date,
                                 const std::string& licence) {
    // The marker line, then three comment lines that SkipComments reads back as source, date and
    // licence, then the heading whose column order the rows below follow.
    std::string out = std::string(kCompactMagic) + "\n";
    out += "# Source: " + origin + "\n# Date: " + date + "\n# Licence: " + licence + "\n";
    out += kCompactHeader;
    out += "\n";
    for (const Repeater& r : dir.repeaters) {
        out += CsvField(r.callsign) + "," + Mhz6(r.rxUnits) + "," + Mhz6(r.txUnits) + ",";
        // Without a position, the lone "," and the separators around it leave both coordinate
        // cells empty.
        if (r.hasPosition)
            out += DecimalText(r.position.lat, 6) + "," + DecimalText(r.position.lon, 6);
        else
            out += ",";
        // Flags are written as 1 or 0, which Flag reads back, and CTCSS values with one decimal,
        // empty when absent.
        out += std::string(",") + (r.precise ? "1" : "0") + "," + (r.operational ? "1" : "0") + "," +
               (r.open ? "1" : "0") + "," + CsvField(r.toneMode) + "," + Number(r.ctcssTx, 1) + "," +
               Number(r.ctcssRx, 1) + "," + (r.crossTone ? "1" : "0") + "," + CsvField(r.state) + "," +
               CsvField(r.county) + "," + CsvField(r.city) + "\n";
    }
    return out;
}

// ---- places ----------------------------------------------------------------------------

namespace {

std::vector<Town> TownsNamed(const Directory& dir, std::string_view city, std::string_view state,
                             bool prefix) {
    // Keeps two means per town, one over non-precise positions only and one over all positions.
    struct Sum {
        double lat = 0, lon = 0;
        int n = 0;
        double latAll = 0, lonAll = 0;
        int all = 0;
        std::string city, state;
    };
    std::map<std::string, Sum> sums;
    const std::string c = csv::Lower(city);
    for (const Repeater& r : dir.repeaters) {
        if (!r.hasPosition || r.city.empty()) continue;
        const std::string rc = csv::Lower(r.city);
        // The city is matched in lower case, exactly or by prefix. The state, when given, must
        // equal the record's state exactly.
        if (prefix ? !rc.starts_with(c) : rc != c) continue;
        if (!state.empty() && r.state != state) continue;
        // Grouped by lowered city plus state, so a city of the same name in two states gives two
        // towns. The spelling shown is the last record's.
        Sum& s = sums[rc + "," + r.state];
        s.city = r.city;
        s.state = r.state;
        // A position that is not precise is the town's own, on purpose.
        if (!r.precise) {
            s.lat += r.position.lat;
            s.lon += r.position.lon;
            ++s.n;
        }
        s.latAll += r.position.lat;
        s.lonAll += r.position.lon;
        ++s.all;
    }
    std::vector<Town> towns;
    // The map's key order sorts the towns. The mean of the non-precise positions is used when
    // there are any, else the mean of all. Example: two non-precise records at (40, -75) and one
    // precise at (41, -75) give (40, -75).
    for (const auto& [key, s] : sums)
        towns.push_back(
            {s.city, s.state,
             s.n ? GeoPoint{s.lat / s.n, s.lon / s.n} : GeoPoint{s.latAll / s.all, s.lonAll / s.all}});
    return towns;
}

}  // namespace

// Coordinates or a locator win first. Otherwise the text is read as "city" or "city, state", with
// the state split at the last comma. Exactly one matching town gives a rough place; none or
// several give an error, with choices when there are several.
PlaceChoice ResolvePlace(std::string_view text, const Directory& dir) {
    PlaceChoice r;
    const std::string t = TrimBlanks(text);
    const PlaceParse position = ParsePosition(t);
    if (position.place) {
        r.place = position.place;
        return r;
    }
    if (t.empty()) {
        r.error = position.error;
        return r;
    }
    std::string city = t, state;
    if (const auto comma = t.rfind(','); comma != std::string::npos) {
        city = TrimBlanks(t.substr(0, comma));
        state = StateCode(t.substr(comma + 1));
        // A state that StateCode does not know is kept as typed and then compared case-sensitively
        // against the records' state.
        if (state.empty()) state = TrimBlanks(t.substr(comma + 1));
    }
    std::vector<Town> towns = TownsNamed(dir, city, state, false);
    // A prefix match is tried only when no town matched exactly: "Spring" may then name several
    // towns.
    if (towns.empty()) towns = TownsNamed(dir, city, state, true);
    if (towns.size() == 1) {
        Place p;
        p.point = towns[0].point;
        p.label = towns[0].Label();
        p.roughKm = kImprecisePositionKm;
        r.place = p;
        return r;
    }
    // Choices are listed only when several towns matched; for none the list stays empty.
    for (const Town& town : towns) r.choices.push_back(town.Label());
    if (towns.empty())
        r.error = "\"" + t + "\" is no locator, no coordinates (" + position.error +
                  ") and no town of the directory";
    else
        r.error = "\"" + t + "\" names " + std::to_string(towns.size()) + " towns; which one?";
    return r;
}

}  // namespace zephil
