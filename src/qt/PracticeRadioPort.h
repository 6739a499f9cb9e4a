// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The practice radio as the window program offers it in its port dialog:
// started on demand, stopped with the program. Its pseudo-terminal is reached
// through a fixed name in the user's data folder (practice-radio.tty), which
// keeps one "COM" number in the settings from run to run; its memory is the
// one 'zephil practice-radio' keeps, saved after every conversation that
// changed it.
#include <QObject>
#include <QString>
#include <memory>

#include "qt/PtyRadio.h"

class QTimer;

namespace zephil {

class PracticeRadioPort : public QObject {
    Q_OBJECT
public:
    // userDataFolder: where the memory and the device name live.
    explicit PracticeRadioPort(QString userDataFolder, QObject* parent = nullptr);
    ~PracticeRadioPort() override;

    // Starts the radio (once) and gives it its port number in the section
    // "ports" of settingsFile. The number, or 0 with error set.
    int Start(const QString& settingsFile, QString& error);
    void Stop();
    bool Running() const { return radio_ != nullptr; }
    // The fixed name of its device.
    QString DeviceName() const;
    practice::PtyRadio* Radio() { return radio_.get(); }

private:
    // Writes the memory when a conversation has changed it (or at the end).
    void Keep(bool atEnd);

    QString folder_;
    std::unique_ptr<practice::PtyRadio> radio_;
    QTimer* timer_;
    int kept_ = 0;
};

// The number remembered for identity in the section "ports" of settingsFile;
// a new one (the lowest free) is given and saved when there is none.
int ComNumberForIdentity(const QString& settingsFile, const std::string& identity);

}  // namespace zephil
