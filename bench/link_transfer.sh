#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Transfer speed of the programming exchange against the radio emulator held
# to 9600 baud: elapsed time / wire-time limit (target <= 1.05) and CPU time.
# Builds an optimised tree of its own (build-bench) and runs the benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
# Optimised builds may warn where the checked builds do not; a benchmark is no
# place to enforce that.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="-Wno-restrict -Wno-stringop-overflow -Wno-array-bounds" >/dev/null
cmake --build "$build" --target link_transfer_bench -j2
exec "$build/bin/link_transfer_bench"
