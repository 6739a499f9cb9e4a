// SPDX-License-Identifier: GPL-3.0-or-later
// The command line tool end to end: the real zephil program, started as a
// child process, against the radio emulator on a pseudo-terminal, and on
// files in a temporary folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PtyRadio.h"
#include "RadioModel.h"
#include "ScriptedPrompter.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileRecords.h"
#include "datafile/DefaultData.h"
#include "exchange/ChannelCsv.h"
#include "exchange/DataJson.h"
#include "exchange/Json.h"
#include "link/FleetWrite.h"
#include "programs/zephil/Command.h"
#include "radio/ImageCodec.h"

namespace zephil::test {
namespace {

// The result of one zephil run: the exit code and the captured standard output and standard error.
// Finish stores -2 when the process did not exit normally, so a crash or a death by signal can
// never match an expected code such as 0, 1 or 130; -1 is only the value before any run fills it.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// A folder standing in for the application folder (ZEPHIL_HOME) with the
// English language file, and the files of one test.
class Home {
public:
    // Copies the English language file from the source tree into a language subfolder. The child
    // process is pointed at this folder through ZEPHIL_HOME, and the messages the tests compare
    // are English. The folder and every file a test puts in it go away when the QTemporaryDir
    // member is destroyed.
    Home() {
        EXPECT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath("language");
        QFile::copy(QString(ZEPHIL_SOURCE_DIR) + "/resources/language/english.ini",
                    Path("language/english.ini"));
    }
    // Joins a name onto the temporary folder. P does the same for std::string and is used where
    // POSIX calls or the in-process CliContext need a plain path.
    QString Path(const QString& rel) const { return dir_.path() + "/" + rel; }
    std::string P(const std::string& rel) const { return Path(QString::fromStdString(rel)).toStdString(); }

    // Starts zephil with args in this folder.
    void Start(QProcess& p, const QStringList& args) const {
        // Starts from the caller's environment so PATH and the like stay. It then points the
        // program at this folder and drops ZEPHIL_TRACE, so a trace switched on in the developer's
        // shell cannot add a trace file or change the output the tests compare.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZEPHIL_HOME", dir_.path());
        env.remove("ZEPHIL_TRACE");
        p.setProcessEnvironment(env);
        // Relative names in the arguments, such as a.dat, resolve against the temporary folder
        // because the child runs there.
        p.setWorkingDirectory(dir_.path());
        // ZEPHIL_EXE is the path of the built program, given at build time; waitForStarted records
        // a failure if it cannot be run.
        p.start(ZEPHIL_EXE, args);
        EXPECT_TRUE(p.waitForStarted());
    }

    // Runs zephil to the end. Optional bytes are fed to standard input. Standard output can go to
    // a file instead of being captured; the tests use /dev/full for this, and then Outcome::out
    // stays empty.
    Outcome Zephil(const QStringList& args, const QByteArray& stdinData = {},
                   const QString& stdoutFile = {}) const {
        QProcess p;
        if (!stdoutFile.isEmpty()) p.setStandardOutputFile(stdoutFile);
        Start(p, args);
        if (!stdinData.isEmpty()) p.write(stdinData);
        // Closing the write channel gives the child end-of-file on standard input even when
        // nothing was written, so a command that reads '-' does not wait forever.
        p.closeWriteChannel();
        return Finish(p);
    }

    static Outcome Finish(QProcess& p) {
        // Waits up to two minutes. Reading both channels only after the end works because QProcess
        // keeps collecting them in its buffers while waitForFinished blocks.
        EXPECT_TRUE(p.waitForFinished(120000));
        Outcome r;
        // A death by signal gives CrashExit and so -2. The 130 the interrupt tests expect must
        // therefore be an exit code the program chose itself after catching the signal.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = p.readAllStandardOutput().toStdString();
        r.err = p.readAllStandardError().toStdString();
        return r;
    }

