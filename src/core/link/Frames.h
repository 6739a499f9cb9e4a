// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frames of the programming cable and the rules by which a reply is accepted.
//
// Protocol notes
// - 9600 baud 8N1. The cable joins the send and receive lines, so every frame
//   sent comes back (the echo) before the radio's answer; the rules below skip
//   E bytes, E being the length of the last frame sent, without comparing them.
// - Addresses travel high byte first; LEN is always 16.
//
//   handshake  "PROGRAM"                 -> "VK" 06
//   identify   02                        -> 'I', model[7], band, version[4], 2 unused, 06
//   read       'R' addrH addrL LEN       -> block frame with LEN data bytes
//   write      block frame               -> 06
//   END        "END"                     -> 06
//
//   block frame: 'W' addrH addrL LEN data[LEN] checksum 06
//   checksum = (addrH + addrL + LEN + data) mod 256
//
// Every rule works on spans and checks lengths first, so a short or damaged
// chunk is simply not accepted.
#include <cstddef>
#include <span>
#include <string>

#include "base/Bytes.h"

namespace zephil {

constexpr int ReadBlockSize = 16;
constexpr int WriteBlockSize = 16;
constexpr Byte kAck = 0x06;
constexpr int kPasswordBlockAddress = 0x3B10;
constexpr std::size_t kHandshakeBufferSize = 128;
// Reply bytes expected after the echo.
constexpr int kHandshakeReplyLength = 3;
constexpr int kIdentifyReplyLength = 16;
constexpr int kBlockReplyLength = ReadBlockSize + 6;
constexpr int kAckReplyLength = 1;
constexpr Byte kRefusalByte = 0x0A;  // the one-byte answer of a radio that refuses a frame

enum class LinkOperation { None = 0, Read = 1, Write = 2, EmbeddedRead = 3 };
enum class LinkState { Idle = 0, Handshake = 1, Identify = 2, Transfer = 3, Closing = 69 };

const char* LinkStateName(LinkState state);

Bytes HandshakeFrame();
Bytes IdentifyFrame();
Bytes ReadRequestFrame(int address, int len = ReadBlockSize);
// 'W', address, LEN = data.size(), data, checksum, 06.
Bytes BlockFrame(int address, std::span<const Byte> data);
Bytes EndFrame();

// Sum of address high, address low, LEN and the data bytes, modulo 256.
Byte FrameChecksum(int address, std::span<const Byte> data);

// The echoed handshake followed by "VK" 06 stands somewhere in the bytes
// collected since the handshake frame was sent.
bool HasHandshakeReply(std::span<const Byte> collected);
bool IsAcknowledgement(std::span<const Byte> chunk, std::size_t echo);
bool IsIdentificationReply(std::span<const Byte> chunk, std::size_t echo);
// The sum of the chunk's bytes from echo + 1 to its third-last byte equals its
// second-last byte.
bool ReplyChecksumOk(std::span<const Byte> chunk, std::size_t echo);
bool IsPasswordBlockReply(std::span<const Byte> chunk, std::size_t echo, LinkOperation op, LinkState state);
bool IsDataBlockReply(std::span<const Byte> chunk, std::size_t echo, int curAddress);

// What the identification reply says about the radio.
struct RadioIdentityReply {
    std::string ModelName;  // up to the first 00 or FF of its 7 bytes
    int RadioBandIndex = 0;
    std::string ModelVersion;  // every byte of its 4 other than 00 and FF
};
RadioIdentityReply ParseIdentificationReply(std::span<const Byte> chunk, std::size_t echo);

// The radio's programming password from a password block reply: data bytes
// 8..11 up to the first 00 or FF, trailing blanks removed.
std::string RadioPasswordOf(std::span<const Byte> chunk, std::size_t echo);
// True when the radio has no password or it equals programPassword exactly.
bool CheckProgramPassword(std::span<const Byte> chunk, std::size_t echo, const std::string& programPassword);

// "57 00 10 10 ..." for traces and messages.
std::string HexText(std::span<const Byte> bytes);

}  // namespace zephil
