// SPDX-License-Identifier: GPL-3.0-or-later
#include "dealer/DealerExchange.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "base/BusyScope.h"
#include "image/Identity.h"

namespace zephil {

namespace {

// Blocks a write sends, in order; every one of them is read from the radio
// first or lies wholly in the dealer fields (0x3B60-0x3B9F).
constexpr std::array<int, 7> kWritePlan = {0x3B00, 0x3B10, 0x3B60, 0x3B70, 0x3B80, 0x3B90, 0x3BF0};
constexpr int kLastBlockAddress = 0x3BF0;
// What a multi-write reads after 0x3B00 and 0x3B10: the serial number, every
// other block it writes (so a radio's own dealer fields can be kept), 0x3BF0.
constexpr std::array<int, 6> kSeriesReads = {0x3B20, 0x3B60, 0x3B70, 0x3B80, 0x3B90, 0x3BF0};
// What a write that keeps the radio's own dealer fields reads after 0x3B10.
constexpr std::array<int, 5> kDealerFieldReads = {0x3B60, 0x3B70, 0x3B80, 0x3B90, 0x3BF0};
constexpr std::size_t kSerialOffset = 0x20;
constexpr std::size_t kSerialWidth = 16;
// The bytes of a radio that name it: model and serial number. Cleared when a
// multi-write meets a radio, so a radio that fails early is not named by the
// one before.
constexpr std::size_t kRadioNameBytes = kSerialOffset + kSerialWidth;

// The text with {1} and {2} replaced.
std::string Format(std::string pattern, const std::string& first, const std::string& second = {}) {
    for (const auto& [key, value] : {std::pair{"{1}", first}, std::pair{"{2}", second}})
        if (const auto at = pattern.find(key); at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

LinkState TraceState(DealerStep step) {
    switch (step) {
        case DealerStep::Idle:
            return LinkState::Idle;
        case DealerStep::Handshake:
            return LinkState::Handshake;
        case DealerStep::End:
        case DealerStep::ModelEnd:
        case DealerStep::LeaveEnd:
        case DealerStep::FailEnd:
            return LinkState::Closing;
        case DealerStep::PollPause:
            return LinkState::Handshake;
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
        case DealerTextId::AlreadyWritten:
            return zh ? "序列号为 {1} 的对讲机已在本次写入（第 {2} 台），未再写入。请换下一台机器..."
                      : "Radio {1} was written already in this series (radio {2}); not written again. "
                        "Waitting next...";
        case DealerTextId::PartlyWritten:
            return zh ? "对讲机仅部分写入：{1}；请重新写入。" : "Radio partly written: {1}; write it again.";
        case DealerTextId::Refused:
            return zh ? "对讲机拒绝了地址 {1} 的数据块" : "The radio refused the block at {1}";
        case DealerTextId::SeriesIncomplete:
            return zh ? "写入多台结束：{2} 台中有 {1} 台未写入。"
                      : "MulWrite ended: {1} of {2} radios not written.";
        case DealerTextId::WrittenEndUnanswered:
            return zh ? "写入完成：对讲机已接收全部数据块，新数据已写入；但它未应答结束命令，"
                        "如仍处于编程状态，请关机后重新开机。"
                      : "Write Complete: the radio took every block and holds the new data, but it did not "
                        "answer END; should it stay in programming mode, switch it off and on.";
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
    if (busy_ > 0 || conversation_.op == DealerOperation::MulWrite) return false;
    timer_.Stop();
    conversation_.op = op;
    conversation_.step = DealerStep::Idle;
    conversation_.result = DealerResult::None;
    conversation_.blocksAcknowledged = 0;
    series_.waitingNext = false;
    if (!OpenDealerPort()) return false;
    SendHandshake();
    return true;
}

bool DealerExchange::MulWrite(long radioCount, const DealerSeriesOptions& options) {
    if (busy_ > 0) return false;
    if (conversation_.op == DealerOperation::MulWrite) {
        if (RadioInProgress()) {
            window_.RadioFinished(series_.radioNo, false);
            const bool partly =
                conversation_.step == DealerStep::Writing && conversation_.blocksAcknowledged > 0;
            window_.RadioOutcome(
                OutcomeOfRadio(partly ? DealerRadioResult::PartlyWritten : DealerRadioResult::Stopped, {}));
        }
        EndMulWrite(DealerResult::Stopped);
        return false;
    }
    if (radioCount < 1) return false;
    timer_.Stop();
    window_.ShowStartMulWrite(false);
    // A new series starts from nothing: counts, serial numbers, the band answer.
    series_ = Series{};
    series_.options = options;
    series_.options.firstRadioNo = std::max(1L, series_.options.firstRadioNo);
    series_.radioCount = radioCount;
    series_.radioNo = series_.options.firstRadioNo;
    window_.ShowRadioNo(std::to_string(series_.radioNo));
    conversation_.op = DealerOperation::MulWrite;
    conversation_.step = DealerStep::Idle;
    conversation_.result = DealerResult::None;
    conversation_.blocksAcknowledged = 0;
    if (!OpenDealerPort()) return false;
    window_.ShowStatus(DealerText(DealerTextId::WritingData, lang_));
    SendHandshake();
    return true;
}

void DealerExchange::FinishAfterCurrentRadio() {
    if (conversation_.op != DealerOperation::MulWrite) return;
    if (!RadioInProgress())
        EndMulWrite(DealerResult::Stopped);
    else
        series_.finishAfterRadio = true;
}

// Opens the port for the operation just set; when it cannot be opened the
// operation ends and the reason is shown.
bool DealerExchange::OpenDealerPort() {
    if (port_.IsOpen()) port_.Close();
    const std::string error = port_.Open();
    if (error.empty()) {
        frame_.blockAddress = kDealerIdleBlockAddress;
        return true;
    }
    Note("port error: " + error);
    if (conversation_.op == DealerOperation::MulWrite)
        EndMulWrite(DealerResult::PortError);
    else
        EndOperation(DealerResult::PortError);
    BusyScope busy(busy_);
    prompter_.ask(DealerText(DealerTextId::PortError, lang_) + "\n\n" + error, Buttons::Ok, Icon::Critical);
    return false;
}

// ---- sending --------------------------------------------------------------

void DealerExchange::Send(const Bytes& frame, int replyLength) {
    frame_.handshakeBuffer.clear();
    Sent(line_.Put(frame, replyLength, TraceState(conversation_.step)));
}

void DealerExchange::Resend() {
    frame_.handshakeBuffer.clear();
    Sent(line_.Resend(TraceState(conversation_.step)));
}

// A frame that did not go out simply goes unanswered.
void DealerExchange::Sent(LineSend sent) {
    if (sent != LineSend::Sent) Note("send failed");
}

void DealerExchange::SendHandshake() {
    conversation_.step = DealerStep::Handshake;
    ++series_.handshakesSent;
    Send(HandshakeFrame(), kHandshakeReplyLength);
}

void DealerExchange::RequestBlock(DealerStep step, int address) {
    conversation_.step = step;
    frame_.blockAddress = address;
    Send(ReadRequestFrame(address), kBlockReplyLength);
}

void DealerExchange::WriteBlock(int address) {
    conversation_.step = DealerStep::Writing;
    frame_.blockAddress = address;
    const std::size_t offset = static_cast<std::size_t>(address - kDealerBlockBase);
    Send(BlockFrame(address, std::span<const Byte>(block_).subspan(offset, WriteBlockSize)), kAckReplyLength);
}

void DealerExchange::SendEnd(DealerStep step) {
    conversation_.step = step;
    Send(EndFrame(), kAckReplyLength);
}

// ---- receiving ------------------------------------------------------------

void DealerExchange::BytesArrived(const Bytes& chunk) {
    if (trace_) trace_->Received(chunk, TraceState(conversation_.step));
    if (!Running() || conversation_.step == DealerStep::Idle || conversation_.step == DealerStep::PollPause ||
        busy_ > 0)
        return;
    const std::size_t echo = line_.Echo();
    if (conversation_.step == DealerStep::FailEnd) {
        // Whatever comes back, the radio had its END.
        if (ExpectsOneByte() && chunk.size() == echo + 1)
            ConcludeFailure(conversation_.failure, conversation_.failureText);
        return;
    }
    if (conversation_.step == DealerStep::Handshake) {
        // Only what came since this handshake was sent, at most its last 100 bytes.
        frame_.handshakeBuffer.insert(frame_.handshakeBuffer.end(), chunk.begin(), chunk.end());
        if (frame_.handshakeBuffer.size() > kDealerHandshakeBufferSize)
            frame_.handshakeBuffer.erase(
                frame_.handshakeBuffer.begin(),
                frame_.handshakeBuffer.end() - std::ptrdiff_t(kDealerHandshakeBufferSize));
        if (HasHandshakeReply(frame_.handshakeBuffer)) Advance();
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
    if (chunk.size() == echo + kBlockReplyLength && IsDataBlockReply(chunk, echo, frame_.blockAddress)) {
        const auto data = std::span<const Byte>(chunk).subspan(echo + 4, ReadBlockSize);
        std::copy(data.begin(), data.end(), block_.begin() + (frame_.blockAddress - kDealerBlockBase));
        Advance();
        return;
    }
    Note("reply not accepted");
}

void DealerExchange::Refused() {
    timer_.Stop();
    if (line_.MayResend()) {
        Note("refused, sent again");
        Resend();
        return;
    }
    if (conversation_.step == DealerStep::LeaveEnd) {
        // A radio that is not to be written stays as it is; polling goes on.
        SendHandshake();
        return;
    }
    if (WriteAcknowledged()) {
        WriteComplete(false);
        return;
    }
    if (conversation_.step == DealerStep::Writing) {
        char address[8];
        std::snprintf(address, sizeof address, "0x%04X", frame_.blockAddress);
        Fail(DealerResult::CommunicationError, Format(DealerText(DealerTextId::Refused, lang_), address));
        return;
    }
    Fail(DealerResult::CommunicationError, DealerText(DealerTextId::CommunicationError, lang_));
}

void DealerExchange::TimerFired() {
    if (!Running() || busy_ > 0) return;
    timer_.Stop();
    if (conversation_.step == DealerStep::FailEnd) {
        ConcludeFailure(conversation_.failure, conversation_.failureText);
        return;
    }
    if (WriteAcknowledged()) {
        Note("END unanswered");
        WriteComplete(false);
        return;
    }
    if (!(conversation_.op == DealerOperation::MulWrite && series_.waitingNext)) {
        Note("no reply");
        Fail(DealerResult::CommunicationError, DealerText(DealerTextId::CommunicationError, lang_));
        return;
    }
    // Waiting for the next radio: a poll every tick.
    if (conversation_.step == DealerStep::Handshake && ++series_.missedPolls > kMaxMissedPolls) {
        Fail(DealerResult::CommunicationError, DealerText(DealerTextId::CommunicationError, lang_));
        return;
    }
    SendHandshake();
}

// ---- the steps ------------------------------------------------------------

void DealerExchange::Advance() {
    timer_.Stop();
    if (conversation_.op == DealerOperation::Read)
        AdvanceRead();
    else
        AdvanceWrite();
}

void DealerExchange::AdvanceRead() {
    switch (conversation_.step) {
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
            if (frame_.blockAddress >= kLastBlockAddress)
                SendEnd(DealerStep::End);
            else
                RequestBlock(DealerStep::ReadBlocks, frame_.blockAddress + ReadBlockSize);
            break;
        case DealerStep::ModelEnd:
            Fail(DealerResult::ModelError, DealerText(DealerTextId::ModelTypeError, lang_));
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
    switch (conversation_.step) {
        case DealerStep::Handshake:
            if (conversation_.op == DealerOperation::MulWrite) {
                if (series_.waitingNext) {
                    if (series_.missedPolls < 2) {
                        WrittenRadioAnswered();
                        break;
                    }
                    series_.waitingNext = false;
                    series_.missedPolls = 0;
                    window_.ShowStatus(DealerText(DealerTextId::WritingData, lang_));
                }
                std::fill(block_.begin(), block_.begin() + kRadioNameBytes, Byte{0});
            }
            conversation_.blocksAcknowledged = 0;
            RequestBlock(DealerStep::ReadIdentity, kDealerBlockBase);
            break;
        case DealerStep::ReadIdentity:
            RequestBlock(DealerStep::ReadBlocks, kDealerBlockBase + ReadBlockSize);
            break;
        case DealerStep::ReadBlocks:
            if (conversation_.op == DealerOperation::MulWrite || writeReadsDealerFields_) {
                series_.readIndex = 0;
                RequestSeriesBlock();
            } else {
                RequestBlock(DealerStep::ReadTail, kLastBlockAddress);
            }
            break;
        case DealerStep::SeriesReads:
            RequestSeriesBlock();
            break;
        case DealerStep::ReadTail:
            TestModelAndWrite();
            break;
        case DealerStep::Writing:
            ++conversation_.blocksAcknowledged;
            if (++conversation_.writeIndex < kWritePlan.size())
                WriteBlock(kWritePlan[conversation_.writeIndex]);
            else
                SendEnd(DealerStep::End);
            break;
        case DealerStep::ModelEnd:
            Fail(DealerResult::ModelError, DealerText(DealerTextId::ModelTypeError, lang_));
            break;
        case DealerStep::End:
            WriteComplete();
            break;
        case DealerStep::LeaveEnd:
            // Out of programming mode; the next poll comes with the timer.
            conversation_.step = DealerStep::PollPause;
            timer_.Start();
            break;
        default:
            break;
    }
}

void DealerExchange::RequestSeriesBlock() {
    const std::span<const int> reads = conversation_.op == DealerOperation::MulWrite
                                           ? std::span<const int>(kSeriesReads)
                                           : std::span<const int>(kDealerFieldReads);
    if (series_.readIndex < reads.size())
        RequestBlock(DealerStep::SeriesReads, reads[series_.readIndex++]);
    else
        TestModelAndWrite();
}

// A radio answered a poll while the series waits for the next one: it is the
// radio just written (or one written before), still on the cable. It gets END
// once, so that it leaves programming mode; polls go on at the timer's pace.
void DealerExchange::WrittenRadioAnswered() {
    series_.missedPolls = 0;
    if (!series_.leaveSent) {
        series_.leaveSent = true;
        SendEnd(DealerStep::LeaveEnd);
        return;
    }
    conversation_.step = DealerStep::PollPause;
    timer_.Start();
}

void DealerExchange::TestModelAndWrite() {
    if (DealerModelOf(block_) != kExpectedModelName) {
        SendEnd(DealerStep::ModelEnd);
        return;
    }
    if (conversation_.op == DealerOperation::MulWrite) {
        const std::string serial =
            DecodeTextB(std::span<const Byte>(block_).subspan(kSerialOffset, kSerialWidth));
        const auto seen = std::find_if(series_.serials.begin(), series_.serials.end(),
                                       [&](const auto& s) { return !serial.empty() && s.first == serial; });
        if (seen != series_.serials.end()) {
            // Plugged in again: named, not written, counted neither way.
            const std::string text =
                Format(DealerText(DealerTextId::AlreadyWritten, lang_), serial, std::to_string(seen->second));
            Note("serial number written already: " + serial);
            DealerRadioOutcome outcome = OutcomeOfRadio(DealerRadioResult::AlreadyWritten, text);
            outcome.radioNo = seen->second;
            window_.RadioOutcome(outcome);
            series_.waitingNext = true;
            series_.missedPolls = 0;
            series_.leaveSent = true;
            window_.ShowStatus(text);
            SendEnd(DealerStep::LeaveEnd);
            return;
        }
    }
    DecideBand();
    SetBlockByDealerInfo(block_, info_);
    conversation_.writeIndex = 0;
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
    if (conversation_.op == DealerOperation::MulWrite) {
        // The band the list showed when the series started: the window has
        // shown the bands of the radios written since.
        if (series_.band == Series::kBandNotTaken)
            series_.band = selected;
        else
            selected = series_.band;
    }
    if (selected < 0 || selected >= kDealerBandCount || selected == radioBand) return;
    if (series_.bandChoice == Series::BandChoice::NotAsked || conversation_.op != DealerOperation::MulWrite) {
        Answer a;
        {
            BusyScope busy(busy_);
            a = prompter_.ask(DealerText(DealerTextId::BandQuestion, lang_), Buttons::OkCancel,
                              Icon::Warning);
        }
        series_.bandChoice = a == Answer::Ok ? Series::BandChoice::Overwrite : Series::BandChoice::Keep;
        series_.chosenBand = selected;
    }
    if (series_.bandChoice == Series::BandChoice::Overwrite) {
        info_.BandCode = series_.chosenBand;
    } else {
        BusyScope busy(busy_);
        window_.ShowByData(info_);
    }
}

DealerRadioOutcome DealerExchange::OutcomeOfRadio(DealerRadioResult result,
                                                  const std::string& message) const {
    DealerRadioOutcome o;
    o.radioNo = series_.radioNo;
    o.model = DealerModelOf(block_);
    o.serialNumber = DecodeTextB(std::span<const Byte>(block_).subspan(kSerialOffset, kSerialWidth));
    o.result = result;
    o.fieldsSent = result == DealerRadioResult::Written || result == DealerRadioResult::PartlyWritten;
    if (o.fieldsSent) o.written = info_;
    o.message = message;
    return o;
}

// endAnswered false: every block was acknowledged but END was not; the radio
// holds the new data all the same, and the message says so.
void DealerExchange::WriteComplete(bool endAnswered) {
    frame_.blockAddress = kDealerIdleBlockAddress;
    const bool single = conversation_.op == DealerOperation::Write;
    if (single) EndOperation(DealerResult::Succeeded);
    const std::string note =
        endAnswered ? std::string() : DealerText(DealerTextId::WrittenEndUnanswered, lang_);
    DealerRadioOutcome outcome;
    if (!single) outcome = OutcomeOfRadio(DealerRadioResult::Written, note);
    // The serial number only counts on in the window; the radio keeps its own.
    info_.SerialNumber = NextSerialNumber(info_.SerialNumber);
    {
        BusyScope busy(busy_);
        window_.ShowByData(info_);
    }
    if (single) {
        Tell(endAnswered ? DealerTextId::WriteComplete : DealerTextId::WrittenEndUnanswered,
             endAnswered ? Icon::Information : Icon::Warning);
        return;
    }
    if (!outcome.serialNumber.empty()) series_.serials.emplace_back(outcome.serialNumber, series_.radioNo);
    ++series_.radiosWritten;
    window_.RadioFinished(series_.radioNo, true);
    window_.RadioOutcome(outcome);
    ++series_.radioNo;
    window_.ShowRadioNo(std::to_string(series_.radioNo));
    if (series_.radioNo > LastRadioNo() || series_.finishAfterRadio) {
        EndSeries();
        return;
    }
    WaitForNextRadio();
}

// The written (or failed) radio is still on the cable: poll until it is gone
// and the next one answers.
void DealerExchange::WaitForNextRadio() {
    series_.waitingNext = true;
    series_.leaveSent = false;
    series_.missedPolls = 0;
    SendHandshake();
    window_.ShowStatus(DealerText(DealerTextId::WaitingNext, lang_));
}

// The series has met its last radio (or was asked to finish after one).
void DealerExchange::EndSeries() {
    window_.ShowStatus({});
    const bool complete = series_.radioNo > LastRadioNo();
    const DealerResult result = !complete                   ? DealerResult::Stopped
                                : series_.radiosFailed == 0 ? DealerResult::Succeeded
                                                            : DealerResult::SomeFailed;
    EndMulWrite(result);
    if (result == DealerResult::Succeeded) {
        Tell(DealerTextId::MulWriteComplete, Icon::Information);
    } else if (result == DealerResult::SomeFailed) {
        BusyScope busy(busy_);
        prompter_.ask(Format(DealerText(DealerTextId::SeriesIncomplete, lang_),
                             std::to_string(series_.radiosFailed), std::to_string(series_.radioCount)),
                      Buttons::Ok, Icon::Warning);
    }
}

// ---- endings --------------------------------------------------------------

// The operation ends (a multi-write with its radio in progress), then the
// message is shown. A write the radio has taken in part says so; a
// multi-write that skips failed radios goes on with the next one.
void DealerExchange::Fail(DealerResult result, const std::string& message) {
    const bool partly = (conversation_.op == DealerOperation::Write || RadioInProgress()) &&
                        conversation_.step == DealerStep::Writing && conversation_.blocksAcknowledged > 0;
    const std::string text =
        partly ? Format(DealerText(DealerTextId::PartlyWritten, lang_), message) : message;
    if (partly) result = DealerResult::PartlyWritten;
    if (InProgrammingMode()) {
        // Told once the radio has had its END (or let one reply time pass).
        conversation_.failure = result;
        conversation_.failureText = text;
        Note("failed: END so that the radio leaves programming mode");
        SendEnd(DealerStep::FailEnd);
        line_.NoResend();
        return;
    }
    ConcludeFailure(result, text);
}

bool DealerExchange::InProgrammingMode() const {
    switch (conversation_.step) {
        case DealerStep::FirstBlock:
        case DealerStep::ReadBlocks:
        case DealerStep::Writing:
        case DealerStep::ReadIdentity:
        case DealerStep::ReadTail:
        case DealerStep::SeriesReads:
            return port_.IsOpen();
        default:
            return false;
    }
}

void DealerExchange::ConcludeFailure(DealerResult result, const std::string& text) {
    timer_.Stop();
    if (conversation_.op == DealerOperation::MulWrite) {
        if (RadioInProgress()) {
            RadioFailed(result, text);
            return;
        }
        EndMulWrite(result);
    } else {
        EndOperation(result);
    }
    BusyScope busy(busy_);
    prompter_.ask(text, Buttons::Ok, Icon::Warning);
}

// A radio of a multi-write failed: the series ends on it, or, when failed
// radios are skipped, goes on with the next number.
void DealerExchange::RadioFailed(DealerResult result, const std::string& message) {
    const DealerRadioResult radio = result == DealerResult::PartlyWritten ? DealerRadioResult::PartlyWritten
                                    : result == DealerResult::ModelError  ? DealerRadioResult::WrongModel
                                                                          : DealerRadioResult::Failed;
    ++series_.radiosFailed;
    window_.RadioFinished(series_.radioNo, false);
    window_.RadioOutcome(OutcomeOfRadio(radio, message));
    if (!series_.options.skipFailed) {
        EndMulWrite(result);
        BusyScope busy(busy_);
        prompter_.ask(message, Buttons::Ok, Icon::Warning);
        return;
    }
    {
        BusyScope busy(busy_);
        prompter_.ask(message, Buttons::Ok, Icon::Warning);
    }
    if (conversation_.op != DealerOperation::MulWrite) return;  // stopped while the message was open
    ++series_.radioNo;
    window_.ShowRadioNo(std::to_string(series_.radioNo));
    frame_.blockAddress = kDealerIdleBlockAddress;
    if (series_.radioNo > LastRadioNo() || series_.finishAfterRadio) {
        EndSeries();
        return;
    }
    WaitForNextRadio();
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
    conversation_.op = DealerOperation::None;
    conversation_.step = DealerStep::Idle;
    frame_.blockAddress = kDealerIdleBlockAddress;
    series_.finishAfterRadio = false;
    series_.waitingNext = false;
    conversation_.result = result;
}

void DealerExchange::Tell(DealerTextId text, Icon icon) {
    BusyScope busy(busy_);
    prompter_.ask(DealerText(text, lang_), Buttons::Ok, icon);
}

void DealerExchange::Note(const std::string& text) {
    if (trace_) trace_->Note(text, TraceState(conversation_.step));
}

}  // namespace zephil
