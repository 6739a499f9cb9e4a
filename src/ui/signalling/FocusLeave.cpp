// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/signalling/FocusLeave.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace zephil {

namespace {

// Parented to the box, so the filter is deleted together with it; each OnFocusLeave call adds one
// more filter.
class LeaveFilter : public QObject {
public:
    LeaveFilter(QWidget* box, std::function<void()> fn) : QObject(box), box_(box), fn_(std::move(fn)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every path returns false: the focus-out always reaches the box, and the filter only
        // watches it.
        if (watched != box_ || event->type() != QEvent::FocusOut) return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
        // The widget that now has the focus decides; when no widget has it, fn still runs.
        const QWidget* next = QApplication::focusWidget();
        if (next && next->window() != box_->window()) return false;
        if (next && next->objectName() == QLatin1String("CommandCancel")) return false;
        fn_();
        return false;
    }

private:
    QWidget* box_;
    std::function<void()> fn_;
};

}  // namespace

void OnFocusLeave(QWidget* box, std::function<void()> fn) {
    box->installEventFilter(new LeaveFilter(box, std::move(fn)));
}

}  // namespace zephil
