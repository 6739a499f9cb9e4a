// SPDX-License-Identifier: GPL-3.0-or-later
// Memory growth of the window program over data-changing edits: a full
// radio in the main window (shown, so every edit is painted), then 1,000
// edits (Move Down / Move Up of a channel, each one undo step). Prints the
// resident memory at start, once the undo history is full (100 steps) and
// at the end, and the growth after the history is full. Target: under 5 MB.
#include <QApplication>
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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::FullRadioWindow window;
    frmMain& main = *window.main;

    const int edits = argc > 1 ? std::atoi(argv[1]) : 1000;
    constexpr int kHistoryFull = 100;
    main.grid()->SelectChannels({10});
    const long start = ResidentKb();
    long full = start;
    for (int i = 0; i < edits; ++i) {
        main.RunCommand(i % 2 == 0 ? QStringLiteral("mnuEditMoveDown") : QStringLiteral("mnuEditMoveUp"));
        QApplication::processEvents();
        if (i + 1 == kHistoryFull) full = ResidentKb();
    }
    const long end = ResidentKb();
    std::printf("edits: %d, undo steps kept: %d\n", edits, kHistoryFull);
    std::printf("resident at start:          %8.1f MB\n", start / 1024.0);
    std::printf("after %d edits (full):     %8.1f MB\n", kHistoryFull, full / 1024.0);
    std::printf("after %d edits:           %8.1f MB\n", edits, end / 1024.0);
    std::printf("growth after history full:  %8.1f MB (%.1f KB per edit; target under 5 MB)\n",
                (end - full) / 1024.0,
                edits > kHistoryFull ? double(end - full) / (edits - kHistoryFull) : 0.0);
    return 0;
}
