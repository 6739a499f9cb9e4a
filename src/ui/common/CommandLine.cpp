// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/CommandLine.h"

#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/ProgramName.h"
#include "text/Startup.h"

namespace zephil {

// Drops the window system's own options from argv, gives the rest to ParseStartupOptions and
// answers from its result: 0 after printing the usage or the version, 2 after an error message,
// nothing when the program is to start. Help is tested before version and both before the error,
// so a command line that sets help prints only the usage and ends with 0.
std::optional<int> AnswerWithoutDisplay(int argc, char** argv, const char* version, bool withFile) {
    // The window system's own options, as it reads them (one dash or two).
    static const std::set<std::string_view> kWithValue{"platform",
                                                       "platformpluginpath",
                                                       "platformtheme",
                                                       "plugin",
                                                       "qwindowgeometry",
                                                       "qwindowicon",
                                                       "qwindowtitle",
                                                       "display",
                                                       "geometry",
                                                       "style",
                                                       "stylesheet",
                                                       "session",
                                                       "name",
                                                       "title"};
    // A switch takes no value and matches only the whole bare name, so "-reverse=x" is not one and
    // stays in args.
    static const std::set<std::string_view> kSwitch{"reverse", "widgetcount", "nograb",
                                                    "dograb",  "sync",        "quit-after-show"};
    // The program's name without its directory, e.g. "/usr/bin/prog" gives "prog"; the fixed name
    // when argv is empty.
    const std::string program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString()
                                         : std::string(kProgramName);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // From "--" on, "--" itself included, every argument goes to the parser unfiltered.
        if (a == "--") {
            for (; i < argc; ++i) args.emplace_back(argv[i]);
            break;
        }
        // The name without one or two leading dashes; an argument without a dash, or "-" alone,
        // leaves it empty and is always kept.
        std::string_view bare = a;
        if (bare.starts_with("--"))
            bare.remove_prefix(2);
        else if (bare.starts_with("-"))
            bare.remove_prefix(1);
        else
            bare = {};
        // The part before '=': "--style=fusion" is dropped whole, while "-style fusion" has no '='
        // and ++i skips "fusion" as well. A value missing at the end moves i past argc and ends
        // the loop.
        const std::string_view key = bare.substr(0, bare.find('='));
        if (!bare.empty() && kWithValue.contains(key)) {
            if (bare.find('=') == std::string_view::npos) ++i;
            continue;
        }
        if (!bare.empty() && kSwitch.contains(bare)) continue;
        args.emplace_back(a);
    }
    const StartupOptions options = ParseStartupOptions(args);
    const std::string usage = StartupUsage(program, withFile);
    if (options.help) {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s\n", program.c_str(), version);
        return 0;
    }
    std::string error = options.error;
    // A file argument to a program that takes none is an error.
    if (error.empty() && !withFile && !options.file.empty())
        error = "unexpected argument \"" + options.file + "\"";
    if (!error.empty()) {
        // Only the usage's first line follows the message; without a newline find gives npos, npos
        // + 1 is 0 and no usage is printed.
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(),
                     usage.substr(0, usage.find('\n') + 1).c_str());
        return 2;
    }
    return std::nullopt;
}

}  // namespace zephil
