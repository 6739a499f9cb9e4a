// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "LinkFakes.h"
#include "link/FrameOnLine.h"

namespace zephil::test {
namespace {

// port and timer are declared before line, so they are built before line takes them; the port
// starts open.
struct Line {
    explicit Line(LineRules rules) : line(port, timer, rules) { port.open = true; }
    RadioModel radio;
    FakePort port{radio};
    FakeTimer timer;
    FrameOnLine line;
};

// What each rule changes, and that it changes it only while the handshake is out.
TEST(FrameOnLine, ThresholdAndQuietDeliveryFollowTheRules) {
    // Whole-exchange thresholds are the echo of the frame sent plus the reply expected.
    const int handshakeWhole = static_cast<int>(HandshakeFrame().size()) + kHandshakeReplyLength;
    const int blockWhole = static_cast<int>(ReadRequestFrame(0x3B10).size()) + kBlockReplyLength;
    struct Case {
        bool byteByByte, whenQuiet, handshake;
        int threshold;
        bool quiet;
    } const cases[] = {
        {true, false, true, 1, false},
        {true, false, false, blockWhole, false},
        {false, true, true, handshakeWhole, true},
        {false, true, false, blockWhole, false},
        {false, false, true, handshakeWhole, false},
    };
    for (const Case& c : cases) {
        // A byte-by-byte handshake wakes on every byte, and a quiet-delivery handshake sets the
        // port's quiet flag. A block request keeps the whole-exchange threshold without quiet
        // delivery under every rule, and so does a handshake with neither rule.
        Line l(LineRules{
            .handshakeByteByByte = c.byteByByte, .handshakeWhenQuiet = c.whenQuiet, .reopenPort = false});
        const Bytes frame = c.handshake ? HandshakeFrame() : ReadRequestFrame(0x3B10);
        const int reply = c.handshake ? kHandshakeReplyLength : kBlockReplyLength;
        ASSERT_EQ(l.line.Put(frame, reply, LinkState::Transfer), LineSend::Sent);
        EXPECT_EQ(l.port.threshold, c.threshold) << c.byteByByte << c.whenQuiet << c.handshake;
        EXPECT_EQ(l.port.deliverWhenQuiet, c.quiet) << c.byteByByte << c.whenQuiet << c.handshake;
        EXPECT_EQ(l.line.HandshakeOut(), c.handshake);
        // Echo is the length of the frame just sent, which the line reads back before the reply.
        EXPECT_EQ(l.line.Echo(), frame.size());
        EXPECT_TRUE(l.timer.running);
    }
}

TEST(FrameOnLine, AFrameGoesOutThreeTimesAtMost) {
    Line l(LineRules{});
    // The first Put counts as one send, and two resends of the same frame reach the limit of
    // three.
    l.line.Put(EndFrame(), kAckReplyLength, LinkState::Closing);
    EXPECT_EQ(l.line.Sends(), 1);
    EXPECT_TRUE(l.line.MayResend());
    l.line.Resend(LinkState::Closing);
    l.line.Resend(LinkState::Closing);
    EXPECT_EQ(l.line.Sends(), 3);
    EXPECT_FALSE(l.line.MayResend());
    ASSERT_EQ(l.port.sent.size(), 3u);
    EXPECT_EQ(l.port.sent[2], EndFrame());

    // A new frame counts from one again; NoResend makes its first send its last.
    l.line.Put(HandshakeFrame(), kHandshakeReplyLength, LinkState::Handshake);
    EXPECT_TRUE(l.line.MayResend());
    l.line.NoResend();
    EXPECT_FALSE(l.line.MayResend());
}

TEST(FrameOnLine, AClosedPortIsReopenedOnlyWhenTheRuleSaysSo) {
    // With reopenPort set, a Put on a closed port opens it once and then sends.
    Line l(LineRules{.handshakeByteByByte = false, .handshakeWhenQuiet = false, .reopenPort = true});
    l.port.open = false;
    EXPECT_EQ(l.line.Put(HandshakeFrame(), kHandshakeReplyLength, LinkState::Handshake), LineSend::Sent);
    EXPECT_EQ(l.port.opens, 1);
    EXPECT_EQ(l.port.sent.size(), 1u);

    // A port that will not open: nothing sent, no timer, the reason kept.
    l.port.open = false;
    l.timer.running = false;
    l.port.openErrors = {"device gone"};
    // The resend stops before sending and before starting the timer, and OpenError keeps the
    // port's message.
    EXPECT_EQ(l.line.Resend(LinkState::Handshake), LineSend::PortNotOpened);
    EXPECT_EQ(l.line.OpenError(), "device gone");
    EXPECT_EQ(l.port.sent.size(), 1u);
    EXPECT_FALSE(l.timer.running);

    Line plain(LineRules{});
    plain.port.open = false;
    // Without the rule, a closed port is not opened.
    plain.line.Put(HandshakeFrame(), kHandshakeReplyLength, LinkState::Handshake);
    EXPECT_EQ(plain.port.opens, 0);
}

TEST(FrameOnLine, AFrameThePortDidNotTakeIsSaidSoAndStillWaitedFor) {
    Line l(LineRules{});
    l.port.failSend = true;
    // A send the port refused still counts and still starts the timer, so the reply wait and the
    // resend limit work as for a sent frame.
    EXPECT_EQ(l.line.Put(ReadRequestFrame(0x3B00), kBlockReplyLength, LinkState::Transfer),
              LineSend::NotSent);
    EXPECT_TRUE(l.timer.running);
    EXPECT_EQ(l.line.Sends(), 1);
}

}  // namespace
}  // namespace zephil::test
