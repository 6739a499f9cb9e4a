#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of ANV_ZEPHIL until the main window is drawn (--no-splash
# --quit-after-show) against the floor, a minimal Qt Widgets program showing a
# main window with one menu and a 203x10 table (bench/floor_window.cpp), both
# windows 900x600: the two run in turn RUNS times (default 10), and the medians
# and the median of the pairwise ratios are printed (target: ratio <= 1.5).
# Then the peak memory of one run (maximum resident set size; target < 80 MB).
# Optimised build of its own; without DISPLAY the offscreen platform is used
# (run it under Xvfb for the figures of a real display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
runs="${RUNS:-10}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ANV_ZEPHIL floor_window_bench -j2
program="$build/bin/ANV_ZEPHIL"
floor="$build/bin/floor_window_bench"
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
# The per-user store of the measurement is thrown away afterwards.
export XDG_CONFIG_HOME
XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
# Both windows 900x600 pixels, so both paint as much: without a stored
# placement the program fills the screen. Twips, 15 to the pixel.
mkdir -p "$XDG_CONFIG_HOME/ANV_ZEPHIL"
printf '[Settings]\nMainLeft=0\nMainTop=0\nMainWidth=13500\nMainHeight=9000\n' \
  >"$XDG_CONFIG_HOME/ANV_ZEPHIL/ANV_ZEPHIL.conf"

# Wall time of one run in microseconds.
run_us() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One run of each first, not counted: the file cache is warm for both.
run_us "$program" --no-splash --quit-after-show >/dev/null
run_us "$floor" >/dev/null
app_times=()
floor_times=()
ratios=()
for _ in $(seq "$runs"); do
  a=$(run_us "$program" --no-splash --quit-after-show)
  f=$(run_us "$floor")
  app_times+=("$a")
  floor_times+=("$f")
  ratios+=("$(awk -v a="$a" -v f="$f" 'BEGIN { printf "%.3f", a / f }')")
done
app_median=$(printf '%s\n' "${app_times[@]}" | median)
floor_median=$(printf '%s\n' "${floor_times[@]}" | median)
ratio_median=$(printf '%s\n' "${ratios[@]}" | median)
ms() { awk -v u="$1" 'BEGIN { printf "%.1f", u / 1000 }'; }
echo "start-up to main window shown: median $(ms "$app_median") ms over $runs runs"
echo "floor (Qt Widgets window, menu, 203x10 table): median $(ms "$floor_median") ms"
echo "ratio ANV_ZEPHIL / floor: median $ratio_median (pairs: ${ratios[*]}; target <= 1.5)"

rss=$(/usr/bin/time -v "$program" --no-splash --quit-after-show 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}')
echo "peak memory after start-up: $(( rss / 1024 )) MB (${rss} kB maximum resident set size)"
