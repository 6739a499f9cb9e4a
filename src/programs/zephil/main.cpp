// SPDX-License-Identifier: GPL-3.0-or-later
// zephil: the command line tool (see CliApp.h). Runs on a QCoreApplication so
// that the serial port and the reply timer work as in the application; no
// widgets are linked. export-pdf draws with fonts and so runs on a
// QGuiApplication, offscreen unless told otherwise: it needs no display.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "programs/zephil/CliApp.h"
#include "programs/zephil/ConsoleLink.h"
#include "text/AppFolders.h"

namespace {

QtMessageHandler qtDefaultHandler = nullptr;

// Qt's own notes while it draws (no runtime folder, font fallbacks) are no
// messages of the command; its errors still show.
void DropQtNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if ((type == QtCriticalMsg || type == QtFatalMsg) && qtDefaultHandler)
        qtDefaultHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    // A closed standard output would be taken by the next file opened (Qt's
    // event descriptor), and printing would then fail with that file's reason.
    const bool outClosed = ::fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF;
    if (outClosed) ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool draws = !args.empty() && args[0] == "export-pdf";
    if (draws && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (draws) qtDefaultHandler = qInstallMessageHandler(DropQtNotes);
    const std::unique_ptr<QCoreApplication> app = draws ? std::make_unique<QGuiApplication>(argc, argv)
                                                        : std::make_unique<QCoreApplication>(argc, argv);
    // A closed pipe on standard output is reported as a write error, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    // Qt takes the user's locale; numbers are always written and read with ".".
    std::setlocale(LC_NUMERIC, "C");
    // ZEPHIL_TRACE names a file that gets a hex trace of every frame on the line.
    const char* trace = std::getenv("ZEPHIL_TRACE");
    // Settings are only read here; a command that changes one prepares the folder.
    const zephil::AppFolders folders =
        zephil::FindProgramFolders(QCoreApplication::applicationDirPath().toStdString());
    zephil::cli::CliContext context{std::cout,          std::cerr,
                                    folders.data,       ::isatty(STDERR_FILENO) == 1,
                                    trace ? trace : "", folders.settings};
    context.outClosed = outClosed;
    const int code = zephil::cli::RunZephil(args, context);
    std::cout.flush();
    // Ctrl-C during a radio command: the usual status of a program ended by SIGINT.
    return zephil::cli::ExchangeInterrupted() ? zephil::cli::kExitInterrupted : code;
}
