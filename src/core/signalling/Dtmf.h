// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DTMF signalling: the record, its image block and the code text rules.
//
// Digits "0"-"9", "A"-"D", "*" and "#"; the record keeps "*" as "E" and "#" as
// "F", the image one byte per digit (0x00-0x0F), 0xFF after the last digit.
//
// Image block (CommData indexes are radio addresses):
//   0x1990 + 16*i  code memory M(i+1), i = 0..15, 16 bytes each
//   0x1A90         PTT ID begin      0x1AA0  PTT ID end
//   0x1AB0         remote stun       0x1AC0  remote kill (at most 14 digits)
//   0x1AD0 Separator  0x1AD1 GroupCode  0x1AD2 DecodeResponse  0x1AD3 PreSendDelay
//   0x1AD4 FirstDigitDelay  0x1AD5 ResetTime  0x1AD6-0x1AD8 ID (three digit values)
//   0x1AD9 SideTone  0x1ADA PostSendDelay  0x1ADB PauseTime  (0x1ADC-0x1ADF stay 0)
//   0x326E-0x326F  DTMFCodeMap: bit i set when M(i+1) holds a digit
// SendTime travels in the function settings block (0x321A, see image/Option.h).
//
// Stored form in the data file (531 bytes, declared order, integers 16-bit):
//   16 x [text 24, num 2]  Codes
//   [text 24, num 2] PTTIDBegin/Len   [text 24, num 2] PTTIDEnd/Len
//   [text 14, num 2] KillCode/Len     [text 14, num 2] StunCode/Len
//   num 8  ANI, SendTime, PTTIDMode, IDLength
//   text 5 ID
//   num 18 Separator .. SideTone (9 integers)
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/FixedText.h"
#include "base/RecordFields.h"
#include "image/CommData.h"

namespace zephil {

struct DTMFCode {
    FixedText<24> Code;       // stored form (E/F for * and #)
    std::int16_t Length = 0;  // number of digits

    bool operator==(const DTMFCode&) const = default;
};

template <class V, FieldsOf<DTMFCode> R>
void Fields(V& v, R& r) {
    v("Code", r.Code);
    v("Length", r.Length);
}

struct DTMFData {
    std::array<DTMFCode, 16> Codes{};
    FixedText<24> PTTIDBegin;
    std::int16_t PTTIDBeginLen = 0;
    FixedText<24> PTTIDEnd;
    std::int16_t PTTIDEndLen = 0;
    FixedText<14> KillCode;
    std::int16_t KillCodeLen = 0;
    FixedText<14> StunCode;
    std::int16_t StunCodeLen = 0;
    std::int16_t ANI = 0;        // data file only
    std::int16_t SendTime = 1;   // 0..4 = 50, 100, 200, 300, 500 ms
    std::int16_t PTTIDMode = 3;  // data file only
    std::int16_t IDLength = 3;
    FixedText<5> ID{std::string_view("000\0", 4)};
    std::int16_t Separator = 14;  // 10..15 = A, B, C, D, *, #
    std::int16_t GroupCode = 10;  // 10..15, 255 = off
    std::int16_t DecodeResponse = 0;
    std::int16_t FirstDigitDelay = 20;
    std::int16_t PreSendDelay = 20;
    std::int16_t ResetTime = 0;
    std::int16_t PostSendDelay = 20;
    std::int16_t PauseTime = 10;  // 0 = off, else 5..75
    std::int16_t SideTone = 0;

    bool operator==(const DTMFData&) const = default;
};

template <class V, FieldsOf<DTMFData> R>
void Fields(V& v, R& r) {
    v("Codes", r.Codes);
    v("PTTIDBegin", r.PTTIDBegin);
    v("PTTIDBeginLen", r.PTTIDBeginLen);
    v("PTTIDEnd", r.PTTIDEnd);
    v("PTTIDEndLen", r.PTTIDEndLen);
    v("KillCode", r.KillCode);
    v("KillCodeLen", r.KillCodeLen);
    v("StunCode", r.StunCode);
    v("StunCodeLen", r.StunCodeLen);
    v("ANI", r.ANI);
    v("SendTime", r.SendTime);
    v("PTTIDMode", r.PTTIDMode);
    v("IDLength", r.IDLength);
    v("ID", r.ID);
    v("Separator", r.Separator);
    v("GroupCode", r.GroupCode);
    v("DecodeResponse", r.DecodeResponse);
    v("FirstDigitDelay", r.FirstDigitDelay);
    v("PreSendDelay", r.PreSendDelay);
    v("ResetTime", r.ResetTime);
    v("PostSendDelay", r.PostSendDelay);
    v("PauseTime", r.PauseTime);
    v("SideTone", r.SideTone);
}

constexpr std::size_t kDTMFDataStoredSize = 531;
constexpr std::size_t kDTMFCodeMapAddr = 0x326E;

// "*" -> "E", "#" -> "F" and back; other characters and the length are kept.
std::string DTMFTextToCode(std::string_view text);
std::string DTMFCodeToText(std::string_view text);

// The new-data record.
inline void SetDefaultDTMF(DTMFData& dtmf) {
    dtmf = DTMFData{};
}

// Writes the DTMF block and DTMFCodeMap into a cleared image; the record is
// left as it is (only the image gets the identity cut or padded to three
// digits, and values outside their ranges corrected). A code
// character that is not a hexadecimal digit or a byte field outside 0..255
// stops the encoding: false and CommDataOK cleared. On success a running
// production export gets the DTMF ranges 0x326E (2 bytes) and 0x1990 (336).
bool SetCommDataByDTMF(const DTMFData& dtmf, CommImage& image);

// Fills the record from the image; cannot fail. SendTime (decoded with the
// function settings), ANI and PTTIDMode keep their values.
void SetDTMFByCommData(const CommImage& image, DTMFData& dtmf);

// --- The own identity and the codes that carry it ------------------------------

// The special-call rules on code texts as the dialog shows them ("*" and "#",
// separator one of "A".."D", "*", "#"). A code "123*456" or "*456" carries
// the own identity after the separator: it follows a new identity ...
std::string DTMFCodeForIdentity(std::string_view code, std::string_view separator, std::string_view identity);
// ... and a new separator (its last three digits being the identity).
std::string DTMFCodeForSeparator(std::string_view code, std::string_view separator,
                                 std::string_view identity);

// The separator as the dialog shows it: "A".."D", "*", "#"; a value outside
// 10..15 shows "*".
std::string DTMFSeparatorShown(const DTMFData& dtmf);

// The own identity typed into the dialog and left: 3 to 5 digits, fewer
// padded on the right with "0" to 3; IDLength and ID follow it, and every
// code memory and PTT ID code that carries the identity after the separator
// (DTMFCodeForIdentity) carries the new one. What the DTMF dialog does when
// the user types a new identity, and what a fleet write gives each radio.
// typed must hold decimal digits only.
void SetDTMFOwnIdentity(DTMFData& dtmf, std::string_view typed);

// The data file's stored form (kDTMFDataStoredSize bytes at the writer's or
// reader's position).
inline void WriteDTMFData(ByteWriter& out, const DTMFData& dtmf) {
    WriteStored(out, dtmf);
}
inline void ReadDTMFData(ByteReader& in, DTMFData& dtmf) {
    ReadStored(in, dtmf);
}

}  // namespace zephil
