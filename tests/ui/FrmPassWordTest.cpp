// SPDX-License-Identifier: GPL-3.0-or-later
// The programming password dialog and its use as the exchange's password question.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include "ScriptedPrompter.h"
#include "text/Language.h"
#include "ui/link/FrmPassWord.h"

using namespace zephil;

namespace {

// Runs f on the modal dialog once it is shown.
template <typename F>
void WhenModal(F f) {
    // The zero-delay timer fires on the first pass of the event loop, and that pass happens inside
    // the modal dialog the caller opened, so f finds that dialog as the active modal widget. The
    // lambda captures f by value, so f is still there after WhenModal has returned.
    QTimer::singleShot(0, [f] {
        auto* d = qobject_cast<FrmPassWord*>(QApplication::activeModalWidget());
        // If this check fails, QVERIFY returns only from the lambda, and f never runs.
        QVERIFY(d);
        f(d);
    });
}

}  // namespace

class FrmPassWordTest : public QObject {
    Q_OBJECT
    test::NumberTexts texts_;

private slots:
    void loadShowsTheTextsAndThePasswordSoFar() {
        // The second argument is the password so far, and it must appear already filled in the
        // box.
        FrmPassWord d(texts_, "12");
        QCOMPARE(d.windowTitle(), QString("text 3100"));
        QCOMPARE(d.Label1()->text(), QString("text 3101"));
        QCOMPARE(d.findChild<QPushButton*>("CommandOK")->text(), QString("text 101"));
        QCOMPARE(d.findChild<QPushButton*>("CommandCancel")->text(), QString("text 102"));
        QLineEdit* t = d.Text1();
        QCOMPARE(t->text(), QString("12"));
        QCOMPARE(t->echoMode(), QLineEdit::Password);
        // The masking character is read through the style hint that applies to this box, so the
        // test checks the glyph shown and not only the echo mode.
        QCOMPARE(t->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, t), int('*'));
        QCOMPARE(t->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(t->maxLength(), 4);
    }

    void typingKeepsFourPlainCharacters() {
        FrmPassWord d(texts_, "");
        d.show();
        // Trace: "a" is kept and the Chinese key is refused. Then "B", "1" and "x" fill the box to
        // four characters, so the "9" is dropped by the length limit, leaving "aB1x".
        QTest::keyClicks(d.Text1(), "a");
        QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("中"));
        QApplication::sendEvent(d.Text1(), &chinese);
        QTest::keyClicks(d.Text1(), "B1x9");
        QCOMPARE(d.Text1()->text(), QString("aB1x"));
        // Pasting into a box that already holds four characters leaves it unchanged.
        QTest::keyClick(d.Text1(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.Text1()->text(), QString("aB1x"));
        d.accept();
        QCOMPARE(d.ProgramPassword(), std::string("aB1x"));

        FrmPassWord blanks(texts_, "");
        // setText skips the key filter. ProgramPassword drops trailing blanks, so "ab  " is
        // answered as "ab".
        blanks.Text1()->setText("ab  ");
        blanks.accept();
        QCOMPARE(blanks.ProgramPassword(), std::string("ab"));
    }

    void askerAnswersTheEntryOrNothing() {
        PasswordDialog asker(texts_);
        // The script is set up before AskPassword because that call blocks until the dialog
        // closes. It replaces the "old" entry that fills the box with "1234".
        WhenModal([](FrmPassWord* d) {
            QCOMPARE(d->Text1()->text(), QString("old"));
            d->Text1()->clear();
            QTest::keyClicks(d->Text1(), "1234");
            QTest::mouseClick(d->findChild<QPushButton*>("CommandOK"), Qt::LeftButton);
        });
        QCOMPARE(asker.AskPassword("old"), std::optional<std::string>("1234"));

        WhenModal([](FrmPassWord* d) {
            QTest::keyClicks(d->Text1(), "9");
            QTest::mouseClick(d->findChild<QPushButton*>("CommandCancel"), Qt::LeftButton);
        });
        // Cancel answers nullopt even though "9" was typed.
        QCOMPARE(asker.AskPassword("old"), std::nullopt);
    }
};

QTEST_MAIN(FrmPassWordTest)
#include "FrmPassWordTest.moc"
