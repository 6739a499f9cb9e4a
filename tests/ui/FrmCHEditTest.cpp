// SPDX-License-Identifier: GPL-3.0-or-later
// The channel editor: loading and showing a record, the enabling and choice
// rules, shift and offset derived from typed frequencies, OK and its deletion
// rules, the key filters of its boxes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <map>

#include "ActiveWindow.h"
#include "ScriptedPrompter.h"
#include "image/Channel.h"
#include "image/ChannelCodes.h"
#include "radio/RadioData.h"
#include "ui/editors/FrmCHEdit.h"

using namespace zephil;
using zephil::test::ShowActive;

namespace {

struct Env {
    RadioData data;
    test::ScriptedPrompter prompter;
    test::NumberTexts texts;
    UserIo io{prompter, texts};
    int fixCalls = 0;
    // When false, setup() leaves 2Tone out of the signalling list, which a later test relies on.
    bool show2Tone = true;

    ChannelEditorSetup setup() {
        ChannelEditorSetup s;
        s.Show2Tone = show2Tone;
        // These are the codes and identities the 2Tone and 5Tone lists offer. A stored value not
        // among them is replaced on OK by the first entry.
        s.TwoToneCodesInUse = {0, 3, 5};
        s.FiveToneIdsInUse = {2, 7};
        s.FixMemChannelRefs = [this] { ++fixCalls; };
        return s;
    }
    // Adds channel n receiving on rx MHz and returns the stored record, so a test can change its
    // fields before opening the dialog.
    FreData& add(int n, const char* rx) {
        AddChannel(data.channels, NewChannelRecord(n, rx));
        return data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(data.channels, n))];
    }
    // Returns null when slot n holds no record, which is how the tests check deletion.
    const FreData* find(int n) const {
        const int at = FindChannelIndex(data.channels, n);
        return at < 0 ? nullptr : &data.channels.UFreData[static_cast<std::size_t>(at)];
    }
    // Counts only messages whose text is text 2001, the one the frequency tests expect for a
    // rejected entry. Other messages do not count.
    int warnings() const {
        int n = 0;
        for (const auto& s : prompter.shown) n += s.text == "text 2001";
        return n;
    }
};

template <class T>
T* Get(QWidget& dialog, const char* name) {
    // qFatal stops the run when a named control is missing, so a renamed control fails at once
    // rather than through a null pointer.
    T* w = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no control %s", name);
    return w;
}
QLineEdit* Box(QWidget& d, const char* name) {
    return Get<QLineEdit>(d, name);
}
QComboBox* List(QWidget& d, const char* name) {
    return Get<QComboBox>(d, name);
}
QCheckBox* Check(QWidget& d, const char* name) {
    return Get<QCheckBox>(d, name);
}

QStringList Items(const QComboBox* c) {
    QStringList items;
    // Collects the entry texts of a combo box in order, so whole lists can be compared.
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    return items;
}

// The field of the record that the test names.
template <class Record>
auto& FieldOf(Record& r, const QString& name) {
    // Maps each field name the data rows use to a pointer to that FreData member. The map is built
    // once, and at throws std::out_of_range for a name not in it.
    static const std::map<QString, std::int16_t FreData::*> fields{
        {"Bandwidth", &FreData::Bandwidth},   {"TxPower", &FreData::TxPower},
        {"OptSignal", &FreData::OptSignal},   {"SquelchMode", &FreData::SquelchMode},
        {"FiveToneID", &FreData::FiveToneID}, {"TwoToneCode", &FreData::TwoToneCode},
        {"RxCTCSS", &FreData::RxCTCSS},       {"RxDCS", &FreData::RxDCS},
        {"BusyLock", &FreData::BusyLock}};
    // Record may be const or not, so the same lookup reads a found record and writes a new one.
    return r.*fields.at(name);
}

}  // namespace

class FrmCHEditTest : public QObject {
    Q_OBJECT
private slots:
    void shiftFromTypedFrequencies_data();
    void shiftFromTypedFrequencies();
    void showsRecordAndOkKeepsItUnchanged();
    void captionNamesTheSlot();
    void emptySlotEnablesOnlyReceive();
    void enablingOfScanAndTalkAround();
    void nameTypingUpperCasesAndMovesOn();
    void clearingReceiveDeletesMemoryChannel();
    void deletingLastMemoryChannelIsRefused();
    void vfoCannotBeEmptied();
    void emptyNewSlotStoresNothing();
    void toneTypeChoice();
    void squelchListFollowsToneAndSignalling();
    void pttIdsAndReverseTalkAroundExcludeEachOther();
    void signallingListsAndCodes();
    void userCTCSSCorrected();
    void mistypedReceiveIsCorrectedNotDeleted();
    void emptyTransmitMeansSimplex();
    void outOfBandTransmitFallsBackToChannelTransmit();
    void transmitFollowsReceiveOrWhatTheChannelTransmitsOn_data();
    void transmitFollowsReceiveOrWhatTheChannelTransmitsOn();
    void leavingTransmitBoxDerivesShift();
    void keyFiltersOfBoxes();
    void cancelChangesNothing();
    void setupFromWorkingData();
    void valuesOutsideTheListsShowFirstEntryAndOkStoresIt_data();
    void valuesOutsideTheListsShowFirstEntryAndOkStoresIt();
    void shownDirectionIsStoredOnlyOnOk();
};

