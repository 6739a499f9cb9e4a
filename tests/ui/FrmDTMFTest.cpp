// SPDX-License-Identifier: GPL-3.0-or-later
// The DTMF dialog and its special-call dialog: each control shows its field
// (values outside their ranges corrected) and OK stores it through the 50 ms
// timer, the key filters, the identity's padding, the special calls that
// follow the identity and the separator, equal kill and stun codes, Cancel.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ActiveWindow.h"
#include "ScriptedPrompter.h"
#include "base/TextUtil.h"
#include "signalling/Dtmf.h"
#include "ui/signalling/DtmfCallBuilder.h"
#include "ui/signalling/FrmDTMF.h"

using namespace zephil;
using zephil::test::ShowActive;

namespace {

struct Env {
    DTMFData dtmf;
    test::NumberTexts texts;
    test::ScriptedPrompter prompter;
};

// A missing control ends the whole run through qFatal rather than failing one test, since every
// later check would dereference it.
template <class T>
T* Get(QWidget& dialog, const QString& name) {
    T* w = dialog.findChild<T*>(name);
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
}
// Code boxes Text2_0 to Text2_19. From the cases, box 17 is the PTT ID end, 18 the kill code and
// 19 the stun code.
QLineEdit* Code(QWidget& d, int i) {
    return Get<QLineEdit>(d, QStringLiteral("Text2_%1").arg(i));
}
QLineEdit* Identity(QWidget& d) {
    return Get<QLineEdit>(d, "Text3");
}
QComboBox* List(QWidget& d, int i) {
    return Get<QComboBox>(d, QStringLiteral("Combo1_%1").arg(i));
}

// What a control shows: a list its entry, a check box "1" or "0", a box its text.
QString Shown(QWidget& d, const QString& name) {
    // Any control that is neither a list nor a check box is treated as a line edit.
    QWidget* w = Get<QWidget>(d, name);
    if (auto* list = qobject_cast<QComboBox*>(w)) return list->currentText();
    if (auto* check = qobject_cast<QCheckBox*>(w)) return check->isChecked() ? "1" : "0";
    return static_cast<QLineEdit*>(w)->text();
}

// OK, and the timer's store and close.
bool Confirm(FrmDTMF& d) {
    // accept only starts the 50 ms single-shot timer. The store and the accepted signal come when
    // it fires, so this waits for the signal. It returns false if the signal does not come within
    // QSignalSpy's default wait.
    QSignalSpy accepted(&d, &QDialog::accepted);
    d.accept();
    return accepted.wait();
}

// Focus as the user gives it (the offscreen platform does not give the window
// back its activation when a dialog over it closes).
void Focus(QWidget* w) {
    // After a dialog over it closes, the window may not be active again, so it is activated before
    // focus is given.
    if (!w->window()->isActiveWindow()) {
        w->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w->window()));
    }
    // Tab focus, as the user's own move would give, so the focus-in and focus-out handlers under
    // test run.
    w->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w->hasFocus());
}

// Compares code texts only up to their NUL, so padding after it is ignored.
std::string Text(const std::string& s) {
    return CutAtNul(s);
}

}  // namespace

