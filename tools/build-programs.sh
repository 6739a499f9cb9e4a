#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the optimised programs, without the tests, as a user
# gets them. Usage: build-programs.sh BUILD_DIR [TARGET...] (no target: every
# program). ZEPHIL_WERROR=ON in the environment turns warnings into errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
# An earlier run as root leaves a build folder the user cannot write.
if [ -e "$build" ] && [ ! -w "$build" ]; then
  echo "$build belongs to another user (an earlier run as root?); remove it: sudo rm -rf $build" >&2
  exit 1
fi
launcher=()
# A compiler cache, when present, makes rebuilds of other checkouts cheap.
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEPHIL_TESTS=OFF \
  -DZEPHIL_WERROR="${ZEPHIL_WERROR:-OFF}" "${launcher[@]}" >/dev/null
targets=()
if [ $# -gt 0 ]; then targets=(--target "$@"); fi
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
