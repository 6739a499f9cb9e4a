#include "radio/ImageCodec.h"

#include <string>

#include "image/Channel.h"

namespace zephil {

namespace {

template <typename Encoder>
void RunEncoder(const char* name, Encoder encode, CommImage& image, const UserIo& io) {
    if (!image.CommDataOK) return;
    if (encode()) return;
    image.CommDataOK = false;
    io.prompter.ask(std::string(name) + "Error", Buttons::Ok, Icon::None);
}

}  // namespace

void SetCommDataByAllData(const RadioData& data, CommImage& image, const UserIo& io) {
    RunEncoder(
        "SetCommDataByFrequency", [&] { return SetCommDataByFrequency(data.channels, image); }, image, io);
    // Next, in this order: "SetCommDataByOption" (function settings),
    // "SetCommDataBy5Tone", "SetCommDataByDTMF", "SetCommDataByDTMFCommuBook".
}

void SetAllDataByCommData(RadioData& data, const CommImage& image) {
    SetFrequencyByCommData(data.channels, image);
    // Next, in this order: function settings, 5-Tone, DTMF, communication book.
}

}  // namespace zephil
