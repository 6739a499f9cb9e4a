// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>

#include "ExchangeFixtures.h"
#include "base/TextUtil.h"
#include "datafile/UndoHistory.h"
#include "exchange/ChannelCsv.h"
#include "exchange/ChannelValues.h"
#include "image/ChannelCodes.h"

namespace zephil::test {
namespace {

// A channel of the given number receiving on digits, otherwise defaults.
FreData Ch(int n, const char* rx) {
    // RxFreq holds nine digits in units of 10 Hz: "043501250" is 43,501,250 × 10 Hz = 435.012500
    // MHz. TxFreq "000000000" means no offset.
    FreData c = DefaultChannelRecord(n);
    c.Present = 1;
    c.RxFreq = rx;
    c.TxFreq = "000000000";
    return c;
}

// New data of band set 0 (UHF 430-440, VHF 144-148 MHz) with channels that
// use every column value.
DataFileRecords Sample() {
    // NewDataRecords(0) already holds memory channels 1 and 2; they are deleted so the sample's
    // own channels 1 and 2 take their places instead of colliding.
    DataFileRecords r = NewDataRecords(0);
    ChannelList list = ChannelListOf(r);
    DeleteChannel(list, 1);
    DeleteChannel(list, 2);
    std::vector<FreData> cs;
    FreData c = Ch(1, "043501250");
    c.Name = " ALPHA";
    cs.push_back(c);
    c = Ch(2, "014550000");  // -0.6, transmit CTCSS 88.5, 25 kHz, not scanned, low power
    // With ShiftDir 2 the offset is kept in TxFreq: "000060000" exports as Duplex "-" with Offset
    // 0.600000. Index 9 is 88.5, Bandwidth 2 is FM, StepIndex 2 is 6.25, ScanAdd 0 exports as Skip
    // "S", and TxPower 2 is Low.
    c.ShiftDir = 2, c.TxFreq = "000060000", c.TxToneType = 1, c.TxCTCSS = 9, c.Bandwidth = 2, c.ScanAdd = 0,
    c.TxPower = 2, c.StepIndex = 2;
    cs.push_back(c);
    c = Ch(3, "043600000");  // +2, TSQL 100.0, 20 kHz, middle power
    c.ShiftDir = 1, c.TxFreq = "000200000", c.TxToneType = c.RxToneType = 1, c.TxCTCSS = c.RxCTCSS = 13,
    c.Bandwidth = 1, c.TxPower = 1, c.StepIndex = 4;
    cs.push_back(c);
    c = Ch(4, "043900000");  // split to VHF, DCS 023 normal / inverted
    // Adding 512 to a DCS index marks inverted polarity. Transmit 19 with receive 19+512 exports
    // as code 023 with DtcsPolarity "NR" (transmit letter first). ShiftDir 3 stores the absolute
    // transmit frequency.
    c.ShiftDir = 3, c.TxFreq = "014500000", c.TxToneType = c.RxToneType = 2, c.TxDCS = 19, c.RxDCS = 19 + 512;
    cs.push_back(c);
    c = Ch(5, "014600000");  // transmit inhibited, with an offset stored; Tone->DTCS
    // TxInhibit makes Duplex "off" with Offset 0.000000, even though an offset stays stored in
    // TxFreq.
    c.TxInhibit = 1, c.ShiftDir = 1, c.TxFreq = "000060000", c.TxToneType = 1, c.TxCTCSS = 1,
    c.RxToneType = 2, c.RxDCS = 492 + 512;
    cs.push_back(c);
    c = Ch(6, "043700000");  // user CTCSS on transmit
    // Index 51 stands for the user tone, whose UserCTCSS holds tenths of Hz: 2511 exports as
    // 251.1.
    c.TxToneType = 1, c.TxCTCSS = 51, c.UserCTCSS = 2511;
    cs.push_back(c);
    c = Ch(7, "043710000");  // DTCS->Tone
    c.TxToneType = 2, c.TxDCS = 38, c.RxToneType = 1, c.RxCTCSS = 20;
    cs.push_back(c);
    c = Ch(8, "043720000");  // ->Tone
    c.RxToneType = 1, c.RxCTCSS = 30;
    cs.push_back(c);
    c = Ch(9, "043730000");  // ->DTCS
    c.RxToneType = 2, c.RxDCS = 100;
    cs.push_back(c);
    c = Ch(10, "043740000");  // DTCS->
    c.TxToneType = 2, c.TxDCS = 101 + 512;
    cs.push_back(c);
    c = Ch(11, "043750000");  // DTCS->DTCS, different codes
    c.TxToneType = c.RxToneType = 2, c.TxDCS = 19, c.RxDCS = 20;
    cs.push_back(c);
    c = Ch(12, "043760000");  // Tone->Tone, different tones
    c.TxToneType = c.RxToneType = 1, c.TxCTCSS = 3, c.RxCTCSS = 4;
    cs.push_back(c);
    // A four-digit text exports as 437.000000. The name "X" followed by a NUL exports as just "X".
    c = Ch(200, "0437");  // a short digit text and the user tone both ways
    c.TxToneType = c.RxToneType = 1, c.TxCTCSS = c.RxCTCSS = 51, c.UserCTCSS = 600,
    c.Name = std::string("X\0", 2);
    cs.push_back(c);
    for (const FreData& f : cs) AddChannel(list, f);
    SetChannelList(r, list);
    return r;
}

// Splits on newlines and drops a trailing carriage return, so CRLF and LF text compare the same.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

TEST(ChannelCsv, ExportsTheMemoryChannelsInOrder) {
    // Rows come out in location order. Unused tone columns are still filled (88.5, 023,
    // Tone->Tone), as channel 1's row shows.
    const CsvExport e = ExportChannelCsv(Sample());
    EXPECT_TRUE(e.warnings.empty());
    const auto lines = Lines(e.text);
    ASSERT_EQ(lines.size(), 14u);  // header + 13 memory channels; VFO1, VFO2 and TRF are left out
    EXPECT_EQ(lines[0], ChannelCsvHeader());
    const std::vector<std::string> expected = {
        "1, ALPHA,435.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,",
        "2,,145.500000,-,0.600000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,S,Low,,,,,",
        "3,,436.000000,+,2.000000,TSQL,100.0,100.0,023,NN,023,Tone->Tone,FM,12.50,,Middle,,,,,",
        "4,,439.000000,split,145.000000,DTCS,88.5,88.5,023,NR,023,Tone->Tone,NFM,5.00,,High,,,,,",
        "5,,146.000000,off,0.000000,Cross,67.0,88.5,023,NR,754,Tone->DTCS,NFM,5.00,,High,,,,,",
        "6,,437.000000,,0.000000,Tone,251.1,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,",
        "7,,437.100000,,0.000000,Cross,88.5,127.3,046,NN,023,DTCS->Tone,NFM,5.00,,High,,,,,",
        "8,,437.200000,,0.000000,Cross,88.5,167.9,023,NN,023,->Tone,NFM,5.00,,High,,,,,",
        "9,,437.300000,,0.000000,Cross,88.5,88.5,023,NN,144,->DTCS,NFM,5.00,,High,,,,,",
        "10,,437.400000,,0.000000,Cross,88.5,88.5,145,RN,023,DTCS->,NFM,5.00,,High,,,,,",
        "11,,437.500000,,0.000000,Cross,88.5,88.5,023,NN,024,DTCS->DTCS,NFM,5.00,,High,,,,,",
        "12,,437.600000,,0.000000,Cross,71.9,74.4,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,",
        "200,X,437.000000,,0.000000,TSQL,60.0,60.0,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i + 1], expected[i]);
}

TEST(ChannelCsv, ExportThenImportIntoTheSameFileChangesNoByte) {
    const DataFileRecords r = Sample();
    // The exported text is read back into the file it came from; byte equality of the encoded
    // results shows no field drifted through the round trip.
    const CsvImport back = ImportChannelCsv(ExportChannelCsv(r).text, r);
    ASSERT_TRUE(back.records) << back.error;
    EXPECT_EQ(back.channels, 13);
    EXPECT_EQ(EncodeDataFile(*back.records), EncodeDataFile(r));
}

TEST(ChannelCsv, ImportBuildsChannelsFromTheColumns) {
    const DataFileRecords target = NewDataRecords(0);
    // The text starts with a UTF-8 byte order mark, uses CRLF and has a blank line, and row 5's
    // quoted Comment holds a comma. All three must be read without a refusal.
    const std::string csv =
        "\xEF\xBB\xBFLocation,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,"
        "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
        "5,\"rpt-1\",145.6,-,0.6,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,12.5,S,low,\"a, b\",,,,\r\n"
        "\r\n"
        "17,,438.5,split,144.5,Cross,100.0,88.5,023,RN,754,DTCS->Tone,NFM,5,,Middle,,,,,\r\n"
        "3,,430.025,,0,TSQL,200.0,123.4,023,NN,023,,FM,2.5,,High,,,,,\r\n";
    // Replace drops memory channels the file does not list. Special channels stay, and the new
    // ones follow them in ascending order, whatever their order in the file.
    const CsvImport im = ImportChannelCsv(csv, target, CsvImportMode::Replace);
    ASSERT_TRUE(im.records) << im.error;
    const ChannelList list = ChannelListOf(*im.records);
    // VFO1, VFO2 and TRF stay; channels 1 and 2 of the target are not listed and go.
    ASSERT_EQ(list.UFreDataCount, 6);
    EXPECT_EQ(list.UFreData[0].ChannelNo, kChannelVFO1);
    EXPECT_EQ(list.UFreData[2].ChannelNo, kChannelTRF);
    EXPECT_EQ(list.UFreData[3].ChannelNo, 3);  // new channels behind, ascending
    EXPECT_EQ(list.UFreData[4].ChannelNo, 5);
    EXPECT_EQ(list.UFreData[5].ChannelNo, 17);

    const FreData& c5 = list.UFreData[4];
    EXPECT_EQ(c5.Present, 1);
    // Names are upper-cased and padded with spaces to six characters.
    EXPECT_EQ(c5.Name.str(), "RPT-1 ");
    // 145.6 MHz is stored as nine digits of 10 Hz units.
    EXPECT_EQ(c5.RxFreq.str(), "014560000");
    EXPECT_EQ(c5.ShiftDir, 2);
    EXPECT_EQ(c5.TxFreq.str(), "000060000");
    EXPECT_EQ(c5.TxToneType, 1);
    EXPECT_EQ(c5.TxCTCSS, 9);
    EXPECT_EQ(c5.RxToneType, 0);
    EXPECT_EQ(c5.Bandwidth, 2);
    EXPECT_EQ(c5.StepIndex, 4);
    EXPECT_EQ(c5.ScanAdd, 0);
    EXPECT_EQ(c5.TxPower, 2);

    const FreData& c17 = list.UFreData[5];
    // Split keeps 144.5 MHz as an absolute TxFreq. For DTCS->Tone with polarity "RN", the transmit
    // code 023 is stored inverted (19+512) and the receive tone comes from cToneFreq 88.5 (index
    // 9).
    EXPECT_EQ(c17.ShiftDir, 3);
    EXPECT_EQ(c17.TxFreq.str(), "014450000");
    EXPECT_EQ(c17.TxToneType, 2);
    EXPECT_EQ(c17.TxDCS, 19 + 512);
    EXPECT_EQ(c17.RxToneType, 1);
    EXPECT_EQ(c17.RxCTCSS, 9);
    EXPECT_EQ(c17.Bandwidth, 0);
    EXPECT_EQ(c17.StepIndex, 1);
    EXPECT_EQ(c17.TxPower, 1);

    const FreData& c3 = list.UFreData[3];  // TSQL takes cToneFreq; 123.4 is the user value
    EXPECT_EQ(c3.RxFreq.str(), "043002500");
    EXPECT_EQ(c3.TxToneType, 1);
    EXPECT_EQ(c3.RxToneType, 1);
    EXPECT_EQ(c3.TxCTCSS, 51);
    EXPECT_EQ(c3.RxCTCSS, 51);
    EXPECT_EQ(c3.UserCTCSS, 1234);
    EXPECT_EQ(c3.StepIndex, 0);
}

// Older exports lack RxDtcsCode, CrossMode and Power, and their columns may come in any order.
TEST(ChannelCsv, OlderExportsInAnyColumnOrderAreRead) {
    // No RxDtcsCode (the receive code is DtcsCode), no CrossMode (Tone->Tone), no Power.
    const DataFileRecords target = NewDataRecords(0);
    const std::string csv =
        "Frequency,Location,Tone,DtcsCode,DtcsPolarity,rToneFreq,cToneFreq,Name\n"
        "145.000000,1,DTCS,754,RR,88.5,88.5,ONE\n"
        "435.000000,2,Cross,023,NN,67.0,69.3,TWO\n";
    const CsvImport im = ImportChannelCsv(csv, target);
    ASSERT_TRUE(im.records) << im.error;
    const ChannelList list = ChannelListOf(*im.records);
    const FreData& c1 = list.UFreData[static_cast<std::size_t>(FindChannelIndex(list, 1))];
    // With no RxDtcsCode, DtcsCode 754 serves both ways, and "RR" inverts both (492+512).
    EXPECT_EQ(c1.TxDCS, 492 + 512);
    EXPECT_EQ(c1.RxDCS, 492 + 512);
    EXPECT_EQ(c1.TxPower, 0);  // kept from the target's channel 1
    const FreData& c2 = list.UFreData[static_cast<std::size_t>(FindChannelIndex(list, 2))];
    // With no CrossMode, Cross reads as Tone->Tone: transmit 67.0 becomes index 1 and receive 69.3
    // becomes index 2.
    EXPECT_EQ(c2.TxCTCSS, 1);
    EXPECT_EQ(c2.RxCTCSS, 2);
    EXPECT_EQ(c2.Name.str(), "TWO   ");
}

TEST(ChannelCsv, MergeKeepsTheChannelsTheFileDoesNotListReplaceRemovesThem) {
    // The target holds VFO1, VFO2, TRF and the memory channels 1 and 2.
    const DataFileRecords target = NewDataRecords(0);
    struct Case {
        std::string csv;
        CsvImportMode mode;
        int count, added, replaced, removed;
    };
    // The counts start from 5 entries: 3 special channels plus memory channels 1 and 2. Merging
    // row 9 adds one, making 6. Replacing with rows 9 and 1 replaces 1, adds 9 and removes 2,
    // leaving 5. Replacing with no rows removes both memory channels, leaving 3.
    const std::vector<Case> cases = {
        {"Location,Frequency\n9,436.0\n", CsvImportMode::Merge, 6, 1, 0, 0},
        {"Location,Frequency\n9,436.0\n1,435.0\n", CsvImportMode::Merge, 6, 1, 1, 0},
        {"Location,Frequency\n", CsvImportMode::Merge, 5, 0, 0, 0},
        {"Location,Frequency\n9,436.0\n1,435.0\n", CsvImportMode::Replace, 5, 1, 1, 1},
        {"Location,Frequency\n", CsvImportMode::Replace, 3, 0, 0, 2},
    };
    for (const Case& c : cases) {
        const CsvImport im = ImportChannelCsv(c.csv, target, c.mode);
        ASSERT_TRUE(im.records) << im.error;
        const ChannelList list = ChannelListOf(*im.records);
        EXPECT_EQ(list.UFreDataCount, c.count) << c.csv;
        EXPECT_EQ(std::vector<int>({im.added, im.replaced, im.removed}),
                  std::vector<int>({c.added, c.replaced, c.removed}))
            << c.csv;
        EXPECT_TRUE(ChannelExists(list, kChannelTRF));
        EXPECT_EQ(ChannelExists(list, 2), c.mode == CsvImportMode::Merge) << c.csv;
    }
}

TEST(ChannelCsv, ABadLineRefusesTheWholeFile) {
    const std::string header = ChannelCsvHeader() + "\n";
    const std::string good = "1,,435.000000,,0.000000,,88.5,88.5,023,NN,023,,NFM,5.00,,High,,,,,\n";
    struct Case {
        std::string rows;
        std::string error;
    };
    const std::vector<Case> cases = {
        {good + "2,,435.0x,,0,,88.5,88.5,023,NN,023,,NFM,5.00,,High,,,,,\n",
         "line 3: bad frequency \"435.0x\""},
        {good + "2,,435.0000001,,0,,,,,,,,,,,,,,,,\n", "line 3: bad frequency"},
        {good + "2,,435.000005,,0,,,,,,,,,,,,,,,,\n", "line 3: bad frequency"},  // not on 10 Hz
        {good + good + "\n", "line 3: Location 1 used twice (first on line 2)"},
        {"2,,300.000000,,0,,,,,,,,,,,,,,,,\n",
         "line 2: frequency 300.000000 MHz is out of band (UHF 430-440 MHz, VHF 144-148 MHz)"},
        {good + "\n\n2,,435.000000,,0,Tone,40.0,,,,,,,,,,,,,,\n",
         "line 5: unknown tone \"40.0\" in rToneFreq"},
        {"2,,435.000000,,0,TSQL,88.5,300.0,,,,,,,,,,,,,\n", "line 2: unknown tone \"300.0\" in cToneFreq"},
        {"2,,435.000000,,0,DTCS,,,8,,,,,,,,,,,,\n", "line 2: unknown DCS code \"8\" in DtcsCode"},
        {"2,,435.000000,,0,DTCS,,,023,XN,,,,,,,,,,,\n", "line 2: bad DtcsPolarity"},
        {"2,,435.000000,,0,Cross,,,023,NN,023,Up->Down,,,,,,,,,\n", "line 2: unknown CrossMode \"Up->Down\""},
        {"2,,435.000000,,0,TSQL-X,,,,,,,,,,,,,,,\n", "line 2: unknown Tone \"TSQL-X\""},
        {"2,,435.000000,x,0,,,,,,,,,,,,,,,,\n", "line 2: unknown Duplex \"x\""},
        {"2,,435.000000,+,6.000000,,,,,,,,,,,,,,,,\n",
         "line 2: transmit frequency 441.000000 MHz is out of band"},
        {"2,,435.000000,+,abc,,,,,,,,,,,,,,,,\n", "line 2: bad offset \"abc\""},
        {"2,,435.000000,-,81.000000,,,,,,,,,,,,,,,,\n", "line 2: offset 81.000000 MHz is above 80 MHz"},
        {"2,,435.000000,split,300.0,,,,,,,,,,,,,,,,\n",
         "line 2: transmit frequency 300.000000 MHz is out of band"},
        {"2,,435.000000,,0,Cross,66.0,250.0,,,,Tone->Tone,,,,,,,,,\n",
         "line 2: two different user CTCSS tones"},
        {"0,,435.000000,,0,,,,,,,,,,,,,,,,\n", "line 2: bad Location \"0\" (1..200 expected)"},
        {"201,,435.000000,,0,,,,,,,,,,,,,,,,\n", "line 2: bad Location \"201\""},
        {"x,,435.000000,,0,,,,,,,,,,,,,,,,\n", "line 2: bad Location \"x\""},
        {"2,,435.000000,,0,,,,,,,,WFM,,,,,,,,\n", "line 2: unknown Mode \"WFM\""},
        {"2,,435.000000,,0,,,,,,,,,7.00,,,,,,,\n", "line 2: unknown TStep \"7.00\""},
        {"2,,435.000000,,0,,,,,,,,,,P,,,,,,\n", "line 2: unknown Skip \"P\""},
        {"2,,435.000000,,0,,,,,,,,,,,5.0X,,,,,\n", "line 2: unknown Power \"5.0X\""},
        {"2,,435.000000,,0,,,,,,,,AM,,,,,,,,\n", "line 2: unknown Mode \"AM\""},
        {"2,,435,5,,0,,,,,,,,,,,,,,,,\n",
         "line 2: unknown Duplex \"5\" (22 fields, the header has 21: an unquoted decimal comma?"},
        {"2,\"AB,435.000000\n", "line 2: a quoted field does not end"},
        // A huge cell is cut in the message; control characters show escaped.
        {"2,,435.0" + std::string(100000, '7') + ",,0,,,,,,,,,,,,,,,,\n",
         "line 2: bad frequency \"435.0" + std::string(35, '7') + "...\"\n"},
        {"2,,435.000000,,0,,,,,,,,\x1b[2J,,,,,,,,\n", "line 2: unknown Mode \"\\u001B[2J\" (NFM"},
    };
    const DataFileRecords target = NewDataRecords(0);
    for (const Case& c : cases) {
        const CsvImport im = ImportChannelCsv(header + c.rows, target);
        EXPECT_FALSE(im.records) << c.rows;
        EXPECT_NE((im.error + "\n").find(c.error), std::string::npos)
            << c.rows.substr(0, 80) << " gave " << im.error;
    }
    // These three are refusals of the header itself: no Location column, a column given twice, or
    // empty text.
    EXPECT_NE(ImportChannelCsv("Name,Frequency\n", target).error.find("line 1: no column Location"),
              std::string::npos);
    EXPECT_NE(
        ImportChannelCsv("Location,Name,Frequency,Name\n", target).error.find("column Name given twice"),
        std::string::npos);
    EXPECT_NE(ImportChannelCsv("", target).error.find("no header"), std::string::npos);
}

// Rows imported from the row text given, into new data of band set 0.
FreData ImportedRow(const std::string& header, const std::string& row, CsvImport* out = nullptr) {
    // Every row passed in uses Location 5, so channel 5 is the one returned. A failed import
    // returns a default channel before the index lookup is reached.
    const CsvImport im = ImportChannelCsv(header + "\n" + row + "\n", NewDataRecords(0));
    if (out) *out = im;
    EXPECT_TRUE(im.records) << row << " gave " << im.error;
    if (!im.records) return {};
    const ChannelList list = ChannelListOf(*im.records);
    return list.UFreData[static_cast<std::size_t>(FindChannelIndex(list, 5))];
}

TEST(ChannelCsv, PowerInWattsAndTheUsualSpellingsOfTheLevels) {
    // A number is read as watts: 3.6 W and above is High (0), 1.5 to 3.4 W is Middle (1), and 1.0
    // W and below is Low (2). A bare "1" is taken as 1 W, giving Low, not the level index 1. Words
    // are matched without regard to case.
    const std::vector<std::pair<std::string, int>> cases = {
        {"5.0W", 0}, {"50W", 0},  {"4 w", 0},  {"3.6W", 0},   {"2.0W", 1}, {"3.4W", 1},
        {"1.5w", 1}, {"1.0W", 2}, {"0.5W", 2}, {"0.1W", 2},   {"1", 2},    {"Hi", 0},
        {"HIGH", 0}, {"med", 1},  {"Mid", 1},  {"MIDDLE", 1}, {"lo", 2},   {"LOW", 2},
    };
    for (const auto& [power, level] : cases)
        EXPECT_EQ(ImportedRow("Location,Frequency,Power", "5,435.0," + power).TxPower, level) << power;
}

TEST(ChannelCsv, NamesAreMadeShowableWithAWarning) {
    struct Case {
        std::string cell, stored;
        bool warned;
    };
    // Letters are upper-cased. Characters the name cannot show are dropped ("." and "!", or é),
    // the result is cut to six characters, and it is padded with spaces. Only upper-casing comes
    // without a warning.
    const std::vector<Case> cases = {
        {"rpt-1", "RPT-1 ", false},   {"ABCDEFGH", "ABCDEF", true},
        {"Db0.XyZ!", "DB0XYZ", true}, {"\"Caf\xC3\xA9 2\"", "CAF 2 ", true},
        {"ABCDE FG", "ABCDE ", true}, {"A.B", "AB    ", true},
    };
    for (const Case& c : cases) {
        CsvImport im;
        EXPECT_EQ(ImportedRow("Location,Frequency,Name", "5,435.0," + c.cell, &im).Name.str(), c.stored)
            << c.cell;
        EXPECT_EQ(im.warnings.size(), c.warned ? 1u : 0u) << c.cell;
        if (c.warned) {
            EXPECT_EQ(im.warnings[0].line, 2);
        }
    }
}

TEST(ChannelCsv, OtherCommonToneAndModeSpellings) {
    const std::string header =
        "Location,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,CrossMode,Mode";
    struct Case {
        std::string row;
        int tx, rx, bandwidth;
    };
    // Tone words, polarity, CrossMode and Mode are read without regard to case. The "-R" spellings
    // give the same types as TSQL and DTCS here, and "Tone->" transmits a tone with no receive
    // tone.
    const std::vector<Case> cases = {
        {"5,435.0,tone,88.5,88.5,023,nn,,nfm", 1, 0, 0},
        {"5,435.0,TSQL-R,88.5,88.5,023,NN,,fm", 1, 1, 2},
        {"5,435.0,dtcs-r,88.5,88.5,023,NN,,NFM", 2, 2, 0},
        {"5,435.0,cross,88.5,88.5,023,NN,Tone->,NFM", 1, 0, 0},
        {"5,435.0,Cross,88.5,88.5,023,NN,dtcs->tone,NFM", 2, 1, 0},
    };
    for (const Case& c : cases) {
        const FreData f = ImportedRow(header, c.row);
        EXPECT_EQ(std::vector<int>({f.TxToneType, f.RxToneType, f.Bandwidth}),
                  std::vector<int>({c.tx, c.rx, c.bandwidth}))
            << c.row;
    }
}

TEST(ChannelCsv, SeparatorsEncodingsCommentsAndEmptyRows) {
    // Builds UTF-16 text from ASCII by pairing each byte with a zero byte, in either order, with
    // an optional byte order mark. The little-endian case without a mark must still be detected.
    const auto utf16 = [](const std::string& ascii, bool little, bool bom) {
        std::string out = bom ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
        for (const char c : ascii) out += little ? std::string{c, '\0'} : std::string{'\0', c};
        return out;
    };
    const std::string plain = "Location,Frequency,Name\r\n5,435.5,FIVE\r\n";
    // Semicolon and tab separators, '#' comment lines, and rows of bare separators or no text are
    // all accepted, and must give the same channel 5 as the plain file.
    const std::vector<std::string> cases = {
        plain,
        "# exported by hand\r\nLocation;Frequency;Name\r\n;;\r\n5;435.5;FIVE\r\n# the end\r\n",
        "Location\tFrequency\tName\n\t\t\n\n5\t435.5\tFIVE\n",
        "Location;Frequency;Name\n5;\"435.5\";\"FIVE\"\n",
        utf16(plain, true, true),
        utf16(plain, false, true),
        utf16(plain, true, false),
        "\xEF\xBB\xBF" + plain,
    };
    for (const std::string& csv : cases) {
        const CsvImport im = ImportChannelCsv(csv, NewDataRecords(0));
        ASSERT_TRUE(im.records) << csv << " gave " << im.error;
        const ChannelList list = ChannelListOf(*im.records);
        const int at = FindChannelIndex(list, 5);
        ASSERT_GE(at, 0) << csv;
        EXPECT_EQ(list.UFreData[static_cast<std::size_t>(at)].RxFreq.str(), "043550000") << csv;
        EXPECT_EQ(list.UFreData[static_cast<std::size_t>(at)].Name.str(), "FIVE  ") << csv;
    }
    // In a semicolon file the comma stays in the field and the message names it.
    const CsvImport comma = ImportChannelCsv("Location;Frequency\n5;435,5\n", NewDataRecords(0));
    EXPECT_EQ(comma.error, "line 2: bad frequency \"435,5\" (a decimal comma: write a point)");
}

TEST(ChannelCsv, EveryRefusedRowIsListedAndSkipInvalidImportsTheRest) {
    const std::string csv =
        "Location,Frequency,Mode\n"
        "1,435.0,FM\n"
        "0,435.0,FM\n"   // line 3
        "2,300.0,FM\n"   // line 4
        "3,435.0,DMR\n"  // line 5
        "1,436.0,FM\n"   // line 6
        "4,436.0,FM\n";
    CsvImportOptions options;
    CsvImport im = ImportChannelCsv(csv, NewDataRecords(0), options);
    EXPECT_FALSE(im.records);
    std::vector<int> lines;
    for (const CsvProblem& p : im.refused) lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(im.error, "line 3: bad Location \"0\" (1..200 expected)");

    options.skipInvalid = true;
    // With skipInvalid, the same refusals are listed, and the two good rows, 1 and 4, are
    // imported.
    im = ImportChannelCsv(csv, NewDataRecords(0), options);
    ASSERT_TRUE(im.records);
    EXPECT_EQ(im.refused.size(), 4u);
    EXPECT_EQ(im.channels, 2);
    const ChannelList list = ChannelListOf(*im.records);
    EXPECT_EQ(list.UFreData[static_cast<std::size_t>(FindChannelIndex(list, 1))].RxFreq.str(), "043500000");
    EXPECT_TRUE(ChannelExists(list, 4));
    EXPECT_FALSE(ChannelExists(list, 3));
}

TEST(ChannelCsv, RenumberPlacesRowsAtFreeLocationsInFileOrder) {
    // The target holds memory channels 1 and 2.
    const std::string csv = "Location,Frequency\n0,435.1\n0,435.2\n250,435.3\n7,435.4\n";
    struct Case {
        CsvImportMode mode;
        int start;
        std::vector<int> locations;
    };
    const std::vector<Case> cases = {
        {CsvImportMode::Merge, 1, {3, 4, 5, 6}},
        {CsvImportMode::Replace, 1, {1, 2, 3, 4}},
        {CsvImportMode::Merge, 2, {3, 4, 5, 6}},
        {CsvImportMode::Replace, 198, {198, 199, 200}},  // the fourth row finds no place
    };
    for (const Case& c : cases) {
        CsvImportOptions options;
        options.mode = c.mode, options.renumber = true, options.start = c.start, options.skipInvalid = true;
        const CsvImport im = ImportChannelCsv(csv, NewDataRecords(0), options);
        ASSERT_TRUE(im.records) << im.error;
        const ChannelList list = ChannelListOf(*im.records);
        for (std::size_t k = 0; k < c.locations.size(); ++k) {
            const int at = FindChannelIndex(list, c.locations[k]);
            ASSERT_GE(at, 0) << c.start << " " << k;
            // 435.1 MHz is 43,510,000 in 10 Hz units, and each following row is 0.1 MHz (10,000
            // units) higher.
            EXPECT_EQ(FreqUnitsOf(list.UFreData[static_cast<std::size_t>(at)].RxFreq.str()),
                      43510000 + 10000 * static_cast<int>(k));
        }
        EXPECT_EQ(im.refused.size(), 4 - c.locations.size());
        if (!im.refused.empty()) {
            EXPECT_EQ(im.refused[0].Text(), "line 5: no free memory location left");
        }
    }
}

TEST(ChannelCsv, IdleToneColumnsOfOtherToolsReadBackAsUnused) {
    // 88.5, 023 and Tone->Tone in columns the row's tone mode does not use.
    const DataFileRecords r = Sample();
    const std::string csv =
        ChannelCsvHeader() +
        "\n1, ALPHA,435.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,\n";
    const CsvImport im = ImportChannelCsv(csv, r);
    ASSERT_TRUE(im.records) << im.error;
    EXPECT_EQ(EncodeDataFile(*im.records), EncodeDataFile(r));
}

TEST(ChannelCsv, BandChecksFollowTheTargetFile) {
    // 445.5 MHz, the middle of band set 1's UHF band, lies outside band set 0.
    const std::string csv = "Location,Frequency\n1,445.500000\n";
    // The band limits come from the target's band set, so the same row is refused in band set 0
    // and accepted in band set 1.
    EXPECT_FALSE(ImportChannelCsv(csv, NewDataRecords(0)).records);
    EXPECT_TRUE(ImportChannelCsv(csv, NewDataRecords(1)).records);
}

TEST(ChannelCsv, AChannelNoRowCouldBuildSurvivesARoundTripIntoItsFile) {
    // Channels read from a radio: out of band set 0, or with stored digits
    // that are not a frequency. Each row imports back only as the channel the
    // target holds at its location.
    struct Case {
        const char* what;
        FreData channel;
        const char* cells;  // Frequency, Duplex and Offset as exported
    };
    FreData outOfBand = Ch(7, "015000000");
    outOfBand.TxToneType = 1, outOfBand.TxCTCSS = 9;
    FreData badRx = Ch(7, "04A501250");
    FreData badTx = Ch(7, "043500000");
    badTx.ShiftDir = 3, badTx.TxFreq = "1234X";
    const std::vector<Case> cases = {
        {"out of band", outOfBand, "150.000000,,0.000000"},
        {"receive not a number", badRx, "04A501250,,0.000000"},
        {"transmit not a number", badTx, "435.000000,split,1234X"},
    };
    for (const Case& c : cases) {
        DataFileRecords r = NewDataRecords(0);
        ChannelList list = ChannelListOf(r);
        AddChannel(list, c.channel);
        SetChannelList(r, list);
        // A channel the CSV could not build still exports, with its stored digits as they are
        // ("04A501250", "1234X"). It imports only as an unchanged copy of the channel the target
        // already holds at that location.
        const CsvExport e = ExportChannelCsv(r);
        const std::string prefix = std::string("7,,") + c.cells + ",";
        EXPECT_TRUE(e.text.find("\r\n" + prefix) != std::string::npos) << c.what << "\n" << e.text;
        const CsvImport back = ImportChannelCsv(e.text, r);
        ASSERT_TRUE(back.records) << c.what << ": " << back.error;
        EXPECT_EQ(EncodeDataFile(*back.records), EncodeDataFile(r)) << c.what;
        // The same row is no channel for a file that does not hold it, and a
        // changed row is checked as any other.
        EXPECT_FALSE(ImportChannelCsv(e.text, NewDataRecords(0)).records) << c.what;
        std::string renamed = e.text;
        // Replaces the five characters "\r\n7,," to put a name into channel 7's row, so the row no
        // longer matches the target's channel and is checked in full.
        renamed.replace(renamed.find("\r\n7,,"), 5, "\r\n7,NEW,");
        EXPECT_FALSE(ImportChannelCsv(renamed, r).records) << c.what;
    }
}

TEST(ChannelCsv, QuotedFieldsAndLineNumbers) {
    std::vector<CsvRow> rows;
    int bad = 0;
    ASSERT_TRUE(ParseCsv("a,\"b,c\",\"d\"\"e\"\r\n\r\n\"multi\nline\",x\ny", rows, bad));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"a", "b,c", "d\"e"}));
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"multi\nline", "x"}));
    EXPECT_EQ(rows[2].line, 5);
    // CsvField quotes a field only when it holds a separator or a quote, and doubles any quotes
    // inside.
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("plain"), "plain");
}

}  // namespace
}  // namespace zephil::test

