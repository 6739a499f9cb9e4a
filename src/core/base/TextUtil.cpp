// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/TextUtil.h"

#include <cstdio>
#include <ctime>

namespace zephil {

// Only the space character counts as a blank; tabs and other whitespace stay, and an all-blank
// text gives "".
std::string TrimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// Leading spaces go here and trailing ones in TrimRight, so "  AB  " gives "AB".
std::string TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return TrimRight(text);
}

std::string CutAtNul(std::string_view text) {
    // The trim comes before the cut, so blanks ahead of the NUL survive. "AB \0  " loses its final
    // blanks, then the cut leaves "AB " with its blank, so a caller that wants none trims again.
    std::string s = TrimRight(text);
    const auto nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

std::string FindComboText(const std::vector<std::string>& list, std::string_view text,
                          std::string_view fallback) {
    // The first exact, case-sensitive match is returned, and a fallback need not be in the list.
    for (const auto& item : list)
        if (item == text) return item;
    if (!fallback.empty()) return std::string(fallback);
    return list.empty() ? std::string() : list.front();
}

std::string ListItemOr(int index, const std::vector<std::string>& list, int fallback) {
    const auto n = static_cast<int>(list.size());
    // Index and fallback are each checked against the size, so a negative or too large value never
    // indexes the list.
    if (index >= 0 && index < n) return list[static_cast<std::size_t>(index)];
    if (fallback >= 0 && fallback < n) return list[static_cast<std::size_t>(fallback)];
    return {};
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast makes bytes from 0x80 up compare as 128..255 rather than as negative chars.
        const auto c = static_cast<unsigned char>(text[i]);
        // C1 controls in UTF-8 (U+0080..U+009F) act on terminals too.
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        // ESC (0x1B) becomes \x1b. The UTF-8 pair C2 9B becomes \x9b: the C2 lead is dropped and i
        // moves past the second byte.
        if (c < 0x20 || c == 0x7F || c1) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c1 ? static_cast<unsigned char>(text[++i]) : c);
            out += buf;
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string CsvField(std::string_view value, CsvCell cell) {
    std::string text(value);
    if (cell == CsvCell::Text) {
        text = EscapeControls(value);
        // This check runs after escaping, so a text that starts with a control byte now starts
        // with a backslash. As Text, "-5" becomes "'-5"; as Value it stays "-5".
        if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
            text.insert(0, 1, '\'');
    }
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields, CsvCell cell) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + CsvField(fields[i], cell);
    return line + "\r\n";
}

std::string IsoLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string iso(text);
    // %z gives +0100; ISO 8601's extended form is +01:00.
    if (iso.size() >= 5) iso.insert(iso.size() - 2, ":");
    return iso;
}

}  // namespace zephil
