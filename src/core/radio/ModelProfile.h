// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What sets one radio model of the family apart, in one place: its identity,
// the size of its memory image, the range a transfer visits, and the codecs
// that turn the working data into the image and back. The codecs, the address
// plan and the data file take a profile; another model is another profile
// (plus whatever codecs of its own it needs).
#include <cstddef>
#include <span>
#include <string_view>

#include "image/Channel.h"
#include "image/CommData.h"
#include "image/Identity.h"

namespace zephil {

struct RadioData;

// One codec of the image: the encoder (false on failure; the failure message is
// Name + "Error") and the decoder, which cannot fail.
struct ImageCodecStep {
    const char* Name;
    bool (*Encode)(RadioData& data, CommImage& image);
    void (*Decode)(RadioData& data, const CommImage& image);
};

// Inclusive range of radio addresses.
struct ImageRange {
    int start = 0;
    int end = 0;
    bool operator==(const ImageRange&) const = default;
};

struct ModelProfile {
    std::string_view ModelName;     // identification reply and data file
    std::string_view ModelVersion;  // identification reply and data file
    int TransferEndAddress = 0;     // first address of the last 16-byte block
    ImageRange NeverTransferred;    // left out by reads and writes
    ImageRange ChannelMaps;         // fetched first by a read (the pre-read)
    int ValidMapAddress = 0;        // bit per memory channel: present
    int MemoryChannels = 0;         // slots of 32 bytes from address 0
    // Encoders in write order; the decoders run in the same order after a read.
    std::span<const ImageCodecStep> Codecs;
};

// The ZEPHILP's codecs: channels, function settings (with the DTMF send time
// at 0x321A), 5-Tone, DTMF, communication book.
extern const ImageCodecStep kZephilCodecs[5];

// The ZEPHILP, version V100.
inline constexpr ModelProfile kZephilProfile{
    .ModelName = kExpectedModelName,
    .ModelVersion = kExpectedModelVersion,
    .TransferEndAddress = 12944,
    .NeverTransferred = {12528, 12799},
    .ChannelMaps = {6464, 6527},
    .ValidMapAddress = 6464,
    .MemoryChannels = kMemoryChannelCount,
    .Codecs = kZephilCodecs,
};

}  // namespace zephil
