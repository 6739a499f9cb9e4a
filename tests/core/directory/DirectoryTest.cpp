// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "DirectoryFixture.h"
#include "directory/Directory.h"
#include "directory/Nearby.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"
#include "text/FileIo.h"

using namespace zephil;
using zephil::test::kFixtureJson;
using zephil::test::kFixturePlace;

namespace {

// The return value is ignored: problems are read from dir.problems, and name is the prefix of
// every problem text.
Directory Read(const std::string& text, const std::string& name = "fixture.json") {
    Directory dir;
    ReadDirectoryText(dir, text, name);
    return dir;
}

std::vector<std::string> Problems(const Directory& dir) {
    std::vector<std::string> v;
    for (const auto& p : dir.problems) v.push_back(p.Text());
    return v;
}

// Ends every entry with a newline so one find() can search for an expected text across all
// problems.
std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

// The place is resolved from kFixturePlace, and the band limits come from a RadioIdentity after
// SelectBandSet. Every other query field keeps its default, so there is no limit change, radius or
// channel filter.
NearbyQuery Query(const Directory& dir, int bandSet = 1) {
    NearbyQuery q;
    q.at = ResolvePlace(kFixturePlace, dir).place;
    RadioIdentity id;
    SelectBandSet(id, bandSet);
    q.bands = id.BandLimits;
    return q;
}

// Each row's index points into dir.repeaters.
std::vector<std::string> Callsigns(const Directory& dir, const NearbyChoice& c) {
    std::vector<std::string> v;
    for (const auto& row : c.rows) v.push_back(dir.repeaters[static_cast<std::size_t>(row.index)].callsign);
    return v;
}

TEST(DirectoryTones, TheTableCaseByCase) {
    const std::optional<double> none;
    struct Case {
        const char* mode;
        std::optional<double> tx, rx;
        bool cross;
        const char* text;  // encode / decode, or ? (reason)
    };
    // The cases show the rules. With no mode, the present tones decide. Tone sends only the
    // transmit tone, even with a receive tone and cross set. TSQL uses one tone both ways when
    // only one is given. DTCS is never known here, since no code is passed. Cross needs both
    // tones. Modes compare case-insensitively, and a tone outside the radio's CTCSS list is named
    // with its field.
    const Case cases[] = {
        {"", none, none, false, "- / -"},
        {"", none, none, true, "? (cross tone without its tones)"},
        {"", 100.0, none, false, "100.0 / -"},
        {"", 100.0, 123.0, true, "100.0 / 123.0"},
        {"", none, 123.0, false, "? (receive tone without the access tone)"},
        {"Tone", 100.0, none, false, "100.0 / -"},
        {"Tone", 100.0, 123.0, true, "100.0 / -"},
        {"Tone", none, none, false, "? (tone mode Tone without its tone)"},
        {"TSQL", 100.0, none, false, "100.0 / 100.0"},
        {"TSQL", none, 123.0, false, "123.0 / 123.0"},
        {"TSQL", 100.0, 123.0, false, "100.0 / 123.0"},
        {"TSQL", none, 123.0, true, "? (cross tone with one tone only)"},
        {"TSQL", none, none, false, "? (TSQL without its tone)"},
        {"DTCS", none, none, false, "? (DCS without its code)"},
        {"DTCS", 100.0, none, false, "? (DCS without its code)"},
        {"Cross", 100.0, 123.0, true, "100.0 / 123.0"},
        {"Cross", none, none, true, "? (cross mode without its tones)"},
        {"Cross", 100.0, none, true, "? (cross mode without its tones)"},
        {"Split", 100.0, none, false, "? (unknown tone mode \"Split\")"},
        {"Tone", 85.0, none, false, "? (ctcssTx 85.0 Hz is not a CTCSS tone of the radio)"},
        {"TSQL", none, 1.0, false, "? (ctcssRx 1.0 Hz is not a CTCSS tone of the radio)"},
        {"tsql", 88.5, none, false, "88.5 / 88.5"},
    };
    for (const auto& c : cases) {
        const RepeaterTones t = DirectoryTones(c.mode, c.tx, c.rx, c.cross);
        EXPECT_EQ(RepeaterTonesText(t), c.text)
            << c.mode << " " << c.tx.value_or(0) << " " << c.rx.value_or(0);
        // A result counts as known exactly when its text carries no ? reason.
        EXPECT_EQ(t.known, c.text[0] != '?');
    }
    // No mode and no tones means the record lists no tone at all.
    EXPECT_FALSE(DirectoryTones("", none, none, false).listed);
}

TEST(DirectoryJson, ReadsEveryRecordOfTheFixture) {
    const Directory dir = Read(kFixtureJson);
    EXPECT_EQ(Problems(dir), std::vector<std::string>());
    ASSERT_EQ(dir.repeaters.size(), 9u);
    const Repeater& r = dir.repeaters[2];
    EXPECT_EQ(r.callsign, "N1CCC");
    // Frequencies are held in 10 Hz units, so 44410000 is 444.1 MHz; record numbers count from 1,
    // so the third repeater is record 3.
    EXPECT_EQ(r.rxUnits, 44410000);
    EXPECT_EQ(r.txUnits, 44910000);
    EXPECT_EQ(r.state, "VT");
    EXPECT_FALSE(r.precise);
    EXPECT_EQ(r.record, 3);
    EXPECT_EQ(dir.files.size(), 1u);
    EXPECT_EQ(dir.files[0].records, 9);
    EXPECT_TRUE(dir.files[0].hasPositions);
}

TEST(DirectoryJson, BadRecordsAreNamedAndTheRestIsRead) {
    const std::string good = R"({"outputFrequency": 147.0, "inputFrequency": 147.6, "callsign": "W1OK"})";
    // Ten records: good ones first and ninth, seven that fail each in its own way, and a last one
    // cut off inside a key.
    const std::string text =
        "[\n" + good + ",\n" +
        R"({"outputFrequency": 147.0, "inputFrequency": 147.6, "callsign": "W1LAT", "latitude": 200, "longitude": 10},)"
        "\n" +
        R"({"outputFrequency": 0, "inputFrequency": 147.6, "callsign": "W1ZERO"},)"
        "\n" +
        R"({"outputFrequency": 147.0, "inputFrequency": 147.6, "callsign": ")" + std::string(500, 'K') +
        "\"},\n" +
        R"({"outputFrequency": 147.0, "inputFrequency": 147.6, "callsign": "W1\u001b[2J"},)"
        "\n" +
        R"({"outputFrequency": "147.0", "inputFrequency": 147.6, "callsign": "W1TYPE"},)"
        "\n" +
        R"({"outputFrequency": 147.0, "inputFrequency": 147.6, "callsign": "W1BAD" "x": 1},)"
        "\n" +
        R"("not a record",)"
        "\n" +
        good + ",\n" + R"({"outputFrequency": 147.0, "inputFrequency": 147.6, "callsign": "W1HALF", "lati)";
    const Directory dir = Read(text, "NY.json");
    // Only the two good records survive; each bad one is named by its record number, with its
    // callsign where one was read, and reading goes on after it.
    EXPECT_EQ(dir.repeaters.size(), 2u);
    const std::string problems = Joined(Problems(dir));
    // The missing comma of record 7 is reported at its place within the record, with the file line
    // the record starts on; an unfinished last record is reported as truncated.
    for (const char* expected : {
             "NY.json, record 2: W1LAT: latitude 200.0000 is outside -90..90",
             "NY.json, record 3: W1ZERO: outputFrequency 0.000000 is not a frequency",
             "NY.json, record 4: callsign has 500 characters (at most 64)",
             "NY.json, record 5: callsign \"W1\\u001B[2J\" holds a control character",
             "NY.json, record 6: W1TYPE: outputFrequency is not a number",
             "NY.json, record 7: (from line 8) line 1, column",
             "NY.json, record 8: not a repeater record",
             "NY.json, record 10: the file ends inside this record (truncated?)",
         })
        EXPECT_NE(problems.find(expected), std::string::npos) << expected << "\n" << problems;
    // A kept record keeps its number in the file, not its position in the list.
    EXPECT_EQ(dir.repeaters[1].record, 9);
}

