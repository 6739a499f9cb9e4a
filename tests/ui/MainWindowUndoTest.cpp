// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo in the main window: the Edit menu entries with the name of
// the step, the keys, and the steps of grid edits and of commands.
#include <QAction>
#include <QTableView>
#include <QTest>

#include "MainWindowTestEnv.h"
#include "datafile/UndoHistory.h"
#include "ui/editors/ChannelGrid.h"

using namespace zephil;
using zephil::test::MainEnv;

namespace {

// These object names serve twice: Action() uses them to find the Edit menu entries, and
// RunCommand() takes them as command names.
const QString kUndo = QStringLiteral("mnuEditUndo");
const QString kRedo = QStringLiteral("mnuEditRedo");

// Qt fires a window's menu shortcuts only while that window is active, so the key clicks in
// GridKey need the window shown and active first.
void ShowActive(frmMain& main) {
    main.resize(1000, 700);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
}

// channelNo counts from 1 and rows from 0, so channel 12 lands on row 11, column 1, which is the
// cell checked after the undo. The default Ctrl modifier turns C, V, Z and Y into the copy, paste,
// undo and redo shortcuts.
void GridKey(frmMain& main, int channelNo, Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
    QTableView* grid = main.gridView();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(channelNo - 1, 1));
    QTest::keyClick(grid, key, mods);
}

}  // namespace

class MainWindowUndoTest : public QObject {
    Q_OBJECT
private slots:
    // Each language gets a fresh MainEnv, so the undo history starts empty and the entries show
    // their bare texts.
    void gridPasteUndoneAndRedoneByKeys() {
        struct Language {
            int index;
            const char* undoEntry;  // after the paste
            const char* redoEntry;  // after undoing it
            const char* undo;
            const char* redo;
        };
        const Language languages[] = {
            {kLangEnglish, "&Undo Paste channel 12", "&Redo Paste channel 12", "&Undo", "&Redo"},
            {kLangChinese, "撤销 粘贴信道 12(&U)", "重做 粘贴信道 12(&R)", "撤销(&U)", "重做(&R)"},
        };
        for (const Language& l : languages) {
            MainEnv env(l.index);
            frmMain& main = *env.main;
            ShowActive(main);
            // With nothing recorded, the Undo entry has no step name and both entries are
            // disabled.
            QCOMPARE(main.Action(kUndo)->text(), QString::fromUtf8(l.undo));
            QVERIFY(!main.Action(kUndo)->isEnabled());
            QVERIFY(!main.Action(kRedo)->isEnabled());

            // Encode gives a byte snapshot of the whole data, so the comparisons cover every
            // record and not only the pasted channel.
            const Bytes before = UndoHistory::Encode(env.workspace.data);
            // Channel 1 is copied onto channel 12. The step is named after the target, "Paste
            // channel 12".
            GridKey(main, 1, Qt::Key_C);
            GridKey(main, 12, Qt::Key_V);
            const Bytes after = UndoHistory::Encode(env.workspace.data);
            QVERIFY(after != before);
            QVERIFY(env.workspace.IsModified());
            QCOMPARE(main.Action(kUndo)->text(), QString::fromUtf8(l.undoEntry));
            QVERIFY(main.Action(kUndo)->isEnabled());

            // Undoing back to the opened state also clears the modified flag, not only the bytes.
            GridKey(main, 12, Qt::Key_Z);
            QVERIFY(UndoHistory::Encode(env.workspace.data) == before);
            QVERIFY(!env.workspace.IsModified());
            QCOMPARE(main.gridView()->model()->index(11, 1).data().toString(), QString());
            // After the undo, the name moves from the Undo entry to the Redo entry.
            QCOMPARE(main.Action(kUndo)->text(), QString::fromUtf8(l.undo));
            QVERIFY(!main.Action(kUndo)->isEnabled());
            QCOMPARE(main.Action(kRedo)->text(), QString::fromUtf8(l.redoEntry));

            // Ctrl+Y redoes. Ctrl+Shift+Z redoes as well: after one undo and that redo the data is
            // back at the pasted bytes, and the Redo entry loses its name because nothing is left
            // to redo.
            GridKey(main, 12, Qt::Key_Y);
            QVERIFY(UndoHistory::Encode(env.workspace.data) == after);
            GridKey(main, 12, Qt::Key_Z);
            GridKey(main, 12, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(UndoHistory::Encode(env.workspace.data) == after);
            QCOMPARE(main.Action(kRedo)->text(), QString::fromUtf8(l.redo));
        }
    }

    // Commands run through RunCommand become undo steps named after the command. "File > New"
    // empties the history.
    void commandsAreStepsAndNewStartsAfresh() {
        MainEnv env;
        frmMain& main = *env.main;
        const Bytes before = UndoHistory::Encode(env.workspace.data);
        // A settings dialog's OK as the window runs it.
        main.SetCommand("MnuViewSetMode", [&] { env.workspace.data.signalling.Option.TOT = 7; });
        main.RunCommand("MnuViewSetMode");
        QCOMPARE(main.Action(kUndo)->text(), QStringLiteral("&Undo Optional Features"));
        // A command that changes nothing adds no step.
        main.SetCommand("MnuViewDTMF", [] {});
        main.RunCommand("MnuViewDTMF");
        // The count stays at the one step from MnuViewSetMode, because the empty MnuViewDTMF
        // changed nothing.
        QCOMPARE(main.undoHistory().UndoCount(), std::size_t{1});

        main.RunCommand(kUndo);
        QVERIFY(UndoHistory::Encode(env.workspace.data) == before);
        main.RunCommand(kRedo);
        QCOMPARE(env.workspace.data.signalling.Option.TOT, 7);

        // The answers are used in order: No to saving the changes, then Ok to the reset. After the
        // reset, neither Undo nor Redo is enabled.
        env.prompter.answers = {Answer::No, Answer::Ok};  // not saved, then reset
        main.RunCommand("mnuFileNew");
        QVERIFY(!main.Action(kUndo)->isEnabled());
        QVERIFY(!main.Action(kRedo)->isEnabled());
    }
};

QTEST_MAIN(MainWindowUndoTest)
#include "MainWindowUndoTest.moc"
