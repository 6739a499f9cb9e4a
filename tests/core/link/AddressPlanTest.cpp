// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/AddressPlan.h"
#include "link/Frames.h"

namespace zephil {
namespace {

// Sets the valid-map bit of channel n, counted from 1: channel 1 is bit 0 of the first map byte
// and channel 9 is bit 0 of the second, so bits run low to high within each byte.
void SetPresent(CommImage& image, int n) {
    image.CommData[kValidMapOffset + (n - 1) / 8] |= Byte(1 << ((n - 1) % 8));
}

// Every address a read visits after the password block, as the exchange
// advances: pre-read first, then the skip plan.
std::vector<int> ReadOrder(AddressPlan& plan, const CommImage& image) {
    // Pre-read mode with no skip ranges lets the exchange build SkipRanges from the image itself;
    // the tests read plan.SkipRanges and PlanTotalBlocks back after the run.
    plan.PlanMode = PlanPreRead;
    plan.SkipRanges.clear();
    plan.EndAddress = kTransferEndAddress;
    // Starting one block early makes the first advance land on address 0, which pre-read mode maps
    // to its first block; the loop ends when AdvanceReadRequest returns false.
    plan.CurAddress = -ReadBlockSize;
    std::vector<int> order;
    while (AdvanceReadRequest(plan, image)) order.push_back(plan.CurAddress);
    return order;
}

std::vector<int> WriteOrder(AddressPlan& plan) {
    plan.EndAddress = kTransferEndAddress;
    // Uses the same start one block early; the write plan's mode and skip ranges must already come
    // from BuildWritePlan.
    plan.CurAddress = -WriteBlockSize;
    std::vector<int> order;
    while (AdvanceWriteBlock(plan)) order.push_back(plan.CurAddress);
    return order;
}

bool Contains(const std::vector<int>& v, int a) {
    return std::find(v.begin(), v.end(), a) != v.end();
}

TEST(AddressPlan, EmptyRadioReadOrder) {
    CommImage image;
    AddressPlan plan;
    const std::vector<int> order = ReadOrder(plan, image);
    // The first four addresses are the pre-read blocks. With every channel absent, the skip plan
    // then starts at 6400 and passes over 6464..6527, which the pre-read already covered, on its
    // way to 6528.
    ASSERT_GE(order.size(), 9u);
    EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 9)),
              (std::vector<int>{6464, 6480, 6496, 6512, 6400, 6416, 6432, 6448, 6528}));
    // 810 blocks of 16 bytes cover 0..12959. Of these, 17 are the range 12528..12799, 4 are the
    // pre-read blocks and 400 are the two blocks of each of 200 absent channels, which leaves 389.
    EXPECT_EQ(plan.PlanTotalBlocks, 810 - 17 - 4 - 400);
    // The four pre-read requests are visited but not counted in PlanTotalBlocks.
    EXPECT_EQ(static_cast<int>(order.size()) - 4, plan.PlanTotalBlocks);
    EXPECT_EQ(order.back(), 12944);
    EXPECT_FALSE(Contains(order, 12528));
    EXPECT_FALSE(Contains(order, 12784));
    EXPECT_TRUE(Contains(order, 12800));
    EXPECT_TRUE(Contains(order, 12928)) << "slot 203 is always read";
}

TEST(AddressPlan, ReadPlanBlockCountsByChannelsPresent) {
    struct Case {
        int channels;
        int total;
    };
    // Each present channel adds its two blocks: 389 + 2 × 50 = 489 and 389 + 2 × 200 = 789.
    for (const Case c : {Case{0, 389}, Case{50, 489}, Case{200, 789}}) {
        CommImage image;
        for (int n = 1; n <= c.channels; ++n) SetPresent(image, n);
        AddressPlan plan;
        const std::vector<int> order = ReadOrder(plan, image);
        EXPECT_EQ(plan.PlanTotalBlocks, c.total) << c.channels;
        EXPECT_EQ(static_cast<int>(order.size()), c.total + 4) << c.channels;
        // Strictly ascending after the pre-read, on 16-byte boundaries.
        for (std::size_t i = 5; i < order.size(); ++i) {
            // Index 4, the first address after the pre-read, is the earliest one compared.
            EXPECT_LT(order[i - 1], order[i]);
            EXPECT_EQ(order[i] % 16, 0);
        }
    }
}

