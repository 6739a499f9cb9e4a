// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Write to Several Radios": the working data written to every ticked port at
// once, each radio with its own DTMF and 5-Tone identity (counted up from the
// two "identity from" boxes in the order of the list; an empty box leaves
// that identity as in the data), verified on request and recorded in a log
// file. The table "GridPorts" lists the serial ports as the port dialog
// numbers them, a check box each; Start ("CommandStart") writes, Stop
// ("CommandStop") ends every conversation properly, and the results stay in
// the table. The working data are not changed.
#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

#include "base/Texts.h"
#include "qt/FleetDriver.h"
#include "qt/PortList.h"
#include "radio/RadioData.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zephil {

class Prompter;

class FrmFleetWrite : public QDialog {
    Q_OBJECT
public:
    // mySetupFile: the settings file that numbers the ports; password: the
    // programming password the program knows (typed for a single write).
    FrmFleetWrite(const RadioData& data, std::string appFolder, const Texts& texts, Prompter& prompter,
                  QString mySetupFile, std::string password, QWidget* parent = nullptr);
    ~FrmFleetWrite() override;

    QTableWidget* Grid() const { return grid_; }
    QLineEdit* DtmfFrom() const { return dtmfFrom_; }
    QLineEdit* FiveToneFrom() const { return tone5From_; }
    QCheckBox* Verify() const { return verify_; }
    QLineEdit* LogFile() const { return log_; }
    FleetDriver& Fleet() { return *fleet_; }
    // The row of port number n; -1 when it is not listed.
    int RowOf(int comNumber) const;
    void SetTicked(int row, bool ticked);

    // Start: checks the boxes (a message names what is wrong) and starts the
    // ticked radios; false when nothing started.
    bool StartWriting();
    void StopWriting();
    // The status text of a row.
    QString Status(int row) const;

    void reject() override;

private:
    void Build();
    void FillPorts();
    void ChooseLogFile();
    void ShowResult(int radio);
    void Finished();
    void SetRunning(bool running);
    QString ResultText(const FleetRadioResult& r) const;
    QString T(int number) const;

    const RadioData& data_;
    const Texts& texts_;
    Prompter& prompter_;
    QString mySetupFile_;
    std::vector<ComPortEntry> ports_;
    // Table row of each radio of the running fleet.
    std::vector<int> rows_;
    std::unique_ptr<FleetDriver> fleet_;
    bool closeWhenStopped_ = false;
    bool logFailed_ = false;

    QTableWidget* grid_ = nullptr;
    QLineEdit* dtmfFrom_ = nullptr;
    QLineEdit* tone5From_ = nullptr;
    QCheckBox* verify_ = nullptr;
    QLineEdit* log_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace zephil