TEST(DirectoryJson, FilesThatAreNotWhatTheyClaim) {
    // Each of these fails as a whole: ReadDirectoryText returns false, with one problem and no
    // repeaters. The cases are an object instead of an array, empty text, binary bytes, text after
    // the array, a CSV with unknown columns, and one byte over kDirectoryFileLimit.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"outputFrequency": 147.0})", "x.json: not a repeater list (a JSON array of records expected)"},
        {"", "x.json: not a repeater directory"},
        {"\x89PNG\r\n\x1a\n", "x.json: not a repeater directory"},
        {"[] trailing", "x.json: text after the end of the list"},
        {"Name,Latitude\nW1,42\n", "x.json: not a repeater directory"},
        {std::string(kDirectoryFileLimit + 1, ' '), "x.json: larger than 64 MiB"},
    };
    for (const auto& [text, expected] : cases) {
        Directory dir;
        EXPECT_FALSE(ReadDirectoryText(dir, text, "x.json"));
        ASSERT_EQ(dir.problems.size(), 1u) << expected;
        EXPECT_NE(dir.problems[0].Text().find(expected), std::string::npos) << dir.problems[0].Text();
        EXPECT_TRUE(dir.repeaters.empty());
    }
    Directory dir;
    // A file that cannot be opened gives one problem naming its path.
    EXPECT_FALSE(ReadDirectoryFile(dir, "/nonexistent/dir.json"));
    EXPECT_EQ(Problems(dir), std::vector<std::string>{"/nonexistent/dir.json: cannot be read"});
}

