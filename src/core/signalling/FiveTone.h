// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 5-Tone signalling: the record, its image block and the code text rules.
//
// Digits "0"-"9", "A"-"F"; "E" is the repeat tone, sent instead of a digit
// equal to the one before it.
//
// Image block (CommData indexes are radio addresses):
//   0x1AE0 + 32*i  info code i+1, i = 0..7: 0 Function, 1 Response, 2 Count,
//                  3.. one digit value per byte (at most 12), 16..22 Name
//   0x1BE0         PTT ID begin code slot     0x1C00  PTT ID end code slot
//   0x1C20         32 bytes, not written
//   0x1C40 Reserved0  0x1C41 DecodeResponse  0x1C42 Standard  0x1C43 IDLength
//   0x1C44 ToneLength  0x1C45-0x1C49 ID (one decimal digit value per byte)
//   0x1C4B TimingB  0x1C4C TimingC  0x1C4D TimingD  0x1C4E TimingA
//   0x1C4F FirstDigitDelay  0x1C50 SideTone  0x1C51 ANISeparator
//   0x1C52 PauseCode  0x1C53 PauseTime
//   0x1C60 + 32*i  list entry i, i = 0..99 (written only when used)
//   0x30E0-0x30EC  Tone5ListMap: bit (i mod 8) of byte i div 8 set = entry i used
//
// Code slot (32 bytes): 1 Standard, 2 Count, 3 ToneLength (70 outside 30..120),
// 4..23 digits two per byte, first digit in the high nibble, an odd count
// completed with "E"; 24..30 Name (list entries only), blanks after its end,
// seven zero bytes when empty. Bytes 0 and 31 are not written.
//
// Stored form in the data file (5607 bytes, declared order, packed):
//   num 5   Reserved0, DecodeResponse, Standard, IDLength, ToneLength (1 byte each)
//   text 6  ID
//   num 4   TimingA, TimingB, TimingC, TimingD (1 byte each)
//   num 10  FirstDigitDelay, PauseTime, PauseCode, SideTone, ANISeparator (16-bit)
//   8 x  [num 3 Function, Response, Count; text 12 Digits; text 7 Name]
//   102 x [num 6 Empty (16-bit), reserved, Standard, Count, ToneLength; text 40
//          Digits; text 7 Name]   PTTIDBegin, PTTIDEnd, List[0..99]
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Bytes.h"
#include "base/FixedText.h"
#include "base/RecordFields.h"
#include "base/Texts.h"
#include "image/CommData.h"

namespace zephil {

constexpr std::size_t kTone5InfoCount = 8;
constexpr std::size_t kTone5ListCount = 100;
constexpr std::size_t kTone5DataStoredSize = 5607;

constexpr int kTone5InfoAddr = 0x1AE0;
constexpr int kTone5PTTIDBeginAddr = 0x1BE0;
constexpr int kTone5PTTIDEndAddr = 0x1C00;
constexpr int kTone5SettingsAddr = 0x1C40;
constexpr int kTone5ListAddr = 0x1C60;
constexpr int kTone5ListMapAddr = 0x30E0;
constexpr int kTone5SlotSize = 32;

// Info-code functions that the radio acts on remotely.
constexpr int kTone5FunctionKill = 3;
constexpr int kTone5FunctionStun = 4;
constexpr int kTone5FunctionWake = 5;

// A code: a PTT ID code or a list entry.
struct Tone5Code {
    std::int16_t Empty = 0;     // list entries: 1 unused, 0 used
    std::uint8_t Reserved = 0;  // kept, never used
    std::uint8_t Standard = 0;  // index of Tone5StandardNames()
    std::uint8_t Count = 0;     // number of digits
    std::uint8_t ToneLength = 70;
    FixedText<40> Digits;  // repeat tones already inserted
    FixedText<7> Name;     // list entries only

