// SPDX-License-Identifier: GPL-3.0-or-later
// File > Add Repeaters Near...: the chosen repeaters through the import
// preview, against 'zephil nearby --into'; one step of the undo history.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <sstream>

#include "DirectoryFixture.h"
#include "MainWindowTestEnv.h"
#include "TempFolder.h"
#include "datafile/UndoHistory.h"
#include "programs/zephil/CliApp.h"
#include "ui/app/FrmImportChannels.h"
#include "ui/app/FrmNearby.h"
#include "ui/app/NearbyCommands.h"

using namespace zephil;
using zephil::test::MainEnv;
using zephil::test::TempFolder;

namespace {

// Runs the command-line program in the same process, with the test's application folder so it
// reads the same language files. Only the standard output is handed back; the error stream is
// dropped. The exit code is returned.
int RunCli(const std::vector<std::string>& args, const MainEnv& env, std::string& out) {
    std::ostringstream o, e;
    cli::CliContext ctx{o, e, env.app.str(), false, {}};
    const int code = cli::RunZephil(args, ctx);
    out = o.str();
    return code;
}

// One letter for each preview row, picked by the fate's numeric value from "ARUXT". Fates 0, 4, 0,
// 3, for example, give "ATAX".
QString FateCodes(const FrmImportChannels& d) {
    QString codes;
    for (const CsvRowFate& r : d.Result().rows) codes += "ARUXT"[static_cast<int>(r.fate)];
    return codes;
}

}  // namespace

