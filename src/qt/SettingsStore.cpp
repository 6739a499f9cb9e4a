// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/SettingsStore.h"

#include <QSettings>
#include <utility>

#include "base/ProgramName.h"

namespace zephil {

namespace {

const QString kName = QString::fromLatin1(kProgramName);
const QString kGroup = QStringLiteral("Settings");

}  // namespace

std::optional<int> SettingsStore::ReadNumber(const QString& name) const {
    QSettings s(kName, kName);
    s.beginGroup(kGroup);
    const QVariant v = s.value(name);
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

void SettingsStore::WriteNumber(const QString& name, int value) {
    QSettings s(kName, kName);
    s.beginGroup(kGroup);
    s.setValue(name, QString::number(value));
}

WindowPlacement SettingsStore::ReadMainPlacement(int screenWidthTwips, int screenHeightTwips) const {
    WindowPlacement p;
    p.left = ReadNumber(QStringLiteral("MainLeft")).value_or(0);
    p.top = ReadNumber(QStringLiteral("MainTop")).value_or(0);
    p.width = ReadNumber(QStringLiteral("MainWidth")).value_or(screenWidthTwips);
    p.height = ReadNumber(QStringLiteral("MainHeight")).value_or(screenHeightTwips);
    return p;
}

void SettingsStore::WriteMainPlacement(const WindowPlacement& placement) {
    // One store opened and written once, and not at all when the window did
    // not move: every close goes through here.
    QSettings s(kName, kName);
    s.beginGroup(kGroup);
    const std::pair<QString, int> values[] = {{QStringLiteral("MainLeft"), placement.left},
                                              {QStringLiteral("MainTop"), placement.top},
                                              {QStringLiteral("MainWidth"), placement.width},
                                              {QStringLiteral("MainHeight"), placement.height}};
    for (const auto& [name, value] : values) {
        const QString text = QString::number(value);
        if (s.value(name).toString() != text) s.setValue(name, text);
    }
}

}  // namespace zephil
