// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio's side of the programming conversation, without any I/O: bytes
// from the program go in, the radio's answer comes out (the cable's echo is
// added by whoever carries the bytes). The practice radio of the programs
// (on a pseudo-terminal, qt/PtyRadio.h) and the tests' radio are this one.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace zephil::practice {

using RByte = std::uint8_t;
using RBytes = std::vector<RByte>;

struct RadioEvent {
    char kind;    // 'P' handshake, 'I' identify, 'R' read, 'W' write, 'E' END
    int address;  // for 'R' and 'W'
    bool answered;
};

struct RadioFaults {
    RBytes noiseBeforeHandshake;  // sent ahead of the handshake's echo, once
    int dropHandshake = 0;        // handshake answers left out
    int dropIdentify = 0;
    std::map<int, int> dropRead;      // address -> read replies left out
    std::map<int, int> dropWrite;     // address -> write blocks lost (not stored, not acknowledged)
    std::map<int, int> badChecksum;   // address -> read replies with a wrong checksum
    std::map<int, int> wrongAddress;  // address -> read replies naming address + 16
    std::map<int, int> refuseWrite;   // address -> write blocks refused (0A, not stored)
    std::map<int, int> corruptWrite;  // address -> write blocks stored with byte 0 inverted (acknowledged)
    int refuseEnd = 0;                // ENDs refused (0A)
    bool silent = false;              // answers nothing at all
    bool ackEnd = true;               // acknowledges END
    // The cable is not on this port: not even the echo comes back (the
    // carrier of the bytes looks at this).
    bool noEcho = false;
    // The line garbles every answer: bytes come back, none of them valid.
    bool noise = false;
};

using RadioMemory = std::array<RByte, 65536>;

// An identity and dealer block (0x3B00-0x3BFF) as the factory leaves it, with
// values of radio n's own: model "ZEPHILP", band n mod 3, the factory bit and
// n in the unused bits, user code, area code, serial number "20260101000000nn",
// and n in every unused byte (0x3B11-13, 0x3B48-4F, 0x3BF0-FF).
inline void FillDealerBlock(RadioMemory& memory, int n) {
    const auto put = [&](int address, const std::string& text, int width) {
        for (int i = 0; i < width; ++i)
            memory[std::size_t(address + i)] = i < int(text.size()) ? RByte(text[std::size_t(i)]) : RByte(0);
    };
    const auto fill = [&](int address, int width, int value) {
        for (int i = 0; i < width; ++i) memory[std::size_t(address + i)] = RByte(value + i);
    };
    char serial[32];
    std::snprintf(serial, sizeof serial, "20260101%08d", n % 100000000);
    const std::string no = std::to_string(n % 1000);
    put(0x3B00, "ZEPHILP", 7);
    put(0x3B07, "V100", 4);
    memory[0x3B0B] = 0x01;  // RF firmware V1.00, LCD firmware V1.02
    memory[0x3B0C] = 0x00;
    memory[0x3B0D] = 0x01;
    memory[0x3B0E] = 0x02;
    memory[0x3B0F] = RByte(n % 3);
    memory[0x3B10] = RByte(0x01 | ((n & 0x0F) << 4));
    fill(0x3B11, 3, 0x10 * n);
    put(0x3B14, "U" + no, 4);
    put(0x3B18, "", 4);
    put(0x3B1C, "A" + no, 4);
    put(0x3B20, serial, 16);
    put(0x3B30, "2026-01-01", 16);
    put(0x3B40, "01-1-E-1", 8);
    fill(0x3B48, 8, 0x10 * n);
    put(0x3B50, "", 16);
    put(0x3B60, "OLD DEALER " + no, 16);
    put(0x3B70, "", 16);
    put(0x3B80, "", 16);
    put(0x3B90, "", 16);
    put(0x3BA0, "Radio " + no, 80);
    fill(0x3BF0, 16, 0x10 * n);
}

class RadioModel {
public:
    RadioModel() {
        memory.fill(0);
        SetPassword("");
    }

    RadioMemory memory{};
    std::string model = "ZEPHILP";
    int band = 0;
    std::string version = "V100";
    RadioFaults faults;
    std::vector<RadioEvent> log;

    // Radios in a row on one cable, as a multi-write meets them: after an
    // END, the radio answers pollsBeforeUnplug more handshakes; then it is
    // unplugged (its memory goes to unpluggedRadios) and pollsUnplugged
    // handshakes find no radio; then the next of nextRadios is plugged in.
    std::deque<RadioMemory> nextRadios;
    std::vector<RadioMemory> unpluggedRadios;
    int pollsBeforeUnplug = 1;
    int pollsUnplugged = 2;

