// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "TempFolder.h"
#include "base/TextUtil.h"
#include "signalling/CommuBook.h"

namespace zephil {
namespace {

namespace fs = std::filesystem;

std::vector<Byte> Slice(const CommImage& image, std::size_t addr, std::size_t n) {
    return {image.CommData.begin() + static_cast<std::ptrdiff_t>(addr),
            image.CommData.begin() + static_cast<std::ptrdiff_t>(addr + n)};
}

BookEntry Entry(int index, std::string_view number, std::string_view name) {
    BookEntry e;
    e.Index = static_cast<std::int16_t>(index);
    StoreBookNumber(e, number);
    StoreBookName(e, name);
    return e;
}

// A temporary folder of its own for each test.
class BookFileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return folder_.Path(name); }
    static void WriteRaw(const std::string& path, const Bytes& data) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    static Bytes ReadRaw(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t FilesInDir() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    test::TempFolder folder_;
    const fs::path dir_{folder_.str()};
};

CommuBook SampleBook() {
    CommuBook b;
    b[0] = Entry(0, "12", "TAXI");
    b[1] = Entry(1, "12345", "BASE 1");
    b[5] = Entry(5, "7", "");
    b[127] = Entry(127, "99999", "LASTONE");
    return b;
}

// --- Entries and defaults ---------------------------------------------------------

TEST(CommuBook, DefaultsAndStoredTexts) {
    CommuBook b = SampleBook();
    SetDefaultCommuBook(b);
    for (std::size_t i = 0; i < kCommuBookEntries; ++i) {
        EXPECT_EQ(b[i].Index, static_cast<std::int16_t>(i));
        EXPECT_EQ(b[i].Number.str(), std::string("\0    ", 5));
        EXPECT_EQ(b[i].BookName.str(), std::string("\0      ", 7));
    }
    EXPECT_EQ(b, CommuBook{});

    struct Case {
        const char* typed;
        std::string number;
    };
    const Case numbers[] = {
        {"", std::string("\0    ", 5)}, {"12", std::string("12\0  ", 5)}, {"12345", "12345"}};
    for (const auto& c : numbers) {
        BookEntry e;
        StoreBookNumber(e, c.typed);
        EXPECT_EQ(e.Number.str(), c.number) << c.typed;
    }
    BookEntry e;
    StoreBookName(e, "TAXI");
    EXPECT_EQ(e.BookName.str(), std::string("TAXI\0  ", 7));
    StoreBookName(e, "ABCDEFG");
    EXPECT_EQ(e.BookName.str(), "ABCDEFG");
}

// --- Sort and encoder ------------------------------------------------------------------

TEST(CommuBook, EncodeSortsNumbersFirstThenEmptyAndNonNumeric) {
    CommuBook b;
    b[0] = Entry(0, "300", "A");
    b[1] = Entry(1, "20", "B");
    b[2] = Entry(2, "", "C");
    b[3] = Entry(3, "1X", "D");
    CommImage image;
    ASSERT_TRUE(SetCommDataByDTMFCommuBook(b, image));
    EXPECT_TRUE(image.CommDataOK);

    // The live book is sorted, Index moving with its entry.
    EXPECT_EQ(CutAtNul(b[0].Number.str()), "20");
    EXPECT_EQ(b[0].Index, 1);
    EXPECT_EQ(CutAtNul(b[1].Number.str()), "300");
    EXPECT_EQ(b[1].Index, 0);
    EXPECT_EQ(b[2].Index, 2);
    EXPECT_EQ(b[3].Index, 3);

    EXPECT_EQ(Slice(image, 0x28E0, 5), (std::vector<Byte>{'2', '0', 0, 0, 0}));
    EXPECT_EQ(Slice(image, 0x28E8, 5), (std::vector<Byte>{'3', '0', '0', 0, 0}));
    EXPECT_EQ(Slice(image, 0x28F0, 5), std::vector<Byte>(5, 0));
    EXPECT_EQ(Slice(image, 0x28F8, 5), std::vector<Byte>(5, 0));
    EXPECT_EQ(Slice(image, 0x2CE0, 8), (std::vector<Byte>{'B', 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slice(image, 0x2CF8, 7), (std::vector<Byte>{'D', 0, 0, 0, 0, 0, 0}));
}

TEST(CommuBook, SortKeepsEqualKeysInTheirOrder) {
    // Positions 0.. hold the numbers given; the rest stay empty. Every sort
    // keeps entries of equal keys in the order they had.
    struct Case {
        std::vector<const char*> numbers;
        std::vector<int> order;  // Index of the first entries after sorting
    } cases[] = {
        {{"5", "5", ""}, {0, 1, 2, 3}},
        {{"5", "5", "1"}, {2, 0, 1, 3}},
        {{"", "", "3"}, {2, 0, 1, 3, 4}},
        {{"9", "", "X", "00009", "8"}, {4, 0, 3, 1, 2, 5}},
    };
    for (const auto& c : cases) {
        CommuBook b;
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            b[i] = Entry(static_cast<int>(i), c.numbers[i], "");
        SortCommuBook(b);
        for (std::size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(b[i].Index, c.order[i]) << i;
        for (std::size_t i = c.order.size(); i < kCommuBookEntries; ++i)
            EXPECT_EQ(b[i].Index, static_cast<std::int16_t>(i));
    }
}

TEST(CommuBook, OnlyOneToFiveDigitsAreACallNumber) {
    struct Case {
        std::string number;
        double key;
        std::vector<Byte> bytes;
    } cases[] = {
        {"12", 12, {'1', '2', 0, 0, 0}},  {"00007", 7, {'0', '0', '0', '0', '7'}},
        {"1.5", 100000, {0, 0, 0, 0, 0}}, {"-1", 100000, {0, 0, 0, 0, 0}},
        {"1e2", 100000, {0, 0, 0, 0, 0}}, {" 12", 100000, {0, 0, 0, 0, 0}},
        {"+7", 100000, {0, 0, 0, 0, 0}},  {"", 100000, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CommuBook b;
        b[0].Number = c.number + std::string(1, '\0');
        EXPECT_EQ(BookSortKey(b[0]), c.key) << c.number;
        CommImage image;
        ASSERT_TRUE(SetCommDataByDTMFCommuBook(b, image));
        EXPECT_EQ(Slice(image, 0x28E0, 5), c.bytes) << c.number;
    }
}

TEST(CommuBook, EncodedBytesAndUntouchedGaps) {
    CommuBook b = SampleBook();
    CommImage image;
    image.CommData.fill(0xAA);
    ASSERT_TRUE(SetCommDataByDTMFCommuBook(b, image));
    // After sorting: 7, 12, 12345, 99999, then the empty ones.
    EXPECT_EQ(Slice(image, 0x28E0, 8), (std::vector<Byte>{'7', 0, 0, 0, 0, 0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(Slice(image, 0x28E8, 5), (std::vector<Byte>{0x31, 0x32, 0, 0, 0}));
    EXPECT_EQ(Slice(image, 0x2CE8, 8), (std::vector<Byte>{0x54, 0x41, 0x58, 0x49, 0, 0, 0, 0xAA}));
    EXPECT_EQ(Slice(image, 0x28F0, 5), (std::vector<Byte>{'1', '2', '3', '4', '5'}));
    EXPECT_EQ(Slice(image, 0x2CF0, 7), (std::vector<Byte>{'B', 'A', 'S', 'E', ' ', '1', 0}));
    EXPECT_EQ(Slice(image, 0x2CF8, 7), (std::vector<Byte>{'L', 'A', 'S', 'T', 'O', 'N', 'E'}));
    EXPECT_EQ(Slice(image, 0x28E0 + 8 * 127, 8), (std::vector<Byte>{0, 0, 0, 0, 0, 0xAA, 0xAA, 0xAA}));
    // Outside the block nothing changes.
    EXPECT_EQ(image.CommData[0x28DF], 0xAA);
    EXPECT_EQ(image.CommData[0x30E0], 0xAA);
}

TEST(CommuBook, MarksTheBlockForTheExport) {
    struct Sink : ImageExportSink {
        void Clear() override {}
        void MarkExportRange(ExportGroup g, int a, int n) override {
            group = g;
            addr = a;
            len = n;
        }
        void AddExportChannel(const FreData&) override {}
        ExportGroup group = ExportGroup::Channels;
        int addr = 0, len = 0;
    } sink;
    CommImage image;
    image.exportSink = &sink;
    CommuBook b;
    ASSERT_TRUE(SetCommDataByDTMFCommuBook(b, image));
    EXPECT_EQ(sink.group, ExportGroup::Book);
    EXPECT_EQ(sink.addr, 0x28E0);
    EXPECT_EQ(sink.len, 2048);
}

// --- Decoder -------------------------------------------------------------------------------

TEST(CommuBook, DecodeRoundTrip) {
    CommuBook b = SampleBook();
    CommImage image;
    ASSERT_TRUE(SetCommDataByDTMFCommuBook(b, image));
    CommuBook back;
    back[3] = Entry(77, "555", "OLD");
    SetCommuBookByCommData(image, back);
    for (std::size_t i = 0; i < kCommuBookEntries; ++i) {
        EXPECT_EQ(back[i].Index, static_cast<std::int16_t>(i));
        EXPECT_EQ(CutAtNul(back[i].Number.str()), CutAtNul(b[i].Number.str())) << i;
        EXPECT_EQ(CutAtNul(back[i].BookName.str()), CutAtNul(b[i].BookName.str())) << i;
    }
    EXPECT_EQ(back[1].BookName.str(), std::string("TAXI\0  ", 7));
    EXPECT_EQ(back[0].Number.str(), std::string("7\0\0\0\0", 5));
}

TEST(CommuBook, DecodeErasedAndOverlongNames) {
    CommImage image;
    image.CommData.fill(0xFF);
    const Byte name8[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    std::copy(std::begin(name8), std::end(name8), image.CommData.begin() + 0x2CE0 + 8);
    CommuBook b;
    SetCommuBookByCommData(image, b);
    EXPECT_EQ(b[0].Number.str(), std::string(5, '\xFF'));
    EXPECT_EQ(b[0].BookName.str(), std::string("\0      ", 7));
    EXPECT_EQ(b[1].BookName.str(), "ABCDEFG");
    // Erased numbers are not numbers: sorted last and written as zeros.
    EXPECT_EQ(BookSortKey(b[0]), 100000);
    CommImage again;
    ASSERT_TRUE(SetCommDataByDTMFCommuBook(b, again));
    EXPECT_EQ(Slice(again, 0x28E0, 5), std::vector<Byte>(5, 0));
}

// --- Stored form and book file --------------------------------------------------------------

TEST(CommuBook, DefaultBookFileBytes) {
    const Bytes data = CommuBookToBytes(CommuBook{});
    ASSERT_EQ(data.size(), 1792u);
    for (std::size_t i = 0; i < kCommuBookEntries; ++i) {
        const std::vector<Byte> want = {
            static_cast<Byte>(i), 0, 0x00, 0x20, 0x20, 0x20, 0x20, 0x00, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
        ASSERT_EQ(std::vector<Byte>(data.begin() + static_cast<std::ptrdiff_t>(14 * i),
                                    data.begin() + static_cast<std::ptrdiff_t>(14 * i + 14)),
                  want)
            << i;
    }
}

TEST(CommuBook, FromBytesRefusesShortInputAndIgnoresTail) {
    const CommuBook sample = SampleBook();
    Bytes data = CommuBookToBytes(sample);
    data[14 * 127] = 0x34;  // Index of the last entry
    data[14 * 127 + 1] = 0x12;

    CommuBook b;
    const CommuBook before = b;
    EXPECT_FALSE(CommuBookFromBytes(std::span<const Byte>(data).first(1791), b));
    EXPECT_EQ(b, before);
    EXPECT_FALSE(CommuBookFromBytes({}, b));
    EXPECT_EQ(b, before);

    data.push_back(0x99);
    ASSERT_TRUE(CommuBookFromBytes(data, b));
    EXPECT_EQ(b[127].Index, 0x1234);
    EXPECT_EQ(b[0], sample[0]);
    EXPECT_EQ(b[1], sample[1]);
}

TEST_F(BookFileTest, SaveAndLoadRoundTrip) {
    const std::string path = Path("book.cb");
    const CommuBook b = SampleBook();
    ASSERT_TRUE(SaveCommuBookFile(path, b));
    EXPECT_EQ(ReadRaw(path), CommuBookToBytes(b));
    EXPECT_EQ(FilesInDir(), 1u);  // no temporary file left behind
    CommuBook back;
    ASSERT_TRUE(LoadCommuBookFile(path, back));
    EXPECT_EQ(back, b);
}

TEST_F(BookFileTest, SaveReplacesAWholeFileWithOneBook) {
    // A longer file (a data file picked by mistake) keeps nothing of its tail,
    // a shorter one nothing at all.
    for (std::size_t oldSize : {46363u, 1792u, 10u}) {
        const std::string path = Path("old.cb");
        WriteRaw(path, Bytes(oldSize, 0x5A));
        ASSERT_TRUE(SaveCommuBookFile(path, SampleBook()));
        EXPECT_EQ(ReadRaw(path), CommuBookToBytes(SampleBook())) << oldSize;
        EXPECT_EQ(FilesInDir(), 1u);
    }
}

TEST_F(BookFileTest, BadFilesFailAndLeaveTheBookUntouched) {
    const std::string shortFile = Path("short.cb");
    Bytes data = CommuBookToBytes(CommuBook{});
    data.pop_back();
    WriteRaw(shortFile, data);
    WriteRaw(Path("empty.cb"), {});

    const CommuBook sample = SampleBook();
    for (const std::string& path :
         {shortFile, Path("empty.cb"), Path("missing.cb"), dir_.string(), Path("nofolder/book.cb")}) {
        CommuBook b = sample;
        EXPECT_FALSE(LoadCommuBookFile(path, b)) << path;
        EXPECT_EQ(b, sample) << path;
    }

    // A longer file is no book either (a data file, say); nothing is created.
    data.resize(1793, 0x20);
    WriteRaw(Path("longer.cb"), data);
    CommuBook b = sample;
    EXPECT_FALSE(LoadCommuBookFile(Path("longer.cb"), b));
    EXPECT_EQ(b, sample);
    EXPECT_FALSE(fs::exists(Path("missing.cb")));
}

TEST_F(BookFileTest, SaveFailuresLeaveNoFileBehind) {
    EXPECT_FALSE(SaveCommuBookFile(Path("nofolder/book.cb"), SampleBook()));
    EXPECT_FALSE(SaveCommuBookFile(dir_.string(), SampleBook()));
    EXPECT_TRUE(fs::is_directory(dir_));
    EXPECT_EQ(FilesInDir(), 0u);
}

}  // namespace
}  // namespace zephil
