// SPDX-License-Identifier: GPL-3.0-or-later
// Channel lists in the window program: the import preview against the
// command line, the clipboard between two windows and from a spreadsheet,
// files from the command line, recent files, sorting and finding.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <sstream>

#include "MainWindowTestEnv.h"
#include "TempFolder.h"
#include "datafile/DataFile.h"
#include "datafile/UndoHistory.h"
#include "exchange/ChannelCsv.h"
#include "image/ChannelCodes.h"
#include "programs/zephil/CliApp.h"
#include "text/FileIo.h"
#include "ui/app/ChannelListCommands.h"
#include "ui/app/FrmImportChannels.h"
#include "ui/common/CommandLine.h"
#include "ui/editors/ChannelGrid.h"
#include "ui/editors/FrmSortChannels.h"

using namespace zephil;
using zephil::test::MainEnv;
using zephil::test::TempFolder;

namespace {

// The record comes from NewChannelRecord with the name set on top.
FreData Channel(int n, const char* rx, const char* name) {
    FreData c = NewChannelRecord(n, rx);
    c.Name = name;
    return c;
}

// Channels 1, 2, 3, 5 and the VFO slots, saved to a.dat and opened from it.
void SetUpFile(MainEnv& env, const TempFolder& dir) {
    ChannelList list;
    AddChannel(list, Channel(1, "435.5000", "RPT"));
    AddChannel(list, Channel(2, "146.5000", "SIMPLX"));
    AddChannel(list, Channel(3, "438.0250", "CLUB"));
    AddChannel(list, Channel(5, "145.5000", "CALL"));
    AddChannel(list, NewChannelRecord(201, "438.0000"));
    AddChannel(list, NewChannelRecord(202, "145.5000"));
    AddChannel(list, NewChannelRecord(203, "145.0000"));
    env.workspace.data.channels = list;
    QVERIFY(env.workspace.WriteDataFile(dir.Path("a.dat"), env.main->io()));
    QVERIFY(env.main->OpenDataFile(dir.Path("a.dat")));
}

// Each preview row gives one letter, picked from "ARUX" by the fate's enum value. These are the
// same letters the Case table uses.
QString FateCodes(const FrmImportChannels& d) {
    QString codes;
    for (const CsvRowFate& r : d.Result().rows) codes += "ARUX"[static_cast<int>(r.fate)];
    return codes;
}

// Output and error text are captured and discarded. The CLI shares the app folder with the window,
// so both read the same settings and texts.
int RunCli(const std::vector<std::string>& args, const MainEnv& env) {
    std::ostringstream out, err;
    cli::CliContext ctx{out, err, env.app.str(), false, {}};
    return cli::RunZephil(args, ctx);
}

// The channel number is overwritten before encoding, so two records stored at different numbers
// compare equal when every other field matches.
std::string RecordBytes(FreData record, int channelNo) {
    record.ChannelNo = static_cast<std::int16_t>(channelNo);
    Bytes bytes;
    ByteWriter out(bytes);
    WriteChannelRecord(out, record);
    return std::string(bytes.begin(), bytes.end());
}

// Returns null when the channel number is not in the list.
const FreData* Find(const RadioData& data, int n) {
    const int at = FindChannelIndex(data.channels, n);
    return at < 0 ? nullptr : &data.channels.UFreData[static_cast<std::size_t>(at)];
}

}  // namespace

class ChannelListsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;
private slots:
    // Settings such as the recent-file list go to a temporary folder, so runs do not touch the
    // user's store or each other's.
    void initTestCase() { zephil::test::RedirectSettingsStore(settings_.path()); }

    void importPreviewGivesWhatTheCommandLineWrites() {
        struct Case {
            const char* name;
            const char* csv;
            bool replace, renumber, skip;
            int start;
            const char* fates;    // A added, R replaces, U unchanged, X refused
            const char* changes;  // of the first row that replaces
            bool imported;
        };
        // In "merge", channel 1 gets a new frequency (R), 7 is free (A) and 3 is identical (U). At
        // 500 MHz the refused row blocks the whole import unless refused rows are skipped. In
        // "replace", channel 2 only changes its name. The 0-based list is renumbered from 10, so
        // both rows are added.
        const Case cases[] = {
            {"merge", "Location,Name,Frequency\r\n1,RPT,438.5\r\n7,NEW,145.75\r\n3,CLUB,438.025\r\n", false,
             false, false, 1, "RAU", "Frequency", true},
            {"a refused row stops the file", "Location,Name,Frequency\r\n1,RPT,438.5\r\n8,FAR,500\r\n", false,
             false, false, 1, "RX", "Frequency", false},
            {"skip refused rows", "Location,Name,Frequency\r\n1,RPT,438.5\r\n8,FAR,500\r\n", false, false,
             true, 1, "RX", "Frequency", true},
            {"replace", "Location,Name,Frequency\r\n2,LOCAL,146.5\r\n", true, false, false, 1, "R", "Name",
             true},
            {"renumbered 0-based list", "Location;Name;Frequency\r\n0;A;438.1\r\n1;B;438.2\r\n", false, true,
             false, 10, "AA", "", true},
            {"semicolons, watts and a cut name",
             "Location;Name;Frequency;Power\r\n9;Relay North;438.5;0.5W\r\n", false, false, false, 1, "A", "",
             true},
        };
        for (const Case& c : cases) {
            MainEnv env;
            TempFolder dir;
            SetUpFile(env, dir);
            dir.Write("list.csv", c.csv);
            // The encoded data and the undo count are taken first, so a refused import can be
            // shown to leave both untouched.
            const Bytes before = UndoHistory::Encode(env.workspace.data);
            const std::size_t steps = env.main->undoHistory().UndoCount();
            bool shown = false;
            // The runner stands in for the modal exec. It sets the options, checks the preview,
            // and returns Accepted only when OK is enabled, like a user who can click OK.
            env.main->channelLists()->SetImportDialogRunner([&](FrmImportChannels& d) {
                shown = true;
                if (c.replace) d.findChild<QRadioButton*>("optReplace")->click();
                if (c.renumber) {
                    d.findChild<QCheckBox*>("chkRenumber")->click();
                    d.findChild<QSpinBox*>("spnStart")->setValue(c.start);
                }
                if (c.skip) d.findChild<QCheckBox*>("chkSkip")->click();
                // QCOMPARE returns from the function it sits in. An immediately called void lambda
                // keeps that return from leaving the runner, which must return a dialog code.
                [&] { QCOMPARE(FateCodes(d), QString::fromLatin1(c.fates)); }();
                for (const CsvRowFate& r : d.Result().rows)
                    if (r.fate == CsvFate::Replaces) {
                        [&] {
                            QCOMPARE(QString::fromStdString(r.changes.at(0)), QString::fromLatin1(c.changes));
                        }();
                        break;
                    }
                const bool ok = d.findChild<QPushButton*>("CommandOK")->isEnabled();
                [&] { QCOMPARE(ok, c.imported); }();
                return ok ? QDialog::Accepted : QDialog::Rejected;
            });
            env.main->channelLists()->ImportChannelsFrom(QString::fromStdString(dir.Path("list.csv")));
            QVERIFY2(shown, c.name);

            // The CLI reads the same a.dat and writes cli.dat, with flags that mirror the dialog
            // options chosen in the runner.
            std::vector<std::string> args{"import-csv", dir.Path("list.csv"), "--into", dir.Path("a.dat"),
                                          "-o",         dir.Path("cli.dat")};
            if (c.replace) args.push_back("--replace");
            if (c.renumber) args.insert(args.end(), {"--start", std::to_string(c.start)});
            if (c.skip) args.push_back("--skip-invalid");
            const int code = RunCli(args, env);
            // The CLI exits with 0 exactly when the dialog allowed the import.
            QCOMPARE(code == 0, c.imported);
            if (!c.imported) {
                QVERIFY2(UndoHistory::Encode(env.workspace.data) == before, c.name);
                QCOMPARE(env.main->undoHistory().UndoCount(), steps);
                continue;
            }
            // One step of the undo history, named after the menu entry.
            QCOMPARE(env.main->undoHistory().UndoCount(), steps + 1);
            QCOMPARE(QString::fromStdString(env.main->undoHistory().UndoName()),
                     QStringLiteral("Import Channels"));
            // Save As writes the window's result, and it must match the CLI's file byte for byte.
            env.files.answers.push_back(dir.Path("window.dat"));
            env.main->RunCommand("mnuFileSaveAs");
            QVERIFY2(dir.Read("window.dat") == dir.Read("cli.dat"), c.name);
            // One undo returns the data to its state before the import.
            env.main->RunCommand("mnuEditUndo");
            QVERIFY2(UndoHistory::Encode(env.workspace.data) == before, c.name);
        }
    }

    void optionsChangeThePreview() {
        MainEnv env;
        TempFolder dir;
        SetUpFile(env, dir);
        // A list numbered from 0: only its Locations are wrong.
        dir.Write("zero.csv", "Location,Name,Frequency\n0,A,438.1\n1,B,438.2\n201,C,438.3\n");
        bool checked = false;
        env.main->channelLists()->SetImportDialogRunner([&](FrmImportChannels& d) {
            checked = true;
            auto* ok = d.findChild<QPushButton*>("CommandOK");
            [&] {
                QCOMPARE(FateCodes(d), QStringLiteral("XRX"));
                QVERIFY(!d.HintText().isEmpty());
                QVERIFY(!ok->isEnabled());
                QVERIFY(
                    d.SummaryText().contains("3 rows: 0 added, 1 replace a channel, 0 unchanged, 2 refused"));
                QCOMPARE(d.rowsTable()->item(0, d.ResultColumn())->text(),
                         QStringLiteral("refused: bad Location \"0\" (1..200 expected)"));
                // One click renumbers: every row finds a free location.
                d.findChild<QPushButton*>("cmdRenumber")->click();
                QVERIFY(d.findChild<QCheckBox*>("chkRenumber")->isChecked());
                QCOMPARE(FateCodes(d), QStringLiteral("AAA"));
                QCOMPARE(d.rowsTable()->item(0, 1)->text(), QStringLiteral("4"));
                QVERIFY(d.HintText().isEmpty());
                QVERIFY(ok->isEnabled());
                // A start of 100 puts the three rows on 100, 101 and 102.
                d.findChild<QSpinBox*>("spnStart")->setValue(100);
                QCOMPARE(d.rowsTable()->item(2, 1)->text(), QStringLiteral("102"));
                d.findChild<QRadioButton*>("optReplace")->click();
                // In replace mode, memory channels 1, 2, 3 and 5 are not in the file, so four
                // removals are announced.
                QVERIFY(d.SummaryText().contains("4 channels the file does not list will be removed"));
            }();
            return QDialog::Rejected;
        });
        const Bytes before = UndoHistory::Encode(env.workspace.data);
        env.main->channelLists()->ImportChannelsFrom(QString::fromStdString(dir.Path("zero.csv")));
        QVERIFY(checked);
        // The runner returned Rejected, so nothing is applied and no undo step is added.
        QVERIFY(UndoHistory::Encode(env.workspace.data) == before);  // Cancel changes nothing
    }

    void clipboardCarriesChannelsToAnotherWindowAndToASpreadsheet() {
        MainEnv a;
        TempFolder dir;
        SetUpFile(a, dir);
        ChannelGrid* grid = a.main->grid();
        grid->SelectChannels({1, 2, 3});
        // The copied text is a CSV heading plus three channel rows, each ended by CRLF, which
        // gives four line breaks.
        grid->CopySelection();
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY(text.startsWith(QString::fromStdString(ChannelCsvHeader())));
        QCOMPARE(text.count(QStringLiteral("\r\n")), 4);

        MainEnv b;
        const std::size_t steps = b.main->undoHistory().UndoCount();
        // Pasting starts at the selected channel, so channels 1..3 land on 20..22.
        b.main->grid()->SelectChannels({20});
        b.main->RunCommand("mnuEditPaste");
        for (int k = 0; k < 3; ++k) {
            const FreData* from = Find(a.workspace.data, 1 + k);
            const FreData* to = Find(b.workspace.data, 20 + k);
            QVERIFY(from && to);
            // Apart from the number, each pasted record must equal its source field for field.
            QVERIFY(RecordBytes(*from, 20 + k) == RecordBytes(*to, 20 + k));
        }
        QCOMPARE(b.main->undoHistory().UndoCount(), steps + 1);
        QCOMPARE(QString::fromStdString(b.main->undoHistory().UndoName()),
                 QStringLiteral("Paste 3 channels"));

        // Text from a spreadsheet: tab separated, one row out of band, then rows without a heading.
        QGuiApplication::clipboard()->setText(
            "Location\tName\tFrequency\tPower\n1\tHILL\t145.6\tLow\n2\tMOON\t999\tHigh\n3\tBEACH\t438."
            "5\tHigh\n");
        b.main->grid()->SelectChannels({40});
        b.main->RunCommand("mnuEditPaste");
        QCOMPARE(QString::fromStdString(Find(b.workspace.data, 40)->Name.str()).trimmed(),
                 QStringLiteral("HILL"));
        QCOMPARE(Find(b.workspace.data, 40)->TxPower, std::int16_t(TxPower::Low));
        QCOMPARE(QString::fromStdString(Find(b.workspace.data, 41)->Name.str()).trimmed(),
                 QStringLiteral("BEACH"));
        QVERIFY(!b.prompter.shown.empty());
        QVERIFY(QString::fromStdString(b.prompter.shown.back().text)
                    .contains("line 3: frequency 999.000000 MHz is out of band"));
        // Rows without a heading line still paste as channels.
        QGuiApplication::clipboard()->setText("1\tNOHEAD\t146.52\n");
        b.main->grid()->SelectChannels({60});
        b.main->RunCommand("mnuEditPaste");
        QCOMPARE(QString::fromStdString(Find(b.workspace.data, 60)->Name.str()).trimmed(),
                 QStringLiteral("NOHEAD"));
        // Text that is no channel list pastes nothing.
        const Bytes before = UndoHistory::Encode(b.workspace.data);
        // Text with no channel rows leaves the data exactly as it was.
        QGuiApplication::clipboard()->setText("hello world");
        b.main->RunCommand("mnuEditPaste");
        QVERIFY(UndoHistory::Encode(b.workspace.data) == before);
    }

    void fileFromTheCommandLineOrADrop() {
        TempFolder dir;
        {
            // The first window only writes a.dat and is destroyed at the end of this block, before
            // the window under test opens the file.
            MainEnv first;
            SetUpFile(first, dir);
        }
        MainEnv env;
        env.main->channelLists()->OpenAnyFile(QString::fromStdString(dir.Path("a.dat")));
        QCOMPARE(env.workspace.DataFileName(), dir.Path("a.dat"));
        QVERIFY(env.main->windowTitle().contains(QString::fromStdString(dir.Path("a.dat"))));
        QVERIFY(Find(env.workspace.data, 3));
        // A file of the wrong length is refused as Open refuses it.
        dir.Write("short.dat", "not a data file");
        env.main->channelLists()->OpenAnyFile(QString::fromStdString(dir.Path("short.dat")));
        QCOMPARE(env.prompter.texts().back(), std::string(kFileDataErrorText));
        QCOMPARE(env.workspace.DataFileName(), dir.Path("a.dat"));
        // A CSV file goes to the import dialog, also when dropped on the window.
        dir.Write("list.csv", "Location,Name,Frequency\n30,DROP,438.3\n");
        // The runner accepts at once, so the dropped CSV is imported without a visible dialog.
        env.main->channelLists()->SetImportDialogRunner([](FrmImportChannels&) { return QDialog::Accepted; });
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.Path("list.csv")))});
        // The window must accept the drag before a drop is delivered.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(env.main.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(env.main.get(), &drop);
        // QTRY_VERIFY polls while events run, so the check holds even if the drop is handled after
        // the send returns.
        QTRY_VERIFY(Find(env.workspace.data, 30));

        // The program's own command line, read before there is a display.
        const auto answer = [](std::vector<const char*> args) {
            args.insert(args.begin(), "ANV_ZEPHIL");
            return AnswerWithoutDisplay(static_cast<int>(args.size()), const_cast<char**>(args.data()),
                                        "2.0.0", true);
        };
        QVERIFY(answer({"--version"}) == 0);
        QVERIFY(answer({"--help"}) == 0);
        QVERIFY(answer({"--bogus"}) == 2);
        QVERIFY(answer({"a.dat", "b.dat"}) == 2);
        QVERIFY(!answer({"-platform", "offscreen", "--lang", "zh", "a.dat"}));
        QVERIFY(!answer({"--", "-odd name.dat"}));
    }

    void recentFilesKeepTheLastEight() {
        MainEnv env;
        TempFolder dir;
        SetUpFile(env, dir);
        ChannelListCommands& lists = *env.main->channelLists();
        // Nine Save As runs push f1..f9 onto the list, newest first. Only eight are kept, so f1
        // (and a.dat from the set-up) drop off.
        for (int k = 1; k <= 9; ++k) {
            env.files.answers.push_back(dir.Path("f" + std::to_string(k) + ".dat"));
            env.main->RunCommand("mnuFileSaveAs");
        }
        QStringList recent = lists.RecentFiles();
        QCOMPARE(recent.size(), 8);
        QCOMPARE(recent.front(), QString::fromStdString(dir.Path("f9.dat")));
        QCOMPARE(recent.back(), QString::fromStdString(dir.Path("f2.dat")));
        QCOMPARE(lists.recentMenu()->actions().size(), 8);
        // Opened again, a file moves to the top.
        lists.OpenRecentFile(recent.at(3));
        QCOMPARE(lists.RecentFiles().front(), recent.at(3));
        // A file that is gone is taken off the list, with a message.
        QVERIFY(QFile::remove(recent.at(1)));
        lists.OpenRecentFile(recent.at(1));
        QVERIFY(!lists.RecentFiles().contains(recent.at(1)));
        QVERIFY(QString::fromStdString(env.prompter.texts().back()).contains("no longer exists"));
        QCOMPARE(env.workspace.DataFileName(), recent.at(3).toStdString());
    }

    void sortKeepsEveryReference() {
        struct Case {
            ChannelOrder order;
            bool selectedOnly;
            std::vector<int> numbersByName;  // new numbers of A, B, C, D
        };
        // A 438.0 at 3, B 145.0 at 5, C 146.0 at 9, D 435.0 at 12.
        const Case cases[] = {
            {ChannelOrder::RxFrequency, false, {12, 3, 5, 9}},
            {ChannelOrder::Name, false, {3, 5, 9, 12}},
            {ChannelOrder::CloseGaps, false, {1, 2, 3, 4}},
            {ChannelOrder::RxFrequency, true, {9, 3, 5, 12}},  // 3, 5 and 9 only
            {ChannelOrder::CloseGaps, true, {3, 4, 5, 12}},
        };
        for (const Case& c : cases) {
            MainEnv env;
            ChannelList list;
            const char* names[] = {"A", "B", "C", "D"};
            const char* freqs[] = {"438.0000", "145.0000", "146.0000", "435.0000"};
            const int numbers[] = {3, 5, 9, 12};
            for (int k = 0; k < 4; ++k) AddChannel(list, Channel(numbers[k], freqs[k], names[k]));
            env.workspace.data.channels = list;
            auto& s = env.workspace.data.signalling;
            // The memory-channel and priority references are stored zero-based, while the
            // emergency channel holds the number itself. The checks at the end add 1 to match.
            s.Option.MemChannelA = 9 - 1;   // C
            s.Option.MemChannelB = 12 - 1;  // D
            s.Scan.Priority1First = 5 - 1;  // B
            s.Alert.EmergencyChannel = 3;   // A
            // The undo history is reset after the data is set directly, so only the sort can add a
            // step.
            env.main->ShowListByData();
            env.main->undoHistory().Reset(env.workspace.data);
            env.main->grid()->SelectChannels({3, 5, 9});
            env.main->channelLists()->SetSortDialogRunner([&](FrmSortChannels& d) {
                const char* order = c.order == ChannelOrder::Name        ? "optName"
                                    : c.order == ChannelOrder::CloseGaps ? "optGaps"
                                                                         : "optFrequency";
                d.findChild<QRadioButton*>(order)->click();
                d.findChild<QRadioButton*>(c.selectedOnly ? "optSelected" : "optAll")->click();
                return QDialog::Accepted;
            });
            const std::size_t steps = env.main->undoHistory().UndoCount();
            env.main->RunCommand("mnuEditSort");
            // A sort that moves nothing adds no undo step.
            const bool moved = c.numbersByName != std::vector<int>{3, 5, 9, 12};
            QCOMPARE(env.main->undoHistory().UndoCount(), steps + (moved ? 1 : 0));
            const auto numberOf = [&](const char* name) {
                // Finds a channel's current number by its trimmed name, or 0 if the name is gone.
                for (int i = 0; i < env.workspace.data.channels.UFreDataCount; ++i)
                    if (QString::fromStdString(env.workspace.data.channels.UFreData[i].Name.str())
                            .trimmed() == name)
                        return int(env.workspace.data.channels.UFreData[i].ChannelNo);
                return 0;
            };
            for (int k = 0; k < 4; ++k)
                QCOMPARE(numberOf(names[k]), c.numbersByName[static_cast<std::size_t>(k)]);
            // Each reference must follow its channel to the new number.
            QCOMPARE(s.Option.MemChannelA + 1, numberOf("C"));
            QCOMPARE(s.Option.MemChannelB + 1, numberOf("D"));
            QCOMPARE(s.Scan.Priority1First + 1, numberOf("B"));
            QCOMPARE(int(s.Alert.EmergencyChannel), numberOf("A"));
        }
    }

    void findMovesTheCurrentRow() {
        MainEnv env;
        TempFolder dir;
        SetUpFile(env, dir);
        env.main->resize(1000, 700);
        env.main->show();
        ChannelListCommands& lists = *env.main->channelLists();
        env.main->grid()->SelectChannels({1});
        env.main->RunCommand("mnuEditFind");
        QVERIFY(lists.findBar()->isVisible());
        // Typing searches as it goes. RPT on 1 does not contain "cl", so the current row moves to
        // CLUB on 3.
        QTest::keyClicks(lists.findBox(), "cl");
        QCOMPARE(env.main->grid()->CurrentChannel(), 3);  // CLUB, as it is typed
        // 145.5 matches CALL on 5 and VFO2 on 202. Searching forward from 3 finds 5 first.
        lists.findBox()->setText("145.5");
        QVERIFY(lists.FindNext(true));
        QCOMPARE(env.main->grid()->CurrentChannel(), 5);
        QVERIFY(lists.FindNext(true));  // on to VFO2, then round to the start
        QCOMPARE(env.main->grid()->CurrentChannel(), 202);
        QVERIFY(lists.FindNext(false));
        QCOMPARE(env.main->grid()->CurrentChannel(), 5);
        // Forward from 5 goes to 202, and forward again wraps past the end back to 5.
        QVERIFY(lists.FindNext(true));
        QVERIFY(lists.FindNext(true));
        QCOMPARE(env.main->grid()->CurrentChannel(), 5);
        lists.findBox()->setText("nowhere");
        // A failed search leaves the current row where it was and shows the status text.
        QVERIFY(!lists.FindNext(true));
        QCOMPARE(env.main->grid()->CurrentChannel(), 5);
        QCOMPARE(lists.findBar()->findChild<QLabel*>("lblFindStatus")->text(), QStringLiteral("Not found"));
        QTest::keyClick(lists.findBox(), Qt::Key_Escape);
        QVERIFY(!lists.findBar()->isVisible());
    }

    void exportWritesWhatTheCommandLineWrites() {
        MainEnv env;
        TempFolder dir;
        SetUpFile(env, dir);
        env.files.answers.push_back(dir.Path("window.csv"));
        env.main->RunCommand("mnuFileExportCsv");
        // The preset CSV name comes from the open data file a.dat.
        QCOMPARE(env.files.calls.back().preset, dir.Path("a.csv"));
        QVERIFY(RunCli({"export-csv", dir.Path("a.dat"), "-o", dir.Path("cli.csv")}, env) == 0);
        QVERIFY(dir.Read("window.csv") == dir.Read("cli.csv"));
        // An existing file is replaced only when the user agrees.
        dir.Write("old.csv", "keep");
        env.files.answers.push_back(dir.Path("old.csv"));
        // The fake prompter answers Cancel to the overwrite question, so the old bytes stay.
        env.prompter.answers.push_back(Answer::Cancel);
        env.main->RunCommand("mnuFileExportCsv");
        QCOMPARE(dir.Read("old.csv"), std::string("keep"));
    }

    void enterInThePreviewStaysInTheTable() {
        MainEnv env;
        TempFolder dir;
        SetUpFile(env, dir);
        dir.Write("list.csv", "Location,Name,Frequency\n8,A,438.1\n9,B,438.2\n");
        env.main->channelLists()->SetImportDialogRunner([](FrmImportChannels& d) {
            // The dialog is shown so the table can take focus and receive real key events.
            d.show();
            QTableWidget* table = d.rowsTable();
            table->setFocus();
            table->setCurrentCell(0, 0);
            // Return moves to the next row and does not accept the dialog, which stays visible.
            QTest::keyClick(table, Qt::Key_Return);
            [&] {
                QVERIFY(d.isVisible());
                QCOMPARE(table->currentRow(), 1);
            }();
            return QDialog::Rejected;
        });
        env.main->channelLists()->ImportChannelsFrom(QString::fromStdString(dir.Path("list.csv")));
    }

    void gridMenuHoldsTheEditCommands() {
        MainEnv env;
        // The caller owns the built menu, so the unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(env.main->channelLists()->BuildGridMenu(env.main.get()));
        QStringList names;
        // Separators are recorded as "|", so the grouping of the commands is checked along with
        // their order.
        for (QAction* a : menu->actions())
            names << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        QCOMPARE(names, QStringList({"mnuEditCH", "mnuEditSelected", "|", "mnuEditCut", "mnuEditCopy",
                                     "mnuEditPaste", "mnuEditDelete", "|", "mnuEditMoveUp", "mnuEditMoveDown",
                                     "|", "mnuEditUndo", "mnuEditRedo"}));
    }
};

QTEST_MAIN(ChannelListsTest)
#include "ChannelListsTest.moc"
