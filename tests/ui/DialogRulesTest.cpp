// SPDX-License-Identifier: GPL-3.0-or-later
// Rules every dialog with a grid or a check box keeps, over the real dialogs:
// Enter inside a grid stays in the grid (also on a cell that opens no
// editor) and never presses OK; a check box the user did not touch stores
// nothing.
#include <QCheckBox>
#include <QDialog>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

#include "ActiveWindow.h"
#include "FiveToneTestEnv.h"
#include "ScriptedFileChooser.h"
#include "ScriptedPrompter.h"
#include "image/Channel.h"
#include "radio/RadioData.h"
#include "signalling/CommuBook.h"
#include "ui/editors/FrmOption.h"
#include "ui/signalling/Frm2Tone.h"
#include "ui/signalling/Frm5Tone.h"
#include "ui/signalling/FrmCommuBook.h"

using namespace zephil;
using zephil::test::ShowActive;

namespace {

// Holds one fresh set of data and scripted helpers for each case. The dialogs keep references into
// it, so an Env must outlive any dialog built from it.
struct Env {
    RadioData data;
    test::ScriptedPrompter prompter;
    test::NumberTexts texts;
    test::ScriptedFileChooser files;
    // io is built from prompter and texts. It works only because both are declared above it and so
    // are constructed first; moving this line above them would hand io members that do not exist
    // yet.
    UserIo io{prompter, texts};
    std::string bookFile = "new.cb";
    Env() {
        SetDefaultSignalRecord(data.signalling);
        // The identity text and IDLength are set as a pair: five characters, length 5.
        data.signalling.Tone5.ID = "12345";
        data.signalling.Tone5.IDLength = 5;
        AddChannel(data.channels, NewChannelRecord(1, "435.00000"));
    }
};

}  // namespace

class DialogRulesTest : public QObject {
    Q_OBJECT

private slots:
    // For each case, a new dialog gets its grid's current cell set to (row, column) and a Return
    // key press. The dialog must stay shown and not accepted, and the signalling data must be
    // unchanged. Where nextRow is not -1, the current cell must then be (nextRow, nextColumn); for
    // example, the 2-Tone number column case goes from (4,0) to (5,1).
    void enterInAGridStaysInTheGrid() {
        using Open = std::function<std::unique_ptr<QDialog>(Env&)>;
        const struct {
            const char* what;
            Open open;
            const char* grid;
            int row, column;
            // The cell Enter moves to; -1: the dialog's own rule decides.
            int nextRow, nextColumn;
        } cases[] = {
            {"2-Tone first tone of fixed entry 0",
             [](Env& e) { return std::make_unique<Frm2Tone>(e.data, e.texts); }, "MSHFlexGrid1", 0, 1, 0, 2},
            {"2-Tone second tone of fixed entry 0",
             [](Env& e) { return std::make_unique<Frm2Tone>(e.data, e.texts); }, "MSHFlexGrid1", 0, 2, 0, 3},
            {"2-Tone number column", [](Env& e) { return std::make_unique<Frm2Tone>(e.data, e.texts); },
             "MSHFlexGrid1", 4, 0, 5, 1},
            {"book No. column",
             [](Env& e) {
                 // The communication book dialog edits data.book rather than the whole record, and
                 // its grid has its own name.
                 return std::make_unique<FrmCommuBook>(e.data.book, e.texts, e.prompter, e.files, e.bookFile);
             },
             "MSFlexGrid1", 7, 0, 7, 1},
            {"5-Tone number column", [](Env& e) { return std::make_unique<Frm5Tone>(e.data, e.io); },
             "MSHFlexGrid1", 3, 0, -1, -1},
        };
        for (const auto& c : cases) {
            // A new Env for every case, so edits made by one dialog cannot reach the next case.
            Env env;
            // Copied before the dialog is built, so the later comparison is against the data as it
            // was before the dialog existed.
            const RadioData before = env.data;
            std::unique_ptr<QDialog> d = c.open(env);
            // Key handling and focus need the dialog shown and active; the case name is reported
            // if that fails.
            QVERIFY2(ShowActive(*d), c.what);
            auto* grid = d->findChild<QTableView*>(QLatin1String(c.grid));
            grid->setCurrentIndex(grid->model()->index(c.row, c.column));
            grid->setFocus();
            // Return goes to the grid itself, so the test checks that the grid consumes it and the
            // dialog's default button never sees it.
            QTest::keyClick(grid, Qt::Key_Return);
            QVERIFY2(d->isVisible(), c.what);
            QVERIFY2(d->result() != QDialog::Accepted, c.what);
            // Only signalling is compared; Enter may move the cell or open an editor, but must not
            // write.
            QVERIFY2(env.data.signalling == before.signalling, c.what);
            if (c.nextRow >= 0) {
                const QModelIndex at = grid->currentIndex();
                QVERIFY2(at.row() == c.nextRow,
                         qPrintable(QStringLiteral("%1: row %2").arg(c.what).arg(at.row())));
                QVERIFY2(at.column() == c.nextColumn,
                         qPrintable(QStringLiteral("%1: column %2").arg(c.what).arg(at.column())));
            }
            // d is declared after env, so it is destroyed first, while the data it refers to still
            // exists.
            d->reject();
        }
    }

    // A value a check box shows ticked but is not 1 goes back as it was
    // when the user leaves the box alone.
    void untouchedCheckBoxesStoreNothing() {
        // Each case stores a value other than 1 (2 or 255) and builds the dialog. It checks that
        // the named box shows ticked, then accepts with no user input. The stored value must come
        // back unchanged: VoxOn 2 stays 2 instead of being written as 1.
        const struct {
            const char* what;
            std::function<void(Env&)> set;
            std::function<std::unique_ptr<QDialog>(Env&)> open;
            const char* box;
            std::function<int(const Env&)> value;
            int kept;
        } cases[] = {
            {"function settings VOX 2", [](Env& e) { e.data.signalling.Option.VoxOn = 2; },
             [](Env& e) {
                 return std::make_unique<FrmOption>(e.data.signalling.Option, e.data.channels, e.texts);
             },
             "Check2", [](const Env& e) { return int(e.data.signalling.Option.VoxOn); }, 2},
            {"function settings password on 255",
             [](Env& e) { e.data.signalling.Option.PowerOnPasswordOn = 255; },
             [](Env& e) {
                 return std::make_unique<FrmOption>(e.data.signalling.Option, e.data.channels, e.texts);
             },
             "Check1_0", [](const Env& e) { return int(e.data.signalling.Option.PowerOnPasswordOn); }, 255},
            {"5-Tone side tone 2", [](Env& e) { e.data.signalling.Tone5.SideTone = 2; },
             [](Env& e) { return std::make_unique<Frm5Tone>(e.data, e.io); }, "Check1",
             [](const Env& e) { return int(e.data.signalling.Tone5.SideTone); }, 2},
        };
        for (const auto& c : cases) {
            Env env;
            // The odd value is set before the dialog is built, so the dialog reads it when it
            // fills its boxes.
            c.set(env);
            std::unique_ptr<QDialog> d = c.open(env);
            QVERIFY2(d->findChild<QCheckBox*>(QLatin1String(c.box))->isChecked(), c.what);
            // accept() works on a dialog that was never shown, so no window is needed here.
            d->accept();
            QVERIFY2(d->result() == QDialog::Accepted, c.what);
            QVERIFY2(c.value(env) == c.kept, c.what);
        }
    }
};

QTEST_MAIN(DialogRulesTest)
#include "DialogRulesTest.moc"