namespace zephil::test {
namespace {

TEST(ChannelCsv, DamagedFilesAreRefusedOrReadNeverCrash) {
    const DataFileRecords r = Sample();
    const std::string csv = ExportChannelCsv(r).text;
    // A fixed-seed linear congruential generator makes the same 300 damaged copies on every run.
    // Each copy gets two bytes overwritten: the position comes from the bits above bit 4 and the
    // value from the top byte.
    std::uint32_t x = 7;
    for (int i = 0; i < 300; ++i) {
        std::string damaged = csv;
        for (int k = 0; k < 2; ++k) {
            x = x * 1103515245u + 12345u;
            damaged[(x >> 4) % damaged.size()] = static_cast<char>(x >> 24);
        }
        const CsvImport im = ImportChannelCsv(damaged, r);
        // Each accepted import must encode to a buffer CheckDataFileBuffer accepts, and each
        // refusal must name a line above 0.
        if (im.records) {
            EXPECT_EQ(CheckDataFileBuffer(EncodeDataFile(*im.records)), DataFileCheck::Ok);
        } else {
            EXPECT_GT(im.line, 0) << im.error;
        }
    }
}

}  // namespace
}  // namespace zephil::test

namespace zephil::test {
namespace {

TEST(ChannelCsv, EveryRowHasItsFateAndRefusalsGroupByKind) {
    // The target holds memory channels 1..5 (new data).
    const DataFileRecords target = NewDataRecords(0);
    const std::string exported = ExportChannelCsv(target).text;
    // Cuts channel 2's row out of the export and splits it at every comma; cells 0, 1, 2 and 12
    // are Location, Name, Frequency and Mode.
    std::string channel2 = exported.substr(exported.find("\r\n2,") + 2);
    channel2 = channel2.substr(0, channel2.find("\r\n"));
    std::vector<std::string> cells;
    for (std::size_t at = 0;;) {
        const std::size_t comma = channel2.find(',', at);
        cells.push_back(channel2.substr(at, comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    const std::string csv = "Location,Name,Frequency,Mode\r\n" + cells[0] + "," + cells[1] + "," + cells[2] +
                            "," + cells[12] +
                            "\r\n"                 // line 2: as exported
                            "1,NEW,439.9875,\r\n"  // line 3
                            "9,,438.5\r\n"         // line 4
                            "0,,438.5\r\n"         // line 5
                            "9,,438.6\r\n"         // line 6
                            "10,,600\r\n"          // line 7
                            "11,,700\r\n"          // line 8
                            "12,,800\r\n"          // line 9
                            "13,,900\r\n";         // line 10
    CsvImportOptions options;
    options.skipInvalid = true;
    const CsvImport im = ImportChannelCsv(csv, target, options);
    ASSERT_EQ(im.rows.size(), 9u);
    std::string fates;
    // Each fate becomes the letter at its value in "ARUX"; six rows get the letter of the Refused
    // fate.
    for (const CsvRowFate& r : im.rows) fates += "ARUX"[static_cast<int>(r.fate)];
    EXPECT_EQ(fates, "URAXXXXXX");
    EXPECT_EQ(im.rows[1].location, 1);
    EXPECT_EQ(im.rows[1].changes, (std::vector<std::string>{"Name", "Frequency"}));
    EXPECT_EQ(im.rows[2].name, "");
    EXPECT_EQ(im.rows[2].frequency, "438.5");
    EXPECT_EQ(im.rows[3].problem.kind, CsvRefusal::BadLocation);
    EXPECT_EQ(im.rows[4].problem.kind, CsvRefusal::LocationTwice);
    EXPECT_EQ(im.Count(CsvFate::Refused), 6);

    // Refusals are grouped by kind in order of first appearance. The out-of-band group counts 4
    // rows but lists only its first three lines.
    const auto groups = GroupRefusals(im.refused);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].kind, CsvRefusal::BadLocation);
    EXPECT_EQ(groups[2].kind, CsvRefusal::FrequencyOutOfBand);
    EXPECT_EQ(groups[2].count, 4);
    EXPECT_EQ(groups[2].firstLines, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(CsvRefusalText(groups[2].kind), "frequency out of band");
    // Not every refusal is one of Location: renumbering would not place them all.
    EXPECT_FALSE(im.renumberPlacesAll);
}

TEST(ChannelCsv, RenumberingIsSuggestedOnlyWhenItPlacesEveryRow) {
    struct Case {
        const char* csv;
        bool suggested;
    };
    // A suggestion is made only when every refusal is about Location (0, above 200, or used
    // twice), since renumbering can fix only those.
    const Case cases[] = {
        {"Location,Frequency\n0,435.1\n1,435.2\n", true},      // numbered from 0
        {"Location,Frequency\n201,435.1\n202,435.2\n", true},  // above 200
        {"Location,Frequency\n7,435.1\n7,435.2\n", true},      // twice
        {"Location,Frequency\n0,435.1\n1,300\n", false},       // and one out of band
        {"Location,Frequency\n7,435.1\n8,435.2\n", false},     // nothing refused
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportChannelCsv(c.csv, NewDataRecords(0)).renumberPlacesAll, c.suggested) << c.csv;
}

TEST(ChannelCsv, PastedTextTakesTheRowsFromTheCurrentChannelOn) {
    RadioData data;
    SetDefaultRecords(data);
    AddDefaultChannels(data);
    // With a heading (any separator), and without one in the export's column order.
    const CsvPaste withHeading =
        PasteChannelCsv(data, 2, "Name\tFrequency\nAAA\t145.5\nBBB\t300\nCCC\t146.5\n");
    EXPECT_TRUE(withHeading.recognised);
    EXPECT_EQ(withHeading.changed, (std::vector<int>{2, 3}));
    ASSERT_EQ(withHeading.refused.size(), 1u);
    EXPECT_EQ(withHeading.refused[0].line, 3);
    EXPECT_EQ(
        TrimRight(
            data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, 3))].Name.str()),
        "CCC");
    // Without a heading, the text is read in the export's column order. Its Location 1 is ignored
    // and the row is placed at the current channel, 150.
    const CsvPaste bare = PasteChannelCsv(data, 150, "1,DDD,438.5\n");
    EXPECT_TRUE(bare.recognised);
    EXPECT_EQ(bare.changed, (std::vector<int>{150}));
    const RadioData before = data;
    // Text that is not recognised as channels changes nothing; comparing the undo encodings checks
    // every record at once.
    EXPECT_FALSE(PasteChannelCsv(data, 10, "some words, not channels").recognised);
    EXPECT_EQ(UndoHistory::Encode(data), UndoHistory::Encode(before));
}

// The printed list's tone mode is the Tone column's word; its offset column
// shows direction and offset, or what stands for them.
TEST(ChannelCsv, ToneModeAndOffsetTextOfAChannel) {
    struct Case {
        const char* name;
        int shift;
        const char* tx;
        int txInhibit;
        int txTone, rxTone, txCtcss, rxCtcss;
        const char* mode;
        const char* offset;
    };
    // TxFreq's 10 Hz digits show as an offset with five decimals: "000060000" is -0.60000 MHz.
    // Split shows "split" and inhibited transmit shows "off". A transmit tone alone is Tone, equal
    // tones both ways are TSQL, different tones are Cross, and DCS both ways with the same code is
    // DTCS.
    const Case cases[] = {
        {"simplex", ShiftDir::None, "000000000", 0, ToneType::None, ToneType::None, 0, 0, "", ""},
        {"repeater", ShiftDir::Minus, "000060000", 0, ToneType::CTCSS, ToneType::None, 8, 0, "Tone",
         "-0.60000"},
        {"plus", ShiftDir::Plus, "000760000", 0, ToneType::CTCSS, ToneType::CTCSS, 8, 8, "TSQL", "+7.60000"},
        {"split", ShiftDir::Split, "043500000", 0, ToneType::CTCSS, ToneType::CTCSS, 8, 9, "Cross", "split"},
        {"no transmit", ShiftDir::Minus, "000060000", 1, ToneType::DCS, ToneType::DCS, 0, 0, "DTCS", "off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreData ch = Ch(1, "014550000");
        ch.ShiftDir = static_cast<std::int16_t>(c.shift);
        ch.TxFreq = c.tx;
        ch.TxInhibit = static_cast<std::int16_t>(c.txInhibit);
        ch.TxToneType = static_cast<std::int16_t>(c.txTone);
        ch.RxToneType = static_cast<std::int16_t>(c.rxTone);
        ch.TxCTCSS = static_cast<std::int16_t>(c.txCtcss);
        ch.RxCTCSS = static_cast<std::int16_t>(c.rxCtcss);
        ch.TxDCS = ch.RxDCS = 19;
        EXPECT_EQ(ChannelToneMode(ch), c.mode);
        EXPECT_EQ(ChannelOffsetText(ch), c.offset);
    }
}

}  // namespace
}  // namespace zephil::test

