// SPDX-License-Identifier: GPL-3.0-or-later
// Full redraw of the channel grid with all 203 channel slots in use: the main
// window's ShowListByData (title, model refresh, damaged-frequency check) and
// then a synchronous paint of the visible rows. Prints the median and the
// slowest of the runs in milliseconds. Target: ShowListByData + paint < 5 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FullRadio.h"
#include "ui/app/MainWindow.h"

using namespace zephil;

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::FullRadioWindow window;
    frmMain& main = *window.main;
    std::printf("channels in the list: %d\n", window.workspace.data.channels.UFreDataCount);

    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    std::vector<double> redraw;
    std::vector<double> withPaint;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        main.ShowListByData();
        const double a = t.nsecsElapsed() / 1e6;
        main.gridView()->viewport()->repaint();
        const double b = t.nsecsElapsed() / 1e6;
        redraw.push_back(a);
        withPaint.push_back(b);
    }
    std::printf("ShowListByData:          median %.3f ms, max %.3f ms (%d runs)\n", Median(redraw),
                *std::max_element(redraw.begin(), redraw.end()), runs);
    std::printf("ShowListByData + paint:  median %.3f ms, max %.3f ms\n", Median(withPaint),
                *std::max_element(withPaint.begin(), withPaint.end()));
    return 0;
}
