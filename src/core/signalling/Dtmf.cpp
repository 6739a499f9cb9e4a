// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/Dtmf.h"

#include <algorithm>

#include "base/TextUtil.h"

namespace zephil {

namespace {

// Each code field is kCodeBytes long and the blocks follow one another. 0x1990 + 16*16 = 0x1A90 is
// PTT ID begin. The settings at 0x1AD0 end the 336 bytes that SetCommDataByDTMF marks for export
// (256 + 4*16 + 16).
constexpr std::size_t kCodesAddr = 0x1990;
constexpr std::size_t kPTTIDBeginAddr = 0x1A90;
constexpr std::size_t kPTTIDEndAddr = 0x1AA0;
constexpr std::size_t kStunAddr = 0x1AB0;
constexpr std::size_t kKillAddr = 0x1AC0;
constexpr std::size_t kSettingsAddr = 0x1AD0;
constexpr std::size_t kIDAddr = 0x1AD6;
constexpr std::size_t kCodeBytes = 16;

// False for an empty text, so an empty identity never counts as numeric.
bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Writes one code field; *digits receives the number of digits written.
bool EncodeCode(std::string_view stored, std::int16_t length, std::size_t addr, CommImage& image,
                std::size_t* digits) {
    // A negative length is treated like an oversized one: no digits.
    std::size_t count = (length >= 0 && length <= 16) ? static_cast<std::size_t>(length) : 0;
    // The field gets at most Length digits, and never more than the text holds before its NUL.
    // Length 5 with text "12" writes two digit bytes and fourteen 0xFF bytes.
    const std::string text = CutAtNul(stored);
    count = std::min(count, text.size());
    for (std::size_t i = 0; i < count; ++i) {
        // HexValue is negative for a character outside 0-9 and A-F. The field then stops with
        // false, its earlier digit bytes already written and the 0xFF fill not done.
        const int v = HexValue(text[i]);
        if (v < 0) return false;
        image.CommData[addr + i] = static_cast<Byte>(v);
    }
    for (std::size_t i = count; i < kCodeBytes; ++i) image.CommData[addr + i] = 0xFF;
    *digits = count;
    return true;
}

// Reads one code field: up to 16 digits, ending at the first byte above 15,
// never more than the text can hold.
template <std::size_t N>
void DecodeCode(const CommImage& image, std::size_t addr, FixedText<N>& code, std::int16_t& length) {
    // Byte values 14 and 15 come back as "E" and "F", the record's stored form of "*" and "#".
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    // The N bound keeps the 14-character kill and stun texts from taking a 15th or 16th digit.
    for (std::size_t i = 0; i < kCodeBytes && i < N; ++i) {
        const Byte b = image.CommData[addr + i];
        if (b > 15) break;
        text += kHex[b];
    }
    code = text;
    // Length is always the number of digits read, whatever Length the record held when the image
    // was written.
    length = static_cast<std::int16_t>(text.size());
}

bool InRange(int v, int low, int high) {
    return v >= low && v <= high;
}

// Works on a copy: writing to the radio or exporting must not change what the
// user sees, so the live record (its identity included) stays as it is.
bool Encode(const DTMFData& live, CommImage& image) {
    DTMFData d = live;
    auto& img = image.CommData;

    // An out-of-range separator becomes 14 ("*"). GroupCode outside 10..15 is written as 0xFF,
    // which the reader turns into 255 (off).
    if (!InRange(d.Separator, 10, 15)) d.Separator = 14;
    const int group = InRange(d.GroupCode, 10, 15) ? d.GroupCode : 0xFF;
    // A data file may bring negative values: they are corrected like too large ones.
    const int decode = InRange(d.DecodeResponse, 0, 2) ? d.DecodeResponse : 0;
    const int firstDelay = InRange(d.FirstDigitDelay, 0, 250) ? d.FirstDigitDelay : 0;
    // PreSendDelay, ResetTime and the three fields at 0x1AD9-0x1ADB are written as they stand. A
    // PutByte failure on any field ends the encoding with false.
    if (!PutByte(image, kSettingsAddr + 0, d.Separator) || !PutByte(image, kSettingsAddr + 1, group) ||
        !PutByte(image, kSettingsAddr + 2, decode) || !PutByte(image, kSettingsAddr + 3, d.PreSendDelay) ||
        !PutByte(image, kSettingsAddr + 4, firstDelay) || !PutByte(image, kSettingsAddr + 5, d.ResetTime))
        return false;

    // Only three identity digits reach the radio, whatever IDLength says.
    std::string id = CutAtNul(d.ID.str()).substr(0, 3);
    // "12" becomes "120" and "12345" is cut to "123". "1A" or an empty identity becomes "000".
    if (AllDigits(id)) {
        id.resize(3, '0');
    } else {
        id = "000";
    }
    // Digit values 0-9 are stored, not character codes.
    for (std::size_t i = 0; i < 3; ++i) img[kIDAddr + i] = static_cast<Byte>(id[i] - '0');

    if (!PutByte(image, 0x1AD9, d.SideTone) || !PutByte(image, 0x1ADA, d.PostSendDelay) ||
        !PutByte(image, 0x1ADB, d.PauseTime))
        return false;

    // One counter is shared by all the calls below. Its value after the PTT ID, stun and kill
    // fields is not used.
    std::size_t digits = 0;
    if (!EncodeCode(d.PTTIDBegin.str(), d.PTTIDBeginLen, kPTTIDBeginAddr, image, &digits) ||
        !EncodeCode(d.PTTIDEnd.str(), d.PTTIDEndLen, kPTTIDEndAddr, image, &digits) ||
        !EncodeCode(d.StunCode.str(), d.StunCodeLen, kStunAddr, image, &digits) ||
        !EncodeCode(d.KillCode.str(), d.KillCodeLen, kKillAddr, image, &digits))
        return false;
    for (std::size_t i = 0; i < d.Codes.size(); ++i) {
        if (!EncodeCode(d.Codes[i].Code.str(), d.Codes[i].Length, kCodesAddr + kCodeBytes * i, image,
                        &digits))
            return false;
        // The bit is bit i%8 of byte i/8, so M10 (i = 9) sets bit 1 of 0x326F. Bits are only ORed
        // in, so an unused memory's bit is clear only because the image starts cleared.
        if (digits > 0) img[kDTMFCodeMapAddr + i / 8] |= static_cast<Byte>(1u << (i % 8));
    }
    return true;
}

}  // namespace

std::string DTMFTextToCode(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c == '*')
            c = 'E';
        else if (c == '#')
            c = 'F';
    }
    return s;
}

