// SPDX-License-Identifier: GPL-3.0-or-later
// Layout of frmMain in twips: window limits, splitter, grid, and the window
// placement kept in the per-user store.
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>
#include <algorithm>

#include "qt/SettingsStore.h"
#include "ui/app/MainWindow.h"
#include "ui/editors/ChannelGrid.h"

namespace zephil {

namespace {

constexpr int kMinWindowWidthTwips = 3000;
constexpr int kSplitterMinTwips = 30;      // the tree is never narrower
constexpr int kSplitterGapTwips = 40;      // between the tree and the grid
constexpr int kGridMinWidthTwips = 10700;  // a narrower room cuts the grid off
constexpr int kGridHeightLessTwips = 30;
constexpr int kInitialSplitterTwips = 2700;

// The frame of a window is known only once the window manager has put it
// around the shown window; until then resize() can set the inside only. This
// gives the window its outer size as soon as the frame is there, once.
class OuterSizeKeeper : public QObject {
public:
    // Call right after window->resize(outer).
    OuterSizeKeeper(QWidget* window, QSize outer)
        : QObject(window), window_(window), outer_(outer), inner_(window->size()) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize) return false;
        const QSize frame = window_->frameGeometry().size() - window_->size();
        if (frame.width() <= 0 && frame.height() <= 0) return false;  // no frame yet
        window_->removeEventFilter(this);
        deleteLater();
        // A size set since (by the user, or by whoever shows the window) stays.
        if (window_->size() == inner_ && !window_->isMaximized() && !window_->isFullScreen()) {
            const QPoint topLeft = window_->frameGeometry().topLeft();
            window_->resize(outer_ - frame);
            window_->move(topLeft);
        }
        return false;
    }

private:
    QWidget* window_;
    QSize outer_;
    QSize inner_;
};

}  // namespace

void frmMain::SetWindowLimits() {
    setMinimumWidth(TwipsToPixels(kMinWindowWidthTwips));
    imgSplitter_->setHandleWidth(std::max(1, TwipsToPixels(kSplitterGapTwips)));
    tvTreeView_->setMinimumWidth(TwipsToPixels(kSplitterMinTwips));
}

int frmMain::SplitterPosition() const {
    return PixelsToTwips(tvTreeView_->width());
}

void frmMain::SizeControls(int xTwips) {
    const int windowTwips = PixelsToTwips(imgSplitter_->width());
    int x = xTwips;
    if (x > windowTwips - kSplitterMinTwips) x = windowTwips - kSplitterMinTwips;
    if (x < kSplitterMinTwips) x = kSplitterMinTwips;
    const int tree = TwipsToPixels(x);
    imgSplitter_->setSizes({tree, std::max(0, imgSplitter_->width() - tree - imgSplitter_->handleWidth())});
    LayoutGrid();
}

void frmMain::LayoutGrid() {
    // The grid keeps its full width and runs past the window edge when the
    // room is narrower.
    const int width = std::max(gridPane_->width(), TwipsToPixels(kGridMinWidthTwips));
    const int height = std::max(0, gridPane_->height() - TwipsToPixels(kGridHeightLessTwips));
    grid_->setGeometry(0, 0, width, height);
}

void frmMain::RestorePlacement() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect screenRect = primary ? primary->geometry() : QRect(0, 0, 1024, 768);
    const WindowPlacement p =
        store_.ReadMainPlacement(PixelsToTwips(screenRect.width()), PixelsToTwips(screenRect.height()));
    // Left, Top, Width and Height are those of the whole window, frame included.
    QRect wanted(TwipsToPixels(p.left), TwipsToPixels(p.top), TwipsToPixels(p.width),
                 TwipsToPixels(p.height));
    if (wanted.width() < 1 || wanted.height() < 1) wanted.setSize(screenRect.size());
    // A placement saved on a screen that is gone would hide the window.
    const QScreen* screen = nullptr;
    for (const QScreen* s : QGuiApplication::screens())
        if (!screen && s->geometry().intersects(wanted)) screen = s;
    if (!screen) {
        screen = primary;
        if (screen) wanted.moveTopLeft(screen->availableGeometry().topLeft());
    }
    if (screen) wanted = FitInside(wanted, screen->availableGeometry());
    move(wanted.topLeft());
    resize(wanted.size());
    new OuterSizeKeeper(this, wanted.size());
    const int tree = TwipsToPixels(kInitialSplitterTwips);
    imgSplitter_->setSizes({tree, std::max(0, width() - tree)});
}

void frmMain::SavePlacement() {
    const QRect outer = frameGeometry();
    store_.WriteMainPlacement({PixelsToTwips(outer.x()), PixelsToTwips(outer.y()),
                               PixelsToTwips(outer.width()), PixelsToTwips(outer.height())});
}

QRect FitInside(const QRect& window, const QRect& area) {
    QRect r(window.topLeft(), window.size().boundedTo(area.size()));
    r.moveLeft(std::clamp(r.left(), area.left(), area.left() + area.width() - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.top() + area.height() - r.height()));
    return r;
}

}  // namespace zephil
