#include "link/ProgramExchange.h"

#include <algorithm>

#include "base/TextUtil.h"

namespace zephil {

namespace {

class BusyScope {
public:
    explicit BusyScope(int& busy) : busy_(busy) { ++busy_; }
    ~BusyScope() { --busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& busy_;
};

bool IsHandshakeFrame(const Bytes& frame) { return frame == HandshakeFrame(); }

}  // namespace

ProgramExchange::ProgramExchange(CommImage& image, LinkPort& port, LinkTimer& timer, UserIo io,
                                 ProgressSink& progress, PasswordAsker& passwordAsker,
                                 LinkHost& host)
    : image_(image),
      port_(port),
      timer_(timer),
      io_(io),
      progress_(progress),
      passwordAsker_(passwordAsker),
      host_(host) {}

// ---- commands -------------------------------------------------------------

bool ProgramExchange::ReadCommand() {
    if (Running()) return false;
    result_ = LinkResult::None;
    const std::string saveQuestion = io_.texts.MsgText("9001");
    if (host_.IsModified()) {
        const Answer a = Ask(saveQuestion, Buttons::YesNoCancel, Icon::Warning);
        if (a == Answer::Cancel) return false;
        if (a == Answer::Yes) {
            // A save that was cancelled or failed stops the read, so the
            // unsaved work is not replaced by the radio's data.
            BusyScope busy(busy_);
            if (!host_.SaveData()) return false;
        }
    }
    if (!BeginOperation(LinkOperation::Read) || !ConfirmOperation(BiTextId::AskRead)) return false;
    InitCommData(image_);
    plan_.PlanMode = PlanPreRead;
    plan_.SkipRanges.clear();
    ShowProgressAndHandshake(1);
    return true;
}

bool ProgramExchange::WriteCommand() {
    if (Running()) return false;
    result_ = LinkResult::None;
    if (!BeginOperation(LinkOperation::Write) || !ConfirmOperation(BiTextId::AskWrite)) return false;
    InitCommData(image_);
    image_.CommDataOK = true;
    {
        BusyScope busy(busy_);
        host_.EncodeAllData(image_);
    }
    BuildWritePlan(plan_, host_.ChannelNumbers());
    if (!image_.CommDataOK) {
        AbandonOperation();
        return false;
    }
    ShowProgressAndHandshake(2);
    return true;
}

bool ProgramExchange::ReadRMGDataFromRadio() {
    if (Running()) return false;
    result_ = LinkResult::None;
    if (!BeginOperation(LinkOperation::EmbeddedRead)) return false;
    plan_.PlanMode = PlanDirect;
    SendHandshake();
    return true;
}

// The command's operation is set and the port opened; false (operation
// cleared) when StartLink failed and said so.
bool ProgramExchange::BeginOperation(LinkOperation op) {
    LinkOperation_ = op;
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

void ProgramExchange::ShowProgressAndHandshake(int operation) {
    progress_.ShowProgress(ProgressTitle(operation, io_.texts.LangIndex()),
                           io_.texts.BiText(BiTextId::ProgressLabel));
    progressShown_ = true;
    SendHandshake();
}

// ---- link steps -----------------------------------------------------------

bool ProgramExchange::StartLink() {
    switch (LinkOperation_) {
    case LinkOperation::Read:
        plan_.EndAddress = kTransferEndAddress;
        plan_.CurAddress = -ReadBlockSize;
        break;
    case LinkOperation::Write:
        plan_.EndAddress = kTransferEndAddress;
        plan_.CurAddress = -WriteBlockSize;
        break;
    case LinkOperation::EmbeddedRead:
        plan_.EndAddress = kEmbeddedEndAddress;
        plan_.CurAddress = kEmbeddedBase - ReadBlockSize;
        break;
    default:
        return false;
    }
    blockOutstanding_ = false;
    repeatBlock_ = false;
    timer_.Stop();
    LinkState_ = LinkState::Idle;
    if (port_.IsOpen()) port_.Close();
    const std::string error = port_.Open();
    if (!error.empty()) {
        ShowPortError(error);
        return false;
    }
    port_.SetReceiveThreshold(1);
    lastShown_ = 0;
    return true;
}

void ProgramExchange::SendHandshake() {
    lastShown_ = 0;
    LinkState_ = LinkState::Handshake;
    SendFrame(HandshakeFrame(), kHandshakeReplyLength, false, true);
}

bool ProgramExchange::SendFrame(const Bytes& frame, int expectedReply, bool resend, bool handshake) {
    if (!port_.IsOpen()) {
        // A port that cannot be reopened ends the exchange rather than leaving
        // it waiting for a timer that was never started.
        const std::string error = port_.Open();
        if (!error.empty()) {
            ShowPortError(error);
            EndLink(false);
            return false;
        }
    }
    if (!resend) {
        expectedReply_ = expectedReply;
        ResendCount_ = 0;
        lastFrame_ = frame;
        echoLength_ = frame.size();
    }
    receivedCount_ = 0;
    port_.SetReceiveThreshold(handshake ? 1 : static_cast<int>(echoLength_) + expectedReply_);
    timer_.Start();
    const bool sent = port_.Discard() && port_.Send(lastFrame_);
    if (trace_) trace_->Sent(lastFrame_, LinkState_);
    if (!sent) {
        // The timer leads to a resend; it must not tick while the message waits.
        timer_.Stop();
        ShowPortError({});
        if (Running()) timer_.Start();
    }
    return true;
}

void ProgramExchange::ResendFrame() {
    ++ResendCount_;
    SendFrame(lastFrame_, expectedReply_, true, IsHandshakeFrame(lastFrame_));
}

void ProgramExchange::CollectHandshakeBytes(const Bytes& chunk) {
    if (receivedCount_ + chunk.size() > kHandshakeBufferSize) {
        // Start over with this chunk (its tail, should it not fit on its own).
        const std::size_t n = std::min(chunk.size(), kHandshakeBufferSize);
        std::copy(chunk.end() - static_cast<std::ptrdiff_t>(n), chunk.end(), HandshakeBuffer_.begin());
        receivedCount_ = n;
    } else {
        std::copy(chunk.begin(), chunk.end(),
                  HandshakeBuffer_.begin() + static_cast<std::ptrdiff_t>(receivedCount_));
        receivedCount_ += chunk.size();
    }
}

void ProgramExchange::BytesArrived(const Bytes& chunk) {
    if (trace_) trace_->Received(chunk, LinkState_);
    if (!Running() || LinkState_ == LinkState::Idle) return;
    if (busy_ > 0) {
        Note("ignored while a question is open");
        return;
    }
    const bool handshakeOut = IsHandshakeFrame(lastFrame_);
    if (handshakeOut) CollectHandshakeBytes(chunk);

    const std::span<const Byte> collected(HandshakeBuffer_.data(), handshakeOut ? receivedCount_ : 0);
    if (HasHandshakeReply(collected) || IsAcknowledgement(chunk, echoLength_)) {
        LinkStep();
    } else if (IsIdentificationReply(chunk, echoLength_)) {
        radio_ = ParseIdentificationReply(chunk, echoLength_);
        timer_.Stop();
        bool accepted = false;
        {
            BusyScope busy(busy_);
            accepted = host_.CheckIdentity(radio_, LinkOperation_);
        }
        if (accepted)
            LinkStep();
        else
            EndLink(false);
    } else if (IsPasswordBlockReply(chunk, echoLength_, LinkOperation_, LinkState_)) {
        HandlePasswordReply(chunk);
    } else if (IsDataBlockReply(chunk, echoLength_, plan_.CurAddress)) {
        StoreDataBlockReply(image_, chunk, echoLength_);
        LinkStep();
    }
    // Anything else is ignored: the timer runs on and brings a resend.
}

void ProgramExchange::HandlePasswordReply(const Bytes& chunk) {
    if (CheckProgramPassword(chunk, echoLength_, ProgramPassword)) {
        LinkStep();
        return;
    }
    timer_.Stop();
    std::optional<std::string> entered;
    {
        BusyScope busy(busy_);
        entered = passwordAsker_.AskPassword(ProgramPassword);
    }
    if (entered) ProgramPassword = CutAtNul(*entered);
    if (CheckProgramPassword(chunk, echoLength_, ProgramPassword))
        SendHandshake();
    else
        EndLink(false);
}

void ProgramExchange::LinkStep() {
    timer_.Stop();
    switch (LinkState_) {
    case LinkState::Handshake:
        LinkState_ = LinkState::Identify;
        if (LinkOperation_ != LinkOperation::EmbeddedRead && progressShown_) progress_.SetProgressValue(0);
        SendFrame(IdentifyFrame(), kIdentifyReplyLength, false, false);
        break;
    case LinkState::Identify:
        LinkState_ = LinkState::Transfer;
        if (LinkOperation_ == LinkOperation::EmbeddedRead) {
            NextReadRequest();
        } else {
            blockOutstanding_ = false;
            SendFrame(ReadRequestFrame(kPasswordBlockAddress), kBlockReplyLength, false, false);
        }
        break;
    case LinkState::Transfer:
        if (LinkOperation_ == LinkOperation::Write)
            NextWriteBlock();
        else
            NextReadRequest();
        break;
    case LinkState::Closing:
        EndLink(true);
        break;
    case LinkState::Idle:
        break;
    }
}

void ProgramExchange::NextReadRequest() {
    if (repeatBlock_) {
        // Retry after a timeout: the block that went unanswered comes first.
        repeatBlock_ = false;
        blockOutstanding_ = true;
        SendFrame(ReadRequestFrame(plan_.CurAddress), kBlockReplyLength, false, false);
        return;
    }
    const bool counted = LinkOperation_ == LinkOperation::Read && plan_.PlanMode == PlanReadSkip;
    const bool more = AdvanceReadRequest(plan_, image_);
    if (counted) UpdateProgress();
    if (!more) {
        LinkState_ = LinkState::Closing;
        blockOutstanding_ = false;
        SendFrame(EndFrame(), kAckReplyLength, false, false);
        return;
    }
    blockOutstanding_ = true;
    SendFrame(ReadRequestFrame(plan_.CurAddress), kBlockReplyLength, false, false);
}

void ProgramExchange::NextWriteBlock() {
    if (repeatBlock_) {
        repeatBlock_ = false;
        blockOutstanding_ = true;
        SendFrame(WriteBlockFrameFor(plan_.CurAddress, image_), kAckReplyLength, false, false);
        return;
    }
    const bool more = AdvanceWriteBlock(plan_);
    UpdateProgress();
    if (!more) {
        LinkState_ = LinkState::Closing;
        blockOutstanding_ = false;
        SendFrame(EndFrame(), kAckReplyLength, false, false);
        return;
    }
    blockOutstanding_ = true;
    SendFrame(WriteBlockFrameFor(plan_.CurAddress, image_), kAckReplyLength, false, false);
}

void ProgramExchange::TimerFired() {
    if (!Running()) return;
    if (busy_ > 0) {
        timeoutWhileBusy_ = true;
        return;
    }
    timer_.Stop();
    if (ResendCount_ <= 1) {
        Note("no reply, resend");
        ResendFrame();
        return;
    }
    switch (LinkState_) {
    case LinkState::Handshake:
    case LinkState::Identify:
    case LinkState::Transfer: {
        Note("no reply after three sends");
        port_.Close();
        const Answer a = Ask(io_.texts.LangText(kTextRetryCancel), Buttons::RetryCancel, Icon::Warning);
        if (a != Answer::Retry) {
            EndLink(false);
            break;
        }
        if (blockOutstanding_) repeatBlock_ = true;
        const std::string error = port_.Open();
        if (!error.empty()) {
            ShowPortError(error);
            EndLink(false);
            break;
        }
        SendHandshake();
        break;
    }
    case LinkState::Closing:
        EndLink(true);
        break;
    case LinkState::Idle:
        break;
    }
}

void ProgramExchange::EndLink(bool success) {
    if (progressShown_) {
        progress_.CloseProgress();
        progressShown_ = false;
    }
    timer_.Stop();
    CloseRadioPort();
    Note(success ? "exchange succeeded" : "exchange failed");
    result_ = success ? LinkResult::Succeeded : LinkResult::Failed;
    const LinkOperation op = LinkOperation_;
    if (success) {
        if (op == LinkOperation::Read) {
            {
                BusyScope busy(busy_);
                host_.ReadSucceeded(radio_);
            }
            Ask(io_.texts.LangText(kTextReadDone), Buttons::Ok, Icon::Information);
        } else if (op == LinkOperation::Write) {
            Ask(io_.texts.LangText(kTextWriteDone), Buttons::Ok, Icon::Information);
        } else if (op == LinkOperation::EmbeddedRead) {
            BusyScope busy(busy_);
            host_.EmbeddedReadSucceeded();
        }
    } else {
        const int text = op == LinkOperation::Read    ? kTextReadFailed
                         : op == LinkOperation::Write ? kTextWriteFailed
                                                      : kTextEmbeddedFailed;
        Ask(io_.texts.LangText(text), Buttons::Ok, Icon::Warning);
    }
    LinkState_ = LinkState::Idle;
    LinkOperation_ = LinkOperation::None;
    repeatBlock_ = false;
    blockOutstanding_ = false;
}

void ProgramExchange::UpdateProgress() {
    ++plan_.PlanBlocksDone;
    const int divisor = std::max(1, plan_.PlanTotalBlocks + 1);
    const int percent = std::min(100, plan_.PlanBlocksDone * 100 / divisor);
    if (percent != lastShown_) {
        lastShown_ = percent;
        if (progressShown_) progress_.SetProgressValue(percent);
    }
}

// ---- helpers --------------------------------------------------------------

Answer ProgramExchange::Ask(const std::string& text, Buttons buttons, Icon icon) {
    Answer a;
    {
        BusyScope busy(busy_);
        a = io_.prompter.ask(text, buttons, icon);
    }
    if (busy_ == 0 && timeoutWhileBusy_) {
        // A tick that came while the question was open is delivered again later.
        timeoutWhileBusy_ = false;
        if (Running()) timer_.Start();
    }
    return a;
}

void ProgramExchange::ShowPortError(const std::string& reason) {
    std::string text = io_.texts.LangText(kTextPortError);
    if (!reason.empty()) text += "\n\n" + reason;
    Note("port error: " + reason);
    Ask(text, Buttons::Ok, Icon::Critical);
}

void ProgramExchange::CloseRadioPort() {
    if (port_.IsOpen()) port_.Close();
}

void ProgramExchange::Note(const std::string& text) {
    if (trace_) trace_->Note(text, LinkState_);
}

}  // namespace zephil
