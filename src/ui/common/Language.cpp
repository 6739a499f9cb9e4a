// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Language.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <cmath>
#include <optional>

#include "base/Number.h"

namespace zephil {

namespace {

// Dynamic property names. Their values are kept as text and read back through AsNumber, so both
// "12" and an integer 12 work.
const char kTag[] = "tag";
const char kTipTag[] = "tipTag";

// A text read as a number; nothing when it is not one.
std::optional<int> AsNumber(const QString& text) {
    // Values beyond the int range are refused before rounding, so the cast cannot overflow. Halves
    // round away from zero: 12.5 gives 13 and -2.5 gives -3.
    const auto v = ParseNumber(text.toStdString());
    if (!v || std::fabs(*v) > 2147483647.0) return std::nullopt;
    return static_cast<int>(RoundHalfAway(*v));
}

// A missing property gives nothing; any other value goes through its text form.
std::optional<int> PropertyNumber(const QObject* o, const char* name) {
    const QVariant v = o->property(name);
    if (!v.isValid()) return std::nullopt;
    return AsNumber(v.toString());
}

// The tool tip number of a control: its "tipTag", or a numeric tool tip that
// is moved into "tipTag" so the next language change finds it again.
std::optional<int> TipNumber(QObject* o, const QString& toolTip) {
    // The stored number is checked first. Once a tool tip "305" has been replaced by text 305, its
    // words are no longer numeric, but "tipTag" still gives 305 on the next pass.
    if (auto n = PropertyNumber(o, kTipTag)) return n;
    auto n = AsNumber(toolTip);
    if (n) o->setProperty(kTipTag, QString::number(*n));
    return n;
}

// Separators are skipped. An entry without "tag" but with a numeric caption keeps that trimmed
// number in "tag" before its caption is replaced, so later language changes still find it.
void ApplyToMenuEntry(QAction* action, const Texts& texts) {
    if (action->isSeparator()) return;
    if (auto n = PropertyNumber(action, kTag)) {
        action->setText(LangQText(texts, *n));
    } else if (auto m = AsNumber(action->text())) {
        action->setProperty(kTag, action->text().trimmed());
        action->setText(LangQText(texts, *m));
    }
}

// The tab's text comes only from the page's "tag". The tab's tool-tip number is stored on the page
// widget, since a tab has no object of its own.
void ApplyToTabs(QTabWidget* tabs, const Texts& texts) {
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        if (auto n = PropertyNumber(page, kTag)) tabs->setTabText(i, LangQText(texts, *n));
        if (auto m = TipNumber(page, tabs->tabToolTip(i))) tabs->setTabToolTip(i, LangQText(texts, *m));
    }
}

// Only the tool tips of tool bar actions are set here, and only from "tipTag"; their texts are
// left as they are.
void ApplyToToolBar(QToolBar* bar, const Texts& texts) {
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) continue;
        if (auto m = PropertyNumber(a, kTipTag)) a->setToolTip(LangQText(texts, *m));
    }
}

// Only buttons, group boxes and dock widgets take a caption; any other widget ignores the text.
void SetCaption(QWidget* w, const QString& text) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(text);
    } else if (auto* d = qobject_cast<QDockWidget*>(w)) {
        d->setWindowTitle(text);
    }
}

// Each early return keeps a control from also going through the general tag and tool-tip step.
// Labels get only their text, never a tool tip. In the general step a number of 0 or below leaves
// the caption or tool tip untouched.
void ApplyToControl(QObject* o, const Texts& texts) {
    if (auto* action = qobject_cast<QAction*>(o)) {
        ApplyToMenuEntry(action, texts);
        return;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (auto n = PropertyNumber(label, kTag)) label->setText(LangQText(texts, *n));
        return;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        ApplyToTabs(tabs, texts);
        return;
    }
    if (auto* bar = qobject_cast<QToolBar*>(w)) {
        ApplyToToolBar(bar, texts);
        return;
    }
    // Menus take their texts from their actions; tool bar buttons from theirs.
    if (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w) || qobject_cast<QTabBar*>(w)) return;
    if (auto* tb = qobject_cast<QToolButton*>(w); tb && tb->defaultAction()) return;

    if (auto n = PropertyNumber(w, kTag); n && *n > 0) SetCaption(w, LangQText(texts, *n));
    if (auto m = TipNumber(w, w->toolTip()); m && *m > 0) w->setToolTip(LangQText(texts, *m));
}

// Pre-order over the form's own objects; other windows (dialogs owned by the
// form) have their own texts and are left alone. Menus are windows of the form.
template <typename Fn>
void ForEachControl(QObject* parent, QWidget* form, Fn fn) {
    // A child window that is not a menu is skipped together with its whole subtree. Every other
    // object is visited before its own children.
    for (QObject* child : parent->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow() && !qobject_cast<QMenu*>(w)) continue;
        fn(child);
        ForEachControl(child, form, fn);
    }
}

// A null form gives a null button, so the caption setters then do nothing.
QAbstractButton* FindButton(QWidget* form, const char* name) {
    return form ? form->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
}

}  // namespace

QString LangQText(const Texts& texts, int number) {
    return QString::fromStdString(texts.LangText(number));
}

// An empty text counts as missing, so fallback is also used when the language file holds an empty
// entry.
QString LangQText(const Texts& texts, int number, const char* fallback) {
    const QString text = LangQText(texts, number);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

QString OptionQText(const Texts& texts, int number) {
    return QString::fromStdString(texts.OptionText(number));
}

// The title comes from the form's own "tag". The font family is text 20 when that text is not
// empty, and the point size is text 21 when it is a positive number. Otherwise the form's current
// family and size stay.
void ApplyFormLanguage(QWidget* form, const Texts& texts) {
    if (!form) return;
    if (auto n = PropertyNumber(form, kTag)) form->setWindowTitle(LangQText(texts, *n));

    QFont font = form->font();
    const QString name = LangQText(texts, 20);
    if (!name.isEmpty()) font.setFamily(name);
    if (auto size = AsNumber(LangQText(texts, 21)); size && *size > 0) font.setPointSize(*size);
    form->setFont(font);

    // Each visited widget is given the font explicitly before its texts are set.
    ForEachControl(form, form, [&](QObject* o) {
        if (auto* w = qobject_cast<QWidget*>(o)) w->setFont(font);
        ApplyToControl(o, texts);
    });
}

void SetOKCancelCaptions(QWidget* form, const Texts& texts) {
    if (auto* ok = FindButton(form, "CommandOK")) ok->setText(LangQText(texts, 101));
    if (auto* cancel = FindButton(form, "CommandCancel")) cancel->setText(LangQText(texts, 102));
}

// The close caption comes first, through SetCloseCaption, then the help caption; a button that is
// missing is skipped.
void SetCloseHelpCaptions(QWidget* form, const Texts& texts) {
    SetCloseCaption(form, texts);
    if (auto* help = FindButton(form, "CommandHelp"))
        help->setText(QString::fromStdString(texts.BiText(BiTextId::HelpCaption)));
}

void SetCloseCaption(QWidget* form, const Texts& texts) {
    if (auto* close = FindButton(form, "CommandClose"))
        close->setText(QString::fromStdString(texts.BiText(BiTextId::CloseCaption)));
}

}  // namespace zephil
