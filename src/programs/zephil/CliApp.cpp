// SPDX-License-Identifier: GPL-3.0-or-later
#include "programs/zephil/CliApp.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "programs/zephil/Command.h"
#include "text/AppFolders.h"

namespace zephil::cli {

namespace {

const std::vector<const CommandDef*>& Commands() {
    // The list is built once, on the first call; its order sets the order of the main help and of
    // the search in FindCommand. A name of two words, such as a group followed by a subcommand, is
    // a subcommand.
    static const std::vector<const CommandDef*> commands = {
        &PortsCommand(),      &ReadCommand(),        &WriteCommand(),
        &InfoCommand(),       &NewCommand(),         &BandsCommand(),
        &ShowCommand(),       &LoadCommand(),        &CheckCommand(),
        &ExportCsvCommand(),  &ExportEpmCommand(),   &ExportPdfCommand(),
        &ImportCsvCommand(),  &NearbyCommand(),      &DiffCommand(),
        &DealerReadCommand(), &DealerWriteCommand(), &DealerMultiWriteCommand()};
    return commands;
}

const CommandDef* FindCommand(const std::string& name) {
    // Names are matched exactly, with case, and the first match wins.
    for (const CommandDef* c : Commands())
        if (name == c->name) return c;
    return nullptr;
}

// The subcommands of a group ("dealer"): their names after the group's.
std::vector<std::string> Subcommands(const std::string& group) {
    std::vector<std::string> subs;
    for (const CommandDef* c : Commands()) {
        const std::string_view name = c->name;
        // The name must have a space right after the group and at least one character after that
        // space: for group "dealer", "dealer read" gives "read", but "dealer" and "dealerx" give
        // nothing.
        if (name.size() > group.size() + 1 && name.starts_with(group) && name[group.size()] == ' ')
            subs.emplace_back(name.substr(group.size() + 1));
    }
    return subs;
}

// The command the words start with, a subcommand taking two of them; used
// tells how many. nullptr when none matches.
const CommandDef* FindCommand(const std::vector<std::string>& words, std::size_t& used) {
    // words must not be empty. The two-word name is tried first, so "dealer read" finds the
    // subcommand rather than stopping at a one-word match on "dealer".
    used = 1;
    if (words.size() > 1)
        if (const CommandDef* c = FindCommand(words[0] + " " + words[1])) {
            used = 2;
            return c;
        }
    return FindCommand(words[0]);
}

std::string GroupHelp(const std::string& group) {
    std::string s = "Usage: zephil " + group + " SUBCOMMAND [OPTIONS]\n\nSubcommands:\n";
    for (const std::string& sub : Subcommands(group)) {
        std::string name = sub;
        // Padding to 14 columns makes the summaries line up.
        name.resize(14, ' ');
        // The lookup cannot fail here, because each sub came from the same command list.
        s += "  " + name + FindCommand(group + " " + sub)->summary + "\n";
    }
    return s + "\n'zephil " + group + " SUBCOMMAND --help' describes a subcommand.\n";
}

std::string GroupNeeds(const std::string& group) {
    std::string list;
    const std::vector<std::string> subs = Subcommands(group);
    for (std::size_t i = 0; i < subs.size(); ++i)
        list += (i == 0 ? "" : i + 1 == subs.size() ? " or " : ", ") + subs[i];
    return "'" + group + "' needs " + list;
}

// ---- help, made from the option table ------------------------------------------

std::string OptionUsage(const OptionDef& o) {
    return std::string(o.name) + (o.valueName ? std::string(" ") + o.valueName : std::string());
}

bool Required(const CommandDef& c, const OptionDef& o) {
    // Options are compared by name, not by address.
    for (const OptionDef* r : c.required)
        if (std::string_view(r->name) == o.name) return true;
    return false;
}

std::string CommandHelp(const CommandDef& c) {
    std::string usage = std::string("Usage: zephil ") + c.name;
    for (const OptionDef& o : c.options)
        if (Required(c, o)) usage += " " + OptionUsage(o);
    // An empty files text adds no file placeholder.
    if (*c.files) usage += std::string(" ") + c.files;
    // "[OPTIONS]" appears only when there are more options than required ones.
    if (c.options.size() > c.required.size()) usage += " [OPTIONS]";

    std::vector<std::pair<std::string, std::string>> rows;
    for (const OptionDef& o : c.options)
        rows.emplace_back(
            (o.shortName ? std::string("-") + o.shortName + ", " : std::string("    ")) + OptionUsage(o),
            o.help);
    rows.emplace_back("-h, --help", "show this help");
    std::size_t width = 0;
    for (const auto& [left, right] : rows) width = std::max(width, left.size());
    std::string s = usage + "\n" + c.description + "\nOptions:\n";
    // Each row is copied, so padding it does not change rows.
    for (auto [left, right] : rows) {
        // Every left column is padded to the longest one plus two: with "-p, --port N" (12
        // characters) as the longest, all become 14 wide.
        left.resize(width + 2, ' ');
        s += "  " + left + right + "\n";
    }
    return s + "\nExample:\n  " + c.example + "\n";
}

std::string MainHelp() {
    std::string s =
        "Usage: zephil COMMAND [OPTIONS]\n"
        "Programs radios of the ZEPHIL family and converts their data files.\n\nCommands:\n";
    std::size_t width = 0;
    // The width counts two-word names in full.
    for (const CommandDef* c : Commands()) width = std::max(width, std::string_view(c->name).size());
    for (const CommandDef* c : Commands()) {
        std::string name = c->name;
        name.resize(width + 2, ' ');
        s += "  " + name + c->summary + "\n";
    }
    s += "\n'zephil help COMMAND' or 'zephil COMMAND --help' describes a command.\n"
         "'zephil --version' prints the version.\n"
         "Exit codes: 0 success, 1 radio or port failure (diff: the files differ; check: a write\n"
         "would refuse a value; write --verify: the radio holds other data than was written),\n"
         "2 usage error, 3 file error, 4 a radio was left partly written (write it again).\n";
    return s;
}

// ---- arguments -----------------------------------------------------------------

struct Parsed {
    Args args;
    bool help = false;
    std::string error;
};

const OptionDef* FindOption(const CommandDef& c, const std::string& name) {
    for (const OptionDef& o : c.options)
        if (name == o.name || (o.shortName && name == std::string("-") + o.shortName)) return &o;
    return nullptr;
}

// Long options as "--name value" or "--name=value", short ones as "-o value"
// or "-ovalue"; "--" ends the options. A file may be "-" (standard input).
Parsed Parse(const std::vector<std::string>& words, const CommandDef& c) {
    Parsed p;
    p.args.table = &c.options;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // A word is a file after "--", when it is shorter than 2 characters (so "-" means standard
        // input), or when it does not start with "-".
        if (onlyFiles || w.size() < 2 || w[0] != '-') {
            p.args.files.push_back(w);
            continue;
        }
        if (w == "--") {
            onlyFiles = true;
            continue;
        }
        if (w == "--help" || w == "-h") {
            p.help = true;
            continue;
        }
        std::string name = w;
        std::optional<std::string> value;
        // A long option splits at its first "=": "--port=3" gives "--port" and "3". A short option
        // longer than two characters splits after two: "-p3" gives "-p" and "3".
        if (w.rfind("--", 0) == 0) {
            if (const auto eq = w.find('='); eq != std::string::npos) {
                name = w.substr(0, eq);
                value = w.substr(eq + 1);
            }
        } else if (w.size() > 2) {
            name = w.substr(0, 2);
            value = w.substr(2);
        }
        const OptionDef* o = FindOption(c, name);
        if (!o) {
            p.error = "unknown option " + name + " for '" + c.name + "'";
            return p;
        }
        // A value that is not attached is the next word, even when that word starts with "-".
        if (o->valueName && !value) {
            if (i + 1 >= words.size()) {
                p.error = name + " needs a value";
                return p;
            }
            value = words[++i];
        }
        // A flag given a value is refused, for example "-vx" or "--verbose=1".
        if (!o->valueName && value) {
            p.error = name + " takes no value";
            return p;
        }
        // The key is the long name, so "-p" and "--port" count as the same option. A repeatable
        // option keeps its last value in options and every value in repeated.
        if (p.args.options.contains(o->name) && !o->repeatable) {
            p.error = std::string(o->name) + " given twice";
            return p;
        }
        p.args.options[o->name] = value.value_or("");
        if (o->repeatable) p.args.repeated[o->name].push_back(value.value_or(""));
    }
    // With help asked for, the checks for required options and file counts are skipped, so
    // "--help" works even when the other arguments are incomplete.
    if (p.help) return p;
    for (const OptionDef* r : c.required)
        if (!p.args.Has(*r)) {
            p.error = std::string("'") + c.name + "' needs " + r->name;
            return p;
        }
    if (p.args.files.size() < c.minFiles) {
        p.error = std::string("'") + c.name + "' needs " +
                  (c.minFiles == 1 ? std::string("a file") : std::to_string(c.minFiles) + " files");
        return p;
    }
    if (p.args.files.size() > c.maxFiles) {
        // The first surplus file is named: with maxFiles 1 and files "a" and "b", the error quotes
        // "b".
        p.error = "unexpected argument \"" + p.args.files[c.maxFiles] + "\"";
        return p;
    }
    // Standard input can be read once only.
    if (std::count(p.args.files.begin(), p.args.files.end(), "-") > 1) p.error = "standard input given twice";
    return p;
}

}  // namespace

