// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FrmCommuBook: the communication book in a grid "MSFlexGrid1" of 128 rows
// (position, call number, name) over a thin model of the working copy. A cell
// of the number or name column is edited in the box "Text1" the grid opens
// over it; the edit is committed when another cell is entered, on OK and
// before an export. The dialog works on a copy of the book that OK puts in
// place; Cancel changes nothing. "CommandInput" imports a ".cb" book file
// into the copy, "CommandOutput" exports the copy.
#include <QDialog>
#include <string>

#include "signalling/CommuBook.h"

class QLineEdit;
class QTableView;

namespace zephil {

class BookCellEditor;
class BookModel;
class FileChooser;
class Prompter;
class Texts;

class FrmCommuBook : public QDialog {
    Q_OBJECT
public:
    // fileName: the book file the import and export dialogs start with; every
    // name chosen in them replaces it.
    FrmCommuBook(CommuBook& book, const Texts& texts, Prompter& prompter, FileChooser& files,
                 std::string& fileName, QWidget* parent = nullptr);
    ~FrmCommuBook() override;

    const CommuBook& WorkBook() const { return work_; }
    QTableView* Grid() const { return grid_; }
    // The box of the cell being edited; nullptr when no cell is edited.
    QLineEdit* Editor() const;

    // Live book to the working copy; working copy to the live book; working
    // copy to the grid.
    void GetBookData();
    void SetBookData();
    void ShowBookData();
    // The current book file into the working copy (shown); false, with "file
    // error." shown and the copy unchanged, when it is no readable book file.
    bool FreLoadBookFile();
    // The pending edit committed, the working copy into the current book file;
    // false, with "file error." shown, when it cannot be written.
    bool FreSaveBookFile();

    void CommandInput_Click();
    void CommandOutput_Click();
    void accept() override;

private:
    void CommitEdit();
    void StopEditing();
    // Enter: the next cell that takes input (the number after the position,
    // the name after the number, the next row's number after the name).
    void MoveOn();
    std::string BookFileFilter() const;

    CommuBook& book_;
    CommuBook work_;
    const Texts& texts_;
    Prompter& prompter_;
    FileChooser& files_;
    std::string& fileName_;
    BookModel* model_ = nullptr;
    BookCellEditor* editors_ = nullptr;
    QTableView* grid_ = nullptr;
};

}  // namespace zephil
