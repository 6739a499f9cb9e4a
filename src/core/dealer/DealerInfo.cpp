// SPDX-License-Identifier: GPL-3.0-or-later
#include "dealer/DealerInfo.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <optional>

#include "base/Number.h"
#include "base/TextUtil.h"
#include "dealer/EmbeddedInfo.h"
#include "text/CodePage.h"

namespace zephil {

namespace {

using E = DealerEncoding;
using I = DealerInfo;

// The layout table as data, in block order: name, encoding, offset, width (the bit number for
// Bit), whether the tool writes it, then the text or the number member it fills. The decoder and
// encoder walk it front to back, so the std::array size must match the entry count. Version
// entries are never written, so SetBlockByDealerInfo skips them.
const std::array<DealerField, 19> kFields = {{
    {"RfFw", E::Version, 11, 2, false, &I::RfFw},
    {"LcdFw", E::Version, 13, 2, false, &I::LcdFw},
    {"BandCode", E::Number, kDealerBandOffset, 1, true, nullptr, &I::BandCode},
    {"FactoryFlag", E::Bit, kDealerFlagsOffset, 0, false, nullptr, &I::FactoryFlag},
    {"FreqSetFlag", E::Bit, kDealerFlagsOffset, 1, true, nullptr, &I::FreqSetFlag},
    {"StunFlag", E::Bit, kDealerFlagsOffset, 2, true, nullptr, &I::StunFlag},
    {"KillFlag", E::Bit, kDealerFlagsOffset, 3, true, nullptr, &I::KillFlag},
    {"UserCode", E::TextA, 20, 4, false, &I::UserCode},
    {"RadioPassword", E::TextA, 24, 4, true, &I::RadioPassword},
    {"AreaCode", E::TextA, 28, 4, false, &I::AreaCode},
    {"SerialNumber", E::TextB, 32, 16, false, &I::SerialNumber},
    {"ProductedDate", E::TextB, 48, 16, false, &I::ProductedDate},
    {"ManufactureCode", E::TextB, 64, 8, false, &I::ManufactureCode},
    {"MaintainedDate", E::TextB, 80, 16, false, &I::MaintainedDate},
    {"DealerCode", E::TextB, 96, 16, true, &I::DealerCode},
    {"StockDate", E::TextB, 112, 16, true, &I::StockDate},
    {"SellDate", E::TextB, 128, 16, true, &I::SellDate},
    {"Seller", E::TextB, 144, 16, true, &I::Seller},
    {"MaintainedDescription", E::TextB, 160, 80, false, &I::MaintainedDescription},
}};

// Only text fields come here, since for them width is a byte count; for Bit it is a bit number.
std::span<const Byte> FieldBytes(const DealerBlock& block, const DealerField& f) {
    return std::span<const Byte>(block).subspan(f.offset, f.width);
}

// An empty text is not a number, so "" fails both the flag and band check and the serial-number
// counting.
bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Empty passes here; ParseVersionText rejects empty parts before it asks.
bool AllHexDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return HexValue(c) >= 0; });
}

// ASCII-only and locale-free, so the hexadecimal digits of a version come out the same on every
// system.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The modulo keeps exactly two digits: month 3 gives "03", 12 gives "12".
std::string TwoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n % 100);
    return buf;
}

// n + 1 with at least 8 digits; nothing when n has too many digits to count.
std::optional<std::string> CountedUp(std::string_view digits) {
    // Eighteen nines plus one still fits in unsigned long long. For example, "00000009" gives
    // "00000010" and "123456789" gives "123456790".
    if (digits.size() > 18) return std::nullopt;
    const unsigned long long n = std::stoull(std::string(digits)) + 1;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%08llu", n);
    return std::string(buf);
}

}  // namespace

std::span<const DealerField> DealerFields() {
    return kFields;
}

// Exact, case-sensitive match on the member's name.
const DealerField* FindDealerField(std::string_view name) {
    for (const DealerField& f : kFields)
        if (f.name == name) return &f;
    return nullptr;
}

// Version fields have a text member, so only Number and Bit fields reach to_string.
std::string DealerFieldText(const DealerInfo& info, const DealerField& field) {
    if (field.text) return info.*field.text;
    return std::to_string(info.*field.number);
}

