// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frm2Tone: the modal dialog of the 2-Tone record. It edits a scratch copy of
// the whole signalling record; OK puts the copy back and corrects the channels
// that use 2-Tone codes, Cancel drops it.
//
// First tab: the timing lists "Combo1_0".."Combo1_4" (labels "Label1_<i>"),
// the side tone "Check1" and the grid "MSHFlexGrid1" of the 32 codes (row n is
// entry n; columns number, first tone, second tone, name). Second tab: the
// sequence "Combo2_0", the decode response "Combo2_1" and the tone boxes
// "Text2_0".."Text2_3" (A..D, labels "Label3_<i>").
//
// Entries 0..19 keep their tones; only the names of those in use can change.
#include <QDialog>
#include <optional>

#include "radio/RadioData.h"

class QLineEdit;
class QTableWidget;
class QTabWidget;

namespace zephil {

class Binding;
class Texts;

class Frm2Tone : public QDialog {
    Q_OBJECT
public:
    enum GridColumn { kColNumber = 0, kColTone1 = 1, kColTone2 = 2, kColName = 3 };

    Frm2Tone(RadioData& data, const Texts& texts, QWidget* parent = nullptr);
    ~Frm2Tone() override;

    const SignalRecord& Scratch() const { return scratch_; }
    QTableWidget* Grid() const { return grid_; }
    QLineEdit* ToneBox(int letter) const;

    // A grid edit as the cell's editor hands it over.
    void CommitCell(int entry, int column, const QString& text);
    // Whether the cell takes an edit now.
    bool CellEditable(int entry, int column) const;

    void accept() override;

private:
    void Build(const Texts& texts);
    void ShowEntry(int entry);
    void EnableToneBoxes();
    void LeaveToneBox(int letter);
    void CellEntered(int row, int column);
    void CommitOpenEditor();

    RadioData& data_;
    SignalRecord scratch_;
    Binding* binding_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* grid_ = nullptr;
    class CellEditors* editors_ = nullptr;
    bool loaded_ = false;
};

}  // namespace zephil
