// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio's memory image as the program holds it.
//
// Radio addresses 0x0000-0x329F are the programmable image (CommData); the
// identity and dealer block 0x3B00-0x3BFF is kept apart (EmbeddedData).
//
//   0..6399       channel slots 1..200, 32 bytes each, slot n at (n-1)*32
//   6400..6431    slot 201 "VFO1"          6432..6463  slot 202 "VFO2"
//   6464..6488    ValidMap (bit per channel 1..200)   6489..6495 zero
//   6496..6520    ScanMap  (bit per channel 1..200)   6521..6527 zero
//   6528..6543    function settings, first part (power-on text 6528..6534)
//   6544..6879    DTMF settings and code memories
//   6880..7263    5-Tone settings and special-call records
//   7264..10463   5-Tone identity list, 100 x 32 bytes
//   10464..12511  communication book (numbers from 10464, names from 11488)
//   12512..12527  5-Tone identity list presence bits
//   12528..12799  never transferred
//   12800..12909  function settings, second part
//   12910..12911  DTMF settings, last part
//   12912..12927  zero
//   12928..12959  slot 203 "TRF"
#include <array>
#include <cstddef>

#include "base/Bytes.h"

namespace zephil {

struct FreData;

// The setting groups the production export can choose.
enum class ExportGroup { Channels, Functions, DTMF, FiveTone, Book };

// The production export watching the encoders: while one is attached to the
// image, each encoder marks the ranges it writes and the channel encoder hands
// over every memory channel it encodes. The sink itself decides which groups
// it records.
class ImageExportSink {
public:
    virtual ~ImageExportSink() = default;
    // Forget all marks and channels (the image is being cleared).
    virtual void Clear() = 0;
    virtual void MarkExportRange(ExportGroup group, int address, int length) = 0;
    virtual void AddExportChannel(const FreData& channel) = 0;
};

constexpr std::size_t kCommDataSize = 12960;
constexpr std::size_t kEmbeddedDataSize = 256;
constexpr int kEmbeddedBase = 0x3B00;

struct CommImage {
    std::array<Byte, kCommDataSize> CommData{};
    std::array<Byte, kEmbeddedDataSize> EmbeddedData{};
    // Cleared by an encoder that fails; a write starts only while it is true.
    bool CommDataOK = true;
    // Set only while a production export runs; not owned.
    ImageExportSink* exportSink = nullptr;
};

// Writes one value of an encoder that must fit in a byte; false when it does not.
inline bool PutByte(CommImage& image, std::size_t addr, int value) {
    if (value < 0 || value > 255) return false;
    image.CommData[addr] = static_cast<Byte>(value);
    return true;
}

// All 12960 bytes of CommData set to 0 (and a running export's records cleared).
inline void InitCommData(CommImage& image) {
    image.CommData.fill(0);
    if (image.exportSink) image.exportSink->Clear();
}

inline void MarkExportRange(CommImage& image, ExportGroup group, int address, int length) {
    if (image.exportSink) image.exportSink->MarkExportRange(group, address, length);
}

}  // namespace zephil
