#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Full redraw of the channel grid with 203 channels (target < 5 ms), in an
# optimised build of its own, without a display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target grid_redraw_bench -j2
QT_QPA_PLATFORM=offscreen ZEPHIL_SOURCE_DIR="$root" exec "$build/bin/grid_redraw_bench" "$@"
