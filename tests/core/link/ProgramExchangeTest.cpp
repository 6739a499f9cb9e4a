// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "LinkFakes.h"
#include "link/LinkTraceFile.h"

namespace zephil::test {
namespace {

// Expected texts of the two opening confirmations in language 1. The tests compare against these
// rather than literal strings, so a change in the built-in wording carries through to every
// expectation.
const std::string kAskRead = BuiltInBiText(BiTextId::AskRead, 1);
const std::string kAskWrite = BuiltInBiText(BiTextId::AskWrite, 1);

// True when any prompt the scripted prompter showed had exactly this text. It is used where only
// the presence of a question matters, not its position.
bool Shown(const ScriptedPrompter& p, const std::string& text) {
    const auto t = p.texts();
    return std::find(t.begin(), t.end(), text) != t.end();
}

// Linear membership test over a list of block addresses. The lists here hold at most a few hundred
// entries.
bool Contains(const std::vector<int>& v, int a) {
    return std::find(v.begin(), v.end(), a) != v.end();
}

// Fills radio memory 0..12959 with a pattern and marks channels 1..n present.
void FillRadio(RadioModel& radio, int channels) {
    // The pattern (a*7+3)&0xFF makes neighbouring bytes differ: a=0 gives 3 and a=1 gives 10. A
    // block copied from or to the wrong address therefore fails the byte comparison.
    for (int a = 0; a < 12960; ++a) radio.memory[std::size_t(a)] = RByte((a * 7 + 3) & 0xFF);
    // Bytes 6464..6527 are the four 16-byte blocks read straight after 0x3B10 in
    // ReadOfAnEmptyRadio. They are set to zero instead of the pattern.
    for (int a = 6464; a < 6528; ++a) radio.memory[std::size_t(a)] = 0;
    // Marks channels present after the fill, so presence is applied on top of the pattern rather
    // than overwritten by it.
    radio.SetChannelsPresent(channels);
}

// Every address the plan of a read of this radio visits must hold the radio's bytes.
void ExpectImageMatchesRadio(const LinkBench& b, const std::vector<int>& addresses) {
    // Each address starts a 16-byte block. Callers pass the read list without its first entry, the
    // 0x3B10 read. The ASSERT stops at the first mismatch and reports the byte address.
    for (int a : addresses)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(b.image.CommData[std::size_t(a + i)], b.radio.memory[std::size_t(a + i)]) << a + i;
}

TEST(ProgramExchange, ReadOfAnEmptyRadio) {
    LinkBench b;
    FillRadio(b.radio, 0);
    b.prompter.answers = {Answer::Ok};
    ASSERT_TRUE(b.exchange.ReadCommand());
    b.Run();

    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded);
    EXPECT_EQ(b.prompter.texts(), (std::vector<std::string>{kAskRead, "text 2004"}));
    EXPECT_EQ(b.host.readSucceeded, 1);
    const std::vector<int> reads = b.radio.Addresses('R');
    // 394 reads in all: one of 0x3B10, four of 6464..6512, then 389 planned blocks. Across the
    // tests the plan is 389, 489 and 789 for 0, 50 and 200 channels, which is two blocks more per
    // present channel.
    ASSERT_EQ(reads.size(), 1u + 4 + 389);
    EXPECT_EQ((std::vector<int>(reads.begin(), reads.begin() + 10)),
              (std::vector<int>{0x3B10, 6464, 6480, 6496, 6512, 6400, 6416, 6432, 6448, 6528}));
    // Exactly one handshake and one END, so a clean read needs no resend of either.
    EXPECT_EQ(b.radio.Count('P'), 1);
    EXPECT_EQ(b.radio.Count('E'), 1);
    ExpectImageMatchesRadio(b, std::vector<int>(reads.begin() + 1, reads.end()));
    // With no channel present, the slot at address 0 is not read. The image keeps 0 there although
    // the radio holds the pattern value 3.
    EXPECT_EQ(b.image.CommData[0], 0) << "absent channel slots stay clear";
    // After success the port is closed, the progress window hidden and the exchange back to no
    // operation and Idle.
    EXPECT_FALSE(b.port.open);
    EXPECT_FALSE(b.progress.visible);
    EXPECT_EQ(b.exchange.Operation(), LinkOperation::None);
    EXPECT_EQ(b.exchange.State(), LinkState::Idle);
}

TEST(ProgramExchange, ReadOfFiftyChannelsAndProgressStopsAt99) {
    LinkBench b;
    FillRadio(b.radio, 50);
    // Band 1 on the radio; the last check shows a read takes the radio's band over into the host
    // identity.
    b.radio.band = 1;
    b.prompter.answers = {Answer::Ok};
    ASSERT_TRUE(b.exchange.ReadCommand());
    b.Run();

    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded);
    const std::vector<int> reads = b.radio.Addresses('R');
    // Fifty present channels raise the plan from 389 to 489 blocks, hence 1 + 4 + 489 reads.
    EXPECT_EQ(reads.size(), 1u + 4 + 489);
    EXPECT_EQ(b.exchange.Plan().PlanTotalBlocks, 489);
    ExpectImageMatchesRadio(b, std::vector<int>(reads.begin() + 1, reads.end()));
    ASSERT_FALSE(b.progress.values.empty());
    EXPECT_EQ(b.progress.values.front(), 0);
    // A read's progress starts at 0 and peaks at 99, never 100; compare the write test, which ends
    // at 100.
    EXPECT_EQ(*std::max_element(b.progress.values.begin(), b.progress.values.end()), 99);
    EXPECT_TRUE(std::is_sorted(b.progress.values.begin(), b.progress.values.end()));
    // Together with the sorted check, this means every reported value is strictly greater than the
    // one before.
    EXPECT_EQ(std::adjacent_find(b.progress.values.begin(), b.progress.values.end()), b.progress.values.end())
        << "the window is told only of a change";
    EXPECT_EQ(b.progress.title, ProgressTitle(1, 1));
    // A read accepts another band and adopts it.
    EXPECT_EQ(b.host.identity.BandIndex, 1);
}

