// SPDX-License-Identifier: GPL-3.0-or-later
// A radio on a pseudo-terminal, to try the programs by hand:
//   zephil_radio_emulator [--baud 9600] [--channels N] [--band B] [--model M]
//                         [--version V] [--password P] [--image FILE]
//                         [--dump FILE] [--link PATH] [--no-end-ack]
//                         [--radios N] [--corrupt-write ADDRESS]
// --radios N gives radio 1 an identity and dealer block of its own and puts
// radios 2..N in a row behind it, as the dealer tool's multi-write meets
// them: after an END the radio answers one more handshake, is unplugged for
// two, then the next one answers. --corrupt-write stores the first write block
// to ADDRESS (decimal or 0x hex) with its first byte inverted, as a fault for
// 'zephil write --verify' to find.
// Prints the device to open (put it in the section "ports" of
// language/mysetup.ini, e.g. "COM9=/dev/pts/5") and runs until Ctrl+C; --dump
// then writes the radio's memory (65536 bytes) to FILE.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "PtyRadio.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

}  // namespace

int main(int argc, char** argv) {
    using zephil::test::PtyRadio;
    using zephil::test::RadioModel;
    int baud = 0, channels = -1, band = 0, radios = 0;
    long corruptWrite = -1;
    std::string model = "ZEPHILP", version = "V100", password, image, dump, link;
    bool endAck = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--baud")
            baud = std::atoi(next().c_str());
        else if (a == "--channels")
            channels = std::atoi(next().c_str());
        else if (a == "--band")
            band = std::atoi(next().c_str());
        else if (a == "--model")
            model = next();
        else if (a == "--version")
            version = next();
        else if (a == "--password")
            password = next();
        else if (a == "--image")
            image = next();
        else if (a == "--dump")
            dump = next();
        else if (a == "--link")
            link = next();
        else if (a == "--no-end-ack")
            endAck = false;
        else if (a == "--radios")
            radios = std::atoi(next().c_str());
        else if (a == "--corrupt-write")
            corruptWrite = std::strtol(next().c_str(), nullptr, 0);
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    PtyRadio radio(baud);
    radio.With([&](RadioModel& m) {
        if (!image.empty()) {
            std::ifstream in(image, std::ios::binary);
            in.read(reinterpret_cast<char*>(m.memory.data()), std::streamsize(m.memory.size()));
        }
        if (channels >= 0) m.SetChannelsPresent(channels);
        m.model = model;
        m.version = version;
        m.band = band;
        m.faults.ackEnd = endAck;
        if (corruptWrite >= 0) m.faults.corruptWrite[int(corruptWrite)] = 1;
        if (radios > 0) {
            zephil::test::FillDealerBlock(m.memory, 1);
            for (int n = 2; n <= radios; ++n) {
                m.nextRadios.push_back(m.memory);
                zephil::test::FillDealerBlock(m.nextRadios.back(), n);
            }
        }
        m.SetPassword(password);  // radio 1's
        return 0;
    });
    if (!radio.Start()) {
        std::perror("openpty");
        return 1;
    }
    if (!link.empty()) {
        ::unlink(link.c_str());
        if (::symlink(radio.SlavePath().c_str(), link.c_str()) != 0) std::perror("symlink");
    }
    std::printf("%s\n", radio.SlavePath().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    radio.Stop();
    if (!link.empty()) ::unlink(link.c_str());
    if (!dump.empty()) {
        radio.With([&](RadioModel& m) {
            std::ofstream out(dump, std::ios::binary);
            out.write(reinterpret_cast<const char*>(m.memory.data()), std::streamsize(m.memory.size()));
            return 0;
        });
    }
    return 0;
}
