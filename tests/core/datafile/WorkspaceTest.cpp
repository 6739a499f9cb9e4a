// SPDX-License-Identifier: GPL-3.0-or-later
// The document: new data with the templates, reading and writing data files.
#include <gtest/gtest.h>

#include <filesystem>

#include "Fixtures.h"
#include "ScriptedPrompter.h"
#include "datafile/DataFile.h"
#include "datafile/DefaultData.h"
#include "datafile/Workspace.h"

namespace zephil {
namespace {

using test::IntAt;
using test::NumberTexts;
using test::ReadBytes;
using test::ScriptedPrompter;
using test::TempFolder;
using test::WriteBytes;

// A data file of distinctive content: settings, the given channels, and bytes
// in the unused channel records.
Bytes DistinctFile(int band, const std::vector<int>& channels) {
    // Non-default settings, a band, a reserved header and an FM entry make it visible which parts
    // of a template or file are taken.
    RadioData data;
    SetDefaultRecords(data);
    SelectBandSet(data.identity, band);
    data.signalling.Option.TOT = 9;
    data.signalling.Alert.AlarmTime = 44;
    data.reservedHeader = 1234;
    data.fmList[0].Used = 1;
    for (int n : channels) AddChannel(data.channels, NewChannelRecord(n, "440.125"));
    // From the first record past the used channels to the end, each byte is set to i * 7 truncated
    // to a Byte, so tests can tell whether unused records are kept or rebuilt; TakeSnapshot then
    // writes the data over the used part.
    Bytes b = EmptyDataFileBuffer();
    for (std::size_t i = ChannelRecordOffset(channels.size()); i < b.size(); ++i)
        b[i] = static_cast<Byte>(i * 7);
    TakeSnapshot(data, b);
    return b;
}

// Channel numbers of the first UFreDataCount records, in stored order.
std::vector<int> ChannelNumbers(const ChannelList& list) {
    std::vector<int> out;
    for (int i = 0; i < list.UFreDataCount; ++i)
        out.push_back(list.UFreData[static_cast<std::size_t>(i)].ChannelNo);
    return out;
}

// Templates are looked up in the Init folder under the workspace folder; io sends messages to the
// scripted prompter, whose shown texts the tests check.
class WorkspaceTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScriptedPrompter prompter;
    NumberTexts texts;
    UserIo io{prompter, texts};

