#pragma once
// The function settings: OptionRecord, its place in the memory image and its
// new-data values.
//
// Image layout (CommData indexes are radio addresses):
//   0x1980-0x1986  PowerOnText, one ANSI character per byte (0x1987-0x198F stay 0)
//   0x3200-0x3219  one byte per field, in address order (0x3203 stays 0)
//   0x321A         DTMF SendTime (belongs to DTMFData, carried with this block)
//   0x321B         bit 0 KnobMode .. bit 5 SqlKeyFunction, bits 6/7 zero
//   0x321C-0x321E  VoxOn, VoxLevel, VoxDelay
//   0x3240-0x3245  PowerOnPassword digits, 0 after the last one
//   0x3250-0x325B  KeyAssign[0..11]
//   0x3260/0x3261  MemChannelA, WorkModeA
//   0x3267/0x3268  MemChannelB, WorkModeB
// Everything else in 0x3200-0x326D is left as the cleared image holds it (0);
// 0x326E/0x326F belong to the DTMF codec.
//
// Stored form in the data file (209 bytes, fields in declared order, packed,
// integers 16-bit little-endian, texts blank-padded):
//   num 16  = 8 integers   KeyBeep .. PowerOnPasswordOn (Reserved1 included)
//   text 6  = PowerOnPassword
//   num 80  = 40 integers  ScanMode .. WorkModeB (QuickKey[4], KeyAssign[12])
//   text 8  = PowerOnText
//   num 99  = 3 integers VoxOn, VoxLevel, VoxDelay (6 bytes)
//             + ReservedRest, 93 bytes kept as they are
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/FixedText.h"
#include "image/CommData.h"

namespace zephil {

struct OptionRecord {
    std::int16_t KeyBeep = 0;
    std::int16_t FreqStep = 1;
    std::int16_t DisplayModeA = 0;
    std::int16_t Reserved1 = 0;  // not encoded
    std::int16_t SquelchA = 0;
    std::int16_t SquelchB = 0;
    std::int16_t SpeakerVolume = 1;
    std::int16_t PowerOnPasswordOn = 0;
    FixedText<6> PowerOnPassword;
    std::int16_t ScanMode = 0;
    std::int16_t ScanResume = 0;
    std::int16_t AutoPowerOn = 0;
    std::int16_t MainSubDirection = 0;
    std::int16_t ChannelPath = 0;
    std::int16_t Backlight = 0;
    std::int16_t TOT = 0;
    std::int16_t AutoPowerOff = 0;
    std::int16_t ToneBurst = 0;
    std::int16_t DisplayDirection = 0;
    std::int16_t MicKeyBrightness = 0;
    std::int16_t SpeakerSwitch = 0;
    std::array<std::int16_t, 4> QuickKey{2, 3, 4, 5};
    std::int16_t TailElimMode = 0;
    std::int16_t TailElimFreq = 0;
    std::int16_t KnobMode = 1;
    std::int16_t TrfEnable = 1;
    std::int16_t PowerOnReset = 0;
    std::int16_t ChannelStore = 0;
    std::int16_t ChannelLock = 0;
    std::int16_t SqlKeyFunction = 0;
    std::array<std::int16_t, 12> KeyAssign{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::int16_t MemChannelA = 0;
    std::int16_t WorkModeA = 0;
    std::int16_t MemChannelB = 0;
    std::int16_t WorkModeB = 0;
    FixedText<8> PowerOnText{std::string_view("\0", 1)};
    std::int16_t VoxOn = 0;
    std::int16_t VoxLevel = 0;
    std::int16_t VoxDelay = 0;
    std::array<Byte, 93> ReservedRest{};  // not encoded, never reset

    bool operator==(const OptionRecord&) const = default;
};

constexpr std::size_t kOptionRecordStoredSize = 209;

// Step names by FreqStep index.
const std::vector<std::string>& FreqStepNames();

// Writes the record and the DTMF send-time index into the image. A value that
// does not fit in a byte stops the encoding: false, CommDataOK cleared, and the
// bytes written before the fault stay. On success a running production export
// gets the whole-unit functions ranges 0x1980 (16 bytes) and 0x3200 (112).
bool SetCommDataByOption(const OptionRecord& option, std::int16_t sendTime, CommImage& image);

// Fills the record and the send-time index from the image; cannot fail.
// Reserved1 and ReservedRest keep their values.
void GetCommDataByOption(const CommImage& image, OptionRecord& option, std::int16_t& sendTime);

// New-data values; the VOX fields and the reserved remainder keep theirs.
void SetDefaultOptions(OptionRecord& option);

// The data file's stored form (kOptionRecordStoredSize bytes at the writer's
// or reader's position).
void WriteOptionRecord(ByteWriter& out, const OptionRecord& option);
void ReadOptionRecord(ByteReader& in, OptionRecord& option);

}  // namespace zephil