TEST(ProgramExchange, WriteSendsThePlannedBlocksAndReaches100) {
    LinkBench b;
    // 0xEE marks bytes the write must not touch. Any byte outside a planned block must still hold
    // 0xEE afterwards.
    b.radio.memory.fill(0xEE);
    // An empty radio password lets the write go through without a password dialog, as the expected
    // prompt texts show.
    b.radio.SetPassword("");
    CommImage encoded;
    for (std::size_t a = 0; a < encoded.CommData.size(); ++a) encoded.CommData[a] = Byte(a * 13);
    b.host.encoded = encoded;
    // Only these four channels are held. Their slots are written, and the slots of the other
    // channels are skipped.
    b.host.channels = {1, 2, 50, 200};
    b.prompter.answers = {Answer::Ok};
    ASSERT_TRUE(b.exchange.WriteCommand());
    b.Run();

    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded);
    EXPECT_EQ(b.prompter.texts(), (std::vector<std::string>{kAskWrite, "text 2005"}));
    const std::vector<int> writes = b.radio.Addresses('W');
    // 810 - 17 - 2*196 = 401 writes: two blocks fewer for each of the 196 channels not held out of
    // 200, and 17 further blocks outside the write.
    EXPECT_EQ(static_cast<int>(writes.size()), 810 - 17 - 2 * 196);
    EXPECT_EQ(writes.front(), 0);
    // A byte counts as planned when the start of its 16-byte block was written; for example a=37
    // gives a - a%16 = 32.
    for (int a = 0; a < 12960; ++a) {
        const bool planned = Contains(writes, a - a % 16);
        const RByte expected = planned ? encoded.CommData[std::size_t(a)] : RByte(0xEE);
        ASSERT_EQ(b.radio.memory[std::size_t(a)], expected) << a;
    }
    // Block 12528 lies below the 12960 filled bytes but is never part of the write.
    EXPECT_FALSE(Contains(writes, 12528));
    EXPECT_FALSE(Contains(writes, 64)) << "channel 3 is not held";
    ASSERT_FALSE(b.progress.values.empty());
    EXPECT_EQ(b.progress.values.back(), 100);
    EXPECT_EQ(std::adjacent_find(b.progress.values.begin(), b.progress.values.end()), b.progress.values.end())
        << "the window is told only of a change";
    // A write reads only the 0x3B10 block and no channel data.
    EXPECT_EQ(b.radio.Addresses('R'), (std::vector<int>{0x3B10})) << "only the password block is read";
}

// An encoder failure is reported before any port activity. WriteCommand returns false, nothing is
// opened or sent, and no progress window appears.
TEST(ProgramExchange, WriteWithFailingEncoderStartsNothing) {
    LinkBench b;
    b.host.encodeFails = true;
    b.prompter.answers = {Answer::Ok};
    EXPECT_FALSE(b.exchange.WriteCommand());
    EXPECT_FALSE(b.exchange.Running());
    EXPECT_FALSE(b.port.open);
    EXPECT_TRUE(b.port.sent.empty());
    EXPECT_EQ(b.progress.shows, 0);
    // The message after the confirmation carries the encoder's error text.
    EXPECT_EQ(b.prompter.texts(), (std::vector<std::string>{kAskWrite, "SetCommDataByFrequencyError"}));
}

// Cancel on the confirmation makes ReadCommand return false. The port is left closed and no frame
// was sent.
TEST(ProgramExchange, CancelledQuestionClosesThePort) {
    LinkBench b;
    b.prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(b.exchange.ReadCommand());
    EXPECT_FALSE(b.port.open);
    EXPECT_TRUE(b.port.sent.empty());
    EXPECT_EQ(b.exchange.Operation(), LinkOperation::None);
}

// For both answers to the host's save question, the question is asked once. The port is opened
// only when the host goes on, and LastResult stays None when it does not.
TEST(ProgramExchange, SaveQuestionComesFirstAndCanStopTheRead) {
    for (const bool goOn : {false, true}) {
        LinkBench b;
        b.host.goOnAfterSaveQuestion = goOn;
        b.prompter.answers = {Answer::Ok};
        EXPECT_EQ(b.exchange.ReadCommand(), goOn);
        b.Run();
        EXPECT_EQ(b.host.saveQuestions, 1);
        EXPECT_EQ(b.port.opens, goOn ? 1 : 0);
        EXPECT_EQ(b.exchange.LastResult(), goOn ? LinkResult::Succeeded : LinkResult::None);
    }
}

// The first open fails. The only prompt is the open error, with no confirmation question, so the
// port is opened before the confirmation is asked.
TEST(ProgramExchange, PortThatCannotBeOpened) {
    LinkBench b;
    b.port.openErrors = {"Permission denied"};
    EXPECT_FALSE(b.exchange.ReadCommand());
    // The message joins text 2002 and the system error with a blank line between them.
    EXPECT_EQ(b.prompter.texts(), (std::vector<std::string>{"text 2002\n\nPermission denied"}));
    EXPECT_EQ(b.prompter.shown[0].buttons, Buttons::Ok);
    EXPECT_FALSE(b.exchange.Running());
    EXPECT_EQ(b.progress.shows, 0);
}

