// SPDX-License-Identifier: GPL-3.0-or-later
// The 2-Tone dialog: what it shows of the record, the edits of the grid, the
// tone boxes and the own code, OK putting the scratch copy back with the
// channels corrected, Cancel dropping it.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>
#include <functional>

#include "ScriptedPrompter.h"
#include "base/TextUtil.h"
#include "radio/RadioData.h"
#include "ui/signalling/Frm2Tone.h"

using namespace zephil;

namespace {

// New-data 2-Tone entries, entry 5 and entry 22 in use, channel 1 on code 22.
RadioData SampleData() {
    // Builds the record every test starts from: default 2-Tone entries, side tone 2, timing index
    // 50, entries 5 and 22 given a first tone and a name, and channel 1 pointing at entry 22.
    RadioData data;
    SetDefaultTone2(data.signalling.Tone2);
    // Side tone 2 is neither off nor on; the dialog shows it unticked, and case 8 stores 1 once it
    // is ticked.
    data.signalling.Tone2.SideTone = 2;
    // Case 8 of editThenOkOrCancel expects OK to store index 10 for this value.
    data.signalling.Tone2.Combo3Index = 50;  // outside "0".."2000"
    // Sets only the first tone of an entry and its name, so the second tone of entries 5 and 22
    // stays empty.
    auto use = [&](int entry, double hz, const char* name) {
        Tone2Entry& e = data.signalling.Tone2.Entries[static_cast<std::size_t>(entry)];
        SetTone2EntryFirstTone(e, hz);
        e.Name = name;
    };
    use(5, 1000.0, "FIVE");
    use(22, 1500.0, "TWENTY2");
    FreData ch = NewChannelRecord(1, "435.0000");
    // Signal 2 with code 22 ties the channel to entry 22, so clearing that entry in case 3 must
    // reset the channel's code to 0.
    ch.OptSignal = 2;
    ch.TwoToneCode = 22;
    AddChannel(data.channels, ch);
    return data;
}

QComboBox* List(QWidget& d, const char* name) {
    return d.findChild<QComboBox*>(QLatin1String(name));
}

// Joins a high and a low byte into one number through Tone2Word, so stored tones and dividers
// compare as plain integers, such as 2880 for 288.0 Hz.
int Word(Byte hi, Byte lo) {
    return Tone2Word(hi, lo);
}

}  // namespace