namespace zephil::test {
namespace {

// Pasted text without a heading may hold a column name as a value: a first
// row is a heading only when its Location and Frequency cells are not numbers.
TEST(ChannelCsv, AFirstRowIsAHeadingOnlyWhenItReadsAsOne) {
    struct Case {
        const char* text;
        bool heading;
        std::vector<int> changed;
    };
    // The first two texts begin with a row whose Location and Frequency cells are numbers, even
    // though Name or Tone holds a column word. They are read as data and placed from channel 10,
    // while rows like "Location,Name,Frequency" are headings.
    const Case cases[] = {
        {"1,TONE,145.500000,,0.000000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\n",
         false,
         {10}},
        {"1,TSQL,145.5,,0,TSQL,88.5,100.0\n2,B,146.5\n", false, {10, 11}},
        {"Location,Name,Frequency\n1,A,145.5\n", true, {10}},
        {"Name,Frequency\nA,145.5\n", true, {10}},
    };
    for (const Case& c : cases) {
        RadioData data;
        SetDefaultRecords(data);
        AddDefaultChannels(data);
        const CsvPaste paste = PasteChannelCsv(data, 10, c.text);
        EXPECT_TRUE(paste.recognised) << c.text;
        EXPECT_EQ(paste.changed, c.changed) << c.text;
        EXPECT_TRUE(paste.refused.empty()) << c.text;
        const CsvCandidates read = ReadChannelCsv(c.text, 0, false, true);
        EXPECT_EQ(read.heading, c.heading) << c.text;
    }
}

}  // namespace
}  // namespace zephil::test
