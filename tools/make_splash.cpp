// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the start pictures StartE.jpg and StartC.jpg into the folder given
// as the only argument. Run by the build; needs no display.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "ui/app/SplashPicture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash OUTPUT_FOLDER\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "make_splash: cannot create %s\n", argv[1]);
        return 1;
    }
    const struct {
        int langIndex;
        const char* name;
    } pictures[] = {{1, "StartE.jpg"}, {2, "StartC.jpg"}};
    for (const auto& p : pictures) {
        const QString path = out.filePath(QString::fromLatin1(p.name));
        // Written under another name first, so a half-written picture never stands.
        const QString temp = path + QStringLiteral(".part.jpg");
        if (!zephil::DrawSplashPicture(p.langIndex).save(temp, "JPG", 90) ||
            (QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(temp, path)) {
            QFile::remove(temp);
            std::fprintf(stderr, "make_splash: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
