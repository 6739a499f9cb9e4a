// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small JSON value with a strict reader and a readable writer, enough for
// the data exchange formats of the command line (no Qt in the core).
//
// Reader: RFC 8259 text in UTF-8; one value with optional surrounding white
// space; duplicate object keys, control characters in strings, broken UTF-8,
// lone surrogates and nesting deeper than kJsonMaxDepth are refused with the
// line and column of the fault. Numbers keep whether they were written as a
// whole number that fits 64 bits.
// Writer: two-space indentation, arrays of scalars and short objects of
// scalars on one line, object keys in insertion order, non-ASCII characters
// written as UTF-8.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zephil {

constexpr int kJsonMaxDepth = 64;

class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;

    JsonValue() = default;
    static JsonValue Bool(bool b);
    static JsonValue Integer(std::int64_t v);
    static JsonValue Real(double v);
    static JsonValue String(std::string s);
    static JsonValue Array();
    static JsonValue Object();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    bool asBool() const { return bool_; }
    // A number written as a whole number within 64 bits.
    std::optional<std::int64_t> asInteger() const;
    double asDouble() const { return number_; }
    const std::string& asString() const { return string_; }

    // Arrays.
    const std::vector<JsonValue>& items() const { return items_; }
    std::vector<JsonValue>& items() { return items_; }
    JsonValue& push(JsonValue v);

    // Objects: members in the order they were added or read.
    const std::vector<Member>& members() const { return members_; }
    // Adds a member (replaces the value of an existing key).
    JsonValue& set(std::string key, JsonValue v);
    // Appends a member whose key the caller knows to be new (no search).
    JsonValue& add(std::string key, JsonValue v);
    // The member's value, or nullptr.
    const JsonValue* find(std::string_view key) const;

    bool operator==(const JsonValue&) const = default;

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    bool integral_ = false;
    std::int64_t integer_ = 0;
    double number_ = 0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<Member> members_;
};

struct JsonParseResult {
    std::optional<JsonValue> value;
    std::string error;  // "line 3, column 7: ..." when value is empty
};

JsonParseResult ParseJson(std::string_view text);

// The value as JSON text ending in a line feed.
std::string WriteJson(const JsonValue& value);
// A string literal with its quotes: ", \ and control characters escaped.
std::string JsonQuote(std::string_view utf8);

// A value quoted for a message: control characters escaped, and cut to
// about 40 characters ("...") so that a huge cell or key keeps the line short.
std::string MessageQuote(std::string_view text);

// True when text is valid UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);

}  // namespace zephil
