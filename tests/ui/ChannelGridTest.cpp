// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid: rows drawn from the channel list, labels, headings and
// colours, whole-channel copy, cut and paste, and what opens the editor.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "ScriptedPrompter.h"
#include "image/Channel.h"
#include "radio/RadioData.h"
#include "text/Language.h"
#include "ui/editors/ChannelGrid.h"
#include "ui/editors/FrmCHEdit.h"

using namespace zephil;

namespace {

// Members are built in declaration order, and io refers to prompter and texts, so both must stay
// declared above it. NumberTexts makes every heading and message read as "text N".
struct Env {
    RadioData data;
    test::ScriptedPrompter prompter;
    test::NumberTexts texts;
    UserIo io{prompter, texts};

    // After AddChannel, the record is found again by its number rather than assumed to be last.
    // The returned reference points into the list's storage, so the tests use it before adding
    // another channel.
    FreData& add(int n, const char* rx) {
        AddChannel(data.channels, NewChannelRecord(n, rx));
        return data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, n))];
    }
    // Gives nullptr when FindChannelIndex reports the number absent (a negative index), so tests
    // can check that a deletion took place.
    const FreData* find(int n) const {
        const int at = FindChannelIndex(data.channels, n);
        return at < 0 ? nullptr : &data.channels.UFreData[static_cast<std::size_t>(at)];
    }
};

// Rows are zero-based while channel numbers start at 1. For example, channel 201 (labelled VFO1)
// is row 200.
QString Cell(const ChannelGrid& grid, int channelNo, int column) {
    return grid.model()->index(channelNo - 1, column).data().toString();
}

QStringList RowTexts(const ChannelGrid& grid, int channelNo) {
    QStringList texts;
    for (int c = 0; c < kChannelGridColumns; ++c) texts << Cell(grid, channelNo, c);
    return texts;
}

bool RowEmpty(const ChannelGrid& grid, int channelNo) {
    for (const QString& t : RowTexts(grid, channelNo))
        if (!t.isEmpty()) return false;
    return true;
}

// Makes the receive-frequency cell of the row current before sending the key, because copy, cut
// and paste act on the current row. Ctrl is the default modifier.
void Key(ChannelGrid& grid, int channelNo, Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
    grid.setCurrentIndex(grid.model()->index(channelNo - 1, kColRxFreq));
    QTest::keyClick(&grid, key, mods);
}

