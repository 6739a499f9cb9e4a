// SPDX-License-Identifier: GPL-3.0-or-later
// Several radios written at once, each with its own identities, and the log.
#include <QFile>

#include "CliE2EFixture.h"

namespace zephil::test {
namespace {

// The sample data with codes that carry the own identities: DTMF special
// calls in M1 and PTT ID begin, a 5-Tone ANI code in list entry 0 and an
// "E2" code in entry 1, and one code that carries none (M2).
Bytes FleetDataFile() {
    RadioData d;
    EXPECT_TRUE(ApplySnapshot(SampleDataFile(0), d));
    DTMFData& dtmf = d.signalling.DTMF;
    dtmf.Codes[0].Code = DTMFTextToCode("123*000");
    dtmf.Codes[0].Length = 7;
    dtmf.Codes[1].Code = DTMFTextToCode("123*45");
    dtmf.Codes[1].Length = 6;
    dtmf.PTTIDBegin = DTMFTextToCode("*000");
    dtmf.PTTIDBeginLen = 4;
    Tone5Data& tone5 = d.signalling.Tone5;
    tone5.ID = "12345";
    tone5.IDLength = 5;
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
    RadioData d;
    EXPECT_TRUE(ApplySnapshot(file, d));
    ApplyFleetIdentity(d, id);
    Bytes b = EmptyDataFileBuffer();
    TakeSnapshot(d, b);
    return EncodedImage(b);
}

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
    const Outcome w = home.Zephil({"write", "fleet.dat", "--port", radios[0].Path(), "--port",
                                   radios[1].Path(), "--port", radios[2].Path(), "--dtmf-id-from", "107",
                                   "--5tone-id-from", "20001", "--verify", "--log", "fleet.csv"});
    ASSERT_EQ(w.code, 0) << w.err << w.out;
    const std::vector<std::string> out = Lines(w.out);
    ASSERT_EQ(out.size(), 4u) << w.out;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out[std::size_t(i)], radios[i].pty.SlavePath() + ": written, verified");
    EXPECT_EQ(out[3], "next: --dtmf-id-from 110 --5tone-id-from 20004");
    // A line per radio every ten percent: standard error is no terminal.
    EXPECT_TRUE(Contains(w.err, radios[2].pty.SlavePath() + ": writing 50%\n")) << w.err;

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string dtmf = std::to_string(107 + i);
        const std::string tone5 = std::to_string(20001 + i);
        const CommImage expected = FleetImage(file, {dtmf, tone5});
        radios[i].pty.With([&](RadioModel& m) {
            // The DTMF identity and the codes that carry it: M1 123*10n, PTT ID begin *10n.
            EXPECT_EQ(m.memory[0x1AD6 + 2], RByte(7 + i));
            const RByte m1[] = {1, 2, 3, 0x0E, 1, 0, RByte(7 + i), 0xFF};
            EXPECT_TRUE(std::equal(std::begin(m1), std::end(m1), m.memory.begin() + 0x1990));
            const RByte begin[] = {0x0E, 1, 0, RByte(7 + i), 0xFF};
            EXPECT_TRUE(std::equal(std::begin(begin), std::end(begin), m.memory.begin() + 0x1A90));
            // M2 carries no identity and stays.
            const RByte m2[] = {1, 2, 3, 0x0E, 4, 5, 0xFF};
            EXPECT_TRUE(std::equal(std::begin(m2), std::end(m2), m.memory.begin() + 0x19A0));
            // The 5-Tone identity and the ANI and E2 codes of the list.
            const RByte id[] = {2, 0, 0, 0, RByte(1 + i)};
            EXPECT_TRUE(std::equal(std::begin(id), std::end(id), m.memory.begin() + 0x1C45));
            for (int a = 0x1990; a < 0x1C80; ++a)
                EXPECT_EQ(m.memory[std::size_t(a)], expected.CommData[std::size_t(a)]) << a;
        });
    }
    EXPECT_NE(FleetImage(file, {"107", "20001"}).CommData, FleetImage(file, {"108", "20002"}).CommData);

    // The log: a header and a row per radio.
    const Bytes log = home.Read("fleet.csv");
    const std::vector<std::string> rows = Lines(std::string(log.begin(), log.end()));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "time,port,device,band set,DTMF identity,5-Tone identity,result,verify\r");
    // A row per radio as it ends, whatever the order.
    for (int i = 0; i < 3; ++i) {
        const std::string device = radios[i].pty.SlavePath();
        const std::string expected =
            "," + device + "," + device + ",\"band set 0 (Band 1: UHF 430-440 MHz, " + "VHF 144-148 MHz)\"," +
            std::to_string(107 + i) + "," + std::to_string(20001 + i) + ",\"written, verified\",verified\r";
        const auto row = std::find_if(rows.begin() + 1, rows.end(),
                                      [&](const std::string& r) { return Contains(r, expected); });
        ASSERT_NE(row, rows.end()) << expected;
        EXPECT_EQ(row->substr(0, 2), "20") << *row;  // ISO 8601 time first
        EXPECT_EQ(row->find(','), 25u) << *row;
    }
    // A second fleet appends, without a second header.
    const Outcome again =
        home.Zephil({"write", "fleet.dat", "--port", radios[0].Path(), "--log", "fleet.csv", "--quiet"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, radios[0].pty.SlavePath() + ": written\n");
    const Bytes log2 = home.Read("fleet.csv");
    EXPECT_EQ(Lines(std::string(log2.begin(), log2.end())).size(), 5u);
}

