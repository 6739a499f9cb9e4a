// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/KeyFilters.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace zephil {

namespace {

// Codes from 127 (Delete) upward are refused as characters; 127 alone passes as an editing key.
constexpr char16_t kLastAscii = 127;

QString DigitChars() {
    return QStringLiteral("0123456789");
}

// An empty allowed string admits any printable ASCII character (see KeyFilter::accepted).
KeyAlphabet Make(QString allowed, bool upperCase, int maxLength, bool advance = false) {
    KeyAlphabet a;
    a.allowed = std::move(allowed);
    a.upperCase = upperCase;
    a.advance = advance;
    a.maxLength = maxLength;
    return a;
}

// Besides the platform's sequences, Ctrl with C, X or V is caught by its letter as well.
bool IsClipboardKey(const QKeyEvent* key) {
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
        key->matches(QKeySequence::Paste))
        return true;
    if (!(key->modifiers() & Qt::ControlModifier)) return false;
    return key->key() == Qt::Key_C || key->key() == Qt::Key_X || key->key() == Qt::Key_V;
}

class EnterMovesOn : public QObject {
public:
    using QObject::QObject;

protected:
    // Return or Enter moves the focus on as Tab does; the press is consumed, so it never reaches
    // the dialog and does not press its default button.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        // An open drop-down list takes Enter as its choice.
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view()->isVisible()) return false;
        FocusNextField(widget);
        return true;
    }
};

class GridEnter : public QObject {
public:
    GridEnter(QObject* parent, std::function<void()> moveOn) : QObject(parent), moveOn_(std::move(moveOn)) {}

protected:
    // Enter in the grid runs moveOn; the press is consumed, so neither the grid nor the dialog
    // acts on it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        moveOn_();
        return true;
    }

private:
    std::function<void()> moveOn_;
};

}  // namespace

KeyAlphabet DigitsAndPointAlphabet(int maxLength) {
    return Make(DigitChars() + ".", false, maxLength);
}
KeyAlphabet DigitsAlphabet(int maxLength) {
    return Make(DigitChars(), false, maxLength);
}
KeyAlphabet HexAlphabet(int maxLength) {
    return Make(DigitChars() + "ABCDEF", true, maxLength);
}
KeyAlphabet DtmfAlphabet(int maxLength) {
    return Make(DigitChars() + "ABCD*#", true, maxLength);
}
KeyAlphabet AsciiAlphabet(int maxLength) {
    return Make(QString(), false, maxLength);
}
KeyAlphabet NameAlphabet(int maxLength, bool advance) {
    return Make(DigitChars() + "ABCDEFGHIJKLMNOPQRSTUVWXYZ-", true, maxLength, advance);
}

KeyFilter::KeyFilter(KeyAlphabet alphabet, QObject* parent)
    : QObject(parent), alphabet_(std::move(alphabet)) {}

QChar KeyFilter::accepted(QChar c) const {
    // A null QChar means refused. Lower case turns upper before the allowed check, so 'a' passes
    // HexAlphabet as 'A' while 'g' turns to 'G' and is refused.
    if (c.unicode() < 32 || c.unicode() >= kLastAscii) return QChar();
    if (alphabet_.upperCase && c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    if (!alphabet_.allowed.isEmpty() && !alphabet_.allowed.contains(c)) return QChar();
    return c;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // The middle button pastes the selection clipboard on X11.
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        case QEvent::ShortcutOverride: {
            // Keep the clipboard keys in the box, where they are then dropped, so
            // that no window shortcut acts on them either.
            auto* key = static_cast<QKeyEvent*>(event);
            // Accepting the override sends the key to the box as a KeyPress, where the KeyPress
            // case drops it.
            if (IsClipboardKey(key)) {
                key->accept();
                return true;
            }
            return false;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (IsClipboardKey(key)) return true;
            const QString text = key->text();
            if (text.isEmpty()) return false;  // navigation and editing keys
            // A control character passes (Ctrl+A gives code 1 and selects all); printable text
            // typed with Ctrl, Alt or Meta is swallowed.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
                // Other control keys (select all, undo) keep their meaning; a
                // character typed with them is not one of the alphabet.
                return text.front().unicode() >= 32;
            }
            // A single control character or Delete goes to QLineEdit's own handling.
            if (text.size() == 1 && (text.front().unicode() < 32 || text.front().unicode() == kLastAscii))
                return false;  // Backspace, Enter, Tab, Escape, Delete
            // A read-only box gets the key for its own handling, which inserts nothing.
            if (box->isReadOnly()) return false;
            QString take;
            for (QChar c : text) {
                const QChar a = accepted(c);
                // One refused character drops the whole text, e.g. "1x" into a digits box inserts
                // nothing.
                if (a.isNull()) return true;  // refused as a whole
                take += a;
            }
            // A one-character box takes the new character in place of the old one.
            if (box->maxLength() <= 1 && !box->hasSelectedText()) box->selectAll();
            box->insert(take);
            // With advance, each accepted key moves the focus on, so one-character boxes fill in a
            // row.
            if (alphabet_.advance) FocusNextField(box);
            return true;
        }
        default:
            return false;
    }
}

KeyFilter* InstallKeyFilter(QLineEdit* box, const KeyAlphabet& alphabet) {
    // The filter is a child of the box and is deleted with it.
    auto* filter = new KeyFilter(alphabet, box);
    box->installEventFilter(filter);
    // A maxLength of 0 or less keeps the box's own limit.
    if (alphabet.maxLength > 0) box->setMaxLength(alphabet.maxLength);
    // The context menu's Paste, dropped text and composed input would all enter text without a
    // KeyPress this filter checks.
    SuppressTextMenu(box);
    box->setAcceptDrops(false);
    box->setDragEnabled(false);
    // Composed text (Chinese input and the like) would bypass the key check.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    return filter;
}

void SuppressTextMenu(QWidget* widget) {
    widget->setContextMenuPolicy(Qt::NoContextMenu);
}

void FocusNextField(QWidget* from) {
    // The synthetic Tab carries no text, so a KeyFilter on the widget passes it at its empty-text
    // test and the widget's own Tab handling moves the focus.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &tab);
}

// One shared filter, a child of root, goes only on the widgets existing now; push buttons are
// skipped before the QAbstractButton test so Enter still presses them, while check boxes and radio
// buttons get the filter.
void InstallEnterMovesOn(QWidget* root) {
    auto* filter = new EnterMovesOn(root);
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (qobject_cast<QPushButton*>(w)) continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
            w->installEventFilter(filter);
    }
}

void KeepEnterInGrid(QAbstractItemView* grid, std::function<void()> moveOn) {
    // The filter is a child of the grid and is deleted with it.
    grid->installEventFilter(new GridEnter(grid, std::move(moveOn)));
}

}  // namespace zephil
