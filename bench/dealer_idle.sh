#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The dealer tool left alone: the files it opens while it starts (its first
# burst of opens, up to the first pause of 0.4 s) and while its window sits
# idle for IDLE seconds (default 20) after SETTLE seconds (default 5), counted
# by strace; then, in a second run without strace, the processor time it takes
# over the same idle time. Target: next to no opens
# while idle (the port list looks again only when a device may have changed).
# Optimised build of its own (BUILD_DIR to use another); PROGRAM names an
# ANV_ZEPHIL_SetO to measure instead. Without DISPLAY the offscreen platform
# is used.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
settle="${SETTLE:-5}"
idle="${IDLE:-20}"
if [ -z "${PROGRAM:-}" ]; then
  build="${BUILD_DIR:-$root/build-bench}"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target ANV_ZEPHIL_SetO -j2 >/dev/null
  PROGRAM="$build/bin/ANV_ZEPHIL_SetO"
fi
command -v strace >/dev/null || { echo "strace is needed (apt-get install strace)" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The settings of the measurement are thrown away afterwards.
export XDG_CONFIG_HOME="$work/config"

# Opens, with their times, of the program and every thread it starts.
strace -f -ttt -qq -e trace=open,openat,openat2 -o "$work/trace" "$PROGRAM" >/dev/null 2>&1 &
pid=$!
sleep $((settle + idle))
# The program ends; strace follows it out and writes the rest of the trace.
child=$(pgrep -P "$pid" | head -n 1 || true)
kill "${child:-$pid}" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""
python3 - "$work/trace" "$settle" "$idle" <<'PY'
import sys
path, settle, idle = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
times = []
for line in open(path, errors="replace"):
    parts = line.split()
    if len(parts) > 2 and parts[2].startswith(("open(", "openat(", "openat2(")):
        times.append(float(parts[1]))
if not times:
    sys.exit("no opens recorded")
t0 = times[0]
start = 1
while start < len(times) and times[start] - times[start - 1] < 0.4:
    start += 1
quiet = sum(1 for t in times if t0 + settle <= t < t0 + settle + idle)
print(f"start: {start} file opens in {times[start - 1] - t0:.1f} s; "
      f"{sum(1 for t in times if t < t0 + settle)} in the first {settle:.0f} s")
print(f"idle {idle:.0f} s: {quiet} file opens ({quiet / idle:.1f} a second)")
PY

# Processor time over the idle time, without strace.
"$PROGRAM" >/dev/null 2>&1 &
pid=$!
sleep "$settle"
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$idle"
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "idle $idle s: $(( (after - before) * 1000 / hz )) ms of processor time"
