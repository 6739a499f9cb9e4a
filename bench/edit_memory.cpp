// SPDX-License-Identifier: GPL-3.0-or-later
// Memory growth of the window program while it is used: a full radio in the
// main window (shown, so every step is painted), then rounds of steps until
// the growth must have levelled off. Each round is 1,000 Page Down / Page Up
// presses in the grid (every one repaints the headers) and 1,000 edits (Move
// Down / Move Up of a channel, each one undo step). The first round fills the
// undo history (100 steps) and the caches; the rounds after it should add
// nothing. Prints the resident memory after each round and the growth per
// thousand header repaints over the rounds after the first. Target: none.
// Arguments: the number of rounds (6), the steps of each kind per round (1,000).
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FullRadio.h"
#include "ui/app/MainWindow.h"
#include "ui/editors/ChannelGrid.h"

using namespace zephil;

namespace {

// Resident memory of this process in KB (VmRSS of /proc/self/status).
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Counts the paints of the grid's headers.
struct PaintCount : QObject {
    long paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void Press(QWidget* w, Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::FullRadioWindow window;
    frmMain& main = *window.main;
    ChannelGrid* grid = main.grid();

    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 6;
    // A second argument makes the rounds shorter (a slow, checked build).
    const int stepsPerRound = argc > 2 ? std::max(100, std::atoi(argv[2])) : 1000;
    PaintCount headerPaints;
    grid->horizontalHeader()->viewport()->installEventFilter(&headerPaints);
    grid->verticalHeader()->viewport()->installEventFilter(&headerPaints);

    std::printf("rounds of %d Page Down/Up presses and %d edits (undo keeps 100 steps)\n", stepsPerRound,
                stepsPerRound);
    std::printf("resident at start:      %8.1f MB\n", ResidentKb() / 1024.0);
    long afterFirst = 0;
    long paintsAfterFirst = 0;
    long last = 0;
    for (int round = 1; round <= rounds; ++round) {
        grid->setFocus();
        std::fflush(stdout);
        for (int i = 0; i < stepsPerRound; ++i) Press(grid, i % 20 < 10 ? Qt::Key_PageDown : Qt::Key_PageUp);
        grid->SelectChannels({10});
        for (int i = 0; i < stepsPerRound; ++i) {
            main.RunCommand(i % 2 == 0 ? QStringLiteral("mnuEditMoveDown") : QStringLiteral("mnuEditMoveUp"));
            QApplication::processEvents();
        }
        last = ResidentKb();
        std::printf("after round %d:          %8.1f MB (%ld header repaints so far)\n", round, last / 1024.0,
                    headerPaints.paints);
        if (round == 1) {
            afterFirst = last;
            paintsAfterFirst = headerPaints.paints;
        }
    }
    const long repaints = headerPaints.paints - paintsAfterFirst;
    std::printf(
        "growth after round 1:   %8.1f MB over %ld header repaints: %.1f KB per 1,000 repaints "
        "(target: none)\n",
        (last - afterFirst) / 1024.0, repaints,
        repaints > 0 ? double(last - afterFirst) * 1000.0 / double(repaints) : 0.0);
    return 0;
}
