// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programming application's name: its window title, the About box, the
// splash picture, the per-user settings store's organisation and application,
// the creator of its PDF documents.
namespace zephil {

inline constexpr char kProgramName[] = "ANV_ZEPHIL";

}  // namespace zephil
