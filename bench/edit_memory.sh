#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory growth of the window program while it is used: rounds of 1,000
# Page Down/Up presses in the channel grid and 1,000 data-changing edits,
# until the growth must have levelled off; prints the growth per thousand
# header repaints after the first round (target: none). In an optimised build
# of its own, without a display. An argument sets the number of rounds (6).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target edit_memory_bench -j2
QT_QPA_PLATFORM=offscreen ZEPHIL_SOURCE_DIR="$root" exec "$build/bin/edit_memory_bench" "$@"
