#include "image/ChannelTexts.h"

#include "image/Formats.h"

namespace zephil {

std::string ChannelToneText(int toneType, int ctcssIndex, int dcsValue, int userCTCSS,
                            const std::string& offText) {
    switch (toneType) {
        case 1:
            return CTCSSDisplay(ctcssIndex, userCTCSS);
        case 2:
            return DCSDisplay(dcsValue);
        default:
            return offText;
    }
}

int PowerTextNumber(int txPower) {
    constexpr int kPowerTexts[] = {1205, 1221, 1204};
    return txPower >= 0 && txPower <= 2 ? kPowerTexts[txPower] : 0;
}

}  // namespace zephil
