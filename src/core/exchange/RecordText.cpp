// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/RecordText.h"

#include <algorithm>

#include "text/CodePage.h"

namespace zephil {

namespace {

// Casts to unsigned char so that bytes from 0x80 up, which are negative in a signed char, count as
// non-ASCII.
bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Trims trailing blanks only, so NUL padding stays, whereas TextDisplay trims both.
std::string WithoutPadding(std::string_view bytes) {
    std::size_t n = bytes.size();
    while (n > 0 && bytes[n - 1] == ' ') --n;
    return std::string(bytes.substr(0, n));
}

// The UTF-8 form of GBK bytes when it converts back to the same bytes.
bool LosslessUtf8(std::string_view bytes, std::string& utf8) {
    // Pure ASCII is copied without a code page round trip, control bytes included.
    if (IsAscii(bytes)) {
        utf8.assign(bytes);
        return true;
    }
    utf8 = GbkToUtf8(bytes);
    // Fails unless the GBK to UTF-8 to GBK round trip gives back the same bytes, so the caller
    // falls back to hex rather than losing bytes.
    return Utf8ToGbk(utf8) == bytes && IsValidUtf8(utf8);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Upper-case pairs separated by one blank: bytes 0x41 0x0A give "41 0A", and empty input gives "".
std::string HexOf(std::string_view bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (i) out += ' ';
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

// Accepts what HexOf writes, with blanks only between pairs: "41 0A" gives two bytes, "4 1" and
// "410" fail, and empty text succeeds with no bytes.
bool BytesOfHex(std::string_view hex, std::string& bytes) {
    bytes.clear();
    int high = -1;
    for (const char c : hex) {
        if (c == ' ') {
            if (high >= 0) return false;  // a lone digit
            continue;
        }
        const int d = HexDigit(c);
        if (d < 0) return false;
        if (high < 0) {
            high = d;
        } else {
            bytes += static_cast<char>((high << 4) | d);
            high = -1;
        }
    }
    return high < 0;
}

JsonValue TextToJson(std::string_view bytes) {
    std::string utf8;
    const std::string trimmed = WithoutPadding(bytes);
    if (LosslessUtf8(trimmed, utf8)) return JsonValue::String(utf8);
    JsonValue hex = JsonValue::Object();
    // The hex form keeps the untrimmed bytes, padding included.
    hex.set("hex", JsonValue::String(HexOf(bytes)));
    return hex;
}

// Returns an empty string on success and a message otherwise; the bytes may come out shorter than
// width.
std::string TextFromJson(const JsonValue& value, std::size_t width, std::string& bytes) {
    if (value.isString()) {
        const std::string& s = value.asString();
        if (IsAscii(s)) {
            bytes = s;
        } else {
            bytes = Utf8ToGbk(s);
            if (GbkToUtf8(bytes) != s) return "text cannot be written in the GBK code page";
        }
    } else if (value.isObject() && value.members().size() == 1 && value.find("hex") &&
               value.find("hex")->isString()) {
        if (!BytesOfHex(value.find("hex")->asString(), bytes))
            return "bad hex text (pairs of hex digits expected)";
    } else {
        return "a text or {\"hex\": \"..\"} expected";
    }
    // The check counts bytes after conversion, so each two-byte GBK character uses two of the
    // width.
    if (bytes.size() > width)
        return "text of " + std::to_string(bytes.size()) + " bytes does not fit " + std::to_string(width);
    return {};
}

std::string TextDisplay(std::string_view bytes) {
    std::string utf8;
    // Names are padded with blanks or NULs; neither is part of the text shown.
    std::size_t n = bytes.size();
    while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == '\0')) --n;
    const std::string trimmed(bytes.substr(0, n));
    if (LosslessUtf8(trimmed, utf8)) return JsonQuote(utf8);
    // Falls back to the hex of all the bytes, including the padding trimmed above.
    return "hex:" + HexOf(bytes);
}

}  // namespace zephil
