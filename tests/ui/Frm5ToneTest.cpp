// SPDX-License-Identifier: GPL-3.0-or-later
// The 5-Tone dialog: what it shows of the signalling record, the grid's commit
// rules, the identity and the codes that carry it, the info codes, the PTT ID
// boxes, and OK and Cancel on the scratch copy.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "FiveToneTestEnv.h"
#include "ui/signalling/Frm5Tone.h"

using namespace zephil;
using test::Digits;
using test::Get;
using test::Type;
using Env = test::FiveToneEnv;

namespace {

// Each helper finds a widget of the dialog by object name through test::Get.
QComboBox* List(QWidget& d, const char* name) {
    return Get<QComboBox>(d, QLatin1String(name));
}
QLineEdit* Box(QWidget& d, const char* name) {
    return Get<QLineEdit>(d, QLatin1String(name));
}
QTableView* Grid(QWidget& d) {
    return Get<QTableView>(d, "MSHFlexGrid1");
}
// Rows are counted from 1 here as the grid shows them, so row r is model row r - 1 and entry r -
// 1.
QModelIndex At(QWidget& d, int row, int col) {
    return Grid(d)->model()->index(row - 1, col);
}
QString Cell(QWidget& d, int row, int col) {
    return At(d, row, col).data().toString();
}
// The cell editor of that name, while a cell is edited.
bool Editing(QWidget& d, const char* editor) {
    return d.findChild<QWidget*>(QLatin1String(editor)) != nullptr;
}
}  // namespace

