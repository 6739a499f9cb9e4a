// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs' icon, a handheld radio, drawn so that the window icon and the
// files the build installs for the desktop's menu are one picture.
#include <QIcon>
#include <QImage>

namespace zephil {

enum class IconKind { Programming, Dealer };

// The icon as a square picture of size pixels; the dealer tool's carries a
// gear in its lower right corner so the two menu entries differ.
QImage DrawRadioIcon(int size, IconKind kind);

// The icon at the usual window sizes.
QIcon RadioIcon(IconKind kind);

}  // namespace zephil
