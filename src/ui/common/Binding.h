// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Editors as tables: each row ties a control, created under its design name
// ("Combo1_5", "Text1_0", "Check2"), to a field of the record the dialog edits,
// with the list's entries, the rule that turns the field's value into an entry
// and back, and the key filter of a text box. The table shows the record,
// stores a list or check box into it as soon as the user picks or clicks, and
// stores everything on Store() (the dialog's OK). What is special about a
// dialog (dependencies between controls) stays in small functions given to
// OnChange.
//
// A list stores on the user's choice, also a choice of the entry already
// shown (a value outside the list shows an entry the user may want to keep);
// a list or check box the user never touched stores nothing. A name or
// control that matches no row is a programming error (see SetMissingRowHandler).
//
//   Binding b(this);
//   b.AddList("Combo1_7", Field(work_, &OptionRecord::Backlight), {"1", "2", "3"}, ValueRule::Number);
//   b.AddText("Text2", {getPassword, setPassword}, DigitsAlphabet(6));
//   b.OnChange("Combo1_0", [this] { ApplyDependencies(); });
//   b.Show();            // in the constructor
//   b.Store();           // in accept()
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "ui/common/KeyFilters.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zephil {

class Texts;

// An integer field of a record.
struct IntField {
    std::function<int()> get;
    std::function<void(int)> set;
};

// A text field as the window shows it. Without set the box is shown from the
// record but stores nothing (a dependency derives the fields from it).
struct TextField {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

// A member of a record (any integer type).
template <class R, class T>
IntField Field(R& record, T R::*member) {
    return {[&record, member] { return static_cast<int>(record.*member); },
            [&record, member](int v) { record.*member = static_cast<T>(v); }};
}

// An element of an array member.
template <class R, class A>
IntField Field(R& record, A R::*member, std::size_t index) {
    using T = typename A::value_type;
    return {[&record, member, index] { return static_cast<int>((record.*member)[index]); },
            [&record, member, index](int v) { (record.*member)[index] = static_cast<T>(v); }};
}

// How a list's entry stands for the field's value.
enum class ValueRule {
    Index,           // the position of the entry, 0 first
    Number,          // the number the entry's text reads
    NumberMinusOne,  // that number less one (channel numbers kept as number - 1)
    Named,           // the entry whose text the row's naming function gives
};

// What a list that was not changed after showing does with its field, which
// matters for a value no entry stands for (entry 0 or the row's fallback is
// shown) and for an entry a dependency chose while the record was shown.
enum class OutsideRule {
    // The field keeps its value until the list is changed.
    KeepValue,
    // Store() writes the entry shown (0 when the list has no entry).
    StoreShown,
};

// What a text box does when it gets the focus.
enum class OnFocus {
    SelectAll,   // its whole text is selected, also when it is clicked into
    KeepCursor,  // as Qt does it (Tab selects, a click places the cursor)
};

// Value <-> text for ValueRule::Named.
struct Naming {
    std::function<QString(int)> name;
    std::function<int(const QString&)> code;
    // Entry shown when no entry has the name.
    int fallbackEntry = 0;
};

// Entry sources.
QStringList TextsByNumber(const Texts& texts, std::initializer_list<int> numbers);
// first .. last as decimal text, each followed by suffix.
QStringList NumberRange(int first, int last, const QString& suffix = {});
QStringList ToQStringList(const std::vector<std::string>& items);

class Binding : public QObject {
    Q_OBJECT
public:
    // Controls are created as children of form.
    explicit Binding(QWidget* form);
    ~Binding() override;

