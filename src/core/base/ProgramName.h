// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs' names, written nowhere else. The programming application's
// names its window title, the About box, the splash picture, the per-user
// settings store and settings folder, the creator of its PDF documents; the
// dealer tool's names its window title and its Qt application.
namespace zephil {

inline constexpr char kProgramName[] = "ANV_ZEPHIL";
inline constexpr char kDealerProgramName[] = "ANV_ZEPHIL_SetO";

}  // namespace zephil
