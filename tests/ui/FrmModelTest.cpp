// SPDX-License-Identifier: GPL-3.0-or-later
// The band dialog: what it shows, and OK with the same or another band.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ScriptedPrompter.h"
#include "datafile/Workspace.h"
#include "image/Channel.h"
#include "image/Identity.h"
#include "ui/app/FrmModel.h"

using namespace zephil;

namespace {

// Tests the band dialog against a Workspace in a temporary folder. A scripted prompter answers the
// dialog's warning, and a counter stands in for the redraw callback. On accept the dialog compares
// the chosen band with the workspace's: the same band asks nothing, a different one warns, and Ok
// resets the data and calls redraw once. modify first marks the workspace modified, so a reset
// shows up as that mark being cleared.
struct Env {
    QTemporaryDir app;
    Workspace workspace{app.path().toStdString()};
    test::ScriptedPrompter prompter;
    test::NumberTexts texts;
    UserIo io{prompter, texts};
    int redraws = 0;
    std::unique_ptr<FrmModel> dialog() {
        // Each call builds a new dialog over the same workspace and io, so one test can open a
        // second dialog after the first.
        return std::make_unique<FrmModel>(workspace, io, [this] { ++redraws; });
    }
    void modify() {
        workspace.data.channels.UFreData[0].Name = "EDITED";
        QVERIFY(workspace.IsModified());
    }
};

}  // namespace

class FrmModelTest : public QObject {
    Q_OBJECT
private slots:
    void showsModelAndBands() {
        Env env;
        // Band set 2 is chosen beforehand, so the band list opens at index 2 with band 2's limits
        // in the text box. Choosing index 1 rewrites the text.
        SelectBandSet(env.workspace.data.identity, 2);
        auto dialog = env.dialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("text 2300"));
        QCOMPARE(dialog->findChild<QLabel*>("Label1_0")->text(), QStringLiteral("text 2301"));
        QCOMPARE(dialog->findChild<QLabel*>("Label1_1")->text(), QStringLiteral("text 2302"));
        QCOMPARE(dialog->CommandOK()->text(), QStringLiteral("text 101"));
        QCOMPARE(dialog->CommandCancel()->text(), QStringLiteral("text 102"));
        QCOMPARE(dialog->Combo1(0)->count(), 1);
        QCOMPARE(dialog->Combo1(0)->currentText(), QStringLiteral("ANV_ZEPHIL"));
        QVERIFY(!dialog->Combo1(0)->isEnabled());
        QCOMPARE(dialog->Combo1(1)->count(), 3);
        QCOMPARE(dialog->Combo1(1)->itemText(0), QStringLiteral("Band 1"));
        QCOMPARE(dialog->Combo1(1)->currentIndex(), 2);
        QVERIFY(dialog->Text1()->isReadOnly());
        QCOMPARE(dialog->Text1()->toPlainText(), QStringLiteral("UHF{Rx(430 - 440 MHz) Tx(430 - 440 MHz)}\n"
                                                                "VHF{Rx(144 - 146 MHz) Tx(144 - 146 MHz)}"));
        dialog->Combo1(1)->setCurrentIndex(1);
        QCOMPARE(dialog->Text1()->toPlainText(), QStringLiteral("UHF{Rx(400 - 490 MHz) Tx(400 - 490 MHz)}\n"
                                                                "VHF{Rx(136 - 174 MHz) Tx(136 - 174 MHz)}"));
        // Labels end just left of their lists.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* label = dialog->findChild<QLabel*>("Label1_0");
        // The label's right edge lies left of the list and at most 5 pixels from it. Checked only
        // after the dialog is exposed, when the layout has set the geometry.
        QVERIFY(label->geometry().right() < dialog->Combo1(0)->x());
        QVERIFY(dialog->Combo1(0)->x() - label->geometry().right() <= 5);
    }

    void sameBandAsksNothing() {
        Env env;
        env.modify();
        const RadioData before = env.workspace.data;
        auto dialog = env.dialog();
        // The same band is accepted without a question: the modified data stays, and there is no
        // redraw.
        dialog->accept();
        QVERIFY(env.prompter.shown.empty());
        QCOMPARE(env.redraws, 0);
        QVERIFY(env.workspace.data == before);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    void otherBandWarnsThenResets() {
        Env env;
        env.modify();
        env.prompter.answers = {Answer::Ok};
        auto dialog = env.dialog();
        // A different band with Ok queued as the only answer.
        dialog->Combo1(1)->setCurrentIndex(1);
        dialog->accept();
        QCOMPARE(env.prompter.shown.size(), 1u);
        const test::Shown& warning = env.prompter.shown[0];
        QCOMPARE(warning.text, std::string("Frequency data will be cleared."));
        QCOMPARE(warning.title, std::string("Warning"));
        QCOMPARE(warning.buttons, Buttons::OkCancel);
        QCOMPARE(warning.icon, Icon::Warning);
        const RadioIdentity& id = env.workspace.data.identity;
        // Ok resets the workspace: the identity follows band 1, the data is unmodified under
        // "new.dat", and channel 1 holds "044550000".
        QCOMPARE(id.BandIndex, 1);
        QCOMPARE(id.BandText, BandTextOf(1));
        QCOMPARE(id.BandLimits, ParseBandLimits(BandTextOf(1)));
        QCOMPARE(env.redraws, 1);
        QVERIFY(!env.workspace.IsModified());
        QCOMPARE(env.workspace.DataFileName(), std::string("new.dat"));
        const int at = FindChannelIndex(env.workspace.data.channels, 1);
        // A negative index means channel 1 is missing, so it is checked before indexing.
        QVERIFY(at >= 0);
        QCOMPARE(env.workspace.data.channels.UFreData[static_cast<std::size_t>(at)].RxFreq.str(),
                 std::string("044550000"));
        QVERIFY(!dialog->isVisible());
    }

    void otherBandCancelledChangesNothing() {
        Env env;
        env.modify();
        const RadioData before = env.workspace.data;
        env.prompter.answers = {Answer::Cancel};
        auto dialog = env.dialog();
        // Cancel to the warning keeps the workspace equal to the copy taken before.
        dialog->Combo1(1)->setCurrentIndex(2);
        dialog->accept();
        QCOMPARE(env.prompter.shown.size(), 1u);
        QVERIFY(env.workspace.data == before);
        QCOMPARE(env.redraws, 0);
        // Cancel button: closes, asks nothing.
        auto other = env.dialog();
        other->Combo1(1)->setCurrentIndex(1);
        // The Cancel button rejects without a warning, so the count stays at one and BandIndex at
        // 0.
        QTest::mouseClick(other->CommandCancel(), Qt::LeftButton);
        QCOMPARE(other->result(), int(QDialog::Rejected));
        QCOMPARE(env.prompter.shown.size(), 1u);
        QCOMPARE(env.workspace.data.identity.BandIndex, 0);
    }

    void chineseWarning() {
        Env env;
        test::NumberTexts chinese(2);
        UserIo io{env.prompter, chinese};
        env.prompter.answers = {Answer::Cancel};
        // Texts built with 2 give Chinese messages. The callback is empty because the Cancel
        // answer never reaches a redraw.
        FrmModel dialog(env.workspace, io, {});
        dialog.Combo1(1)->setCurrentIndex(1);
        dialog.accept();
        QCOMPARE(env.prompter.shown[0].text, std::string("频率数据将被清除。"));
        QCOMPARE(env.prompter.shown[0].title, std::string("警告"));
    }
};

QTEST_MAIN(FrmModelTest)
#include "FrmModelTest.moc"
