// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include "RichChannel.h"
#include "SampleRadioData.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileRecords.h"
#include "datafile/DefaultData.h"
#include "exchange/ChannelCsv.h"
#include "exchange/DataJson.h"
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