void FrmCHEditTest::shiftFromTypedFrequencies_data() {
    // Each row types a receive and a transmit frequency into a new slot. It gives the stored
    // direction, the nine transmit digits, the text the box shows afterwards and the number of
    // warnings.
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<int>("shiftDir");
    QTest::addColumn<QString>("txDigits");
    QTest::addColumn<QString>("txShown");
    QTest::addColumn<int>("warnings");
    // Transmit digits hold four whole and five decimal megahertz digits, so a 5 MHz offset is
    // 000500000 and 146 MHz is 014600000.
    QTest::newRow("plus 5") << "435.000"
                            << "440.000" << 1 << "000500000"
                            << "440.00000" << 0;
    // Whole numbers typed without a point are read as megahertz, and 440 down to 435 gives
    // direction 2 with a 5 MHz offset.
    QTest::newRow("minus 5") << "440"
                             << "435" << 2 << "000500000"
                             << "435.00000" << 0;
    // A transmit frequency in another band is stored whole, with direction 3, rather than as a
    // difference.
    QTest::newRow("other band") << "435.000"
                                << "146.000" << 3 << "014600000"
                                << "146.00000" << 0;
    QTest::newRow("equal") << "435.5"
                           << "435.5" << 0 << "000000000"
                           << "435.50000" << 0;
    // 450 is refused with one warning, and the stored result is plus 5 MHz, shown as 440.
    QTest::newRow("out of band") << "435"
                                 << "450" << 1 << "000500000"
                                 << "440.00000" << 1;
}

void FrmCHEditTest::shiftFromTypedFrequencies() {
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(int, shiftDir);
    QFETCH(QString, txDigits);
    QFETCH(QString, txShown);
    QFETCH(int, warnings);
    Env e;
    e.add(1, "145");
    FrmCHEdit dlg(e.data, 5, e.io, e.setup());
    // keyClicks types into the receive box as a user would, so its key filter and the enabling of
    // the other boxes run before the transmit text is set.
    QTest::keyClicks(Box(dlg, "Text1_0"), rx);
    Box(dlg, "Text1_10")->setText(tx);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const FreData* r = e.find(5);
    QVERIFY(r);
    QCOMPARE(r->Present, std::int16_t(1));
    QCOMPARE(int(r->ShiftDir), shiftDir);
    QCOMPARE(QString::fromStdString(r->TxFreq.str()), txDigits);
    QCOMPARE(Box(dlg, "Text1_10")->text(), txShown);
    QCOMPARE(e.warnings(), warnings);
    QCOMPARE(e.fixCalls, 1);
}

void FrmCHEditTest::showsRecordAndOkKeepsItUnchanged() {
    Env e;
    FreData& r = e.add(5, "435.0125");
    r.ShiftDir = 2;
    r.TxFreq = "000500000";
    r.Name = "AB";
    r.RxToneType = 1;
    r.RxCTCSS = 13;
    r.TxToneType = 2;
    r.TxDCS = 17 + 512;
    r.OptSignal = 3;
    r.FiveToneID = 7;
    r.SquelchMode = 3;
    r.Bandwidth = 2;
    r.TxPower = 1;
    r.BusyLock = 2;
    r.DTMFPTTID = 1;
    r.TxInhibit = 1;
    r.ScanAdd = 0;
    r.UserCTCSS = 1000;
    r.StepIndex = 4;
    // A reserved byte the dialog never shows must survive OK unchanged.
    r.reserved[3] = 77;
    const FreData original = r;

    FrmCHEdit dlg(e.data, 5, e.io, e.setup());
    // Receive is shown with five decimals, and minus 5 MHz puts the transmit box at 430.0125.
    QCOMPARE(Box(dlg, "Text1_0")->text(), QString("435.01250"));
    QCOMPARE(Box(dlg, "Text1_10")->text(), QString("430.01250"));
    // Each name character has a box of its own, and boxes past the name's end are empty.
    QCOMPARE(Box(dlg, "Text1_2")->text(), QString("A"));
    QCOMPARE(Box(dlg, "Text1_3")->text(), QString("B"));
    QCOMPARE(Box(dlg, "Text1_4")->text(), QString());
    QVERIFY(!List(dlg, "Combo3_0")->isHidden());
    QCOMPARE(List(dlg, "Combo3_0")->currentText(), QString("100.0"));
    QVERIFY(List(dlg, "Combo3_2")->isHidden());
    QVERIFY(Check(dlg, "Check2_0")->isHidden());
    QVERIFY(List(dlg, "Combo3_1")->isHidden());
    QVERIFY(!List(dlg, "Combo3_3")->isHidden());
    // TxDCS 17 + 512 shows 021, the octal form of 17, and the 512 bit ticks the invert box.
    QCOMPARE(List(dlg, "Combo3_3")->currentText(), QString("021"));
    QVERIFY(!Check(dlg, "Check2_1")->isHidden());
    QVERIFY(Check(dlg, "Check2_1")->isChecked());
    QCOMPARE(List(dlg, "Combo1_4")->currentText(), QString("5Tone"));
    QVERIFY(!List(dlg, "Combo4_2")->isHidden());
    QVERIFY(List(dlg, "Combo4_0")->isHidden());
    QCOMPARE(List(dlg, "Combo4_2")->currentText(), QString("7"));
    QCOMPARE(List(dlg, "Combo1_9")->currentText(), QString("text 1787"));
    QCOMPARE(List(dlg, "Combo1_2")->currentText(), QString("text 1221"));
    QCOMPARE(List(dlg, "Combo1_1")->currentText(), QString("25KHz"));
    QCOMPARE(List(dlg, "Combo1_13")->currentText(), QString("Busy"));
    // UserCTCSS is kept in tenths, so 1000 shows as 100.0.
    QCOMPARE(Box(dlg, "Text2")->text(), QString("100.0"));
    QVERIFY(Check(dlg, "Check1")->isChecked());
    QVERIFY(!Check(dlg, "Check6")->isChecked());
    // Hidden controls stay hidden.
    for (const char* hidden : {"Text1_1", "Combo2", "Combo1_0", "Combo1_11", "Combo4_1", "Check5"})
        QVERIFY2(dlg.findChild<QWidget*>(hidden)->isHidden(), hidden);

    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // OK with nothing changed writes the record back bit for bit and shows no message.
    QVERIFY(*e.find(5) == original);
    QVERIFY(e.prompter.shown.empty());
}

