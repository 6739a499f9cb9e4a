// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/TextUtil.h"
#include "image/Option.h"

using namespace zephil;

namespace {

// Returns n raw bytes of the image starting at addr, NULs included, so padded fields compare byte
// for byte. addr + n must stay within CommData.
std::string ImageText(const CommImage& img, std::size_t addr, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(&img.CommData[addr]), n);
}

}  // namespace

// SetDefaultOptions resets every field to the value a fresh OptionRecord holds, Reserved1
// included. VoxOn, VoxLevel, VoxDelay and ReservedRest are the exceptions and keep what they had.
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
    // The checks below pin the fresh defaults themselves: the step index names "5K", key
    // assignments run 1 to 12, and the power-on text is a NUL followed by seven blanks.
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
    // The second argument is the send time, stored at 0x321A beside the option fields.
    ASSERT_TRUE(SetCommDataByOption(o, 4, img));
    ASSERT_TRUE(img.CommDataOK);
    const auto& d = img.CommData;
    // The power-on text fills seven bytes at 0x1980, padded with blanks, and 0x1987 to 0x198F stay
    // zero.
    EXPECT_EQ(ImageText(img, 0x1980, 7), "AB-1   ");
    for (std::size_t a = 0x1987; a <= 0x198F; ++a) EXPECT_EQ(d[a], 0) << a;
    EXPECT_EQ(d[0x3200], 3);
    EXPECT_EQ(d[0x3201], 8);
    EXPECT_EQ(d[0x3202], 2);
    EXPECT_EQ(d[0x3203], 0);
    EXPECT_EQ(d[0x3206], 36);
    EXPECT_EQ(d[0x3207], 1);
    EXPECT_EQ(d[0x320E], 30);
    // 0x3214 to 0x3217 hold QuickKey, which defaults to 2 through 5, so 0x3217 is 5. TailElimMode
    // and TailElimFreq follow at 0x3218 and 0x3219.
    EXPECT_EQ(d[0x3214], 2);
    EXPECT_EQ(d[0x3217], 5);
    EXPECT_EQ(d[0x3218], 4);
    EXPECT_EQ(d[0x3219], 2);
    EXPECT_EQ(d[0x321A], 4);  // DTMF send time
    // The flag byte packs KnobMode as bit 0, TrfEnable as bit 1 and ChannelLock as bit 4. The
    // first two are 1 by default, giving 19.
    EXPECT_EQ(d[0x321B], 1 + 2 + 16);
    EXPECT_EQ(d[0x321C], 1);
    EXPECT_EQ(d[0x321D], 8);
    EXPECT_EQ(d[0x321E], 7);
    // The password fills six bytes at 0x3240, padded with NULs rather than blanks.
    EXPECT_EQ(ImageText(img, 0x3240, 6), std::string("1234\0\0", 6));
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(d[0x3250 + i], i + 1);
    EXPECT_EQ(d[0x3260], 199);
    EXPECT_EQ(d[0x3261], 1);
    EXPECT_EQ(d[0x3267], 4);
    EXPECT_EQ(d[0x3268], 1);
    // Gaps that belong to no field.
    for (auto [from, to] :
         {std::pair{0x321F, 0x323F}, {0x3246, 0x324F}, {0x325C, 0x325F}, {0x3262, 0x3266}, {0x3269, 0x326F}})
        for (int a = from; a <= to; ++a) EXPECT_EQ(d[static_cast<std::size_t>(a)], 0) << a;

    // Reserved1 is not in the image, so it is preset to match o. The send time comes back through
    // the out parameter.
    OptionRecord back;
    back.Reserved1 = 77;
    std::int16_t sendTime = -1;
    GetCommDataByOption(img, back, sendTime);
    EXPECT_EQ(back, o);
    EXPECT_EQ(sendTime, 4);
}

// Each encoded value must fit a byte. A field outside 0 to 255, a flag of 8 or a send time of 256
// makes encoding return false and leaves CommDataOK false.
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
    // 0xFF sets all eight bits, but only six are decoded. Each flag reads 1, and encoding them
    // again gives 0x3F, dropping the top two bits.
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
    // Bytes outside the displayable set decode as one blank each. Here those are lowercase
    // letters, '*', NUL and the two high bytes, so "ab1*X" gives "  1 X".
    struct Case {
        std::string image;  // 7 bytes at 0x1980
        std::string text;   // decoded, before blank padding
    } cases[] = {
        {"ZEPHIL-", "ZEPHIL-"},
        {"       ", ""},
        {"ab1*X  ", "  1 X"},
        {std::string("A\0B\0\0\0\0", 7), "A B"},
        {"\xB0\xA1"
         "09   ",
         "  09"},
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
    // Encoding does not filter characters: lowercase and '*' reach the image as given, and 0x1987
    // stays zero.
    o.PowerOnText = "a*b1234X";
    CommImage img;
    ASSERT_TRUE(SetCommDataByOption(o, 1, img));
    EXPECT_EQ(ImageText(img, 0x1980, 8), std::string("a*b1234\0", 8));
}

