// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkTraceFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zephil {

namespace {

std::string Now() {
    using namespace std::chrono;
    // Milliseconds come from the same now as the seconds, as its epoch count mod 1000, so the two
    // always match; the text has the form YYYY-MM-DD hh:mm:ss.mmm in local time.
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

}  // namespace

std::string TraceLine(const std::string& timestamp, LinkState state, const std::string& what,
                      const std::string& detail) {
    // An empty detail adds no trailing space, so a frame traced with no bytes gives a line ending
    // in "TX" or "RX".
    std::string line = timestamp + " " + LinkStateName(state) + " " + what;
    if (!detail.empty()) line += " " + detail;
    return line;
}

// Opened for appending in binary mode, so traces of several runs gather in one file and newlines
// are written as they are.
LinkTraceFile::LinkTraceFile(const std::string& path) : out_(path, std::ios::app | std::ios::binary) {}

void LinkTraceFile::Sent(const Bytes& frame, LinkState state) {
    Write(state, "TX", HexText(frame));
}

void LinkTraceFile::Received(const Bytes& chunk, LinkState state) {
    Write(state, "RX", HexText(chunk));
}

void LinkTraceFile::Note(const std::string& text, LinkState state) {
    Write(state, "--", text);
}

void LinkTraceFile::Write(LinkState state, const std::string& what, const std::string& detail) {
    // A file that failed to open turns every trace call into nothing; each line is flushed at
    // once, so the trace is complete up to the last event even if the program stops abruptly.
    if (!out_.is_open()) return;
    out_ << TraceLine(Now(), state, what, detail) << '\n';
    out_.flush();
}

std::unique_ptr<LinkTraceFile> OpenTraceFile(const std::string& path) {
    auto trace = std::make_unique<LinkTraceFile>(path);
    // A file that cannot be opened yields no object, so a caller never keeps a trace that writes
    // nothing.
    if (!trace->IsOpen()) return nullptr;
    return trace;
}

}  // namespace zephil
