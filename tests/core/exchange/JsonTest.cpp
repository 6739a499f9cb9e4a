// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "exchange/Json.h"

namespace zephil::test {
namespace {

TEST(Json, ReadsEveryKindOfValue) {
    const auto r =
        ParseJson(R"( {"a": [1, -2, 3.5, 1e2, true, false, null], "b": {"c": "x\"\\\/\b\f\n\r\t\u0041"}} )");
    ASSERT_TRUE(r.value) << r.error;
    const JsonValue& v = *r.value;
    const auto& a = v.find("a")->items();
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a[0].asInteger(), 1);
    EXPECT_EQ(a[1].asInteger(), -2);
    // A value with a fraction is held as a real, so asInteger gives nothing for it while asDouble
    // gives 3.5.
    EXPECT_FALSE(a[2].asInteger());
    EXPECT_DOUBLE_EQ(a[2].asDouble(), 3.5);
    EXPECT_FALSE(a[3].asInteger());  // an exponent makes a real
    EXPECT_DOUBLE_EQ(a[3].asDouble(), 100.0);
    EXPECT_TRUE(a[4].asBool());
    EXPECT_TRUE(a[5].isBool());
    EXPECT_TRUE(a[6].isNull());
    EXPECT_EQ(v.find("b")->find("c")->asString(), "x\"\\/\b\f\n\r\tA");
}

TEST(Json, UnicodeEscapesAndUtf8) {
    const auto r = ParseJson(R"(["\u00e9\u4e2d\ud83d\ude00\u0000", "中文"])");
    ASSERT_TRUE(r.value) << r.error;
    EXPECT_EQ(r.value->items()[0].asString(), std::string("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\0", 10));
    EXPECT_EQ(r.value->items()[1].asString(), "中文");
}

TEST(Json, WholeNumbersBeyondSixtyFourBitsBecomeReals) {
    // INT64_MAX fits as an integer. 9223372036854775808 is one more, so it reads as a real and
    // asInteger refuses it. The negative value is inside the range.
    const auto r = ParseJson("[9223372036854775807, 9223372036854775808, -9223372036854775807]");
    ASSERT_TRUE(r.value);
    EXPECT_EQ(r.value->items()[0].asInteger(), INT64_MAX);
    EXPECT_FALSE(r.value->items()[1].asInteger());
    EXPECT_EQ(r.value->items()[2].asInteger(), -INT64_MAX);
}

TEST(Json, RefusesMalformedTextWithItsPosition) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Messages carry the line and column where the parser stopped, with columns counted from 1. In
    // {"a": 1,} the closing brace is column 9, where a key was due.
    const std::vector<Case> cases = {
        {"", "line 1, column 1: unexpected end"},
        {"{\"a\": 1,}", "line 1, column 9: a key in double quotes expected"},
        {"{\"a\": 1, \"a\": 2}", "line 1, column 10: key \"a\" given twice"},
        {"[1,\n 2,\n 3", "line 3, column 3: \",\" or \"]\" expected"},
        {"[01]", "\",\" or \"]\" expected"},
        {"[1.]", "bad number"},
        {"[-]", "bad number"},
        {"\"a\tb\"", "control character in a string"},
        {"\"\\x\"", "unknown escape"},
        {"\"\\ud800\"", "lone surrogate"},
        {"\"\\udc00\"", "lone surrogate"},
        {"\"\xC3\x28\"", "not valid UTF-8"},
        {"\"\xED\xA0\x80\"", "not valid UTF-8"},  // an encoded surrogate
        {"\"\xC0\xAF\"", "not valid UTF-8"},      // overlong
        {"\"abc", "unterminated string"},
        {"tru", "unknown word"},
        {"{} {}", "unexpected text after the end"},
        {"[1e999]", "number out of range"},
        {std::string(kJsonMaxDepth + 2, '['), "nested too deeply"},
    };
    // Only part of each message is compared, so the cases without a position check the wording
    // alone.
    for (const Case& c : cases) {
        const auto r = ParseJson(c.text);
        EXPECT_FALSE(r.value) << c.text;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << " gave " << r.error;
    }
}

TEST(Json, WriterOutputReadsBackTheSame) {
    JsonValue doc = JsonValue::Object();
    // The text holds a quote, a backslash, a newline, the bytes 0x01 and 0x7F, and a NUL. Its
    // length is given so the NUL and the z after it stay in the string.
    doc.set("text", JsonValue::String(std::string("a\"b\\c\n\x01\x7F\0z", 10)));
    JsonValue& numbers = doc.set("numbers", JsonValue::Array());
    for (int i : {0, -32768, 32767}) numbers.push(JsonValue::Integer(i));
    numbers.push(JsonValue::Real(0.1));
    JsonValue& records = doc.set("records", JsonValue::Array());
    records.push(JsonValue::Object()).set("x", JsonValue::Bool(true));
    records.push(JsonValue::Array());
    doc.set("empty", JsonValue::Object());

    const std::string text = WriteJson(doc);
    EXPECT_NE(text.find("\"numbers\": [0, -32768, 32767, 0.1]"), std::string::npos) << text;
    EXPECT_NE(text.find("\\u0001\\u007F\\u0000z"), std::string::npos) << text;
    const auto back = ParseJson(text);
    ASSERT_TRUE(back.value) << back.error;
    // Reading the written text gives an equal document, and writing that again gives the very same
    // text.
    EXPECT_EQ(*back.value, doc);
    EXPECT_EQ(WriteJson(*back.value), text);
}

TEST(Json, LargeObjectsAreReadInOnePass) {
    // 300,000 keys: a search of the members for each new key would not end
    // within the test's time limit.
    constexpr int kKeys = 300000;
    std::string text = "{";
    for (int i = 0; i < kKeys; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    const auto ok = ParseJson(text + "}");
    ASSERT_TRUE(ok.value) << ok.error;
    ASSERT_EQ(ok.value->members().size(), std::size_t{kKeys});
    EXPECT_EQ(ok.value->members().back().second.asInteger(), kKeys - 1);
    // A key given twice is still found, and a huge key is cut in the message.
    const auto twice = ParseJson(text + ",\"k17\":0}");
    ASSERT_FALSE(twice.value);
    EXPECT_NE(twice.error.find("key \"k17\" given twice"), std::string::npos) << twice.error;
    const std::string huge(100000, 'x');
    const auto hugeTwice = ParseJson("{\"" + huge + "\":1,\"" + huge + "\":2}");
    ASSERT_FALSE(hugeTwice.value);
    // For two identical 100,000-character keys, the message quotes only a cut part of the key and
    // stays under 100 characters.
    EXPECT_LT(hugeTwice.error.size(), 100u) << hugeTwice.error.substr(0, 200);
}

TEST(Json, ToleratesAByteOrderMark) {
    // EF BB BF is the UTF-8 byte order mark, which is skipped before the object is read.
    const auto r = ParseJson("\xEF\xBB\xBF{\"a\": 1}");
    ASSERT_TRUE(r.value) << r.error;
    EXPECT_EQ(r.value->find("a")->asInteger(), 1);
}

}  // namespace
}  // namespace zephil::test