class Frm5ToneTest : public QObject {
    Q_OBJECT

private slots:
    void textsListsAndWindow() {
        Env env;
        Frm5Tone d(env.data, env.io);
        QCOMPARE(d.windowTitle(), QString("option 60052"));
        QVERIFY(d.windowFlags().testFlag(Qt::Tool));
        QCOMPARE(Get<QLabel>(d, "Label1_0")->text(), QString("option 60072"));
        QCOMPARE(Get<QLabel>(d, "Label1_1")->text(), QString("text 3004"));
        QCOMPARE(Get<QLabel>(d, "Label1_10")->text(), QString("option 60314"));
        QCOMPARE(Get<QCheckBox>(d, "Check1")->text(), QString("option 60312"));
        QCOMPARE(Get<QGroupBox>(d, "Frame3")->title(), QString("text 30051"));
        QCOMPARE(Get<QGroupBox>(d, "Frame1_1")->title(), QString("option 60303"));
        QCOMPARE(Get<QPushButton>(d, "Command3")->text(), QString("option 60062"));
        QCOMPARE(Get<QPushButton>(d, "CommandOK")->text(), QString("option 60024"));
        QVERIFY(Box(d, "Text7")->isHidden());
        // No cell has been entered yet, so none of the cell editors exists.
        for (const char* editor : {"Text3", "Combo2", "Combo3", "Text6"})
            QVERIFY2(!Editing(d, editor), editor);

        // Each list gives its item count, first text and last text; the counts follow the ranges:
        // 30 to 120 in ones gives 91, 10 to 2550 in tens 255, 0.0 to 25.0 in tenths 251, 0 to 2550
        // in tens 256, and an off item plus 5 to 75 gives 72.
        const struct {
            const char* list;
            int count;
            const char* first;
            const char* last;
        } cases[] = {
            {"Combo1_1", 14, "ZVEI1", "CCITT"},
            {"Combo1_2", 3, "option 60057", "option 60059"},
            {"Combo1_3", 91, "30", "120"},
            {"Combo1_4", 255, "10", "2550"},
            {"Combo1_5", 251, "0.0", "25.0"},
            {"Combo1_7", 72, "text 1755", "75"},
            {"Combo1_9", 256, "0", "2550"},
            {"Combo1_10", 5, "text 1755", "F"},
            {"Combo7_0", 7, "option 60098", "option 60099"},
            {"Combo6", 8, "1", "8"},
            {"Combo4_0", 14, "ZVEI1", "CCITT"},
            {"Combo5_1", 91, "30", "120"},
        };
        for (const auto& c : cases) {
            QComboBox* l = List(d, c.list);
            QCOMPARE(l->count(), c.count);
            QCOMPARE(l->itemText(0), QString(c.first));
            QCOMPARE(l->itemText(l->count() - 1), QString(c.last));
        }
        QTableView* grid = Grid(d);
        // 100 entries numbered from 0, so row 100 shows 99; column 5, the name, is hidden though
        // its cells still hold text.
        QCOMPARE(grid->model()->rowCount(), 100);
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QString("option 60079"));
        QVERIFY(grid->isColumnHidden(5));
        QCOMPARE(Cell(d, 100, 0), QString("99"));
    }

    void showsTheRecord() {
        Env env;
        Tone5Data& f = env.data.signalling.Tone5;
        // Standard 6 shows as CCIR1; the length 150 below has no list item, so the list shows 70
        // and OK stores 70.
        f.Standard = 6;
        f.ToneLength = 150;  // outside 30..120
        // TimingA 25 shows as 2.5 and TimingB 30 as 300; PauseCode 12 shows as C.
        f.TimingA = 25;
        f.TimingB = 30;
        f.TimingD = 3;  // no entry: off
        f.PauseCode = 12;
        // Count 4 with two digits given: the box shows four characters, 12EE; standard 9 shows as
        // EEA and the unlisted length 10 as 70.
        f.PTTIDBegin.Digits = "12";
        f.PTTIDBegin.Count = 4;
        f.PTTIDBegin.Standard = 9;
        f.PTTIDBegin.ToneLength = 10;
        // In a code an E repeats the digit before it, so a code typed 12234 is stored as 12E34,
        // and 1E1E1B12345 reads 11111B12345.
        env.Use(0, "E1E2345E4849");
        env.Use(1, "E612345", 8, 100, "PTT");
        env.Use(2, "1E1E1B12345");
        env.Use(3, "12E34", 14);  // a standard without a name
        Frm5Tone d(env.data, env.io);

        QCOMPARE(Box(d, "Text2")->text(), QString("12345"));
        QCOMPARE(List(d, "Combo1_1")->currentText(), QString("CCIR1"));
        QCOMPARE(List(d, "Combo1_3")->currentText(), QString("70"));
        QCOMPARE(List(d, "Combo1_5")->currentText(), QString("2.5"));
        QCOMPARE(List(d, "Combo1_4")->currentText(), QString("300"));
        QCOMPARE(List(d, "Combo1_7")->currentIndex(), 0);
        QCOMPARE(List(d, "Combo1_10")->currentText(), QString("C"));
        QVERIFY(List(d, "Combo1_9")->isEnabled());
        QCOMPARE(Box(d, "Text4_0")->text(), QString("12EE"));
        QCOMPARE(List(d, "Combo4_0")->currentText(), QString("EEA"));
        QCOMPARE(List(d, "Combo5_0")->currentText(), QString("70"));
        // The PTT ID end's standard (ZVEI1) is shown last while loading.
        QVERIFY(Get<QPlainTextEdit>(d, "Text1")->toPlainText().startsWith("ZVEI1\noption 60085(Hz)\n"));

        const struct {
            int row;
            QString kind, code, standard, length, name;
        } rows[] = {
            {1, "option 60073", "12345 option 60084HI", "ZVEI1", "70", ""},
            {2, "PTTID", "", "PCCIR", "100", "PTT"},
            {3, "ANI", "11111B", "ZVEI1", "70", ""},
            {4, "", "12E34", "", "70", ""},
            {5, "", "", "ZVEI1", "70", ""},
        };
        // Rows 1 and 2 show kinds from their codes, row 3 the special call ANI with only 11111B,
        // row 4 leaves the nameless standard 14 blank, and unused row 5 shows ZVEI1 and 70.
        for (const auto& r : rows) {
            QCOMPARE(Cell(d, r.row, 1), r.kind);
            QCOMPARE(Cell(d, r.row, 2), r.code);
            QCOMPARE(Cell(d, r.row, 3), r.standard);
            QCOMPARE(Cell(d, r.row, 4), r.length);
            QCOMPARE(Cell(d, r.row, 5), r.name);
        }

        // OK keeps what the user did not touch: the nameless standard, the
        // entries as they came.
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(f.List[3].Standard, 14);
        QCOMPARE(f.ToneLength, 70);
        QCOMPARE(f.TimingD, 0);
        QCOMPARE(Digits(f.List[0]), std::string("E1E2345E4849"));
    }

    void messageCallShownInChinese() {
        // Replaces only text 60084; the cell must carry those UTF-8 bytes unchanged between the
        // identity and the message HI.
        struct ChineseTexts : test::NumberTexts {
            std::string OptionText(int n) const override {
                return n == 60084 ? "\xe7\x9f\xad\xe4\xbf\xa1:" : NumberTexts::OptionText(n);
            }
        } texts;
        Env env;
        env.Use(0, "E1E2345E4849");
        // The dialog takes the prompter and the texts together as one io pair.
        Frm5Tone d(env.data, {env.prompter, texts});
        QCOMPARE(Cell(d, 1, 2), QString::fromUtf8("12345 \xe7\x9f\xad\xe4\xbf\xa1:HI"));
    }

    void gridCommitRules() {
        Env env;
        // Entry 4 held values before and is now empty, so its row must show the defaults, and the
        // entry must take them once a code is typed.
        env.Use(4, "999", 6, 100, "OLD");
        env.Entry(4).Empty = 1;  // used before, unused now
        // Eight digits but Count 5: a cell only passed through must rewrite neither.
        env.Use(6, "12345678", 3, 40);
        env.Entry(6).Count = 5;  // digits and Count disagree
        Frm5Tone d(env.data, env.io);

        // Standard cell of an unused row: nothing.
        d.EnterCell(2, 3);
        QVERIFY(!Editing(d, "Combo2"));
        QCOMPARE(d.CurTone5Row(), 0);

        // Typing a code into an unused row.
        d.EnterCell(2, 2);
        QLineEdit* text3 = Box(d, "Text3");
        QVERIFY(!text3->isHidden());
        // Typing 12234 and moving on stores 12E34 with Count 5, marks the entry used, and opens
        // the standard list in the next cell.
        Type(text3, "12234");
        d.EnterCell(2, 3);
        const Tone5Code& e1 = d.Scratch().Tone5.List[1];
        QCOMPARE(Digits(e1), std::string("12E34"));
        QCOMPARE(e1.Count, 5);
        QCOMPARE(e1.Empty, 0);
        QCOMPARE(Cell(d, 2, 2), QString("12E34"));
        QVERIFY(!List(d, "Combo2")->isHidden());

        // Picking a standard brings its tone length.
        List(d, "Combo2")->setCurrentText("CCIR1");
        QCOMPARE(Cell(d, 2, 4), QString("100"));
        d.EnterCell(2, 4);
        QCOMPARE(e1.Standard, 6);
        QCOMPARE(e1.ToneLength, 100);
        List(d, "Combo3")->setCurrentText("55");
        d.EnterCell(2, 5);
        // The backslash and the tilde are refused and the name is padded with spaces, so "base" is
        // followed by a space.
        Type(Box(d, "Text6"), "base\\~");
        d.CommitCell();
        QCOMPARE(e1.ToneLength, 55);
        QCOMPARE(e1.Name.str().substr(0, 4), std::string("base"));
        QCOMPARE(e1.Name.str().at(4), ' ');

        // An entry used before shows ZVEI1 / 70 and gets exactly that.
        QCOMPARE(Cell(d, 5, 3), QString("ZVEI1"));
        d.EnterCell(5, 2);
        // 77 becomes 7E, and the entry gets standard 0, length 70 and a seven-space name instead
        // of the old 6, 100 and OLD.
        Type(Box(d, "Text3"), "77");
        d.CommitCell();
        const Tone5Code& e4 = d.Scratch().Tone5.List[4];
        QCOMPARE(Digits(e4), std::string("7E"));
        QCOMPARE(e4.Standard, 0);
        QCOMPARE(e4.ToneLength, 70);
        QCOMPARE(e4.Name.str(), std::string(7, ' '));

        // Passing through a cell changes nothing.
        d.EnterCell(7, 2);
        d.EnterCell(7, 3);
        d.EnterCell(1, 0);
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(env.Entry(6).Count, 5);
        QCOMPARE(env.Entry(6).Digits.str().substr(0, 8), std::string("12345678"));
        QCOMPARE(env.Entry(1).Count, 5);
    }

    void enterKeysMoveThroughTheGrid() {
        Env env;
        Frm5Tone d(env.data, env.io);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.EnterCell(100, 2);
        QTest::keyClick(Box(d, "Text3"), Qt::Key_Return);  // empty: the next row, the first after the last
        QCOMPARE(d.CurTone5Row(), 1);
        QCOMPARE(d.CurTone5Col(), 2);
        // From the code cell Return moves to the standard, then the length, then the next row's
        // code cell; one digit gives Count 1.
        Type(Box(d, "Text3"), "5");
        QTest::keyClick(Box(d, "Text3"), Qt::Key_Return);
        QCOMPARE(d.CurTone5Col(), 3);
        QTest::keyClick(List(d, "Combo2"), Qt::Key_Return);
        QCOMPARE(d.CurTone5Col(), 4);
        QTest::keyClick(List(d, "Combo3"), Qt::Key_Return);
        QCOMPARE(d.CurTone5Row(), 2);
        QCOMPARE(d.CurTone5Col(), 2);
        QCOMPARE(d.Scratch().Tone5.List[0].Count, 1);
    }

    void resetSpecialCall() {
        Env env;
        env.Use(3, "1E1E1B12345");
        Frm5Tone d(env.data, env.io);
        d.EnterCell(4, 2);  // a special call is not typed over
        QVERIFY(!Editing(d, "Text3"));
        d.CellDoubleClicked(4, 2);  // Cancel
        QCOMPARE(Cell(d, 4, 1), QString("ANI"));
        // With Ok queued the question is asked again and the row is reset: kind blank, Count 0,
        // and the code editor opens on row 4.
        env.prompter.answers = {Answer::Ok};
        d.CellDoubleClicked(4, 2);
        QCOMPARE(env.prompter.texts().back(), std::string("Reset Special Call of this channel,OK or Not?"));
        QCOMPARE(Cell(d, 4, 1), QString());
        QCOMPARE(d.Scratch().Tone5.List[3].Count, 0);
        QVERIFY(!Box(d, "Text3")->isHidden());
        QCOMPARE(d.CurTone5Row(), 4);
    }

    void identityChangeRestampsItsCodes() {
        Env env;
        Tone5Data& f = env.data.signalling.Tone5;
        // Codes 0 and 1 end in the identity 56789, code 2 does not, and code 3 ends in SelfID; the
        // cases below show which codes are restamped.
        f.ID = "56789";
        env.Use(0, "1E1E1B56789");  // typed as 11111B56789
        env.Use(1, "E256789");
        env.Use(2, "12E34");
        env.Use(3, "12345BSelfID");
        f.PTTIDEnd.Digits = "12345556789";  // separator 5 after the called 5
        f.PTTIDEnd.Count = 11;
        Frm5Tone d(env.data, env.io);
        QLineEdit* id = Box(d, "Text2");

        // Four digits are refused with message 900C and restamp nothing.
        id->setText("1234");
        d.Text2_LostFocus();
        QCOMPARE(env.prompter.texts(), std::vector<std::string>{"msg 900C"});

        // Five digits restamp: the codes ending in the identity and code 3's SelfID take 67890,
        // code 2 keeps its digits, and the PTT ID end has only its trailing identity replaced, not
        // the separator 5 before it.
        id->setText("67890");
        d.Text2_LostFocus();
        const struct {
            int k;
            const char* digits;
        } cases[] = {{0, "1E1E1B67890"}, {1, "E267890"}, {2, "12E34"}, {3, "12345B67890"}};
        for (const auto& c : cases)
            QCOMPARE(Digits(d.Scratch().Tone5.List[std::size_t(c.k)]), std::string(c.digits));
        QCOMPARE(Box(d, "Text4_1")->text(), QString("12345567890"));
        // Row 1 shows the special call without its identity.
        QCOMPARE(Cell(d, 1, 2), QString("11111B"));

        d.accept();
        // On OK the identity is stored with a trailing space and IDLength 5.
        QCOMPARE(f.ID.str(), std::string("67890 "));
        QCOMPARE(f.IDLength, 5);
        QCOMPARE(Digits(f.PTTIDEnd), std::string("12345567890"));
    }

    void okNeedsAFiveDigitIdentity() {
        Env env;
        Frm5Tone d(env.data, env.io);
        Box(d, "Text2")->setText("1234");
        d.accept();
        // The dialog is not accepted, and the caller's identity keeps the 12345 the test data
        // start with.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(env.prompter.texts(), std::vector<std::string>{"msg 900C"});
        QCOMPARE(env.data.signalling.Tone5.ID.str().substr(0, 5), std::string("12345"));
    }

    void infoCodes() {
        Env env;
        Tone5Info& second = env.data.signalling.Tone5.Info[1];
        // Info code 2 holds function 2 with digits 4567 but Count 3, so its box shows 456.
        second.Function = 2;
        second.Digits = "4567";
        second.Count = 3;
        Frm5Tone d(env.data, env.io);
        QComboBox* number = List(d, "Combo6");
        QComboBox* function = List(d, "Combo7_0");
        QComboBox* response = List(d, "Combo7_1");

        // Each function index gives the response list's size, the response it selects, and whether
        // the list takes input.
        const struct {
            int function;
            int responses;
            int response;
            bool enabled;
        } cases[] = {{0, 3, 0, true},  {1, 2, 0, true},  {2, 3, 0, false},
                     {3, 3, 2, false}, {5, 3, 2, false}, {6, 3, 0, false}};
        for (const auto& c : cases) {
            function->setCurrentIndex(c.function);
            QCOMPARE(response->count(), c.responses);
            QCOMPARE(response->currentIndex(), c.response);
            QCOMPARE(response->isEnabled(), c.enabled);
        }

        // Choosing index 1 stores info code 1 and loads info code 2 into the box and the lists.
        number->setCurrentIndex(1);
        QCOMPARE(Get<QGroupBox>(d, "Frame3")->title(), QString("text 30052"));
        QCOMPARE(Box(d, "Text5")->text(), QString("456"));
        QCOMPARE(function->currentIndex(), 2);
        // Info code 1 was stored when leaving it: reset, response 0.
        QCOMPARE(d.Scratch().Tone5.Info[0].Function, 6);

        // Kill without wake cannot be confirmed.
        function->setCurrentIndex(3);
        Box(d, "Text5")->clear();
        // Lowercase is raised and the g refused, leaving 1A2.
        Type(Box(d, "Text5"), "1a2g");
        QCOMPARE(Box(d, "Text5")->text(), QString("1A2"));
        // With no other code on function 5, OK refuses with text 60300 and leaves the caller's
        // data untouched.
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(env.prompter.texts(), std::vector<std::string>{"option 60300"});
        QCOMPARE(env.data.signalling.Tone5.Info[1].Function, 2);

        // Once code 3 holds function 5, the same function 3 on code 2 passes, with response 2 and
        // digits 1A2 stored.
        number->setCurrentIndex(2);
        function->setCurrentIndex(5);
        Type(Box(d, "Text5"), "99");
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const Tone5Data& f = env.data.signalling.Tone5;
        QCOMPARE(f.Info[1].Function, 3);
        QCOMPARE(f.Info[1].Response, 2);
        QCOMPARE(f.Info[1].Digits.str().substr(0, f.Info[1].Count), std::string("1A2"));
        QCOMPARE(f.Info[2].Function, 5);
    }

    void pttIdBoxesAndStandards() {
        Env env;
        Frm5Tone d(env.data, env.io);
        QLineEdit* begin = Box(d, "Text4_0");
        // Leaving the box turns 12234 into 12E34.
        Type(begin, "12234");
        d.Text4_LostFocus(0);
        QCOMPARE(begin->text(), QString("12E34"));
        // EEA brings tone length 40, and the tone panel lists its tones, such as A 1055 and F
        // 2247.
        List(d, "Combo4_0")->setCurrentText("EEA");
        QCOMPARE(List(d, "Combo5_0")->currentText(), QString("40"));
        const QString table = Get<QPlainTextEdit>(d, "Text1")->toPlainText();
        QVERIFY(table.contains("\nA 1055\n") && table.contains("\nF 2247\n"));
        // CCIR1 as the main standard brings length 100.
        List(d, "Combo1_1")->setCurrentText("CCIR1");
        QCOMPARE(List(d, "Combo1_3")->currentText(), QString("100"));
        // The first Combo1_10 item disables Combo1_9.
        List(d, "Combo1_10")->setCurrentIndex(0);
        QVERIFY(!List(d, "Combo1_9")->isEnabled());
        d.accept();
        const Tone5Data& f = env.data.signalling.Tone5;
        QCOMPARE(Digits(f.PTTIDBegin), std::string("12E34"));
        QCOMPARE(f.PTTIDBegin.Standard, 9);
        QCOMPARE(f.PTTIDBegin.ToneLength, 40);
        QCOMPARE(f.Standard, 6);
        QCOMPARE(f.ToneLength, 100);
    }

    void cancelDropsTheScratchCopy() {
        Env env;
        // Set in the 2-Tone part, so the compare shows that Frm5Tone leaves other signalling
        // alone.
        env.data.signalling.Tone2.Sequence = 1;
        const SignalRecord before = env.data.signalling;
        {
            Frm5Tone d(env.data, env.io);
            Box(d, "Text2")->setText("67890");
            d.Text2_LostFocus();
            d.EnterCell(1, 2);
            Type(Box(d, "Text3"), "123");
            d.CommitCell();
            List(d, "Combo1_2")->setCurrentIndex(2);
            d.reject();
        }
        QVERIFY(env.data.signalling == before);

        // OK puts the copy back and points a 5-Tone channel at a used entry.
        FreData channel = NewChannelRecord(1, "435.00000");
        // Signal 3 with code 50 points the channel at an unused entry; after OK it points at entry
        // 9, the entry this dialog filled.
        channel.OptSignal = 3;
        channel.FiveToneID = 50;
        AddChannel(env.data.channels, channel);
        Frm5Tone d(env.data, env.io);
        d.EnterCell(10, 2);
        Type(Box(d, "Text3"), "123");
        d.accept();
        QCOMPARE(env.data.signalling.Tone5.List[9].Empty, 0);
        QCOMPARE(env.data.signalling.Tone2.Sequence, 1);
        QCOMPARE(env.data.channels.UFreData[0].FiveToneID, 9);
    }

    // Enter in the code editor commits and leaves the grid's current row on
    // the entry edited, so that "Special Call" works on that entry.
    void enterInTheCodeEditorKeepsTheRow() {
        Env env;
        Frm5Tone d(env.data, env.io);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTableView* grid = Grid(d);
        // Setting the current index opens the code editor as a click does.
        grid->setCurrentIndex(At(d, 3, 2));  // entry 2, as a click opens it
        QLineEdit* code = Box(d, "Text3");
        QVERIFY(code->isVisible());
        Type(code, "123");
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(Digits(d.Scratch().Tone5.List[2]), std::string("123"));
        // CurrentGridRow counts from 1 and the view from 0, so both name entry 2.
        QCOMPARE(d.CurrentGridRow(), 3);
        QCOMPARE(grid->currentIndex().row(), 2);
        QVERIFY(d.isVisible());
    }

    // The PTT ID box holds what the slot holds (up to 40 digits): a long code
    // is shown whole, goes back whole, and Backspace drops one digit of it.
    void longPttIdCodeShownWhole() {
        const std::string code40 = "1234567890123456789012345678901234567890";
        const struct {
            std::size_t count;
            bool backspace;
        } cases[] = {{30, false}, {40, false}, {30, true}, {40, true}};
        // 30 and 40 digits, each with and without a Backspace at the end; the 40-digit case needs
        // the box to hold the slot's full length.
        for (const auto& c : cases) {
            Env env;
            Tone5Code& end = env.data.signalling.Tone5.PTTIDEnd;
            const std::string code = code40.substr(0, c.count);
            end.Digits = code;
            end.Count = static_cast<std::uint8_t>(c.count);
            Frm5Tone d(env.data, env.io);
            QLineEdit* box = Box(d, "Text4_1");
            QCOMPARE(box->text(), QString::fromStdString(code));
            if (c.backspace) {
                box->setFocus();
                // end(false) puts the cursor after the last digit without selecting, so Backspace
                // drops exactly that digit.
                box->end(false);
                QTest::keyClick(box, Qt::Key_Backspace);
            }
            d.accept();
            QCOMPARE(d.result(), int(QDialog::Accepted));
            const std::string kept = c.backspace ? code.substr(0, c.count - 1) : code;
            QCOMPARE(Digits(env.data.signalling.Tone5.PTTIDEnd), kept);
        }
        // Typing stops at the slot's 40 digits.
        Env env;
        Frm5Tone d(env.data, env.io);
        // Forty-two digits typed, forty kept.
        Type(Box(d, "Text4_0"), QString::fromStdString(code40 + "12"));
        QCOMPARE(Box(d, "Text4_0")->text(), QString::fromStdString(code40));
    }

    // The timing lists store the entry they show: a value no entry stands
    // for does not survive OK. Pause Time offers every value 5..75.
    void timingListsStoreWhatTheyShow() {
        using F = Tone5Data;
        const struct {
            const char* what;
            const char* list;
            std::function<void(F&)> set;
            QString shown;
            std::function<int(const F&)> value;
            int stored;
        } cases[] = {
            {"TimingA", "Combo1_5", [](F& f) { f.TimingA = 251; }, "0.0",
             [](const F& f) { return f.TimingA; }, 0},
            {"TimingB", "Combo1_4", [](F& f) { f.TimingB = 0; }, "10", [](const F& f) { return f.TimingB; },
             1},
            {"TimingC", "Combo1_6", [](F& f) { f.TimingC = 0; }, "10", [](const F& f) { return f.TimingC; },
             1},
            {"TimingD 76", "Combo1_7", [](F& f) { f.TimingD = 76; }, "text 1755",
             [](const F& f) { return f.TimingD; }, 0},
            {"TimingD 33", "Combo1_7", [](F& f) { f.TimingD = 33; }, "33",
             [](const F& f) { return f.TimingD; }, 33},
            {"FirstDigitDelay", "Combo1_8", [](F& f) { f.FirstDigitDelay = 300; }, "10",
             [](const F& f) { return f.FirstDigitDelay; }, 1},
            {"PauseTime", "Combo1_9", [](F& f) { f.PauseTime = 300; }, "0",
             [](const F& f) { return f.PauseTime; }, 0},
            {"PauseCode", "Combo1_10", [](F& f) { f.PauseCode = 14; }, "text 1755",
             [](const F& f) { return f.PauseCode; }, 0},
        };
        for (const auto& c : cases) {
            Env env;
            c.set(env.data.signalling.Tone5);
            Frm5Tone d(env.data, env.io);
            QVERIFY2(List(d, c.list)->currentText() == c.shown, c.what);
            d.accept();
            QVERIFY2(c.value(env.data.signalling.Tone5) == c.stored, c.what);
        }
        Env env;
        Frm5Tone d(env.data, env.io);
        QComboBox* pause = List(d, "Combo1_7");
        // 72 items: off first, then every value from 5 to 75.
        QCOMPARE(pause->count(), 72);
        QCOMPARE(pause->itemText(1), QString("5"));
        QCOMPARE(pause->itemText(2), QString("6"));
        QCOMPARE(pause->itemText(71), QString("75"));
    }

    // Leaving the identity box with fewer than 5 digits by a click into the
    // grid: the message, and the focus stays in the box (no cell editor
    // opens). The tone panel shows the table of the standard shown last
    // (PTT ID end).
    void newDataIdentityAndTonePanel() {
        Env env("");
        // Three different standards: the panel shows the one loaded last, the PTT ID end's.
        env.data.signalling.Tone5.Standard = 6;  // CCIR1
        env.data.signalling.Tone5.PTTIDBegin.Standard = 3;
        env.data.signalling.Tone5.PTTIDEnd.Standard = 9;  // EEA
        Frm5Tone d(env.data, env.io);
        QVERIFY(Get<QPlainTextEdit>(d, "Text1")->toPlainText().startsWith("EEA\n"));
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QLineEdit* id = Box(d, "Text2");
        id->setFocus();
        QTRY_VERIFY(id->hasFocus());
        Type(id, "12");
        QTableView* grid = Grid(d);
        // The click lands on row 4's code cell.
        const QRect cell = grid->visualRect(At(d, 4, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // With two digits the click gives the message, opens no editor and selects no row.
        QCOMPARE(env.prompter.texts(), std::vector<std::string>{"msg 900C"});
        QVERIFY(!Editing(d, "Text3"));
        QTRY_VERIFY(id->hasFocus());
        QCOMPARE(d.CurTone5Row(), 0);
        // With five digits the cell opens.
        Type(id, "345");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(Box(d, "Text3")->isVisible());
        QCOMPARE(d.CurTone5Row(), 4);
    }

    // A cell takes input exactly where an editor opens, and one that takes
    // none looks it (no white cell that swallows typing).
    void cellsWithoutInputLookReadOnly() {
        Env env;
        env.Use(0, "12E34");
        env.Use(1, "1E1E1B12345");  // a special call
        Frm5Tone d(env.data, env.io);
        const struct {
            int row, col;
            bool input;
        } cases[] = {
            {1, 0, false}, {1, 1, false}, {1, 2, true}, {1, 3, true},  {1, 4, true},
            {2, 2, false}, {2, 3, true},  {3, 2, true}, {3, 3, false}, {3, 4, false},
        };
        for (const auto& c : cases) {
            const QModelIndex at = At(d, c.row, c.col);
            const QString what = QStringLiteral("row %1 column %2").arg(c.row).arg(c.col);
            QVERIFY2(at.flags().testFlag(Qt::ItemIsEditable) == c.input, qPrintable(what));
            // A background is set exactly on the cells without input.
            QVERIFY2(at.data(Qt::BackgroundRole).isValid() == !c.input, qPrintable(what));
            // Entering the cell must open one of the three editors exactly where input is taken.
            d.EnterCell(c.row, c.col);
            QVERIFY2((d.findChild<QLineEdit*>("Text3") || d.findChild<QComboBox*>("Combo2") ||
                      d.findChild<QComboBox*>("Combo3")) == c.input,
                     qPrintable(what));
        }
    }
};

// QTEST_MAIN builds the application and runs the slots; the moc include serves the Q_OBJECT class
// declared in this file.
QTEST_MAIN(Frm5ToneTest)
#include "Frm5ToneTest.moc"
