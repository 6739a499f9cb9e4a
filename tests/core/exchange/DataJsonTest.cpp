// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "ExchangeFixtures.h"
#include "exchange/DataJson.h"
#include "exchange/RecordText.h"

namespace zephil::test {
namespace {

// Sends a stored file through the whole exchange path: it decodes the file to records, writes JSON
// text, reads that text back and encodes again. If the load fails, the error is reported and empty
// bytes are returned, so the caller's comparison fails instead of dereferencing an empty optional.
Bytes RoundTrip(const Bytes& file) {
    const std::string json = DataFileToJsonText(DecodeDataFile(file));
    const DataJsonLoad load = DataFileFromJsonText(json);
    EXPECT_TRUE(load.records) << load.error;
    return load.records ? EncodeDataFile(*load.records) : Bytes{};
}

// Parses test input and reports any parse error. On failure it returns a default JsonValue, so a
// bad case fails its own expectations without stopping the test.
JsonValue Parsed(const std::string& text) {
    auto r = ParseJson(text);
    EXPECT_TRUE(r.value) << r.error;
    return r.value.value_or(JsonValue());
}

TEST(DataFileRecords, DecodeAndEncodeKeepEveryByte) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        const Bytes file = NoiseDataFile(seed);
        // Noise files set the reserved bytes too, so equality shows that the record layer keeps
        // every byte of the file.
        EXPECT_EQ(EncodeDataFile(DecodeDataFile(file)), file) << seed;
    }
}

TEST(DataJson, NewDataComesBackByteForByte) {
    for (int band = 0; band < 3; ++band) {
        const Bytes file = EncodeDataFile(NewDataRecords(band));
        // New data of each of the three band sets must survive the JSON trip unchanged.
        EXPECT_EQ(RoundTrip(file), file) << band;
    }
}

TEST(DataJson, AFileWithEveryByteSetComesBackByteForByte) {
    // Random bytes reach every field, reserved ones and the unused channel
    // records included, with texts that are control characters, GBK or no text.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        // The count grows with the seed: 25 for seed 1 up to 200 for seed 8. This covers files
        // with few records and files with nearly all of them, and every count stays within the 203
        // records a file holds.
        const Bytes file = NoiseDataFile(seed, static_cast<int>(seed * 25 % 204));
        EXPECT_EQ(RoundTrip(file), file) << seed;
    }
}

TEST(DataJson, KeysAreTheFieldNames) {
    DataFileRecords r = NewDataRecords(0);
    r.Records[3].Name = "AB";
    r.signalling.Option.KeyBeep = 1;
    const JsonValue doc = DataFileToJson(r);
    EXPECT_EQ(doc.find("Format")->asString(), "zephil data file");
    EXPECT_EQ(doc.find("BandIndex")->asInteger(), 0);
    EXPECT_EQ(doc.find("Model")->asString(), "ZEPHILP");
    // The five default channels are counted here. Together with the 198 unused records checked
    // below, they make up the 203 records of the file.
    EXPECT_EQ(doc.find("UFreDataCount")->asInteger(), 5);
    EXPECT_EQ(doc.find("Option")->find("KeyBeep")->asInteger(), 1);
    EXPECT_EQ(doc.find("Option")->find("QuickKey")->items().size(), 4u);
    EXPECT_EQ(doc.find("DTMF")->find("Codes")->items().size(), 16u);
    EXPECT_EQ(doc.find("Tone5")->find("List")->items().size(), 100u);
    EXPECT_EQ(doc.find("CommuBook")->find("Entries")->items().size(), 128u);
    EXPECT_EQ(doc.find("FMList")->items().size(), 100u);
    const auto& channels = doc.find("UFreData")->items();
    ASSERT_EQ(channels.size(), 5u);
    EXPECT_EQ(doc.find("UnusedChannelRecords")->items().size(), 198u);
    EXPECT_EQ(channels[3].find("ChannelNo")->asInteger(), 1);
    // Frequencies are written as their stored nine-digit text, not as numbers.
    EXPECT_EQ(channels[3].find("RxFreq")->asString(), "043550000");
    EXPECT_EQ(channels[3].find("Name")->asString(), "AB");  // the blank padding is left out
    EXPECT_EQ(channels[3].find("reserved")->items().size(), 50u);
}

