// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/FrmSplash.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/app/SplashPicture.h"

namespace zephil {

// Picks StartC.jpg only when langIndex is 2; every other index gets StartE.jpg.
FrmSplash::FrmSplash(const QString& appFolder, int langIndex, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    picLogo_ = new QLabel(this);
    picLogo_->setObjectName(QStringLiteral("picLogo"));
    picLogo_->installEventFilter(this);

    const QString file =
        appFolder + (langIndex == 2 ? QStringLiteral("/StartC.jpg") : QStringLiteral("/StartE.jpg"));
    QPixmap picture(file);
    if (picture.isNull()) picture = QPixmap::fromImage(DrawSplashPicture(langIndex));
    picLogo_->setPixmap(picture);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picLogo_);
    // The layout has zero margins, so fixing the window to the picture's size makes the picture
    // fill it exactly, whether it came from the file or was drawn.
    setFixedSize(picture.size());

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(2000);
    timer1_->setSingleShot(true);
    connect(timer1_, &QTimer::timeout, this, &FrmSplash::Finish);

    // Centres on the primary screen's available area; with no primary screen the window keeps its
    // default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void FrmSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Starts the countdown on the first show only; a later show while it runs, or after Finish,
    // does not restart it.
    if (!done_ && !timer1_->isActive()) timer1_->start();
}

bool FrmSplash::eventFilter(QObject* watched, QEvent* event) {
    // A click on the picture is consumed here, so the label never sees it.
    if (watched == picLogo_ && event->type() == QEvent::MouseButtonPress) {
        Finish();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmSplash::closeEvent(QCloseEvent* event) {
    if (!done_) {
        // The main window must appear before the last window goes, or the
        // program would end without ever showing it.
        done_ = true;
        timer1_->stop();
        emit finished();
    }
    QWidget::closeEvent(event);
}

void FrmSplash::Finish() {
    // Finish ends in close(), which reaches closeEvent; done_ is already true there, so finished()
    // is emitted only once.
    if (done_) return;
    done_ = true;
    timer1_->stop();
    // The main window appears before the splash goes, so the program never
    // has no window at all.
    emit finished();
    close();
}

void ShowWhenSplashEnds(FrmSplash* splash, QWidget* window) {
    if (!splash || splash->Finished()) {
        window->show();
        return;
    }
    // The window is the receiver, so the connection goes away if the window is destroyed before
    // the splash finishes.
    QObject::connect(splash, &FrmSplash::finished, window, &QWidget::show);
}

}  // namespace zephil
