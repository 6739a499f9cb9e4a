// SPDX-License-Identifier: GPL-3.0-or-later
// The window programs answer --help and --version and refuse what they do
// not understand without a display, as programs started from a terminal or a
// script are expected to.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace {

struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

Outcome RunProgram(const char* program, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    Outcome r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(WindowProgramsCommandLine, AnswerWithoutADisplay) {
    struct Program {
        const char* path;
        const char* name;
    };
    for (const Program& p :
         {Program{ANV_ZEPHIL_EXE, "ANV_ZEPHIL"}, Program{ANV_ZEPHIL_SETO_EXE, "ANV_ZEPHIL_SetO"}}) {
        const Outcome version = RunProgram(p.path, {"--version"});
        EXPECT_EQ(version.code, 0) << p.name;
        EXPECT_EQ(version.out, QString(p.name) + " 2.0.0\n");
        const Outcome help = RunProgram(p.path, {"--help"});
        EXPECT_EQ(help.code, 0) << p.name;
        EXPECT_TRUE(help.out.startsWith(QString("Usage: ") + p.name)) << help.out.toStdString();
        const Outcome unknown = RunProgram(p.path, {"--bogus"});
        EXPECT_EQ(unknown.code, 2) << p.name;
        EXPECT_TRUE(unknown.err.contains("unknown option \"--bogus\"")) << unknown.err.toStdString();
        EXPECT_TRUE(unknown.err.contains(QString("Usage: ") + p.name)) << unknown.err.toStdString();
        EXPECT_EQ(unknown.out, QString());
    }
    // The programming application opens one file; the dealer tool none.
    EXPECT_EQ(RunProgram(ANV_ZEPHIL_EXE, {"a.dat", "b.dat"}).code, 2);
    EXPECT_EQ(RunProgram(ANV_ZEPHIL_SETO_EXE, {"a.dat"}).code, 2);
    EXPECT_TRUE(RunProgram(ANV_ZEPHIL_EXE, {"--help"}).out.contains("FILE"));
}

}  // namespace
