// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Putting a frame on the line and waiting for its reply: the part the
// programming and the dealer conversation share. A frame is sent with the
// receive threshold set for its echo and reply, the reply timer started and
// the trace told; it may be sent again as it was. What the two conversations
// do differently on the line is said by LineRules, so each difference is
// one they mean to have.
#include <string>

#include "base/Bytes.h"
#include "link/LinkIo.h"

namespace zephil {

// A frame goes out three times at most: once and resent twice.
constexpr int kSendsPerFrame = 3;

struct LineRules {
    // The handshake's answer may come with noise before it: while the
    // handshake is out every byte is handed over (threshold 1), not the echo
    // and the answer at once.
    bool handshakeByteByByte = false;
    // While the handshake is out, what waits below the threshold is handed
    // over too once the line has gone quiet.
    bool handshakeWhenQuiet = false;
    // A port found closed (the device went away, or the port was closed for
    // a question) is opened again before the frame goes out.
    bool reopenPort = false;
};

enum class LineSend {
    Sent,
    NotSent,        // the port did not take the whole frame
    PortNotOpened,  // reopenPort: the closed port could not be opened (OpenError says why)
};

class FrameOnLine {
public:
    FrameOnLine(LinkPort& port, LinkTimer& timer, LineRules rules)
        : port_(port), timer_(timer), rules_(rules) {}

    void SetTrace(LinkTrace* trace) { trace_ = trace; }

    // A new frame, answered by replyLength bytes after the cable's echo.
    // traceState: the state the trace files the frame under.
    LineSend Put(const Bytes& frame, int replyLength, LinkState traceState);
    // The frame in flight once more.
    LineSend Resend(LinkState traceState);
    // The frame in flight is not to be sent again.
    void NoResend() { sends_ = kSendsPerFrame; }

    const Bytes& Frame() const { return frame_; }
    int ReplyLength() const { return replyLength_; }
    // The cable echoes every frame ahead of the reply.
    std::size_t Echo() const { return frame_.size(); }
    int Sends() const { return sends_; }
    bool MayResend() const { return sends_ < kSendsPerFrame; }
    bool HandshakeOut() const;
    const std::string& OpenError() const { return openError_; }

private:
    LineSend Transmit(LinkState traceState);

    LinkPort& port_;
    LinkTimer& timer_;
    LineRules rules_;
    LinkTrace* trace_ = nullptr;
    Bytes frame_;
    int replyLength_ = 0;
    int sends_ = 0;
    std::string openError_;
};

}  // namespace zephil
