// SPDX-License-Identifier: GPL-3.0-or-later
// CSV cells: values as they are, text from elsewhere made harmless for a
// spreadsheet.
#include <gtest/gtest.h>

#include "base/TextUtil.h"

namespace zephil {
namespace {

TEST(CsvField, TextThatASpreadsheetWouldRunIsNeutralisedValuesStay) {
    struct Case {
        const char* value;
        const char* asValue;
        const char* asText;
    };
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"=1+1", "=1+1", "'=1+1"},
        {"+49 170", "+49 170", "'+49 170"},
        {"-", "-", "'-"},  // a shift direction: kept as a value, so that the import reads it back
        {"-7.60000", "-7.60000", "'-7.60000"},
        {"@SUM(A1)", "@SUM(A1)", "'@SUM(A1)"},
        {"=HYPERLINK(\"x\",\"y\")", "\"=HYPERLINK(\"\"x\"\",\"\"y\"\")\"",
         "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        {"\t=1", "\t=1", "\\x09=1"},
        {"\r=1", "\"\r=1\"", "\\x0d=1"},
        {"SN\x1b[31m01", "SN\x1b[31m01", "SN\\x1b[31m01"},
        {"a,b", "\"a,b\"", "\"a,b\""},
        {"line\nbreak", "\"line\nbreak\"", "line\\x0abreak"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CsvField(c.value), c.asValue);
        EXPECT_EQ(CsvField(c.value, CsvCell::Text), c.asText);
    }
    EXPECT_EQ(CsvLine({"=a", "-1"}, CsvCell::Text), "'=a,'-1\r\n");
    EXPECT_EQ(CsvLine({"=a", "-1"}), "=a,-1\r\n");
}

}  // namespace
}  // namespace zephil
