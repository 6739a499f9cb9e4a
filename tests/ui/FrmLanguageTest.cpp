// SPDX-License-Identifier: GPL-3.0-or-later
// The language dialog.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "text/Language.h"
#include "ui/app/FrmLanguage.h"

using namespace zephil;

// dir_ is a temporary folder that lives as long as the test object. initTestCase writes an
// english.ini under language/ holding only the texts these tests read.
class FrmLanguageTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() {
        QDir(dir_.path()).mkpath(QStringLiteral("language"));
        QFile f(dir_.path() + QStringLiteral("/language/english.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // No chinese.ini is written. The tests only check the Chinese file name and path and never
        // load it.
        f.write("[OTHER]\n1501=English\n1502=Chinese\n1503=Language\n101=OK\n102=Cancel\n");
    }

    void loadShowsTheCurrentLanguage() {
        // Language index 1 selects combo entry 0 and index 2 selects entry 1, so the entry is the
        // language index minus one.
        LanguageTexts texts(dir_.path().toStdString(), 1);
        FrmLanguage dialog(texts, {});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Language"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Language"));
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("CommandOK"))->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("CommandCancel"))->text(),
                 QStringLiteral("Cancel"));
        QCOMPARE(dialog.Combo1()->count(), 2);
        QCOMPARE(dialog.Combo1()->itemText(1), QStringLiteral("Chinese"));
        QCOMPARE(dialog.Combo1()->currentIndex(), 0);
        texts.SetLangIndex(2);
        FrmLanguage chinese(texts, {});
        QCOMPARE(chinese.Combo1()->currentIndex(), 1);
    }

    void okChangesTheLanguageAndReloadsTheMainWindow() {
        LanguageTexts texts(dir_.path().toStdString(), 1);
        int reloads = 0;
        int langAtReload = 0;
        // The reload callback records LangIndex at the moment it runs, which proves the language
        // is already switched before the main window reloads.
        FrmLanguage dialog(texts, [&] {
            ++reloads;
            langAtReload = texts.LangIndex();
        });
        dialog.Combo1()->setCurrentIndex(1);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CommandOK")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(texts.LangIndex(), 2);
        QCOMPARE(QString::fromStdString(texts.LangFileName()), QStringLiteral("chinese.ini"));
        // LangFilePath is expected as the relative "/language/chinese.ini", without the dir_
        // prefix.
        QCOMPARE(QString::fromStdString(texts.LangFilePath()), QStringLiteral("/language/chinese.ini"));
        QCOMPARE(reloads, 1);
        QCOMPARE(langAtReload, 2);
    }

    void cancelChangesNothing() {
        LanguageTexts texts(dir_.path().toStdString(), 2);
        int reloads = 0;
        FrmLanguage dialog(texts, [&] { ++reloads; });
        // The combo selection made before Cancel is discarded, and no reload happens.
        dialog.Combo1()->setCurrentIndex(0);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CommandCancel")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(texts.LangIndex(), 2);
        QCOMPARE(reloads, 0);
    }
};

QTEST_MAIN(FrmLanguageTest)
#include "FrmLanguageTest.moc"
