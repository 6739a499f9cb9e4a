// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the fixed-width single-byte (GBK) texts of the records travel in JSON
// and show in listings, without losing a byte.
//
// JSON: the bytes without the trailing blank padding (reading pads again) as a
// string when they convert to UTF-8 and back unchanged (ASCII control
// characters and NULs as \u escapes); otherwise an object {"hex": "41 42 FF"}
// of every byte of the field.
#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/Json.h"

namespace zephil {

JsonValue TextToJson(std::string_view bytes);
// The field's bytes (at most width; the caller pads with blanks), or an error
// text ("" on success).
std::string TextFromJson(const JsonValue& value, std::size_t width, std::string& bytes);

// A text as listings show it: quoted like a JSON string (control characters
// escaped), trailing blank and NUL padding removed; hex:41 42 FF when it is
// not text.
std::string TextDisplay(std::string_view bytes);

// "41 42 FF" and back; nothing on a malformed hex text.
std::string HexOf(std::string_view bytes);
bool BytesOfHex(std::string_view hex, std::string& bytes);

}  // namespace zephil
