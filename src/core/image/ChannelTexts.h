#pragma once
// Channel fields in the words of the channel grid's columns, for every place
// that shows them as the grid does. The words come from the language in use.
#include <string>

namespace zephil {

inline constexpr int kTextToneOff = 1206;

// Tone of one direction: offText for no tone, the CTCSS name (user value for
// index 51), "D023N" for DCS.
std::string ChannelToneText(int toneType, int ctcssIndex, int dcsValue, int userCTCSS,
                            const std::string& offText);
// The number of the language text of TxPower 0..2 ("High", "Middle", "Low");
// 0 for any other value, which shows nothing.
int PowerTextNumber(int txPower);

}  // namespace zephil