TEST(AddressPlan, AbsentChannelsOneAndTwoFormOneRange) {
    CommImage image;
    for (int n = 3; n <= 200; ++n) SetPresent(image, n);
    AddressPlan plan;
    const std::vector<int> order = ReadOrder(plan, image);
    // With channels 1 and 2 absent, their slots 0..63 form one skip range, so the first read after
    // the pre-read is channel 3's slot at 64.
    EXPECT_EQ(order[4], 64);
    EXPECT_EQ(plan.SkipRanges.front(), (AddressRange{0, 63}));
}

TEST(AddressPlan, ScatteredChannelsReadExactlyTheirSlots) {
    CommImage image;
    for (int n : {1, 9, 100, 200}) SetPresent(image, n);
    AddressPlan plan;
    std::vector<int> order = ReadOrder(plan, image);
    // After the four pre-read addresses are dropped, what stays below 6400 are channel slots of 32
    // bytes at (n - 1) × 32. For example, channel 100 is at 3168 and 3184.
    order.erase(order.begin(), order.begin() + 4);
    std::vector<int> slots;
    for (int a : order)
        if (a < 6400) slots.push_back(a);
    EXPECT_EQ(slots, (std::vector<int>{0, 16, 256, 272, 3168, 3184, 6368, 6384}));
}

TEST(AddressPlan, WritePlanWithEmptyChannelList) {
    AddressPlan plan;
    BuildWritePlan(plan, {});
    const std::vector<int> order = WriteOrder(plan);
    // The write plan has no pre-read, so with no channels it starts at 6400, just past the last
    // channel slot.
    EXPECT_EQ(order.front(), 6400);
    // 810 less the 17 blocks of 12528..12799 and all 400 channel blocks gives 393; the four map
    // blocks are written here rather than pre-read.
    EXPECT_EQ(plan.PlanTotalBlocks, 810 - 17 - 400);
    EXPECT_EQ(static_cast<int>(order.size()), plan.PlanTotalBlocks);
    EXPECT_TRUE(Contains(order, 6464)) << "bit maps are written";
    EXPECT_TRUE(Contains(order, 12512));
    EXPECT_FALSE(Contains(order, 12528));
    EXPECT_TRUE(Contains(order, 12800));
    EXPECT_EQ(order.back(), 12944);
}

TEST(AddressPlan, WritePlanSkipsChannelsNotHeld) {
    AddressPlan plan;
    BuildWritePlan(plan, {2, 3, 200, 201, 203});  // 201..203 are not memory channels
    const std::vector<int> order = WriteOrder(plan);
    // Channels 2, 3 and 200 are held, at 32, 64 and 6368. Numbers above 200 add no blocks, so 197
    // channels stay skipped at two blocks each.
    EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 6)),
              (std::vector<int>{32, 48, 64, 80, 6368, 6384}));
    EXPECT_EQ(plan.PlanTotalBlocks, 810 - 17 - 2 * 197);
}

TEST(AddressPlan, SkipRangeHelpers) {
    AddressPlan plan;
    // AddSkipRange takes a start and a byte count. A range that begins right after the last one's
    // end is merged into it, so 64 and 96 become 64..127, while 0..31 and 32..63 stay separate
    // entries until normalised.
    AddSkipRange(plan, 64, 32);
    AddSkipRange(plan, 96, 32);  // joins the last range
    AddSkipRange(plan, 0, 32);
    AddSkipRange(plan, 12528, 272);
    AddSkipRange(plan, 32, 32);
    EXPECT_EQ(plan.SkipRanges.size(), 4u);
    // Normalising sorts the ranges and joins adjacent ones, so 0..31, 32..63 and 64..127 become
    // 0..127.
    NormalizeSkipRanges(plan);
    EXPECT_EQ(plan.SkipRanges, (std::vector<AddressRange>{{0, 127}, {12528, 12799}}));
    // The end argument is the start of the last block and is counted inclusively, so 0..12944 is
    // 810 blocks; 0..127 removes 8 of them and 12528..12799 removes 17.
    EXPECT_EQ(CountPlanBlocks(plan, 0, 12944), 810 - 8 - 17);
    plan.SkipRanges.clear();
    EXPECT_EQ(CountPlanBlocks(plan, 0, 12944), 810);
}

