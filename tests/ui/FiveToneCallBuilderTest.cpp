// SPDX-License-Identifier: GPL-3.0-or-later
// The special-call dialog: the codes of each kind for each target, stored into
// the 5-Tone dialog; refusals; the separator list.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include "FiveToneTestEnv.h"
#include "ui/signalling/FiveToneCallBuilder.h"
#include "ui/signalling/Frm5Tone.h"

using namespace zephil;
using test::Digits;
using test::Type;
using Env = test::FiveToneEnv;

namespace {

// test::Get stops the run with qFatal on a missing control, so a renamed control fails loudly
// instead of leading to a null pointer.
template <class T>
T* Get(QWidget& dialog, const char* name) {
    return test::Get<T>(dialog, QLatin1String(name));
}

// Fills the dialog for a call of kind (0 message, 1 ANI) and confirms it.
void Fill(FrmSpecial& s, int kind, const char* called, const char* message, const char* separator) {
    Get<QComboBox>(s, "Combo1_1")->setCurrentIndex(kind);
    // Kind 0 (message) takes the called identity in Text1_0, kind 1 (ANI) in Text1_1. Callers
    // accept the dialog themselves after Fill.
    Type(Get<QLineEdit>(s, kind == 0 ? "Text1_0" : "Text1_1"), called);
    Type(Get<QLineEdit>(s, "Text2"), message);
    // The separator is picked by its shown text, for example "D".
    Get<QComboBox>(s, "Combo3")->setCurrentText(separator);
}

}  // namespace

class FiveToneCallBuilderTest : public QObject {
    Q_OBJECT

private slots:
    // Each case opens the 5-Tone dialog with grid row 3 current, builds the special call for a
    // target, fills it, and accepts it without any prompt. A list-entry target writes the code
    // into list entry 3 of the working copy and shows it in the grid. A PTT ID target leaves entry
    // 3 empty and writes the code into Text4_0 or Text4_1. For example, ANI to PTT ID end with
    // identity 56789, called 12345 and separator 5 gives 12345556789.
    void kindsAndTargets() {
        using T = Tone5CallTarget;
        const struct {
            const char* what;
            const char* id;
            T target;
            int kind;
            const char* called;
            const char* message;
            const char* separator;
            const char* code;      // list entry 3, or the PTT ID box
            const char* kindCell;  // grid columns 1 and 2 of a list entry
            const char* codeCell;
        } cases[] = {
            {"message to a list entry", "67890", T::ListEntry, 0, "12345", "hi", "D", "E1E2345E4849",
             "option 60073", "12345 option 60084HI"},
            {"message, no text", "67890", T::ListEntry, 0, "11111", "", "D", "E1E1E1EE", "option 60073",
             "11111 option 60084"},
            {"ANI to a list entry", "67890", T::ListEntry, 1, "12345", "", "B", "12345BSelfID", "ANI",
             "12345B"},
            {"ANI to a list entry, identity not set", "", T::ListEntry, 1, "12345", "", "5", "123455SelfID",
             "ANI", "123455"},
            {"message to PTT ID begin", "67890", T::PTTIDBegin, 0, "12345", "HI", "D", "E1E2345E4849", "",
             ""},
            {"ANI to PTT ID end", "56789", T::PTTIDEnd, 1, "12345", "", "5", "12345556789", "", ""},
        };
        for (const auto& c : cases) {
            Env env(c.id);
            Frm5Tone d(env.data, env.io);
            auto* grid = d.findChild<QTableView*>("MSHFlexGrid1");
            // Row 3 current makes the special-call dialog start on list entry 3, which is why
            // Combo1_0 shows "3".
            grid->setCurrentIndex(grid->model()->index(3, 0));
            FrmSpecial s(d, c.target);
            QCOMPARE(Get<QComboBox>(s, "Combo1_0")->currentText(), QString("3"));
            QCOMPARE(Get<QComboBox>(s, "Combo1_0")->isHidden(), c.target != T::ListEntry);
            Fill(s, c.kind, c.called, c.message, c.separator);
            s.accept();
            QVERIFY2(env.prompter.shown.empty(), c.what);
            QCOMPARE(s.result(), int(QDialog::Accepted));
            // Scratch() is the dialog's working copy; env.data is untouched because the 5-Tone
            // dialog itself is never accepted.
            const Tone5Code& entry = d.Scratch().Tone5.List[3];
            if (c.target == T::ListEntry) {
                QCOMPARE(Digits(entry), std::string(c.code));
                QCOMPARE(entry.Empty, 0);
                QCOMPARE(grid->model()->index(3, 1).data().toString(), QString(c.kindCell));
                QCOMPARE(grid->model()->index(3, 2).data().toString(), QString(c.codeCell));
            } else {
                QCOMPARE(entry.Empty, 1);
                const char* box = c.target == T::PTTIDBegin ? "Text4_0" : "Text4_1";
                QCOMPARE(Get<QLineEdit>(d, box)->text(), QString(c.code));
            }
            // The stored separator is the position of its text in this list: D gives 13, B gives
            // 11, 5 gives 5.
            QCOMPARE(d.Scratch().Tone5.ANISeparator, QString("0123456789ABCDEF").indexOf(c.separator));
        }
    }

