// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel records, the channel list and the 32-byte channel slot of the
// memory image.
//
// Slots: channel n (1..200) at (n-1)*32; 201 "VFO1" at 6400; 202 "VFO2" at
// 6432; 203 "TRF" at 12928. Bit maps for channels 1..200: channel n is bit
// (n-1) mod 8 of byte (n-1) div 8 of ValidMap (6464..6488, present) and of
// ScanMap (6496..6520, in the scan list).
//
// Slot layout: bytes 0..3 receive frequency, 8 BCD digits, most significant
// first (FF FF FF FF none); 4..7 TxFreq (offset or transmit frequency, by
// ShiftDir), same form; 24..29 Name, one character per byte, blank padded.
// The packed fields of bytes 8..23 and 30..31 are one table in Channel.cpp
// (PackedFields), which the encoder, the decoder and the range check follow.
// StepIndex and the reserved fields are not in the image.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/FixedText.h"
#include "base/RecordFields.h"
#include "image/CommData.h"

namespace zephil {

constexpr int kMemoryChannelCount = 200;
constexpr int kChannelVFO1 = 201;
constexpr int kChannelVFO2 = 202;
constexpr int kChannelTRF = 203;
constexpr int kChannelListSize = 203;
constexpr int kSlotSize = 32;
constexpr int kValidMapAddress = 6464;
constexpr int kScanMapAddress = 6496;
constexpr int kBitMapBytes = 25;

struct FreData {
    std::int16_t ChannelNo = 0;
    std::int16_t Present = 0;
    std::int16_t ScanAdd = 1;
    FixedText<9> RxFreq{"FFFFFFFFF"};
    FixedText<9> TxFreq{"000000000"};
    std::int16_t ShiftDir = 0;  // 0 none, 1 +offset, 2 -offset, 3 separate transmit frequency
    std::int16_t StepIndex = 1;
    std::int16_t TxPower = 0;
    std::int16_t TalkAround = 0;
    std::int16_t TxInhibit = 0;
    std::int16_t Reverse = 0;
    std::int16_t Bandwidth = 0;
    std::int16_t TxToneType = 0;  // 0 none, 1 CTCSS, 2 DCS
    std::int16_t RxToneType = 0;
    std::int16_t DTMFCode = 0;
    std::int16_t TxCTCSS = 0;  // 0..50, 51 = UserCTCSS
    std::int16_t RxCTCSS = 0;
    std::int16_t TxDCS = 17;  // code number, +512 when inverted
    std::int16_t RxDCS = 17;
    std::int16_t BusyLock = 0;
    std::int16_t DTMFPTTID = 0;
    std::int16_t FiveTonePTTID = 0;
    std::int16_t SquelchMode = 0;
    std::int16_t OptSignal = 0;  // 0 none, 1 DTMF, 2 2-Tone, 3 5-Tone
    std::int16_t TwoToneCode = 0;
    std::int16_t FiveToneID = 0;
    FixedText<6> Name;
    std::int16_t UserCTCSS = 2511;  // tenths of Hz
    std::int16_t Scrambler = 0;
    // The data file gives a channel record a fixed size: a new field takes
    // its bytes from here (checked where the size is set, DataFile.h).
    std::array<std::int16_t, 50> reserved{};

