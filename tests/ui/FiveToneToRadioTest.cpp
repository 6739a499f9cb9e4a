// SPDX-License-Identifier: GPL-3.0-or-later
// A 5-Tone list entry typed into the 5-Tone grid and an ANI PTT ID built in the
// special-call dialog reach the radio: the write command of the link
// controller sends them to the radio emulator, and the bytes are found at
// their image addresses.
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "RadioWriteEnv.h"
#include "ui/signalling/FiveToneCallBuilder.h"
#include "ui/signalling/Frm5Tone.h"

using namespace zephil;
using test::RadioModel;

class FiveToneToRadioTest : public QObject {
    Q_OBJECT

private slots:
    void dialogCodesAreWrittenToTheRadio() {
        test::RadioWriteEnv env;
        QVERIFY(env.Start());
        test::ScriptedPrompter& prompter = env.prompter;

        {
            Frm5Tone d(env.ws->data, {prompter, env.texts});
            d.findChild<QLineEdit*>("Text2")->setText("12345");
            d.Text2_LostFocus();
            d.EnterCell(8, 2);  // list entry 7
            d.findChild<QLineEdit*>("Text3")->setText("12234");
            d.EnterCell(8, 3);
            d.findChild<QComboBox*>("Combo2")->setCurrentText("CCIR1");
            d.EnterCell(8, 5);
            d.findChild<QLineEdit*>("Text6")->setText("BASE");
            d.CommitCell();

            FrmSpecial s(d, Tone5CallTarget::PTTIDBegin);
            s.findChild<QComboBox*>("Combo1_1")->setCurrentIndex(1);  // ANI
            s.findChild<QLineEdit*>("Text1_1")->setText("11111");
            s.findChild<QComboBox*>("Combo3")->setCurrentText("B");
            s.accept();
            d.accept();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QVERIFY(prompter.shown.empty());

        QVERIFY(env.Write());

        env.radio.With([](RadioModel& m) {
            const int entry7 = 0x1C60 + 7 * 32;
            const struct {
                int address;
                int value;
            } bytes[] = {
                {0x1C43, 5},  // IDLength, then the identity's digits
                {0x1C45, 1},        {0x1C49, 5},        {entry7 + 1, 6},  // CCIR1
                {entry7 + 2, 5},    {entry7 + 3, 100},  {entry7 + 4, 0x12},
                {entry7 + 5, 0xE3}, {entry7 + 6, 0x4E}, {entry7 + 24, 'B'},
                {entry7 + 27, 'E'}, {entry7 + 28, ' '}, {0x30E0, 0x80},  // entry 7 used, no other
                {0x1BE0 + 1, 0},  // PTT ID begin: 1E1E1B12345, ANI of the identity
                {0x1BE0 + 2, 11},   {0x1BE0 + 3, 70},   {0x1BE0 + 4, 0x1E},
                {0x1BE0 + 5, 0x1E}, {0x1BE0 + 6, 0x1B}, {0x1BE0 + 7, 0x12},
                {0x1BE0 + 8, 0x34}, {0x1BE0 + 9, 0x5E}, {0x1C51, 11},  // ANISeparator
            };
            for (const auto& b : bytes)
                QVERIFY2(m.memory[std::size_t(b.address)] == b.value,
                         qPrintable(QString::number(b.address, 16) + " holds " +
                                    QString::number(m.memory[std::size_t(b.address)], 16)));
        });
    }
};

QTEST_MAIN(FiveToneToRadioTest)
#include "FiveToneToRadioTest.moc"
