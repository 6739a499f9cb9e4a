// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/LinkController.h"

#include <QWidget>

#include "base/Places.h"
#include "datafile/DataFileRecords.h"
#include "qt/FleetDriver.h"
#include "qt/PortList.h"
#include "qt/PracticeRadioPort.h"
#include "text/AppFolders.h"
#include "ui/common/LicenceTexts.h"
#include "ui/common/QtText.h"
#include "ui/link/FrmComSet.h"
#include "ui/link/FrmCompare.h"
#include "ui/link/FrmConnectionCheck.h"
#include "ui/link/FrmEMG.h"
#include "ui/link/FrmFleetWrite.h"

namespace zephil {

// Connects the program's radio commands to the exchange driver and to the port, fleet, compare,
// connection-check and embedded-info dialogs. One long-lived ExchangeDriver works on image_ with
// the shared progress window and password dialog. Before each start, Start looks up the device of
// comPort_ in the setup file, and commands return early while Running() is true. compareWithRadio
// runs its own short-lived driver into a separate Workspace and carries any password typed there
// back to the main driver. InstallLinkCommands binds menu command names to these methods.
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
    // The driver's finished signal is passed on as exchangeFinished.
    connect(driver_.get(), &ExchangeDriver::finished, this, &LinkController::exchangeFinished);
}

LinkController::~LinkController() {
    // The driver refers to the members above; it goes first.
    driver_.reset();
    // The practice radio ends with the program, its memory kept.
    practice_.reset();
}

bool LinkController::Start(LinkOperation op) {
    // Returns false during an exchange, without touching the driver.
    if (Running()) return false;
    // The port of the next exchange: comPort as it is now, on the device it
    // stands for now (an adapter may have been plugged into another socket).
    const QString device = comPort_ > 0 ? PortList(mySetupFile_).DevicePathOf(comPort_) : QString();
    // A comPort_ of 0 or less gives an empty device path; the number is passed either way.
    driver_->SetDevice(device, comPort_);
    // The port gets the current language index before every start.
    driver_->Port().SetLangIndex(texts_.LangIndex());
    return driver_->Start(op);
}

bool LinkController::readRadio() {
    return Start(LinkOperation::Read);
}
bool LinkController::writeRadio() {
    if (Running()) return false;
    // The licence question comes before the write; a refusal returns false and starts nothing.
    if (!ConfirmWriteWithinLicence(Ws().data, S(mySetupFile_), Io())) return false;
    return Start(LinkOperation::Write);
}
bool LinkController::readEmbeddedInfo() {
    return Start(LinkOperation::EmbeddedRead);
}

bool LinkController::showPortDialog() {
    FrmComSet dialog(texts_, comPort_, mySetupFile_, window_);
    // The port dialog can start the practice radio, which returns its port number to the dialog.
    dialog.OfferPracticeRadio([this] { return StartPracticeRadio(); });
    return dialog.exec() == QDialog::Accepted;
}

int LinkController::StartPracticeRadio(const QString& userDataFolder) {
    // The practice radio is created once, in userDataFolder or else the user data folder, and
    // reused afterwards; only its Start runs again.
    if (!practice_) {
        const QString folder =
            userDataFolder.isEmpty() ? QString::fromStdString(UserDataFolder()) : userDataFolder;
        practice_ = std::make_unique<PracticeRadioPort>(folder);
    }
    QString error;
    // A number of 0 or less means failure: text kTextPracticeRadioFailed is shown with the error
    // in its first "%1", and the number is still returned.
    const int number = practice_->Start(mySetupFile_, error);
    if (number <= 0) {
        std::string text = texts_.LangText(kTextPracticeRadioFailed);
        if (const auto at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, error.toStdString());
        Io().prompter.ask(text, Buttons::Ok, Icon::Critical);
    }
    return number;
}

void LinkController::writeFleet() {
    if (Running()) return;
    if (!ConfirmWriteWithinLicence(Ws().data, S(mySetupFile_), Io())) return;
    // The fleet dialog starts with the main driver's current password.
    FrmFleetWrite dialog(Ws().data, Ws().ApplicationFolder(), texts_, Io().prompter, mySetupFile_,
                         driver_->Exchange().ProgramPassword, window_);
    // exec blocks until the dialog closes, and the dialog's reject delays that until its fleet has
    // stopped.
    dialog.exec();
}