    bool operator==(const Tone5Code&) const = default;
};

template <class V, FieldsOf<Tone5Code> R>
void Fields(V& v, R& r) {
    v("Empty", r.Empty);
    v("Reserved", r.Reserved);
    v("Standard", r.Standard);
    v("Count", r.Count);
    v("ToneLength", r.ToneLength);
    v("Digits", r.Digits);
    v("Name", r.Name);
}

// An info code the radio decodes (remote kill, stun, wake ...).
struct Tone5Info {
    std::uint8_t Function = 0;  // 0..6; 3 kill, 4 stun, 5 wake
    std::uint8_t Response = 0;  // 0..2
    std::uint8_t Count = 0;     // number of decode digits
    FixedText<12> Digits;
    FixedText<7> Name;

    bool operator==(const Tone5Info&) const = default;
};

template <class V, FieldsOf<Tone5Info> R>
void Fields(V& v, R& r) {
    v("Function", r.Function);
    v("Response", r.Response);
    v("Count", r.Count);
    v("Digits", r.Digits);
    v("Name", r.Name);
}

std::array<Tone5Code, kTone5ListCount> DefaultTone5List();

// The initial values are the new-data values (SetDefault5Tone).
struct Tone5Data {
    std::uint8_t Reserved0 = 0;  // passed from the radio to the image unchanged
    std::uint8_t DecodeResponse = 0;
    std::uint8_t Standard = 0;
    std::uint8_t IDLength = 0;
    std::uint8_t ToneLength = 70;
    FixedText<6> ID{std::string_view("\0", 1)};  // own identity, decimal digits
    std::uint8_t TimingA = 0;                    // 0..250, tenths
    std::uint8_t TimingB = 20;                   // 1..255, 10 ms
    std::uint8_t TimingC = 20;                   // 1..255, 10 ms
    std::uint8_t TimingD = 10;                   // 0 off, else 5..75
    std::int16_t FirstDigitDelay = 20;           // 1..255, 10 ms
    std::int16_t PauseTime = 20;                 // 0..255, 10 ms
    std::int16_t PauseCode = 0;                  // 0 off, else 11, 12, 13 or 15
    std::int16_t SideTone = 0;
    std::int16_t ANISeparator = 13;  // digit between called code and own identity
    std::array<Tone5Info, kTone5InfoCount> Info{};
    Tone5Code PTTIDBegin;
    Tone5Code PTTIDEnd;
    std::array<Tone5Code, kTone5ListCount> List = DefaultTone5List();

