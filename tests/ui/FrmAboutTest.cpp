// SPDX-License-Identifier: GPL-3.0-or-later
// The About box.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "MainWindowTestEnv.h"
#include "ScriptedPrompter.h"
#include "text/Language.h"
#include "ui/app/FrmAbout.h"

using namespace zephil;

namespace {

// Number texts with a font of their own (texts 20 and 21).
class FontTexts : public test::NumberTexts {
public:
    // Texts 20 and 21 answer with a font family and a point size. Every other number falls through
    // to NumberTexts, whose answers these tests expect as "text" followed by the number.
    std::string LangText(int n) const override {
        if (n == 20) return "DejaVu Serif";
        if (n == 21) return "13";
        return NumberTexts::LangText(n);
    }
};

}  // namespace

class FrmAboutTest : public QObject {
    Q_OBJECT
private slots:
    void showsTitleVersionAndTexts() {
        test::NumberTexts texts;
        frmAbout about(texts);
        QCOMPARE(about.windowTitle(), QStringLiteral("text 5052"));
        // The title label is not drawn from the texts: it reads the same whatever NumberTexts
        // answers.
        QCOMPARE(about.lblTitle()->text(), QStringLiteral("ANV_ZEPHIL"));
        // The version label joins text 2200 and the version string with a space.
        QCOMPARE(about.lblVersion()->text(), QStringLiteral("text 2200 2.0.0"));
        QCOMPARE(about.lblDescription()->text(), QStringLiteral("text 2101"));
        QCOMPARE(about.lblDisclaimer()->text(), QStringLiteral("text 2100"));
        QVERIFY(!about.picIcon()->pixmap().isNull());
        QCOMPARE(about.cmdOK()->text(), QStringLiteral("text 101"));
        // As the default button, OK answers the Enter key.
        QVERIFY(about.cmdOK()->isDefault());
    }

    void takesTheFontOfTheLanguage() {
        FontTexts texts;
        frmAbout about(texts);
        QCOMPARE(about.lblDisclaimer()->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(about.lblDisclaimer()->font().pointSize(), 13);
        QCOMPARE(about.cmdOK()->font().pointSize(), 13);
        // The title is bold and set above the language's 13 points rather than at them.
        QVERIFY(about.lblTitle()->font().bold());
        QVERIFY(about.lblTitle()->font().pointSizeF() > 13);
    }

    // The program is free software: the box says so, and that there is no
    // warranty, in both languages.
    void tellsTheLicence() {
        // AppFolder supplies the real language files, so this reads the actual disclaimer of each
        // language rather than numbered texts.
        test::AppFolder app;
        for (const int lang : {kLangEnglish, kLangChinese}) {
            LanguageTexts texts(app.str(), lang);
            frmAbout about(texts);
            QVERIFY2(about.lblDisclaimer()->text().contains(QStringLiteral("GNU")),
                     qPrintable(about.lblDisclaimer()->text()));
        }
    }

    void okAndEscapeClose() {
        test::NumberTexts texts;
        frmAbout about(texts);
        about.show();
        // Waiting until the window is exposed lets the mouse click land on a shown button.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(about.cmdOK(), Qt::LeftButton);
        QVERIFY(!about.isVisible());
        // The same dialog is shown again, so Escape is checked on a dialog that has already been
        // closed once.
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::keyClick(&about, Qt::Key_Escape);
        QVERIFY(!about.isVisible());
    }
};

QTEST_MAIN(FrmAboutTest)
#include "FrmAboutTest.moc"