// What the window system delivers for a double click.
void DoubleClick(QWidget* w, QPoint pos = QPoint()) {
    // A lone mouseDClick is not what the platform sends. The full click, press, double-click,
    // release sequence reaches the grid the way a real double click does.
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mousePress(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

}  // namespace

class ChannelGridTest : public QObject {
    Q_OBJECT
private slots:
    void drawsRecords();
    void onlyListedChannelsAreDrawn();
    void labelsHeadingsAndColours();
    void damagedFrequencyIsReportedOnceAtDrawing();
    void copyAndPaste();
    void pasteOfEmptyClipboardDeletes();
    void pasteBeforeAnyCopyDoesNothing();
    void cutAndPasteOnVfoRows();
    void otherBandSetsLockClipboardKeys();
    void whatOpensTheEditor();
    void editorOkRedrawsRowAndSignals();
    void editorDeletesChannelAndEmptiesRow();
    void redrawPaintsTheHeadersOnlyWhenTheyChange();
};

// Worked examples from the expected rows. Channel 1 has shift direction 1 and an offset of
// 000500000, so its TX shows 435.0125 + 5 = 440.01250. Channel 2 has shift direction 3, so its
// TxFreq 043500000 shows directly as 435.00000.
void ChannelGridTest::drawsRecords() {
    Env e;
    FreData& a = e.add(1, "435.0125");
    a.ShiftDir = 1;
    a.TxFreq = "000500000";
    a.Name = "AB";
    a.Bandwidth = 2;
    a.ScanAdd = 0;
    a.TxPower = 1;
    a.RxToneType = 1;
    a.RxCTCSS = 13;
    a.TxToneType = 2;
    // DCS codes are shown as octal digits: 17 is octal 021. Adding 512 makes the cell end in I
    // ("D021I"), while a code below 512 ends in N.
    a.TxDCS = 17 + 512;
    a.OptSignal = 1;
    a.DTMFCode = 3;
    FreData& b = e.add(2, "145");
    b.ShiftDir = 3;
    b.TxFreq = "043500000";
    b.RxToneType = 1;
    b.RxCTCSS = 51;
    b.UserCTCSS = 1000;
    b.TxToneType = 1;
    b.TxCTCSS = 200;  // outside the table: shows as the first tone
    b.OptSignal = 2;
    b.TxPower = 2;
    FreData& c = e.add(3, "435");
    c.OptSignal = 3;
    c.FiveToneID = 42;
    c.RxToneType = 2;
    // 0754 is an octal literal in C++, so the cell shows exactly the digits written: "D754N".
    c.RxDCS = 0754;
    ChannelGrid grid(e.data, e.io);
    grid.ShowListByData();
    QCOMPARE(RowTexts(grid, 1), (QStringList{"435.01250", "440.01250", "AB", "5K", "25KHz", "text 1144",
                                             "text 1221", "100.0", "D021I", "DTMF M4"}));
    QCOMPARE(RowTexts(grid, 2), (QStringList{"145.00000", "435.00000", "", "5K", "12.5KHz", "text 1145",
                                             "text 1204", "100.0", "62.5", "text 1206"}));
    QCOMPARE(Cell(grid, 3, kColRxTone), QString("D754N"));
    QCOMPARE(Cell(grid, 3, kColTxTone), QString("text 1206"));
    QCOMPARE(Cell(grid, 3, kColSignal), QString("5tone 42"));
    QCOMPARE(Cell(grid, 3, kColPower), QString("text 1205"));
    QVERIFY(grid.isColumnHidden(kColStep));
    // Drawing valid records must not open any message.
    QVERIFY(e.prompter.shown.empty());
}

void ChannelGridTest::onlyListedChannelsAreDrawn() {
    Env e;
    for (int n : {1, 5, 201}) e.add(n, "435");
    e.add(7, "435").Present = 0;
    ChannelGrid grid(e.data, e.io);
    grid.ShowListByData();
    // 203 rows means 200 channels plus VFO1, VFO2 and TRF. Channel 7 is in the list but has
    // Present 0, so it must not be drawn.
    QCOMPARE(grid.model()->rowCount(), 203);
    QCOMPARE(grid.model()->columnCount(), 10);
    for (int n = 1; n <= 203; ++n) {
        const bool drawn = n == 1 || n == 5 || n == 201;
        QVERIFY2(RowEmpty(grid, n) != drawn, qPrintable(QString::number(n)));
    }
    // The model reads the list: a change shows without copying anything.
    DeleteChannel(e.data.channels, 5);
    // No redraw is called here. The row still turns empty, because the model reads the channel
    // list directly.
    QVERIFY(RowEmpty(grid, 5));
}

void ChannelGridTest::labelsHeadingsAndColours() {
    Env e;
    e.add(2, "435");
    ChannelGrid grid(e.data, e.io);
    QAbstractItemModel* m = grid.model();
    QCOMPARE(m->headerData(0, Qt::Vertical).toString(), QString("1"));
    QCOMPARE(m->headerData(199, Qt::Vertical).toString(), QString("200"));
    QCOMPARE(m->headerData(200, Qt::Vertical).toString(), QString("VFO1"));
    QCOMPARE(m->headerData(201, Qt::Vertical).toString(), QString("VFO2"));
    QCOMPARE(m->headerData(202, Qt::Vertical).toString(), QString("TRF"));
    QCOMPARE(grid.gridModel()->LabelHeading(), QString("text 3006"));
    const QStringList headings = {"text 1101",
                                  "text 1140",
                                  "text 1103",
                                  "text 1104",
                                  "text 1106",
                                  "text 1143",
                                  "text 1109",
                                  "text 1107\ntext 1112",
                                  "text 1107\ntext 1113",
                                  "text 1110"};
    for (int c = 0; c < kChannelGridColumns; ++c)
        QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), headings[c]);
    // The headers' colours are their palettes, set once; the model answers
    // none per paint (each answer left a style pixmap behind at every repaint).
    QVERIFY(!m->headerData(3, Qt::Horizontal, Qt::ForegroundRole).isValid());
    QVERIFY(!m->headerData(5, Qt::Vertical, Qt::ForegroundRole).isValid());
    QCOMPARE(grid.horizontalHeader()->palette().color(QPalette::ButtonText), QColor(0, 0, 155));
    QCOMPARE(grid.verticalHeader()->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    // Even rows (2, 4, ... 202) have their own background, empty or not.
    QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(250, 250, 240));
    QCOMPARE(m->index(201, 9).data(Qt::BackgroundRole).value<QColor>(), QColor(250, 250, 240));
    QVERIFY(!m->index(0, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(!m->index(202, 4).data(Qt::BackgroundRole).isValid());
    QCOMPARE(m->index(1, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // Widths from twips (15 per pixel), heading row 500 twips high.
    QCOMPARE(grid.columnWidth(kColBandwidth), 100);
    QCOMPARE(grid.columnWidth(kColScan), 53);
    QCOMPARE(grid.verticalHeader()->width(), 40);
    QCOMPARE(grid.horizontalHeader()->height(), 33);
}

void ChannelGridTest::damagedFrequencyIsReportedOnceAtDrawing() {
    Env e;
    // "04X500000" is not numeric. Painting leaves the cell blank with no message, and only the
    // explicit ShowListByData reports it, exactly once.
    e.add(1, "435").RxFreq = "04X500000";
    ChannelGrid grid(e.data, e.io);
    QCOMPARE(Cell(grid, 1, kColRxFreq), QString());
    QVERIFY(e.prompter.shown.empty());  // painting is silent
    grid.ShowListByData();
    QCOMPARE(e.prompter.texts(), std::vector<std::string>{"Not IsNumeric"});
}

void ChannelGridTest::copyAndPaste() {
    Env e;
    FreData& a = e.add(1, "435.5");
    a.Name = "ONE";
    a.TxPower = 2;
    e.add(7, "145");
    ChannelGrid grid(e.data, e.io);
    QSignalSpy changed(&grid, &ChannelGrid::channelsChanged);
    // Copying fills the grid's clipboard but changes no channel, so channelsChanged must not fire.
    Key(grid, 1, Qt::Key_C);
    QVERIFY(grid.ClipboardFilled());
    QCOMPARE(changed.count(), 0);
    Key(grid, 7, Qt::Key_V);
    FreData expected = *e.find(1);
    expected.ChannelNo = 7;
    // The pasted record is the copied one in every field except its channel number.
    QVERIFY(*e.find(7) == expected);
    QCOMPARE(Cell(grid, 7, kColName), QString("ONE"));
    // Pasted onto an empty slot: appended.
    Key(grid, 9, Qt::Key_V);
    QVERIFY(e.find(9));
    QCOMPARE(e.data.channels.UFreDataCount, 3);
    // Each paste that changes data signals once: the overwrite of 7 and the append on 9 give 2.
    QCOMPARE(changed.count(), 2);
    // Lower-case keys and a held Shift: only exactly Ctrl acts.
    Key(grid, 12, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!e.find(12));
}

void ChannelGridTest::pasteOfEmptyClipboardDeletes() {
    Env e;
    e.add(1, "435");
    e.add(7, "435");
    ChannelGrid grid(e.data, e.io);
    // Copying an empty row fills the clipboard with "no channel", so the next paste deletes its
    // target.
    Key(grid, 3, Qt::Key_C);  // empty row
    Key(grid, 7, Qt::Key_V);
    QVERIFY(!e.find(7));
    QVERIFY(RowEmpty(grid, 7));
    QVERIFY(e.find(1));
}

void ChannelGridTest::pasteBeforeAnyCopyDoesNothing() {
    // The system clipboard is shared within the process, so anything an earlier case copied is
    // cleared first.
    QGuiApplication::clipboard()->clear();  // nor anything copied by an earlier case
    Env e;
    e.add(7, "435");
    // The record's clipboard field is set, but this grid never copied. Pasting must go by the
    // grid's own flag and leave the list equal to before.
    e.data.channels.ChannelClipboard = e.data.channels.UFreData[0];  // left over, not copied in this grid
    const ChannelList before = e.data.channels;
    ChannelGrid grid(e.data, e.io);
    QSignalSpy changed(&grid, &ChannelGrid::channelsChanged);
    Key(grid, 7, Qt::Key_V);
    Key(grid, 8, Qt::Key_V);
    QVERIFY(e.data.channels == before);
    QCOMPARE(changed.count(), 0);
    // New data clears the flag again.
    Key(grid, 7, Qt::Key_C);
    // After ClearClipboardFlag, the grid counts as never having copied, so the paste on 8 adds
    // nothing.
    grid.ClearClipboardFlag();
    Key(grid, 8, Qt::Key_V);
    QVERIFY(!e.find(8));
}

void ChannelGridTest::cutAndPasteOnVfoRows() {
    Env e;
    e.add(5, "435");
    e.add(203, "146");
    ChannelGrid grid(e.data, e.io);
    Key(grid, 5, Qt::Key_X);
    QVERIFY(!e.find(5));
    QVERIFY(RowEmpty(grid, 5));
    // Cut removed channel 5, and pasting it onto the VFO1 row creates channel 201 with the same
    // frequency.
    Key(grid, 201, Qt::Key_V);
    QVERIFY(e.find(201));
    QCOMPARE(Cell(grid, 201, kColRxFreq), QString("435.00000"));
    Key(grid, 203, Qt::Key_C);
    Key(grid, 202, Qt::Key_V);
    QCOMPARE(Cell(grid, 202, kColRxFreq), QString("146.00000"));
    // Cut of an empty row empties the clipboard: the next paste deletes.
    Key(grid, 100, Qt::Key_X);
    Key(grid, 202, Qt::Key_V);
    QVERIFY(!e.find(202));
}

void ChannelGridTest::otherBandSetsLockClipboardKeys() {
    for (int band : {1, 2}) {
        Env e;
        // Both band sets 1 and 2 lock the keys: copy leaves the clipboard unfilled, and paste and
        // cut leave the list equal to before.
        SelectBandSet(e.data.identity, band);
        e.add(5, "435");
        e.add(7, "435");
        const ChannelList before = e.data.channels;
        ChannelGrid grid(e.data, e.io);
        Key(grid, 5, Qt::Key_C);
        QVERIFY(!grid.ClipboardFilled());
        Key(grid, 6, Qt::Key_V);
        Key(grid, 7, Qt::Key_X);
        QVERIFY(e.data.channels == before);
    }
}

void ChannelGridTest::whatOpensTheEditor() {
    Env e;
    e.add(5, "435");
    ChannelGrid grid(e.data, e.io);
    grid.resize(900, 400);
    QList<int> opened;
    // The opener only records the channel number it was asked for. Returning false means nothing
    // was accepted.
    grid.SetEditorOpener([&opened](int n) {
        opened << n;
        return false;
    });
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    auto centre = [](const QRect& r) { return r.center(); };
    // Heading row, label column and the corner open nothing.
    DoubleClick(grid.horizontalHeader()->viewport(),
                QPoint(grid.horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    DoubleClick(grid.verticalHeader()->viewport(),
                QPoint(5, grid.verticalHeader()->sectionViewportPosition(4) + 3));
    // The corner button is used only if the grid has one.
    if (auto* corner = grid.findChild<QAbstractButton*>()) DoubleClick(corner);
    QVERIFY(opened.isEmpty());
    // 0 means no row has been remembered yet.
    QCOMPARE(grid.RememberedRow(), 0);
    // A channel cell does, empty or not, and so do Enter and the menu command.
    const QModelIndex cell = grid.model()->index(4, kColName);
    DoubleClick(grid.viewport(), centre(grid.visualRect(cell)));
    QCOMPARE(opened, QList<int>{5});
    QCOMPARE(grid.RememberedRow(), 5);
    // The remembered column is one-based, hence kColName + 1.
    QCOMPARE(grid.RememberedColumn(), kColName + 1);
    grid.setCurrentIndex(grid.model()->index(8, kColRxFreq));
    QTest::keyClick(&grid, Qt::Key_Return);
    grid.setCurrentIndex(grid.model()->index(200, kColSignal));
    grid.OpenChannelEditor();
    // Row index 8 opens channel 9 via Return, and row index 200 opens 201 via the menu command.
    // The grid passes channel numbers, not row indexes.
    QCOMPARE(opened, (QList<int>{5, 9, 201}));
}

void ChannelGridTest::editorOkRedrawsRowAndSignals() {
    Env e;
    e.add(5, "435");
    ChannelGrid grid(e.data, e.io);
    QSignalSpy changed(&grid, &ChannelGrid::channelsChanged);
    QSignalSpy redrawn(grid.model(), &QAbstractItemModel::dataChanged);
    // The opener changes channel 5's name and accepts only for channel 5. Accepting must redraw
    // just that row, giving one dataChanged signal for row 4, and emit channelsChanged once.
    grid.SetEditorOpener([&e](int n) {
        e.data.channels.UFreData[0].Name = "NEW";
        return n == 5;
    });
    grid.setCurrentIndex(grid.model()->index(4, 0));
    grid.OpenChannelEditor();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(redrawn.count(), 1);
    QCOMPARE(redrawn.at(0).at(0).value<QModelIndex>().row(), 4);
    grid.setCurrentIndex(grid.model()->index(5, 0));
    // For channel 6 the opener returns false, so no further channelsChanged is emitted.
    grid.OpenChannelEditor();  // cancelled
    QCOMPARE(changed.count(), 1);
}

void ChannelGridTest::editorDeletesChannelAndEmptiesRow() {
    Env e;
    for (int n : {1, 5, 201, 202, 203}) e.add(n, "435");
    ChannelGrid grid(e.data, e.io);
    int fixCalls = 0;
    grid.SetEditorSetupSource([&fixCalls] {
        ChannelEditorSetup s;
        s.FixMemChannelRefs = [&fixCalls] { ++fixCalls; };
        return s;
    });
    QSignalSpy changed(&grid, &ChannelGrid::channelsChanged);
    bool seen = false;
    // The zero-delay timer runs inside the modal editor's own event loop. If the active modal
    // widget is not a FrmCHEdit, seen stays false and the test fails. Otherwise it clears field
    // Text1_0 and accepts, which deletes channel 5.
    QTimer::singleShot(0, [&seen] {
        auto* editor = qobject_cast<FrmCHEdit*>(QApplication::activeModalWidget());
        if (!editor) return;
        seen = editor->ChannelNo() == 5;
        editor->findChild<QLineEdit*>("Text1_0")->clear();
        editor->accept();
    });
    grid.setCurrentIndex(grid.model()->index(4, kColRxFreq));
    // Enter on the keypad opens the editor just as Return does.
    QTest::keyClick(&grid, Qt::Key_Enter);
    QVERIFY(seen);
    QVERIFY(!e.find(5));
    QVERIFY(RowEmpty(grid, 5));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(fixCalls, 1);
}

namespace {
// Counts the paints of a widget.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false only counts paints; it never swallows one.
        return false;
    }
};
}  // namespace

// A redraw after an edit draws the cells again, not the headers (every header
// paint leaves a style pixmap behind); the headings still follow the texts.
void ChannelGridTest::redrawPaintsTheHeadersOnlyWhenTheyChange() {
    Env e;
    e.add(1, "435.00000");
    ChannelGrid grid(e.data, e.io);
    grid.resize(800, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.ShowListByData();
    // What showing the grid left to paint is painted first.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    PaintCount top, side, cells;
    grid.horizontalHeader()->viewport()->installEventFilter(&top);
    grid.verticalHeader()->viewport()->installEventFilter(&side);
    grid.viewport()->installEventFilter(&cells);
    for (int edit = 0; edit < 5; ++edit) {
        // The name alternates between two values, so each ShowListByData sees a real change to
        // draw.
        e.data.channels.UFreData[0].Name = edit % 2 ? "ONE" : "TWO";
        grid.ShowListByData();
        QApplication::processEvents();
    }
    QVERIFY(cells.paints > 0);
    QCOMPARE(top.paints, 0);
    QCOMPARE(side.paints, 0);
    // Headers were not repainted, yet the heading must still equal what ChannelColumnHeading gives
    // for the current texts.
    QCOMPARE(grid.model()->headerData(kColRxFreq, Qt::Horizontal).toString(),
             QString::fromStdString(ChannelColumnHeading(kColRxFreq, e.texts)));
}

// QTEST_MAIN creates the QApplication that the widgets, the clipboard and the modal editor need.
QTEST_MAIN(ChannelGridTest)
#include "ChannelGridTest.moc"