void FrmCHEditTest::captionNamesTheSlot() {
    Env e;
    // Memory slots are named by their number, 201 as VFO1 and 203 as RT.
    QCOMPARE(FrmCHEdit(e.data, 5, e.io, e.setup()).windowTitle(), QString("text 1300--- CH 5"));
    QCOMPARE(FrmCHEdit(e.data, 201, e.io, e.setup()).windowTitle(), QString("text 1300--- CH VFO1"));
    QCOMPARE(FrmCHEdit(e.data, 203, e.io, e.setup()).windowTitle(), QString("text 1300--- CH RT"));
}

void FrmCHEditTest::emptySlotEnablesOnlyReceive() {
    Env e;
    e.add(1, "435");
    // Slot 9 has no record, so receive is enabled while the listed boxes start disabled.
    FrmCHEdit dlg(e.data, 9, e.io, e.setup());
    QCOMPARE(Box(dlg, "Text1_0")->text(), QString());
    QVERIFY(Box(dlg, "Text1_0")->isEnabled());
    for (const char* name : {"Text1_10", "Text1_2", "Text1_7", "Text2", "Combo1_1", "Combo1_5", "Combo1_4",
                             "Combo1_9", "Check1", "Check6", "Check4_0"})
        QVERIFY2(!dlg.findChild<QWidget*>(name)->isEnabled(), name);
    // One typed digit enables the other boxes, and erasing it disables them again.
    QTest::keyClicks(Box(dlg, "Text1_0"), "4");
    for (const char* name : {"Text1_10", "Text1_2", "Text2", "Combo1_1", "Combo1_5", "Check6", "Check4_1"})
        QVERIFY2(dlg.findChild<QWidget*>(name)->isEnabled(), name);
    QTest::keyClick(Box(dlg, "Text1_0"), Qt::Key_Backspace);
    QVERIFY(!Box(dlg, "Text1_10")->isEnabled());
    QVERIFY(!List(dlg, "Combo1_1")->isEnabled());
}

void FrmCHEditTest::enablingOfScanAndTalkAround() {
    Env e;
    e.add(201, "435");
    e.add(203, "435");
    FreData& split = e.add(7, "435");
    // This is a split channel whose transmit frequency lies in another band, and talk around is
    // disabled for it.
    split.ShiftDir = 3;
    split.TxFreq = "014600000";
    e.add(8, "435");
    FrmCHEdit vfo(e.data, 201, e.io, e.setup());
    // Check6 is disabled on the VFO slot but enabled on memory channel 8.
    QVERIFY(!Check(vfo, "Check6")->isEnabled());
    QVERIFY(Check(vfo, "Check4_1")->isEnabled());
    FrmCHEdit trf(e.data, 203, e.io, e.setup());
    QVERIFY(!Check(trf, "Check4_1")->isEnabled());
    FrmCHEdit splitDlg(e.data, 7, e.io, e.setup());
    QVERIFY(!Check(splitDlg, "Check4_1")->isEnabled());
    QCOMPARE(Box(splitDlg, "Text1_10")->text(), QString("146.00000"));
    FrmCHEdit memory(e.data, 8, e.io, e.setup());
    QVERIFY(Check(memory, "Check6")->isEnabled());
    QVERIFY(Check(memory, "Check4_1")->isEnabled());
}

void FrmCHEditTest::nameTypingUpperCasesAndMovesOn() {
    Env e;
    FreData& r = e.add(3, "435");
    r.Name = "XYZW";
    FrmCHEdit dlg(e.data, 3, e.io, e.setup());
    QVERIFY(ShowActive(dlg));
    // The dialog must be active for focus to move between the boxes.
    Box(dlg, "Text1_2")->setFocus();
    QTest::keyClick(Box(dlg, "Text1_2"), Qt::Key_A);
    // A typed letter replaces the box's character, upper cased, and focus moves to the next box.
    QCOMPARE(Box(dlg, "Text1_2")->text(), QString("A"));
    QCOMPARE(dlg.focusWidget(), Box(dlg, "Text1_3"));
    for (const char* c : {"b", "-"}) QTest::keyClicks(dlg.focusWidget(), c);
    // b and the hyphen each fill one box, so focus has reached the fourth character's box.
    QCOMPARE(dlg.focusWidget(), Box(dlg, "Text1_5"));
    QTest::keyClicks(dlg.focusWidget(), "_");  // refused: stays
    QCOMPARE(dlg.focusWidget(), Box(dlg, "Text1_5"));
    Box(dlg, "Text1_5")->clear();
    dlg.accept();
    // Empty character boxes are stored as spaces, padding the name to six characters.
    QCOMPARE(QString::fromStdString(e.find(3)->Name.str()), QString("AB-   "));
}

