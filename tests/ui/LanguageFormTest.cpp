// SPDX-License-Identifier: GPL-3.0-or-later
// Window texts from the language files: ApplyFormLanguage and the button captions.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "text/Language.h"
#include "ui/common/Language.h"

using namespace zephil;

// initTestCase writes the language files into dir_ once, and every slot after it reads those same
// files.
class LanguageFormTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // A QVERIFY failure here returns from this helper only, but it still marks the running slot as
    // failed.
    void WriteLanguage(const char* name, const QByteArray& text) {
        // mkpath succeeds when the folder already exists, so the second call does no harm.
        QDir(dir_.path()).mkpath(QStringLiteral("language"));
        QFile f(dir_.path() + QStringLiteral("/language/") + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Keys 20 and 21 give the font family and point size, which the font checks read back; the
        // other keys are the tag numbers used by the widgets below.
        WriteLanguage("english.ini",
                      "[OTHER]\n20=DejaVu Sans\n21=11\n1000=&File\n1041=&Read\n1042=&Write\n5=Main title\n"
                      "7=Label seven\n8=Button eight\n9=Tip nine\n10=Page ten\n11=Page tip\n12=Toolbar tip\n"
                      "101=OK\n102=Cancel\n");
        // Here key 21 is "big" rather than a number, which tests that a size that does not parse
        // leaves the previous point size in place.
        WriteLanguage(
            "chinese.ini",
            "[OTHER]\n20=Noto Sans CJK SC\n21=big\n1000=文件(&F)\n1041=读频(&R)\n1042=写频(&W)\n5=主窗口\n"
            "7=标签\n8=按钮\n9=提示\n10=页\n11=页提示\n12=工具提示\n101=确定\n102=取消\n");
    }

    void menusLabelsAndControlsFollowTheLanguage() {
        // Index 1 reads english.ini; SetLangIndex(2) later switches to chinese.ini.
        LanguageTexts texts(dir_.path().toStdString(), 1);
        QMainWindow form;
        form.setProperty("tag", "5");
        // Menu titles and action texts start as tag numbers. ApplyFormLanguage replaces each one
        // with its text and stores the number in the "tag" property, which the second pass below
        // reads.
        QMenu* file = form.menuBar()->addMenu(QStringLiteral("1000"));
        QAction* read = file->addAction(QStringLiteral("1041"));
        // "Exit" is not a key in the file, so it stays as written.
        QAction* plain = file->addAction(QStringLiteral("Exit"));
        file->addSeparator();
        auto* central = new QWidget(&form);
        form.setCentralWidget(central);
        auto* tagged = new QLabel(QStringLiteral("design"), central);
        tagged->setProperty("tag", "7");
        auto* untagged = new QLabel(QStringLiteral("keeps me"), central);
        auto* emptyTag = new QLabel(QStringLiteral("keeps me too"), central);
        // An empty tag counts as no tag, so the label keeps its text.
        emptyTag->setProperty("tag", "");
        auto* button = new QPushButton(QStringLiteral("design"), central);
        button->setProperty("tag", "8");
        // A tooltip that holds a number is looked up like a caption.
        button->setToolTip(QStringLiteral("9"));
        auto* zeroTag = new QPushButton(QStringLiteral("zero"), central);
        // Key 0 is absent from both files, so the caption stays "zero".
        zeroTag->setProperty("tag", "0");
        auto* edit = new QLineEdit(QStringLiteral("typed"), central);
        // A line edit holds the user's own text, and a tag does not overwrite it.
        edit->setProperty("tag", "8");
        auto* tabs = new QTabWidget(central);
        // The page has no parent until addTab. Its tag sets the tab's text, and the tab tooltip's
        // number is looked up as well.
        auto* page = new QWidget;
        page->setProperty("tag", "10");
        tabs->addTab(page, QStringLiteral("design"));
        tabs->setTabToolTip(0, QStringLiteral("11"));
        QToolBar* bar = form.addToolBar(QStringLiteral("bar"));
        QAction* tool = bar->addAction(QStringLiteral("tool"));
        // Tool bar actions get their tooltip from the separate "tipTag" property.
        tool->setProperty("tipTag", "12");
        // The same action sits in the menu and on the tool bar, and it is translated once with the
        // same result in both places.
        bar->addAction(read);

        ApplyFormLanguage(&form, texts);
        QCOMPARE(form.windowTitle(), QStringLiteral("Main title"));
        QCOMPARE(file->title(), QStringLiteral("&File"));
        QCOMPARE(read->text(), QStringLiteral("&Read"));
        QCOMPARE(read->property("tag").toString(), QStringLiteral("1041"));
        QCOMPARE(plain->text(), QStringLiteral("Exit"));
        QCOMPARE(tagged->text(), QStringLiteral("Label seven"));
        QCOMPARE(untagged->text(), QStringLiteral("keeps me"));
        QCOMPARE(emptyTag->text(), QStringLiteral("keeps me too"));
        QCOMPARE(button->text(), QStringLiteral("Button eight"));
        QCOMPARE(button->toolTip(), QStringLiteral("Tip nine"));
        QCOMPARE(zeroTag->text(), QStringLiteral("zero"));
        QCOMPARE(edit->text(), QStringLiteral("typed"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Page ten"));
        QCOMPARE(tabs->tabToolTip(0), QStringLiteral("Page tip"));
        QCOMPARE(tool->toolTip(), QStringLiteral("Toolbar tip"));
        QCOMPARE(form.font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(form.font().pointSize(), 11);
        // The size reaches child widgets and the menu too, not only the window.
        QCOMPARE(button->font().pointSize(), 11);
        QCOMPARE(file->font().pointSize(), 11);

        // The same window again after a change of language: the numbers were kept.
        texts.SetLangIndex(2);
        ApplyFormLanguage(&form, texts);
        QCOMPARE(file->title(), QStringLiteral("文件(&F)"));
        QCOMPARE(read->text(), QStringLiteral("读频(&R)"));
        QCOMPARE(tagged->text(), QStringLiteral("标签"));
        QCOMPARE(button->toolTip(), QStringLiteral("提示"));
        QCOMPARE(tabs->tabToolTip(0), QStringLiteral("页提示"));
        QCOMPARE(tool->toolTip(), QStringLiteral("工具提示"));
        QCOMPARE(form.font().family(), QStringLiteral("Noto Sans CJK SC"));
        QCOMPARE(form.font().pointSize(), 11);  // "big" is not a size
    }

    // A QDialog is its own top-level window, so applying a language to the main window leaves the
    // dialog's tagged label alone.
    void otherWindowsAndMissingFilesAreLeftAlone() {
        LanguageTexts texts(dir_.path().toStdString(), 1);
        QMainWindow form;
        auto* dialog = new QDialog(&form);
        auto* inDialog = new QLabel(QStringLiteral("dialog text"), dialog);
        inDialog->setProperty("tag", "7");
        ApplyFormLanguage(&form, texts);
        QCOMPARE(inDialog->text(), QStringLiteral("dialog text"));

        // No language files exist under this folder.
        LanguageTexts none((dir_.path() + QStringLiteral("/nowhere")).toStdString(), 1);
        QMainWindow bare;
        const QFont before = bare.font();
        QAction* read = bare.menuBar()->addMenu(QStringLiteral("m"))->addAction(QStringLiteral("1041"));
        ApplyFormLanguage(&bare, none);
        // With no texts at all, a numbered entry becomes empty rather than keeping its number,
        // while the font stays as it was.
        QCOMPARE(read->text(), QString());
        QCOMPARE(bare.font().family(), before.family());
    }

    // These helpers find buttons by objectName (CommandOK, CommandClose and so on) and ignore
    // tags.
    void buttonCaptions() {
        LanguageTexts texts(dir_.path().toStdString(), 2);
        QDialog form;
        auto* ok = new QPushButton(&form);
        ok->setObjectName(QStringLiteral("CommandOK"));
        auto* cancel = new QPushButton(&form);
        cancel->setObjectName(QStringLiteral("CommandCancel"));
        auto* close = new QPushButton(&form);
        close->setObjectName(QStringLiteral("CommandClose"));
        auto* help = new QPushButton(QStringLiteral("help"), &form);
        help->setObjectName(QStringLiteral("CommandHelp"));
        SetOKCancelCaptions(&form, texts);
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        QCOMPARE(cancel->text(), QStringLiteral("取消"));
        SetCloseCaption(&form, texts);
        // Neither language file has a Close or Help entry, yet both captions are set, so these
        // captions do not come from the files written above.
        QCOMPARE(close->text(), QStringLiteral("关闭(&C)"));
        // SetCloseCaption touches only the Close button.
        QCOMPARE(help->text(), QStringLiteral("help"));
        texts.SetLangIndex(1);
        SetCloseHelpCaptions(&form, texts);
        QCOMPARE(close->text(), QStringLiteral("&Close"));
        QCOMPARE(help->text(), QStringLiteral("&Help"));
    }
};

QTEST_MAIN(LanguageFormTest)
#include "LanguageFormTest.moc"
