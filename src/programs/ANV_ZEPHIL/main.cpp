// ANV_ZEPHIL: the programming application.
#include <QApplication>

#include "ui/app/Startup.h"

int main(int argc, char** argv) {
    // The usage text needs no display.
    if (zephil::WantsHelp(argc, argv)) {
        zephil::PrintUsage(argv[0]);
        return 0;
    }
    QApplication app(argc, argv);
    return zephil::RunProgrammingApplication(app);
}