TEST(ProgramExchange, PasswordFlows) {
    struct Case {
        const char* name;
        std::string radioPw;
        std::string programPw;
        std::deque<std::optional<std::string>> entries;
        bool success;
        int dialogs;
        int handshakes;
    };
    // Each row lists the radio password, the program's stored password, the scripted dialog
    // entries (nullopt is a cancelled dialog), the expected success, and the counts of dialogs and
    // handshakes. Only a correct entry after a mismatch costs a second handshake; a wrong entry
    // fails with no second dialog. Case matters: AbCd does not match abcd.
    const Case cases[] = {
        {"no password", "", "", {}, true, 0, 1},
        {"known password", "1234", "1234", {}, true, 0, 1},
        {"corrected", "1234", "", {std::string("1234")}, true, 1, 2},
        {"wrong entry", "1234", "", {std::string("4321")}, false, 1, 1},
        {"cancelled", "1234", "", {std::nullopt}, false, 1, 1},
        {"case matters", "AbCd", "abcd", {std::nullopt}, false, 1, 1},
    };
    for (const Case& c : cases) {
        // Every row is run once as a read and once as a write.
        for (const bool write : {false, true}) {
            LinkBench b;
            FillRadio(b.radio, 5);
            b.radio.SetPassword(c.radioPw);
            b.exchange.ProgramPassword = c.programPw;
            b.password.answers = c.entries;
            b.host.channels = {1};
            b.prompter.answers = {Answer::Ok};
            // A full 65536-byte snapshot proves that a failed exchange wrote nothing.
            const std::array<RByte, 65536> before = b.radio.memory;
            ASSERT_TRUE(write ? b.exchange.WriteCommand() : b.exchange.ReadCommand());
            b.Run();
            SCOPED_TRACE(std::string(c.name) + (write ? " write" : " read"));
            EXPECT_EQ(b.exchange.LastResult(), c.success ? LinkResult::Succeeded : LinkResult::Failed);
            EXPECT_EQ(b.password.asked, c.dialogs);
            EXPECT_EQ(b.radio.Count('P'), c.handshakes);
            if (!c.success) {
                // Failure ends with 2007 for a write and 2006 for a read, the same pairing as in
                // the other tests.
                EXPECT_EQ(b.prompter.texts().back(), write ? "text 2007" : "text 2006");
                // On failure only 0x3B10 was read.
                EXPECT_EQ(b.radio.Addresses('R'), (std::vector<int>{0x3B10}));
                EXPECT_TRUE(b.radio.memory == before) << "nothing written";
                EXPECT_FALSE(b.port.open);
            }
        }
    }
}

TEST(ProgramExchange, IdentityRules) {
    struct Case {
        std::string model;
        std::string version;
        int band;
        bool write;
        std::vector<std::string> texts;  // after the first question
    };
    const std::string model = BuiltInBiText(BiTextId::WrongModel, 1);
    const std::string version = BuiltInBiText(BiTextId::WrongVersion, 1);
    const std::string band = BuiltInBiText(BiTextId::BandError, 1);
    // Rows cover a wrong model, a wrong version, and band 2 (refused for a write but accepted for
    // a read, which ends in 2004). Band 3 is refused even for a read. Model ABC with band 1 on a
    // write shows both the model and the band message before the failure text.
    const Case cases[] = {
        {"ZEPHILX", "V100", 0, false, {model, "text 2006"}},
        {"ZEPHILP", "V101", 0, false, {version, "text 2006"}},
        {"ZEPHILP", "V100", 2, true, {band, "text 2007"}},
        {"ABC", "V100", 1, true, {model, band, "text 2007"}},
        {"ZEPHILP", "V100", 2, false, {"text 2004"}},
        {"ZEPHILP", "V100", 3, false, {band, "text 2006"}},
    };
    for (const Case& c : cases) {
        LinkBench b;
        b.radio.model = c.model;
        b.radio.version = c.version;
        b.radio.band = c.band;
        b.prompter.answers = {Answer::Ok};
        ASSERT_TRUE(c.write ? b.exchange.WriteCommand() : b.exchange.ReadCommand());
        b.Run();
        std::vector<std::string> texts = b.prompter.texts();
        // Drops the confirmation question, so each row lists only what follows it.
        texts.erase(texts.begin());
        EXPECT_EQ(texts, c.texts) << c.model << " " << c.version << " " << c.band;
        // Any row that does not end in the success text must have stopped before reading a single
        // block and closed the port.
        if (texts.back() != "text 2004") {
            EXPECT_TRUE(b.radio.Addresses('R').empty()) << "no transfer after a refused identity";
            EXPECT_FALSE(b.port.open);
        }
    }
}

// A hundred bytes of noise precede the handshake answer: the eleven listed bytes, then padding
// with 0x50. The reply is delivered three bytes at a time, and one handshake is still enough.
TEST(ProgramExchange, NoiseBeforeTheHandshakeAnswer) {
    LinkBench b;
    b.radio.faults.noiseBeforeHandshake =
        RBytes{0x00, 0xFF, 0x13, 0x11, 0x50, 0x52, 0x4F, 0x99, 0x06, 0x56, 0x4B};
    b.radio.faults.noiseBeforeHandshake.resize(100, 0x50);
    b.maxChunk = 3;  // the answer arrives in small pieces
    b.prompter.answers = {Answer::Ok};
    ASSERT_TRUE(b.exchange.ReadCommand());
    b.Run();
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded);
    EXPECT_EQ(b.radio.Count('P'), 1);
}

