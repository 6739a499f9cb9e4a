// SPDX-License-Identifier: GPL-3.0-or-later
// The command line against one radio: read, write, images, verify, info, ports,
// interrupts and the messages of a refusing or silent radio.
#include "CliE2EFixture.h"

namespace zephil::test {
namespace {

// Writes a data file to the emulated radio, checks chosen blocks of radio memory against the
// encoder's image, then reads the radio back into a new data file and a memory image and compares
// both with what was written.
TEST(CliE2E, WriteThenReadBackGivesTheSameRadioData) {
    Home home;
    Radio radio;
    const Bytes file = SampleDataFile();
    home.Write("a.dat", file);

    const Outcome w = home.Zephil({"write", "--port", radio.Path(), "a.dat"});
    ASSERT_EQ(w.code, 0) << w.err;
    EXPECT_TRUE(Contains(w.err, "Data written to the radio successfully.")) << w.err;
    // Plain percentages: standard error is no terminal.
    EXPECT_TRUE(Contains(w.err, "Write data to radio: 0%\nWrite data to radio: 10%\n")) << w.err;
    EXPECT_TRUE(Contains(w.err, "Write data to radio: 100%\n")) << w.err;
    // EncodedImage turns the data file into the bytes the radio should hold, so the comparisons
    // below need no hand-built addresses.
    const CommImage expected = EncodedImage(file);
    radio.pty.With([&](RadioModel& m) {
        // Each start address is checked for 32 bytes. The last one, 12928, ends at 12928 + 32 =
        // 12960, which is kCommDataSize, so the final block of the image is covered too.
        for (int a : {0, 9 * 32, 76 * 32, 6400, 6464, 6496, 0x1990, 0x28E0, 0x2CE0, 12928})
            for (int i = 0; i < 32; ++i)
                EXPECT_EQ(m.memory[std::size_t(a + i)], expected.CommData[std::size_t(a + i)]) << a + i;
    });

    const Outcome r = home.Zephil({"read", "--port", radio.Path(), "--output", "b.dat", "--image", "b.bin"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Only the memory channels count (not VFO1, VFO2 and TRF).
    EXPECT_TRUE(Contains(r.err, "saved b.dat: 4 channels, band set 0 (Band 1: UHF 430-440 MHz")) << r.err;
    const Bytes back = home.Read("b.dat");
    // A data file read from the radio has the fixed data-file size, whatever the radio held.
    ASSERT_EQ(back.size(), kDataFileSize);
    const CommImage again = EncodedImage(back);
    // Re-encoding the file that was read back must give every byte of the written image, not just
    // the spot-checked blocks.
    for (std::size_t a = 0; a < kCommDataSize; ++a)
        ASSERT_EQ(again.CommData[a], expected.CommData[a]) << "address " << a;
    const Bytes image = home.Read("b.bin");
    // The image saved with --image is the raw memory of kCommDataSize bytes. Bytes 9 * 32 up to 10
    // * 32 are the slot the verify test below calls channel 10's.
    ASSERT_EQ(image.size(), kCommDataSize);
    EXPECT_TRUE(
        std::equal(image.begin() + 9 * 32, image.begin() + 10 * 32, expected.CommData.begin() + 9 * 32));
}

// The data file is built for band set 1 and the model's band is set to 1 as well. The read takes
// its band from the radio rather than from any option, so BandIndex must come out as 1.
TEST(CliE2E, ReadAdoptsTheBandOfTheRadioAndWritesTheTrace) {
    Home home;
    Radio radio;
    const CommImage image = EncodedImage(SampleDataFile(1));
    radio.pty.With([&](RadioModel& m) {
        std::copy(image.CommData.begin(), image.CommData.end(), m.memory.begin());
        m.band = 1;
    });
    const Outcome r = home.Zephil(
        {"read", "--port", radio.Path(), "--output", "r.dat", "--quiet", "--trace", home.Path("trace.txt")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");  // --quiet: no progress, no success message
    const DataFileRecords records = DecodeDataFile(home.Read("r.dat"));
    EXPECT_EQ(records.BandIndex, 1);
    EXPECT_EQ(records.UFreDataCount, 7);
    const Bytes trace = home.Read("trace.txt");
    const std::string t(trace.begin(), trace.end());
    EXPECT_TRUE(Contains(t, "Handshake TX 50 52 4F 47 52 41 4D")) << t;
    EXPECT_TRUE(Contains(t, "Closing TX 45 4E 44")) << t;
}

// An existing output file makes read stop with exit code 3 before the port is used. With --force,
// the old three-byte file is replaced by a full-size data file.
TEST(CliE2E, ReadKeepsAnExistingFileUnlessForced) {
    Home home;
    Radio radio;
    home.Write("keep.dat", std::string("old"));
    const Outcome r = home.Zephil({"read", "--port", radio.Path(), "--output", "keep.dat"});
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(Contains(r.err, "keep.dat exists; give --force to overwrite it")) << r.err;
    // 'P' counts handshake requests the model received; zero proves the refusal came before any
    // radio traffic.
    EXPECT_EQ(radio.Count('P'), 0);  // the radio was not even called
    const Outcome f =
        home.Zephil({"read", "--port", radio.Path(), "--output", "keep.dat", "--force", "--quiet"});
    EXPECT_EQ(f.code, 0) << f.err;
    EXPECT_EQ(home.Read("keep.dat").size(), kDataFileSize);
}

// The model is given password "1234". Without a password, or with a wrong one, the read fails with
// exit code 1 and leaves no file. The same password is then accepted in the --password=VALUE form.
TEST(CliE2E, PasswordOfTheRadio) {
    Home home;
    Radio radio;
    radio.pty.With([](RadioModel& m) { m.SetPassword("1234"); });

    const Outcome none = home.Zephil({"read", "--port", radio.Path(), "--output", "a.dat"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(Contains(none.err, "zephil: the radio has a programming password; give it with --password\n"))
        << none.err;
    EXPECT_TRUE(Contains(none.err, "zephil: Failed to read data from the radio.\n")) << none.err;
    EXPECT_FALSE(home.Exists("a.dat"));

    const Outcome wrong =
        home.Zephil({"read", "--port", radio.Path(), "--output", "a.dat", "--password", "9999"});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_TRUE(Contains(wrong.err, "the programming password given with --password is not the radio's"))
        << wrong.err;
    EXPECT_FALSE(home.Exists("a.dat"));

    const Outcome right =
        home.Zephil({"read", "--port", radio.Path(), "--output", "a.dat", "--password=1234"});
    EXPECT_EQ(right.code, 0) << right.err;
    EXPECT_TRUE(home.Exists("a.dat"));

    // The write has no --password either, so it is refused before any write request ('W') reaches
    // the radio.
    home.Write("w.dat", SampleDataFile());
    const Outcome write = home.Zephil({"write", "--port", radio.Path(), "w.dat"});
    EXPECT_EQ(write.code, 1);
    EXPECT_TRUE(Contains(write.err, "Failed to write data to the radio.")) << write.err;
    EXPECT_EQ(radio.Count('W'), 0);
}

// Model and band are checked before any transfer. A foreign model name fails the read. A radio
// with band set 2 refuses a file made for band set 0, and nothing is written.
TEST(CliE2E, WrongModelAndWrongBandAreRefused) {
    Home home;
    Radio radio;
    radio.pty.With([](RadioModel& m) { m.model = "OTHERXX"; });
    const Outcome r = home.Zephil({"read", "--port", radio.Path(), "--output", "a.dat"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "zephil: the radio reports the model \"OTHERXX\", not ZEPHILP\n")) << r.err;
    EXPECT_FALSE(home.Exists("a.dat"));

    radio.pty.With([](RadioModel& m) {
        m.model = "ZEPHILP";
        m.band = 2;
    });
    home.Write("w.dat", SampleDataFile(0));
    const Outcome w = home.Zephil({"write", "--port", radio.Path(), "w.dat"});
    EXPECT_EQ(w.code, 1);
    EXPECT_TRUE(Contains(w.err, "the radio has band set 2")) << w.err;
    EXPECT_TRUE(Contains(w.err, "but w.dat is for band set 0")) << w.err;
    EXPECT_EQ(radio.Count('W'), 0);
}

// A radio of band set 1 holding the sample data, and what 'read --image' saved of it.
void ReadImageOfBand1Radio(const Home& home, Radio& source) {
    // Fills the radio with the band-1 sample image and runs a quiet read, which leaves a.dat and
    // a.bin in the caller's home. A failed ASSERT here ends only this helper, not the calling
    // test.
    const CommImage image = EncodedImage(SampleDataFile(1));
    source.pty.With([&](RadioModel& m) {
        std::copy(image.CommData.begin(), image.CommData.end(), m.memory.begin());
        m.band = 1;
    });
    const Outcome r =
        home.Zephil({"read", "--port", source.Path(), "--output", "a.dat", "--image", "a.bin", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
}

// Writes the image saved from one radio to a second radio and expects the second radio to become a
// byte-for-byte copy. The test then checks that the --band given with an image is held against the
// radio's band, and that an image write without --band is refused.
TEST(CliE2E, ASavedImageRestoresAnotherRadioExactly) {
    Home home;
    Radio source;
    ReadImageOfBand1Radio(home, source);
    Radio target;
    target.pty.With([](RadioModel& m) {
        m.band = 1;
        // The target starts with a pattern derived from a * 13 that differs from the image.
        // Matching files afterwards therefore mean every byte was overwritten.
        for (int a = 0; a < int(kCommDataSize); ++a) m.memory[std::size_t(a)] = RByte(a * 13);  // old content
    });

    const Outcome w =
        home.Zephil({"write", "--port", target.Path(), "--image", "a.bin", "--band", "1", "--verify"});
    ASSERT_EQ(w.code, 0) << w.err;
    EXPECT_TRUE(Contains(w.err, "zephil: Data written to the radio successfully.\n")) << w.err;
    EXPECT_TRUE(Contains(w.err, "zephil: verified: the radio holds every block as written\n")) << w.err;
    // --verify reads the radio back, but that read-back must not print the message a plain read
    // prints.
    EXPECT_FALSE(Contains(w.err, "Data read from the radio successfully.")) << w.err;

    const Outcome r = home.Zephil({"read", "--port", target.Path(), "--output", "b.dat", "--image", "b.bin"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Both the raw image and the data file read from the target must match those read from the
    // source.
    EXPECT_EQ(home.Read("b.bin"), home.Read("a.bin"));
    EXPECT_EQ(home.Read("b.dat"), home.Read("a.dat"));

    // The radio must have the band set named for the image, as for a data file.
    const Outcome band = home.Zephil({"write", "--port", target.Path(), "--image", "a.bin", "--band", "0"});
    EXPECT_EQ(band.code, 1);
    EXPECT_TRUE(Contains(band.err, "zephil: Band Error!\n")) << band.err;
    EXPECT_TRUE(Contains(band.err,
                         "the radio has band set 1 (Band 2: UHF 400-490 MHz, VHF 136-174 MHz) but a.bin "
                         "is for band set 0 (Band 1: UHF 430-440 MHz, VHF 144-148 MHz)\n"))
        << band.err;
    // The write count is taken before the refused call. An unchanged count afterwards shows that
    // the usage error (exit 2) stopped before any write request.
    const int writes = target.Count('W');
    const Outcome noBand = home.Zephil({"write", "--port", target.Path(), "--image", "a.bin"});
    EXPECT_EQ(noBand.code, 2);
    EXPECT_TRUE(Contains(noBand.err, "a memory image holds no band set")) << noBand.err;
    EXPECT_EQ(target.Count('W'), writes);
}

// Each case must fail with the expected code and message before the radio is contacted. Code 3 is
// used for file contents and code 2 for usage errors. Afterwards, show and diff apply the same
// checks to images.
TEST(CliE2E, FilesThatAreNoImageAreRefusedBeforeTheRadioIsCalled) {
    Home home;
    Radio radio;
    home.Write("a.dat", SampleDataFile());
    home.Write("short.bin", std::string(100, '\0'));
    std::string junk(kCommDataSize, '\0');
    // Offset 12600 lies within 12528..12799, the range the junk.bin message requires to be all
    // zero. One non-zero byte there is enough for rejection even though the size is right.
    junk[12600] = 'x';
    home.Write("junk.bin", junk);
    // An all-zero file of image size passes the image checks, so the cases that use it isolate the
    // size and argument rules.
    home.Write("zero.bin", std::string(kCommDataSize, '\0'));
    struct Case {
        QStringList args;
        int code;
        std::string err;
    };
    // The data file is 46363 bytes and an image 12960. When a file has the other kind's size, the
    // message says which form to give it in.
    const std::vector<Case> cases = {
        {{"--image", "a.dat", "--band", "0"},
         3,
         "zephil: a.dat is not a memory image: 12960 bytes expected, it has 46363 (the size of a data file: "
         "give it without --image)\n"},
        {{"--image", "short.bin", "--band", "0"},
         3,
         "short.bin is not a memory image: 12960 bytes expected, it has 100"},
        {{"--image", "junk.bin", "--band", "0"},
         3,
         "junk.bin is not a memory image saved by 'zephil read --image': bytes 12528..12799, which the radio "
         "never sends, are not all 0"},
        {{"zero.bin"},
         3,
         "zero.bin is not a data file: 46363 bytes expected, it has 12960 (the size of a memory "
         "image: give it with --image)"},
        {{"--image", "zero.bin", "a.dat", "--band", "0"}, 2, "give the data file or --image, not both"},
        {{"a.dat", "--band", "0"}, 2, "--band is for a memory image"},
        {{"--image", "zero.bin", "--band", "4"}, 2, "--band takes 0, 1 or 2"},
    };
    for (const Case& c : cases) {
        const Outcome r = home.Zephil(QStringList{"write", "--port", radio.Path()} + c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(Contains(r.err, c.err)) << c.args.join(' ').toStdString() << " gave " << r.err;
    }
    // No case reached the handshake.
    EXPECT_EQ(radio.Count('P'), 0);

    const Outcome show = home.Zephil({"show", "zero.bin"});
    EXPECT_EQ(show.code, 3);
    EXPECT_TRUE(Contains(show.err,
                         "zero.bin is a memory image, which holds no band set: give the one it was "
                         "read with, --band 0, 1 or 2"))
        << show.err;
    const Outcome diff = home.Zephil({"diff", "a.dat", "junk.bin", "--band", "0"});
    EXPECT_EQ(diff.code, 3);
    EXPECT_TRUE(Contains(diff.err, "junk.bin is not a memory image saved by")) << diff.err;
}

// Show and diff accept an image together with its band set and treat it as the data file a read of
// it would give. A .dat name does not make an image a data file.
TEST(CliE2E, ShowAndDiffTakeAnImageAsTheDataFileAReadOfItGives) {
    Home home;
    Radio source;
    ReadImageOfBand1Radio(home, source);
    // Told by content, not by name.
    QFile::copy(home.Path("a.bin"), home.Path("image.dat"));

    const Outcome dat = home.Zephil({"show", "a.dat"});
    // image.dat holds the bytes of a.bin. It is shown as an image because of its size and
    // contents, and so needs --band.
    const Outcome bin = home.Zephil({"show", "image.dat", "--band", "1"});
    ASSERT_EQ(bin.code, 0) << bin.err;
    EXPECT_EQ(bin.out.substr(0, bin.out.find('\n')), "Memory image image.dat");
    // Only the first line, which names the kind of file, may differ. Everything after the first
    // newline must match the listing of a.dat.
    EXPECT_EQ(bin.out.substr(bin.out.find('\n')), dat.out.substr(dat.out.find('\n')));
    EXPECT_EQ(home.Zephil({"show", "a.bin", "--band", "1", "--json"}).out,
              home.Zephil({"show", "a.dat", "--json"}).out);

    const Outcome same = home.Zephil({"diff", "a.dat", "a.bin", "--band", "1"});
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_EQ(same.out, "");
    // Both sides are the same image read with the same band set, so diff finds nothing and exits
    // 0.
    EXPECT_EQ(home.Zephil({"diff", "a.bin", "image.dat", "--band", "2"}).code, 0);
    // Reading a.bin as band set 0 makes it differ from a.dat, which is band set 1. diff exits 1
    // and reports the band.
    const Outcome other = home.Zephil({"diff", "a.dat", "a.bin", "--band", "0"});
    EXPECT_EQ(other.code, 1);
    EXPECT_TRUE(Contains(other.out, "Band")) << other.out;
}

// After a successful verified write, the model is made to store one block differently while still
// acknowledging it. Verify must report the first differing address.
TEST(CliE2E, VerifyReportsTheFirstAddressTheRadioStoredOtherwise) {
    Home home;
    Radio radio;
    home.Write("a.dat", SampleDataFile());
    const Outcome good = home.Zephil({"write", "--port", radio.Path(), "a.dat", "--verify"});
    ASSERT_EQ(good.code, 0) << good.err;
    EXPECT_TRUE(Contains(good.err, "zephil: verified: the radio holds every block as written\n")) << good.err;
    // --quiet also removes the verify success line, which leaves standard error empty.
    EXPECT_EQ(home.Zephil({"write", "--port", radio.Path(), "a.dat", "--verify", "--quiet"}).err, "");

    // Channel 10's slot, acknowledged but stored with other bytes.
    radio.pty.With([](RadioModel& m) { m.faults.corruptWrite[9 * 32] = 1; });
    // corruptWrite is keyed at 9 * 32 = 288, and 288 is 0x0120, the address the message gives.
    const Outcome bad = home.Zephil({"write", "--port", radio.Path(), "a.dat", "--verify"});
    EXPECT_EQ(bad.code, 1);
    // The write itself succeeded and its message is still printed. The exit code of 1 comes from
    // the verify step alone.
    EXPECT_TRUE(Contains(bad.err, "zephil: Data written to the radio successfully.\n")) << bad.err;
    EXPECT_TRUE(Contains(bad.err,
                         "zephil: verify failed: the radio holds other data than was written, first at "
                         "address 0x0120\n"))
        << bad.err;

    // The same for an image, in the DTMF block.
    ASSERT_EQ(home.Zephil({"read", "--port", radio.Path(), "--output", "r.dat", "--image", "r.bin", "--force",
                           "--quiet"})
                  .code,
              0);
    // 0x1990 is 6544, an address in the block the comment above calls the DTMF block, and the
    // image write's verify must report it.
    radio.pty.With([](RadioModel& m) { m.faults.corruptWrite[0x1990] = 1; });
    const Outcome image = home.Zephil(
        {"write", "--port", radio.Path(), "--image", "r.bin", "--band", "0", "--verify", "--quiet"});
    EXPECT_EQ(image.code, 1);
    // With --quiet, the whole standard error is just the verify failure line.
    EXPECT_EQ(image.err,
              "zephil: verify failed: the radio holds other data than was written, first at address "
              "0x1990\n");
}

// A record whose name cannot be encoded stops the write with exit code 3 before the handshake. The
// message names the channel, the record index and the refused bytes in escaped form.
TEST(CliE2E, DataThatCannotBeEncodedAreNotSent) {
    Home home;
    Radio radio;
    DataFileRecords r = DecodeDataFile(SampleDataFile());
    r.Records[5].Name = "\xD6\xD0";  // a GBK character: the radio's names are single-byte
    home.Write("bad.dat", EncodeDataFile(r));
    const Outcome w = home.Zephil({"write", "--port", radio.Path(), "bad.dat"});
    EXPECT_EQ(w.code, 3);
    // The encoder's message, and beside it the channel and field it refuses.
    EXPECT_TRUE(Contains(w.err, "zephil: SetCommDataByFrequencyError. channel " +
                                    ChannelLabel(r.Records[5].ChannelNo) +
                                    " (UFreData[5]) Name = \"\\xd6\\xd0\"\n"))
        << w.err;
    EXPECT_TRUE(Contains(w.err, "zephil: the data of bad.dat cannot be encoded for the radio\n")) << w.err;
    EXPECT_EQ(radio.Count('P'), 0);
}

// A radio that never answers fails the read with exit code 1. Neither the data file nor the image
// is created.
TEST(CliE2E, SilentRadioFailsAndLeavesNoFile) {
    Home home;
    Radio radio;
    radio.pty.With([](RadioModel& m) { m.faults.silent = true; });
    const Outcome r = home.Zephil({"read", "--port", radio.Path(), "--output", "a.dat", "--image", "a.bin"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "zephil: The radio does not respond.")) << r.err;
    EXPECT_TRUE(Contains(r.err, "zephil: Failed to read data from the radio.\n")) << r.err;
    EXPECT_FALSE(home.Exists("a.dat"));
    EXPECT_FALSE(home.Exists("a.bin"));
    EXPECT_EQ(radio.Count('P'), 3);  // the handshake three times, then Cancel
}

// Three kinds of bad --port values, each failing with exit code 1 and a message that names the
// reason.
TEST(CliE2E, PortFailuresNameTheReason) {
    Home home;
    // This path under /dev does not exist, so opening it fails with the system's "No such file or
    // directory".
    const Outcome missing = home.Zephil({"read", "--port", "/dev/zephil-no-such-port", "--output", "a.dat"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(Contains(missing.err, "/dev/zephil-no-such-port")) << missing.err;
    EXPECT_TRUE(Contains(missing.err, "Cannot open the communication port")) << missing.err;
    EXPECT_TRUE(Contains(missing.err, "No such file or directory. ")) << missing.err;
    // The port failure and its reason are printed as one line, ending in one newline.
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;  // one line
    EXPECT_FALSE(home.Exists("a.dat"));

    // A COM-style name is looked up among the known ports. An unknown name points the user to
    // 'zephil ports'.
    const Outcome unknown = home.Zephil({"info", "--port", "COM42"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.err, "zephil: there is no serial port COM42 on this machine (see 'zephil ports')\n");

    // A bare device name without a directory is not taken as a port.
    const Outcome bad = home.Zephil({"info", "--port", "ttyS0"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(Contains(bad.err, "\"ttyS0\" is no port")) << bad.err;
}

// Fills the radio's information area and checks info in both JSON and text form. Non-ASCII text is
// decoded, and control characters are escaped in the text output.
TEST(CliE2E, InfoPrintsTheEmbeddedInformation) {
    Home home;
    Radio radio;
    radio.pty.With([](RadioModel& m) {
        PutText(m, 0, "ZEPHILP");
        // The assertions below expect bytes 11 and 12 of the block at 0x3B00 to show as RfFw
        // "V1.05", byte 13 as LcdFw "V1A.00", and byte 15 as BandIndex 1.
        m.memory[0x3B00 + 11] = 0x01;
        m.memory[0x3B00 + 12] = 0x05;
        m.memory[0x3B00 + 13] = 0x1A;
        m.memory[0x3B00 + 15] = 1;
        PutText(m, 20, "PTVK");
        PutText(m, 32, "2024050100000001");
        PutText(m, 96, "DEALER");
        PutText(m, 112, "\x1b[2J\r\nX");      // a stock date that would clear the screen and forge a line
        PutText(m, 144, "\xD5\xC5\xC8\xFD");  // GBK: 张三
    });
    const Outcome j = home.Zephil({"info", "--port", radio.Path(), "--json"});
    ASSERT_EQ(j.code, 0) << j.err;
    const auto parsed = ParseJson(j.out);
    ASSERT_TRUE(parsed.value) << parsed.error << j.out;
    const JsonValue& v = *parsed.value;
    EXPECT_EQ(v.find("ModelName")->asString(), "ZEPHILP");
    EXPECT_EQ(v.find("RfFw")->asString(), "V1.05");
    EXPECT_EQ(v.find("LcdFw")->asString(), "V1A.00");
    EXPECT_EQ(v.find("BandIndex")->asInteger(), 1);
    EXPECT_EQ(v.find("UserCode")->asString(), "PTVK");
    EXPECT_EQ(v.find("SerialNumber")->asString(), "2024050100000001");
    EXPECT_EQ(v.find("DealerCode")->asString(), "DEALER");
    EXPECT_EQ(v.find("Seller")->asString(), "张三");
    // Info reads only the 256-byte information block in 16 read requests and never touches the
    // password block.
    EXPECT_EQ(radio.Count('R'), 16);  // the 256-byte block, no password block
    EXPECT_EQ(j.err, "");

    const Outcome t = home.Zephil({"info", "--port", radio.Path()});
    ASSERT_EQ(t.code, 0) << t.err;
    EXPECT_TRUE(Contains(t.out, "Serial Number     2024050100000001\n")) << t.out;
    // The band set is named as everywhere else; control characters show escaped.
    EXPECT_TRUE(Contains(t.out, "Frequency         band set 1 (Band 2: UHF 400-490 MHz, VHF 136-174 MHz)\n"))
        << t.out;
    EXPECT_TRUE(Contains(t.out, "Band set          band set 0 (Band 1:")) << t.out;
    // ESC, CR and LF appear as \x1b, \x0d and \x0a. No raw ESC or CR may reach standard output, so
    // the stored text cannot clear the screen or start a false line.
    EXPECT_TRUE(Contains(t.out, "\\x1b[2J\\x0d\\x0aX")) << t.out;
    EXPECT_EQ(t.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(t.out.find('\r'), std::string::npos);
}

// Each case sets model, version and band so that one check fails. The expected lines are the
// window program's refusal text followed by zephil's detail, and each case exits 1 with no file
// and no write request.
TEST(CliE2E, EveryRefusalOfTheWindowProgramIsPrinted) {
    struct Case {
        const char* name;
        std::string model;
        std::string version;
        int band;
        bool write;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"unknown band, read",
         "ZEPHILP",
         "V100",
         3,
         false,
         {"zephil: Band Error!\n", "zephil: the radio reports band set 3, none of 0, 1 and 2",
          "zephil: Failed to read data from the radio.\n"}},
        {"other band, write",
         "ZEPHILP",
         "V100",
         1,
         true,
         {"zephil: Band Error!\n", "zephil: the radio has band set 1",
          "zephil: Failed to write data to the radio.\n"}},
        {"model",
         "OTHERXX",
         "V100",
         0,
         false,
         {"zephil: Model type is wrong. Overwrite?\n", "zephil: the radio reports the model \"OTHERXX\""}},
        {"version",
         "ZEPHILP",
         "V200",
         0,
         false,
         {"zephil: Version is wrong.\n", "zephil: the radio reports the version \"V200\""}},
    };
    for (const Case& c : cases) {
        // Labels failures with the case name, since all four cases run in one test.
        SCOPED_TRACE(c.name);
        // A new home and radio for each case keep files and request counts from leaking between
        // cases.
        Home home;
        Radio radio;
        radio.pty.With([&](RadioModel& m) {
            m.model = c.model;
            m.version = c.version;
            m.band = c.band;
        });
        home.Write("w.dat", SampleDataFile(0));
        // Cases that refuse a read use read and cases that refuse a write use write. Both are
        // quiet, so only refusal lines appear on standard error.
        const Outcome r = c.write
                              ? home.Zephil({"write", "--port", radio.Path(), "w.dat", "--quiet"})
                              : home.Zephil({"read", "--port", radio.Path(), "--output", "a.dat", "--quiet"});
        EXPECT_EQ(r.code, 1);
        for (const std::string& line : c.lines) EXPECT_TRUE(Contains(r.err, line)) << line << "\n" << r.err;
        EXPECT_FALSE(home.Exists("a.dat"));
        EXPECT_EQ(radio.Count('W'), 0);
    }
}

// Info still succeeds when the band byte is 3 or 0xFF, neither of which is a known band set. The
// number is printed without a name before the line ends, and the Frequency line is expected to
// name band set 0.
TEST(CliE2E, InfoShowsARadioOfAnyBandByte) {
    for (const int band : {3, 0xFF}) {
        Home home;
        Radio radio;
        radio.pty.With([band](RadioModel& m) {
            m.band = band;
            m.memory[0x3B00 + 15] = RByte(band);
            PutText(m, 32, "ERASED0000000001");
        });
        const Outcome t = home.Zephil({"info", "--port", radio.Path()});
        ASSERT_EQ(t.code, 0) << t.err;
        EXPECT_TRUE(Contains(t.out, "band set " + std::to_string(band) + "\n")) << t.out;
        EXPECT_TRUE(Contains(t.out, "Frequency         band set 0 (Band 1: ")) << t.out;
        EXPECT_TRUE(Contains(t.out, "Serial Number     ERASED0000000001\n")) << t.out;
    }
}

// Ctrl-C (SIGINT), SIGTERM or SIGHUP (a closed terminal, a dropped remote
// session) in the middle of a transfer, at line speed so that the transfer is
// still running when the signal comes.
TEST(CliE2E, InterruptEndsTheConversationAndTellsTheRadiosState) {
    // Four signal cases. Each expects exit code 130, exactly one END, no output files, and a
    // message that depends only on whether the transfer was a read or a write.
    struct Case {
        const char* name;
        bool write;
        int signal;
        const char* says;
    };
    const Case cases[] = {
        {"read, Ctrl-C", false, SIGINT, "zephil: interrupted: the radio was not changed\n"},
        {"write, SIGTERM", true, SIGTERM,
         "zephil: interrupted: the radio is partly written: write it again\n"},
        {"read, SIGHUP", false, SIGHUP, "zephil: interrupted: the radio was not changed\n"},
        {"write, SIGHUP", true, SIGHUP, "zephil: interrupted: the radio is partly written: write it again\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        // Here PtyRadio is made directly with 9600 rather than through the Radio fixture, so the
        // transfer is slow enough to be stopped partway.
        PtyRadio pty(9600);
        ASSERT_TRUE(pty.Start());
        // The model reports 200 channels present before the transfer starts.
        pty.With([](RadioModel& m) { m.SetChannelsPresent(200); });
        home.Write("w.dat", SampleDataFile(0));
        const QString port = QString::fromStdString(pty.SlavePath());
        QProcess p;
        home.Start(p, c.write ? QStringList{"write", "--port", port, "w.dat"}
                              : QStringList{"read", "--port", port, "--output", "r.dat", "--image", "r.bin"});
        const char kind = c.write ? 'W' : 'R';
        // With returns the lambda's result, so the count is read from the model under its own
        // access rules.
        const auto count = [&pty](char k) { return pty.With([k](RadioModel& m) { return m.Count(k); }); };
        // Polls every 5 ms until the model has seen 10 requests of the transfer's kind, or until
        // the process ends.
        while (count(kind) < 10 && !p.waitForFinished(5)) {
        }
        // If the process finished before 10 requests, the signal would test nothing, so the case
        // stops here.
        ASSERT_EQ(p.state(), QProcess::Running) << "the transfer ended before the signal";
        ::kill(static_cast<pid_t>(p.processId()), c.signal);
        const Outcome r = Home::Finish(p);
        // Every signal, including SIGTERM and SIGHUP, is expected to give exit code 130.
        EXPECT_EQ(r.code, 130) << r.err;
        EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
        // An interrupt must not be reported as a failed transfer.
        EXPECT_FALSE(Contains(r.err, "Failed to")) << r.err;
        // Exactly one END request is sent even when interrupted, so the radio leaves programming
        // mode.
        EXPECT_EQ(count('E'), 1) << "END leaves programming mode";
        EXPECT_FALSE(home.Exists("r.dat"));
        EXPECT_FALSE(home.Exists("r.bin"));
    }
}

// read -o X --image Y writes both or neither: here the image's folder goes
// away during the transfer, so the image cannot be saved; the data file
// keeps its old content and nothing is left beside it.
TEST(CliE2E, ReadWritesItsDataFileAndImageAllOrNone) {
    // The image is to be saved under images/. Once enough of the transfer has run, that folder is
    // deleted, so saving the image fails with exit code 3 after the data was read.
    Home home;
    PtyRadio pty(9600);
    ASSERT_TRUE(pty.Start());
    pty.With([](RadioModel& m) { m.SetChannelsPresent(60); });
    // --force is needed because r.dat exists. Its old eight bytes must survive the failed read.
    home.Write("r.dat", std::string("old data"));
    ASSERT_TRUE(QDir(home.Path("")).mkpath("images"));
    const QString port = QString::fromStdString(pty.SlavePath());
    QProcess p;
    home.Start(p, {"read", "--port", port, "--output", "r.dat", "--image", "images/r.bin", "--force"});
    const auto reads = [&pty] { return pty.With([](RadioModel& m) { return m.Count('R'); }); };
    // Same polling as in the interrupt test: wait for 10 read requests, or for the process to end.
    while (reads() < 10 && !p.waitForFinished(5)) {
    }
    ASSERT_EQ(p.state(), QProcess::Running) << "the transfer ended before the folder went";
    // Removing the folder mid-transfer is what makes the image unwritable when the read completes.
    ASSERT_TRUE(QDir(home.Path("images")).removeRecursively());
    const Outcome r = Home::Finish(p);
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_TRUE(Contains(r.err, "zephil: cannot write images/r.bin: No such file or directory")) << r.err;
    // The byte list spells the "old data" written at the start, so the data file was not replaced.
    EXPECT_EQ(home.Read("r.dat"), Bytes({'o', 'l', 'd', ' ', 'd', 'a', 't', 'a'}));
    // Only r.dat may remain in the home's top folder. Hidden and system entries are listed too, so
    // a leftover file beside it would fail the check.
    EXPECT_EQ(QDir(home.Path("")).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"r.dat"}));
}

// A cable pulled while the program waits for a reply: the resend finds the
// device gone; one message says so.
TEST(CliE2E, APortThatVanishesMidTransferIsReportedOnce) {
    Home home;
    Radio radio;
    // A dropRead fault is set for address 0x1A00. The test waits for the model to record a read
    // request there before removing the port.
    radio.pty.With([](RadioModel& m) { m.faults.dropRead[0x1A00] = 1; });
    QProcess p;
    home.Start(p, {"read", "--port", radio.Path(), "--output", "r.dat", "--quiet"});
    const auto asked = [&radio] {
        return radio.pty.With([](RadioModel& m) {
            const std::vector<int> a = m.Addresses('R');
            return std::count(a.begin(), a.end(), 0x1A00) > 0;
        });
    };
    // Loops until 0x1A00 has been requested, or until the process ends.
    while (!asked() && !p.waitForFinished(5)) {
    }
    ASSERT_EQ(p.state(), QProcess::Running);
    // Stopping the pty removes the slave device, so the next send finds the path gone.
    radio.pty.Stop();
    const Outcome r = Home::Finish(p);
    EXPECT_EQ(r.code, 1);
    // The whole standard error is compared: the port error with its reason and hint appears once,
    // followed by the read failure line.
    EXPECT_EQ(
        r.err,
        "zephil: Cannot open the communication port or send data. Please check the port setting and the "
        "programming cable. " +
            radio.pty.SlavePath() +
            ": No such file or directory. The port is not present: check that the programming cable is "
            "plugged in.\n"
            "zephil: Failed to read data from the radio.\n");
    EXPECT_FALSE(home.Exists("r.dat"));
}

// Ports remembered in language/mysetup.ini are listed under their COM names. A remembered name can
// be given as COM7, com7 or 7.
TEST(CliE2E, PortsAreNumberedLikeThePortDialog) {
    Home home;
    Radio radio;
    // Remembered entries that name no serial device are not listed.
    home.Write("language/mysetup.ini",
               "[ports]\r\nCOM7=" + radio.pty.SlavePath() + "\r\nCOM8=/dev/null\r\nCOM9=/tmp\r\n");
    const Outcome ports = home.Zephil({"ports"});
    ASSERT_EQ(ports.code, 0) << ports.err;
    EXPECT_TRUE(Contains(ports.out, "COM7    " + radio.pty.SlavePath())) << ports.out;
    EXPECT_FALSE(Contains(ports.out, "COM8")) << ports.out;
    EXPECT_FALSE(Contains(ports.out, "COM9")) << ports.out;
    // The name is matched without regard to case, and a bare number stands for the COM name.
    for (const char* port : {"COM7", "com7", "7"}) {
        const Outcome r = home.Zephil({"info", "--port", port});
        EXPECT_EQ(r.code, 0) << port << r.err;
    }
}

// Usage errors exit 2 with a message and a hint. Every command's help exits 0 and shows usage and
// an example, and short options are accepted.
TEST(CliE2E, UsageErrorsAndHelp) {
    Home home;
    struct Case {
        QStringList args;
        int code;
        std::string err;
    };
    // An empty argument list prints usage on standard error with code 2, not help on standard
    // output.
    const std::vector<Case> cases = {
        {{}, 2, "Usage: zephil COMMAND"},
        {{"frobnicate"}, 2, "zephil: unknown command 'frobnicate'\nTry 'zephil --help'.\n"},
        {{"read", "--output", "a.dat"}, 2, "zephil: 'read' needs --port\nTry 'zephil read --help'.\n"},
        {{"read", "--port"}, 2, "--port needs a value"},
        {{"show"}, 2, "'show' needs a file"},
        {{"show", "a", "b"}, 2, "unexpected argument \"b\""},
        {{"show", "a.dat", "--colour"}, 2, "unknown option --colour for 'show'"},
        {{"new", "--band", "3", "--output", "x.dat"}, 2, "--band takes 0, 1 or 2"},
        {{"show", "--json=yes", "a.dat"}, 2, "--json takes no value"},
    };
    for (const Case& c : cases) {
        const Outcome r = home.Zephil(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(Contains(r.err, c.err)) << c.args.join(' ').toStdString() << " gave " << r.err;
    }
    EXPECT_EQ(home.Zephil({"--version"}).out, "zephil 2.0.0\n");
    // Each command listed must answer --help with a usage line naming it and an "Example:"
    // section.
    for (const char* command : {"ports", "read", "write", "info", "new", "bands", "show", "load",
                                "export-csv", "export-epm", "export-pdf", "import-csv", "diff"}) {
        const Outcome r = home.Zephil({command, "--help"});
        EXPECT_EQ(r.code, 0) << command;
        EXPECT_TRUE(Contains(r.out, std::string("Usage: zephil ") + command)) << r.out;
        EXPECT_TRUE(Contains(r.out, "Example:")) << r.out;
    }
    EXPECT_TRUE(Contains(home.Zephil({"--help"}).out, "import-csv"));
    // The help comes from the option table: every option a command takes is listed.
    EXPECT_EQ(home.Zephil({"help", "import-csv"}).out, home.Zephil({"import-csv", "--help"}).out);
    EXPECT_TRUE(Contains(home.Zephil({"help", "info"}).out, "-q, --quiet"))
        << home.Zephil({"help", "info"}).out;
    EXPECT_TRUE(
        Contains(home.Zephil({"help", "new"}).out, "band set 2 (Band 3: UHF 430-440 MHz, VHF 144-146 MHz)"));
    // Help for an unknown command is a usage error.
    EXPECT_EQ(home.Zephil({"help", "frobnicate"}).code, 2);
    // The band sets as new --band numbers them, each with its limits.
    EXPECT_EQ(home.Zephil({"bands"}).out,
              "band set 0 (Band 1: UHF 430-440 MHz, VHF 144-148 MHz)\n"
              "band set 1 (Band 2: UHF 400-490 MHz, VHF 136-174 MHz)\n"
              "band set 2 (Band 3: UHF 430-440 MHz, VHF 144-146 MHz)\n");
    // bands takes no arguments.
    EXPECT_EQ(home.Zephil({"bands", "extra"}).code, 2);
    // Short options.
    ASSERT_EQ(home.Zephil({"new", "-b", "1", "-o", "s.dat"}).code, 0);
    // The short form -b 1 gives a data file whose BandIndex is 1.
    EXPECT_EQ(DecodeDataFile(home.Read("s.dat")).BandIndex, 1);
    EXPECT_EQ(home.Zephil({"new", "-b2", "-fo", "s.dat"}).code, 2);  // switches do not combine
    // s.dat already exists from the call above, so the separate -f switch is what lets this call
    // succeed with exit 0.
    EXPECT_EQ(home.Zephil({"new", "-b", "2", "-f", "-o", "s.dat"}).code, 0);
}

// A channel map that the radio stored otherwise: the read back leaves out the
// slots the map does not name, and the map is the difference to report.
TEST(CliE2E, VerifyNamesAChannelMapThatDiffers) {
    Home home;
    Radio radio;
    home.Write("a.dat", SampleDataFile());
    // 0x1940 is 6464, one of the addresses checked after the first write test. The verify message
    // must give exactly that address.
    radio.pty.With([](RadioModel& m) { m.faults.corruptWrite[0x1940] = 1; });
    const Outcome bad = home.Zephil({"write", "--port", radio.Path(), "a.dat", "--verify", "--quiet"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(
        bad.err,
        "zephil: verify failed: the radio holds other data than was written, first at address 0x1940\n");
}

// A radio that answers but refuses a block, or whose answers are damaged, is
// not "a radio that does not respond"; a write that stops after blocks went
// out says the radio is partly written (exit 4); band sets are named in full.
TEST(CliE2E, RefusalsDamagedAnswersAndBandSetsAreNamed) {
    // Refused blocks and damaged answers each get their own message. A write exits 4 only if an
    // earlier block was already written, and END is still sent.
    Home home;
    home.Write("a.dat", SampleDataFile());
    {
        Radio radio;
        // The block at 0x0010 is refused the same number of times the next case calls "every
        // time". Block 0x0000 went out first, so the radio is partly written and the exit code is
        // 4.
        radio.pty.With([](RadioModel& m) { m.faults.refuseWrite[0x0010] = 3; });
        const Outcome w = home.Zephil({"write", "--port", radio.Path(), "a.dat"});
        EXPECT_EQ(w.code, 4);
        EXPECT_TRUE(Contains(w.err, "zephil: The radio refused the block at address 0x0010.\n")) << w.err;
        EXPECT_FALSE(Contains(w.err, "does not respond")) << w.err;
        EXPECT_TRUE(Contains(w.err, "zephil: the radio is partly written: write it again\n")) << w.err;
        // The write help documents exit code 4.
        EXPECT_TRUE(Contains(home.Zephil({"write", "--help"}).out, "Exit code 4"));
        EXPECT_EQ(radio.Count('E'), 1) << "END, so the radio leaves programming mode";
    }
    {
        // The first block refused every time: nothing was written.
        Radio radio;
        // When the first block is refused, nothing was written, so the write exits 1 and says the
        // radio was not changed.
        radio.pty.With([](RadioModel& m) { m.faults.refuseWrite[0x0000] = 3; });
        const Outcome w = home.Zephil({"write", "--port", radio.Path(), "a.dat"});
        EXPECT_EQ(w.code, 1) << w.err;
        EXPECT_TRUE(Contains(w.err, "zephil: The radio refused the block at address 0x0000.\n")) << w.err;
        EXPECT_TRUE(Contains(w.err, "zephil: the radio was not changed\n")) << w.err;
        EXPECT_FALSE(Contains(w.err, "partly written")) << w.err;
        EXPECT_EQ(radio.Count('E'), 1);
    }
    {
        Radio radio;
        // Damaged answers are injected at 6400, which is 0x1900, the address the message must
        // give.
        radio.pty.With([](RadioModel& m) { m.faults.badChecksum[6400] = 3; });
        const Outcome r = home.Zephil({"read", "--port", radio.Path(), "--output", "r.dat"});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(Contains(r.err, "The radio's answers for the block at address 0x1900 were damaged"))
            << r.err;
        EXPECT_FALSE(Contains(r.err, "partly written")) << r.err;
    }
    {
        // Damaged answers to the password block name its address.
        Radio radio;
        // 0x3B10 is the block the info test calls the password block. A read that fails there
        // still sends one END.
        radio.pty.With([](RadioModel& m) { m.faults.badChecksum[0x3B10] = 3; });
        const Outcome r = home.Zephil({"read", "--port", radio.Path(), "--output", "r.dat"});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(Contains(r.err, "for the block at address 0x3B10 were damaged")) << r.err;
        EXPECT_EQ(radio.Count('E'), 1);
    }
    {
        Radio radio;
        // Band set 3 has no name, so the refusal must not contain an empty pair of parentheses.
        radio.pty.With([](RadioModel& m) { m.band = 3; });
        const Outcome w = home.Zephil({"write", "--port", radio.Path(), "a.dat"});
        EXPECT_EQ(w.code, 1);
        EXPECT_TRUE(Contains(w.err, "the radio has band set 3 but a.dat is for band set ")) << w.err;
        EXPECT_FALSE(Contains(w.err, "()")) << w.err;
        EXPECT_EQ(radio.Count('W'), 0);
    }
}

// diff against the radio reads it and compares. Matching data gives no output and exit 0. A
// changed frequency is printed as one line with the file's value before the radio's, and a silent
// radio fails the diff.
TEST(CliE2E, DiffWithTheRadioListsWhatTheRadioHoldsOtherwise) {
    Home home;
    Radio radio;
    home.Write("a.dat", SampleDataFile());
    ASSERT_EQ(home.Zephil({"write", "--port", radio.Path(), "a.dat", "--quiet"}).code, 0);
    // The radio was just written from a.dat, so diff must find nothing.
    const Outcome same = home.Zephil({"diff", "a.dat", "--port", radio.Path(), "--quiet"});
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_EQ(same.out, "");

    DataFileRecords r = DecodeDataFile(SampleDataFile());
    // Only channel 10's receive frequency in b.dat is changed. The radio still holds a.dat's
    // value.
    for (int k = 0; k < r.UFreDataCount; ++k)
        if (r.Records[std::size_t(k)].ChannelNo == 10) r.Records[std::size_t(k)].RxFreq = "043802500";
    home.Write("b.dat", EncodeDataFile(r));
    const Outcome other = home.Zephil({"diff", "b.dat", "--port", radio.Path(), "--quiet"});
    EXPECT_EQ(other.code, 1) << other.err;
    EXPECT_EQ(other.out, "channel 10 RxFreq: 438.02500 -> 438.12500\n");
    // The diff against the radio leaves no new.dat in the home.
    EXPECT_FALSE(home.Exists("new.dat"));

    radio.pty.With([](RadioModel& m) { m.faults.silent = true; });
    const Outcome silent = home.Zephil({"diff", "a.dat", "--port", radio.Path(), "--quiet"});
    EXPECT_EQ(silent.code, 1);
    EXPECT_TRUE(Contains(silent.err, "Failed to read data from the radio.")) << silent.err;
    // diff with one file and no --port is a usage error.
    EXPECT_EQ(home.Zephil({"diff", "a.dat"}).code, 2);
}

}  // namespace
}  // namespace zephil::test