std::string SetDealerFieldText(DealerInfo& info, const DealerField& field, std::string_view value) {
    const std::string name(field.name);
    // A field the tool never writes is refused before its value is looked at.
    if (!field.written) return name + " is not written by the dealer tool";
    switch (field.encoding) {
        case E::Number:
        case E::Bit: {
            // BandCode allows 0..2 (kDealerBandCount - 1) and a flag 0..1. The size test runs
            // before stoi, so a long digit string never overflows it: "02" is taken as 2, "007" is
            // refused.
            const int high = field.encoding == E::Number ? kDealerBandCount - 1 : 1;
            if (!AllDigits(value) || value.size() > 2 || std::stoi(std::string(value)) > high)
                return name + " must be a number from 0 to " + std::to_string(high);
            info.*field.number = std::stoi(std::string(value));
            return {};
        }
        case E::TextA: {
            // As the password box takes it: printable single-byte characters.
            const bool printable =
                std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
            // Only printable ASCII passes, so the byte count equals the character count: the
            // password takes at most 4.
            if (!printable || value.size() > field.width)
                return name + " takes at most " + std::to_string(field.width) + " printable ASCII characters";
            info.*field.text = std::string(value);
            return {};
        }
        case E::TextB: {
            // A character GBK cannot hold would turn into "?".
            const std::string gbk = Utf8ToGbk(value);
            // Utf8ToGbk turns a character it cannot hold into "?", so one more "?" after
            // conversion than before means loss; a "?" typed by the user counts on both sides.
            const bool lost =
                std::count(gbk.begin(), gbk.end(), '?') != std::count(value.begin(), value.end(), '?');
            if (gbk.size() > field.width || lost)
                return name + " takes at most " + std::to_string(field.width) + " bytes of GBK text";
            info.*field.text = std::string(value);
            return {};
        }
        case E::Version:
            break;
    }
    // Version fields end here: the table marks none of them as written.
    return name + " is not written by the dealer tool";
}

CalendarDate LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

DealerInfo InitDealerInfo(const CalendarDate& today, std::string_view shortDate) {
    DealerInfo info;
    char ymd[16];
    // The modulos keep each part at its width, so the serial number "2024031500000001" is exactly
    // the 16 bytes of its field.
    std::snprintf(ymd, sizeof ymd, "%04d%02d%02d", today.year % 10000, today.month % 100, today.day % 100);
    info.SerialNumber = std::string(ymd) + "00000001";
    if (shortDate.empty()) {
        char iso[16];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", today.year % 10000, today.month % 100,
                      today.day % 100);
        info.ProductedDate = iso;
    } else {
        info.ProductedDate = std::string(shortDate);
    }
    // From the month, e.g. March gives "03-1-E-1".
    info.ManufactureCode = TwoDigits(today.month) + "-1-E-1";
    return info;
}

std::string DecodeTextA(std::span<const Byte> field) {
    std::string text;
    for (const Byte b : field) {
        if (b == 0x00 || b == 0xFF) break;
        // One character per byte: a byte is never joined with the next one.
        const char c = static_cast<char>(b);
        text += b < 0x80 ? std::string(1, c) : GbkToUtf8(std::string(1, c));
    }
    return CutAtNul(text);
}

// Unlike text A, the run up to the first 00 or FF is converted as a whole, so double-byte GBK
// characters stay together.
std::string DecodeTextB(std::span<const Byte> field) {
    const auto end = std::find_if(field.begin(), field.end(), [](Byte b) { return b == 0x00 || b == 0xFF; });
    return CutAtNul(GbkToUtf8(std::string(field.begin(), end)));
}

void EncodeDealerText(std::span<Byte> field, std::string_view text) {
    // The field is zeroed before the copy, so a shorter text leaves 00 after it; Utf8ToGbkFitting
    // keeps the bytes within field.size().
    const std::string gbk = Utf8ToGbkFitting(CutAtNul(text), field.size());
    std::fill(field.begin(), field.end(), Byte{0});
    std::copy(gbk.begin(), gbk.end(), field.begin());
}

