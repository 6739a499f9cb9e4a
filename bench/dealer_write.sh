#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# zephil dealer write against the radio emulator held to 9600 baud: the
# median elapsed time and processor time of RUNS writes (default 5) of one
# field. Optimised build of its own (BUILD_DIR to use another); ZEPHIL and
# EMULATOR name the programs to measure instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs="${RUNS:-5}"
if [ -z "${ZEPHIL:-}" ] || [ -z "${EMULATOR:-}" ]; then
  build="${BUILD_DIR:-$root/build-bench}"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-Wno-restrict -Wno-stringop-overflow -Wno-array-bounds" >/dev/null
  cmake --build "$build" --target zephil zephil_radio_emulator_tool -j2 >/dev/null
  ZEPHIL="$build/bin/zephil"
  EMULATOR=$(find "$build" -name zephil_radio_emulator -type f -perm -u+x | head -n 1)
fi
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

# One radio with a factory identity and dealer block.
"$EMULATOR" --baud 9600 --radios 1 >"$work/radio" &
pid=$!
while [ ! -s "$work/radio" ]; do sleep 0.05; done
port=$(head -n 1 "$work/radio")

for ((i = 0; i < runs; i++)); do
  /usr/bin/time -f "%e %U %S" -o "$work/time" \
    "$ZEPHIL" dealer write --port "$port" --set "Seller=Bench $i" --quiet
  cat "$work/time" >>"$work/times"
done
python3 - "$work/times" <<'PY'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1])]
elapsed = statistics.median(r[0] for r in rows)
cpu = statistics.median(r[1] + r[2] for r in rows)
print(f"zephil dealer write at 9600 baud: {elapsed:.2f} s elapsed, {cpu * 1000:.0f} ms processor time "
      f"(median of {len(rows)})")
PY
