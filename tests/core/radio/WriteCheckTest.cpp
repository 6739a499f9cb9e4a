// SPDX-License-Identifier: GPL-3.0-or-later
// What a write to the radio would refuse, found without a radio: each value
// by its path, channel and field, and nothing in data the write takes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScriptedPrompter.h"
#include "datafile/DefaultData.h"
#include "radio/ImageCodec.h"
#include "radio/WriteCheck.h"

namespace zephil {
namespace {

// SetDefaultRecords and AddDefaultChannels fill the data that each case then spoils.
RadioData NewData() {
    RadioData data;
    SetDefaultRecords(data);
    AddDefaultChannels(data);
    return data;
}

// "UFreData[1].RxFreq = ..." lines of the problems, as a test can compare them.
std::vector<std::string> Paths(const std::vector<WriteProblem>& problems) {
    // Gives one line per problem, so a whole list of problems compares at once.
    std::vector<std::string> out;
    for (const WriteProblem& p : problems) out.push_back(p.path + " = " + p.value + " (" + p.encoder + ")");
    return out;
}

TEST(WriteCheck, NewDataAndDefaultRecordsAreTakenWhole) {
    // Neither default-filled data nor a default-constructed RadioData has any problem.
    EXPECT_TRUE(FindWriteProblems(NewData()).empty());
    EXPECT_TRUE(FindWriteProblems(RadioData{}).empty());
}

TEST(WriteCheck, EveryRefusedValueIsNamedByItsPathAndChannel) {
    struct Case {
        const char* name;
        std::function<void(RadioData&)> spoil;
        std::vector<std::string> paths;
    };
    // Each case spoils fields of new data and lists the expected problems in their expected order.
    const std::vector<Case> cases = {
        {"frequency that is no frequency",
         [](RadioData& d) { d.channels.UFreData[1].RxFreq = "ABCDEFGHI"; },
         {"UFreData[1].RxFreq = \"ABCDEFGHI\" (SetCommDataByFrequency)"}},
        {"two fields of one channel and one of another",
         [](RadioData& d) {
             d.channels.UFreData[0].TxPower = 9;
             // A name of two raw bytes, which the problem shows in escaped hex.
             d.channels.UFreData[0].Name = "\xD6\xD0";
             d.channels.UFreData[2].TxFreq = "12G";
         },
         {"UFreData[0].TxPower = 9 (SetCommDataByFrequency)",
          "UFreData[0].Name = \"\\xd6\\xd0\" (SetCommDataByFrequency)",
          "UFreData[2].TxFreq = \"12G\" (SetCommDataByFrequency)"}},
        {"records after the channels, in encoder order",
         [](RadioData& d) {
             // These are set in an order other than the expected one. The problems follow encoder
             // order, and DTMF.SendTime is checked by the option encoder.
             d.signalling.Tone5.PauseTime = 300;
             d.signalling.Option.TOT = 300;
             d.signalling.DTMF.SendTime = 256;
         },
         {"DTMF.SendTime = 256 (SetCommDataByOption)", "Option.TOT = 300 (SetCommDataByOption)",
          "Tone5.PauseTime = 300 (SetCommDataBy5Tone)"}},
        {"a valid identity length beside a refused value: only the value",
         [](RadioData& d) {
             // A valid five-digit identity with its length is not reported; only the pause time
             // is.
             d.signalling.Tone5.ID = "12345";
             d.signalling.Tone5.IDLength = 5;
             d.signalling.Tone5.PauseTime = 300;
         },
         {"Tone5.PauseTime = 300 (SetCommDataBy5Tone)"}},
        {"a code refused only with its length: the record",
         [](RadioData& d) {
             // The code is refused only together with its length, so the problem names the whole
             // record with an empty value.
             d.signalling.DTMF.Codes[3].Code = "12X";
             d.signalling.DTMF.Codes[3].Length = 3;
         },
         {"DTMF.Codes[3] =  (SetCommDataByDTMF)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadioData data = NewData();
        c.spoil(data);
        // A copy taken before the check shows that FindWriteProblems leaves the data unchanged.
        const RadioData before = data;
        const std::vector<WriteProblem> problems = FindWriteProblems(data);
        EXPECT_EQ(Paths(problems), c.paths);
        EXPECT_EQ(data, before);
        for (const WriteProblem& p : problems) {
            // A channel problem carries the number of the record at the path's index. substr(9)
            // skips "UFreData[", and stoi stops at the ].
            if (p.path.starts_with("UFreData[")) {
                const int index = std::stoi(p.path.substr(9));
                EXPECT_EQ(p.channel, data.channels.UFreData[static_cast<std::size_t>(index)].ChannelNo);
            } else {
                // Problems outside the channel records carry channel -1.
                EXPECT_EQ(p.channel, -1);
            }
        }
    }
}

TEST(WriteCheck, TheWritesMessageNamesTheChannelAndField) {
    RadioData data = NewData();
    data.channels.UFreData[1].RxFreq = "ABCDEFGHI";
    const int number = data.channels.UFreData[1].ChannelNo;
    test::ScriptedPrompter prompter;
    test::NumberTexts texts;
    CommImage image;
    InitCommData(image);
    image.CommDataOK = true;
    // A real write of the same bad frequency stops, and its message names the channel and the
    // field.
    SetCommDataByAllData(data, image, UserIo{prompter, texts});
    EXPECT_FALSE(image.CommDataOK);
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{"SetCommDataByFrequencyError\ntext 7200 " + ChannelLabel(number) +
                                       " (UFreData[1]) RxFreq = \"ABCDEFGHI\""});
}

}  // namespace
}  // namespace zephil
