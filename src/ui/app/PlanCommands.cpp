// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/PlanCommands.h"

#include <QCheckBox>

#include "datafile/Workspace.h"
#include "text/Startup.h"
#include "ui/app/FrmChannelPlans.h"
#include "ui/app/FrmImportChannels.h"
#include "ui/app/FrmLicence.h"
#include "ui/app/MainWindow.h"
#include "ui/common/Language.h"
#include "ui/common/LicenceTexts.h"
#include "ui/common/QtText.h"
#include "ui/editors/ChannelGrid.h"

namespace zephil {

namespace {

constexpr int kTextRuleHeading = 7810;

}  // namespace

std::string LicenceSetupFile(frmMain& main) {
    const std::string& folder = main.startup().settingsFolder;
    return (folder.empty() ? main.texts().AppFolder() : folder) + kMySetupFile;
}

void ShowChosenLicence(frmMain& main) {
    std::string error;
    // A sheet that cannot be read marks nothing; the write names the problem.
    main.grid()->gridModel()->SetLicence(ChosenLicence(LicenceSetupFile(main), error));
}

void ChooseLicence(frmMain& main, const std::function<int(FrmLicence&)>& runner) {
    FrmLicence dialog(LicenceSetupFile(main), main.io(), main.fileChooser(), &main);
    const int answer = runner ? runner(dialog) : dialog.exec();
    if (answer != QDialog::Accepted) return;
    main.grid()->gridModel()->SetLicence(dialog.Chosen());
}

void AddChannelsFromPlan(frmMain& main, const std::function<int(FrmChannelPlans&)>& runner,
                         const std::function<int(FrmImportChannels&)>& previewRunner) {
    RadioData& data = main.workspace().data;
    const Texts& texts = main.io().texts;
    FrmChannelPlans dialog(data.identity.BandLimits, main.io(), &main);
    if ((runner ? runner(dialog) : dialog.exec()) != QDialog::Accepted) return;
    const ChannelPlan& plan = dialog.Plan();
    // The same preview and placement as every other import; the rule of each
    // channel is its column of its own.
    std::vector<ChannelCandidate> candidates = PlanCandidates(plan, dialog.AllowTransmit());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        candidates[i].columns = {S(PlanRuleQText(texts, plan, plan.channels[i], dialog.AllowTransmit()))};
    FrmImportChannels preview(std::move(candidates), QStringList{LangQText(texts, kTextRuleHeading)}, data,
                              texts, true, &main);
    // The channels the band set leaves out are shown with their reason; the
    // others go in.
    if (auto* skip = preview.findChild<QCheckBox*>(QStringLiteral("chkSkip"))) skip->setChecked(true);
    if ((previewRunner ? previewRunner(preview) : preview.exec()) != QDialog::Accepted ||
        !preview.Result().placed)
        return;
    if (preview.BandSet() != data.identity.BandIndex) SelectBandSet(data.identity, preview.BandSet());
    data.channels = preview.Placed().channels;
    main.ShowListByData();
}

}  // namespace zephil