std::string DTMFCodeToText(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c == 'E')
            c = '*';
        else if (c == 'F')
            c = '#';
    }
    return s;
}

bool SetCommDataByDTMF(const DTMFData& dtmf, CommImage& image) {
    if (!Encode(dtmf, image)) {
        // The image may already hold part of the block here; the cleared CommDataOK is what tells
        // the driver.
        image.CommDataOK = false;
        return false;
    }
    // A running production export records the blocks of this group.
    MarkExportRange(image, ExportGroup::DTMF, static_cast<int>(kDTMFCodeMapAddr), 2);
    MarkExportRange(image, ExportGroup::DTMF, static_cast<int>(kCodesAddr), 336);
    return true;
}

void SetDTMFByCommData(const CommImage& image, DTMFData& dtmf) {
    const auto& img = image.CommData;
    // Decoding fills a copy that replaces dtmf only at the end.
    DTMFData d = dtmf;

    const Byte sep = img[kSettingsAddr + 0];
    // These are the same ranges and replacement values as in Encode: a byte outside them reads as
    // 14, 255 or 0.
    d.Separator = (sep >= 10 && sep <= 15) ? sep : 14;
    const Byte group = img[kSettingsAddr + 1];
    d.GroupCode = (group >= 10 && group <= 15) ? group : 255;
    const Byte decode = img[kSettingsAddr + 2];
    d.DecodeResponse = decode > 2 ? 0 : decode;
    d.PreSendDelay = img[kSettingsAddr + 3];
    const Byte firstDelay = img[kSettingsAddr + 4];
    d.FirstDigitDelay = firstDelay > 250 ? 0 : firstDelay;
    d.ResetTime = img[kSettingsAddr + 5];

    // The image holds three identity digits, so a four- or five-digit identity from the data file
    // comes back as three.
    d.IDLength = 3;
    std::string id;
    for (std::size_t i = 0; i < 3; ++i) {
        const Byte b = img[kIDAddr + i];
        // One byte above 9 discards the whole identity. Bytes 1, 12, 3 read as "000", not as "1"
        // plus a fallback.
        if (b > 9) {
            id = "000";
            break;
        }
        id += static_cast<char>('0' + b);
    }
    // Three digits and a terminating NUL fill four of the five characters of ID.
    d.ID = id + std::string(1, '\0');

    d.SideTone = img[0x1AD9];
    d.PostSendDelay = img[0x1ADA];
    d.PauseTime = img[0x1ADB];

    DecodeCode(image, kPTTIDBeginAddr, d.PTTIDBegin, d.PTTIDBeginLen);
    DecodeCode(image, kPTTIDEndAddr, d.PTTIDEnd, d.PTTIDEndLen);
    DecodeCode(image, kStunAddr, d.StunCode, d.StunCodeLen);
    DecodeCode(image, kKillAddr, d.KillCode, d.KillCodeLen);
    // Code memory i is read at 0x1990 + 16*i. DTMFCodeMap is not consulted, so a memory's digits
    // are read whether or not its bit is set.
    for (std::size_t i = 0; i < d.Codes.size(); ++i)
        DecodeCode(image, kCodesAddr + kCodeBytes * i, d.Codes[i].Code, d.Codes[i].Length);

    dtmf = d;
}

// --- The own identity ------------------------------------------------------------