TEST(CompactDirectory, HoldsWhatTheJsonFilesHold) {
    const Directory json = Read(kFixtureJson);
    // The compact text is written from the JSON directory with an origin, date and licence, then
    // read back.
    const std::string text = CompactDirectoryText(json, "the fixture", "2026-01-02", "CC0 1.0 Universal");
    EXPECT_EQ(DetectDirectoryFormat(text), DirectoryFormat::Compact);
    const Directory compact = Read(text, "fixture.csv");
    EXPECT_EQ(Problems(compact), std::vector<std::string>());
    ASSERT_EQ(compact.repeaters.size(), json.repeaters.size());
    // Every compared field survives the round trip, positions to within 1e-6 degrees.
    for (std::size_t i = 0; i < json.repeaters.size(); ++i) {
        const Repeater& a = json.repeaters[i];
        const Repeater& b = compact.repeaters[i];
        EXPECT_EQ(a.callsign, b.callsign);
        EXPECT_EQ(a.rxUnits, b.rxUnits);
        EXPECT_EQ(a.txUnits, b.txUnits);
        EXPECT_NEAR(a.position.lat, b.position.lat, 1e-6);
        EXPECT_NEAR(a.position.lon, b.position.lon, 1e-6);
        EXPECT_EQ(a.precise, b.precise);
        EXPECT_EQ(a.operational, b.operational);
        EXPECT_EQ(a.open, b.open);
        EXPECT_EQ(a.tones, b.tones) << a.callsign;
        EXPECT_EQ(a.state, b.state);
        EXPECT_EQ(a.city, b.city);
    }
    EXPECT_EQ(compact.files[0].origin, "the fixture");
    EXPECT_EQ(compact.files[0].date, "2026-01-02");
    EXPECT_EQ(compact.files[0].licence, "CC0 1.0 Universal");
    // A bad line of a compact file is named by its line in the file.
    std::string broken = text;
    broken.insert(broken.find("W1AAA"), "BAD,0,0,,,,,,,,,,,,\n");
    const Directory partly = Read(broken, "fixture.csv");
    EXPECT_EQ(partly.repeaters.size(), json.repeaters.size());
    ASSERT_EQ(partly.problems.size(), 1u);
    EXPECT_EQ(partly.problems[0].Text(),
              "fixture.csv, line 7: BAD: output frequency 0.000000 MHz is not a frequency");
}

TEST(ShippedDirectory, ReadsWholeWithItsSource) {
    const char* root = std::getenv("ZEPHIL_SOURCE_DIR");
    // Runs only when ZEPHIL_SOURCE_DIR points at a source tree holding the shipped file.
    if (!root) GTEST_SKIP() << "ZEPHIL_SOURCE_DIR not set";
    Directory dir;
    ASSERT_TRUE(ReadDirectoryFile(dir, std::string(root) + "/resources/directories/ard-repeaterlist.csv"));
    EXPECT_EQ(Problems(dir), std::vector<std::string>());
    EXPECT_EQ(dir.repeaters.size(), 9272u);
    EXPECT_NE(dir.files[0].origin.find("Amateur Repeater Directory"), std::string::npos);
    EXPECT_EQ(dir.files[0].licence, "CC0 1.0 Universal");
    EXPECT_FALSE(dir.files[0].date.empty());
    // A ham in New England: the twenty nearest, all in band set 1, all with distances.
    NearbyQuery q;
    q.at = ResolvePlace("FN32ll", dir).place;
    RadioIdentity id;
    SelectBandSet(id, 1);
    q.bands = id.BandLimits;
    q.limit = 20;
    const NearbyChoice c = ChooseNearby(dir, q);
    ASSERT_EQ(c.rows.size(), 20u);
    // Rows come sorted by distance, nearest first.
    for (std::size_t i = 1; i < c.rows.size(); ++i) EXPECT_LE(c.rows[i - 1].km, c.rows[i].km);
    EXPECT_LT(c.rows.back().km, 60);
    // Town lookup works on the shipped directory as well.
    EXPECT_TRUE(ResolvePlace("Bellows Falls, VT", dir).place);
}

