// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the manual page of zephil from its own help, so the two cannot drift:
// make_manpage ZEPHIL OUTPUT runs the given zephil for its general help and the
// help of every command it lists, and turns the texts into roff. Run by the
// build.
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Wraps the text in single quotes for the shell that popen runs, closing the quote around each
// embedded quote: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The standard output of the command; false when it cannot run or fails.
bool Run(const std::string& command, std::string& output) {
    // popen runs the command through the shell, which is why the program path was quoted.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[4096];
    // Reads until end of file, so the whole output is collected even if it is longer than one
    // buffer.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    // Success requires a normal exit with status 0; a command killed by a signal, or one that
    // exits non-zero, counts as failure.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Splits on newlines only; a final newline adds no empty line, and any carriage return stays
    // part of its line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Trim(const std::string& s) {
    // Trims spaces only, not tabs; a line made only of spaces becomes empty.
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Text as roff reads it literally: backslashes and minus signs escaped, and
// no line taken for a request.
std::string Escape(const std::string& s) {
    // A leading "\&" is a zero-width character, so a line that begins with a dot or a quote is
    // printed as text instead of being read as a request.
    std::string out = !s.empty() && (s[0] == '.' || s[0] == '\'') ? "\\&" : "";
    for (char c : s) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

std::string Bold(const std::string& s) {
    return "\\fB" + Escape(s) + "\\fR";
}

bool IsHeading(const std::string& line) {
    // Accepts one capitalised word ending in a colon, such as "Options:"; "Exit codes:" fails
    // because the space is not lowercase, and a lone ":" is too short.
    if (line.size() < 2 || line.back() != ':' || !std::isupper(static_cast<unsigned char>(line[0])))
        return false;
    for (std::size_t i = 1; i + 1 < line.size(); ++i)
        if (!std::islower(static_cast<unsigned char>(line[i]))) return false;
    return true;
}

// One help text as roff. Headings ("Options:") become sections when topLevel,
// bold lines otherwise; indented "name  text" rows become tagged paragraphs,
// other indented lines (examples, lists) stay as they are.
std::string HelpToRoff(const std::vector<std::string>& lines, bool topLevel) {
    std::string out;
    std::string section;
    bool verbatim = false;
    // Tracks whether a paragraph break has just been emitted, so that consecutive blank lines
    // produce one .PP, not several.
    bool paragraph = true;  // a new paragraph has just begun
    const auto endVerbatim = [&] {
        // A verbatim block is opened with .RS and .nf, so it has to be closed with .fi and .RE
        // before any other kind of output.
        if (verbatim) out += ".fi\n.RE\n";
        verbatim = false;
    };
    const auto newParagraph = [&] {
        endVerbatim();
        if (!paragraph) out += ".PP\n";
        paragraph = true;
    };
    for (const std::string& line : lines) {
        if (Trim(line).empty()) {
            newParagraph();
        } else if (line.starts_with("Usage: ")) {
            newParagraph();
            // Drops "Usage: " and prints the rest in bold; .br keeps the next line from running
            // onto it.
            out += Bold(line.substr(7)) + "\n.br\n";
            paragraph = false;
        } else if (IsHeading(line)) {
            section = line.substr(0, line.size() - 1);
            if (topLevel) {
                endVerbatim();
                std::string name = section;
                // Section names are printed in capitals: "Options:" becomes .SH OPTIONS.
                for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                out += ".SH " + name + "\n";
                paragraph = true;
            } else {
                newParagraph();
                out += Bold(line) + "\n";
                paragraph = false;
            }
        } else if (line.starts_with("  ")) {
            const std::string row = Trim(line);
            // A gap of two spaces separates a name from its text: "  -o FILE  Output file" becomes
            // a tagged paragraph with "-o FILE" in bold and "Output file" under it.
            const auto gap = row.find("  ");
            // Under an "Example" heading, rows are never split, even when they contain a double
            // space, because there the space belongs to the command line.
            if (section != "Example" && gap != std::string::npos) {
                endVerbatim();
                out += ".TP\n" + Bold(row.substr(0, gap)) + "\n" + Escape(Trim(row.substr(gap))) + "\n";
            } else {
                if (!verbatim) out += ".RS 4\n.nf\n";
                verbatim = true;
                // The two-space indent is removed, and any deeper indentation is kept inside the
                // no-fill block.
                out += Escape(line.substr(2)) + "\n";
            }
            paragraph = false;
        } else {
            endVerbatim();
            out += Escape(line) + "\n";
            paragraph = false;
        }
    }
    // Closes a verbatim block that runs to the end of the text.
    endVerbatim();
    return out;
}

// The sections a help text cannot hold: exit codes in full, the files and the
// environment the program uses, and worked examples.
const char kClosingSections[] = R"(.SH "EXIT STATUS"
.TP
.B 0
Success. For
.BR diff :
the files hold the same data.
.TP
.B 1
Radio or port failure: the port cannot be opened, the radio does not answer,
a wrong or missing password, a wrong model or band set. For
.BR diff :
the files differ; for
.BR "write \-\-verify" :
the radio holds other data than were written.
.TP
.B 2
Usage error: an unknown command or option, a missing or bad value, outputs
that are the same file as each other or as an input.
.TP
.B 3
File error: an unreadable or damaged input, a bad JSON or CSV file, a JSON or
CSV input larger than 2 MiB, an output that exists (without
.BR \-\-force )
or cannot be written (a full disk, the file\-size limit of
.BR "ulimit \-f" ).
A command with several outputs writes all of them or none.
.TP
.B 4
A radio was left partly written
.RB ( write ,
.BR "dealer write" ,
.BR "dealer multi\-write" ):
it took some blocks, then failed; write it again.
.TP
.B 130
Interrupted by Ctrl\-C, SIGTERM or SIGHUP (a closed terminal); the radio was
told to leave programming mode.
.SH SIGNALS
Ctrl\-C, SIGTERM and SIGHUP during
.BR read ,
.BR write ,
.BR info ,
.B diff
with a radio, and the
.B dealer
commands end the conversation properly (END is sent, the result is said, exit
status 130);
.B dealer multi\-write
stops after the radio in progress. During a save they leave every output as it
was. SIGXFSZ (the file\-size limit) is ignored: the save fails with exit status 3
and the old file is kept. An output that is a pipe is written when a program
reads it; until then
.B zephil
says that it waits.
.SH FILES
.TP
.I ~/.config/ANV_ZEPHIL/language/mysetup.ini
The port of the programming application (section
.BR language ,
key
.BR comPort )
and the user's COM numbers of the serial ports (section
.BR ports ).
.B \-\-port
takes these numbers.
.TP
.I ~/.config/ANV_ZEPHIL/mysetup.ini
The port the dealer tool saved; used by
.B zephil dealer
without
.BR \-\-port .
.TP
.I /usr/share/anv\-zephil/Init/
The templates of new data
.RB ( "zephil new" ).
.TP
.I .NAME~
A backup copy beside a file that is rewritten in place (a file with a second
hard link or another owner, or in a folder that takes no new file). It is
removed when the save ends; it is left only when the old content could not be
written back after a failure (the message names it) or the program was killed
outright (SIGKILL, a power cut). A read\-only folder or a full disk leaves none.
.TP
.I /dev/serial/by\-id/
Stable names of the USB serial cables; any of them may be given to
.BR \-\-port .
.SH ENVIRONMENT
.TP
.B ZEPHIL_HOME
A folder that holds
.I language/
and
.IR Init/ ;
the programs use it for everything instead of the installed files and
.IR ~/.config/ANV_ZEPHIL .
.TP
.B ZEPHIL_TRACE
A file that gets a hex trace of every frame on the serial line (as
.BR \-\-trace ).
.TP
.B XDG_CONFIG_HOME
The folder of the settings of an installed copy (default
.IR ~/.config ).
.SH EXAMPLES
Read a radio into a data file and keep a raw image beside it:
.PP
.RS 4
.nf
zephil read \-p /dev/ttyUSB0 \-o radio.dat \-\-image radio.bin
.fi
.RE
.PP
Import a channel list published in the common CSV layout, skipping the rows
that do not fit and placing the others at free locations, then write it:
.PP
.RS 4
.nf
zephil import\-csv club.csv \-\-into radio.dat \-\-output new.dat \-\-skip\-invalid \-\-renumber
zephil diff radio.dat new.dat
zephil write \-p COM3 new.dat \-\-verify
.fi
.RE
.PP
Restore a radio from its image:
.PP
.RS 4
.nf
zephil write \-p COM3 \-\-image radio.bin \-\-band 1 \-\-verify
.fi
.RE
.PP
Print the channel list on Letter paper:
.PP
.RS 4
.nf
zephil export\-pdf radio.dat \-\-output radio.pdf \-\-paper letter
.fi
.RE
.SH "SEE ALSO"
.BR ANV_ZEPHIL (1),
.BR ANV_ZEPHIL_SetO (1)
)";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_manpage ZEPHIL OUTPUT\n");
        return 2;
    }
    const std::string zephil = Quote(argv[1]);
    std::string help, version;
    // Both --help and --version must succeed; the version text becomes the page's source field.
    if (!Run(zephil + " --help", help) || !Run(zephil + " --version", version)) {
        std::fprintf(stderr, "make_manpage: %s --help or --version failed\n", argv[1]);
        return 1;
    }
    std::vector<std::string> lines = Lines(help);
    // The first help line must be the usage line and must be followed by at least two more lines,
    // because the second line becomes the page's name line.
    if (lines.size() < 3 || !lines[0].starts_with("Usage: zephil ")) {
        std::fprintf(stderr, "make_manpage: unexpected help of %s\n", argv[1]);
        return 1;
    }
    // The line after the usage says what the program does: the page's name line.
    std::string purpose = lines[1];
    // The trailing period is dropped and the first letter lowercased, as a name line expects:
    // "Programs radios." becomes "programs radios".
    if (!purpose.empty() && purpose.back() == '.') purpose.pop_back();
    if (!purpose.empty())
        purpose[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(purpose[0])));

    // The date field is left empty, and only the first line of the version output is used, trimmed
    // of spaces.
    std::string page = ".TH ZEPHIL 1 \"\" \"" + Escape(Trim(Lines(version).at(0))) + "\" \"User Commands\"\n";
    page += ".SH NAME\nzephil \\- " + Escape(purpose) + "\n";
    // substr(14) drops "Usage: zephil ", leaving the arguments shown after the bold program name.
    page += ".SH SYNOPSIS\n" + Bold("zephil") + " " + Escape(lines[0].substr(14)) + "\n";
    page += ".SH DESCRIPTION\n" + Escape(lines[1]) + "\n";
    std::vector<std::string> commands;
    bool inCommands = false;
    // Command names come from indented rows under the "Commands:" heading, each cut at its first
    // double space, so a name such as "dealer write" with a single space is kept whole.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (IsHeading(lines[i]))
            inCommands = lines[i] == "Commands:";
        else if (inCommands && lines[i].starts_with("  "))
            commands.push_back(Trim(lines[i]).substr(0, Trim(lines[i]).find("  ")));
    }
    // The general help is rendered at top level from its third line onward, because the usage and
    // purpose lines are already placed in SYNOPSIS and DESCRIPTION.
    page += HelpToRoff(std::vector<std::string>(lines.begin() + 2, lines.end()), true);

    for (const std::string& command : commands) {
        std::string commandHelp;
        // Any command whose own help fails stops the whole run, so a page missing a command is
        // never written.
        if (!Run(zephil + " " + command + " --help", commandHelp)) {
            std::fprintf(stderr, "make_manpage: %s %s --help failed\n", argv[1], command.c_str());
            return 1;
        }
        // Each command gets its own subsection, in which its headings appear as bold lines rather
        // than new sections.
        page += ".SS \"zephil " + Escape(command) + "\"\n" + HelpToRoff(Lines(commandHelp), false);
    }
    page += kClosingSections;

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page;
    // Closing first means the stream check below also catches data that failed to flush on close.
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_manpage: cannot write %s\n", argv[2]);
        // A partly written page is removed rather than left in place.
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
