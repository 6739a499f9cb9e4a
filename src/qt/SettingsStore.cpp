// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/SettingsStore.h"

#include <QSettings>
#include <optional>
#include <utility>

#include "base/ProgramName.h"

namespace zephil {

namespace {

const QString kName = QString::fromLatin1(kProgramName);
const QString kGroup = QStringLiteral("Settings");
const QString kRecentFiles = QStringLiteral("RecentFiles");

// Nothing when the value is absent or not a whole number.
std::optional<int> ReadNumber(const QSettings& s, const QString& name) {
    bool ok = false;
    // Surrounding spaces are dropped before parsing, so " 42 " gives 42, while "4.5", "" or a
    // missing key give nothing.
    const int n = s.value(name).toString().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace

// Each key falls back on its own: a stored MainLeft with no MainWidth keeps that left and takes
// the screen width, and a first run starts at the origin covering the screen.
WindowPlacement SettingsStore::ReadMainPlacement(int screenWidthTwips, int screenHeightTwips) const {
    QSettings s(kName, kName);
    s.beginGroup(kGroup);
    WindowPlacement p;
    p.left = ReadNumber(s, QStringLiteral("MainLeft")).value_or(0);
    p.top = ReadNumber(s, QStringLiteral("MainTop")).value_or(0);
    p.width = ReadNumber(s, QStringLiteral("MainWidth")).value_or(screenWidthTwips);
    p.height = ReadNumber(s, QStringLiteral("MainHeight")).value_or(screenHeightTwips);
    return p;
}

void SettingsStore::WriteMainPlacement(const WindowPlacement& placement) {
    // Written once, and not at all when the window did not move: every close
    // goes through here.
    QSettings s(kName, kName);
    s.beginGroup(kGroup);
    const std::pair<QString, int> values[] = {{QStringLiteral("MainLeft"), placement.left},
                                              {QStringLiteral("MainTop"), placement.top},
                                              {QStringLiteral("MainWidth"), placement.width},
                                              {QStringLiteral("MainHeight"), placement.height}};
    for (const auto& [name, value] : values) {
        // Decimal text, the form ReadNumber parses back.
        const QString text = QString::number(value);
        // Compared key by key, so moving the window without resizing it rewrites only MainLeft and
        // MainTop.
        if (s.value(name).toString() != text) s.setValue(name, text);
    }
}

QStringList SettingsStore::ReadRecentFiles() const {
    QSettings s(kName, kName);
    s.beginGroup(kGroup);
    // An absent key gives an empty list.
    return s.value(kRecentFiles).toStringList();
}

void SettingsStore::WriteRecentFiles(const QStringList& files) {
    QSettings s(kName, kName);
    s.beginGroup(kGroup);
    s.setValue(kRecentFiles, files);
}

}  // namespace zephil