TEST(ChannelList, WithLatitudeAndLongitudeColumns) {
    const std::string csv =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,Latitude,"
        "Longitude\r\n"
        "1,W1ABC,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,FM,42.5,-72.6\r\n"
        "2,W1DCS,442.000000,+,5.000000,DTCS,88.5,88.5,023,NR,NFM,42.6,-72.6\r\n"
        "3,SIMPLX,146.520000,,,,88.5,88.5,023,NN,FM,,\r\n"
        "4,ODD,146.520000,,,Tone,85.0,88.5,023,NN,FM,42.7,-72.6\r\n"
        "5,BAD,abc,,,,88.5,88.5,023,NN,FM,42.7,-72.6\r\n"
        "6,LISTEN,162.550000,off,,,88.5,88.5,023,NN,FM,42.7,-72.6\r\n";
    const Directory dir = Read(csv, "list.csv");
    EXPECT_EQ(Problems(dir),
              std::vector<std::string>{"list.csv, line 6: BAD: Frequency \"abc\" is not a frequency"});
    ASSERT_EQ(dir.repeaters.size(), 5u);
    // The minus duplex with a 0.6 MHz offset puts transmit at 146.34 MHz, 14634000 in 10 Hz units.
    EXPECT_EQ(dir.repeaters[0].txUnits, 14634000);
    // In Tone mode only rToneFreq counts and cToneFreq 88.5 is ignored. DTCS 023 with NR polarity
    // becomes D023N / D023I, and NFM marks the row narrow.
    EXPECT_EQ(RepeaterTonesText(dir.repeaters[0].tones), "100.0 / -");
    EXPECT_EQ(RepeaterTonesText(dir.repeaters[1].tones), "D023N / D023I");
    EXPECT_TRUE(dir.repeaters[1].narrow);
    EXPECT_FALSE(dir.repeaters[2].hasPosition);
    EXPECT_EQ(RepeaterTonesText(dir.repeaters[3].tones), "? (tone 85.0 Hz is not a CTCSS tone of the radio)");
    // A duplex of off marks the repeater transmit-off.
    EXPECT_TRUE(dir.repeaters[4].txOff);
    // Without a position a row is chosen by band, after the ones with distances,
    // and a radius leaves it out.
    NearbyQuery q = Query(dir);
    NearbyChoice c = ChooseNearby(dir, q);
    // With no radius, SIMPLX has no position but is still chosen, last, after every row with a
    // distance.
    EXPECT_EQ(Callsigns(dir, c), (std::vector<std::string>{"LISTEN", "ODD", "W1DCS", "W1ABC", "SIMPLX"}));
    EXPECT_FALSE(c.rows.back().hasDistance);
    q.radiusKm = 1000;
    c = ChooseNearby(dir, q);
    // With a radius set, the row without a position is left out and counted under its own reason.
    EXPECT_EQ(c.Count(LeftOutReason::NoPosition), 1);
}

