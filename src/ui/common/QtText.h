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

}  // namespace zephil
