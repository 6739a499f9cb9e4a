// SPDX-License-Identifier: GPL-3.0-or-later
// Program -> "Test Connection...": the check of the program's port against a
// practice radio, of every port on a machine built in a folder, and the
// report it saves.
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "FakeSystemTree.h"
#include "ScriptedFileChooser.h"
#include "ScriptedPrompter.h"
#include "practice/PracticeRadio.h"
#include "qt/PtyRadio.h"
#include "ui/link/FrmConnectionCheck.h"

using namespace zephil;

// Each test builds its own folder tree and points ZEPHIL_SYSTEM_ROOT at it. Each unsets the
// variable at the end so the next test starts without it.
class FrmConnectionCheckTest : public QObject {
    Q_OBJECT

private slots:
    void namesTheCauseOfThePortAndSavesTheReport() {
        test::FakeSystemTree tree;
        qputenv("ZEPHIL_SYSTEM_ROOT", QByteArray::fromStdString(tree.Root()));
        practice::PtyRadio radio;
        // The practice radio is set up with its switched-off fault before it starts. The lambda's
        // return value of 0 is only what With requires here.
        radio.With([](practice::RadioModel& m) {
            practice::ApplyPracticeFault(m, practice::PracticeFault::SwitchedOff);
            return 0;
        });
        QVERIFY(radio.Start());
        test::ScriptedPrompter prompter;
        test::NumberTexts texts;
        test::ScriptedFileChooser files;
        QTemporaryDir dir;
        FrmConnectionCheck dialog(texts, prompter, files, radio.SlavePath(), dir.filePath("mysetup.ini"));
        // Check runs against the radio's port path. The text shown starts with that path, then the
        // numbered cause and its texts.
        dialog.Check();
        const QString shown = dialog.Result()->toPlainText();
        QVERIFY2(shown.startsWith(QString::fromStdString(radio.SlavePath()) + "\n(6) text 7921\ntext 7922\n"),
                 qPrintable(shown));
        QVERIFY(shown.contains("text 7933"));
        QCOMPARE(dialog.findChild<QPushButton*>("CommandAgain")->text(), QString("text 7941"));

        // The chooser is scripted to return a path in the temporary folder. SaveReport writes the
        // report there and returns true.
        files.answers = {dir.filePath("report.txt").toStdString()};
        QVERIFY(dialog.SaveReport());
        QFile report(dir.filePath("report.txt"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        // The report gives the cause number and the received bytes in hex.
        QVERIFY2(text.contains(": cause 6\n") && text.contains("received 50 52 4F 47 52 41 4D"),
                 text.constData());
        // A folder that takes no file: said, not hidden.
        files.answers = {dir.filePath("missing/report.txt").toStdString()};
        // A path inside a missing folder makes SaveReport return false and show exactly one
        // message.
        QVERIFY(!dialog.SaveReport());
        QCOMPARE(prompter.shown.size(), std::size_t(1));
        qunsetenv("ZEPHIL_SYSTEM_ROOT");
    }

    void everyPortWhenTheProgramHasNone() {
        test::FakeSystemTree tree;
        // The folder tree holds one loaded driver and one USB adapter. The program's port is
        // passed empty, so the check covers every port.
        tree.AddLoadedDriver("pl2303");
        tree.AddUsbAdapter("1-3", "067b", "2303", "", "");
        qputenv("ZEPHIL_SYSTEM_ROOT", QByteArray::fromStdString(tree.Root()));
        test::ScriptedPrompter prompter;
        test::NumberTexts texts;
        test::ScriptedFileChooser files;
        QTemporaryDir dir;
        FrmConnectionCheck dialog(texts, prompter, files, "", dir.filePath("mysetup.ini"));
        dialog.Check();
        QCOMPARE(dialog.LastResult().diagnoses.size(), std::size_t(1));
        // The one diagnosis found names the adapter as the cause.
        QCOMPARE(dialog.LastResult().diagnoses[0].cause, doctor::Cause::Adapter);
        QVERIFY(dialog.Result()->toPlainText().startsWith("(4) text 7917\ntext 7918\n"));
        qunsetenv("ZEPHIL_SYSTEM_ROOT");
    }
};

QTEST_MAIN(FrmConnectionCheckTest)
#include "FrmConnectionCheckTest.moc"
