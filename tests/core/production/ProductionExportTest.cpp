// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "SampleRadioData.h"
#include "ScriptedPrompter.h"
#include "TempFolder.h"
#include "production/ProductionExport.h"
#include "radio/ImageCodec.h"
#include "radio/RadioData.h"
#include "text/CodePage.h"

namespace zephil {
namespace {

using test::NumberTexts;
using test::ScriptedPrompter;
using test::TempFolder;

// Channels 1..5 and the three special slots, 5-Tone identity 3 in use.
RadioData SampleData() {
    // Starts from the shared sample and clears Empty on 5-Tone list entry 3, so the 5-Tone group
    // has one identity record to mark: the 32 bytes at 0x1C60 + 3 * 32 that the expectations below
    // list.
    RadioData data = test::SampleRadioData();
    data.signalling.Tone5.List[3].Empty = 0;
    return data;
}

// Splits text at each CR LF into lines without their ends. A last piece with no CR LF behind it is
// kept with "<no CR LF>" appended, so a missing terminator shows up in any comparison of lines.
// Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        // Skips the two bytes of the CR LF itself.
        at = end + 2;
    }
    return lines;
}

class ProductionExportTest : public ::testing::Test {
protected:
    ScriptedPrompter prompter;
    NumberTexts texts;
    UserIo io{prompter, texts};

    // The file for the groups, as UTF-8 lines.
    std::vector<std::string> Export(RadioData data, ExportGroups groups) {
        // On failure the EXPECT records it and value_or gives empty text, so the test goes on with
        // no lines instead of throwing on an empty optional.
        const auto file = BuildProductionFile(data, groups, io);
        EXPECT_TRUE(file.has_value());
        // The file is GBK. Converting it to UTF-8 lets its lines be compared with the UTF-8
        // literals in these tests.
        return Lines(GbkToUtf8(file.value_or("")));
    }
    // Reads the block marks. The first line starts with the channel count ("5,9" gives 5, since
    // stoi stops at the comma), each channel takes 9 lines, and the kBlockMarkCount marks follow.
    // Returns the indexes of the marks that read "1"; any mark other than "0" or "1" fails the
    // test.
    static std::set<int> MarkedBlocks(const std::vector<std::string>& lines) {
        const int channels = std::stoi(lines.at(0));
        std::set<int> marked;
        for (int k = 0; k < kBlockMarkCount; ++k) {
            const std::string& m = lines.at(static_cast<std::size_t>(1 + channels * 9 + k));
            EXPECT_TRUE(m == "0" || m == "1") << m;
            if (m == "1") marked.insert(k);
        }
        return marked;
    }
};

// Turns (address, length) byte ranges into the set of 16-byte blocks they touch, from address / 16
// to (address + length - 1) / 16. Example: {0x1940, 64} is bytes 6464..6527, so blocks 404..407;
// {0, 160} is blocks 0..9.
std::set<int> Blocks(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<int> blocks;
    for (auto [address, length] : ranges)
        for (int k = address / 16; k <= (address + length - 1) / 16; ++k) blocks.insert(k);
    return blocks;
}

