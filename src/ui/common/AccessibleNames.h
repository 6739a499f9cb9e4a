// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every control a user types into or picks from carries the name of the
// label a sighted user reads beside it, so a screen reader says "Squelch
// Level A, combo box" and not the frame it stands in. The label becomes the
// control's buddy (its Alt key then moves there too); several controls behind
// one label are numbered ("Power-On Message 1" ... "7"); a control without
// a label beside it is named by its frame or tab.
class QApplication;
class QString;
class QWidget;

namespace zephil {

// A control of a window: an entry, list, button, check box, spin box or grid.
bool IsNamedControl(const QWidget* widget);
// The words of a caption as read: its access-key marks removed ("&Open..." ->
// "Open...", "打开(&O)..." -> "打开..."), "&&" read as "&", blanks at the ends
// dropped. Tool tips and names of buttons are made of menu texts so.
QString CaptionWords(const QString& caption);
// The label's words as a name: accelerators and a trailing colon removed.
QString LabelName(const QString& labelText);
// Names the controls of window by their labels; a control that has a name
// keeps it. Laid-out windows need not be shown; labels placed by position are
// matched when the window has its geometry.
void NameControlsByLabels(QWidget* window);
// Names the controls of every window of app when it is first shown.
void InstallControlNaming(QApplication& app);

}  // namespace zephil
