// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV text layer: encodings, the field separator, RFC 4180 fields.
#include <algorithm>

#include "base/TextUtil.h"
#include "exchange/ChannelCsv.h"

namespace zephil {

// Gives UTF-8 text for CSV bytes. UTF-16 is recognised by its byte order mark or, without one, by
// an even length whose first two bytes hold exactly one zero, and is then decoded unit by unit.
// Anything else is returned as it is, less a leading UTF-8 byte order mark.
std::string CsvTextAsUtf8(std::string_view bytes) {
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
    // Reads the 16-bit unit at byte i in the detected order: the bytes 0x41, 0x00 give 0x0041
    // little-endian and 0x4100 big-endian.
    const auto unit = [&](std::size_t i) {
        const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        return little ? static_cast<unsigned>(b0 | (b1 << 8)) : static_cast<unsigned>((b0 << 8) | b1);
    };
    // A trailing odd byte never forms a unit and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned cp = unit(i);
        // A high surrogate followed by a low one makes one code point, and the second unit is
        // consumed: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        // U+FEFF is dropped only while nothing has been written yet.
        if (cp == 0xFEFF && out.empty()) continue;
        // UTF-8 length by range: U+00E9 takes two bytes, 0xC3 0xA9.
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

// Guesses the separator from the first row that is neither blank nor a "#" comment. It counts
// commas, semicolons and tabs outside double quotes, and a quoted newline keeps the row going.
char DetectCsvSeparator(std::string_view text) {
    std::size_t i = 0;
    for (;;) {  // skip comment and empty lines
        const std::size_t end = std::min(text.find('\n', i), text.size());
        const std::string line = TrimBlanks(text.substr(i, end - i));
        // The last line ends the skipping even when it is blank or a comment, so its characters
        // are then counted. Empty text counts nothing and yields a comma.
        if (end >= text.size() || (!line.empty() && line[0] != '#')) break;
        i = end + 1;
    }
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (; i < text.size() && (quoted || text[i] != '\n'); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        commas += c == ',', semicolons += c == ';', tabs += c == '\t';
    }
    // Tabs must beat commas and at least tie semicolons, and semicolons must beat commas. Any
    // other tie falls to the comma, so "a;b,c" gives ','.
    if (tabs > commas && tabs >= semicolons) return '\t';
    if (semicolons > commas) return ';';
    return ',';
}

// remove_prefix makes text_ a view, so the caller's text must outlive the stream.
CsvRowStream::CsvRowStream(std::string_view text, char separator) : text_(text), separator_(separator) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
}

// Reads records from the saved position until one says something. It returns Row with row filled,
// End when the text runs out, or BadQuote with BadLine() set to the line where the unclosed quote
// opened.
CsvRowStream::Result CsvRowStream::Next(CsvRow& row) {
    const std::string_view text = text_;
    // i aliases at_, so each call resumes where the last one stopped.
    std::size_t& i = at_;
    while (i < text.size()) {
        // row.line is the line where the record starts, even when quoted newlines make it span
        // several lines.
        row.line = line_;
        row.cells.clear();
        std::string cell;
        bool endOfRow = false;
        while (!endOfRow) {
            cell.clear();
            // A field is quoted only when a quote is its first character; a quote further in is
            // kept as text.
            if (i < text.size() && text[i] == '"') {
                const int quoteLine = line_;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        badLine_ = quoteLine;
                        return Result::BadQuote;
                    }
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            cell += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Newlines inside quotes still advance line_, so later rows report their real
                    // lines.
                    if (text[i] == '\n') ++line_;
                    cell += text[i++];
                }
                // Text between the closing quote and the separator is kept.
                while (i < text.size() && text[i] != separator_ && text[i] != '\n' && text[i] != '\r')
                    cell += text[i++];
            } else {
                // Unquoted fields keep their blanks; only CR, LF and the separator end them.
                while (i < text.size() && text[i] != separator_ && text[i] != '\n' && text[i] != '\r')
                    cell += text[i++];
            }
            row.cells.push_back(cell);
            // A separator always opens another field, so "a," reads as two cells, "a" and an empty
            // one.
            if (i < text.size() && text[i] == separator_) {
                ++i;
                continue;
            }
            // CRLF, a lone CR or a lone LF each end one row.
            if (i < text.size() && text[i] == '\r') ++i;
            if (i < text.size() && text[i] == '\n') ++i;
            ++line_;
            endOfRow = true;
        }
        // Rows of empty fields and "#" comment lines say nothing.
        const bool blank = std::all_of(row.cells.begin(), row.cells.end(),
                                       [](const std::string& c) { return TrimBlanks(c).empty(); });
        const bool comment = !row.cells.empty() && TrimBlanks(row.cells[0]).starts_with('#');
        if (!blank && !comment) return Result::Row;
    }
    return Result::End;
}

// Collects every row into rows. On an unclosed quote it sets badLine and returns false, keeping
// the rows read before it. badLine is left alone on success.
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, int& badLine, char separator) {
    rows.clear();
    CsvRowStream stream(text, separator);
    CsvRow row;
    for (;;) {
        switch (stream.Next(row)) {
            case CsvRowStream::Result::Row:
                rows.push_back(row);
                break;
            case CsvRowStream::Result::End:
                return true;
            case CsvRowStream::Result::BadQuote:
                badLine = stream.BadLine();
                return false;
        }
    }
}

}  // namespace zephil
