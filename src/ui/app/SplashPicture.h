// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start picture of ANV_ZEPHIL, drawn. The build writes it to StartE.jpg
// and StartC.jpg; the splash window draws it itself when a file is missing.
#include <QImage>

namespace zephil {

// langIndex 2 gives the Chinese picture, anything else the English one.
QImage DrawSplashPicture(int langIndex);

}  // namespace zephil