    std::string Init(const std::string& name) const { return folder.Path("Init/" + name); }
};

// With no Init folder the workspace is untitled, named new.dat and new.cb, holds the channels 201,
// 202, 203, 1 and 2, and builds a buffer of exactly kDataFileSize bytes.
TEST_F(WorkspaceTest, NewDataWithoutTemplatesAreTheDefaults) {
    Workspace ws(folder.str());
    EXPECT_EQ(ws.DataFileName(), "new.dat");
    EXPECT_TRUE(ws.Untitled());
    EXPECT_EQ(ws.CommuBookFileName(), "new.cb");
    EXPECT_FALSE(ws.IsModified());
    EXPECT_EQ(ChannelNumbers(ws.data.channels), (std::vector<int>{201, 202, 203, 1, 2}));
    EXPECT_EQ(ws.data.fmList[99].EntryNo, 100);
    EXPECT_TRUE(ws.data.toneTips.Entries[0].IsDefined());
    EXPECT_EQ(ws.FileBuffer().size(), kDataFileSize);
}

// The fallback template gives its settings and reserved header, but the band stays the one
// selected and the book file name resets to new.cb; its channels 7 and 9 come first, followed by
// the default channels.
TEST_F(WorkspaceTest, FallbackTemplateGivesItsSettingsAndTheDefaultChannelsBehindItsOwn) {
    WriteBytes(Init("ZEPHIL_0.dat"), DistinctFile(0, {7, 9}));
    Workspace ws(folder.str());
    SelectBandSet(ws.data.identity, 1);
    ws.SetCommuBookFileName("mine.cb");
    ws.NewData();
    EXPECT_EQ(ws.data.identity.BandIndex, 1);  // the template's band is not taken
    EXPECT_EQ(ws.data.identity.ModelName, "ZEPHILP");
    EXPECT_EQ(ws.CommuBookFileName(), "new.cb");
    EXPECT_EQ(ws.data.signalling.Option.TOT, 9);
    EXPECT_EQ(ws.data.signalling.Alert.AlarmTime, 44);
    EXPECT_EQ(ws.data.reservedHeader, 1234);
    EXPECT_EQ(ChannelNumbers(ws.data.channels), (std::vector<int>{7, 9, 201, 202, 203, 1, 2}));
    const auto& c = ws.data.channels.UFreData;
    // The default channels keep their own frequencies rather than the template's 440.125.
    EXPECT_EQ(c[2].RxFreq.str(), "044550000");
    EXPECT_EQ(c[3].RxFreq.str(), "015550000");
    EXPECT_EQ(c[6].RxFreq.str(), "015550000");
    EXPECT_FALSE(ws.IsModified());
    EXPECT_TRUE(ws.Untitled());
    // The buffer is rebuilt from the data, so it carries band 1 rather than the template's band 0.
    EXPECT_EQ(IntAt(ws.FileBuffer(), DataFileOffset::Band), 1);
}

// The delivered fallback template must give, for each band 0 to 2, the same data and bytes as a
// workspace whose folder has no Init folder at all.
TEST_F(WorkspaceTest, TheDeliveredFallbackTemplateGivesPlainNewData) {
    Workspace plain(folder.Path("elsewhere"));  // no Init folder there
    WriteBytes(Init("ZEPHIL_0.dat"), MakeFallbackTemplate());
    for (int band : {0, 1, 2}) {
        SelectBandSet(plain.data.identity, band);
        plain.NewData();
        Workspace ws(folder.str());
        SelectBandSet(ws.data.identity, band);
        ws.NewData();
        EXPECT_EQ(ws.data, plain.data) << band;
        EXPECT_EQ(ws.FileBuffer(), plain.FileBuffer()) << band;
    }
}

// Template channels 1 and 203 are not added a second time from the defaults; channel 1 keeps the
// template's 440.125 (044012500).
TEST_F(WorkspaceTest, FallbackTemplateChannelsAreNotDoubled) {
    WriteBytes(Init("ZEPHIL_0.dat"), DistinctFile(0, {1, 203}));
    Workspace ws(folder.str());
    EXPECT_EQ(ChannelNumbers(ws.data.channels), (std::vector<int>{1, 203, 201, 202, 2}));
    EXPECT_EQ(ws.data.channels.UFreData[0].RxFreq.str(), "044012500");
}

// A template named after the model and band is taken byte for byte, unused records included, with
// no default channels appended.
TEST_F(WorkspaceTest, ModelTemplateIsTakenExactly) {
    WriteBytes(Init("ZEPHIL_0.dat"), DistinctFile(0, {7}));
    const Bytes model = DistinctFile(1, {100, 201, 3});
    WriteBytes(Init("ZEPHILP_1.dat"), model);
    Workspace ws(folder.str());
    SelectBandSet(ws.data.identity, 1);
    ws.NewData();
    EXPECT_EQ(ChannelNumbers(ws.data.channels), (std::vector<int>{100, 201, 3}));
    EXPECT_EQ(ws.FileBuffer(), model);  // unused records included
    EXPECT_FALSE(ws.IsModified());
    EXPECT_TRUE(ws.Untitled());
    EXPECT_EQ(ws.data.signalling.Option.TOT, 9);

    // Band set 0 has no model template: the fallback serves.
    SelectBandSet(ws.data.identity, 0);
    ws.NewData();
    EXPECT_EQ(ChannelNumbers(ws.data.channels), (std::vector<int>{7, 201, 202, 203, 1, 2}));
}

TEST_F(WorkspaceTest, UnusableTemplatesLeaveTheDefaults) {
    Bytes shortFile = DistinctFile(0, {7});
    shortFile.resize(kDataFileSize - 1);
    Bytes badBand = DistinctFile(0, {7});
    ByteWriter(badBand, DataFileOffset::Band).i16(5);
    Bytes twice = DistinctFile(0, {7, 8});
    ByteWriter(twice, ChannelRecordOffset(1)).i16(7);
    // A file one byte short, band 5, or channel 7 twice is rejected, and the defaults stay, with
    // TOT 0.
    for (const Bytes& bad : {shortFile, badBand, twice}) {
        // Init is cleared each time, so only the one broken model template is present.
        std::filesystem::remove_all(folder.Path("Init"));
        WriteBytes(Init("ZEPHILP_0.dat"), bad);
        Workspace ws(folder.str());
        EXPECT_EQ(ChannelNumbers(ws.data.channels), (std::vector<int>{201, 202, 203, 1, 2}));
        EXPECT_EQ(ws.data.signalling.Option.TOT, 0);
        EXPECT_FALSE(ws.IsModified());
    }
    // A broken fallback template: the defaults too.
    std::filesystem::remove_all(folder.Path("Init"));
    // The fallback template is checked the same way; a duplicate channel there also leaves the
    // defaults.
    WriteBytes(Init("ZEPHIL_0.dat"), twice);
    Workspace ws(folder.str());
    EXPECT_EQ(ChannelNumbers(ws.data.channels), (std::vector<int>{201, 202, 203, 1, 2}));
    EXPECT_FALSE(ws.IsModified());
}

// Bytes past kDataFileSize are ignored, and the buffer keeps the data-file size.
TEST_F(WorkspaceTest, ALongerTemplateIsReadAsFarAsADataFileGoes) {
    Bytes longer = DistinctFile(0, {7});
    longer.resize(kDataFileSize + 100, 0xAA);
    WriteBytes(Init("ZEPHILP_0.dat"), longer);
    Workspace ws(folder.str());
    EXPECT_EQ(ChannelNumbers(ws.data.channels), (std::vector<int>{7}));
    EXPECT_EQ(ws.FileBuffer().size(), kDataFileSize);
}

TEST_F(WorkspaceTest, AModelNameThatIsNoFileNameUsesTheFallback) {
    WriteBytes(folder.Path("ZEPHILP_0.dat"), DistinctFile(0, {50}));
    WriteBytes(Init("ZEPHIL_0.dat"), DistinctFile(0, {7}));
    Workspace ws(folder.str());
    // A model name with a path part, "..", a backslash or nothing gives no model template path, so
    // the ZEPHILP_0.dat placed outside Init is never read and the fallback serves.
    for (const char* model : {"../ZEPHILP", "", "..", "A\\B"}) {
        ws.data.identity.ModelName = model;
        EXPECT_EQ(ws.ModelTemplatePath(), "") << model;
        ws.NewData();
        EXPECT_EQ(ws.data.channels.UFreData[0].ChannelNo, 7) << model;
    }
    ws.data.identity.ModelName = "ZEPHILP";
    EXPECT_EQ(ws.ModelTemplatePath(), folder.Path("Init/ZEPHILP_0.dat"));
}

// Reading and then writing gives the same bytes, unused records included, and the name follows the
// file just written.
TEST_F(WorkspaceTest, OpenThenSaveGivesTheSameBytes) {
    const Bytes file = DistinctFile(2, {5, 203, 17});
    WriteBytes(folder.Path("a.dat"), file);
    Workspace ws(folder.str());
    ASSERT_TRUE(ws.ReadDataFile(folder.Path("a.dat"), io));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(ws.DataFileName(), folder.Path("a.dat"));
    EXPECT_FALSE(ws.Untitled());
    EXPECT_FALSE(ws.IsModified());
    EXPECT_EQ(ws.data.identity.BandIndex, 2);
    EXPECT_EQ(ws.data.fmList[0].Used, 1);
    ASSERT_TRUE(ws.WriteDataFile(folder.Path("b.dat"), io));
    EXPECT_EQ(ReadBytes(folder.Path("b.dat")), file);
    EXPECT_EQ(ws.DataFileName(), folder.Path("b.dat"));
}

TEST_F(WorkspaceTest, WrongLengthIsRefusedAndTheNameStays) {
    Workspace ws(folder.str());
    ws.data.signalling.Option.TOT = 5;  // unsaved work
    const RadioData before = ws.data;
    // The delta −kDataFileSize makes an empty file; one byte short or one over is refused too,
    // with "File Data Error!" and an Ok button.
    for (long delta : {-1L, 1L, -static_cast<long>(kDataFileSize)}) {
        Bytes file = DistinctFile(0, {7});
        file.resize(static_cast<std::size_t>(static_cast<long>(kDataFileSize) + delta));
        WriteBytes(folder.Path("odd.dat"), file);
        prompter.shown.clear();
        EXPECT_FALSE(ws.ReadDataFile(folder.Path("odd.dat"), io));
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{"File Data Error!"});
        EXPECT_EQ(prompter.shown[0].buttons, Buttons::Ok);
        EXPECT_EQ(ws.DataFileName(), "new.dat");
        EXPECT_TRUE(ws.Untitled());
        // A refused file changes neither the name nor the data, and the unsaved edit still counts
        // as modified.
        EXPECT_EQ(ws.data, before);
        EXPECT_TRUE(ws.IsModified());
    }
}

