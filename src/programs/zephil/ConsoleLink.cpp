// SPDX-License-Identifier: GPL-3.0-or-later
#include "programs/zephil/ConsoleLink.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>

#include "exchange/DataListing.h"
#include "image/Channel.h"
#include "image/Identity.h"
#include "link/ComPorts.h"
#include "link/LinkIdentity.h"
#include "link/ProgramExchange.h"
#include "programs/zephil/Command.h"
#include "qt/PortList.h"
#include "radio/ModelProfile.h"

namespace zephil::cli {

namespace {

// Line breaks (CR LF, LF, blank lines) become a blank, after a full stop
// where the line ended without one.
std::string OneLine(const std::string& text) {
    // For example, "Port busy\nTry again" becomes "Port busy. Try again", and "Done.\r\n\r\nNext"
    // becomes "Done. Next". Breaks before any text are dropped because out is still empty, and
    // trailing breaks vanish because nothing follows them. A line that starts with a blank keeps
    // that blank and gets no full stop.
    std::string out;
    bool pendingBreak = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            pendingBreak = !out.empty();
            continue;
        }
        if (pendingBreak && c != ' ') {
            const char last = out.back();
            out += (last == '.' || last == '!' || last == '?' || last == ':' || last == ';') ? " " : ". ";
        }
        pendingBreak = false;
        out += c;
    }
    return out;
}

}  // namespace

// ---- ErrorStream ------------------------------------------------------------

void ErrorStream::Line(const std::string& text) {
    // An open bar line is ended first, so the message starts on a line of its own instead of after
    // the bar's text.
    EndBar();
    err_ << "zephil: " << OneLine(text) << "\n";
    err_.flush();
}

void ErrorStream::Bar(const std::string& text) {
    // The carriage return goes back to the start of the line, so each bar is written over the
    // previous one.
    err_ << "\r" << text;
    err_.flush();
    barOpen_ = true;
}

void ErrorStream::EndBar() {
    // Only an open bar needs the newline, so calling this again does nothing.
    if (!barOpen_) return;
    err_ << "\n";
    barOpen_ = false;
}

// ---- texts ----------------------------------------------------------------------

std::string CliTexts::LangText(int number) const {
    // The language file's text wins. Only an empty one falls back to the built-in English, and a
    // number without built-in English stays empty. The %1 markers are left for the caller to fill.
    std::string text = file_.LangText(number);
    if (!text.empty()) return text;
    switch (number) {
        case 2001:
            return "The frequency is invalid or out of the band range. It has been corrected.";
        case kTextPortError:
            return "Cannot open the communication port or send data.";
        case kTextRetryCancel:
            return "The radio does not respond.";
        case kTextReadDone:
            return "Data read from the radio successfully.";
        case kTextWriteDone:
            return "Data written to the radio successfully.";
        case kTextReadFailed:
            return "Failed to read data from the radio.";
        case kTextWriteFailed:
            return "Failed to write data to the radio.";
        case kTextEmbeddedFailed:
            return "Failed to read the embedded message from the radio.";
        case kTextRadioRefused:
            return "The radio refused the block at address %1.";
        case kTextRepliesDamaged:
            return "The radio's answers for the block at address %1 were damaged.";
        default:
            return {};
    }
}

// ---- prompters ------------------------------------------------------------------

Answer ConsolePrompter::ask(const std::string& text, Buttons buttons, Icon icon, const std::string&) {
    // Questions are never printed, only answered by AutomaticAnswer. Any other non-empty text is
    // printed, unless it is an information message while quiet.
    const bool question =
        buttons == Buttons::OkCancel || buttons == Buttons::YesNoCancel || buttons == Buttons::YesNo;
    // Quiet hides the success messages only: a refusal (the identity rules
    // show theirs without an icon) is always printed.
    const bool success = icon == Icon::Information;
    if (!question && !(quiet_ && success) && !text.empty()) err_.Line(text);
    return AutomaticAnswer(buttons);
}

// ---- progress -------------------------------------------------------------------

void ConsoleProgress::ShowProgress(const std::string& title, const std::string&) {
    // When quiet, nothing is marked as shown, so later values and the close do nothing either. A
    // new title resets percent_ and printed_ to -1, so the SetProgressValue(0) just after it
    // always draws.
    if (quiet_) return;
    shown_ = true;
    title_ = title;
    percent_ = -1;
    printed_ = -1;
    SetProgressValue(0);
}

void ConsoleProgress::SetProgressValue(int percent) {
    // A repeated value is skipped, so the bar is not redrawn needlessly and a log gets no
    // duplicate line.
    if (quiet_ || !shown_ || percent == percent_) return;
    percent_ = percent;
    Draw();
}

