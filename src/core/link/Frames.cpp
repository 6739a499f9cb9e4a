// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/Frames.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "base/TextUtil.h"

namespace zephil {

namespace {

// The frames are plain text; the sizes leave out the literal's closing NUL.
constexpr std::string_view kHandshake = "PROGRAM";
constexpr std::string_view kEnd = "END";
// The echoed handshake, then the radio's "VK" and the acknowledgement.
constexpr std::string_view kHandshakeReply = "PROGRAMVK\x06";
constexpr Byte kIdentify = 0x02;
constexpr Byte kReadCommand = 'R';
constexpr Byte kBlockCommand = 'W';
constexpr Byte kIdentifyAnswer = 'I';

Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Only bits 8..15 and 0..7 of the address go into the frames.
Byte High(int address) {
    return static_cast<Byte>((address >> 8) & 0xFF);
}
Byte Low(int address) {
    return static_cast<Byte>(address & 0xFF);
}

}  // namespace

const char* LinkStateName(LinkState state) {
    switch (state) {
        case LinkState::Idle:
            return "Idle";
        case LinkState::Handshake:
            return "Handshake";
        case LinkState::Identify:
            return "Identify";
        case LinkState::Transfer:
            return "Transfer";
        case LinkState::Closing:
            return "Closing";
    }
    // Reached only for a value outside the named states.
    return "?";
}

Bytes HandshakeFrame() {
    return BytesOf(kHandshake);
}

Bytes IdentifyFrame() {
    return {kIdentify};
}

Bytes ReadRequestFrame(int address, int len) {
    // Four bytes: 'R', address high, address low, then the byte count requested.
    return {kReadCommand, High(address), Low(address), static_cast<Byte>(len)};
}

// Layout: 'W', address high, address low, length, the data, checksum, ACK. That is six bytes
// around the data, so a 16-byte block gives a 22-byte frame.
Bytes BlockFrame(int address, std::span<const Byte> data) {
    Bytes f;
    f.reserve(data.size() + 6);
    f.push_back(kBlockCommand);
    f.push_back(High(address));
    f.push_back(Low(address));
    f.push_back(static_cast<Byte>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(FrameChecksum(address, data));
    f.push_back(kAck);
    return f;
}

Bytes EndFrame() {
    return BytesOf(kEnd);
}

Byte FrameChecksum(int address, std::span<const Byte> data) {
    // The command byte is left out of the checksum. Address 0x0110 with the single data byte 0x05
    // gives 0x01 + 0x10 + 0x01 + 0x05 = 0x17.
    unsigned sum = High(address) + Low(address) + static_cast<Byte>(data.size());
    for (Byte b : data) sum += b;
    return static_cast<Byte>(sum & 0xFF);
}

bool HasHandshakeReply(std::span<const Byte> collected) {
    const auto equal = [](Byte a, char b) { return a == static_cast<Byte>(b); };
    // The reply may sit anywhere in what was collected, so noise before it does not matter.
    return std::search(collected.begin(), collected.end(), kHandshakeReply.begin(), kHandshakeReply.end(),
                       equal) != collected.end();
}

bool IsAcknowledgement(std::span<const Byte> chunk, std::size_t echo) {
    // The chunk must be exactly the echo plus one byte.
    return chunk.size() == echo + 1 && chunk.back() == kAck;
}

bool IsIdentificationReply(std::span<const Byte> chunk, std::size_t echo) {
    return chunk.size() == echo + kIdentifyReplyLength && chunk[echo] == kIdentifyAnswer &&
           chunk.back() == kAck;
}

bool ReplyChecksumOk(std::span<const Byte> chunk, std::size_t echo) {
    if (chunk.size() < echo + 3) return false;
    unsigned sum = 0;
    // Sums from the byte after the command up to the byte before the checksum; the last two bytes
    // are the checksum and the ACK. This is the same sum that FrameChecksum computes for a block
    // frame.
    for (std::size_t i = echo + 1; i + 2 < chunk.size(); ++i) sum += chunk[i];
    return static_cast<Byte>(sum & 0xFF) == chunk[chunk.size() - 2];
}

bool IsPasswordBlockReply(std::span<const Byte> chunk, std::size_t echo, LinkOperation op, LinkState state) {
    if (op != LinkOperation::Read && op != LinkOperation::Write) return false;
    if (state != LinkState::Transfer) return false;
    if (chunk.size() != echo + kBlockReplyLength) return false;
    return chunk[echo] == kBlockCommand && chunk[echo + 1] == High(kPasswordBlockAddress) &&
           chunk[echo + 2] == Low(kPasswordBlockAddress) && ReplyChecksumOk(chunk, echo) &&
           chunk.back() == kAck;
}

bool IsDataBlockReply(std::span<const Byte> chunk, std::size_t echo, int curAddress) {
    // A chunk longer than a block reply passes this size check; its last byte must still be the
    // ACK.
    if (chunk.size() < echo + kBlockReplyLength) return false;
    const int address = chunk[echo + 1] * 256 + chunk[echo + 2];
    return chunk[echo] == kBlockCommand && address == curAddress && chunk[echo + 3] == ReadBlockSize &&
           ReplyChecksumOk(chunk, echo) && chunk.back() == kAck;
}

RadioIdentityReply ParseIdentificationReply(std::span<const Byte> chunk, std::size_t echo) {
    RadioIdentityReply r;
    ByteReader in(chunk, echo + 1);
    bool ended = false;
    // All 7 name bytes are consumed even after a 0x00 or 0xFF ends the name, so the band index is
    // always read at the same offset.
    for (int i = 0; i < 7; ++i) {
        const Byte b = in.u8();
        if (b == 0x00 || b == 0xFF) ended = true;
        if (!ended) r.ModelName.push_back(static_cast<char>(b));
    }
    r.RadioBandIndex = in.u8();
    for (int i = 0; i < 4; ++i) {
        const Byte b = in.u8();
        // Unlike the name, version bytes that are 0x00 or 0xFF are dropped wherever they occur,
        // and the bytes after them are still taken.
        if (b != 0x00 && b != 0xFF) r.ModelVersion.push_back(static_cast<char>(b));
    }
    return r;
}

std::string RadioPasswordOf(std::span<const Byte> chunk, std::size_t echo) {
    std::string pw;
    // The password starts 8 bytes into the block's data, past the echo, command, two address bytes
    // and the length. It holds up to 4 characters and ends at 0x00 or 0xFF.
    ByteReader in(chunk, echo + 4 + 8);
    for (int i = 0; i < 4; ++i) {
        const Byte b = in.u8();
        if (b == 0x00 || b == 0xFF) break;
        pw.push_back(static_cast<char>(b));
    }
    return CutAtNul(pw);
}

bool CheckProgramPassword(std::span<const Byte> chunk, std::size_t echo, const std::string& programPassword) {
    const std::string radio = RadioPasswordOf(chunk, echo);
    // A radio without a password accepts any program password.
    return radio.empty() || radio == programPassword;
}

std::string HexText(std::span<const Byte> bytes) {
    std::string s;
    s.reserve(bytes.size() * 3);
    char buf[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Every byte but the first is preceded by a space, so {0x02, 0x52} gives "02 52".
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
        s += buf;
    }
    return s;
}

}  // namespace zephil
