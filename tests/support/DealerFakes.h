// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fakes around the dealer tool's exchange: a window whose "controls" hold a
// DealerInfo and a band selection, and a bench of one program, one cable and
// the radios plugged into it one after another.
#include <string>
#include <utility>
#include <vector>

#include "LinkFakes.h"
#include "dealer/DealerExchange.h"

namespace zephil::test {

struct FakeDealerWindow : DealerWindow {
    // The controls: what ShowByData put there and what the user changed since.
    DealerInfo controls;
    int bandSelected = 0;  // -1: no band selected
    std::vector<DealerInfo> shown;
    std::vector<bool> looks;  // argument of each ShowStartMulWrite
    std::string radioNo;
    std::vector<std::string> statuses;
    std::vector<std::pair<long, bool>> finished;
    int gets = 0;

    void ShowByData(const DealerInfo& info) override {
        shown.push_back(info);
        controls = info;
        bandSelected = info.BandCode >= 0 && info.BandCode < kDealerBandCount ? info.BandCode : -1;
    }
    int GetDataByShow(DealerInfo& info) override {
        ++gets;
        const int band = info.BandCode;
        info = controls;
        info.BandCode = band;
        return bandSelected;
    }
    bool ShowStartMulWrite(bool running) override {
        looks.push_back(running);
        if (running) {
            radioNo.clear();
            statuses.push_back({});
        }
        return running;
    }
    void ShowRadioNo(const std::string& text) override { radioNo = text; }
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    void RadioFinished(long no, bool written) override { finished.emplace_back(no, written); }
};

struct DealerBench {
    explicit DealerBench(int lang = 1) : exchange(info, block, port, timer, prompter, window, lang) {
        FillDealerBlock(radio.memory, 1);
        window.bandSelected = 1;  // the band of radio 1: no band question
    }
    RadioModel radio;
    FakePort port{radio};
    FakeTimer timer;
    ScriptedPrompter prompter;
    FakeDealerWindow window;
    DealerInfo info = InitDealerInfo({2026, 12, 12});
    DealerBlock block{};
    DealerExchange exchange;

    template <typename Stop = bool (*)()>
    void Run(Stop stop = [] { return false; }) {
        RunOnFakes(port, timer, exchange, std::numeric_limits<std::size_t>::max(), stop);
    }
    // The radio's identity and dealer block as it stands.
    static DealerBlock BlockOf(const RadioMemory& memory) {
        DealerBlock b;
        std::copy(memory.begin() + kDealerBlockBase, memory.begin() + kDealerBlockBase + 256, b.begin());
        return b;
    }
};

}  // namespace zephil::test