class FrmDTMFTest : public QObject {
    Q_OBJECT

private slots:
    void textsAndLists() {
        Env env;
        FrmDTMF d(env.dtmf, env.texts, env.prompter);
        QCOMPARE(d.windowTitle(), QString("DTMF"));
        QCOMPARE(Get<QLabel>(d, "Label1_0")->text(), QString("M1"));
        QCOMPARE(Get<QLabel>(d, "Label1_15")->text(), QString("M16"));
        QCOMPARE(Get<QLabel>(d, "Label2")->text(), QString("text 1603"));
        QCOMPARE(Get<QPushButton>(d, "CommandSpecial")->text(), QString("text 3003"));
        QCOMPARE(Get<QLabel>(d, "Label3_2")->text(), QString("text 1741"));
        QCOMPARE(Get<QLabel>(d, "Label3_3")->text(), QString("text 3002"));
        QCOMPARE(Get<QLabel>(d, "Label3_12")->text(), QString("text 1611"));
        QCOMPARE(Get<QLabel>(d, "Label4_16")->text(), QString("option 60302"));
        QCOMPARE(Get<QLabel>(d, "Label4_19")->text(), QString("option 60093"));
        QCOMPARE(Get<QCheckBox>(d, "Check1")->text(), QString("text 1612"));
        QCOMPARE(Get<QPushButton>(d, "CommandOK")->text(), QString("text 101"));
        // OK stores through a single-shot 50 ms timer rather than at once.
        QCOMPARE(d.OKTimer()->interval(), 50);
        QVERIFY(d.OKTimer()->isSingleShot());

        const struct {
            int list;
            QStringList first;
            int count;
            QString last;
        } lists[] = {
            {2, {"50text 1780", "100text 1780"}, 5, "500text 1780"},
            {5, {"A", "B", "C", "D", "*"}, 6, "#"},
            {6, {"text 1755", "A"}, 7, "#"},
            {7, {"text 1650", "text 1651"}, 3, "text 1653"},
            {8, {"0", "10"}, 251, "2500"},
            {9, {"10", "20"}, 250, "2500"},
            {10, {"0.0", "0.1"}, 251, "25.0"},
            {11, {"10"}, 250, "2500"},
            {12, {"text 1755", "5", "6"}, 72, "75"},
        };
        // Each list is checked for its item count, its first items and its last item.
        for (const auto& l : lists) {
            QComboBox* list = List(d, l.list);
            QCOMPARE(list->count(), l.count);
            for (int i = 0; i < l.first.size(); ++i) QCOMPARE(list->itemText(i), l.first[i]);
            QCOMPARE(list->itemText(list->count() - 1), l.last);
        }
        // Boxes 0 to 17 take 16 digits. Kill and stun take 14, and the identity takes 5.
        for (int i = 0; i < 18; ++i) QCOMPARE(Code(d, i)->maxLength(), 16);
        QCOMPARE(Code(d, 18)->maxLength(), 14);
        QCOMPARE(Code(d, 19)->maxLength(), 14);
        QCOMPARE(Identity(d)->maxLength(), 5);
    }