class Frm2ToneTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheRecord() {
        RadioData data = SampleData();
        test::NumberTexts texts;
        Frm2Tone d(data, texts);
        QCOMPARE(d.windowTitle(), QStringLiteral("option 60051"));
        QTableWidget* grid = d.Grid();
        // One row per entry, 0 to 31; column 0 is the entry number, columns 1 and 2 the tones with
        // one decimal, column 3 the name.
        QCOMPARE(grid->rowCount(), 32);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("321.7"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("928.1"));
        QCOMPARE(grid->item(22, 1)->text(), QStringLiteral("1500.0"));
        // Entry 22 got only a first tone, so its second cell is empty; unused entry 1 shows no
        // tone at all.
        QCOMPARE(grid->item(22, 2)->text(), QString());
        QCOMPARE(grid->item(22, 3)->text(), QStringLiteral("TWENTY2"));
        QCOMPARE(grid->item(1, 1)->text(), QString());
        QCOMPARE(grid->item(31, 0)->text(), QStringLiteral("31"));
        // Values outside the lists show their fallbacks; side tone 2 shows off.
        QCOMPARE(List(d, "Combo1_0")->currentText(), QStringLiteral("0.5"));
        QCOMPARE(List(d, "Combo1_2")->currentText(), QStringLiteral("1.0"));
        QCOMPARE(List(d, "Combo1_3")->currentText(), QStringLiteral("1000"));
        QCOMPARE(List(d, "Combo1_4")->count(), 251);
        QCOMPARE(List(d, "Combo1_1")->count(), 96);
        QVERIFY(!d.findChild<QCheckBox*>("Check1")->isChecked());
        QCOMPARE(List(d, "Combo2_0")->currentText(), QStringLiteral("A-B"));
        // Tone boxes: the defaults for empty bytes; only A and B take input.
        const char* tones[] = {"321.7", "928.1", "626.5", "2043.8"};
        // ToneBox 0 to 3 are the letters A to D; with the default sequence A-B only boxes 0 and 1
        // are enabled.
        for (int l = 0; l < 4; ++l) {
            QCOMPARE(d.ToneBox(l)->text(), QString::fromLatin1(tones[l]));
            QCOMPARE(d.ToneBox(l)->isEnabled(), l < 2);
        }
        // A long sequence uses one letter, so Long C enables box 2 alone.
        List(d, "Combo2_0")->setCurrentText("Long C");
        for (int l = 0; l < 4; ++l) QCOMPARE(d.ToneBox(l)->isEnabled(), l == 2);
        // Fixed entries keep their tones; only used entries take a name.
        QVERIFY(!d.CellEditable(5, 1));
        QVERIFY(d.CellEditable(5, 3));
        QVERIFY(!d.CellEditable(6, 3));
        QVERIFY(d.CellEditable(25, 1));
        QVERIFY(!d.CellEditable(25, 2));
    }

    // Each row's int picks one branch of the switch in editThenOkOrCancel.
    void editThenOkOrCancel_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("sequence C-A") << 0;
        QTest::newRow("low tone typed into entry 25") << 1;
        QTest::newRow("entry 5: tone fixed, name free") << 2;
        QTest::newRow("cleared entry 22 moves its channel") << 3;
        QTest::newRow("tone boxes checked on OK") << 4;
        QTest::newRow("long tone") << 5;
        QTest::newRow("entry 0 keeps listed bytes though its dividers differ from the formula") << 6;
        QTest::newRow("cancel drops every edit") << 7;
        QTest::newRow("timing lists and side tone") << 8;
    }
    void editThenOkOrCancel() {
        QFETCH(int, kind);
        RadioData data = SampleData();
        const RadioData before = data;
        test::NumberTexts texts;
        Frm2Tone d(data, texts);
        // t refers to the caller's record, which the dialog changes only on accept; until then it
        // still holds SampleData.
        const Tone2Data& t = data.signalling.Tone2;
        switch (kind) {
            case 0:
                // C-A stores sequence code 6 and new tone and divider words for both positions of
                // the pair.
                List(d, "Combo2_0")->setCurrentText("C-A");
                d.accept();
                QCOMPARE(t.Sequence, Byte(6));
                QCOMPARE(t.Tone1Hi, Byte(0x18));
                QCOMPARE(t.Tone1Lo, Byte(0x79));
                QCOMPARE(t.Tone2Hi, Byte(0x0C));
                QCOMPARE(t.Tone2Lo, Byte(0x91));
                QCOMPARE(Word(t.Div1Hi, t.Div1Lo), 7661);
                QCOMPARE(Word(t.Div2Hi, t.Div2Lo), 14920);
                break;
            case 1:
                // 100 Hz lies below the floor and becomes 288.0 in the grid; OK stores it as 2880
                // tenths with divider 2083 and marks entry 25 used.
                d.CommitCell(25, 1, "100");
                QCOMPARE(d.Grid()->item(25, 1)->text(), QStringLiteral("288.0"));
                d.accept();
                QCOMPARE(t.Entries[25].Empty, 0);
                QCOMPARE(Word(t.Entries[25].Tone1Hi, t.Entries[25].Tone1Lo), 2880);
                QCOMPARE(Word(t.Entries[25].Div1Hi, t.Entries[25].Div1Lo), 2083);
                break;
            case 2:
                // Entry 5 is fixed, so both tone edits are dropped: its tone stays 10000, the
                // 1000.0 Hz from SampleData, its second divider stays 0, and only the name AB is
                // taken.
                d.CommitCell(5, 1, "2000");
                d.CommitCell(5, 2, "2000");
                d.CommitCell(5, 3, "AB");
                d.accept();
                QCOMPARE(Word(t.Entries[5].Tone1Hi, t.Entries[5].Tone1Lo), 10000);
                QCOMPARE(Word(t.Entries[5].Div2Hi, t.Entries[5].Div2Lo), 0);
                QCOMPARE(CutAtNul(t.Entries[5].Name.str()), std::string("AB"));
                break;
            case 3:
                // Clearing the first tone empties the row's name at once; OK then marks entry 22
                // empty and moves channel 1 off it to code 0.
                d.CommitCell(22, 1, "");
                QCOMPARE(d.Grid()->item(22, 3)->text(), QString());
                d.accept();
                QCOMPARE(t.Entries[22].Empty, 1);
                QCOMPARE(CutAtNul(t.Entries[22].Name.str()), std::string());
                QCOMPARE(data.channels.UFreData[0].TwoToneCode, 0);
                break;
            case 4:
                d.ToneBox(0)->setText("100");  // 280 on OK, 288 only when left
                // 5000 lies above the ceiling and is stored as 3106.0 Hz, 31060 tenths.
                d.ToneBox(1)->setText("5000");
                d.ToneBox(2)->setText("1.2.3");  // no number: 2000
                d.accept();
                QCOMPARE(Tone2LetterTenths(t, 0), 2800);
                QCOMPARE(Tone2LetterTenths(t, 1), 31060);
                QCOMPARE(Tone2LetterTenths(t, 2), 20000);
                // With sequence A-B the pair's tone words take the stored values of boxes A and B.
                QCOMPARE(Word(t.Tone1Hi, t.Tone1Lo), 2800);
                QCOMPARE(Word(t.Tone2Hi, t.Tone2Lo), 31060);
                break;
            case 5:
                // Long B stores sequence 13; the first tone takes B's 928.1 Hz as 9281, and the
                // second tone and its divider are zeroed.
                List(d, "Combo2_0")->setCurrentText("Long B");
                d.accept();
                QCOMPARE(t.Sequence, Byte(13));
                QCOMPARE(Word(t.Tone1Hi, t.Tone1Lo), 9281);
                QCOMPARE(Word(t.Tone2Hi, t.Tone2Lo), 0);
                QCOMPARE(Word(t.Div2Hi, t.Div2Lo), 0);
                break;
            case 6:
                // With nothing edited, OK must leave entry 0 byte for byte as loaded, its divider
                // 14920 included.
                d.accept();
                QCOMPARE(t.Entries[0], before.signalling.Tone2.Entries[0]);
                QCOMPARE(Word(t.Entries[0].Div1Hi, t.Entries[0].Div1Lo), 14920);
                break;
            case 7:
                // One edit in each area, the sequence, a timing list, a grid cell and a tone box,
                // then Cancel: the whole record must match the snapshot.
                List(d, "Combo2_0")->setCurrentText("D-C");
                List(d, "Combo1_0")->setCurrentIndex(7);
                d.CommitCell(22, 1, "");
                d.ToneBox(0)->setText("700");
                d.reject();
                QCOMPARE(data, before);
                break;
            case 8:
                // "1.2" is stored as 12; Combo2Value was never set and stores the 10 its list
                // shows; the out-of-list index 50 becomes 10; ticking side tone stores 1.
                List(d, "Combo1_0")->setCurrentText("1.2");
                d.findChild<QCheckBox*>("Check1")->setChecked(true);
                d.accept();
                QCOMPARE(t.Combo0Value, Byte(12));
                QCOMPARE(t.Combo2Value, Byte(10));  // the fallback shown is stored
                QCOMPARE(t.Combo3Index, Byte(10));
                QCOMPARE(t.SideTone, Byte(1));
                break;
        }
    }

    // Leaving a tone box keeps it within 288 to 3106: empty or low text rises to 288, high text
    // drops to 3106, in-range text stays, and text that is not a number is left as typed.
    void leavingAToneBoxLimitsIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << ""
                               << "288";
        QTest::newRow("low") << "100"
                             << "288";
        QTest::newRow("high") << "9999"
                              << "3106";
        QTest::newRow("inside") << "1000.5"
                                << "1000.5";
        QTest::newRow("no number stays") << "1..2"
                                         << "1..2";
    }
    void leavingAToneBoxLimitsIt() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        RadioData data = SampleData();
        test::NumberTexts texts;
        Frm2Tone d(data, texts);
        QLineEdit* box = d.ToneBox(0);
        box->setText(typed);
        // Emitting editingFinished runs the leave handler without moving focus.
        emit box->editingFinished();
        QCOMPARE(box->text(), shown);
    }

    void gridEditorsAndCursor() {
        RadioData data = SampleData();
        test::NumberTexts texts;
        Frm2Tone d(data, texts);
        // Shown so that current-cell moves and key presses run as they do on screen.
        d.show();
        QTableWidget* grid = d.Grid();
        // The name of an unused row sends the cursor to its first tone.
        grid->setCurrentCell(25, 3);
        QCOMPARE(grid->currentColumn(), 1);
        auto* editor = grid->findChild<QLineEdit*>("Text1");
        QVERIFY(editor);
        // The x is refused, leaving 1000, shown as 1000.0; Return commits and moves to the second
        // tone.
        QTest::keyClicks(editor, "1x000");  // letters are refused
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(grid->item(25, 1)->text(), QStringLiteral("1000.0"));
        QCOMPARE(grid->currentColumn(), 2);
        // The name editor takes seven characters, not "\".
        grid->setCurrentCell(25, 3);
        auto* name = grid->findChild<QLineEdit*>("Text3");
        QVERIFY(name);
        // The backslash is refused and input stops at seven characters, so "A\BCDEFGHI" leaves
        // ABCDEFG; Return moves to the next row's first tone.
        QTest::keyClicks(name, "A\\BCDEFGHI");
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(grid->item(25, 3)->text(), QStringLiteral("ABCDEFG"));
        QCOMPARE(grid->currentRow(), 26);
        QCOMPARE(grid->currentColumn(), 1);
        d.accept();
        // The whole string is compared: seven characters fill the name with no padding left.
        QCOMPARE(data.signalling.Tone2.Entries[25].Name.str(), std::string("ABCDEFG"));
    }

    // Return on a fixed tone (entries 0..19) moves on, empty or filled: a
    // filled one to its second tone, an empty one to the next row.
    void returnOnFixedTonesMovesOn() {
        RadioData data = SampleData();
        test::NumberTexts texts;
        Frm2Tone d(data, texts);
        d.show();
        QTableWidget* grid = d.Grid();
        const struct {
            int row, column, nextRow, nextColumn;
        } moves[] = {{0, 1, 0, 2}, {0, 2, 0, 3}, {1, 1, 2, 1}, {19, 1, 20, 1}};
        for (const auto& m : moves) {
            grid->setCurrentCell(m.row, m.column);
            QTest::keyClick(grid, Qt::Key_Return);
            QCOMPARE(grid->currentRow(), m.nextRow);
            QCOMPARE(grid->currentColumn(), m.nextColumn);
        }
        // Return went to the grid and did not close the dialog.
        QVERIFY(d.isVisible());
    }

    // Cells that take no input look read-only: the fixed tones of entries
    // 0..19 and the tones and name of an unused entry's later columns.
    void readOnlyCellsLookIt() {
        RadioData data = SampleData();
        test::NumberTexts texts;
        Frm2Tone d(data, texts);
        // Read-only cells are painted with the dialog's Window color; editable ones keep no brush.
        const QColor window = d.palette().color(QPalette::Window);
        const struct {
            int entry, column;
            bool readOnly;
        } cells[] = {{0, 1, true},   {19, 2, true},  {5, 3, false},
                     {22, 1, false}, {22, 2, false}, {25, 1, false}};
        for (const auto& c : cells) {
            QTableWidgetItem* item = d.Grid()->item(c.entry, c.column);
            QCOMPARE(bool(item->flags() & Qt::ItemIsEditable), !c.readOnly);
            // A cell counts as looking read-only only with both a set brush and that color.
            QCOMPARE(item->background().style() != Qt::NoBrush && item->background().color() == window,
                     c.readOnly);
        }
    }
};

QTEST_MAIN(Frm2ToneTest)
#include "Frm2ToneTest.moc"