TEST(DataJson, TextsTravelAsStringsOrHex) {
    struct Case {
        std::string bytes;  // 6 bytes of a name field
        std::string json;
    };
    const std::vector<Case> cases = {
        {"AB    ", R"("AB")"},
        {std::string("AB\0   ", 6), R"("AB\u0000")"},
        {"  AB  ", R"("  AB")"},
        {"\xD6\xD0\xCE\xC4  ", "\"中文\""},  // GBK
        {"\xFF\xFF\xFF\xFF\xFF\xFF", R"({"hex": "FF FF FF FF FF FF"})"},
        {"A\xFF\x20\x20\x20\x20", R"({"hex": "41 FF 20 20 20 20"})"},
    };
    for (const Case& c : cases) {
        const JsonValue v = TextToJson(c.bytes);
        std::string written = WriteJson(v);
        // WriteJson output is normalised for the comparison. The last character is dropped, line
        // breaks are removed, and indentation before a quote is taken out, so the hex object reads
        // on one line as in the cases.
        written.pop_back();
        written.erase(std::remove(written.begin(), written.end(), '\n'), written.end());
        // Only a double space followed by a quote is removed, and the loop stops at the first
        // double space that is not. Blanks inside a value such as "  AB" therefore stay: find
        // gives position 1, written[3] is 'A', and the loop ends.
        for (std::size_t p; (p = written.find("  ")) != std::string::npos && written[p + 2] == '"';)
            written.erase(p, 2);
        EXPECT_EQ(written, c.json) << HexOf(c.bytes);
        std::string back;
        // An empty message means success. The text read back has no trailing blanks, so it is
        // padded to the field's 6 bytes before comparing: "AB" becomes "AB    " and "AB\0" becomes
        // "AB\0   ".
        EXPECT_EQ(TextFromJson(v, 6, back), "");
        back.resize(6, ' ');
        EXPECT_EQ(back, c.bytes);
    }
    std::string bytes;
    // Seven bytes do not fit the six-byte field, so the text is refused. The hex text "4" below is
    // not whole bytes, and an integer is neither a string nor a hex object.
    EXPECT_NE(TextFromJson(JsonValue::String("ABCDEFG"), 6, bytes), "");
    EXPECT_NE(TextFromJson(JsonValue::String("\xF0\x9F\x98\x80"), 6, bytes), "");  // no GBK code
    EXPECT_NE(TextFromJson(Parsed(R"({"hex": "4"})"), 6, bytes), "");
    EXPECT_NE(TextFromJson(JsonValue::Integer(4), 6, bytes), "");
}

TEST(DataJson, MissingFieldsTakeTheirDefaults) {
    const DataJsonLoad load = DataFileFromJson(Parsed(R"({
        "BandIndex": 1,
        "Option": {"KeyBeep": 1},
        "UFreData": [{"ChannelNo": 7, "Present": 1, "RxFreq": "014550000"}]
    })"));
    // Only three fields are given. Every other field must come from the defaults, and the file
    // must still pass the buffer check.
    ASSERT_TRUE(load.records) << load.error;
    const DataFileRecords& r = *load.records;
    const DataFileRecords defaults = DefaultDataFileRecords();
    EXPECT_EQ(r.BandIndex, 1);
    EXPECT_EQ(r.signalling.Option.KeyBeep, 1);
    EXPECT_EQ(r.signalling.Option.QuickKey, defaults.signalling.Option.QuickKey);
    EXPECT_EQ(r.signalling.Tone2, defaults.signalling.Tone2);
    // With no UFreDataCount given, the count follows the length of UFreData.
    EXPECT_EQ(r.UFreDataCount, 1);
    FreData expected = DefaultChannelRecord(7);
    expected.Present = 1;
    expected.RxFreq = "014550000";
    // The channel record given is completed from DefaultChannelRecord of its own number, 7. Only
    // Present and RxFreq differ from that default.
    EXPECT_EQ(r.Records[0], expected);
    EXPECT_EQ(CheckDataFileBuffer(EncodeDataFile(r)), DataFileCheck::Ok);
}

