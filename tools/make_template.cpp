// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fallback template Init/ZEPHIL_0.dat delivered with the program:
// the record defaults of new data and no channels.
//   make_template <output path>
#include <cstdio>
#include <string_view>

#include "datafile/DefaultData.h"
#include "text/FileIo.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_template <output path>\n");
        return 2;
    }
    const zephil::Bytes bytes = zephil::MakeFallbackTemplate();
    if (!zephil::WriteFileAtomic(
            argv[1], std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        std::fprintf(stderr, "make_template: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
