// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dealer tool's window: the identity and dealer information of one radio,
// the few fields a dealer may change, and the buttons Read, Write, MulWrite
// and Exit. The window is the DealerWindow of the exchange, which runs on the
// serial port through a DealerDriver owned by the window.
//
// The port list is refreshed every 1000 ms; the port in use (comPort) is kept
// in mysetup.ini of the application folder itself, section "language". The
// "COM" numbers are those the programming application gives the ports (kept
// in its language/mysetup.ini), so both programs name a cable alike.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "base/Prompter.h"
#include "dealer/DealerExchange.h"
#include "dealer/DealerInfo.h"
#include "qt/PortList.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace zephil {

class Binding;
class DealerDriver;
class MessageBoxPrompter;

constexpr int kReShowDealerPortInterval = 1000;  // ms
constexpr int kRadioCountLength = 3;
constexpr char kDealerRadioType[] = "ANV_ZEPHIL";
constexpr char kDealerLogFile[] = "/MulWriteLog.csv";

// The ports present, in list order; by default the machine's serial ports.
using DealerPortSource = std::function<std::vector<ComPortEntry>()>;

class FrmMain : public QWidget, public DealerWindow {
    Q_OBJECT
public:
    struct Options {
        QString appFolder;  // holds mysetup.ini (and language/ with the port numbers)
        int langIndex = 1;  // 1 English, 2 Chinese
        // Messages and the band question; nullptr: message boxes on the window.
        Prompter* prompter = nullptr;
        DealerPortSource ports;
        // The record as the tool starts; empty: today's defaults.
        std::function<DealerInfo()> initialInfo;
    };
    explicit FrmMain(Options options, QWidget* parent = nullptr);
    ~FrmMain() override;

    // DealerWindow.
    void ShowByData(const DealerInfo& info) override;
    int GetDataByShow(DealerInfo& info) override;
    bool ShowStartMulWrite(bool multiWriteRunning) override;
    void ShowRadioNo(const std::string& text) override;
    void ShowStatus(const std::string& text) override;
    void RadioOutcome(const DealerRadioOutcome& outcome) override;

    // True when the port list holds the entry of port n.
    bool InComPorts(int n) const;
    int comPort() const { return comPort_; }
    int DealerLang() const { return lang_; }
    const DealerInfo& Info() const { return info_; }
    DealerDriver& Driver() { return *driver_; }
    // The multi-write log: a row per radio, in the application folder.
    QString LogFile() const;
    // The refresh step of ReShowComPortTimer.
    void ReShowComPort();

    // The buttons Command1 (Read), Command2 (Write), Command4 (MulWrite).
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void ApplyTexts();
    void LoadPorts();
    // Rebuilds Combo2 from the ports present; false when nothing changed.
    bool FillPortList();
    void SelectPort(int number);
    void Combo2_Click(int index);
    // The device of comPort for the next operation.
    void UsePort();
    // The password box holds what the radio takes; else a message and the
    // focus in the box.
    bool PasswordFits();
    QString SetupFile() const;
    // The status line: where the multi-write log goes.
    void ShowLogLine();
    QString PortNumbersFile() const;

    Options options_;
    int lang_;
    DealerInfo info_;
    DealerBlock block_{};
    // What the controls show; the binding table reads and fills it.
    DealerInfo shown_;
    int comPort_ = 0;
    std::vector<ComPortEntry> ports_;
    // The machine's ports are enumerated again only when a cheap look says
    // they may have changed (none for a port source of the caller's).
    std::unique_ptr<PortChangeWatch> portWatch_;
    bool centred_ = false;

    std::unique_ptr<MessageBoxPrompter> ownPrompter_;
    Binding* binding_ = nullptr;
    DealerDriver* driver_ = nullptr;
    QComboBox* radioType_ = nullptr;
    QComboBox* band_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QLineEdit* radioCount_ = nullptr;
    QLineEdit* radioNo_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* logLine_ = nullptr;  // the status line: where the log goes
    Prompter* prompter_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
    QTimer* reShowComPortTimer_ = nullptr;
};

}  // namespace zephil