    // Open with a value, see what the control shows, OK: the value stored.
    void showAndStore() {
        using Set = std::function<void(DTMFData&)>;
        using Value = std::function<std::string(const DTMFData&)>;
        auto num = [](int v) { return std::to_string(v); };
        const struct {
            const char* what;
            Set set;
            const char* control;
            QString shown;
            Value value;
            std::string stored;
        } cases[] = {
            {"send time", [](auto& r) { r.SendTime = 3; }, "Combo1_2", "300text 1780",
             [&](auto& r) { return num(r.SendTime); }, "3"},
            {"send time negative", [](auto& r) { r.SendTime = -1; }, "Combo1_2", "50text 1780",
             [&](auto& r) { return num(r.SendTime); }, "0"},
            {"send time too large", [](auto& r) { r.SendTime = 5; }, "Combo1_2", "50text 1780",
             [&](auto& r) { return num(r.SendTime); }, "0"},
            {"separator", [](auto& r) { r.Separator = 10; }, "Combo1_5", "A",
             [&](auto& r) { return num(r.Separator); }, "10"},
            {"separator outside", [](auto& r) { r.Separator = 9; }, "Combo1_5", "*",
             [&](auto& r) { return num(r.Separator); }, "14"},
            {"group", [](auto& r) { r.GroupCode = 15; }, "Combo1_6", "#",
             [&](auto& r) { return num(r.GroupCode); }, "15"},
            {"group off", [](auto& r) { r.GroupCode = 255; }, "Combo1_6", "text 1755",
             [&](auto& r) { return num(r.GroupCode); }, "255"},
            {"group 0", [](auto& r) { r.GroupCode = 0; }, "Combo1_6", "text 1755",
             [&](auto& r) { return num(r.GroupCode); }, "255"},
            {"decode", [](auto& r) { r.DecodeResponse = 2; }, "Combo1_7", "text 1653",
             [&](auto& r) { return num(r.DecodeResponse); }, "2"},
            {"decode negative", [](auto& r) { r.DecodeResponse = -1; }, "Combo1_7", "text 1650",
             [&](auto& r) { return num(r.DecodeResponse); }, "0"},
            {"first delay", [](auto& r) { r.FirstDigitDelay = 25; }, "Combo1_8", "250",
             [&](auto& r) { return num(r.FirstDigitDelay); }, "25"},
            {"first delay negative", [](auto& r) { r.FirstDigitDelay = -1; }, "Combo1_8", "0",
             [&](auto& r) { return num(r.FirstDigitDelay); }, "0"},
            {"first delay too large", [](auto& r) { r.FirstDigitDelay = 251; }, "Combo1_8", "0",
             [&](auto& r) { return num(r.FirstDigitDelay); }, "0"},
            {"pre-send", [](auto& r) { r.PreSendDelay = 250; }, "Combo1_9", "2500",
             [&](auto& r) { return num(r.PreSendDelay); }, "250"},
            {"pre-send 0", [](auto& r) { r.PreSendDelay = 0; }, "Combo1_9", "10",
             [&](auto& r) { return num(r.PreSendDelay); }, "1"},
            {"reset", [](auto& r) { r.ResetTime = 15; }, "Combo1_10", "1.5",
             [&](auto& r) { return num(r.ResetTime); }, "15"},
            {"reset outside", [](auto& r) { r.ResetTime = 300; }, "Combo1_10", "0.0",
             [&](auto& r) { return num(r.ResetTime); }, "0"},
            {"post-send", [](auto& r) { r.PostSendDelay = 3; }, "Combo1_11", "30",
             [&](auto& r) { return num(r.PostSendDelay); }, "3"},
            {"pause", [](auto& r) { r.PauseTime = 75; }, "Combo1_12", "75",
             [&](auto& r) { return num(r.PauseTime); }, "75"},
            {"pause 3", [](auto& r) { r.PauseTime = 3; }, "Combo1_12", "text 1755",
             [&](auto& r) { return num(r.PauseTime); }, "0"},
            {"pause 80", [](auto& r) { r.PauseTime = 80; }, "Combo1_12", "text 1755",
             [&](auto& r) { return num(r.PauseTime); }, "0"},
            {"side tone", [](auto& r) { r.SideTone = 1; }, "Check1", "1",
             [&](auto& r) { return num(r.SideTone); }, "1"},
            {"side tone 2", [](auto& r) { r.SideTone = 2; }, "Check1", "0",
             [&](auto& r) { return num(r.SideTone); }, "0"},
            {"ANI", [](auto& r) { r.ANI = 0; }, "Check1", "0", [&](auto& r) { return num(r.ANI); }, "1"},
            {"PTT ID mode", [](auto& r) { r.PTTIDMode = 2; }, "Check1", "0",
             [&](auto& r) { return num(r.PTTIDMode); }, "2"},
            {"PTT ID mode negative", [](auto& r) { r.PTTIDMode = -1; }, "Check1", "0",
             [&](auto& r) { return num(r.PTTIDMode); }, "0"},
            {"identity padded", [](auto& r) { r.ID = std::string("12\0", 3); }, "Text3", "120",
             [](auto& r) { return r.ID.str(); }, std::string("120\0 ", 5)},
            {"identity of 5", [](auto& r) { r.ID = "12345", r.IDLength = 5; }, "Text3", "12345",
             [&](auto& r) { return r.ID.str() + num(r.IDLength); }, "123455"},
            {"identity cut to its length", [](auto& r) { r.ID = "12345", r.IDLength = 4; }, "Text3", "1234",
             [&](auto& r) { return r.ID.str() + num(r.IDLength); }, std::string("1234\0", 5) + "4"},
            {"identity no number", [](auto& r) { r.ID = "1A"; }, "Text3", "000",
             [](auto& r) { return r.ID.str(); }, std::string("000\0 ", 5)},
            {"identity length outside", [](auto& r) { r.ID = "98765", r.IDLength = 7; }, "Text3", "987",
             [&](auto& r) { return r.ID.str() + num(r.IDLength); }, std::string("987\0 ", 5) + "3"},
            {"code", [](auto& r) { r.Codes[0].Code = "12EF", r.Codes[0].Length = 4; }, "Text2_0", "12*#",
             [&](auto& r) { return Text(r.Codes[0].Code.str()) + num(r.Codes[0].Length); }, "12EF4"},
            {"code shorter length", [](auto& r) { r.Codes[15].Code = "12EF", r.Codes[15].Length = 2; },
             "Text2_15", "12",
             [&](auto& r) { return Text(r.Codes[15].Code.str()) + num(r.Codes[15].Length); }, "122"},
            {"code negative length", [](auto& r) { r.Codes[1].Code = "123", r.Codes[1].Length = -3; },
             "Text2_1", "", [&](auto& r) { return Text(r.Codes[1].Code.str()) + num(r.Codes[1].Length); },
             "0"},
            {"code length beyond text", [](auto& r) { r.PTTIDEnd = "1D", r.PTTIDEndLen = 30; }, "Text2_17",
             "1D", [&](auto& r) { return Text(r.PTTIDEnd.str()) + num(r.PTTIDEndLen); }, "1D2"},
            {"kill of 16", [](auto& r) { r.KillCode = "12345678901234", r.KillCodeLen = 16; }, "Text2_18",
             "12345678901234", [&](auto& r) { return Text(r.KillCode.str()) + num(r.KillCodeLen); },
             "1234567890123414"},
            {"stun", [](auto& r) { r.StunCode = "9E", r.StunCodeLen = 2; }, "Text2_19", "9*",
             [&](auto& r) { return Text(r.StunCode.str()) + num(r.StunCodeLen); }, "9E2"},
        };
        // Each case sets one field, opens a dialog, checks what its control shows, and confirms
        // nothing was stored before the timer. It then checks what OK stored. A value outside a
        // list's range shows the first item and stores its value, so a send time of -1 or 5 shows
        // "50text 1780" and stores 0.
        for (const auto& c : cases) {
            Env env;
            c.set(env.dtmf);
            // The separator list runs A, B, C, D, *, #, matching values 10 to 15. So 10 shows "A",
            // and the out-of-range 9 shows "*" and stores 14.
            const DTMFData before = env.dtmf;
            FrmDTMF d(env.dtmf, env.texts, env.prompter);
            // A group code of 0 and of 255 both show the off entry and store 255. A pause of 3 or
            // 80 shows off and stores 0. A pre-send delay of 0 shows "10" and stores 1.
            QVERIFY2(Shown(d, c.control) == c.shown, c.what);
            QVERIFY2(env.dtmf == before, c.what);  // nothing stored before the timer
            QVERIFY2(Confirm(d), c.what);
            // The identity is zero-padded to three digits and stored with a NUL and a space to
            // fill 5, so "12" becomes "120\0 ". Its length is cut to the stored length. Stored E
            // and F are shown as * and #, and a code length is cut to its text, so 30 over "1D"
            // stores 2.
            QVERIFY2(c.value(env.dtmf) == c.stored, c.what);
        }
    }