    // Exists and Read take names relative to the folder. Read returns an empty buffer for a
    // missing or unreadable file, so comparing a missing output with expected bytes fails as a
    // plain mismatch.
    bool Exists(const std::string& rel) const { return QFile::exists(Path(QString::fromStdString(rel))); }
    Bytes Read(const std::string& rel) const {
        QFile f(Path(QString::fromStdString(rel)));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray b = f.readAll();
        return Bytes(b.begin(), b.end());
    }
    // Truncates any existing file before writing. The std::string form takes text and arbitrary
    // bytes alike, and the Bytes overload below only converts to it.
    void Write(const std::string& rel, const std::string& data) const {
        QFile f(Path(QString::fromStdString(rel)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data.data(), static_cast<qint64>(data.size()));
    }
    void Write(const std::string& rel, const Bytes& data) const {
        Write(rel, std::string(data.begin(), data.end()));
    }

private:
    // Each Home gets a fresh, empty folder with a unique name. This is why tests that loop over
    // cases build a new Home when a case must not see an earlier case's files.
    QTemporaryDir dir_;
};

// Plain substring test. The tests pin a characteristic part of standard error rather than its
// whole text, except where an exact EXPECT_EQ is used.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A data file of band set band with channels, settings, DTMF codes and a
// book entry that all travel in the memory image.
Bytes SampleDataFile(int band = 0) {
    // The band set is chosen before the default records and channels are filled in. The two extra
    // channels use 438.125 and 145.0 MHz for band set 0, and 448.125 and 155.0 MHz otherwise,
    // which lie inside band set 1's 400-490 and 136-174 MHz.
    RadioData d;
    SelectBandSet(d.identity, band);
    SetDefaultRecords(d);
    AddDefaultChannels(d);
    // Channel 10 moves many fields away from their defaults: shift, offset, both tones, power,
    // bandwidth and scan. A wrong offset or encoding for any of these fields shows up in the image
    // comparisons and in the CSV row that the export test expects.
    FreData c = NewChannelRecord(10, band == 0 ? "438.125" : "448.125");
    c.Name = "RPT10";
    c.ShiftDir = 2;
    c.TxFreq = "000500000";
    c.TxToneType = 1;
    c.TxCTCSS = 12;
    c.RxToneType = 2;
    c.RxDCS = 19 + 512;
    c.TxPower = 1;
    c.Bandwidth = 2;
    c.ScanAdd = 0;
    AddChannel(d.channels, c);
    // Channel 77 lies far from channels 1, 2 and 10. With 32-byte slots in channel order, as
    // channel 10 at 9 * 32 shows, its slot at 76 * 32 = 2432 is checked on its own in the write
    // test.
    FreData c77 = NewChannelRecord(77, band == 0 ? "145.0" : "155.0");
    c77.Name = "SIMPLX";
    AddChannel(d.channels, c77);
    // A DTMF code, an option and a phone book entry make the round trip cover more than the
    // channel area.
    d.signalling.DTMF.Codes[2].Code = "123";
    d.signalling.DTMF.Codes[2].Length = 3;
    d.signalling.Option.KeyBeep = 1;
    // The explicit length of 5 keeps the trailing NUL in the stored number. Converting the plain
    // literal would stop at the NUL and give only four characters.
    d.book[4].Number = std::string_view("4711\0", 5);
    d.book[4].BookName = "HOME";
    // The records are serialised into an empty data file buffer. The result is the byte form a
    // test writes to disk and hands to zephil.
    Bytes b = EmptyDataFileBuffer();
    TakeSnapshot(d, b);
    return b;
}

// The memory image the radio should hold for a data file.
CommImage EncodedImage(const Bytes& file) {
    // Decodes the file back into records and runs the encoder a write uses, with a default
    // ScriptedPrompter and default number texts. The image is thus what zephil should send. A
    // false CommDataOK would mean the sample data themselves cannot be encoded, and every
    // comparison against this image would be meaningless.
    RadioData d;
    EXPECT_TRUE(ApplySnapshot(file, d));
    ScriptedPrompter prompter;
    NumberTexts texts;
    CommImage image;
    InitCommData(image);
    SetCommDataByAllData(d, image, UserIo{prompter, texts});
    EXPECT_TRUE(image.CommDataOK);
    return image;
}

// Wraps the emulator on a pseudo-terminal. The slave path is what zephil opens as its port. With
// runs a function on the emulator's RadioModel and returns its result; the tests use it to set up
// memory and faults before a run and to read memory and counters after it.
struct Radio {
    PtyRadio pty;
    // A failed start is recorded as a test failure, but construction still completes.
    Radio() { EXPECT_TRUE(pty.Start()); }
    QString Path() const { return QString::fromStdString(pty.SlavePath()); }
    // Counts the requests of one kind that the emulator has seen. The tests use 'P' for the
    // handshake, 'R' and 'W' for block reads and writes, and 'E' for the closing END.
    int Count(char kind) {
        return pty.With([kind](RadioModel& m) { return m.Count(kind); });
    }
};

// Writes the text byte for byte into the block at 0x3B00, starting offset bytes in, with no
// terminator and no padding. Where a field's remaining bytes must be zero, the tests pass Padded
// text instead.
void PutText(RadioModel& m, int offset, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) m.memory[std::size_t(0x3B00 + offset) + i] = RByte(text[i]);
}

TEST(CliE2E, WriteThenReadBackGivesTheSameRadioData) {
    Home home;
    Radio radio;
    const Bytes file = SampleDataFile();
    home.Write("a.dat", file);

    // Writes the sample file through the real program. Every check after this reads the emulator's
    // memory, not the program's own report.
    const Outcome w = home.Zephil({"write", "--port", radio.Path(), "a.dat"});
    ASSERT_EQ(w.code, 0) << w.err;
    EXPECT_TRUE(Contains(w.err, "Data written to the radio successfully.")) << w.err;
    // Plain percentages: standard error is no terminal.
    EXPECT_TRUE(Contains(w.err, "Write data to radio: 0%\nWrite data to radio: 10%\n")) << w.err;
    EXPECT_TRUE(Contains(w.err, "Write data to radio: 100%\n")) << w.err;
    // The expected bytes come from the in-process encoder, so the write must send exactly what the
    // library encodes for the file.
    const CommImage expected = EncodedImage(file);
    radio.pty.With([&](RadioModel& m) {
        // Spot checks of 32-byte blocks. They include address 0, channel 10's slot at 9 * 32 =
        // 288, channel 77's at 76 * 32 = 2432, the DTMF block at 0x1990, and 12928, the last block
        // of the 12960-byte image (12960 - 32 = 12928).
        for (int a : {0, 9 * 32, 76 * 32, 6400, 6464, 6496, 0x1990, 0x28E0, 0x2CE0, 12928})
            for (int i = 0; i < 32; ++i)
                EXPECT_EQ(m.memory[std::size_t(a + i)], expected.CommData[std::size_t(a + i)]) << a + i;
    });

    // Reads back into a data file and, with --image, also saves the raw memory; both outputs are
    // checked below.
    const Outcome r = home.Zephil({"read", "--port", radio.Path(), "--output", "b.dat", "--image", "b.bin"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Only the memory channels count (not VFO1, VFO2 and TRF).
    EXPECT_TRUE(Contains(r.err, "saved b.dat: 4 channels, band set 0 (Band 1: UHF 430-440 MHz")) << r.err;
    const Bytes back = home.Read("b.dat");
    ASSERT_EQ(back.size(), kDataFileSize);
    // The read-back file is encoded again and compared with the original's image over all
    // kCommDataSize bytes. A field lost or altered by the read then fails with its address.
    const CommImage again = EncodedImage(back);
    for (std::size_t a = 0; a < kCommDataSize; ++a)
        ASSERT_EQ(again.CommData[a], expected.CommData[a]) << "address " << a;
    // The raw image must be exactly the memory size. Only channel 10's block of it is compared
    // here, since the full contents were already proven through the data file above.
    const Bytes image = home.Read("b.bin");
    ASSERT_EQ(image.size(), kCommDataSize);
    EXPECT_TRUE(
        std::equal(image.begin() + 9 * 32, image.begin() + 10 * 32, expected.CommData.begin() + 9 * 32));
}

TEST(CliE2E, ReadAdoptsTheBandOfTheRadioAndWritesTheTrace) {
    Home home;
    Radio radio;
    const CommImage image = EncodedImage(SampleDataFile(1));
    // The emulator holds a band set 1 image and reports band set 1, so a read must take the band
    // set from the radio rather than assume 0.
    radio.pty.With([&](RadioModel& m) {
        std::copy(image.CommData.begin(), image.CommData.end(), m.memory.begin());
        m.band = 1;
    });
    const Outcome r = home.Zephil(
        {"read", "--port", radio.Path(), "--output", "r.dat", "--quiet", "--trace", home.Path("trace.txt")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");  // --quiet: no progress, no success message
    // Seven records: the four memory channels plus VFO1, VFO2 and TRF, which the read message's
    // channel count leaves out.
    const DataFileRecords records = DecodeDataFile(home.Read("r.dat"));
    EXPECT_EQ(records.BandIndex, 1);
    EXPECT_EQ(records.UFreDataCount, 7);
    // --trace writes the conversation as hex bytes to the given file. Only the presence of the
    // handshake and closing messages is checked.
    const Bytes trace = home.Read("trace.txt");
    const std::string t(trace.begin(), trace.end());
    EXPECT_TRUE(Contains(t, "Handshake TX 50 52 4F 47 52 41 4D")) << t;
    EXPECT_TRUE(Contains(t, "Closing TX 45 4E 44")) << t;
}

TEST(CliE2E, ReadKeepsAnExistingFileUnlessForced) {
    Home home;
    Radio radio;
    // Any existing file blocks the read, even three bytes that are no data file.
    home.Write("keep.dat", std::string("old"));
    const Outcome r = home.Zephil({"read", "--port", radio.Path(), "--output", "keep.dat"});
    // Exit code 3 is the file-error code. The refusal comes before the radio is called, as the
    // zero handshake count below shows.
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(Contains(r.err, "keep.dat exists; give --force to overwrite it")) << r.err;
    EXPECT_EQ(radio.Count('P'), 0);  // the radio was not even called
    // With --force the same call succeeds and replaces the three bytes with a full-size data file.
    const Outcome f =
        home.Zephil({"read", "--port", radio.Path(), "--output", "keep.dat", "--force", "--quiet"});
    EXPECT_EQ(f.code, 0) << f.err;
    EXPECT_EQ(home.Read("keep.dat").size(), kDataFileSize);
}

TEST(CliE2E, PasswordOfTheRadio) {
    Home home;
    Radio radio;
    // From now on the emulated radio requires the password 1234, for the reads and for the write
    // further down.
    radio.pty.With([](RadioModel& m) { m.SetPassword("1234"); });

    // Without --password the read fails with exit 1, the radio-error code. It prints both the
    // specific hint and the general failure line, and leaves no a.dat behind.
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

    // --password=1234 shows that the option also takes the joined NAME=VALUE form.
    const Outcome right =
        home.Zephil({"read", "--port", radio.Path(), "--output", "a.dat", "--password=1234"});
    EXPECT_EQ(right.code, 0) << right.err;
    EXPECT_TRUE(home.Exists("a.dat"));

    home.Write("w.dat", SampleDataFile());
    // The write gives no --password, so it must stop before any block goes out, as the zero 'W'
    // count shows.
    const Outcome write = home.Zephil({"write", "--port", radio.Path(), "w.dat"});
    EXPECT_EQ(write.code, 1);
    EXPECT_TRUE(Contains(write.err, "Failed to write data to the radio.")) << write.err;
    EXPECT_EQ(radio.Count('W'), 0);
}

TEST(CliE2E, WrongModelAndWrongBandAreRefused) {
    Home home;
    Radio radio;
    // The model name the emulator reports; the program accepts only ZEPHILP.
    radio.pty.With([](RadioModel& m) { m.model = "OTHERXX"; });
    const Outcome r = home.Zephil({"read", "--port", radio.Path(), "--output", "a.dat"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "zephil: the radio reports the model \"OTHERXX\", not ZEPHILP\n")) << r.err;
    EXPECT_FALSE(home.Exists("a.dat"));

    // Restores the model and sets band set 2, so the second half fails only on the band mismatch
    // with a band set 0 file.
    radio.pty.With([](RadioModel& m) {
        m.model = "ZEPHILP";
        m.band = 2;
    });
    home.Write("w.dat", SampleDataFile(0));
    const Outcome w = home.Zephil({"write", "--port", radio.Path(), "w.dat"});
    EXPECT_EQ(w.code, 1);
    EXPECT_TRUE(Contains(w.err, "the radio has band set 2")) << w.err;
    EXPECT_TRUE(Contains(w.err, "but w.dat is for band set 0")) << w.err;
    // The band set is compared before any block is written.
    EXPECT_EQ(radio.Count('W'), 0);
}

// A radio of band set 1 holding the sample data, and what 'read --image' saved of it.
void ReadImageOfBand1Radio(const Home& home, Radio& source) {
    const CommImage image = EncodedImage(SampleDataFile(1));
    source.pty.With([&](RadioModel& m) {
        std::copy(image.CommData.begin(), image.CommData.end(), m.memory.begin());
        m.band = 1;
    });
    const Outcome r =
        home.Zephil({"read", "--port", source.Path(), "--output", "a.dat", "--image", "a.bin", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
}

TEST(CliE2E, ASavedImageRestoresAnotherRadioExactly) {
    Home home;
    Radio source;
    ReadImageOfBand1Radio(home, source);
    Radio target;
    // The target starts with the pattern a * 13, cut to a byte. Bytes the write leaves out would
    // keep this pattern and fail the comparison of the second read below.
    target.pty.With([](RadioModel& m) {
        m.band = 1;
        for (int a = 0; a < int(kCommDataSize); ++a) m.memory[std::size_t(a)] = RByte(a * 13);  // old content
    });

    // An image holds no band set, so --band 1 must name it. --verify reads the written blocks back
    // after the write.
    const Outcome w =
        home.Zephil({"write", "--port", target.Path(), "--image", "a.bin", "--band", "1", "--verify"});
    ASSERT_EQ(w.code, 0) << w.err;
    EXPECT_TRUE(Contains(w.err, "zephil: Data written to the radio successfully.\n")) << w.err;
    EXPECT_TRUE(Contains(w.err, "zephil: verified: the radio holds every block as written\n")) << w.err;
    // The read-back done by --verify prints no read success message of its own.
    EXPECT_FALSE(Contains(w.err, "Data read from the radio successfully.")) << w.err;

    // Reading the target gives an image and a data file byte-identical to those read from the
    // source, so the image restored the radio exactly.
    const Outcome r = home.Zephil({"read", "--port", target.Path(), "--output", "b.dat", "--image", "b.bin"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(home.Read("b.bin"), home.Read("a.bin"));
    EXPECT_EQ(home.Read("b.dat"), home.Read("a.dat"));

    // The radio must have the band set named for the image, as for a data file.
    const Outcome band = home.Zephil({"write", "--port", target.Path(), "--image", "a.bin", "--band", "0"});
    // Asking for band set 0 on a band set 1 radio is a radio error (exit 1), and both band sets
    // are named in full.
    EXPECT_EQ(band.code, 1);
    EXPECT_TRUE(Contains(band.err, "zephil: Band Error!\n")) << band.err;
    EXPECT_TRUE(Contains(band.err,
                         "the radio has band set 1 (Band 2: UHF 400-490 MHz, VHF 136-174 MHz) but a.bin "
                         "is for band set 0 (Band 1: UHF 430-440 MHz, VHF 144-148 MHz)\n"))
        << band.err;
    // Remembers the write count so the next case can prove that an image given without --band
    // sends nothing.
    const int writes = target.Count('W');
    const Outcome noBand = home.Zephil({"write", "--port", target.Path(), "--image", "a.bin"});
    // Exit 2 is the usage-error code; the missing --band is found before any block is written.
    EXPECT_EQ(noBand.code, 2);
    EXPECT_TRUE(Contains(noBand.err, "a memory image holds no band set")) << noBand.err;
    EXPECT_EQ(target.Count('W'), writes);
}

TEST(CliE2E, FilesThatAreNoImageAreRefusedBeforeTheRadioIsCalled) {
    Home home;
    Radio radio;
    home.Write("a.dat", SampleDataFile());
    // The inputs are a real data file, a 100-byte file, an image-sized file with one byte set
    // where the radio sends nothing, and an all-zero image-sized file. The show case below treats
    // the last one as a memory image.
    home.Write("short.bin", std::string(100, '\0'));
    std::string junk(kCommDataSize, '\0');
    // 12600 lies inside 12528..12799, the span that the refusal message names.
    junk[12600] = 'x';
    home.Write("junk.bin", junk);
    home.Write("zero.bin", std::string(kCommDataSize, '\0'));
    struct Case {
        QStringList args;
        int code;
        std::string err;
    };
    // Each case is appended to 'write --port'. Exit 3 means a file of the wrong kind or size; exit
    // 2 means a wrong combination of options or a bad --band value.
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
    // No refusal reached the radio, not even a handshake.
    EXPECT_EQ(radio.Count('P'), 0);

    // show cannot guess the band set of an image either, so it is refused with the hint to give
    // --band.
    const Outcome show = home.Zephil({"show", "zero.bin"});
    EXPECT_EQ(show.code, 3);
    EXPECT_TRUE(Contains(show.err,
                         "zero.bin is a memory image, which holds no band set: give the one it was "
                         "read with, --band 0, 1 or 2"))
        << show.err;
    // diff applies the same image check to its second file.
    const Outcome diff = home.Zephil({"diff", "a.dat", "junk.bin", "--band", "0"});
    EXPECT_EQ(diff.code, 3);
    EXPECT_TRUE(Contains(diff.err, "junk.bin is not a memory image saved by")) << diff.err;
}

TEST(CliE2E, ShowAndDiffTakeAnImageAsTheDataFileAReadOfItGives) {
    Home home;
    Radio source;
    ReadImageOfBand1Radio(home, source);
    // Told by content, not by name.
    QFile::copy(home.Path("a.bin"), home.Path("image.dat"));

    // The shows of the data file and of the copied image must agree after their first line, which
    // names the kind of file and its name.
    const Outcome dat = home.Zephil({"show", "a.dat"});
    const Outcome bin = home.Zephil({"show", "image.dat", "--band", "1"});
    ASSERT_EQ(bin.code, 0) << bin.err;
    EXPECT_EQ(bin.out.substr(0, bin.out.find('\n')), "Memory image image.dat");
    // Compares everything from the first newline on.
    EXPECT_EQ(bin.out.substr(bin.out.find('\n')), dat.out.substr(dat.out.find('\n')));
    // The JSON of an image shown with its band set equals the JSON of the data file read from the
    // same radio.
    EXPECT_EQ(home.Zephil({"show", "a.bin", "--band", "1", "--json"}).out,
              home.Zephil({"show", "a.dat", "--json"}).out);

    // diff prints nothing and exits 0 when a data file and an image, given its band set, hold the
    // same data.
    const Outcome same = home.Zephil({"diff", "a.dat", "a.bin", "--band", "1"});
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_EQ(same.out, "");
    // Two copies of the same image compared under the same band set, here 2, are equal whatever
    // band set is named.
    EXPECT_EQ(home.Zephil({"diff", "a.bin", "image.dat", "--band", "2"}).code, 0);
    // Under band set 0 the image no longer matches a.dat, which is band set 1, and the difference
    // shows as a Band line with exit 1.
    const Outcome other = home.Zephil({"diff", "a.dat", "a.bin", "--band", "0"});
    EXPECT_EQ(other.code, 1);
    EXPECT_TRUE(Contains(other.out, "Band")) << other.out;
}

TEST(CliE2E, VerifyReportsTheFirstAddressTheRadioStoredOtherwise) {
    Home home;
    Radio radio;
    home.Write("a.dat", SampleDataFile());
    const Outcome good = home.Zephil({"write", "--port", radio.Path(), "a.dat", "--verify"});
    ASSERT_EQ(good.code, 0) << good.err;
    EXPECT_TRUE(Contains(good.err, "zephil: verified: the radio holds every block as written\n")) << good.err;
    // With --quiet, a verified write that succeeds prints nothing at all on standard error.
    EXPECT_EQ(home.Zephil({"write", "--port", radio.Path(), "a.dat", "--verify", "--quiet"}).err, "");

    // Channel 10's slot, acknowledged but stored with other bytes.
    radio.pty.With([](RadioModel& m) { m.faults.corruptWrite[9 * 32] = 1; });
    // The emulator acknowledges the block at 9 * 32 = 288 = 0x0120 but stores other bytes there,
    // so only the verify read can find the fault, and the message names that address.
    const Outcome bad = home.Zephil({"write", "--port", radio.Path(), "a.dat", "--verify"});
    EXPECT_EQ(bad.code, 1);
    // The write itself still reports success; exit code 1 comes from the verify alone.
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
    // Reading the radio first provides r.bin, a band set 0 image. The fault at 0x1990 is then the
    // first mismatch the verify of its write reports.
    radio.pty.With([](RadioModel& m) { m.faults.corruptWrite[0x1990] = 1; });
    const Outcome image = home.Zephil(
        {"write", "--port", radio.Path(), "--image", "r.bin", "--band", "0", "--verify", "--quiet"});
    EXPECT_EQ(image.code, 1);
    EXPECT_EQ(image.err,
              "zephil: verify failed: the radio holds other data than was written, first at address "
              "0x1990\n");
}

TEST(CliE2E, DataThatCannotBeEncodedAreNotSent) {
    Home home;
    Radio radio;
    // Record 5's name is changed after decoding, so the file stays well formed and only the
    // encoder refuses it.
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
    // Beside the encoder's message, the field line escapes the raw bytes and names the channel
    // through ChannelLabel of record 5's channel number.
    EXPECT_TRUE(Contains(w.err, "zephil: the data of bad.dat cannot be encoded for the radio\n")) << w.err;
    // Encoding is done before the port is used, so the radio sees no handshake.
    EXPECT_EQ(radio.Count('P'), 0);
}

TEST(CliE2E, SilentRadioFailsAndLeavesNoFile) {
    Home home;
    Radio radio;
    // The silent emulator never answers, so the program gives up after its handshake retries.
    radio.pty.With([](RadioModel& m) { m.faults.silent = true; });
    const Outcome r = home.Zephil({"read", "--port", radio.Path(), "--output", "a.dat", "--image", "a.bin"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "zephil: The radio does not respond.")) << r.err;
    EXPECT_TRUE(Contains(r.err, "zephil: Failed to read data from the radio.\n")) << r.err;
    // Neither output was created by the failed read.
    EXPECT_FALSE(home.Exists("a.dat"));
    EXPECT_FALSE(home.Exists("a.bin"));
    EXPECT_EQ(radio.Count('P'), 3);  // the handshake three times, then Cancel
}

TEST(CliE2E, PortFailuresNameTheReason) {
    Home home;
    // A port path that does not exist. The error names the port, the general advice and the
    // system's reason.
    const Outcome missing = home.Zephil({"read", "--port", "/dev/zephil-no-such-port", "--output", "a.dat"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(Contains(missing.err, "/dev/zephil-no-such-port")) << missing.err;
    EXPECT_TRUE(Contains(missing.err, "Cannot open the communication port")) << missing.err;
    EXPECT_TRUE(Contains(missing.err, "No such file or directory. ")) << missing.err;
    // Exactly one newline, so the whole report is a single line.
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;  // one line
    EXPECT_FALSE(home.Exists("a.dat"));

    // COM names are looked up in the program's port list; an unknown one is refused with a pointer
    // to 'zephil ports'.
    const Outcome unknown = home.Zephil({"info", "--port", "COM42"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.err, "zephil: there is no serial port COM42 on this machine (see 'zephil ports')\n");

    // A bare device name that is neither a path nor a known COM name is refused outright.
    const Outcome bad = home.Zephil({"info", "--port", "ttyS0"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(Contains(bad.err, "\"ttyS0\" is no port")) << bad.err;
}

TEST(CliE2E, InfoPrintsTheEmbeddedInformation) {
    Home home;
    Radio radio;
    radio.pty.With([](RadioModel& m) {
        // Fills the block at 0x3B00 field by field: the model at 0, firmware bytes at 11 to 13, a
        // band byte at 15, the user code at 20, the serial number at 32, the dealer code at 96,
        // then the stock date at 112 and the seller at 144. The JSON checks below show which field
        // each offset feeds.
        PutText(m, 0, "ZEPHILP");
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
    // The JSON is parsed rather than compared as text, so spacing does not matter here.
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
    // Sixteen reads for the 256-byte block: 256 / 16 = 16 bytes per read.
    EXPECT_EQ(radio.Count('R'), 16);  // the 256-byte block, no password block
    // JSON mode prints nothing on standard error, so its output can be piped straight into a JSON
    // parser.
    EXPECT_EQ(j.err, "");

    // In text mode the labels are padded to one column: "Serial Number" takes 13 characters and 5
    // spaces follow.
    const Outcome t = home.Zephil({"info", "--port", radio.Path()});
    ASSERT_EQ(t.code, 0) << t.err;
    EXPECT_TRUE(Contains(t.out, "Serial Number     2024050100000001\n")) << t.out;
    // The band set is named as everywhere else; control characters show escaped.
    EXPECT_TRUE(Contains(t.out, "Frequency         band set 1 (Band 2: UHF 400-490 MHz, VHF 136-174 MHz)\n"))
        << t.out;
    // The same band set wording as the other commands, here for the band the emulator reports.
    EXPECT_TRUE(Contains(t.out, "Band set          band set 0 (Band 1:")) << t.out;
    // The ESC, CR and LF of the stock date come out as \x1b, \x0d and \x0a. The two checks below
    // prove that no raw ESC or CR reaches the terminal.
    EXPECT_TRUE(Contains(t.out, "\\x1b[2J\\x0d\\x0aX")) << t.out;
    EXPECT_EQ(t.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(t.out.find('\r'), std::string::npos);
}

TEST(CliE2E, EveryRefusalOfTheWindowProgramIsPrinted) {
    struct Case {
        const char* name;
        std::string model;
        std::string version;
        int band;
        bool write;
        std::vector<std::string> lines;
    };
    // Each case sets model, version and band in the emulator, then expects the window program's
    // refusal text followed by the command-line detail.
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
        SCOPED_TRACE(c.name);
        Home home;
        Radio radio;
        // With returns only after running the lambda, so capturing c by reference is enough.
        radio.pty.With([&](RadioModel& m) {
            m.model = c.model;
            m.version = c.version;
            m.band = c.band;
        });
        // A band set 0 file, so of the write cases only the band set 1 radio fails on its band.
        home.Write("w.dat", SampleDataFile(0));
        const Outcome r = c.write
                              ? home.Zephil({"write", "--port", radio.Path(), "w.dat", "--quiet"})
                              : home.Zephil({"read", "--port", radio.Path(), "--output", "a.dat", "--quiet"});
        EXPECT_EQ(r.code, 1);
        for (const std::string& line : c.lines) EXPECT_TRUE(Contains(r.err, line)) << line << "\n" << r.err;
        // Whatever stage refused, no case leaves a read output or writes a block.
        EXPECT_FALSE(home.Exists("a.dat"));
        EXPECT_EQ(radio.Count('W'), 0);
    }
}

TEST(CliE2E, InfoShowsARadioOfAnyBandByte) {
    // Band bytes outside 0..2, including the largest byte value, must still be shown by info
    // rather than refused.
    for (const int band : {3, 0xFF}) {
        Home home;
        Radio radio;
        radio.pty.With([band](RadioModel& m) {
            m.band = band;
            // The emulator's reported band and the stored byte at offset 15 get the same
            // out-of-range value.
            m.memory[0x3B00 + 15] = RByte(band);
            PutText(m, 32, "ERASED0000000001");
        });
        const Outcome t = home.Zephil({"info", "--port", radio.Path()});
        ASSERT_EQ(t.code, 0) << t.err;
        // An unknown band set is printed as its bare number, with no description in brackets.
        EXPECT_TRUE(Contains(t.out, "band set " + std::to_string(band) + "\n")) << t.out;
        EXPECT_TRUE(Contains(t.out, "Frequency         band set 0 (Band 1: ")) << t.out;
        EXPECT_TRUE(Contains(t.out, "Serial Number     ERASED0000000001\n")) << t.out;
    }
}

// Ctrl-C (SIGINT) or SIGTERM in the middle of a transfer, at line speed so
// that the transfer is still running when the signal comes.
TEST(CliE2E, InterruptEndsTheConversationAndTellsTheRadiosState) {
    // Each case names the command, the signal sent and the sentence expected about the radio's
    // state: an interrupted read leaves the radio unchanged, an interrupted write leaves it partly
    // written.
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        // At 9600 baud the emulator answers at line speed, so the transfer lasts long enough to be
        // interrupted.
        PtyRadio pty(9600);
        ASSERT_TRUE(pty.Start());
        pty.With([](RadioModel& m) { m.SetChannelsPresent(200); });
        home.Write("w.dat", SampleDataFile(0));
        const QString port = QString::fromStdString(pty.SlavePath());
        QProcess p;
        home.Start(p, c.write ? QStringList{"write", "--port", port, "w.dat"}
                              : QStringList{"read", "--port", port, "--output", "r.dat", "--image", "r.bin"});
        // Polls every 5 ms until ten requests of the command's own kind have gone out, so the
        // signal lands mid-transfer. If the program ends first, the assertion below reports it.
        const char kind = c.write ? 'W' : 'R';
        const auto count = [&pty](char k) { return pty.With([k](RadioModel& m) { return m.Count(k); }); };
        while (count(kind) < 10 && !p.waitForFinished(5)) {
        }
        ASSERT_EQ(p.state(), QProcess::Running) << "the transfer ended before the signal";
        ::kill(static_cast<pid_t>(p.processId()), c.signal);
        // 130 is the code the program itself exits with after the signal; a death by the signal
        // would give -2 from Finish.
        const Outcome r = Home::Finish(p);
        EXPECT_EQ(r.code, 130) << r.err;
        EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
        EXPECT_FALSE(Contains(r.err, "Failed to")) << r.err;
        // Exactly one END per conversation: even when interrupted, the program takes the radio out
        // of programming mode.
        EXPECT_EQ(count('E'), 1) << "END leaves programming mode";
        // The interrupted read leaves neither output behind.
        EXPECT_FALSE(home.Exists("r.dat"));
        EXPECT_FALSE(home.Exists("r.bin"));
    }
}

// A cable pulled while the program waits for a reply: the resend finds the
// device gone; one message says so.
TEST(CliE2E, APortThatVanishesMidTransferIsReportedOnce) {
    Home home;
    Radio radio;
    // dropRead makes the emulator ignore the read of block 0x1A00, so the program waits for the
    // answer and then resends.
    radio.pty.With([](RadioModel& m) { m.faults.dropRead[0x1A00] = 1; });
    QProcess p;
    home.Start(p, {"read", "--port", radio.Path(), "--output", "r.dat", "--quiet"});
    // True once the program has asked for 0x1A00 at least once.
    const auto asked = [&radio] {
        return radio.pty.With([](RadioModel& m) {
            const std::vector<int> a = m.Addresses('R');
            return std::count(a.begin(), a.end(), 0x1A00) > 0;
        });
    };
    while (!asked() && !p.waitForFinished(5)) {
    }
    ASSERT_EQ(p.state(), QProcess::Running);
    // Stopping the emulator takes away the pseudo-terminal's device, so the resend finds no port.
    radio.pty.Stop();
    const Outcome r = Home::Finish(p);
    EXPECT_EQ(r.code, 1);
    // The whole of standard error: the port error once, with its reason and cable hint, then the
    // general read failure, and no repeat from the retries.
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

TEST(CliE2E, PortsAreNumberedLikeThePortDialog) {
    Home home;
    Radio radio;
    // Remembered entries that name no serial device are not listed.
    home.Write("language/mysetup.ini",
               "[ports]\r\nCOM7=" + radio.pty.SlavePath() + "\r\nCOM8=/dev/null\r\nCOM9=/tmp\r\n");
    // The port list lives in language/mysetup.ini with CRLF line ends. COM8 names a character
    // device that is no serial port and COM9 a folder, and neither may be listed.
    const Outcome ports = home.Zephil({"ports"});
    ASSERT_EQ(ports.code, 0) << ports.err;
    // A listed line pads the COM name to 8 characters, "COM7" plus four spaces, before the device
    // path.
    EXPECT_TRUE(Contains(ports.out, "COM7    " + radio.pty.SlavePath())) << ports.out;
    EXPECT_FALSE(Contains(ports.out, "COM8")) << ports.out;
    EXPECT_FALSE(Contains(ports.out, "COM9")) << ports.out;
    // The same entry is found by its full name, in lower case and by its number alone.
    for (const char* port : {"COM7", "com7", "7"}) {
        const Outcome r = home.Zephil({"info", "--port", port});
        EXPECT_EQ(r.code, 0) << port << r.err;
    }
}

TEST(CliE2E, UsageErrorsAndHelp) {
    Home home;
    struct Case {
        QStringList args;
        int code;
        std::string err;
    };
    // Every case exits with 2 and a characteristic part of standard error; several also end with a
    // 'Try ... --help' line naming the command.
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
    // The help of every command exits 0, starts with its usage line and has an example.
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
    // 'help NAME' and 'NAME --help' print the same text.
    EXPECT_TRUE(Contains(home.Zephil({"help", "info"}).out, "-q, --quiet"))
        << home.Zephil({"help", "info"}).out;
    EXPECT_TRUE(
        Contains(home.Zephil({"help", "new"}).out, "band set 2 (Band 3: UHF 430-440 MHz, VHF 144-146 MHz)"));
    // help for an unknown command is a usage error too.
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
    // -b and -o take their values as separate arguments; the new file has band set 1.
    EXPECT_EQ(DecodeDataFile(home.Read("s.dat")).BandIndex, 1);
    EXPECT_EQ(home.Zephil({"new", "-b2", "-fo", "s.dat"}).code, 2);  // switches do not combine
    // With separate switches the call works, and -f lets the existing s.dat be replaced.
    EXPECT_EQ(home.Zephil({"new", "-b", "2", "-f", "-o", "s.dat"}).code, 0);
}

// ---- the dealer tool's block -----------------------------------------------

// A radio whose identity and dealer block is radio n's of a series.
struct DealerRadio : Radio {
    // FillDealerBlock writes radio n's identity and dealer fields into the emulator's memory; the
    // serial numbers in the later checks end in n.
    explicit DealerRadio(int n = 1) {
        pty.With([n](RadioModel& m) { FillDealerBlock(m.memory, n); });
    }
    // Returns width bytes of the block from offset on, padding zeros included, so the result can
    // be compared with Padded text.
    std::string Text(int offset, int width) {
        return pty.With([&](RadioModel& m) {
            const auto begin = m.memory.begin() + 0x3B00 + offset;
            return std::string(begin, begin + width);
        });
    }
    RByte At(int offset) {
        return pty.With([offset](RadioModel& m) { return m.memory[std::size_t(0x3B00 + offset)]; });
    }
};

// Pads with zeros, or cuts, to the field width, so a fixed 16-byte text field can be compared
// whole.
std::string Padded(const std::string& text, std::size_t width) {
    std::string s = text;
    s.resize(width, '\0');
    return s;
}

TEST(CliDealer, ReadPrintsEveryFieldAsTextAndJson) {
    Home home;
    DealerRadio radio;
    // Seller at offset 144 gets control characters and SellDate at 128 gets bytes outside ASCII.
    radio.pty.With([](RadioModel& m) {
        PutText(m, 144, Padded("\x1b[2J\r\nX", 16));  // a seller that would clear the screen and forge a line
        PutText(m, 128, Padded("\xD5\xC5\xC8\xFD", 16));  // GBK: 张三
    });
    const Outcome j = home.Zephil({"dealer", "read", "--port", radio.Path(), "--json"});
    ASSERT_EQ(j.code, 0) << j.err;
    // Even in JSON mode the dealer tool prints its completion message on standard error, which
    // leaves standard output to the JSON alone.
    EXPECT_EQ(j.err, "zephil: Read Complete!\n");
    const auto parsed = ParseJson(j.out);
    ASSERT_TRUE(parsed.value) << parsed.error << j.out;
    // Collects the keys in the order the document gives them, which pins the field order of the
    // output.
    std::vector<std::string> keys;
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
    // A read fetches the block in 16 requests and writes nothing.
    EXPECT_EQ(radio.Count('R'), 16);
    EXPECT_EQ(radio.Count('W'), 0);

    // -p is the short form of --port; --quiet drops the completion message.
    const Outcome t = home.Zephil({"dealer", "read", "-p", radio.Path(), "--quiet"});
    ASSERT_EQ(t.code, 0) << t.err;
    EXPECT_EQ(t.err, "");
    EXPECT_TRUE(Contains(t.out, "RfFw                   V1.00\nLcdFw                  V1.02\n")) << t.out;
    EXPECT_TRUE(Contains(t.out, "\nSerialNumber           2026010100000001\n")) << t.out;
    // An empty field, StockDate here, prints its name alone with no trailing spaces.
    EXPECT_TRUE(Contains(t.out, "\nStockDate\nSellDate               张三\n")) << t.out;
    EXPECT_TRUE(Contains(t.out, "\nSeller                 \\x1b[2J\\x0d\\x0aX\n")) << t.out;
    EXPECT_EQ(t.out.find('\x1b'), std::string::npos);
}

TEST(CliDealer, WriteChangesTheFieldsSetAndKeepsTheRadiosOthers) {
    Home home;
    DealerRadio radio;
    radio.pty.With([](RadioModel& m) {
        // Seller and RadioPassword are given values that the write must keep, because neither is
        // among the --set fields.
        PutText(m, 144, Padded("KEEP", 16));
        PutText(m, 24, "9876");
    });
    // The whole 256-byte block before the write; the expected block is built from it by applying
    // only the four changes.
    const std::string before = radio.Text(0, 256);
    // --set appears in all four accepted forms: value apart, value joined with '=', short -s with
    // the value apart, and -s with the value attached.
    const Outcome w = home.Zephil({"dealer", "write", "--port", radio.Path(), "--set", "DealerCode=张三",
                                   "--set=KillFlag=1", "-s", "BandCode=2", "-sStockDate=2026-12-01"});
    ASSERT_EQ(w.code, 0) << w.err;
    EXPECT_EQ(w.out, "");
    // Only the write's completion message appears, although the write reads the block first.
    EXPECT_EQ(w.err, "zephil: Write Complete!\n");  // not the read before it
    std::string expected = before;
    // BandCode=2 goes to byte 15 and KillFlag=1 sets bit 0x08 of byte 16. DealerCode fills bytes
    // 96..111 and StockDate bytes 112..127, each padded with zeros.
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
    EXPECT_EQ(v.find("RadioPassword")->asString(), "9876");
    EXPECT_EQ(v.find("Seller")->asString(), "KEEP");

    // Without --port: the port the dealer tool saved in its mysetup.ini.
    home.Write("language/mysetup.ini", "[ports]\r\nCOM7=" + radio.pty.SlavePath() + "\r\n");
    // Without --port the tool takes the port number from mysetup.ini in the folder (comPort=7) and
    // maps COM7 through the [ports] list in language/mysetup.ini.
    home.Write("mysetup.ini", std::string("[language]\r\ncomPort=7\r\n"));
    const Outcome saved = home.Zephil({"dealer", "write", "--set", "StunFlag=1", "-q"});
    EXPECT_EQ(saved.code, 0) << saved.err;
    // StunFlag is bit 0x04 of byte 16. Together with KillFlag's 0x08 from the earlier write, the
    // byte is the original with 0x0C set.
    EXPECT_EQ(radio.At(16), before[16] | 0x0C);
}

TEST(CliDealer, MultiWriteWritesTheRadiosInARow) {
    Home home;
    DealerRadio radio;
    // Radio 2's memory waits in nextRadios. After the series, the first radio's memory is in
    // unpluggedRadios and radio 2's is the emulator's memory, as the checks below show.
    RadioMemory second{};
    FillDealerBlock(second, 2);
    radio.pty.With([&](RadioModel& m) { m.nextRadios = {second}; });
    const Outcome r = home.Zephil({"dealer", "multi-write", "--port", radio.Path(), "--count", "2", "--set",
                                   "StockDate=2026-12-01", "--set", "FreqSetFlag=1"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "radio 1: written\nradio 2: written\n");
    // Progress goes to standard error: writing radio 1, waiting for radio 2, writing it, then the
    // completion line.
    EXPECT_EQ(r.err,
              "zephil: radio 1 of 2: Writting Data...\n"
              "zephil: radio 2 of 2: Waitting next...\n"
              "zephil: radio 2 of 2: Writting Data...\n"
              "zephil: MulWrite Complete!\n");
    radio.pty.With([](RadioModel& m) {
        ASSERT_EQ(m.unpluggedRadios.size(), 1u);
        int n = 1;
        // Radio 1 is checked in unpluggedRadios and radio 2 in the live memory; n numbers them 1
        // and 2.
        for (const RadioMemory* mem : {&m.unpluggedRadios[0], &m.memory}) {
            SCOPED_TRACE(n);
            const auto text = [mem](int offset, int width) {
                return std::string(mem->begin() + 0x3B00 + offset, mem->begin() + 0x3B00 + offset + width);
            };
            EXPECT_EQ(text(112, 16), Padded("2026-12-01", 16));
            // Each radio keeps its own user code, U1 or U2, from FillDealerBlock.
            EXPECT_EQ(text(20, 2), "U" + std::to_string(n)) << "each radio keeps its identity";
            // The band byte stays n % 3, 1 for radio 1 and 2 for radio 2, because BandCode was not
            // set.
            EXPECT_EQ((*mem)[0x3B0F], n % 3) << "and its band";
            // Byte 16 must hold 0x03 with n in the high nibble: 0x13 for radio 1 and 0x23 for
            // radio 2.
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
    // Usage errors exit 2 with the radio untouched. A radio of another model gives exit 1, and for
    // multi-write a 'failed' line for radio 1 on standard output.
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
        // Overwrites the model name at offset 0 of the block, so the dealer tool's model check
        // fails.
        if (c.otherModel) radio.pty.With([](RadioModel& m) { PutText(m, 0, "OTHERXX"); });
        QStringList args = QStringList{"dealer"} << c.args;
        // The case without a subcommand gets no port, so 'dealer' alone is what is checked.
        if (!c.args.isEmpty()) args << "--port" << radio.Path();
        const Outcome r = home.Zephil(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(Contains(r.err, c.err)) << r.err;
        // Usage errors must stop before the handshake; radio errors may talk to the radio, but no
        // case writes a block.
        if (c.code == 2) {
            EXPECT_EQ(radio.Count('P'), 0) << "the radio was not called";
        }
        EXPECT_EQ(radio.Count('W'), 0);
    }
    Home home;
    // A fresh folder has no saved port, so a port must be given.
    const Outcome noPort = home.Zephil({"dealer", "read"});
    EXPECT_EQ(noPort.code, 2);
    EXPECT_TRUE(Contains(noPort.err, "give --port: the dealer tool has no port saved")) << noPort.err;
    // The dealer tool words the port error in its own way, still on one line.
    const Outcome missing = home.Zephil({"dealer", "read", "-p", "/dev/zephil-no-such-port"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(Contains(missing.err, "zephil: Cannot Open Communication Port. /dev/zephil-no-such-port"))
        << missing.err;
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
    // help for a dealer subcommand takes two words and matches that subcommand's --help.
    EXPECT_EQ(home.Zephil({"help", "dealer", "multi-write"}).out,
              home.Zephil({"dealer", "multi-write", "--help"}).out);
    EXPECT_TRUE(Contains(home.Zephil({"dealer", "--help"}).out, "multi-write"));
    EXPECT_TRUE(Contains(home.Zephil({"--help"}).out, "dealer multi-write"));
}

// Ctrl-C while the series waits for the next radio ends it there.
TEST(CliDealer, InterruptEndsAMultiWriteAfterTheRadioInProgress) {
    Home home;
    DealerRadio radio;
    RadioMemory second{};
    FillDealerBlock(second, 2);
    radio.pty.With([&](RadioModel& m) {
        m.nextRadios = {second};
        // A very large poll count keeps the emulator reporting no radio, so the series waits after
        // radio 1.
        m.pollsUnplugged = 1 << 30;  // the next radio never comes
    });
    QProcess p;
    home.Start(p, {"dealer", "multi-write", "--port", radio.Path(), "-n", "3", "--set", "Seller=S"});
    // The first END marks radio 1's conversation as finished; from then on the tool is waiting for
    // the next radio.
    const auto ended = [&radio] { return radio.Count('E'); };
    while (ended() < 1 && !p.waitForFinished(5)) {
    }
    ASSERT_EQ(p.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    const Outcome r = Home::Finish(p);
    EXPECT_EQ(r.code, 130) << r.err;
    EXPECT_EQ(r.out, "radio 1: written\n");
    // The summary counts the radios written before the signal, and no Complete line follows.
    EXPECT_TRUE(Contains(r.err, "zephil: interrupted: 1 of 3 radios written\n")) << r.err;
    EXPECT_FALSE(Contains(r.err, "Complete")) << r.err;
    // Radio 1 keeps its write: "S" padded to 16 bytes.
    EXPECT_EQ(radio.Text(144, 16), Padded("S", 16));
}

// ---- files ---------------------------------------------------------------------

TEST(CliFiles, NewShowLoadRoundTrip) {
    Home home;
    // new with --band 2 creates five records; show --json followed by load must give the file back
    // byte for byte.
    ASSERT_EQ(home.Zephil({"new", "--band", "2", "--output", "n.dat"}).code, 0);
    const Bytes created = home.Read("n.dat");
    ASSERT_EQ(created.size(), kDataFileSize);
    EXPECT_EQ(DecodeDataFile(created).BandIndex, 2);
    EXPECT_EQ(DecodeDataFile(created).UFreDataCount, 5);

    const Outcome json = home.Zephil({"show", "n.dat", "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    home.Write("n.json", json.out);
    ASSERT_EQ(home.Zephil({"load", "n.json", "--output", "m.dat"}).code, 0);
    EXPECT_EQ(home.Read("m.dat"), created);

    const Outcome text = home.Zephil({"show", "n.dat"});
    EXPECT_EQ(text.code, 0);
    // Text show names the band set in full and prints frequencies with five decimals, as in
    // 145.50000.
    EXPECT_TRUE(Contains(text.out, "Band: band set 2 (Band 3:")) << text.out;
    EXPECT_TRUE(Contains(text.out, "145.50000")) << text.out;
}

TEST(CliFiles, EveryByteSurvivesShowAndLoad) {
    Home home;
    // From record 150 to the end of the file every byte gets i * 7, cut to a byte, so unused
    // records and what follows them hold data that the JSON must carry.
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
    // Loading the JSON must give back every byte, the reserved ones included.
    EXPECT_EQ(home.Read("y.dat"), file);
}

TEST(CliFiles, BadFilesAreFileErrors) {
    Home home;
    home.Write("short.dat", std::string(100, 'x'));
    // Well-formed JSON whose BandIndex, 7, is no band set.
    home.Write("bad.json", std::string("{\"BandIndex\": 7}"));
    struct Case {
        QStringList args;
        std::string err;
    };
    // All cases are file errors with exit 3, whatever the command.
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
    for (const Case& c : cases) {
        const Outcome r = home.Zephil(c.args);
        EXPECT_EQ(r.code, 3) << c.args.join(' ').toStdString();
        EXPECT_TRUE(Contains(r.err, c.err)) << c.args.join(' ').toStdString() << " gave " << r.err;
    }
    // The failed load leaves no output behind.
    EXPECT_FALSE(home.Exists("o.dat"));
}

TEST(CliFiles, CsvExportImportAndErrors) {
    Home home;
    const Bytes file = SampleDataFile();
    home.Write("a.dat", file);
    const Outcome e = home.Zephil({"export-csv", "a.dat"});
    ASSERT_EQ(e.code, 0) << e.err;
    // Channel 10's CSV row with its CRLF line end; the values come from the fields set in
    // SampleDataFile.
    EXPECT_TRUE(Contains(
        e.out,
        "10,RPT10,438.125000,-,5.000000,Cross,97.4,88.5,023,NR,023,Tone->DTCS,FM,5.00,S,Middle,,,,,\r\n"))
        << e.out;
    ASSERT_EQ(home.Zephil({"export-csv", "a.dat", "--output", "a.csv"}).code, 0);
    // Importing the export into its own source replaces all 4 memory channels and gives the
    // original file back byte for byte.
    const Outcome same = home.Zephil({"import-csv", "a.csv", "--into", "a.dat", "--output", "b.dat"});
    ASSERT_EQ(same.code, 0) << same.err;
    EXPECT_TRUE(Contains(same.err, "zephil: added 0, replaced 4, removed 0 channels; saved b.dat\n"))
        << same.err;
    EXPECT_EQ(home.Read("b.dat"), file);

    struct Case {
        std::string row;
        std::string err;
    };
    const std::string header = std::string(kChannelCsvHeader) + "\n1,,435.000000,,0,,,,,,,,,,,,,,,,\n";
    const std::vector<Case> cases = {
        {"2,,43x.5,,0,,,,,,,,,,,,,,,,", "line 3: bad frequency \"43x.5\""},
        {"2,,470.000000,,0,,,,,,,,,,,,,,,,", "line 3: frequency 470.000000 MHz is out of band"},
        {"2,,435.000000,,0,Tone,300.0,,,,,,,,,,,,,,", "line 3: unknown tone \"300.0\" in rToneFreq"},
        {"1,,435.000000,,0,,,,,,,,,,,,,,,,", "line 3: Location 1 used twice (first on line 2)"},
    };
    for (const Case& c : cases) {
        home.Write("bad.csv", header + c.row + "\n");
        const Outcome r = home.Zephil({"import-csv", "bad.csv", "--into", "a.dat"});
        EXPECT_EQ(r.code, 3) << c.row;
        EXPECT_TRUE(Contains(r.err, "zephil: bad.csv " + c.err)) << r.err;
        // Any error leaves the --into file as it was, since nothing is written.
        EXPECT_TRUE(Contains(r.err, "; nothing was written\n")) << r.err;
        EXPECT_EQ(home.Read("a.dat"), file);  // the target stays as it was
    }
}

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
    // --start 0 is a usage error. Without options both bad rows are refused. --renumber moves
    // Location 0 to a free slot, leaving only the out-of-band row. --skip-invalid drops that row
    // and imports the other two from location 50.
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
        // The --into file stays unchanged in all four cases.
        EXPECT_EQ(home.Read("a.dat"), file);
    }
    const Outcome e = home.Zephil({"export-csv", "b.dat"});
    // Renumbered from 50: "Relay North" is stored as RELAY at 50 and "simplex" as SIMPLE at 51,
    // cut to 6 characters and in upper case.
    EXPECT_TRUE(Contains(e.out, "50,RELAY,438.500000,")) << e.out;
    EXPECT_TRUE(Contains(e.out, "51,SIMPLE,433.500000,")) << e.out;
    // A power given in watts is stored as a power level, shown as Low in at least one exported
    // row.
    EXPECT_TRUE(Contains(e.out, ",Low,,,,,\r\n")) << e.out;
}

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
    // "dtmf" alone and "channels,dtmf" must give identical files.
    ASSERT_EQ(home.Zephil({"export-epm", "a.dat", "-o", "dtmf2.EPM", "-g", "channels,dtmf"}).code, 0);
    EXPECT_EQ(home.Read("dtmf.EPM"), home.Read("dtmf2.EPM"));

    // An unknown group name is a usage error (exit 2).
    const Outcome bad = home.Zephil({"export-epm", "a.dat", "-o", "x.EPM", "--groups", "channels,keys"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(Contains(bad.err, "no such group: \"keys\"")) << bad.err;

    DataFileRecords r = DecodeDataFile(SampleDataFile());
    r.signalling.Option.Backlight = 300;  // does not fit its byte
    home.Write("bad.dat", EncodeDataFile(r));
    // The encoder runs before the file is written, so a value it refuses leaves no x.EPM.
    const Outcome failed = home.Zephil({"export-epm", "bad.dat", "-o", "x.EPM"});
    EXPECT_EQ(failed.code, 3);
    EXPECT_TRUE(Contains(failed.err, "SetCommDataByOptionError")) << failed.err;
    EXPECT_TRUE(Contains(failed.err, "cannot be encoded; nothing written")) << failed.err;
    EXPECT_FALSE(home.Exists("x.EPM"));
}

// The printed channel list, made without a display (the test runs with no
// QT_QPA_PLATFORM); its pages are checked in the window tests.
TEST(CliFiles, PdfExportOfTheChannelList) {
    Home home;
    home.Write("a.dat", SampleDataFile());
    const Outcome r = home.Zephil({"export-pdf", "a.dat", "--output", "a.pdf", "--lang", "en"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Bytes pdf = home.Read("a.pdf");
    ASSERT_GT(pdf.size(), 4u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 4), "%PDF");
    QProcess text;
    // The page text is taken out with the system's pdftotext, which the test needs installed.
    text.start("pdftotext", {"-layout", home.Path("a.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const std::string page = text.readAllStandardOutput().toStdString();
    // Checks for the file name heading, a column title, both sample channel names, channel 10's
    // frequency and a VFO row.
    for (const char* part : {"File: a.dat", "RX Frequency", "RPT10", "438.12500", "SIMPLX", "VFO1"})
        EXPECT_TRUE(Contains(page, part)) << part << " in\n" << page;

    // Only English is delivered in this folder; a wrong language is a usage error.
    const Outcome zh = home.Zephil({"export-pdf", "a.dat", "--output", "zh.pdf", "--lang", "zh"});
    // zh needs chinese.ini, which this folder lacks: a file error (3). fr is no offered language,
    // and a call without --output and --lang is also exit 2.
    EXPECT_EQ(zh.code, 3);
    EXPECT_TRUE(Contains(zh.err, "chinese.ini cannot be read")) << zh.err;
    EXPECT_FALSE(home.Exists("zh.pdf"));
    EXPECT_EQ(home.Zephil({"export-pdf", "a.dat", "--output", "x.pdf", "--lang", "fr"}).code, 2);
    EXPECT_EQ(home.Zephil({"export-pdf", "a.dat"}).code, 2);

    // The paper asked for; an unknown one is a usage error.
    ASSERT_EQ(
        home.Zephil({"export-pdf", "a.dat", "-o", "letter.pdf", "--lang", "en", "--paper", "letter"}).code,
        0);
    // pdfinfo must report letter size turned on its side, 792 x 612 points.
    QProcess info;
    info.start("pdfinfo", {home.Path("letter.pdf")});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(Contains(info.readAllStandardOutput().toStdString(), "792 x 612 pts (letter)"));
    // a5 is not offered: a usage error, and nothing is written.
    EXPECT_EQ(home.Zephil({"export-pdf", "a.dat", "-o", "a5.pdf", "--lang", "en", "--paper", "a5"}).code, 2);
    EXPECT_FALSE(home.Exists("a5.pdf"));
}

TEST(CliFiles, DiffListsTheChangedFields) {
    Home home;
    const Bytes a = SampleDataFile();
    DataFileRecords r = DecodeDataFile(a);
    // RxFreq is stored as nine digits in 10 Hz steps, so 043802500 is 438.02500 MHz.
    for (int k = 0; k < r.UFreDataCount; ++k)
        if (r.Records[std::size_t(k)].ChannelNo == 10) r.Records[std::size_t(k)].RxFreq = "043802500";
    r.signalling.Option.KeyBeep = 0;
    home.Write("a.dat", a);
    home.Write("b.dat", EncodeDataFile(r));
    const Outcome d = home.Zephil({"diff", "a.dat", "b.dat"});
    EXPECT_EQ(d.code, 1) << d.err;  // as diff(1): 1 when the files differ
    // One line per changed field, in the order of the file, with the old value before the arrow.
    EXPECT_EQ(d.out, "channel 10 RxFreq: 438.12500 -> 438.02500\nOption KeyBeep: 1 -> 0\n");
    const Outcome same = home.Zephil({"diff", "a.dat", "a.dat"});
    EXPECT_EQ(same.code, 0);
    EXPECT_EQ(same.out, "");
    // Leftover records behind the list only with --all.
    r = DecodeDataFile(a);
    // Record 150 lies past the used records. Plain diff ignores it and only --all reports it, as a
    // count.
    r.Records[150].ChannelNo = 99;
    home.Write("c.dat", EncodeDataFile(r));
    EXPECT_EQ(home.Zephil({"diff", "a.dat", "c.dat"}).code, 0);
    const Outcome all = home.Zephil({"diff", "--all", "a.dat", "c.dat"});
    EXPECT_EQ(all.code, 1);
    EXPECT_EQ(all.out, "unused channel records: 1 differ\n");
}

TEST(CliFiles, ExistingOutputsAreReplacedOnlyWithForce) {
    Home home;
    const Bytes file = SampleDataFile();
    home.Write("a.dat", file);
    ASSERT_EQ(home.Zephil({"export-csv", "a.dat", "-o", "a.csv"}).code, 0);
    home.Write("a.json", home.Zephil({"show", "--json", "a.dat"}).out);
    // Every command that writes a file is tried against the same existing old.dat, whatever kind
    // of output it makes.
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
        home.Write("old.dat", std::string("precious"));
        const Outcome r = home.Zephil(args);
        EXPECT_EQ(r.code, 3) << what;
        EXPECT_EQ(r.err, "zephil: old.dat exists; give --force to overwrite it\n") << what;
        // The refusal leaves the eight bytes of "precious" in place.
        EXPECT_EQ(home.Read("old.dat"), Bytes({'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'})) << what;
        const Outcome forced = home.Zephil(QStringList(args) << "--force");
        EXPECT_EQ(forced.code, 0) << what << forced.err;
        // With --force the file is replaced; no real output is eight bytes long.
        EXPECT_NE(home.Read("old.dat").size(), 8u) << what;
    }
    // import-csv without --output edits the --into file itself: no --force needed.
    EXPECT_EQ(home.Zephil({"import-csv", "a.csv", "--into", "a.dat", "-q"}).code, 0);
    EXPECT_EQ(home.Read("a.dat"), file);
}

TEST(CliFiles, AnOutputThatIsAnotherOutputOrAnInputIsRefused) {
    Home home;
    Radio radio;
    const Bytes file = SampleDataFile();
    home.Write("x.dat", file);
    home.Write("x.json", home.Zephil({"show", "--json", "x.dat"}).out);
    // A symbolic link and a hard link to x.dat; both must be recognised as x.dat itself.
    ASSERT_TRUE(QFile::link(home.Path("x.dat"), home.Path("link.dat")));
    ASSERT_TRUE(::link(home.P("x.dat").c_str(), home.P("hard.dat").c_str()) == 0);
    // Each case makes an output name the same file as another output or as an input, through "./",
    // a symbolic link, a hard link or the plain name.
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
        // Either wording is accepted: "same file" for two outputs, "names the input file" for an
        // output over an input.
        EXPECT_TRUE(Contains(r.err, "same file") || Contains(r.err, "names the input file")) << r.err;
        EXPECT_EQ(home.Read("x.dat"), file);
        EXPECT_FALSE(home.Exists("r.dat"));
    }
    // No case reached the radio.
    EXPECT_EQ(radio.Count('P'), 0);
}

TEST(CliFiles, OutputsAreCheckedBeforeTheRadioAndWrittenAllOrNone) {
    Home home;
    Radio radio;
    // 256 characters exceed the usual 255-byte limit on a single file name.
    const std::string longName(256, 'n');
    struct Case {
        QStringList args;
        std::string err;
    };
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
    // A CliContext that writes to string streams, with the folder as its base, lets WriteOutputs
    // be called in this process.
    std::ostringstream out, err;
    cli::CliContext ctx{out, err, home.P(""), false, ""};
    // Three outputs: an existing file, a new one and one in a missing folder, which fails.
    EXPECT_FALSE(cli::WriteOutputs(
        ctx, {{home.P("old.dat"), "new"}, {home.P("new.dat"), "new"}, {home.P("missing/c.bin"), "new"}}));
    EXPECT_TRUE(Contains(err.str(), "missing/c.bin: No such file or directory")) << err.str();
    // After the failure old.dat holds "old" again and new.dat is gone: WriteOutputs writes all of
    // its outputs or none.
    EXPECT_EQ(home.Read("old.dat"), Bytes({'o', 'l', 'd'}));
    EXPECT_FALSE(home.Exists("new.dat"));
}

// An existing output is saved over in place when its folder takes no new
// file, and refused before the radio is called when it may not be written.
TEST(CliFiles, ExistingOutputsAreCheckedAsTheyAreSaved) {
    // The superuser passes the permission checks, so the refusal could not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    Home home;
    Radio radio;
    QDir(home.Path("")).mkdir("locked");
    home.Write("locked/r.dat", std::string("old"));
    home.Write("readonly.dat", std::string("old"));
    QFile::setPermissions(home.Path("readonly.dat"), QFileDevice::ReadOwner);
    // The folder keeps only read and search rights, so no new file can be made in it, while the
    // existing r.dat can still be written in place.
    QFile::setPermissions(home.Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Outcome locked = home.Zephil({"read", "--port", radio.Path(), "-o", "locked/r.dat", "-f", "-q"});
    const Outcome readOnly = home.Zephil({"read", "--port", radio.Path(), "-o", "readonly.dat", "-f", "-q"});
    // Write permission comes back before the checks, so the temporary folder can still be removed
    // afterwards.
    QFile::setPermissions(home.Path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(locked.code, 0) << locked.err;
    EXPECT_EQ(home.Read("locked/r.dat").size(), kDataFileSize);
    EXPECT_EQ(readOnly.code, 3);
    EXPECT_EQ(readOnly.err, "zephil: cannot write readonly.dat: Permission denied\n");
    EXPECT_EQ(home.Read("readonly.dat"), Bytes({'o', 'l', 'd'}));
    // readonly.dat is refused before the handshake, so only the read into the locked folder
    // counted.
    EXPECT_EQ(radio.Count('P'), 1) << "only the first read called the radio";
}

TEST(CliFiles, ImportMergesByDefaultAndReplacesWhenAsked) {
    Home home;
    home.Write("a.dat", SampleDataFile());  // memory channels 1, 2, 10, 77
    home.Write("one.csv", std::string("Location,Frequency\n5,435.5\n1,436.0\n"));
    const Outcome merge = home.Zephil({"import-csv", "one.csv", "--into", "a.dat", "-o", "m.dat"});
    ASSERT_EQ(merge.code, 0) << merge.err;
    // Merging: location 5 is new and location 1 replaces a channel, so 7 records (4 memory
    // channels plus VFO1, VFO2 and TRF) become 8.
    EXPECT_EQ(merge.err, "zephil: added 1, replaced 1, removed 0 channels; saved m.dat\n");
    EXPECT_EQ(DecodeDataFile(home.Read("m.dat")).UFreDataCount, 8);
    const Outcome replace =
        home.Zephil({"import-csv", "one.csv", "--into", "a.dat", "-o", "r.dat", "--replace"});
    ASSERT_EQ(replace.code, 0) << replace.err;
    // --replace also drops the three memory channels the CSV does not name (2, 10 and 77): 7 - 3 +
    // 1 = 5 records.
    EXPECT_EQ(replace.err, "zephil: added 1, replaced 1, removed 3 channels; saved r.dat\n");
    EXPECT_EQ(DecodeDataFile(home.Read("r.dat")).UFreDataCount, 5);
}

TEST(CliFiles, StandardOutputThatCannotBeWrittenIsAFileError) {
    Home home;
    home.Write("a.dat", SampleDataFile());
    ASSERT_EQ(home.Zephil({"new", "-o", "b.dat"}).code, 0);
    const std::vector<QStringList> cases = {
        {"show", "a.dat"}, {"show", "a.dat", "--json"}, {"export-csv", "a.dat"}, {"diff", "a.dat", "b.dat"},
        {"--help"},
    };
    for (const QStringList& args : cases) {
        // Standard output goes to /dev/full, where every write fails with "No space left on
        // device"; each command must notice and exit 3 instead of 0.
        const Outcome r = home.Zephil(args, {}, "/dev/full");
        EXPECT_EQ(r.code, 3) << args.join(' ').toStdString();
        EXPECT_EQ(r.err, "zephil: cannot write to standard output: No space left on device\n")
            << args.join(' ').toStdString();
    }
}

TEST(CliFiles, InputsFromPipesAndOddFiles) {
    Home home;
    const Bytes file = SampleDataFile();
    home.Write("a.dat", file);
    const QByteArray bytes(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
    // '-' reads the data file from standard input, and show calls it "standard input" in its
    // heading.
    const Outcome piped = home.Zephil({"show", "-"}, bytes);
    EXPECT_EQ(piped.code, 0) << piped.err;
    EXPECT_TRUE(Contains(piped.out, "Data file standard input\n")) << piped.out;
    const Outcome json = home.Zephil({"show", "--json", "a.dat"});
    const Outcome load = home.Zephil({"load", "-", "-o", "b.dat"}, QByteArray::fromStdString(json.out));
    EXPECT_EQ(load.code, 0) << load.err;
    EXPECT_EQ(home.Read("b.dat"), file);
    struct Case {
        QStringList args;
        std::string err;
    };
    // A folder, an empty device and an empty CSV are file errors, each with exactly one line of
    // message.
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
    for (int k = 0; k < r.UFreDataCount; ++k)
        if (r.Records[static_cast<std::size_t>(k)].ChannelNo == n) return k;
    return -1;
}

TEST(CliFiles, LoadWarnsAndCheckListsEveryValueAWriteRefuses) {
    Home home;
    Radio radio;
    home.Write("good.dat", SampleDataFile());
    DataFileRecords r = DecodeDataFile(SampleDataFile());
    const int k = IndexOfChannel(r, 10);
    ASSERT_GE(k, 0);
    // Nine letters where RxFreq expects nine digits. Together with a PauseTime of 300 this gives
    // two values the encoder refuses.
    r.Records[static_cast<std::size_t>(k)].RxFreq = "ABCDEFGHI";
    r.signalling.Tone5.PauseTime = 300;
    home.Write("bad.dat", EncodeDataFile(r));
    // The field name under which load and write report the frequency, with k the list position
    // found above.
    const std::string rx = "UFreData[" + std::to_string(k) + "].RxFreq";

    const Outcome good = home.Zephil({"check", "good.dat"});
    EXPECT_EQ(good.code, 0) << good.err;
    EXPECT_EQ(good.out, "");
    // check exits 1 and lists on standard output each refused value with the encoder step that
    // refuses it; the count goes to standard error.
    const Outcome bad = home.Zephil({"check", "bad.dat"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.out, "channel 10 (UFreData[" + std::to_string(k) +
                           "]) RxFreq = \"ABCDEFGHI\": a write refuses this value (SetCommDataByFrequency)\n"
                           "Tone5.PauseTime = 300: a write refuses this value (SetCommDataBy5Tone)\n");
    EXPECT_EQ(bad.err, "zephil: bad.dat: 2 values a write would refuse\n");
    // A missing file is a file error for check too.
    EXPECT_EQ(home.Zephil({"check", "missing.dat"}).code, 3);

    // load keeps what the file holds and names each such value.
    const Outcome json = home.Zephil({"show", "--json", "bad.dat"});
    // load keeps the bad values but warns on standard error, naming its input "standard input".
    ASSERT_EQ(json.code, 0) << json.err;
    const Outcome load = home.Zephil({"load", "-", "-o", "back.dat"}, QByteArray::fromStdString(json.out));
    EXPECT_EQ(load.code, 0) << load.err;
    EXPECT_EQ(load.err, "zephil: warning: standard input: " + rx +
                            " = \"ABCDEFGHI\": a write to the radio refuses this value\n"
                            "zephil: warning: standard input: Tone5.PauseTime = 300: a write to the radio "
                            "refuses this value\n");
    // The loaded file equals bad.dat byte for byte.
    EXPECT_EQ(home.Read("back.dat"), home.Read("bad.dat"));

    // The write's refusal names them too, and the radio is not called.
    const Outcome w = home.Zephil({"write", "--port", radio.Path(), "bad.dat"});
    // The write is refused as a file error, and the channel and field are named as by check.
    EXPECT_EQ(w.code, 3);
    EXPECT_TRUE(Contains(w.err, "SetCommDataByFrequencyError. channel 10 (UFreData[" + std::to_string(k) +
                                    "]) RxFreq = \"ABCDEFGHI\"\n"))
        << w.err;

    const Outcome help = home.Zephil({"help"});
    // The general help lists check as a command, indented by two spaces.
    EXPECT_TRUE(Contains(help.out, "\n  check ")) << help.out;
}

TEST(CliFiles, ImportSaysOnceThatStepsStayInTheDataFile) {
    Home home;
    home.Write("a.dat", SampleDataFile());
    const std::string header = kChannelCsvHeader;
    // Two rows with tuning steps, 12.50 and 25.00, in the TStep column. The note about steps must
    // appear once, not once per row.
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
    const auto at = r.err.find(note);
    EXPECT_NE(at, std::string::npos) << r.err;
    // Searching again from just after the first match must find nothing.
    EXPECT_EQ(r.err.find(note, at + 1), std::string::npos) << r.err;
    home.Write("nosteps.csv",
               header + "\r\n5,ONE,145.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,,,High,,,,,\r\n");
    const Outcome n = home.Zephil({"import-csv", "nosteps.csv", "--into", "a.dat", "-o", "c.dat"});
    EXPECT_EQ(n.code, 0) << n.err;
    // A file without steps gets no note.
    EXPECT_FALSE(Contains(n.err, "TStep")) << n.err;
}

// A failed read takes back only the regular files it made: never a link, a
// device or a file it did not create.
TEST(CliFiles, AFailedReadRemovesOnlyTheRegularFilesItCreated) {
    Home home;
    Radio radio;
    // dangling.dat points at target.dat, which does not exist yet; null.dat points at /dev/null.
    QFile::link("target.dat", home.Path("dangling.dat"));
    QFile::link("/dev/null", home.Path("null.dat"));
    struct Case {
        const char* output;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"dangling.dat",
         [&] {
             // The link itself stays a link after the failed read.
             EXPECT_TRUE(QFileInfo(home.Path("dangling.dat")).isSymLink());
             EXPECT_FALSE(home.Exists("target.dat"));  // made by the read, so taken back
         }},
        {"null.dat", [&] { EXPECT_TRUE(QFileInfo(home.Path("null.dat")).isSymLink()); }},
    };
    for (const Case& c : cases) {
        // The image goes to a full device: the second output fails.
        const Outcome r = home.Zephil(
            {"read", "--port", radio.Path(), "-o", c.output, "--image", "/dev/full", "--force", "--quiet"});
        // Writing the image to /dev/full fails after the data file was saved, which gives exit 3.
        EXPECT_EQ(r.code, 3) << c.output;
        EXPECT_TRUE(Contains(r.err, "cannot write /dev/full: No space left on device")) << r.err;
        c.check();
    }
}

TEST(CliFiles, ALinkToAFileNotMadeYetIsTheFileItLeadsTo) {
    Home home;
    Radio radio;
    // xl.dat is a link to x.dat, which does not exist yet; the program must resolve it before
    // anything is made.
    QFile::link("x.dat", home.Path("xl.dat"));
    const Outcome r =
        home.Zephil({"read", "--port", radio.Path(), "-o", "x.dat", "--image", "xl.dat", "--force"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "zephil: --output and --image name the same file\n");
    EXPECT_FALSE(home.Exists("x.dat"));
    // Refused before the handshake.
    EXPECT_EQ(radio.Count('P'), 0);
}

TEST(CliFiles, FileNamesAreShownWithTheirControlCharactersEscaped) {
    Home home;
    // The name holds ESC and a newline; the message shows them as \x1b and \x0a.
    const Outcome r = home.Zephil({"show", "bad\x1b[31m\nname.dat"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "zephil: cannot read bad\\x1b[31m\\x0aname.dat: No such file or directory\n");
    home.Write("a.dat", SampleDataFile());
    home.Write("b\rc.dat", std::string("x"));
    // A carriage return in an existing output's name shows as \x0d in the refusal.
    const Outcome e = home.Zephil({"new", "-o", "b\rc.dat"});
    EXPECT_EQ(e.err, "zephil: b\\x0dc.dat exists; give --force to overwrite it\n");
}

TEST(CliFiles, StandardInputGivenTwiceIsRefused) {
    Home home;
    // Two '-' arguments would both read the one standard input, so this is a usage error.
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
    // The shell closes descriptor 1 with ">&-" and execs zephil, passed in as $0, so the program
    // starts with no standard output at all.
    sh.start("/bin/sh", {"-c", "exec \"$0\" show a.dat >&-", ZEPHIL_EXE});
    ASSERT_TRUE(sh.waitForFinished(120000));
    // Exit 3, with a message that differs from the full-device case.
    EXPECT_EQ(sh.exitCode(), 3);
    EXPECT_EQ(sh.readAllStandardError().toStdString(),
              "zephil: cannot write to standard output: it is closed\n");
}

// An installed zephil keeps its settings under ~/.config; commands that
// change no setting create nothing there.
TEST(CliFiles, CommandsThatChangeNoSettingCreateNoSettingsFile) {
    Home home;
    QDir(home.Path("")).mkpath("bin");
    // A copy in bin/, run with ZEPHIL_HOME removed, takes the installed layout, whose settings
    // live under HOME.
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
        // HOME points at a folder that does not exist; writing any settings file would create it.
        env.insert("HOME", home.Path("home"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home.Path(""));
        p.start(home.Path("bin/zephil"), args);
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString() << p.readAllStandardError().toStdString();
        // The HOME folder must still be absent after each command.
        EXPECT_FALSE(QFileInfo::exists(home.Path("home"))) << args.join(' ').toStdString();
    }
}

// A channel map that the radio stored otherwise: the read back leaves out the
// slots the map does not name, and the map is the difference to report.
TEST(CliE2E, VerifyNamesAChannelMapThatDiffers) {
    Home home;
    Radio radio;
    home.Write("a.dat", SampleDataFile());
    // The emulator acknowledges the block at 0x1940 but stores other bytes there, and the verify
    // names that address.
    radio.pty.With([](RadioModel& m) { m.faults.corruptWrite[0x1940] = 1; });
    const Outcome bad = home.Zephil({"write", "--port", radio.Path(), "a.dat", "--verify", "--quiet"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(
        bad.err,
        "zephil: verify failed: the radio holds other data than was written, first at address 0x1940\n");
}

// A command asks for its options by the objects of its own table; asking for
// one it does not have is a programming error, not a quiet "not given".
TEST(CliOptions, ACommandAsksOnlyForItsOwnOptions) {
    using namespace cli;
    Args args;
    // The option table of the load command, which has --force but not --port or --trace.
    args.table = &LoadCommand().options;
    // Marks --force as given, with the empty value of a switch.
    args.options["--force"] = "";
    EXPECT_TRUE(args.Has(kForceOption));
    EXPECT_TRUE(args.Offers(kForceOption));
    EXPECT_FALSE(args.Offers(kPortOption));
    // The threadsafe style runs each death statement in a freshly started copy of the test binary
    // instead of a plain fork, which suits a process that may already run other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Asking for an option outside the table aborts with a message instead of answering "not
    // given".
    EXPECT_DEATH(args.Has(kPortOption), "--port is no option of this command");
    EXPECT_DEATH(args.Get(kTraceOption), "--trace is no option of this command");
}
// ---- the dealer tool's series: serial numbers, log, numbering, skipping ----------

std::vector<std::string> LogRows(const Home& home, const std::string& name) {
    // Splits the file into rows at CRLF. Text after the last CRLF is dropped, so a missing line
    // end shows up as a missing row.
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
    // Radio 1 comes back before radio 2, so a series with a count of 2 meets three radios.
    radio.pty.With([&](RadioModel& m) { m.nextRadios = {again, second}; });
    const Outcome r = home.Zephil({"dealer", "multi-write", "--port", radio.Path(), "--count", "2", "--set",
                                   "Seller=Shop", "--log", "series.csv", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The repeat is named by its serial number and does not use up a radio number.
    EXPECT_EQ(r.out,
              "radio 1: written\n"
              "radio 2026010100000001: written already as radio 1\n"
              "radio 2: written\n");
    // Fourteen block writes, seven for each of the two radios written; the repeat gets none.
    EXPECT_EQ(radio.Count('W'), 14);
    const std::vector<std::string> rows = LogRows(home, "series.csv");
    ASSERT_EQ(rows.size(), 4u) << home.Read("series.csv").size();
    EXPECT_EQ(
        rows[0],
        "Time,RadioNo,SerialNumber,Model,BandCode,FreqSetFlag,StunFlag,KillFlag,RadioPassword,DealerCode,"
        "StockDate,SellDate,Seller,Result,Message");
    // The repeat's row fills no dealer fields and says "written already".
    EXPECT_TRUE(Contains(rows[1], ",1,2026010100000001,ZEPHILP,1,0,0,0,,,,,Shop,written,")) << rows[1];
    EXPECT_TRUE(Contains(rows[2], ",1,2026010100000001,ZEPHILP,,,,,,,,,,written already,")) << rows[2];
    EXPECT_TRUE(Contains(rows[3], ",2,2026010100000002,ZEPHILP,2,0,0,0,,,,,Shop,written,")) << rows[3];
    // Without --keep-unset the dealer fields not set are written empty.
    EXPECT_EQ(radio.Text(96, 16), Padded("", 16));

    // A second series appends to the same log, without a second header.
    DealerRadio third(3);
    // DealerCode was not set and is written as 16 zero bytes. A second series on the same log
    // appends one row with no header, so 4 + 1 = 5 rows.
    const Outcome again2 = home.Zephil({"dealer", "multi-write", "--port", third.Path(), "-n", "1", "-s",
                                        "Seller=S", "--log", "series.csv", "-q"});
    ASSERT_EQ(again2.code, 0) << again2.err;
    EXPECT_EQ(LogRows(home, "series.csv").size(), 5u);
    // A log that cannot be written is refused before any radio is called.
    const Outcome bad = home.Zephil({"dealer", "multi-write", "--port", third.Path(), "-n", "1", "-s",
                                     "Seller=S", "--log", "no/such/folder.csv"});
    // The log is opened before any radio is called: exit 3, and the handshake count of the third
    // radio stays at 1 from the successful series.
    EXPECT_EQ(bad.code, 3) << bad.err;
    EXPECT_TRUE(Contains(bad.err, "cannot write the log")) << bad.err;
    EXPECT_EQ(third.Count('P'), 1);
}

// --start-at numbers the radios; --skip-failed goes on after a radio of
// another model; --keep-unset leaves each radio its own dealer fields.
TEST(CliDealer, MultiWriteStartAtSkipFailedKeepUnset) {
    Home home;
    DealerRadio radio;
    RadioMemory other{}, third{};
    FillDealerBlock(other, 2);
    // Byte 6 of the model name is changed, giving ZEPHILX, so radio 2 is of another model.
    other[0x3B06] = 'X';
    FillDealerBlock(third, 3);
    radio.pty.With([&](RadioModel& m) { m.nextRadios = {other, third}; });
    const Outcome r =
        home.Zephil({"dealer", "multi-write", "--port", radio.Path(), "--count", "3", "--start-at", "41",
                     "--skip-failed", "--keep-unset", "--set", "StockDate=2026-12-01", "--log", "log.csv"});
    // One failure makes the exit code 1; --skip-failed only lets the series go on.
    EXPECT_EQ(r.code, 1) << r.err;
    // Radio numbers start at 41.
    EXPECT_EQ(r.out, "radio 41: written\nradio 42: failed\nradio 43: written\n");
    EXPECT_TRUE(Contains(r.err, "zephil: Model Type Error!\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, "zephil: MulWrite ended: 1 of 3 radios not written.\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, "zephil: 2 of 3 radios written\n")) << r.err;
    radio.pty.With([](RadioModel& m) {
        ASSERT_EQ(m.unpluggedRadios.size(), 2u);
        const auto text = [](const RadioMemory& mem, int offset) {
            return std::string(mem.begin() + 0x3B00 + offset, mem.begin() + 0x3B00 + offset + 16);
        };
        // --keep-unset keeps radio 1's own dealer code while StockDate is written.
        EXPECT_EQ(text(m.unpluggedRadios[0], 96), Padded("OLD DEALER 1", 16)) << "kept";
        EXPECT_EQ(text(m.unpluggedRadios[0], 112), Padded("2026-12-01", 16));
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

    // --start-at 0 is refused as a usage error.
    const Outcome zero = home.Zephil(
        {"dealer", "multi-write", "--port", radio.Path(), "-n", "1", "-s", "Seller=S", "--start-at", "0"});
    EXPECT_EQ(zero.code, 2) << zero.err;
}

// A dealer write that fails after the radio took some blocks says so and
// has its own exit code; one that changed nothing exits 1.
TEST(CliDealer, PartlyWrittenHasItsOwnExitCode) {
    Home home;
    DealerRadio radio;
    // The emulator refuses the block at 0x3B60 after the earlier blocks of the dealer write were
    // taken, so the radio is partly written and exit code 4 says so.
    radio.pty.With([](RadioModel& m) { m.faults.refuseWrite[0x3B60] = 3; });
    const Outcome w = home.Zephil({"dealer", "write", "--port", radio.Path(), "--set", "Seller=S"});
    EXPECT_EQ(w.code, 4) << w.err;
    EXPECT_TRUE(Contains(
        w.err, "zephil: Radio partly written: The radio refused the block at 0x3B60; write it again.\n"))
        << w.err;
    // A refusal at 0x3B00, the first block of the dealer write, leaves the radio unchanged, and
    // the exit code is 1.
    radio.pty.With([](RadioModel& m) { m.faults.refuseWrite[0x3B00] = 3; });
    const Outcome n = home.Zephil({"dealer", "write", "--port", radio.Path(), "--set", "Seller=S"});
    EXPECT_EQ(n.code, 1) << n.err;
    EXPECT_TRUE(Contains(n.err, "zephil: The radio refused the block at 0x3B00\n")) << n.err;
    // The help of dealer write documents exit code 4.
    EXPECT_TRUE(Contains(home.Zephil({"dealer", "write", "--help"}).out, "Exit code 4"));
}

// A radio that answers but refuses a block, or whose answers are damaged, is
// not "a radio that does not respond"; a write that stops after blocks went
// out says the radio is partly written; band sets are named in full.
TEST(CliE2E, RefusalsDamagedAnswersAndBandSetsAreNamed) {
    Home home;
    home.Write("a.dat", SampleDataFile());
    {
        Radio radio;
        // The block at 0x0010 is refused after block 0x0000 went out. The message must say "partly
        // written" and must not blame a silent radio.
        radio.pty.With([](RadioModel& m) { m.faults.refuseWrite[0x0010] = 3; });
        const Outcome w = home.Zephil({"write", "--port", radio.Path(), "a.dat"});
        EXPECT_EQ(w.code, 1);
        EXPECT_TRUE(Contains(w.err, "zephil: The radio refused the block at address 0x0010.\n")) << w.err;
        EXPECT_FALSE(Contains(w.err, "does not respond")) << w.err;
        EXPECT_TRUE(Contains(w.err, "zephil: the radio is partly written: write it again\n")) << w.err;
    }
    {
        Radio radio;
        // Damaged checksums in the answers for block 6400 = 0x1900 get their own message, and a
        // read never speaks of "partly written".
        radio.pty.With([](RadioModel& m) { m.faults.badChecksum[6400] = 3; });
        const Outcome r = home.Zephil({"read", "--port", radio.Path(), "--output", "r.dat"});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(Contains(r.err, "The radio's answers for the block at address 0x1900 were damaged"))
            << r.err;
        EXPECT_FALSE(Contains(r.err, "partly written")) << r.err;
    }
    {
        Radio radio;
        // Band set 3 has no description, and the message must not print an empty pair of brackets
        // for it.
        radio.pty.With([](RadioModel& m) { m.band = 3; });
        const Outcome w = home.Zephil({"write", "--port", radio.Path(), "a.dat"});
        EXPECT_EQ(w.code, 1);
        EXPECT_TRUE(Contains(w.err, "the radio has band set 3 but a.dat is for band set ")) << w.err;
        EXPECT_FALSE(Contains(w.err, "()")) << w.err;
        EXPECT_EQ(radio.Count('W'), 0);
    }
}

// ---- a fleet: several radios at once -----------------------------------------

// The sample data with codes that carry the own identities: DTMF special
// calls in M1 and PTT ID begin, a 5-Tone ANI code in list entry 0 and an
// "E2" code in entry 1, and one code that carries none (M2).
Bytes FleetDataFile() {
    RadioData d;
    EXPECT_TRUE(ApplySnapshot(SampleDataFile(0), d));
    DTMFData& dtmf = d.signalling.DTMF;
    // DTMFTextToCode turns the text into the stored code. The lengths 7, 6 and 4 are the digit
    // counts of the three texts.
    dtmf.Codes[0].Code = DTMFTextToCode("123*000");
    dtmf.Codes[0].Length = 7;
    dtmf.Codes[1].Code = DTMFTextToCode("123*45");
    dtmf.Codes[1].Length = 6;
    dtmf.PTTIDBegin = DTMFTextToCode("*000");
    dtmf.PTTIDBeginLen = 4;
    Tone5Data& tone5 = d.signalling.Tone5;
    // A five-digit own 5-Tone ID, which --5tone-id-from replaces for each radio.
    tone5.ID = "12345";
    tone5.IDLength = 5;
    // List entries 0 and 1 are marked used; their counts, 11 and 7, are the digit counts of their
    // texts.
    for (std::size_t k : {0u, 1u}) {
        tone5.List[k].Empty = 0;
        tone5.List[k].Digits = k == 0 ? "98765D12345" : "E212345";
        tone5.List[k].Count = k == 0 ? 11 : 7;
    }
    Bytes b = EmptyDataFileBuffer();
    TakeSnapshot(d, b);
    return b;
}

// The image a radio of the fleet should hold: the data with its identities.
CommImage FleetImage(const Bytes& file, const FleetIdentity& id) {
    // Applies one radio's identities to the records and encodes them as a write would, giving the
    // image that radio should hold.
    RadioData d;
    EXPECT_TRUE(ApplySnapshot(file, d));
    ApplyFleetIdentity(d, id);
    Bytes b = EmptyDataFileBuffer();
    TakeSnapshot(d, b);
    return EncodedImage(b);
}

// Splits at LF only, so the CR of a CRLF row stays on its line, as the log checks expect.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(CliFleet, ThreeRadiosAtOnceEachWithItsOwnIdentities) {
    Home home;
    Radio radios[3];
    const Bytes file = FleetDataFile();
    home.Write("fleet.dat", file);
    // Three --port options make a fleet write. Radio i gets DTMF identity 107 + i and 5-Tone
    // identity 20001 + i, and each radio is verified and logged.
    const Outcome w = home.Zephil({"write", "fleet.dat", "--port", radios[0].Path(), "--port",
                                   radios[1].Path(), "--port", radios[2].Path(), "--dtmf-id-from", "107",
                                   "--5tone-id-from", "20001", "--verify", "--log", "fleet.csv"});
    ASSERT_EQ(w.code, 0) << w.err << w.out;
    const std::vector<std::string> out = Lines(w.out);
    ASSERT_EQ(out.size(), 4u) << w.out;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out[std::size_t(i)], radios[i].pty.SlavePath() + ": written, verified");
    // The next free identities after three radios: 107 + 3 = 110 and 20001 + 3 = 20004.
    EXPECT_EQ(out[3], "next: --dtmf-id-from 110 --5tone-id-from 20004");
    // A line per radio every ten percent: standard error is no terminal.
    EXPECT_TRUE(Contains(w.err, radios[2].pty.SlavePath() + ": writing 50%\n")) << w.err;

    // The progress lines every ten percent carry the port's path.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string dtmf = std::to_string(107 + i);
        const std::string tone5 = std::to_string(20001 + i);
        const CommImage expected = FleetImage(file, {dtmf, tone5});
        radios[i].pty.With([&](RadioModel& m) {
            // The DTMF identity and the codes that carry it: M1 123*10n, PTT ID begin *10n.
            EXPECT_EQ(m.memory[0x1AD6 + 2], RByte(7 + i));
            // M1's "123*000" ends with the radio's identity, 10n, with '*' stored as 0x0E and 0xFF
            // closing the code. For i = 1 the identity is 108, so the byte before 0xFF is 8.
            const RByte m1[] = {1, 2, 3, 0x0E, 1, 0, RByte(7 + i), 0xFF};
            EXPECT_TRUE(std::equal(std::begin(m1), std::end(m1), m.memory.begin() + 0x1990));
            const RByte begin[] = {0x0E, 1, 0, RByte(7 + i), 0xFF};
            EXPECT_TRUE(std::equal(std::begin(begin), std::end(begin), m.memory.begin() + 0x1A90));
            // M2 carries no identity and stays.
            const RByte m2[] = {1, 2, 3, 0x0E, 4, 5, 0xFF};
            EXPECT_TRUE(std::equal(std::begin(m2), std::end(m2), m.memory.begin() + 0x19A0));
            // The 5-Tone identity and the ANI and E2 codes of the list.
            const RByte id[] = {2, 0, 0, 0, RByte(1 + i)};
            // 20001 + i stored digit by digit: 2, 0, 0, 0, 1 + i.
            EXPECT_TRUE(std::equal(std::begin(id), std::end(id), m.memory.begin() + 0x1C45));
            // The whole span 0x1990..0x1C7F must equal the image FleetImage builds for this radio.
            for (int a = 0x1990; a < 0x1C80; ++a)
                EXPECT_EQ(m.memory[std::size_t(a)], expected.CommData[std::size_t(a)]) << a;
        });
    }
    // Different identities give different images, so the per-radio comparison above really tells
    // the radios apart.
    EXPECT_NE(FleetImage(file, {"107", "20001"}).CommData, FleetImage(file, {"108", "20002"}).CommData);

    // The log: a header and a row per radio.
    const Bytes log = home.Read("fleet.csv");
    // Lines keeps the CR of each CRLF row, which is why the expected rows end in "\r".
    const std::vector<std::string> rows = Lines(std::string(log.begin(), log.end()));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "time,port,device,band set,DTMF identity,5-Tone identity,result,verify\r");
    // A row per radio as it ends, whatever the order.
    for (int i = 0; i < 3; ++i) {
        // The band set column is quoted because its text contains a comma.
        const std::string device = radios[i].pty.SlavePath();
        const std::string expected =
            "," + device + "," + device + ",\"band set 0 (Band 1: UHF 430-440 MHz, " + "VHF 144-148 MHz)\"," +
            std::to_string(107 + i) + "," + std::to_string(20001 + i) + ",\"written, verified\",verified\r";
        const auto row = std::find_if(rows.begin() + 1, rows.end(),
                                      [&](const std::string& r) { return Contains(r, expected); });
        ASSERT_NE(row, rows.end()) << expected;
        // The first comma is at position 25, after a timestamp of the form
        // YYYY-MM-DDThh:mm:ss+hh:mm.
        EXPECT_EQ(row->substr(0, 2), "20") << *row;  // ISO 8601 time first
        EXPECT_EQ(row->find(','), 25u) << *row;
    }
    // A second fleet appends, without a second header.
    const Outcome again =
        home.Zephil({"write", "fleet.dat", "--port", radios[0].Path(), "--log", "fleet.csv", "--quiet"});
    // Without --verify and with --quiet, each radio reports only "written".
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, radios[0].pty.SlavePath() + ": written\n");
    const Bytes log2 = home.Read("fleet.csv");
    // Header plus 3 rows plus 1 appended row gives 5 lines.
    EXPECT_EQ(Lines(std::string(log2.begin(), log2.end())).size(), 5u);
}

TEST(CliFleet, ARadioThatFailsDoesNotStopTheOthers) {
    Home home;
    Radio radios[3];
    // Radio 1 reports band set 1 while the file is band set 0, so only it fails.
    radios[1].pty.With([](RadioModel& m) { m.band = 1; });
    home.Write("fleet.dat", FleetDataFile());
    const Outcome w =
        home.Zephil({"write", "fleet.dat", "--port", radios[0].Path(), "--port", radios[1].Path(), "--port",
                     radios[2].Path(), "--dtmf-id-from", "5", "--log", "fleet.csv"});
    EXPECT_EQ(w.code, 1) << w.err;
    const std::vector<std::string> out = Lines(w.out);
    ASSERT_EQ(out.size(), 4u) << w.out;
    EXPECT_EQ(out[0], radios[0].pty.SlavePath() + ": written");
    EXPECT_EQ(out[1], radios[1].pty.SlavePath() + ": failed: Band Error!");
    EXPECT_EQ(out[2], radios[2].pty.SlavePath() + ": written");
    // Identities 5, 6 and 7 were handed out, the failing radio's included, so the next free one is
    // 8.
    EXPECT_EQ(out[3], "next: --dtmf-id-from 8");
    // The message of the failing radio is named by its port.
    EXPECT_TRUE(Contains(w.err, "zephil: " + radios[1].pty.SlavePath() + ": ")) << w.err;
    EXPECT_EQ(radios[1].Count('W'), 0);
    EXPECT_GT(radios[0].Count('W'), 0);
    EXPECT_GT(radios[2].Count('W'), 0);
    // radios[2] received identity 7.
    radios[2].pty.With([](RadioModel& m) { EXPECT_EQ(m.memory[0x1AD6 + 2], RByte(7)); });
    const Bytes log = home.Read("fleet.csv");
    const std::vector<std::string> rows = Lines(std::string(log.begin(), log.end()));
    ASSERT_EQ(rows.size(), 4u);
    int failed = 0;
    // The failed radio's row shows its DTMF identity padded to three digits, 006, an empty 5-Tone
    // column and the failure text.
    for (const std::string& row : rows)
        if (Contains(row, radios[1].pty.SlavePath() + ",") && Contains(row, ",006,,failed: Band Error!,\r"))
            ++failed;
    EXPECT_EQ(failed, 1) << std::string(log.begin(), log.end());
}

TEST(CliFleet, IdentitiesThatDoNotFitAreRefusedBeforeAnyRadio) {
    Home home;
    Radio radios[2];
    home.Write("fleet.dat", FleetDataFile());
    // Identity ranges are checked against the number of radios: 999 for two radios would need 999
    // and 1000, and 99999 + 1 has more than five digits.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--dtmf-id-from", "999"}, "--dtmf-id-from 999 gives 2 radios the identities 999 to 1000"},
        {{"--5tone-id-from", "99999"}, "more than 5 digits"},
        {{"--dtmf-id-from", "12a"}, "--dtmf-id-from needs a number of at most 3 digits"},
        {{"--dtmf-id-from", "1000"}, "needs a number of at most 3 digits"},
    };
    for (const auto& c : cases) {
        const Outcome r = home.Zephil(
            QStringList{"write", "fleet.dat", "--port", radios[0].Path(), "--port", radios[1].Path()} +
            c.args);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
    }
    const Outcome twice =
        home.Zephil({"write", "fleet.dat", "--port", radios[0].Path(), "--port", radios[0].Path()});
    EXPECT_EQ(twice.code, 2);
    EXPECT_TRUE(Contains(twice.err, "is given twice")) << twice.err;
    // No radio got even a handshake.
    for (Radio& r : radios) EXPECT_EQ(r.Count('P'), 0);
}

// Ctrl-C while three radios are written at line speed: every conversation
// ends with its END, and each port says what its radio holds.
TEST(CliFleet, InterruptEndsEveryConversation) {
    Home home;
    std::vector<std::unique_ptr<PtyRadio>> ptys;
    QStringList args{"write", "fleet.dat"};
    for (int i = 0; i < 3; ++i) {
        ptys.push_back(std::make_unique<PtyRadio>(9600));
        ASSERT_TRUE(ptys.back()->Start());
        args << "--port" << QString::fromStdString(ptys.back()->SlavePath());
    }
    home.Write("fleet.dat", FleetDataFile());
    QProcess p;
    home.Start(p, args);
    const auto writes = [&ptys](std::size_t i) {
        return ptys[i]->With([](RadioModel& m) { return m.Count('W'); });
    };
    // Waits until every radio has taken ten blocks, so all three are mid-write when SIGINT comes.
    while ((writes(0) < 10 || writes(1) < 10 || writes(2) < 10) && !p.waitForFinished(5)) {
    }
    ASSERT_EQ(p.state(), QProcess::Running) << "the writes ended before the signal";
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    const Outcome r = Home::Finish(p);
    EXPECT_EQ(r.code, 130) << r.err;
    const std::vector<std::string> out = Lines(r.out);
    // One line per radio and no "next" line, since no identity option was given.
    ASSERT_EQ(out.size(), 3u) << r.out;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i],
                  ptys[i]->SlavePath() + ": interrupted: the radio is partly written: write it again");
        EXPECT_EQ(ptys[i]->With([](RadioModel& m) { return m.Count('E'); }), 1)
            << "END leaves programming mode";
    }
}

// ---- compare with a radio ----------------------------------------------------

TEST(CliE2E, DiffWithTheRadioListsWhatTheRadioHoldsOtherwise) {
    Home home;
    Radio radio;
    home.Write("a.dat", SampleDataFile());
    ASSERT_EQ(home.Zephil({"write", "--port", radio.Path(), "a.dat", "--quiet"}).code, 0);
    // diff with --port reads the radio in place of a second file. After the write both match: exit
    // 0 and no output.
    const Outcome same = home.Zephil({"diff", "a.dat", "--port", radio.Path(), "--quiet"});
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_EQ(same.out, "");

    DataFileRecords r = DecodeDataFile(SampleDataFile());
    for (int k = 0; k < r.UFreDataCount; ++k)
        if (r.Records[std::size_t(k)].ChannelNo == 10) r.Records[std::size_t(k)].RxFreq = "043802500";
    home.Write("b.dat", EncodeDataFile(r));
    const Outcome other = home.Zephil({"diff", "b.dat", "--port", radio.Path(), "--quiet"});
    EXPECT_EQ(other.code, 1) << other.err;
    // The file's value comes first and the radio's second.
    EXPECT_EQ(other.out, "channel 10 RxFreq: 438.02500 -> 438.12500\n");
    // Comparing with the radio leaves no data file in the folder.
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

// The application object is made before any test runs, since the tests drive QProcess and the
// emulator; InitGoogleTest then removes gtest's own options from argc and argv.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace zephil::test {
namespace {

// Many refusals come grouped by reason; a file refused only for its
// Locations ends with the hint to renumber.
TEST(CliImportCsv, RefusalsAreGroupedAndRenumberingSuggested) {
    Home home;
    home.Write("a.dat", SampleDataFile());
    std::string many = "Location,Frequency\n";
    for (int k = 0; k < 12; ++k) many += std::to_string(300 + k) + ",435.5\n";  // lines 2..13
    // 600 MHz is outside every band set.
    many += "50,600\n";                                                         // line 14
    home.Write("many.csv", many);
    const Outcome grouped = home.Zephil({"import-csv", "many.csv", "--into", "a.dat", "-o", "b.dat"});
    EXPECT_EQ(grouped.code, 3);
    // The first three lines are named and the other 9 of the 12 are counted.
    EXPECT_TRUE(Contains(
        grouped.err, "many.csv 12 rows refused: bad Location (1..200 expected) (lines 2, 3, 4 and 9 more)\n"))
        << grouped.err;
    EXPECT_TRUE(Contains(grouped.err, "many.csv 1 rows refused: frequency out of band (line 14)\n"))
        << grouped.err;
    EXPECT_FALSE(Contains(grouped.err, "line 5:"));
    EXPECT_FALSE(Contains(grouped.err, "--renumber"));  // one row is out of band
    const Outcome verbose =
        home.Zephil({"import-csv", "many.csv", "--into", "a.dat", "-o", "b.dat", "--check", "--verbose"});
    for (int line = 2; line <= 14; ++line)
        EXPECT_TRUE(Contains(verbose.err, "many.csv line " + std::to_string(line) + ": ")) << line;

    home.Write("zero.csv", "Location,Frequency\n0,435.1\n1,435.2\n");
    const Outcome zero = home.Zephil({"import-csv", "zero.csv", "--into", "a.dat", "-o", "b.dat"});
    EXPECT_EQ(zero.code, 3);
    // Finds the newline before the final one and keeps what follows it, which is the last line of
    // standard error.
    const std::string last = zero.err.substr(zero.err.rfind('\n', zero.err.size() - 2) + 1);
    EXPECT_EQ(last,
              "zephil: every refused row is refused for its Location; --renumber places them at free "
              "locations\n")
        << zero.err;
    EXPECT_FALSE(home.Exists("b.dat"));
    // With --renumber both rows go to free locations and the import succeeds.
    EXPECT_EQ(home.Zephil({"import-csv", "zero.csv", "--into", "a.dat", "-o", "b.dat", "--renumber"}).code,
              0);
}

}  // namespace
}  // namespace zephil::test
