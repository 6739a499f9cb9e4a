// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's commands for channel plans and the licence: File > "Add
// Channels from a Plan..." and Setting > "Licence...", and the grid's marks of
// the channels outside the chosen licence.
#include <functional>
#include <string>

namespace zephil {

class frmMain;
class FrmChannelPlans;
class FrmImportChannels;
class FrmLicence;

// The settings file that keeps the licence choice (mySetup.ini of the user).
std::string LicenceSetupFile(frmMain& main);
// The grid holds its rows against the licence chosen now (none: no marks).
void ShowChosenLicence(frmMain& main);
// Setting > Licence...; runner replaces exec() (tests).
void ChooseLicence(frmMain& main, const std::function<int(FrmLicence&)>& runner = {});
// File > Add Channels from a Plan...: the plan chooser, then the import
// preview of its channels; OK there places them (one undo step). The runners
// replace exec() of the two dialogs (tests).
void AddChannelsFromPlan(frmMain& main, const std::function<int(FrmChannelPlans&)>& runner = {},
                         const std::function<int(FrmImportChannels&)>& previewRunner = {});

}  // namespace zephil
