// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program -> "Test Connection...": the connection check of the port (or of
// every port), without writing to the radio. Each port's cause, its fix and
// what was tried; a report to attach to a question. The same check as
// 'zephil doctor'.
#include <QDialog>
#include <QString>
#include <functional>
#include <string>

#include "base/Texts.h"
#include "datafile/FileCommands.h"
#include "qt/ConnectionProbe.h"

class QPlainTextEdit;
class QPushButton;

namespace zephil {

constexpr int kTextTestConnectionMenu = 7940;
constexpr int kTextCheckAgain = 7941;
constexpr int kTextSaveReport = 7942;
constexpr int kTextTestConnectionTitle = 7943;
constexpr int kTextChecking = 7944;
constexpr int kTextReportNotWritten = 7945;
constexpr int kTextClose = 7946;
constexpr int kTextNoRadioOnAnyPort = 7947;
constexpr int kTextRadioOnPort = 7948;

class FrmConnectionCheck : public QDialog {
    Q_OBJECT
public:
    // port: the device of the program's port, "" for every port.
    FrmConnectionCheck(const Texts& texts, Prompter& prompter, FileChooser& files, std::string port,
                       QString settingsFile, QWidget* parent = nullptr);

    // Runs the check now (also once when the dialog is first shown).
    void Check();
    // Asks for a file and writes the report there; false when not written.
    bool SaveReport();

    QPlainTextEdit* Result() const { return result_; }
    const ConnectionCheckResult& LastResult() const { return last_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const Texts& texts_;
    Prompter& prompter_;
    FileChooser& files_;
    std::string port_;
    QString settingsFile_;
    doctor::SystemView sys_;
    ConnectionCheckResult last_;
    bool checked_ = false;

    QPlainTextEdit* result_;
    QPushButton* again_;
    QPushButton* save_;
    QPushButton* close_;
};

// The text the check shows for its result.
std::string ConnectionCheckText(const ConnectionCheckResult& result, const Texts& texts);

}  // namespace zephil
