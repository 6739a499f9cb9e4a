// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "ScriptedPrompter.h"
#include "base/TextUtil.h"
#include "signalling/FiveTone.h"

namespace zephil {
namespace {

std::vector<Byte> Slice(const CommImage& image, std::size_t addr, std::size_t n) {
    return {image.CommData.begin() + static_cast<std::ptrdiff_t>(addr),
            image.CommData.begin() + static_cast<std::ptrdiff_t>(addr + n)};
}

Tone5Code UsedCode(std::string_view digits, std::uint8_t standard, std::uint8_t toneLength,
                   std::string_view name) {
    Tone5Code c;
    c.Empty = 0;
    c.Digits = digits;
    c.Count = static_cast<std::uint8_t>(digits.size());
    c.Standard = standard;
    c.ToneLength = toneLength;
    c.Name = name;
    return c;
}

Tone5Info Info(int function, int response, int count, std::string_view digits, std::string_view name) {
    Tone5Info i;
    i.Function = static_cast<std::uint8_t>(function);
    i.Response = static_cast<std::uint8_t>(response);
    i.Count = static_cast<std::uint8_t>(count);
    i.Digits = digits;
    i.Name = name;
    return i;
}

// A record with something in every part.
Tone5Data SampleRecord() {
    Tone5Data t;
    t.Reserved0 = 9;
    t.DecodeResponse = 2;
    t.Standard = 6;
    t.IDLength = 5;
    t.ToneLength = 100;
    t.ID = "12345";
    t.TimingA = 25;
    t.TimingB = 30;
    t.TimingC = 40;
    t.TimingD = 15;
    t.FirstDigitDelay = 50;
    t.PauseTime = 60;
    t.PauseCode = 12;
    t.SideTone = 1;
    t.ANISeparator = 11;
    t.Info[0] = Info(kTone5FunctionKill, 2, 3, "123", "KILL");
    t.Info[7] = Info(kTone5FunctionWake, 2, 4, "9ABC", "");
    t.PTTIDBegin = UsedCode("E612345", 9, 40, "");
    t.PTTIDEnd = UsedCode("1E1E1B12345", 0, 70, "");
    t.List[0] = UsedCode("12E34", 6, 100, "BASE");
    t.List[42] = UsedCode("E1E2345E4849", 1, 35, "MSG");
    t.List[99] = UsedCode("ABCDEF0123456789ABCDEF0123456789ABCDEF01", 13, 120, "LAST7CH");
    return t;
}

// --- Stored form ---------------------------------------------------------------

TEST(FiveToneStored, FieldOffsetsAndRoundTrip) {
    Tone5Data t = SampleRecord();
    t.PTTIDBegin.Reserved = 0x77;
    Bytes out;
    ByteWriter w(out);
    WriteTone5Data(w, t);
    ASSERT_EQ(out.size(), kTone5DataStoredSize);

    EXPECT_EQ(std::vector<Byte>(out.begin(), out.begin() + 5), (std::vector<Byte>{9, 2, 6, 5, 100}));
    EXPECT_EQ(std::string(out.begin() + 5, out.begin() + 11), "12345 ");
    EXPECT_EQ(std::vector<Byte>(out.begin() + 11, out.begin() + 15), (std::vector<Byte>{25, 30, 40, 15}));
    // Five 16-bit little-endian integers.
    EXPECT_EQ(std::vector<Byte>(out.begin() + 15, out.begin() + 25),
              (std::vector<Byte>{50, 0, 60, 0, 12, 0, 1, 0, 11, 0}));
    // Info 1 at 25: Function, Response, Count, text 12, text 7.
    EXPECT_EQ(std::vector<Byte>(out.begin() + 25, out.begin() + 28), (std::vector<Byte>{3, 2, 3}));
    EXPECT_EQ(std::string(out.begin() + 28, out.begin() + 47), "123         KILL   ");
    // Info 8 at 25 + 7*22.
    EXPECT_EQ(out[179], 5);
    // PTT ID begin at 201: Empty (16-bit), reserved, Standard, Count, ToneLength.
    EXPECT_EQ(std::vector<Byte>(out.begin() + 201, out.begin() + 207),
              (std::vector<Byte>{0, 0, 0x77, 9, 7, 40}));
    EXPECT_EQ(std::string(out.begin() + 207, out.begin() + 214), "E612345");
    // PTT ID end at 254, list entry 0 at 307, entry 99 at 5554.
    EXPECT_EQ(std::string(out.begin() + 260, out.begin() + 271), "1E1E1B12345");
    EXPECT_EQ(std::string(out.begin() + 313, out.begin() + 318), "12E34");
    EXPECT_EQ(std::string(out.begin() + 353, out.begin() + 360), "BASE   ");
    const std::size_t e1 = 307 + 53;
    EXPECT_EQ(std::vector<Byte>(out.begin() + e1, out.begin() + e1 + 2), (std::vector<Byte>{1, 0}));
    EXPECT_EQ(std::string(out.begin() + 5554 + 46, out.end()), "LAST7CH");

    Tone5Data back;
    ByteReader r(out);
    ReadTone5Data(r, back);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(back, t);
}

TEST(FiveToneStored, ShortInputReadsSafely) {
    const Bytes few = {1, 2, 3};
    ByteReader r(few);
    Tone5Data t;
    ReadTone5Data(r, t);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(t.Standard, 3);
    EXPECT_EQ(t.List[99].Empty, 0);
}

// --- Defaults ---------------------------------------------------------------------

TEST(FiveToneDefaults, NewDataValuesKeepPttCodesAndListNames) {
    Tone5Data t = SampleRecord();
    SetDefault5Tone(t);
    EXPECT_EQ(t.ToneLength, 70);
    EXPECT_EQ(t.ID.str(), std::string("\0     ", 6));
    EXPECT_EQ(t.IDLength, 0);
    EXPECT_EQ(std::make_tuple(t.TimingA, t.TimingB, t.TimingC, t.TimingD), std::make_tuple(0, 20, 20, 10));
    EXPECT_EQ(std::make_tuple(t.FirstDigitDelay, t.PauseTime, t.PauseCode, t.SideTone, t.ANISeparator),
              std::make_tuple(20, 20, 0, 0, 13));
    for (const auto& info : t.Info) EXPECT_EQ(info, Tone5Info{});
    for (const auto& e : t.List) {
        EXPECT_EQ(e.Empty, 1);
        EXPECT_EQ(e.Count, 0);
        EXPECT_EQ(e.Standard, 0);
        EXPECT_EQ(e.ToneLength, 70);
        EXPECT_EQ(CutAtNul(e.Digits.str()), "");
    }
    EXPECT_EQ(t.PTTIDBegin, SampleRecord().PTTIDBegin);
    EXPECT_EQ(t.List[0].Name.str(), "BASE   ");

    Tone5Data fresh;
    fresh.PTTIDBegin = t.PTTIDBegin;
    fresh.PTTIDEnd = t.PTTIDEnd;
    for (std::size_t i = 0; i < kTone5ListCount; ++i) fresh.List[i].Name = t.List[i].Name;
    EXPECT_EQ(fresh, t);
}

// --- Encoder ----------------------------------------------------------------------

TEST(FiveToneEncode, ListEntrySlotAndMapBit) {
    Tone5Data t;
    t.List[7] = UsedCode(Tone5InsertRepeats("12234"), 6, 100, "BASE");
    CommImage image;
    ASSERT_TRUE(SetCommDataBy5Tone(t, image));
    EXPECT_TRUE(image.CommDataOK);
    std::vector<Byte> want = {0x00, 0x06, 0x05, 0x64, 0x12, 0xE3, 0x4E};
    want.resize(24, 0);
    for (Byte b : {0x42, 0x41, 0x53, 0x45, 0x20, 0x20, 0x20, 0x00}) want.push_back(b);
    EXPECT_EQ(Slice(image, 0x1C60 + 224, 32), want);
    EXPECT_EQ(image.CommData[0x30E0], 0x80);
    for (std::size_t i = 1; i < 16; ++i) EXPECT_EQ(image.CommData[0x30E0 + i], 0) << i;
    // Unused entries are not written.
    for (std::size_t a = 0x1C60; a < 0x1C60 + 3200; ++a) {
        if (a < 0x1C60 + 224 || a >= 0x1C60 + 256) {
            ASSERT_EQ(image.CommData[a], 0) << a;
        }
    }
}

TEST(FiveToneEncode, ToneLengthOutsideRangeAndEmptyName) {
    Tone5Data t;
    t.List[0] = UsedCode("123", 0, 0, "");
    t.List[1] = UsedCode("12", 0, 121, "");
    t.List[99] = UsedCode("1", 0, 30, "");
    CommImage image;
    ASSERT_TRUE(SetCommDataBy5Tone(t, image));
    EXPECT_EQ(image.CommData[0x1C60 + 3], 0x46);
    EXPECT_EQ(image.CommData[0x1C60 + 32 + 3], 0x46);
    EXPECT_EQ(image.CommData[0x1C60 + 99 * 32 + 3], 30);
    // Odd count completed with E; an empty name is seven zeros.
    EXPECT_EQ(Slice(image, 0x1C60 + 4, 2), (std::vector<Byte>{0x12, 0x3E}));
    EXPECT_EQ(Slice(image, 0x1C60 + 24, 7), std::vector<Byte>(7, 0));
    // Bits 0, 1 and 99; bits 100..103 stay clear.
    EXPECT_EQ(image.CommData[0x30E0], 0x03);
    EXPECT_EQ(image.CommData[0x30E0 + 12], 0x08);
}

TEST(FiveToneEncode, DigitsPaddedOrCutToCount) {
    Tone5Data t;
    t.List[0] = UsedCode("12", 0, 70, "");
    t.List[0].Count = 5;  // "12" + "EEE", then the completing E
    t.List[1] = UsedCode("123456", 0, 70, "");
    t.List[1].Count = 2;
    CommImage image;
    ASSERT_TRUE(SetCommDataBy5Tone(t, image));
    EXPECT_EQ(Slice(image, 0x1C60 + 4, 4), (std::vector<Byte>{0x12, 0xEE, 0xEE, 0x00}));
    EXPECT_EQ(Slice(image, 0x1C80 + 4, 2), (std::vector<Byte>{0x12, 0x00}));
}

TEST(FiveToneEncode, SettingsBytesAndIdentity) {
    Tone5Data t = SampleRecord();
    t.IDLength = 3;
    CommImage image;
    ASSERT_TRUE(SetCommDataBy5Tone(t, image));
    EXPECT_EQ(Slice(image, 0x1C40, 20),
              (std::vector<Byte>{
                  9,  2,  6,  3,  100,    // Reserved0 .. ToneLength
                  1,  2,  3,  0,  0,      // identity: IDLength digits, then 0
                  0,                      // not written
                  30, 40, 15, 25,         // TimingB, C, D, A
                  50, 1,  11, 12, 60}));  // FirstDigitDelay, SideTone, ANISeparator, PauseCode, PauseTime
    EXPECT_EQ(image.CommData[0x1C54], 0);
}

TEST(FiveToneEncode, PttCodeSlotsAndInfoCodes) {
    const Tone5Data t = SampleRecord();
    CommImage image;
    ASSERT_TRUE(SetCommDataBy5Tone(t, image));
    // PTT ID slots carry no name.
    EXPECT_EQ(Slice(image, 0x1BE0, 8), (std::vector<Byte>{0, 9, 7, 40, 0xE6, 0x12, 0x34, 0x5E}));
    EXPECT_EQ(Slice(image, 0x1BE0 + 24, 8), std::vector<Byte>(8, 0));
    EXPECT_EQ(Slice(image, 0x1C00, 10),
              (std::vector<Byte>{0, 0, 11, 70, 0x1E, 0x1E, 0x1B, 0x12, 0x34, 0x5E}));
    // Info code 1: Function, Response, Count, then one digit value per byte; name blank padded.
    EXPECT_EQ(Slice(image, 0x1AE0, 7), (std::vector<Byte>{3, 2, 3, 0x01, 0x02, 0x03, 0}));
    EXPECT_EQ(Slice(image, 0x1AE0 + 16, 8), (std::vector<Byte>{'K', 'I', 'L', 'L', ' ', ' ', ' ', 0}));
    EXPECT_EQ(Slice(image, 0x1AE0 + 7 * 32, 7), (std::vector<Byte>{5, 2, 4, 9, 10, 11, 12}));
    EXPECT_EQ(Slice(image, 0x1AE0 + 7 * 32 + 16, 7), std::vector<Byte>(7, 0));
    // 0x1C20..0x1C3F are never written.
    EXPECT_EQ(Slice(image, 0x1C20, 32), std::vector<Byte>(32, 0));
    // A 40-digit code fills its 20 bytes exactly.
    EXPECT_EQ(image.CommData[0x1C60 + 99 * 32 + 23], 0x01);
    EXPECT_EQ(Slice(image, 0x1C60 + 99 * 32 + 24, 7), (std::vector<Byte>{'L', 'A', 'S', 'T', '7', 'C', 'H'}));
}

TEST(FiveToneEncode, OversizedCountsStayInsideTheirFields) {
    Tone5Data t;
    t.Info[0].Count = 200;  // from a damaged data file
    t.Info[0].Digits = "123456789ABC";
    t.PTTIDBegin = UsedCode("1234", 0, 70, "");
    t.PTTIDBegin.Count = 255;
    t.List[0] = UsedCode("1", 0, 70, "NAME");
    t.List[0].Count = 255;
    CommImage image;
    ASSERT_TRUE(SetCommDataBy5Tone(t, image));
    EXPECT_EQ(image.CommData[0x1AE0 + 3 + 11], 0x0C);
    EXPECT_EQ(image.CommData[0x1AE0 + 15], 0);  // the 13th byte stays free
    EXPECT_EQ(Slice(image, 0x1AE0 + 16, 7), std::vector<Byte>(7, 0));
    EXPECT_EQ(image.CommData[0x1BE0 + 23], 0xEE);
    EXPECT_EQ(Slice(image, 0x1BE0 + 24, 8), std::vector<Byte>(8, 0));
    EXPECT_EQ(Slice(image, 0x1C60 + 24, 4), (std::vector<Byte>{'N', 'A', 'M', 'E'}));
    EXPECT_EQ(image.CommData[0x1C60 + 31], 0);
}

TEST(FiveToneEncode, FailuresClearCommDataOK) {
    struct Case {
        const char* what;
        void (*spoil)(Tone5Data&);
    };
    const Case cases[] = {
        {"non-hex list digit", [](Tone5Data& t) { t.List[3] = UsedCode("12G4", 0, 70, ""); }},
        {"blank inside list digits", [](Tone5Data& t) { t.List[3] = UsedCode("12 4", 0, 70, ""); }},
        {"non-hex PTT digit", [](Tone5Data& t) { t.PTTIDEnd = UsedCode("Z", 0, 70, ""); }},
        {"non-hex info digit", [](Tone5Data& t) { t.Info[2] = Info(1, 0, 2, "1*", ""); }},
        {"identity letter",
         [](Tone5Data& t) {
             t.ID = "12A45";
             t.IDLength = 5;
         }},
        {"identity shorter than IDLength",
         [](Tone5Data& t) {
             t.ID = std::string_view("123\0", 4);
             t.IDLength = 5;
         }},
        {"FirstDigitDelay 256", [](Tone5Data& t) { t.FirstDigitDelay = 256; }},
        {"PauseTime -1", [](Tone5Data& t) { t.PauseTime = -1; }},
        {"PauseCode 300", [](Tone5Data& t) { t.PauseCode = 300; }},
        {"SideTone -1", [](Tone5Data& t) { t.SideTone = -1; }},
        {"ANISeparator 256", [](Tone5Data& t) { t.ANISeparator = 256; }},
    };
    for (const auto& c : cases) {
        Tone5Data t = SampleRecord();
        c.spoil(t);
        const Tone5Data before = t;
        CommImage image;
        EXPECT_FALSE(SetCommDataBy5Tone(t, image)) << c.what;
        EXPECT_FALSE(image.CommDataOK) << c.what;
        EXPECT_EQ(t, before) << c.what;
    }
    // An unused entry's digits are never looked at; lower-case hex is a digit.
    Tone5Data t = SampleRecord();
    t.List[5] = UsedCode("XYZ", 0, 70, "");
    t.List[5].Empty = 1;
    t.List[6] = UsedCode("ab", 0, 70, "");
    CommImage image;
    EXPECT_TRUE(SetCommDataBy5Tone(t, image));
    EXPECT_EQ(image.CommData[0x1C60 + 6 * 32 + 4], 0xAB);
}

struct MarkSink : ImageExportSink {
    void Clear() override { marks.clear(); }
    void MarkExportRange(ExportGroup g, int a, int n) override { marks.emplace_back(g, a, n); }
    void AddExportChannel(const FreData&) override {}
    std::vector<std::tuple<ExportGroup, int, int>> marks;
};

TEST(FiveToneEncode, MarksExportRanges) {
    MarkSink sink;
    CommImage image;
    image.exportSink = &sink;
    Tone5Data t;
    t.List[2] = UsedCode("1", 0, 70, "");
    ASSERT_TRUE(SetCommDataBy5Tone(t, image));
    using M = std::tuple<ExportGroup, int, int>;
    EXPECT_EQ(sink.marks,
              (std::vector<M>{M{ExportGroup::FiveTone, 0x1AE0, 384}, M{ExportGroup::FiveTone, 0x30E0, 16},
                              M{ExportGroup::FiveTone, 0x1C60 + 64, 32}}));
}

// --- Decoder ----------------------------------------------------------------------

TEST(FiveToneDecode, RoundTripThroughTheImage) {
    const Tone5Data t = SampleRecord();
    CommImage image;
    ASSERT_TRUE(SetCommDataBy5Tone(t, image));
    Tone5Data back;
    Set5ToneByCommData(image, back);

    // The whole record comes back; only the identity gains its closing NUL.
    Tone5Data expected = t;
    expected.ID = std::string_view("12345\0", 6);
    EXPECT_TRUE(back == expected);
    for (std::size_t i = 0; i < kTone5ListCount; ++i) EXPECT_EQ(back.List[i], expected.List[i]) << i;
    for (std::size_t i = 0; i < kTone5InfoCount; ++i) EXPECT_EQ(back.Info[i], expected.Info[i]) << i;
    EXPECT_EQ(back.List[1].Empty, 1);
}

TEST(FiveToneDecode, ClearMapBitsGiveUnusedEntriesThatKeepTheirFields) {
    CommImage image;
    image.CommData.fill(0x5A);
    for (std::size_t i = 0; i < 13; ++i) image.CommData[0x30E0 + i] = 0;
    Tone5Data t;
    t.List[4] = UsedCode("777", 3, 90, "KEEP");
    Set5ToneByCommData(image, t);
    for (const auto& e : t.List) EXPECT_EQ(e.Empty, 1);
    EXPECT_EQ(t.List[4].Digits.str().substr(0, 3), "777");
    EXPECT_EQ(t.List[4].Name.str(), "KEEP   ");
    EXPECT_EQ(t.List[4].ToneLength, 90);
}

TEST(FiveToneDecode, ErasedImageGivesSafeValues) {
    CommImage image;
    image.CommData.fill(0xFF);
    Tone5Data t;
    Set5ToneByCommData(image, t);
    for (const auto& info : t.Info) {
        EXPECT_EQ(std::make_tuple(info.Function, info.Response, info.Count), std::make_tuple(0, 0, 0));
        EXPECT_EQ(info.Name.str(), "       ");
    }
    EXPECT_EQ(t.IDLength, 255);
    EXPECT_EQ(t.ID.str(), "255255");
    EXPECT_EQ(t.PTTIDBegin.ToneLength, 70);
    EXPECT_EQ(t.PTTIDBegin.Count, 255);  // corrected where it is shown
    EXPECT_EQ(t.PTTIDBegin.Digits.str(), std::string(40, 'F'));
    for (const auto& e : t.List) {
        EXPECT_EQ(e.Empty, 0);
        EXPECT_EQ(e.Name.str(), "       ");
    }
    EXPECT_EQ(t.FirstDigitDelay, 255);

    // Encoding it back succeeds and keeps every field in its place.
    CommImage again;
    ASSERT_TRUE(SetCommDataBy5Tone(t, again));
    EXPECT_EQ(Slice(again, 0x1C20, 32), std::vector<Byte>(32, 0));
    EXPECT_EQ(Slice(again, 0x1C60 + 24, 8), std::vector<Byte>(8, 0));
    EXPECT_EQ(again.CommData[0x30E0 + 12], 0x0F);
}

TEST(FiveToneDecode, InfoDigitsAndNames) {
    CommImage image;
    const std::size_t a = 0x1AE0 + 32;
    const Byte slot[] = {1, 1, 4, 0x01, 0x0A, 0x12, 0x03, 0x04};
    std::copy(std::begin(slot), std::end(slot), image.CommData.begin() + a);
    const Byte name[] = {'A', 'B', 0x00, 'C'};
    std::copy(std::begin(name), std::end(name), image.CommData.begin() + a + 16);
    // List entry 0 with an odd count and a name ended by 0xFF.
    image.CommData[0x30E0] = 1;
    const Byte code[] = {0, 2, 3, 50, 0x12, 0x3E};
    std::copy(std::begin(code), std::end(code), image.CommData.begin() + 0x1C60);
    const Byte lname[] = {'X', 'Y', 0xFF, 'Z'};
    std::copy(std::begin(lname), std::end(lname), image.CommData.begin() + 0x1C60 + 24);
    Tone5Data t;
    Set5ToneByCommData(image, t);
    // One hexadecimal text per byte, joined, then cut to Count.
    EXPECT_EQ(t.Info[1].Digits.str().substr(0, 4), "1A12");
    EXPECT_EQ(t.Info[1].Name.str(), "AB     ");
    EXPECT_EQ(t.List[0].Digits.str().substr(0, 4), "123 ");
    EXPECT_EQ(t.List[0].Name.str(), "XY     ");
    EXPECT_EQ(t.List[0].ToneLength, 50);
}

// --- Code rules -------------------------------------------------------------------

TEST(FiveToneRules, InsertRepeats) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"1", "1"},
        {"12234", "12E34"},
        {"11111", "1E1E1"},
        {"EE", "EE"},
        {"E112345E4849", "E1E2345E4849"},
        {"E111111E", "E1E1E1EE"},
        {"E112345E4444", "E1E2345E4444"},  // the message part keeps its digits
        {"E11234566", "E1E234566"},        // from position 9 on, even after an equal digit
        {"E1234566", "E123456E"},          // position 8 is still the code: its repeat is marked
        {"12345556789", "12345E56789"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Tone5InsertRepeats(in), out) << in;
}

