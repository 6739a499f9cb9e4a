// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The port dialog: the serial ports present as "COM" numbers, each with its
// device and description beside it so the cable can be recognised. The list
// is rebuilt every 3000 ms while the dialog is open, so a USB adapter plugged
// in or out shows up; the chosen port stays chosen while it is present.
// OK makes the chosen port the one of the next exchange and remembers it in
// the settings file (key "comPort" of section "language").
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "base/Texts.h"
#include "qt/PortList.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace zephil {

constexpr int kReShowComPortInterval = 3000;
// "Practice radio" and "The practice radio could not be started: %1".
constexpr int kTextPracticeRadioButton = 7900;
constexpr int kTextPracticeRadioFailed = 7901;

// Where the dialog takes the ports present from; by default the machine's
// serial ports under their remembered numbers.
using PortSource = std::function<std::vector<ComPortEntry>()>;

class FrmComSet : public QDialog {
    Q_OBJECT
public:
    // settingsFile: language/mysetup.ini of the application folder; it also
    // keeps the numbers of the ports (section "ports"). comPort is changed by OK.
    FrmComSet(const Texts& texts, int& comPort, QString settingsFile, QWidget* parent = nullptr,
              PortSource source = {});

    QComboBox* Combo1() const { return combo1_; }
    QLabel* Label1() const { return label1_; }
    QTimer* ReShowComPortTimer() const { return timer_; }
    // The number of the port chosen; 0 or less when there is none.
    int PortID() const { return PortID_; }
    // The ports listed now, in list order.
    const std::vector<ComPortEntry>& Ports() const { return ports_; }

    // The refresh step of the timer.
    void ReShowComPort();

    // Adds the button "Practice radio": start answers the port number of the
    // practice radio, started by it, or 0 when it could not be (and has said
    // why); the port is then listed and chosen.
    void OfferPracticeRadio(std::function<int()> start);
    QPushButton* PracticeButton() const { return practice_; }

public slots:
    void accept() override;
    void done(int result) override;

private:
    // Rebuilds Combo1 from the ports present; answers the first port's number.
    int FillList();
    // Selects the entry of port number, else the first entry; PortID follows.
    void SelectPortOrFirst(int number);
    void Combo1_Click(int index);

    const Texts& texts_;
    int& comPort_;
    QString settingsFile_;
    PortSource source_;
    std::vector<ComPortEntry> ports_;
    int PortID_ = 0;

    QComboBox* combo1_;
    QLabel* label1_;
    QPushButton* commandOK_;
    QPushButton* commandCancel_;
    QPushButton* practice_ = nullptr;
    QTimer* timer_;
};

}  // namespace zephil
