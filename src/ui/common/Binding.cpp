// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>
#include <QtGlobal>

#include "base/Texts.h"
#include "ui/common/Language.h"

namespace zephil {

namespace {

// Selects how ShowRow and StoreRow treat a row and which of List, Check and Text accepts it.
enum class Kind { List, Check, Text };

// A box that gets the focus selects its whole text (also when clicked into).
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    // Queued so that selectAll runs after the focus event, and any click that brought it, have
    // been handled. Run at once, the click's cursor placement would undo the selection.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        // Returns false so the line edit still receives the event.
        return false;
    }
};

// Runs a function when the watched control gets or loses the focus.
class FocusHook : public QObject {
public:
    FocusHook(QObject* parent, QEvent::Type type, std::function<void()> fn)
        : QObject(parent), type_(type), fn_(std::move(fn)) {}

protected:
    // Focus changes caused by switching windows are ignored, so leaving and returning to the
    // window runs no enter or leave hook.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_ &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            fn_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> fn_;
};

// One handler for the whole program. It is empty until SetMissingRowHandler sets one, and while
// empty Missing logs and asserts.
Binding::MissingRowHandler& MissingHandler() {
    static Binding::MissingRowHandler handler;
    return handler;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::List:
            return "list";
        case Kind::Check:
            return "check box";
        case Kind::Text:
            return "text box";
    }
    return "control";
}

}  // namespace

// Rows are held by unique_ptr, so the references to a row captured by signal lambdas stay valid as
// rows_ grows.
struct Binding::Row {
    Kind kind;
    QWidget* control;
    IntField field;
    TextField text;
    ValueRule rule = ValueRule::Index;
    OutsideRule outside = OutsideRule::KeepValue;
    Naming naming;
    // The list shows entry 0 (or the fallback) for a value no entry stands for.
    bool showsOutside = false;
    // The user (or a dependency) changed the control after the record was
    // shown; a list or check box stores nothing until then.
    bool changed = false;
    // The field is written on Store() only.
    bool storeOnlyOnStore = false;
    // Dependencies of the row, run in the order they were added.
    std::vector<std::function<void()>> onChange;
};

QStringList TextsByNumber(const Texts& texts, std::initializer_list<int> numbers) {
    QStringList out;
    for (int n : numbers) out << LangQText(texts, n);
    return out;
}

// Both ends are included, and first greater than last gives an empty list. For example, (1, 3, "
// s") gives "1 s", "2 s", "3 s".
QStringList NumberRange(int first, int last, const QString& suffix) {
    QStringList out;
    for (int n = first; n <= last; ++n) out << QString::number(n) + suffix;
    return out;
}

QStringList ToQStringList(const std::vector<std::string>& items) {
    QStringList out;
    for (const auto& s : items) out << QString::fromStdString(s);
    return out;
}

Binding::Binding(QWidget* form) : QObject(form), form_(form) {}

Binding::~Binding() = default;

Binding::Row& Binding::AddRow(QWidget* control) {
    rows_.push_back(std::make_unique<Row>());
    Row& row = *rows_.back();
    row.control = control;
    return row;
}

QComboBox* Binding::AddList(const QString& name, IntField field, const QStringList& entries, ValueRule rule,
                            OutsideRule outside) {
    auto* combo = new QComboBox(form_);
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->setMaxVisibleItems(16);
    combo->addItems(entries);
    Row& row = AddRow(combo);
    row.kind = Kind::List;
    row.field = std::move(field);
    row.rule = rule;
    row.outside = outside;
    // Signals caused by Show are ignored through loading_. A user's change marks the row and
    // stores it at once, unless the row is marked StoreOnlyOnStore, then runs its dependencies.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, &row] {
        if (loading_) return;
        row.changed = true;
        if (!row.storeOnlyOnStore) StoreRow(row);
        Changed(row);
    });
    // The user's choice of the entry already shown changes no index, yet it
    // is a choice: a value outside the list becomes the entry's value.
    connect(combo, &QComboBox::activated, this, [this, &row] {
        // If currentIndexChanged has already marked the row, this returns, so picking a new entry
        // stores once and notifies once.
        if (loading_ || row.changed) return;
        row.changed = true;
        if (!row.storeOnlyOnStore) StoreRow(row);
        Changed(row);
    });
    return combo;
}

QComboBox* Binding::AddNamedList(const QString& name, IntField field, const QStringList& entries,
                                 Naming naming, OutsideRule outside) {
    // rows_.back() is the row AddList has just added.
    QComboBox* combo = AddList(name, std::move(field), entries, ValueRule::Named, outside);
    rows_.back()->naming = std::move(naming);
    return combo;
}

