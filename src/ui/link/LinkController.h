// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio link of the programming application: the read, write and
// embedded-information commands and the port dialog, as the main window calls
// them. It owns the image buffers, the serial port and the exchange, and
// shows the progress, password and embedded-information windows; the working
// data's side of the exchange is the core's WorkspaceLinkHost, shared with the
// command line.
//
//   auto* link = new LinkController(workspace, texts, prompter, [w] () -> FileChooser& {
//       return w->fileChooser(); }, mySetupFile, startup.setup.comPort, w);
//   link->SetShowListByData([w] { w->ShowListByData(); });
//   InstallLinkCommands(*link, [w](const QString& n, std::function<void()> f) { w->SetCommand(n, f); });
//
// The commands return at once; the exchange runs on the event loop and ends
// with exchangeFinished().
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "datafile/FileCommands.h"
#include "datafile/Workspace.h"
#include "dealer/EmbeddedInfo.h"
#include "exchange/DataDiff.h"
#include "image/CommData.h"
#include "link/LinkIo.h"
#include "link/WorkspaceLinkHost.h"
#include "qt/ExchangeDriver.h"
#include "ui/link/FrmPassWord.h"
#include "ui/link/FrmProgress.h"

class QWidget;

namespace zephil {

class PracticeRadioPort;

class LinkController : public QObject, public WorkspaceLinkHost {
    Q_OBJECT
public:
    // mySetupFile: language/mysetup.ini of the application folder (the port
    // numbers and "comPort"); comPort: the program's port number at start,
    // changed by the port dialog. window: the main window, owner of the dialogs.
    // files: the file dialogs of the save command, asked for each time (the
    // window may replace them).
    LinkController(Workspace& workspace, const Texts& texts, Prompter& prompter,
                   std::function<FileChooser&()> files, QString mySetupFile, int comPort, QWidget* window);
    ~LinkController() override;

    // Redraws the channel grid and the window title after the working data were
    // replaced or renamed.
    void SetShowListByData(std::function<void()> showListByData) {
        showListByData_ = std::move(showListByData);
    }
    // Replaces the embedded-information view (tests, other front ends); by
    // default FrmEMG is shown modally.
    void SetEmbeddedInfoViewer(std::function<void(const EmbeddedInfo&)> viewer) {
        viewer_ = std::move(viewer);
    }

    // Replaces the window of "Compare with Radio" (tests); by default FrmCompare
    // is shown modally.
    void SetCompareViewer(std::function<void(const std::vector<DataDifference>&)> viewer) {
        compareViewer_ = std::move(viewer);
    }

    bool Running() const { return driver_->Exchange().Running() || comparing_; }
    CommImage& Image() { return image_; }
    ExchangeDriver& Driver() { return *driver_; }
    ProgressWindow& Progress() { return progress_; }
    const EmbeddedInfo& LastEmbeddedInfo() const { return embedded_; }
    int ComPort() const { return comPort_; }
    // The practice radio of the port dialog, started by it; nullptr before.
    PracticeRadioPort* PracticeRadio() { return practice_.get(); }
    // Starts the practice radio (in userDataFolder, the user's data folder
    // by default) and answers its port number; 0 after a message.
    int StartPracticeRadio(const QString& userDataFolder = {});
    void SetComPort(int comPort) { comPort_ = comPort; }

public slots:
    // Each answers true when its exchange has started.
    bool readRadio();
    bool writeRadio();
    bool readEmbeddedInfo();
    // The port dialog, modal; true when closed with OK.
    bool showPortDialog();
    // "Write to Several Radios": the fleet dialog, modal, on the working data.
    void writeFleet();
    // "Compare with Radio": reads the radio of the port into data of its own
    // (the working data stay as they are) and shows the differences; false
    // when the radio was not read.
    bool compareWithRadio();
    // "Test Connection...": the connection check of the port (every port
    // when none is set), modal.
    void testConnection();

signals:
    void exchangeFinished(bool success);

protected:
    // What the window adds to the working data's side of an exchange.
    FileChooser& Files() override { return files_(); }
    void DataChanged() override;
    void EmbeddedReadSucceeded(const CommImage& image) override;

private:
    bool Start(LinkOperation op);

    const Texts& texts_;
    std::function<FileChooser&()> files_;
    QString mySetupFile_;
    int comPort_;
    QPointer<QWidget> window_;
    std::function<void()> showListByData_;
    std::function<void(const EmbeddedInfo&)> viewer_;
    std::function<void(const std::vector<DataDifference>&)> compareViewer_;
    bool comparing_ = false;

    CommImage image_;
    EmbeddedInfo embedded_;
    ProgressWindow progress_;
    PasswordDialog password_;
    std::unique_ptr<ExchangeDriver> driver_;
    std::unique_ptr<PracticeRadioPort> practice_;
};

// The menu entries of the link and their commands: "mnuProRead" (read),
// "MnuProWrite" (write), "mnuProFleet" (write to several radios),
// "mnuProCompare" (compare with the radio), "mnuProTest" (test connection), "MnuEMg" (embedded information;
// its tree node and ReadRMGDataFromRadio) and "MnuSetCom" (port dialog). setCommand is the main
// window's SetCommand.
void InstallLinkCommands(LinkController& link,
                         const std::function<void(const QString&, std::function<void()>)>& setCommand);

}  // namespace zephil
