// Function settings and keys changed in their dialogs reach the radio: the
// write command of the link controller sends them to the radio emulator, and
// the bytes are found at their image addresses.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "PtyRadio.h"
#include "ScriptedPrompter.h"
#include "datafile/FileCommands.h"
#include "datafile/Workspace.h"
#include "radio/ImageCodec.h"
#include "ui/editors/FrmKey.h"
#include "ui/editors/FrmOption.h"
#include "ui/link/LinkController.h"

using namespace zephil;
using test::PtyRadio;
using test::RadioModel;

namespace {

struct NoFiles : FileChooser {
    std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&) override { return {}; }
};

}  // namespace

class SettingsToRadioTest : public QObject {
    Q_OBJECT

private slots:
    void dialogChangesAreWrittenToTheRadio() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("language"));
        PtyRadio radio;
        QVERIFY(radio.Start());
        const QString ini = dir.filePath("language/mysetup.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[language]\ncomPort=9\n[ports]\nCOM9=" + QByteArray::fromStdString(radio.SlavePath()) +
                "\n");
        f.close();

        test::ScriptedPrompter prompter;
        test::NumberTexts texts;
        NoFiles files;
        Workspace ws(dir.path().toStdString());
        radio.With([&](RadioModel& m) { m.band = ws.data.identity.BandIndex; });
        int comPort = 9;
        QWidget window;
        LinkController link(
            ws, texts, prompter, [&]() -> FileChooser& { return files; }, ini, comPort, &window);
        std::map<QString, std::function<void()>> commands;
        InstallLinkCommands(link,
                            [&](const QString& name, std::function<void()> fn) { commands[name] = fn; });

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

        QSignalSpy finished(&link, &LinkController::exchangeFinished);
        prompter.answers = {Answer::Ok};
        commands.at("MnuProWrite")();
        QVERIFY(!finished.isEmpty() || (link.Running() && finished.wait(120000)));
        QVERIFY(finished.at(0).at(0).toBool());

        radio.With([](RadioModel& m) {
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
