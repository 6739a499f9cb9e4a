// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TextUtil.h"
#include "signalling/Dtmf.h"

using namespace zephil;

namespace {

std::vector<int> ImageBytes(const CommImage& img, std::size_t addr, std::size_t n) {
    return std::vector<int>(img.CommData.begin() + static_cast<long>(addr),
                            img.CommData.begin() + static_cast<long>(addr + n));
}

std::vector<int> CodeBytes(std::vector<int> digits) {
    digits.resize(16, 0xFF);
    return digits;
}

void SetCode(DTMFCode& c, const std::string& typed) {
    c.Code = DTMFTextToCode(typed);
    c.Length = static_cast<std::int16_t>(typed.size());
}

}  // namespace

TEST(Dtmf, CodeTextConversionKeepsLengthAndOtherCharacters) {
    EXPECT_EQ(DTMFTextToCode("12*#"), "12EF");
    EXPECT_EQ(DTMFCodeToText("12EF"), "12*#");
    EXPECT_EQ(DTMFTextToCode("*A#D 9"), "EAFD 9");
    EXPECT_EQ(DTMFCodeToText("EAFD 9"), "*A#D 9");
    EXPECT_EQ(DTMFTextToCode(""), "");
    EXPECT_EQ(DTMFCodeToText(DTMFTextToCode("0123456789ABCD*#")), "0123456789ABCD*#");
}

TEST(Dtmf, Defaults) {
    DTMFData d;
    d.SendTime = 4;
    d.Codes[3].Length = 5;
    SetDefaultDTMF(d);
    EXPECT_EQ(d.SendTime, 1);
    EXPECT_EQ(d.PTTIDMode, 3);
    EXPECT_EQ(d.IDLength, 3);
    EXPECT_EQ(d.ID.str(), std::string("000\0 ", 5));
    EXPECT_EQ(d.Separator, 14);
    EXPECT_EQ(d.GroupCode, 10);
    EXPECT_EQ(d.FirstDigitDelay, 20);
    EXPECT_EQ(d.PreSendDelay, 20);
    EXPECT_EQ(d.PostSendDelay, 20);
    EXPECT_EQ(d.PauseTime, 10);
    EXPECT_EQ(d.Codes[3].Length, 0);
    EXPECT_EQ(CutAtNul(d.Codes[3].Code.str()), "");
}

