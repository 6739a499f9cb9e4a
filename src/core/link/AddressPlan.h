// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which radio addresses a transfer visits, in which order, and where the data
// of a block reply is stored.
//
// A read first fetches the channel bit maps (pre-read), then every 16-byte
// block from 0 to 12944 except the slots of absent channels, the bit maps
// already read and 12528..12799. A write visits the same range except the
// slots of channels the data does not hold and 12528..12799. The embedded read
// visits 0x3B00..0x3BF0 as it comes.
#include <set>
#include <span>
#include <vector>

#include "base/Bytes.h"
#include "image/CommData.h"
#include "radio/ModelProfile.h"

namespace zephil {

enum PlanModeValue : int {
    PlanDirect = -1,
    PlanPreRead = 0,
    PlanReadSkip = 1,
    PlanWriteSkip = 10,
};

using AddressRange = ImageRange;

// The ZEPHILP's ranges (the plan itself follows its model profile).
constexpr int kTransferEndAddress = kZephilProfile.TransferEndAddress;  // last block 12944..12959
constexpr int kEmbeddedEndAddress = 0x3BFF;                             // last block 0x3BF0
constexpr AddressRange kNeverTransferred = kZephilProfile.NeverTransferred;
constexpr AddressRange kChannelMaps = kZephilProfile.ChannelMaps;
constexpr int kValidMapOffset = kZephilProfile.ValidMapAddress;

struct AddressPlan {
    int PlanMode = PlanDirect;
    // Fetched first by a read; empty: the channel maps of the model.
    std::vector<AddressRange> PreReadRanges;
    std::vector<AddressRange> SkipRanges;
    int PlanTotalBlocks = 0;
    int PlanBlocksDone = 0;
    int CurAddress = 0;
    int EndAddress = 0;
    const ModelProfile* model = &kZephilProfile;
};

// The address the plan gives for candidate address a, or -1 when the pre-read
// has nothing more.
int MapAddress(const AddressPlan& plan, int a);
void AddSkipRange(AddressPlan& plan, int start, int length);
// Sorted by start; touching or overlapping ranges joined.
void NormalizeSkipRanges(AddressPlan& plan);
int CountPlanBlocks(const AddressPlan& plan, int first, int last);

// After the pre-read: skip the slots of the channels ValidMap marks absent.
void BuildReadSkipPlan(AddressPlan& plan, const CommImage& image);
// Skip the slots of every channel 1..200 not among channelNumbers.
void BuildWritePlan(AddressPlan& plan, const std::set<int>& channelNumbers);

// Advance CurAddress to the next block; false when the plan is finished.
// A finished pre-read builds the read skip plan from image and goes on with it.
bool AdvanceReadRequest(AddressPlan& plan, const CommImage& image);
bool AdvanceWriteBlock(AddressPlan& plan);

// The write block frame for address: 16 bytes of CommData from there (bytes
// beyond the image are sent as 0).
Bytes WriteBlockFrameFor(int address, const CommImage& image);

// Puts the data of an accepted block reply into the buffer its address
// belongs to (EmbeddedData for 0x3B00..0x3BFF, else CommData). Bytes that
// would fall outside that buffer are dropped.
void StoreDataBlockReply(CommImage& image, std::span<const Byte> chunk, std::size_t echo);

}  // namespace zephil