TEST(Nearby, TheNearestInOrderWithATieAndAnImprecisePosition) {
    const Directory dir = Read(kFixtureJson);
    NearbyQuery q = Query(dir);
    NearbyChoice c = ChooseNearby(dir, q);
    EXPECT_EQ(Callsigns(dir, c),
              (std::vector<std::string>{"W1AAA", "W1BBB", "N1CCC", "W1FFF", "W1SPR", "N1HHH"}));
    EXPECT_DOUBLE_EQ(c.rows[0].km, c.rows[1].km);  // one tower: the callsign decides
    // The tower lies about 11.12 km due north of the fixture place.
    EXPECT_NEAR(c.rows[0].km, 11.12, 0.01);
    EXPECT_EQ(CompassPoint(c.rows[0].bearing), "N");
    // N1CCC carries only a town's position, rough by 16 km; W1AAA's position is exact.
    EXPECT_EQ(PrecisionText(dir.repeaters[static_cast<std::size_t>(c.rows[2].index)], DistanceUnit::Km),
              "near Bellows Falls, about \xC2\xB1"
              "16.0 km");
    EXPECT_EQ(PrecisionText(dir.repeaters[static_cast<std::size_t>(c.rows[0].index)], DistanceUnit::Km),
              "precise");

    q.limit = 3;
    c = ChooseNearby(dir, q);
    EXPECT_EQ(Callsigns(dir, c), (std::vector<std::string>{"W1AAA", "W1BBB", "N1CCC"}));
    // beyondLimit counts the three rows that passed every filter but fell past the limit.
    EXPECT_EQ(c.beyondLimit, 3);

    // A limit of 0 sets no count cap here; the 20 km radius alone keeps three rows and leaves
    // three out for it.
    q.limit = 0;
    q.radiusKm = 20;
    c = ChooseNearby(dir, q);
    EXPECT_EQ(Callsigns(dir, c), (std::vector<std::string>{"W1AAA", "W1BBB", "N1CCC"}));
    EXPECT_EQ(c.Count(LeftOutReason::Radius), 3);
}

TEST(Nearby, LeftOutWithTheirReasons) {
    const Directory dir = Read(kFixtureJson);
    NearbyQuery q = Query(dir);
    NearbyChoice c = ChooseNearby(dir, q);
    std::map<std::string, std::string> why;
    // Maps each left-out repeater's callsign to its reason text.
    for (const LeftOut& o : c.leftOut)
        why[dir.repeaters[static_cast<std::size_t>(o.index)].callsign] = LeftOutText(dir, o);
    EXPECT_EQ(why, (std::map<std::string, std::string>{
                       {"K1DDD", "outside the band set (receives 224.500000 MHz, transmits 222.900000 MHz)"},
                       {"W1EEE", "not operational"},
                       {"KB1GGG", "not open"}}));
    // Switched off, the not-operational and not-open ones come back.
    q.operationalOnly = q.openOnly = false;
    // With both filters off, W1EEE and KB1GGG join the six, giving eight.
    EXPECT_EQ(ChooseNearby(dir, q).rows.size(), 8u);
    // Band set 0 (430-440 and 144-148 MHz) leaves out the 442 and 444 MHz ones.
    q = Query(dir, 0);
    c = ChooseNearby(dir, q);
    EXPECT_EQ(Callsigns(dir, c), (std::vector<std::string>{"W1AAA", "W1BBB", "W1SPR", "N1HHH"}));
    // The two UHF repeaters and K1DDD make three left out for band.
    EXPECT_EQ(c.Count(LeftOutReason::Band), 3);
}

TEST(Nearby, ARepeaterAlreadyInTheChannelsIsLeftOut) {
    const Directory dir = Read(kFixtureJson);
    ChannelList list;
    // W1AAA as its channel would be, at 7; W1BBB with another tone, at 8.
    AddChannel(list, RepeaterChannel(dir.repeaters[1], DefaultChannelRecord(7), "X", false));
    FreData other = RepeaterChannel(dir.repeaters[0], DefaultChannelRecord(8), "Y", false);
    other.TxCTCSS = 3;
    AddChannel(list, other);
    NearbyQuery q = Query(dir);
    // The query holds only the list's address, so the list must stay alive while ChooseNearby
    // runs.
    q.existing = &list;
    const NearbyChoice c = ChooseNearby(dir, q);
    // W1AAA matches channel 7 and is left out; W1BBB's channel differs in its transmit tone, so
    // W1BBB stays in.
    EXPECT_EQ(Callsigns(dir, c), (std::vector<std::string>{"W1BBB", "N1CCC", "W1FFF", "W1SPR", "N1HHH"}));
    ASSERT_EQ(c.Count(LeftOutReason::AlreadyThere), 1);
    for (const LeftOut& o : c.leftOut)
        if (o.reason == LeftOutReason::AlreadyThere) {
            EXPECT_EQ(LeftOutText(dir, o), "already in channel 7");
        }
}

