// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <vector>

namespace zephil {

namespace {

const char kNamedProperty[] = "zephilControlsNamed";

// Controls inside a layout item, in layout order.
void ControlsIn(QLayoutItem* item, std::vector<QWidget*>& out) {
    if (!item) return;
    if (QWidget* w = item->widget()) {
        if (IsNamedControl(w)) out.push_back(w);
        return;
    }
    if (QLayout* layout = item->layout())
        for (int i = 0; i < layout->count(); ++i) ControlsIn(layout->itemAt(i), out);
}

// The layout item beside a label: the next cell of its grid row, or the next
// item of its row of widgets.
QLayoutItem* ItemBeside(QLayout* layout, int index) {
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return grid->itemAtPosition(row, column + columnSpan);
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        if (box->direction() != QBoxLayout::LeftToRight && box->direction() != QBoxLayout::RightToLeft)
            return nullptr;
        for (int i = index + 1; i < box->count(); ++i)
            if (!box->itemAt(i)->spacerItem()) return box->itemAt(i);
    }
    return nullptr;
}

// A control that Qt names by its own text (buttons, check boxes) and whose
// text is empty, or one with no text to be named by (grids, text blocks).
bool NeedsOwnName(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text().isEmpty();
    return qobject_cast<const QAbstractItemView*>(control) || qobject_cast<const QPlainTextEdit*>(control) ||
           qobject_cast<const QTextEdit*>(control);
}

// What a screen reader reads for the control: its name, else a button's text.
QString SpokenName(const QWidget* control) {
    if (!control->accessibleName().isEmpty()) return control->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return LabelName(button->text());
    return {};
}

void Name(QLabel* label, const std::vector<QWidget*>& controls) {
    const QString name = LabelName(label->text());
    if (name.isEmpty() || controls.empty()) return;
    if (controls.size() == 1) {
        QWidget* control = controls.front();
        if (!label->buddy()) label->setBuddy(control);
        // Set as the name itself: on Linux Qt names a list by its current entry.
        if (label->buddy() == control && control->accessibleName().isEmpty())
            control->setAccessibleName(name);
        return;
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i]->accessibleName().isEmpty())
            controls[i]->setAccessibleName(name + QLatin1Char(' ') + QString::number(i + 1));
}

bool InLayout(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(widget) >= 0;
}

bool HasLabel(const QWidget* control, const QList<QLabel*>& labels) {
    for (const QLabel* label : labels)
        if (label->buddy() == control) return true;
    return false;
}

// Labels placed by position: the nearest control to the right on the label's line.
void NameByPosition(QWidget* window, const QList<QLabel*>& labels, const QList<QWidget*>& controls) {
    for (QLabel* label : labels) {
        if (label->buddy() || InLayout(label) || LabelName(label->text()).isEmpty()) continue;
        const QRect l(label->mapTo(window, QPoint(0, 0)), label->size());
        QWidget* best = nullptr;
        int bestGap = 0;
        for (QWidget* c : controls) {
            if (c->parentWidget() != label->parentWidget() || HasLabel(c, labels)) continue;
            const QRect r(c->mapTo(window, QPoint(0, 0)), c->size());
            const int gap = r.left() - l.right();
            if (gap < 0 || r.center().y() < l.top() || r.center().y() > l.bottom()) continue;
            if (!best || gap < bestGap) best = c, bestGap = gap;
        }
        if (best) Name(label, {best});
    }
}

// A frame title or tab text for a control that no label names; the window's
// title for a grid that stands alone.
QString EnclosingTitle(const QWidget* control) {
    for (const QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (const auto* frame = qobject_cast<const QGroupBox*>(w); frame && !frame->title().isEmpty())
            return LabelName(frame->title());
        if (const auto* tabs = qobject_cast<const QTabWidget*>(
                w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            const int at = tabs->indexOf(const_cast<QWidget*>(w));
            if (at >= 0) return LabelName(tabs->tabText(at));
        }
    }
    if (!qobject_cast<const QAbstractButton*>(control)) return control->window()->windowTitle();
    return {};
}

// Labels of one text in several frames ("P1" in every key mode) name their
// controls with the frame: "Key Mode 2 P1".
void QualifyRepeatedNames(const QList<QWidget*>& controls) {
    QHash<QString, int> count;
    for (const QWidget* c : controls)
        if (!SpokenName(c).isEmpty()) ++count[SpokenName(c)];
    for (QWidget* c : controls) {
        const QString name = SpokenName(c);
        if (count.value(name) < 2) continue;
        for (const QWidget* w = c->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
            if (const auto* frame = qobject_cast<const QGroupBox*>(w); frame && !frame->title().isEmpty()) {
                c->setAccessibleName(LabelName(frame->title()) + QLatin1Char(' ') + name);
                break;
            }
    }
}

class NamingFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow() && !w->property(kNamedProperty).toBool()) NameControlsByLabels(w);
        }
        return false;
    }
};

}  // namespace

bool IsNamedControl(const QWidget* widget) {
    if (!widget) return false;
    // The pieces of a composite control are named by it.
    for (const QWidget* p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p))
            return false;
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QSlider*>(widget);
}

QString CaptionWords(const QString& caption) {
    QString text = caption;
    // A Chinese accelerator is written after the words: "打开(&O)".
    static const QRegularExpression trailingAccelerator(QStringLiteral("\\(&[^&)]\\)"));
    text.remove(trailingAccelerator);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) out += QLatin1Char('&'), ++i;
            continue;
        }
        out += text[i];
    }
    return out.trimmed();
}

QString LabelName(const QString& labelText) {
    QString out = CaptionWords(labelText).simplified();
    while (out.endsWith(QLatin1Char(':')) || out.endsWith(QChar(0xFF1A))) out.chop(1);
    return out.trimmed();
}

void NameControlsByLabels(QWidget* window) {
    if (!window) return;
    window->setProperty(kNamedProperty, true);
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    for (QLayout* layout : window->findChildren<QLayout*>()) {
        for (int i = 0; i < layout->count(); ++i) {
            auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
            if (!label) continue;
            std::vector<QWidget*> controls;
            if (label->buddy())
                controls.push_back(label->buddy());
            else
                ControlsIn(ItemBeside(layout, i), controls);
            Name(label, controls);
        }
    }
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (IsNamedControl(w)) controls << w;
    NameByPosition(window, labels, controls);
    for (QWidget* c : controls) {
        if (!c->accessibleName().isEmpty() || HasLabel(c, labels) || !NeedsOwnName(c)) continue;
        const QString title = EnclosingTitle(c);
        if (!title.isEmpty()) c->setAccessibleName(title);
    }
    QualifyRepeatedNames(controls);
}

void InstallControlNaming(QApplication& app) {
    app.installEventFilter(new NamingFilter(&app));
}

}  // namespace zephil
