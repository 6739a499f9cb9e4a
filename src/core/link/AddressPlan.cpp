// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/AddressPlan.h"

#include <algorithm>

#include "image/Channel.h"
#include "link/Frames.h"

namespace zephil {

namespace {

// An empty PreReadRanges falls back to a one-element span over the model's ChannelMaps range, so a
// plan that never sets pre-read ranges still fetches the bit maps first.
std::span<const AddressRange> PreReadRangesOf(const AddressPlan& plan) {
    if (!plan.PreReadRanges.empty()) return plan.PreReadRanges;
    return {&plan.model->ChannelMaps, 1};
}

}  // namespace

int MapAddress(const AddressPlan& plan, int a) {
    // Direct mode passes addresses through unchanged, pre-read mode clamps them into the pre-read
    // ranges, and every other mode value (both skip modes) jumps over the skip ranges.
    switch (plan.PlanMode) {
        case PlanDirect:
            return a;
        case PlanPreRead:
            for (const AddressRange& r : PreReadRangesOf(plan)) {
                // Ranges are walked in their stored order. An address before a range moves up to
                // its start, one inside it stays, and one past it goes on to the next range. With
                // the single range 100..131: a=80 gives 100, a=120 gives 120, a=140 gives -1.
                if (a <= r.start) return r.start;
                if (a <= r.end) return a;
            }
            return -1;
        default:
            for (const AddressRange& r : plan.SkipRanges)
                if (r.start <= a && a <= r.end) return r.end + 1;
            return a;
    }
}

void AddSkipRange(AddressPlan& plan, int start, int length) {
    if (length <= 0) return;
    // A range that starts right after the last one extends it instead of adding a new one, so
    // consecutive absent channels 3 and 4 build the single range 64..127.
    if (!plan.SkipRanges.empty() && start == plan.SkipRanges.back().end + 1)
        plan.SkipRanges.back().end = start + length - 1;
    else
        plan.SkipRanges.push_back({start, start + length - 1});
}

void NormalizeSkipRanges(AddressPlan& plan) {
    auto& ranges = plan.SkipRanges;
    // Ranges that overlap or touch (start <= end + 1) are joined. For example, {0..31}, {32..63},
    // {40..100} become {0..100}.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const AddressRange& a, const AddressRange& b) { return a.start < b.start; });
    std::vector<AddressRange> joined;
    for (const AddressRange& r : ranges) {
        if (!joined.empty() && r.start <= joined.back().end + 1)
            joined.back().end = std::max(joined.back().end, r.end);
        else
            joined.push_back(r);
    }
    ranges = std::move(joined);
}

int CountPlanBlocks(const AddressPlan& plan, int first, int last) {
    // Counts the blocks from first to last, counting the block at first, then removes the whole
    // blocks inside each skip range. A range shorter than a block removes none. For 16-byte blocks
    // over 0..12944: 12944 / 16 + 1 = 810 before skipping.
    int n = (last - first) / WriteBlockSize + 1;
    for (const AddressRange& r : plan.SkipRanges) n -= (r.end - r.start + 1) / WriteBlockSize;
    return n;
}

void BuildReadSkipPlan(AddressPlan& plan, const CommImage& image) {
    const ModelProfile& model = *plan.model;
    plan.PlanMode = PlanReadSkip;
    // Channel n owns the 32-byte slot at (n - 1) * 32, so channel 3 occupies 64..95. Each channel
    // whose valid-map bit is clear is skipped.
    plan.SkipRanges = {model.NeverTransferred};
    for (int n = 1; n <= model.MemoryChannels; ++n) {
        if (!ChannelMapBit(image, model.ValidMapAddress, n)) AddSkipRange(plan, (n - 1) * 32, 32);
    }
    // The pre-read ranges were already fetched, so the second pass skips them rather than reading
    // them again.
    for (const AddressRange& r : PreReadRangesOf(plan)) AddSkipRange(plan, r.start, r.end - r.start + 1);
    // Normalizing is needed because NeverTransferred and the pre-read ranges are added out of
    // address order relative to the channel slots.
    NormalizeSkipRanges(plan);
    plan.PlanBlocksDone = 0;
    plan.PlanTotalBlocks = CountPlanBlocks(plan, 0, model.TransferEndAddress);
}

void BuildWritePlan(AddressPlan& plan, const std::set<int>& channelNumbers) {
    const ModelProfile& model = *plan.model;
    plan.PlanMode = PlanWriteSkip;
    plan.PlanBlocksDone = 0;
    plan.SkipRanges = {model.NeverTransferred};
    for (int n = 1; n <= model.MemoryChannels; ++n)
        if (!channelNumbers.contains(n)) AddSkipRange(plan, (n - 1) * 32, 32);
    NormalizeSkipRanges(plan);
    plan.PlanTotalBlocks = CountPlanBlocks(plan, 0, model.TransferEndAddress);
}

bool AdvanceReadRequest(AddressPlan& plan, const CommImage& image) {
    // MapAddress gives -1 only in pre-read mode, once the candidate has passed the last pre-read
    // range. That switches the plan to read-skip mode, which restarts at address 0 mapped through
    // the new skip ranges.
    plan.CurAddress = MapAddress(plan, plan.CurAddress + ReadBlockSize);
    if (plan.CurAddress < 0) {
        BuildReadSkipPlan(plan, image);
        plan.CurAddress = MapAddress(plan, 0);
    }
    return plan.CurAddress <= plan.EndAddress;
}

bool AdvanceWriteBlock(AddressPlan& plan) {
    plan.CurAddress = MapAddress(plan, plan.CurAddress + WriteBlockSize);
    return plan.CurAddress <= plan.EndAddress;
}

Bytes WriteBlockFrameFor(int address, const CommImage& image) {
    Bytes data(WriteBlockSize, 0);
    for (int i = 0; i < WriteBlockSize; ++i) {
        // The sum is done in long, and any position outside CommData (including a negative
        // address) is left as 0.
        const long at = static_cast<long>(address) + i;
        if (at >= 0 && at < static_cast<long>(image.CommData.size()))
            data[static_cast<std::size_t>(i)] = image.CommData[static_cast<std::size_t>(at)];
    }
    return BlockFrame(address, data);
}

void StoreDataBlockReply(CommImage& image, std::span<const Byte> chunk, std::size_t echo) {
    // A reply holds the echo, then command, address high, address low and length, then
    // ReadBlockSize data bytes. Shorter chunks are ignored without storing anything.
    if (chunk.size() < echo + 4 + ReadBlockSize) return;
    const int address = chunk[echo + 1] * 256 + chunk[echo + 2];
    const bool embedded = address >= kEmbeddedBase && address < kEmbeddedBase + int(kEmbeddedDataSize);
    const std::span<Byte> target =
        embedded ? std::span<Byte>(image.EmbeddedData) : std::span<Byte>(image.CommData);
    // Embedded addresses are stored relative to kEmbeddedBase, so 0x3B10 lands at
    // EmbeddedData[0x10].
    const std::size_t at = static_cast<std::size_t>(embedded ? address - kEmbeddedBase : address);
    for (std::size_t i = 0; i < static_cast<std::size_t>(ReadBlockSize); ++i)
        if (at + i < target.size()) target[at + i] = chunk[echo + 4 + i];
}

}  // namespace zephil
