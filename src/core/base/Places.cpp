// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Places.h"

namespace zephil {

std::string FillPlaces(std::string text, const std::vector<std::string>& args) {
    // From the last, so that %1 does not take the start of %10.
    for (std::size_t i = args.size(); i-- > 0;) {
        const std::string mark = "%" + std::to_string(i + 1);
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + args[i].size()))
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

}  // namespace zephil
