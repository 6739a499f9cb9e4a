// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programming conversation with the radio: read, write and the read of
// the embedded-information block. An event-driven state machine: it acts only
// when a command starts it, when received bytes arrive (BytesArrived), when
// the 300 ms reply timer fires (TimerFired) and when it is told to stop
// (Abort). Everything it does to the world goes through the interfaces of
// LinkIo.h.
//
//   Idle -> Handshake ("PROGRAM") -> Identify (02) -> Transfer (password block
//   0x3B10 for a read or write, then the blocks of the plan) -> Closing (END)
//   -> Idle. A frame is sent at most three times, 300 ms apart; then the user
//   chooses Retry (from the handshake) or Cancel.
#include <algorithm>
#include <string>

#include "base/Bytes.h"
#include "base/Prompter.h"
#include "base/Texts.h"
#include "image/CommData.h"
#include "link/AddressPlan.h"
#include "link/FrameOnLine.h"
#include "link/Frames.h"
#include "link/LinkIo.h"

namespace zephil {

// Aborted: stopped from outside (Abort) before the transfer was complete.
enum class LinkResult { None, Succeeded, Failed, Aborted };

// Numbers of the messages of the language file.
constexpr int kTextPortError = 2002;
constexpr int kTextRetryCancel = 2003;
constexpr int kTextReadDone = 2004;
constexpr int kTextWriteDone = 2005;
constexpr int kTextReadFailed = 2006;
constexpr int kTextWriteFailed = 2007;
constexpr int kTextEmbeddedFailed = 2008;
// The radio answered the frame, but refused it (%1: block address), or every
// answer was damaged.
constexpr int kTextRadioRefused = 7100;
constexpr int kTextRepliesDamaged = 7101;

class ProgramExchange {
public:
    ProgramExchange(CommImage& image, LinkPort& port, LinkTimer& timer, UserIo io, ProgressSink& progress,
                    PasswordAsker& passwordAsker, LinkHost& host);

    void SetTrace(LinkTrace* trace) {
        trace_ = trace;
        line_.SetTrace(trace);
    }

    // The three commands. Each answers true when the exchange has started; it
    // then runs on the events below until it ends (Running() false).
    bool ReadCommand();
    bool WriteCommand();
    bool ReadRMGDataFromRadio();

    // Inputs.
    void BytesArrived(const Bytes& chunk);
    void TimerFired();
    // Stops a running exchange (the user interrupted the program): END is
    // sent once so that the radio leaves programming mode, its answer waited
    // for one reply time, the port closed. Nothing is decoded and no message
    // shown; the result is Aborted. An exchange that is already closing ends
    // as it would.
    void Abort();

    bool Running() const { return LinkOperation_ != LinkOperation::None; }
    LinkResult LastResult() const { return result_; }
    LinkOperation Operation() const { return LinkOperation_; }
    LinkState State() const { return LinkState_; }
    const AddressPlan& Plan() const { return plan_; }
    int ResendCount() const { return std::max(0, line_.Sends() - 1); }
    int LastShownPercentage() const { return progressState_.lastShown; }
    // The radio may hold part of the new data after the last exchange: it
    // acknowledged a write block, or one went out that it never answered.
    // A block it refused on every send was not taken.
    bool WriteBegun() const { return writeBlocksAcknowledged_ > 0 || writeBlockUnanswered_; }

    // Typed by the user in the password dialog; kept for the whole run.
    std::string ProgramPassword;

private:
    bool StartLink();
    bool BeginOperation(LinkOperation op);
    bool ConfirmOperation(BiTextId question);
    void AbandonOperation();
    void ShowProgressAndHandshake(LinkOperation op);
    void SendHandshake();
    void SendNewFrame(const Bytes& frame, int expectedReply);
    void ResendFrame();
    void AfterSend(LineSend sent);
    void SendEnd();
    void LinkStep();
    void NextReadRequest();
    void NextWriteBlock();
    void EndLink(bool success);
    // Ends a failed exchange; a radio that answered the handshake is in
    // programming mode and gets END first, so that it leaves it.
    void FailLink();
    void UpdateProgress();
    void HandlePasswordReply(const Bytes& chunk);
    void CollectHandshakeBytes(const Bytes& chunk);

    Answer Ask(const std::string& text, Buttons buttons, Icon icon);
    // Why the frame in flight got no answer that counts.
    std::string NoReplyText() const;
    void ShowPortError(const std::string& reason);
    bool ReopenPort();
    void EndOnPortError(const std::string& reason);
    void CloseRadioPort();
    void Note(const std::string& text);

    // What the exchange talks to.
    CommImage& image_;
    LinkPort& port_;
    LinkTimer& timer_;
    UserIo io_;
    ProgressSink& progress_;
    PasswordAsker& passwordAsker_;
    LinkHost& host_;
    LinkTrace* trace_ = nullptr;

    // The conversation: what it does, where it stands, where the blocks go.
    LinkOperation LinkOperation_ = LinkOperation::None;
    LinkState LinkState_ = LinkState::Idle;
    AddressPlan plan_;
    RadioIdentityReply radio_;
    LinkResult result_ = LinkResult::None;
    bool aborting_ = false;
    // END went out after a failure: the exchange ends as failed whatever it
    // gets back.
    bool failing_ = false;
    int writeBlocksAcknowledged_ = 0;
    bool writeBlockUnanswered_ = false;

    // The frame on the line; the handshake's answer may come with noise
    // before it, so every byte is looked at while it is out.
    FrameOnLine line_{
        port_, timer_,
        LineRules{.handshakeByteByByte = true, .handshakeWhenQuiet = false, .reopenPort = true}};

    // The replies collected for the frame in flight.
    struct FrameInFlight {
        std::size_t receivedCount = 0;
        Bytes HandshakeBuffer = Bytes(kHandshakeBufferSize, 0);
        // A data block (not the password block, not END) is outstanding.
        bool blockOutstanding = false;
        // The radio address of the block requested or written (the password
        // block's too), for the messages.
        int address = 0;
        // After Retry the outstanding block is sent again instead of the next one.
        bool repeatBlock = false;
        // The radio did answer this frame: with a refusal (0A), or with a
        // block reply that failed its checks.
        bool refused = false;
        bool damaged = false;
    } frame_;

    // The progress window.
    struct ProgressState {
        bool shown = false;
        int lastShown = 0;
    } progressState_;

    // A question or a window of the host is open; events that arrive meanwhile
    // through a nested event loop must not drive the conversation, and are
    // taken up when it has closed.
    struct QuestionGuard {
        int busy = 0;
        bool timeoutWhileBusy = false;
        bool abortWhileBusy = false;
    } guard_;
};

}  // namespace zephil