    void editsAndCancel() {
        Env env;
        FrmDTMF d(env.dtmf, env.texts, env.prompter);
        QVERIFY(ShowActive(d));
        // Focusing a code box records it as the box last entered, which is what CurDTMFEditID
        // reports.
        Focus(Code(d, 4));
        QCOMPARE(d.CurDTMFEditID(), 4);
        // The code filter upper-cases a to d and keeps digits, "*" and "#". It drops "e", "x" and
        // the space, so "1a*#exd 9" gives "1A*#D9".
        QTest::keyClicks(Code(d, 4), "1a*#exd 9");
        QCOMPARE(Code(d, 4)->text(), QString("1A*#D9"));
        List(d, 7)->setCurrentIndex(1);
        Get<QCheckBox>(d, "Check1")->setChecked(true);
        QCOMPARE(d.WorkDTMF().DecodeResponse, 1);  // lists store at once into the copy

        // Cancel: the record stays, also when OK's timer was running.
        const DTMFData before = env.dtmf;
        // accept starts the store timer. reject must stop it before it fires, or the record would
        // change after Cancel.
        d.accept();
        QVERIFY(d.OKTimer()->isActive());
        d.reject();
        QVERIFY(!d.OKTimer()->isActive());
        QVERIFY(env.dtmf == before);

        FrmDTMF again(env.dtmf, env.texts, env.prompter);
        // Set without the filter. On OK, "*" and "#" are stored as E and F, and the length counts
        // the characters.
        Code(again, 4)->setText("1A*#D9");
        QVERIFY(Confirm(again));
        QCOMPARE(Text(env.dtmf.Codes[4].Code.str()), std::string("1AEFD9"));
        QCOMPARE(env.dtmf.Codes[4].Length, 6);
    }

