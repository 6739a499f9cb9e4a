// SPDX-License-Identifier: GPL-3.0-or-later
// The identity a fleet write gives each radio is the identity the DTMF and
// 5-Tone dialogs give when the user types it: the dialog (identity typed,
// left, OK) against the core function on the record the dialog keeps when
// confirmed unchanged, case by case.
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

#include "FiveToneTestEnv.h"
#include "base/TextUtil.h"
#include "link/FleetWrite.h"
#include "signalling/Dtmf.h"
#include "ui/signalling/Frm5Tone.h"
#include "ui/signalling/FrmDTMF.h"

using namespace zephil;
using namespace zephil::test;

namespace {

// The code is converted from the typed text, but the length stored is the text's own length, for
// example 7 for "123*456".
template <std::size_t N>
void SetCode(FixedText<N>& code, std::int16_t& length, const std::string& text) {
    code = DTMFTextToCode(text);
    length = static_cast<std::int16_t>(text.size());
}
void SetCode(DTMFCode& c, const std::string& text) {
    SetCode(c.Code, c.Length, text);
}

// The DTMF dialog confirmed, with typed put into the identity box first
// (nothing typed: confirmed as it came).
DTMFData ThroughDtmfDialog(const DTMFData& start, const QString& typed) {
    // The dialog edits this copy by reference, and the copy is returned after OK.
    DTMFData dtmf = start;
    NumberTexts texts;
    ScriptedPrompter prompter;
    FrmDTMF d(dtmf, texts, prompter);
    // The window must be active for the focus moves below to take effect; qFatal stops the run if
    // it never becomes active.
    d.show();
    d.activateWindow();
    if (!QTest::qWaitForWindowActive(&d)) qFatal("no window");
    auto* id = Get<QLineEdit>(d, "Text3");
    // A null string skips typing, so the record comes back as the dialog confirms it unchanged.
    if (!typed.isNull()) {
        id->setFocus();
        if (!QTest::qWaitFor([id] { return id->hasFocus(); })) qFatal("no focus");
        id->setText(typed);
        // Leaving the box is what takes the identity.
        Get<QLineEdit>(d, "Text2_5")->setFocus();
        // Waits until focus has really left the box, so the identity is taken before OK.
        if (!QTest::qWaitFor([id] { return !id->hasFocus(); })) qFatal("focus kept");
    }
    QSignalSpy accepted(&d, &QDialog::accepted);
    d.accept();
    if (!accepted.wait()) qFatal("not confirmed");
    return dtmf;
}

// Unlike the DTMF path, no window is shown: the focus-leave handler is called directly after
// setText.
Tone5Data ThroughFiveToneDialog(const RadioData& start, const QString& typed) {
    FiveToneEnv env;
    // The whole record is replaced, so the default identity of the env is not used.
    env.data = start;
    Frm5Tone d(env.data, env.io);
    if (!typed.isNull()) {
        Get<QLineEdit>(d, "Text2")->setText(typed);
        d.Text2_LostFocus();
    }
    d.accept();
    if (d.result() != QDialog::Accepted) qFatal("not confirmed");
    return env.data.signalling.Tone5;
}

}  // namespace

class FleetIdentityTest : public QObject {
    Q_OBJECT

private slots:
    // For each case the record is built by the fixture. The dialog with the typed identity must
    // equal the dialog confirmed unchanged followed by SetDTMFOwnIdentity. It must also differ
    // from the unchanged record, so every case really changes something.
    void dtmfIdentityAsTheDialogGivesIt() {
        const struct Case {
            const char* name;
            std::function<void(DTMFData&)> fixture;
            const char* typed;
        } cases[] = {
            {"special calls with * follow, kill and stun stay",
             [](DTMFData& d) {
                 // The identity is given as four bytes, the last one NUL.
                 d.ID = std::string("456\0", 4);
                 SetCode(d.Codes[0], "123*456");
                 SetCode(d.Codes[1], "*456");
                 SetCode(d.Codes[2], "12*456");
                 SetCode(d.Codes[15], "999*456");
                 SetCode(d.PTTIDBegin, d.PTTIDBeginLen, "555*456");
                 SetCode(d.PTTIDEnd, d.PTTIDEndLen, "*456");
                 SetCode(d.KillCode, d.KillCodeLen, "123*456");
             },
             "107"},
            {"separator #, a code with another separator stays",
             [](DTMFData& d) {
                 d.Separator = 15;
                 SetCode(d.Codes[3], "123#000");
                 SetCode(d.Codes[4], "123*000");
                 SetCode(d.Codes[5], "#000");
             },
             "999"},
            {"separator out of range counts as *",
             [](DTMFData& d) {
                 d.Separator = 3;
                 SetCode(d.Codes[0], "321*000");
             },
             "042"},
            {"two digits padded, five kept", [](DTMFData& d) { SetCode(d.Codes[7], "100*000"); }, "12"},
            {"five digits", [](DTMFData& d) { SetCode(d.PTTIDEnd, d.PTTIDEndLen, "*000"); }, "12345"},
        };
        for (const Case& c : cases) {
            DTMFData start;
            c.fixture(start);
            const DTMFData byDialog = ThroughDtmfDialog(start, QString::fromLatin1(c.typed));
            // The core side starts from the dialog confirmed unchanged, so whatever OK alone does
            // to the record is on both sides of the comparison.
            DTMFData byCore = ThroughDtmfDialog(start, QString());
            SetDTMFOwnIdentity(byCore, c.typed);
            QVERIFY2(byDialog == byCore, c.name);
            QVERIFY2(!(byDialog == ThroughDtmfDialog(start, QString())), c.name);
        }
    }

