// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the programs' icons for the desktop's menu into the folder given as
// the only argument, laid out as an icon theme:
// hicolor/<n>x<n>/apps/anv-zephil.png and anv-zephil-seto.png. Run by the
// build; needs no display.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "ui/common/RadioIcon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const struct {
        zephil::IconKind kind;
        const char* name;
    } icons[] = {{zephil::IconKind::Programming, "anv-zephil.png"},
                 {zephil::IconKind::Dealer, "anv-zephil-seto.png"}};
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        if (!out.mkpath(folder)) {
            std::fprintf(stderr, "make_icons: cannot create %s\n", qPrintable(out.filePath(folder)));
            return 1;
        }
        for (const auto& icon : icons) {
            const QString path = out.filePath(folder + QLatin1Char('/') + QLatin1String(icon.name));
            // Written under another name first, so a half-written icon never stands.
            const QString temp = path + QStringLiteral(".part.png");
            if (!zephil::DrawRadioIcon(size, icon.kind).save(temp, "PNG") ||
                (QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(temp, path)) {
                QFile::remove(temp);
                std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
