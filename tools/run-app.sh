#!/usr/bin/env bash
# Sets up, builds and starts the programming application ANV_ZEPHIL.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh"
bash "$root/tools/build-programs.sh" "$root/build" ANV_ZEPHIL
exec "$root/build/bin/ANV_ZEPHIL" "$@"
