#!/usr/bin/env bash
# Start-up of ANV_ZEPHIL until the main window is drawn (--no-splash
# --quit-after-show): median of RUNS runs (default 10; target < 0.4 s), and the
# peak memory of one run (maximum resident set size; target < 80 MB).
# Optimised build of its own; without DISPLAY the offscreen platform is used.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
runs="${RUNS:-10}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ANV_ZEPHIL -j2
program="$build/bin/ANV_ZEPHIL"
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
# The per-user store of the measurement is thrown away afterwards.
export XDG_CONFIG_HOME
XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$program" --no-splash --quit-after-show >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(printf '%s\n' "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")
echo "start-up to main window shown: median ${median} ms over ${runs} runs (all: $(echo $sorted | tr '\n' ' '))"

rss=$(/usr/bin/time -v "$program" --no-splash --quit-after-show 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}')
echo "peak memory after start-up: $(( rss / 1024 )) MB (${rss} kB maximum resident set size)"
