// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key filters of the text boxes: each box accepts only its own alphabet as the
// user types. Every filter also ignores Ctrl+C, Ctrl+X and Ctrl+V (and the other
// clipboard keys), refuses characters above 127 and keeps the clipboard out by
// the other roads too (context menu, middle-click paste, drops, input methods).
//
// Usage: InstallKeyFilter(box, NameAlphabet()); InstallEnterMovesOn(dialog);
#include <QObject>
#include <QString>
#include <functional>

class QAbstractItemView;
class QLineEdit;
class QWidget;

namespace zephil {

struct KeyAlphabet {
    // Characters a box accepts (after upper-casing); empty: every printable
    // ASCII character.
    QString allowed;
    // Small letters typed become capitals before the check.
    bool upperCase = false;
    // Every accepted character moves the focus on to the next field.
    bool advance = false;
    // The box's maximum length; 0 leaves it as it is.
    int maxLength = 0;
};

// The alphabets the dialogs share.
KeyAlphabet DigitsAndPointAlphabet(int maxLength = 0);  // 0-9 and "."
KeyAlphabet DigitsAlphabet(int maxLength = 0);          // 0-9
KeyAlphabet HexAlphabet(int maxLength = 0);             // 0-9 A-F, a-f taken as capitals
KeyAlphabet DtmfAlphabet(int maxLength = 0);            // 0-9 A-D * #, a-d taken as capitals
KeyAlphabet AsciiAlphabet(int maxLength = 0);           // any printable character up to 127
// One channel-name character per box: 0-9 A-Z "-", a-z taken as capitals, and
// the focus moves on after each one.
KeyAlphabet NameAlphabet(int maxLength = 1, bool advance = true);

class KeyFilter : public QObject {
    Q_OBJECT
public:
    explicit KeyFilter(KeyAlphabet alphabet, QObject* parent = nullptr);

    const KeyAlphabet& alphabet() const { return alphabet_; }
    // The character the box would take for c (upper-cased), or a null QChar
    // when c is refused.
    QChar accepted(QChar c) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyAlphabet alphabet_;
};

// Puts a filter of the alphabet on the box (owned by the box), applies its
// maximum length and removes the box's context menu, drops and input methods.
KeyFilter* InstallKeyFilter(QLineEdit* box, const KeyAlphabet& alphabet);

// No context menu opens on the widget.
void SuppressTextMenu(QWidget* widget);

// Moves the focus to the next field after from, as Tab would.
void FocusNextField(QWidget* from);

// Enter in a field moves to the next field instead of pressing the dialog's
// default button. Installed on every text box, list and check box below root
// (buttons keep their own Enter).
void InstallEnterMovesOn(QWidget* root);

// Enter on a grid stays in the grid: moveOn takes the cursor on as the
// dialog's Enter rules say, also from a cell that opens no editor, and the
// dialog's default button is never pressed. An editor that handles Enter
// itself is not affected.
void KeepEnterInGrid(QAbstractItemView* grid, std::function<void()> moveOn);

}  // namespace zephil
