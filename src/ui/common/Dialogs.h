#pragma once
// Pieces that many dialogs build the same way.
class QDialog;
class QHBoxLayout;
class QPushButton;

namespace zephil {

// The OK/Cancel row of a dialog: "CommandOK" (the default button) and
// "CommandCancel", children of the dialog, connected to its accept() and
// reject() (overrides included) and right-aligned in a row for the caller's
// layout. Captions come from SetOKCancelCaptions.
struct OkCancelRow {
    QHBoxLayout* layout;
    QPushButton* CommandOK;
    QPushButton* CommandCancel;
};
OkCancelRow MakeOkCancelRow(QDialog* dialog);

}  // namespace zephil