// On a terminal, every change redraws the bar. Otherwise, a line is printed for the first value
// and whenever the tens digit rises: after 0, the next line comes at 10 or above, whatever values
// come in between.
void ConsoleProgress::Draw() {
    if (err_.Terminal()) {
        constexpr int kWidth = 40;
        // For example, 37% at width 40 fills 37 * 40 / 100 = 14 places. Values outside 0..100 fill
        // no places or all of them, while the number shown stays the raw percent.
        const int filled = std::clamp(percent_, 0, 100) * kWidth / 100;
        std::string bar = title_ + " [" + std::string(static_cast<std::size_t>(filled), '#') +
                          std::string(static_cast<std::size_t>(kWidth - filled), '.') + "] " +
                          std::to_string(percent_) + "%";
        err_.Bar(bar);
    } else if (printed_ < 0 || percent_ / 10 > printed_ / 10) {
        // A log gets a line every ten percent, not a hundred lines.
        PrintPlain();
    }
}

void ConsoleProgress::PrintPlain() {
    // Records the printed value for Draw's ten-percent test and for CloseProgress's last-value
    // check.
    printed_ = percent_;
    err_.Raw() << title_ << ": " << percent_ << "%\n";
    err_.Raw().flush();
}

void ConsoleProgress::CloseProgress() {
    if (!shown_) return;
    shown_ = false;
    // A log gets the last value if its last line showed a different one, for example 95 after a
    // line at 90.
    if (!err_.Terminal() && printed_ != percent_) PrintPlain();
    err_.EndBar();
}

// ---- password -------------------------------------------------------------------

std::optional<std::string> OptionPassword::AskPassword(const std::string&) {
    // Records that the radio asked, for Asked. The message depends on whether --password was
    // given, and nullopt is returned either way, so no password is offered.
    asked_ = true;
    err_.Line(given_ ? "the programming password given with --password is not the radio's"
                     : "the radio has a programming password; give it with --password");
    return std::nullopt;
}

// ---- host -------------------------------------------------------------------------

// The reasons are the identity rules' own, so the command line never decides
// them again.
void CliLinkHost::IdentityRefusedBy(const RadioIdentity& id, LinkOperation op) {
    // Prints one line per reason that IdentityRefusals gives for this operation's use, in the
    // order it gives them.
    for (IdentityRefusal why : IdentityRefusals(id, RadioUseOf(op))) {
        switch (why) {
            case IdentityRefusal::WrongModel:
                err_.Line("the radio reports the model \"" + id.ModelName + "\", not " +
                          std::string(kExpectedModelName));
                break;
            case IdentityRefusal::WrongVersion:
                err_.Line("the radio reports the version \"" + id.ModelVersion + "\", not " +
                          std::string(kExpectedModelVersion));
                break;
            case IdentityRefusal::BandMismatch:
                // Named as 'zephil bands' names them; a band set outside 0..2 by its number alone.
                err_.Line("the radio has " + BandSetName(id.RadioBandIndex) + " but " + dataName_ +
                          " is for " + BandSetName(id.BandIndex));
                break;
            case IdentityRefusal::UnknownBand:
                err_.Line("the radio reports band set " + std::to_string(id.RadioBandIndex) +
                          ", none of 0, 1 and 2 ('zephil info' shows what it holds)");
                break;
        }
    }
}

void CliLinkHost::EncodeAllData(CommImage& image) {
    // Without SendImageAsIs, the working data is encoded as usual. With it, the stored image's
    // bytes are copied in and marked OK.
    if (!asIs_) return WorkspaceLinkHost::EncodeAllData(image);
    image.CommData = asIs_->CommData;
    image.CommDataOK = true;
}

std::set<int> CliLinkHost::ChannelNumbers() {
    // Returns the slots 1..MemoryChannels whose bit is set in the stored image's valid map. For
    // example, an image with only slots 1 and 5 marked gives {1, 5}.
    if (!asIs_) return WorkspaceLinkHost::ChannelNumbers();
    std::set<int> numbers;
    const ModelProfile& model = kZephilProfile;
    for (int n = 1; n <= model.MemoryChannels; ++n)
        if (ChannelMapBit(*asIs_, model.ValidMapAddress, n)) numbers.insert(n);
    return numbers;
}

// ---- Ctrl-C -------------------------------------------------------------------

namespace {

// The write end of the self-pipe, for the signal handler; -1 when no watch is up.
volatile std::sig_atomic_t wakeFd = -1;
// Set by the first stopped exchange or interrupted run and never reset, so ExchangeInterrupted
// reports it for the rest of the process.
bool interrupted = false;

extern "C" void WakeOnSignal(int signal) {
    // errno is saved and restored so that the handler's write cannot change the errno the
    // interrupted code may be about to read. The byte sent is the signal number, but the reader
    // only drains it.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (wakeFd >= 0) {
        const ssize_t written = ::write(wakeFd, &byte, 1);
        (void)written;  // a full pipe already holds a wake-up
    }
    errno = savedErrno;
}