    // Programming password at 0x3B18..0x3B1B; "" leaves 0xFF there.
    void SetPassword(const std::string& pw) {
        for (int i = 0; i < 4; ++i)
            memory[0x3B18 + i] = i < int(pw.size()) ? RByte(pw[std::size_t(i)]) : RByte(0xFF);
    }
    // Sets the ValidMap bit of channels 1..n.
    void SetChannelsPresent(int n) {
        for (int c = 1; c <= n; ++c) memory[6464 + (c - 1) / 8] |= RByte(1 << ((c - 1) % 8));
    }

    std::vector<int> Addresses(char kind) const {
        std::vector<int> out;
        for (const auto& e : log)
            if (e.kind == kind) out.push_back(e.address);
        return out;
    }
    int Count(char kind) const {
        int n = 0;
        for (const auto& e : log) n += e.kind == kind;
        return n;
    }

    // Noise the line carries ahead of the echo of these bytes (before the
    // first handshake only).
    RBytes TakeLeadIn(std::span<const RByte> in) {
        static const char kProgram[] = "PROGRAM";
        const bool handshake = std::search(in.begin(), in.end(), kProgram, kProgram + 7) != in.end();
        if (!handshake || faults.silent) return {};
        RBytes noise;
        noise.swap(faults.noiseBeforeHandshake);
        return noise;
    }

    // Takes bytes from the program; answers with what the radio sends back.
    RBytes Feed(std::span<const RByte> in) {
        if (faults.noise) return Garbled(in.size());
        buffer_.insert(buffer_.end(), in.begin(), in.end());
        RBytes out;
        while (Step(out)) {
        }
        return out;
    }

    // Write blocks the radio stored so far; a change tells that its memory
    // is worth keeping.
    int StoredWrites() const { return storedWrites_; }
    // Between conversations: the last frame was END (or nothing came yet).
    bool Idle() const { return !programming_; }

private:
    // Bytes that mean nothing, a few for every byte heard.
    RBytes Garbled(std::size_t heard) {
        RBytes out;
        for (std::size_t i = 0; i < heard + 2; ++i) {
            noiseSeed_ = noiseSeed_ * 1103515245u + 12345u;
            RByte b = RByte(noiseSeed_ >> 16);
            if (b == 0x06 || b == 'V' || b == 'K' || b == 'I' || b == 'W') b = 0x55;
            out.push_back(b);
        }
        return out;
    }

    static bool Take(int& counter) {
        if (counter <= 0) return false;
        --counter;
        return true;
    }
    static bool Take(std::map<int, int>& m, int address) {
        auto it = m.find(address);
        return it != m.end() && Take(it->second);
    }

