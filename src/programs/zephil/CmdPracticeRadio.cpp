// SPDX-License-Identifier: GPL-3.0-or-later
// zephil practice-radio: a radio of the family on a pseudo-terminal, to try
// reading and writing without one. Its memory lives in the user's data folder
// (or the file given) and is kept after every conversation that changed it.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "practice/PracticeRadio.h"
#include "programs/zephil/Command.h"
#include "qt/PtyRadio.h"
#include "text/AppFolders.h"

namespace zephil::cli {

namespace {

using practice::PracticeFault;
using practice::PtyRadio;
using practice::RadioModel;

// Without --memory the memory file is the one PracticeMemoryFile names inside UserDataFolder();
// either way it is loaded at start and saved back whenever a conversation has stored blocks.
const OptionDef kMemoryOption{"--memory", 0, "FILE.img",
                              "the radio's memory, kept between runs (default: the user's data folder)"};
// Run refuses a value longer than 4 characters before any file is touched; an empty value is
// handed to SetPassword as it is.
const OptionDef kRadioPasswordOption{"--password", 0, "TEXT", "the radio asks for this programming password"};
// Repeatable, so Run reads every value with args.All; each must be a name PracticeFaultOf knows,
// and all are applied in the order given.
const OptionDef kFaultOption{"--fault", 0, "KIND", "a fault to show, see above (may be given more than once)",
                             true};

// Set from the signal handler and polled by the keep loop in Run, hence volatile sig_atomic_t, the
// one type a handler may write.
volatile sig_atomic_t g_stop = 0;
extern "C" void StopPractice(int) {
    g_stop = 1;
}

// SIGINT, SIGTERM and SIGHUP end the radio; the old handlers come back after.
class StopSignals {
public:
    // Installed for the whole life of the object; Run creates it just before the radio starts, so
    // a signal during the session only raises g_stop instead of killing the process before the
    // memory is saved.
    StopSignals() {
        struct sigaction action {};
        action.sa_handler = StopPractice;
        sigemptyset(&action.sa_mask);
        // Cleared before the handlers go in, so a flag left from an earlier run cannot end this
        // one at once.
        g_stop = 0;
        // old_[i] receives the handler kSignals[i] had, in the same order the destructor restores
        // them.
        for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &old_[i]);
    }
    ~StopSignals() {
        // Puts each earlier handler back, so a signal after Run returns behaves as it did before
        // the command.
        for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &old_[i], nullptr);
    }
    // Copying is forbidden because every copy's destructor would restore the saved handlers again.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> old_{};
};

