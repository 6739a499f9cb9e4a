#include <gtest/gtest.h>

#include <string>

#include "base/TextUtil.h"
#include "image/Option.h"

using namespace zephil;

namespace {

std::string ImageText(const CommImage& img, std::size_t addr, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(&img.CommData[addr]), n);
}

}  // namespace

TEST(Option, DefaultsKeepVoxAndReservedRemainder) {
    OptionRecord o;
    o.KeyBeep = 4;
    o.FreqStep = 7;
    o.SquelchA = 9;
    o.QuickKey = {9, 9, 9, 9};
    o.KeyAssign.fill(0);
    o.KnobMode = 0;
    o.TrfEnable = 0;
    o.Reserved1 = 33;
    o.PowerOnText = "HELLO";
    o.VoxOn = 1;
    o.VoxLevel = 6;
    o.VoxDelay = 8;
    o.ReservedRest[0] = 0xAA;
    o.ReservedRest[92] = 0x55;

    SetDefaultOptions(o);

    OptionRecord expected;
    expected.VoxOn = 1;
    expected.VoxLevel = 6;
    expected.VoxDelay = 8;
    expected.ReservedRest[0] = 0xAA;
    expected.ReservedRest[92] = 0x55;
    EXPECT_EQ(o, expected);
    EXPECT_EQ(o.KeyBeep, 0);
    EXPECT_EQ(FreqStepNames()[static_cast<std::size_t>(o.FreqStep)], "5K");
    EXPECT_EQ(o.SpeakerVolume, 1);
    EXPECT_EQ(o.QuickKey, (std::array<std::int16_t, 4>{2, 3, 4, 5}));
    EXPECT_EQ(o.KeyAssign[0], 1);
    EXPECT_EQ(o.KeyAssign[11], 12);
    EXPECT_EQ(o.KnobMode, 1);
    EXPECT_EQ(o.TrfEnable, 1);
    EXPECT_EQ(o.PowerOnText.str(), std::string("\0       ", 8));
}

TEST(Option, EncodesEveryByteAtItsAddress) {
    OptionRecord o;
    o.KeyBeep = 3;
    o.FreqStep = 8;
    o.DisplayModeA = 2;
    o.Reserved1 = 77;  // not encoded: 0x3203 stays 0
    o.SquelchA = 4;
    o.SquelchB = 5;
    o.SpeakerVolume = 36;
    o.PowerOnPasswordOn = 1;
    o.ScanMode = 2;
    o.ScanResume = 1;
    o.TOT = 30;
    o.MicKeyBrightness = 31;
    o.SpeakerSwitch = 2;
    o.TailElimMode = 4;
    o.TailElimFreq = 2;
    o.ChannelLock = 1;
    o.VoxOn = 1;
    o.VoxLevel = 8;
    o.VoxDelay = 7;
    o.MemChannelA = 199;
    o.WorkModeA = 1;
    o.MemChannelB = 4;
    o.WorkModeB = 1;
    o.PowerOnText = "AB-1";
    o.PowerOnPassword = "1234";

    CommImage img;
    ASSERT_TRUE(SetCommDataByOption(o, 4, img));
    ASSERT_TRUE(img.CommDataOK);
    const auto& d = img.CommData;
    EXPECT_EQ(ImageText(img, 0x1980, 7), "AB-1   ");
    for (std::size_t a = 0x1987; a <= 0x198F; ++a) EXPECT_EQ(d[a], 0) << a;
    EXPECT_EQ(d[0x3200], 3);
    EXPECT_EQ(d[0x3201], 8);
    EXPECT_EQ(d[0x3202], 2);
    EXPECT_EQ(d[0x3203], 0);
    EXPECT_EQ(d[0x3206], 36);
    EXPECT_EQ(d[0x3207], 1);
    EXPECT_EQ(d[0x320E], 30);
    EXPECT_EQ(d[0x3214], 2);
    EXPECT_EQ(d[0x3217], 5);
    EXPECT_EQ(d[0x3218], 4);
    EXPECT_EQ(d[0x3219], 2);
    EXPECT_EQ(d[0x321A], 4);  // DTMF send time
    EXPECT_EQ(d[0x321B], 1 + 2 + 16);
    EXPECT_EQ(d[0x321C], 1);
    EXPECT_EQ(d[0x321D], 8);
    EXPECT_EQ(d[0x321E], 7);
    EXPECT_EQ(ImageText(img, 0x3240, 6), std::string("1234\0\0", 6));
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(d[0x3250 + i], i + 1);
    EXPECT_EQ(d[0x3260], 199);
    EXPECT_EQ(d[0x3261], 1);
    EXPECT_EQ(d[0x3267], 4);
    EXPECT_EQ(d[0x3268], 1);
    // Gaps that belong to no field.
    for (auto [from, to] : {std::pair{0x321F, 0x323F}, {0x3246, 0x324F}, {0x325C, 0x325F},
                            {0x3262, 0x3266}, {0x3269, 0x326F}})
        for (int a = from; a <= to; ++a) EXPECT_EQ(d[static_cast<std::size_t>(a)], 0) << a;

    OptionRecord back;
    back.Reserved1 = 77;
    std::int16_t sendTime = -1;
    GetCommDataByOption(img, back, sendTime);
    EXPECT_EQ(back, o);
    EXPECT_EQ(sendTime, 4);
}

