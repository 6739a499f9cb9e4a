// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

namespace zephil {

// A text of the language files with its places filled: %1 by args[0], %2
// by args[1] ... (a place without an argument stays as it is).
std::string FillPlaces(std::string text, const std::vector<std::string>& args);

}  // namespace zephil
