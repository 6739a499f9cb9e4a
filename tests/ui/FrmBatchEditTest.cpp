// SPDX-License-Identifier: GPL-3.0-or-later
// Several channels at once: the bulk edit dialog, and the grid's row
// selection driving bulk edit, delete and moves in the main window, each one
// undo step.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "MainWindowTestEnv.h"
#include "datafile/UndoHistory.h"
#include "image/ChannelCodes.h"
#include "ui/editors/ChannelGrid.h"
#include "ui/editors/FrmBatchEdit.h"

using namespace zephil;
using zephil::test::MainEnv;

namespace {

// Channels 1..6 on 431..436 MHz beside the VFO and TRF slots; channel 2 has a
// receive tone.
void SixChannels(RadioData& data) {
    // Any record in slot n is deleted before the new one is added, so channels 1 to 6 hold the
    // records made here, receiving on 431 to 436 MHz.
    for (int n = 1; n <= 6; ++n) {
        DeleteChannel(data.channels, n);
        AddChannel(data.channels, NewChannelRecord(n, std::to_string(430 + n)));
    }
    // Only channel 2 gets a receive tone, so a squelch mode that needs a tone can apply to it
    // alone.
    data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, 2))].RxToneType =
        ToneType::CTCSS;
}

// Precondition: channel n exists. Its record is found through FindChannelIndex.
const FreData& Channel(const RadioData& data, int n) {
    return data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, n))];
}

void Choose(QWidget* dialog, const char* list, int entry) {
    auto* combo = dialog->findChild<QComboBox*>(QLatin1String(list));
    QVERIFY(combo);
    combo->setCurrentIndex(entry);
    // setCurrentIndex alone does not emit activated, the signal a user's pick raises, and the
    // dialog ticks a row's change box on that signal.
    emit combo->activated(entry);  // as the user picks it
}

void ShowActive(frmMain& main) {
    main.resize(1100, 800);
    main.show();
    main.activateWindow();
    // Key clicks sent to the grid reach it only once the window is active. A failed QVERIFY here
    // returns from this helper alone, and the calling test goes on.
    QVERIFY(QTest::qWaitForWindowActive(&main));
}

void ClickRow(QTableView* grid, int channelNo, Qt::KeyboardModifiers mods = {}) {
    // The grid row is the channel number minus one, so channel 201 is row 200. Column 1 is a cell
    // of that row.
    const QModelIndex index = grid->model()->index(channelNo - 1, 1);
    // Scrolling first keeps the cell inside the viewport, so the centre of its visual rectangle is
    // a point the click can hit.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->visualRect(index).center());
}

std::vector<int> SelectedRows(frmMain& main) {
    // The selection is reported as channel numbers in ascending order, as the expected lists show.
    return main.grid()->SelectedChannels();
}

}  // namespace