namespace {

// The read of a compare tells its result in the compare window, not in a
// success message before it.
class NoSuccessMessage : public Prompter {
public:
    explicit NoSuccessMessage(Prompter& to) : to_(to) {}
    Answer ask(const std::string& text, Buttons buttons, Icon icon, const std::string& title) override {
        // Only plain OK information messages are swallowed and answered Ok; questions, warnings
        // and errors still reach the real prompter.
        if (buttons == Buttons::Ok && icon == Icon::Information) return Answer::Ok;
        return to_.ask(text, buttons, icon, title);
    }

private:
    Prompter& to_;
};

}  // namespace

bool LinkController::compareWithRadio() {
    if (Running()) return false;
    comparing_ = true;
    NoSuccessMessage prompter(Io().prompter);
    const UserIo io{prompter, texts_};
    Workspace radio(Ws().ApplicationFolder());
    // The compare reads into its own Workspace and CommImage, so the working data and image_ stay
    // untouched.
    OwnWorkspaceHost host(radio, io);
    CommImage image;
    ExchangeDriver driver(image, io, progress_, password_, host);
    const QString device = comPort_ > 0 ? PortList(mySetupFile_).DevicePathOf(comPort_) : QString();
    driver.SetDevice(device, comPort_);
    driver.Port().SetLangIndex(texts_.LangIndex());
    // The compare driver starts with the main driver's password.
    driver.Exchange().ProgramPassword = driver_->Exchange().ProgramPassword;
    // Run gives the result as its return value, unlike Start.
    const LinkResult result = driver.Run(LinkOperation::Read);
    // A password typed for the compare serves the next write too.
    driver_->Exchange().ProgramPassword = driver.Exchange().ProgramPassword;
    comparing_ = false;
    // Any result but Succeeded ends the compare with false; comparing_ has already been reset by
    // then.
    if (result != LinkResult::Succeeded) return false;
    // The working data as the radio would hold them: what never reaches a
    // radio is no difference.
    const std::optional<Bytes> working = DataAsReadBack(Ws().data, Ws().ApplicationFolder(), io);
    // Without a read-back image of the working data, there is no compare.
    if (!working) return false;
    radio.TakeSnapshot();
    const std::vector<DataDifference> differences =
        DataDifferences(DecodeDataFile(*working), DecodeDataFile(radio.FileBuffer()));
    if (compareViewer_) {
        // When a compareViewer_ is set, it receives the differences instead of the window.
        compareViewer_(differences);
        return true;
    }
    FrmCompare view(differences, texts_, window_);
    view.exec();
    return true;
}

void LinkController::testConnection() {
    if (Running()) return;
    const QString device = comPort_ > 0 ? PortList(mySetupFile_).DevicePathOf(comPort_) : QString();
    FrmConnectionCheck dialog(texts_, Io().prompter, Files(), device.toStdString(), mySetupFile_, window_);
    dialog.exec();
}

void LinkController::DataChanged() {
    if (showListByData_) showListByData_();
}

void LinkController::EmbeddedReadSucceeded(const CommImage& image) {
    // The decoded info is kept in embedded_ before it is shown, through viewer_ when one is set,
    // else in FrmEMG.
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
    // Each lambda captures link by reference, so link must outlive the installed commands; the
    // return values are dropped.
    setCommand(QStringLiteral("mnuProRead"), [&link] { link.readRadio(); });
    setCommand(QStringLiteral("MnuProWrite"), [&link] { link.writeRadio(); });
    setCommand(QStringLiteral("mnuProFleet"), [&link] { link.writeFleet(); });
    setCommand(QStringLiteral("mnuProCompare"), [&link] { link.compareWithRadio(); });
    setCommand(QStringLiteral("mnuProTest"), [&link] { link.testConnection(); });
    setCommand(QStringLiteral("MnuEMg"), [&link] { link.readEmbeddedInfo(); });
    setCommand(QStringLiteral("MnuSetCom"), [&link] { link.showPortDialog(); });
}

}  // namespace zephil
