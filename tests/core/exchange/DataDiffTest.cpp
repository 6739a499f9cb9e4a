// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "ExchangeFixtures.h"
#include "exchange/DataDiff.h"
#include "exchange/DataListing.h"

namespace zephil::test {
namespace {

// Looks only at the first UFreDataCount records, matching by channel number rather than by index,
// and returns a reference so a test can edit that channel in place; an absent number throws, so
// the test fails instead of editing some other record.
FreData& Channel(DataFileRecords& r, int n) {
    for (int k = 0; k < r.UFreDataCount; ++k)
        if (r.Records[static_cast<std::size_t>(k)].ChannelNo == n)
            return r.Records[static_cast<std::size_t>(k)];
    throw std::logic_error("no channel");
}

TEST(DataDiff, IdenticalFilesGiveNoLines) {
    // Two freshly built records of band set 0 compare equal field for field, so the diff is an
    // empty vector.
    EXPECT_TRUE(DiffDataFiles(NewDataRecords(0), NewDataRecords(0)).empty());
}

TEST(DataDiff, OneLinePerChangedField) {
    const DataFileRecords a = NewDataRecords(0);
    DataFileRecords b = a;
    ChannelList list = ChannelListOf(b);
    FreData c12 = NewChannelRecord(12, "435.0125");
    AddChannel(list, c12);
    SetChannelList(b, list);
    // a2 already holds channel 12, so diffing a2 against b reports only the field edits below, not
    // the added channel.
    DataFileRecords a2 = b;  // a2 has channel 12 at 435.01250
    // Frequencies are stored as nine digits: "043502500" is listed as 435.02500, as in the
    // expected lines.
    Channel(b, 12).RxFreq = "043502500";
    Channel(b, 12).Name = "RPT";
    Channel(b, 1).TxPower = 2;
    b.signalling.DTMF.Codes[3].Code = "124";
    b.signalling.Option.QuickKey[1] = 9;
    b.BandIndex = 1;
    b.Book[5].Number = "12345";
    b.FM[99].Used = 0;

    // The lines come out in a fixed order: header, then channels by number, then DTMF, Option,
    // FMList and CommuBook. QuickKey is shown whole as one array, while Codes, FM and Book entries
    // each get an indexed line.
    EXPECT_EQ(DiffDataFiles(a2, b), (std::vector<std::string>{
                                        "header BandIndex: 0 -> 1",
                                        "channel 1 TxPower: 0 -> 2",
                                        "channel 12 RxFreq: 435.01250 -> 435.02500",
                                        "channel 12 Name: \"\" -> \"RPT\"",
                                        "DTMF Codes[3].Code: \"\" -> \"124\"",
                                        "Option QuickKey: 2, 3, 4, 5 -> 2, 9, 4, 5",
                                        "FMList [99].Used: 1 -> 0",
                                        "CommuBook Entries[5].Number: \"\" -> \"12345\"",
                                    }));
    // Against the file without channel 12.
    const auto lines = DiffDataFiles(a, a2);
    // An added channel gives the header count change (5 -> 6) and one "added" line with its
    // frequency, with no per-field lines for it.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"header UFreDataCount: 5 -> 6", "channel 12 added (435.01250)"}));
    // Swapping the arguments turns the same channel into a "removed" line, which comes last.
    EXPECT_EQ(DiffDataFiles(a2, a).back(), "channel 12 removed (435.01250)");
}

TEST(DataDiff, ChannelsAreMatchedByNumberAndTheOrderIsReported) {
    const DataFileRecords a = NewDataRecords(0);
    DataFileRecords b = a;
    // Both channels are still found by number, so no field differs; only a single order line lists
    // the channel names before and after.
    std::swap(b.Records[0], b.Records[1]);  // VFO1 and VFO2 change places
    EXPECT_EQ(DiffDataFiles(a, b),
              (std::vector<std::string>{"channel order: VFO1, VFO2, TRF, 1, 2 -> VFO2, VFO1, TRF, 1, 2"}));
}

TEST(DataDiff, LeftoverRecordsAreCountedOnlyWhenAsked) {
    const DataFileRecords a = NewDataRecords(0);
    DataFileRecords b = a;
    // Indexes 100 and 200 lie past UFreDataCount (5), so the default diff ignores them; with
    // unusedRecords they are summed into one count line instead of being listed.
    b.Records[100].ChannelNo = 77;
    b.Records[200].reserved[3] = 1;
    EXPECT_TRUE(DiffDataFiles(a, b).empty());
    EXPECT_EQ(DiffDataFiles(a, b, {.unusedRecords = true}),
              (std::vector<std::string>{"unused channel records: 2 differ"}));
}

TEST(DataDiff, TextPaddingIsNoDifferenceAndNotShown) {
    DataFileRecords a = NewDataRecords(0);
    DataFileRecords b = a;
    // Trailing NULs and trailing spaces both count as padding: the two names compare equal, and
    // the listing shows plain "WX8" with no escaped NULs.
    Channel(a, 1).Name = std::string_view("WX8\0\0\0", 6);
    Channel(b, 1).Name = "WX8   ";
    b.Book[2].BookName = std::string_view("\0\0", 2);
    EXPECT_TRUE(DiffDataFiles(a, b).empty());
    const std::string text = ShowDataFile(a);
    EXPECT_NE(text.find("\"WX8\""), std::string::npos);
    EXPECT_EQ(text.find("\\u0000\""), std::string::npos) << text;
    // NULs inside a name and control characters show escaped.
    Channel(b, 1).Name = std::string_view("W\0\x1b[2J", 6);
    EXPECT_EQ(DiffDataFiles(a, b),
              (std::vector<std::string>{"channel 1 Name: \"WX8\" -> \"W\\u0000\\u001B[2J\""}));
}

TEST(DataListing, ShowsEveryRecord) {
    DataFileRecords r = NewDataRecords(0);
    Channel(r, 1).Name = "ALPHA";
    Channel(r, 1).reserved[0] = 7;
    const std::string text = ShowDataFile(r);
    for (const char* part : {"Model \"ZEPHILP\", version \"V100\"",
                             "Band: band set 0 (Band 1: UHF 430-440 MHz, VHF 144-148 MHz)", "Channels: 5",
                             "[Channels]", "\"ALPHA\"", "435.50000", "channel 1 reserved = 7, 0,", "[DTMF]",
                             "[Tone2]", "[Tone5]", "[Option]", "  KeyBeep = 0", "[Scan]", "[Alert]",
                             "[FMList]", "[CommuBook]", "[ToneTips]", "  List:", "  Codes:"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Channel table: one header and one row per channel.
    const auto start = text.find("[Channels]\n") + 11;
    const auto end = text.find("\n\n", start);
    const std::string table = text.substr(start, end - start);
    // Header, five channel rows and the reserved line make seven lines, joined by six newlines,
    // since the substring stops before the closing "\n\n".
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 6);  // 5 rows + header, + the reserved line
}

// The channel table follows the field table: a column for every field but
// the reserved words, in field order, so a field added to FreData shows
// without anyone adding it here.
TEST(DataListing, ChannelTableHasAColumnForEveryField) {
    std::vector<std::string> expected;
    const FreData record;
    // Fields calls this for every FreData field in declaration order; only "reserved" is left out,
    // matching the listing.
    const auto each = [&expected](const char* name, const auto&) {
        if (std::string_view(name) != "reserved") expected.push_back(ChannelColumnHeading(name));
    };
    Fields(each, record);
    DataFileRecords r = NewDataRecords(0);
    Channel(r, 1).DTMFCode = 9;
    Channel(r, 1).BusyLock = 1;
    const std::string text = ShowDataFile(r);
    const auto start = text.find("[Channels]\n") + 11;
    std::istringstream lines(text.substr(start));
    std::string heading, row;
    std::getline(lines, heading);
    std::vector<std::string> headings;
    std::istringstream words(heading);
    // Splitting on whitespace relies on no heading containing a space.
    for (std::string w; words >> w;) headings.push_back(w);
    EXPECT_EQ(headings, expected);
    EXPECT_EQ(ChannelColumnHeading("Bandwidth"), "BW");
    EXPECT_EQ(ChannelColumnHeading("DTMFCode"), "DTMFCode");  // a field without a heading of its own
}

TEST(DataListing, AnyBytesCanBeListedAndCompared) {
    // The decoded records come from arbitrary bytes, yet listing must still reach its last
    // section. Two different noise files differ in over a thousand lines, while a file compared
    // with itself gives none.
    const DataFileRecords a = DecodeDataFile(NoiseDataFile(1, 50));
    const DataFileRecords b = DecodeDataFile(NoiseDataFile(2, 203));
    EXPECT_NE(ShowDataFile(a).find("[ToneTips]"), std::string::npos);
    const auto lines = DiffDataFiles(a, b);
    EXPECT_GT(lines.size(), 1000u);
    EXPECT_TRUE(DiffDataFiles(b, b).empty());
}

}  // namespace
}  // namespace zephil::test
