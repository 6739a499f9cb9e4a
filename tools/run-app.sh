#!/usr/bin/env bash
# Sets up, builds and starts the programming application ANV_ZEPHIL.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEPHIL_TESTS=OFF >/dev/null
cmake --build "$root/build" --target ANV_ZEPHIL -j"$(nproc)"
exec "$root/build/bin/ANV_ZEPHIL" "$@"
