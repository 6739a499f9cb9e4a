// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial trace appended to a file: one line per frame sent, chunk received
// or event, with a timestamp, the link state and the bytes in hex. Switched on
// by the program when the environment variable ZEPHIL_TRACE names a file.
#include <fstream>
#include <memory>
#include <string>

#include "link/LinkIo.h"

namespace zephil {

// "2024-05-01 14:03:07.123 Transfer TX 52 00 10 10"
std::string TraceLine(const std::string& timestamp, LinkState state, const std::string& what,
                      const std::string& detail);

class LinkTraceFile : public LinkTrace {
public:
    explicit LinkTraceFile(const std::string& path);
    bool IsOpen() const { return out_.is_open(); }

    void Sent(const Bytes& frame, LinkState state) override;
    void Received(const Bytes& chunk, LinkState state) override;
    void Note(const std::string& text, LinkState state) override;

private:
    void Write(LinkState state, const std::string& what, const std::string& detail);
    std::ofstream out_;
};

// The trace file at path, opened for appending; nullptr when it cannot be
// opened.
std::unique_ptr<LinkTraceFile> OpenTraceFile(const std::string& path);

}  // namespace zephil
