// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests' radio is the program's practice radio.
#include "practice/RadioModel.h"

namespace zephil::test {
using namespace zephil::practice;
}  // namespace zephil::test