QCheckBox* Binding::AddCheck(const QString& name, IntField field) {
    auto* check = new QCheckBox(form_);
    check->setObjectName(name);
    Row& row = AddRow(check);
    row.kind = Kind::Check;
    row.field = std::move(field);
    connect(check, &QCheckBox::toggled, this, [this, &row] {
        if (loading_) return;
        row.changed = true;
        if (!row.storeOnlyOnStore) StoreRow(row);
        Changed(row);
    });
    return check;
}

QLineEdit* Binding::AddText(const QString& name, TextField field, const KeyAlphabet& alphabet,
                            OnFocus focus) {
    // AddFreeText with no length limit, plus the key filter for the alphabet.
    QLineEdit* box = AddFreeText(name, std::move(field), 0, focus);
    InstallKeyFilter(box, alphabet);
    return box;
}

QLineEdit* Binding::AddFreeText(const QString& name, TextField field, int maxLength, OnFocus focus) {
    auto* box = new QLineEdit(form_);
    box->setObjectName(name);
    if (maxLength > 0) box->setMaxLength(maxLength);
    if (focus == OnFocus::SelectAll) box->installEventFilter(new SelectOnFocus(box));
    Row& row = AddRow(box);
    row.kind = Kind::Text;
    row.text = std::move(field);
    // Text rows get no signal connection: their text reaches the field only in Store(), and
    // OnChange functions of a text row are never run.
    return box;
}

// An unknown name is reported through Missing and nothing is marked.
void Binding::StoreOnlyOnStore(const QString& name) {
    if (Row* row = Find(name, "StoreOnlyOnStore")) row->storeOnlyOnStore = true;
}

void Binding::StoreOnlyOnStore(QWidget* control) {
    if (Row* row = Find(control, "StoreOnlyOnStore")) row->storeOnlyOnStore = true;
}

void Binding::OnChange(const QString& name, std::function<void()> fn) {
    if (Row* row = Find(name, "OnChange")) row->onChange.push_back(std::move(fn));
}

void Binding::OnChange(QWidget* control, std::function<void()> fn) {
    if (Row* row = Find(control, "OnChange")) row->onChange.push_back(std::move(fn));
}

void Binding::OnEnter(const QString& name, std::function<void()> fn) {
    // The hook is a child of the control and dies with it; each call adds one more filter, so
    // hooks add up rather than replace each other.
    if (Row* row = Find(name, "OnEnter"))
        row->control->installEventFilter(new FocusHook(row->control, QEvent::FocusIn, std::move(fn)));
}

void Binding::OnEnter(QWidget* control, std::function<void()> fn) {
    if (Row* row = Find(control, "OnEnter"))
        row->control->installEventFilter(new FocusHook(row->control, QEvent::FocusIn, std::move(fn)));
}

void Binding::OnLeave(const QString& name, std::function<void()> fn) {
    if (Row* row = Find(name, "OnLeave"))
        row->control->installEventFilter(new FocusHook(row->control, QEvent::FocusOut, std::move(fn)));
}

void Binding::OnLeave(QWidget* control, std::function<void()> fn) {
    if (Row* row = Find(control, "OnLeave"))
        row->control->installEventFilter(new FocusHook(row->control, QEvent::FocusOut, std::move(fn)));
}

void Binding::Show(const std::function<void()>& afterShow) {
    // loading_ stays set through afterShow too, so controls changed there neither store, nor count
    // as changed, nor run dependencies.
    loading_ = true;
    for (auto& row : rows_) ShowRow(*row);
    if (afterShow) afterShow();
    loading_ = false;
}

void Binding::ShowAgain(const QString& name) {
    Row* row = Find(name, "ShowAgain");
    if (!row) return;
    // Restores the previous flag, so calling this inside Show's afterShow does not end loading
    // early.
    const bool wasLoading = loading_;
    loading_ = true;
    ShowRow(*row);
    loading_ = wasLoading;
}

void Binding::Store() {
    for (auto& row : rows_) StoreRow(*row);
}

void Binding::ShowRow(Row& row) {
    switch (row.kind) {
        case Kind::Check:
            // Any nonzero value ticks the box.
            static_cast<QCheckBox*>(row.control)->setChecked(row.field.get() != 0);
            row.changed = false;
            return;
        case Kind::Text:
            static_cast<QLineEdit*>(row.control)->setText(row.text.get());
            return;
        case Kind::List:
            break;
    }
    auto* combo = static_cast<QComboBox*>(row.control);
    const int value = row.field.get();
    int at = -1;
    int fallback = 0;
    // Examples: with Index, value 7 in a five-entry list gives -1. With Number, value 5 finds the
    // entry "5". With NumberMinusOne, value 0 finds "1".
    switch (row.rule) {
        case ValueRule::Index:
            at = value >= 0 && value < combo->count() ? value : -1;
            break;
        case ValueRule::Number:
            at = combo->findText(QString::number(value));
            break;
        case ValueRule::NumberMinusOne:
            at = combo->findText(QString::number(value + 1));
            break;
        case ValueRule::Named:
            at = combo->findText(row.naming.name(value));
            fallback = row.naming.fallbackEntry;
            break;
    }
    // No entry matched. The list then shows entry 0, or the naming's fallbackEntry for Named,
    // while the field keeps its value until the row is changed or a rule stores what is shown.
    row.showsOutside = at < 0;
    row.changed = false;
    // An empty list is left untouched.
    if (combo->count() > 0) combo->setCurrentIndex(at >= 0 ? at : fallback);
}

