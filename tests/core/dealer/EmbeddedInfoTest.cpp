// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding the identity and dealer block for the embedded information view.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "dealer/EmbeddedInfo.h"
#include "image/Identity.h"

namespace zephil {
namespace {

using Block = std::array<Byte, kEmbeddedBlockSize>;

Block Filled(Byte value) {
    Block b;
    b.fill(value);
    return b;
}

// std::array's operator[] does not check bounds, so every call keeps offset plus length within
// kEmbeddedBlockSize.
void Put(Block& b, std::size_t offset, const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) b[offset + i] = static_cast<Byte>(bytes[i]);
}

TEST(EmbeddedInfo, FirmwareVersions) {
    struct Case {
        Byte major, minor;
        const char* text;
    };
    // Versions are the two bytes in hex, the major without a leading zero and the minor with two
    // digits: 0x1A, 0x00 gives V1A.00 and 0x02, 0x0A gives V2.0A.
    for (const Case& c :
         {Case{0x01, 0x05, "V1.05"}, Case{0x1A, 0x00, "V1A.00"}, Case{0x00, 0x00, "V0.00"},
          Case{0x10, 0x05, "V10.05"}, Case{0x02, 0x0A, "V2.0A"}, Case{0xFF, 0xFF, "VFF.FF"}}) {
        EXPECT_EQ(FirmwareVersionText(c.major, c.minor), c.text);
        Block b = Filled(0);
        b[11] = c.major;
        b[12] = c.minor;
        // Bytes 11 and 12 hold the RF major and minor, bytes 13 and 14 the LCD major and minor;
        // storing the values swapped here shows each version reads its own bytes.
        b[13] = c.minor;
        b[14] = c.major;
        const EmbeddedInfo info = DecodeEmbeddedInfo(b);
        EXPECT_EQ(info.RfFw, c.text);
        EXPECT_EQ(info.LcdFw, FirmwareVersionText(c.minor, c.major));
    }
}

TEST(EmbeddedInfo, BandOutsideTheSetsShowsBandOne) {
    struct Case {
        Byte band;
        int shown;
    };
    // Byte 15 values 0, 1 and 2 are shown as they are; 3 and 0xFF fall back to index 0, which is
    // labelled Band 1 since the label counts from one.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{0xFF, 0}}) {
        Block b = Filled(0);
        b[15] = c.band;
        const EmbeddedInfo info = DecodeEmbeddedInfo(b);
        EXPECT_EQ(info.BandByte, c.band);
        EXPECT_EQ(info.BandIndex, c.shown) << int(c.band);
        EXPECT_EQ(info.BandLabel, "Band " + std::to_string(c.shown + 1));
        EXPECT_EQ(info.BandDescription, BandDescriptionOf(c.shown));
        EXPECT_NE(info.BandDescription.find("\r\n"), std::string::npos);
    }
    EXPECT_EQ(DecodeEmbeddedInfo(Filled(0)).RadioType, "ANV_ZEPHIL");
}

TEST(EmbeddedInfo, SerialNumberEndsAtItsWidthOrAtZero) {
    Block b = Filled(0);
    Put(b, 32, "2024051500000001");
    Put(b, 48, "X");  // the next field must not run on
    EXPECT_EQ(DecodeEmbeddedInfo(b).SerialNumber, "2024051500000001");
    // A zero byte at offset 37 ends the serial number early, after five characters.
    b[32 + 5] = 0x00;
    EXPECT_EQ(DecodeEmbeddedInfo(b).SerialNumber, "20240");
}

TEST(EmbeddedInfo, EveryFieldLandsInItsBox) {
    Block b = Filled(0);
    Put(b, 20, "PTVK");
    Put(b, 24, "1234");  // the programming password is never shown
    Put(b, 28, "0086");
    Put(b, 32, "SN-1");
    Put(b, 48, "2024-05-15");
    Put(b, 64, "05-1-E-1");
    Put(b, 72, "HIDDEN");  // unused bytes behind the manufacture code
    Put(b, 80, "2024-06-01");
    Put(b, 96, "DEALER");
    Put(b, 112, "2024-07-01");
    Put(b, 128, "2024-08-01");
    Put(b, 144, "SELLER");
    Put(b, 160, "Display replaced");
    b[11] = 0x01;
    b[12] = 0x05;
    b[13] = 0x02;
    b[14] = 0x00;
    const EmbeddedInfo info = DecodeEmbeddedInfo(b);
    // EmbeddedText1 follows its own order, not the block's. It runs area code, serial, dates,
    // description, RF firmware, manufacture code, user code, dealer code, dates, seller, then LCD
    // firmware. The password at 24 and the bytes at 72 appear in none of them.
    const char* expected[kEmbeddedText1Count] = {
        "0086", "SN-1",   "2024-05-15", "2024-06-01", "Display replaced", "V1.05", "05-1-E-1",
        "PTVK", "DEALER", "2024-07-01", "2024-08-01", "SELLER",           "V2.00"};
    for (int i = 0; i < kEmbeddedText1Count; ++i)
        EXPECT_EQ(EmbeddedText1(info, i), expected[i]) << "Text1(" << i << ")";
    // Indexes outside 0 to kEmbeddedText1Count - 1 give an empty text.
    EXPECT_EQ(EmbeddedText1(info, 13), "");
    EXPECT_EQ(EmbeddedText1(info, -1), "");
}