// SIGINT and SIGTERM (and SIGHUP, when hangUp) go to the pipe while it lives;
// the handlers before are restored after.
class InterruptWatch {
public:
    // If the pipe cannot be made, nothing is installed and signals keep their old handlers.
    // notifier_ then stays empty, so the destructor does nothing either.
    InterruptWatch(std::function<void()> onInterrupt, bool hangUp) : hangUp_(hangUp) {
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) return;
        wakeFd = fds_[1];
        struct sigaction action {};
        action.sa_handler = WakeOnSignal;
        sigemptyset(&action.sa_mask);
        // A second signal finds the default action: the program ends at once.
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        ::sigaction(SIGINT, &action, &oldInt_);
        ::sigaction(SIGTERM, &action, &oldTerm_);
        if (hangUp_) ::sigaction(SIGHUP, &action, &oldHup_);
        // The read end is watched by the event loop, so onInterrupt runs there, outside the signal
        // handler.
        notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this, onInterrupt] {
            unsigned char buffer[16];
            // Drains every pending byte. The pipe is non-blocking, so the loop ends when it is
            // empty, and several signals in a row lead to one call.
            while (::read(fds_[0], buffer, sizeof buffer) > 0) {
            }
            onInterrupt();
        });
    }
    // The old handlers are restored before wakeFd is cleared and the pipe closed, so a signal in
    // between goes to the old handler, not to a closed descriptor.
    ~InterruptWatch() {
        if (!notifier_) return;
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
        if (hangUp_) ::sigaction(SIGHUP, &oldHup_, nullptr);
        wakeFd = -1;
        notifier_.reset();
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    bool hangUp_;
    // The self-pipe's two ends: [0] is watched by the notifier, and [1] is written by the handler
    // through wakeFd.
    int fds_[2] = {-1, -1};
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
    struct sigaction oldHup_ {};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

LinkResult RunRadioCommand(ExchangeDriver& driver, LinkOperation op, ErrorStream& err) {
    // The watch lives only while driver.Run runs, so signals before and after the exchange keep
    // their earlier handling.
    InterruptWatch watch([&driver] { driver.Abort(); }, true);
    const LinkResult result = driver.Run(op);
    if (result == LinkResult::Aborted) {
        interrupted = true;
        // A stopped write counts as partly done once WriteBegun is true; any other stopped
        // operation left the radio as it was.
        err.Line(op == LinkOperation::Write && driver.Exchange().WriteBegun()
                     ? "interrupted: the radio is partly written: write it again"
                     : "interrupted: the radio was not changed");
    } else if (result == LinkResult::Failed && op == LinkOperation::Write) {
        // A cable pulled, or a radio that refused, after it took some blocks;
        // a radio that refused the first block every time took nothing.
        err.Line(driver.Exchange().WriteBegun() ? "the radio is partly written: write it again"
                                                : "the radio was not changed");
    }
    return result;
}

void RunInterruptible(const std::function<void()>& run, const std::function<void()>& onInterrupt,
                      bool hangUpToo) {
    // interrupted is set on the event loop before onInterrupt runs, so it already holds when
    // onInterrupt ends the loop.
    InterruptWatch watch(
        [&onInterrupt] {
            interrupted = true;
            onInterrupt();
        },
        hangUpToo);
    run();
}

bool ExchangeInterrupted() {
    return interrupted;
}

// ---- ports ------------------------------------------------------------------------

PortChoice ResolvePort(const std::string& text, const QString& settingsFile) {
    PortChoice choice;
    // Any text with a slash is taken as a device path without checks. Otherwise ComNumberOf reads
    // COM names, and a bare number of at most five digits goes through stoi, which is short enough
    // to fit an int. For example, "3" gives 3, while "0", "" or "COMX" end in the error.
    if (text.find('/') != std::string::npos) {
        choice.devicePath = QString::fromStdString(text);
        return choice;
    }
    int n = ComNumberOf(text);
    if (n == 0 && !text.empty() && text.size() <= 5 &&
        text.find_first_not_of("0123456789") == std::string::npos)
        n = std::stoi(text);
    if (n <= 0) {
        choice.error =
            "\"" + Escaped(text) + "\" is no port: give COM3, 3 or a device path such as /dev/ttyUSB0";
        return choice;
    }
    choice.comNumber = n;
    // An empty device path from the port list of settingsFile means this number has no port on the
    // machine.
    choice.devicePath = PortList(settingsFile).DevicePathOf(n);
    if (choice.devicePath.isEmpty())
        choice.error = "there is no serial port " + ComKeyOf(n) + " on this machine (see 'zephil ports')";
    return choice;
}

}  // namespace zephil::cli
