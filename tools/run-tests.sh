#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds (with AddressSanitizer and UBSan, warnings as errors) and
# runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh" --test
build="$root/build-test"
# An earlier run as root leaves a build folder the user cannot write.
if [ -e "$build" ] && [ ! -w "$build" ]; then
  echo "$build belongs to another user (an earlier run as root?); remove it: sudo rm -rf $build" >&2
  exit 1
fi
launcher=()
# A compiler cache, when present, makes rebuilds of other checkouts cheap.
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEPHIL_SANITIZE=ON -DZEPHIL_WERROR=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
