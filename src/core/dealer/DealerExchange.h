// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dealer tool's conversation with the radio: Read (the whole identity and
// dealer block), Write (the dealer fields into one radio) and MulWrite (the
// same fields into a series of radios plugged in one after another). An
// event-driven state machine like the programming exchange: it acts when a
// command starts it, when received bytes arrive (BytesArrived) and when the
// 500 ms reply timer fires (TimerFired). Frames and checksum are the
// programming cable's (link/Frames.h), always with 16 data bytes.
//
// Protocol notes
//   Read:  "PROGRAM" -> R 3B00 (model test) -> R 3B10 ... R 3BF0 -> END
//   Write: "PROGRAM" -> R 3B00 -> R 3B10 (-> R 3B60..3B90 when the radio's
//          own dealer fields are kept) -> R 3BF0 -> model test, band
//          question -> W 3B00, 3B10, 3B60, 3B70, 3B80, 3B90, 3BF0 -> END
//   MulWrite: "PROGRAM" -> R 3B00, 3B10, 3B20 (serial number), 3B60..3B90,
//          3BF0 -> model and serial number tests -> the Write's blocks -> END.
//          Between radios the handshake polls every 500 ms; a radio that
//          answers counts as the next one only after at least two polls went
//          unanswered (the old one was unplugged). The written radio, should it
//          answer a poll, gets END once so that it leaves programming mode.
// - Every block the write sends is first read from the same radio, so the
//   bytes the tool does not own go back as that radio had them.
// - A block reply counts only when it names the address requested.
// - One reply timeout ends an operation ("Communication Error!"). A refused
//   block (0A) or END is sent again, three sends in all. A radio that fails
//   after it answered the handshake gets END once before the message, so that
//   it leaves programming mode.
// - A write whose blocks were all acknowledged but whose END went unanswered
//   is complete: the radio holds the new data, and the message says so.
// - A wrong model: END, then "Model Type Error!", nothing written.
// - A radio whose serial number was written earlier in the same series gets
//   END and is named; the series waits for the next radio.
// - A write that fails after the radio acknowledged a block says the radio
//   is partly written.
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/Bytes.h"
#include "base/Prompter.h"
#include "dealer/DealerInfo.h"
#include "link/FrameOnLine.h"
#include "link/Frames.h"
#include "link/LinkIo.h"