TEST(FiveToneRules, InsertRepeatsANI) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"12345556789", "12345556789"},
        {"11111B12345", "1E1E1B12345"},
        {"12345BSelfID", "12345BSelfID"},
        {"E1123", "E1E23"},  // no message rule here
        {"1234566777", "12345667E7"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Tone5InsertRepeatsANI(in), out) << in;
}

TEST(FiveToneRules, IsANICode) {
    struct Case {
        const char* code;
        const char* id;
        bool ani;
    };
    const Case cases[] = {
        {"12345B67890", "67890", true},
        {"12345BSelfID", "67890", true},
        {"12345BSelfID", "SelfID", true},
        {"12345BSelfID", "1234", false},  // identity of the wrong length
        {"1E1E1B1E1E1", "11111", true},   // identity with repeat tones
        {"1E1E1B11111", "11111", true},
        {"12345B67890", "11111", false},
        {"1234567890", "67890", false},
        {"12345B678901", "78901", false},
        {"", "12345", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsANICode(c.code, c.id), c.ani) << c.code << " / " << c.id;
}

TEST(FiveToneRules, Normalize) {
    EXPECT_EQ(Tone5Normalize("12345556789", "56789"), "12345556789");
    EXPECT_EQ(Tone5Normalize("12345556789", "11111"), "12345E56789");
    EXPECT_EQ(Tone5Normalize("12234", "12345"), "12E34");
    EXPECT_EQ(Tone5Normalize("11111B11111", "11111"), "1E1E1B1E1E1");
}

TEST(FiveToneRules, Mid5ToneNoE) {
    struct Case {
        const char* text;
        int start;
        int length;
        const char* out;
    };
    const Case cases[] = {
        {"E1E2345E4849", 3, 5, "12345"},
        {"1E1E1B12345", 1, 5, "11111"},
        {"12E34", 1, 5, "12234"},
        {"12E", 2, 5, "22"},  // ends where the text ends
        {"E12", 1, 1, "E"},   // nothing before the first character
        {"123", 4, 2, ""},
        {"123", 0, 2, ""},
        {"123", 1, 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Mid5ToneNoE(c.text, c.start, c.length), c.out) << c.text;
}

TEST(FiveToneRules, SpecialCallCodes) {
    using T = Tone5CallTarget;
    const std::string hi = Tone5MessageCallCode("12345", "HI", T::ListEntry, "67890");
    EXPECT_EQ(hi, "E1E2345E4849");
    EXPECT_EQ(Tone5MessageCallCode("11111", "", T::ListEntry, "67890"), "E1E1E1EE");
    EXPECT_EQ(Tone5MessageCallCode("12345", "HI", T::PTTIDBegin, "67890"), "E1E2345E4849");

    EXPECT_EQ(Tone5AniCallCode("12345", 'B', T::ListEntry, "67890"), "12345BSelfID");
    EXPECT_EQ(Tone5AniCallCode("11111", 'B', T::ListEntry, "67890"), "1E1E1BSelfID");
    EXPECT_EQ(Tone5AniCallCode("12345", '5', T::PTTIDEnd, "56789"), "12345556789");

    // A list entry is an ANI code from the start, also while the own identity
    // is not set yet: the separator equal to the last called digit stays.
    EXPECT_EQ(Tone5AniCallCode("12345", '5', T::ListEntry, ""), "123455SelfID");

    // The placeholder becomes the identity when the dialog stores its controls.
    EXPECT_EQ(Tone5Normalize(Tone5RestampIdentity("12345BSelfID", "SelfID", "67890"), "67890"),
              "12345B67890");
}

TEST(FiveToneRules, RestampIdentity) {
    struct Case {
        const char* digits;
        const char* out;
    };
    const Case cases[] = {
        {"1E1E1B12345", "1E1E1B67890"},   {"E212345", "E267890"}, {"E6", "E667890"},
        {"E1E2345E4849", "E1E2345E4849"}, {"12E34", "12E34"},     {"1", "1"},
        {"  E212345  ", "E267890"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tone5RestampIdentity(c.digits, "12345", "67890"), c.out) << c.digits;
}

TEST(FiveToneRules, ListEntryCells) {
    test::NumberTexts texts;
    struct Case {
        const char* digits;
        int count;
        const char* kind;
        const char* code;
    };
    const Case cases[] = {
        {"E1E2345E4849", 12, "option 60073", "12345 option 60084HI"},
        {"E1E1E1EE", 8, "option 60073", "11111 option 60084"},
        {"E612345", 7, "PTTID", ""},
        {"1E1E1B12345", 11, "ANI", "11111B"},
        {"12345BSelfID", 12, "ANI", "12345B"},
        {"1E1E1B99999", 11, "", "1E1E1B99999"},  // another identity: a plain code
        {"12E34", 3, "", "12E"},
        {"12", 4, "", "12EE"},
        {"E1", 2, "", "E1"},
    };
    for (const auto& c : cases) {
        Tone5Code e = UsedCode(c.digits, 0, 70, "");
        e.Count = static_cast<std::uint8_t>(c.count);
        const Tone5ListCells cells = Tone5ListEntryCells(e, "12345", texts);
        EXPECT_EQ(cells.kind, c.kind) << c.digits;
        EXPECT_EQ(cells.code, c.code) << c.digits;
    }
    Tone5Code unused = UsedCode("12345", 0, 70, "");
    unused.Empty = 1;
    EXPECT_EQ(Tone5ListEntryCells(unused, "12345", texts).code, "");
}

TEST(FiveToneRules, ListDigitsOfAnEntryUsedAgain) {
    // An entry used before keeps its old standard, tone length and name while
    // unused; the grid shows ZVEI1 / 70 for it, and that is what it gets.
    Tone5Code old = UsedCode("999", 6, 100, "OLD");
    old.Empty = 1;
    SetTone5ListDigits(old, "12E34");
    EXPECT_EQ(old, UsedCode("12E34", 0, 70, ""));

    Tone5Code used = UsedCode("999", 6, 100, "BASE");
    SetTone5ListDigits(used, "12E34");
    EXPECT_EQ(used, UsedCode("12E34", 6, 100, "BASE"));

    SetTone5ListDigits(used, "");
    EXPECT_EQ(used.Empty, 1);
    EXPECT_EQ(used.Count, 0);
}

// --- Checks with messages ------------------------------------------------------------

TEST(FiveToneChecks, KillStunWake) {
    struct Case {
        const char* what;
        std::vector<Tone5Info> info;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"nothing set", {}, {}},
        {"kill and wake, distinct digits", {Info(3, 2, 3, "123", ""), Info(5, 2, 3, "456", "")}, {}},
        {"kill without wake", {Info(3, 2, 3, "123", "")}, {"option 60300"}},
        {"stun without wake", {Info(4, 2, 3, "123", "")}, {"option 60300"}},
        {"kill and wake share digits",
         {Info(3, 2, 3, "123", ""), Info(5, 2, 3, "123", "")},
         {"option 60301"}},
        {"digits compared up to Count",
         {Info(3, 2, 2, "129", ""), Info(5, 2, 2, "127", "")},
         {"option 60301"}},
        {"stun shares digits with another function",
         {Info(4, 2, 2, "77", ""), Info(5, 2, 1, "8", ""), Info(1, 0, 2, "77", "")},
         {"option 60301"}},
        {"both messages, first one first",
         {Info(3, 2, 2, "11", ""), Info(4, 2, 2, "11", "")},
         {"option 60300", "option 60301"}},
        {"same digits, same function", {Info(5, 2, 2, "11", ""), Info(5, 2, 2, "11", "")}, {}},
        {"other functions only", {Info(1, 0, 2, "11", ""), Info(2, 0, 2, "11", "")}, {}},
    };
    for (const auto& c : cases) {
        Tone5Data t;
        for (std::size_t i = 0; i < c.info.size(); ++i) t.Info[i] = c.info[i];
        // Unused info codes: function 0 with no digits.
        test::ScriptedPrompter prompter;
        const test::NumberTexts texts;
        const UserIo io{prompter, texts};
        EXPECT_EQ(IsInfoKillStunWakenOK(t, io), c.shown.empty()) << c.what;
        EXPECT_EQ(prompter.texts(), c.shown) << c.what;
        for (const auto& s : prompter.shown) EXPECT_EQ(s.buttons, Buttons::Ok);
    }
}

TEST(FiveToneChecks, FiveCharIdentity) {
    test::ScriptedPrompter prompter;
    const test::NumberTexts texts;
    const UserIo io{prompter, texts};
    EXPECT_TRUE(IsFiveCharIdOK("12345", io));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(IsFiveCharIdOK("1234", io));
    EXPECT_FALSE(IsFiveCharIdOK("", io));
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"msg 900C", "msg 900C"}));
}

}  // namespace
}  // namespace zephil
