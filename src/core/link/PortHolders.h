// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who keeps a serial port open, for the message after a port that is busy.
// A port this program opened for itself alone (TIOCEXCL) stays refused to
// every later opening as long as any process has it open, also when the
// program that claimed it was killed: the message names every process that
// has it open, or says that none is seen and how to free the port.
#include <string>
#include <vector>

namespace zephil {

struct PortHolder {
    int pid = 0;
    std::string name;  // the program's name ("?" when the system does not tell)

    bool operator==(const PortHolder&) const = default;
};

// The processes other than selfPid that have the device at devicePath open
// under any of its names: an open file that is the same device node (by its
// device number, so a link, a by-id name or a second node count), or, for a
// pseudo-terminal, its master side. Looked up under procRoot; processes of
// other users may be hidden. Ascending by process number.
std::vector<PortHolder> PortHolders(const std::string& devicePath, int selfPid,
                                    const std::string& procRoot = "/proc");

// What to add to "busy": the processes that have the port open and that the
// port is free once all of them have closed it; or, with none seen, how to
// find them (fuser) and free it.
std::string BusyPortHint(const std::string& devicePath, const std::vector<PortHolder>& holders,
                         int langIndex);

}  // namespace zephil
