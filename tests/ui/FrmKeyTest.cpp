// SPDX-License-Identifier: GPL-3.0-or-later
// The key dialog: names shown for the codes, codes stored on OK (with the
// normalisation of codes no list offers), Cancel changes nothing.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "ScriptedPrompter.h"
#include "ui/editors/FrmKey.h"

using namespace zephil;

namespace {

// Key and Quick find the key-assignment combo Combo1_i and the quick-key combo Combo2_i by object
// name. A wrong index gives null.
QComboBox* Key(QWidget& d, int i) {
    return d.findChild<QComboBox*>(QStringLiteral("Combo1_%1").arg(i));
}
QComboBox* Quick(QWidget& d, int i) {
    return d.findChild<QComboBox*>(QStringLiteral("Combo2_%1").arg(i));
}

// Code returns a reference into QuickKey or KeyAssign, so the same table can both set a stored
// code and read it back.
std::int16_t& Code(OptionRecord& o, bool quick, int key) {
    return quick ? o.QuickKey[std::size_t(key)] : o.KeyAssign[std::size_t(key)];
}

// Shown lists the twelve key combos first and then the four quick combos, the order the expected
// list in newDataAndTexts uses.
QStringList Shown(QWidget& d) {
    QStringList out;
    for (int i = 0; i < 12; ++i) out << Key(d, i)->currentText();
    for (int i = 0; i < 4; ++i) out << Quick(d, i)->currentText();
    return out;
}

}  // namespace

class FrmKeyTest : public QObject {
    Q_OBJECT

private slots:
    void newDataAndTexts() {
        OptionRecord option;
        test::NumberTexts texts;
        FrmKey d(option, texts);
        QCOMPARE(d.windowTitle(), QString("text 5000"));
        QCOMPARE(d.findChild<QGroupBox*>("Frame1_0")->title(), QString("text 5008 1"));
        QCOMPARE(d.findChild<QGroupBox*>("Frame1_1")->title(), QString("text 5008 2"));
        QCOMPARE(d.findChild<QGroupBox*>("Frame2")->title(), QString("text 5007"));
        QCOMPARE(d.findChild<QLabel*>("Label1_6")->text(), QString("P1"));
        QCOMPARE(d.findChild<QLabel*>("Label2_3")->text(), QString("PD"));
        QCOMPARE(d.findChild<QPushButton*>("CommandOK")->text(), QString("text 101"));
        // These are the names shown for a freshly constructed OptionRecord.
        QCOMPARE(Shown(d), QStringList({"A/B", "V/M", "SQL", "VOL", "POW", "CDT", "REV", "SCN", "CAL", "TALK",
                                        "BND", "SFT", "V/M", "SQL", "VOL", "POW"}));
        // The key list has 18 entries, ending in NULL. The quick list has 16, running from V/M to
        // VOX, and has no NULL.
        QCOMPARE(Key(d, 11)->count(), 18);
        QCOMPARE(Key(d, 11)->itemText(17), QString("NULL"));
        QCOMPARE(Quick(d, 0)->count(), 16);
        QCOMPARE(Quick(d, 0)->itemText(0), QString("V/M"));
        QCOMPARE(Quick(d, 0)->itemText(15), QString("VOX"));
        // Confirming new data changes nothing.
        const OptionRecord before = option;
        d.accept();
        QVERIFY(option == before);
    }

    // Each case gives a code stored beforehand, the name the dialog shows, and the code stored
    // after OK. Codes 0, 18 and 200 for a key show NULL and become 18. The cases fit the key list
    // storing index plus one (NULL at 17 is 18) and the quick list storing index plus two (V/M at
    // 0 is 2, VOX at 15 is 17).
    void codesShownAndStored() {
        const struct {
            bool quick;
            int key;
            int code;
            QString shown;
            int afterOk;
        } cases[] = {
            {false, 0, 0, "NULL", 18}, {false, 1, 18, "NULL", 18}, {false, 2, 200, "NULL", 18},
            {false, 3, 17, "VOX", 17}, {false, 7, 13, "MON", 13},  {true, 0, 1, "V/M", 2},
            {true, 1, 18, "V/M", 2},   {true, 2, 0, "V/M", 2},     {true, 3, 17, "VOX", 17},
        };
        OptionRecord option;
        for (const auto& c : cases) Code(option, c.quick, c.key) = std::int16_t(c.code);
        const OptionRecord before = option;
        test::NumberTexts texts;
        {
            FrmKey d(option, texts);
            for (const auto& c : cases)
                QCOMPARE((c.quick ? Quick(d, c.key) : Key(d, c.key))->currentText(), c.shown);
            // Reject leaves every code as it was, including the out-of-range ones; only accept
            // stores the normalised codes.
            d.reject();
            QVERIFY(option == before);  // out-of-range codes too
        }
        FrmKey d(option, texts);
        d.accept();
        for (const auto& c : cases) QCOMPARE(int(Code(option, c.quick, c.key)), c.afterOk);
        // Nothing else in the record moves.
        OptionRecord rest = option;
        rest.KeyAssign = before.KeyAssign;
        rest.QuickKey = before.QuickKey;
        QVERIFY(rest == before);
    }

    void pickedNamesStoreTheirCodes() {
        OptionRecord option;
        test::NumberTexts texts;
        FrmKey d(option, texts);
        // setCurrentText picks the list entry with that name, so each pick stores the code that
        // entry maps to.
        Key(d, 6)->setCurrentText("MON");
        Key(d, 0)->setCurrentText("NULL");
        Quick(d, 3)->setCurrentText("VOX");
        d.accept();
        QCOMPARE(option.KeyAssign[6], 13);
        QCOMPARE(option.KeyAssign[0], 18);
        QCOMPARE(option.QuickKey[3], 17);
        // Key 1 was not touched and keeps its default V/M, which stores as 2.
        QCOMPARE(option.KeyAssign[1], 2);
    }
};

QTEST_MAIN(FrmKeyTest)
#include "FrmKeyTest.moc"
