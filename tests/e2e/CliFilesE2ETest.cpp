// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on files: new, show, load, check, CSV, PDF, production export,
// diff, and how outputs, inputs and standard streams are handled.
#include "CliE2EFixture.h"

namespace zephil::test {
namespace {

TEST(CliFiles, NewShowLoadRoundTrip) {
    Home home;
    // Each command's exit code is checked first, because later reads of n.dat and m.dat would only
    // report a missing file if the command had failed.
    ASSERT_EQ(home.Zephil({"new", "--band", "2", "--output", "n.dat"}).code, 0);
    const Bytes created = home.Read("n.dat");
    // A fresh file must have exactly kDataFileSize bytes; any other length is refused by show and
    // load as neither a data file nor a memory image.
    ASSERT_EQ(created.size(), kDataFileSize);
    EXPECT_EQ(DecodeDataFile(created).BandIndex, 2);
    // A file made by new holds five list entries, with the band set chosen by --band.
    EXPECT_EQ(DecodeDataFile(created).UFreDataCount, 5);

    const Outcome json = home.Zephil({"show", "n.dat", "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    home.Write("n.json", json.out);
    ASSERT_EQ(home.Zephil({"load", "n.json", "--output", "m.dat"}).code, 0);
    // The JSON text is the only path from n.dat to m.dat, so byte equality shows that show --json
    // keeps everything a fresh file holds and load puts it back.
    EXPECT_EQ(home.Read("m.dat"), created);

    const Outcome text = home.Zephil({"show", "n.dat"});
    EXPECT_EQ(text.code, 0);
    // The text form of show names the band set by its index and lists frequencies with five
    // decimals.
    EXPECT_TRUE(Contains(text.out, "Band: band set 2 (Band 3:")) << text.out;
    EXPECT_TRUE(Contains(text.out, "145.50000")) << text.out;
}

// Round trip through show --json and load on a file whose unused and reserved bytes are not zero,
// so nothing outside the channel list may be dropped or rebuilt.
TEST(CliFiles, EveryByteSurvivesShowAndLoad) {
    Home home;
    Bytes file = SampleDataFile();
    // Leftover channel records and reserved fields with something in them.
    for (std::size_t i = ChannelRecordOffset(150); i < file.size(); ++i) file[i] = Byte(i * 7);
    file[DataFileOffset::Reserved] = 0x5A;
    file[DataFileOffset::Option + 200] = 0xFF;  // OptionRecord.ReservedRest
    home.Write("x.dat", file);
    const Outcome json = home.Zephil({"show", "x.dat", "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    home.Write("x.json", json.out);
    const Outcome load = home.Zephil({"load", "x.json", "--output", "y.dat"});
    ASSERT_EQ(load.code, 0) << load.err;
    // Whole-file equality is the check: it also covers the reserved and leftover bytes that no
    // field of the text form shows.
    EXPECT_EQ(home.Read("y.dat"), file);
}

// Every unreadable or malformed input, and an output in a folder that does not exist, ends with
// exit code 3 and a message naming the file.
TEST(CliFiles, BadFilesAreFileErrors) {
    Home home;
    home.Write("short.dat", std::string(100, 'x'));
    home.Write("bad.json", std::string("{\"BandIndex\": 7}"));
    // Each case pairs the arguments with a piece of standard error. For diff and new, only part of
    // the message is fixed.
    struct Case {
        QStringList args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"show", "missing.dat"}, "zephil: cannot read missing.dat: No such file or directory\n"},
        {{"show", "short.dat"},
         "zephil: short.dat is neither a data file (46363 bytes) nor a memory image (12960 bytes): it has "
         "100\n"},
        {{"load", "bad.json", "--output", "o.dat"},
         "zephil: bad.json: BandIndex 7 is not a band set (0, 1 or 2)\n"},
        {{"diff", "short.dat", "short.dat"}, "is neither a data file"},
        {{"new", "--output", "no/such/folder/n.dat"}, "cannot write no/such/folder/n.dat"},
    };
    // The joined arguments are printed with each failure to tell which case broke.
    for (const Case& c : cases) {
        const Outcome r = home.Zephil(c.args);
        EXPECT_EQ(r.code, 3) << c.args.join(' ').toStdString();
        EXPECT_TRUE(Contains(r.err, c.err)) << c.args.join(' ').toStdString() << " gave " << r.err;
    }
    // The load of bad.json failed before writing, so its output file must not exist.
    EXPECT_FALSE(home.Exists("o.dat"));
}

// Exports channels as CSV, imports them back, and checks that each bad row is refused with nothing
// written.
TEST(CliFiles, CsvExportImportAndErrors) {
    Home home;
    const Bytes file = SampleDataFile();
    home.Write("a.dat", file);
    const Outcome e = home.Zephil({"export-csv", "a.dat"});
    ASSERT_EQ(e.code, 0) << e.err;
    // The full exported row for channel 10 is fixed to the character, including the CRLF line end
    // and the empty trailing columns.
    EXPECT_TRUE(Contains(
        e.out,
        "10,RPT10,438.125000,-,5.000000,Cross,97.4,88.5,023,NR,023,Tone->DTCS,FM,5.00,S,Middle,,,,,\r\n"))
        << e.out;
    ASSERT_EQ(home.Zephil({"export-csv", "a.dat", "--output", "a.csv"}).code, 0);
    const Outcome same = home.Zephil({"import-csv", "a.csv", "--into", "a.dat", "--output", "b.dat"});
    ASSERT_EQ(same.code, 0) << same.err;
    // Importing its own export replaces the four memory channels and adds or removes none. The new
    // file equals the original byte for byte, so export and import are inverse on this sample.
    EXPECT_TRUE(Contains(same.err, "zephil: added 0, replaced 4, removed 0 channels; saved b.dat\n"))
        << same.err;
    EXPECT_EQ(home.Read("b.dat"), file);

    struct Case {
        std::string row;
        std::string err;
    };
    const std::string header = ChannelCsvHeader() + "\n1,,435.000000,,0,,,,,,,,,,,,,,,,\n";
    const std::vector<Case> cases = {
        {"2,,43x.5,,0,,,,,,,,,,,,,,,,", "line 3: bad frequency \"43x.5\""},
        {"2,,470.000000,,0,,,,,,,,,,,,,,,,", "line 3: frequency 470.000000 MHz is out of band"},
        {"2,,435.000000,,0,Tone,300.0,,,,,,,,,,,,,,", "line 3: unknown tone \"300.0\" in rToneFreq"},
        {"1,,435.000000,,0,,,,,,,,,,,,,,,,", "line 3: Location 1 used twice (first on line 2)"},
    };
    for (const Case& c : cases) {
        home.Write("bad.csv", header + c.row + "\n");
        // Without --output, import-csv would edit a.dat itself, so each refusal must leave a.dat
        // unchanged.
        const Outcome r = home.Zephil({"import-csv", "bad.csv", "--into", "a.dat"});
        EXPECT_EQ(r.code, 3) << c.row;
        EXPECT_TRUE(Contains(r.err, "zephil: bad.csv " + c.err)) << r.err;
        // A single bad row stops the whole import; the message always ends by saying nothing was
        // written.
        EXPECT_TRUE(Contains(r.err, "; nothing was written\n")) << r.err;
        EXPECT_EQ(home.Read("a.dat"), file);  // the target stays as it was
    }
}

// Imports a foreign CSV list, showing how --start, --renumber, --check and --skip-invalid change
// which rows are refused, and whether any file is written.
TEST(CliFiles, CsvImportListsEveryRefusedRowSkipsChecksAndRenumbers) {
    Home home;
    const Bytes file = SampleDataFile();
    home.Write("a.dat", file);
    // A published list: semicolons, watts, long names, 0-based locations, one row out of band.
    home.Write("list.csv", std::string("# club plan\r\nLocation;Name;Frequency;Power\r\n"
                                       "0;Relay North;438.500;5.0W\r\n"
                                       "1;Marine 16;156.800;25W\r\n"
                                       "2;simplex;433.500;0.5W\r\n"));
    struct Case {
        QStringList args;
        int code;
        std::vector<std::string> err;
        bool written;
    };
    // The cases run in order and only the last one writes b.dat, so the "not written" checks of
    // the earlier cases are not spoiled by a leftover file.
    const std::vector<Case> cases = {
        // b.dat is written by the last case only.
        {{"import-csv", "list.csv", "--into", "a.dat", "--start", "0"},
         2,
         {"--start takes a location 1..200"},
         false},
        {{"import-csv", "list.csv", "--into", "a.dat", "-o", "b.dat"},
         3,
         {"list.csv line 3: bad Location \"0\" (1..200 expected) (refused)\n",
          "list.csv line 4: frequency 156.800000 MHz is out of band",
          "list.csv: 2 rows refused (--skip-invalid imports the others); nothing was written\n"},
         false},
        {{"import-csv", "list.csv", "--into", "a.dat", "-o", "b.dat", "--check", "--renumber"},
         3,
         {"list.csv line 4: frequency 156.800000 MHz is out of band",
          "would import 2 rows: add 2, replace 0, remove 0 channels; 1 rows refused; nothing was written\n"},
         false},
        {{"import-csv", "list.csv", "--into", "a.dat", "-o", "b.dat", "--skip-invalid", "--start", "50"},
         0,
         {"list.csv line 4: frequency 156.800000 MHz is out of band (UHF 430-440 MHz, VHF 144-148 MHz) "
          "(skipped)\n",
          "list.csv line 3: name \"Relay North\" stored as \"RELAY\" (cut to 6 characters)\n",
          "added 2, replaced 0, removed 0 channels; saved b.dat\n"},
         true},
    };
    for (const Case& c : cases) {
        const Outcome r = home.Zephil(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << " gave " << r.err;
        for (const std::string& part : c.err) EXPECT_TRUE(Contains(r.err, part)) << part << " in " << r.err;
        EXPECT_EQ(home.Exists("b.dat"), c.written) << c.args.join(' ').toStdString();
        // The --into file is never changed when an --output is given.
        EXPECT_EQ(home.Read("a.dat"), file);
    }
    // The names come out cut to six characters and upper case ("Relay North" becomes RELAY,
    // "simplex" becomes SIMPLE), at 50 and 51 in row order, and at least one row is exported with
    // Low power.
    const Outcome e = home.Zephil({"export-csv", "b.dat"});
    EXPECT_TRUE(Contains(e.out, "50,RELAY,438.500000,")) << e.out;
    EXPECT_TRUE(Contains(e.out, "51,SIMPLE,433.500000,")) << e.out;
    EXPECT_TRUE(Contains(e.out, ",Low,,,,,\r\n")) << e.out;
}

// Production export with the default groups, with chosen groups, with an unknown group, and with a
// value that cannot be encoded.
TEST(CliFiles, ProductionExportGroupsAndRefusals) {
    Home home;
    home.Write("a.dat", SampleDataFile());
    ASSERT_EQ(home.Zephil({"export-epm", "a.dat", "-o", "all.EPM"}).code, 0);
    ASSERT_EQ(home.Zephil({"export-epm", "a.dat", "-o", "ch.EPM", "--groups", "channels"}).code, 0);
    const Bytes all = home.Read("all.EPM");
    const Bytes channels = home.Read("ch.EPM");
    EXPECT_EQ(all.size(), channels.size());  // the same lines, fewer marks
    EXPECT_NE(all, channels);
    // "channels" may be left out: it is always taken.
    ASSERT_EQ(home.Zephil({"export-epm", "a.dat", "-o", "dtmf.EPM", "-g", "dtmf"}).code, 0);
    ASSERT_EQ(home.Zephil({"export-epm", "a.dat", "-o", "dtmf2.EPM", "-g", "channels,dtmf"}).code, 0);
    EXPECT_EQ(home.Read("dtmf.EPM"), home.Read("dtmf2.EPM"));

    // An unknown group name is a usage error, exit code 2, and the message quotes the name.
    const Outcome bad = home.Zephil({"export-epm", "a.dat", "-o", "x.EPM", "--groups", "channels,keys"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(Contains(bad.err, "no such group: \"keys\"")) << bad.err;

    DataFileRecords r = DecodeDataFile(SampleDataFile());
    // EncodeDataFile still writes this value, so the refusal must come from export-epm itself.
    r.signalling.Option.Backlight = 300;  // does not fit its byte
    home.Write("bad.dat", EncodeDataFile(r));
    const Outcome failed = home.Zephil({"export-epm", "bad.dat", "-o", "x.EPM"});
    EXPECT_EQ(failed.code, 3);
    // The error names the setter that failed, and no partial x.EPM is left behind.
    EXPECT_TRUE(Contains(failed.err, "SetCommDataByOptionError")) << failed.err;
    EXPECT_TRUE(Contains(failed.err, "cannot be encoded; nothing written")) << failed.err;
    EXPECT_FALSE(home.Exists("x.EPM"));
}

// The printed channel list, made without a display (the test runs with no
// QT_QPA_PLATFORM); its pages are checked in the window tests.
TEST(CliFiles, PdfExportOfTheChannelList) {
    Home home;
    home.Write("a.dat", SampleDataFile());
    // A successful export with English prints nothing at all on standard error.
    const Outcome r = home.Zephil({"export-pdf", "a.dat", "--output", "a.pdf", "--lang", "en"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Bytes pdf = home.Read("a.pdf");
    ASSERT_GT(pdf.size(), 4u);
    // A PDF file starts with the four bytes "%PDF".
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 4), "%PDF");
    QProcess text;
    // The external pdftotext tool writes the page text to standard output ("-"), with -layout
    // keeping the columns. The test therefore needs that tool installed.
    text.start("pdftotext", {"-layout", home.Path("a.pdf"), "-"});
    // Sixty seconds for the tool to finish; a timeout fails the test instead of hanging it.
    ASSERT_TRUE(text.waitForFinished(60000));
    const std::string page = text.readAllStandardOutput().toStdString();
    // The file name, a column heading and values from the sample channels must all show in the
    // text.
    for (const char* part : {"File: a.dat", "RX Frequency", "RPT10", "438.12500", "SIMPLX", "VFO1"})
        EXPECT_TRUE(Contains(page, part)) << part << " in\n" << page;

    // Only English is delivered in this folder; a wrong language is a usage error.
    const Outcome zh = home.Zephil({"export-pdf", "a.dat", "--output", "zh.pdf", "--lang", "zh"});
    // Chinese is a known language, but its chinese.ini cannot be read, so this is a file error
    // (exit code 3) and no zh.pdf is made. An unknown code such as fr gets exit code 2.
    EXPECT_EQ(zh.code, 3);
    EXPECT_TRUE(Contains(zh.err, "chinese.ini cannot be read")) << zh.err;
    EXPECT_FALSE(home.Exists("zh.pdf"));
    EXPECT_EQ(home.Zephil({"export-pdf", "a.dat", "--output", "x.pdf", "--lang", "fr"}).code, 2);
    // A run with neither --output nor --lang is a usage error.
    EXPECT_EQ(home.Zephil({"export-pdf", "a.dat"}).code, 2);

    // The paper asked for; an unknown one is a usage error.
    ASSERT_EQ(
        home.Zephil({"export-pdf", "a.dat", "-o", "letter.pdf", "--lang", "en", "--paper", "letter"}).code,
        0);
    QProcess info;
    info.start("pdfinfo", {home.Path("letter.pdf")});
    ASSERT_TRUE(info.waitForFinished(60000));
    // pdfinfo reports a page 792 points wide and 612 high, which is letter paper laid on its side.
    EXPECT_TRUE(Contains(info.readAllStandardOutput().toStdString(), "792 x 612 pts (letter)"));
    // An unsupported paper name is refused as a usage error before any file is made.
    EXPECT_EQ(home.Zephil({"export-pdf", "a.dat", "-o", "a5.pdf", "--lang", "en", "--paper", "a5"}).code, 2);
    EXPECT_FALSE(home.Exists("a5.pdf"));
}

// diff prints one line per changed field, exits with 1 when files differ and 0 when they match,
// and compares leftover records only with --all.
TEST(CliFiles, DiffListsTheChangedFields) {
    Home home;
    const Bytes a = SampleDataFile();
    DataFileRecords r = DecodeDataFile(a);
    for (int k = 0; k < r.UFreDataCount; ++k)
        if (r.Records[std::size_t(k)].ChannelNo == 10) r.Records[std::size_t(k)].RxFreq = "043802500";
    r.signalling.Option.KeyBeep = 0;
    home.Write("a.dat", a);
    home.Write("b.dat", EncodeDataFile(r));
    const Outcome d = home.Zephil({"diff", "a.dat", "b.dat"});
    EXPECT_EQ(d.code, 1) << d.err;  // as diff(1): 1 when the files differ
    // The expected output is fixed exactly, channel fields first, then the Option field.
    EXPECT_EQ(d.out, "channel 10 RxFreq: 438.12500 -> 438.02500\nOption KeyBeep: 1 -> 0\n");
    const Outcome same = home.Zephil({"diff", "a.dat", "a.dat"});
    EXPECT_EQ(same.code, 0);
    EXPECT_EQ(same.out, "");
    // Leftover records behind the list only with --all.
    r = DecodeDataFile(a);
    // List position 150 lies past the sample's used entries, so plain diff ignores this change and
    // reports no difference.
    r.Records[150].ChannelNo = 99;
    home.Write("c.dat", EncodeDataFile(r));
    EXPECT_EQ(home.Zephil({"diff", "a.dat", "c.dat"}).code, 0);
    const Outcome all = home.Zephil({"diff", "--all", "a.dat", "c.dat"});
    EXPECT_EQ(all.code, 1);
    // With --all, leftover records are only counted, not listed field by field.
    EXPECT_EQ(all.out, "unused channel records: 1 differ\n");
}

// Each writing command refuses to replace an existing output unless --force is given.
TEST(CliFiles, ExistingOutputsAreReplacedOnlyWithForce) {
    Home home;
    const Bytes file = SampleDataFile();
    home.Write("a.dat", file);
    ASSERT_EQ(home.Zephil({"export-csv", "a.dat", "-o", "a.csv"}).code, 0);
    home.Write("a.json", home.Zephil({"show", "--json", "a.dat"}).out);
    const std::vector<QStringList> commands = {
        {"new", "--output", "old.dat"},
        {"load", "a.json", "--output", "old.dat"},
        {"export-csv", "a.dat", "--output", "old.dat"},
        {"export-epm", "a.dat", "--output", "old.dat"},
        {"export-pdf", "a.dat", "--output", "old.dat", "--lang", "en"},
        {"import-csv", "a.csv", "--into", "a.dat", "--output", "old.dat"},
    };
    for (const QStringList& args : commands) {
        const std::string what = args.join(' ').toStdString();
        // old.dat is reset to the eight bytes "precious" on each pass, so the size check after the
        // forced run shows that this command replaced it.
        home.Write("old.dat", std::string("precious"));
        const Outcome r = home.Zephil(args);
        EXPECT_EQ(r.code, 3) << what;
        // Without --force, the message is fixed exactly and the old content must survive byte for
        // byte.
        EXPECT_EQ(r.err, "zephil: old.dat exists; give --force to overwrite it\n") << what;
        EXPECT_EQ(home.Read("old.dat"), Bytes({'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'})) << what;
        const Outcome forced = home.Zephil(QStringList(args) << "--force");
        EXPECT_EQ(forced.code, 0) << what << forced.err;
        // Every command's output differs in size from eight bytes, so an unchanged size would mean
        // the forced write did not happen.
        EXPECT_NE(home.Read("old.dat").size(), 8u) << what;
    }
    // import-csv without --output edits the --into file itself: no --force needed.
    EXPECT_EQ(home.Zephil({"import-csv", "a.csv", "--into", "a.dat", "-q"}).code, 0);
    // Importing a.dat's own export changes nothing, so the file keeps its original bytes.
    EXPECT_EQ(home.Read("a.dat"), file);
}

// An output that names the same file as another output or as an input is refused as a usage error,
// however the two names are spelled.
TEST(CliFiles, AnOutputThatIsAnotherOutputOrAnInputIsRefused) {
    Home home;
    Radio radio;
    const Bytes file = SampleDataFile();
    home.Write("x.dat", file);
    home.Write("x.json", home.Zephil({"show", "--json", "x.dat"}).out);
    // A symbolic link and a hard link both reach x.dat, so the same-file check must see through
    // link names and shared inodes, not just compare paths.
    ASSERT_TRUE(QFile::link(home.Path("x.dat"), home.Path("link.dat")));
    // ::link is the POSIX call that makes a hard link, and it returns 0 on success.
    ASSERT_TRUE(::link(home.P("x.dat").c_str(), home.P("hard.dat").c_str()) == 0);
    const std::vector<QStringList> cases = {
        {"read", "--port", radio.Path(), "--output", "r.dat", "--image", "./r.dat"},
        {"read", "--port", radio.Path(), "--output", "x.dat", "--image", "hard.dat", "--force"},
        {"export-csv", "x.dat", "--output", "./x.dat", "--force"},
        {"export-csv", "x.dat", "--output", "link.dat", "--force"},
        {"load", "x.json", "--output", "x.json", "--force"},
        {"import-csv", "x.dat", "--into", "x.dat"},  // the CSV file and the output
    };
    for (const QStringList& args : cases) {
        const Outcome r = home.Zephil(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString() << r.err;
        // Two inputs clash as "same file"; an output that clashes with an input gets "names the
        // input file".
        EXPECT_TRUE(Contains(r.err, "same file") || Contains(r.err, "names the input file")) << r.err;
        EXPECT_EQ(home.Read("x.dat"), file);
        // r.dat is never created, because the refusal comes before any writing.
        EXPECT_FALSE(home.Exists("r.dat"));
    }
    // Count('P') stays zero across all cases, which the next test also uses to show that the radio
    // was not called.
    EXPECT_EQ(radio.Count('P'), 0);
}

// Checks every output of read before the radio is used, and shows that WriteOutputs keeps all
// outputs or none.
TEST(CliFiles, OutputsAreCheckedBeforeTheRadioAndWrittenAllOrNone) {
    Home home;
    Radio radio;
    // 256 characters is longer than the 255-byte file name limit of common Linux file systems.
    const std::string longName(256, 'n');
    struct Case {
        QStringList args;
        std::string err;
    };
    // Each case adds a bad --image to a read whose --output is fine. The bad image must stop the
    // run before ok.dat is made.
    const std::vector<Case> cases = {
        {{"--image", "no/such/folder/r.bin"}, "cannot write no/such/folder/r.bin: No such file or directory"},
        {{"--image", QString::fromStdString(longName)}, "File name too long"},
        {{"--image", "."}, "zephil: . exists"},
        {{"--image", ".", "--force"}, "cannot write .: Is a directory"},
    };
    for (const Case& c : cases) {
        const Outcome r =
            home.Zephil(QStringList{"read", "--port", radio.Path(), "--output", "ok.dat"} << c.args);
        EXPECT_EQ(r.code, 3) << r.err;
        EXPECT_TRUE(Contains(r.err, c.err)) << r.err;
        EXPECT_FALSE(home.Exists("ok.dat"));
    }
    EXPECT_EQ(radio.Count('P'), 0);  // the radio was not called

    // When a later output fails, the earlier ones return to what they were.
    home.Write("old.dat", std::string("old"));
    std::ostringstream out, err;
    // Calls WriteOutputs directly, with string streams standing in for standard output and
    // standard error.
    cli::CliContext ctx{out, err, home.P(""), false, ""};
    // The third output's folder does not exist, so WriteOutputs returns false. old.dat is restored
    // to "old" and the new.dat it had made is removed.
    EXPECT_FALSE(cli::WriteOutputs(
        ctx, {{home.P("old.dat"), "new"}, {home.P("new.dat"), "new"}, {home.P("missing/c.bin"), "new"}}));
    EXPECT_TRUE(Contains(err.str(), "missing/c.bin: No such file or directory")) << err.str();
    EXPECT_EQ(home.Read("old.dat"), Bytes({'o', 'l', 'd'}));
    EXPECT_FALSE(home.Exists("new.dat"));
}

// An existing output is saved over in place when its folder takes no new
// file, and refused before the radio is called when it may not be written.
TEST(CliFiles, ExistingOutputsAreCheckedAsTheyAreSaved) {
    // The superuser ignores file permissions, so the refusals tested here cannot happen when the
    // test runs as root.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    Home home;
    Radio radio;
    // The locked folder allows reading and entering but no new files, yet its existing r.dat stays
    // writable and is saved over in place.
    QDir(home.Path("")).mkdir("locked");
    home.Write("locked/r.dat", std::string("old"));
    home.Write("readonly.dat", std::string("old"));
    // readonly.dat lies in a writable folder but is itself read-only, and this must be refused
    // before the radio is called.
    QFile::setPermissions(home.Path("readonly.dat"), QFileDevice::ReadOwner);
    QFile::setPermissions(home.Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Outcome locked = home.Zephil({"read", "--port", radio.Path(), "-o", "locked/r.dat", "-f", "-q"});
    const Outcome readOnly = home.Zephil({"read", "--port", radio.Path(), "-o", "readonly.dat", "-f", "-q"});
    // The folder is made writable again as soon as both runs are done, before the checks.
    QFile::setPermissions(home.Path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(locked.code, 0) << locked.err;
    EXPECT_EQ(home.Read("locked/r.dat").size(), kDataFileSize);
    EXPECT_EQ(readOnly.code, 3);
    EXPECT_EQ(readOnly.err, "zephil: cannot write readonly.dat: Permission denied\n");
    EXPECT_EQ(home.Read("readonly.dat"), Bytes({'o', 'l', 'd'}));
    EXPECT_EQ(radio.Count('P'), 1) << "only the first read called the radio";
}

// By default, import-csv merges rows into the existing list; with --replace, memory channels
// missing from the CSV are removed.
TEST(CliFiles, ImportMergesByDefaultAndReplacesWhenAsked) {
    Home home;
    home.Write("a.dat", SampleDataFile());  // memory channels 1, 2, 10, 77
    // Location 5 is new and Location 1 already exists, which gives "added 1, replaced 1".
    home.Write("one.csv", std::string("Location,Frequency\n5,435.5\n1,436.0\n"));
    const Outcome merge = home.Zephil({"import-csv", "one.csv", "--into", "a.dat", "-o", "m.dat"});
    ASSERT_EQ(merge.code, 0) << merge.err;
    EXPECT_EQ(merge.err, "zephil: added 1, replaced 1, removed 0 channels; saved m.dat\n");
    // Eight entries after adding one means the sample list holds 7. --replace removes the 3 memory
    // channels the CSV does not name (2, 10 and 77), leaving 7 + 1 - 3 = 5.
    EXPECT_EQ(DecodeDataFile(home.Read("m.dat")).UFreDataCount, 8);
    const Outcome replace =
        home.Zephil({"import-csv", "one.csv", "--into", "a.dat", "-o", "r.dat", "--replace"});
    ASSERT_EQ(replace.code, 0) << replace.err;
    EXPECT_EQ(replace.err, "zephil: added 1, replaced 1, removed 3 channels; saved r.dat\n");
    EXPECT_EQ(DecodeDataFile(home.Read("r.dat")).UFreDataCount, 5);
}

// Every command that prints, help included, fails with exit code 3 when its standard output cannot
// take the text.
TEST(CliFiles, StandardOutputThatCannotBeWrittenIsAFileError) {
    Home home;
    home.Write("a.dat", SampleDataFile());
    ASSERT_EQ(home.Zephil({"new", "-o", "b.dat"}).code, 0);
    const std::vector<QStringList> cases = {
        {"show", "a.dat"}, {"show", "a.dat", "--json"}, {"export-csv", "a.dat"}, {"diff", "a.dat", "b.dat"},
        {"--help"},
    };
    for (const QStringList& args : cases) {
        // The third argument sends standard output to /dev/full, where every write fails with "No
        // space left on device".
        const Outcome r = home.Zephil(args, {}, "/dev/full");
        EXPECT_EQ(r.code, 3) << args.join(' ').toStdString();
        EXPECT_EQ(r.err, "zephil: cannot write to standard output: No space left on device\n")
            << args.join(' ').toStdString();
    }
}

// Inputs read from a pipe via "-", and inputs that are a folder, an empty device or an empty CSV
// file.
TEST(CliFiles, InputsFromPipesAndOddFiles) {
    Home home;
    const Bytes file = SampleDataFile();
    home.Write("a.dat", file);
    const QByteArray bytes(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
    // "-" reads the data file from standard input, and show names it "standard input" instead of a
    // path.
    const Outcome piped = home.Zephil({"show", "-"}, bytes);
    EXPECT_EQ(piped.code, 0) << piped.err;
    EXPECT_TRUE(Contains(piped.out, "Data file standard input\n")) << piped.out;
    const Outcome json = home.Zephil({"show", "--json", "a.dat"});
    // load also accepts "-" and takes the JSON from the pipe, rebuilding a file equal to a.dat.
    const Outcome load = home.Zephil({"load", "-", "-o", "b.dat"}, QByteArray::fromStdString(json.out));
    EXPECT_EQ(load.code, 0) << load.err;
    EXPECT_EQ(home.Read("b.dat"), file);
    struct Case {
        QStringList args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"show", "."}, "zephil: cannot read .: Is a directory\n"},
        {{"show", "/dev/null"},
         "zephil: /dev/null is neither a data file (46363 bytes) nor a memory image (12960 bytes): it has "
         "0\n"},
        {{"load", ".", "-o", "c.dat"}, "zephil: cannot read .: Is a directory\n"},
        {{"import-csv", "/dev/null", "--into", "a.dat", "-o", "c.dat"},
         "zephil: /dev/null line 1: no header line; nothing was written\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = home.Zephil(c.args);
        EXPECT_EQ(r.code, 3) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err, c.err) << c.args.join(' ').toStdString();
    }
}

// The list position of channel n in a data file.
int IndexOfChannel(const DataFileRecords& r, int n) {
    // Searches only the first UFreDataCount records in list order and returns the first match. It
    // returns -1 when channel n is not in the list.
    for (int k = 0; k < r.UFreDataCount; ++k)
        if (r.Records[static_cast<std::size_t>(k)].ChannelNo == n) return k;
    return -1;
}

// A row without Duplex or tones placed on a shifted channel gives a simplex
// channel without tones, and check names a channel whose transmit frequency
// lies outside the band set (a write takes it).
TEST(CliFiles, ImportedRowsStartFromANewChannelAndCheckNamesTransmitOutOfBand) {
    Home home;
    DataFileRecords r = DecodeDataFile(SampleDataFile());
    const int k = IndexOfChannel(r, 2);
    ASSERT_GE(k, 0);
    FreData& c = r.Records[static_cast<std::size_t>(k)];
    // Turns channel 2 into a shifted channel with a transmit tone. The comma operator makes one
    // statement of the five assignments.
    c.RxFreq = "014550000", c.ShiftDir = 2, c.TxFreq = "000760000", c.TxToneType = 1, c.TxCTCSS = 8;
    home.Write("shifted.dat", EncodeDataFile(r));

    const Outcome check = home.Zephil({"check", "shifted.dat"});
    // check exits with 1 for a finding. It names the channel and its list position on standard
    // output, and prints a count on standard error.
    EXPECT_EQ(check.code, 1);
    EXPECT_EQ(check.out, "channel 2 (UFreData[" + std::to_string(k) +
                             "]) TxFreq: transmit frequency 137.900000 MHz is out of band (UHF 430-440 MHz, "
                             "VHF 144-148 MHz), outside the band set\n");
    EXPECT_EQ(check.err, "zephil: shifted.dat: 1 channel outside the band set\n");

    // The row gives only Location, Name and Frequency for channel 2.
    home.Write("row.csv", "Location,Name,Frequency\n2,SIMPLX,145.5\n");
    const Outcome im = home.Zephil({"import-csv", "row.csv", "--into", "shifted.dat", "-o", "new.dat"});
    ASSERT_EQ(im.code, 0) << im.err;
    const DataFileRecords out = DecodeDataFile(home.Read("new.dat"));
    // The imported channel keeps list position k.
    const FreData& placed = out.Records[static_cast<std::size_t>(k)];
    // Shift and tone are 0 because the row starts from a new channel, not from the old record, so
    // check then finds nothing.
    EXPECT_EQ(placed.ShiftDir, 0);
    EXPECT_EQ(placed.TxToneType, 0);
    EXPECT_EQ(home.Zephil({"check", "new.dat"}).code, 0);
}

TEST(CliFiles, LoadWarnsAndCheckListsEveryValueAWriteRefuses) {
    Home home;
    Radio radio;
    home.Write("good.dat", SampleDataFile());
    DataFileRecords r = DecodeDataFile(SampleDataFile());
    const int k = IndexOfChannel(r, 10);
    ASSERT_GE(k, 0);
    // A receive frequency that is not digits, and a pause of 300. EncodeDataFile writes both, so
    // the file holds values a write refuses.
    r.Records[static_cast<std::size_t>(k)].RxFreq = "ABCDEFGHI";
    r.signalling.Tone5.PauseTime = 300;
    home.Write("bad.dat", EncodeDataFile(r));
    // load names a value by its record path, while check and write name it by channel number.
    const std::string rx = "UFreData[" + std::to_string(k) + "].RxFreq";

    const Outcome good = home.Zephil({"check", "good.dat"});
    EXPECT_EQ(good.code, 0) << good.err;
    EXPECT_EQ(good.out, "");
    // check lists each refused value with the setter that refuses it and exits with 1. A file that
    // cannot be read gets 3 instead.
    const Outcome bad = home.Zephil({"check", "bad.dat"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.out, "channel 10 (UFreData[" + std::to_string(k) +
                           "]) RxFreq = \"ABCDEFGHI\": a write refuses this value (SetCommDataByFrequency)\n"
                           "Tone5.PauseTime = 300: a write refuses this value (SetCommDataBy5Tone)\n");
    EXPECT_EQ(bad.err, "zephil: bad.dat: 2 values a write would refuse\n");
    EXPECT_EQ(home.Zephil({"check", "missing.dat"}).code, 3);

    // load keeps what the file holds and names each such value.
    const Outcome json = home.Zephil({"show", "--json", "bad.dat"});
    ASSERT_EQ(json.code, 0) << json.err;
    // load keeps the values and only warns, with exit code 0, so back.dat equals bad.dat.
    const Outcome load = home.Zephil({"load", "-", "-o", "back.dat"}, QByteArray::fromStdString(json.out));
    EXPECT_EQ(load.code, 0) << load.err;
    EXPECT_EQ(load.err, "zephil: warning: standard input: " + rx +
                            " = \"ABCDEFGHI\": a write to the radio refuses this value\n"
                            "zephil: warning: standard input: Tone5.PauseTime = 300: a write to the radio "
                            "refuses this value\n");
    EXPECT_EQ(home.Read("back.dat"), home.Read("bad.dat"));

    // The write's refusal names them too, and the radio is not called.
    const Outcome w = home.Zephil({"write", "--port", radio.Path(), "bad.dat"});
    EXPECT_EQ(w.code, 3);
    EXPECT_TRUE(Contains(w.err, "SetCommDataByFrequencyError. channel 10 (UFreData[" + std::to_string(k) +
                                    "]) RxFreq = \"ABCDEFGHI\"\n"))
        << w.err;

    // help must list the check command on its own line.
    const Outcome help = home.Zephil({"help"});
    EXPECT_TRUE(Contains(help.out, "\n  check ")) << help.out;
}

// A note that tuning steps stay in the data file is printed exactly once, however many rows carry
// a step, and not at all when no row does.
TEST(CliFiles, ImportSaysOnceThatStepsStayInTheDataFile) {
    Home home;
    home.Write("a.dat", SampleDataFile());
    const std::string header = ChannelCsvHeader();
    // Two rows with steps 12.50 and 25.00 would give two notes if the note came once per row.
    home.Write("steps.csv",
               header +
                   "\r\n5,ONE,145.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,,,,,\r\n"
                   "6,TWO,145.600000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,25.00,,High,,,,,\r\n");
    const Outcome r = home.Zephil({"import-csv", "steps.csv", "--into", "a.dat", "-o", "b.dat"});
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string note =
        "zephil: note: the tuning steps (TStep) are kept in the data file only; a write does not send them "
        "to "
        "the radio\n";
    // A second search, starting just after the first match, must find nothing.
    const auto at = r.err.find(note);
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(note, at + 1), std::string::npos) << r.err;
    // The same row with an empty step column must not mention TStep at all.
    home.Write("nosteps.csv",
               header + "\r\n5,ONE,145.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,,,High,,,,,\r\n");
    const Outcome n = home.Zephil({"import-csv", "nosteps.csv", "--into", "a.dat", "-o", "c.dat"});
    EXPECT_EQ(n.code, 0) << n.err;
    EXPECT_FALSE(Contains(n.err, "TStep")) << n.err;
}

// A failed read takes back only the regular files it made: never a link, a
// device or a file it did not create.
TEST(CliFiles, AFailedReadRemovesOnlyTheRegularFilesItCreated) {
    Home home;
    Radio radio;
    // dangling.dat is a symbolic link to target.dat, which does not exist yet. The read creates
    // target.dat through the link and must then remove it, keeping the link.
    QFile::link("target.dat", home.Path("dangling.dat"));
    // null.dat leads to a device, which is not a regular file, so it is neither removed nor
    // replaced.
    QFile::link("/dev/null", home.Path("null.dat"));
    struct Case {
        const char* output;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"dangling.dat",
         [&] {
             EXPECT_TRUE(QFileInfo(home.Path("dangling.dat")).isSymLink());
             EXPECT_FALSE(home.Exists("target.dat"));  // made by the read, so taken back
         }},
        {"null.dat", [&] { EXPECT_TRUE(QFileInfo(home.Path("null.dat")).isSymLink()); }},
    };
    for (const Case& c : cases) {
        // The image goes to a full device: the second output fails.
        const Outcome r = home.Zephil(
            {"read", "--port", radio.Path(), "-o", c.output, "--image", "/dev/full", "--force", "--quiet"});
        EXPECT_EQ(r.code, 3) << c.output;
        EXPECT_TRUE(Contains(r.err, "cannot write /dev/full: No space left on device")) << r.err;
        c.check();
    }
}

// A link whose target is not made yet counts as the same file as that target, so the clash is
// refused before the radio is called.
TEST(CliFiles, ALinkToAFileNotMadeYetIsTheFileItLeadsTo) {
    Home home;
    Radio radio;
    // xl.dat leads to x.dat, which does not exist when the run starts.
    QFile::link("x.dat", home.Path("xl.dat"));
    const Outcome r =
        home.Zephil({"read", "--port", radio.Path(), "-o", "x.dat", "--image", "xl.dat", "--force"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "zephil: --output and --image name the same file\n");
    EXPECT_FALSE(home.Exists("x.dat"));
    EXPECT_EQ(radio.Count('P'), 0);
}

// Control characters in file names are printed as \x escapes (ESC as \x1b, newline as \x0a,
// carriage return as \x0d) while printable characters stay as they are.
TEST(CliFiles, FileNamesAreShownWithTheirControlCharactersEscaped) {
    Home home;
    const Outcome r = home.Zephil({"show", "bad\x1b[31m\nname.dat"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "zephil: cannot read bad\\x1b[31m\\x0aname.dat: No such file or directory\n");
    home.Write("a.dat", SampleDataFile());
    home.Write("b\rc.dat", std::string("x"));
    const Outcome e = home.Zephil({"new", "-o", "b\rc.dat"});
    EXPECT_EQ(e.err, "zephil: b\\x0dc.dat exists; give --force to overwrite it\n");
}

TEST(CliFiles, StandardInputGivenTwiceIsRefused) {
    Home home;
    // Both diff inputs are "-", and one stream cannot be read twice, so this is a usage error.
    const Outcome r = home.Zephil({"diff", "-", "-"}, QByteArray("x"));
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(Contains(r.err, "zephil: standard input given twice\n")) << r.err;
}

TEST(CliFiles, AClosedStandardOutputIsSaidToBeClosed) {
    Home home;
    home.Write("a.dat", SampleDataFile());
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZEPHIL_HOME", home.Path(""));
    sh.setProcessEnvironment(env);
    sh.setWorkingDirectory(home.Path(""));
    // sh -c takes ZEPHIL_EXE as $0, exec replaces the shell so its exit code is zephil's own, and
    // >&- closes standard output before zephil starts.
    sh.start("/bin/sh", {"-c", "exec \"$0\" show a.dat >&-", ZEPHIL_EXE});
    ASSERT_TRUE(sh.waitForFinished(120000));
    EXPECT_EQ(sh.exitCode(), 3);
    EXPECT_EQ(sh.readAllStandardError().toStdString(),
              "zephil: cannot write to standard output: it is closed\n");
}

// An installed zephil keeps its settings under ~/.config; commands that
// change no setting create nothing there.
TEST(CliFiles, CommandsThatChangeNoSettingCreateNoSettingsFile) {
    Home home;
    // A copy of the program under bin/ runs like an installed one, without the test's ZEPHIL_HOME
    // or XDG_CONFIG_HOME.
    QDir(home.Path("")).mkpath("bin");
    ASSERT_TRUE(QFile::copy(ZEPHIL_EXE, home.Path("bin/zephil")));
    QFile(home.Path("bin/zephil")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    home.Write("a.dat", SampleDataFile());
    for (const QStringList& args :
         {QStringList{"--version"}, QStringList{"help"}, QStringList{"help", "read"},
          QStringList{"show", "a.dat"}, QStringList{"check", "a.dat"}}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("ZEPHIL_HOME");
        env.remove("XDG_CONFIG_HOME");
        // HOME points at a folder that does not exist, so any settings file created under it would
        // make that folder appear.
        env.insert("HOME", home.Path("home"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home.Path(""));
        p.start(home.Path("bin/zephil"), args);
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString() << p.readAllStandardError().toStdString();
        // The home folder must still be missing after every command.
        EXPECT_FALSE(QFileInfo::exists(home.Path("home"))) << args.join(' ').toStdString();
    }
}

// A command asks for its options by the objects of its own table; asking for
// one it does not have is a programming error, not a quiet "not given".
TEST(CliOptions, ACommandAsksOnlyForItsOwnOptions) {
    using namespace cli;
    Args args;
    // The options table is the load command's own, which offers --force but not --port.
    args.table = &LoadCommand().options;
    args.options["--force"] = "";
    EXPECT_TRUE(args.Has(kForceOption));
    EXPECT_TRUE(args.Offers(kForceOption));
    EXPECT_FALSE(args.Offers(kPortOption));
    // With the threadsafe style, Google Test starts the test program anew for each death check, so
    // the expected abort does not end this run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Asking for an option outside the command's table aborts the program with a message naming
    // the option, instead of returning "not given".
    EXPECT_DEATH(args.Has(kPortOption), "--port is no option of this command");
    EXPECT_DEATH(args.Get(kTraceOption), "--trace is no option of this command");
}
// ---- the dealer tool's series: serial numbers, log, numbering, skipping ----------

// Many refusals come grouped by reason; a file refused only for its
// Locations ends with the hint to renumber.
TEST(CliImportCsv, RefusalsAreGroupedAndRenumberingSuggested) {
    Home home;
    home.Write("a.dat", SampleDataFile());
    std::string many = "Location,Frequency\n";
    for (int k = 0; k < 12; ++k) many += std::to_string(300 + k) + ",435.5\n";  // lines 2..13
    many += "50,600\n";                                                         // line 14
    home.Write("many.csv", many);
    const Outcome grouped = home.Zephil({"import-csv", "many.csv", "--into", "a.dat", "-o", "b.dat"});
    EXPECT_EQ(grouped.code, 3);
    // A group shows its first three lines and counts the rest: 12 rows minus 3 shown leaves "9
    // more".
    EXPECT_TRUE(Contains(
        grouped.err, "many.csv 12 rows refused: bad Location (1..200 expected) (lines 2, 3, 4 and 9 more)\n"))
        << grouped.err;
    EXPECT_TRUE(Contains(grouped.err, "many.csv 1 rows refused: frequency out of band (line 14)\n"))
        << grouped.err;
    // Without --verbose, no row gets its own line.
    EXPECT_FALSE(Contains(grouped.err, "line 5:"));
    EXPECT_FALSE(Contains(grouped.err, "--renumber"));  // one row is out of band
    const Outcome verbose =
        home.Zephil({"import-csv", "many.csv", "--into", "a.dat", "-o", "b.dat", "--check", "--verbose"});
    for (int line = 2; line <= 14; ++line)
        EXPECT_TRUE(Contains(verbose.err, "many.csv line " + std::to_string(line) + ": ")) << line;

    home.Write("zero.csv", "Location,Frequency\n0,435.1\n1,435.2\n");
    const Outcome zero = home.Zephil({"import-csv", "zero.csv", "--into", "a.dat", "-o", "b.dat"});
    EXPECT_EQ(zero.code, 3);
    // Searching backwards from two characters before the end skips the final newline, so last is
    // the final line of standard error.
    const std::string last = zero.err.substr(zero.err.rfind('\n', zero.err.size() - 2) + 1);
    EXPECT_EQ(last,
              "zephil: every refused row is refused for its Location; --renumber places them at free "
              "locations\n")
        << zero.err;
    EXPECT_FALSE(home.Exists("b.dat"));
    // With --renumber, both rows get free locations and the import succeeds.
    EXPECT_EQ(home.Zephil({"import-csv", "zero.csv", "--into", "a.dat", "-o", "b.dat", "--renumber"}).code,
              0);
}

}  // namespace
}  // namespace zephil::test