// settings_ holds the per-user store that initTestCase redirects once for all cases.
class NearbyWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;
private slots:
    void initTestCase() { zephil::test::RedirectSettingsStore(settings_.path()); }

    // Each case places the same repeaters twice, through the window's dialogs and through 'zephil
    // nearby --into'. The two saved files must be equal byte for byte.
    void thePreviewPlacesWhatTheCommandLineWrites() {
        struct Case {
            const char* name;
            int from;  // 0: the first free channels
            bool withoutTone, listenOnly, scan;
            const char* fates;  // A added, X refused, T already there
        };
        // In the first case channel 1 already holds the fixture's first repeater, so its row reads
        // T. In the second, renumbering from 20 gives all four rows room.
        const Case cases[] = {
            {"first free channels", 0, false, false, true, "ATAX"},
            {"from 20, listen only, no scan, without tone", 20, true, true, false, "AAAA"},
        };
        for (const Case& c : cases) {
            MainEnv env;
            TempFolder dir;
            dir.Write("vt.json", test::kFixtureJson);
            // Channel 1 holds W1BBB already (as the placement would make it).
            Directory fixture;
            // The fixture is read here only so that channel 1 can be built from its first
            // repeater.
            ReadDirectoryFile(fixture, dir.Path("vt.json"));
            RadioData& data = env.workspace.data;
            // Band set 1 with a fresh list: channel 1 holds the repeater and channel 3 a plain
            // channel, so channel 2 is the first free one.
            SelectBandSet(data.identity, 1);
            data.channels = ChannelList{};
            AddChannel(data.channels,
                       RepeaterChannel(fixture.repeaters[0], FreshChannel(1, 1), "HOME", false));
            AddChannel(data.channels, FreshChannel(3, 1));
            // The data goes to a.dat and is opened from there, so the window and the command
            // line's --into start from the same file.
            QVERIFY(env.workspace.WriteDataFile(dir.Path("a.dat"), env.main->io()));
            QVERIFY(env.main->OpenDataFile(dir.Path("a.dat")));
            const Bytes before = UndoHistory::Encode(env.workspace.data);
            // The count is taken after the open, so the later check sees only what the nearby
            // command added.
            const std::size_t steps = env.main->undoHistory().UndoCount();

            // The two runners replace running the dialogs. The first fills in the search and
            // accepts; the second checks the preview and answers for it.
            auto* commands = new NearbyCommands(*env.main, env.app.str(), env.app.str());
            bool previewed = false;
            commands->SetDialogRunners(
                [&](FrmNearby& d) {
                    // The shipped directory is switched off and the fixture file added, the
                    // window's side of the command line's --directory.
                    d.findChild<QCheckBox*>("chkShipped")->setChecked(false);
                    d.AddDirectoryFile(dir.Path("vt.json"));
                    d.findChild<QCheckBox*>("chkExisting")
                        ->setChecked(false);  // the preview says "already there"
                    d.findChild<QCheckBox*>("chkWithoutTone")->setChecked(c.withoutTone);
                    // The limit of 4 matches "--limit 4" and the four letters in each case's
                    // fates.
                    d.findChild<QSpinBox*>("spnLimit")->setValue(4);
                    d.placeBox()->setText(test::kFixturePlace);
                    return QDialog::Accepted;
                },
                [&](FrmImportChannels& d) {
                    previewed = true;
                    // Renumbering is switched on only when the case starts at a channel number.
                    // This matches the "--from" flag, which is added only then.
                    if (c.from > 0) {
                        d.findChild<QCheckBox*>("chkRenumber")->setChecked(true);
                        d.findChild<QSpinBox*>("spnStart")->setValue(c.from);
                    }
                    d.findChild<QCheckBox*>("chkListenOnly")->setChecked(c.listenOnly);
                    d.findChild<QCheckBox*>("chkScan")->setChecked(c.scan);
                    // On failure QCOMPARE expands to a plain return. That cannot compile in this
                    // runner, which returns a dialog code, so the checks run in a void lambda that
                    // returns on its own.
                    [&] { QCOMPARE(FateCodes(d), QString::fromLatin1(c.fates)); }();
                    // The source's own cells: distance, bearing, position, tones.
                    const QTableWidget* t = d.rowsTable();
                    [&] {
                        // Row 0 column 6 is the distance and column 9 the tones. Row 2 column 8
                        // gives a position with its uncertainty, "about ±16.0 km".
                        QCOMPARE(t->item(0, 6)->text(), QStringLiteral("11.1 km"));
                        QCOMPARE(t->item(0, 9)->text(), QStringLiteral("123.0 / 123.0"));
                        QCOMPARE(t->item(2, 8)->text(),
                                 QStringLiteral("near Bellows Falls, about \u00b116.0 km"));
                    }();
                    // The runner answers as the OK button would allow: Accepted only while it is
                    // enabled.
                    return d.findChild<QPushButton*>("CommandOK")->isEnabled() ? QDialog::Accepted
                                                                               : QDialog::Rejected;
                });
            // One menu command drives both runners. previewed shows that the preview was reached,
            // and the history grows by exactly one step.
            env.main->RunCommand("mnuFileNearby");
            QVERIFY2(previewed, c.name);
            QCOMPARE(env.main->undoHistory().UndoCount(), steps + 1);

            // These arguments mirror the dialog settings: the same place, limit and directory,
            // placed into a.dat and written to cli.dat.
            std::vector<std::string> args{"nearby",
                                          "--at",
                                          test::kFixturePlace,
                                          "--limit",
                                          "4",
                                          "--directory",
                                          dir.Path("vt.json"),
                                          "--into",
                                          dir.Path("a.dat"),
                                          "-o",
                                          dir.Path("cli.dat")};
            // The flags are added only where the case departs from the defaults: a start channel,
            // leaving out tones, listen only and no scan.
            if (c.from > 0) args.insert(args.end(), {"--from", std::to_string(c.from)});
            if (c.withoutTone) args.push_back("--without-tone");
            if (c.listenOnly) args.push_back("--listen-only");
            if (!c.scan) args.push_back("--no-scan");
            std::string out;
            QCOMPARE(RunCli(args, env, out), 0);
            // The scripted chooser answers the Save As dialog with window.dat, the file compared
            // with the command line's output.
            env.files.answers.push_back(dir.Path("window.dat"));
            env.main->RunCommand("mnuFileSaveAs");
            QVERIFY2(dir.Read("window.dat") == dir.Read("cli.dat"), c.name);
            // A single undo brings back the bytes from before the command, so the whole placement
            // was one step.
            env.main->RunCommand("mnuEditUndo");
            QVERIFY2(UndoHistory::Encode(env.workspace.data) == before, c.name);
        }
    }
};

QTEST_MAIN(NearbyWindowTest)
#include "NearbyWindowTest.moc"
