// SPDX-License-Identifier: GPL-3.0-or-later
// The channel plans and the licence on the command line: plans, plans show,
// check --licence, and write refusing channels outside the licence.
#include "CliE2EFixture.h"
#include "text/IniFile.h"

namespace zephil::test {
namespace {

// A data file of band set 1 with a PMR446 channel set to transmit (2), an
// amateur channel (3) and the weather listened to (4).
Bytes PlanData() {
    DataFileRecords r = DecodeDataFile(SampleDataFile());
    r.BandIndex = 1;
    auto put = [&](int slot, int n, const char* rx, int txInhibit) {
        FreData c = NewChannelRecord(n, rx);
        c.TxInhibit = static_cast<std::int16_t>(txInhibit);
        r.Records[static_cast<std::size_t>(slot)] = c;
    };
    put(0, 2, "446.00625", 0);
    put(1, 3, "145.5", 0);
    put(2, 4, "162.55", 1);
    r.UFreDataCount = 3;
    return EncodeDataFile(r);
}

TEST(CliPlans, ListAndShowThePlansWithTheirRule) {
    Home home;
    const Outcome list = home.Zephil({"plans"});
    ASSERT_EQ(list.code, 0) << list.err;
    for (const char* key : {"PMR446 ", "FRS-GMRS ", "MURS ", "WEATHER ", "MARINE ", "LPD433 ", "UHF-CB ",
                            "CN-409 ", "HAM-R1 ", "HAM-R2 ", "HAM-R3 ", "HAM-CN "})
        EXPECT_TRUE(Contains(list.out, key)) << key << "\n" << list.out;
    EXPECT_TRUE(Contains(list.out, "WEATHER   7   receive only")) << list.out;

    const Outcome pmr = home.Zephil({"plans", "show", "pmr446"});
    ASSERT_EQ(pmr.code, 0) << pmr.err;
    EXPECT_TRUE(Contains(pmr.out, "Follows: ECC/DEC/(15)05")) << pmr.out;
    EXPECT_TRUE(Contains(pmr.out, "PMR1    446.00625   446.00625   12.5KHz    listen only\n")) << pmr.out;
    const Outcome cb = home.Zephil({"plans", "show", "UHF-CB"});
    EXPECT_TRUE(Contains(cb.out, "CB22DT  476.95000   476.95000   12.5KHz    receive only, data only\n"))
        << cb.out;
    EXPECT_TRUE(Contains(cb.out, "CBR1    476.42500   477.17500   12.5KHz    listen only, repeater\n"))
        << cb.out;

    const Outcome none = home.Zephil({"plans", "show", "PMR999"});
    EXPECT_EQ(none.code, 2);
    EXPECT_TRUE(Contains(none.err, "no plan PMR999 (plans: PMR446, FRS-GMRS")) << none.err;
}

TEST(CliPlans, CheckListsChannelsOutsideTheLicenceAndNamesABadSheetLine) {
    Home home;
    home.Write("a.dat", PlanData());
    const Outcome r1 = home.Zephil({"check", "a.dat", "--licence", "IARU-R1"});
    EXPECT_EQ(r1.code, 1);
    EXPECT_TRUE(
        Contains(r1.out,
                 "channel 2 transmits on 446.00625 MHz: PMR446 channel PMR1, set to transmit, which needs "
                 "approved radios or a licence of its own\n"))
        << r1.out;
    EXPECT_FALSE(Contains(r1.out, "channel 3 ")) << r1.out;
    EXPECT_FALSE(Contains(r1.out, "channel 4 ")) << "transmit forbidden never counts\n" << r1.out;
    EXPECT_TRUE(Contains(r1.err, "a.dat: 1 channel transmits outside the licence")) << r1.err;

    // Without --licence the check is the write check alone.
    EXPECT_EQ(home.Zephil({"check", "a.dat"}).code, 0);

    home.Write("fleet.csv", std::string("Frequency,Tolerance,Bandwidth,Power\n"
                                        "145.5,,12.5,Low\n"
                                        "446.00625,,12.5,\n"));
    const Outcome sheet = home.Zephil({"check", "a.dat", "--licence", "fleet.csv"});
    EXPECT_EQ(sheet.code, 1);
    EXPECT_TRUE(Contains(sheet.out,
                         "channel 3 transmits on 145.50000 MHz: power higher than the licence allows "
                         "(0.5 W)\n"))
        << sheet.out;
    EXPECT_FALSE(Contains(sheet.out, "channel 2 ")) << sheet.out;

    home.Write("all.csv", std::string("136-174\n400-490\n"));
    const Outcome all = home.Zephil({"check", "a.dat", "--licence", "all.csv"});
    EXPECT_EQ(all.code, 0) << all.out << all.err;

    home.Write("bad.csv",
               std::string("Frequency,Tolerance,Bandwidth,Power\n145.5,,12.5,Low\n145.5,,12.5,Low,spare\n"));
    const Outcome bad = home.Zephil({"check", "a.dat", "--licence", "bad.csv"});
    EXPECT_EQ(bad.code, 3);
    EXPECT_TRUE(Contains(bad.err, "zephil: bad.csv line 3: more than 4 fields")) << bad.err;
    const Outcome unknown = home.Zephil({"check", "a.dat", "--licence", "IARU-R9"});
    EXPECT_EQ(unknown.code, 3);
    EXPECT_TRUE(Contains(unknown.err, "IARU-R9 is neither a licence profile")) << unknown.err;
}

TEST(CliPlans, WriteRefusesChannelsOutsideTheLicenceUnlessAllowed) {
    Home home;
    Radio radio;
    home.Write("a.dat", PlanData());
    // The radio's band set must be the file's for the write that goes through.
    radio.pty.With([](RadioModel& m) { m.band = 1; });

    const Outcome refused = home.Zephil({"write", "--port", radio.Path(), "--licence", "IARU-R1", "a.dat"});
    EXPECT_EQ(refused.code, 3);
    EXPECT_TRUE(Contains(refused.err, "zephil: channel 2 transmits on 446.00625 MHz: PMR446 channel PMR1"))
        << refused.err;
    EXPECT_TRUE(Contains(refused.err,
                         "a.dat: 1 channel transmits outside the licence IARU-R1; no radio was "
                         "written (--allow-outside-licence writes them)"))
        << refused.err;
    EXPECT_EQ(radio.Count('P'), 0);

    // The licence chosen in the application holds for the command line too,
    // and for several radios at once.
    ASSERT_TRUE(WriteProfileString(home.P("language/mysetup.ini"), "Licence", "Licence", "IARU-R1"));
    const Outcome chosen = home.Zephil({"write", "--port", radio.Path(), "a.dat"});
    EXPECT_EQ(chosen.code, 3) << chosen.err;
    Radio second;
    const Outcome fleet = home.Zephil({"write", "--port", radio.Path(), "--port", second.Path(), "a.dat"});
    EXPECT_EQ(fleet.code, 3) << fleet.err;
    EXPECT_TRUE(Contains(fleet.err, "outside the licence IARU-R1")) << fleet.err;
    EXPECT_EQ(radio.Count('P'), 0);
    EXPECT_EQ(second.Count('P'), 0);

    const Outcome allowed =
        home.Zephil({"write", "--port", radio.Path(), "--allow-outside-licence", "a.dat"});
    EXPECT_EQ(allowed.code, 0) << allowed.err;
    EXPECT_GT(radio.Count('P'), 0);
}

}  // namespace
}  // namespace zephil::test
