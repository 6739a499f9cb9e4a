// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <tuple>

#include "SampleRadioData.h"
#include "ScriptedPrompter.h"
#include "base/TextUtil.h"
#include "radio/ImageCodec.h"

namespace zephil {
namespace {

using test::NumberTexts;
using test::ScriptedPrompter;

// The shared sample data with nothing changed.
RadioData SampleData() {
    return test::SampleRadioData();
}

class ImageCodecTest : public ::testing::Test {
protected:
    ScriptedPrompter prompter;
    NumberTexts texts;
    UserIo io{prompter, texts};
    CommImage image;

    // Sets up the image as a write does: stale bytes, then InitCommData, then CommDataOK set to
    // true, which the encoders need in order to run.
    void PrepareWrite() {
        image.CommData.fill(0xAA);  // whatever a previous operation left
        InitCommData(image);
        image.CommDataOK = true;
    }
};

TEST_F(ImageCodecTest, EncodesIntoAClearedImage) {
    RadioData data = SampleData();
    PrepareWrite();
    SetCommDataByAllData(data, image, io);
    EXPECT_TRUE(image.CommDataOK);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(image.CommData[0], 0x43);
    EXPECT_EQ(image.CommData[6464], 0x1F);  // channels 1..5 present
    // These addresses must be back at zero after the 0xAA fill.
    for (int a : {6489, 6495, 6521, 6527, 12912, 12927, 12528, 12799})
        EXPECT_EQ(image.CommData[static_cast<std::size_t>(a)], 0) << a;
}

TEST_F(ImageCodecTest, FailingEncoderStopsTheWriteWithItsMessage) {
    RadioData data = SampleData();
    // TxPower 9 on the third record is refused by the frequency encoder.
    data.channels.UFreData[2].TxPower = 9;
    PrepareWrite();
    SetCommDataByAllData(data, image, io);
    // The write stops, and one message names the channel label, its list index and the field.
    EXPECT_FALSE(image.CommDataOK);
    ASSERT_EQ(prompter.texts(), std::vector<std::string>{"SetCommDataByFrequencyError\ntext 7200 " +
                                                         ChannelLabel(data.channels.UFreData[2].ChannelNo) +
                                                         " (UFreData[2]) TxPower = 9"});
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::Ok);
}

TEST_F(ImageCodecTest, NothingRunsOnceCommDataOKIsFalse) {
    // InitCommData alone leaves byte 0 at zero. With CommDataOK false no encoder may touch it, so
    // it stays 0 instead of the 0x43 that a write puts there.
    InitCommData(image);
    image.CommDataOK = false;
    RadioData data = SampleData();
    SetCommDataByAllData(data, image, io);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(image.CommData[0], 0);
}

TEST_F(ImageCodecTest, ReadGivesBackTheWrittenChannels) {
    RadioData written = SampleData();
    // A short name and a cleared scan flag on the second record test name padding and the flag.
    written.channels.UFreData[1].Name = "CALL";
    written.channels.UFreData[1].ScanAdd = 0;
    PrepareWrite();
    SetCommDataByAllData(written, image, io);

    RadioData read;
    SetAllDataByCommData(read, image);
    ASSERT_EQ(read.channels.UFreDataCount, written.channels.UFreDataCount);
    // Whole records: every field the image carries comes back. The special
    // slots are never in the scan list, and a name comes back as its text
    // (the slot keeps no padding).
    for (int i = 0; i < read.channels.UFreDataCount; ++i) {
        FreData expected = written.channels.UFreData[static_cast<std::size_t>(i)];
        FreData got = read.channels.UFreData[static_cast<std::size_t>(i)];
        // The special slots, numbered above 200, always come back out of the scan list, so the
        // expectation is cleared to match.
        if (expected.ChannelNo > 200) expected.ScanAdd = 0;
        // Names compare as text: the read name up to its NUL against the written name without
        // trailing blanks. The names are then made equal so the rest of the record compares whole.
        EXPECT_EQ(CutAtNul(got.Name.str()), TrimRight(expected.Name.str())) << expected.ChannelNo;
        got.Name = expected.Name;
        EXPECT_TRUE(got == expected) << expected.ChannelNo;
    }
    // The raw name holds CALL, a NUL and a blank: 6 characters.
    EXPECT_EQ(read.channels.UFreData[1].Name.str(), std::string("CALL\0 ", 6));
    EXPECT_EQ(read.identity, RadioIdentity{});  // the image holds no identity
}

// Records each call made on an export sink, in order. clears counts Clear calls, which also empty
// both lists.
class RecordingSink : public ImageExportSink {
public:
    void Clear() override {
        marks.clear();
        channels.clear();
        ++clears;
    }
    void MarkExportRange(ExportGroup group, int address, int length) override {
        marks.emplace_back(group, address, length);
    }
    void AddExportChannel(const FreData& channel) override { channels.push_back(channel.ChannelNo); }

