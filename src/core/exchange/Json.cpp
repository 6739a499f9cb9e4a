// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_set>

namespace zephil {

// Each factory starts from a default JsonValue and sets only the members its type uses.
JsonValue JsonValue::Bool(bool b) {
    JsonValue v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}

// Both the exact integer and its double are kept. asInteger can return the exact value while
// asDouble still works on the same value.
JsonValue JsonValue::Integer(std::int64_t i) {
    JsonValue v;
    v.type_ = Type::Number;
    v.integral_ = true;
    v.integer_ = i;
    v.number_ = static_cast<double>(i);
    return v;
}

JsonValue JsonValue::Real(double d) {
    JsonValue v;
    v.type_ = Type::Number;
    v.number_ = d;
    return v;
}

JsonValue JsonValue::String(std::string s) {
    JsonValue v;
    v.type_ = Type::String;
    v.string_ = std::move(s);
    return v;
}

JsonValue JsonValue::Array() {
    JsonValue v;
    v.type_ = Type::Array;
    return v;
}

JsonValue JsonValue::Object() {
    JsonValue v;
    v.type_ = Type::Object;
    return v;
}

// Only numbers marked integral answer here. A value written as 2.0 or 2e0 in the text is parsed as
// a real and gives nullopt.
std::optional<std::int64_t> JsonValue::asInteger() const {
    if (type_ != Type::Number || !integral_) return std::nullopt;
    return integer_;
}

// The returned reference points into items_ and is only good until the next push.
JsonValue& JsonValue::push(JsonValue v) {
    items_.push_back(std::move(v));
    return items_.back();
}

// An existing key is overwritten where it stands, keeping its place in the member order. Otherwise
// the member is appended. The search is linear.
JsonValue& JsonValue::set(std::string key, JsonValue v) {
    for (Member& m : members_)
        if (m.first == key) {
            m.second = std::move(v);
            return m.second;
        }
    members_.emplace_back(std::move(key), std::move(v));
    return members_.back().second;
}

// Appends with no duplicate check. The parser uses add because it has already rejected repeated
// keys through its own hash set.
JsonValue& JsonValue::add(std::string key, JsonValue v) {
    members_.emplace_back(std::move(key), std::move(v));
    return members_.back().second;
}

// Linear search that returns the first member with this key, or nullptr when there is none.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (const Member& m : members_)
        if (m.first == key) return &m.second;
    return nullptr;
}

// ---- UTF-8 ------------------------------------------------------------------

namespace {

// Length of the UTF-8 sequence at text[i] and its code point; 0 when broken.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, std::uint32_t& cp) {
    // The lead byte gives the length. Take "é", bytes C3 A9: n is 2 and cp starts at 0x03, then
    // becomes (0x03 << 6) | 0x29, which is 0xE9. The min test rejects overlong forms, so C0 80
    // gives cp 0, which is below 0x80, and the function returns 0.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    std::uint32_t min = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is broken. This check also keeps the reads below
    // inside the text.
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Code points above 0x10FFFF and UTF-16 surrogates are refused even when the bytes are well
    // formed.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// The caller passes a valid code point. For example, 0x1F600 becomes F0 9F 98 80: the top 3 bits,
// then three groups of 6 bits.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Empty text is valid. The first broken sequence anywhere makes the whole text invalid.
bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        const std::size_t n = DecodeUtf8(text, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// ---- reader -----------------------------------------------------------------

namespace {

// A recursive-descent reader over text_. pos_ is the only cursor, and error_ keeps the first
// failure.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // Whitespace is allowed around the single top value. Anything else after it is an error, and
    // so is empty text ("unexpected end of the document").
    JsonParseResult Run() {
        JsonParseResult result;
        SkipSpace();
        JsonValue v;
        if (!Value(v, 0)) {
            result.error = error_;
            return result;
        }
        SkipSpace();
        if (pos_ != text_.size()) {
            Fail("unexpected text after the end of the document");
            result.error = error_;
            return result;
        }
        result.value = std::move(v);
        return result;
    }

private:
    // Later failures keep the first message. The column counts characters, not bytes, because
    // UTF-8 continuation bytes are skipped. The function always returns false, so callers can
    // write "return Fail(...)".
    bool Fail(const std::string& what) {
        if (!error_.empty()) return false;
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        error_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        return false;
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    // At the end of the text, Peek returns '\0'. Every test for a specific character then fails
    // cleanly instead of reading past the text.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    // Only the four JSON whitespace characters are skipped.
    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++pos_;
    }

    bool Literal(std::string_view word) {
        // substr stops at the end of the text, so a cut-off word such as "tru" fails here rather
        // than overrunning.
        if (text_.substr(pos_, word.size()) != word) return Fail("unknown word");
        pos_ += word.size();
        return true;
    }

    // depth is checked before any recursion, so nesting deeper than kJsonMaxDepth fails without
    // growing the stack further.
    bool Value(JsonValue& out, int depth) {
        if (depth > kJsonMaxDepth) return Fail("nested too deeply");
        if (AtEnd()) return Fail("unexpected end of the document");
        switch (Peek()) {
            case '{':
                return ObjectValue(out, depth);
            case '[':
                return ArrayValue(out, depth);
            case '"': {
                std::string s;
                if (!StringValue(s)) return false;
                out = JsonValue::String(std::move(s));
                return true;
            }
            case 't':
                if (!Literal("true")) return false;
                out = JsonValue::Bool(true);
                return true;
            case 'f':
                if (!Literal("false")) return false;
                out = JsonValue::Bool(false);
                return true;
            case 'n':
                if (!Literal("null")) return false;
                out = JsonValue();
                return true;
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return NumberValue(out);
                return Fail("unexpected character");
        }
    }

    // "{}" is accepted. A trailing comma, as in {"a":1,}, fails at the key check because the next
    // character is '}', not '"'.
    bool ObjectValue(JsonValue& out, int depth) {
        ++pos_;
        out = JsonValue::Object();
        SkipSpace();
        if (Peek() == '}') {
            ++pos_;
            return true;
        }
        // The keys seen so far: a search of the members for each key would
        // make a large object quadratic.
        std::unordered_set<std::string> keys;
        for (;;) {
            SkipSpace();
            if (Peek() != '"') return Fail("a key in double quotes expected");
            const std::size_t keyPos = pos_;
            std::string key;
            if (!StringValue(key)) return false;
            if (!keys.insert(key).second) {
                // The cursor is moved back to the start of the key, so the reported line and
                // column point at the repeated key, not at what follows it.
                pos_ = keyPos;
                return Fail("key " + MessageQuote(key) + " given twice");
            }
            SkipSpace();
            if (Peek() != ':') return Fail("\":\" expected");
            ++pos_;
            SkipSpace();
            JsonValue v;
            if (!Value(v, depth + 1)) return false;
            out.add(std::move(key), std::move(v));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == '}') {
                ++pos_;
                return true;
            }
            return Fail("\",\" or \"}\" expected");
        }
    }

    // "[]" is accepted. A trailing comma, as in [1,], fails in Value as an unexpected character.
    bool ArrayValue(JsonValue& out, int depth) {
        ++pos_;
        out = JsonValue::Array();
        SkipSpace();
        if (Peek() == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            SkipSpace();
            JsonValue v;
            if (!Value(v, depth + 1)) return false;
            out.push(std::move(v));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == ']') {
                ++pos_;
                return true;
            }
            return Fail("\",\" or \"]\" expected");
        }
    }