// Validates every option, loads or creates the memory and saves it once, starts the radio, then
// polls every 100 ms until a stop signal, saving after each finished conversation that stored
// blocks and once more at the end.
int Run(const Args& args, CliContext& ctx) {
    int code = kExitOk;
    const std::optional<int> band = BandOf(args, ctx, "practice-radio", code);
    if (code != kExitOk) return code;
    std::vector<PracticeFault> faults;
    // The first unknown fault name ends the command with a usage error; no radio is started.
    for (const std::string& kind : args.All(kFaultOption)) {
        const std::optional<PracticeFault> f = practice::PracticeFaultOf(kind);
        if (!f)
            return Usage(ctx,
                         "unknown fault \"" + Escaped(kind) + "\"; one of " + practice::PracticeFaultList(),
                         "practice-radio");
        faults.push_back(*f);
    }
    const std::string password = args.Get(kRadioPasswordOption);
    if (password.size() > 4) return Usage(ctx, "--password: at most 4 characters", "practice-radio");

    const std::string file =
        args.Has(kMemoryOption) ? args.Get(kMemoryOption) : practice::PracticeMemoryFile(UserDataFolder());
    practice::RadioMemory memory{};
    std::error_code ec;
    // A failed existence check (ec set) counts as no file, so fresh memory is made and the save
    // below reports any real problem with the path.
    if (std::filesystem::exists(file, ec)) {
        std::string error;
        const std::optional<practice::RadioMemory> loaded =
            practice::LoadPracticeMemory(file, band.value_or(0), error);
        // A file that is no radio's memory is left as it is.
        if (!loaded) return Fail(ctx, kExitFile, error);
        memory = *loaded;
        // With --band the given value replaces the byte at this address of the loaded memory;
        // without it the file's byte stays as it was.
        if (band) memory[0x3B0F] = practice::RByte(*band);
    } else {
        // A new memory takes band 0 when --band is absent.
        memory = practice::FreshPracticeMemory(band.value_or(0));
    }
    // The memory must be keepable before the radio is offered.
    if (const std::string error = practice::SavePracticeMemory(file, memory); !error.empty())
        return Fail(ctx, kExitFile, error);

    // The model is filled before Start, so the first conversation already sees the memory, band,
    // password and every fault.
    PtyRadio radio;
    radio.With([&](RadioModel& m) {
        m.memory = memory;
        // The band is read back from the memory rather than taken from --band, so a loaded file
        // without --band keeps its own band.
        m.band = practice::BandOfMemory(memory);
        m.SetPassword(password);
        for (PracticeFault f : faults) practice::ApplyPracticeFault(m, f);
        return 0;
    });
    const StopSignals signals;
    if (!radio.Start()) return Fail(ctx, kExitRadio, "no pseudo-terminal for the practice radio");
    // Standard output carries only the device path; the hints below go to standard error. If the
    // path cannot be printed the command ends with kExitFile.
    if (!Print(ctx, radio.SlavePath() + "\n")) return kExitFile;
    ctx.err << "zephil: practice radio on " << radio.SlavePath() << " (memory " << Shown(file)
            << "); try: zephil read --port " << radio.SlavePath() << " --output radio.dat; Ctrl-C ends it\n";
    ctx.err.flush();

    // Kept when a conversation that stored blocks has ended, and at the end.
    int kept = 0;
    const auto keep = [&](bool atEnd) -> bool {
        practice::RadioMemory now{};
        const bool changed = radio.With([&](RadioModel& m) {
            // No save when nothing new was stored, or, in the loop, while a conversation is still
            // going on. Example: kept is 0 and three blocks are stored during a write; nothing is
            // saved until the radio is idle, then the memory is saved and kept becomes 3.
            if (m.StoredWrites() == kept || (!atEnd && !m.Idle())) return false;
            kept = m.StoredWrites();
            // The programming password is the command's, not the memory's.
            now = m.memory;
            return true;
        });
        // Nothing to save counts as success.
        if (!changed) return true;
        const std::string error = practice::SavePracticeMemory(file, now);
        if (!error.empty()) ctx.err << "zephil: " << error << "\n";
        return error.empty();
    };
    // The result of keep is ignored here; a failed save is reported and retried on the next tick
    // only if more blocks are stored.
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        keep(false);
    }
    // The radio is stopped before the last save, so no conversation can change the memory after it
    // is copied.
    radio.Stop();
    // The exit code depends only on the final save.
    return keep(true) ? kExitOk : kExitFile;
}

}  // namespace

const CommandDef& PracticeRadioCommand() {
    static const CommandDef command{
        "practice-radio",
        "a practice radio on a pseudo-terminal, to try reading and writing",
        "",
        "Opens a radio of the family on a pseudo-terminal and prints its device on standard output;\n"
        "read, write, compare and check it as any radio (--port DEVICE). Its memory is kept between\n"
        "runs in the user's data folder ($XDG_DATA_HOME/ANV_ZEPHIL/practice-radio.img) or in the file\n"
        "of --memory, after every write and when it ends (Ctrl-C). Faults, for the messages a real\n"
        "radio can give: " +
            practice::PracticeFaultList() + ".\n",
        {kBandOption, kMemoryOption, kRadioPasswordOption, kFaultOption},
        {},
        0,
        0,
        "zephil practice-radio --fault switched-off",
        Run};
    // Built once, on the first call, and returned by reference after that.
    return command;
}

}  // namespace zephil::cli
