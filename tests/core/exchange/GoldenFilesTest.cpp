// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include "RichChannel.h"
#include "SampleRadioData.h"
#include "ScriptedPrompter.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileRecords.h"
#include "datafile/DefaultData.h"
#include "exchange/ChannelCsv.h"
#include "exchange/DataJson.h"
#include "radio/ImageCodec.h"
#include "text/FileIo.h"

namespace zephil {
namespace {

// A data file with much in it: the default records, the sample channels, a
// channel with every field set, one at the end of the memory and some
// settings away from their defaults. Its stored form, its JSON and its CSV
// are kept under tests/golden; a change to any of the three forms shows as a
// difference there. ZEPHIL_UPDATE_GOLDEN=1 writes the files anew (then read
// the difference before committing it).
RadioData RichData() {
    RadioData data;
    SetDefaultRecords(data);
    data.channels = test::SampleRadioData().channels;
    DeleteChannel(data.channels, 5);
    FreData rich = test::ChannelWithEverythingSet(5);
    rich.OptSignal = 0;  // the 5-Tone identity 99 is not in use in this file
    rich.FiveToneID = 0;
    AddChannel(data.channels, rich);
    FreData last = NewChannelRecord(200, "146.5200");
    last.Name = "LAST";
    last.RxToneType = 1;
    last.RxCTCSS = 12;
    last.TxToneType = 2;
    last.TxDCS = 23 + 512;
    AddChannel(data.channels, last);
    data.signalling.Option.Backlight = 3;
    data.signalling.Option.VoxLevel = 5;
    data.signalling.Option.KeyBeep = 0;
    return data;
}

// The rich data with every record of the signalling away from its defaults
// too, as the memory image shows them: codes, identities, info codes, list
// entries, 2-Tone entries and the communication book.
RadioData RichImageData() {
    RadioData data = RichData();
    SignalRecord& s = data.signalling;
    s.DTMF.Codes[0].Code = "123A";
    s.DTMF.Codes[0].Length = 4;
    s.DTMF.PTTIDBegin = "101";
    s.DTMF.PTTIDBeginLen = 3;
    s.DTMF.PTTIDEnd = "102";
    s.DTMF.PTTIDEndLen = 3;
    s.DTMF.KillCode = "999";
    s.DTMF.KillCodeLen = 3;
    s.DTMF.StunCode = "888";
    s.DTMF.StunCodeLen = 3;
    s.Tone5.ID = "12345";
    s.Tone5.IDLength = 5;
    s.Tone5.Info[0].Function = 1;
    s.Tone5.Info[0].Count = 3;
    s.Tone5.Info[0].Digits = "123";
    s.Tone5.Info[0].Name = "INFO";
    s.Tone5.PTTIDBegin.Count = 5;
    s.Tone5.PTTIDBegin.Digits = "54321";
    s.Tone5.List[0].Empty = 0;
    s.Tone5.List[0].Count = 5;
    s.Tone5.List[0].Digits = "12E45";
    s.Tone5.List[0].Name = "BASE";
    SetTone2EntryFirstTone(s.Tone2.Entries[20], 1000.0);
    s.Tone2.Entries[20].Name = "TWENTY";
    data.book[0].Number = "12345";
    data.book[0].BookName = "HOME";
    return data;
}

DataFileRecords RichRecords() {
    Bytes buffer = EmptyDataFileBuffer();
    TakeSnapshot(RichData(), buffer);
    return DecodeDataFile(buffer);
}

std::string GoldenPath(const std::string& name) {
    const char* root = std::getenv("ZEPHIL_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/golden/" + name;
}

// The file's content against text; with ZEPHIL_UPDATE_GOLDEN=1 the file
// becomes text.
void ExpectGolden(const std::string& name, const std::string& text) {
    const std::string path = GoldenPath(name);
    const char* update = std::getenv("ZEPHIL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(WriteFileAtomic(path, text)) << path;
    }
    const auto golden = ReadWholeFile(path);
    ASSERT_TRUE(golden.has_value()) << path << " is missing";
    EXPECT_TRUE(*golden == text) << name << " differs from what the program makes now";
}

TEST(GoldenFiles, RichDataFileStoredForm) {
    const Bytes stored = EncodeDataFile(RichRecords());
    ExpectGolden("rich.dat", std::string(stored.begin(), stored.end()));
}

TEST(GoldenFiles, RichDataFileJson) {
    ExpectGolden("rich.json", DataFileToJsonText(RichRecords()));
}

TEST(GoldenFiles, RichDataFileCsv) {
    const CsvExport e = ExportChannelCsv(RichRecords());
    ExpectGolden("rich.csv", e.text);
}

// The memory image a write of the rich data sends, every encoder's block in
// it: a change to any encoder shows as a difference in rich.bin.
TEST(GoldenFiles, RichDataMemoryImage) {
    RadioData data = RichImageData();
    CommImage image;
    InitCommData(image);
    image.CommDataOK = true;
    test::ScriptedPrompter prompter;
    test::NumberTexts texts;
    SetCommDataByAllData(data, image, UserIo{prompter, texts});
    ASSERT_TRUE(image.CommDataOK) << ::testing::PrintToString(prompter.texts());
    ExpectGolden("rich.bin", std::string(image.CommData.begin(), image.CommData.end()));
    // The image reads back to the data it was made from.
    RadioData back = data;
    SetAllDataByCommData(back, image);
    CommImage again;
    InitCommData(again);
    again.CommDataOK = true;
    SetCommDataByAllData(back, again, UserIo{prompter, texts});
    EXPECT_TRUE(again.CommData == image.CommData);
}

// The channel list of a file with every field set, exported and imported
// into that file, changes no byte: what no column writes stays from each
// channel replaced.
TEST(GoldenFiles, RichCsvImportsBackIntoItsFileUnchanged) {
    const auto csv = ReadWholeFile(GoldenPath("rich.csv"));
    ASSERT_TRUE(csv);
    const CsvImport im = ImportChannelCsv(*csv, RichRecords());
    ASSERT_TRUE(im.records) << im.error;
    EXPECT_EQ(EncodeDataFile(*im.records), EncodeDataFile(RichRecords()));
    EXPECT_EQ(im.Count(CsvFate::Unchanged), static_cast<int>(im.rows.size()));
}

// The files read back: the stored form gives the records, and the JSON gives
// the same records again.
TEST(GoldenFiles, GoldenFilesReadBackToTheSameRecords) {
    const auto stored = ReadWholeFile(GoldenPath("rich.dat"));
    const auto json = ReadWholeFile(GoldenPath("rich.json"));
    ASSERT_TRUE(stored && json);
    const Bytes bytes(stored->begin(), stored->end());
    const DataFileRecords fromStored = DecodeDataFile(bytes);
    EXPECT_TRUE(fromStored == RichRecords());
    const DataJsonLoad fromJson = DataFileFromJsonText(*json);
    ASSERT_TRUE(fromJson.error.empty()) << fromJson.error;
    ASSERT_TRUE(fromJson.records.has_value());
    EXPECT_TRUE(*fromJson.records == fromStored);
}

}  // namespace
}  // namespace zephil
