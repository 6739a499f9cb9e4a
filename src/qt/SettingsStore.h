// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user settings store of ANV_ZEPHIL: QSettings of the organisation and
// application named kProgramName, group "Settings". Every read and write of
// it goes through this class. Values are decimal text. Window
// metrics are kept in twips, 15 to the pixel.
#include <QString>
#include <QStringList>

#include "base/Twips.h"

namespace zephil {

// Left, top, width and height of a window in twips.
struct WindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

class SettingsStore {
public:
    // The user's store. Tests redirect it with QSettings::setPath.
    SettingsStore() = default;

    // "MainLeft", "MainTop", "MainWidth", "MainHeight"; absent values give 0,
    // 0 and the screen size given in twips.
    WindowPlacement ReadMainPlacement(int screenWidthTwips, int screenHeightTwips) const;
    void WriteMainPlacement(const WindowPlacement& placement);

    // "RecentFiles": the files opened last, the newest first.
    QStringList ReadRecentFiles() const;
    void WriteRecentFiles(const QStringList& files);
};

}  // namespace zephil
