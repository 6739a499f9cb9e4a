// SPDX-License-Identifier: GPL-3.0-or-later
// Another model of the family is a profile: its codecs and its transfer ranges
// are what the drivers and the address plan follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScriptedPrompter.h"
#include "link/AddressPlan.h"
#include "link/Frames.h"
#include "radio/ImageCodec.h"

namespace zephil {
namespace {

using test::NumberTexts;
using test::ScriptedPrompter;

std::vector<std::string> calls;

const ImageCodecStep kSteps[] = {
    {"First", [](RadioData&, CommImage&) { return calls.push_back("encode first"), true; },
     [](RadioData&, const CommImage&) { calls.push_back("decode first"); }},
    {"Second", [](RadioData&, CommImage&) { return calls.push_back("encode second"), false; },
     [](RadioData&, const CommImage&) { calls.push_back("decode second"); }},
    {"Third", [](RadioData&, CommImage&) { return calls.push_back("encode third"), true; },
     [](RadioData&, const CommImage&) { calls.push_back("decode third"); }},
};

// Two memory channels, addresses 0..127, 64..95 never transferred.
constexpr ModelProfile kSmall{
    .ModelName = "SMALL",
    .ModelVersion = "V1",
    .TransferEndAddress = 112,
    .NeverTransferred = {64, 95},
    .ChannelMaps = {96, 111},
    .ValidMapAddress = 96,
    .MemoryChannels = 2,
    .Codecs = kSteps,
};

TEST(ModelProfile, CodecsRunInTheProfilesOrder) {
    ScriptedPrompter prompter;
    NumberTexts texts;
    RadioData data;
    CommImage image;
    calls.clear();
    SetCommDataByAllData(data, image, UserIo{prompter, texts}, kSmall);
    // (The refusal is then looked into by the failing encoder alone.)
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"encode first", "encode second"}));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "encode third"), 0);
    EXPECT_FALSE(image.CommDataOK);
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"SecondError"});

    calls.clear();
    SetAllDataByCommData(data, image, kSmall);
    EXPECT_EQ(calls, (std::vector<std::string>{"decode first", "decode second", "decode third"}));
}

TEST(ModelProfile, AddressPlanFollowsTheProfile) {
    AddressPlan plan;
    plan.model = &kSmall;
    plan.PreReadRanges = {kSmall.ChannelMaps};
    BuildWritePlan(plan, {2});
    EXPECT_EQ(plan.SkipRanges, (std::vector<AddressRange>{{0, 31}, {64, 95}}));
    EXPECT_EQ(plan.PlanTotalBlocks, 4);  // 0..112 in blocks of 16, less 4 skipped

    CommImage image;
    image.CommData[96] = 0b01;  // channel 1 present, channel 2 absent
    BuildReadSkipPlan(plan, image);
    // Channel 2's slot, the never transferred range and the maps read first.
    EXPECT_EQ(plan.SkipRanges, (std::vector<AddressRange>{{32, 111}}));
}

TEST(ModelProfile, ReadFetchesTheProfilesMapsFirst) {
    AddressPlan plan;
    plan.model = &kSmall;
    plan.PlanMode = PlanPreRead;
    plan.EndAddress = kSmall.TransferEndAddress;
    plan.CurAddress = -ReadBlockSize;
    CommImage image;
    image.CommData[96] = 0b01;
    std::vector<int> order;
    while (AdvanceReadRequest(plan, image)) order.push_back(plan.CurAddress);
    EXPECT_EQ(order, (std::vector<int>{96, 0, 16, 112}));
}

}  // namespace
}  // namespace zephil
