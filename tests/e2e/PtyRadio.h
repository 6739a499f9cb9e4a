// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests' radio on a pseudo-terminal is the program's practice radio.
#include "RadioModel.h"
#include "qt/PtyRadio.h"

namespace zephil::test {
using namespace zephil::practice;
}  // namespace zephil::test
