#include "dealer/DealerExchange.h"

#include <algorithm>

#include "base/BusyScope.h"
#include "image/Identity.h"

namespace zephil {

namespace {

// Blocks a write sends, in order; every one of them is read from the radio
// first or lies wholly in the dealer fields (0x3B60-0x3B9F).
constexpr std::array<int, 7> kWritePlan = {0x3B00, 0x3B10, 0x3B60, 0x3B70, 0x3B80, 0x3B90, 0x3BF0};
constexpr int kLastBlockAddress = 0x3BF0;

LinkState TraceState(DealerStep step) {
    switch (step) {
        case DealerStep::Idle:
            return LinkState::Idle;
        case DealerStep::Handshake:
            return LinkState::Handshake;
        case DealerStep::End:
        case DealerStep::ModelEnd:
            return LinkState::Closing;
        default:
            return LinkState::Transfer;
    }
}

}  // namespace

std::string DealerText(DealerTextId id, int langIndex) {
    const bool zh = langIndex == 2;
    switch (id) {
        case DealerTextId::PortError:
            return "Cannot Open Communication Port.";
        case DealerTextId::CommunicationError:
            return "Communication Error!";
        case DealerTextId::ReadComplete:
            return "Read Complete!";
        case DealerTextId::WriteComplete:
            return "Write Complete!";
        case DealerTextId::MulWriteComplete:
            return "MulWrite Complete!";
        case DealerTextId::ModelTypeError:
            return zh ? "机型错误!" : "Model Type Error!";
        case DealerTextId::WritingData:
            return zh ? "正在写设置数据..." : "Writting Data...";
        case DealerTextId::WaitingNext:
            return zh ? "请换下一台机器..." : "Waitting next...";
        case DealerTextId::BandQuestion:
            return zh ? "频段类型不同。是否覆盖？" : "Frequencys is different. Overwrite?";
    }
    return {};
}

DealerExchange::DealerExchange(DealerInfo& info, DealerBlock& block, LinkPort& port, LinkTimer& timer,
                               Prompter& prompter, DealerWindow& window, int langIndex)
    : info_(info),
      block_(block),
      port_(port),
      timer_(timer),
      prompter_(prompter),
      window_(window),
      lang_(langIndex) {}

// ---- commands -------------------------------------------------------------

bool DealerExchange::Read() {
    return Start(DealerOperation::Read);
}

bool DealerExchange::Write() {
    return Start(DealerOperation::Write);
}

bool DealerExchange::Start(DealerOperation op) {
    if (busy_ > 0 || DealerOp_ == DealerOperation::MulWrite) return false;
    timer_.Stop();
    DealerOp_ = op;
    step_ = DealerStep::Idle;
    result_ = DealerResult::None;
    if (!OpenDealerPort()) return false;
    SendHandshake();
    return true;
}

bool DealerExchange::MulWrite(long radioCount) {
    if (busy_ > 0) return false;
    if (DealerOp_ == DealerOperation::MulWrite) {
        if (RadioInProgress()) window_.RadioFinished(RadioNo_, false);
        EndMulWrite(DealerResult::Stopped);
        return false;
    }
    if (radioCount < 1) return false;
    timer_.Stop();
    window_.ShowStartMulWrite(false);
    RadioCount_ = radioCount;
    RadioNo_ = 1;
    window_.ShowRadioNo(std::to_string(RadioNo_));
    DealerOp_ = DealerOperation::MulWrite;
    step_ = DealerStep::Idle;
    result_ = DealerResult::None;
    MissedPolls_ = 0;
    radiosWritten_ = 0;
    finishAfterRadio_ = false;
    bandChoice_ = BandChoice::NotAsked;
    chosenBand_ = -1;
    if (!OpenDealerPort()) return false;
    window_.ShowStatus(DealerText(DealerTextId::WritingData, lang_));
    SendHandshake();
    return true;
}

void DealerExchange::FinishAfterCurrentRadio() {
    if (DealerOp_ != DealerOperation::MulWrite) return;
    if (!RadioInProgress())
        EndMulWrite(DealerResult::Stopped);
    else
        finishAfterRadio_ = true;
}

// Opens the port for the operation just set; when it cannot be opened the
// operation ends and the reason is shown.
bool DealerExchange::OpenDealerPort() {
    if (port_.IsOpen()) port_.Close();
    const std::string error = port_.Open();
    if (error.empty()) {
        BlockAddress_ = kDealerIdleBlockAddress;
        return true;
    }
    Note("port error: " + error);
    if (DealerOp_ == DealerOperation::MulWrite)
        EndMulWrite(DealerResult::PortError);
    else
        EndOperation(DealerResult::PortError);
    BusyScope busy(busy_);
    prompter_.ask(DealerText(DealerTextId::PortError, lang_) + "\n\n" + error, Buttons::Ok, Icon::Critical);
    return false;
}

// ---- sending --------------------------------------------------------------

void DealerExchange::Send(const Bytes& frame, int replyLength) {
    lastFrame_ = frame;
    replyLength_ = replyLength;
    sends_ = 0;
    Resend();
}

void DealerExchange::Resend() {
    ++sends_;
    handshakeBuffer_.clear();
    port_.Discard();
    port_.SetReceiveThreshold(static_cast<int>(lastFrame_.size()) + replyLength_);
    const bool sent = port_.Send(lastFrame_);
    if (trace_) trace_->Sent(lastFrame_, TraceState(step_));
    if (!sent) Note("send failed");
    // A frame that did not go out simply goes unanswered.
    timer_.Start();
}

void DealerExchange::SendHandshake() {
    step_ = DealerStep::Handshake;
    Send(HandshakeFrame(), kHandshakeReplyLength);
}

void DealerExchange::RequestBlock(DealerStep step, int address) {
    step_ = step;
    BlockAddress_ = address;
    Send(ReadRequestFrame(address), kBlockReplyLength);
}

void DealerExchange::WriteBlock(int address) {
    step_ = DealerStep::Writing;
    BlockAddress_ = address;
    const std::size_t offset = static_cast<std::size_t>(address - kDealerBlockBase);
    Send(BlockFrame(address, std::span<const Byte>(block_).subspan(offset, WriteBlockSize)), kAckReplyLength);
}

void DealerExchange::SendEnd(DealerStep step) {
    step_ = step;
    Send(EndFrame(), kAckReplyLength);
}

// ---- receiving ------------------------------------------------------------

void DealerExchange::BytesArrived(const Bytes& chunk) {
    if (trace_) trace_->Received(chunk, TraceState(step_));
    if (!Running() || step_ == DealerStep::Idle || busy_ > 0) return;
    const std::size_t echo = lastFrame_.size();
    if (step_ == DealerStep::Handshake) {
        // Only what came since this handshake was sent, at most its last 100 bytes.
        handshakeBuffer_.insert(handshakeBuffer_.end(), chunk.begin(), chunk.end());
        if (handshakeBuffer_.size() > kDealerHandshakeBufferSize)
            handshakeBuffer_.erase(handshakeBuffer_.begin(),
                                   handshakeBuffer_.end() - std::ptrdiff_t(kDealerHandshakeBufferSize));
        if (HasHandshakeReply(handshakeBuffer_)) Advance();
        return;
    }
    if (ExpectsOneByte()) {
        if (IsAcknowledgement(chunk, echo))
            Advance();
        else if (chunk.size() == echo + 1 && chunk.back() == kRefusal)
            Refused();
        return;
    }
    // A block reply counts only for the block requested: a reply naming
    // another address would put stale or foreign bytes into the block.
    if (chunk.size() == echo + kBlockReplyLength && IsDataBlockReply(chunk, echo, BlockAddress_)) {
        const auto data = std::span<const Byte>(chunk).subspan(echo + 4, ReadBlockSize);
        std::copy(data.begin(), data.end(), block_.begin() + (BlockAddress_ - kDealerBlockBase));
        Advance();
        return;
    }
    Note("reply not accepted");
}

void DealerExchange::Refused() {
    timer_.Stop();
    if (sends_ < kDealerSendsPerFrame) {
        Note("refused, sent again");
        Resend();
        return;
    }
    Fail(DealerResult::CommunicationError, DealerTextId::CommunicationError);
}

void DealerExchange::TimerFired() {
    if (!Running() || busy_ > 0) return;
    timer_.Stop();
    const bool polling =
        DealerOp_ == DealerOperation::MulWrite && RadioNo_ > 1 && step_ == DealerStep::Handshake;
    if (!polling) {
        Note("no reply");
        Fail(DealerResult::CommunicationError, DealerTextId::CommunicationError);
        return;
    }
    if (++MissedPolls_ > kMaxMissedPolls) {
        Fail(DealerResult::CommunicationError, DealerTextId::CommunicationError);
        return;
    }
    SendHandshake();
}

// ---- the steps ------------------------------------------------------------

void DealerExchange::Advance() {
    timer_.Stop();
    if (DealerOp_ == DealerOperation::Read)
        AdvanceRead();
    else
        AdvanceWrite();
}

void DealerExchange::AdvanceRead() {
    switch (step_) {
        case DealerStep::Handshake:
            RequestBlock(DealerStep::FirstBlock, kDealerBlockBase);
            break;
        case DealerStep::FirstBlock:
            if (DealerModelOf(block_) != kExpectedModelName) {
                SendEnd(DealerStep::ModelEnd);
                break;
            }
            [[fallthrough]];
        case DealerStep::ReadBlocks:
            if (BlockAddress_ >= kLastBlockAddress)
                SendEnd(DealerStep::End);
            else
                RequestBlock(DealerStep::ReadBlocks, BlockAddress_ + ReadBlockSize);
            break;
        case DealerStep::ModelEnd:
            Fail(DealerResult::ModelError, DealerTextId::ModelTypeError);
            break;
        case DealerStep::End:
            EndOperation(DealerResult::Succeeded);
            SetDealerInfoByBlock(info_, block_);
            {
                BusyScope busy(busy_);
                window_.ShowByData(info_);
            }
            Tell(DealerTextId::ReadComplete, Icon::Information);
            break;
        default:
            break;
    }
}

void DealerExchange::AdvanceWrite() {
    switch (step_) {
        case DealerStep::Handshake:
            if (DealerOp_ == DealerOperation::MulWrite && RadioNo_ > 1) {
                if (MissedPolls_ < 2) {
                    // Still the radio just written: it has not been unplugged yet.
                    MissedPolls_ = 0;
                    SendHandshake();
                    break;
                }
                MissedPolls_ = 0;
                window_.ShowStatus(DealerText(DealerTextId::WritingData, lang_));
            }
            RequestBlock(DealerStep::ReadIdentity, kDealerBlockBase);
            break;
        case DealerStep::ReadIdentity:
            RequestBlock(DealerStep::ReadBlocks, kDealerBlockBase + ReadBlockSize);
            break;
        case DealerStep::ReadBlocks:
            RequestBlock(DealerStep::ReadTail, kLastBlockAddress);
            break;
        case DealerStep::ReadTail:
            TestModelAndWrite();
            break;
        case DealerStep::Writing:
            if (++writeIndex_ < kWritePlan.size())
                WriteBlock(kWritePlan[writeIndex_]);
            else
                SendEnd(DealerStep::End);
            break;
        case DealerStep::ModelEnd:
            Fail(DealerResult::ModelError, DealerTextId::ModelTypeError);
            break;
        case DealerStep::End:
            WriteComplete();
            break;
        default:
            break;
    }
}

void DealerExchange::TestModelAndWrite() {
    if (DealerModelOf(block_) != kExpectedModelName) {
        SendEnd(DealerStep::ModelEnd);
        return;
    }
    DecideBand();
    SetBlockByDealerInfo(block_, info_);
    writeIndex_ = 0;
    WriteBlock(kWritePlan[0]);
}

// The dealer fields from the window and the band to write: the radio's own
// unless the user chose another and agreed to overwrite it. In a multi-write
// the answer is asked once and holds for every radio of the series.
void DealerExchange::DecideBand() {
    const int radioBand = block_[kDealerBandOffset];
    int selected = -1;
    {
        BusyScope busy(busy_);
        selected = window_.GetDataByShow(info_);
    }
    info_.BandCode = radioBand;
    if (DealerOp_ == DealerOperation::MulWrite) {
        // The band the list showed when the series started: the window has
        // shown the bands of the radios written since.
        if (RadioNo_ == 1)
            seriesBand_ = selected;
        else
            selected = seriesBand_;
    }
    if (selected < 0 || selected >= kDealerBandCount || selected == radioBand) return;
    if (bandChoice_ == BandChoice::NotAsked || DealerOp_ != DealerOperation::MulWrite) {
        Answer a;
        {
            BusyScope busy(busy_);
            a = prompter_.ask(DealerText(DealerTextId::BandQuestion, lang_), Buttons::OkCancel,
                              Icon::Warning);
        }
        bandChoice_ = a == Answer::Ok ? BandChoice::Overwrite : BandChoice::Keep;
        chosenBand_ = selected;
    }
    if (bandChoice_ == BandChoice::Overwrite) {
        info_.BandCode = chosenBand_;
    } else {
        BusyScope busy(busy_);
        window_.ShowByData(info_);
    }
}

void DealerExchange::WriteComplete() {
    BlockAddress_ = kDealerIdleBlockAddress;
    const bool single = DealerOp_ == DealerOperation::Write;
    if (single) EndOperation(DealerResult::Succeeded);
    // The serial number only counts on in the window; the radio keeps its own.
    info_.SerialNumber = NextSerialNumber(info_.SerialNumber);
    {
        BusyScope busy(busy_);
        window_.ShowByData(info_);
    }
    if (single) {
        Tell(DealerTextId::WriteComplete, Icon::Information);
        return;
    }
    ++radiosWritten_;
    window_.RadioFinished(RadioNo_, true);
    ++RadioNo_;
    window_.ShowRadioNo(std::to_string(RadioNo_));
    if (RadioNo_ > RadioCount_ || finishAfterRadio_) {
        window_.ShowStatus({});
        const bool complete = RadioNo_ > RadioCount_;
        EndMulWrite(complete ? DealerResult::Succeeded : DealerResult::Stopped);
        if (complete) Tell(DealerTextId::MulWriteComplete, Icon::Information);
        return;
    }
    MissedPolls_ = 0;
    SendHandshake();
    window_.ShowStatus(DealerText(DealerTextId::WaitingNext, lang_));
}

// ---- endings --------------------------------------------------------------

// The operation ends (a multi-write with its radio in progress), then the
// message is shown.
void DealerExchange::Fail(DealerResult result, DealerTextId text) {
    if (DealerOp_ == DealerOperation::MulWrite) {
        if (RadioInProgress()) window_.RadioFinished(RadioNo_, false);
        EndMulWrite(result);
    } else {
        EndOperation(result);
    }
    Tell(text, Icon::Warning);
}

void DealerExchange::EndMulWrite(DealerResult result) {
    timer_.Stop();
    if (port_.IsOpen()) port_.Close();
    {
        BusyScope busy(busy_);
        window_.ShowStartMulWrite(true);  // decides by the multi-write still running
    }
    EndOperation(result);
}

void DealerExchange::EndOperation(DealerResult result) {
    timer_.Stop();
    if (port_.IsOpen()) port_.Close();
    Note(result == DealerResult::Succeeded ? "operation succeeded" : "operation ended");
    DealerOp_ = DealerOperation::None;
    step_ = DealerStep::Idle;
    BlockAddress_ = kDealerIdleBlockAddress;
    finishAfterRadio_ = false;
    result_ = result;
}

void DealerExchange::Tell(DealerTextId text, Icon icon) {
    BusyScope busy(busy_);
    prompter_.ask(DealerText(text, lang_), Buttons::Ok, icon);
}

void DealerExchange::Note(const std::string& text) {
    if (trace_) trace_->Note(text, TraceState(step_));
}

}  // namespace zephil
