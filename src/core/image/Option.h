// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The function settings: OptionRecord, its place in the memory image and its
// new-data values.
//
// The image table (address of each field) lives with the codec in Option.cpp:
// one byte per field in 0x3200-0x3268, the flags in 0x321B bits 0-5, the
// power-on text at 0x1980 and the password at 0x3240. The bytes between the
// fields are left as the cleared image holds them (0); 0x321A is the DTMF send
// time, 0x326E/0x326F belong to the DTMF codec.
//
// Stored form in the data file (209 bytes): the fields in declared order, as
// the field table below lists them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/FixedText.h"
#include "base/RecordFields.h"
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

template <class V, FieldsOf<OptionRecord> R>
void Fields(V& v, R& r) {
    v("KeyBeep", r.KeyBeep);
    v("FreqStep", r.FreqStep);
    v("DisplayModeA", r.DisplayModeA);
    v("Reserved1", r.Reserved1);
    v("SquelchA", r.SquelchA);
    v("SquelchB", r.SquelchB);
    v("SpeakerVolume", r.SpeakerVolume);
    v("PowerOnPasswordOn", r.PowerOnPasswordOn);
    v("PowerOnPassword", r.PowerOnPassword);
    v("ScanMode", r.ScanMode);
    v("ScanResume", r.ScanResume);
    v("AutoPowerOn", r.AutoPowerOn);
    v("MainSubDirection", r.MainSubDirection);
    v("ChannelPath", r.ChannelPath);
    v("Backlight", r.Backlight);
    v("TOT", r.TOT);
    v("AutoPowerOff", r.AutoPowerOff);
    v("ToneBurst", r.ToneBurst);
    v("DisplayDirection", r.DisplayDirection);
    v("MicKeyBrightness", r.MicKeyBrightness);
    v("SpeakerSwitch", r.SpeakerSwitch);
    v("QuickKey", r.QuickKey);
    v("TailElimMode", r.TailElimMode);
    v("TailElimFreq", r.TailElimFreq);
    v("KnobMode", r.KnobMode);
    v("TrfEnable", r.TrfEnable);
    v("PowerOnReset", r.PowerOnReset);
    v("ChannelStore", r.ChannelStore);
    v("ChannelLock", r.ChannelLock);
    v("SqlKeyFunction", r.SqlKeyFunction);
    v("KeyAssign", r.KeyAssign);
    v("MemChannelA", r.MemChannelA);
    v("WorkModeA", r.WorkModeA);
    v("MemChannelB", r.MemChannelB);
    v("WorkModeB", r.WorkModeB);
    v("PowerOnText", r.PowerOnText);
    v("VoxOn", r.VoxOn);
    v("VoxLevel", r.VoxLevel);
    v("VoxDelay", r.VoxDelay);
    v("ReservedRest", r.ReservedRest);
}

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
inline void WriteOptionRecord(ByteWriter& out, const OptionRecord& option) {
    WriteStored(out, option);
}
inline void ReadOptionRecord(ByteReader& in, OptionRecord& option) {
    ReadStored(in, option);
}

}  // namespace zephil
