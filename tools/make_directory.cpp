// SPDX-License-Identifier: GPL-3.0-or-later
// Converts repeater directory files (the Amateur Repeater Directory's JSON
// files, one per state) into the one compact file the package ships, with
// its origin, date and licence in its first lines:
//   make_directory OUTPUT SOURCE DATE LICENCE FILE...
// tools/make-directory.sh runs it on ../shared/data/ard-repeaterlist/States.
// The files are read in the order given; a record that cannot be read is
// named on standard error and left out.
#include <cstdio>
#include <string>

#include "directory/Directory.h"
#include "text/FileIo.h"

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: make_directory OUTPUT SOURCE DATE LICENCE FILE...\n");
        return 2;
    }
    zephil::Directory dir;
    for (int i = 5; i < argc; ++i) zephil::ReadDirectoryFile(dir, argv[i]);
    for (const auto& p : dir.problems) std::fprintf(stderr, "make_directory: %s\n", p.Text().c_str());
    const std::string text = zephil::CompactDirectoryText(dir, argv[2], argv[3], argv[4]);
    if (!zephil::WriteFileAtomic(argv[1], text)) {
        std::fprintf(stderr, "make_directory: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(stderr, "make_directory: %zu repeaters from %zu files\n", dir.repeaters.size(),
                 dir.files.size());
    return dir.problems.empty() ? 0 : 1;
}
