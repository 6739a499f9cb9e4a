// SPDX-License-Identifier: GPL-3.0-or-later
// DTMF codes and a book entry changed in their dialogs reach the radio: the
// write command of the link controller sends them to the radio emulator, and
// the bytes are found at their image addresses.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "PtyRadio.h"
#include "ScriptedFileChooser.h"
#include "ScriptedPrompter.h"
#include "datafile/Workspace.h"
#include "ui/link/LinkController.h"
#include "ui/signalling/FrmCommuBook.h"
#include "ui/signalling/FrmDTMF.h"

using namespace zephil;
using test::PtyRadio;
using test::RadioModel;

class SignallingToRadioTest : public QObject {
    Q_OBJECT

private slots:
    // The radio emulator, the setup file and the link controller are built by hand here, then both
    // dialogs' changes are written.
    void dialogChangesAreWrittenToTheRadio() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("language"));
        PtyRadio radio;
        QVERIFY(radio.Start());
        const QString ini = dir.filePath("language/mysetup.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The setup file maps COM9 to the emulator's pseudo-terminal, so port 9 reaches the
        // emulator.
        f.write("[language]\ncomPort=9\n[ports]\nCOM9=" + QByteArray::fromStdString(radio.SlavePath()) +
                "\n");
        f.close();

        test::ScriptedPrompter prompter;
        test::NumberTexts texts;
        test::ScriptedFileChooser files;
        Workspace ws(dir.path().toStdString());
        // The emulator takes the band of the workspace's data before the write.
        radio.With([&](RadioModel& m) { m.band = ws.data.identity.BandIndex; });
        int comPort = 9;
        QWidget window;
        LinkController link(
            ws, texts, prompter, [&]() -> FileChooser& { return files; }, ini, comPort, &window);
        std::map<QString, std::function<void()>> commands;
        // InstallLinkCommands hands each command to the callback. The map keeps them, so the test
        // can call MnuProWrite directly.
        InstallLinkCommands(link,
                            [&](const QString& name, std::function<void()> fn) { commands[name] = fn; });

        {
            FrmDTMF d(ws.data.signalling.DTMF, texts, prompter);
            // M1 is "12*#", written as 1, 2, 0x0E, 0x0F and padded with 0xFF. M6 is "D0", written
            // as 0x0D, 0.
            d.findChild<QLineEdit*>("Text2_0")->setText("12*#");
            d.findChild<QLineEdit*>("Text2_5")->setText("D0");
            d.findChild<QLineEdit*>("Text2_18")->setText("987");  // remote kill
            d.findChild<QLineEdit*>("Text3")->setText("12345");
            QSignalSpy accepted(&d, &QDialog::accepted);
            d.accept();
            QVERIFY(accepted.wait());
        }
        {
            std::string bookFile = "new.cb";
            FrmCommuBook d(ws.data.book, texts, prompter, files, bookFile);
            d.show();  // a grid the user sees opens its cell boxes
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            // Row 0 gets "12" in column 1 and "TAXI" in column 2. They are found at 0x28E0 and
            // 0x2CE0.
            d.Grid()->setCurrentIndex(d.Grid()->model()->index(0, 1));
            d.Editor()->setText("12");
            d.Grid()->setCurrentIndex(d.Grid()->model()->index(0, 2));
            d.Editor()->setText("TAXI");
            d.accept();
        }

        // The spy starts before the command, so a finish sent during the call is caught. Otherwise
        // the link must be running, and it is waited for up to 120 s.
        QSignalSpy finished(&link, &LinkController::exchangeFinished);
        prompter.answers = {Answer::Ok};
        commands.at("MnuProWrite")();
        QVERIFY(!finished.isEmpty() || (link.Running() && finished.wait(120000)));
        // The signal's first argument tells whether the exchange succeeded.
        QVERIFY(finished.at(0).at(0).toBool());
        // The identity the user typed stays as typed; only three digits went out.
        QCOMPARE(ws.data.signalling.DTMF.ID.str(), std::string("12345"));

        // With gives the check the emulator's memory after the write.
        radio.With([](RadioModel& m) {
            const struct {
                int address;
                // In the code map, 0x21 sets bits 0 and 5, the bits for M1 and M6. The identity
                // block holds only 1, 2, 3 from "12345".
                std::vector<int> bytes;
            } blocks[] = {
                {0x1990, {1, 2, 0x0E, 0x0F, 0xFF, 0xFF}},  // M1
                {0x19E0, {0x0D, 0, 0xFF}},                 // M6
                {0x1AC0, {9, 8, 7, 0xFF}},                 // remote kill
                {0x1AD6, {1, 2, 3}},                       // identity
                {0x326E, {0x21, 0x00}},                    // code map: M1 and M6
                {0x28E0, {'1', '2', 0, 0, 0}},             // book entry 0
                {0x2CE0, {'T', 'A', 'X', 'I', 0, 0, 0}},
            };
            // Every byte of every block is compared. A failure reports that byte's address in hex.
            for (const auto& b : blocks)
                for (std::size_t i = 0; i < b.bytes.size(); ++i)
                    QVERIFY2(m.memory[std::size_t(b.address) + i] == b.bytes[i],
                             qPrintable(QString::number(b.address + int(i), 16)));
        });
    }
};

QTEST_MAIN(SignallingToRadioTest)
#include "SignallingToRadioTest.moc"
