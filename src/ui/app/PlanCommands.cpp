// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/PlanCommands.h"

#include "datafile/Workspace.h"
#include "text/Startup.h"
#include "ui/app/FrmChannelPlans.h"
#include "ui/app/FrmLicence.h"
#include "ui/app/MainWindow.h"
#include "ui/common/LicenceTexts.h"
#include "ui/editors/ChannelGrid.h"

namespace zephil {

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

void AddChannelsFromPlan(frmMain& main, const std::function<int(FrmChannelPlans&)>& runner) {
    FrmChannelPlans dialog(main.workspace().data.identity.BandLimits, main.io(), &main);
    const int answer = runner ? runner(dialog) : dialog.exec();
    if (answer != QDialog::Accepted) return;
    // The plan's channels go through the import preview (placement).
}

}  // namespace zephil
