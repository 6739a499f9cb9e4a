// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ProgramExchange.h"

#include <algorithm>
#include <cstdio>

#include "base/BusyScope.h"
#include "base/TextUtil.h"

namespace zephil {

ProgramExchange::ProgramExchange(CommImage& image, LinkPort& port, LinkTimer& timer, UserIo io,
                                 ProgressSink& progress, PasswordAsker& passwordAsker, LinkHost& host)
    : image_(image),
      port_(port),
      timer_(timer),
      io_(io),
      progress_(progress),
      passwordAsker_(passwordAsker),
      host_(host) {}

// ---- commands -------------------------------------------------------------

bool ProgramExchange::ReadCommand() {
    // A command given while an exchange runs is refused without touching its state.
    if (Running()) return false;
    // Cleared first, so a command refused below leaves no result of an earlier exchange behind.
    result_ = LinkResult::None;
    {
        // A save that was cancelled or failed stops the read, so the unsaved
        // work is not replaced by the radio's data.
        BusyScope busy(guard_.busy);
        if (!host_.OfferSave()) return false;
    }
    // The port is opened before the question, so a port error shows before the user is asked;
    // Cancel closes it again.
    if (!BeginOperation(LinkOperation::Read) || !ConfirmOperation(BiTextId::AskRead)) return false;
    InitCommData(image_);
    // NextReadRequest counts progress only in PlanReadSkip mode, so blocks requested in this
    // pre-read mode advance no progress.
    plan_.PlanMode = PlanPreRead;
    plan_.SkipRanges.clear();
    ShowProgressAndHandshake(LinkOperation::Read);
    return true;
}

bool ProgramExchange::WriteCommand() {
    if (Running()) return false;
    result_ = LinkResult::None;
    if (!BeginOperation(LinkOperation::Write) || !ConfirmOperation(BiTextId::AskWrite)) return false;
    InitCommData(image_);
    // Set before encoding so that an encoder that fails and clears it is seen below; the write
    // plan is built either way.
    image_.CommDataOK = true;
    {
        BusyScope busy(guard_.busy);
        host_.EncodeAllData(image_);
    }
    BuildWritePlan(plan_, host_.ChannelNumbers());
    if (!image_.CommDataOK) {
        // The encoder already showed its message; the port is closed without any frame having been
        // sent.
        AbandonOperation();
        return false;
    }
    ShowProgressAndHandshake(LinkOperation::Write);
    return true;
}

bool ProgramExchange::ReadRMGDataFromRadio() {
    if (Running()) return false;
    result_ = LinkResult::None;
    if (!BeginOperation(LinkOperation::EmbeddedRead)) return false;
    // The embedded read shows no progress window and asks no question before its handshake.
    plan_.PlanMode = PlanDirect;
    SendHandshake();
    return true;
}

// The command's operation is set and the port opened; false (operation
// cleared) when StartLink failed and said so.
bool ProgramExchange::BeginOperation(LinkOperation op) {
    // The previous exchange's flags are reset before StartLink, which reads LinkOperation_ to
    // choose the address range.
    LinkOperation_ = op;
    aborting_ = false;
    failing_ = false;
    writeBlocksAcknowledged_ = 0;
    writeBlockUnanswered_ = false;
    if (StartLink()) return true;
    LinkOperation_ = LinkOperation::None;
    return false;
}

// The question before a read or a write; Cancel closes the port again.
bool ProgramExchange::ConfirmOperation(BiTextId question) {
    if (Ask(io_.texts.BiText(question), Buttons::OkCancel, Icon::Question) == Answer::Ok) return true;
    AbandonOperation();
    return false;
}

void ProgramExchange::AbandonOperation() {
    CloseRadioPort();
    LinkOperation_ = LinkOperation::None;
}

void ProgramExchange::ShowProgressAndHandshake(LinkOperation op) {
    progress_.ShowProgress(ProgressTitle(static_cast<int>(op), io_.texts.LangIndex()),
                           io_.texts.BiText(BiTextId::ProgressLabel));
    progressState_.shown = true;
    SendHandshake();
}

// ---- link steps -----------------------------------------------------------

bool ProgramExchange::StartLink() {
    switch (LinkOperation_) {
        case LinkOperation::Read:
            // CurAddress starts one block size below the range's start: -16 for a read or write,
            // kEmbeddedBase - 16 for the embedded block; any other operation, None included, fails
            // without opening the port.
            plan_.EndAddress = plan_.model->TransferEndAddress;
            plan_.CurAddress = -ReadBlockSize;
            break;
        case LinkOperation::Write:
            plan_.EndAddress = plan_.model->TransferEndAddress;
            plan_.CurAddress = -WriteBlockSize;
            break;
        case LinkOperation::EmbeddedRead:
            plan_.EndAddress = kEmbeddedEndAddress;
            plan_.CurAddress = kEmbeddedBase - ReadBlockSize;
            break;
        default:
            return false;
    }
    // No block is outstanding or to be repeated at the start, so nothing of an earlier Retry
    // carries over.
    frame_.blockOutstanding = false;
    frame_.repeatBlock = false;
    timer_.Stop();
    LinkState_ = LinkState::Idle;
    const std::string error = port_.Open();
    if (!error.empty()) {
        ShowPortError(error);
        return false;
    }
    // With a threshold of 1, every chunk is handed over as soon as any byte waits, so replies may
    // reach BytesArrived in pieces.
    port_.SetReceiveThreshold(1);
    progressState_.lastShown = 0;
    return true;
}

void ProgramExchange::SendHandshake() {
    // Reset so that after a Retry the first percentage is sent to the window again.
    progressState_.lastShown = 0;
    LinkState_ = LinkState::Handshake;
    SendNewFrame(HandshakeFrame(), kHandshakeReplyLength);
}

void ProgramExchange::SendNewFrame(const Bytes& frame, int expectedReply) {
    // Refusal and damage describe answers to this frame only; a resend keeps them, so the message
    // after the last send names what any send of the frame got.
    frame_.refused = false;
    frame_.damaged = false;
    frame_.receivedCount = 0;
    AfterSend(line_.Put(frame, expectedReply, LinkState_));
}

void ProgramExchange::ResendFrame() {
    frame_.receivedCount = 0;
    // Sent again, the block may be taken this time though no answer comes.
    if (LinkOperation_ == LinkOperation::Write && frame_.blockOutstanding) writeBlockUnanswered_ = true;
    AfterSend(line_.Resend(LinkState_));
}

// A port that cannot be reopened ends the exchange with the reason, rather
// than leaving it waiting for a timer that was never started. False then.
bool ProgramExchange::ReopenPort() {
    if (port_.IsOpen()) return true;
    const std::string error = port_.Open();
    if (error.empty()) return true;
    EndOnPortError(error);
    return false;
}

void ProgramExchange::EndOnPortError(const std::string& reason) {
    ShowPortError(reason);
    EndLink(false);
}

void ProgramExchange::AfterSend(LineSend sent) {
    // A port that could not be opened for sending ends the exchange with the line's reason.
    if (sent == LineSend::PortNotOpened) {
        EndOnPortError(line_.OpenError());
        return;
    }
    if (sent == LineSend::NotSent) {
        // The timer leads to a resend; it must not tick while the message waits.
        timer_.Stop();
        // A device that went away has closed the port: reopening it at once
        // gives one message with the reason, not a bare one now and the
        // reason again with the resend.
        if (port_.IsOpen())
            ShowPortError({});
        else if (!ReopenPort())
            return;
        // Restarted so the next tick resends the frame that did not go out.
        if (Running()) timer_.Start();
    }
}

void ProgramExchange::SendEnd() {
    LinkState_ = LinkState::Closing;
    // No block is outstanding while END waits, so its acknowledgement is not counted as a written
    // block and a Retry after it repeats no block.
    frame_.blockOutstanding = false;
    SendNewFrame(EndFrame(), kAckReplyLength);
}

void ProgramExchange::CollectHandshakeBytes(const Bytes& chunk) {
    Bytes& buffer = frame_.HandshakeBuffer;
    // A full buffer starts over: with 120 bytes held, a 20-byte chunk gives 140 > 128, so the
    // buffer holds only those 20; a 200-byte chunk keeps its last 128.
    if (frame_.receivedCount + chunk.size() > kHandshakeBufferSize) {
        // Start over with this chunk (its tail, should it not fit on its own).
        const std::size_t n = std::min(chunk.size(), kHandshakeBufferSize);
        std::copy(chunk.end() - static_cast<std::ptrdiff_t>(n), chunk.end(), buffer.begin());
        frame_.receivedCount = n;
    } else {
        std::copy(chunk.begin(), chunk.end(),
                  buffer.begin() + static_cast<std::ptrdiff_t>(frame_.receivedCount));
        frame_.receivedCount += chunk.size();
    }
}

void ProgramExchange::BytesArrived(const Bytes& chunk) {
    // Every chunk is traced, also those ignored below.
    if (trace_) trace_->Received(chunk, LinkState_);
    // Bytes outside an exchange or before any frame has been sent are dropped.
    if (!Running() || LinkState_ == LinkState::Idle) return;
    // The chunk is dropped rather than kept; the tick deferred while the question is open brings a
    // resend of the frame afterwards.
    if (guard_.busy > 0) {
        Note("ignored while a question is open");
        return;
    }
    // An abort asked for while a question was open is carried out on the first chunk after it.
    if (guard_.abortWhileBusy) {
        Abort();
        return;
    }
    const std::size_t echo = line_.Echo();
    const bool handshakeOut = line_.HandshakeOut();
    if (handshakeOut) CollectHandshakeBytes(chunk);

    const std::span<const Byte> collected(frame_.HandshakeBuffer.data(),
                                          handshakeOut ? frame_.receivedCount : 0);
    // The rules are tried in this order and the first that accepts the chunk handles it.
    if (HasHandshakeReply(collected) || IsAcknowledgement(chunk, echo)) {
        LinkStep();
    } else if (IsIdentificationReply(chunk, echo)) {
        radio_ = ParseIdentificationReply(chunk, echo);
        // Stopped so no tick resends while the identity rules show their messages.
        timer_.Stop();
        bool accepted = false;
        {
            BusyScope busy(guard_.busy);
            accepted = host_.CheckIdentity(radio_, LinkOperation_);
        }
        if (accepted)
            LinkStep();
        else
            FailLink();
    } else if (IsPasswordBlockReply(chunk, echo, LinkOperation_, LinkState_)) {
        HandlePasswordReply(chunk);
    } else if (IsDataBlockReply(chunk, echo, plan_.CurAddress)) {
        StoreDataBlockReply(image_, chunk, echo);
        LinkStep();
    } else if (line_.ReplyLength() == kAckReplyLength && chunk.size() == echo + 1 &&
               chunk.back() == kRefusalByte) {
        // Exactly the echo and one 0x0A while a one-byte answer is awaited marks a refusal;
        // nothing is resent here, the timer does that, and after the last send NoReplyText names
        // the refusal.
        frame_.refused = true;
        // A refused block is not stored.
        if (LinkOperation_ == LinkOperation::Write && frame_.blockOutstanding) writeBlockUnanswered_ = false;
    } else if (line_.ReplyLength() == kBlockReplyLength && chunk.size() == echo + kBlockReplyLength) {
        frame_.damaged = true;
    }
    // Anything else is ignored: the timer runs on and brings a resend.
}

void ProgramExchange::HandlePasswordReply(const Bytes& chunk) {
    const std::size_t echo = line_.Echo();
    // A matching or absent radio password goes on with the transfer; otherwise the user is asked,
    // a newly matching password starts again from the handshake, and Cancel keeps the old
    // password, so the check fails and the link fails.
    if (CheckProgramPassword(chunk, echo, ProgramPassword)) {
        LinkStep();
        return;
    }
    // Stopped so no tick resends while the dialog is open.
    timer_.Stop();
    std::optional<std::string> entered;
    {
        BusyScope busy(guard_.busy);
        entered = passwordAsker_.AskPassword(ProgramPassword);
    }
    if (entered) ProgramPassword = CutAtNul(*entered);
    if (CheckProgramPassword(chunk, echo, ProgramPassword))
        SendHandshake();
    else
        FailLink();
}

void ProgramExchange::LinkStep() {
    // Each step follows an accepted answer, so the reply timer of the answered frame is stopped
    // first; states go Handshake, Identify, Transfer, Closing, and EndLink returns to Idle.
    timer_.Stop();
    switch (LinkState_) {
        case LinkState::Handshake:
            LinkState_ = LinkState::Identify;
            if (LinkOperation_ != LinkOperation::EmbeddedRead && progressState_.shown)
                progress_.SetProgressValue(0);
            SendNewFrame(IdentifyFrame(), kIdentifyReplyLength);
            break;
        case LinkState::Identify:
            LinkState_ = LinkState::Transfer;
            // The embedded read goes straight to its blocks; a read or write first reads the
            // password block, with no block outstanding so it is neither counted as written nor
            // repeated after a Retry.
            if (LinkOperation_ == LinkOperation::EmbeddedRead) {
                NextReadRequest();
            } else {
                frame_.blockOutstanding = false;
                frame_.address = kPasswordBlockAddress;
                SendNewFrame(ReadRequestFrame(kPasswordBlockAddress), kBlockReplyLength);
            }
            break;
        case LinkState::Transfer:
            // Only an acknowledged write block counts; after the password block reply no block is
            // outstanding.
            if (LinkOperation_ == LinkOperation::Write && frame_.blockOutstanding) {
                ++writeBlocksAcknowledged_;
                writeBlockUnanswered_ = false;
            }
            if (LinkOperation_ == LinkOperation::Write)
                NextWriteBlock();
            else
                NextReadRequest();
            break;
        case LinkState::Closing:
            EndLink(!failing_);
            break;
        case LinkState::Idle:
            break;
    }
}

void ProgramExchange::NextReadRequest() {
    // Set by a Retry after no reply: the same CurAddress is requested again without advancing the
    // plan.
    if (frame_.repeatBlock) {
        // Retry after a timeout: the block that went unanswered comes first.
        frame_.repeatBlock = false;
    } else {
        // Whether to count is judged by the mode before the advance.
        const bool counted = LinkOperation_ == LinkOperation::Read && plan_.PlanMode == PlanReadSkip;
        const bool more = AdvanceReadRequest(plan_, image_);
        if (counted) UpdateProgress();
        if (!more) {
            SendEnd();
            return;
        }
    }
    frame_.blockOutstanding = true;
    frame_.address = plan_.CurAddress;
    SendNewFrame(ReadRequestFrame(plan_.CurAddress), kBlockReplyLength);
}

void ProgramExchange::NextWriteBlock() {
    if (frame_.repeatBlock) {
        frame_.repeatBlock = false;
    } else {
        const bool more = AdvanceWriteBlock(plan_);
        UpdateProgress();
        if (!more) {
            SendEnd();
            return;
        }
    }
    frame_.blockOutstanding = true;
    frame_.address = plan_.CurAddress;
    // Stays true from the send until an acknowledgement or a refusal clears it.
    writeBlockUnanswered_ = true;
    SendNewFrame(WriteBlockFrameFor(plan_.CurAddress, image_), kAckReplyLength);
}

void ProgramExchange::TimerFired() {
    if (!Running()) return;
    // The tick is deferred; Ask restarts the timer once the question closes.
    if (guard_.busy > 0) {
        guard_.timeoutWhileBusy = true;
        return;
    }
    timer_.Stop();
    if (guard_.abortWhileBusy) {
        Abort();
        return;
    }
    // While the line allows another send of the frame, a tick simply resends it.
    if (line_.MayResend()) {
        Note("no reply, resend");
        ResendFrame();
        return;
    }
    if (LinkState_ == LinkState::Closing || LinkState_ == LinkState::Idle) {
        // An END that goes unanswered ends the exchange as its answer would.
        LinkStep();
        return;
    }
    Note("no reply after three sends");
    // The port is closed while the question is open, so the device is free meanwhile.
    CloseRadioPort();
    const Answer a = Ask(NoReplyText(), Buttons::RetryCancel, Icon::Warning);
    if (a != Answer::Retry) {
        FailLink();
        return;
    }
    // After the new handshake, identification and password block, the unanswered block comes
    // first, and the plan resumes where it stood rather than starting over.
    if (frame_.blockOutstanding) frame_.repeatBlock = true;
    const std::string error = port_.Open();
    if (!error.empty()) {
        ShowPortError(error);
        EndLink(false);
        return;
    }
    SendHandshake();
}

void ProgramExchange::Abort() {
    if (!Running() || aborting_) return;
    if (guard_.busy > 0) {
        // Taken up by the next event once the question has closed.
        guard_.abortWhileBusy = true;
        return;
    }
    // END is already out in Closing, so a second one is not sent.
    guard_.abortWhileBusy = false;
    // The transfer is complete and END already out: it ends as it would.
    if (LinkState_ == LinkState::Closing) return;
    Note("aborted");
    // Set before END is sent, so EndLink reports Aborted whatever the answer to END.
    aborting_ = true;
    frame_.repeatBlock = false;
    SendEnd();
    // One reply time for the answer to END, no resend.
    line_.NoResend();
}

void ProgramExchange::FailLink() {
    // Only in Identify or Transfer does the radio get an END to leave programming mode; failing_
    // and aborting_ keep a failure of that END from sending another, and its answer reaches
    // EndLink(!failing_) as a failure.
    const bool programmingMode = LinkState_ == LinkState::Identify || LinkState_ == LinkState::Transfer;
    if (!programmingMode || failing_ || aborting_) {
        EndLink(false);
        return;
    }
    failing_ = true;
    // The port may have been closed for the question; a port that will not
    // open again leaves the radio as it is.
    if (!port_.IsOpen() && !port_.Open().empty()) {
        EndLink(false);
        return;
    }
    Note("failed: END so that the radio leaves programming mode");
    frame_.repeatBlock = false;
    SendEnd();
    // One reply time for its answer, no resend.
    line_.NoResend();
}

void ProgramExchange::EndLink(bool success) {
    // The progress window and the port are closed before any message, so the device is free while
    // the message waits.
    if (progressState_.shown) {
        progress_.CloseProgress();
        progressState_.shown = false;
    }
    timer_.Stop();
    CloseRadioPort();
    const bool aborted = aborting_;
    Note(aborted ? "exchange aborted" : success ? "exchange succeeded" : "exchange failed");
    // The result is set before the host is told and the final message shown.
    result_ = aborted ? LinkResult::Aborted : success ? LinkResult::Succeeded : LinkResult::Failed;
    const LinkOperation op = LinkOperation_;
    if (aborted) {
        // The caller says what state the radio is in; nothing read is taken.
    } else if (success) {
        if (op == LinkOperation::Read) {
            {
                BusyScope busy(guard_.busy);
                host_.ReadSucceeded(radio_, image_);
            }
            Ask(io_.texts.LangText(kTextReadDone), Buttons::Ok, Icon::Information);
        } else if (op == LinkOperation::Write) {
            Ask(io_.texts.LangText(kTextWriteDone), Buttons::Ok, Icon::Information);
        } else if (op == LinkOperation::EmbeddedRead) {
            BusyScope busy(guard_.busy);
            host_.EmbeddedReadSucceeded(image_);
        }
    } else {
        const int text = op == LinkOperation::Read    ? kTextReadFailed
                         : op == LinkOperation::Write ? kTextWriteFailed
                                                      : kTextEmbeddedFailed;
        Ask(io_.texts.LangText(text), Buttons::Ok, Icon::Warning);
    }
    // The state is cleared only after the messages, so deferred ticks and aborts raised during
    // them are dropped here.
    LinkState_ = LinkState::Idle;
    LinkOperation_ = LinkOperation::None;
    aborting_ = false;
    failing_ = false;
    frame_.repeatBlock = false;
    frame_.blockOutstanding = false;
    guard_.abortWhileBusy = false;
    guard_.timeoutWhileBusy = false;
}

void ProgramExchange::UpdateProgress() {
    ++plan_.PlanBlocksDone;
    // Example: PlanTotalBlocks 99 gives divisor 100, so 50 blocks done shows 50%; max keeps a zero
    // or negative total from dividing by zero, and min caps overshoot at 100.
    const int divisor = std::max(1, plan_.PlanTotalBlocks + 1);
    const int percent = std::min(100, plan_.PlanBlocksDone * 100 / divisor);
    // Only a changed percentage is sent to the window.
    if (percent != progressState_.lastShown) {
        progressState_.lastShown = percent;
        if (progressState_.shown) progress_.SetProgressValue(percent);
    }
}

// ---- helpers --------------------------------------------------------------

Answer ProgramExchange::Ask(const std::string& text, Buttons buttons, Icon icon) {
    Answer a;
    {
        BusyScope busy(guard_.busy);
        a = io_.prompter.ask(text, buttons, icon);
    }
    // Only when the outermost question closes is the timer restarted for a deferred tick or abort;
    // abortWhileBusy stays set for TimerFired or BytesArrived to act on.
    if (guard_.busy == 0 && (guard_.timeoutWhileBusy || guard_.abortWhileBusy)) {
        // A tick or an abort that came while the question was open is taken
        // up by the next tick.
        guard_.timeoutWhileBusy = false;
        if (Running()) timer_.Start();
    }
    return a;
}

std::string ProgramExchange::NoReplyText() const {
    // Without a refusal or damage the plain Retry/Cancel text is used.
    if (!frame_.refused && !frame_.damaged) return io_.texts.LangText(kTextRetryCancel);
    std::string text = io_.texts.LangText(frame_.refused ? kTextRadioRefused : kTextRepliesDamaged);
    char address[8];
    // The address is masked to four hex digits, e.g. 0x3B10, which with "0x" and the terminator
    // fits the 8-byte buffer, and replaces only the first "%1".
    std::snprintf(address, sizeof address, "0x%04X", frame_.address & 0xFFFF);
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, address);
    return text;
}

void ProgramExchange::ShowPortError(const std::string& reason) {
    std::string text = io_.texts.LangText(kTextPortError);
    // An empty reason gives the bare text; the trace notes the error either way.
    if (!reason.empty()) text += "\n\n" + reason;
    Note("port error: " + reason);
    Ask(text, Buttons::Ok, Icon::Critical);
}

void ProgramExchange::CloseRadioPort() {
    // Closing is skipped when the port is not open, so it may be called at any step.
    if (port_.IsOpen()) port_.Close();
}

void ProgramExchange::Note(const std::string& text) {
    if (trace_) trace_->Note(text, LinkState_);
}

}  // namespace zephil