    // Reads exactly four hex digits in either case, so "00e9" gives 0xE9. The cursor advances past
    // each digit read, including the one that fails.
    bool Hex4(std::uint32_t& v) {
        v = 0;
        for (int k = 0; k < 4; ++k) {
            if (AtEnd()) return Fail("unexpected end in a \\u escape");
            const char c = text_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return Fail("bad \\u escape");
        }
        return true;
    }

    // Raw bytes below 0x20 are refused. Escapes are decoded, and every other byte run is copied
    // only after passing the UTF-8 check. A key therefore always comes out as valid UTF-8.
    bool StringValue(std::string& out) {
        ++pos_;  // opening quote
        for (;;) {
            if (AtEnd()) return Fail("unterminated string");
            const unsigned char c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20) return Fail("control character in a string");
            if (c == '\\') {
                ++pos_;
                if (AtEnd()) return Fail("unterminated string");
                const char e = text_[pos_++];
                switch (e) {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'u': {
                        std::uint32_t cp = 0;
                        if (!Hex4(cp)) return false;
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            std::uint32_t low = 0;
                            if (text_.substr(pos_, 2) != "\\u") return Fail("lone surrogate in a \\u escape");
                            pos_ += 2;
                            if (!Hex4(low)) return false;
                            if (low < 0xDC00 || low > 0xDFFF) return Fail("lone surrogate in a \\u escape");
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                            return Fail("lone surrogate in a \\u escape");
                        }
                        AppendUtf8(out, cp);
                        break;
                    }
                    default:
                        // The cursor steps back onto the escape letter, so the error column points
                        // at it.
                        --pos_;
                        return Fail("unknown escape");
                }
                continue;
            }
            std::uint32_t cp = 0;
            const std::size_t n = DecodeUtf8(text_, pos_, cp);
            if (n == 0) return Fail("text is not valid UTF-8");
            out.append(text_.substr(pos_, n));
            pos_ += n;
        }
    }

    // A leading 0 ends the integer part, so "012" reads as 0 and leaves "12" to be refused by the
    // caller. Only numbers with no fraction and no exponent are tried as exact integers.
    bool NumberValue(JsonValue& out) {
        const std::size_t start = pos_;
        const auto digits = [&] {
            std::size_t n = 0;
            while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
                ++pos_;
                ++n;
            }
            return n;
        };
        if (Peek() == '-') ++pos_;
        if (Peek() == '0') {
            ++pos_;
        } else if (digits() == 0) {
            return Fail("bad number");
        }
        bool integral = true;
        if (Peek() == '.') {
            ++pos_;
            integral = false;
            if (digits() == 0) return Fail("bad number");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            integral = false;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (digits() == 0) return Fail("bad number");
        }
        const std::string token(text_.substr(start, pos_ - start));
        if (integral) {
            // Whole numbers are read exactly; those beyond 64 bits become reals.
            std::int64_t v = 0;
            bool fits = true;
            const bool negative = token[0] == '-';
            for (std::size_t i = negative ? 1 : 0; i < token.size(); ++i) {
                const int d = token[i] - '0';
                // The test is v * 10 + d <= max, rearranged so it cannot overflow.
                // 9223372036854775808, and so also its negative, does not fit and is read as a
                // real instead.
                if (v > (std::numeric_limits<std::int64_t>::max() - d) / 10) {
                    fits = false;
                    break;
                }
                v = v * 10 + d;
            }
            if (fits) {
                out = JsonValue::Integer(negative ? -v : v);
                return true;
            }
        }
        // from_chars ignores the locale (Qt sets the user's locale at start-up).
        double d = 0;
        // The whole token must be consumed and the result must be finite. "1e400" is therefore
        // refused as "number out of range".
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), d);
        if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(d))
            return Fail("number out of range");
        out = JsonValue::Real(d);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