TEST(Dtmf, EncodesBlockAtItsAddresses) {
    DTMFData d;
    SetCode(d.Codes[0], "12*#");
    SetCode(d.Codes[4], "");
    SetCode(d.Codes[9], "0123456789ABCD*#");
    SetCode(d.Codes[15], "7");
    d.PTTIDBegin = "1A";
    d.PTTIDBeginLen = 2;
    d.PTTIDEnd = "D";
    d.PTTIDEndLen = 1;
    d.StunCode = "55";
    d.StunCodeLen = 2;
    d.KillCode = "66666666666666";
    d.KillCodeLen = 14;
    d.Separator = 15;
    d.GroupCode = 13;
    d.DecodeResponse = 2;
    d.PreSendDelay = 250;
    d.FirstDigitDelay = 250;
    d.ResetTime = 100;
    d.ID = std::string("456\0", 4);
    d.SideTone = 1;
    d.PostSendDelay = 7;
    d.PauseTime = 75;
    d.SendTime = 3;  // goes with the function settings, not here

    CommImage img;
    ASSERT_TRUE(SetCommDataByDTMF(d, img));
    EXPECT_EQ(ImageBytes(img, 0x1990, 16), CodeBytes({1, 2, 14, 15}));
    EXPECT_EQ(ImageBytes(img, 0x1990 + 16 * 4, 16), CodeBytes({}));
    EXPECT_EQ(ImageBytes(img, 0x1990 + 16 * 9, 16),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(ImageBytes(img, 0x1990 + 16 * 15, 16), CodeBytes({7}));
    EXPECT_EQ(ImageBytes(img, 0x1A90, 16), CodeBytes({1, 10}));
    EXPECT_EQ(ImageBytes(img, 0x1AA0, 16), CodeBytes({13}));
    EXPECT_EQ(ImageBytes(img, 0x1AB0, 16), CodeBytes({5, 5}));
    EXPECT_EQ(ImageBytes(img, 0x1AC0, 16), CodeBytes(std::vector<int>(14, 6)));
    EXPECT_EQ(ImageBytes(img, 0x1AD0, 16),
              (std::vector<int>{15, 13, 2, 250, 250, 100, 4, 5, 6, 1, 7, 75, 0, 0, 0, 0}));
    // Map bits of M1, M10 and M16 only; PTT ID, kill and stun have none.
    EXPECT_EQ(img.CommData[0x326E], 0x01);
    EXPECT_EQ(img.CommData[0x326F], 0x82);
    EXPECT_EQ(img.CommData[0x321A], 0);
    EXPECT_TRUE(img.CommDataOK);

    DTMFData back;
    back.SendTime = 3;
    SetDTMFByCommData(img, back);
    EXPECT_EQ(back, d);
}

TEST(Dtmf, EncoderCorrectsOutOfRangeSettings) {
    struct Case {
        std::int16_t separator, group, decode, firstDelay;
        int sepByte, groupByte, decodeByte, firstDelayByte;
    } cases[] = {
        {9, 9, 3, 251, 14, 0xFF, 0, 0},
        {16, 255, 200, 255, 14, 0xFF, 0, 0},
        {10, 15, 1, 0, 10, 15, 1, 0},
        {-3, -1, 0, 250, 14, 0xFF, 0, 250},
        // Negative values from a data file are corrected too, not refused.
        {10, 10, -1, -1, 10, 10, 0, 0},
        {10, 10, -32768, -250, 10, 10, 0, 0},
    };
    for (const auto& c : cases) {
        DTMFData d;
        d.Separator = c.separator;
        d.GroupCode = c.group;
        d.DecodeResponse = c.decode;
        d.FirstDigitDelay = c.firstDelay;
        CommImage img;
        ASSERT_TRUE(SetCommDataByDTMF(d, img)) << c.separator;
        EXPECT_EQ(img.CommData[0x1AD0], c.sepByte);
        EXPECT_EQ(img.CommData[0x1AD1], c.groupByte);
        EXPECT_EQ(img.CommData[0x1AD2], c.decodeByte);
        EXPECT_EQ(img.CommData[0x1AD4], c.firstDelayByte);
        EXPECT_EQ(d.Separator, c.separator);  // the correction stays in the image
    }
}

TEST(Dtmf, IdentityIsNormalisedToThreeDigits) {
    struct Case {
        std::string id;
        std::int16_t idLength;
        std::string sent;
    } cases[] = {
        {std::string("12345", 5), 5, "123"},
        {std::string("12\0  ", 5), 3, "120"},
        {"", 3, "000"},
        {"1A3", 3, "000"},
        {std::string("9\0   ", 5), 3, "900"},
    };
    for (const auto& c : cases) {
        DTMFData d;
        d.ID = c.id;
        d.IDLength = c.idLength;
        CommImage img;
        ASSERT_TRUE(SetCommDataByDTMF(d, img)) << c.id;
        EXPECT_EQ(ImageBytes(img, 0x1AD6, 3),
                  (std::vector<int>{c.sent[0] - '0', c.sent[1] - '0', c.sent[2] - '0'}));
        // Only the image gets the normalised identity: a write must not turn
        // 12345 into 12300 in the record the user sees.
        EXPECT_EQ(d.ID.str(), FixedText<5>(c.id).str()) << c.id;
        EXPECT_EQ(d.IDLength, c.idLength);
    }
}

TEST(Dtmf, CodeLengthRules) {
    DTMFData d;
    d.Codes[0].Code = "123456";
    d.Codes[0].Length = 3;  // only the counted digits go out
    d.Codes[1].Code = "12";
    d.Codes[1].Length = 5;  // the text is shorter than its length
    d.Codes[2].Code = "1234";
    d.Codes[2].Length = 17;  // oversized length: no digits
    d.Codes[3].Code = "1234";
    d.Codes[3].Length = -2;
    d.Codes[4].Code = std::string(
        "9\0"
        "99",
        4);
    d.Codes[4].Length = 4;
    CommImage img;
    ASSERT_TRUE(SetCommDataByDTMF(d, img));
    EXPECT_EQ(ImageBytes(img, 0x1990, 16), CodeBytes({1, 2, 3}));
    EXPECT_EQ(ImageBytes(img, 0x19A0, 16), CodeBytes({1, 2}));
    EXPECT_EQ(ImageBytes(img, 0x19B0, 16), CodeBytes({}));
    EXPECT_EQ(ImageBytes(img, 0x19C0, 16), CodeBytes({}));
    EXPECT_EQ(ImageBytes(img, 0x19D0, 16), CodeBytes({9}));
    EXPECT_EQ(img.CommData[0x326E], 0x13);
}

TEST(Dtmf, EncoderFailures) {
    struct Case {
        const char* what;
        void (*change)(DTMFData&);
    } cases[] = {
        {"non-hex digit",
         [](DTMFData& d) {
             d.Codes[2].Code = "12*";
             d.Codes[2].Length = 3;
         }},
        {"blank inside",
         [](DTMFData& d) {
             d.KillCode = "1 2";
             d.KillCodeLen = 3;
         }},
        {"pre-send delay", [](DTMFData& d) { d.PreSendDelay = 256; }},
        {"negative pause", [](DTMFData& d) { d.PauseTime = -1; }},
        {"side tone", [](DTMFData& d) { d.SideTone = 1000; }},
    };
    for (const auto& c : cases) {
        DTMFData d;
        c.change(d);
        CommImage img;
        EXPECT_FALSE(SetCommDataByDTMF(d, img)) << c.what;
        EXPECT_FALSE(img.CommDataOK) << c.what;
    }
}

TEST(Dtmf, DecoderRules) {
    CommImage img;
    img.CommData.fill(0xFF);
    const std::vector<std::pair<std::size_t, std::vector<int>>> bytes = {
        {0x1990, {0x01, 0x02, 0xFF, 0x03}},    // M1 stops at the first non-digit
        {0x19A0, {0x10}},                      // M2 empty
        {0x1AC0, std::vector<int>(16, 0x0E)},  // kill: never more than 14 digits
        {0x1AB0, std::vector<int>(16, 0x0D)},  // stun: the same
        {0x1AD0, {9, 0x00, 3, 77, 251, 12, 0x0A, 0x01, 0x02, 1, 30, 40}},
    };
    for (const auto& [addr, values] : bytes)
        for (std::size_t i = 0; i < values.size(); ++i) img.CommData[addr + i] = static_cast<Byte>(values[i]);
    img.CommData[0x326E] = 0;  // the map is not consulted
    img.CommData[0x326F] = 0;

    DTMFData d;
    d.ANI = 1;
    d.PTTIDMode = 2;
    d.SendTime = 4;
    d.IDLength = 5;
    SetDTMFByCommData(img, d);
    EXPECT_EQ(CutAtNul(d.Codes[0].Code.str()), "12");
    EXPECT_EQ(d.Codes[0].Length, 2);
    EXPECT_EQ(d.Codes[1].Length, 0);
    EXPECT_EQ(d.KillCode.str(), "EEEEEEEEEEEEEE");
    EXPECT_EQ(d.KillCodeLen, 14);
    EXPECT_EQ(d.StunCode.str(), "DDDDDDDDDDDDDD");
    EXPECT_EQ(d.StunCodeLen, 14);
    EXPECT_EQ(d.Separator, 14);
    EXPECT_EQ(d.GroupCode, 255);
    EXPECT_EQ(d.DecodeResponse, 0);
    EXPECT_EQ(d.PreSendDelay, 77);
    EXPECT_EQ(d.FirstDigitDelay, 0);
    EXPECT_EQ(d.ResetTime, 12);
    EXPECT_EQ(d.ID.str(), std::string("000\0 ", 5));
    EXPECT_EQ(d.IDLength, 3);
    EXPECT_EQ(d.SideTone, 1);
    EXPECT_EQ(d.PostSendDelay, 30);
    EXPECT_EQ(d.PauseTime, 40);
    EXPECT_EQ(d.ANI, 1);
    EXPECT_EQ(d.PTTIDMode, 2);
    EXPECT_EQ(d.SendTime, 4);

    // A group code read as off goes back to the radio as 0xFF.
    CommImage out;
    ASSERT_TRUE(SetCommDataByDTMF(d, out));
    EXPECT_EQ(out.CommData[0x1AD1], 0xFF);
}

TEST(Dtmf, ClearedMemoryLosesItsMapBit) {
    DTMFData d;
    SetCode(d.Codes[4], "5");
    CommImage img;
    ASSERT_TRUE(SetCommDataByDTMF(d, img));
    EXPECT_EQ(img.CommData[0x326E], 0x10);

    SetCode(d.Codes[4], "");
    InitCommData(img);
    ASSERT_TRUE(SetCommDataByDTMF(d, img));
    EXPECT_EQ(img.CommData[0x326E], 0x00);
}
