// ANV_ZEPHIL_SetO: the dealer tool.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "text/AppFolders.h"
#include "text/Startup.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/Dialogs.h"
#include "ui/common/RadioIcon.h"
#include "ui/dealer/FrmMain.h"

namespace {

constexpr char kUsage[] =
    "Usage: ANV_ZEPHIL_SetO [--lang en|zh] [--help]\n"
    "  --lang en|zh   user-interface language for this run (default: from the locale)\n"
    "  --help         show this text\n";

}  // namespace

int main(int argc, char** argv) {
    // The usage text needs no display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ANV_ZEPHIL_SetO"));
    QApplication::setWindowIcon(zephil::RadioIcon(zephil::IconKind::Dealer));
    // Screen readers read each field by its label.
    zephil::InstallControlNaming(app);
    // Qt has taken its own options (-platform ...) out of the arguments.
    std::vector<std::string> args;
    for (const QString& a : QCoreApplication::arguments().mid(1)) args.push_back(a.toStdString());
    const zephil::StartupOptions options = zephil::ParseStartupOptions(args);
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s\n%s", options.error.c_str(), kUsage);
        return 2;
    }

    zephil::FrmMain::Options window;
    // The tool reads no delivered file; it keeps its port in the settings folder.
    window.appFolder = QString::fromStdString(
        zephil::ProgramFolders(QCoreApplication::applicationDirPath().toStdString()).settings);
    window.langIndex = zephil::ChooseLangIndex(options, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                               std::getenv("LANG"));
    zephil::UseQtTranslations(window.langIndex);
    zephil::FrmMain frmMain(window);
    frmMain.show();
    return QApplication::exec();
}