TEST(EmbeddedInfo, ShortTexts) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    // The first literal is split so \xFF does not take the following C as a further hex digit.
    // Each short text is four bytes, cut at 0xFF or zero and stripped of trailing spaces. The
    // field written right behind it checks that decoding stops at the fourth byte.
    for (const Case& c : {Case{"AB\xFF"
                               "C",
                               "AB"},
                          Case{std::string("AB\0C", 4), "AB"}, Case{"AB  ", "AB"},
                          Case{"\xFF\xFF\xFF\xFF", ""}, Case{"ABCD", "ABCD"}}) {
        Block b = Filled(0);
        Put(b, 20, c.bytes);
        Put(b, 24, "WXYZ");
        EXPECT_EQ(DecodeEmbeddedInfo(b).UserCode, c.text) << c.bytes;
        Put(b, 28, c.bytes);
        Put(b, 32, "TAIL");
        EXPECT_EQ(DecodeEmbeddedInfo(b).AreaCode, c.text) << c.bytes;
    }
    // One character per byte: two high bytes are not joined into one character.
    EXPECT_EQ(EmbeddedShortText(Bytes{0xBE, 0xAD}).size(), 2u);
}

TEST(EmbeddedInfo, LongTextsAreGbkAndKeepFF) {
    Block b = Filled(0);
    Put(b, 96, "\xBE\xAD\xCF\xFA\xC9\xCC");  // GBK
    Put(b, 144, "\xCD\xF5 Li   ");
    // Long texts are converted from GBK to UTF-8; trailing spaces are dropped but inner ones stay.
    const EmbeddedInfo info = DecodeEmbeddedInfo(b);
    EXPECT_EQ(info.DealerCode, "经销商");
    EXPECT_EQ(info.Seller, "王 Li");

    // Erased memory: short texts are empty, long texts a row of U+00FF.
    const EmbeddedInfo erased = DecodeEmbeddedInfo(Filled(0xFF));
    EXPECT_EQ(erased.UserCode, "");
    EXPECT_EQ(erased.AreaCode, "");
    // Each 0xFF byte of a long field becomes U+00FF, two UTF-8 bytes. So the 16-byte serial gives
    // 32 bytes, the 8-byte manufacture code 16 and the 96-byte description 192.
    std::string row;
    for (int i = 0; i < 16; ++i) row += "\xC3\xBF";
    EXPECT_EQ(erased.SerialNumber, row);
    EXPECT_EQ(erased.ManufactureCode, row.substr(0, 16));
    EXPECT_EQ(erased.MaintainedDescription.size(), 96u * 2);
    // The band byte 0xFF falls back to Band 1, and the firmware reads VFF.FF.
    EXPECT_EQ(erased.BandLabel, "Band 1");
    EXPECT_EQ(erased.RfFw, "VFF.FF");
}

TEST(EmbeddedInfo, DescriptionRunsToTheEndOfTheBlock) {
    Block b = Filled(0);
    // 160 plus 96 reaches the end of the block, and all 96 bytes are kept without any terminator.
    const std::string text(96, 'a');
    Put(b, 160, text);
    EXPECT_EQ(DecodeEmbeddedInfo(b).MaintainedDescription, text);
}

TEST(EmbeddedInfo, ShortBufferDecodesAsZeros) {
    // 22 bytes: offsets 11 and 12 give V1.05, byte 15 is band 2 and bytes 20 and 21 give AB;
    // everything past the end reads as zero.
    const Bytes part{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x05, 0, 0, 2, 0, 0, 0, 0, 'A', 'B'};
    const EmbeddedInfo info = DecodeEmbeddedInfo(part);
    EXPECT_EQ(info.RfFw, "V1.05");
    EXPECT_EQ(info.LcdFw, "V0.00");
    EXPECT_EQ(info.BandIndex, 2);
    EXPECT_EQ(info.UserCode, "AB");
    EXPECT_EQ(info.SerialNumber, "");
    // An empty buffer decodes too, with every text empty.
    EXPECT_EQ(DecodeEmbeddedInfo({}).MaintainedDescription, "");
}

}  // namespace
}  // namespace zephil
