// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection check: why a radio does not answer on a port, told in words
// a user can act on, with the step that fixes it. It looks at the system (the
// device, who may open it, who holds it, the adapter's chip and driver) and
// then talks to the port without writing anything to the radio: the
// handshake, the identification, the password block and the serial number
// block are asked for, and END ends the conversation.
#include <optional>
#include <string>
#include <vector>

#include "base/Bytes.h"
#include "base/Texts.h"
#include "doctor/SystemView.h"

namespace zephil::doctor {

// The nine causes; RadioAnswered when nothing is wrong.
enum class Cause {
    RadioAnswered = 0,
    NoDevice = 1,
    NoPermission = 2,
    PortHeld = 3,
    Adapter = 4,
    NothingBack = 5,
    EchoOnly = 6,
    NoValidAnswer = 7,
    OtherModel = 8,
    Password = 9,
};

// One frame of the conversation and what came back for it.
struct ProbeStep {
    Bytes sent;
    Bytes received;
};

// What a conversation with the port gave.
struct ProbeRecord {
    std::string openError;  // "" when the port opened
    int openErrno = 0;
    std::vector<ProbeStep> steps;
    int elapsedMs = 0;
};

// The next frame to send, how many bytes end its wait and its longest wait.
struct ProbeRequest {
    Bytes frame;
    std::size_t enough = 0;
    int timeoutMs = 0;
    // Ends its wait early: the handshake's answer stands among the bytes.
    bool handshake = false;
};
// The plan: up to three handshakes; after an answer the identification, the
// password block and the serial number block, then END. Nothing when done.
std::optional<ProbeRequest> NextProbeRequest(const ProbeRecord& record);

struct Diagnosis {
    Cause cause = Cause::NoDevice;
    std::string port;
    // What the radio said, when it said it.
    std::string model, version, serial;
    int band = -1;
    Adapter adapter;
    std::vector<Holder> holders;
    Permission permission;
    std::string user;
    std::vector<Adapter> unbound;
    std::string tried;  // one line of what was tried
    int elapsedMs = 0;
};

// Before the port is opened: a cause the system already shows (no device,
// no permission, held by another process, an adapter its driver refused).
std::optional<Diagnosis> DiagnoseSystem(const SystemView& sys, const std::string& port);
// When no port is given and the system has no serial device.
Diagnosis DiagnoseNoPort(const SystemView& sys);
// After the conversation.
Diagnosis DiagnoseProbe(const SystemView& sys, const std::string& port, const ProbeRecord& record);

// The message of a diagnosis: what is wrong, the fix, the line of what was
// tried and its time; by the language's texts.
struct DiagnosisText {
    std::string what;
    std::string fix;
    std::string tried;
};
DiagnosisText TextOf(const Diagnosis& d, const Texts& texts);

// The report a user attaches to a question: the system, the user's groups,
// the serial devices with their USB ids and drivers, who holds each, the
// program's version, the diagnoses and the last bytes sent and received.
std::string ReportOf(const SystemView& sys, const std::string& systemName, const std::string& version,
                     const std::vector<Diagnosis>& diagnoses, const std::vector<ProbeRecord>& records,
                     const Texts& texts);

}  // namespace zephil::doctor
