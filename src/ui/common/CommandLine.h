// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of the window programs, read before any window exists.
#include <optional>

namespace zephil {

// The answers a program gives before it needs a display: the usage text for
// --help, the version for --version, and for a command line it does not
// understand a message with the usage line (exit code 2). Options of the
// window system (-platform, -style ...) are left to it. Nothing when the
// program is to start.
std::optional<int> AnswerWithoutDisplay(int argc, char** argv, const char* version, bool withFile);

}  // namespace zephil
