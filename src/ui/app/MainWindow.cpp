#include "ui/app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>

#include "qt/SettingsStore.h"
#include "text/Language.h"
#include "ui/app/FrmLanguage.h"
#include "ui/common/Language.h"

namespace zephil {

frmMain::frmMain(LanguageTexts& texts, SettingsStore& store, StartupResult& startup, QWidget* parent)
    : QMainWindow(parent), texts_(texts), store_(store), startup_(startup) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("ANV_ZEPHIL"));

    // Menu texts are text numbers; ApplyFormLanguage puts the words in.
    mnuFile_ = menuBar()->addMenu(QStringLiteral("1000"));
    mnuFile_->setObjectName(QStringLiteral("mnuFile"));
    mnuFileExit_ = mnuFile_->addAction(QStringLiteral("1006"));
    mnuFileExit_->setObjectName(QStringLiteral("mnuFileExit"));
    connect(mnuFileExit_, &QAction::triggered, this, &QWidget::close);

    MnuSet_ = menuBar()->addMenu(QStringLiteral("1030"));
    MnuSet_->setObjectName(QStringLiteral("MnuSet"));
    MnuSetLanguage_ = MnuSet_->addAction(QStringLiteral("1032"));
    MnuSetLanguage_->setObjectName(QStringLiteral("MnuSetLanguage"));
    connect(MnuSetLanguage_, &QAction::triggered, this, &frmMain::MnuSetLanguage_Click);

    Form_Load();
}

void frmMain::Form_Load() {
    ApplyFormLanguage(this, texts_);
    RestorePlacement();
}

void frmMain::Form_ReLoad() {
    ApplyFormLanguage(this, texts_);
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
}

void frmMain::MnuSetLanguage_Click() {
    FrmLanguage dialog(
        texts_, [this] { Form_ReLoad(); }, this);
    dialog.exec();
}

void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QMainWindow::closeEvent(event);
}

void frmMain::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    // Other windows go with the main window, the last opened first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it != this && (*it)->isVisible()) (*it)->close();
    if (!isMinimized())
        store_.WriteMainPlacement(
            {PixelsToTwips(x()), PixelsToTwips(y()), PixelsToTwips(width()), PixelsToTwips(height())});
    RunExit(texts_.AppFolder(), startup_.setting);
}

}  // namespace zephil
