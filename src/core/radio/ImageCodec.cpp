#include "radio/ImageCodec.h"

#include <string>

namespace zephil {

void SetCommDataByAllData(RadioData& data, CommImage& image, const UserIo& io, const ModelProfile& model) {
    for (const ImageCodecStep& step : model.Codecs) {
        if (!image.CommDataOK) return;
        if (step.Encode(data, image)) continue;
        image.CommDataOK = false;
        io.prompter.ask(std::string(step.Name) + "Error", Buttons::Ok, Icon::None);
    }
}

void SetAllDataByCommData(RadioData& data, const CommImage& image, const ModelProfile& model) {
    for (const ImageCodecStep& step : model.Codecs) step.Decode(data, image);
}

}  // namespace zephil