TEST(ProgramExchange, HandshakeBufferStartsOverWhenFull) {
    LinkBench b;
    // 121 bytes of noise and chunks of 7: the chunk that would pass 128 bytes
    // starts the buffer over between the echo and the answer, so the first
    // handshake is not recognised; the resend is.
    b.radio.faults.noiseBeforeHandshake = RBytes(121, 0x55);
    b.maxChunk = 7;
    b.prompter.answers = {Answer::Ok};
    ASSERT_TRUE(b.exchange.ReadCommand());
    b.Run();
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded);
    // Two handshakes: the first reply is lost to the restart of the buffer, and the resend is
    // recognised.
    EXPECT_EQ(b.radio.Count('P'), 2);
}

TEST(ProgramExchange, DamagedRepliesAreResent) {
    struct Case {
        const char* name;
        void (*arm)(RadioFaults&);
    };
    // Each map value counts how many replies to that address are spoiled, for example
    // dropRead[6400]=1 loses the first reply. Counts below three are absorbed by resends. Other
    // tests use 3 to force the retry question, which shows that three failed sends of one frame
    // raise it.
    const Case cases[] = {
        {"dropped", [](RadioFaults& f) { f.dropRead[6400] = 1; }},
        {"checksum", [](RadioFaults& f) { f.badChecksum[6400] = 2; }},
        {"address", [](RadioFaults& f) { f.wrongAddress[6400] = 1; }},
        {"identify", [](RadioFaults& f) { f.dropIdentify = 2; }},
    };
    for (const Case& c : cases) {
        LinkBench b;
        FillRadio(b.radio, 0);
        c.arm(b.radio.faults);
        b.prompter.answers = {Answer::Ok};
        ASSERT_TRUE(b.exchange.ReadCommand());
        b.Run();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded);
        // The resends stay invisible: no retry question, no second handshake, and the image still
        // matches the radio.
        EXPECT_FALSE(Shown(b.prompter, "text 2003"));
        EXPECT_EQ(b.radio.Count('P'), 1);
        const std::vector<int> reads = b.radio.Addresses('R');
        ExpectImageMatchesRadio(b, std::vector<int>(reads.begin() + 1, reads.end()));
    }
}

TEST(ProgramExchange, SilentRadioRetryAndCancel) {
    LinkBench b;
    b.radio.faults.silent = true;
    // Answers are taken in order: Ok for the confirmation, Retry for the first 2003 question,
    // Cancel for the second.
    b.prompter.answers = {Answer::Ok, Answer::Retry, Answer::Cancel};
    ASSERT_TRUE(b.exchange.ReadCommand());
    b.Run();
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Failed);
    // Six handshake frames: three sends per attempt, times two attempts.
    EXPECT_EQ(b.CountSent(HandshakeFrame()), 6);
    EXPECT_EQ(b.prompter.texts(),
              (std::vector<std::string>{kAskRead, "text 2003", "text 2003", "text 2006"}));
    EXPECT_EQ(b.prompter.shown[1].buttons, Buttons::RetryCancel);
    EXPECT_FALSE(b.port.open);
    EXPECT_FALSE(b.progress.visible);
}

TEST(ProgramExchange, RetryInTheMiddleOfAReadSkipsNoBlock) {
    LinkBench b;
    FillRadio(b.radio, 200);
    // Three dropped replies to block 1024 exhaust its sends and raise the retry question.
    b.radio.faults.dropRead[1024] = 3;
    b.prompter.answers = {Answer::Ok, Answer::Retry};
    ASSERT_TRUE(b.exchange.ReadCommand());
    b.Run();
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded);
    EXPECT_EQ(b.prompter.texts(), (std::vector<std::string>{kAskRead, "text 2003", "text 2004"}));
    EXPECT_EQ(b.radio.Count('P'), 2);
    const std::vector<int> reads = b.radio.Addresses('R');
    // 1024 is read four times (three lost sends and one after the restart) and 1040 once. The
    // restart resumes at the failed block rather than at the start of the plan.
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 1024), 4);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 1040), 1);
    ExpectImageMatchesRadio(b, {1008, 1024, 1040});
    // 798 reads: the 789-block plan, three lost sends of 1024, and 0x3B10 read again after the
    // second handshake.
    EXPECT_EQ(reads.size(), 1u + 4 + 789 + 3 + 1) << "password block once more after the restart";
}

TEST(ProgramExchange, RetryInTheMiddleOfAWriteSkipsNoBlock) {
    LinkBench b;
    b.radio.memory.fill(0xEE);
    b.radio.SetPassword("");
    CommImage encoded;
    for (std::size_t a = 0; a < encoded.CommData.size(); ++a) encoded.CommData[a] = Byte(a * 5 + 1);
    b.host.encoded = encoded;
    // Three dropped answers to the write of 6416 force the retry question; after Retry the write
    // must still cover every block.
    b.radio.faults.dropWrite[6416] = 3;
    b.prompter.answers = {Answer::Ok, Answer::Retry};
    ASSERT_TRUE(b.exchange.WriteCommand());
    b.Run();
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded);
    EXPECT_TRUE(Shown(b.prompter, "text 2003"));
    // Every byte from 6400 up to 12527 holds the encoded value, so the restart skipped no block.
    for (int a = 6400; a < 12528; ++a)
        ASSERT_EQ(b.radio.memory[std::size_t(a)], encoded.CommData[std::size_t(a)]) << a;
    EXPECT_EQ(b.progress.values.back(), 100);
}