class FrmBatchEditTest : public QObject {
    Q_OBJECT
private slots:
    void onlyTickedRowsChangeAndRefusedChannelsAreNamed() {
        MainEnv env;
        RadioData& data = env.workspace.data;
        SixChannels(data);
        const RadioData before = data;
        // Channels 1 to 3 are edited. Channel 4 lies outside the selection and must stay as it
        // was.
        FrmBatchEdit dialog(data, {1, 2, 3}, env.main->io(), ChannelEditorSetupFor(data, false));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Selected Channels (3)"));
        for (const QString& key : dialog.RowKeys()) QVERIFY(!dialog.ChangeBox(key)->isChecked());

        Choose(&dialog, "Combo1_2", TxPower::Low);  // ticks its row
        Choose(&dialog, "Combo1_9", 1);             // squelch on tone: channel 2 alone has a tone
        // The bandwidth list changes without activated, and its box is then unticked, so the new
        // bandwidth must not be applied.
        dialog.findChild<QComboBox*>(QStringLiteral("Combo1_1"))->setCurrentIndex(Bandwidth::Wide);
        dialog.ChangeBox(QStringLiteral("Bandwidth"))->setChecked(false);
        QVERIFY(dialog.ChangeBox(QStringLiteral("TxPower"))->isChecked());
        QVERIFY(dialog.ChangeBox(QStringLiteral("SquelchMode"))->isChecked());
        dialog.accept();

        // A channel refused for one ticked row is left wholly unchanged, even its power. Channels
        // 1 and 3 have no tone, so only channel 2 counts as changed.
        QCOMPARE(dialog.Result().changed.size(), std::size_t(1));
        QCOMPARE(Channel(data, 2).TxPower, std::int16_t(TxPower::Low));
        QCOMPARE(Channel(data, 2).SquelchMode, std::int16_t(1));
        QCOMPARE(Channel(data, 2).Bandwidth, Channel(before, 2).Bandwidth);
        for (int n : {1, 3, 4}) QVERIFY(Channel(data, n) == Channel(before, n));
        // All refusals come in one message that lists each refused channel by its number and the
        // reason.
        QCOMPARE(env.prompter.texts().size(), std::size_t(1));
        const QString message = QString::fromStdString(env.prompter.texts().front());
        QVERIFY2(
            message.startsWith(QStringLiteral("These channels were left unchanged:\n1: the squelch mode")),
            qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("\n3: the squelch mode")));
    }

    void rowsSelectedByMouseAndKeysRunTheCommandsAsOneUndoStepEach() {
        for (int lang : {kLangEnglish, kLangChinese}) {
            MainEnv env(lang);
            frmMain& main = *env.main;
            SixChannels(env.workspace.data);
            main.ShowListByData();
            // Resetting after the data is shown starts the history from the six channels, so only
            // the steps below are counted and undone.
            main.undoHistory().Reset(env.workspace.data);
            ShowActive(main);
            QTableView* grid = main.gridView();
            const RadioData start = env.workspace.data;
            const Bytes startBytes = UndoHistory::Encode(start);

            // Click, Shift+click, Ctrl+click, Shift+Down.
            ClickRow(grid, 2);
            ClickRow(grid, 4, Qt::ShiftModifier);
            ClickRow(grid, 6, Qt::ControlModifier);
            // Shift+click extends the selection from 2 to 4, and Ctrl+click adds 6 without
            // dropping that range.
            QCOMPARE(SelectedRows(main), (std::vector<int>{2, 3, 4, 6}));
            ClickRow(grid, 3);
            QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
            // A plain click starts over at 3, and Shift+Down extends the selection by one row.
            QCOMPARE(SelectedRows(main), (std::vector<int>{3, 4}));

            // Move Up twice: the block goes to 1..2 and the selection with it.
            QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
            QCOMPARE(SelectedRows(main), (std::vector<int>{2, 3}));
            QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
            QCOMPARE(SelectedRows(main), (std::vector<int>{1, 2}));
            // After two moves the old channel 3 record sits in slot 1, which is checked through
            // its receive frequency.
            QCOMPARE(Channel(env.workspace.data, 1).RxFreq.str(), Channel(start, 3).RxFreq.str());
            QCOMPARE(main.undoHistory().UndoCount(), std::size_t(2));
            // Channel 1 cannot go up: the entry says so.
            QVERIFY(!main.Action(QStringLiteral("mnuEditMoveUp"))->isEnabled());
            QVERIFY(main.Action(QStringLiteral("mnuEditMoveDown"))->isEnabled());
            // At the top the move is refused and adds no undo step.
            QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
            QCOMPARE(main.undoHistory().UndoCount(), std::size_t(2));
            QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
            // Two undos bring back the exact encoded bytes, not just equal frequencies.
            QVERIFY(UndoHistory::Encode(env.workspace.data) == startBytes);

            // Bulk edit of three rows through the menu entry.
            ClickRow(grid, 1);
            ClickRow(grid, 3, Qt::ShiftModifier);
            // The menu command blocks inside the modal dialog, so this zero-delay timer runs
            // inside that dialog's event loop to pick the power and accept.
            QTimer::singleShot(0, [] {
                auto* dialog = qobject_cast<FrmBatchEdit*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                Choose(dialog, "Combo1_2", TxPower::Middle);
                dialog->accept();
            });
            main.RunCommand(QStringLiteral("mnuEditSelected"));
            ShowActive(main);  // the keys go to the window again
            for (int n : {1, 2, 3})
                QCOMPARE(Channel(env.workspace.data, n).TxPower, std::int16_t(TxPower::Middle));
            QCOMPARE(Channel(env.workspace.data, 4).TxPower, Channel(start, 4).TxPower);
            QCOMPARE(
                QString::fromStdString(main.undoHistory().UndoName()),
                lang == kLangEnglish ? QStringLiteral("Edit 3 channels") : QStringLiteral("编辑 3 个信道"));
            QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(UndoHistory::Encode(env.workspace.data) == startBytes);

            // Delete of memory rows and a VFO row: the VFO row is refused.
            ClickRow(grid, 2);
            ClickRow(grid, 5, Qt::ShiftModifier);
            // Ctrl+click on row 201 adds the VFO1 row to memory channels 2 to 5.
            ClickRow(grid, 201, Qt::ControlModifier);
            // A VFO row moves neither way.
            QVERIFY(!main.Action(QStringLiteral("mnuEditMoveUp"))->isEnabled());
            QVERIFY(!main.Action(QStringLiteral("mnuEditMoveDown"))->isEnabled());
            // Earlier messages are cleared, so only the delete's report is counted.
            env.prompter.shown.clear();
            QTest::keyClick(grid, Qt::Key_Delete);
            for (int n : {2, 3, 4, 5}) QVERIFY(!ChannelExists(env.workspace.data.channels, n));
            QVERIFY(ChannelExists(env.workspace.data.channels, kChannelVFO1));
            // One message reports the refused VFO row. The four memory channels go in a single
            // step named for four.
            QCOMPARE(env.prompter.texts().size(), std::size_t(1));
            QVERIFY(QString::fromStdString(env.prompter.texts().front())
                        .endsWith(QStringLiteral("VFO1: VFO can't be null!")));
            QCOMPARE(
                QString::fromStdString(main.undoHistory().UndoName()),
                lang == kLangEnglish ? QStringLiteral("Delete 4 channels") : QStringLiteral("删除 4 个信道"));
            QCOMPARE(main.undoHistory().UndoCount(), std::size_t(1));
            QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(main.undoHistory().UndoCount(), std::size_t(0));
            // Undo restores every one of the 203 slots, including those the delete emptied, and
            // MemChannelA as it was.
            for (int n = 1; n <= 203; ++n)
                QCOMPARE(ChannelExists(env.workspace.data.channels, n), ChannelExists(start.channels, n));
            QCOMPARE(env.workspace.data.signalling.Option.MemChannelA, start.signalling.Option.MemChannelA);
            QVERIFY(UndoHistory::Encode(env.workspace.data) == startBytes);

            // A step on one channel names it by its number, as the grid's steps do.
            ClickRow(grid, 6);
            QTest::keyClick(grid, Qt::Key_Delete);
            QVERIFY(!ChannelExists(env.workspace.data.channels, 6));
            QCOMPARE(
                QString::fromStdString(main.undoHistory().UndoName()),
                lang == kLangEnglish ? QStringLiteral("Delete channel 6") : QStringLiteral("删除信道 6"));
        }
    }
};

QTEST_MAIN(FrmBatchEditTest)
#include "FrmBatchEditTest.moc"