    void identityPaddedOnLeaving() {
        const struct {
            const char* typed;
            QString shown;
            std::string id;
            int length;
        } cases[] = {
            {"", "000", std::string("000\0 ", 5), 3},
            {"12", "120", std::string("120\0 ", 5), 3},
            {"1234", "1234", std::string("1234\0", 5), 4},
            {"12345", "12345", "12345", 5},
        };
        // The trailing "x-" is dropped by the filter. Leaving the box pads with zeros to three
        // digits, so "" becomes "000" and "12" becomes "120". Four or five digits stay as typed.
        // The stored length is at least 3.
        for (const auto& c : cases) {
            Env env;
            FrmDTMF d(env.dtmf, env.texts, env.prompter);
            QVERIFY(ShowActive(d));
            Focus(Identity(d));
            Identity(d)->clear();
            QTest::keyClicks(Identity(d), QString(c.typed) + "x-");
            Focus(Code(d, 0));
            QCOMPARE(Identity(d)->text(), c.shown);
            QVERIFY(Confirm(d));
            QCOMPARE(env.dtmf.ID.str(), c.id);
            QCOMPARE(int(env.dtmf.IDLength), c.length);
        }
    }

    // Codes of the form 123*456 and *456 follow the identity and the separator.
    void specialCallsFollowIdentityAndSeparator() {
        // CodeForIdentity puts the new identity after the separator. "123#456" with a "#" that is
        // not the separator, "12A*456" with a letter and "123*45" are left as they are.
        QCOMPARE(CodeForIdentity("123*456", "*", "789"), QString("123*789"));
        QCOMPARE(CodeForIdentity("*456", "*", "789"), QString("*789"));
        QCOMPARE(CodeForIdentity("123#456", "*", "789"), QString("123#456"));
        QCOMPARE(CodeForIdentity("12A*456", "*", "789"), QString("12A*456"));
        QCOMPARE(CodeForIdentity("123*45", "*", "789"), QString("123*45"));
        QCOMPARE(CodeForIdentity("123*456", "*", "12345"), QString("123*12345"));
        // CodeForSeparator changes the separator only when the tail after it equals the identity,
        // so the tail "999" is kept with its "*".
        QCOMPARE(CodeForSeparator("123*456", "#", "456"), QString("123#456"));
        QCOMPARE(CodeForSeparator("*456", "A", "456"), QString("A456"));
        QCOMPARE(CodeForSeparator("123*999", "#", "456"), QString("123*999"));
        QCOMPARE(CodeForSeparator("1234456", "#", "456"), QString("1234456"));

        Env env;
        env.dtmf.ID = "456";
        FrmDTMF d(env.dtmf, env.texts, env.prompter);
        QVERIFY(ShowActive(d));
        const QString codes[] = {"123*456", "*456", "12*456", "123*999"};
        for (int i = 0; i < 4; ++i) Code(d, i)->setText(codes[i]);
        Code(d, 16)->setText("555*456");
        Code(d, 18)->setText("123*456");  // kill and stun are left alone
        // Choosing "#" rewrites codes 0, 1 and 16, whose tail is the identity 456. It leaves
        // "12*456", the tail-999 code and the kill box alone.
        List(d, 5)->setCurrentText("#");
        QCOMPARE(Code(d, 0)->text(), QString("123#456"));
        QCOMPARE(Code(d, 1)->text(), QString("#456"));
        QCOMPARE(Code(d, 2)->text(), QString("12*456"));
        QCOMPARE(Code(d, 3)->text(), QString("123*999"));
        QCOMPARE(Code(d, 16)->text(), QString("555#456"));
        QCOMPARE(Code(d, 18)->text(), QString("123*456"));

        Focus(Identity(d));
        // Leaving the box pads "78" to "780", and the codes whose tail was the old identity take
        // the new one.
        Identity(d)->setText("78");
        Focus(Code(d, 5));
        QCOMPARE(Identity(d)->text(), QString("780"));
        QCOMPARE(Code(d, 0)->text(), QString("123#780"));
        QCOMPARE(Code(d, 1)->text(), QString("#780"));
        QCOMPARE(Code(d, 3)->text(), QString("123*999"));
        QCOMPARE(Code(d, 16)->text(), QString("555#780"));
        QCOMPARE(Code(d, 18)->text(), QString("123*456"));
        QVERIFY(Confirm(d));
        // "#" is stored as F, and the separator list's "#" as 15.
        QCOMPARE(Text(env.dtmf.Codes[0].Code.str()), std::string("123F780"));
        QCOMPARE(env.dtmf.Codes[0].Length, 7);
        QCOMPARE(env.dtmf.Separator, 15);
    }

