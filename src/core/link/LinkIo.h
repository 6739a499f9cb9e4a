// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the programming exchange needs from the world around it. The Qt
// program implements these on QSerialPort, QTimer and its windows; tests and
// the command line give their own.
#include <optional>
#include <set>
#include <string>

#include "base/Bytes.h"
#include "image/CommData.h"
#include "link/Frames.h"

namespace zephil {

// The serial port of the link: 9600 baud, 8N1, no flow control, raw bytes.
// Received bytes reach the exchange from outside (ProgramExchange::BytesArrived),
// once at least the receive threshold waits, all waiting bytes at once.
class LinkPort {
public:
    virtual ~LinkPort() = default;
    // Opens the configured port (closing it first when it is open); "" on
    // success, else the reason to show.
    virtual std::string Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Discards what waits in the send and the receive buffer.
    virtual bool Discard() = 0;
    virtual bool Send(const Bytes& frame) = 0;
    virtual void SetReceiveThreshold(int bytes) = 0;
    // On: what waits below the threshold is handed over as well once the
    // line has gone quiet for a moment (for an answer looked for in what has
    // gathered, which stray bytes ahead of it would keep below the threshold).
    virtual void SetDeliverWhenQuiet(bool on) = 0;
};

// The reply timer (300 ms). Its tick reaches the exchange as TimerFired().
class LinkTimer {
public:
    virtual ~LinkTimer() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

// The progress window of a read or a write. ShowProgress returns at once (the
// window is shown, not run): the exchange goes on on the event loop behind it.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void ShowProgress(const std::string& title, const std::string& label) = 0;
    virtual void SetProgressValue(int percent) = 0;
    virtual void CloseProgress() = 0;
};

// The password dialog: the entered text on OK, nothing on Cancel.
class PasswordAsker {
public:
    virtual ~PasswordAsker() = default;
    virtual std::optional<std::string> AskPassword(const std::string& current) = 0;
};

// Everything outside the link that an exchange starts or ends with.
class LinkHost {
public:
    virtual ~LinkHost() = default;
    // Before a read: modified working data are offered for saving. False when
    // the read must not start (the question cancelled, or the save not done).
    virtual bool OfferSave() = 0;
    // Identity rules for the reply just received; shows its own messages.
    // The host takes the model, version and band of the radio from reply.
    virtual bool CheckIdentity(const RadioIdentityReply& reply, LinkOperation op) = 0;
    // All encoders into image.CommData (cleared, CommDataOK set true before);
    // a failing encoder shows its message and clears CommDataOK.
    virtual void EncodeAllData(CommImage& image) = 0;
    // Channel numbers 1..200 that the working data holds.
    virtual std::set<int> ChannelNumbers() = 0;
    // A read ended well: adopt the radio's band, decode image, name the data
    // "new.dat" (untitled, unchanged) and redraw.
    virtual void ReadSucceeded(const RadioIdentityReply& radio, const CommImage& image) = 0;
    // An embedded-information read ended well: image.EmbeddedData holds the block.
    virtual void EmbeddedReadSucceeded(const CommImage& image) = 0;
};

// Optional record of every frame sent and chunk received.
class LinkTrace {
public:
    virtual ~LinkTrace() = default;
    virtual void Sent(const Bytes& frame, LinkState state) = 0;
    virtual void Received(const Bytes& chunk, LinkState state) = 0;
    virtual void Note(const std::string& text, LinkState state) = 0;
};

}  // namespace zephil
