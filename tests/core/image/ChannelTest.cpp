// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "RichChannel.h"
#include "image/Channel.h"
#include "image/CommData.h"

namespace zephil {
namespace {

// Copies count bytes out of the image, starting at address plus from, for comparison with expected
// slot contents.
std::vector<Byte> SlotBytes(const CommImage& image, int address, int from, int count) {
    return {image.CommData.begin() + address + from, image.CommData.begin() + address + from + count};
}

// Lists channel numbers in list order, covering only the first UFreDataCount records.
std::vector<int> ChannelNumbers(const ChannelList& list) {
    std::vector<int> out;
    for (int i = 0; i < list.UFreDataCount; ++i)
        out.push_back(list.UFreData[static_cast<std::size_t>(i)].ChannelNo);
    return out;
}

// Makes a record marked present with the given receive text. Every other field is the default
// record of that number.
FreData Present(int n, const char* rx = "043500000") {
    FreData r = DefaultChannelRecord(n);
    r.Present = 1;
    r.RxFreq = rx;
    return r;
}

ChannelList ListOf(std::initializer_list<int> numbers) {
    ChannelList list;
    // Each add must succeed, so the numbers given must be distinct.
    for (int n : numbers) EXPECT_TRUE(AddChannel(list, Present(n)));
    return list;
}

TEST(Channel, DefaultRecord) {
    const FreData r = DefaultChannelRecord(12);
    EXPECT_EQ(r.ChannelNo, 12);
    EXPECT_EQ(r.Present, 0);
    EXPECT_EQ(r.ScanAdd, 1);
    // The default record has a receive text of all F digits and a transmit text of zeros.
    EXPECT_EQ(r.RxFreq.str(), "FFFFFFFFF");
    EXPECT_EQ(r.TxFreq.str(), "000000000");
    EXPECT_EQ(r.StepIndex, 1);
    EXPECT_EQ(r.TxDCS, 17);
    EXPECT_EQ(r.RxDCS, 17);
    EXPECT_EQ(r.UserCTCSS, 2511);
    EXPECT_EQ(r.Name.str(), "      ");

    // A frequency given as MHz text is stored as nine digits: 435.5000 becomes 043550000.
    const FreData n = NewChannelRecord(3, "435.5000");
    EXPECT_EQ(n.ChannelNo, 3);
    EXPECT_EQ(n.Present, 1);
    EXPECT_EQ(n.RxFreq.str(), "043550000");
    EXPECT_EQ(n.TxFreq.str(), "000000000");
    EXPECT_EQ(n.ShiftDir, 0);
}

TEST(Channel, SlotAddressesAndLabels) {
    // Slots of channels 1 to 200 lie 32 bytes apart from address 0, so channel 200 is at 199 × 32
    // = 6368. Slots 201 and 202 follow, and 203 lies apart at 12928. Numbers outside 1 to 203 give
    // -1.
    EXPECT_EQ(ChannelSlotAddress(1), 0);
    EXPECT_EQ(ChannelSlotAddress(200), 6368);
    EXPECT_EQ(ChannelSlotAddress(201), 6400);
    EXPECT_EQ(ChannelSlotAddress(202), 6432);
    EXPECT_EQ(ChannelSlotAddress(203), 12928);
    EXPECT_EQ(ChannelSlotAddress(0), -1);
    EXPECT_EQ(ChannelSlotAddress(204), -1);
    EXPECT_EQ(ChannelLabel(1), "1");
    EXPECT_EQ(ChannelLabel(200), "200");
    EXPECT_EQ(ChannelLabel(201), "VFO1");
    EXPECT_EQ(ChannelLabel(202), "VFO2");
    EXPECT_EQ(ChannelLabel(203), "RT");
}

TEST(Channel, BitMaps) {
    CommImage image;
    ChannelList list = ListOf({9, 200});
    list.UFreData[1].ScanAdd = 0;
    // Two bit maps are written, from 6464 and from 6496, one bit per channel. Channel n sits in
    // byte (n-1)/8, bit (n-1)%8. The second map leaves out channel 200 because its ScanAdd is 0.
    ASSERT_TRUE(SetCommDataByFrequency(list, image));
    EXPECT_EQ(image.CommData[6465], 0x01);  // channel 9: bit 0 of byte 1
    EXPECT_EQ(image.CommData[6497], 0x01);
    EXPECT_EQ(image.CommData[6464 + 24], 0x80);  // channel 200: bit 7 of byte 24, not in the scan list
    EXPECT_EQ(image.CommData[6496 + 24], 0x00);
    EXPECT_TRUE(ChannelMapBit(image, kValidMapAddress, 9));
    EXPECT_FALSE(ChannelMapBit(image, kValidMapAddress, 10));
    // Channel 201 has no bit in the map.
    EXPECT_FALSE(ChannelMapBit(image, kValidMapAddress, 201));
    // Bytes 25 to 31 of each map lie past the 200 memory channels and stay zero.
    for (int a = 6489; a <= 6495; ++a) EXPECT_EQ(image.CommData[static_cast<std::size_t>(a)], 0) << a;
    for (int a = 6521; a <= 6527; ++a) EXPECT_EQ(image.CommData[static_cast<std::size_t>(a)], 0) << a;
}

TEST(Channel, FrequencySlots) {
    struct Case {
        std::string rx;
        std::vector<Byte> bytes;
    };
    // Receive texts are packed as decimal digits, two to a byte. The text is padded with zeros to
    // nine digits and the first digit is left out, so 014450000 gives 14 45 00 00 and 0435 gives
    // 43 50 00 00. A NUL ends the digits early.
    const std::vector<Case> cases = {
        {"043501250", {0x43, 0x50, 0x12, 0x50}}, {"043001250", {0x43, 0x00, 0x12, 0x50}},
        {"", {0xFF, 0xFF, 0xFF, 0xF0}},          {"FFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"0435", {0x43, 0x50, 0x00, 0x00}},      {std::string("0435\0    ", 9), {0x43, 0x50, 0x00, 0x00}},
        {"014450000", {0x14, 0x45, 0x00, 0x00}},
    };
    // Each case changes only the receive text of a present channel 1 and checks the first four
    // bytes of slot 0.
    for (const auto& c : cases) {
        CommImage image;
        FreData r = Present(1);
        r.RxFreq = c.rx;
        ASSERT_TRUE(EncodeChannel(r, image, 0)) << c.rx;
        EXPECT_EQ(SlotBytes(image, 0, 0, 4), c.bytes) << c.rx;
    }

    CommImage image;
    FreData r = Present(1);
    // A non-digit in the receive text makes the encoding fail.
    r.RxFreq = "04350125G";
    EXPECT_FALSE(EncodeChannel(r, image, 0));
    r.RxFreq = "043501250";
    // A blank between digits fails as well: the transmit text is checked like the receive one.
    r.TxFreq = "0005 0000";
    EXPECT_FALSE(EncodeChannel(r, image, 0));
    r.TxFreq = "0005";  // a shorter offset is a prefix too
    ASSERT_TRUE(EncodeChannel(r, image, 0));
    // Bytes 4 to 7 hold the transmit text in the same packing: 0005 pads to 000500000 and gives 00
    // 50 00 00.
    EXPECT_EQ(SlotBytes(image, 0, 4, 4), (std::vector<Byte>{0x00, 0x50, 0x00, 0x00}));
}

TEST(Channel, FieldsRoundTripThroughTheSlot) {
    // The helper gives a record with every field away from its default, placed in channel 5's
    // slot.
    const FreData r = test::ChannelWithEverythingSet(5);

    CommImage image;
    const int at = ChannelSlotAddress(5);
    ASSERT_TRUE(EncodeChannel(r, image, at));
    // The 32-byte slot holds the two frequency texts first, then byte 8 and the bit bytes 9 to 11,
    // then the two CTCSS bytes. After those come the DCS codes as little-endian 16-bit values (17
    // + 512 = 529 = 0x0211), then single bytes, the name from byte 24 and a last 16-bit value, 885
    // = 0x0375.
    const std::vector<Byte> expected = {
        0x43,
        0x50,
        0x12,
        0x50,  // receive
        0x00,
        0x50,
        0x00,
        0x00,  // offset 5 MHz
        0x00,  // always 0
        0x02 | 0x08 | 0x10 | 0x80,
        0x01 | 0x02 | 0x08,
        0x01 | 0x08 | 0xF0,
        50,
        51,  // RxCTCSS, TxCTCSS
        0x11,
        0x02,  // RxDCS 17 + 512
        0x11,
        0x00,  // TxDCS 17
        2,
        0x23,
        4,
        3,
        31,
        99,
        'A',
        'B',
        '-',
        '1',
        '2',
        0x20,
        0x75,
        0x03,  // 885
    };
    EXPECT_EQ(SlotBytes(image, at, 0, 32), expected);

    // Present and ScanAdd are set to r's values before decoding, since the comparison covers every
    // field of the record.
    FreData back = DefaultChannelRecord(5);
    back.Present = 1;
    back.ScanAdd = 0;
    DecodeChannel(back, image, at);
    EXPECT_EQ(back, r);
}

TEST(Channel, EncodingFailsOnValuesThatDoNotFit) {
    // Each breaker gives one field a value that its place in the slot cannot hold. Each one alone
    // must make EncodeChannel fail.
    const std::vector<void (*)(FreData&)> breakers = {
        [](FreData& r) { r.ShiftDir = 4; },      [](FreData& r) { r.TxPower = -1; },
        [](FreData& r) { r.Bandwidth = 4; },     [](FreData& r) { r.DTMFCode = 16; },
        [](FreData& r) { r.TxCTCSS = 256; },     [](FreData& r) { r.DTMFPTTID = 16; },
        [](FreData& r) { r.FiveToneID = 300; },  [](FreData& r) { r.Scrambler = 2; },
        [](FreData& r) { r.Name = "\xD6\xD0"; },  // a double-byte character
    };
    for (std::size_t i = 0; i < breakers.size(); ++i) {
        FreData r = Present(1);
        breakers[i](r);
        CommImage image;
        EXPECT_FALSE(EncodeChannel(r, image, 0)) << i;
    }
    CommImage image;
    // A 32-byte slot starting at 12950 would end past the image, so the encoding is refused.
    EXPECT_FALSE(EncodeChannel(Present(1), image, 12950));  // the slot would run past the image
}

TEST(Channel, NamesAsTheRadioShowsThem) {
    struct Case {
        std::vector<Byte> bytes;
        std::string name;
    };
    const std::vector<Case> cases = {
        {{'a', 'b', 'C', 'D', 0x20, 0x20}, std::string("  CD\0 ", 6)},  // lower case shows as blanks
        {{'a', 'b', 0x20, 0x20, 0x20, 0x20}, std::string("\0     ", 6)},
        {{'C', 'H', '-', '0', '1', 'Z'}, "CH-01Z"},
        {{'A', 0x00, 'B', 0xFF, 0x20, 0x20}, std::string("A B\0  ", 6)},
        {{0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, std::string("\0     ", 6)},
    };
    for (const auto& c : cases) {
        CommImage image;
        // A valid slot is written first; then its six name bytes at offset 24 are replaced by the
        // case's bytes.
        ASSERT_TRUE(EncodeChannel(Present(1), image, 0));
        std::copy(c.bytes.begin(), c.bytes.end(), image.CommData.begin() + 24);
        FreData r = DefaultChannelRecord(1);
        r.Present = 1;
        DecodeChannel(r, image, 0);
        // Lower case letters, 0x00 and 0xFF become blanks. The blanks after the last visible
        // character become one NUL followed by blanks.
        EXPECT_EQ(r.Name.str(), c.name);
    }
}

TEST(Channel, DecodingTransmitAndTrfRule) {
    struct Case {
        int channel;
        std::vector<Byte> tx;
        Byte byte9;
        std::string txFreq;
        int shift;
    };
    // Bytes 4 to 7 hold the transmit frequency or offset, and the low bits of byte 9 hold the
    // direction. For channel 203, a frequency with direction 0 reads as shift 3 with that
    // frequency, and all FF reads as zeros with shift 0 whatever byte 9 holds. For channel 1,
    // bytes of all FF read as a zero offset that keeps its direction.
    const std::vector<Case> cases = {
        {203, {0x14, 0x62, 0x50, 0x00}, 0x00, "014625000", 3},
        {203, {0xFF, 0xFF, 0xFF, 0xFF}, 0x03, "000000000", 0},
        {203, {0x00, 0x00, 0x00, 0x00}, 0x00, "000000000", 0},  // no shift, as written
        {203, {0x00, 0x00, 0x00, 0x00}, 0x03, "000000000", 3},
        {1, {0x00, 0x60, 0x00, 0x00}, 0x01, "000600000", 1},
        {1, {0xFF, 0xFF, 0xFF, 0xFF}, 0x02, "000000000", 2},
    };
    for (const auto& c : cases) {
        CommImage image;
        const int at = ChannelSlotAddress(c.channel);
        // The slot is made valid first; then the transmit bytes and byte 9 are overwritten.
        ASSERT_TRUE(EncodeChannel(Present(c.channel), image, at));
        std::copy(c.tx.begin(), c.tx.end(), image.CommData.begin() + at + 4);
        image.CommData[static_cast<std::size_t>(at + 9)] = c.byte9;
        FreData r = DefaultChannelRecord(c.channel);
        r.Present = 1;
        DecodeChannel(r, image, at);
        EXPECT_EQ(r.Present, 1);
        EXPECT_EQ(r.TxFreq.str(), c.txFreq) << c.channel;
        EXPECT_EQ(r.ShiftDir, c.shift) << c.channel;
    }
}

TEST(Channel, ReadRebuildsTheListInSlotOrder) {
    // The channels are written in the order 150, 3, 203, 201, and the read must return them in
    // slot order.
    ChannelList written = ListOf({150, 3, 203, 201});
    written.UFreData[0].Name = "FAR";
    CommImage image;
    ASSERT_TRUE(SetCommDataByFrequency(written, image));

    // Slot 202 holds a frequency but VFO slots count only with a decimal
    // receive frequency; VFO2 is left at FF FF FF FF.
    std::fill_n(image.CommData.begin() + 6432, 4, Byte{0xFF});
    // Channel 10 has its slot filled but is not in the valid map.
    ASSERT_TRUE(EncodeChannel(Present(10), image, ChannelSlotAddress(10)));
    // Channel 20 is in the valid map but its receive bytes are not decimal.
    SetChannelMapBit(image, kValidMapAddress, 20, true);
    std::fill_n(image.CommData.begin() + ChannelSlotAddress(20), 4, Byte{0xFF});

    ChannelList read;
    read.UFreData[0].StepIndex = 7;  // not in the image: kept by position
    // Reserved bytes are not in the image either, so they must survive the read as well.
    read.UFreData[0].reserved[3] = 42;
    // Channels 10, 20 and 202 are each passed over for the reason given above, which leaves the
    // four written channels.
    SetFrequencyByCommData(read, image);
    EXPECT_EQ(ChannelNumbers(read), (std::vector<int>{3, 150, 201, 203}));
    EXPECT_EQ(read.UFreData[0].StepIndex, 7);
    EXPECT_EQ(read.UFreData[0].reserved[3], 42);
    // Channel 150 moved from position 0 to 1. Its name reads back with a NUL after the last
    // letter, as decoding makes it.
    EXPECT_EQ(read.UFreData[1].Name.str(), std::string("FAR\0  ", 6));
    EXPECT_EQ(read.UFreData[1].ScanAdd, 1);
    EXPECT_EQ(read.UFreData[2].ScanAdd, 0);  // special slots are never in the scan list
    EXPECT_EQ(read.UFreData[3].Present, 1);
}

TEST(Channel, EncodeDecodeEncodeIsStable) {
    // Covers all kinds of slot: two memory channels, the last memory channel, both VFOs and RT.
    ChannelList list = ListOf({1, 2, 200, 201, 202, 203});
    list.UFreData[1].Name = "HELLO";
    list.UFreData[2].TxDCS = -1;            // a damaged value keeps its bit pattern
    list.UFreData[5].TxFreq = "014625000";  // TRF transmits on its own frequency
    list.UFreData[5].ShiftDir = 3;
    CommImage first;
    ASSERT_TRUE(SetCommDataByFrequency(list, first));
    ChannelList read;
    SetFrequencyByCommData(read, first);
    CommImage second;
    ASSERT_TRUE(SetCommDataByFrequency(read, second));
    // The whole image, maps included, must match byte for byte after a decode and a second encode.
    for (std::size_t a = 0; a < kCommDataSize; ++a)
        ASSERT_EQ(first.CommData[a], second.CommData[a]) << "address " << a;
}

// The radio keeps no direction in the TRF slot, so the program's own must come
// back: an offset must not become a transmit frequency of 1 MHz, no shift not a
// split on 0 MHz. (Direction bits 0 with a transmit frequency, as the radio
// keeps it, are a separate one: see the decoding table.)
TEST(Channel, TrfChannelReadsBackAsWritten) {
    struct Case {
        int shift;
        const char* txFreq;
    };
    // One case per shift direction, each with the transmit text that direction keeps: zeros for
    // none, offsets for 1 and 2, and a frequency for 3.
    const Case cases[] = {{0, "000000000"}, {1, "000100000"}, {2, "000250000"}, {3, "014625000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        ChannelList list = ListOf({203});
        list.UFreData[0].RxFreq = "043550000";
        list.UFreData[0].TxFreq = c.txFreq;
        list.UFreData[0].ShiftDir = static_cast<std::int16_t>(c.shift);
        CommImage first;
        ASSERT_TRUE(SetCommDataByFrequency(list, first));
        ChannelList read;
        SetFrequencyByCommData(read, first);
        // The read rebuilds the list in slot order, so the channel is looked up by number.
        const int trf = FindChannelIndex(read, 203);
        ASSERT_GE(trf, 0);
        EXPECT_EQ(read.UFreData[trf].ShiftDir, c.shift);
        EXPECT_EQ(read.UFreData[trf].TxFreq.str(), c.txFreq);
        // Writing what was read gives the same slot, byte 9 included.
        CommImage second;
        ASSERT_TRUE(SetCommDataByFrequency(read, second));
        // The TRF slot starts at 12928.
        EXPECT_TRUE(std::equal(first.CommData.begin() + 12928, first.CommData.begin() + 12928 + kSlotSize,
                               second.CommData.begin() + 12928));
    }
}

TEST(Channel, SetCommDataByFrequencyFailures) {
    // Each breaker makes one field invalid: Present or ScanAdd outside 0 and 1, a channel number
    // with no slot, or a receive text that is not digits. Any one of them makes the whole list
    // write fail.
    for (auto breaker : std::vector<void (*)(FreData&)>{
             [](FreData& r) { r.Present = -1; }, [](FreData& r) { r.ScanAdd = 2; },
             [](FreData& r) { r.ChannelNo = 0; }, [](FreData& r) { r.RxFreq = "XYZ"; }}) {
        ChannelList list = ListOf({4});
        breaker(list.UFreData[0]);
        CommImage image;
        EXPECT_FALSE(SetCommDataByFrequency(list, image));
    }
}

TEST(ChannelList, DeleteAndFind) {
    ChannelList list = ListOf({5, 7, 9});
    // The index is the position in the list, or -1 when the number is absent.
    EXPECT_EQ(FindChannelIndex(list, 9), 2);
    EXPECT_EQ(FindChannelIndex(list, 8), -1);
    DeleteChannel(list, 5);
    // Deleting keeps the order of the rest, and deleting a number that is not in the list changes
    // nothing.
    EXPECT_EQ(ChannelNumbers(list), (std::vector<int>{7, 9}));
    DeleteChannel(list, 42);
    EXPECT_EQ(ChannelNumbers(list), (std::vector<int>{7, 9}));
    EXPECT_FALSE(AddChannel(list, Present(7)));  // no channel number twice

    list.UFreDataCount = 500;  // a damaged count never reaches past the array
    // The search stays within the array even when UFreDataCount claims 500.
    EXPECT_EQ(FindChannelIndex(list, 300), -1);
}

TEST(ChannelList, CopyCutPaste) {
    ChannelList list = ListOf({5, 7});
    list.UFreData[0].Name = "FIVE";

    // The clipboard takes a copy of channel 5's record.
    CopyChannel(list, 5);
    EXPECT_EQ(list.ChannelClipboard.Present, 1);
    // The paste keeps the target's number, 7, and its place in the list, and takes every other
    // field from the clipboard.
    PasteChannel(list, 7);  // replaces in place
    EXPECT_EQ(ChannelNumbers(list), (std::vector<int>{5, 7}));
    EXPECT_EQ(list.UFreData[1].Name.str(), "FIVE  ");
    EXPECT_EQ(list.UFreData[1].ChannelNo, 7);
    PasteChannel(list, 201);  // appended
    EXPECT_EQ(ChannelNumbers(list), (std::vector<int>{5, 7, 201}));
    PasteChannel(list, 204);  // no such channel: nothing happens
    EXPECT_EQ(ChannelNumbers(list), (std::vector<int>{5, 7, 201}));

    // The cut copies the record to the clipboard, then deletes the channel from the list.
    CutChannel(list, 5);
    EXPECT_EQ(ChannelNumbers(list), (std::vector<int>{7, 201}));
    EXPECT_EQ(list.ChannelClipboard.ChannelNo, 5);

    CopyChannel(list, 99);  // not there: the clipboard empties
    EXPECT_EQ(list.ChannelClipboard.Present, 0);
    // Cutting an absent channel leaves the list as it is.
    CutChannel(list, 99);
    EXPECT_EQ(ChannelNumbers(list), (std::vector<int>{7, 201}));
    // Pasting an empty clipboard deletes the target.
    PasteChannel(list, 7);
    EXPECT_EQ(ChannelNumbers(list), (std::vector<int>{201}));

    // A listed channel that is not present is not copied.
    list.UFreData[0].Present = 0;
    CopyChannel(list, 201);
    EXPECT_EQ(list.ChannelClipboard.Present, 0);
}

TEST(ChannelList, MemoryChannelsAndNearest) {
    ChannelList empty;
    // With no memory channels, the list still offers channel 1 and the nearest index is 0.
    EXPECT_EQ(MemoryChannelList(empty), std::vector<std::string>{"1"});
    EXPECT_EQ(NearestMemChannel(empty, 5), 0);

    ChannelList list = ListOf({12, 201, 3, 100});
    // Only channels 1 to 200 are listed, in ascending order whatever their order in the list.
    EXPECT_EQ(MemoryChannelList(list), (std::vector<std::string>{"3", "12", "100"}));
    // The argument and the result are zero-based: 11 stands for channel 12.
    EXPECT_EQ(NearestMemChannel(list, 11), 11);   // channel 12 exists
    EXPECT_EQ(NearestMemChannel(list, 4), 99);    // last memory channel in list order: 100
    EXPECT_EQ(NearestMemChannel(list, 200), 99);  // 201 is no memory channel
    // VFO and RT channels alone give the same fallback as an empty list.
    EXPECT_EQ(MemoryChannelList(ListOf({202, 203})), std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace zephil
