// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-write log: its rows and appending them to a file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "base/TextUtil.h"
#include "dealer/DealerLog.h"

namespace zephil::test {
namespace {

// Reads the file in binary mode so the CRLF row ends reach the comparisons unchanged.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DealerLog, RowsNameTheRadioAndTheFieldsWritten) {
    EXPECT_EQ(
        DealerLogHeader(),
        "Time,RadioNo,SerialNumber,Model,BandCode,FreqSetFlag,StunFlag,KillFlag,RadioPassword,DealerCode,"
        "StockDate,SellDate,Seller,Result,Message\r\n");
    DealerRadioOutcome o;
    o.radioNo = 41;
    o.serialNumber = "2026010100000001";
    o.model = "ZEPHILP";
    o.result = DealerRadioResult::Written;
    o.fieldsSent = true;
    o.written.BandCode = 2;
    o.written.StunFlag = 1;
    o.written.RadioPassword = "1234";
    o.written.DealerCode = "Shop, \"North\"";
    o.written.Seller = "张三";
    // Traced against the header: FreqSetFlag and KillFlag print their default 0, and the password
    // shows only as "set". The dealer code holds a comma and quotes, so it is wrapped in quotes
    // with each inner quote doubled. The unset dates stay empty, the UTF-8 seller passes through
    // unchanged, and Result is the lowercase word.
    EXPECT_EQ(
        DealerLogRow(o, "2026-12-13T01:02:03+00:00"),
        "2026-12-13T01:02:03+00:00,41,2026010100000001,ZEPHILP,2,0,1,0,set,\"Shop, \"\"North\"\"\",,,张三,"
        "written,\r\n");
    // A radio that got no block: its fields stay empty.
    o.fieldsSent = false;
    o.result = DealerRadioResult::PartlyWritten;
    o.message = "Radio partly written: Communication Error!; write it again.";
    // All of BandCode through Seller are empty here even though o.written still holds the values
    // set above; the message's semicolon needs no quoting.
    EXPECT_EQ(DealerLogRow(o, "T"),
              "T,41,2026010100000001,ZEPHILP,,,,,,,,,,partly written,Radio partly written: Communication "
              "Error!; write it again.\r\n");
    // Texts from the radio that a spreadsheet would run, or that hold control
    // bytes, are written harmless.
    o.serialNumber = "=CMD|' /C calc'!A0";
    o.model = "ZEP\x1b[2J";
    o.message = "@SUM(1)\r\nforged,row";
    // Expected row: a leading = or @ gets an apostrophe in front, and the escape byte becomes the
    // four characters \x1b. CR and LF become \x0d\x0a so no second row can start, and the
    // message's comma makes it quoted.
    EXPECT_EQ(
        DealerLogRow(o, "T"),
        "T,41,'=CMD|' /C calc'!A0,ZEP\\x1b[2J,,,,,,,,,,partly written,\"'@SUM(1)\\x0d\\x0aforged,row\"\r\n");
    // The local time is checked by shape only: 25 characters like the time used above, with T at
    // index 10 and the offset's colon at 22.
    const std::string iso = IsoLocalTime();
    ASSERT_EQ(iso.size(), 25u) << iso;
    EXPECT_EQ(iso[10], 'T');
    EXPECT_EQ(iso[22], ':');
}

TEST(DealerLog, AppendWritesTheHeaderOnceAndFailsLoudly) {
    TempFolder folder;
    const std::string path = folder.Path("log.csv");
    // An empty return means success; the first append to a new file writes the header before the
    // row, and later appends do not repeat it.
    EXPECT_EQ(AppendDealerLog(path, "a\r\n"), "");
    EXPECT_EQ(AppendDealerLog(path, "b\r\n"), "");
    EXPECT_EQ(Contents(path), DealerLogHeader() + "a\r\nb\r\n");
    // An existing file keeps what it holds.
    folder.Write("old.csv", "Time,earlier\r\n");
    EXPECT_EQ(AppendDealerLog(folder.Path("old.csv"), "c\r\n"), "");
    EXPECT_EQ(Contents(folder.Path("old.csv")), "Time,earlier\r\nc\r\n");
    // A folder path and a path under a missing folder both return a non-empty error text.
    EXPECT_NE(AppendDealerLog(folder.str(), "x\r\n"), "");
    EXPECT_NE(AppendDealerLog(folder.Path("no/such/folder.csv"), "x\r\n"), "");
}

}  // namespace
}  // namespace zephil::test