TEST(ProgramExchange, RetryDuringThePasswordBlockDoesNotSkipTheFirstBlock) {
    LinkBench b;
    FillRadio(b.radio, 0);
    // Three lost replies to 0x3B10 itself lead to a restart before any plan block has been read.
    b.radio.faults.dropRead[0x3B10] = 3;
    b.prompter.answers = {Answer::Ok, Answer::Retry};
    ASSERT_TRUE(b.exchange.ReadCommand());
    b.Run();
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded);
    const std::vector<int> reads = b.radio.Addresses('R');
    // Indices 0..3 are the four sends of 0x3B10 (three lost, one after the restart). Index 4 is
    // 6464, and 6464 is read only once, so the password block is not taken as the first plan block
    // done.
    EXPECT_EQ(reads[4], 6464);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 6464), 1);
}

TEST(ProgramExchange, PortThatCannotBeReopenedAfterRetry) {
    LinkBench b;
    b.radio.faults.silent = true;
    // An empty string means that open succeeds. The second open, made after Retry, fails with the
    // busy error.
    b.port.openErrors = {"", "Device or resource busy"};
    b.prompter.answers = {Answer::Ok, Answer::Retry};
    ASSERT_TRUE(b.exchange.ReadCommand());
    b.Run();
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Failed);
    EXPECT_EQ(b.prompter.texts(),
              (std::vector<std::string>{kAskRead, "text 2003", "text 2002\n\nDevice or resource busy",
                                        "text 2006"}));
    EXPECT_FALSE(b.port.open);
    EXPECT_FALSE(b.exchange.Running());
}

TEST(ProgramExchange, PortLostDuringTheTransferEndsTheExchange) {
    LinkBench b;
    FillRadio(b.radio, 0);
    b.prompter.answers = {Answer::Ok};
    ASSERT_TRUE(b.exchange.ReadCommand());
    // Handshake answered; the port then drops away and cannot be reopened.
    b.DeliverAll();
    b.port.open = false;
    b.port.openErrors = {"No such file or directory"};
    b.Run();
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Failed);
    EXPECT_EQ(b.prompter.texts().back(), "text 2006");
    EXPECT_FALSE(b.exchange.Running());
}

TEST(ProgramExchange, SendFailureLeadsToResendsThenRetryCancel) {
    LinkBench b;
    b.port.failSend = true;
    // Ok answers the confirmation and each of the three 2002 messages shown by failed sends.
    // Cancel then answers the retry question, which leads to 2006.
    b.prompter.answers = {Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok, Answer::Cancel};
    ASSERT_TRUE(b.exchange.ReadCommand());
    b.Run();
    EXPECT_EQ(b.prompter.texts(), (std::vector<std::string>{kAskRead, "text 2002", "text 2002", "text 2002",
                                                            "text 2003", "text 2006"}));
}

TEST(ProgramExchange, EndWithoutAcknowledgementStillSucceeds) {
    LinkBench b;
    b.radio.faults.ackEnd = false;
    b.prompter.answers = {Answer::Ok};
    ASSERT_TRUE(b.exchange.ReadCommand());
    b.Run();
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded);
    // Without an acknowledgement END is sent three times, the same send limit as other frames. The
    // read still succeeds, with no retry question.
    EXPECT_EQ(b.CountSent(EndFrame()), 3);
    EXPECT_EQ(b.prompter.texts().back(), "text 2004");
    EXPECT_FALSE(Shown(b.prompter, "text 2003"));
}

TEST(ProgramExchange, EmbeddedReadNeedsNoPasswordNorProgress) {
    LinkBench b;
    // Bytes 0x3B00..0x3BFF get a^0x5A, so each of the 256 bytes checked below is distinct from its
    // neighbours.
    for (int a = 0x3B00; a < 0x3C00; ++a) b.radio.memory[std::size_t(a)] = RByte(a ^ 0x5A);
    // The radio has password 9999, yet the embedded read never asks for it.
    b.radio.SetPassword("9999");
    ASSERT_TRUE(b.exchange.ReadRMGDataFromRadio());
    b.Run();
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded);
    EXPECT_EQ(b.host.embeddedSucceeded, 1);
    EXPECT_TRUE(b.prompter.texts().empty());
    EXPECT_EQ(b.password.asked, 0);
    EXPECT_EQ(b.progress.shows, 0);
    const std::vector<int> reads = b.radio.Addresses('R');
    // Sixteen reads of 16 bytes from 0x3B00 to 0x3BF0 cover the 256 embedded bytes; no channel
    // block is read.
    ASSERT_EQ(reads.size(), 16u);
    EXPECT_EQ(reads.front(), 0x3B00);
    EXPECT_EQ(reads.back(), 0x3BF0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(b.image.EmbeddedData[std::size_t(i)], b.radio.memory[std::size_t(0x3B00 + i)]);
}

TEST(ProgramExchange, EmbeddedReadTakesAnyBandByte) {
    // Erased (0xFF) and damaged band bytes: the radios most worth inspecting.
    for (const int band : {3, 0xFF}) {
        LinkBench b;
        b.radio.band = band;
        ASSERT_TRUE(b.exchange.ReadRMGDataFromRadio());
        b.Run();
        EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded) << band;
        EXPECT_TRUE(b.prompter.texts().empty()) << band;
        // Band 3 and 0xFF are both accepted, and the host identity keeps BandIndex 0.
        EXPECT_EQ(b.host.identity.BandIndex, 0) << "no band is taken on";
    }
}

