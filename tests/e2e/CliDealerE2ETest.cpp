// SPDX-License-Identifier: GPL-3.0-or-later
// The dealer commands against the emulator: read, write and the multi-write series.
#include "CliE2EFixture.h"

namespace zephil::test {
namespace {

// An emulated radio whose memory FillDealerBlock fills with number n. Text and At read that memory
// from 0x3B00 on, always through pty.With.
struct DealerRadio : Radio {
    explicit DealerRadio(int n = 1) {
        pty.With([n](RadioModel& m) { FillDealerBlock(m.memory, n); });
    }
    std::string Text(int offset, int width) {
        return pty.With([&](RadioModel& m) {
            // offset counts from 0x3B00, so Text(144, 16) is the 16 bytes starting at 0x3B90.
            const auto begin = m.memory.begin() + 0x3B00 + offset;
            return std::string(begin, begin + width);
        });
    }
    RByte At(int offset) {
        return pty.With([offset](RadioModel& m) { return m.memory[std::size_t(0x3B00 + offset)]; });
    }
};

// Pads with NUL bytes up to width, or cuts a longer text down to width; Padded("S", 16) is S
// followed by 15 NULs.
std::string Padded(const std::string& text, std::size_t width) {
    std::string s = text;
    s.resize(width, '\0');
    return s;
}

TEST(CliDealer, ReadPrintsEveryFieldAsTextAndJson) {
    Home home;
    DealerRadio radio;
    radio.pty.With([](RadioModel& m) {
        PutText(m, 144, Padded("\x1b[2J\r\nX", 16));  // a seller that would clear the screen and forge a line
        PutText(m, 128, Padded("\xD5\xC5\xC8\xFD", 16));  // GBK: 张三
    });
    const Outcome j = home.Zephil({"dealer", "read", "--port", radio.Path(), "--json"});
    ASSERT_EQ(j.code, 0) << j.err;
    EXPECT_EQ(j.err, "zephil: Read Complete!\n");
    const auto parsed = ParseJson(j.out);
    ASSERT_TRUE(parsed.value) << parsed.error << j.out;
    std::vector<std::string> keys;
    // Collects the keys in document order, so the comparison below also checks the order of the
    // fields.
    for (const auto& [key, value] : parsed.value->members()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "RfFw",         "LcdFw",         "BandCode",        "FactoryFlag",           "FreqSetFlag",
                  "StunFlag",     "KillFlag",      "UserCode",        "RadioPassword",         "AreaCode",
                  "SerialNumber", "ProductedDate", "ManufactureCode", "MaintainedDate",        "DealerCode",
                  "StockDate",    "SellDate",      "Seller",          "MaintainedDescription", "Model",
                  "VersionText"}));
    const JsonValue& v = *parsed.value;
    EXPECT_EQ(v.find("Model")->asString(), "ZEPHILP");
    EXPECT_EQ(v.find("VersionText")->asString(), "V100");
    EXPECT_EQ(v.find("LcdFw")->asString(), "V1.02");
    EXPECT_EQ(v.find("BandCode")->asInteger(), 1);
    EXPECT_EQ(v.find("FactoryFlag")->asInteger(), 1);
    EXPECT_EQ(v.find("UserCode")->asString(), "U1");
    EXPECT_EQ(v.find("SerialNumber")->asString(), "2026010100000001");
    EXPECT_EQ(v.find("SellDate")->asString(), "张三");
    EXPECT_EQ(v.find("Seller")->asString(), "\x1b[2J\r\nX");
    // A read takes 16 blocks and writes none.
    EXPECT_EQ(radio.Count('R'), 16);
    EXPECT_EQ(radio.Count('W'), 0);

    const Outcome t = home.Zephil({"dealer", "read", "-p", radio.Path(), "--quiet"});
    ASSERT_EQ(t.code, 0) << t.err;
    EXPECT_EQ(t.err, "");
    // Text lines put each value in one column after the field name.
    EXPECT_TRUE(Contains(t.out, "RfFw                   V1.00\nLcdFw                  V1.02\n")) << t.out;
    EXPECT_TRUE(Contains(t.out, "\nSerialNumber           2026010100000001\n")) << t.out;
    // An empty field prints its name alone, with no trailing spaces.
    EXPECT_TRUE(Contains(t.out, "\nStockDate\nSellDate               张三\n")) << t.out;
    // Control bytes in a field are printed as \x escapes, so the seller text can neither move the
    // cursor nor add a line.
    EXPECT_TRUE(Contains(t.out, "\nSeller                 \\x1b[2J\\x0d\\x0aX\n")) << t.out;
    // No raw ESC byte may reach stdout at all.
    EXPECT_EQ(t.out.find('\x1b'), std::string::npos);
}

