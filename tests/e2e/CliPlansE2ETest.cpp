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
    // Start from the sample file, switch it to band set 1, and overwrite the first three records.
    // Setting the count to 3 then leaves only these three in use.
    DataFileRecords r = DecodeDataFile(SampleDataFile());
    r.BandIndex = 1;
    // Builds channel n at receive frequency rx in the given slot. txInhibit 1 makes that channel
    // listen-only.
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
    // The trailing space requires each plan name to appear as a whole table column.
    for (const char* key : {"PMR446 ", "FRS-GMRS ", "MURS ", "WEATHER ", "MARINE ", "LPD433 ", "UHF-CB ",
                            "CN-409 ", "HAM-R1 ", "HAM-R2 ", "HAM-R3 ", "HAM-CN "})
        EXPECT_TRUE(Contains(list.out, key)) << key << "\n" << list.out;
    // The weather plan lists seven channels, all receive only.
    EXPECT_TRUE(Contains(list.out, "WEATHER   7   receive only")) << list.out;

    // Plan names are matched case-insensitively: "pmr446" finds PMR446.
    const Outcome pmr = home.Zephil({"plans", "show", "pmr446"});
    ASSERT_EQ(pmr.code, 0) << pmr.err;
    EXPECT_TRUE(Contains(pmr.out, "Follows: ECC/DEC/(15)05")) << pmr.out;
    EXPECT_TRUE(Contains(pmr.out, "PMR1    446.00625   446.00625   12.5KHz    listen only\n")) << pmr.out;
    const Outcome cb = home.Zephil({"plans", "show", "UHF-CB"});
    EXPECT_TRUE(Contains(cb.out, "CB22DT  476.95000   476.95000   12.5KHz    receive only, data only\n"))
        << cb.out;
    EXPECT_TRUE(Contains(cb.out, "CBR1    476.42500   477.17500   12.5KHz    listen only, repeater\n"))
        << cb.out;

    // An unknown plan exits 2 and the message lists the plans that exist.
    const Outcome none = home.Zephil({"plans", "show", "PMR999"});
    EXPECT_EQ(none.code, 2);
    EXPECT_TRUE(Contains(none.err, "no plan PMR999 (plans: PMR446, FRS-GMRS")) << none.err;
}

TEST(CliPlans, AddPlacesListeningChannelsAndListsWhatTheBandSetLeavesOut) {
    Home home;
    ASSERT_EQ(home.Zephil({"new", "--band", "1", "--output", "b1.dat"}).code, 0);
    const Outcome pmr =
        home.Zephil({"plans", "add", "PMR446", "--into", "b1.dat", "--output", "p.dat", "--from", "101"});
    ASSERT_EQ(pmr.code, 0) << pmr.err;
    EXPECT_TRUE(Contains(pmr.err, "zephil: added 16 channels of PMR446 as 101-116; saved p.dat")) << pmr.err;
    // Channels 101 to 116 are already taken, so the seven weather channels go to the next free
    // numbers, 117 to 123. --allow-transmit is ignored for a receive-only plan.
    const Outcome wx = home.Zephil({"plans", "add", "weather", "--into", "p.dat", "--output", "w.dat",
                                    "--from", "101", "--allow-transmit"});
    ASSERT_EQ(wx.code, 0) << wx.err;
    EXPECT_TRUE(Contains(wx.err, "--allow-transmit changes nothing here: NOAA Weather Radio is receive only"))
        << wx.err;
    EXPECT_TRUE(Contains(wx.err, "as 117-123")) << wx.err;
    const DataFileRecords r = DecodeDataFile(home.Read("w.dat"));
    int listening = 0;
    for (int i = 0; i < r.UFreDataCount; ++i) {
        const FreData& c = r.Records[static_cast<std::size_t>(i)];
        if (c.ChannelNo >= 101 && c.ChannelNo <= 123) listening += c.TxInhibit == 1;
    }
    // 23 = 16 PMR446 plus 7 weather channels, all added with TxInhibit 1.
    EXPECT_EQ(listening, 23);
    // Listening channels never count against a licence.
    const Outcome listens = home.Zephil({"check", "w.dat", "--licence", "IARU-R1"});
    EXPECT_FALSE(Contains(listens.out, "channel 10")) << listens.out;
    EXPECT_FALSE(Contains(listens.out, "channel 11")) << listens.out;

    // Allowed to transmit, PMR446 names its rule; the licence check then finds them.
    const Outcome tx =
        home.Zephil({"plans", "add", "PMR446", "--into", "b1.dat", "--output", "t.dat", "--allow-transmit"});
    // Without --from, placement in this new file starts at channel 3, as the later IARU-R1 report
    // and the "as 3-12" of HAM-R2 show.
    ASSERT_EQ(tx.code, 0) << tx.err;
    EXPECT_TRUE(Contains(tx.err, "PMR446 needs approved radios or a licence of its own (ECC/DEC/(15)05"))
        << tx.err;
    // Under the US profile the check still exits 1, but the PMR446 channels are not the reason.
    const Outcome check = home.Zephil({"check", "t.dat", "--licence", "US"});
    EXPECT_EQ(check.code, 1);
    EXPECT_FALSE(Contains(check.out, "PMR446 channel")) << "446 MHz lies in the US 70 cm band\n" << check.out;
    EXPECT_TRUE(Contains(home.Zephil({"check", "t.dat", "--licence", "IARU-R1"}).out,
                         "channel 3 transmits on 446.00625 MHz: PMR446 channel PMR1"));

    // Band set 0 leaves 446.000 MHz out of the Region 2 plan; marine VHF entirely.
    ASSERT_EQ(home.Zephil({"new", "--band", "0", "--output", "b0.dat"}).code, 0);
    // Band set 0 cannot reach 446.000 MHz, so CALL70 is skipped with a message while the other ten
    // channels are added.
    const Outcome r2 = home.Zephil({"plans", "add", "HAM-R2", "--into", "b0.dat", "--output", "r2.dat"});
    ASSERT_EQ(r2.code, 0) << r2.err;
    EXPECT_TRUE(Contains(r2.err, "zephil: HAM-R2 channel CALL70: frequency 446.000000 MHz is out of band"))
        << r2.err;
    EXPECT_TRUE(Contains(r2.err, "added 10 channels of HAM-R2 as 3-12; 1 not added")) << r2.err;
    EXPECT_TRUE(Contains(r2.err, "for licensed amateurs only")) << r2.err;
    // If no channel of a plan fits the band set, the exit code is 3 and no output file is written.
    const Outcome marine = home.Zephil({"plans", "add", "MARINE", "--into", "b0.dat", "--output", "m.dat"});
    EXPECT_EQ(marine.code, 3);
    EXPECT_TRUE(Contains(marine.err, "no channel of MARINE fits b0.dat; nothing was written")) << marine.err;
    EXPECT_FALSE(home.Exists("m.dat"));

    // The output is checked before anything is done.
    EXPECT_EQ(home.Zephil({"plans", "add", "PMR446", "--into", "b1.dat", "--output", "p.dat"}).code, 3);
    // p.dat already exists from earlier, so that run fails with 3. A start channel of 0 is a usage
    // error, 2.
    EXPECT_EQ(
        home.Zephil({"plans", "add", "PMR446", "--into", "b1.dat", "--output", "x.dat", "--from", "0"}).code,
        2);
}

