// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of start-up: a minimal Qt Widgets program that shows a main window
// with one menu and a table of 203 rows and 10 columns, and quits once the
// window has painted. bench/startup.sh measures the programming application
// against it.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>

namespace {

class QuitAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Quit"), &app, &QCoreApplication::quit);
    auto* table = new QTableWidget(203, 10, &window);
    for (int r = 0; r < 203; ++r)
        for (int c = 0; c < 10; ++c) table->setItem(r, c, new QTableWidgetItem(QString::number(r * 10 + c)));
    window.setCentralWidget(table);
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.resize(900, 600);
    window.show();
    return app.exec();
}
