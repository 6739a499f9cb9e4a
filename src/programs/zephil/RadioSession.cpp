// SPDX-License-Identifier: GPL-3.0-or-later
#include "programs/zephil/RadioSession.h"

#include "text/Startup.h"

namespace zephil::cli {

// Members are built in their declaration order, and later ones take earlier ones (host_ takes ws_
// and io_; driver_ takes image_, io_, progress_, password_ and host_), so the header's member
// order must keep these ahead of their users.
RadioSession::RadioSession(CliContext& ctx, const Args& args, std::string dataName)
    : err_(ctx.err, ctx.errIsTerminal),
      texts_(ctx.appFolder),
      prompter_(err_, args.Has(kQuietOption)),
      io_{prompter_, texts_},
      progress_(err_, args.Has(kQuietOption)),
      password_(err_, args.Offers(kPasswordOption) && args.Has(kPasswordOption)),
      ws_(ctx.appFolder),
      host_(ws_, io_, err_, std::move(dataName)),
      driver_(image_, io_, progress_, password_, host_) {
    // Only a command that offers the password option sets the exchange's program password.
    if (args.Offers(kPasswordOption)) driver_.Exchange().ProgramPassword = args.Get(kPasswordOption);
}

bool RadioSession::Prepare(CliContext& ctx, const Args& args, int& code) {
    const PortChoice port =
        ResolvePort(args.Get(kPortOption), QString::fromStdString(ctx.SettingsFolder() + kMySetupFile));
    // A non-empty error stops before any device is set.
    if (!port.error.empty()) {
        err_.Line(port.error);
        code = kExitRadio;
        return false;
    }
    driver_.SetDevice(port.devicePath, port.comNumber);
    // diff reads the radio too, but has no --trace of its own.
    const bool traceGiven = args.Offers(kTraceOption) && args.Has(kTraceOption);
    // The command's own --trace, when it offers one and it is given, wins over the context's path;
    // an empty path opens no trace.
    const std::string trace = traceGiven ? args.Get(kTraceOption) : ctx.tracePath;
    if (!trace.empty() && !driver_.OpenTrace(trace)) {
        err_.Line("cannot write the trace file " + Escaped(trace));
        code = kExitFile;
        return false;
    }
    return true;
}

}  // namespace zephil::cli
