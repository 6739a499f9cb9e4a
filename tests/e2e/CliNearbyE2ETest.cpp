// SPDX-License-Identifier: GPL-3.0-or-later
// zephil nearby: the repeaters of a directory around a place.
#include "CliE2EFixture.h"
#include "DirectoryFixture.h"

namespace zephil::test {
namespace {

// Ranked by distance: the two 11.12 km rows come first, then 15.50 and 33.36 km. Stations known
// only by their town show "near <town>, about ±16.0 km" as position. A station whose DCS code is
// missing shows "?" for both tones and explains why in the Note column.
TEST(CliNearby, TheNearestAsCsvWithWhatWasLeftOut) {
    Home home;
    home.Write("vt.json", kFixtureJson);
    // Only --limit 4 trims the list here; --band 1 picks the band set used for the frequency
    // filter.
    const Outcome r = home.Zephil(
        {"nearby", "--at", kFixturePlace, "--band", "1", "--directory", "vt.json", "--csv", "--limit", "4"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Every row ends in CRLF, and fields containing a comma are quoted. The UTF-8 bytes for ± are
    // kept in their own literal because a hex escape would also swallow the following hex digits
    // "16".
    EXPECT_EQ(r.out,
              "Callsign,Receive MHz,Transmit MHz,Offset MHz,Encode,Decode,Distance "
              "km,Bearing,Compass,Position,Town,Note\r\n"
              "W1AAA,146.940000,146.340000,-0.600000,123.0,123.0,11.12,0,N,precise,\"Rockingham, VT\",\r\n"
              "W1BBB,147.000000,147.600000,+0.600000,100.0,,11.12,0,N,precise,\"Rockingham, VT\",\r\n"
              "N1CCC,444.100000,449.100000,+5.000000,,,15.50,17,NNE,\"near Bellows Falls, about \xC2\xB1"
              "16.0 km\","
              "\"Bellows Falls, VT\",\r\n"
              "W1FFF,442.000000,447.000000,+5.000000,?,?,33.36,0,N,\"near Springfield, about \xC2\xB1"
              "16.0 km\","
              "\"Springfield, VT\",DCS without its code\r\n");
    EXPECT_TRUE(Contains(r.err, "4 repeaters around 43.0000 N, 72.5000 W")) << r.err;
    // The err summary adds up with the shown rows: 4 shown and 2 beyond the limit make 6
    // candidates, plus 3 dropped for band, status or access.
    EXPECT_TRUE(Contains(r.err,
                         "left out: 1 outside the band set, 1 not operational, 1 not open, 2 beyond the "
                         "number asked for"))
        << r.err;

    // The place is remembered; --all brings back the not operational and not open ones.
    const Outcome again = home.Zephil({"nearby", "--band", "1", "--directory", "vt.json", "--csv", "--all"});
    // No --at is given, so the place saved by the previous run is used and reported in degrees.
    // With no --limit and with --all, the station dropped as not operational and the one dropped
    // as not open both come back.
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_TRUE(Contains(again.err, "from the last place, 43.0, -72.5")) << again.err;
    EXPECT_TRUE(Contains(again.out, "\nW1EEE,")) << again.out;
    EXPECT_TRUE(Contains(again.out, "\nKB1GGG,")) << again.out;
    // A table for people: band set 0 leaves the 442 and 444 MHz repeaters out.
    const Outcome table = home.Zephil({"nearby", "--directory", "vt.json", "--radius", "50"});
    // Without --csv the output is a padded table. Without --band the band set is 0, and together
    // with --radius 50 this leaves three stations out for band.
    ASSERT_EQ(table.code, 0) << table.err;
    EXPECT_TRUE(Contains(table.out, "Callsign  Receive")) << table.out;
    EXPECT_FALSE(Contains(table.out, "N1CCC")) << table.out;
    EXPECT_TRUE(Contains(table.err, "3 outside the band set")) << table.err;
}

TEST(CliNearby, PlacesTownsAndBadInput) {
    Home home;
    home.Write("vt.json", kFixtureJson);
    const Outcome town =
        home.Zephil({"nearby", "--at", "Bellows Falls, VT", "--directory", "vt.json", "--csv"});
    // A town name given to --at is resolved to a place.
    ASSERT_EQ(town.code, 0) << town.err;
    EXPECT_TRUE(Contains(town.err, "around Bellows Falls, VT")) << town.err;
    // A name shared by two towns is a usage error (exit 2) that lists each match.
    const Outcome ambiguous = home.Zephil({"nearby", "--at", "Springfield", "--directory", "vt.json"});
    EXPECT_EQ(ambiguous.code, 2);
    EXPECT_TRUE(Contains(ambiguous.err, "names 2 towns; which one? Springfield, MA; Springfield, VT"))
        << ambiguous.err;
    // A six-character locator is parsed character by character, and the first bad one is named by
    // its position and value.
    const Outcome badPlace = home.Zephil({"nearby", "--at", "FN32zz", "--directory", "vt.json"});
    EXPECT_EQ(badPlace.code, 2);
    EXPECT_TRUE(Contains(badPlace.err, "character 5 is 'z'")) << badPlace.err;
    // A negative radius and a non-numeric limit are both usage errors, even with a valid place.
    EXPECT_EQ(home.Zephil({"nearby", "--at", "FN32", "--radius", "-3", "--directory", "vt.json"}).code, 2);
    EXPECT_EQ(home.Zephil({"nearby", "--at", "FN32", "--limit", "x", "--directory", "vt.json"}).code, 2);

    // A broken record is named; the other records and files are still read.
    std::string broken = kFixtureJson;
    // The text "\"latitude\": 44.0" is exactly 16 characters, so only that field is replaced. The
    // fixture must contain it, or find returns npos and replace throws.
    broken.replace(broken.find("\"latitude\": 44.0"), 16, "\"latitude\": 200");
    home.Write("broken.json", broken);
    // The CSV directory has a frequency column but no position columns, with one simplex row.
    home.Write("list.csv", std::string("Location,Name,Frequency,Duplex,Offset\r\n1,SIMPLX,146.520000,,\r\n"));
    const Outcome r =
        home.Zephil({"nearby", "--at", kFixturePlace, "--band", "1", "--directory", "broken.json",
                     "--directory", "list.csv", "--directory", "missing.json", "--csv"});
    // Exit is still 0: the bad record, the unreadable file and the position-less list each produce
    // a message on err, and the remaining data is still used.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(
        Contains(r.err, "zephil: broken.json, record 8: N1HHH: latitude 200.0000 is outside -90..90\n"))
        << r.err;
    EXPECT_TRUE(Contains(r.err, "zephil: missing.json: cannot be read\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, "list.csv has no positions: its repeaters are chosen by band only")) << r.err;
    // A row without a position has empty distance, bearing and compass fields. Its empty duplex
    // makes the transmit frequency equal the receive frequency.
    EXPECT_TRUE(Contains(r.out, "\nSIMPLX,146.520000,146.520000,,,,,,,no position,,\r\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "\nW1SPR,")) << r.out;
    // With every directory unreadable there is nothing to rank, so the exit code is 3.
    const Outcome none = home.Zephil({"nearby", "--at", kFixturePlace, "--directory", "missing.json"});
    EXPECT_EQ(none.code, 3);
    EXPECT_TRUE(Contains(none.err, "no repeaters to choose from")) << none.err;
}

TEST(CliNearby, IntoADataFileWithEachRowsFate) {
    Home home;
    home.Write("vt.json", kFixtureJson);
    ASSERT_EQ(home.Zephil({"new", "--band", "1", "--output", "n.dat"}).code, 0);
    // Keep the original bytes so the test can prove --into only reads its file and the result goes
    // to --output.
    const Bytes before = home.Read("n.dat");
    const Outcome r = home.Zephil({"nearby", "--at", kFixturePlace, "--limit", "4", "--directory", "vt.json",
                                   "--into", "n.dat", "--output", "o.dat", "--from", "10"});
    ASSERT_EQ(r.code, 0) << r.err;
    // --from 10 makes placement start at channel 10.
    EXPECT_TRUE(Contains(r.out, "W1AAA     146.940000  11.1 km   W1AAA   added at channel 10\n")) << r.out;
    EXPECT_TRUE(Contains(
        r.out, "W1FFF     442.000000  33.4 km   W1FFF   refused: tone not known: DCS without its code\n"))
        << r.out;
    EXPECT_TRUE(Contains(r.err, "added 3 channels, 0 already there, 1 refused; saved o.dat")) << r.err;
    EXPECT_EQ(home.Read("n.dat"), before);
    const RadioData placed = PlacementDataOf(DecodeDataFile(home.Read("o.dat")));
    // Three rows were added as channels 10 to 12, and the refused row takes no channel number.
    EXPECT_TRUE(ChannelExists(placed.channels, 12));
    EXPECT_FALSE(ChannelExists(placed.channels, 13));
    // The same again into the result: every row is there already, nothing is written.
    const Outcome again = home.Zephil({"nearby", "--at", kFixturePlace, "--limit", "4", "--directory",
                                       "vt.json", "--into", "o.dat", "--output", "p.dat"});
    // Rows whose frequency already sits in a channel are reported as such. When nothing is new, no
    // output file is created.
    EXPECT_TRUE(Contains(again.out, "already in channel 10")) << again.out;
    EXPECT_TRUE(Contains(again.err, "nothing was written")) << again.err;
    EXPECT_FALSE(home.Exists("p.dat"));

    // Each of these is a usage error with exit 2: --output without --into, --band together with
    // --into, and a start channel of 201.
    for (const QStringList& bad :
         {QStringList{"nearby", "--at", "FN32", "--output", "x.dat"},
          QStringList{"nearby", "--at", "FN32", "--into", "n.dat", "--band", "1"},
          QStringList{"nearby", "--at", "FN32", "--into", "n.dat", "--from", "201"}}) {
        const Outcome u = home.Zephil(bad);
        EXPECT_EQ(u.code, 2) << bad.join(' ').toStdString() << u.err;
    }
}

}  // namespace
}  // namespace zephil::test