TEST(CliDealer, WriteChangesTheFieldsSetAndKeepsTheRadiosOthers) {
    Home home;
    DealerRadio radio;
    radio.pty.With([](RadioModel& m) {
        PutText(m, 144, Padded("KEEP", 16));
        PutText(m, 24, "9876");
    });
    // The 256 bytes from 0x3B00 before the write. The expected image is built from them, so any
    // field not set must come out unchanged.
    const std::string before = radio.Text(0, 256);
    // Covers each spelling of the option: --set VALUE, --set=VALUE, -s VALUE and -sVALUE.
    const Outcome w = home.Zephil({"dealer", "write", "--port", radio.Path(), "--set", "DealerCode=张三",
                                   "--set=KillFlag=1", "-s", "BandCode=2", "-sStockDate=2026-12-01"});
    ASSERT_EQ(w.code, 0) << w.err;
    EXPECT_EQ(w.out, "");
    EXPECT_EQ(w.err, "zephil: Write Complete!\n");
    // One session: the blocks written are read first, nothing else.
    EXPECT_EQ(radio.Count('P'), 1);
    EXPECT_EQ(radio.Count('R'), 7);
    EXPECT_EQ(radio.Count('W'), 7);
    std::string expected = before;
    // Worked through: BandCode=2 is byte 15, KillFlag=1 sets bit 0x08 of byte 16, DealerCode fills
    // bytes 96 to 111 and StockDate fills bytes 112 to 127, each padded with NULs to 16.
    expected[15] = 2;
    expected[16] = char(before[16] | 0x08);
    expected.replace(96, 16, Padded("\xD5\xC5\xC8\xFD", 16));
    expected.replace(112, 16, Padded("2026-12-01", 16));
    EXPECT_EQ(radio.Text(0, 256), expected);

    const Outcome r = home.Zephil({"dealer", "read", "--port", radio.Path(), "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const JsonValue v = *ParseJson(r.out).value;
    EXPECT_EQ(v.find("DealerCode")->asString(), "张三");
    EXPECT_EQ(v.find("KillFlag")->asInteger(), 1);
    // The password put at offset 24 before the write survives it.
    EXPECT_EQ(v.find("RadioPassword")->asString(), "9876");
    EXPECT_EQ(v.find("Seller")->asString(), "KEEP");

    // Without --port: the port the dealer tool saved in its mysetup.ini.
    home.Write("language/mysetup.ini", "[ports]\r\nCOM7=" + radio.pty.SlavePath() + "\r\n");
    home.Write("mysetup.ini", std::string("[language]\r\ncomPort=7\r\n"));
    const Outcome saved = home.Zephil({"dealer", "write", "--set", "StunFlag=1", "-q"});
    EXPECT_EQ(saved.code, 0) << saved.err;
    // KillFlag's 0x08 from the first write stays, and StunFlag adds 0x04, so byte 16 becomes
    // before[16] | 0x0C.
    EXPECT_EQ(radio.At(16), before[16] | 0x0C);
}

TEST(CliDealer, MultiWriteWritesTheRadiosInARow) {
    Home home;
    DealerRadio radio;
    // A second radio with memory of its own, queued to be plugged in once the first is unplugged.
    RadioMemory second{};
    FillDealerBlock(second, 2);
    radio.pty.With([&](RadioModel& m) { m.nextRadios = {second}; });
    const Outcome r = home.Zephil({"dealer", "multi-write", "--port", radio.Path(), "--count", "2", "--set",
                                   "StockDate=2026-12-01", "--set", "FreqSetFlag=1"});
    ASSERT_EQ(r.code, 0) << r.err;
    // stdout carries one result line per radio, and stderr carries the progress.
    EXPECT_EQ(r.out, "radio 1: written\nradio 2: written\n");
    EXPECT_EQ(r.err,
              "zephil: radio 1 of 2: Writting Data...\n"
              "zephil: radio 2 of 2: Waitting next...\n"
              "zephil: radio 2 of 2: Writting Data...\n"
              "zephil: MulWrite Complete!\n");
    radio.pty.With([](RadioModel& m) {
        // After the series the first radio sits in unpluggedRadios, and the second is the one
        // still in m.memory.
        ASSERT_EQ(m.unpluggedRadios.size(), 1u);
        int n = 1;
        for (const RadioMemory* mem : {&m.unpluggedRadios[0], &m.memory}) {
            SCOPED_TRACE(n);
            const auto text = [mem](int offset, int width) {
                return std::string(mem->begin() + 0x3B00 + offset, mem->begin() + 0x3B00 + offset + width);
            };
            EXPECT_EQ(text(112, 16), Padded("2026-12-01", 16));
            EXPECT_EQ(text(20, 2), "U" + std::to_string(n)) << "each radio keeps its identity";
            // Band byte 15 keeps n % 3, which is 1 for radio 1 and 2 for radio 2, so neither radio
            // took the other's band.
            EXPECT_EQ((*mem)[0x3B0F], n % 3) << "and its band";
            // Byte 16 must be 0x13 for radio 1 and 0x23 for radio 2. The high nibble follows n,
            // and the low bits 0x03 are expected on both after FreqSetFlag=1.
            EXPECT_EQ((*mem)[0x3B10], 0x03 | (n << 4));
            ++n;
        }
    });
}

TEST(CliDealer, FailuresAndUsageErrors) {
    struct Case {
        const char* name;
        QStringList args;  // after "dealer"; the radio's port is added
        bool otherModel;
        int code;
        std::string out;
        std::string err;
    };
    // Each case names a text that stderr must contain, so a longer message only has to match that
    // part.
    const std::vector<Case> cases = {
        {"no subcommand", {}, false, 2, "", "'dealer' needs read, write or multi-write"},
        {"unknown subcommand", {"erase"}, false, 2, "", "unknown subcommand 'erase'"},
        {"write without --set", {"write"}, false, 2, "", "'dealer write' needs --set"},
        {"no FIELD=VALUE", {"write", "--set", "KillFlag"}, false, 2, "", "--set takes FIELD=VALUE"},
        {"unknown field",
         {"write", "--set", "Colour=red"},
         false,
         2,
         "",
         "\"Colour\" is no field the dealer tool writes; these are BandCode, FreqSetFlag"},
        {"read-only field",
         {"write", "--set", "SerialNumber=1"},
         false,
         2,
         "",
         "\"SerialNumber\" is no field"},
        {"bad band", {"write", "--set", "BandCode=3"}, false, 2, "", "BandCode must be a number from 0 to 2"},
        {"bad flag",
         {"write", "--set", "KillFlag=yes"},
         false,
         2,
         "",
         "KillFlag must be a number from 0 to 1"},
        {"long password",
         {"write", "--set", "RadioPassword=12345"},
         false,
         2,
         "",
         "RadioPassword takes at most 4"},
        {"long text",
         {"write", "--set", "Seller=张三李四王五赵六钱七"},
         false,
         2,
         "",
         "Seller takes at most 16 bytes"},
        {"field twice",
         {"write", "--set", "Seller=a", "--set", "Seller=b"},
         false,
         2,
         "",
         "Seller is set twice"},
        {"no count",
         {"multi-write", "--set", "Seller=a"},
         false,
         2,
         "",
         "'dealer multi-write' needs --count"},
        {"count 0",
         {"multi-write", "-n", "0", "--set", "Seller=a"},
         false,
         2,
         "",
         "--count takes a number from 1 to 999"},
        {"count 1000",
         {"multi-write", "-n", "1000", "--set", "Seller=a"},
         false,
         2,
         "",
         "--count takes a number"},
        {"json for write", {"write", "--json", "--set", "Seller=a"}, false, 2, "", "unknown option --json"},
        {"read, other model", {"read"}, true, 1, "", "zephil: Model Type Error!\n"},
        {"write, other model", {"write", "--set", "Seller=a"}, true, 1, "", "zephil: Model Type Error!\n"},
        {"multi-write, other model",
         {"multi-write", "-n", "2", "--set", "Seller=a"},
         true,
         1,
         "radio 1: failed\n",
         "zephil: Model Type Error!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        DealerRadio radio;
        // Writing OTHERXX at offset 0 changes the model text, which makes every command stop with
        // Model Type Error.
        if (c.otherModel) radio.pty.With([](RadioModel& m) { PutText(m, 0, "OTHERXX"); });
        QStringList args = QStringList{"dealer"} << c.args;
        // The case with no arguments gets no --port, so it fails on the missing subcommand alone.
        if (!c.args.isEmpty()) args << "--port" << radio.Path();
        const Outcome r = home.Zephil(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(Contains(r.err, c.err)) << r.err;
        // Exit code 2 marks usage errors, and these must be refused before any session with the
        // radio is opened.
        if (c.code == 2) {
            EXPECT_EQ(radio.Count('P'), 0) << "the radio was not called";
        }
        // No case, whether a usage error or a wrong model, may write a block.
        EXPECT_EQ(radio.Count('W'), 0);
    }
    Home home;
    // A fresh Home has no mysetup.ini, so without --port there is no port to use.
    const Outcome noPort = home.Zephil({"dealer", "read"});
    EXPECT_EQ(noPort.code, 2);
    EXPECT_TRUE(Contains(noPort.err, "give --port: the dealer tool has no port saved")) << noPort.err;
    const Outcome missing = home.Zephil({"dealer", "read", "-p", "/dev/zephil-no-such-port"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(Contains(missing.err, "zephil: Cannot Open Communication Port. /dev/zephil-no-such-port"))
        << missing.err;
    // The failure to open the port takes exactly one line.
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
    // Help reached either way prints the same text.
    EXPECT_EQ(home.Zephil({"help", "dealer", "multi-write"}).out,
              home.Zephil({"dealer", "multi-write", "--help"}).out);
    EXPECT_TRUE(Contains(home.Zephil({"dealer", "--help"}).out, "multi-write"));
    EXPECT_TRUE(Contains(home.Zephil({"--help"}).out, "dealer multi-write"));
}

// Ctrl-C (or SIGHUP: a closed terminal) while the series waits for the next
// radio ends it there.
TEST(CliDealer, InterruptEndsAMultiWriteAfterTheRadioInProgress) {
    for (const int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Home home;
        DealerRadio radio;
        RadioMemory second{};
        FillDealerBlock(second, 2);
        radio.pty.With([&](RadioModel& m) {
            m.nextRadios = {second};
            m.pollsUnplugged = 1 << 30;  // the next radio never comes
        });
        QProcess p;
        home.Start(p, {"dealer", "multi-write", "--port", radio.Path(), "-n", "3", "--set", "Seller=S"});
        // An 'E' in the emulator's count marks that the first radio got END. The loop polls every
        // 5 ms until then, or until the program ends by itself.
        const auto ended = [&radio] { return radio.Count('E'); };
        while (ended() < 1 && !p.waitForFinished(5)) {
        }
        // The program must still be waiting for the next radio when the signal arrives.
        ASSERT_EQ(p.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(p.processId()), signal);
        const Outcome r = Home::Finish(p);
        // 130 is the exit code for an interrupt, for SIGHUP as well as SIGINT.
        EXPECT_EQ(r.code, 130) << r.err;
        EXPECT_EQ(r.out, "radio 1: written\n");
        EXPECT_TRUE(Contains(r.err, "zephil: interrupted: 1 of 3 radios written\n")) << r.err;
        EXPECT_FALSE(Contains(r.err, "Complete")) << r.err;
        // The radio in progress was written in full before the series ended.
        EXPECT_EQ(radio.Text(144, 16), Padded("S", 16));
    }
}

// ---- the multi-write series: a radio met twice, numbering, skipping, the log ------

std::vector<std::string> LogRows(const Home& home, const std::string& name) {
    // Splits the log into rows at CRLF. Text after the last CRLF is dropped, and a missing file
    // gives no rows.
    const Bytes bytes = home.Read(name);
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) break;
        rows.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return rows;
}

// The same radio plugged in twice is named once more, not written again and
// not counted; the log has a row for each radio met.
TEST(CliDealer, MultiWriteSameRadioTwiceIsNotCountedTwice) {
    Home home;
    DealerRadio radio;
    RadioMemory again{}, second{};
    FillDealerBlock(again, 1);
    FillDealerBlock(second, 2);
    // The first radio comes back, then a second one arrives: three radios are met and two are
    // written.
    radio.pty.With([&](RadioModel& m) { m.nextRadios = {again, second}; });
    const Outcome r = home.Zephil({"dealer", "multi-write", "--port", radio.Path(), "--count", "2", "--set",
                                   "Seller=Shop", "--log", "series.csv", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "radio 1: written\n"
              "radio 2026010100000001: written already as radio 1\n"
              "radio 2: written\n");
    // 14 block writes means 7 for each of the two radios written; the repeat adds none.
    EXPECT_EQ(radio.Count('W'), 14);
    const std::vector<std::string> rows = LogRows(home, "series.csv");
    // The header plus one row for each of the three radios met.
    ASSERT_EQ(rows.size(), 4u) << home.Read("series.csv").size();
    EXPECT_EQ(
        rows[0],
        "Time,RadioNo,SerialNumber,Model,BandCode,FreqSetFlag,StunFlag,KillFlag,RadioPassword,DealerCode,"
        "StockDate,SellDate,Seller,Result,Message");
    EXPECT_TRUE(Contains(rows[1], ",1,2026010100000001,ZEPHILP,1,0,0,0,,,,,Shop,written,")) << rows[1];
    // The repeat's row keeps RadioNo 1 and leaves every dealer field blank.
    EXPECT_TRUE(Contains(rows[2], ",1,2026010100000001,ZEPHILP,,,,,,,,,,written already,")) << rows[2];
    EXPECT_TRUE(Contains(rows[3], ",2,2026010100000002,ZEPHILP,2,0,0,0,,,,,Shop,written,")) << rows[3];
    // Without --keep-unset the dealer fields not set are written empty.
    EXPECT_EQ(radio.Text(96, 16), Padded("", 16));

    // A second series appends to the same log, without a second header.
    DealerRadio third(3);
    // Another emulator, filled with number 3, for a series of one that logs to the same file.
    const Outcome again2 = home.Zephil({"dealer", "multi-write", "--port", third.Path(), "-n", "1", "-s",
                                        "Seller=S", "--log", "series.csv", "-q"});
    ASSERT_EQ(again2.code, 0) << again2.err;
    // The 4 rows from before plus one more, with no second header.
    EXPECT_EQ(LogRows(home, "series.csv").size(), 5u);
    // A log that cannot be written is refused before any radio is called.
    const Outcome bad = home.Zephil({"dealer", "multi-write", "--port", third.Path(), "-n", "1", "-s",
                                     "Seller=S", "--log", "no/such/folder.csv"});
    // Exit code 3 marks the log that cannot be written.
    EXPECT_EQ(bad.code, 3) << bad.err;
    EXPECT_TRUE(Contains(bad.err, "cannot write the log")) << bad.err;
    // Only the series of one opened a session with this radio; the refused series did not.
    EXPECT_EQ(third.Count('P'), 1);
}

// --start-at numbers the radios; --skip-failed goes on after a radio of
// another model; --keep-unset leaves each radio its own dealer fields.
TEST(CliDealer, MultiWriteStartAtSkipFailedKeepUnset) {
    Home home;
    DealerRadio radio;
    RadioMemory other{}, third{};
    FillDealerBlock(other, 2);
    // Byte 6 of the block turns the model text ZEPHILP into ZEPHILX, as row 2 of the log shows.
    other[0x3B06] = 'X';
    FillDealerBlock(third, 3);
    radio.pty.With([&](RadioModel& m) { m.nextRadios = {other, third}; });
    const Outcome r =
        home.Zephil({"dealer", "multi-write", "--port", radio.Path(), "--count", "3", "--start-at", "41",
                     "--skip-failed", "--keep-unset", "--set", "StockDate=2026-12-01", "--log", "log.csv"});
    // One radio failed, so the run exits 1 even though --skip-failed let it go on.
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.out, "radio 41: written\nradio 42: failed\nradio 43: written\n");
    EXPECT_TRUE(Contains(r.err, "zephil: Model Type Error!\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, "zephil: MulWrite ended: 1 of 3 radios not written.\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, "zephil: 2 of 3 radios written\n")) << r.err;
    // The status counts the radios of this run, beside their numbers.
    EXPECT_TRUE(Contains(r.err, "zephil: radio 41 (1 of 3): Writting Data...\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, "zephil: radio 43 (3 of 3): Waitting next...\n")) << r.err;
    // With --start-at no status line uses the plain "radio N of 3:" form.
    EXPECT_FALSE(Contains(r.err, " of 3: ")) << r.err;
    radio.pty.With([](RadioModel& m) {
        ASSERT_EQ(m.unpluggedRadios.size(), 2u);
        const auto text = [](const RadioMemory& mem, int offset) {
            return std::string(mem.begin() + 0x3B00 + offset, mem.begin() + 0x3B00 + offset + 16);
        };
        // --keep-unset left the old DealerCode at offset 96, while StockDate at offset 112 was
        // written.
        EXPECT_EQ(text(m.unpluggedRadios[0], 96), Padded("OLD DEALER 1", 16)) << "kept";
        EXPECT_EQ(text(m.unpluggedRadios[0], 112), Padded("2026-12-01", 16));
        // The radio of the other model keeps an empty StockDate.
        EXPECT_EQ(text(m.unpluggedRadios[1], 112), Padded("", 16)) << "the other model is not written";
        EXPECT_EQ(text(m.memory, 96), Padded("OLD DEALER 3", 16));
        EXPECT_EQ(text(m.memory, 112), Padded("2026-12-01", 16));
    });
    const std::vector<std::string> rows = LogRows(home, "log.csv");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(Contains(rows[1], ",41,2026010100000001,ZEPHILP,")) << rows[1];
    EXPECT_TRUE(Contains(rows[1], ",OLD DEALER 1,2026-12-01,,,written,")) << rows[1];
    EXPECT_TRUE(Contains(rows[2], ",42,2026010100000002,ZEPHILX,,,,,,,,,,wrong model,Model Type Error!"))
        << rows[2];
    EXPECT_TRUE(Contains(rows[3], ",43,2026010100000003,ZEPHILP,")) << rows[3];

    const Outcome zero = home.Zephil(
        {"dealer", "multi-write", "--port", radio.Path(), "-n", "1", "-s", "Seller=S", "--start-at", "0"});
    // --start-at 0 is refused as a usage error.
    EXPECT_EQ(zero.code, 2) << zero.err;
}

// A dealer write that fails after the radio took some blocks says so and
// has its own exit code; one that changed nothing exits 1.
TEST(CliDealer, PartlyWrittenHasItsOwnExitCode) {
    Home home;
    DealerRadio radio;
    // The refusal at 0x3B60 comes after other blocks were taken, so the radio is partly written
    // and the exit code is 4.
    radio.pty.With([](RadioModel& m) { m.faults.refuseWrite[0x3B60] = 3; });
    const Outcome w = home.Zephil({"dealer", "write", "--port", radio.Path(), "--set", "Seller=S"});
    EXPECT_EQ(w.code, 4) << w.err;
    EXPECT_TRUE(Contains(
        w.err, "zephil: Radio partly written: The radio refused the block at 0x3B60; write it again.\n"))
        << w.err;
    // Refusing 0x3B00 makes the write fail before any block is taken. The entry for 0x3B60 is
    // still set, but the error names 0x3B00.
    radio.pty.With([](RadioModel& m) { m.faults.refuseWrite[0x3B00] = 3; });
    const Outcome n = home.Zephil({"dealer", "write", "--port", radio.Path(), "--set", "Seller=S"});
    EXPECT_EQ(n.code, 1) << n.err;
    EXPECT_TRUE(Contains(n.err, "zephil: The radio refused the block at 0x3B00\n")) << n.err;
    EXPECT_TRUE(Contains(home.Zephil({"dealer", "write", "--help"}).out, "Exit code 4"));
    // One END for each of the two failed writes.
    EXPECT_EQ(radio.Count('E'), 2) << "each radio that failed got END";

    // Every block taken, END unanswered: the radio holds the new data.
    radio.pty.With([](RadioModel& m) {
        m.faults.refuseWrite.clear();
        // Every block is taken, but END gets no answer.
        m.faults.ackEnd = false;
    });
    const Outcome e = home.Zephil({"dealer", "write", "--port", radio.Path(), "--set", "Seller=NEW"});
    // The exit code is 0, with a warning, because the radio holds all of the new data.
    EXPECT_EQ(e.code, 0) << e.err;
    EXPECT_TRUE(
        Contains(e.err, "the radio took every block and holds the new data, but it did not answer END"))
        << e.err;
    // This case must not be reported as a communication error.
    EXPECT_FALSE(Contains(e.err, "Communication Error!")) << e.err;
    EXPECT_EQ(radio.Text(144, 3), "NEW");
}

}  // namespace
}  // namespace zephil::test