    std::vector<std::tuple<ExportGroup, int, int>> marks;
    std::vector<int> channels;
    int clears = 0;
};

TEST_F(ImageCodecTest, RunningExportSeesBitMapsAndMemoryChannels) {
    RecordingSink sink;
    // A stale entry. Clear must remove it, so only the channels of this write remain.
    sink.channels.push_back(99);
    image.exportSink = &sink;
    PrepareWrite();
    // PrepareWrite's InitCommData cleared the sink once.
    EXPECT_EQ(sink.clears, 1);
    RadioData data = SampleData();
    SetCommDataByAllData(data, image, io);
    // Only memory channels 1..5 reach the sink, not the special slots.
    EXPECT_EQ(sink.channels, (std::vector<int>{1, 2, 3, 4, 5}));
    // The channel encoder runs first: its marks lead.
    ASSERT_GE(sink.marks.size(), 7u);
    // First comes the 64-byte channel bit map at 0x1940. marks[3] is the 32-byte channel record at
    // 64.
    EXPECT_EQ(sink.marks[0], std::make_tuple(ExportGroup::Channels, 0x1940, 64));
    EXPECT_EQ(sink.marks[3], std::make_tuple(ExportGroup::Channels, 64, 32));
    // The map plus five records make six channel marks, so marks[6] belongs to another group.
    EXPECT_NE(std::get<0>(sink.marks[6]), ExportGroup::Channels);
}

TEST_F(ImageCodecTest, RunningExportSeesTheRangesOfEveryGroup) {
    RecordingSink sink;
    image.exportSink = &sink;
    PrepareWrite();
    RadioData data = SampleData();
    // Marks 5-Tone list entry 3 as used, which gives the record mark at 0x1C60 + 3 * 32.
    data.signalling.Tone5.List[3].Empty = 0;
    SetCommDataByAllData(data, image, io);
    ASSERT_TRUE(image.CommDataOK);
    std::vector<std::tuple<ExportGroup, int, int>> others;
    for (const auto& m : sink.marks)
        if (std::get<0>(m) != ExportGroup::Channels) others.push_back(m);
    using M = std::tuple<ExportGroup, int, int>;
    // The non-channel marks come in encoder order: functions, 5-Tone, DTMF, then the book.
    EXPECT_EQ(others, (std::vector<M>{
                          M{ExportGroup::Functions, 0x1980, 16},
                          M{ExportGroup::Functions, 0x3200, 112},
                          M{ExportGroup::FiveTone, 0x1AE0, 384},
                          M{ExportGroup::FiveTone, 0x30E0, 16},
                          M{ExportGroup::FiveTone, 0x1C60 + 3 * 32, 32},
                          M{ExportGroup::DTMF, 0x326E, 2},
                          M{ExportGroup::DTMF, 0x1990, 336},
                          M{ExportGroup::Book, 0x28E0, 2048},
                      }));
}

}  // namespace
}  // namespace zephil