TEST(ProgramExchange, QuestionsCarryTheirButtonsAndIcons) {
    using Kinds = std::vector<std::pair<Buttons, Icon>>;
    const std::pair<Buttons, Icon> confirm{Buttons::OkCancel, Icon::Question};
    const std::pair<Buttons, Icon> done{Buttons::Ok, Icon::Information};
    const std::pair<Buttons, Icon> failed{Buttons::Ok, Icon::Warning};
    const std::pair<Buttons, Icon> retry{Buttons::RetryCancel, Icon::Warning};
    struct Case {
        const char* name;
        bool write;
        bool silent;
        std::deque<Answer> answers;
        Kinds kinds;
    };
    // A normal read or write shows a question then information. A silent radio shows the retry
    // question (RetryCancel, warning) and then an Ok warning.
    const Case cases[] = {
        {"read", false, false, {Answer::Ok}, {confirm, done}},
        {"write", true, false, {Answer::Ok}, {confirm, done}},
        {"silent radio", false, true, {Answer::Ok, Answer::Cancel}, {confirm, retry, failed}},
    };
    for (const Case& c : cases) {
        LinkBench b;
        b.radio.faults.silent = c.silent;
        b.radio.SetPassword("");
        b.prompter.answers = c.answers;
        ASSERT_TRUE(c.write ? b.exchange.WriteCommand() : b.exchange.ReadCommand()) << c.name;
        b.Run();
        EXPECT_EQ(b.prompter.kinds(), c.kinds) << c.name;
        EXPECT_EQ(b.prompter.shown[0].text, c.write ? kAskWrite : kAskRead) << c.name;
        EXPECT_TRUE(b.prompter.misfits.empty()) << c.name;
    }
}

TEST(ProgramExchange, NoDialogIsOpenWhileTheReplyTimerRuns) {
    struct Case {
        const char* name;
        void (*arm)(LinkBench&);
        std::deque<Answer> answers;
    };
    const Case cases[] = {
        {"identity message", [](LinkBench& b) { b.radio.model = "OTHERXX"; }, {Answer::Ok}},
        {"password dialog", [](LinkBench& b) { b.radio.SetPassword("1234"); }, {Answer::Ok}},
        {"retry question",
         [](LinkBench& b) { b.radio.faults.dropRead[6464] = 3; },
         {Answer::Ok, Answer::Retry}},
        {"send failure", [](LinkBench& b) { b.port.failSend = true; }, {Answer::Ok}},
        {"success message", [](LinkBench&) {}, {Answer::Ok}},
    };
    for (const Case& c : cases) {
        LinkBench b;
        FillRadio(b.radio, 1);
        c.arm(b);
        b.prompter.answers = c.answers;
        ASSERT_TRUE(b.exchange.ReadCommand()) << c.name;
        b.Run();
        EXPECT_FALSE(b.exchange.Running()) << c.name;
        // The message stream, including front(), is evaluated only when the expectation fails,
        // that is when the list is not empty.
        EXPECT_TRUE(b.dialogs.withTimerRunning.empty())
            << c.name << ": " << b.dialogs.withTimerRunning.front();
        const auto& open = b.dialogs.withPortOpen;
        // The retry question is never shown while the port is open, so the port is closed before
        // it is asked.
        EXPECT_EQ(std::count(open.begin(), open.end(), "text 2003"), 0) << c.name;
    }
}

TEST(ProgramExchange, AbortSendsEndAndLeavesTheDataAlone) {
    struct Case {
        const char* name;
        bool write;
        int afterBlocks;  // blocks answered before the abort
        bool ackEnd;
        bool writeBegun;
    };
    // afterBlocks is the number of blocks of the operation's kind answered before Abort.
    // writeBegun is true only for a write aborted after its first block.
    const Case cases[] = {
        {"read", false, 20, true, false},
        {"write", true, 20, true, true},
        {"write before its first block", true, 0, true, false},
        {"radio that never answers END", false, 20, false, false},
    };
    for (const Case& c : cases) {
        LinkBench b;
        FillRadio(b.radio, 10);
        b.radio.SetPassword("");
        b.radio.faults.ackEnd = c.ackEnd;
        b.prompter.answers = {Answer::Ok};
        ASSERT_TRUE(c.write ? b.exchange.WriteCommand() : b.exchange.ReadCommand());
        const char kind = c.write ? 'W' : 'R';
        // Steps deliveries until the radio has counted afterBlocks frames of the kind. The guard
        // caps this at 1000 rounds, so a stalled exchange cannot hang the test.
        for (int guard = 0; guard < 1000 && b.radio.Count(kind) < c.afterBlocks; ++guard) b.DeliverAll();
        b.exchange.Abort();
        b.Run();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(b.exchange.LastResult(), LinkResult::Aborted);
        // Abort sends END once even when the radio never acknowledges it.
        EXPECT_EQ(b.CountSent(EndFrame()), 1) << "END once, no resend";
        EXPECT_EQ(b.exchange.WriteBegun(), c.writeBegun);
        EXPECT_FALSE(b.port.open);
        EXPECT_FALSE(b.progress.visible);
        EXPECT_EQ(b.host.readSucceeded, 0);
        EXPECT_EQ(b.prompter.texts(), std::vector<std::string>{c.write ? kAskWrite : kAskRead})
            << "no message";
        // The reply timer may fire once, for the unacknowledged END, and not at all when END is
        // acknowledged.
        EXPECT_LE(b.timer.fired, c.ackEnd ? 0 : 1);
    }
}

TEST(ProgramExchange, AbortDuringAQuestionIsTakenUpAfterIt) {
    LinkBench b;
    b.radio.faults.silent = true;
    // The hook runs while a prompt is open and calls Abort during the retry question. The Retry
    // answer that follows is overridden: the result is Aborted and END is the last frame, sent
    // once.
    b.prompter.whileOpen = [&b](const std::string& text) {
        if (text == "text 2003") b.exchange.Abort();
    };
    b.prompter.answers = {Answer::Ok, Answer::Retry};
    ASSERT_TRUE(b.exchange.ReadCommand());
    b.Run();
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Aborted);
    EXPECT_EQ(b.prompter.texts(), (std::vector<std::string>{kAskRead, "text 2003"}));
    EXPECT_EQ(b.port.sent.back(), EndFrame());
    EXPECT_EQ(b.CountSent(EndFrame()), 1);
    EXPECT_FALSE(b.port.open);
}

