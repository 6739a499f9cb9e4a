// SPDX-License-Identifier: GPL-3.0-or-later
// The dealer tool's record and its codec against the block layout. The golden
// bytes are placed by hand at the layout's offsets, not made by the encoder.
#include <gtest/gtest.h>

#include <string>

#include "dealer/DealerInfo.h"

namespace zephil {
namespace {

// Copies every char of bytes, embedded NULs included, so callers build strings with an explicit
// length when a field needs NUL padding.
void Put(DealerBlock& b, std::size_t offset, const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) b[offset + i] = static_cast<Byte>(bytes[i]);
}

const std::string kZhangSan = "\xD5\xC5\xC8\xFD";  // 张三 in GBK

// Every field holds a value of its own; unused bytes hold their offset.
DealerBlock GoldenBlock() {
    DealerBlock b;
    // Bytes 17 to 19 and any other gap keep their offset, so an encoder that touched them would
    // fail the byte-for-byte comparison below.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<Byte>(i);
    Put(b, 0, "ZEPHILP");
    Put(b, 7, "V100");
    Put(b, 11, "\x02\x0A\x10\x05");
    b[15] = 2;
    b[16] = 0x94;  // bit 2 (stun), bit 4 and bit 7; the test of the flags is below
    Put(b, 20, "UCOD");
    Put(b, 24, "PW12");
    Put(b, 28, std::string("AR9\0", 4));
    // The serial fills all 16 bytes with no terminator and still decodes whole.
    Put(b, 32, "2026121200000042");
    // Decoding stops at the first 0xFF as well as at NUL, giving ProductedDate "2026-12-12".
    Put(b, 48, "2026-12-12\xFF\xFF\xFF\xFF\xFF\xFF");
    Put(b, 64, "12-1-E-1");
    // Only the text before the first NUL counts, so the "XYZ" after it is dropped from
    // MaintainedDate.
    Put(b, 80, std::string("2026-11-30\0XYZ\0\0", 16));
    Put(b, 96, std::string("DEALER\0\0\0\0\0\0\0\0\0\0", 16));
    Put(b, 112, "STOCK 2026-01-02");
    Put(b, 128, std::string("SELL 2026-03-04\0", 16));
    // The two trailing blanks are trimmed on decode and the GBK bytes become the UTF-8 Seller in
    // GoldenInfo.
    Put(b, 144, kZhangSan + std::string("  \0\0\0\0\0\0\0\0\0\0", 12));
    Put(b, 160, "Antenna replaced" + std::string(64, '\0'));
    return b;
}

DealerInfo GoldenInfo() {
    // RadioModel stays default because block decoding never sets it; the test below shows it
    // survives.
    DealerInfo i;
    // Major 0x02 and minor 0x0A from offset 11 print as "V2.0A"; the minor part always gets two
    // hex digits.
    i.RfFw = "V2.0A";
    i.LcdFw = "V10.05";
    i.BandCode = 2;
    i.FactoryFlag = 0;
    i.FreqSetFlag = 0;
    i.StunFlag = 1;
    i.KillFlag = 0;
    i.UserCode = "UCOD";
    i.RadioPassword = "PW12";
    i.AreaCode = "AR9";
    i.SerialNumber = "2026121200000042";
    i.ProductedDate = "2026-12-12";
    i.ManufactureCode = "12-1-E-1";
    i.MaintainedDate = "2026-11-30";
    i.DealerCode = "DEALER";
    i.StockDate = "STOCK 2026-01-02";
    i.SellDate = "SELL 2026-03-04";
    i.Seller = "张三";
    i.MaintainedDescription = "Antenna replaced";
    return i;
}

TEST(DealerInfo, DecodesEveryFieldFromItsOffset) {
    DealerInfo info;
    info.RadioModel = "kept";
    // The model text at offset 0 is read separately through DealerModelOf, not into the record.
    SetDealerInfoByBlock(info, GoldenBlock());
    DealerInfo expected = GoldenInfo();
    expected.RadioModel = "kept";
    EXPECT_EQ(info, expected);
    EXPECT_EQ(DealerModelOf(GoldenBlock()), "ZEPHILP");
}

TEST(DealerInfo, FlagsComeFromTheirOwnBits) {
    struct Case {
        Byte flags;
        int factory, freqSet, stun, kill;
    };
    // 0xF0 proves the high nibble sets no flag, and 0x91 proves bit 0 alone makes the factory
    // flag.
    for (const Case& c : {Case{0x01, 1, 0, 0, 0}, Case{0x02, 0, 1, 0, 0}, Case{0x04, 0, 0, 1, 0},
                          Case{0x08, 0, 0, 0, 1}, Case{0xF0, 0, 0, 0, 0}, Case{0x91, 1, 0, 0, 0}}) {
        DealerBlock b{};
        b[16] = c.flags;
        DealerInfo info;
        SetDealerInfoByBlock(info, b);
        EXPECT_EQ((std::array{info.FactoryFlag, info.FreqSetFlag, info.StunFlag, info.KillFlag}),
                  (std::array{c.factory, c.freqSet, c.stun, c.kill}))
            << int(c.flags);
    }
}

TEST(DealerInfo, EncodesOnlyTheWrittenFields) {
    const DealerBlock before = GoldenBlock();
    DealerInfo info = GoldenInfo();
    // Fields the tool does not write change nothing.
    info.UserCode = "XXXX";
    info.AreaCode = "YYYY";
    info.SerialNumber = "changed";
    info.MaintainedDescription = "changed";
    info.RfFw = "V9.99";
    info.FactoryFlag = 1;
    // Written fields, each its own value.
    info.BandCode = 1;
    info.FreqSetFlag = 1;
    info.StunFlag = 0;
    info.KillFlag = 1;
    // A short password is padded with NULs to its 4 bytes.
    info.RadioPassword = "ab";
    // Trailing blanks are trimmed before encoding, so only "D-0001" lands in the block.
    info.DealerCode = "D-0001  ";
    info.StockDate = "2027-01-01";
    // An empty text clears its whole 16-byte field.
    info.SellDate = "";
    info.Seller = "a张三张三张三张三";  // 17 GBK bytes: cut before the last character

    DealerBlock b = before;
    SetBlockByDealerInfo(b, info);

    DealerBlock expected = before;
    expected[15] = 1;
    expected[16] = 0x9A;  // bits 4 and 7 kept, factory bit 0 kept, freq set and kill
    Put(expected, 24, std::string("ab\0\0", 4));
    Put(expected, 96, std::string("D-0001\0\0\0\0\0\0\0\0\0\0", 16));
    Put(expected, 112, std::string("2027-01-01\0\0\0\0\0\0", 16));
    Put(expected, 128, std::string(16, '\0'));
    // The field holds 16 bytes: "a" (1) plus three 张三 (12) plus 张 (2) makes 15, a final 三 would
    // need 17, so it is dropped and one NUL fills the rest.
    Put(expected, 144, "a" + kZhangSan + kZhangSan + kZhangSan + "\xD5\xC5" + std::string(1, '\0'));
    EXPECT_EQ(b, expected);
}

TEST(DealerInfo, DecodeThenEncodeKeepsTheBlock) {
    DealerBlock b = GoldenBlock();
    // Blanks would be trimmed on decode and rewritten as NULs, so they are removed here to keep
    // the round trip exact.
    Put(b, 144, kZhangSan + std::string(12, '\0'));  // no trailing blanks to lose
    DealerInfo info;
    SetDealerInfoByBlock(info, b);
    DealerBlock again = b;
    SetBlockByDealerInfo(again, info);
    EXPECT_EQ(again, b);
}

TEST(DealerInfo, ErasedBytes) {
    DealerBlock b;
    // Every byte holds 0xFF.
    b.fill(0xFF);
    DealerInfo info;
    SetDealerInfoByBlock(info, b);
    EXPECT_EQ(info.RadioPassword, "");
    EXPECT_EQ(info.DealerCode, "");
    // The band byte is kept raw as 255 rather than mapped to a valid band.
    EXPECT_EQ(info.BandCode, 0xFF);
    // Two 0xFF version bytes still format through the same hex rule.
    EXPECT_EQ(info.RfFw, "VFF.FF");
    // An erased band byte stays as it is unless a band is chosen.
    SetBlockByDealerInfo(b, info);
    EXPECT_EQ(b[15], 0xFF);
    EXPECT_EQ((std::array{b[24], b[25], b[26], b[27]}), (std::array<Byte, 4>{0, 0, 0, 0}));
    info.BandCode = 2;
    SetBlockByDealerInfo(b, info);
    EXPECT_EQ(b[15], 2);
    // Byte 14 belongs to the firmware versions, which the encoder never writes.
    EXPECT_EQ(b[14], 0xFF);
}

TEST(DealerInfo, Defaults) {
    // The serial is the date as yyyymmdd plus 00000001, and the manufacture code starts with the
    // two-digit month.
    const DealerInfo info = InitDealerInfo({2026, 3, 7}, "07/03/2026");
    EXPECT_EQ(info.RadioModel, "ZEPHILP");
    EXPECT_EQ(info.RfFw, "V1.00");
    EXPECT_EQ(info.LcdFw, "V1.00");
    EXPECT_EQ(info.UserCode, "PTVK");
    EXPECT_EQ(info.SerialNumber, "2026030700000001");
    EXPECT_EQ(info.ProductedDate, "07/03/2026");
    EXPECT_EQ(info.ManufactureCode, "03-1-E-1");
    EXPECT_EQ(info.BandCode + info.FactoryFlag + info.FreqSetFlag + info.StunFlag + info.KillFlag, 0);
    EXPECT_EQ(info.RadioPassword + info.AreaCode + info.MaintainedDate + info.DealerCode + info.StockDate +
                  info.SellDate + info.Seller + info.MaintainedDescription,
              "");
    // Without a date text the produced date falls back to year-month-day.
    EXPECT_EQ(InitDealerInfo({2026, 12, 1}).ProductedDate, "2026-12-01");
}

TEST(DealerInfo, VersionTexts) {
    EXPECT_EQ(MakeVersionText(0x01, 0x00), "V1.00");
    EXPECT_EQ(MakeVersionText(0x02, 0x0A), "V2.0A");
    EXPECT_EQ(MakeVersionText(0x10, 0x05), "V10.05");
    struct Case {
        const char* text;
        const char* parsed;
    };
    // One or two hex digits on each side of a single dot, with an optional v or V, are accepted
    // and uppercased; "1.5" pads its minor to "05", and any other shape returns the fallback.
    for (const Case& c :
         {Case{"1.5", "V1.05"}, Case{"v1.5", "V1.05"}, Case{"V1.00", "V1.00"}, Case{"V12.34", "V12.34"},
          Case{"V2.0A", "V2.0A"}, Case{"v2.0a", "V2.0A"}, Case{"V123.1", "dflt"}, Case{"V1.234", "dflt"},
          Case{"V1", "dflt"}, Case{"V.5", "dflt"}, Case{"V1.", "dflt"}, Case{"X1.5", "dflt"},
          Case{"", "dflt"}, Case{"V1.G", "dflt"}, Case{"V1.2.3", "dflt"}})
        EXPECT_EQ(ParseVersionText(c.text, "dflt"), c.parsed) << c.text;
}

TEST(DealerInfo, NextSerialNumber) {
    struct Case {
        const char* serial;
        const char* next;
    };
    // The trailing digits are incremented as an 8-digit number, padding shorter runs; 99999999
    // becomes 10000000, trailing blanks are trimmed, and a serial ending in a non-digit comes back
    // unchanged.
    for (const Case& c : {Case{"2026121200000001", "2026121200000002"}, Case{"00000009", "00000010"},
                          Case{"ABC", "ABC"}, Case{"12345", "00012346"},
                          Case{"ABCDEFGH7", "ABCDEFGH00000008"}, Case{"2026121299999999", "2026121210000000"},
                          Case{"20261212ABCD", "20261212ABCD"}, Case{"", ""}, Case{"00000041  ", "00000042"}})
        EXPECT_EQ(NextSerialNumber(c.serial), c.next) << c.serial;
}

TEST(DealerInfo, FieldsByName) {
    DealerInfo info;
    struct Case {
        const char* field;
        const char* value;
        bool accepted;
    };
    // Cases show the limits: band 3 is refused, the password takes up to 4 plain ASCII bytes,
    // Seller takes 16 GBK bytes but not 18, and SerialNumber and UserCode refuse the values given.
    for (const Case& c :
         {Case{"BandCode", "2", true}, Case{"BandCode", "3", false}, Case{"BandCode", "x", false},
          Case{"StunFlag", "1", true}, Case{"KillFlag", "2", false}, Case{"RadioPassword", "ab1", true},
          Case{"RadioPassword", "abcde", false}, Case{"RadioPassword", "张", false},
          Case{"Seller", "张三张三张三张三", true}, Case{"Seller", "张三张三张三张三张", false},
          Case{"DealerCode", "\xF0\x9F\x98\x80", false}, Case{"SerialNumber", "1", false},
          Case{"UserCode", "ABCD", false}}) {
        const DealerField* f = FindDealerField(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        // An empty result marks acceptance; any text back means the value was refused and the
        // record is only checked again when accepted.
        EXPECT_EQ(SetDealerFieldText(info, *f, c.value).empty(), c.accepted) << c.field << "=" << c.value;
        if (c.accepted) {
            EXPECT_EQ(DealerFieldText(info, *f), c.value);
        }
    }
    EXPECT_EQ(FindDealerField("RadioModel"), nullptr);
    // The count equals the fields GoldenInfo sets; RadioModel has no entry.
    EXPECT_EQ(DealerFields().size(), 19u);
}

}  // namespace
}  // namespace zephil
