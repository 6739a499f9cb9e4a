// SPDX-License-Identifier: GPL-3.0-or-later
// The key filters of the text boxes: alphabets, upper-casing, moving on,
// refused clipboard keys and characters above 127, Enter moving on.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/common/KeyFilters.h"

using namespace zephil;

namespace {

// Builds a key press with key code 0 that carries only the text, so the filter sees a bare
// character that no keyboard key produces, such as é or DEL. No release follows, so the filter has
// to accept or refuse on the press alone.
void SendText(QWidget* w, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, 0, mods, text);
    QApplication::sendEvent(w, &press);
}

// A small dialog: three boxes, a list, a check box and a default button.
struct Form {
    // The dialog is declared before the widget pointers, so it already exists when each one is
    // created with it as parent. It owns all six widgets and deletes them when the Form goes.
    QDialog dialog;
    QLineEdit* a = new QLineEdit(&dialog);
    QLineEdit* b = new QLineEdit(&dialog);
    QLineEdit* c = new QLineEdit(&dialog);
    QComboBox* list = new QComboBox(&dialog);
    QCheckBox* check = new QCheckBox(&dialog);
    QPushButton* ok = new QPushButton("OK", &dialog);
    // Widgets are created in the order a, b, c, list, check, ok, and laid out in that same order.
    // The focus tests below expect focus to move through the widgets in this order.
    Form() {
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* w : std::initializer_list<QWidget*>{a, b, c, list, check, ok}) layout->addWidget(w);
        list->addItems({"x", "y"});
        // With a default button, a plain Enter would normally click OK and close the dialog.
        // enterMovesToTheNextField relies on this to show that the Enter filter stops that.
        ok->setDefault(true);
    }
    // Focus checks only hold in an active window, so callers QVERIFY this result before they set
    // or test focus.
    bool show() {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }
};

}  // namespace

class KeyFiltersTest : public QObject {
    Q_OBJECT
private slots:
    void alphabets_data();
    void alphabets();
    void refusesCharactersAbove127();
    void nameBoxUpperCasesAndMovesOn();
    void oneCharacterBoxTakesTheNewCharacter();
    void maxLengthHolds();
    void clipboardKeysAreIgnored();
    void boxLosesContextMenuAndInputMethods();
    void enterMovesToTheNextField();
};

// Each row gives an index into the alphabet table in alphabets(), the keys typed and the text that
// survives. For example, hex turns "0aFg9" into "0AF9": g is refused and the lower-case a is
// upper-cased.
void KeyFiltersTest::alphabets_data() {
    QTest::addColumn<int>("alphabet");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // 0 digits and point, 1 digits, 2 hex, 3 DTMF, 4 ASCII, 5 name (no moving on)
    QTest::newRow("digits and point") << 0 << "4a3.5-e"
                                      << "43.5";
    // The point is refused here, unlike in row 0, and so is x, which leaves "123".
    QTest::newRow("digits") << 1 << "1.2x3"
                            << "123";
    QTest::newRow("hex") << 2 << "0aFg9"
                         << "0AF9";
    // DTMF keeps digits, * and #, and A to D upper-cased; e and z fall outside and are dropped.
    QTest::newRow("dtmf") << 3 << "12ab*#ez"
                          << "12AB*#";
    // ASCII passes space and tilde unchanged and keeps lower case as typed.
    QTest::newRow("ascii") << 4 << "a B~"
                           << "a B~";
    // The name alphabet keeps the dash but refuses underscore and space, and it upper-cases
    // letters: "ab-_ 9" becomes "AB-9".
    QTest::newRow("name") << 5 << "ab-_ 9"
                          << "AB-9";
}

void KeyFiltersTest::alphabets() {
    QFETCH(int, alphabet);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // The order of this array must match the index column in alphabets_data. A row's index picks
    // the wrong alphabet if either one is reordered.
    const KeyAlphabet alphabets[] = {DigitsAndPointAlphabet(), DigitsAlphabet(), HexAlphabet(),
                                     DtmfAlphabet(),           AsciiAlphabet(),  NameAlphabet(0, false)};
    QLineEdit box;
    InstallKeyFilter(&box, alphabets[alphabet]);
    // keyClicks sends a press and a release for each character, with the key code Qt derives from
    // that character.
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.text(), expected);
}

void KeyFiltersTest::refusesCharactersAbove127() {
    QLineEdit ascii;
    InstallKeyFilter(&ascii, AsciiAlphabet());
    SendText(&ascii, "a");
    // Both characters lie above 127, so neither enters.
    SendText(&ascii, QString::fromUtf8("é"));
    SendText(&ascii, QString::fromUtf8("中"));
    // DEL is refused as well, even though it is 127 and not above it, so only "a" is left.
    SendText(&ascii, QString(QChar(0x7F)));
    QCOMPARE(ascii.text(), QString("a"));
    QLineEdit name;
    InstallKeyFilter(&name, NameAlphabet(6, false));
    // ä is a letter in Unicode, but the name alphabet still refuses it.
    SendText(&name, QString::fromUtf8("ä"));
    QCOMPARE(name.text(), QString());
}

