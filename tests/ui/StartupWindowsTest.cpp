// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up windows and services: splash, message boxes, per-user placement,
// and the main window's placement and Setting.ini at close.
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "qt/MessageBoxPrompter.h"
#include "qt/SettingsStore.h"
#include "text/Language.h"
#include "text/Startup.h"
#include "ui/app/FrmSplash.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SplashPicture.h"

using namespace zephil;

class StartupWindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;

    // Empties every key stored under the application's settings name, so a test starts with no
    // saved placement and sees the defaults.
    void ClearStore() {
        QSettings s(QStringLiteral("ANV_ZEPHIL"), QStringLiteral("ANV_ZEPHIL"));
        s.clear();
    }

    // Presses the given button of the next message box once it is shown.
    void PressWhenShown(QMessageBox::StandardButton button, QString* seenText = nullptr) {
        // The zero-delay timer fires only once the message box's own event loop is running, so at
        // that moment the box is the active modal widget; without a box nothing is pressed.
        QTimer::singleShot(0, this, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Records the text and title joined by "|" so one comparison checks both.
            if (seenText) *seenText = box->text() + QLatin1Char('|') + box->windowTitle();
            box->button(button)->click();
        });
    }

private slots:
    void initTestCase() {
        QVERIFY(settingsDir_.isValid());
        // Sends user-scope settings into the temporary folder, so the tests never read or change
        // the real user's stored settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
        QCoreApplication::setApplicationName(QStringLiteral("ANV_ZEPHIL"));
    }

    void splashFinishesOnceWhicheverComesFirst() {
        QTemporaryDir dir;
        FrmSplash splash(dir.path(), 1);
        QSignalSpy finished(&splash, &FrmSplash::finished);
        // The timer is idle until the splash is shown; showing it starts a 2000 ms countdown.
        QVERIFY(!splash.Timer1()->isActive());
        splash.show();
        QCOMPARE(splash.Timer1()->interval(), 2000);
        QVERIFY(splash.Timer1()->isActive());
        QVERIFY(!splash.picLogo()->pixmap().isNull());
        QCOMPARE(splash.picLogo()->pixmap().size(), DrawSplashPicture(1).size());
        // A click on the picture ends the splash at once; calling Finish afterwards, as the timer
        // would, must not emit finished a second time.
        QTest::mouseClick(splash.picLogo(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.Timer1()->isActive());
        splash.Finish();  // the timer's own path
        QCOMPARE(finished.count(), 1);
    }

    // The main window comes up however the splash ends, even when it ended
    // before the main window was waiting for it.
    void mainWindowFollowsTheSplashWhateverEndsIt() {
        QTemporaryDir dir;
        {
            FrmSplash splash(dir.path(), 1);
            QWidget main;
            splash.show();
            // The main window stays hidden while the splash is up; closing the splash by any
            // means, here a plain close, shows it and stops the timer.
            ShowWhenSplashEnds(&splash, &main);
            QVERIFY(!main.isVisible());
            splash.close();  // by the window manager
            QVERIFY(main.isVisible());
            QVERIFY(!splash.Timer1()->isActive());
        }
        {
            FrmSplash splash(dir.path(), 1);
            QSignalSpy finished(&splash, &FrmSplash::finished);
            splash.show();
            // The splash has already finished before the main window is hooked to it, so
            // ShowWhenSplashEnds must show the main window immediately instead of waiting for a
            // signal that has gone.
            splash.Finish();
            QWidget main;
            ShowWhenSplashEnds(&splash, &main);
            QVERIFY(main.isVisible());
            QCOMPARE(finished.count(), 1);
        }
        QWidget alone;
        // With no splash at all the main window is shown straight away.
        ShowWhenSplashEnds(nullptr, &alone);
        QVERIFY(alone.isVisible());
    }

    void splashLoadsThePictureOfTheLanguage() {
        QTemporaryDir dir;
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(Qt::red);
        // Only the picture for language 2 exists, so language 2 loads the 40 by 30 file while
        // language 1 falls back to the drawn picture.
        QVERIFY(small.save(dir.path() + QStringLiteral("/StartC.jpg"), "JPG"));
        FrmSplash chinese(dir.path(), 2);
        QCOMPARE(chinese.picLogo()->pixmap().size(), QSize(40, 30));
        FrmSplash english(dir.path(), 1);
        QCOMPARE(english.picLogo()->pixmap().size(), DrawSplashPicture(1).size());  // no StartE.jpg there
        QFile broken(dir.path() + QStringLiteral("/StartE.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        // A StartE.jpg that does not decode still gives a picture rather than an empty label.
        FrmSplash damaged(dir.path(), 1);
        QVERIFY(!damaged.picLogo()->pixmap().isNull());
    }

    void messageBoxPrompterAnswers() {
        MessageBoxPrompter prompter;
        QString seen;
        PressWhenShown(QMessageBox::Cancel, &seen);
        // The CR LF in the message becomes a plain newline, and with no title given the box is
        // titled with the application name.
        QCOMPARE(prompter.ask("Line 1\r\nLine 2", Buttons::OkCancel, Icon::Question), Answer::Cancel);
        QCOMPARE(seen, QStringLiteral("Line 1\nLine 2|ANV_ZEPHIL"));
        PressWhenShown(QMessageBox::No);
        QCOMPARE(prompter.ask("q", Buttons::YesNoCancel, Icon::Warning, "Title"), Answer::No);
        PressWhenShown(QMessageBox::Retry, &seen);
        // Markup in the text reaches the box unchanged, and a given title replaces the default.
        QCOMPARE(prompter.ask("<b>x</b>", Buttons::RetryCancel, Icon::Critical, "T"), Answer::Retry);
        QCOMPARE(seen, QStringLiteral("<b>x</b>|T"));
        // Escape counts as the safe button.
        QTimer::singleShot(0, this, [] {
            if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
        });
        // On a Yes/No box, Escape answers No.
        QCOMPARE(prompter.ask("q", Buttons::YesNo, Icon::Question), Answer::No);
    }

    void settingsStorePlacement() {
        ClearStore();
        SettingsStore store;
        // With nothing stored, the given size is returned at position 0, 0.
        QCOMPARE(store.ReadMainPlacement(19200, 16200), (WindowPlacement{0, 0, 19200, 16200}));
        store.WriteMainPlacement({150, 300, 9000, 6000});
        // Once a placement is stored, the default size arguments are ignored.
        QCOMPARE(store.ReadMainPlacement(1, 1), (WindowPlacement{150, 300, 9000, 6000}));
        // A window closed where it was leaves the file as it was.
        const QString file = QSettings(QStringLiteral("ANV_ZEPHIL"), QStringLiteral("ANV_ZEPHIL")).fileName();
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
        // Writing the same placement again must leave the file untouched: the same inode and the
        // same modification time down to the nanosecond.
        store.WriteMainPlacement({150, 300, 9000, 6000});
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        {
            QSettings s(QStringLiteral("ANV_ZEPHIL"), QStringLiteral("ANV_ZEPHIL"));
            // Values are stored as text, so "9000" is read back as a string.
            QCOMPARE(s.value(QStringLiteral("Settings/MainWidth")).toString(), QStringLiteral("9000"));
            s.setValue(QStringLiteral("Settings/MainTop"), QStringLiteral("abc"));
        }
        // A stored value that is not a number reads as 0.
        QCOMPARE(store.ReadMainPlacement(1, 1).top, 0);  // not a number gives the default
    }

    void mainWindowRestoresAndSavesPlacementAndWritesSettingIni() {
        ClearStore();
        QTemporaryDir app;
        QDir(app.path()).mkpath(QStringLiteral("language"));
        QFile lang(app.path() + QStringLiteral("/language/english.ini"));
        QVERIFY(lang.open(QIODevice::WriteOnly));
        lang.write("[OTHER]\n1000=&File\n1032=&Language\n");
        lang.close();
        {
            QFile setting(app.path() + QStringLiteral("/Setting.ini"));
            QVERIFY(setting.open(QIODevice::WriteOnly));
            // Eight bytes that RunStartup reads as its settings; the test expects the same bytes
            // to be written back when the main window closes.
            setting.write(QByteArray("\x00\x00\x01\x00\x07\x00\x00\x00", 8));
        }
        LanguageTexts texts(app.path().toStdString(), 1);
        SettingsStore store;
        store.WriteMainPlacement({1500, 750, 9000, 6000});
        StartupResult startup = RunStartup(texts, 1, {});
        QCOMPARE(startup.setting.Show2Tone, 1);
        // Removed so the file can only exist afterwards if closing the main window writes it.
        QFile::remove(app.path() + QStringLiteral("/Setting.ini"));
        QSize outer;
        {
            frmMain main(texts, store, startup);
            QVERIFY(main.windowTitle().startsWith(QStringLiteral("ANV_ZEPHIL[ANV_ZEPHIL:")));
            // The stored placement is in units of one fifteenth of a pixel: 1500 and 750 give
            // position 100, 50, and 9000 by 6000 gives 600 by 400.
            QCOMPARE(main.pos(), QPoint(100, 50));
            QCOMPARE(main.size(), QSize(600, 400));
            auto* langMenu = main.findChild<QMenu*>(QStringLiteral("MnuSet"));
            QVERIFY(langMenu);
            // The action's text comes from the language file written above, showing that the menu
            // takes its labels from the loaded texts.
            QCOMPARE(main.findChild<QAction*>(QStringLiteral("MnuSetLanguage"))->text(),
                     QStringLiteral("&Language"));
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            main.move(200, 100);
            main.resize(640, 480);
            // The frame size is taken before closing, because the saved size covers the frame as
            // well as the client area.
            outer = main.frameGeometry().size();
            main.close();
        }
        // The whole window, frame included.
        const WindowPlacement saved = store.ReadMainPlacement(1, 1);
        // Each saved dimension is the frame size multiplied by 15; a 640 by 480 client area with
        // its frame is stored as the frame's pixel size times 15.
        QCOMPARE(saved.width, outer.width() * 15);
        QCOMPARE(saved.height, outer.height() * 15);
        QFile setting(app.path() + QStringLiteral("/Setting.ini"));
        QVERIFY(setting.open(QIODevice::ReadOnly));
        QCOMPARE(setting.readAll(), QByteArray("\x00\x00\x01\x00\x07\x00\x00\x00", 8));
    }

    void offScreenPlacementIsBroughtBack() {
        ClearStore();
        QTemporaryDir app;
        LanguageTexts texts(app.path().toStdString(), 1);
        SettingsStore store;
        store.WriteMainPlacement({-900000, -900000, 6000, 4500});
        StartupResult startup;
        frmMain main(texts, store, startup);
        // A position far off every screen is moved back so that the window overlaps the primary
        // screen.
        QVERIFY(QGuiApplication::primaryScreen()->geometry().intersects(main.geometry()));
        // The size is still honoured: 6000 by 4500 divided by 15 gives 400 by 300.
        QCOMPARE(main.size(), QSize(400, 300));
    }
};

QTEST_MAIN(StartupWindowsTest)
#include "StartupWindowsTest.moc"
