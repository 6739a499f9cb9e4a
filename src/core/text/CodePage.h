// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed-width record texts (names, messages) are single-byte ANSI text in the
// GBK code page, as the radio and the data file keep them; windows show UTF-8.
// Conversion happens at the window's edge with these helpers.
#include <cstddef>
#include <string>
#include <string_view>

namespace zephil {

// GBK bytes to UTF-8. A byte sequence that is not GBK becomes "?".
std::string GbkToUtf8(std::string_view gbk);
// UTF-8 to GBK bytes. A character GBK cannot hold (or a broken UTF-8
// sequence) becomes "?".
std::string Utf8ToGbk(std::string_view utf8);

// UTF-8 text to at most width GBK bytes, never ending in half of a two-byte
// character; the caller pads (FixedText does).
std::string Utf8ToGbkFitting(std::string_view utf8, std::size_t width);

}  // namespace zephil