    // An ANI list entry holds "12345B" until the 5-Tone dialog is confirmed. On OK the identity
    // 67890 completes it to 12345B67890, with Count 11, Standard back to 0, and separator B stored
    // as 11.
    void aniListEntryGetsTheIdentityOnOK() {
        Env env("67890");
        env.data.signalling.Tone5.List[0].Standard = 6;  // used before
        Frm5Tone d(env.data, env.io);
        FrmSpecial s(d, Tone5CallTarget::ListEntry);
        Fill(s, 1, "12345", "", "B");
        s.accept();
        // Only the 5-Tone dialog's OK copies its working copy into env.data, which the following
        // lines read.
        d.accept();
        const Tone5Code& e = env.data.signalling.Tone5.List[0];
        QCOMPARE(Digits(e), std::string("12345B67890"));
        QCOMPARE(e.Count, 11);
        QCOMPARE(e.Standard, 0);
        QCOMPARE(env.data.signalling.Tone5.ANISeparator, 11);
    }

    // Each case must be refused: the dialog is rejected, exactly one prompt is shown, and neither
    // the working copy nor the two PTT ID boxes change. Examples are a four-digit called identity,
    // a three-character code, and an ANI PTT ID with the three-digit own identity 123.
    void refusals() {
        const struct {
            const char* what;
            const char* id;
            Tone5CallTarget target;
            int kind;
            const char* called;
        } cases[] = {
            {"called identity too short", "67890", Tone5CallTarget::ListEntry, 0, "1234"},
            {"called code too short", "67890", Tone5CallTarget::PTTIDBegin, 1, "12A"},
            {"ANI PTT ID without own identity", "123", Tone5CallTarget::PTTIDEnd, 1, "12345"},
        };
        for (const auto& c : cases) {
            Env env(c.id);
            Frm5Tone d(env.data, env.io);
            // Copied before the special-call dialog exists, so any change it makes shows up in the
            // comparison.
            const SignalRecord before = d.Scratch();
            FrmSpecial s(d, c.target);
            Fill(s, c.kind, c.called, "", "0");
            s.accept();
            QCOMPARE(s.result(), int(QDialog::Rejected));
            QCOMPARE(env.prompter.texts(), std::vector<std::string>{"msg 900C"});
            QVERIFY2(d.Scratch() == before, c.what);
            QCOMPARE(Get<QLineEdit>(d, "Text4_0")->text(), QString());
            QCOMPARE(Get<QLineEdit>(d, "Text4_1")->text(), QString());
        }
    }

    // A separator byte of 0xFF matches no entry of the list, yet the box shows D. Rejecting keeps
    // 0xFF; accepting stores D's position, 13.
    void separatorOfAnErasedRadio() {
        Env env;
        env.data.signalling.Tone5.ANISeparator = 0xFF;
        Frm5Tone d(env.data, env.io);
        {
            // The inner scope destroys this dialog before the second one is built on the same
            // 5-Tone dialog.
            FrmSpecial s(d, Tone5CallTarget::ListEntry);
            QCOMPARE(Get<QComboBox>(s, "Combo3")->currentText(), QString("D"));
            s.reject();
            QCOMPARE(d.Scratch().Tone5.ANISeparator, 0xFF);
        }
        FrmSpecial s(d, Tone5CallTarget::ListEntry);
        Fill(s, 0, "12345", "", "D");
        s.accept();
        QCOMPARE(d.Scratch().Tone5.ANISeparator, 13);
    }

    void layoutAndInput() {
        Env env;
        Frm5Tone d(env.data, env.io);
        FrmSpecial s(d, Tone5CallTarget::PTTIDBegin);
        QCOMPARE(s.windowTitle(), QString("option 60062"));
        QCOMPARE(Get<QLabel>(s, "Label1_0")->text(), QString("option 60302"));
        QCOMPARE(Get<QGroupBox>(s, "Frame4")->title(), QString("ANI"));
        QVERIFY(!Get<QGroupBox>(s, "Frame2")->isHidden());
        QVERIFY(Get<QGroupBox>(s, "Frame4")->isHidden());
        // Choosing kind 1 swaps which of the two frames is shown.
        Get<QComboBox>(s, "Combo1_1")->setCurrentIndex(1);
        QVERIFY(Get<QGroupBox>(s, "Frame2")->isHidden());
        QVERIFY(!Get<QGroupBox>(s, "Frame4")->isHidden());

        // Type sends key presses, so the box's input rules apply: "1aB23456" keeps only five
        // characters, upper-cased, as "1A234".
        Type(Get<QLineEdit>(s, "Text1_0"), "1aB23456");
        QCOMPARE(Get<QLineEdit>(s, "Text1_0")->text(), QString("1A234"));
        Type(Get<QLineEdit>(s, "Text2"), "ok-1 zz99");
        // Letters are upper-cased and the dash and space are dropped.
        QCOMPARE(Get<QLineEdit>(s, "Text2")->text(), QString("OK1ZZ99"));
        // Text1_1 was never typed into; leaving it empty shows one prompt.
        s.CalledLostFocus(1);
        QCOMPARE(env.prompter.texts(), std::vector<std::string>{"msg 900C"});
    }
};

QTEST_MAIN(FiveToneCallBuilderTest)
#include "FiveToneCallBuilderTest.moc"