TEST_F(WorkspaceTest, UnreadableFilesShowFileErrorAndKeepEverything) {
    Workspace ws(folder.str());
    WriteBytes(folder.Path("good.dat"), DistinctFile(0, {7}));
    ASSERT_TRUE(ws.ReadDataFile(folder.Path("good.dat"), io));
    ws.data.signalling.Option.TOT = 5;
    const RadioData before = ws.data;
    const Bytes buffer = ws.FileBuffer();

    // Band 3, count 204, channel number 0 and a duplicate channel are refused as content errors; a
    // missing file and a folder named like a file fail the same way, with "file error.".
    Bytes badBand = DistinctFile(0, {7});
    ByteWriter(badBand, DataFileOffset::Band).i16(3);
    Bytes badCount = DistinctFile(0, {7});
    ByteWriter(badCount, DataFileOffset::Count).i16(204);
    Bytes badChannel = DistinctFile(0, {7, 8});
    ByteWriter(badChannel, ChannelRecordOffset(1)).i16(0);
    Bytes twice = DistinctFile(0, {7, 8});
    ByteWriter(twice, ChannelRecordOffset(1)).i16(7);
    WriteBytes(folder.Path("band.dat"), badBand);
    WriteBytes(folder.Path("count.dat"), badCount);
    WriteBytes(folder.Path("channel.dat"), badChannel);
    WriteBytes(folder.Path("twice.dat"), twice);
    std::filesystem::create_directories(folder.Path("folder.dat"));
    for (const char* name :
         {"band.dat", "count.dat", "channel.dat", "twice.dat", "missing.dat", "folder.dat"}) {
        prompter.shown.clear();
        EXPECT_FALSE(ws.ReadDataFile(folder.Path(name), io)) << name;
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{"file error."}) << name;
        EXPECT_EQ(ws.DataFileName(), folder.Path("good.dat"));
        EXPECT_EQ(ws.data, before) << name;
        // The buffer of the last good file stays, along with the data and the name.
        EXPECT_EQ(ws.FileBuffer(), buffer) << name;
        EXPECT_TRUE(ws.IsModified()) << name;
    }
}

