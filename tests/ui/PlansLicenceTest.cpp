// SPDX-License-Identifier: GPL-3.0-or-later
// The channel plans and the licence in the window: the plan chooser with its
// rules and the question before transmitting, the licence dialog, and the
// grid's marks of channels outside the chosen licence.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "MainWindowTestEnv.h"
#include "image/ChannelCodes.h"
#include "text/FileIo.h"
#include "text/IniFile.h"
#include "ui/app/FrmChannelPlans.h"
#include "ui/app/FrmImportChannels.h"
#include "ui/app/FrmLicence.h"
#include "ui/app/PlanCommands.h"
#include "ui/editors/ChannelGrid.h"

using namespace zephil;
using zephil::test::MainEnv;

namespace {

// Gives a plan's position in ChannelPlans(), which is also its row in the plan list. Returns -1
// when no plan has the key.
int PlanRow(const char* key) {
    const auto plans = ChannelPlans();
    for (std::size_t i = 0; i < plans.size(); ++i)
        if (std::string(plans[i].key) == key) return static_cast<int>(i);
    return -1;
}

// Column 4 of a plan's channel grid holds the rule text for that row.
QString RuleCell(FrmChannelPlans& d, int row) {
    return d.channelGrid()->item(row, 4)->text();
}

// Puts channel n on rx into the working data, transmitting or not.
void PutChannel(MainEnv& env, int n, const char* rx, int txInhibit = 0) {
    // The old record is deleted first, so AddChannel does not meet a channel already using number
    // n. A txInhibit of 1 marks the channel as transmit forbidden.
    DeleteChannel(env.workspace.data.channels, n);
    FreData c = NewChannelRecord(n, rx);
    c.TxInhibit = static_cast<std::int16_t>(txInhibit);
    QVERIFY(AddChannel(env.workspace.data.channels, c));
}

}  // namespace

class PlansLicenceTest : public QObject {
    Q_OBJECT
private slots:
    void planChooserShowsPlansRulesAndBandSetMisfits() {
        MainEnv env;
        // Band set 0 (430-440, 144-148 MHz): PMR446 lies outside it.
        FrmChannelPlans d(ParseBandLimits(BandTextOf(0)), env.main->io());
        // The list has one row for each plan, in ChannelPlans() order.
        QCOMPARE(d.planList()->rowCount(), static_cast<int>(ChannelPlans().size()));
        QCOMPARE(d.planList()->item(PlanRow("PMR446"), 1)->text(), QStringLiteral("Europe"));

        // WEATHER has 7 channels, all receive only, and its transmit switch is disabled.
        d.SelectPlan(PlanRow("WEATHER"));
        QCOMPARE(d.channelGrid()->rowCount(), 7);
        QVERIFY(!d.transmitBox()->isEnabled());
        QVERIFY(RuleCell(d, 0).startsWith(QStringLiteral("receive only")));

        // 446.00625 MHz lies outside band set 0. The reason gives the frequency to six decimals,
        // "446.006250", after "listen only - ".
        d.SelectPlan(PlanRow("PMR446"));
        QCOMPARE(d.channelGrid()->item(0, 1)->text(), QStringLiteral("446.00625"));
        QVERIFY(d.transmitBox()->isEnabled());
        QVERIFY2(RuleCell(d, 0).startsWith(
                     QStringLiteral("listen only - frequency 446.006250 MHz is out of band")),
                 qPrintable(RuleCell(d, 0)));

        // LPD433 lies inside 430-440 MHz, so its rule is a bare "listen only" with no reason after
        // it.
        d.SelectPlan(PlanRow("LPD433"));
        QCOMPARE(RuleCell(d, 0), QStringLiteral("listen only"));
        // For HAM-R1 the transmit switch is disabled, but row 4 already allows transmitting for
        // licensed amateurs and is marked as a calling channel.
        d.SelectPlan(PlanRow("HAM-R1"));
        QVERIFY(!d.transmitBox()->isEnabled());
        QCOMPARE(RuleCell(d, 4), QStringLiteral("transmit (licensed amateurs), calling"));
        // section(" - ", 0, 0) keeps the text before the first " - ", so any reason that follows
        // is ignored.
        d.SelectPlan(PlanRow("UHF-CB"));
        QCOMPARE(RuleCell(d, 21).section(QStringLiteral(" - "), 0, 0),
                 QStringLiteral("receive only, data only"));
    }

