// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core's texts are UTF-8 std::string, the windows' QString.
#include <QString>
#include <string>

namespace zephil {

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string S(const QString& s) {
    return s.toStdString();
}

// A single-byte record field as a box shows it: one character per byte, so
// that whatever a data file or the radio held comes back byte for byte.
inline QString ByteText(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
inline std::string TextBytes(const QString& text) {
    return text.toLatin1().toStdString();
}

}  // namespace zephil