TEST_F(WorkspaceTest, FailedSaveKeepsTheOldFileTheNameAndTheModifiedState) {
    Workspace ws(folder.str());
    ws.data.signalling.Option.TOT = 5;
    // The target is a folder (its contents must survive) or lies in no folder.
    std::filesystem::create_directories(folder.Path("taken.dat"));
    WriteBytes(folder.Path("taken.dat/inside"), Bytes{1, 2, 3});
    for (const std::string& path : {folder.Path("taken.dat"), folder.Path("no/such/x.dat"), std::string()}) {
        prompter.shown.clear();
        EXPECT_FALSE(ws.WriteDataFile(path, io)) << path;
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{"file error."});
        EXPECT_TRUE(ws.IsModified());
        EXPECT_TRUE(ws.Untitled());
        EXPECT_EQ(ws.DataFileName(), "new.dat");
    }
    // Writing over a folder must not touch what the folder holds.
    EXPECT_EQ(ReadBytes(folder.Path("taken.dat/inside")), (Bytes{1, 2, 3}));
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.str())) ++entries;
    // Only taken.dat remains in the folder: no temporary file and no folder "no" is left behind.
    EXPECT_EQ(entries, 1);
}

TEST_F(WorkspaceTest, SaveReplacesAnExistingFileWhole) {
    // A 50000-byte file is replaced whole, not overwritten in place, so nothing of its tail
    // remains.
    Bytes old(50000, 0xEE);
    WriteBytes(folder.Path("x.dat"), old);
    Workspace ws(folder.str());
    ASSERT_TRUE(ws.WriteDataFile(folder.Path("x.dat"), io));
    const Bytes written = ReadBytes(folder.Path("x.dat"));
    EXPECT_EQ(written.size(), kDataFileSize);
    EXPECT_EQ(written, ws.FileBuffer());
    EXPECT_FALSE(ws.IsModified());
    EXPECT_FALSE(ws.Untitled());
}

TEST_F(WorkspaceTest, DataReadFromTheRadioAreUntitledAndUnchanged) {
    WriteBytes(folder.Path("a.dat"), DistinctFile(0, {7}));
    Workspace ws(folder.str());
    ASSERT_TRUE(ws.ReadDataFile(folder.Path("a.dat"), io));
    DeleteChannel(ws.data.channels, 7);
    AddChannel(ws.data.channels, NewChannelRecord(9, "145"));
    // Data read from the radio are untitled and unmodified, and the buffer is rebuilt from them,
    // so record 1 holds channel number 0 rather than the i * 7 bytes of the file read before.
    ws.DataReadFromRadio();
    EXPECT_EQ(ws.DataFileName(), "new.dat");
    EXPECT_TRUE(ws.Untitled());
    EXPECT_FALSE(ws.IsModified());
    // Nothing of the earlier file's unused records stays in the buffer.
    EXPECT_EQ(IntAt(ws.FileBuffer(), ChannelRecordOffset(1)), 0);
}

}  // namespace
}  // namespace zephil
