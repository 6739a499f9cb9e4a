// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/FiveTone.h"

#include <algorithm>
#include <cstdio>

#include "base/TextUtil.h"
#include "signalling/FiveToneStandards.h"

namespace zephil {

namespace {

// Info slots hold one digit per byte and list and PTT ID slots two per byte, which is why their
// digit limits differ.
constexpr std::size_t kInfoDigitsMax = 12;  // the record's digit field
constexpr std::size_t kSlotDigitsMax = 40;  // 20 bytes, two digits each
constexpr std::size_t kMapBytes = 13;       // 100 bits

std::string HexText(Byte b, bool twoDigits) {
    char buf[4];
    // The two-digit form keeps a leading zero: byte 0x05 gives "05" with twoDigits and "5"
    // without.
    std::snprintf(buf, sizeof buf, twoDigits ? "%02X" : "%X", static_cast<unsigned>(b));
    return buf;
}

// The digits to send: the text cut at NUL, padded with "E" to count and cut to it.
std::string DigitsToCount(const std::string& digits, std::size_t count) {
    std::string s = CutAtNul(digits);
    // "123" with count 5 gives "123EE"; "1234567" with count 5 gives "12345".
    s.resize(count, 'E');
    return s;
}

// Seven character codes with blanks after the name, or seven zeros for no name.
void PutName(CommImage& image, std::size_t addr, const FixedText<7>& name) {
    const std::string s = CutAtNul(name.str());
    for (std::size_t i = 0; i < 7; ++i)
        image.CommData[addr + i] = s.empty() ? Byte{0} : i < s.size() ? static_cast<Byte>(s[i]) : Byte{0x20};
}

// Characters up to the first 0x00 or 0xFF, at most n.
std::string GetName(const CommImage& image, std::size_t addr, std::size_t n) {
    std::string s;
    // The kCommDataSize bound stops a read at the image end. An erased name (0xFF bytes) gives an
    // empty text.
    for (std::size_t i = 0; i < n && addr + i < kCommDataSize; ++i) {
        const Byte b = image.CommData[addr + i];
        if (b == 0x00 || b == 0xFF) break;
        s += static_cast<char>(b);
    }
    return s;
}

bool PutCodeSlot(CommImage& image, std::size_t addr, const Tone5Code& code, bool withName) {
    // The slot from addr holds +1 Standard, +2 Count, +3 tone length, then from +4 up to twenty
    // bytes of packed digits, and from +24 the name of a list entry. Byte +0 is not written here.
    image.CommData[addr + 1] = code.Standard;
    image.CommData[addr + 2] = code.Count;
    image.CommData[addr + 3] = static_cast<Byte>(ToneLengthOr70(code.ToneLength));
    std::string digits;
    // An entry with Empty above 0 writes no digit bytes, though its Standard, Count and tone
    // length bytes are still written.
    if (code.Empty <= 0)
        digits = DigitsToCount(code.Digits.str(), std::min<std::size_t>(code.Count, kSlotDigitsMax));
    // Digits are packed high nibble first, so an odd count is padded. Count 5 with "12345" gives
    // bytes 0x12, 0x34, 0x5E.
    if (digits.size() % 2 != 0) digits += 'E';
    for (std::size_t k = 0; k < digits.size(); k += 2) {  // even size
        const int hi = HexValue(digits[k]);
        const int lo = HexValue(digits[k + 1]);
        // A character outside 0-9 and A-F ends the slot with false, with earlier bytes already
        // written and no name.
        if (hi < 0 || lo < 0) return false;
        image.CommData[addr + 4 + k / 2] = static_cast<Byte>((hi << 4) | lo);
    }
    if (withName) PutName(image, addr + 24, code.Name);
    return true;
}

void GetCodeSlot(const CommImage& image, std::size_t addr, Tone5Code& code) {
    code.Standard = image.CommData[addr + 1];
    code.Count = image.CommData[addr + 2];
    code.ToneLength = static_cast<std::uint8_t>(ToneLengthOr70(image.CommData[addr + 3]));
    const std::size_t count = std::min<std::size_t>(code.Count, kSlotDigitsMax);
    std::string digits;
    // Reads (Count + 1) / 2 bytes and cuts the hex text to Count, so Count 5 over 0x12, 0x34, 0x5E
    // gives "12345". Count is capped at 40, and Name is not touched here.
    for (std::size_t k = 0; k < (count + 1) / 2; ++k) digits += HexText(image.CommData[addr + 4 + k], true);
    digits.resize(count);
    code.Digits = digits;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::array<Tone5Code, kTone5ListCount> DefaultTone5List() {
    std::array<Tone5Code, kTone5ListCount> list{};
    // Every entry starts unused, so a list written unchanged sets no map bit.
    for (auto& e : list) e.Empty = 1;
    return list;
}

void SetDefault5Tone(Tone5Data& tone5) {
    // The new-data values are the record's initial values, written once there.
    Tone5Data fresh;
    fresh.PTTIDBegin = tone5.PTTIDBegin;
    fresh.PTTIDEnd = tone5.PTTIDEnd;
    for (std::size_t k = 0; k < kTone5ListCount; ++k) {
        fresh.List[k].Reserved = tone5.List[k].Reserved;
        fresh.List[k].Name = tone5.List[k].Name;
    }
    tone5 = fresh;
}

bool SetCommDataBy5Tone(const Tone5Data& tone5, CommImage& image) {
    const auto fail = [&image] {
        image.CommDataOK = false;
        return false;
    };
    const Tone5Data t = tone5;  // every correction goes to this copy
    auto& d = image.CommData;
    const std::size_t s = kTone5SettingsAddr;

    // The settings block holds plain bytes at +0..+4 and identity digits at +5..+9. The timings
    // follow at +0x0B..+0x0E in B, C, D, A order, and PutByte fields at +0x0F..+0x13. +0x0A is not
    // written here.
    d[s + 0] = t.Reserved0;
    d[s + 1] = t.DecodeResponse;
    d[s + 2] = t.Standard;
    d[s + 3] = t.IDLength;
    d[s + 4] = t.ToneLength;
    // The five identity bytes are digit values for the first IDLength characters and 0 for the
    // rest. A non-digit inside IDLength fails, for example IDLength 3 with "12A".
    for (std::size_t i = 0; i < 5; ++i) {
        Byte v = 0;
        if (i < t.IDLength) {
            const char c = t.ID[i];
            if (c < '0' || c > '9') return fail();
            v = static_cast<Byte>(c - '0');
        }
        d[s + 5 + i] = v;
    }
    d[s + 0x0B] = t.TimingB;
    d[s + 0x0C] = t.TimingC;
    d[s + 0x0D] = t.TimingD;
    d[s + 0x0E] = t.TimingA;
    // A PutByte failure on any of these stops the encoding with CommDataOK cleared.
    if (!PutByte(image, s + 0x0F, t.FirstDigitDelay) || !PutByte(image, s + 0x10, t.SideTone) ||
        !PutByte(image, s + 0x11, t.ANISeparator) || !PutByte(image, s + 0x12, t.PauseCode) ||
        !PutByte(image, s + 0x13, t.PauseTime))
        return fail();

    // PTT ID slots carry no name, so their bytes from +24 are not written.
    if (!PutCodeSlot(image, kTone5PTTIDBeginAddr, t.PTTIDBegin, false) ||
        !PutCodeSlot(image, kTone5PTTIDEndAddr, t.PTTIDEnd, false))
        return fail();

    for (std::size_t n = 0; n < kTone5InfoCount; ++n) {
        const Tone5Info& info = t.Info[n];
        // An info slot holds +0 Function, +1 Response, +2 Count, one unpacked digit per byte from
        // +3 (at most 12), and the name at +16.
        const std::size_t a = kTone5InfoAddr + kTone5SlotSize * n;
        d[a + 0] = info.Function;
        d[a + 1] = info.Response;
        d[a + 2] = info.Count;
        const std::string digits =
            DigitsToCount(info.Digits.str(), std::min<std::size_t>(info.Count, kInfoDigitsMax));
        for (std::size_t k = 0; k < digits.size(); ++k) {
            const int v = HexValue(digits[k]);
            if (v < 0) return fail();
            d[a + 3 + k] = static_cast<Byte>(v);
        }
        PutName(image, a + 16, info.Name);
    }
    // The info block and the list map range are marked here; each used list slot is marked on its
    // own below.
    MarkExportRange(image, ExportGroup::FiveTone, kTone5InfoAddr, 384);
    MarkExportRange(image, ExportGroup::FiveTone, kTone5ListMapAddr, 16);

    // The map is built locally and copied only after every used slot is written. A failing slot
    // therefore leaves the map bytes as they were.
    std::array<Byte, kMapBytes> map{};
    for (std::size_t i = 0; i < kTone5ListCount; ++i) {
        const Tone5Code& e = t.List[i];
        if (e.Empty != 0) continue;
        // Entry i sets bit i%8 of byte i/8, so entry 10 sets bit 2 of the second map byte.
        map[i / 8] = static_cast<Byte>(map[i / 8] | (1u << (i % 8)));
        const int a = kTone5ListAddr + kTone5SlotSize * static_cast<int>(i);
        if (!PutCodeSlot(image, static_cast<std::size_t>(a), e, true)) return fail();
        MarkExportRange(image, ExportGroup::FiveTone, a, kTone5SlotSize);
    }
    std::copy(map.begin(), map.end(), d.begin() + kTone5ListMapAddr);
    return true;
}

void Set5ToneByCommData(const CommImage& image, Tone5Data& tone5) {
    const auto& d = image.CommData;
    const std::size_t s = kTone5SettingsAddr;

    // Unlike the DTMF reader, this one writes straight into tone5; fields the image does not hold
    // keep their values.
    tone5.Reserved0 = d[s + 0];
    tone5.DecodeResponse = d[s + 1];
    tone5.Standard = d[s + 2];
    tone5.IDLength = d[s + 3];
    tone5.ToneLength = d[s + 4];
    // Decimal text of each identity byte, joined; six characters at most.
    std::string id;
    // Bytes 1, 2, 3, 4, 5 with IDLength 5 give "12345". A byte 12 adds "12" and an erased 0xFF
    // adds "255", so the text can pass six characters and is then cut.
    for (std::size_t i = 0; i < tone5.IDLength && id.size() < 6; ++i) id += std::to_string(d[s + 5 + i]);
    if (id.size() > 6) id.resize(6);
    // A NUL ends a shorter identity; a full six-character one has none.
    if (id.size() < 6) id += '\0';
    tone5.ID = id;

    tone5.TimingB = d[s + 0x0B];
    tone5.TimingC = d[s + 0x0C];
    tone5.TimingD = d[s + 0x0D];
    tone5.TimingA = d[s + 0x0E];
    tone5.FirstDigitDelay = d[s + 0x0F];
    tone5.SideTone = d[s + 0x10];
    tone5.ANISeparator = d[s + 0x11];
    tone5.PauseCode = d[s + 0x12];
    tone5.PauseTime = d[s + 0x13];

    GetCodeSlot(image, kTone5PTTIDBeginAddr, tone5.PTTIDBegin);
    GetCodeSlot(image, kTone5PTTIDEndAddr, tone5.PTTIDEnd);

    // Erased info bytes read as 0, so an erased slot shows Count 0 and no digits.
    const auto erasedAsZero = [](Byte b) { return b == 0xFF ? std::uint8_t{0} : b; };
    for (std::size_t n = 0; n < kTone5InfoCount; ++n) {
        Tone5Info& info = tone5.Info[n];
        const std::size_t a = kTone5InfoAddr + kTone5SlotSize * n;
        info.Function = erasedAsZero(d[a + 0]);
        info.Response = erasedAsZero(d[a + 1]);
        info.Count = erasedAsZero(d[a + 2]);
        // Each byte gives at least one character, so 12 bytes fill the field.
        const std::size_t count = std::min<std::size_t>(info.Count, kInfoDigitsMax);
        std::string digits;
        // Bytes are not masked to one digit: 0x0A gives "A" and 0x1F gives "1F". The resize keeps
        // only Count characters.
        for (std::size_t k = 0; k < count; ++k) digits += HexText(d[a + 3 + k], false);
        digits.resize(std::min(digits.size(), count));
        info.Digits = digits;
        info.Name = GetName(image, a + 16, 7);
    }

    for (std::size_t i = 0; i < kTone5ListCount; ++i) {
        Tone5Code& e = tone5.List[i];
        // An unused entry gets Empty = 1 and keeps every other field it had in tone5.
        const bool used = (d[kTone5ListMapAddr + i / 8] >> (i % 8)) & 1u;
        e.Empty = used ? 0 : 1;
        if (!used) continue;
        const std::size_t a = kTone5ListAddr + kTone5SlotSize * i;
        GetCodeSlot(image, a, e);
        // The name is read after GetCodeSlot, which leaves Name alone, and holds at most seven
        // characters.
        e.Name = GetName(image, a + 24, 7);
    }
}

// --- Code rules -------------------------------------------------------------

std::string Tone5InsertRepeats(std::string_view text) {
    // An empty text stays empty, and the first character is always kept.
    if (text.empty()) return {};
    const bool message = StartsWith(text, "E1");
    std::string out(1, text[0]);
    for (std::size_t i = 1; i < text.size(); ++i) {  // i is the 0-based position
        const char c = text[i];
        // A character equal to the previous output character becomes "E", the repeat tone. "1122"
        // gives "1E2E", and "111" gives "1E1" because the third "1" follows an "E". In a code
        // starting "E1", characters from index 8 on are copied as they stand. These are the hex
        // message after a head such as "E1" plus five digits plus "E".
        if (message && i + 1 > 8)
            out += c;
        else
            out += c == out.back() ? 'E' : c;
    }
    return out;
}

std::string Tone5InsertRepeatsANI(std::string_view text) {
    if (text.empty()) return {};
    std::string out(1, text[0]);
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        const std::size_t pos = i + 1;
        // 1-based positions 6 and 7, the separator and first identity digit of an 11-character ANI
        // code, are copied as they stand, and elsewhere the repeat rule applies. "11111A11111"
        // gives "1E1E1A1E1E1".
        if (pos == 6 || pos == 7)
            out += c;
        else
            out += c == out.back() ? 'E' : c;
    }
    return out;
}

bool IsANICode(std::string_view code, std::string_view id) {
    // Only a five-character identity or the placeholder "SelfID" can match. A 12-character code
    // with "SelfID" from index 6 matches either way. Otherwise the code must have 11 characters
    // with the identity from index 6, plain or with repeats, for example "11223" or "1E2E3".
    if (id != "SelfID" && id.size() != 5) return false;
    if (code.size() == 12 && code.substr(6) == "SelfID") return true;
    if (code.size() != 11) return false;
    const std::string_view tail = code.substr(6);
    return tail == id || tail == Tone5InsertRepeats(id);
}

std::string Tone5Normalize(std::string_view code, std::string_view id) {
    // ANI codes keep their separator and first identity digit; all other codes go through the
    // plain repeat rule, the message rule included.
    return IsANICode(code, id) ? Tone5InsertRepeatsANI(code) : Tone5InsertRepeats(code);
}

std::string Mid5ToneNoE(std::string_view text, int start, int length) {
    std::string out;
    // start is 1-based, and a start below 1 or a length of 0 or less gives empty text. An "E"
    // after the first character is replaced by the character before it, undoing one repeat, so
    // "1E2E" from 1 for 4 gives "1122".
    if (start < 1 || length <= 0) return out;
    for (std::size_t i = static_cast<std::size_t>(start - 1);
         i < text.size() && out.size() < static_cast<std::size_t>(length); ++i)
        out += text[i] == 'E' && i > 0 ? text[i - 1] : text[i];
    return out;
}

// --- Special calls ------------------------------------------------------------

std::string Tone5MessageCallCode(std::string_view called, std::string_view message, Tone5CallTarget target,
                                 std::string_view ownId) {
    std::string hex;
    // Each message character becomes two hex digits, so "HI" gives "4849".
    for (char c : message) hex += HexText(static_cast<Byte>(c), true);
    const std::string head = "E1" + std::string(called) + "E";
    // A list entry gets repeats on the head and then on the whole code, where the message rule
    // leaves the hex text as it stands. Other targets are normalized against the own identity.
    if (target == Tone5CallTarget::ListEntry) return Tone5InsertRepeats(Tone5InsertRepeats(head) + hex);
    return Tone5Normalize(head + hex, ownId);
}

std::string Tone5AniCallCode(std::string_view called, char separator, Tone5CallTarget target,
                             std::string_view ownId) {
    // With five called digits the separator sits at index 5, where Tone5ListEntryCells reads it,
    // and the identity starts at index 6, where IsANICode looks.
    const std::string head = std::string(called) + separator;
    // The placeholder stands for any identity: checked against itself, so the
    // separator never becomes a repeat tone while the own identity is unset.
    if (target == Tone5CallTarget::ListEntry) return Tone5Normalize(head + "SelfID", "SelfID");
    return Tone5Normalize(head + std::string(ownId), ownId);
}

std::string Tone5RestampIdentity(std::string_view digits, std::string_view oldId, std::string_view newId) {
    // Blanks and any text after the NUL are dropped first. A code of one character or none is
    // returned as it stands.
    std::string s = TrimBlanks(CutAtNul(digits));
    if (s.size() <= 1) return s;
    // A code starting "E2" or "E6" is rebuilt as that prefix plus the new identity, whatever
    // followed it. "E2123" with "54321" gives "E254321".
    if (StartsWith(s, "E2"))
        s = "E2" + std::string(newId);
    else if (StartsWith(s, "E6"))
        s = "E6" + std::string(newId);
    // An ANI code with the old identity keeps its six-character head and gets the new identity.
    // "12345A11223" with new "54321" gives "12345A54321".
    if (IsANICode(s, oldId)) s = s.substr(0, 6) + std::string(newId);
    return s;
}

std::vector<std::size_t> SetTone5OwnIdentity(Tone5Data& tone5, std::string_view id) {
    // Returns the list indexes it changed. The PTT ID codes are updated too but are never
    // reported.
    const std::string oldId = CutAtNul(tone5.ID.str());
    const std::string newId(id);
    tone5.ID = newId;
    tone5.IDLength = static_cast<std::uint8_t>(newId.size());
    std::vector<std::size_t> changed;
    for (std::size_t k = 0; k < kTone5ListCount; ++k) {
        Tone5Code& e = tone5.List[k];
        const std::string before = TrimBlanks(CutAtNul(e.Digits.str()));
        std::string after = Tone5RestampIdentity(before, oldId, newId);
        // Unused list entries are checked as well. Entries of one character or none, and those the
        // restamp leaves alone, are neither changed nor reported.
        if (before.size() <= 1 || after == before) continue;
        // Stored as the dialog stores an entry it changed.
        if (after.size() > 2) after = Tone5Normalize(Tone5RestampIdentity(after, newId, newId), newId);
        e.Digits = after;
        // Count is capped at the slot's 40 packed digits, and ToneLength is passed through
        // ToneLengthOr70.
        e.Count = static_cast<std::uint8_t>(std::min<std::size_t>(after.size(), 40));
        e.ToneLength = static_cast<std::uint8_t>(ToneLengthOr70(e.ToneLength));
        changed.push_back(k);
    }
    for (Tone5Code* code : {&tone5.PTTIDBegin, &tone5.PTTIDEnd}) {
        // PTT ID codes are compared in shown form, E-padded to Count. When changed they are stored
        // normalized against the new identity, whatever their length.
        const std::string before = Tone5DigitsShown(*code);
        const std::string after = Tone5Normalize(Tone5RestampIdentity(before, oldId, newId), newId);
        if (Tone5RestampIdentity(before, oldId, newId) == before) continue;
        code->Digits = after;
        code->Count = static_cast<std::uint8_t>(std::min<std::size_t>(after.size(), 40));
    }
    return changed;
}

// --- List entries as the dialogs show and take them ------------------------------

std::string Tone5DigitsShown(const Tone5Code& code) {
    std::string s;
    // Blanks are dropped before padding: Count 5 with "1 2" gives "12EEE", and a Count below the
    // digits' length cuts them.
    for (char c : CutAtNul(code.Digits.str()))
        if (c != ' ') s += c;
    s.resize(code.Count, 'E');
    return s;
}

Tone5ListCells Tone5ListEntryCells(const Tone5Code& entry, std::string_view ownId, const Texts& texts) {
    // An unused entry shows two empty cells.
    if (entry.Empty != 0) return {};
    std::string digits;
    for (char c : CutAtNul(entry.Digits.str()))
        if (c != ' ') digits += c;
    // This branch takes a message code, eight or more digits starting "E1". Hex pairs from index 8
    // become message characters; a pair that is not hex is skipped, and a last odd digit is
    // ignored. The second cell shows the five called digits from position 3 with repeats undone.
    if (digits.size() >= 8 && StartsWith(digits, "E1")) {
        std::string message;
        for (std::size_t i = 8; i + 1 < digits.size(); i += 2) {
            const int hi = HexValue(digits[i]);
            const int lo = HexValue(digits[i + 1]);
            if (hi >= 0 && lo >= 0) message += static_cast<char>(hi * 16 + lo);
        }
        return {texts.OptionText(60073),
                Mid5ToneNoE(digits, 3, 5) + " " + TrimBlanks(texts.OptionText(60084)) + message};
    }
    // An "E6" code of six or more digits shows only the PTTID label.
    if (digits.size() >= 6 && StartsWith(digits, "E6")) return {"PTTID", ""};
    // The ANI test runs on the text cut at NUL with blanks kept, and either the own identity or
    // the placeholder matches. The cell shows five called digits with repeats undone, then the
    // separator at index 5.
    const std::string trimmed = CutAtNul(entry.Digits.str());
    if (IsANICode(trimmed, ownId) || IsANICode(trimmed, "SelfID"))
        return {"ANI", Mid5ToneNoE(trimmed, 1, 5) + trimmed.substr(5, 1)};
    // Any other code shows its digits E-padded to Count.
    return {"", Tone5DigitsShown(entry)};
}

void SetTone5ListDigits(Tone5Code& entry, std::string_view digits) {
    // Digits keeps the text as given while Count is capped at 40, and an empty text marks the
    // entry unused but keeps its other fields. Only the change from unused to used resets the tone
    // settings and the name, so editing a used entry keeps them.
    const bool wasUnused = entry.Empty != 0;
    entry.Digits = digits;
    entry.Count = static_cast<std::uint8_t>(std::min<std::size_t>(digits.size(), kSlotDigitsMax));
    entry.Empty = digits.empty() ? 1 : 0;
    if (wasUnused && entry.Empty == 0) {
        entry.Standard = 0;
        entry.ToneLength = kToneLengthFallback;
        entry.Name = std::string_view();
    }
}

// --- Checks with messages -------------------------------------------------------

bool IsInfoKillStunWakenOK(const Tone5Data& work, const UserIo& io) {
    const auto& info = work.Info;
    bool ok = true;
    const auto has = [&info](int f) {
        return std::any_of(info.begin(), info.end(), [f](const Tone5Info& i) { return i.Function == f; });
    };
    // Kill or stun without a wake function shows a message, but checking goes on, so the
    // duplicate-code message below can follow.
    if ((has(kTone5FunctionKill) || has(kTone5FunctionStun)) && !has(kTone5FunctionWake)) {
        io.prompter.ask(io.texts.OptionText(60300), Buttons::Ok, Icon::None);
        ok = false;
    }
    const auto decode = [](const Tone5Info& i) {
        // Codes are compared on their first Count digits, at most 12, of the stored text.
        return i.Digits.str().substr(0, std::min<std::size_t>(i.Count, 12));
    };
    for (std::size_t n = 0; n < info.size(); ++n) {
        const int f = info[n].Function;
        if (f != kTone5FunctionKill && f != kTone5FunctionStun && f != kTone5FunctionWake) continue;
        // Each kill, stun or wake entry is compared with every later entry of any other function;
        // the starting entry is skipped because its function is equal. The first equal code shows
        // a message and ends with false, as with Kill "123" in entry 0 and Stun "123" in entry 2.
        for (std::size_t m = n; m < info.size(); ++m) {
            if (info[m].Function != f && decode(info[m]) == decode(info[n])) {
                io.prompter.ask(io.texts.OptionText(60301), Buttons::Ok, Icon::None);
                return false;
            }
        }
    }
    return ok;
}

bool IsFiveCharIdOK(std::string_view text, const UserIo& io) {
    // Only the length is checked, not whether the characters are digits.
    if (text.size() == 5) return true;
    io.prompter.ask(io.texts.MsgText("900C"), Buttons::Ok, Icon::None);
    return false;
}

}  // namespace zephil
