// SPDX-License-Identifier: GPL-3.0-or-later
// The production export dialog: its fixed texts and group boxes, the export
// through the save dialog, an encoder failure and a cancelled save dialog
// leaving every file alone, and the same file as the command line writes.
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>
#include <sstream>

#include "MainWindowTestEnv.h"
#include "TempFolder.h"
#include "production/ProductionExport.h"
#include "programs/zephil/CliApp.h"
#include "ui/production/Frm_AutoTest.h"

using namespace zephil;

namespace {

// Members are built in declaration order, so app exists before texts and workspace read its folder
// path.
struct Env {
    test::AppFolder app;
    LanguageTexts texts{app.str(), kLangEnglish};
    Workspace workspace{app.str()};
    test::ScriptedPrompter prompter;
    test::ScriptedFileChooser files;
    test::TempFolder out;

    // Each call bundles the scripted prompter with the English texts, so every message the dialog
    // shows lands in prompter.shown.
    UserIo io() { return {prompter, texts}; }
};

}  // namespace

class FrmAutoTestTest : public QObject {
    Q_OBJECT
private slots:
    void fixedTextsAndGroups() {
        Env env;
        Frm_AutoTest d(env.workspace.data, env.io(), env.files);
        QCOMPARE(d.windowTitle(), QString::fromUtf8("电调生产频设置"));
        QCOMPARE(d.findChild<QPushButton*>("Command1")->text(), QString::fromUtf8("导出"));
        QCOMPARE(d.findChild<QPushButton*>("Command2")->text(), QString::fromUtf8("取消"));
        const char* captions[] = {"信道", "整机功能", "DTMF", "5Tone", "通讯簿"};
        // These are the indexes of the group boxes within the Check1 array, paired by position
        // with the captions above.
        const int boxes[] = {0, 4, 6, 8, 10};
        for (int i = 0; i < 5; ++i) {
            QCheckBox* box = d.Check1(boxes[i]);
            QVERIFY(box);
            QCOMPARE(box->text(), QString::fromUtf8(captions[i]));
            QVERIFY(box->isChecked());
            // The channels box, first in the list, is ticked and disabled so it cannot be
            // unticked. The other groups start ticked and enabled.
            QCOMPARE(box->isEnabled(), i > 0);
        }
        QCOMPARE(d.Groups(), ExportGroups{});
        d.Check1(6)->setChecked(false);
        // The four flags follow boxes 4, 6, 8 and 10 in that order, so unticking box 6 clears only
        // the second flag.
        QCOMPARE(d.Groups(), (ExportGroups{true, false, true, true}));
        QVERIFY(d.ExportRunning());
        d.findChild<QPushButton*>("Command2")->click();
        // Cancel ends the export run.
        QVERIFY(!d.ExportRunning());
    }

    // The window and zephil export-epm write the same file for the same data and groups.
    void exportEqualsTheCommandLine() {
        Env env;
        const std::string dat = env.out.Path("radio.dat");
        QVERIFY(env.workspace.WriteDataFile(dat, env.io()));
        // The scripted chooser answers the save dialog with this path, and its calls record the
        // filter it was asked with.
        env.files.answers.push_back(env.out.Path("window.EPM"));
        Frm_AutoTest d(env.workspace.data, env.io(), env.files);
        // Unticking boxes 4 and 10 leaves channels, DTMF and 5Tone, the same groups the command
        // line is given below.
        d.Check1(4)->setChecked(false);
        d.Check1(10)->setChecked(false);
        d.Command1_Click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(env.files.calls.at(0).filter, std::string(kExportFileFilter));
        QVERIFY(env.prompter.shown.empty());

        std::ostringstream cout, cerr;
        cli::CliContext ctx{cout, cerr, env.app.str(), false, {}};
        QCOMPARE(cli::RunZephil({"export-epm", dat, "--output", env.out.Path("cli.EPM"), "--groups",
                                 "channels,dtmf,5tone"},
                                ctx),
                 0);
        const std::string window = env.out.Read("window.EPM");
        // A floor on the size stops two empty or truncated files from passing just by being equal.
        QVERIFY(window.size() > 12960 * 3);
        QVERIFY(window == env.out.Read("cli.EPM"));
    }

    void failureCases_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("encoder fails: nothing written, dialog stays") << 0;
        QTest::newRow("save dialog cancelled: no encoder runs") << 1;
        QTest::newRow("file cannot be written") << 2;
    }
    void failureCases() {
        QFETCH(int, kind);
        Env env;
        // A file already in place shows that no failure overwrites or truncates it.
        env.out.Write("old.EPM", "good old file");
        // The function settings cannot be encoded (a cancelled save must not find out).
        if (kind != 2) env.workspace.data.signalling.Option.Backlight = 300;
        // Kind 0 saves over the old file, kind 1 cancels the save dialog and kind 2 points into a
        // folder that does not exist.
        if (kind == 0) env.files.answers.push_back(env.out.Path("old.EPM"));
        if (kind == 1) env.files.answers.push_back(std::nullopt);
        if (kind == 2) env.files.answers.push_back(env.out.Path("no/such/folder/x.EPM"));
        Frm_AutoTest d(env.workspace.data, env.io(), env.files);
        d.show();
        d.Command1_Click();
        QCOMPARE(env.out.Read("old.EPM"), std::string("good old file"));
        switch (kind) {
            case 0:
                // An encoding failure names the setting and its value. The dialog stays open with
                // the export still running.
                QCOMPARE(env.prompter.texts(),
                         std::vector<std::string>{"SetCommDataByOptionError\nOption.Backlight = 300"});
                QVERIFY(d.isVisible());
                QVERIFY(d.ExportRunning());
                break;
            case 1:
            case 2:
                // A cancelled save and a failed write show the same file error, and both close the
                // dialog.
                QCOMPARE(env.prompter.texts(), std::vector<std::string>{kExportFileError});
                QVERIFY(!d.isVisible());
                break;
        }
    }
};

QTEST_MAIN(FrmAutoTestTest)
#include "FrmAutoTestTest.moc"