TEST(Option, ValueOutsideByteFailsAndStopsEncoding) {
    struct Case {
        const char* what;
        void (*change)(OptionRecord&);
        std::int16_t sendTime;
    } cases[] = {
        {"negative", [](OptionRecord& o) { o.SquelchB = -1; }, 1},
        {"256", [](OptionRecord& o) { o.KeyAssign[3] = 256; }, 1},
        {"vox", [](OptionRecord& o) { o.VoxDelay = 300; }, 1},
        {"flag sum", [](OptionRecord& o) { o.SqlKeyFunction = 8; }, 1},
        {"send time", [](OptionRecord&) {}, 256},
        {"memory channel", [](OptionRecord& o) { o.MemChannelB = -5; }, 1},
    };
    for (const auto& c : cases) {
        OptionRecord o;
        c.change(o);
        CommImage img;
        EXPECT_FALSE(SetCommDataByOption(o, c.sendTime, img)) << c.what;
        EXPECT_FALSE(img.CommDataOK) << c.what;
    }
}

TEST(Option, FlagByteKeepsSixBits) {
    CommImage img;
    img.CommData[0x321B] = 0xFF;
    OptionRecord o;
    std::int16_t sendTime = 0;
    GetCommDataByOption(img, o, sendTime);
    for (auto v : {o.KnobMode, o.TrfEnable, o.PowerOnReset, o.ChannelStore, o.ChannelLock, o.SqlKeyFunction})
        EXPECT_EQ(v, 1);

    CommImage out;
    ASSERT_TRUE(SetCommDataByOption(o, sendTime, out));
    EXPECT_EQ(out.CommData[0x321B], 0x3F);
}

TEST(Option, PowerOnTextDecodesOnlyDisplayableCharacters) {
    struct Case {
        std::string image;  // 7 bytes at 0x1980
        std::string text;   // decoded, before blank padding
    } cases[] = {
        {"ZEPHIL-", "ZEPHIL-"},
        {"       ", ""},
        {"ab1*X  ", "  1 X"},
        {std::string("A\0B\0\0\0\0", 7), "A B"},
        {"\xB0\xA1" "09   ", "  09"},
    };
    for (const auto& c : cases) {
        CommImage img;
        for (std::size_t i = 0; i < 7; ++i) img.CommData[0x1980 + i] = static_cast<Byte>(c.image[i]);
        OptionRecord o;
        std::int16_t sendTime = 0;
        GetCommDataByOption(img, o, sendTime);
        EXPECT_EQ(o.PowerOnText.str(), FixedText<8>(c.text).str()) << c.image;
    }

    // Written as it stands (only a data file can hold such characters); the
    // eighth character is never sent.
    OptionRecord o;
    o.PowerOnText = "a*b1234X";
    CommImage img;
    ASSERT_TRUE(SetCommDataByOption(o, 1, img));
    EXPECT_EQ(ImageText(img, 0x1980, 8), std::string("a*b1234\0", 8));
}

TEST(Option, PasswordEndsAtFirstNonDigit) {
    struct Case {
        std::string image;  // 6 bytes at 0x3240
        std::string password;
    } cases[] = {
        {std::string("123\0\0\0", 6), "123"},
        {"654321", "654321"},
        {std::string("12A456", 6), "12"},
        {std::string("\0" "12345", 6), ""},
    };
    for (const auto& c : cases) {
        CommImage img;
        for (std::size_t i = 0; i < 6; ++i) img.CommData[0x3240 + i] = static_cast<Byte>(c.image[i]);
        img.CommData[0x3246] = '7';  // beyond the six bytes
        OptionRecord o;
        std::int16_t sendTime = 0;
        GetCommDataByOption(img, o, sendTime);
        EXPECT_EQ(CutAtNul(o.PowerOnPassword.str()), c.password);
    }
}

TEST(Option, StoredFormLayout) {
    OptionRecord o;
    o.KeyBeep = -2;
    o.PowerOnPasswordOn = 0x1234;
    o.PowerOnPassword = "98";
    o.ScanMode = 7;
    o.WorkModeB = 0x0101;
    o.PowerOnText = "ZEP";
    o.VoxOn = 1;
    o.VoxDelay = 8;
    o.ReservedRest[92] = 0xEE;
    Bytes out;
    ByteWriter w(out);
    WriteOptionRecord(w, o);
    ASSERT_EQ(out.size(), kOptionRecordStoredSize);
    EXPECT_EQ(out[0], 0xFE);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(out[14], 0x34);
    EXPECT_EQ(out[15], 0x12);
    EXPECT_EQ(std::string(out.begin() + 16, out.begin() + 22), "98    ");
    EXPECT_EQ(out[22], 7);
    EXPECT_EQ(out[100], 1);
    EXPECT_EQ(out[101], 1);
    EXPECT_EQ(std::string(out.begin() + 102, out.begin() + 110), "ZEP     ");
    EXPECT_EQ(out[110], 1);
    EXPECT_EQ(out[114], 8);
    EXPECT_EQ(out[208], 0xEE);

    // Every byte pattern reads back and writes out unchanged.
    Bytes pattern(kOptionRecordStoredSize);
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<Byte>(i * 7 + 3);
    OptionRecord read;
    ByteReader r(pattern);
    ReadOptionRecord(r, read);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.pos(), kOptionRecordStoredSize);
    Bytes again;
    ByteWriter w2(again);
    WriteOptionRecord(w2, read);
    EXPECT_EQ(again, pattern);
}
