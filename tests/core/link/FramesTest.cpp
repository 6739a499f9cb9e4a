// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/Frames.h"

namespace zephil {
namespace {

// Joins byte strings in order to build chunks as the link receives them: the echo first, then the
// reply.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Frames, FixedFramesHaveTheirBytes) {
    EXPECT_EQ(HandshakeFrame(), (Bytes{0x50, 0x52, 0x4F, 0x47, 0x52, 0x41, 0x4D}));
    EXPECT_EQ(IdentifyFrame(), (Bytes{0x02}));
    EXPECT_EQ(EndFrame(), (Bytes{0x45, 0x4E, 0x44}));
    // A read request is a command byte, the address high byte first, and the block length 16;
    // 12944 is 0x3290.
    EXPECT_EQ(ReadRequestFrame(0x3B10), (Bytes{0x52, 0x3B, 0x10, 0x10}));
    EXPECT_EQ(ReadRequestFrame(12944), (Bytes{0x52, 0x32, 0x90, 0x10}));
}

TEST(Frames, ChecksumAndWriteBlockOfAddress0x0010) {
    const Bytes data(16, 0x01);
    // The checksum is the sum of both address bytes, the length and the data, modulo 256: 0x00 +
    // 0x10 + 0x10 + 16 × 0x01 = 0x30.
    EXPECT_EQ(FrameChecksum(0x0010, data), 0x30);
    // Head, 16 data bytes, checksum, trailer (filled in place: g++ 12 at -O3
    // warns falsely about growing a small vector by insert).
    Bytes expected(4 + 16 + 2, 0x01);
    // A block frame starts with 0x57, then the address and length laid out as in a read request,
    // then the data, the checksum and the trailer 0x06.
    expected[0] = 0x57;
    expected[1] = 0x00;
    expected[2] = 0x10;
    expected[3] = 0x10;
    expected[20] = 0x30;
    expected[21] = 0x06;
    EXPECT_EQ(BlockFrame(0x0010, data), expected);
}

TEST(Frames, ChecksumWrapsModulo256) {
    const Bytes data(16, 0xFF);
    // 0x32 + 0x90 + 0x10 + 16 * 0xFF = 0x10C2 -> 0xC2
    EXPECT_EQ(FrameChecksum(0x3290, data), 0xC2);
}

TEST(Frames, HandshakeReplyIsFoundAmongNoise) {
    const Bytes echo = HandshakeFrame();
    // The echo and the three reply bytes must sit together but may be anywhere in the chunk, with
    // noise before or after them.
    EXPECT_TRUE(HasHandshakeReply(Cat({echo, {0x56, 0x4B, 0x06}})));
    EXPECT_TRUE(HasHandshakeReply(Cat({{0x00, 0xFF, 0x13}, echo, {0x56, 0x4B, 0x06, 0x99}})));
    // Noise between the echo and the answer breaks the ten bytes apart.
    EXPECT_FALSE(HasHandshakeReply(Cat({echo, {0x00}, {0x56, 0x4B, 0x06}})));
    // A cut-off reply and an empty chunk both fail.
    EXPECT_FALSE(HasHandshakeReply(Cat({echo, {0x56, 0x4B}})));
    EXPECT_FALSE(HasHandshakeReply({}));
}

TEST(Frames, AcknowledgementNeedsExactlyEchoPlusOne) {
    // The chunk must be the echo of the given length followed by one 0x06 and nothing more; a lone
    // 0x06 is too short.
    EXPECT_TRUE(IsAcknowledgement(Bytes{0x45, 0x4E, 0x44, 0x06}, 3));
    EXPECT_FALSE(IsAcknowledgement(Bytes{0x45, 0x4E, 0x44, 0x0A}, 3));
    EXPECT_FALSE(IsAcknowledgement(Bytes{0x45, 0x4E, 0x44, 0x00, 0x06}, 3));
    EXPECT_FALSE(IsAcknowledgement(Bytes{0x06}, 3));
}

TEST(Frames, IdentificationReplyParsing) {
    struct Case {
        Bytes reply;
        std::string model;
        int band;
        std::string version;
    };
    // Each 16-byte reply starts with 0x49 and ends with 0x06. Bytes 1 to 7 hold the model, byte 8
    // the band index and bytes 9 to 12 the version, with 0xFF bytes left out of the version.
    const Case cases[] = {
        {{0x49, 'Z', 'E', 'P', 'H', 'I', 'L', 'P', 0x01, 'V', '1', '0', '0', 0x00, 0x00, 0x06},
         "ZEPHILP",
         1,
         "V100"},
        {{0x49, 'A', 'B', 'C', 0x00, 0x00, 0x00, 0x00, 0x02, 'V', 0xFF, '2', 0x00, 0x00, 0x00, 0x06},
         "ABC",
         2,
         "V2"},
        // Model text stops at the first 00 or FF even when letters follow.
        {{0x49, 'A', 0xFF, 'C', 'D', 'E', 'F', 'G', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06},
         "A",
         0,
         ""},
    };
    for (const Case& c : cases) {
        // The 0x02 identify echo comes first, so 1 is passed as the echo length.
        const Bytes chunk = Cat({{0x02}, c.reply});
        ASSERT_TRUE(IsIdentificationReply(chunk, 1));
        const RadioIdentityReply r = ParseIdentificationReply(chunk, 1);
        EXPECT_EQ(r.ModelName, c.model);
        EXPECT_EQ(r.RadioBandIndex, c.band);
        EXPECT_EQ(r.ModelVersion, c.version);
    }
    Bytes shortReply = Cat({{0x02}, cases[0].reply});
    shortReply.pop_back();
    // A reply one byte short, or one with another lead byte, is rejected.
    EXPECT_FALSE(IsIdentificationReply(shortReply, 1));
    Bytes wrongLead = Cat({{0x02}, cases[0].reply});
    wrongLead[1] = 0x48;
    EXPECT_FALSE(IsIdentificationReply(wrongLead, 1));
}

Bytes ReadReply(int address, const Bytes& data) {
    return Cat({ReadRequestFrame(address), BlockFrame(address, data)});
}

TEST(Frames, DataBlockReplyRules) {
    const Bytes data(16, 0x5A);
    // The block follows the 4-byte echo. It is accepted only if its address is the one asked for,
    // the length byte is 16, the checksum and the trailer match, the lead byte is 0x57 and the
    // chunk is long enough.
    const Bytes good = ReadReply(0x0040, data);
    EXPECT_TRUE(IsDataBlockReply(good, 4, 0x0040));
    EXPECT_TRUE(ReplyChecksumOk(good, 4));

    EXPECT_FALSE(IsDataBlockReply(good, 4, 0x0050)) << "address is not CurAddress";
    Bytes badLen = good;
    badLen[4 + 3] = 15;
    EXPECT_FALSE(IsDataBlockReply(badLen, 4, 0x0040)) << "length byte";
    Bytes badSum = good;
    // The second-to-last byte is the checksum.
    badSum[good.size() - 2] ^= 1;
    EXPECT_FALSE(IsDataBlockReply(badSum, 4, 0x0040)) << "checksum";
    Bytes badTrailer = good;
    badTrailer.back() = 0x07;
    EXPECT_FALSE(IsDataBlockReply(badTrailer, 4, 0x0040)) << "trailer";
    Bytes badLead = good;
    badLead[4] = 0x52;
    EXPECT_FALSE(IsDataBlockReply(badLead, 4, 0x0040)) << "command byte";
    const Bytes truncated(good.begin(), good.end() - 1);
    EXPECT_FALSE(IsDataBlockReply(truncated, 4, 0x0040)) << "short chunk";
    EXPECT_FALSE(IsDataBlockReply(Bytes{}, 4, 0x0040));
}

TEST(Frames, PasswordBlockReplyOnlyInTransferOfReadOrWrite) {
    const Bytes reply = ReadReply(0x3B10, Bytes(16, 0xFF));
    // Only the block at 0x3B10 counts, and only in Transfer of a Read or Write. A chunk with an
    // extra leading byte is rejected too, so the echo and the block must fill it exactly.
    EXPECT_TRUE(IsPasswordBlockReply(reply, 4, LinkOperation::Read, LinkState::Transfer));
    EXPECT_TRUE(IsPasswordBlockReply(reply, 4, LinkOperation::Write, LinkState::Transfer));
    EXPECT_FALSE(IsPasswordBlockReply(reply, 4, LinkOperation::EmbeddedRead, LinkState::Transfer));
    EXPECT_FALSE(IsPasswordBlockReply(reply, 4, LinkOperation::Read, LinkState::Identify));
    EXPECT_FALSE(IsPasswordBlockReply(ReadReply(0x3B20, Bytes(16, 0xFF)), 4, LinkOperation::Read,
                                      LinkState::Transfer));
    Bytes longer = reply;
    longer.insert(longer.begin(), 0x00);
    EXPECT_FALSE(IsPasswordBlockReply(longer, 4, LinkOperation::Read, LinkState::Transfer));
}

// Puts up to four password bytes at offsets 8 to 11 of the 0x3B10 block, with zeros everywhere
// else.
Bytes PasswordReply(Bytes pwBytes) {
    Bytes data(16, 0x00);
    for (std::size_t i = 0; i < pwBytes.size(); ++i) data[8 + i] = pwBytes[i];
    return ReadReply(0x3B10, data);
}

TEST(Frames, RadioPasswordAndCheck) {
    struct Case {
        Bytes bytes;
        std::string radio;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x00}, ""}, {{0xFF, 0xFF, 0xFF, 0xFF}, ""}, {{'1', '2', '3', '4'}, "1234"},
        {{'a', 'b', 0xFF, 'c'}, "ab"},  {{'7', ' ', ' ', ' '}, "7"},
    };
    // All-zero and all-0xFF bytes give an empty password; the text stops at the first 0xFF, and
    // trailing spaces are dropped.
    for (const Case& c : cases) EXPECT_EQ(RadioPasswordOf(PasswordReply(c.bytes), 4), c.radio);

    EXPECT_TRUE(CheckProgramPassword(PasswordReply({0xFF, 0xFF, 0xFF, 0xFF}), 4, "")) << "no password";
    EXPECT_TRUE(CheckProgramPassword(PasswordReply({0x00, 0x00, 0x00, 0x00}), 4, "9999"));
    // A set radio password must match the given text exactly, case included.
    EXPECT_TRUE(CheckProgramPassword(PasswordReply({'a', 'B', 'c', 'D'}), 4, "aBcD"));
    EXPECT_FALSE(CheckProgramPassword(PasswordReply({'a', 'B', 'c', 'D'}), 4, "abcd")) << "case matters";
    EXPECT_FALSE(CheckProgramPassword(PasswordReply({'1', '2', '3', '4'}), 4, ""));
}

TEST(Frames, HexText) {
    // Bytes become upper-case two-digit hex, separated by single spaces, with no trailing space.
    EXPECT_EQ(HexText(Bytes{0x57, 0x00, 0xAB}), "57 00 AB");
    EXPECT_EQ(HexText(Bytes{}), "");
}

}  // namespace
}  // namespace zephil
