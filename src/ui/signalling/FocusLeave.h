// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks that run when a box is left, as the 5-Tone dialogs do with their
// identity and code boxes.
#include <functional>

class QWidget;

namespace zephil {

// Runs fn when box loses the focus to another control of its window. Losing it
// to a message box or another window does not count, nor moving to the
// window's "CommandCancel" button, which drops what the box holds anyway.
void OnFocusLeave(QWidget* box, std::function<void()> fn);

}  // namespace zephil
