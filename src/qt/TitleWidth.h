// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a dialog or message box at least as wide as its title, so the window
// manager does not cut the title to "AN...IL". Layouts size dialogs by their
// contents only; a short message under a long title would otherwise win.
class QFont;
class QString;
class QWidget;

namespace zephil {

// The outer width a window needs to show title in its title bar: the text
// in bold, with room for the icon and the title bar buttons.
int TitleBarWidth(const QString& title, const QFont& font);

// Makes window's layout keep room for its title from now on, whenever the
// title, the font or the layout changes (the layout may be set later). A
// layout that cannot take a spacer row gives a minimum width instead.
void KeepTitleVisible(QWidget* window);

}  // namespace zephil