void FrmCHEditTest::clearingReceiveDeletesMemoryChannel() {
    Env e;
    for (int n : {1, 5, 201, 202, 203}) e.add(n, "435");
    FrmCHEdit dlg(e.data, 5, e.io, e.setup());
    Box(dlg, "Text1_0")->clear();
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!e.find(5));
    // Five records drop to four, and the VFO slots are untouched.
    QCOMPARE(e.data.channels.UFreDataCount, 4);
    // Deletion counts as an accepted OK, so references to memory channels are fixed once and no
    // message is shown.
    QCOMPARE(e.fixCalls, 1);
    QVERIFY(e.prompter.shown.empty());
}

void FrmCHEditTest::deletingLastMemoryChannelIsRefused() {
    Env e;
    for (int n : {5, 201, 202, 203}) e.add(n, "435");
    FrmCHEdit dlg(e.data, 5, e.io, e.setup());
    Box(dlg, "Text1_0")->clear();
    dlg.accept();
    // With only VFO slots besides 5, clearing receive would leave no memory channel, so OK is
    // refused.
    QCOMPARE(e.prompter.texts(), std::vector<std::string>{"Leave at least one normal channel!"});
    // A plain notice: OK button, no icon.
    QCOMPARE(int(e.prompter.shown[0].buttons), int(Buttons::Ok));
    QCOMPARE(int(e.prompter.shown[0].icon), int(Icon::None));
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(e.find(5));
    QCOMPARE(e.fixCalls, 0);
}

