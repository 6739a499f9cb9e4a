// The dealer tool's exchange end to end: the real serial adapter and the
// 500 ms reply timer on Qt's event loop, against the radio emulator on a
// pseudo-terminal, radios unplugged and plugged in between.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "DealerFakes.h"
#include "PtyRadio.h"
#include "qt/DealerDriver.h"

namespace zephil::test {
namespace {

struct DealerE2E {
    PtyRadio radio;
    ScriptedPrompter prompter;
    FakeDealerWindow window;
    DealerInfo info = InitDealerInfo({2026, 12, 12});
    DealerBlock block{};
    DealerDriver driver{info, block, prompter, window, 1};

    DealerE2E() {
        radio.With([](RadioModel& m) {
            FillDealerBlock(m.memory, 1);
            return 0;
        });
        EXPECT_TRUE(radio.Start());
        driver.SetDevice(QString::fromStdString(radio.SlavePath()), 9);
    }
    DealerBlock RadioBlock() {
        return radio.With([](RadioModel& m) { return DealerBench::BlockOf(m.memory); });
    }
};

TEST(DealerE2E, ReadThenWrite) {
    DealerE2E t;
    EXPECT_EQ(t.driver.Run(DealerOperation::Read), DealerResult::Succeeded);
    EXPECT_EQ(t.block, t.RadioBlock());
    EXPECT_EQ(t.info.SerialNumber, "2026010100000001");
    ASSERT_EQ(t.window.shown.size(), 1u);

    // The user changes the dealer fields in the window and writes.
    t.window.controls.DealerCode = "D-42";
    t.window.controls.Seller = "张三";
    t.window.controls.KillFlag = 1;
    DealerBlock expected = t.RadioBlock();
    EXPECT_EQ(t.driver.Run(DealerOperation::Write), DealerResult::Succeeded);
    EXPECT_EQ(t.prompter.texts(), (std::vector<std::string>{"Read Complete!", "Write Complete!"}));
    const std::string dealer("D-42\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    const std::string seller("\xD5\xC5\xC8\xFD\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    std::copy(dealer.begin(), dealer.end(), expected.begin() + 96);
    std::copy(seller.begin(), seller.end(), expected.begin() + 144);
    expected[16] |= 0x08;
    EXPECT_EQ(t.RadioBlock(), expected);
    EXPECT_FALSE(t.driver.Port().IsOpen());
}

TEST(DealerE2E, MulWriteOfTwoRadiosChangedOnTheCable) {
    DealerE2E t;
    RadioMemory second{};
    FillDealerBlock(second, 2);
    t.radio.With([&](RadioModel& m) {
        m.nextRadios = {second};
        return 0;
    });
    t.window.controls.StockDate = "2026-12-01";
    t.window.bandSelected = -1;
    EXPECT_EQ(t.driver.Run(DealerOperation::MulWrite, 2), DealerResult::Succeeded);
    EXPECT_EQ(t.prompter.texts(), std::vector<std::string>{"MulWrite Complete!"});
    EXPECT_EQ(t.window.finished, (std::vector<std::pair<long, bool>>{{1, true}, {2, true}}));
    const auto stockDate = [](const DealerBlock& b) { return std::string(b.begin() + 112, b.begin() + 122); };
    const auto userCode = [](const DealerBlock& b) { return std::string(b.begin() + 20, b.begin() + 22); };
    t.radio.With([&](RadioModel& m) {
        EXPECT_EQ(m.unpluggedRadios.size(), 1u);
        const DealerBlock first = DealerBench::BlockOf(m.unpluggedRadios.at(0));
        const DealerBlock now = DealerBench::BlockOf(m.memory);
        EXPECT_EQ(stockDate(first), "2026-12-01");
        EXPECT_EQ(stockDate(now), "2026-12-01");
        EXPECT_EQ(userCode(first), "U1");
        EXPECT_EQ(userCode(now), "U2");
        EXPECT_EQ(now[15], 2) << "radio 2 keeps its band";
        return 0;
    });
    EXPECT_EQ(t.window.looks, (std::vector<bool>{false, true}));
    EXPECT_FALSE(t.driver.Port().IsOpen());
}

}  // namespace
}  // namespace zephil::test

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
