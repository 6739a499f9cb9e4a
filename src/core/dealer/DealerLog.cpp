// SPDX-License-Identifier: GPL-3.0-or-later
#include "dealer/DealerLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace zephil {

namespace {

std::string Quoted(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Line(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + Quoted(cells[i]);
    return line + "\r\n";
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

std::string DealerRadioResultName(DealerRadioResult result) {
    switch (result) {
        case DealerRadioResult::Written:
            return "written";
        case DealerRadioResult::Failed:
            return "failed";
        case DealerRadioResult::PartlyWritten:
            return "partly written";
        case DealerRadioResult::WrongModel:
            return "wrong model";
        case DealerRadioResult::AlreadyWritten:
            return "written already";
        case DealerRadioResult::Stopped:
            return "stopped";
    }
    return {};
}

std::string DealerLogHeader() {
    std::vector<std::string> cells{"Time", "RadioNo", "SerialNumber", "Model"};
    for (const DealerField& f : DealerFields())
        if (f.written) cells.emplace_back(f.name);
    cells.insert(cells.end(), {"Result", "Message"});
    return Line(cells);
}

std::string DealerLogRow(const DealerRadioOutcome& outcome, const std::string& time) {
    std::vector<std::string> cells{time, std::to_string(outcome.radioNo), outcome.serialNumber,
                                   outcome.model};
    for (const DealerField& f : DealerFields()) {
        if (!f.written) continue;
        std::string value = outcome.fieldsSent ? DealerFieldText(outcome.written, f) : std::string();
        if (f.text == &DealerInfo::RadioPassword && !value.empty()) value = "set";
        cells.push_back(value);
    }
    cells.push_back(DealerRadioResultName(outcome.result));
    cells.push_back(outcome.message);
    return Line(cells);
}

std::string IsoLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string iso(text);
    // %z gives +0100; ISO 8601's extended form is +01:00.
    if (iso.size() >= 5) iso.insert(iso.size() - 2, ":");
    return iso;
}

std::string AppendDealerLog(const std::string& path, const std::string& row) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return path + ": " + std::strerror(errno);
    struct stat st {};
    std::string error;
    if (::fstat(fd, &st) != 0)
        error = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        error = "not a regular file";
    else if (!WriteAll(fd, st.st_size == 0 ? DealerLogHeader() + row : row) || ::fsync(fd) != 0)
        error = std::strerror(errno);
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    return error.empty() ? std::string() : path + ": " + error;
}

}  // namespace zephil
