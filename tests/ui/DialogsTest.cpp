// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces shared by the dialogs: Qt's own texts in the language in use, and
// message boxes and small dialogs wide enough to show their title.
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "qt/MessageBoxPrompter.h"
#include "qt/TitleWidth.h"
#include "text/Language.h"
#include "ui/common/Dialogs.h"

using namespace zephil;

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // cleanup runs after every test function, so a failure inside the Chinese part cannot leave
    // later tests in Chinese.
    void cleanup() { UseQtTranslations(kLangEnglish); }

    void standardButtonsSpeakTheLanguage() {
        QVERIFY(UseQtTranslations(kLangChinese));
        // Button texts are taken when the box is built, so it must be built after the switch.
        QMessageBox chinese(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                            QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(chinese.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(chinese.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        // Back to English (a language change while the program runs).
        QVERIFY(UseQtTranslations(kLangEnglish));
        QMessageBox english(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                            QMessageBox::Cancel);
        QCOMPARE(english.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    }

    // ask() blocks in a modal loop. The zero-delay timer fires inside that loop, finds the box as
    // the active modal widget, measures it, and clicks OK to end the loop. If no box is found,
    // width and needed stay 0 and the needed > 0 check fails.
    void messageBoxShowsItsTitle() {
        MessageBoxPrompter prompter;
        const QString title = QStringLiteral("Programming Password");
        int width = 0, needed = 0;
        // Capturing locals by reference works because ask() does not return until the lambda has
        // closed the box.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            width = box->frameGeometry().width();
            needed = TitleBarWidth(title, box->font());
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(prompter.ask("x", Buttons::Ok, Icon::Critical, title.toStdString()), Answer::Ok);
        QVERIFY(needed > 0);
        // The message shows the measured width against the width the title needs.
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    // A question whose OK cannot be undone takes Cancel for Enter and Escape.
    void okCancelWithCancelAsDefault() {
        MessageBoxPrompter prompter;
        bool shown = false;
        bool cancelIsDefault = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shown = true;
            cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
            // Return presses the default button, so the answer tells which button had the default.
            QTest::keyClick(box, Qt::Key_Return);
        });
        // This must be called before ask(); the next test lines show it applies to one question
        // only.
        prompter.CancelIsDefaultNext();
        QCOMPARE(prompter.ask("x", Buttons::OkCancel, Icon::Warning), Answer::Cancel);
        QVERIFY(shown);
        QVERIFY(cancelIsDefault);
        // Only the next question: the one after has OK again.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            QTest::keyClick(box, Qt::Key_Return);
        });
        // The second question has OK as the default again, so Return answers Ok.
        QCOMPARE(prompter.ask("x", Buttons::OkCancel, Icon::Warning), Answer::Ok);
    }

    void okCancelDialogShowsItsTitle() {
        QDialog dialog;
        const OkCancelRow row = MakeOkCancelRow(&dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("x"), &dialog));
        layout->addLayout(row.layout);
        // With SetFixedSize the dialog takes the size its layout computes, so the width checked is
        // the one the code sets.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        dialog.setWindowTitle(QStringLiteral("Programming Password"));
        dialog.show();
        // frameGeometry() reflects the real frame only after the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.frameGeometry().width() >= TitleBarWidth(dialog.windowTitle(), dialog.font()));
        // A longer title later (a change of language) widens the dialog again.
        dialog.setWindowTitle(QStringLiteral("Programming Password of the Radio in Hand"));
        // QTRY_VERIFY keeps running the event loop, because the resize after a title change may
        // arrive later.
        QTRY_VERIFY(dialog.frameGeometry().width() >= TitleBarWidth(dialog.windowTitle(), dialog.font()));
    }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