TEST(Nearby, ChannelRecordsOfRepeaters) {
    const Directory dir = Read(kFixtureJson);
    const FreData minus =
        RepeaterChannel(dir.repeaters[1], DefaultChannelRecord(5), "W1AAA", false);  // 146.94 -0.6 TSQL 123.0
    // Frequencies print as nine digits in 10 Hz units; with a shift, TxFreq holds the 0.6 MHz
    // offset rather than the transmit frequency.
    EXPECT_EQ(minus.RxFreq.str(), "014694000");
    EXPECT_EQ(minus.ShiftDir, ShiftDir::Minus);
    EXPECT_EQ(minus.TxFreq.str(), "000060000");
    EXPECT_EQ(minus.TxToneType, ToneType::CTCSS);
    EXPECT_EQ(minus.RxToneType, ToneType::CTCSS);
    // TxCTCSS is an index into CTCSSNames.
    EXPECT_EQ(CTCSSNames()[static_cast<std::size_t>(minus.TxCTCSS)], "123.0");
    EXPECT_EQ(minus.Bandwidth, Bandwidth::Wide);
    // The name is padded with spaces to six characters.
    EXPECT_EQ(minus.Name.str(), "W1AAA ");
    const FreData dcs = RepeaterChannel(dir.repeaters[5], DefaultChannelRecord(6), "W1FFF",
                                        true);  // tone unknown, placed without
    EXPECT_EQ(dcs.ShiftDir, ShiftDir::Plus);
    EXPECT_EQ(dcs.TxToneType, ToneType::None);
    EXPECT_EQ(dcs.RxToneType, ToneType::None);
    Repeater split = dir.repeaters[0];
    split.txUnits = 44500000;  // cross band: a transmit frequency of its own
    // A transmit frequency on another band gives Split, and TxFreq then holds that frequency
    // itself.
    EXPECT_EQ(RepeaterChannel(split, DefaultChannelRecord(1), "X", false).ShiftDir, ShiftDir::Split);
    EXPECT_EQ(RepeaterChannel(split, DefaultChannelRecord(1), "X", false).TxFreq.str(), "044500000");
}

TEST(Names, CallsignsMadeChannelNamesNoneTwice) {
    const std::vector<std::string> calls = {"W1ABC",    "w1abc", "K5CPT/R", "WA8LLM ?",
                                            "KC1ABCDE", "?",     "",        "W1ABC"};
    // Names are upper-cased, cut at a slash or space and to six characters, and ? or empty becomes
    // RPT. A name already used, by the existing channels (trailing space ignored) or earlier in
    // the list, gets the next number from 2. So W1ABC goes W1ABC2, W1ABC3, W1ABC4, and RPT goes
    // RPT2, RPT3.
    EXPECT_EQ(ChannelNamesFor(calls, {"W1ABC ", "RPT"}),
              (std::vector<std::string>{"W1ABC2", "W1ABC3", "K5CPT", "WA8LLM", "KC1ABC", "RPT2", "RPT3",
                                        "W1ABC4"}));
    // A six-character name makes room for its number.
    EXPECT_EQ(ChannelNamesFor({"WA8LLM", "WA8LLM", "WA8LLM"}, {}),
              (std::vector<std::string>{"WA8LLM", "WA8LL2", "WA8LL3"}));
    std::vector<std::string> many(12, "KC1XYZ");
    // The eleventh name needs two digits, so KC1XYZ is cut to KC1X before 11; the set check shows
    // that no two names repeat.
    const auto names = ChannelNamesFor(many, {});
    EXPECT_EQ(names[10], "KC1X11");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST(Places, TownsOfTheDirectory) {
    const Directory dir = Read(kFixtureJson);
    // A town resolves to its position in the directory, with roughness kImprecisePositionKm.
    PlaceChoice p = ResolvePlace("Bellows Falls, VT", dir);
    ASSERT_TRUE(p.place) << p.error;
    EXPECT_NEAR(p.place->point.lat, 43.1334, 1e-9);
    EXPECT_EQ(p.place->label, "Bellows Falls, VT");
    EXPECT_EQ(p.place->roughKm, kImprecisePositionKm);
    // Matching ignores case, accepts the state's full name, and works without the state when only
    // one town has the name.
    EXPECT_TRUE(ResolvePlace("bellows falls, vermont", dir).place);
    EXPECT_TRUE(ResolvePlace("Bellows Falls", dir).place);
    p = ResolvePlace("Springfield", dir);
    EXPECT_FALSE(p.place);
    // An ambiguous name resolves to nothing and lists its choices in sorted order.
    EXPECT_EQ(p.choices, (std::vector<std::string>{"Springfield, MA", "Springfield, VT"}));
    EXPECT_TRUE(ResolvePlace("Springfield, MA", dir).place);
    p = ResolvePlace("Bellows", dir);  // the start of a name
    ASSERT_TRUE(p.place);
    EXPECT_EQ(p.place->label, "Bellows Falls, VT");
    p = ResolvePlace("Atlantis", dir);
    EXPECT_FALSE(p.place);
    EXPECT_NE(p.error.find("no town of the directory"), std::string::npos);
    // A locator is accepted as a place too.
    EXPECT_TRUE(ResolvePlace("FN32", dir).place);
}

}  // namespace

