// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window benchmarks share: all 200 memory channels in use, with
// names, tones and signalling, so that every column of the grid has text,
// shown in the main window.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "datafile/Workspace.h"
#include "image/Channel.h"
#include "qt/SettingsStore.h"
#include "radio/RadioData.h"
#include "text/Language.h"
#include "text/Startup.h"
#include "ui/app/MainWindow.h"

namespace zephil::bench {

inline void FillAllChannels(RadioData& data) {
    data.channels.UFreDataCount = 0;
    for (int n = 1; n <= kChannelListSize; ++n) {
        char rx[16];
        std::snprintf(rx, sizeof rx, "%d.%05d", n % 2 ? 435 : 145, (n * 125) % 100000);
        FreData r = NewChannelRecord(n, rx);
        r.Name = "CH" + std::to_string(n);
        r.RxToneType = static_cast<std::int16_t>(n % 3);
        r.TxToneType = static_cast<std::int16_t>((n + 1) % 3);
        r.RxCTCSS = static_cast<std::int16_t>(n % 50);
        r.TxDCS = static_cast<std::int16_t>(n % 100);
        r.OptSignal = static_cast<std::int16_t>(n % 2 ? 1 : 3);
        AddChannel(data.channels, r);
    }
}

// The resources of the checkout the benchmark runs from (ZEPHIL_SOURCE_DIR).
inline std::string ResourceFolder() {
    const char* source = std::getenv("ZEPHIL_SOURCE_DIR");
    return std::string(source ? source : ".") + "/resources";
}

// The main window in English with a full radio, shown at 1280x800 and drawn;
// the user's settings are not touched.
struct FullRadioWindow {
    FullRadioWindow() : texts(ResourceFolder(), kLangEnglish), workspace(ResourceFolder()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        FillAllChannels(workspace.data);
        main = std::make_unique<frmMain>(texts, store, startup, workspace);
        main->resize(1280, 800);
        main->show();
        main->ShowListByData();
        QApplication::processEvents();
    }

    QTemporaryDir settings;
    LanguageTexts texts;
    SettingsStore store;
    StartupResult startup;
    Workspace workspace;
    std::unique_ptr<frmMain> main;
};

}  // namespace zephil::bench
