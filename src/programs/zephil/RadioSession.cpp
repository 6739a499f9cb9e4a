#include "programs/zephil/RadioSession.h"

#include "text/Startup.h"

namespace zephil::cli {

RadioSession::RadioSession(CliContext& ctx, const Args& args, std::string dataName)
    : err_(ctx.err, ctx.errIsTerminal),
      texts_(ctx.appFolder),
      prompter_(err_, args.Has("--quiet")),
      io_{prompter_, texts_},
      progress_(err_, args.Has("--quiet")),
      password_(err_, args.Has("--password")),
      ws_(ctx.appFolder),
      host_(ws_, image_, io_, err_, std::move(dataName)),
      driver_(image_, io_, progress_, password_, host_) {
    driver_.Exchange().ProgramPassword = args.Get("--password");
}

RadioSession::~RadioSession() {
    driver_.Exchange().SetTrace(nullptr);
}

bool RadioSession::Prepare(CliContext& ctx, const Args& args, int& code) {
    const PortChoice port =
        ResolvePort(args.Get("--port"), QString::fromStdString(ctx.appFolder + kMySetupFile));
    if (!port.error.empty()) {
        err_.Line(port.error);
        code = kExitRadio;
        return false;
    }
    driver_.SetDevice(port.devicePath, port.comNumber);
    if (args.Has("--trace")) {
        trace_ = std::make_unique<LinkTraceFile>(args.Get("--trace"));
        if (!trace_->IsOpen()) {
            err_.Line("cannot write the trace file " + args.Get("--trace"));
            code = kExitFile;
            return false;
        }
        driver_.Exchange().SetTrace(trace_.get());
    }
    return true;
}

}  // namespace zephil::cli
