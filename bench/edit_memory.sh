#!/usr/bin/env bash
# Memory growth of the window program over 1,000 data-changing edits, once the
# undo history is full (target under 5 MB), in an optimised build of its own,
# without a display. An argument sets the number of edits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target edit_memory_bench -j2
QT_QPA_PLATFORM=offscreen ZEPHIL_SOURCE_DIR="$root" exec "$build/bin/edit_memory_bench" "$@"