    bool StartsWith(const char* text) const {
        const std::string t(text);
        if (buffer_.size() < t.size()) return false;
        for (std::size_t i = 0; i < t.size(); ++i)
            if (buffer_[i] != RByte(t[i])) return false;
        return true;
    }
    void Drop(std::size_t n) { buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(n)); }

    // False while no radio is on the cable.
    bool Plugged() {
        if (swap_ == Swap::Written) {
            if (swapCount_ < pollsBeforeUnplug) {
                ++swapCount_;
                return true;
            }
            unpluggedRadios.push_back(memory);
            swap_ = Swap::Empty;
            swapCount_ = 0;
        }
        if (swap_ == Swap::Empty) {
            if (swapCount_ < pollsUnplugged) {
                ++swapCount_;
                return false;
            }
            memory = nextRadios.front();
            nextRadios.pop_front();
            swap_ = Swap::None;
        }
        return true;
    }

    void AnswerHandshake(RBytes& out) {
        const bool plugged = Plugged();
        if (!plugged) programming_ = false;
        const bool answer = plugged && !faults.silent && !Take(faults.dropHandshake);
        log.push_back({'P', 0, answer});
        if (!answer) return;
        out.insert(out.end(), {0x56, 0x4B, 0x06});
        programming_ = true;
    }

    // One frame from the buffer; false when more bytes are needed.
    bool Step(RBytes& out) {
        if (buffer_.empty()) return false;
        if (!programming_) {
            // Outside programming mode only "PROGRAM" means anything.
            for (std::size_t i = 0; i < buffer_.size(); ++i) {
                if (buffer_[i] != 'P') continue;
                Drop(i);
                if (buffer_.size() < 7) return false;
                if (StartsWith("PROGRAM")) {
                    Drop(7);
                    AnswerHandshake(out);
                    return true;
                }
                Drop(1);
                return true;
            }
            buffer_.clear();
            return false;
        }
        switch (buffer_[0]) {
            case 'P':
                if (buffer_.size() < 7) return false;
                if (StartsWith("PROGRAM")) {
                    Drop(7);
                    AnswerHandshake(out);
                } else {
                    Drop(1);
                }
                return true;
            case 0x02: {
                Drop(1);
                const bool answer = !faults.silent && !Take(faults.dropIdentify);
                log.push_back({'I', 0, answer});
                if (!answer) return true;
                out.push_back(0x49);
                for (int i = 0; i < 7; ++i)
                    out.push_back(i < int(model.size()) ? RByte(model[std::size_t(i)]) : 0);
                out.push_back(RByte(band));
                for (int i = 0; i < 4; ++i)
                    out.push_back(i < int(version.size()) ? RByte(version[std::size_t(i)]) : 0);
                out.insert(out.end(), {0x00, 0x00, 0x06});
                return true;
            }
            case 'R': {
                if (buffer_.size() < 4) return false;
                const int address = buffer_[1] * 256 + buffer_[2];
                const int len = buffer_[3];
                Drop(4);
                const bool answer = !faults.silent && !Take(faults.dropRead, address);
                log.push_back({'R', address, answer});
                if (!answer) return true;
                const int named = Take(faults.wrongAddress, address) ? address + 16 : address;
                RBytes frame{0x57, RByte(named >> 8), RByte(named & 0xFF), RByte(len)};
                unsigned sum = frame[1] + frame[2] + frame[3];
                for (int i = 0; i < len; ++i) {
                    const RByte b = memory[std::size_t((address + i) & 0xFFFF)];
                    frame.push_back(b);
                    sum += b;
                }
                RByte cs = RByte(sum & 0xFF);
                if (Take(faults.badChecksum, address)) cs = RByte(cs + 1);
                frame.push_back(cs);
                frame.push_back(0x06);
                out.insert(out.end(), frame.begin(), frame.end());
                return true;
            }
            case 'W': {
                if (buffer_.size() < 4) return false;
                const std::size_t len = buffer_[3];
                if (buffer_.size() < len + 6) return false;
                const int address = buffer_[1] * 256 + buffer_[2];
                unsigned sum = buffer_[1] + buffer_[2] + buffer_[3];
                for (std::size_t i = 0; i < len; ++i) sum += buffer_[4 + i];
                bool good = RByte(sum & 0xFF) == buffer_[4 + len] && buffer_[5 + len] == 0x06 &&
                            !faults.silent && !Take(faults.dropWrite, address);
                const bool refused = good && Take(faults.refuseWrite, address);
                good = good && !refused;
                if (good) {
                    ++storedWrites_;
                    for (std::size_t i = 0; i < len; ++i)
                        memory[std::size_t(address + int(i)) & 0xFFFF] = buffer_[4 + i];
                    if (len > 0 && Take(faults.corruptWrite, address))
                        memory[std::size_t(address) & 0xFFFF] = RByte(~buffer_[4]);
                }
                Drop(len + 6);
                const bool answer = good;
                log.push_back({'W', address, answer});
                if (answer) out.push_back(0x06);
                if (refused) out.push_back(0x0A);
                return true;
            }
            case 'E':
                if (buffer_.size() < 3) return false;
                if (!StartsWith("END")) {
                    Drop(1);
                    return true;
                }
                Drop(3);
                if (!faults.silent && Take(faults.refuseEnd)) {
                    log.push_back({'E', 0, false});
                    out.push_back(0x0A);
                    return true;
                }
                log.push_back({'E', 0, faults.ackEnd && !faults.silent});
                if (faults.ackEnd && !faults.silent) out.push_back(0x06);
                programming_ = false;
                if (!nextRadios.empty() && swap_ == Swap::None) {
                    swap_ = Swap::Written;
                    swapCount_ = 0;
                }
                return true;
            default:
                Drop(1);
                return true;
        }
    }

    RBytes buffer_;
    bool programming_ = false;
    int storedWrites_ = 0;
    unsigned noiseSeed_ = 20260101u;
    enum class Swap { None, Written, Empty } swap_ = Swap::None;
    int swapCount_ = 0;
};

}  // namespace zephil::practice
