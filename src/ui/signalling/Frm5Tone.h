// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frm5Tone: the modal 5-Tone dialog. It edits a scratch copy of the whole
// signalling record: own identity, standard and timing ("Text2",
// "Combo1_1".."Combo1_10", "Check1"), the eight info codes ("Combo6" chooses,
// "Frame3" holds "Combo7_0", "Combo7_1", "Text5", "Text7"), the list of 100
// codes in the grid "MSHFlexGrid1" (a view over the scratch list; the cell
// editors "Text3" code, "Combo2" standard, "Combo3" tone length, "Text6" name
// come from its delegate while a cell is edited), the PTT ID begin and
// end codes ("Text4_i", "Combo4_i", "Combo5_i" in "Frame1_i"), the special-call
// buttons "Command1".."Command3" and the tone-table panel "Text1". OK puts the
// copy back in one piece and corrects the channels and the alert that refer
// to the list; Cancel drops it.
//
// Grid rows are counted as the dialog's design counts them: row r (1..100)
// shows list entry r - 1; columns 0 number, 1 special-call kind, 2 code,
// 3 standard, 4 tone length, 5 name (not shown).
#include <QDialog>
#include <bitset>
#include <string>

#include "base/Texts.h"
#include "signalling/FiveTone.h"
#include "signalling/SignalRecord.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace zephil {

class Binding;
struct RadioData;
class Tone5CellEditors;
class Tone5ListModel;

class Frm5Tone : public QDialog {
    Q_OBJECT
public:
    Frm5Tone(RadioData& data, UserIo io, QWidget* parent = nullptr);
    ~Frm5Tone() override;

    // --- What the special-call dialog works with -------------------------------
    SignalRecord& Scratch() { return scratch_; }
    const SignalRecord& Scratch() const { return scratch_; }
    const UserIo& io() const { return io_; }
    // The own identity as typed so far.
    std::string OwnIdentity() const;
    // The grid's current row (1..100), 0 when none.
    int CurrentGridRow() const;
    QLineEdit* PTTIDBox(int i) const;
    // List entry k was given a code outside the grid: shown again and counted
    // as edited.
    void ListEntryChanged(int k);

    // --- Grid ----------------------------------------------------------------------
    int CurTone5Row() const { return curTone5Row_; }
    int CurTone5Col() const { return curTone5Col_; }
    // Entering a cell by click or key: commits the pending edit and opens the
    // cell's editor where the rules allow it.
    void EnterCell(int row, int col);
    void CommitCell();
    void HideCellEditors();
    // Double click: a special call's code cell is reset after a question.
    void CellDoubleClicked(int row, int col);
    // The grid row of list entry k from the scratch copy.
    void ShowListRow(int k);

    // --- Other controls ----------------------------------------------------------------
    int CurInfoCodeID() const { return curInfoCodeID_; }
    // Leaving the identity box: a new identity of 5 digits is taken and the
    // codes that carry the identity are re-stamped; fewer digits: MSG 900C.
    void Text2_LostFocus();
    void Text4_LostFocus(int i);
    // The special-call buttons: 0 list entry, 1 PTT ID begin, 2 PTT ID end.
    void OpenSpecial(Tone5CallTarget target);
    // Every control into the scratch copy.
    void StoreAllControls();

    void accept() override;

private:
    friend class Tone5CellEditors;
    friend class Tone5ListModel;
    void Build();
    QWidget* BuildSettings();
    QGroupBox* BuildInfoFrame();
    QGroupBox* BuildPTTIDFrame(int i);
    void BuildGrid();
    void ShowScratch();
    void ShowInfoCode(int n);
    void SaveInfoCode();
    void ChooseInfoCode(int index);
    void ApplyInfoFunction();
    void ShowToneTable(const QString& name);
    void SelectStandard(QComboBox* standard, QComboBox* toneLength);
    void StoreListEntries();
    void MoveToCell(int row, int col);
    QString Cell(int row, int col) const;
    // What a grid cell shows (row 0..99) and whether it takes input (row 1..100).
    QString CellText(int k, int col) const;
    bool CellTakesInput(int row, int col) const;
    // From the delegate: an edit of a cell committed; a standard picked in
    // the open list; Enter in an editor holding text; the editor closed.
    void CommitEditorText(int row, int col, const QString& text, int listIndex);
    void StandardPicked(int row, const QString& standard);
    void EditorEnter(int col, const QString& text);
    void EditorClosed();

    RadioData& data_;
    UserIo io_;
    SignalRecord scratch_;
    Binding* binding_ = nullptr;
    bool loaded_ = false;
    int curTone5Row_ = 0;
    int curTone5Col_ = 0;
    int curInfoCodeID_ = 0;
    // The identity box was left with fewer than 5 digits and took the focus
    // back; until it is left with 5 no grid cell opens its editor.
    bool identityRefused_ = false;
    // List entries the user changed; the others are stored back as they came.
    std::bitset<kTone5ListCount> edited_;

    QLineEdit* Text2_ = nullptr;
    QComboBox* Combo6_ = nullptr;
    QGroupBox* Frame3_ = nullptr;
    QComboBox* Combo7_[2] = {};
    QLineEdit* Text5_ = nullptr;
    QLineEdit* Text7_ = nullptr;
    Tone5ListModel* model_ = nullptr;
    Tone5CellEditors* editors_ = nullptr;
    QTableView* grid_ = nullptr;
    QPlainTextEdit* Text1_ = nullptr;
};

}  // namespace zephil