TEST_F(ProductionExportTest, BlockMarksFollowTheChosenGroups) {
    // Bit maps and the five 32-byte channel records, whatever else is chosen.
    const std::set<int> channels = Blocks({{0x1940, 64}, {0, 5 * 32}});
    // Each case names a choice of groups and the blocks it marks beyond the channel blocks.
    struct Case {
        const char* name;
        ExportGroups groups;
        std::set<int> extra;
    };
    // With no group chosen, only the channel blocks are expected. The "all" case passes {}, so a
    // default ExportGroups chooses every group.
    const ExportGroups none{false, false, false, false};
    const Case cases[] = {
        {"channels only", none, {}},
        {"functions", {true, false, false, false}, Blocks({{0x1980, 16}, {0x3200, 112}})},
        {"dtmf", {false, true, false, false}, Blocks({{0x326E, 2}, {0x1990, 336}})},
        {"5tone", {false, false, true, false}, Blocks({{0x1AE0, 384}, {0x30E0, 16}, {0x1C60 + 3 * 32, 32}})},
        {"book", {false, false, false, true}, Blocks({{0x28E0, 2048}})},
        {"all",
         {},
         Blocks({{0x1980, 16},
                 {0x3200, 112},
                 {0x326E, 2},
                 {0x1990, 336},
                 {0x1AE0, 384},
                 {0x30E0, 16},
                 {0x1C60 + 3 * 32, 32},
                 {0x28E0, 2048}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Channel blocks are marked in every case, so each expectation starts from them.
        std::set<int> expected = channels;
        expected.insert(c.extra.begin(), c.extra.end());
        const auto lines = Export(SampleData(), c.groups);
        // The line count checked below is one header line, 5 channels of 9 entries, 810 block
        // marks and one line for each of the 12960 image bytes.
        EXPECT_EQ(MarkedBlocks(lines), expected);
        // The whole image is written whatever the groups.
        EXPECT_EQ(lines.size(), 1u + 5 * 9 + 810 + 12960);
    }
}

TEST_F(ProductionExportTest, RangesAtTheEdgesOfTheImageAndEmptyRanges) {
    // ExportGroups{} chooses every group, as in the "all" case above, so the Book ranges below
    // count.
    ProductionExport sink(ExportGroups{}, texts);
    // 12944 / 16 = 809, the last of the 810 blocks.
    sink.MarkExportRange(ExportGroup::Book, 12944, 16);   // the last block
    // This range runs to 13050, past the 12960-byte image. Only block 809 lies within it, so the
    // set gains nothing new.
    sink.MarkExportRange(ExportGroup::Book, 12950, 100);  // past the end: cut
    // Zero length marks nothing: block 6, which holds address 100, is absent from the expected
    // set.
    sink.MarkExportRange(ExportGroup::Book, 100, 0);
    sink.MarkExportRange(ExportGroup::Book, 15, 2);  // crosses into block 1
    std::set<int> marked;
    for (int k = 0; k < kBlockMarkCount; ++k)
        if (sink.BlockMarks()[static_cast<std::size_t>(k)]) marked.insert(k);
    EXPECT_EQ(marked, (std::set<int>{0, 1, 809}));
    // Clear sets every mark back to zero.
    sink.Clear();
    EXPECT_EQ(sink.BlockMarks(), (std::array<Byte, kBlockMarkCount>{}));
}

TEST_F(ProductionExportTest, EntriesOfAChannel) {
    // NewChannelRecord(5, ...) is expected to give display ID 5 and communication ID 4, one less.
    FreData r = NewChannelRecord(5, "435.0000");
    r.ShiftDir = 1;
    // With ShiftDir 1 this field is expected to add to the receive frequency: 435.00000 + 5 gives
    // the 440.00000 listed below.
    r.TxFreq = "000500000";
    r.RxToneType = 1;
    r.RxCTCSS = 9;  // 88.5
    r.TxToneType = 2;
    // The test expects this value, 19 + 512, to print as D023I.
    r.TxDCS = 19 + 512;
    r.TxPower = 2;
    r.Bandwidth = 2;
    EXPECT_EQ(ExportChannelEntries(r, texts), (std::vector<std::string>{
                                                  "显示信道ID|5",
                                                  "通信信道ID|4",
                                                  "接收频率|435.00000",
                                                  "发射频率|440.00000",
                                                  "解码|88.5",
                                                  "编码|D023I",
                                                  "功率|text 1204",
                                                  "宽窄带|25KHz",
                                                  "可选信令|Off",
                                              }));
    // These values fall outside the listed ones. Tone type 0 prints as text 1206 for both decode
    // and encode, while power 7 and bandwidth 9 print empty.
    r.RxToneType = 0;
    r.TxToneType = 0;
    r.TxPower = 7;
    r.Bandwidth = 9;
    const auto odd = ExportChannelEntries(r, texts);
    EXPECT_EQ(odd[4], "解码|text 1206");
    EXPECT_EQ(odd[5], "编码|text 1206");
    EXPECT_EQ(odd[6], "功率|");
    EXPECT_EQ(odd[7], "宽窄带|");
}

TEST_F(ProductionExportTest, LayoutOfTheFile) {
    RadioData data = SampleData();
    // ExportGroups{} chooses every group.
    const auto file = BuildProductionFile(data, ExportGroups{}, io);
    ASSERT_TRUE(file);
    // Every line ends in CR LF, and the labels are GBK whatever the system.
    EXPECT_EQ(file->find('\n'), file->find("\r\n") + 1);
    EXPECT_EQ(file->substr(file->size() - 2), "\r\n");
    // Channel 5's first two entries, quoted and joined by CR LF, must appear as GBK bytes in the
    // raw file.
    EXPECT_NE(file->find(Utf8ToGbk("\"显示信道ID|5\"\r\n\"通信信道ID|4\"")), std::string::npos);
    const auto lines = Lines(GbkToUtf8(*file));
    ASSERT_EQ(lines.size(), 1u + 5 * 9 + 810 + 12960);
    // Header: 5 memory channels, 9 entries each.
    EXPECT_EQ(lines[0], "5,9");
    // Memory channels only, in the order the encoder takes them.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(lines[1 + (n - 1) * 9], "\"显示信道ID|" + std::to_string(n) + "\"");
    // lines[1] to lines[9] are channel 1's nine entries; the last of them is the optional
    // signalling.
    EXPECT_EQ(lines[9], "\"可选信令|Off\"");

    // The image lines are the image a write of the same data sends.
    RadioData again = SampleData();
    // A second, separate encode of fresh sample data gives the image that the file's byte lines
    // must match.
    CommImage image;
    InitCommData(image);
    SetCommDataByAllData(again, image, io);
    ASSERT_TRUE(image.CommDataOK);
    // Image bytes start after the header, the 45 channel lines and the 810 marks, with one decimal
    // number per line.
    for (std::size_t a = 0; a < kCommDataSize; ++a)
        ASSERT_EQ(lines[1 + 45 + 810 + a], std::to_string(image.CommData[a])) << a;
    // No message was shown during the export.
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ProductionExportTest, NoFileWhenAnEncoderFails) {
    RadioData data = SampleData();
    data.signalling.Option.Backlight = 300;  // does not fit its byte
    EXPECT_FALSE(BuildProductionFile(data, ExportGroups{}, io));
    // The failure comes back as no file plus one message naming the encoder and the refused field
    // with its value.
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"SetCommDataByOptionError\nOption.Backlight = 300"});
}

TEST(TestMarker, FileContents) {
    const std::string marker(kTestMarker);
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nothing: no file
        bool found;
    };
    // These cases set the rule. The marker must start at byte 0 in the same case. After it, only
    // blanks and a line end may follow before any NUL, and text after a NUL is ignored. A marker
    // beyond the first 128 bytes is not seen, and a missing or empty file is no marker.
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"empty", "", false},
        {"exact", marker, true},
        {"blanks", marker + std::string(128 - marker.size(), ' '), true},
        {"NULs", marker + std::string(128 - marker.size(), '\0'), true},
        {"blank then NULs then rubbish", marker + "  " + std::string(20, '\0') + "xyz", true},
        {"line end", marker + "\r\n", true},
        {"wrong", "ZEPHIL PRODUCTION", false},
        {"other case", "zephil production export", false},
        {"leading blank", " " + marker, false},
        {"more text", marker + " ON", false},
        {"marker after 128 bytes", std::string(128, ' ') + marker, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new folder, so a file from an earlier case is never seen; "missing"
        // writes none.
        TempFolder folder;
        if (c.content) folder.Write("TestData.ini", *c.content);
        EXPECT_EQ(CheckTestMarker(folder.str()), c.found);
    }
}