TEST(Option, PasswordEndsAtFirstNonDigit) {
    // Decoding copies digits from 0x3240 and stops at the first byte that is not one. So "12A456"
    // gives "12", a leading NUL gives an empty password, and the '7' at 0x3246 is never read.
    struct Case {
        std::string image;  // 6 bytes at 0x3240
        std::string password;
    } cases[] = {
        {std::string("123\0\0\0", 6), "123"},
        {"654321", "654321"},
        {std::string("12A456", 6), "12"},
        {std::string("\0"
                     "12345",
                     6),
         ""},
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

// The stored form writes each int16 low byte first, so -2 becomes FE FF and 0x1234 becomes 34 12.
// The password takes six blank-padded bytes at offset 16, and the power-on text takes eight at
// offset 102.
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
    // ReservedRest begins at offset 116, so its entry 92 is the last byte, at 208.
    EXPECT_EQ(out[208], 0xEE);

    // Every byte pattern reads back and writes out unchanged.
    Bytes pattern(kOptionRecordStoredSize);
    // i * 7 + 3, truncated to a byte, gives neighbouring bytes different values, so any field read
    // or written in the wrong place changes the output.
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<Byte>(i * 7 + 3);
    OptionRecord read;
    ByteReader r(pattern);
    ReadOptionRecord(r, read);
    // The reader must succeed and stop exactly at the record's end, so reading consumes the whole
    // stored form.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.pos(), kOptionRecordStoredSize);
    Bytes again;
    ByteWriter w2(again);
    WriteOptionRecord(w2, read);
    EXPECT_EQ(again, pattern);
}

namespace {

// Every field a different value, so that two fields exchanged in the image or
// in the stored form change the bytes. Flags are pinned bit by bit below.
OptionRecord DistinctOption() {
    OptionRecord o;
    o.KeyBeep = 0x41;
    o.FreqStep = 0x42;
    o.DisplayModeA = 0x43;
    o.Reserved1 = 0x44;
    o.SquelchA = 0x45;
    o.SquelchB = 0x46;
    o.SpeakerVolume = 0x47;
    o.PowerOnPasswordOn = 0x48;
    o.PowerOnPassword = "918273";
    o.ScanMode = 0x49;
    o.ScanResume = 0x4A;
    o.AutoPowerOn = 0x4B;
    o.MainSubDirection = 0x4C;
    o.ChannelPath = 0x4D;
    o.Backlight = 0x4E;
    o.TOT = 0x4F;
    o.AutoPowerOff = 0x50;
    o.ToneBurst = 0x51;
    o.DisplayDirection = 0x52;
    o.MicKeyBrightness = 0x53;
    o.SpeakerSwitch = 0x54;
    o.QuickKey = {0x55, 0x56, 0x57, 0x58};
    o.TailElimMode = 0x59;
    o.TailElimFreq = 0x5A;
    o.KnobMode = 1;
    o.TrfEnable = 0;
    o.PowerOnReset = 1;
    o.ChannelStore = 0;
    o.ChannelLock = 0;
    o.SqlKeyFunction = 1;
    o.KeyAssign = {0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B};
    o.MemChannelA = 0x6C;
    o.WorkModeA = 0x6D;
    o.MemChannelB = 0x6E;
    o.WorkModeB = 0x6F;
    o.PowerOnText = "Z9-AB7Q";
    o.VoxOn = 0x5C;
    o.VoxLevel = 0x5D;
    o.VoxDelay = 0x5E;
    // The reserved bytes count up from 0x80, giving one distinct value per position.
    for (std::size_t i = 0; i < o.ReservedRest.size(); ++i) o.ReservedRest[i] = static_cast<Byte>(0x80 + i);
    return o;
}

}  // namespace

// The whole image is compared against a golden copy, so a stray write anywhere fails. 0x3203 stays
// zero because Reserved1 is not encoded. The flag bits come from KnobMode, PowerOnReset and
// SqlKeyFunction.
TEST(Option, DistinctValuesGoldenImage) {
    const OptionRecord o = DistinctOption();
    CommImage img;
    ASSERT_TRUE(SetCommDataByOption(o, 0x5B, img));

    CommImage expected;
    const std::string text = "Z9-AB7Q";
    std::copy(text.begin(), text.end(), expected.CommData.begin() + 0x1980);
    // clang-format off
    const Bytes block3200 = {
        // 0x3200
        0x41, 0x42, 0x43, 0x00, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50,
        // 0x3210: ..., 0x321A send time, 0x321B bits 0, 2, 5
        0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x25, 0x5C, 0x5D, 0x5E, 0x00,
        // 0x3220
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        // 0x3230
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        // 0x3240: password "918273"
        0x39, 0x31, 0x38, 0x32, 0x37, 0x33, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        // 0x3250: key assignments
        0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x00, 0x00, 0x00, 0x00,
        // 0x3260: memory channel and work mode of A, then of B
        0x6C, 0x6D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x6E, 0x6F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    // clang-format on
    std::copy(block3200.begin(), block3200.end(), expected.CommData.begin() + 0x3200);
    // ASSERT stops at the first differing byte and reports its address in hex.
    for (std::size_t a = 0; a < kCommDataSize; ++a)
        ASSERT_EQ(img.CommData[a], expected.CommData[a]) << std::hex << "0x" << a;

    // The image holds neither Reserved1 nor ReservedRest, so both are copied from o before
    // decoding, or the comparison would fail.
    OptionRecord back;
    back.Reserved1 = o.Reserved1;
    back.ReservedRest = o.ReservedRest;
    std::int16_t sendTime = 0;
    GetCommDataByOption(expected, back, sendTime);
    EXPECT_EQ(back, o);
    EXPECT_EQ(sendTime, 0x5B);
}

// Each flag set alone must produce only its own bit and decode back to only itself. The pointer to
// member picks the field. none clears all six first, because a fresh record has some flags set.
TEST(Option, EachFlagHasItsOwnBit) {
    struct Case {
        std::int16_t OptionRecord::*field;
        Byte bit;
    };
    const Case cases[] = {
        {&OptionRecord::KnobMode, 0x01},     {&OptionRecord::TrfEnable, 0x02},
        {&OptionRecord::PowerOnReset, 0x04}, {&OptionRecord::ChannelStore, 0x08},
        {&OptionRecord::ChannelLock, 0x10},  {&OptionRecord::SqlKeyFunction, 0x20},
    };
    OptionRecord none;
    for (const Case& c : cases) none.*c.field = 0;
    for (const Case& c : cases) {
        OptionRecord o = none;
        o.*c.field = 1;
        CommImage img;
        ASSERT_TRUE(SetCommDataByOption(o, 0, img));
        EXPECT_EQ(img.CommData[0x321B], c.bit) << int{c.bit};

        OptionRecord back;
        std::int16_t sendTime = 0;
        GetCommDataByOption(img, back, sendTime);
        for (const Case& other : cases)
            EXPECT_EQ(back.*other.field, other.field == c.field ? 1 : 0)
                << int{c.bit} << " " << int{other.bit};
    }
}

// In the stored form every 16-bit field takes two bytes, low byte first, flags included. Unlike
// the image, it holds Reserved1, as 0x44 at offset 6, and the reserved remainder.
TEST(Option, DistinctValuesGoldenStoredForm) {
    const Bytes golden = {
        // 0: KeyBeep .. PowerOnPasswordOn (Reserved1 at 6)
        0x41,
        0x00,
        0x42,
        0x00,
        0x43,
        0x00,
        0x44,
        0x00,
        0x45,
        0x00,
        0x46,
        0x00,
        0x47,
        0x00,
        0x48,
        0x00,
        // 16: PowerOnPassword
        '9',
        '1',
        '8',
        '2',
        '7',
        '3',
        // 22: ScanMode .. SpeakerSwitch
        0x49,
        0x00,
        0x4A,
        0x00,
        0x4B,
        0x00,
        0x4C,
        0x00,
        0x4D,
        0x00,
        0x4E,
        0x00,
        0x4F,
        0x00,
        0x50,
        0x00,
        0x51,
        0x00,
        0x52,
        0x00,
        0x53,
        0x00,
        0x54,
        0x00,
        // 46: QuickKey[4], TailElimMode, TailElimFreq
        0x55,
        0x00,
        0x56,
        0x00,
        0x57,
        0x00,
        0x58,
        0x00,
        0x59,
        0x00,
        0x5A,
        0x00,
        // 58: KnobMode .. SqlKeyFunction
        0x01,
        0x00,
        0x00,
        0x00,
        0x01,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x01,
        0x00,
        // 70: KeyAssign[12]
        0x60,
        0x00,
        0x61,
        0x00,
        0x62,
        0x00,
        0x63,
        0x00,
        0x64,
        0x00,
        0x65,
        0x00,
        0x66,
        0x00,
        0x67,
        0x00,
        0x68,
        0x00,
        0x69,
        0x00,
        0x6A,
        0x00,
        0x6B,
        0x00,
        // 94: MemChannelA, WorkModeA, MemChannelB, WorkModeB
        0x6C,
        0x00,
        0x6D,
        0x00,
        0x6E,
        0x00,
        0x6F,
        0x00,
        // 102: PowerOnText
        'Z',
        '9',
        '-',
        'A',
        'B',
        '7',
        'Q',
        ' ',
        // 110: VoxOn, VoxLevel, VoxDelay
        0x5C,
        0x00,
        0x5D,
        0x00,
        0x5E,
        0x00,
    };
    Bytes expected = golden;
    // Appends the 93 ReservedRest bytes that DistinctOption sets.
    for (std::size_t i = 0; i < 93; ++i) expected.push_back(static_cast<Byte>(0x80 + i));  // 116: remainder
    ASSERT_EQ(expected.size(), kOptionRecordStoredSize);

    Bytes out;
    ByteWriter w(out);
    WriteOptionRecord(w, DistinctOption());
    EXPECT_EQ(out, expected);

    OptionRecord read;
    // Reading the golden bytes back yields DistinctOption in full, including Reserved1, so reading
    // and writing mirror each other field by field.
    ByteReader r(expected);
    ReadOptionRecord(r, read);
    EXPECT_EQ(read, DistinctOption());
}