TEST(CliPlans, CheckListsChannelsOutsideTheLicenceAndNamesABadSheetLine) {
    Home home;
    home.Write("a.dat", PlanData());
    // Under IARU-R1 only channel 2 is reported: 145.5 MHz is amateur there, and channel 4 has
    // transmit inhibited. Any reported channel makes the exit code 1.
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

    // A licence sheet has the columns Frequency, Tolerance, Bandwidth and Power. Low is reported
    // as 0.5 W, and an empty power field sets no power limit for 446.00625.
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

    // A header-less sheet of MHz ranges covering both transmitting channels passes with exit 0.
    home.Write("all.csv", std::string("136-174\n400-490\n"));
    const Outcome all = home.Zephil({"check", "a.dat", "--licence", "all.csv"});
    EXPECT_EQ(all.code, 0) << all.out << all.err;

    home.Write("bad.csv",
               std::string("Frequency,Tolerance,Bandwidth,Power\n145.5,,12.5,Low\n145.5,,12.5,Low,spare\n"));
    const Outcome bad = home.Zephil({"check", "a.dat", "--licence", "bad.csv"});
    EXPECT_EQ(bad.code, 3);
    EXPECT_TRUE(Contains(bad.err, "zephil: bad.csv line 3: more than 4 fields")) << bad.err;
    // A name that is neither a known profile nor a readable file also exits 3.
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

    // The licence check runs before the radio is opened, so the radio's count for 'P' stays 0.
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
    // One file outside the licence stops the whole fleet, so neither radio is touched.
    const Outcome fleet = home.Zephil({"write", "--port", radio.Path(), "--port", second.Path(), "a.dat"});
    EXPECT_EQ(fleet.code, 3) << fleet.err;
    EXPECT_TRUE(Contains(fleet.err, "outside the licence IARU-R1")) << fleet.err;
    EXPECT_EQ(radio.Count('P'), 0);
    EXPECT_EQ(second.Count('P'), 0);

    // The stored licence is still IARU-R1 here, and --allow-outside-licence alone lets the write
    // go through.
    const Outcome allowed =
        home.Zephil({"write", "--port", radio.Path(), "--allow-outside-licence", "a.dat"});
    EXPECT_EQ(allowed.code, 0) << allowed.err;
    EXPECT_GT(radio.Count('P'), 0);
}

}  // namespace
}  // namespace zephil::test