namespace zephil {

constexpr int kDealerWaitTimerInterval = 500;  // ms
constexpr int kDealerIdleBlockAddress = 0x3AF0;
constexpr long kMaxMissedPolls = 28800;  // four hours of polls
constexpr std::size_t kDealerHandshakeBufferSize = 100;
constexpr Byte kRefusal = kRefusalByte;

enum class DealerOperation { None = 0, Read = 1, Write = 2, MulWrite = 3 };

// Steps of an operation: which frame is out, and so what its answer leads to.
// Where an operation goes next depends on the operation as well, so a step
// is named by the frame, not numbered by its place in one of them.
enum class DealerStep {
    Idle,
    Handshake,     // handshake sent (or, between radios, polling)
    FirstBlock,    // Read: 0x3B00 requested
    ReadBlocks,    // Read: further blocks; Write: 0x3B10 requested
    Writing,       // write blocks sent
    ReadIdentity,  // Write: 0x3B00 requested
    ReadTail,      // Write: 0x3BF0 requested
    End,           // END after the last block
    ModelEnd,      // END after a model mismatch
    // Steps of a multi-write only.
    SeriesReads,  // the rest of the blocks read before a multi-write's write
    LeaveEnd,     // END to a radio not to be written: the one just written, or one written before
    PollPause,    // that radio answered: the next poll waits for the timer
    FailEnd,      // END after a failure, so that the radio leaves programming mode
};

// PartlyWritten: the radio acknowledged some of the blocks, then failed.
// SomeFailed: a multi-write with skipping went through the series, but not
// every radio of it was written.
enum class DealerResult {
    None,
    Succeeded,
    PortError,
    CommunicationError,
    ModelError,
    Stopped,
    PartlyWritten,
    SomeFailed
};

// How a radio of a multi-write ended.
enum class DealerRadioResult { Written, Failed, PartlyWritten, WrongModel, AlreadyWritten, Stopped };

struct DealerRadioOutcome {
    long radioNo = 0;  // for AlreadyWritten: the number the radio had in the series
    std::string serialNumber;
    std::string model;
    DealerRadioResult result = DealerRadioResult::Failed;
    // The values sent to the radio (empty when it got no write block).
    bool fieldsSent = false;
    DealerInfo written;
    std::string message;  // what went wrong, as shown
};

// The options of a multi-write; the defaults are the tool's own series.
struct DealerSeriesOptions {
    long firstRadioNo = 1;    // the number of the first radio of the series
    bool skipFailed = false;  // a failed or wrong-model radio does not end the series
};

enum class DealerTextId {
    PortError,
    CommunicationError,
    ReadComplete,
    WriteComplete,
    MulWriteComplete,
    ModelTypeError,
    WritingData,
    WaitingNext,
    BandQuestion,
    AlreadyWritten,  // %s: serial number, %ld: its number in the series
    PartlyWritten,   // %s: the reason
    Refused,         // %04X: block address
    SeriesIncomplete,
    WrittenEndUnanswered,
};
// langIndex 2: Chinese where the tool has a Chinese form; else English.
std::string DealerText(DealerTextId id, int langIndex);

// What the exchange needs of the window (FrmMain) or of whoever stands in
// for it (the command line).
class DealerWindow {
public:
    virtual ~DealerWindow() = default;
    // DealerInfo into the controls; a BandCode outside 0..2 selects no band.
    virtual void ShowByData(const DealerInfo& info) = 0;
    // The controls into info (flags, texts, versions by ParseVersionText);
    // BandCode is left as it is. Answers the band index selected in the band
    // list, -1 when none is. It asks nothing: the exchange compares the band
    // with the radio's and asks the band question (DealerTextId::BandQuestion)
    // through the prompter, once per multi-write series.
    virtual int GetDataByShow(DealerInfo& info) = 0;
    // multiWriteRunning true: back to the idle look (Read and Write enabled,
    // Command4's idle caption, Text2(1) and Label6 cleared), answer true;
    // false: the multi-write look (Read and Write disabled, "Stop &MulWrite"),
    // answer false.
    virtual bool ShowStartMulWrite(bool multiWriteRunning) = 0;
    // Text2(1): the number of the radio in progress ("" clears it).
    virtual void ShowRadioNo(const std::string& text) = 0;
    // Label6: the status of a multi-write ("" clears it).
    virtual void ShowStatus(const std::string& text) = 0;
    // A radio of a multi-write is done: written, or the series ended on it.
    virtual void RadioFinished(long /*radioNo*/, bool /*written*/) {}
    // Every radio a multi-write met, with what it was told (after
    // RadioFinished for the radios that count in the series).
    virtual void RadioOutcome(const DealerRadioOutcome& /*outcome*/) {}
};

class DealerExchange {
public:
    // info and block are the tool's DealerInfo and DealerBlock; they keep their
    // contents from one operation to the next. langIndex: 1 English, 2 Chinese.
    DealerExchange(DealerInfo& info, DealerBlock& block, LinkPort& port, LinkTimer& timer, Prompter& prompter,
                   DealerWindow& window, int langIndex);

    void SetTrace(LinkTrace* trace) {
        trace_ = trace;
        line_.SetTrace(trace);
    }

    // The Read and Write buttons: start the operation (taking over the port
    // from a running Read or Write). False when it did not start: the port
    // could not be opened (said), or a multi-write runs.
    bool Read();
    bool Write();
    // On: a Write reads the dealer fields' blocks (0x3B60-0x3B9F) from the
    // radio too, so that a window that keeps the radio's own values where the
    // user set none (the command line) needs no read of its own before.
    void SetWriteReadsDealerFields(bool on) { writeReadsDealerFields_ = on; }
    // The MulWrite button: stops a running multi-write at once (answers
    // false), or starts one for radioCount radios (false when radioCount is
    // below 1 or the port could not be opened).
    bool MulWrite(long radioCount, const DealerSeriesOptions& options = {});
    // Ends the multi-write after the radio in progress (at once when it is
    // waiting for the next radio): for an interrupt of the command line.
    void FinishAfterCurrentRadio();

    // Inputs.
    void BytesArrived(const Bytes& chunk);
    void TimerFired();