namespace {

TEST(NearbyPlacement, FatesOfTheChosenRows) {
    const Directory dir = Read(kFixtureJson);
    RadioData data;
    SelectBandSet(data.identity, 1);
    // Channel 1 holds W1BBB already; channel 2 is named W1AAA.
    FreData held = RepeaterChannel(dir.repeaters[0], FreshChannel(1, 1), "HOME", false);
    AddChannel(data.channels, held);
    FreData named = FreshChannel(2, 1);
    named.Name = "W1AAA";
    AddChannel(data.channels, named);
    NearbyQuery q = Query(dir);
    q.limit = 4;
    const NearbyChoice choice = ChooseNearby(dir, q);  // W1AAA W1BBB N1CCC W1FFF (no channel filter)
    std::vector<ChannelCandidate> candidates = NearbyCandidates(dir, choice, data, false, DistanceUnit::Km);
    ASSERT_EQ(candidates.size(), 4u);
    // The columns are distance, bearing with degrees, precision and tones.
    EXPECT_EQ(candidates[0].columns,
              (std::vector<std::string>{"11.1 km", "N 0\xC2\xB0", "precise", "123.0 / 123.0"}));
    EXPECT_EQ(candidates[0].channel.Name.str(), "W1AAA2");  // W1AAA is a channel's name already
    // W1FFF's DCS code is unknown, and with placement without tone off it is refused.
    EXPECT_EQ(candidates[3].refusal, CandidateRefusal::Tone);
    EXPECT_EQ(candidates[3].reason, "tone not known: DCS without its code");

    RadioData placed = data;
    // Starting at 10, W1AAA goes to 10. W1BBB is found at channel 1 although it is named HOME, so
    // matching is not by name. N1CCC takes the next free channel, 11, and the refused row is
    // placed nowhere.
    const Placement p = PlaceChannels(placed, candidates, NearbyPlacementOptions(10, false, false));
    ASSERT_EQ(p.rows.size(), 4u);
    EXPECT_EQ(p.rows[0].fate, PlacementFate::Added);
    EXPECT_EQ(p.rows[0].location, 10);
    EXPECT_EQ(p.rows[1].fate, PlacementFate::AlreadyThere);
    EXPECT_EQ(p.rows[1].location, 1);
    EXPECT_EQ(p.rows[2].fate, PlacementFate::Added);
    EXPECT_EQ(p.rows[2].location, 11);
    EXPECT_EQ(p.rows[3].fate, PlacementFate::Refused);
    const FreData& at10 =
        placed.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(placed.channels, 10))];
    // Under these options a placed channel transmits and stays out of the scan list.
    EXPECT_EQ(at10.TxInhibit, 0);
    EXPECT_EQ(at10.ScanAdd, 0);
    EXPECT_EQ(at10.RxFreq.str(), "014694000");

    // Placed without tone, the DCS repeater goes in too; from the first free channel.
    candidates = NearbyCandidates(dir, choice, data, true, DistanceUnit::Km);
    placed = data;
    // A start of 0 means the first free channel, 3 here, so the four rows fill 3 to 6.
    const Placement all = PlaceChannels(placed, candidates, NearbyPlacementOptions(0, true, true));
    EXPECT_EQ(all.Count(PlacementFate::Added),
              4);  // listen only: W1BBB's channel transmits, so it is not the same
    EXPECT_EQ(all.rows[0].location, 3);
    EXPECT_EQ(all.rows[3].location, 6);
    const FreData& at3 =
        placed.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(placed.channels, 3))];
    // Under listen-only the channel inhibits transmit and joins the scan list.
    EXPECT_EQ(at3.TxInhibit, 1);
    EXPECT_EQ(at3.ScanAdd, 1);
}

}  // namespace