    void specialCallDialog() {
        test::NumberTexts texts;
        {
            // The special-call dialog gets the separator "#" and the identity "4567". Its called
            // box holds three digits and starts at "000".
            FrmDTMFSpecial s(texts, "#", "4567");
            QCOMPARE(s.windowTitle(), QString("text 3008"));
            QCOMPARE(Get<QLabel>(s, "Label1_0")->text(), QString("option 60064"));
            QCOMPARE(Get<QLabel>(s, "Label1_1")->text(), QString("option 60076"));
            QCOMPARE(Get<QComboBox>(s, "Combo1_0")->count(), 1);
            QCOMPARE(Get<QComboBox>(s, "Combo1_0")->currentText(), QString("ANI"));
            QLineEdit* called = Get<QLineEdit>(s, "Text1");
            QCOMPARE(called->text(), QString("000"));
            QCOMPARE(called->maxLength(), 3);
            QVERIFY(ShowActive(s));
            Focus(called);
            called->clear();
            // The filter drops "a" and "*". Leaving the box pads "7" to "700", and the code is the
            // called number, the separator and the identity.
            QTest::keyClicks(called, "7a*");
            Focus(Get<QComboBox>(s, "Combo1_0"));
            QCOMPARE(called->text(), QString("700"));
            s.accept();
            QCOMPARE(s.Code(), QString("700#4567"));
        }
        // SpecialCallCode zero-pads the called number to three digits, so "12" with "A" and "456"
        // gives "120A456".
        QCOMPARE(SpecialCallCode("", "*", "000"), QString("000*000"));
        QCOMPARE(SpecialCallCode("12", "A", "456"), QString("120A456"));

        // From the DTMF dialog: into the code box last entered, never kill or stun.
        Env env;
        env.dtmf.ID = "456";
        FrmDTMF d(env.dtmf, env.texts, env.prompter);
        QVERIFY(ShowActive(d));
        Focus(Code(d, 17));
        int opened = 0;
        // The special dialog runs modally inside CommandSpecial_Click. A zero timer set beforehand
        // fires inside that loop, finds the dialog, types "12" and accepts or rejects it.
        auto answer = [&](bool ok) {
            QTimer::singleShot(0, this, [&, ok] {
                auto* s = d.findChild<FrmDTMFSpecial*>();
                QVERIFY(s);
                ++opened;
                Get<QLineEdit>(*s, "Text1")->setText("12");
                ok ? s->accept() : s->reject();
            });
        };
        answer(true);
        d.CommandSpecial_Click();
        QCOMPARE(opened, 1);
        // Accepting writes "120" plus the separator "*" and the identity into box 17, the box last
        // entered.
        QCOMPARE(Code(d, 17)->text(), QString("120*456"));
        Focus(Code(d, 2));
        answer(false);
        d.CommandSpecial_Click();
        QCOMPARE(opened, 2);
        // Rejecting leaves box 2 empty.
        QCOMPARE(Code(d, 2)->text(), QString());
        Focus(Code(d, 18));
        // When kill or stun is the box last entered, the special dialog does not open, so opened
        // stays 2.
        d.CommandSpecial_Click();  // nothing opens
        Focus(Code(d, 19));
        d.CommandSpecial_Click();
        QCOMPARE(opened, 2);
        QVERIFY(Confirm(d));
        // The "*" in box 17 is stored as E.
        QCOMPARE(Text(env.dtmf.PTTIDEnd.str()), std::string("120E456"));
    }

