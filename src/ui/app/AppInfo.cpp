// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/AppInfo.h"

#include <QStyle>

#include "ui/common/RadioIcon.h"

namespace zephil {

QIcon ApplicationIcon() {
    return RadioIcon(IconKind::Programming);
}

QIcon ThemeIcon(const char* themeName, QStyle* style, int standardPixmap) {
    QIcon icon = QIcon::fromTheme(QLatin1String(themeName));
    // Falls back only when the theme lacks the name and a style is given; with a null style the
    // result can stay a null icon.
    if (icon.isNull() && style)
        icon = style->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap));
    return icon;
}

}  // namespace zephil