// Decodes every table field, written or not; RadioModel is not in the table and keeps its value.
void SetDealerInfoByBlock(DealerInfo& info, const DealerBlock& block) {
    for (const DealerField& f : kFields) {
        switch (f.encoding) {
            case E::Version:
                info.*f.text = MakeVersionText(block[f.offset], block[f.offset + 1]);
                break;
            case E::Number:
                info.*f.number = block[f.offset];
                break;
            case E::Bit:
                // Flags byte 0x06 gives FactoryFlag 0, FreqSetFlag 1, StunFlag 1 and KillFlag 0.
                info.*f.number = (block[f.offset] >> f.width) & 1;
                break;
            case E::TextA:
                info.*f.text = DecodeTextA(FieldBytes(block, f));
                break;
            case E::TextB:
                info.*f.text = DecodeTextB(FieldBytes(block, f));
                break;
        }
    }
}

void SetBlockByDealerInfo(DealerBlock& block, const DealerInfo& info) {
    for (const DealerField& f : kFields) {
        if (!f.written) continue;
        switch (f.encoding) {
            case E::Number: {
                const int band = info.*f.number;
                if (band >= 0 && band < kDealerBandCount) block[f.offset] = static_cast<Byte>(band);
                break;
            }
            case E::Bit: {
                const Byte bit = static_cast<Byte>(1u << f.width);
                // Only the field's own bit changes, and any nonzero value sets it: byte 0xF1 with
                // StunFlag 1 becomes (0xF1 & ~0x04) | 0x04 = 0xF5.
                block[f.offset] = static_cast<Byte>((block[f.offset] & ~bit) | (info.*f.number ? bit : 0));
                break;
            }
            case E::TextA:
            case E::TextB:
                EncodeDealerText(std::span<Byte>(block).subspan(f.offset, f.width), info.*f.text);
                break;
            case E::Version:
                break;
        }
    }
}

std::string DealerModelOf(const DealerBlock& block) {
    // The model is text A in bytes 0..6, compared by the exchange before any write.
    return DecodeTextA(std::span<const Byte>(block).subspan(kDealerModelOffset, kDealerModelWidth));
}

std::string MakeVersionText(Byte major, Byte minor) {
    return FirmwareVersionText(major, minor);
}

// "v1.5" strips the V to "1.5", splits at the first dot into "1" and "5", and gives "V1.05"; the
// minor part is padded to two digits, the major part is not. No dot, an empty part, a part longer
// than two digits or a non-hex digit gives fallback.
std::string ParseVersionText(std::string_view text, std::string_view fallback) {
    if (text.empty()) return std::string(fallback);
    std::string_view number;
    if (text[0] == 'V' || text[0] == 'v')
        number = text.substr(1);
    else if (text[0] >= '0' && text[0] <= '9')
        number = text;
    else
        return std::string(fallback);
    const std::size_t dot = number.find('.');
    if (dot == std::string_view::npos) return std::string(fallback);
    const std::string_view major = number.substr(0, dot);
    std::string_view minor = number.substr(dot + 1);
    if (major.empty() || minor.empty() || major.size() > 2 || minor.size() > 2 || !AllHexDigits(major) ||
        !AllHexDigits(minor))
        return std::string(fallback);
    return "V" + Upper(major) + "." + (minor.size() == 1 ? "0" : "") + Upper(minor);
}

// "2024031500000001" keeps "20240315" and counts the rest up to "2024031500000002". An all-digit
// text of 8 or fewer characters is counted whole, so "5" gives "00000006". Any other text comes
// back unchanged, and the answer is cut to 16 characters.
std::string NextSerialNumber(std::string_view serialNumber) {
    const std::string text = CutAtNul(serialNumber);
    std::optional<std::string> next;
    if (text.size() > 8 && AllDigits(std::string_view(text).substr(8))) {
        if (const auto tail = CountedUp(std::string_view(text).substr(8))) next = text.substr(0, 8) + *tail;
    } else if (AllDigits(text)) {
        next = CountedUp(text);
    }
    if (!next) return text;
    return next->substr(0, 16);
}

}  // namespace zephil