    // The same comparison for the 5-Tone dialog, using its identity box and SetTone5OwnIdentity.
    void fiveToneIdentityAsTheDialogGivesIt() {
        const struct Case {
            const char* name;
            const char* oldId;
            std::function<void(FiveToneEnv&)> fixture;
            const char* typed;
        } cases[] = {
            {"ANI, E2 and E6 codes of the list and the PTT ID codes", "12345",
             [](FiveToneEnv& e) {
                 e.Use(0, "1E1E1B12345");
                 e.Use(1, "E212345");
                 e.Use(2, "E612345");
                 e.Use(3, "12E34");
                 e.Use(4, "98765B11111");  // an ANI code of another identity
                 Tone5Code& begin = e.data.signalling.Tone5.PTTIDBegin;
                 // The PTT ID codes are set by hand because Use only fills list entries.
                 begin.Digits = "12345512345";
                 begin.Count = 11;
                 Tone5Code& end = e.data.signalling.Tone5.PTTIDEnd;
                 end.Digits = "E212345";
                 end.Count = 7;
             },
             "67890"},
            {"repeat tones in the new identity", "20001",
             [](FiveToneEnv& e) {
                 e.Use(10, "12345D20001");
                 e.Use(11, "E620001");
             },
             "11223"},
        };
        for (const Case& c : cases) {
            FiveToneEnv env(c.oldId);
            c.fixture(env);
            const Tone5Data byDialog = ThroughFiveToneDialog(env.data, QString::fromLatin1(c.typed));
            Tone5Data byCore = ThroughFiveToneDialog(env.data, QString());
            SetTone5OwnIdentity(byCore, c.typed);
            QVERIFY2(byDialog == byCore, c.name);
        }
    }

    // The fleet's identities go through the same two functions.
    void fleetIdentityIsTheDialogs() {
        // ApplyFleetIdentity takes the DTMF identity first and the 5-Tone identity second. Its
        // result must equal the two core functions applied by hand. For example, the DTMF code
        // "123*000" becomes "123E107", and the ANI code 1E1E1B12345 becomes 1E1E1B20E01 for
        // identity 20001.
        FiveToneEnv env("12345");
        env.Use(0, "1E1E1B12345");
        SetCode(env.data.signalling.DTMF.Codes[0], "123*000");
        RadioData fleet = env.data;
        ApplyFleetIdentity(fleet, {"107", "20001"});
        RadioData expected = env.data;
        SetDTMFOwnIdentity(expected.signalling.DTMF, "107");
        SetTone5OwnIdentity(expected.signalling.Tone5, "20001");
        QVERIFY(fleet.signalling.DTMF == expected.signalling.DTMF);
        QVERIFY(fleet.signalling.Tone5 == expected.signalling.Tone5);
        QCOMPARE(CutAtNul(fleet.signalling.DTMF.Codes[0].Code.str()), std::string("123E107"));
        QCOMPARE(Digits(fleet.signalling.Tone5.List[0]),
                 std::string("1E1E1B20E01"));  // repeat tones of an ANI code
        // Nothing given: nothing changes.
        RadioData same = env.data;
        // An empty list of identities must leave both records unchanged.
        ApplyFleetIdentity(same, {});
        QVERIFY(same.signalling.DTMF == env.data.signalling.DTMF);
        QVERIFY(same.signalling.Tone5 == env.data.signalling.Tone5);
    }
};

QTEST_MAIN(FleetIdentityTest)
#include "FleetIdentityTest.moc"