    void switchingTransmitOnAsksOnceNamingTheRule() {
        MainEnv env;
        // The next tests use band set 1.
        FrmChannelPlans d(ParseBandLimits(BandTextOf(1)), env.main->io());
        d.SelectPlan(PlanRow("UHF-CB"));
        // Checking the box asks a yes/no question that names the ACMA rule. A No leaves
        // AllowTransmit false.
        env.prompter.answers = {Answer::No};
        d.transmitBox()->setChecked(true);
        QVERIFY(!d.AllowTransmit());
        QCOMPARE(env.prompter.shown.size(), std::size_t(1));
        QCOMPARE(env.prompter.shown[0].buttons, Buttons::YesNo);
        QVERIFY2(QString::fromStdString(env.prompter.shown[0].text).contains(QStringLiteral("ACMA")),
                 env.prompter.shown[0].text.c_str());

        // The question comes again on the next check, so two have been shown. A Yes switches
        // transmit on, and the rows' rule text says so.
        env.prompter.answers = {Answer::Yes};
        d.transmitBox()->setChecked(true);
        QVERIFY(d.AllowTransmit());
        QCOMPARE(env.prompter.shown.size(), std::size_t(2));
        QCOMPARE(RuleCell(d, 0), QStringLiteral("transmit (switched on by you)"));
        // Data channels stay receive only whatever the switch says.
        QVERIFY(RuleCell(d, 21).startsWith(QStringLiteral("receive only")));
        // Another plan starts listening again.
        d.SelectPlan(PlanRow("PMR446"));
        // Selecting another plan drops the permission that was given for UHF-CB.
        QVERIFY(!d.AllowTransmit());
    }

