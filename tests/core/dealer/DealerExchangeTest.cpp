// SPDX-License-Identifier: GPL-3.0-or-later
// The dealer tool's conversation against an in-memory radio (or a row of
// them): read, write, multi-write, refusals, timeouts, wrong replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DealerFakes.h"

namespace zephil::test {
namespace {

const std::string kCommError = "Communication Error!";
const std::string kEndUnanswered = DealerText(DealerTextId::WrittenEndUnanswered, 1);
const std::string kZhangSan = "\xD5\xC5\xC8\xFD";  // 张三 in GBK
const std::vector<int> kReadBeforeWrite = {0x3B00, 0x3B10, 0x3BF0};
const std::vector<int> kWritePlan = {0x3B00, 0x3B10, 0x3B60, 0x3B70, 0x3B80, 0x3B90, 0x3BF0};

// What the user types into the window before a write.
void TypeDealerFields(FakeDealerWindow& w) {
    w.controls.DealerCode = "NEW DEALER";
    w.controls.StockDate = "2026-12-01";
    w.controls.SellDate = "2026-12-12";
    w.controls.Seller = "张三";
    w.controls.RadioPassword = "1234";
    w.controls.FreqSetFlag = 1;
    w.controls.StunFlag = 1;
    w.controls.KillFlag = 0;
    w.controls.UserCode = "XXXX";  // hidden; never written
    w.controls.SerialNumber = "2026121200000001";
}

// Radio n after a write of the fields above with band, placed by hand.
DealerBlock Written(int n, int band) {
    RadioMemory m{};
    FillDealerBlock(m, n);
    DealerBlock b = DealerBench::BlockOf(m);
    const auto put = [&](std::size_t offset, const std::string& bytes, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) b[offset + i] = i < bytes.size() ? Byte(bytes[i]) : 0;
    };
    b[15] = Byte(band);
    b[16] = Byte(b[16] | 0x06);
    put(24, "1234", 4);
    put(96, "NEW DEALER", 16);
    put(112, "2026-12-01", 16);
    put(128, "2026-12-12", 16);
    put(144, kZhangSan, 16);
    return b;
}

TEST(DealerExchange, ReadTakesTheWholeBlock) {
    DealerBench t;
    t.radio.faults.noiseBeforeHandshake = RBytes(150, 0x55);  // more than the handshake buffer holds
    ASSERT_TRUE(t.exchange.Read());
    t.Run();
    EXPECT_EQ(t.exchange.LastResult(), DealerResult::Succeeded);
    EXPECT_EQ(t.prompter.texts(), std::vector<std::string>{"Read Complete!"});
    std::vector<int> all;
    for (int a = 0x3B00; a <= 0x3BF0; a += 16) all.push_back(a);
    EXPECT_EQ(t.radio.Addresses('R'), all);
    EXPECT_EQ(t.radio.Count('W'), 0);
    EXPECT_EQ(t.radio.Count('E'), 1);
    EXPECT_EQ(t.block, DealerBench::BlockOf(t.radio.memory));
    EXPECT_EQ(t.info.SerialNumber, "2026010100000001");
    EXPECT_EQ(t.info.UserCode, "U1");
    EXPECT_EQ(t.info.LcdFw, "V1.02");
    EXPECT_EQ(t.info.BandCode, 1);
    EXPECT_EQ(t.info.FactoryFlag, 1);
    ASSERT_EQ(t.window.shown.size(), 1u);
    EXPECT_EQ(t.window.shown[0], t.info);
    EXPECT_FALSE(t.port.open);
    EXPECT_FALSE(t.exchange.Running());
    EXPECT_EQ(t.exchange.BlockAddress(), kDealerIdleBlockAddress);
}

TEST(DealerExchange, WrongModelEndsWithoutShowingOrWriting) {
    for (int lang : {1, 2}) {
        DealerBench t(lang);
        for (int i = 0; i < 7; ++i) t.radio.memory[std::size_t(0x3B00 + i)] = Byte("ZEPHILX"[i]);
        const DealerInfo before = t.info;
        const std::string error = lang == 2 ? "机型错误!" : "Model Type Error!";

        ASSERT_TRUE(t.exchange.Read());
        t.Run();
        EXPECT_EQ(t.radio.Addresses('R'), std::vector<int>{0x3B00});
        ASSERT_TRUE(t.exchange.Write());
        t.Run();
        EXPECT_EQ(t.radio.Addresses('R'), (std::vector<int>{0x3B00, 0x3B00, 0x3B10, 0x3BF0}));
        EXPECT_EQ(t.radio.Count('W'), 0);
        EXPECT_EQ(t.radio.Count('E'), 2);
        EXPECT_EQ(t.prompter.texts(), (std::vector<std::string>{error, error}));
        EXPECT_EQ(t.exchange.LastResult(), DealerResult::ModelError);
        EXPECT_EQ(t.info, before);
        EXPECT_TRUE(t.window.shown.empty());
        // The operation is over in every respect.
        EXPECT_EQ(t.exchange.Operation(), DealerOperation::None);
        EXPECT_EQ(t.exchange.BlockAddress(), kDealerIdleBlockAddress);
        EXPECT_FALSE(t.port.open);
    }
}

// The write reads every block it sends back from the same radio first, so
// the bytes the tool does not own stay the radio's own, even without a read
// before (the tool's block is all zeros then).
TEST(DealerExchange, WriteChangesOnlyTheDealerFields) {
    DealerBench t;
    TypeDealerFields(t.window);
    t.window.bandSelected = 1;  // the radio's band
    ASSERT_TRUE(t.exchange.Write());
    t.Run();
    EXPECT_EQ(t.prompter.texts(), std::vector<std::string>{"Write Complete!"});
    EXPECT_EQ(t.radio.Addresses('R'), kReadBeforeWrite);
    EXPECT_EQ(t.radio.Addresses('W'), kWritePlan);
    EXPECT_EQ(t.radio.Count('E'), 1);
    EXPECT_EQ(DealerBench::BlockOf(t.radio.memory), Written(1, 1));
    EXPECT_EQ(t.info.SerialNumber, "2026121200000002");
    ASSERT_FALSE(t.window.shown.empty());
    EXPECT_EQ(t.window.shown.back().SerialNumber, "2026121200000002");
    EXPECT_FALSE(t.port.open);
    EXPECT_EQ(t.exchange.LastResult(), DealerResult::Succeeded);
}

TEST(DealerExchange, BandQuestion) {
    struct Case {
        int radioBand;
        int selected;
        std::vector<Answer> answers;
        int asked;
        int written;
        int shownAfterwards;
    };
    for (const Case& c : {Case{2, 0, {Answer::Ok}, 1, 0, 0}, Case{2, 0, {Answer::Cancel}, 1, 2, 2},
                          Case{2, 2, {}, 0, 2, 2}, Case{2, -1, {}, 0, 2, 2},
                          // An erased band byte stays unless a band is chosen.
                          Case{0xFF, -1, {}, 0, 0xFF, -1}, Case{0xFF, 1, {Answer::Ok}, 1, 1, 1},
                          Case{0xFF, 1, {Answer::Cancel}, 1, 0xFF, -1}}) {
        DealerBench t;
        t.radio.memory[0x3B0F] = Byte(c.radioBand);
        TypeDealerFields(t.window);
        t.window.bandSelected = c.selected;
        t.prompter.answers = {c.answers.begin(), c.answers.end()};
        ASSERT_TRUE(t.exchange.Write());
        t.Run();
        const int asked = int(t.prompter.texts().size()) - 1;
        EXPECT_EQ(asked, c.asked) << c.radioBand << " " << c.selected;
        if (asked) {
            EXPECT_EQ(t.prompter.shown[0].text, "Frequencys is different. Overwrite?");
        }
        EXPECT_EQ(t.radio.memory[0x3B0F], c.written) << c.radioBand << " " << c.selected;
        EXPECT_EQ(t.info.BandCode, c.written);
        EXPECT_EQ(t.window.bandSelected, c.shownAfterwards);
        EXPECT_EQ(t.prompter.texts().back(), "Write Complete!");
    }
}

TEST(DealerExchange, MulWriteOfThreeRadios) {
    struct Case {
        int selected;  // the band list when the series starts; radios 1, 2, 3 have bands 1, 2, 0
        Answer answer;
        std::vector<int> bands;
        bool asked = true;
    };
    // The band question comes once per series; Cancel leaves every radio its own band.
    for (const Case& c :
         {Case{1, Answer::Cancel, {1, 2, 0}}, Case{1, Answer::Ok, {1, 1, 1}}, Case{0, Answer::Ok, {0, 0, 0}},
          Case{0, Answer::Cancel, {1, 2, 0}}, Case{-1, Answer::Ok, {1, 2, 0}, false}}) {
        DealerBench t;
        RadioMemory m2{}, m3{};
        FillDealerBlock(m2, 2);
        FillDealerBlock(m3, 3);
        t.radio.nextRadios = {m2, m3};
        TypeDealerFields(t.window);
        t.window.bandSelected = c.selected;
        t.prompter.answers = {c.answer};
        ASSERT_TRUE(t.exchange.MulWrite(3));
        t.Run();
        std::vector<std::string> texts{"Frequencys is different. Overwrite?", "MulWrite Complete!"};
        if (!c.asked) texts.erase(texts.begin());
        EXPECT_EQ(t.prompter.texts(), texts) << c.selected;
        ASSERT_EQ(t.radio.unpluggedRadios.size(), 2u);
        // Each radio keeps its own identity, flags, unused bytes and block 0x3BF0.
        EXPECT_EQ(DealerBench::BlockOf(t.radio.unpluggedRadios[0]), Written(1, c.bands[0]));
        EXPECT_EQ(DealerBench::BlockOf(t.radio.unpluggedRadios[1]), Written(2, c.bands[1]));
        EXPECT_EQ(DealerBench::BlockOf(t.radio.memory), Written(3, c.bands[2]));
        EXPECT_EQ(t.radio.Count('W'), 21);
        EXPECT_EQ(t.window.finished, (std::vector<std::pair<long, bool>>{{1, true}, {2, true}, {3, true}}));
        EXPECT_EQ(t.window.looks, (std::vector<bool>{false, true}));
        EXPECT_EQ(t.window.statuses.front(), "Writting Data...");
        EXPECT_NE(std::find(t.window.statuses.begin(), t.window.statuses.end(), "Waitting next..."),
                  t.window.statuses.end());
        EXPECT_EQ(t.window.statuses.back(), "");
        EXPECT_EQ(t.info.SerialNumber, "2026121200000004");
        EXPECT_EQ(t.exchange.LastResult(), DealerResult::Succeeded);
        EXPECT_EQ(t.exchange.RadiosWritten(), 3);
        EXPECT_FALSE(t.port.open);
    }
}

// The next radio counts only after the written one went silent for two polls.
TEST(DealerExchange, MulWriteWaitsForTheRadioToBeChanged) {
    DealerBench t;
    RadioMemory m2{};
    FillDealerBlock(m2, 2);
    t.radio.nextRadios = {m2};
    t.radio.pollsBeforeUnplug = 5;
    t.radio.pollsUnplugged = 3;
    TypeDealerFields(t.window);
    t.window.bandSelected = -1;
    ASSERT_TRUE(t.exchange.MulWrite(2));
    t.Run();
    EXPECT_EQ(t.exchange.LastResult(), DealerResult::Succeeded);
    // The polls between the first radio's END and the second radio's first read.
    std::vector<char> polls;
    int ends = 0;
    bool waiting = false;
    for (const RadioEvent& e : t.radio.log) {
        if (e.kind == 'E' && ++ends == 1) waiting = true;
        if (e.kind == 'R' && ends > 0) waiting = false;
        if (waiting && e.kind == 'P') polls.push_back(e.answered ? 'y' : 'n');
    }
    EXPECT_EQ(std::string(polls.begin(), polls.end()), "yyyyynnny");
    EXPECT_EQ(DealerBench::BlockOf(t.radio.memory), Written(2, 2));
}

// An earlier answer does not make a later poll answered: only what came
// since the poll was sent counts.
TEST(DealerExchange, NoiseWhileWaitingIsNoAnswer) {
    DealerBench t;
    RadioMemory m2{};
    t.radio.nextRadios = {m2};
    t.radio.pollsUnplugged = 100;
    ASSERT_TRUE(t.exchange.MulWrite(2));
    t.Run([&] { return t.exchange.MissedPolls() == 1; });
    Bytes echoAndNoise = HandshakeFrame();
    echoAndNoise.insert(echoAndNoise.end(), {0x00, 0x7F, 0x00});
    t.exchange.BytesArrived(echoAndNoise);
    EXPECT_EQ(t.exchange.MissedPolls(), 1);
    EXPECT_EQ(t.exchange.Step(), DealerStep::Handshake);
}

TEST(DealerExchange, MulWriteEndings) {
    // Left waiting: after 28800 unanswered polls.
    {
        DealerBench t;
        RadioMemory m2{};
        t.radio.nextRadios = {m2};
        t.radio.pollsUnplugged = 40000;
        ASSERT_TRUE(t.exchange.MulWrite(2));
        t.Run();
        EXPECT_EQ(t.prompter.texts(), std::vector<std::string>{kCommError});
        EXPECT_EQ(t.window.finished, (std::vector<std::pair<long, bool>>{{1, true}}));
        EXPECT_EQ(t.window.looks, (std::vector<bool>{false, true}));
        int unanswered = 0;
        for (const RadioEvent& e : t.radio.log) unanswered += e.kind == 'P' && !e.answered;
        EXPECT_EQ(unanswered, kMaxMissedPolls + 1);
        EXPECT_FALSE(t.port.open);
    }
    // The button again while it waits: ends at once.
    {
        DealerBench t;
        RadioMemory m2{};
        t.radio.nextRadios = {m2};
        t.radio.pollsUnplugged = 100;
        ASSERT_TRUE(t.exchange.MulWrite(2));
        t.Run([&] { return t.exchange.MissedPolls() == 3; });
        EXPECT_FALSE(t.exchange.MulWrite(2));
        EXPECT_EQ(t.window.finished, (std::vector<std::pair<long, bool>>{{1, true}}));
        EXPECT_FALSE(t.exchange.Running());
        EXPECT_EQ(t.exchange.LastResult(), DealerResult::Stopped);
        EXPECT_FALSE(t.port.open);
        EXPECT_FALSE(t.timer.running);
        EXPECT_EQ(t.window.looks, (std::vector<bool>{false, true}));
        EXPECT_TRUE(t.prompter.texts().empty());
        EXPECT_TRUE(t.exchange.Read()) << "Read is usable again";
    }
    // Interrupted: the radio in progress is finished, no further one.
    {
        DealerBench t;
        RadioMemory m2{};
        FillDealerBlock(m2, 2);
        t.radio.nextRadios = {m2};
        ASSERT_TRUE(t.exchange.MulWrite(2));
        t.exchange.FinishAfterCurrentRadio();
        t.Run();
        EXPECT_EQ(t.exchange.LastResult(), DealerResult::Stopped);
        EXPECT_EQ(t.window.finished, (std::vector<std::pair<long, bool>>{{1, true}}));
        EXPECT_EQ(t.radio.Count('W'), 7);
        EXPECT_TRUE(t.prompter.texts().empty());
    }
    // A radio of another model ends the series after its END.
    {
        DealerBench t;
        RadioMemory m2{};
        FillDealerBlock(m2, 2);
        m2[0x3B06] = 'X';
        t.radio.nextRadios = {m2};
        ASSERT_TRUE(t.exchange.MulWrite(3));
        t.Run();
        EXPECT_EQ(t.prompter.texts(), std::vector<std::string>{"Model Type Error!"});
        EXPECT_EQ(t.window.finished, (std::vector<std::pair<long, bool>>{{1, true}, {2, false}}));
        EXPECT_EQ(t.radio.memory, m2);
        EXPECT_EQ(t.radio.Count('E'), 3);  // radio 1 after its write and once more while waiting; radio 2
        EXPECT_EQ(t.window.looks, (std::vector<bool>{false, true}));
        EXPECT_EQ(t.exchange.BlockAddress(), kDealerIdleBlockAddress);
    }
    // No count, no multi-write.
    {
        DealerBench t;
        EXPECT_FALSE(t.exchange.MulWrite(0));
        EXPECT_TRUE(t.port.sent.empty());
        EXPECT_TRUE(t.window.looks.empty());
    }
}

// A refused block or END is sent again, three sends in all; never reported
// as written after a refusal it could not get past. A radio that refused a
// block gets END all the same, so that it leaves programming mode; one that
// took every block holds the new data though it refuses END.
TEST(DealerExchange, Refusals) {
    struct Case {
        int refusedBlock;  // 0: END
        int refusals;
        const char* message;
        int writes;
        int ends;
    };
    for (const Case& c :
         {Case{0x3B60, 1, "Write Complete!", 8, 1}, Case{0x3B60, 2, "Write Complete!", 9, 1},
          // Two blocks were taken before the refusals: the radio is partly written.
          Case{0x3B60, 3, "Radio partly written: The radio refused the block at 0x3B60; write it again.", 5,
               1},
          Case{0, 2, "Write Complete!", 7, 3}, Case{0, 3, kEndUnanswered.c_str(), 7, 3}}) {
        DealerBench t;
        if (c.refusedBlock)
            t.radio.faults.refuseWrite[c.refusedBlock] = c.refusals;
        else
            t.radio.faults.refuseEnd = c.refusals;
        ASSERT_TRUE(t.exchange.Write());
        t.Run();
        EXPECT_EQ(t.prompter.texts(), std::vector<std::string>{c.message})
            << c.refusedBlock << " " << c.refusals;
        EXPECT_EQ(t.radio.Count('W'), c.writes);
        EXPECT_EQ(t.radio.Count('E'), c.ends);
        EXPECT_FALSE(t.port.open);
        EXPECT_FALSE(t.exchange.Running());
    }
}

// A reply that does not come, comes damaged, or names another block ends the
// operation with "Communication Error!" and leaves the record as it was.
TEST(DealerExchange, RepliesThatDoNotCount) {
    struct Case {
        const char* name;
        void (*fault)(RadioModel&);
        bool write;
        int reads;
    };
    const Case cases[] = {
        {"silent", [](RadioModel& r) { r.faults.silent = true; }, false, 0},
        {"read lost", [](RadioModel& r) { r.faults.dropRead[0x3B50] = 1; }, false, 6},
        {"bad checksum", [](RadioModel& r) { r.faults.badChecksum[0x3B20] = 1; }, false, 3},
        {"wrong address on read", [](RadioModel& r) { r.faults.wrongAddress[0x3B20] = 1; }, false, 3},
        {"wrong address on write", [](RadioModel& r) { r.faults.wrongAddress[0x3B00] = 1; }, true, 1},
        {"wrong tail address", [](RadioModel& r) { r.faults.wrongAddress[0x3BF0] = 1; }, true, 3},
    };
    for (const Case& c : cases) {
        DealerBench t;
        c.fault(t.radio);
        const DealerInfo before = t.info;
        ASSERT_TRUE(c.write ? t.exchange.Write() : t.exchange.Read());
        t.Run();
        EXPECT_EQ(t.prompter.texts(), std::vector<std::string>{kCommError}) << c.name;
        EXPECT_EQ(int(t.radio.Addresses('R').size()), c.reads) << c.name;
        EXPECT_EQ(t.radio.Count('W'), 0) << c.name;
        EXPECT_EQ(t.exchange.LastResult(), DealerResult::CommunicationError) << c.name;
        if (!c.write) {
            EXPECT_EQ(t.info, before) << c.name;
        }
        EXPECT_FALSE(t.port.open) << c.name;
        EXPECT_EQ(t.exchange.BlockAddress(), kDealerIdleBlockAddress);
    }
}

TEST(DealerExchange, PortThatCannotBeOpened) {
    DealerBench t;
    t.port.openErrors = {"busy", "busy"};
    EXPECT_FALSE(t.exchange.Read());
    EXPECT_FALSE(t.exchange.MulWrite(3));
    ASSERT_EQ(t.prompter.shown.size(), 2u);
    EXPECT_EQ(t.prompter.shown[0].text, "Cannot Open Communication Port.\n\nbusy");
    EXPECT_EQ(t.prompter.shown[0].icon, Icon::Critical);
    EXPECT_EQ(t.window.looks, (std::vector<bool>{false, true}));
    EXPECT_EQ(t.exchange.LastResult(), DealerResult::PortError);
    EXPECT_TRUE(t.port.sent.empty());
    EXPECT_FALSE(t.exchange.Running());
}

// While the series waits for the written radio to be unplugged, a poll that
// it answers is not followed at once by the next one: each poll waits for a
// timer tick, and the radio gets END once so that it leaves programming mode.
TEST(DealerExchange, WaitingSeriesPollsAtTheTimersPaceAndEndsTheWrittenRadio) {
    DealerBench t;
    RadioMemory m2{};
    FillDealerBlock(m2, 2);
    t.radio.nextRadios = {m2};
    t.radio.pollsBeforeUnplug = 6;
    ASSERT_TRUE(t.exchange.MulWrite(2));
    t.Run([&] { return t.radio.Count('E') == 1; });
    const int firedBefore = t.timer.fired;
    const long handshakesBefore = t.exchange.HandshakesSent();
    t.Run([&] { return t.radio.unpluggedRadios.size() == 1; });
    EXPECT_LE(t.exchange.HandshakesSent() - handshakesBefore, t.timer.fired - firedBefore + 1);
    EXPECT_EQ(t.radio.Count('E'), 2) << "END once to the radio still on the cable";
    t.Run();
    EXPECT_EQ(t.exchange.LastResult(), DealerResult::Succeeded);
    EXPECT_EQ(t.window.finished, (std::vector<std::pair<long, bool>>{{1, true}, {2, true}}));
}

struct OutcomeWindow : FakeDealerWindow {
    std::vector<DealerRadioOutcome> outcomes;
    void RadioOutcome(const DealerRadioOutcome& o) override { outcomes.push_back(o); }
};

struct SeriesBench {
    RadioModel radio;
    FakePort port{radio};
    FakeTimer timer;
    ScriptedPrompter prompter;
    OutcomeWindow window;
    DealerInfo info = InitDealerInfo({2026, 12, 12});
    DealerBlock block{};
    DealerExchange exchange{info, block, port, timer, prompter, window, 1};
    // Radios 1..n on the cable one after another; radio numbers in plugged.
    explicit SeriesBench(const std::vector<int>& plugged) {
        FillDealerBlock(radio.memory, plugged.at(0));
        for (std::size_t i = 1; i < plugged.size(); ++i) {
            RadioMemory m{};
            FillDealerBlock(m, plugged[i]);
            radio.nextRadios.push_back(m);
        }
        window.bandSelected = -1;
        TypeDealerFields(window);
    }
    void Run() { RunOnFakes(port, timer, exchange); }
    std::vector<DealerRadioResult> Results() const {
        std::vector<DealerRadioResult> r;
        for (const auto& o : window.outcomes) r.push_back(o.result);
        return r;
    }
};

// The same radio plugged in twice is named, not written again and counted
// neither as done nor as failed.
TEST(DealerExchange, SameRadioTwiceInASeries) {
    SeriesBench t({1, 1, 2});
    ASSERT_TRUE(t.exchange.MulWrite(2));
    t.Run();
    EXPECT_EQ(t.exchange.LastResult(), DealerResult::Succeeded);
    EXPECT_EQ(t.radio.Count('W'), 14);
    EXPECT_EQ(t.window.finished, (std::vector<std::pair<long, bool>>{{1, true}, {2, true}}));
    using R = DealerRadioResult;
    EXPECT_EQ(t.Results(), (std::vector<R>{R::Written, R::AlreadyWritten, R::Written}));
    ASSERT_EQ(t.window.outcomes.size(), 3u);
    EXPECT_EQ(t.window.outcomes[1].radioNo, 1);
    EXPECT_EQ(t.window.outcomes[1].serialNumber, "2026010100000001");
    EXPECT_NE(std::find(t.window.statuses.begin(), t.window.statuses.end(),
                        "Radio 2026010100000001 was written already in this series (radio 1); not written "
                        "again. Waitting next..."),
              t.window.statuses.end());
    EXPECT_EQ(t.window.outcomes[2].serialNumber, "2026010100000002");
    EXPECT_EQ(t.window.outcomes[2].written.DealerCode, "NEW DEALER");
    EXPECT_EQ(t.window.outcomes[2].model, "ZEPHILP");
    EXPECT_EQ(DealerBench::BlockOf(t.radio.memory), Written(2, 2));
    EXPECT_EQ(t.prompter.texts(), std::vector<std::string>{"MulWrite Complete!"});
}

// A series with skipping goes on after a failed and a wrong-model radio;
// numbered from the first number given.
TEST(DealerExchange, SkipFailedAndStartAt) {
    struct Case {
        bool skip;
        std::vector<std::pair<long, bool>> finished;
        DealerResult result;
        std::vector<std::string> texts;
    };
    for (const Case& c :
         {Case{true,
               {{41, true}, {42, false}, {43, false}, {44, true}},
               DealerResult::SomeFailed,
               {"Model Type Error!", kCommError, "MulWrite ended: 2 of 4 radios not written."}},
          Case{false, {{41, true}, {42, false}}, DealerResult::ModelError, {"Model Type Error!"}}}) {
        SeriesBench t({1, 2, 3, 4});
        t.radio.nextRadios[0][0x3B06] = 'X';  // radio 2: another model
        ASSERT_TRUE(t.exchange.MulWrite(4, {41, c.skip}));
        // Radio 3's read of 0x3B70 is lost: armed once radio 3 is on the cable.
        RunOnFakes(t.port, t.timer, t.exchange, std::numeric_limits<std::size_t>::max(),
                   [&] { return t.radio.memory[0x3B14 + 1] == '3'; });
        t.radio.faults.dropRead[0x3B70] = 1;
        t.Run();
        EXPECT_EQ(t.window.finished, c.finished) << c.skip;
        EXPECT_EQ(t.exchange.LastResult(), c.result);
        EXPECT_EQ(t.prompter.texts(), c.texts);
        EXPECT_FALSE(t.port.open);
        if (c.skip) {
            using R = DealerRadioResult;
            EXPECT_EQ(t.Results(), (std::vector<R>{R::Written, R::WrongModel, R::Failed, R::Written}));
            EXPECT_EQ(t.window.outcomes[2].serialNumber, "2026010100000003");
            EXPECT_FALSE(t.window.outcomes[2].fieldsSent);
            EXPECT_EQ(DealerBench::BlockOf(t.radio.memory), Written(4, 1));
            EXPECT_EQ(t.exchange.RadiosWritten(), 2);
            EXPECT_EQ(t.exchange.RadiosFailed(), 2);
        }
    }
}

// A write the radio took in part says so, whether a block was refused or
// its acknowledgement never came.
TEST(DealerExchange, PartlyWritten) {
    for (int lang : {1, 2}) {
        DealerBench t(lang);
        t.radio.faults.dropWrite[0x3B70] = 1;
        ASSERT_TRUE(t.exchange.Write());
        t.Run();
        EXPECT_EQ(t.exchange.LastResult(), DealerResult::PartlyWritten);
        EXPECT_EQ(t.prompter.texts(),
                  std::vector<std::string>{
                      lang == 2 ? "对讲机仅部分写入：Communication Error!；请重新写入。"
                                : "Radio partly written: Communication Error!; write it again."});
    }
    // Nothing taken yet: a plain failure.
    DealerBench t;
    t.radio.faults.dropWrite[0x3B00] = 1;
    ASSERT_TRUE(t.exchange.Write());
    t.Run();
    EXPECT_EQ(t.exchange.LastResult(), DealerResult::CommunicationError);
    EXPECT_EQ(t.prompter.texts(), std::vector<std::string>{kCommError});
}

// Whatever ends an operation after the radio answered the handshake, the
// radio gets END once before the message, so that it leaves programming mode
// without being switched off; a radio that never answered gets none.
TEST(DealerExchange, FailureSendsEnd) {
    struct Case {
        const char* name;
        void (*fault)(RadioModel&);
        DealerOperation op;
        int ends;
    };
    const Case cases[] = {
        {"read unanswered", [](RadioModel& r) { r.faults.dropRead[0x3B50] = 1; }, DealerOperation::Read, 1},
        {"write refused", [](RadioModel& r) { r.faults.refuseWrite[0x3B00] = 3; }, DealerOperation::Write, 1},
        {"write unanswered", [](RadioModel& r) { r.faults.dropWrite[0x3B70] = 1; }, DealerOperation::Write,
         1},
        {"multi-write read damaged", [](RadioModel& r) { r.faults.badChecksum[0x3B60] = 1; },
         DealerOperation::MulWrite, 1},
        {"END unanswered too",
         [](RadioModel& r) {
             r.faults.refuseWrite[0x3B00] = 3;
             r.faults.ackEnd = false;
         },
         DealerOperation::Write, 1},
        {"silent", [](RadioModel& r) { r.faults.silent = true; }, DealerOperation::Write, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DealerBench t;
        c.fault(t.radio);
        ASSERT_TRUE(c.op == DealerOperation::Read    ? t.exchange.Read()
                    : c.op == DealerOperation::Write ? t.exchange.Write()
                                                     : t.exchange.MulWrite(2));
        t.Run();
        EXPECT_NE(t.exchange.LastResult(), DealerResult::Succeeded);
        EXPECT_EQ(t.radio.Count('E'), c.ends);
        if (c.ends) {
            EXPECT_EQ(t.port.sent.back(), EndFrame());
        }
        ASSERT_EQ(t.prompter.shown.size(), 1u);
        EXPECT_FALSE(t.port.open);
        EXPECT_FALSE(t.exchange.Running());
    }
}

// Every block acknowledged and END unanswered: the radio holds the new data,
// the write is complete, and the message says so rather than "Communication
// Error!".
TEST(DealerExchange, EndUnansweredAfterEveryBlockIsAWrite) {
    for (int lang : {1, 2}) {
        DealerBench t(lang);
        t.radio.faults.ackEnd = false;
        t.window.controls.DealerCode = "NEW DEALER";
        t.window.controls.SerialNumber = "2026010100000001";
        ASSERT_TRUE(t.exchange.Write());
        t.Run();
        EXPECT_EQ(t.exchange.LastResult(), DealerResult::Succeeded);
        EXPECT_EQ(t.prompter.texts(),
                  std::vector<std::string>{DealerText(DealerTextId::WrittenEndUnanswered, lang)});
        EXPECT_EQ(t.prompter.shown[0].icon, Icon::Warning);
        EXPECT_EQ(t.radio.Count('W'), 7);
        DealerInfo written;
        SetDealerInfoByBlock(written, DealerBench::BlockOf(t.radio.memory));
        EXPECT_EQ(written.DealerCode, "NEW DEALER");
        EXPECT_EQ(t.window.controls.SerialNumber, "2026010100000002") << "counted on as after any write";
        EXPECT_FALSE(t.port.open);
    }
}

// A window that keeps the radio's own dealer fields (the command line) has
// the write read them in its own session: one handshake, no read of its own.
TEST(DealerExchange, WriteReadsTheDealerFieldsWhenAsked) {
    DealerBench t;
    t.exchange.SetWriteReadsDealerFields(true);
    ASSERT_TRUE(t.exchange.Write());
    t.Run();
    EXPECT_EQ(t.exchange.LastResult(), DealerResult::Succeeded);
    EXPECT_EQ(t.radio.Count('P'), 1);
    EXPECT_EQ(t.radio.Addresses('R'),
              (std::vector<int>{0x3B00, 0x3B10, 0x3B60, 0x3B70, 0x3B80, 0x3B90, 0x3BF0}));
    EXPECT_EQ(DealerModelOf(t.block), "ZEPHILP");
    const DealerBlock radio = DealerBench::BlockOf(t.radio.memory);
    for (int a = 0x60; a < 0xA0; ++a) EXPECT_EQ(t.block[std::size_t(a)], radio[std::size_t(a)]) << a;
}

}  // namespace
}  // namespace zephil::test