void FrmCHEditTest::vfoCannotBeEmptied() {
    Env e;
    e.add(1, "435");
    e.add(201, "435");
    // Slots 202 and 203 hold no record, yet clearing their receive box is refused just the same.
    for (int n : {201, 202, 203}) {
        e.prompter.shown.clear();
        FrmCHEdit dlg(e.data, n, e.io, e.setup());
        Box(dlg, "Text1_0")->clear();
        dlg.accept();
        QCOMPARE(e.prompter.texts(), std::vector<std::string>{"VFO can't be null!"});
        QCOMPARE(int(e.prompter.shown[0].buttons), int(Buttons::Ok));
        QCOMPARE(int(e.prompter.shown[0].icon), int(Icon::None));
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
    QVERIFY(e.find(201));
    // Both records survive all three attempts.
    QCOMPARE(e.data.channels.UFreDataCount, 2);
}

void FrmCHEditTest::emptyNewSlotStoresNothing() {
    Env e;
    e.add(1, "435");
    const ChannelList before = e.data.channels;
    FrmCHEdit dlg(e.data, 9, e.io, e.setup());
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(e.data.channels == before);
    QCOMPARE(e.fixCalls, 1);
}

void FrmCHEditTest::toneTypeChoice() {
    Env e;
    e.add(2, "435");
    FrmCHEdit dlg(e.data, 2, e.io, e.setup());
    QVERIFY(List(dlg, "Combo3_0")->isHidden());
    // Combo1_5 picks the receive tone type: 1 shows the CTCSS list, 2 shows the DCS list and
    // invert box, and 0 shows neither.
    List(dlg, "Combo1_5")->setCurrentIndex(1);
    QVERIFY(!List(dlg, "Combo3_0")->isHidden());
    QCOMPARE(List(dlg, "Combo3_0")->currentText(), QString("62.5"));
    // Entry 51 is the user-defined tone.
    List(dlg, "Combo3_0")->setCurrentIndex(51);
    QCOMPARE(List(dlg, "Combo3_0")->currentText(), QString("Define"));
    Check(dlg, "Check2_0")->setChecked(true);
    List(dlg, "Combo3_2")->setCurrentIndex(9);
    // Switching to DCS shows the DCS list reset to its first code with invert cleared, although
    // both were set while hidden.
    List(dlg, "Combo1_5")->setCurrentIndex(2);
    QVERIFY(List(dlg, "Combo3_0")->isHidden());
    QVERIFY(!List(dlg, "Combo3_2")->isHidden());
    QVERIFY(!Check(dlg, "Check2_0")->isHidden());
    QCOMPARE(List(dlg, "Combo3_2")->currentText(), QString("000"));
    QVERIFY(!Check(dlg, "Check2_0")->isChecked());
    // The DCS list index is the code itself, so octal 0123 selects code 123, and the ticked invert
    // adds 512 on OK.
    List(dlg, "Combo3_2")->setCurrentIndex(0123);
    Check(dlg, "Check2_0")->setChecked(true);
    List(dlg, "Combo1_10")->setCurrentIndex(1);
    List(dlg, "Combo3_1")->setCurrentIndex(51);
    dlg.accept();
    const FreData* r = e.find(2);
    QCOMPARE(int(r->RxToneType), 2);
    QCOMPARE(int(r->RxDCS), 0123 + 512);
    QCOMPARE(int(r->RxCTCSS), 51);  // the hidden list keeps its choice
    QCOMPARE(int(r->TxToneType), 1);
    QCOMPARE(int(r->TxCTCSS), 51);
    // The dialog still reacts after OK, and hiding follows the tone type.
    List(dlg, "Combo1_5")->setCurrentIndex(0);
    QVERIFY(List(dlg, "Combo3_2")->isHidden());
    QVERIFY(Check(dlg, "Check2_0")->isHidden());
}

void FrmCHEditTest::squelchListFollowsToneAndSignalling() {
    Env e;
    e.add(2, "435");
    FrmCHEdit dlg(e.data, 2, e.io, e.setup());
    QComboBox* squelch = List(dlg, "Combo1_9");
    // With no tone and no signalling the squelch list has a single entry.
    QCOMPARE(Items(squelch), QStringList{"text 1784"});
    List(dlg, "Combo1_5")->setCurrentIndex(1);
    QCOMPARE(Items(squelch), (QStringList{"text 1784", "text 1785"}));
    squelch->setCurrentIndex(1);
    List(dlg, "Combo1_4")->setCurrentIndex(1);  // DTMF
    QCOMPARE(Items(squelch), (QStringList{"text 1784", "text 1785", "text 1786", "text 1787", "text 1788"}));
    // An entry that is still offered stays chosen when the list is rebuilt.
    QCOMPARE(squelch->currentText(), QString("text 1785"));
    squelch->setCurrentIndex(4);
    List(dlg, "Combo1_5")->setCurrentIndex(0);
    // Without a tone only texts 1784 and 1786 remain, so the chosen 1788 gives way to the first
    // entry.
    QCOMPARE(Items(squelch), (QStringList{"text 1784", "text 1786"}));
    QCOMPARE(squelch->currentText(), QString("text 1784"));
    // With Reverse the transmit tone decides.
    List(dlg, "Combo1_10")->setCurrentIndex(2);
    QCOMPARE(squelch->count(), 2);
    Check(dlg, "Check4_0")->setChecked(true);
    QCOMPARE(squelch->count(), 5);
    squelch->setCurrentIndex(3);
    dlg.accept();
    QCOMPARE(int(e.find(2)->SquelchMode), 3);
    // Reverse is stored from Check4_0.
    QCOMPARE(int(e.find(2)->Reverse), 1);
}

void FrmCHEditTest::pttIdsAndReverseTalkAroundExcludeEachOther() {
    Env e;
    e.add(2, "435");
    FrmCHEdit dlg(e.data, 2, e.io, e.setup());
    List(dlg, "Combo1_7")->setCurrentIndex(2);
    List(dlg, "Combo1_8")->setCurrentIndex(3);
    // Picking a 5Tone PTT identity in Combo1_8 resets the DTMF one in Combo1_7, and the reverse,
    // so at most one is set.
    QCOMPARE(List(dlg, "Combo1_7")->currentIndex(), 0);
    List(dlg, "Combo1_7")->setCurrentIndex(1);
    QCOMPARE(List(dlg, "Combo1_8")->currentIndex(), 0);
    Check(dlg, "Check4_0")->setChecked(true);
    Check(dlg, "Check4_1")->setChecked(true);
    // Reverse and talk around clear each other in the same way, and the box ticked last wins.
    QVERIFY(!Check(dlg, "Check4_0")->isChecked());
    Check(dlg, "Check4_0")->setChecked(true);
    QVERIFY(!Check(dlg, "Check4_1")->isChecked());
    dlg.accept();
    QCOMPARE(int(e.find(2)->DTMFPTTID), 1);
    QCOMPARE(int(e.find(2)->FiveTonePTTID), 0);
    QCOMPARE(int(e.find(2)->Reverse), 1);
    QCOMPARE(int(e.find(2)->TalkAround), 0);
}

void FrmCHEditTest::signallingListsAndCodes() {
    Env e;
    FreData& two = e.add(2, "435");
    two.OptSignal = 2;
    two.TwoToneCode = 5;
    FreData& notInUse = e.add(3, "435");
    notInUse.OptSignal = 2;
    notInUse.TwoToneCode = 4;
    {
        FrmCHEdit dlg(e.data, 2, e.io, e.setup());
        // With Show2Tone the signalling list holds four entries, and a 2Tone channel hides all
        // three code lists.
        QCOMPARE(Items(List(dlg, "Combo1_4")), (QStringList{"text 1206", "DTMF", "2Tone", "5Tone"}));
        QCOMPARE(List(dlg, "Combo1_4")->currentText(), QString("2Tone"));
        for (const char* list : {"Combo4_0", "Combo4_1", "Combo4_2"}) QVERIFY(List(dlg, list)->isHidden());
        dlg.accept();
        QCOMPARE(int(e.find(2)->OptSignal), 2);
        // OK keeps code 5 because it is among the codes in use.
        QCOMPARE(int(e.find(2)->TwoToneCode), 5);
    }
    {
        // Channel 3 stores code 4, which the setup does not offer.
        FrmCHEdit dlg(e.data, 3, e.io, e.setup());
        dlg.accept();
        QCOMPARE(int(e.find(3)->TwoToneCode), 0);  // the first code in use
    }
    {
        FrmCHEdit dlg(e.data, 2, e.io, e.setup());
        List(dlg, "Combo1_4")->setCurrentIndex(1);
        QVERIFY(!List(dlg, "Combo4_0")->isHidden());
        // The DTMF code list starts at M1, and its index is stored as DTMFCode.
        QCOMPARE(List(dlg, "Combo4_0")->currentText(), QString("M1"));
        List(dlg, "Combo4_0")->setCurrentIndex(15);
        dlg.accept();
        QCOMPARE(int(e.find(2)->OptSignal), 1);
        QCOMPARE(int(e.find(2)->DTMFCode), 15);
    }
    e.show2Tone = false;
    e.data.channels.UFreData[static_cast<std::size_t>(FindChannelIndex(e.data.channels, 2))].OptSignal = 2;
    {
        FrmCHEdit dlg(e.data, 2, e.io, e.setup());
        // Without 2Tone the list shrinks to three entries. The stored 2Tone shows as the first
        // entry, and index 2 now means 5Tone, stored as 3.
        QCOMPARE(Items(List(dlg, "Combo1_4")), (QStringList{"text 1206", "DTMF", "5Tone"}));
        QCOMPARE(List(dlg, "Combo1_4")->currentIndex(), 0);
        List(dlg, "Combo1_4")->setCurrentIndex(2);
        QVERIFY(!List(dlg, "Combo4_2")->isHidden());
        // The 5Tone list offers only the identities in use, the first being 2.
        QCOMPARE(List(dlg, "Combo4_2")->currentText(), QString("2"));
        dlg.accept();
        QCOMPARE(int(e.find(2)->OptSignal), 3);
        QCOMPARE(int(e.find(2)->FiveToneID), 2);
    }
}

void FrmCHEditTest::userCTCSSCorrected() {
    Env e;
    e.add(2, "435");
    FrmCHEdit dlg(e.data, 2, e.io, e.setup());
    QLineEdit* text2 = Box(dlg, "Text2");
    QCOMPARE(text2->maxLength(), 5);
    text2->setText("300");
    dlg.accept();
    // 300 is out of range: OK puts 260.0 back into the box and stores 2600 in tenths.
    QCOMPARE(text2->text(), QString("260.0"));
    QCOMPARE(int(e.find(2)->UserCTCSS), 2600);
}

void FrmCHEditTest::mistypedReceiveIsCorrectedNotDeleted() {
    Env e;
    e.add(1, "145");
    e.add(2, "435.5");
    FrmCHEdit dlg(e.data, 2, e.io, e.setup());
    Box(dlg, "Text1_0")->setText("43.5.1");
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(e.find(2));
    // A receive text that is no valid number keeps the stored 435.5 MHz, digits 043550000, and
    // warns instead of deleting the channel.
    QCOMPARE(QString::fromStdString(e.find(2)->RxFreq.str()), QString("043550000"));
    QVERIFY(e.warnings() >= 1);
}

void FrmCHEditTest::emptyTransmitMeansSimplex() {
    Env e;
    e.add(1, "145");
    FrmCHEdit dlg(e.data, 9, e.io, e.setup());
    QTest::keyClicks(Box(dlg, "Text1_0"), "435.5");
    // A new slot leaves transmit empty while receive is typed.
    QCOMPARE(Box(dlg, "Text1_10")->text(), QString());
    dlg.accept();
    const FreData* r = e.find(9);
    QVERIFY(r);
    QCOMPARE(int(r->ShiftDir), 0);
    QCOMPARE(QString::fromStdString(r->RxFreq.str()), QString("043550000"));
    // Empty transmit stores direction 0 and a zero offset, with no warning.
    QCOMPARE(QString::fromStdString(r->TxFreq.str()), QString("000000000"));
    QVERIFY(e.prompter.shown.empty());
}

void FrmCHEditTest::outOfBandTransmitFallsBackToChannelTransmit() {
    Env e;
    FreData& r = e.add(4, "435");
    r.ShiftDir = 1;
    r.TxFreq = "000200000";  // transmits on 437
    FrmCHEdit dlg(e.data, 4, e.io, e.setup());
    // Plus 2 MHz on 435 shows 437 in the transmit box.
    QCOMPARE(Box(dlg, "Text1_10")->text(), QString("437.00000"));
    Box(dlg, "Text1_10")->setText("450");
    dlg.accept();
    QCOMPARE(e.warnings(), 1);
    // The refused 450 is replaced by the channel's stored 437, keeping its direction and offset.
    QCOMPARE(Box(dlg, "Text1_10")->text(), QString("437.00000"));
    QCOMPARE(int(e.find(4)->ShiftDir), 1);
    QCOMPARE(QString::fromStdString(e.find(4)->TxFreq.str()), QString("000200000"));
}

void FrmCHEditTest::transmitFollowsReceiveOrWhatTheChannelTransmitsOn_data() {
    QTest::addColumn<int>("shiftDir");    // of the stored channel 435.5 MHz
    QTest::addColumn<QString>("offset");  // its TxFreq
    QTest::addColumn<QString>("rx");      // typed; empty: left as shown
    QTest::addColumn<QString>("tx");      // typed; empty: left as shown
    QTest::addColumn<int>("storedShift");
    QTest::addColumn<QString>("storedTx");
    QTest::addColumn<QString>("txShown");
    QTest::addColumn<int>("warnings");
    QTest::newRow("simplex, new receive") << 0 << "000000000"
                                          << "435.0"
                                          << "" << 0 << "000000000"
                                          << "435.00000" << 0;
    // 436 minus 435 gives plus 1 MHz.
    QTest::newRow("simplex, new receive and transmit") << 0 << "000000000"
                                                       << "435.0"
                                                       << "436" << 1 << "000100000"
                                                       << "436.00000" << 0;
    // Text that is no number warns once, and the box falls back to the receive frequency because
    // the channel is simplex.
    QTest::newRow("simplex, transmit no number") << 0 << "000000000"
                                                 << ""
                                                 << "abc" << 0 << "000000000"
                                                 << "435.50000" << 1;
    // The fallback follows the new receive 436, not the stored 435.5.
    QTest::newRow("simplex, new receive, transmit no number") << 0 << "000000000"
                                                              << "436"
                                                              << "abc" << 0 << "000000000"
                                                              << "436.00000" << 1;
    // Receive moves from 435.5 to 435 while transmit stays at 437.5, so the stored offset grows
    // from 2 to 2.5 MHz.
    QTest::newRow("offset, new receive keeps transmit") << 1 << "000200000"
                                                        << "435"
                                                        << "" << 1 << "000250000"
                                                        << "437.50000" << 0;
    // With an offset, the fallback is the stored 437.5.
    QTest::newRow("offset, transmit no number") << 1 << "000200000"
                                                << ""
                                                << "abc" << 1 << "000200000"
                                                << "437.50000" << 1;
}

void FrmCHEditTest::transmitFollowsReceiveOrWhatTheChannelTransmitsOn() {
    QFETCH(int, shiftDir);
    QFETCH(QString, offset);
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(int, storedShift);
    QFETCH(QString, storedTx);
    QFETCH(QString, txShown);
    QFETCH(int, warnings);
    Env e;
    FreData& r = e.add(4, "435.5");
    r.ShiftDir = static_cast<std::int16_t>(shiftDir);
    r.TxFreq = offset.toStdString();
    FrmCHEdit dlg(e.data, 4, e.io, e.setup());
    if (!rx.isEmpty()) Box(dlg, "Text1_0")->setText(rx);
    if (!tx.isEmpty()) Box(dlg, "Text1_10")->setText(tx);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(int(e.find(4)->ShiftDir), storedShift);
    QCOMPARE(QString::fromStdString(e.find(4)->TxFreq.str()), storedTx);
    QCOMPARE(Box(dlg, "Text1_10")->text(), txShown);
    QCOMPARE(e.warnings(), warnings);
}

void FrmCHEditTest::leavingTransmitBoxDerivesShift() {
    Env e;
    e.add(4, "435");
    FrmCHEdit dlg(e.data, 4, e.io, e.setup());
    QVERIFY(ShowActive(dlg));
    Box(dlg, "Text1_10")->setFocus();
    Box(dlg, "Text1_10")->setText("146");
    // Enter in the transmit box moves focus on instead of accepting, and leaving the box derives
    // the direction.
    QTest::keyClick(Box(dlg, "Text1_10"), Qt::Key_Return);  // Enter moves on
    QCOMPARE(dlg.focusWidget(), Box(dlg, "Text1_2"));
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // 146 against 435 is another band, so the direction list shows 3 and the hidden box shows the
    // transmit frequency.
    QCOMPARE(List(dlg, "Combo2")->currentIndex(), 3);
    QCOMPARE(Box(dlg, "Text1_1")->text(), QString("146.00000"));
    QCOMPARE(Box(dlg, "Text1_10")->text(), QString("146.00000"));
    QVERIFY(!Check(dlg, "Check4_1")->isEnabled());
    QCOMPARE(int(e.find(4)->ShiftDir), 0);  // nothing stored before OK
}

void FrmCHEditTest::keyFiltersOfBoxes() {
    Env e;
    e.add(4, "435");
    FrmCHEdit dlg(e.data, 4, e.io, e.setup());
    QLineEdit* rx = Box(dlg, "Text1_0");
    rx->clear();
    QTest::keyClicks(rx, "4x3-5.12345678");
    // The receive box keeps only digits and the point, up to five decimals, and drops x, the
    // hyphen and the extra digits.
    QCOMPARE(rx->text(), QString("435.12345"));
    QLineEdit* tx = Box(dlg, "Text1_10");
    tx->clear();
    QTest::keyClicks(tx, "ab 1");
    // The transmit box lets letters and spaces through, and OK later rejects such text with a
    // warning.
    QCOMPARE(tx->text(), QString("ab 1"));
    QKeyEvent wide(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("频"));
    // A key event carrying a wide character, sent directly, is refused by the transmit box.
    QApplication::sendEvent(tx, &wide);
    QCOMPARE(tx->text(), QString("ab 1"));
    QTest::keyClicks(Box(dlg, "Text2"), "1a2.5");
    QCOMPARE(Box(dlg, "Text2")->text(), QString("251.1"));  // full: 5 characters
    Box(dlg, "Text2")->clear();
    QTest::keyClicks(Box(dlg, "Text2"), "1a2.5");
    // Once cleared, Text2 drops the letter and keeps the digits and the point.
    QCOMPARE(Box(dlg, "Text2")->text(), QString("12.5"));
    for (const char* name : {"Text1_0", "Text1_10", "Text1_2", "Text2"})
        QCOMPARE(Box(dlg, name)->contextMenuPolicy(), Qt::NoContextMenu);
}

void FrmCHEditTest::cancelChangesNothing() {
    Env e;
    for (int n : {1, 5}) e.add(n, "435");
    const ChannelList before = e.data.channels;
    FrmCHEdit dlg(e.data, 5, e.io, e.setup());
    Box(dlg, "Text1_0")->clear();
    // Focus moves to Cancel first, as a click on it would, so the cleared receive box loses focus
    // before reject.
    Get<QWidget>(dlg, "CommandCancel")->setFocus();
    dlg.reject();
    QVERIFY(e.data.channels == before);
    QCOMPARE(e.fixCalls, 0);
}

void FrmCHEditTest::setupFromWorkingData() {
    Env e;
    // A zero Empty marks an entry as in use. Here 2Tone entries 3 and 30 and 5Tone identity 7 are
    // marked.
    e.data.signalling.Tone2.Entries[3].Empty = 0;
    e.data.signalling.Tone2.Entries[30].Empty = 0;
    e.data.signalling.Tone5.List[7].Empty = 0;
    for (int n : {1, 5}) e.add(n, "435");
    // The memory channel setting points at the channel about to be deleted.
    e.data.signalling.Option.MemChannelA = 4;  // channel 5
    const ChannelEditorSetup setup = ChannelEditorSetupFor(e.data, true);
    QVERIFY(setup.Show2Tone);
    // Only marked entries reach the setup, in ascending order.
    QCOMPARE(setup.TwoToneCodesInUse, (std::vector<int>{3, 30}));
    QCOMPARE(setup.FiveToneIdsInUse, std::vector<int>{7});
    FrmCHEdit dlg(e.data, 5, e.io, setup);
    QCOMPARE(Items(List(dlg, "Combo4_1")), (QStringList{"3", "30"}));
    Box(dlg, "Text1_0")->clear();
    dlg.accept();
    QVERIFY(!e.find(5));
    QCOMPARE(int(e.data.signalling.Option.MemChannelA), 0);  // moved to channel 1
}

void FrmCHEditTest::valuesOutsideTheListsShowFirstEntryAndOkStoresIt_data() {
    // A value beyond a list shows the list's first entry, and OK stores that entry's value, which
    // is 0 for most lists.
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::newRow("bandwidth") << "Bandwidth" << 7 << "Combo1_1"
                               << "12.5KHz" << 0;
    QTest::newRow("power below") << "TxPower" << -1 << "Combo1_2"
                                 << "text 1205" << 0;
    QTest::newRow("busy lock") << "BusyLock" << 3 << "Combo1_13"
                               << "text 1755" << 0;
    QTest::newRow("signalling") << "OptSignal" << 9 << "Combo1_4"
                                << "text 1206" << 0;
    QTest::newRow("squelch") << "SquelchMode" << 9 << "Combo1_9"
                             << "text 1784" << 0;
    QTest::newRow("CTCSS") << "RxCTCSS" << 60 << "Combo3_0"
                           << "62.5" << 0;
    // The first 5Tone identity in use is 2, so 50 becomes 2 rather than 0.
    QTest::newRow("5-Tone identity not in use") << "FiveToneID" << 50 << "Combo4_2"
                                                << "2" << 2;
    // The codes in use are cleared for every row, so the 2Tone list is empty, shows nothing and
    // stores 0.
    QTest::newRow("no 2-Tone code in use") << "TwoToneCode" << 5 << "Combo4_1"
                                           << "" << 0;
    // The low nine bits are the code, 512 the invert bit; higher bits go.
    QTest::newRow("DCS beyond the codes") << "RxDCS" << 1024 + 512 + 0720 << "Combo3_2"
                                          << "720" << 512 + 0720;
}

void FrmCHEditTest::valuesOutsideTheListsShowFirstEntryAndOkStoresIt() {
    QFETCH(QString, field);
    QFETCH(int, value);
    QFETCH(QString, list);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    Env e;
    // FieldOf writes the raw value into the named field of a fresh channel 2.
    FieldOf(e.add(2, "435"), field) = static_cast<std::int16_t>(value);
    ChannelEditorSetup setup = e.setup();
    setup.TwoToneCodesInUse.clear();
    FrmCHEdit dlg(e.data, 2, e.io, setup);
    QCOMPARE(List(dlg, list.toLatin1().constData())->currentText(), shown);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(int(FieldOf(*e.find(2), field)), stored);
}

void FrmCHEditTest::shownDirectionIsStoredOnlyOnOk() {
    // Leaving the transmit box shows a new direction; until OK the channel
    // still transmits on what it stores, which a text that is no number falls
    // back to.
    Env e;
    FreData& r = e.add(4, "435.5");
    r.ShiftDir = ShiftDir::Plus;
    r.TxFreq = "000200000";  // transmits on 437.5
    FrmCHEdit dlg(e.data, 4, e.io, e.setup());
    Box(dlg, "Text1_10")->setText("146");
    // Calling LeaveTransmitBox directly derives the direction from 146 without a shown window.
    dlg.LeaveTransmitBox();
    QCOMPARE(List(dlg, "Combo2")->currentIndex(), int(ShiftDir::Split));
    // The working record still holds Plus: the derived direction exists only on screen.
    QCOMPARE(int(dlg.CurrentRecord().ShiftDir), int(ShiftDir::Plus));
    Box(dlg, "Text1_10")->setText("abc");
    dlg.accept();
    QCOMPARE(e.warnings(), 1);
    // The fallback is the stored 437.5, not the shown 146.
    QCOMPARE(Box(dlg, "Text1_10")->text(), QString("437.50000"));
    QCOMPARE(int(e.find(4)->ShiftDir), int(ShiftDir::Plus));
    QCOMPARE(QString::fromStdString(e.find(4)->TxFreq.str()), QString("000200000"));
}

QTEST_MAIN(FrmCHEditTest)
#include "FrmCHEditTest.moc"