TEST(CliFleet, ARadioThatFailsDoesNotStopTheOthers) {
    Home home;
    Radio radios[3];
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
    EXPECT_EQ(out[3], "next: --dtmf-id-from 8");
    // The message of the failing radio is named by its port.
    EXPECT_TRUE(Contains(w.err, "zephil: " + radios[1].pty.SlavePath() + ": ")) << w.err;
    EXPECT_EQ(radios[1].Count('W'), 0);
    EXPECT_GT(radios[0].Count('W'), 0);
    EXPECT_GT(radios[2].Count('W'), 0);
    radios[2].pty.With([](RadioModel& m) { EXPECT_EQ(m.memory[0x1AD6 + 2], RByte(7)); });
    const Bytes log = home.Read("fleet.csv");
    const std::vector<std::string> rows = Lines(std::string(log.begin(), log.end()));
    ASSERT_EQ(rows.size(), 4u);
    int failed = 0;
    for (const std::string& row : rows)
        if (Contains(row, radios[1].pty.SlavePath() + ",") && Contains(row, ",006,,failed: Band Error!,\r"))
            ++failed;
    EXPECT_EQ(failed, 1) << std::string(log.begin(), log.end());

    // A radio that stops taking blocks after the first is left partly
    // written: exit 4, as for one radio.
    radios[1].pty.With([](RadioModel& m) {
        m.band = 0;
        m.faults.refuseWrite[0x0010] = 3;
    });
    const Outcome partly =
        home.Zephil({"write", "fleet.dat", "--port", radios[0].Path(), "--port", radios[1].Path()});
    EXPECT_EQ(partly.code, 4) << partly.err;
    EXPECT_TRUE(Contains(partly.out, radios[0].pty.SlavePath() + ": written\n")) << partly.out;
    EXPECT_TRUE(Contains(partly.out, radios[1].pty.SlavePath() + ": failed: ")) << partly.out;
}

TEST(CliFleet, IdentitiesThatDoNotFitAreRefusedBeforeAnyRadio) {
    Home home;
    Radio radios[2];
    home.Write("fleet.dat", FleetDataFile());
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
    // The same cable under another name (a link to it, as /dev/serial/by-id
    // names are) is the same port.
    const QString link = home.Path("by-id-radio");
    ASSERT_TRUE(QFile::link(radios[0].Path(), link));
    const Outcome named = home.Zephil(
        {"write", "fleet.dat", "--port", radios[1].Path(), "--port", radios[0].Path(), "--port", link});
    EXPECT_EQ(named.code, 2) << named.err;
    EXPECT_TRUE(Contains(named.err, "the port " + link.toStdString() + " is given twice: it is " +
                                        radios[0].pty.SlavePath() + " under another name"))
        << named.err;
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
    while ((writes(0) < 10 || writes(1) < 10 || writes(2) < 10) && !p.waitForFinished(5)) {
    }
    ASSERT_EQ(p.state(), QProcess::Running) << "the writes ended before the signal";
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    const Outcome r = Home::Finish(p);
    EXPECT_EQ(r.code, 130) << r.err;
    const std::vector<std::string> out = Lines(r.out);
    ASSERT_EQ(out.size(), 3u) << r.out;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i],
                  ptys[i]->SlavePath() + ": interrupted: the radio is partly written: write it again");
        EXPECT_EQ(ptys[i]->With([](RadioModel& m) { return m.Count('E'); }), 1)
            << "END leaves programming mode";
    }
}

}  // namespace
}  // namespace zephil::test
