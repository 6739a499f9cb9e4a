// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small text and list helpers shared by many records and windows.
#include <string>
#include <string_view>
#include <vector>

namespace zephil {

// Trailing blanks removed, then the text cut before its first NUL character.
std::string CutAtNul(std::string_view text);
// Blanks removed at both ends.
std::string TrimBlanks(std::string_view text);
std::string TrimRight(std::string_view text);

// The list item equal to text; else fallback when it is not empty; else the
// first item; an empty list gives "".
std::string FindComboText(const std::vector<std::string>& list, std::string_view text,
                          std::string_view fallback);
// The item at index when it lies in the list, else the item at fallback ("" when
// that is outside too).
std::string ListItemOr(int index, const std::vector<std::string>& list, int fallback);

// Control characters (ESC, CR, ..., and the C1 controls in UTF-8) as \x1b, so
// that a text from a radio or a file can neither move a terminal's cursor nor
// forge lines; a backslash doubles.
std::string EscapeControls(std::string_view text);

// What a CSV cell holds. A value (a frequency, a shift "-", an offset) is
// written as it is, so that an import reads it back. Text from elsewhere (a
// serial number or a message in a log) is made harmless for a spreadsheet:
// its control bytes escaped (EscapeControls), and a cell that starts with
// =, +, - or @, which a spreadsheet would run as a formula, gets a single
// quote in front (as OWASP advises against CSV injection).
enum class CsvCell { Value, Text };

// A CSV field as written: quoted, with its quotes doubled, when it holds a
// comma, a quote or a line break; else as it is.
std::string CsvField(std::string_view value, CsvCell cell = CsvCell::Value);
// The fields joined by commas, each as CsvField writes it, ended by CR LF.
std::string CsvLine(const std::vector<std::string>& fields, CsvCell cell = CsvCell::Value);

// The local time now as ISO 8601 with its offset: "2026-12-13T01:02:03+01:00".
std::string IsoLocalTime();

// The value of a hexadecimal digit (either case), -1 for any other character.
int HexValue(char c);

}  // namespace zephil