bool IsScalar(const JsonValue& v) {
    return !v.isArray() && !v.isObject();
}

// The longest one-line object allowed, braces and separators included. A longer object is written
// one member per line.
constexpr std::size_t kFlatObjectWidth = 100;

void WriteValue(std::string& out, const JsonValue& v, int indent);

// Each nesting level indents by two blanks.
void Newline(std::string& out, int indent) {
    out += '\n';
    out.append(static_cast<std::size_t>(indent) * 2, ' ');
}

// Integers are written exactly. Reals use the shortest to_chars form that reads back the same, so
// 0.1 prints "0.1". A non-finite real prints as null.
void WriteNumber(std::string& out, const JsonValue& v) {
    if (const auto i = v.asInteger()) {
        out += std::to_string(*i);
        return;
    }
    const double d = v.asDouble();
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, ec == std::errc() ? end : buf);
}

// An array whose items are all scalars stays on one line at any length. If any item is an array or
// object, each item goes on its own line.
void WriteValue(std::string& out, const JsonValue& v, int indent) {
    switch (v.type()) {
        case JsonValue::Type::Null:
            out += "null";
            break;
        case JsonValue::Type::Bool:
            out += v.asBool() ? "true" : "false";
            break;
        case JsonValue::Type::Number:
            WriteNumber(out, v);
            break;
        case JsonValue::Type::String:
            out += JsonQuote(v.asString());
            break;
        case JsonValue::Type::Array: {
            if (v.items().empty()) {
                out += "[]";
                break;
            }
            bool flat = true;
            for (const JsonValue& item : v.items()) flat = flat && IsScalar(item);
            out += '[';
            for (std::size_t i = 0; i < v.items().size(); ++i) {
                if (i) out += flat ? ", " : ",";
                if (!flat) Newline(out, indent + 1);
                WriteValue(out, v.items()[i], indent + 1);
            }
            if (!flat) Newline(out, indent);
            out += ']';
            break;
        }
        case JsonValue::Type::Object: {
            if (v.members().empty()) {
                out += "{}";
                break;
            }
            // A small object of scalars stays on one line.
            bool flat = true;
            // The one-line form is built in a separate string so it can be dropped when it exceeds
            // kFlatObjectWidth. Control then falls through to the multi-line form.
            for (const JsonValue::Member& m : v.members()) flat = flat && IsScalar(m.second);
            if (flat) {
                std::string line = "{";
                for (std::size_t i = 0; i < v.members().size(); ++i) {
                    if (i) line += ", ";
                    line += JsonQuote(v.members()[i].first) + ": ";
                    WriteValue(line, v.members()[i].second, indent + 1);
                }
                line += '}';
                if (line.size() <= kFlatObjectWidth) {
                    out += line;
                    break;
                }
            }
            out += '{';
            for (std::size_t i = 0; i < v.members().size(); ++i) {
                if (i) out += ',';
                Newline(out, indent + 1);
                out += JsonQuote(v.members()[i].first);
                out += ": ";
                WriteValue(out, v.members()[i].second, indent + 1);
            }
            Newline(out, indent);
            out += '}';
            break;
        }
    }
}

}  // namespace

// Only the UTF-8 byte order mark is removed. Any other leading byte is parsed as it stands.
JsonParseResult ParseJson(std::string_view text) {
    // A byte order mark some editors put in front is tolerated.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return Parser(text).Run();
}

std::string JsonQuote(std::string_view s) {
    std::string out = "\"";
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04X", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

std::string MessageQuote(std::string_view text) {
    constexpr std::size_t kShown = 40;
    bool cut = false;
    if (text.size() > kShown) {
        // Cut before a UTF-8 continuation byte, not inside a character.
        std::size_t n = kShown;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        text = text.substr(0, n);
        cut = true;
    }
    std::string quoted = JsonQuote(text);
    // The "..." goes inside the closing quote, giving "first forty bytes...".
    if (cut) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

std::string WriteJson(const JsonValue& value) {
    std::string out;
    WriteValue(out, value, 0);
    // The written text always ends with a newline after the value.
    out += '\n';
    return out;
}

}  // namespace zephil
