// SPDX-License-Identifier: GPL-3.0-or-later
// zephil ports: the serial ports under the port dialog's COM numbers.
#include "programs/zephil/Command.h"
#include "qt/PortList.h"
#include "text/Startup.h"

namespace zephil::cli {

namespace {

// The port list is filled with the setup file's path from the settings folder. An empty list is
// reported on standard error but still exits 0; otherwise one escaped label is printed per line.
int Run(const Args&, CliContext& ctx) {
    std::vector<ComPortEntry> list;
    FillComPortList(list, QString::fromStdString(ctx.SettingsFolder() + kMySetupFile));
    if (list.empty()) {
        ctx.err << "zephil: no serial ports found\n";
        return kExitOk;
    }
    std::string text;
    for (const ComPortEntry& e : list) text += Escaped(e.label().toStdString()) + "\n";
    return Print(ctx, text) ? kExitOk : kExitFile;
}

}  // namespace

// Takes no arguments and no options.
const CommandDef& PortsCommand() {
    static const CommandDef command{
        "ports",
        "list the serial ports with their COM numbers",
        "",
        "Lists the serial ports as the port dialog numbers them: COM number, device, description.\n",
        {},
        {},
        0,
        0,
        "zephil ports",
        Run};
    return command;
}

}  // namespace zephil::cli
