// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/PracticeRadioPort.h"

#include <unistd.h>

#include <QDir>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "link/ComPorts.h"
#include "practice/PracticeRadio.h"
#include "text/IniFile.h"

namespace zephil {

namespace {

// Keep() is tried at this period but writes only when the count of stored writes has moved and the
// model is idle, so a quiet radio costs no disk writes.
constexpr int kKeepInterval = 500;  // ms between looks for a changed memory

}  // namespace

// Keys that give no number above 0 are skipped. A matching identity returns its number at once;
// otherwise the lowest number not in use is saved. Example: COM1, COM2 and COM4 in use gives 3.
int ComNumberForIdentity(const QString& settingsFile, const std::string& identity) {
    const std::string file = settingsFile.toStdString();
    IniFile ini = IniFile::Load(file);
    std::set<int> used;
    for (const auto& [key, value] : ini.Entries(kPortsSection)) {
        const int n = ComNumberOf(key);
        if (n <= 0) continue;
        if (value == identity) return n;
        used.insert(n);
    }
    int n = 1;
    while (used.contains(n)) ++n;
    ini.Set(kPortsSection, ComKeyOf(n), identity);
    ini.Save(file);
    return n;
}

// The timer has this object as its parent, so it goes with it. It is started only once Start() has
// a running radio.
PracticeRadioPort::PracticeRadioPort(QString userDataFolder, QObject* parent)
    : QObject(parent), folder_(std::move(userDataFolder)), timer_(new QTimer(this)) {
    timer_->setInterval(kKeepInterval);
    connect(timer_, &QTimer::timeout, this, [this] { Keep(false); });
}

// Stop() saves a memory changed since the last save and removes the device name.
PracticeRadioPort::~PracticeRadioPort() {
    Stop();
}

QString PracticeRadioPort::DeviceName() const {
    return folder_ + QStringLiteral("/practice-radio.tty");
}

int PracticeRadioPort::Start(const QString& settingsFile, QString& error) {
    const std::string link = DeviceName().toStdString();
    // A second Start() skips all of this and only looks up the number.
    if (!radio_) {
        const std::string memoryFile = practice::PracticeMemoryFile(folder_.toStdString());
        practice::RadioMemory memory{};
        std::error_code ec;
        // A memory file that exists but does not load fails the start, rather than being replaced
        // by a fresh memory.
        if (std::filesystem::exists(memoryFile, ec)) {
            std::string reason;
            const auto loaded = practice::LoadPracticeMemory(memoryFile, 0, reason);
            if (!loaded) {
                error = QString::fromStdString(reason);
                return 0;
            }
            memory = *loaded;
        } else {
            memory = practice::FreshPracticeMemory(0);
        }
        // Saving before the radio runs makes an unwritable memory file fail here, not silently on
        // every later Keep().
        if (const std::string reason = practice::SavePracticeMemory(memoryFile, memory); !reason.empty()) {
            error = QString::fromStdString(reason);
            return 0;
        }
        auto radio = std::make_unique<practice::PtyRadio>();
        radio->With([&](practice::RadioModel& m) {
            m.memory = memory;
            m.band = practice::BandOfMemory(memory);
            return 0;
        });
        if (!radio->Start()) {
            error = QString::fromLocal8Bit(std::strerror(errno));
            return 0;
        }
        ::unlink(link.c_str());
        // The name is unlinked first because symlink() fails on a name left by an earlier run. On
        // failure the local radio's destructor stops it again.
        if (::symlink(radio->SlavePath().c_str(), link.c_str()) != 0) {
            error = QString::fromStdString(link + ": " + std::strerror(errno));
            return 0;
        }
        radio_ = std::move(radio);
        // kept_ is compared with the model's count of stored writes, so a save follows only from
        // writes made during this run.
        kept_ = 0;
        timer_->start();
    }
    // The identity is the fixed link, not the pseudo-terminal's own path, which can differ from
    // run to run.
    return ComNumberForIdentity(settingsFile, link);
}

void PracticeRadioPort::Keep(bool atEnd) {
    if (!radio_) return;
    practice::RadioMemory now{};
    const bool changed = radio_->With([&](practice::RadioModel& m) {
        // Mid-conversation (not idle) the save waits, except at the end, when anything unsaved is
        // written.
        if (m.StoredWrites() == kept_ || (!atEnd && !m.Idle())) return false;
        kept_ = m.StoredWrites();
        now = m.memory;
        return true;
    });
    // A memory that cannot be kept costs only the practice radio's next run.
    if (changed) practice::SavePracticeMemory(practice::PracticeMemoryFile(folder_.toStdString()), now);
}

// The radio's thread is joined before the last Keep(), so no write can follow the final save.
void PracticeRadioPort::Stop() {
    if (!radio_) return;
    timer_->stop();
    radio_->Stop();
    Keep(true);
    radio_.reset();
    ::unlink(DeviceName().toStdString().c_str());
}

}  // namespace zephil