TEST(AddressPlan, MapAddressByMode) {
    AddressPlan plan;
    plan.PlanMode = PlanDirect;
    EXPECT_EQ(MapAddress(plan, 0x3B00), 0x3B00);
    plan.PlanMode = PlanPreRead;
    // In pre-read mode, address 0 maps to the first pre-read block, addresses within 6464..6527
    // pass through unchanged, and anything past them gives -1, which ends the pre-read.
    EXPECT_EQ(MapAddress(plan, 0), 6464);
    EXPECT_EQ(MapAddress(plan, 6496), 6496);
    EXPECT_EQ(MapAddress(plan, 6528), -1);
    plan.PlanMode = PlanReadSkip;
    plan.SkipRanges = {{0, 63}, {12528, 12799}};
    // In skip mode, an address inside a range moves to the first address after that range; 48 lies
    // in 0..63 and so becomes 64.
    EXPECT_EQ(MapAddress(plan, 0), 64);
    EXPECT_EQ(MapAddress(plan, 48), 64);
    EXPECT_EQ(MapAddress(plan, 64), 64);
    EXPECT_EQ(MapAddress(plan, 12528), 12800);
}

TEST(AddressPlan, EmbeddedReadVisitsSixteenBlocks) {
    AddressPlan plan;
    plan.PlanMode = PlanDirect;
    plan.EndAddress = kEmbeddedEndAddress;
    // The embedded area is read in direct mode from 0x3B00; 16 blocks of 16 bytes end at 0x3BF0.
    plan.CurAddress = kEmbeddedBase - ReadBlockSize;
    CommImage image;
    std::vector<int> order;
    while (AdvanceReadRequest(plan, image)) order.push_back(plan.CurAddress);
    ASSERT_EQ(order.size(), 16u);
    EXPECT_EQ(order.front(), 0x3B00);
    EXPECT_EQ(order.back(), 0x3BF0);
}

TEST(AddressPlan, StoreDataBlockReplyGoesToTheRightBuffer) {
    CommImage image;
    auto reply = [](int address, Byte fill) {
        Bytes chunk = ReadRequestFrame(address);
        const Bytes frame = BlockFrame(address, Bytes(16, fill));
        chunk.insert(chunk.end(), frame.begin(), frame.end());
        return chunk;
    };
    // The chunk is the echoed 4-byte read request followed by the block frame, and the 4 tells the
    // function where the block starts. The data lands at its own address in CommData and leaves
    // both neighbours untouched.
    StoreDataBlockReply(image, reply(0x0010, 0xA1), 4);
    EXPECT_EQ(image.CommData[0x0F], 0);
    EXPECT_EQ(image.CommData[0x10], 0xA1);
    EXPECT_EQ(image.CommData[0x1F], 0xA1);
    EXPECT_EQ(image.CommData[0x20], 0);

    // Addresses from 0x3B00 go to EmbeddedData at address - 0x3B00, so 0x3BF0 fills offsets
    // 0xF0..0xFF.
    StoreDataBlockReply(image, reply(0x3BF0, 0xB2), 4);
    EXPECT_EQ(image.EmbeddedData[0xF0], 0xB2);
    EXPECT_EQ(image.EmbeddedData[0xFF], 0xB2);

    // Past the end of a buffer: what fits is kept, nothing is written beyond.
    StoreDataBlockReply(image, reply(0x3BF8, 0xC3), 4);
    // At 0x3BF8 only 8 of the 16 bytes fit, at offsets 0xF8..0xFF; at 12952 CommData likewise
    // keeps 12952..12959.
    EXPECT_EQ(image.EmbeddedData[0xF8], 0xC3);
    StoreDataBlockReply(image, reply(12952, 0xD4), 4);
    EXPECT_EQ(image.CommData[12959], 0xD4);
    // No assertion follows for an address in neither buffer; the call only has to return.
    StoreDataBlockReply(image, reply(0x8000, 0xE5), 4);

    // A chunk too short to hold a block is ignored.
    StoreDataBlockReply(image, Bytes{0x52, 0, 0, 16, 0x57, 0, 0}, 4);
    EXPECT_EQ(image.CommData[0], 0);
}

TEST(AddressPlan, WriteBlockFrameCarriesImageBytes) {
    CommImage image;
    for (int i = 0; i < 16; ++i) image.CommData[std::size_t(12944 + i)] = Byte(i);
    const Bytes f = WriteBlockFrameFor(12944, image);
    // The 22 bytes are 4 head bytes, 16 data bytes, the checksum and the trailer; bytes 1 and 2
    // carry 12944 = 0x3290, high byte first.
    ASSERT_EQ(f.size(), 22u);
    EXPECT_EQ(f[1], 0x32);
    EXPECT_EQ(f[2], 0x90);
    EXPECT_EQ(f[4 + 15], 15);
    EXPECT_EQ(f[20], FrameChecksum(12944, std::span<const Byte>(f).subspan(4, 16)));
}

}  // namespace
}  // namespace zephil
