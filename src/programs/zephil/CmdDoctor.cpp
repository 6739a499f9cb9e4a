// SPDX-License-Identifier: GPL-3.0-or-later
// zephil doctor: why the radio does not answer, and the fix.
#include "doctor/ConnectionCheck.h"
#include "link/ComPorts.h"
#include "programs/zephil/Command.h"
#include "programs/zephil/ConsoleLink.h"
#include "qt/ConnectionProbe.h"
#include "text/Startup.h"

namespace zephil::cli {

namespace {

const OptionDef kCheckPortOption{"--port", 'p', "PORT",
                                 "the port to check (COM3, 3 or a device path); default: every serial port"};
const OptionDef kReportOption{"--report", 0, "FILE", "also write a report to attach to a question"};

// Run resolves the port, checks the report path, runs the connection check, prints one block per
// diagnosis, then writes the report. The exit code depends only on whether a radio answered.
int Run(const Args& args, CliContext& ctx) {
    const QString settingsFile = QString::fromStdString(ctx.SettingsFolder() + kMySetupFile);
    std::string port;
    if (args.Has(kCheckPortOption)) {
        const PortChoice choice = ResolvePort(args.Get(kCheckPortOption), settingsFile);
        // Only an error with no COM number is a usage error; an error that still carries a number
        // goes on to the check.
        if (!choice.error.empty() && choice.comNumber == 0) return Usage(ctx, choice.error, "doctor");
        // A COM number the machine lacks is cause 1, not a usage error.
        port = choice.devicePath.isEmpty() ? ComKeyOf(choice.comNumber) : choice.devicePath.toStdString();
    }
    const std::string report = args.Get(kReportOption);
    // The report path is checked before any port is probed, so a bad output stops the command
    // before the check runs.
    if (args.Has(kReportOption))
        if (const int code = CheckOutputs(ctx, {{kReportOption.name, report}}, {}, true); code != kExitOk)
            return code;

    const CliTexts texts(ctx.appFolder);
    const doctor::SystemView sys = ConnectionCheckSystem();
    const ConnectionCheckResult result = CheckConnection(sys, port, settingsFile);
    std::string out;
    // Each diagnosis prints an optional port prefix and the cause number. The fix follows indented
    // only when there is one, and the line of what was tried always does.
    for (const doctor::Diagnosis& d : result.diagnoses) {
        const doctor::DiagnosisText t = doctor::TextOf(d, texts);
        if (!d.port.empty()) out += Escaped(d.port) + ": ";
        // The cause is printed as its numeric enum value.
        out += "cause " + std::to_string(static_cast<int>(d.cause)) + ": " + t.what + "\n";
        if (!t.fix.empty()) out += "  " + t.fix + "\n";
        out += "  " + t.tried + "\n";
    }
    // The summary appears only when several ports were checked. answeredAt is an index into
    // diagnoses, negative when none answered; for example, three diagnoses with answeredAt 1 name
    // the port of the second.
    if (result.diagnoses.size() > 1)
        out +=
            result.answeredAt >= 0
                ? "A radio answered on " + Escaped(result.diagnoses[std::size_t(result.answeredAt)].port) +
                      ".\n"
                : "No radio answered on any of the " + std::to_string(result.diagnoses.size()) + " ports.\n";
    if (!Print(ctx, out)) return kExitFile;
    // The report is written only after the printout succeeds, so a print failure leaves no report.
    if (args.Has(kReportOption)) {
        const std::string text =
            doctor::ReportOf(sys, SystemName(), kVersion, result.diagnoses, result.records, texts);
        if (!WriteOutputs(ctx, {{report, text}})) return kExitFile;
    }
    // Exit 0 only when some radio answered; diagnoses alone do not change it.
    return result.answeredAt >= 0 ? kExitOk : kExitRadio;
}

}  // namespace

const CommandDef& DoctorCommand() {
    static const CommandDef command{
        "doctor",
        "check the connection to the radio and say why it does not answer",
        "",
        "Checks the port, or every serial port, without writing anything to the radio: the device, the\n"
        "permission to open it, other programs holding it, the adapter's chip and driver, then the\n"
        "radio's answer to the handshake, its identification and its password. Names one of nine\n"
        "causes with the fix, and one line of what was tried. Exit code 0 when a radio answered.\n",
        {kCheckPortOption, kReportOption},
        {},
        0,
        0,
        "zephil doctor --port /dev/ttyUSB0 --report report.txt",
        Run};
    return command;
}

}  // namespace zephil::cli