int RunZephil(const std::vector<std::string>& args, CliContext& ctx) {
    // With no arguments, the main help goes to the error stream and the exit code is a usage
    // error.
    if (args.empty()) {
        ctx.err << MainHelp();
        return kExitUsage;
    }
    const std::string& first = args[0];
    // When the help text cannot be printed, the exit code is the file error.
    if (first == "--help" || first == "-h" || (first == "help" && args.size() == 1))
        return Print(ctx, MainHelp()) ? kExitOk : kExitFile;
    if (first == "help") {
        const std::vector<std::string> words(args.begin() + 1, args.end());
        std::size_t used = 0;
        const CommandDef* c = FindCommand(words, used);
        // "help dealer" shows the subcommands of the group when no command of that name exists.
        if (!c && words.size() == 1 && !Subcommands(words[0]).empty())
            return Print(ctx, GroupHelp(words[0])) ? kExitOk : kExitFile;
        // Extra words are refused: "help read x" has three words, but only one is used.
        if (!c || words.size() > used) return Usage(ctx, "'help' takes the name of one command", nullptr);
        return Print(ctx, CommandHelp(*c)) ? kExitOk : kExitFile;
    }
    if (first == "--version")
        return Print(ctx, std::string("zephil ") + kVersion + "\n") ? kExitOk : kExitFile;
    std::size_t used = 0;
    const CommandDef* c = FindCommand(args, used);
    // The first word names a group, but no full command matched.
    if (!c && !Subcommands(first).empty()) {
        if (args.size() > 1 && (args[1] == "--help" || args[1] == "-h"))
            return Print(ctx, GroupHelp(first)) ? kExitOk : kExitFile;
        if (args.size() > 1 && args[1].starts_with("-")) return Usage(ctx, GroupNeeds(first), first.c_str());
        return Usage(ctx,
                     args.size() > 1 ? "unknown subcommand '" + args[1] + "'; " + GroupNeeds(first)
                                     : GroupNeeds(first),
                     first.c_str());
    }
    if (!c) return Usage(ctx, "unknown command '" + first + "'", nullptr);
    const Parsed p =
        Parse(std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(used), args.end()), *c);
    if (p.help) return Print(ctx, CommandHelp(*c)) ? kExitOk : kExitFile;
    if (!p.error.empty()) return Usage(ctx, p.error, c->name);
    // The port numbers are settings: only a command that may number a port
    // makes the settings folder.
    const bool usesPorts =
        c == &PortsCommand() || std::any_of(c->options.begin(), c->options.end(), [](const OptionDef& o) {
            return std::string_view(o.name) == kPortOption.name;
        });
    // The settings folder is prepared before the command runs, and only for these commands.
    if (usesPorts) PrepareSettingsFolder({ctx.appFolder, ctx.SettingsFolder()});
    return c->run(p.args, ctx);
}

}  // namespace zephil::cli
