// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which values of the working data a write to the radio would refuse, found
// before any radio is called: by the encoders themselves, one field at a time
// on top of values they take, so that the answer is always the write's own.
// The command line's load and check and the write of both programs use it.
#include <string>
#include <string_view>
#include <vector>

#include "radio/ModelProfile.h"
#include "radio/RadioData.h"

namespace zephil {

struct WriteProblem {
    std::string path;     // as in the JSON document: "UFreData[3].RxFreq", "Option.VoxOn"
    int channel = -1;     // the channel number of a channel field; -1 for other records
    std::string field;    // "RxFreq"; empty when no one field is to blame (path: the encoder)
    std::string value;    // the value as the data hold it: 7, "ABCDEFGHI"
    std::string encoder;  // the encoder that refuses it: "SetCommDataByFrequency"

    // "channel 12 (UFreData[3]) RxFreq = \"ABCDEFGHI\"" or "Option.VoxOn = 7";
    // channelWord is the word for a channel in the user's language.
    std::string Where(const std::string& channelWord = "channel") const;
};

// Every value the write would refuse, channels first (in list order), then the
// other records in the order of the encoders. Empty: the write takes the data.
// A value refused only together with another field of its record names the
// record ("DTMF.Codes[0]"). encoder: only the values that one refuses.
std::vector<WriteProblem> FindWriteProblems(const RadioData& data, const ModelProfile& model = kZephilProfile,
                                            std::string_view encoder = {});

}  // namespace zephil
