#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts the programming application ANV_ZEPHIL, or with
# --dealer the dealer tool ANV_ZEPHIL_SetO. Other arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=ANV_ZEPHIL
args=()
for a in "$@"; do
  if [ "$a" = --dealer ]; then program=ANV_ZEPHIL_SetO; else args+=("$a"); fi
done
bash "$root/tools/deps.sh"
bash "$root/tools/build-programs.sh" "$root/build" "$program"
exec "$root/build/bin/$program" "${args[@]}"
