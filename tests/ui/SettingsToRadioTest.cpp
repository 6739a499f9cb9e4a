// SPDX-License-Identifier: GPL-3.0-or-later
// Function settings and keys changed in their dialogs reach the radio: the
// write command of the link controller sends them to the radio emulator, and
// the bytes are found at their image addresses.
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "RadioWriteEnv.h"
#include "radio/ImageCodec.h"
#include "ui/editors/FrmKey.h"
#include "ui/editors/FrmOption.h"

using namespace zephil;
using test::RadioModel;

class SettingsToRadioTest : public QObject {
    Q_OBJECT

private slots:
    void dialogChangesAreWrittenToTheRadio() {
        test::RadioWriteEnv env;
        QVERIFY(env.Start());
        Workspace& ws = *env.ws;
        test::NumberTexts& texts = env.texts;

        OptionRecord& option = ws.data.signalling.Option;
        {
            FrmOption d(option, ws.data.channels, texts);
            d.findChild<QComboBox*>("Combo1_7")->setCurrentText("3");    // Backlight
            d.findChild<QComboBox*>("Combo1_0")->setCurrentIndex(1);     // channel lock
            d.findChild<QComboBox*>("Combo1_11")->setCurrentText("20");  // speaker volume
            d.findChild<QLineEdit*>("Text2")->setText("4321");
            d.findChild<QLineEdit*>("Text1_0")->setText("Z");
            d.accept();
        }
        {
            FrmKey d(option, texts);
            d.findChild<QComboBox*>("Combo1_2")->setCurrentText("MON");
            d.findChild<QComboBox*>("Combo2_3")->setCurrentText("VOX");
            d.accept();
        }

        QVERIFY(env.Write());

        env.radio.With([](RadioModel& m) {
            const struct {
                int address;
                int value;
            } bytes[] = {
                {0x320D, 3},                   // Backlight
                {0x3206, 20},                  // SpeakerVolume
                {0x3202, 1},                   // DisplayModeA follows the lock
                {0x321B, 0x01 | 0x02 | 0x10},  // knob mode, TRF, channel lock
                {0x3240, '4'},
                {0x3243, '1'},
                {0x3244, 0},
                {0x1980, 'Z'},
                {0x1981, ' '},
                {0x3252, 13},  // P3 of key mode 1: MON
                {0x3250, 1},
                {0x3217, 17},  // PD: VOX
                {0x3214, 2},
            };
            for (const auto& b : bytes)
                QVERIFY2(m.memory[std::size_t(b.address)] == b.value,
                         qPrintable(QString::number(b.address, 16)));
        });
    }
};

QTEST_MAIN(SettingsToRadioTest)
#include "SettingsToRadioTest.moc"
