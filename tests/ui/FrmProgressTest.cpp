// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window and the exchange's progress sink on it.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

#include "base/Texts.h"
#include "text/Language.h"
#include "ui/link/FrmProgress.h"

using namespace zephil;

class FrmProgressTest : public QObject {
    Q_OBJECT

private slots:
    void valuesShowInTheBarAndTheLabel() {
        FrmProgress d;
        d.Load("Read data from radio", "Completion percentage:");
        QCOMPARE(d.windowTitle(), QString("Read data from radio"));
        QCOMPARE(d.Label1()->text(), QString("Completion percentage:"));
        QCOMPARE(d.ProgressBar1()->minimum(), 0);
        QCOMPARE(d.ProgressBar1()->maximum(), 100);
        struct Case {
            int given, shown;
        };
        // Values outside 0 to 100 are clamped: 130 shows 100 and -5 shows 0, in both the bar and
        // the "N%" label.
        for (const Case c :
             {Case{0, 0}, Case{37, 37}, Case{99, 99}, Case{100, 100}, Case{130, 100}, Case{-5, 0}}) {
            d.SetProgressValue(c.given);
            QCOMPARE(d.ProgressBar1()->value(), c.shown);
            QCOMPARE(d.Label2()->text(), QString::number(c.shown) + "%");
        }
        // Load also resets the bar and the label to 0, so a second exchange starts from empty.
        d.Load("Write data to radio", "Completion percentage:");
        QCOMPARE(d.ProgressBar1()->value(), 0);
        QCOMPARE(d.Label2()->text(), QString("0%"));
    }

    void onlyTheEndOfTheExchangeClosesIt() {
        FrmProgress d;
        d.show();
        // Neither Escape nor close() hides the window; only Finish does.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(d.isVisible());
        d.close();
        QVERIFY(d.isVisible());
        d.Finish();
        QVERIFY(!d.isVisible());
    }

    void sinkShowsModalWithoutBlocking() {
        QWidget owner;
        owner.show();
        // The sink creates its FrmProgress with owner as the parent and hands it out through
        // Window().
        ProgressWindow sink(&owner);
        bool tickedMeanwhile = false;
        // The zero-delay timer can only tick while the event loop runs. It is still false after
        // ShowProgress, which proves the window was shown without a nested loop.
        QTimer::singleShot(0, [&] { tickedMeanwhile = true; });
        sink.ShowProgress("Read data from radio", "Completion percentage:");
        // Returned at once: nothing of the event loop ran inside it.
        QVERIFY(!tickedMeanwhile);
        QPointer<FrmProgress> w = sink.Window();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QCOMPARE(w->parentWidget(), &owner);
        QCOMPARE(w->windowTitle(), QString("Read data from radio"));
        QCOMPARE(w->Label2()->text(), QString("0%"));
        // Events keep flowing while the window is up.
        QTRY_VERIFY(tickedMeanwhile);
        sink.SetProgressValue(42);
        QCOMPARE(w->ProgressBar1()->value(), 42);
        QCOMPARE(w->Label2()->text(), QString("42%"));

        // CloseProgress clears the sink's pointer at once. The window may be deleted only once
        // events run, and QTRY_VERIFY waits for that.
        sink.CloseProgress();
        QVERIFY(!sink.Window());
        QTRY_VERIFY(!w);            // deleted
        // With no window open, both a value and a second close are ignored.
        sink.SetProgressValue(50);  // nothing to show it in: ignored
        sink.CloseProgress();

        // A second exchange gets a new window.
        sink.ShowProgress("Write data to radio", "Completion percentage:");
        // ShowProgress after CloseProgress builds a fresh window with the new title.
        QVERIFY(sink.Window());
        QCOMPARE(sink.Window()->windowTitle(), QString("Write data to radio"));
    }
};

QTEST_MAIN(FrmProgressTest)
#include "FrmProgressTest.moc"
