#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Choosing repeaters near a place: the shipped directory and 100,000
# synthetic records, in an optimised build of its own; --window also times the
# window's list key by key (builds the windows too).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "${1:-}" = --window ]; then
  cmake --build "$build" --target nearby_window_bench -j2
  QT_QPA_PLATFORM=offscreen exec "$build/bin/nearby_window_bench" "$root" --window
fi
cmake --build "$build" --target nearby_bench -j2
exec "$build/bin/nearby_bench" "$root"