TEST(ProgramExchange, AbortWhenIdleOrClosingChangesNothing) {
    LinkBench b;
    // Abort with no exchange running sends nothing and leaves LastResult at None.
    b.exchange.Abort();
    EXPECT_TRUE(b.port.sent.empty());
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::None);

    // END is already out: the read is complete and ends as it would.
    FillRadio(b.radio, 0);
    b.prompter.answers = {Answer::Ok};
    ASSERT_TRUE(b.exchange.ReadCommand());
    // Steps until the exchange reaches Closing, that is until END is already out. An Abort then
    // leaves the successful result alone and sends no second END.
    for (int guard = 0; guard < 1000 && b.exchange.State() != LinkState::Closing; ++guard) b.DeliverAll();
    b.exchange.Abort();
    b.Run();
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Succeeded);
    EXPECT_EQ(b.CountSent(EndFrame()), 1);
}

TEST(ProgramExchange, EmbeddedReadFailureShows2008) {
    LinkBench b;
    b.radio.faults.silent = true;
    b.prompter.answers = {Answer::Cancel};
    ASSERT_TRUE(b.exchange.ReadRMGDataFromRadio());
    b.Run();
    // An embedded read shows no confirmation. A silent radio leads to the retry question, then to
    // 2008 instead of the read's 2006.
    EXPECT_EQ(b.prompter.texts(), (std::vector<std::string>{"text 2003", "text 2008"}));
}

TEST(ProgramExchange, ThresholdsFollowTheFrame) {
    LinkBench b;
    b.prompter.answers = {Answer::Ok};
    ASSERT_TRUE(b.exchange.ReadCommand());
    // The port's byte threshold follows the reply awaited for each frame: 1 after the handshake, 1
    // + 16 after identify, 4 + 22 for a read request.
    EXPECT_EQ(b.port.threshold, 1) << "handshake";
    b.DeliverAll();
    EXPECT_EQ(b.port.threshold, 1 + 16) << "identify";
    b.DeliverAll();
    EXPECT_EQ(b.port.threshold, 4 + 22) << "read request";
    // The reply timer runs while the read request awaits its answer.
    EXPECT_TRUE(b.timer.running);
}

TEST(ProgramExchange, StrayEventsWhenIdleDoNothing) {
    LinkBench b;
    // With no exchange running, bytes and timer events are ignored: nothing is sent and nothing is
    // shown.
    b.exchange.BytesArrived(Bytes{0x06});
    b.exchange.TimerFired();
    EXPECT_TRUE(b.port.sent.empty());
    EXPECT_TRUE(b.prompter.shown.empty());
}

// Events that a nested event loop delivers while a question is open must not
// drive the conversation.
TEST(ProgramExchange, EventsDuringAQuestionAreHeldBack) {
    LinkBench b;
    b.radio.faults.silent = true;
    // The hook feeds a byte and a timer event to the exchange while the retry question is open.
    // Only one question appears, so neither event counted as a reply or as a timeout.
    b.prompter.whileOpen = [&b](const std::string& text) {
        if (text != "text 2003") return;
        b.exchange.BytesArrived(Bytes{0x06});
        b.exchange.TimerFired();
    };
    b.prompter.answers = {Answer::Ok, Answer::Cancel};
    ASSERT_TRUE(b.exchange.ReadCommand());
    // Timeouts are driven by hand instead of through Run. Three firings reach the retry question,
    // and Cancel then ends in failure.
    for (int i = 0; i < 3; ++i) {
        b.timer.running = false;
        b.exchange.TimerFired();
    }
    EXPECT_EQ(b.exchange.LastResult(), LinkResult::Failed);
    EXPECT_EQ(b.prompter.texts(), (std::vector<std::string>{kAskRead, "text 2003", "text 2006"}));
}

TEST(LinkTrace, LinesCarryStateAndHex) {
    // A trace line is the prefix, the state name, the direction and the hex bytes, separated by
    // single spaces.
    EXPECT_EQ(TraceLine("T", LinkState::Transfer, "TX", "52 00 10 10"), "T Transfer TX 52 00 10 10");
    // The file is removed before and after the run, so leftovers from another run cannot satisfy
    // the searches.
    const std::string path = ::testing::TempDir() + "/zephil_link_trace.txt";
    std::remove(path.c_str());
    {
        LinkBench b;
        // The trace lives in the inner scope with the bench, so both are destroyed before the file
        // is read back.
        LinkTraceFile trace(path);
        ASSERT_TRUE(trace.IsOpen());
        b.exchange.SetTrace(&trace);
        b.prompter.answers = {Answer::Ok};
        ASSERT_TRUE(b.exchange.ReadRMGDataFromRadio());
        b.Run();
    }
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the presence of lines is checked, each tagged with the state it was sent or received
    // in: Handshake, Transfer and Closing.
    EXPECT_NE(text.find("Handshake TX 50 52 4F 47 52 41 4D\n"), std::string::npos);
    EXPECT_NE(text.find("Transfer TX 52 3B 00 10\n"), std::string::npos);
    EXPECT_NE(text.find("Closing RX 45 4E 44 06\n"), std::string::npos);
    std::remove(path.c_str());
}

