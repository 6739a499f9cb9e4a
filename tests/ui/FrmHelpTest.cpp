// SPDX-License-Identifier: GPL-3.0-or-later
// Help -> Contents: the user guide of the language in use, in its own window,
// with every picture it shows delivered beside it.
#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include "MainWindowTestEnv.h"
#include "text/Language.h"
#include "ui/app/FrmHelp.h"

using namespace zephil;
using zephil::test::MainEnv;

namespace {

// Uses ZEPHIL_SOURCE_DIR when it is set; otherwise it goes two folders up from this source file's
// folder, as fixed at compile time by __FILE__.
QString DocsFolder() {
    QString root = qEnvironmentVariable("ZEPHIL_SOURCE_DIR");
    if (root.isEmpty()) root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
    return root + QStringLiteral("/docs");
}

// The guide as it is delivered: help/ in the application folder.
void CopyGuide(const QString& appFolder) {
    // Copies every guide.*.html into help/ and every file of docs/images into help/images. mkpath
    // comes first because QFile::copy does not create folders, and the copy results are not
    // checked.
    const QDir docs(DocsFolder());
    QDir().mkpath(appFolder + QStringLiteral("/help/images"));
    for (const QString& name : docs.entryList({QStringLiteral("guide.*.html")}, QDir::Files))
        QFile::copy(docs.filePath(name), appFolder + QStringLiteral("/help/") + name);
    const QDir images(docs.filePath(QStringLiteral("images")));
    for (const QString& name : images.entryList(QDir::Files))
        QFile::copy(images.filePath(name), appFolder + QStringLiteral("/help/images/") + name);
}

}  // namespace

class FrmHelpTest : public QObject {
    Q_OBJECT
private slots:
    // Each row is one language, with the menu text, the window caption, the guide's file name and
    // a heading that only that guide contains.
    void contentsOpensTheGuideOfTheLanguage_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("heading");
        QTest::newRow("English") << kLangEnglish << "&Contents"
                                 << "User Guide"
                                 << "guide.en.html"
                                 << "Troubleshooting by message";
        QTest::newRow("Chinese") << kLangChinese << "帮助内容(&C)"
                                 << "用户指南"
                                 << "guide.zh.html"
                                 << "按提示信息排除故障";
    }
    void contentsOpensTheGuideOfTheLanguage() {
        QFETCH(int, lang);
        QFETCH(QString, entry);
        QFETCH(QString, caption);
        QFETCH(QString, file);
        QFETCH(QString, heading);
        MainEnv env(lang);
        // The guide must be copied into the application folder before the action fires, because
        // GuideFile is expected to lie under that folder.
        CopyGuide(env.app.path());
        QAction* contents = env.main->Action(QStringLiteral("MnuHelpContents"));
        QVERIFY(contents);
        QCOMPARE(contents->text(), entry);
        QCOMPARE(contents->shortcut(), QKeySequence(Qt::Key_F1));
        QVERIFY(contents->isEnabled());

        contents->trigger();
        auto* help = env.main->findChild<FrmHelp*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        // The help window is not modal, so the main window stays usable while the guide is open.
        QVERIFY(!help->isModal());
        QCOMPARE(help->windowTitle(), caption);
        QCOMPARE(QFileInfo(help->GuideFile()).fileName(), file);
        QVERIFY(help->GuideFile().startsWith(env.app.path()));
        QVERIFY(help->txtGuide()->toPlainText().contains(heading));
        // A second F1 shows the same window.
        contents->trigger();
        QCOMPARE(env.main->findChildren<FrmHelp*>().size(), 1);
    }

    // Every picture and every link inside a guide points at something delivered.
    void everyPictureAndLinkOfTheGuidesExists() {
        const QDir docs(DocsFolder());
        // The patterns only match double-quoted attributes written exactly as <img src=" and as
        // in-page links <a href="#. Other forms go unchecked.
        const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
        const QRegularExpression link(QStringLiteral("<a href=\"#([^\"]+)\""));
        for (const QString name : {"guide.en.html", "guide.zh.html"}) {
            QFile f(docs.filePath(name));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
            const QString html = QString::fromUtf8(f.readAll());
            int pictures = 0;
            // The counter advances in the loop header, so it counts every image match, including
            // those whose check fails.
            for (auto m = image.globalMatch(html); m.hasNext(); ++pictures) {
                const QString src = m.next().captured(1);
                QVERIFY2(QFileInfo(docs.filePath(src)).isFile(), qPrintable(name + ": " + src));
            }
            // Requiring at least ten pictures makes a guide whose images no longer match the
            // pattern fail, instead of passing with nothing checked.
            QVERIFY(pictures >= 10);
            for (auto m = link.globalMatch(html); m.hasNext();) {
                const QString anchor = m.next().captured(1);
                // Each anchor is found by a plain text search for id="name" anywhere in the page,
                // not by parsing the HTML.
                QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(anchor)),
                         qPrintable(name + ": #" + anchor));
            }
        }
    }

    // Without the guide the window says where it looked.
    void aMissingGuideIsNamed() {
        MainEnv env(kLangEnglish);
        const QString nowhere = env.app.file(QStringLiteral("nowhere"));
        // FrmHelp is given a list of places to look. When none of them holds a guide, GuideFile is
        // empty and the shown text names the places that were searched.
        FrmHelp help(env.texts, {nowhere});
        QVERIFY(help.GuideFile().isEmpty());
        QVERIFY(help.txtGuide()->toPlainText().startsWith(QStringLiteral("The user guide was not found")));
        QVERIFY(help.txtGuide()->toPlainText().contains(nowhere));
    }
};

QTEST_MAIN(FrmHelpTest)
#include "FrmHelpTest.moc"
