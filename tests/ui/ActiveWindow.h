// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog tests that type keys need the dialog to be the active window.
#include <QTest>
#include <QWidget>

namespace zephil::test {

// Shows w and makes it the active window; false when it never becomes so.
inline bool ShowActive(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

}  // namespace zephil::test