    bool operator==(const Tone5Data&) const = default;
};

template <class V, FieldsOf<Tone5Data> R>
void Fields(V& v, R& r) {
    v("Reserved0", r.Reserved0);
    v("DecodeResponse", r.DecodeResponse);
    v("Standard", r.Standard);
    v("IDLength", r.IDLength);
    v("ToneLength", r.ToneLength);
    v("ID", r.ID);
    v("TimingA", r.TimingA);
    v("TimingB", r.TimingB);
    v("TimingC", r.TimingC);
    v("TimingD", r.TimingD);
    v("FirstDigitDelay", r.FirstDigitDelay);
    v("PauseTime", r.PauseTime);
    v("PauseCode", r.PauseCode);
    v("SideTone", r.SideTone);
    v("ANISeparator", r.ANISeparator);
    v("Info", r.Info);
    v("PTTIDBegin", r.PTTIDBegin);
    v("PTTIDEnd", r.PTTIDEnd);
    v("List", r.List);
}

// The new-data values; the PTT ID codes and the list entries' names are kept.
void SetDefault5Tone(Tone5Data& tone5);

// Writes the 5-Tone block and Tone5ListMap into a cleared image; the record is
// not changed. A digit that is not hexadecimal, an identity character among
// the first IDLength that is not a decimal digit, or a 16-bit field outside
// 0..255 stops the encoding: false and CommDataOK cleared. Digits never spill
// out of their field: at most 12 per info code, 40 per code slot.
bool SetCommDataBy5Tone(const Tone5Data& tone5, CommImage& image);

// Fills the record from the image; cannot fail. List entries whose map bit is
// clear become unused and keep their other fields.
void Set5ToneByCommData(const CommImage& image, Tone5Data& tone5);

// The data file's stored form of the record (kTone5DataStoredSize bytes at the
// writer's or reader's position).
inline void WriteTone5Data(ByteWriter& out, const Tone5Data& tone5) {
    WriteStored(out, tone5);
}
inline void ReadTone5Data(ByteReader& in, Tone5Data& tone5) {
    ReadStored(in, tone5);
}

// --- Code rules -----------------------------------------------------------

// Inserts the repeat tone: a character equal to the last one of the result so
// far becomes "E". In a message call (text starting "E1") the characters after
// position 8 are taken as they are. "12234" -> "12E34", "11111" -> "1E1E1".
std::string Tone5InsertRepeats(std::string_view text);
// The same for ANI codes: no message-call rule, and positions 6 and 7 (the
// separator and the first identity digit) are always taken as they are.
std::string Tone5InsertRepeatsANI(std::string_view text);
// A called code, a separator and the own identity (11 characters), or the
// placeholder "SelfID" in place of the identity (12 characters). id must be 5
// characters or "SelfID".
bool IsANICode(std::string_view code, std::string_view id);
// Tone5InsertRepeatsANI for ANI codes, Tone5InsertRepeats for any other code.
std::string Tone5Normalize(std::string_view code, std::string_view id);
// length characters from position start (1-based) on, each "E" replaced by the
// character before it in text; ends where text ends (the result's size is the
// number of characters taken).
std::string Mid5ToneNoE(std::string_view text, int start, int length);

// --- Special calls ---------------------------------------------------------

// Targets of a special call.
enum class Tone5CallTarget { ListEntry, PTTIDBegin, PTTIDEnd };

// A message call: "E1", the called identity, "E", then each character of the
// message as two upper-case hexadecimal digits, repeat tones inserted.
std::string Tone5MessageCallCode(std::string_view called, std::string_view message, Tone5CallTarget target,
                                 std::string_view ownId);
// An ANI call: called code, separator digit, own identity. A list entry keeps
// the placeholder "SelfID" until the dialog stores its controls; its repeat
// tones are those of an ANI code whatever the own identity holds so far.
std::string Tone5AniCallCode(std::string_view called, char separator, Tone5CallTarget target,
                             std::string_view ownId);
// A code after the own identity changed from oldId to newId: "E2" and "E6"
// codes and ANI codes of the old identity carry the new one.
std::string Tone5RestampIdentity(std::string_view digits, std::string_view oldId, std::string_view newId);

// The own identity (5 decimal digits) changed as the 5-Tone dialog changes it
// when the user types a new one: ID and IDLength, and every code that carries
// the identity ("E2" and "E6" codes, ANI codes of the old identity, in the
// list and in the PTT ID codes) re-stamped with the new one, repeat tones
// inserted as the dialog stores them. What a fleet write gives each radio.
// Answers the list entries it changed.
std::vector<std::size_t> SetTone5OwnIdentity(Tone5Data& tone5, std::string_view id);

// --- List entries as the dialogs show and take them ----------------------------

// The digits as shown: blanks removed, cut to Count or padded with "E" to it.
std::string Tone5DigitsShown(const Tone5Code& code);

// Columns 1 (kind of special call) and 2 (code) of a list entry in the 5-Tone
// grid; both empty for an unused entry. A message call shows the called
// identity, a blank, OPTION text 60084 and the message; an ANI call "ANI" and
// the called code with its separator; an "E6" code "PTTID" and no code.
struct Tone5ListCells {
    std::string kind;
    std::string code;
};
Tone5ListCells Tone5ListEntryCells(const Tone5Code& entry, std::string_view ownId, const Texts& texts);

// Gives a list entry the digits the user committed (Count their length, used
// when there are any). An unused entry that becomes used also gets the
// standard, tone length and name the grid showed for it (0, 70, none), not
// what it held when it was used before.
void SetTone5ListDigits(Tone5Code& entry, std::string_view digits);

// --- Checks with messages ---------------------------------------------------

// Kill or stun needs a wake code, and kill, stun and wake must not share decode
// digits with an info code of another function. Shows OPTION text 60300 and/or
// 60301 and answers false when a rule is broken.
bool IsInfoKillStunWakenOK(const Tone5Data& work, const UserIo& io);

// A called or own identity must have 5 characters; otherwise shows MSG "900C".
bool IsFiveCharIdOK(std::string_view text, const UserIo& io);

}  // namespace zephil
