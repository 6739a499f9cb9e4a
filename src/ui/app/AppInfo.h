// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Name, version and icon of the programming application.
#include <QIcon>
#include <QString>

#include "base/ProgramName.h"

class QStyle;

namespace zephil {

inline constexpr const char* kProgramTitle = kProgramName;
// major.minor.revision, as the About box shows it.
inline constexpr char kProgramVersion[] = "2.0.0";

// The application icon: a handheld radio, drawn so the program needs no
// picture file.
QIcon ApplicationIcon();

// A desktop-theme icon, or the style's standard icon when the theme has none.
QIcon ThemeIcon(const char* themeName, QStyle* style, int standardPixmap);

}  // namespace zephil
