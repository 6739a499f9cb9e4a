// Layout of frmMain in twips: window limits, splitter, grid, and the window
// placement kept in the per-user store.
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
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const WindowPlacement p =
        store_.ReadMainPlacement(PixelsToTwips(screenRect.width()), PixelsToTwips(screenRect.height()));
    QRect wanted(TwipsToPixels(p.left), TwipsToPixels(p.top), TwipsToPixels(p.width),
                 TwipsToPixels(p.height));
    if (wanted.width() < 1 || wanted.height() < 1) wanted.setSize(screenRect.size());
    // A placement saved on a screen that is gone would hide the window.
    bool onScreen = false;
    for (const QScreen* s : QGuiApplication::screens())
        onScreen = onScreen || s->geometry().intersects(wanted);
    if (!onScreen) wanted.moveTopLeft(screen ? screen->availableGeometry().topLeft() : QPoint(0, 0));
    move(wanted.topLeft());
    resize(wanted.size());
    const int tree = TwipsToPixels(kInitialSplitterTwips);
    imgSplitter_->setSizes({tree, std::max(0, width() - tree)});
}

void frmMain::SavePlacement() {
    store_.WriteMainPlacement(
        {PixelsToTwips(x()), PixelsToTwips(y()), PixelsToTwips(width()), PixelsToTwips(height())});
}

}  // namespace zephil