    QComboBox* AddList(const QString& name, IntField field, const QStringList& entries,
                       ValueRule rule = ValueRule::Index, OutsideRule outside = OutsideRule::KeepValue);
    QComboBox* AddNamedList(const QString& name, IntField field, const QStringList& entries, Naming naming,
                            OutsideRule outside = OutsideRule::StoreShown);
    // Ticked is 1, not ticked 0; any value other than 0 shows ticked.
    QCheckBox* AddCheck(const QString& name, IntField field);
    // The box stores on Store() only; its filter refuses what the alphabet
    // does not hold.
    QLineEdit* AddText(const QString& name, TextField field, const KeyAlphabet& alphabet,
                       OnFocus focus = OnFocus::SelectAll);
    // A box without a key filter (any text, double-byte characters included),
    // at most maxLength characters; it selects its text on focus.
    QLineEdit* AddFreeText(const QString& name, TextField field, int maxLength,
                           OnFocus focus = OnFocus::SelectAll);
    // The list or check box writes its field on Store() only, not as it
    // changes: for a field that the dialog still reads from the record as it
    // was loaded while dependencies change the control.
    void StoreOnlyOnStore(const QString& name);
    void StoreOnlyOnStore(QWidget* control);

    // Runs after a change of the control was stored (also a change made by
    // another dependency), never while the table shows the record.
    void OnChange(const QString& name, std::function<void()> fn);
    void OnChange(QWidget* control, std::function<void()> fn);
    // Runs when the control gets the focus / loses it to another control of
    // the window (not when the window as a whole loses it).
    void OnEnter(const QString& name, std::function<void()> fn);
    void OnEnter(QWidget* control, std::function<void()> fn);
    void OnLeave(const QString& name, std::function<void()> fn);
    void OnLeave(QWidget* control, std::function<void()> fn);

    // Every control from the record; afterShow (dependencies applied to the
    // shown values) runs before the table counts changes again.
    void Show(const std::function<void()>& afterShow = {});
    // One control from the record again, e.g. a list whose entries a
    // dependency has rebuilt.
    void ShowAgain(const QString& name);
    // Every control into the record (lists of OutsideRule::KeepValue not
    // changed since they were shown are left alone).
    void Store();
    // True while Show() fills the controls.
    bool Loading() const { return loading_; }

    QComboBox* List(const QString& name) const;
    QCheckBox* Check(const QString& name) const;
    QLineEdit* Text(const QString& name) const;
    // Whether a list shows entry 0 for a value no entry stands for.
    bool ShowsOutside(const QString& name) const;

    // What a name or control that matches no row of the table (or a row of
    // another kind) does: a mistake in the dialog's code, not in its data.
    // The default asserts in a debug build and logs a critical message in a
    // release build; a test puts its own to see the failure. Answers the
    // handler that was in place.
    using MissingRowHandler = std::function<void(const QString& what)>;
    static MissingRowHandler SetMissingRowHandler(MissingRowHandler handler);
    // Runs that handler: for look-ups by name outside the table as well.
    static void Missing(const QString& what);

private:
    struct Row;
    Row& AddRow(QWidget* control);
    // The row of the name or control; nullptr (after the missing-row
    // handler ran) when there is none.
    Row* Find(const QString& name, const char* caller) const;
    Row* Find(const QWidget* control, const char* caller) const;
    // The control of the row when the row is of kind (a Kind of Binding.cpp).
    QWidget* ControlOfKind(const QString& name, int kind, const char* caller) const;
    void ShowRow(Row& row);
    void StoreRow(Row& row);
    void Changed(Row& row);

    QWidget* form_;
    std::vector<std::unique_ptr<Row>> rows_;
    bool loading_ = false;
};

// The child control of form named name, for a control a dialog keeps outside
// its table: a name that matches no control of that type is reported as a
// name that matches no row is, never read as "no such box".
template <class W>
W* NamedControl(const QWidget& form, const QString& name) {
    W* control = form.findChild<W*>(name);
    if (!control)
        Binding::Missing(QStringLiteral("no %1 named \"%2\" in %3")
                             .arg(QLatin1String(W::staticMetaObject.className()), name, form.objectName()));
    return control;
}

}  // namespace zephil
