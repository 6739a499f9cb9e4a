// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/FrameOnLine.h"

namespace zephil {

LineSend FrameOnLine::Put(const Bytes& frame, int replyLength, LinkState traceState) {
    frame_ = frame;
    replyLength_ = replyLength;
    // Put resets the send count and Resend does not, so MayResend counts the sends of the current
    // frame only.
    sends_ = 0;
    return Transmit(traceState);
}

LineSend FrameOnLine::Resend(LinkState traceState) {
    return Transmit(traceState);
}

bool FrameOnLine::HandshakeOut() const {
    return frame_ == HandshakeFrame();
}

LineSend FrameOnLine::Transmit(LinkState traceState) {
    if (rules_.reopenPort && !port_.IsOpen()) {
        openError_ = port_.Open();
        // The open error is kept for OpenError, and the frame is not counted as sent.
        if (!openError_.empty()) return LineSend::PortNotOpened;
    }
    ++sends_;
    const bool handshake = HandshakeOut();
    port_.SetReceiveThreshold(
        handshake && rules_.handshakeByteByByte ? 1 : static_cast<int>(Echo()) + replyLength_);
    port_.SetDeliverWhenQuiet(handshake && rules_.handshakeWhenQuiet);
    timer_.Start();
    // Discarding fails only on a closed port, where the send would fail too.
    const bool sent = port_.Discard() && port_.Send(frame_);
    // The trace is told of the frame even when the send failed.
    if (trace_) trace_->Sent(frame_, traceState);
    return sent ? LineSend::Sent : LineSend::NotSent;
}

}  // namespace zephil