    bool operator==(const FreData&) const = default;
};

template <class V, FieldsOf<FreData> R>
constexpr void Fields(V& v, R& r) {
    v("ChannelNo", r.ChannelNo);
    v("Present", r.Present);
    v("ScanAdd", r.ScanAdd);
    v("RxFreq", r.RxFreq);
    v("TxFreq", r.TxFreq);
    v("ShiftDir", r.ShiftDir);
    v("StepIndex", r.StepIndex);
    v("TxPower", r.TxPower);
    v("TalkAround", r.TalkAround);
    v("TxInhibit", r.TxInhibit);
    v("Reverse", r.Reverse);
    v("Bandwidth", r.Bandwidth);
    v("TxToneType", r.TxToneType);
    v("RxToneType", r.RxToneType);
    v("DTMFCode", r.DTMFCode);
    v("TxCTCSS", r.TxCTCSS);
    v("RxCTCSS", r.RxCTCSS);
    v("TxDCS", r.TxDCS);
    v("RxDCS", r.RxDCS);
    v("BusyLock", r.BusyLock);
    v("DTMFPTTID", r.DTMFPTTID);
    v("FiveTonePTTID", r.FiveTonePTTID);
    v("SquelchMode", r.SquelchMode);
    v("OptSignal", r.OptSignal);
    v("TwoToneCode", r.TwoToneCode);
    v("FiveToneID", r.FiveToneID);
    v("Name", r.Name);
    v("UserCTCSS", r.UserCTCSS);
    v("Scrambler", r.Scrambler);
    v("reserved", r.reserved);
}

struct ChannelList {
    // Entries 0..UFreDataCount-1 are the channels, in no particular order, no
    // channel number twice.
    std::array<FreData, kChannelListSize> UFreData{};
    int UFreDataCount = 0;
    // Copy, cut and paste; its Present says whether it holds a channel.
    FreData ChannelClipboard{};

    bool operator==(const ChannelList&) const = default;
};

// Channels 1..200: the radio's memory, as against VFO1, VFO2 and TRF.
constexpr bool IsMemoryChannel(int n) {
    return n >= 1 && n <= kMemoryChannelCount;
}

// List position of channel n, or -1.
int FindChannelIndex(const ChannelList& list, int n);
bool ChannelExists(const ChannelList& list, int n);
// Removes channel n; the records behind it move up. No channel n: nothing.
void DeleteChannel(ChannelList& list, int n);
FreData DefaultChannelRecord(int n);
// A present channel n receiving on the typed frequency rxText ("435.5").
FreData NewChannelRecord(int n, std::string_view rxText);
// Appends a record at the end of the list; false when the list is full or the
// channel number is already there (nothing changes then).
bool AddChannel(ChannelList& list, const FreData& record);
void CopyChannel(ChannelList& list, int n);
void CutChannel(ChannelList& list, int n);
// An empty clipboard deletes channel n; otherwise channel n becomes the
// clipboard's record (replaced in place or appended).
void PasteChannel(ChannelList& list, int n);
// "1".."200", "VFO1", "VFO2", "RT".
std::string ChannelLabel(int n);
// The memory channel numbers of the list, ascending, as text; {"1"} when none.
std::vector<std::string> MemoryChannelList(const ChannelList& list);
// index is a channel number minus 1: kept when that memory channel exists,
// else the last memory channel met in list order (minus 1), else 0.
int NearestMemChannel(const ChannelList& list, int index);

// Image address of the slot of channel n, or -1 for no such channel.
int ChannelSlotAddress(int n);

// Bit of memory channel n (1..200) in the bit map starting at mapAddress.
bool ChannelMapBit(const CommImage& image, int mapAddress, int n);
void SetChannelMapBit(CommImage& image, int mapAddress, int n, bool on);

// One slot. Encoding fails (false, slot partly written) on a value that does
// not fit its byte or bits, a frequency that is not hexadecimal digits or a
// name character outside single-byte ASCII.
bool EncodeChannel(const FreData& record, CommImage& image, int address);
// Decodes into record, whose ChannelNo is already set; fields the image does
// not hold are kept. An undecodable receive frequency makes Present 0.
void DecodeChannel(FreData& record, const CommImage& image, int address);

// The whole list into the cleared image: slots and bit maps. False on the first
// failure (the driver reports it).
bool SetCommDataByFrequency(const ChannelList& list, CommImage& image);
// Rebuilds the list from the image, in slot order.
void SetFrequencyByCommData(ChannelList& list, const CommImage& image);

}  // namespace zephil
