// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/ScanAlert.h"

#include <algorithm>
#include <initializer_list>

namespace zephil {

namespace {

// Copies the given tones into the first slots in order; slots past the list keep their old values,
// and the list may hold at most 14 tones, the size of Tones.
void SetTip(ToneTip& tip, std::initializer_list<ToneTipTone> tones) {
    std::size_t i = 0;
    for (const auto& t : tones) tip.Tones[i++] = t;
    tip.Repeat = 1;
    tip.Pause = 0;
}

}  // namespace

bool ToneTip::IsDefined() const {
    return Repeat > 0 &&
           std::any_of(Tones.begin(), Tones.end(), [](const ToneTipTone& t) { return t.Length > 0; });
}

// Only entries 0 to 4 are set, each with one repeat and no pause; entries 5 to 7 keep their
// contents, and entry 1 fills all 14 tone slots.
void SetDefaultToneTips(ToneTipTable& table) {
    auto& e = table.Entries;
    SetTip(e[0], {{210, 10}, {0, 10}, {210, 10}, {0, 10}, {210, 10}, {0, 10}, {210, 10}});
    // clang-format off
    SetTip(e[1], {{80, 4}, {0, 4}, {80, 4}, {0, 4}, {80, 4}, {0, 4}, {80, 4},
                  {0, 4}, {80, 4}, {0, 4}, {80, 4}, {0, 4}, {80, 4}, {0, 4}});
    // clang-format on
    SetTip(e[2], {{170, 3}, {90, 3}, {170, 3}, {90, 3}, {170, 3}, {90, 3}, {170, 3}});
    SetTip(e[3], {{64, 6}, {94, 6}, {134, 6}, {163, 6}, {192, 6}});
    SetTip(e[4], {{150, 20}, {70, 20}, {150, 20}, {70, 20}, {150, 20}, {70, 20}});
}

void FixAlertCodeIndex(AlertRecord& alert, const std::function<int(int)>& firstUsedFiveToneID) {
    if (alert.CodeType != kAlertCodeTypeFiveTone || !firstUsedFiveToneID) return;
    // The callback's answer is clamped into a byte, so -1 becomes 0 and 300 becomes 255.
    const int k = firstUsedFiveToneID(alert.CodeIndex);
    alert.CodeIndex = static_cast<Byte>(std::clamp(k, 0, 255));
}

}  // namespace zephil
