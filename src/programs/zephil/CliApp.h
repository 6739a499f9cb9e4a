// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line tool zephil: the command table, the argument parser and
// the help made from each command's option table (the commands live in one
// file each, Cmd*.cpp). main() only builds the QCoreApplication and calls
// RunZephil; tests call it directly or run the program.
//
//   zephil ports
//   zephil read --port PORT --output FILE.dat [--image FILE.bin] [--password TEXT] [--force]
//   zephil write --port PORT (FILE.dat | --image FILE.bin --band N) [--verify] [--password TEXT]
//   zephil write --port PORT --port PORT ... FILE.dat [--dtmf-id-from N] [--5tone-id-from N] [--log FILE.csv]
//   zephil info --port PORT [--json]
//   zephil new [--band 0|1|2] --output FILE.dat [--force]
//   zephil show FILE.dat|FILE.bin [--band N] [--json]
//   zephil load FILE.json --output FILE.dat [--force]
//   zephil check FILE.dat [--band N]
//   zephil export-csv FILE.dat [--output FILE.csv] [--force]
//   zephil export-epm FILE.dat --output FILE.EPM [--groups LIST] [--force]
//   zephil export-pdf FILE.dat --output FILE.pdf [--lang en|zh] [--force]
//   zephil import-csv FILE.csv --into FILE.dat [--output OUT.dat] [--replace] [--force]
//   zephil nearby [--at PLACE] [--radius KM] [--limit N] [--band N] [--directory FILE]... [--all] [--csv]
//                 [--into FILE.dat [--output OUT.dat] [--from N] [--listen-only] [--no-scan]
//                 [--without-tone]]
//   zephil diff A B [--band N] [--all]
//   zephil diff FILE.dat --port PORT [--password TEXT]
//   zephil dealer read [--port PORT] [--json]
//   zephil dealer write [--port PORT] --set FIELD=VALUE ...
//   zephil dealer multi-write [--port PORT] --count N --set FIELD=VALUE ...
//   zephil practice-radio [--band N] [--memory FILE.img] [--password P] [--fault KIND]...
//   zephil doctor [--port PORT] [--report FILE]
//   zephil help [COMMAND]
#include <ostream>
#include <string>
#include <vector>

namespace zephil::cli {

inline constexpr const char* kVersion = "2.0.0";

// kExitPartlyWritten: a write (of data or of the dealer block) failed after the
// radio had taken part of it (1 means the radio was not changed).
enum ExitCode { kExitOk = 0, kExitRadio = 1, kExitUsage = 2, kExitFile = 3, kExitPartlyWritten = 4 };

struct CliContext {
    std::ostream& out;
    std::ostream& err;
    // Holds language/ (texts) and Init/ (templates).
    std::string appFolder;
    bool errIsTerminal = false;
    // A file for the hex trace of the radio commands when --trace is not given
    // (main() passes ZEPHIL_TRACE); empty: none.
    std::string tracePath;
    // Holds language/mysetup.ini (port numbers) and the dealer tool's
    // mysetup.ini; empty: appFolder.
    std::string settingsFolder{};
    // Standard output was closed when the program started (main() then holds
    // its number so that no other file takes it).
    bool outClosed = false;
    const std::string& SettingsFolder() const { return settingsFolder.empty() ? appFolder : settingsFolder; }
};

// args without the program name. The radio commands need a QCoreApplication.
int RunZephil(const std::vector<std::string>& args, CliContext& context);

}  // namespace zephil::cli
