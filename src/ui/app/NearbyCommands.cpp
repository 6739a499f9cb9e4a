// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/NearbyCommands.h"

#include <QDialog>

#include "datafile/Workspace.h"
#include "directory/Nearby.h"
#include "ui/app/FrmImportChannels.h"
#include "ui/app/FrmNearby.h"
#include "ui/app/MainWindow.h"
#include "ui/common/Language.h"

namespace zephil {

namespace {

const QString kNearbyCommand = QStringLiteral("mnuFileNearby");
// The preview's own columns: distance, bearing, position, tones.
constexpr int kTextColumns[kNearbyColumnCount] = {7619, 7620, 7621, 7618};

}  // namespace

NearbyCommands::NearbyCommands(frmMain& main, std::string dataFolder, std::string settingsFolder)
    : QObject(&main),
      main_(main),
      dataFolder_(std::move(dataFolder)),
      settingsFolder_(std::move(settingsFolder)) {
    setObjectName(QStringLiteral("nearbyCommands"));
    // The entry, its tool bar button and its tree node stay disabled until this registers the
    // command; the lambda's this is valid because the object is a child of the main window.
    main_.SetCommand(kNearbyCommand, [this] { AddRepeatersNear(); });
}

void NearbyCommands::AddRepeatersNear() {
    const UserIo io = main_.io();
    RadioData& data = main_.workspace().data;
    FrmNearby chooser(io.texts, dataFolder_, settingsFolder_, data.channels, data.identity,
                      main_.fileChooser(), &main_);
    // A runner set through SetDialogRunners replaces exec(); any result but Accepted, Cancel
    // included, leaves the data untouched.
    if ((nearbyRunner_ ? nearbyRunner_(chooser) : chooser.exec()) != QDialog::Accepted) return;
    QStringList headings;
    // The headings follow the order of kTextColumns, in the current language.
    for (const int t : kTextColumns) headings << LangQText(io.texts, t);
    FrmImportChannels preview(NearbyCandidates(chooser.directory(), chooser.choice(), data,
                                               chooser.withoutTone(), DistanceUnitOfEnvironment()),
                              headings, data, io.texts, true, &main_);
    preview.PresetOptions(true, true);
    // Nothing changes unless OK was pressed and the preview's result says something was placed.
    if ((previewRunner_ ? previewRunner_(preview) : preview.exec()) != QDialog::Accepted ||
        !preview.Result().placed)
        return;
    // The band set the preview switched to comes with the channels: one step.
    if (preview.BandSet() != data.identity.BandIndex) SelectBandSet(data.identity, preview.BandSet());
    // The band set is switched before the channel list is replaced as a whole; ShowListByData then
    // draws the grid and the title again.
    data.channels = preview.Placed().channels;
    main_.ShowListByData();
}

}  // namespace zephil
