// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programming application's write command against the radio emulator on a
// pseudo-terminal, for tests that change data in dialogs and then look for the
// bytes at their addresses in the radio's memory.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "PtyRadio.h"
#include "ScriptedPrompter.h"
#include "datafile/FileCommands.h"
#include "datafile/Workspace.h"
#include "ui/link/LinkController.h"

namespace zephil::test {

struct NoFiles : FileChooser {
    std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&) override { return {}; }
};

struct RadioWriteEnv {
    QTemporaryDir dir;
    PtyRadio radio;
    ScriptedPrompter prompter;
    NumberTexts texts;
    NoFiles files;
    std::unique_ptr<Workspace> ws;
    int comPort = 9;
    QWidget window;
    std::unique_ptr<LinkController> link;
    std::map<QString, std::function<void()>> commands;

    // The radio on port 9 and new data of the radio's band; false when the
    // emulator or the settings file could not be set up.
    bool Start() {
        if (!QDir(dir.path()).mkpath("language") || !radio.Start()) return false;
        const QString ini = dir.filePath("language/mysetup.ini");
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write("[language]\ncomPort=9\n[ports]\nCOM9=" + QByteArray::fromStdString(radio.SlavePath()) +
                "\n");
        f.close();
        ws = std::make_unique<Workspace>(dir.path().toStdString());
        radio.With([&](RadioModel& m) { m.band = ws->data.identity.BandIndex; });
        link = std::make_unique<LinkController>(
            *ws, texts, prompter, [this]() -> FileChooser& { return files; }, ini, comPort, &window);
        InstallLinkCommands(*link,
                            [this](const QString& name, std::function<void()> fn) { commands[name] = fn; });
        return true;
    }

    // Runs the write command, its question answered OK; true when it succeeded.
    bool Write() {
        QSignalSpy finished(link.get(), &LinkController::exchangeFinished);
        prompter.answers = {Answer::Ok};
        commands.at("MnuProWrite")();
        if (finished.isEmpty() && !(link->Running() && finished.wait(120000))) return false;
        return finished.at(0).at(0).toBool();
    }
};

}  // namespace zephil::test
