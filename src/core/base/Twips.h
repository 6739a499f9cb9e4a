// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window metrics of the radio's own design are in twips, 15 to the pixel.
namespace zephil {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int TwipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}
inline constexpr int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

}  // namespace zephil
