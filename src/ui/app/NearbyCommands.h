// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File > Add Repeaters Near...: the choosing window, then the import preview
// with the chosen repeaters as candidates of the one placement. The command
// runs through the main window's RunCommand, so what OK places is one step of
// the undo history.
#include <QObject>
#include <functional>
#include <string>

namespace zephil {

class frmMain;
class FrmImportChannels;
class FrmNearby;

class NearbyCommands : public QObject {
    Q_OBJECT
public:
    // dataFolder holds the shipped directory, settingsFolder the last place.
    NearbyCommands(frmMain& main, std::string dataFolder, std::string settingsFolder);

    // Replace exec() of the two windows (tests fill them and answer).
    void SetDialogRunners(std::function<int(FrmNearby&)> nearby,
                          std::function<int(FrmImportChannels&)> preview) {
        nearbyRunner_ = std::move(nearby);
        previewRunner_ = std::move(preview);
    }

private:
    void AddRepeatersNear();

    frmMain& main_;
    std::string dataFolder_;
    std::string settingsFolder_;
    std::function<int(FrmNearby&)> nearbyRunner_;
    std::function<int(FrmImportChannels&)> previewRunner_;
};

}  // namespace zephil