    bool Running() const { return conversation_.op != DealerOperation::None; }
    DealerOperation Operation() const { return conversation_.op; }
    DealerStep Step() const { return conversation_.step; }
    int BlockAddress() const { return frame_.blockAddress; }
    DealerResult LastResult() const { return conversation_.result; }
    long RadioNo() const { return series_.radioNo; }
    long RadioCount() const { return series_.radioCount; }
    long MissedPolls() const { return series_.missedPolls; }
    // Radios of the last multi-write that were written completely, and those
    // that failed (skipped or the last one).
    long RadiosWritten() const { return series_.radiosWritten; }
    long RadiosFailed() const { return series_.radiosFailed; }
    // Handshakes sent since the last multi-write started.
    long HandshakesSent() const { return series_.handshakesSent; }

private:
    bool Start(DealerOperation op);
    bool OpenDealerPort();
    void Send(const Bytes& frame, int replyLength);
    void Resend();
    void Sent(LineSend sent);
    void SendHandshake();
    void RequestBlock(DealerStep step, int address);
    void WriteBlock(int address);
    void SendEnd(DealerStep step);
    void Advance();
    void AdvanceRead();
    void AdvanceWrite();
    void TestModelAndWrite();
    void RequestSeriesBlock();
    void WaitForNextRadio();
    void WrittenRadioAnswered();
    void RadioFailed(DealerResult result, const std::string& message);
    DealerRadioOutcome OutcomeOfRadio(DealerRadioResult result, const std::string& message) const;
    void DecideBand();
    void WriteComplete(bool endAnswered = true);
    void Refused();
    void Fail(DealerResult result, const std::string& message);
    void ConcludeFailure(DealerResult result, const std::string& text);
    // A handshake was answered and a block frame is out: the radio is in
    // programming mode.
    bool InProgrammingMode() const;
    // The blocks of a write are all acknowledged; only END is out.
    bool WriteAcknowledged() const {
        return conversation_.step == DealerStep::End &&
               (conversation_.op == DealerOperation::Write || RadioInProgress());
    }
    long LastRadioNo() const { return series_.options.firstRadioNo + series_.radioCount - 1; }
    void EndSeries();
    void EndMulWrite(DealerResult result);
    void EndOperation(DealerResult result);
    void Tell(DealerTextId text, Icon icon);
    void Note(const std::string& text);
    bool ExpectsOneByte() const { return line_.ReplyLength() == kAckReplyLength; }
    // False while a multi-write waits for the next radio.
    bool RadioInProgress() const {
        return conversation_.op == DealerOperation::MulWrite && !series_.waitingNext;
    }

    // What the exchange talks to.
    DealerInfo& info_;
    DealerBlock& block_;
    LinkPort& port_;
    LinkTimer& timer_;
    Prompter& prompter_;
    DealerWindow& window_;
    int lang_;
    LinkTrace* trace_ = nullptr;

    // The conversation: what it does, where it stands, how it ended.
    struct Conversation {
        DealerOperation op = DealerOperation::None;
        DealerStep step = DealerStep::Idle;
        std::size_t writeIndex = 0;  // next block of the write plan
        // Write blocks the radio in progress acknowledged.
        int blocksAcknowledged = 0;
        DealerResult result = DealerResult::None;
        // The failure told once the END that follows it is answered.
        DealerResult failure = DealerResult::None;
        std::string failureText;
    } conversation_;
    bool writeReadsDealerFields_ = false;

    // The frame on the line. Stray bytes ahead of the handshake's echo
    // would keep its answer below the threshold: what has come once the
    // line is quiet is looked at too.
    FrameOnLine line_{
        port_, timer_,
        LineRules{.handshakeByteByByte = false, .handshakeWhenQuiet = true, .reopenPort = false}};

    // What the frame in flight asks for, and what has come back for it.
    struct FrameInFlight {
        int blockAddress = kDealerIdleBlockAddress;  // the block requested or written
        Bytes handshakeBuffer;
    } frame_;

    // A multi-write: its radios, the one in progress, the waits between them.
    struct Series {
        DealerSeriesOptions options;
        long radioCount = 0;
        long radioNo = 0;
        long missedPolls = 0;
        long radiosWritten = 0;
        long radiosFailed = 0;
        long handshakesSent = 0;
        bool finishAfterRadio = false;
        // Between two radios: polling for the next one.
        bool waitingNext = false;
        // The written radio was sent END after it answered a poll.
        bool leaveSent = false;
        std::size_t readIndex = 0;
        // Serial numbers of the radios written in this series, with their numbers.
        std::vector<std::pair<std::string, long>> serials;
        // The band question's answer holds for the whole series.
        enum class BandChoice { NotAsked, Overwrite, Keep } bandChoice = BandChoice::NotAsked;
        int chosenBand = -1;
        static constexpr int kBandNotTaken = -2;  // the first radio of the series has not come yet
        int band = kBandNotTaken;
    } series_;

    // A question is open: events that arrive through its event loop wait.
    int busy_ = 0;
};

}  // namespace zephil
