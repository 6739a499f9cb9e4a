// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/ImageCodec.h"

#include <string>

#include "radio/WriteCheck.h"

namespace zephil {

namespace {

// The encoder's message, with the values it refuses named beside it, so that
// the user finds the channel and the field to mend.
std::string RefusalText(const ImageCodecStep& step, const RadioData& data, const UserIo& io,
                        const ModelProfile& model) {
    constexpr std::size_t kShown = 10;
    std::string text = std::string(step.Name) + "Error";
    std::string word = io.texts.LangText(7200);
    if (word.empty()) word = "channel";
    std::size_t count = 0;
    for (const WriteProblem& p : FindWriteProblems(data, model, step.Name)) {
        if (p.field.empty()) continue;
        if (count++ < kShown) text += "\n" + p.Where(word);
    }
    if (count > kShown) {
        std::string more = io.texts.LangText(7201);
        if (more.empty()) more = "and %1 more";
        if (const auto at = more.find("%1"); at != std::string::npos)
            more.replace(at, 2, std::to_string(count - kShown));
        text += "\n" + more;
    }
    return text;
}

}  // namespace

void SetCommDataByAllData(RadioData& data, CommImage& image, const UserIo& io, const ModelProfile& model) {
    for (const ImageCodecStep& step : model.Codecs) {
        if (!image.CommDataOK) return;
        // The encoders may tidy what they read: the names are found on the data as given.
        const RadioData given = data;
        if (step.Encode(data, image)) continue;
        image.CommDataOK = false;
        io.prompter.ask(RefusalText(step, given, io, model), Buttons::Ok, Icon::None);
    }
}

void SetAllDataByCommData(RadioData& data, const CommImage& image, const ModelProfile& model) {
    for (const ImageCodecStep& step : model.Codecs) step.Decode(data, image);
}

}  // namespace zephil