// The radio that answers every send of a frame with a refusal, or with a
// damaged block, is not called silent: the question names what it did.
TEST(ProgramExchange, RefusedOrDamagedFramesAreNamed) {
    struct Case {
        const char* name;
        bool write;
        void (*arm)(RadioFaults&);
        const char* text;
    };
    // Three refusals of the write at 6416 give 7100, and three bad checksums at 6400 give 7101.
    // Only three dropped replies give the ordinary 2003 question.
    const Case cases[] = {
        {"refused write", true, [](RadioFaults& f) { f.refuseWrite[6416] = 3; }, "text 7100"},
        {"damaged read", false, [](RadioFaults& f) { f.badChecksum[6400] = 3; }, "text 7101"},
        {"silent read", false, [](RadioFaults& f) { f.dropRead[6400] = 3; }, "text 2003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkBench b;
        FillRadio(b.radio, 0);
        b.radio.SetPassword("");
        c.arm(b.radio.faults);
        b.prompter.answers = {Answer::Ok, Answer::Cancel};
        ASSERT_TRUE(c.write ? b.exchange.WriteCommand() : b.exchange.ReadCommand());
        b.Run();
        EXPECT_EQ(b.exchange.LastResult(), LinkResult::Failed);
        ASSERT_GE(b.prompter.shown.size(), 2u);
        // shown[1] is the first question after the confirmation; it offers Retry and Cancel in
        // every case.
        EXPECT_EQ(b.prompter.shown[1].text, c.text);
        EXPECT_EQ(b.prompter.shown[1].buttons, Buttons::RetryCancel);
    }
}

// A failed write says what the radio holds: a block refused on every send
// was not taken, one that went unanswered may have been.
TEST(ProgramExchange, FailedWriteTellsWhetherTheRadioTookABlock) {
    struct Case {
        const char* name;
        void (*arm)(RadioFaults&);
        bool begun;
    };
    // WriteBegun is false only when block 0 is refused on all three sends. One unanswered send
    // counts as begun, even after two refusals.
    const Case cases[] = {
        {"first block refused", [](RadioFaults& f) { f.refuseWrite[0] = 3; }, false},
        {"second block refused", [](RadioFaults& f) { f.refuseWrite[16] = 3; }, true},
        {"first block unanswered", [](RadioFaults& f) { f.dropWrite[0] = 3; }, true},
        {"first block refused twice, then unanswered",
         [](RadioFaults& f) {
             f.refuseWrite[0] = 2;
             f.dropWrite[0] = 3;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkBench b;
        b.radio.SetPassword("");
        b.host.channels = {1};
        c.arm(b.radio.faults);
        b.prompter.answers = {Answer::Ok, Answer::Cancel};
        ASSERT_TRUE(b.exchange.WriteCommand());
        b.Run();
        EXPECT_EQ(b.exchange.LastResult(), LinkResult::Failed);
        EXPECT_EQ(b.exchange.WriteBegun(), c.begun);
    }
}

// A radio that answered the handshake is in programming mode: whatever ends
// the exchange then, END goes out (once) so that it leaves that mode without
// being switched off. A radio that never answered gets none.
TEST(ProgramExchange, FailureAfterTheHandshakeSendsEnd) {
    struct Case {
        const char* name;
        bool write;
        void (*arm)(RadioModel&);
        std::vector<Answer> answers;
        int ends;
    };
    // Every row that failed after the handshake counts one END at the radio. This includes
    // identity and password refusals, and the row where the radio refuses END three times still
    // counts one. The silent radio, which never answered the handshake, counts none.
    const Case cases[] = {
        {"refused block",
         true,
         [](RadioModel& r) { r.faults.refuseWrite[16] = 3; },
         {Answer::Ok, Answer::Cancel},
         1},
        {"unanswered block",
         false,
         [](RadioModel& r) { r.faults.dropRead[6400] = 3; },
         {Answer::Ok, Answer::Cancel},
         1},
        {"damaged password block",
         false,
         [](RadioModel& r) { r.faults.badChecksum[0x3B10] = 3; },
         {Answer::Ok, Answer::Cancel},
         1},
        {"unanswered identification",
         false,
         [](RadioModel& r) { r.faults.dropIdentify = 3; },
         {Answer::Ok, Answer::Cancel},
         1},
        {"wrong model", true, [](RadioModel& r) { r.model = "ABC"; }, {Answer::Ok}, 1},
        {"wrong password", false, [](RadioModel& r) { r.SetPassword("1234"); }, {Answer::Ok}, 1},
        {"END refused too",
         true,
         [](RadioModel& r) {
             r.faults.refuseWrite[16] = 3;
             r.faults.refuseEnd = 3;
         },
         {Answer::Ok, Answer::Cancel},
         1},
        {"silent radio",
         false,
         [](RadioModel& r) { r.faults.silent = true; },
         {Answer::Ok, Answer::Cancel},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkBench b;
        FillRadio(b.radio, 1);
        // Every row except the password one clears the radio password, so that row alone stops at
        // the password check.
        if (std::string(c.name) != "wrong password") b.radio.SetPassword("");
        b.host.channels = {1, 2};
        c.arm(b.radio);
        b.prompter.answers = std::deque<Answer>(c.answers.begin(), c.answers.end());
        ASSERT_TRUE(c.write ? b.exchange.WriteCommand() : b.exchange.ReadCommand());
        b.Run();
        EXPECT_EQ(b.exchange.LastResult(), LinkResult::Failed);
        EXPECT_EQ(b.radio.Count('E'), c.ends);
        if (c.ends > 0) {
            // When END is sent, it is the last frame of the exchange.
            EXPECT_EQ(b.port.sent.back(), EndFrame());
        }
        EXPECT_EQ(b.prompter.texts().back(), c.write ? "text 2007" : "text 2006");
        EXPECT_FALSE(b.port.open);
        EXPECT_FALSE(b.exchange.Running());
    }
}

}  // namespace
}  // namespace zephil::test
