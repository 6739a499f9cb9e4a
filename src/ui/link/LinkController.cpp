#include "ui/link/LinkController.h"

#include <QWidget>

#include "qt/PortList.h"
#include "ui/link/FrmComSet.h"
#include "ui/link/FrmEMG.h"

namespace zephil {

LinkController::LinkController(Workspace& workspace, const Texts& texts, Prompter& prompter,
                               std::function<FileChooser&()> files, QString mySetupFile, int comPort,
                               QWidget* window)
    : QObject(window),
      WorkspaceLinkHost(workspace, UserIo{prompter, texts}),
      texts_(texts),
      files_(std::move(files)),
      mySetupFile_(std::move(mySetupFile)),
      comPort_(comPort),
      window_(window),
      progress_(window),
      password_(texts, window),
      driver_(std::make_unique<ExchangeDriver>(image_, UserIo{prompter, texts}, progress_, password_, *this,
                                               this)) {
    connect(driver_.get(), &ExchangeDriver::finished, this, &LinkController::exchangeFinished);
}

LinkController::~LinkController() {
    // The driver refers to the members above; it goes first.
    driver_.reset();
}

bool LinkController::Start(LinkOperation op) {
    if (Running()) return false;
    // The port of the next exchange: comPort as it is now, on the device it
    // stands for now (an adapter may have been plugged into another socket).
    const QString device = comPort_ > 0 ? PortList(mySetupFile_).DevicePathOf(comPort_) : QString();
    driver_->SetDevice(device, comPort_);
    driver_->Port().SetLangIndex(texts_.LangIndex());
    return driver_->Start(op);
}

bool LinkController::readRadio() {
    return Start(LinkOperation::Read);
}
bool LinkController::writeRadio() {
    return Start(LinkOperation::Write);
}
bool LinkController::readEmbeddedInfo() {
    return Start(LinkOperation::EmbeddedRead);
}

bool LinkController::showPortDialog() {
    FrmComSet dialog(texts_, comPort_, mySetupFile_, window_);
    return dialog.exec() == QDialog::Accepted;
}

void LinkController::DataChanged() {
    if (showListByData_) showListByData_();
}

void LinkController::EmbeddedReadSucceeded(const CommImage& image) {
    embedded_ = DecodeEmbeddedInfo(image.EmbeddedData);
    if (viewer_) {
        viewer_(embedded_);
        return;
    }
    FrmEMG view(texts_, embedded_, window_);
    view.exec();
}

void InstallLinkCommands(LinkController& link,
                         const std::function<void(const QString&, std::function<void()>)>& setCommand) {
    setCommand(QStringLiteral("mnuProRead"), [&link] { link.readRadio(); });
    setCommand(QStringLiteral("MnuProWrite"), [&link] { link.writeRadio(); });
    setCommand(QStringLiteral("MnuEMg"), [&link] { link.readEmbeddedInfo(); });
    setCommand(QStringLiteral("MnuSetCom"), [&link] { link.showPortDialog(); });
}

}  // namespace zephil