TEST(DataJson, RefusesWhatIsNoDataFile) {
    struct Case {
        std::string json;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"[]", "not a JSON object"},
        {"{\"a\": ", "not valid JSON: line 1"},
        {R"({"Format": "something else"})", "Format:"},
        {R"({"FormatVersion": 2})", "FormatVersion:"},
        {R"({"KeyBeep": 1})", "KeyBeep: unknown field"},
        {R"({"Option": {"KeyBep": 1}})", "Option.KeyBep: unknown field"},
        {R"({"Option": {"KeyBeep": 40000}})", "Option.KeyBeep: a whole number from -32768 to 32767"},
        {R"({"Scan": {"ScanMode": -1}})", "Scan.ScanMode: a whole number from 0 to 255"},
        {R"({"Scan": {"ScanMode": 1.5}})", "Scan.ScanMode: a whole number"},
        {R"({"Option": {"QuickKey": [1, 2, 3]}})", "Option.QuickKey: a list of 4 entries"},
        {R"({"Option": []})", "Option: an object"},
        {R"({"BandIndex": 3})", "BandIndex 3 is not a band set"},
        {R"({"UFreData": [{"ChannelNo": 7}, {"ChannelNo": 7}]})",
         "UFreData[1].ChannelNo: channel 7 is given twice"},
        {R"({"UFreData": [{"ChannelNo": 0}]})", "UFreData[0].ChannelNo: 0 is not a channel number"},
        {R"({"UFreData": [{"ChannelNo": 7, "Name": "TOOLONG"}]})", "UFreData[0].Name: text of 7 bytes"},
        {R"({"UFreDataCount": 2, "UFreData": [{"ChannelNo": 7}]})", "UFreDataCount: 2 but UFreData holds 1"},
        {R"({"UFreData": {}})", "UFreData: a list of channel records"},
    };
    for (const Case& c : cases) {
        const DataJsonLoad load = DataFileFromJsonText(c.json);
        EXPECT_FALSE(load.records) << c.json;
        // Only part of the error is compared. That part names the field by its path, such as
        // Option.KeyBep or UFreData[1].ChannelNo.
        EXPECT_NE(load.error.find(c.error), std::string::npos) << c.json << " gave " << load.error;
    }
    // More than 203 records in all.
    std::string many = R"({"UnusedChannelRecords": [)";
    // Builds 204 empty records, one more than the 203 a file holds.
    for (int i = 0; i < 204; ++i) many += i ? ",{}" : "{}";
    many += "]}";
    EXPECT_NE(DataFileFromJsonText(many).error.find("more than 203"), std::string::npos);
}

}  // namespace
}  // namespace zephil::test

namespace zephil::test {
namespace {

TEST(DataJson, DamagedDocumentsAreRefusedOrReadNeverCrash) {
    // The document comes from a noise file of seed 3 with four channel records, so reserved and
    // text fields are all present to be damaged.
    const std::string json = DataFileToJsonText(DecodeDataFile(NoiseDataFile(3, 4)));
    std::uint32_t x = 99;
    int refused = 0;
    for (int i = 0; i < 100; ++i) {
        std::string damaged = json;
        for (int k = 0; k < 3; ++k) {
            // A linear congruential step from the fixed seed 99 gives the same damage on every
            // run. Three bytes are overwritten in each copy.
            x = x * 1103515245u + 12345u;
            // The position comes from the middle bits of x and the new byte value from its top
            // eight bits.
            const std::size_t at = (x >> 4) % damaged.size();
            damaged[at] = static_cast<char>(x >> 24);
        }
        const DataJsonLoad load = DataFileFromJsonText(damaged);
        if (!load.records) {
            ++refused;
            EXPECT_FALSE(load.error.empty());
        } else {
            // A damaged document that still loads must give records that encode to a file passing
            // the buffer check.
            EXPECT_EQ(CheckDataFileBuffer(EncodeDataFile(*load.records)), DataFileCheck::Ok);
        }
    }
    // At least one of the 100 copies must be refused, so the run does reach the refusal path.
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace zephil::test