    void equalKillAndStunRefused() {
        Env env;
        FrmDTMF d(env.dtmf, env.texts, env.prompter);
        QVERIFY(ShowActive(d));
        Code(d, 18)->setText("123");
        Code(d, 19)->setText("123");
        const DTMFData before = env.dtmf;
        // Equal kill and stun codes show one message and start no timer. The dialog stays open
        // with focus on the kill box, and the record is not touched.
        d.accept();
        QCOMPARE(env.prompter.texts(), std::vector<std::string>{"text 3001"});
        QVERIFY(!d.OKTimer()->isActive());
        QVERIFY(d.isVisible());
        QTRY_VERIFY(Code(d, 18)->hasFocus());
        QVERIFY(env.dtmf == before);
        // Once the codes differ, OK goes through and stores the new stun code.
        Code(d, 19)->setText("1234");
        QVERIFY(Confirm(d));
        QCOMPARE(Text(env.dtmf.StunCode.str()), std::string("1234"));

        // Both empty are accepted.
        Env empty;
        FrmDTMF e(empty.dtmf, empty.texts, empty.prompter);
        QVERIFY(Confirm(e));
        QVERIFY(empty.prompter.shown.empty());
    }

    // The special call opens in the middle of the screen, wherever the DTMF dialog is.
    void specialCallIsCentredOnTheScreen() {
        test::NumberTexts texts;
        QWidget owner;
        // The owner sits near the top left, away from the screen's centre, so centring on the
        // owner would fail.
        owner.setGeometry(10, 10, 200, 150);
        owner.show();
        FrmDTMFSpecial s(texts, "#", "4567", &owner);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        const QPoint centre = s.screen()->availableGeometry().center();
        // A difference of up to 2 pixels is allowed, to absorb rounding in the frame's centre.
        QVERIFY2((s.frameGeometry().center() - centre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2")
                                .arg(s.frameGeometry().center().x())
                                .arg(s.frameGeometry().center().y())));
    }
};

QTEST_MAIN(FrmDTMFTest)
#include "FrmDTMFTest.moc"