void KeyFiltersTest::nameBoxUpperCasesAndMovesOn() {
    Form f;
    // Only a and b get the filter. c is the plain box that focus should land in after b.
    InstallKeyFilter(f.a, NameAlphabet());
    InstallKeyFilter(f.b, NameAlphabet());
    QVERIFY(f.show());
    f.a->setFocus();
    // Each accepted character in a default name box moves focus on, so one key both fills a and
    // passes focus to b.
    QTest::keyClick(f.a, Qt::Key_A, Qt::NoModifier);
    QCOMPARE(f.a->text(), QString("A"));
    QCOMPARE(f.dialog.focusWidget(), f.b);
    // A refused character neither enters nor moves on.
    QTest::keyClicks(f.b, "_");
    QCOMPARE(f.b->text(), QString());
    QCOMPARE(f.dialog.focusWidget(), f.b);
    // The accepted z is upper-cased, and then focus leaves b for c.
    QTest::keyClicks(f.b, "z");
    QCOMPARE(f.b->text(), QString("Z"));
    QCOMPARE(f.dialog.focusWidget(), f.c);
}

void KeyFiltersTest::oneCharacterBoxTakesTheNewCharacter() {
    QLineEdit box;
    InstallKeyFilter(&box, NameAlphabet(1, false));
    // The box is already full at one character and the cursor sits after it. The expected "7"
    // means the new key replaces the old character: it is not refused by maxLength, and no "Q7"
    // appears.
    box.setText("Q");
    box.setCursorPosition(1);
    QTest::keyClicks(&box, "7");
    QCOMPARE(box.text(), QString("7"));
}

void KeyFiltersTest::maxLengthHolds() {
    QLineEdit box;
    // The alphabet itself sets the box's maxLength to 9; the test never calls setMaxLength.
    InstallKeyFilter(&box, DigitsAndPointAlphabet(9));
    QCOMPARE(box.maxLength(), 9);
    // Thirteen characters are typed, and maxLength keeps the first nine, "435.01250".
    QTest::keyClicks(&box, "435.012501234");
    QCOMPARE(box.text(), QString("435.01250"));
}

void KeyFiltersTest::clipboardKeysAreIgnored() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("999");
    // Without a filter the same keys reach the clipboard.
    QLineEdit plain;
    // The unfiltered box shows that Ctrl+V pastes on this platform, so an unchanged filtered box
    // below is the filter's doing.
    QTest::keyClick(&plain, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(plain.text(), QString("999"));
    QLineEdit box;
    InstallKeyFilter(&box, DigitsAlphabet());
    box.setText("123");
    // With all text selected, a paste would replace "123" and a cut would remove it, so the
    // unchanged text proves that both keys were refused.
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(box.text(), QString("123"));
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C was refused, so the clipboard still holds "999" and not "123".
    QCOMPARE(clipboard->text(), QString("999"));
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(box.text(), QString("123"));
    QCOMPARE(clipboard->text(), QString("999"));
    // Editing keys still work.
    box.setCursorPosition(3);
    // Backspace at the end of "123" removes the last digit.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QString("12"));
}

void KeyFiltersTest::boxLosesContextMenuAndInputMethods() {
    QLineEdit box;
    InstallKeyFilter(&box, DigitsAlphabet());
    // A context menu offers Paste, drops bring in dragged text, and input methods deliver composed
    // text as their own events. All three put text into a QLineEdit without key presses, so the
    // key filter alone would not see it.
    QCOMPARE(box.contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(!box.acceptDrops());
    QVERIFY(!box.testAttribute(Qt::WA_InputMethodEnabled));
}

void KeyFiltersTest::enterMovesToTheNextField() {
    Form f;
    InstallKeyFilter(f.a, DigitsAlphabet());
    // The filter is installed once on the dialog, so it also covers the combo box and the check
    // box, which have no key filter of their own.
    InstallEnterMovesOn(&f.dialog);
    QSignalSpy clicked(f.ok, &QPushButton::clicked);
    QVERIFY(f.show());
    f.a->setFocus();
    QTest::keyClick(f.a, Qt::Key_Return);
    QCOMPARE(f.dialog.focusWidget(), f.b);
    f.c->setFocus();
    // Keypad Enter is handled like Return.
    QTest::keyClick(f.c, Qt::Key_Enter);
    QCOMPARE(f.dialog.focusWidget(), f.list);
    QTest::keyClick(f.list, Qt::Key_Return);
    QCOMPARE(f.dialog.focusWidget(), f.check);
    QTest::keyClick(f.check, Qt::Key_Return);
    QCOMPARE(f.dialog.focusWidget(), f.ok);
    // No click on the default button and a dialog still showing mean Enter only moved focus and
    // neither clicked OK nor accepted the dialog.
    QCOMPARE(clicked.count(), 0);
    QVERIFY(f.dialog.isVisible());
}

// QTEST_MAIN builds the QApplication that the widgets, the clipboard and the focus handling need.
QTEST_MAIN(KeyFiltersTest)
#include "KeyFiltersTest.moc"
