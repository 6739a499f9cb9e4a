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

signals:
    void finished();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picLogo_;
    QTimer* timer1_;
    bool done_ = false;
};

}  // namespace zephil