namespace {

// An identity carried inside a code is matched as three digits, while SetDTMFOwnIdentity accepts 3
// to 5 typed digits.
constexpr std::size_t kCarriedDigits = 3;
constexpr std::size_t kIdMin = 3;
constexpr std::size_t kIdMax = 5;
// M1..M16, then PTT ID begin and end: the codes a special call goes into.
constexpr std::size_t kSpecialCallCodes = 18;

bool Numeric(std::string_view s) {
    return AllDigits(s);
}

// Code field i of the special-call codes: its text and length.
struct CodeRef {
    FixedText<24>& code;
    std::int16_t& length;
};
// Indexes 0-15 are the code memories, 16 is PTT ID begin, and any higher index is PTT ID end.
CodeRef SpecialCallCode(DTMFData& d, std::size_t i) {
    if (i < d.Codes.size()) return {d.Codes[i].Code, d.Codes[i].Length};
    if (i == d.Codes.size()) return {d.PTTIDBegin, d.PTTIDBeginLen};
    return {d.PTTIDEnd, d.PTTIDEndLen};
}

}  // namespace

std::string DTMFCodeForIdentity(std::string_view code, std::string_view separator,
                                std::string_view identity) {
    const std::size_t n = kCarriedDigits;
    // A seven-character code "123*456" (three digits, the separator, three digits) keeps its first
    // four characters and gets the identity. With "789" it becomes "123*789"; with "78901" it
    // becomes "123*78901". That nine-character code no longer matches and is left as it stands by
    // later calls.
    if (code.size() == 7 && Numeric(code.substr(0, n)) && Numeric(code.substr(4)) &&
        code.substr(3, 1) == separator)
        return std::string(code.substr(0, 4)) + std::string(identity);
    // "*456" becomes the separator plus the identity, for example "*789". Any other code is
    // returned unchanged.
    if (code.size() == 4 && Numeric(code.substr(1)) && code.substr(0, 1) == separator)
        return std::string(code.substr(0, 1)) + std::string(identity);
    return std::string(code);
}

std::string DTMFCodeForSeparator(std::string_view code, std::string_view separator,
                                 std::string_view identity) {
    // A code is switched only when its last three digits equal identity and its fourth character
    // is not a digit. "123*456" with identity "456" and separator "#" gives "123#456". A
    // five-digit identity never matches the three-digit tail.
    if (code.size() == 7 && Numeric(code.substr(0, 3)) && Numeric(code.substr(4)) &&
        code.substr(4) == identity && !Numeric(code.substr(3, 1)))
        return std::string(code.substr(0, 3)) + std::string(separator) + std::string(code.substr(4));
    if (code.size() == 4 && Numeric(code.substr(1)) && code.substr(1) == identity &&
        !Numeric(code.substr(0, 1)))
        return std::string(separator) + std::string(code.substr(1));
    return std::string(code);
}

std::string DTMFSeparatorShown(const DTMFData& dtmf) {
    static constexpr const char* kNames[] = {"A", "B", "C", "D", "*", "#"};
    // The name is kNames[s - 10]: 10 gives "A", 15 gives "#", and an out-of-range value is read as
    // 14.
    const int s = dtmf.Separator >= 10 && dtmf.Separator <= 15 ? dtmf.Separator : 14;
    return kNames[s - 10];
}

void SetDTMFOwnIdentity(DTMFData& dtmf, std::string_view typed) {
    // Lengths 3 to 5 are kept; any shorter or longer length becomes 3. "12" gives "120", "123456"
    // gives "123", and an empty text gives "000".
    const std::size_t n = typed.size() < kIdMin || typed.size() > kIdMax ? kIdMin : typed.size();
    std::string id(typed.substr(0, std::min(n, typed.size())));
    id.resize(n, '0');
    dtmf.IDLength = static_cast<std::int16_t>(n);
    dtmf.ID = id + std::string(1, '\0');
    // The separator is the record's current one, so a separator change must already be stored when
    // this runs.
    const std::string separator = DTMFSeparatorShown(dtmf);
    for (std::size_t i = 0; i < kSpecialCallCodes; ++i) {
        CodeRef c = SpecialCallCode(dtmf, i);
        // The code as its box shows it: its first Length digits.
        const std::string stored = CutAtNul(c.code.str());
        // The clamp keeps a negative or oversized Length inside 0..16. The text before its NUL
        // then limits the length further.
        const auto shownLength = std::min<std::size_t>(
            static_cast<std::size_t>(std::clamp<int>(c.length, 0, static_cast<int>(kCodeBytes))),
            stored.size());
        // Matching works on dialog text because the separator is compared as "*" or "#", not as
        // "E" or "F".
        const std::string shown = DTMFCodeToText(stored.substr(0, shownLength));
        const std::string carried = DTMFCodeForIdentity(shown, separator, id);
        // A code that does not carry the identity keeps its stored text and Length untouched.
        if (carried == shown) continue;
        // The text goes back to stored form, and Length becomes the new text's size, for example 7
        // for "123*789".
        c.code = DTMFTextToCode(carried);
        c.length = static_cast<std::int16_t>(carried.size());
    }
}

}  // namespace zephil
