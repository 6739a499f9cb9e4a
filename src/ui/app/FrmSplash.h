// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start picture, shown while the program starts. It closes after 2000 ms
// or at a click on the picture, whichever comes first, and then says so once.
#include <QWidget>

class QLabel;
class QTimer;

namespace zephil {

class FrmSplash : public QWidget {
    Q_OBJECT
public:
    // Shows StartE.jpg (English) or StartC.jpg (Chinese) of appFolder, or the
    // built-in picture when the file cannot be read.
    FrmSplash(const QString& appFolder, int langIndex, QWidget* parent = nullptr);

    QLabel* picLogo() const { return picLogo_; }
    QTimer* Timer1() const { return timer1_; }

    // Closes the window and emits finished(); later calls do nothing.
    void Finish();
    bool Finished() const { return done_; }

signals:
    void finished();

protected:
    void showEvent(QShowEvent* event) override;
    // Closed some other way (the window manager): the start goes on all the same.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picLogo_;
    QTimer* timer1_;
    bool done_ = false;
};

// Shows window once splash has finished, at once when it already has (a
// nested event loop during start-up may let its timer run out early) or when
// there is no splash.
void ShowWhenSplashEnds(FrmSplash* splash, QWidget* window);

}  // namespace zephil
