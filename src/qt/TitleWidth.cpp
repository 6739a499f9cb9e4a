// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/TitleWidth.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>
#include <algorithm>

namespace zephil {

namespace {

// Icon, close button and the buttons some window managers add to dialogs,
// in lines of the title font.
constexpr int kTitleBarExtraLines = 8;

QSpacerItem* AddWidthSpacer(QLayout* layout) {
    auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->addItem(spacer, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
        return spacer;
    }
    auto* box = qobject_cast<QBoxLayout*>(layout);
    if (box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
        box->addItem(spacer);
        return spacer;
    }
    delete spacer;
    return nullptr;
}

// Holds the width with a zero-high spacer row in the window's layout (a
// minimum width would be overruled by layouts of fixed size and by message
// boxes, which size themselves when shown).
class TitleKeeper : public QObject {
public:
    explicit TitleKeeper(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        Update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            switch (event->type()) {
                case QEvent::WindowTitleChange:
                case QEvent::FontChange:
                case QEvent::LayoutRequest:
                case QEvent::Show:
                    Update();
                    break;
                default:
                    break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Update() {
        int wanted = TitleBarWidth(window_->windowTitle(), window_->font());
        if (const QScreen* screen = window_->screen())
            wanted = std::min(wanted, screen->availableGeometry().width());
        QLayout* layout = window_->layout();
        if (!layout) {
            // Still being built: the layout comes before the window is shown.
            if (window_->isVisible()) window_->setMinimumWidth(wanted);
            return;
        }
        // A layout set up anew (message boxes do that) has lost the spacer with the old one.
        if (layout != layout_ || (spacer_ && layout->indexOf(spacer_) < 0)) {
            layout_ = layout;
            spacer_ = AddWidthSpacer(layout);
        }
        if (!spacer_) {
            window_->setMinimumWidth(wanted);
            return;
        }
        const QMargins m = layout->contentsMargins();
        const int width = std::max(0, wanted - m.left() - m.right());
        if (spacer_->sizeHint().width() != width) {
            spacer_->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
            layout->invalidate();
        }
    }

    QWidget* window_;
    QLayout* layout_ = nullptr;
    QSpacerItem* spacer_ = nullptr;
};

}  // namespace

int TitleBarWidth(const QString& title, const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics fm(bold);
    return fm.horizontalAdvance(title) + kTitleBarExtraLines * fm.height();
}

void KeepTitleVisible(QWidget* window) {
    if (window) new TitleKeeper(window);
}

}  // namespace zephil
