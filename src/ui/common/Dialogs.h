// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces that many dialogs build the same way.
class QDialog;
class QHBoxLayout;
class QPushButton;

namespace zephil {

// The OK/Cancel row of a dialog: "CommandOK" (the default button) and
// "CommandCancel", children of the dialog, connected to its accept() and
// reject() (overrides included) and right-aligned in a row for the caller's
// layout. Captions come from SetOKCancelCaptions. The dialog is also kept
// wide enough to show its title (KeepTitleVisible).
struct OkCancelRow {
    QHBoxLayout* layout;
    QPushButton* CommandOK;
    QPushButton* CommandCancel;
};
OkCancelRow MakeOkCancelRow(QDialog* dialog);

// Qt's own texts (message box buttons, file dialogs) in the language of
// langIndex: Qt's Chinese translations for Chinese, Qt's English otherwise.
// Windows made afterwards use them. False when the translations are not
// installed (the standard dialogs then stay English).
bool UseQtTranslations(int langIndex);

}  // namespace zephil