    // Return is taken by the plan list instead of pressing the default OK. result() stays 0, the
    // value of QDialog::Rejected.
    void enterInThePlanListDoesNotPressOK() {
        MainEnv env;
        FrmChannelPlans d(ParseBandLimits(BandTextOf(1)), env.main->io());
        d.show();
        d.planList()->setFocus();
        QTest::keyClick(d.planList(), Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), 0);
        QCOMPARE(d.planList()->currentRow(), 1);
    }

    void licenceDialogKeepsTheChoiceAndNamesABadSheetLine() {
        MainEnv env;
        // The licence choice is kept in this setup file. ReadLicenceChoice reads back what each
        // accepted dialog stored.
        const std::string setup = LicenceSetupFile(*env.main);
        {
            // Each block builds a new dialog, so the second one shows the choice the first one
            // stored.
            FrmLicence d(setup, env.main->io(), env.files);
            QVERIFY(d.noneOption()->isChecked());
            d.profileOption()->setChecked(true);
            d.profileList()->setCurrentIndex(d.profileList()->findData(QStringLiteral("US")));
            d.accept();
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(d.Chosen()->name, std::string("US"));
        }
        QCOMPARE(ReadLicenceChoice(setup), std::string("US"));

        const std::string bad = env.app.file(QStringLiteral("bad.csv")).toStdString();
        QVERIFY(WriteFileAtomic(bad, "Frequency,Tolerance,Bandwidth,Power\n450.1,,12.5,2\n450.2,,wide,2\n"));
        {
            FrmLicence d(setup, env.main->io(), env.files);
            QVERIFY(d.profileOption()->isChecked());
            QCOMPARE(d.profileList()->currentData().toString(), QStringLiteral("US"));
            d.sheetOption()->setChecked(true);
            // The scripted chooser answers the Browse click with the bad sheet, which then appears
            // in the path box.
            env.files.answers = {bad};
            QTest::mouseClick(d.findChild<QPushButton*>("cmdBrowse"), Qt::LeftButton);
            QCOMPARE(d.sheetPath()->text().toStdString(), bad);
            d.accept();
            // The bad sheet makes the dialog refuse OK, with result 0. The error goes through the
            // prompter, and the stored "US" is not touched.
            QCOMPARE(d.result(), 0);
            QVERIFY2(QString::fromStdString(env.prompter.texts().back())
                         .contains(QStringLiteral("line 3: bad bandwidth \"wide\"")),
                     env.prompter.texts().back().c_str());
        }
        QCOMPARE(ReadLicenceChoice(setup), std::string("US"));  // unchanged

        {
            FrmLicence d(setup, env.main->io(), env.files);
            // Choosing none leaves Chosen() empty and stores an empty choice.
            d.noneOption()->setChecked(true);
            d.accept();
            QVERIFY(!d.Chosen());
        }
        QCOMPARE(ReadLicenceChoice(setup), std::string());
    }

    void gridMarksChannelsOutsideTheChosenLicence() {
        MainEnv env;
        // Channel 5 is a PMR446 frequency, channel 6 is 145.5 MHz, and channel 7 is 162.55 MHz
        // with transmit forbidden.
        PutChannel(env, 5, "446.00625");
        PutChannel(env, 6, "145.5");
        PutChannel(env, 7, "162.55", 1);
        env.main->ShowListByData();
        // Grid rows count from 0, so row 4 shows channel 5, row 5 channel 6 and row 6 channel 7.
        ChannelGridModel* model = env.main->grid()->gridModel();
        // None chosen: nothing is checked.
        QCOMPARE(model->data(model->index(4, 2), Qt::ToolTipRole), QVariant());

        // ChooseLicence runs the dialog through this runner, which picks the IARU-R1 profile and
        // accepts.
        ChooseLicence(*env.main, [](FrmLicence& d) {
            d.profileOption()->setChecked(true);
            d.profileList()->setCurrentIndex(d.profileList()->findData(QStringLiteral("IARU-R1")));
            d.accept();
            return d.result();
        });
        // The tooltip on column 2 names the frequency and the plan it belongs to. Column 0 takes
        // the outside-licence background colour.
        const QString tip = model->data(model->index(4, 2), Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains(QStringLiteral("446.00625 MHz")) && tip.contains(QStringLiteral("PMR446")),
                 qPrintable(tip));
        QCOMPARE(model->data(model->index(4, 0), Qt::BackgroundRole).value<QColor>(),
                 ChannelGridOutsideLicenceColor());
        // Channel 6 at 145.5 MHz fits IARU-R1, so it gets no tooltip.
        QCOMPARE(model->data(model->index(5, 2), Qt::ToolTipRole), QVariant());
        // Transmit forbidden never counts.
        QCOMPARE(model->data(model->index(6, 2), Qt::ToolTipRole), QVariant());

        // An edit is marked at once, and the choice holds for the next start.
        PutChannel(env, 6, "146.5");
        // After channel 6 moves to 146.5 MHz, ReShowGrid(6) refreshes its row, and the new
        // frequency is marked at once.
        env.main->ReShowGrid(6);
        QVERIFY(
            model->data(model->index(5, 2), Qt::ToolTipRole).toString().contains(QStringLiteral("146.5")));
        // ShowChosenLicence gives the grid model the stored choice again, which is still IARU-R1.
        ShowChosenLicence(*env.main);
        QCOMPARE(model->licence()->name, std::string("IARU-R1"));
    }

    void planGoesThroughTheImportPreview() {
        MainEnv env;  // band set 0: 430-440 and 144-148 MHz
        // The count is taken before the plan is added, so the check after it counts only the
        // placed rows.
        const int before = env.workspace.data.channels.UFreDataCount;
        AddChannelsFromPlan(
            *env.main,
            [](FrmChannelPlans& d) {
                d.SelectPlan(PlanRow("HAM-R2"));
                d.accept();
                return d.result();
            },
            [](FrmImportChannels& p) {
                // Each row with its rule; 446.000 MHz is left out with its reason.
                QTableWidget* rows = p.rowsTable();
                // The checks run in a void lambda because QCOMPARE returns on failure and this
                // runner must return a dialog code.
                [&] {
                    QCOMPARE(rows->rowCount(), 11);
                    // The Rule column sits just left of the result column. The last of the 11 rows
                    // gets "out of band" as its result.
                    const int rule = p.ResultColumn() - 1;
                    QCOMPARE(rows->horizontalHeaderItem(rule)->text(), QStringLiteral("Rule"));
                    QCOMPARE(rows->item(0, rule)->text(), QStringLiteral("transmit (licensed amateurs)"));
                    QVERIFY2(rows->item(10, p.ResultColumn())->text().contains(QStringLiteral("out of band")),
                             qPrintable(rows->item(10, p.ResultColumn())->text()));
                }();
                p.accept();
                return p.result();
            });
        const ChannelList& list = env.workspace.data.channels;
        // Ten channels are added: eleven preview rows minus the one left out of band.
        QCOMPARE(list.UFreDataCount, before + 10);
        bool call = false;
        for (int i = 0; i < list.UFreDataCount; ++i)
            if (list.UFreData[static_cast<std::size_t>(i)].Name.str().starts_with("CALL2M")) call = true;
        QVERIFY(call);
        QVERIFY(env.workspace.IsModified());
    }

    void listenOnlyPlanIsPlacedListening() {
        MainEnv env;
        // Band set 1, with PMR446 placed through the preview unchanged.
        SelectBandSet(env.workspace.data.identity, 1);
        AddChannelsFromPlan(
            *env.main,
            [](FrmChannelPlans& d) {
                d.SelectPlan(PlanRow("PMR446"));
                d.accept();
                return d.result();
            },
            [](FrmImportChannels& p) {
                p.accept();
                return p.result();
            });
        int listening = 0;
        const ChannelList& list = env.workspace.data.channels;
        for (int i = 0; i < list.UFreDataCount; ++i) {
            const FreData& c = list.UFreData[static_cast<std::size_t>(i)];
            // The TxInhibit values of channels named PMR are added up, and the total must come to
            // 16.
            if (c.Name.str().starts_with("PMR")) listening += c.TxInhibit;
        }
        QCOMPARE(listening, 16);
    }

    void menuEntriesInBothLanguages() {
        MainEnv en;
        // & marks the mnemonic letter. The Chinese texts give it in brackets after the words.
        QCOMPARE(en.main->Action(QStringLiteral("mnuFilePlans"))->text(),
                 QStringLiteral("Add Channels from a P&lan..."));
        QCOMPARE(en.main->Action(QStringLiteral("MnuSetLicence"))->text(), QStringLiteral("Li&cence..."));
        MainEnv zh(kLangChinese);
        QCOMPARE(zh.main->Action(QStringLiteral("mnuFilePlans"))->text(),
                 QStringLiteral("从频率规划添加信道(&L)..."));
        QCOMPARE(zh.main->Action(QStringLiteral("MnuSetLicence"))->text(), QStringLiteral("执照(&C)..."));
    }
};

QTEST_MAIN(PlansLicenceTest)
#include "PlansLicenceTest.moc"
