#pragma once
// The radio's side of the programming conversation, without any I/O: bytes
// from the program go in, the radio's answer comes out (the cable's echo is
// added by whoever carries the bytes). Used by the core tests directly and by
// the pseudo-terminal emulator.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace zephil::test {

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
    bool silent = false;              // answers nothing at all
    bool ackEnd = true;               // acknowledges END
};

class RadioModel {
public:
    RadioModel() {
        memory.fill(0);
        SetPassword("");
    }

    std::array<RByte, 65536> memory{};
    std::string model = "ZEPHILP";
    int band = 0;
    std::string version = "V100";
    RadioFaults faults;
    std::vector<RadioEvent> log;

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
        buffer_.insert(buffer_.end(), in.begin(), in.end());
        RBytes out;
        while (Step(out)) {
        }
        return out;
    }

private:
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

    void AnswerHandshake(RBytes& out) {
        const bool answer = !faults.silent && !Take(faults.dropHandshake);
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
                const bool good = RByte(sum & 0xFF) == buffer_[4 + len] && buffer_[5 + len] == 0x06 &&
                                  !faults.silent && !Take(faults.dropWrite, address);
                if (good)
                    for (std::size_t i = 0; i < len; ++i)
                        memory[std::size_t(address + int(i)) & 0xFFFF] = buffer_[4 + i];
                Drop(len + 6);
                const bool answer = good;
                log.push_back({'W', address, answer});
                if (answer) out.push_back(0x06);
                return true;
            }
            case 'E':
                if (buffer_.size() < 3) return false;
                if (!StartsWith("END")) {
                    Drop(1);
                    return true;
                }
                Drop(3);
                log.push_back({'E', 0, faults.ackEnd && !faults.silent});
                if (faults.ackEnd && !faults.silent) out.push_back(0x06);
                programming_ = false;
                return true;
            default:
                Drop(1);
                return true;
        }
    }

    RBytes buffer_;
    bool programming_ = false;
};

}  // namespace zephil::test