// Only the first 128 bytes count, and only they are read: a huge marker file
// costs neither the time nor the memory of its size. Measured in a child
// process by its peak memory, which reading the file whole would raise by the
// file's size.
TEST(TestMarker, OnlyTheStartOfALargeFileIsRead) {
    TempFolder folder;
    // 256 MiB.
    constexpr off_t kSize = off_t{256} << 20;
    folder.Write("TestData.ini", std::string(kTestMarker));
    ASSERT_EQ(::truncate(folder.Path("TestData.ini").c_str(), kSize), 0);  // sparse: no disk used
    // The check runs in a forked child. Its peak resident size, read before and after the call,
    // shows how far the call grew it, and the result goes back as the exit code.
    const pid_t pid = ::fork();
    if (pid == 0) {
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        const bool found = CheckTestMarker(folder.str());
        ::getrusage(RUSAGE_SELF, &after);
        // ru_maxrss is in KiB on Linux. Growth under 32 MiB could not hold the 256 MiB file read
        // whole. _exit leaves the child without running exit handlers or destructors, so
        // TempFolder cleanup and test reporting stay with the parent.
        const long grownKiB = after.ru_maxrss - before.ru_maxrss;
        ::_exit(found ? (grownKiB < 32 * 1024 ? 0 : 2) : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child that crashed or was killed fails here instead of giving an exit code that would
    // mislead.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: marker not found, 2: the whole file was read";
}

TEST(TestMarker, UnreadableFileIsNoMarker) {
    TempFolder folder;
    // A directory stands where the file should be, so it cannot be read as a file, and that must
    // count as no marker.
    ASSERT_EQ(::mkdir(folder.Path("TestData.ini").c_str(), 0755), 0);
    EXPECT_FALSE(CheckTestMarker(folder.str()));
}

// The channels leave in the order of the list, which is not the order of
// their numbers: a list built out of order tells the two apart.
TEST_F(ProductionExportTest, ChannelsInListOrderNotByNumber) {
    RadioData data = SampleData();
    // Empties the channel list so only the channels added below are in it.
    data.channels.UFreDataCount = 0;
    // Eight channels are added out of number order, including the special slots 201..203. Odd
    // numbers get 435.5 and even ones 146.5.
    for (int n : {203, 4, 2, 201, 5, 1, 202, 3})
        ASSERT_TRUE(AddChannel(data.channels, NewChannelRecord(n, n % 2 ? "435.5000" : "146.5000")));
    const auto lines = Export(data, ExportGroups{});
    ASSERT_GT(lines.size(), 45u);
    // The special slots are not exported, so the header still counts 5 channels.
    EXPECT_EQ(lines[0], "5,9");
    std::vector<std::string> ids;
    // Takes each channel's display ID line, one every 9 lines.
    for (int k = 0; k < 5; ++k) ids.push_back(lines[static_cast<std::size_t>(1 + k * 9)]);
    EXPECT_EQ(ids, (std::vector<std::string>{"\"显示信道ID|4\"", "\"显示信道ID|2\"", "\"显示信道ID|5\"",
                                             "\"显示信道ID|1\"", "\"显示信道ID|3\""}));
}

}  // namespace
}  // namespace zephil