void Binding::StoreRow(Row& row) {
    switch (row.kind) {
        case Kind::Check:
            // An untouched box keeps the value it showed as ticked (2, 255 ...).
            if (row.changed) row.field.set(static_cast<QCheckBox*>(row.control)->isChecked() ? 1 : 0);
            return;
        case Kind::Text:
            // A text field without a setter is never written.
            if (row.text.set) row.text.set(static_cast<QLineEdit*>(row.control)->text());
            return;
        case Kind::List:
            break;
    }
    // An untouched list under KeepValue writes nothing, so a value outside its entries survives
    // Store(); under the other rules the shown entry is stored.
    if (!row.changed && row.outside == OutsideRule::KeepValue) return;
    auto* combo = static_cast<QComboBox*>(row.control);
    if (combo->currentIndex() < 0) {
        // With no current entry, only StoreShown writes, and it writes 0.
        if (row.outside == OutsideRule::StoreShown) row.field.set(0);
        return;
    }
    const QString text = combo->currentText();
    switch (row.rule) {
        case ValueRule::Index:
            row.field.set(combo->currentIndex());
            break;
        case ValueRule::Number:
            row.field.set(text.trimmed().toInt());
            break;
        case ValueRule::NumberMinusOne:
            // The inverse of ShowRow: the entry "1" stores 0.
            row.field.set(text.trimmed().toInt() - 1);
            break;
        case ValueRule::Named:
            row.field.set(row.naming.code(text));
            break;
    }
}

void Binding::Changed(Row& row) {
    // A copy: a dependency may add nothing here, but may change other rows.
    const auto fns = row.onChange;
    for (const auto& fn : fns) fn();
}

Binding::MissingRowHandler Binding::SetMissingRowHandler(MissingRowHandler handler) {
    // The old handler is returned so a caller, such as a test, can put it back.
    MissingRowHandler previous = std::move(MissingHandler());
    MissingHandler() = std::move(handler);
    return previous;
}

void Binding::Missing(const QString& what) {
    if (const MissingRowHandler& handler = MissingHandler()) {
        handler(what);
        return;
    }
    // Q_ASSERT_X stops only debug builds; release builds just log.
    qCritical("Binding: %s", qPrintable(what));
    Q_ASSERT_X(false, "Binding", qPrintable(what));
}

Binding::Row* Binding::Find(const QString& name, const char* caller) const {
    // The first row with the name wins, so a second control of the same name is never found by
    // name.
    for (const auto& row : rows_)
        if (row->control->objectName() == name) return row.get();
    Missing(QStringLiteral("%1: no control named \"%2\" in %3")
                .arg(QLatin1String(caller), name, form_->objectName()));
    return nullptr;
}

Binding::Row* Binding::Find(const QWidget* control, const char* caller) const {
    // A null control never matches and is reported as "(null)".
    for (const auto& row : rows_)
        if (control && row->control == control) return row.get();
    Missing(QStringLiteral("%1: control \"%2\" is not in the table of %3")
                .arg(QLatin1String(caller), control ? control->objectName() : QStringLiteral("(null)"),
                     form_->objectName()));
    return nullptr;
}

QWidget* Binding::ControlOfKind(const QString& name, int kind, const char* caller) const {
    const Row* row = Find(name, caller);
    if (!row) return nullptr;
    // A row of another kind is reported with its kind's name and gives nullptr, so List, Check and
    // Text cast only controls of their own kind.
    if (static_cast<int>(row->kind) == kind) return row->control;
    Missing(QStringLiteral("%1: \"%2\" in %3 is a %4")
                .arg(QLatin1String(caller), name, form_->objectName(), QLatin1String(KindName(row->kind))));
    return nullptr;
}

QComboBox* Binding::List(const QString& name) const {
    return static_cast<QComboBox*>(ControlOfKind(name, static_cast<int>(Kind::List), "List"));
}

QCheckBox* Binding::Check(const QString& name) const {
    return static_cast<QCheckBox*>(ControlOfKind(name, static_cast<int>(Kind::Check), "Check"));
}

QLineEdit* Binding::Text(const QString& name) const {
    return static_cast<QLineEdit*>(ControlOfKind(name, static_cast<int>(Kind::Text), "Text"));
}

bool Binding::ShowsOutside(const QString& name) const {
    const Row* row = Find(name, "ShowsOutside");
    // False also for an unknown name, after it has been reported.
    return row && row->showsOutside;
}

}  // namespace zephil
