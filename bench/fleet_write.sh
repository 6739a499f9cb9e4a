#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A fleet write: one data file of 200 channels written by 'zephil write' to 1,
# 4 and 8 emulated radios at once, each held to 9600 baud. Prints the elapsed
# time, its ratio to one radio (target <= 1.10 for 8) and the CPU time of
# zephil per radio. Builds an optimised tree of its own (BUILD_DIR to use
# another) and runs there; the radios run in one emulator process each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
if [ -z "${BUILD_DIR:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-Wno-restrict -Wno-stringop-overflow -Wno-array-bounds" >/dev/null
fi
cmake --build "$build" --target zephil zephil_radio_emulator_tool -j2 >/dev/null
zephil="$build/bin/zephil"
emulator=$(find "$build" -name zephil_radio_emulator -type f -perm -u+x | head -n 1)
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$zephil" new --output "$work/new.dat" >/dev/null
python3 - >"$work/full.csv" <<'PY'
print("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
      "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power")
for n in range(1, 201):
    mhz = 430.0125 + n * 0.025 if n % 2 else 144.0 + n * 0.005
    print(f"{n},CH{n:03d},{mhz:.6f},,0,Tone,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High")
PY
"$zephil" import-csv "$work/full.csv" --into "$work/new.dat" --output "$work/full.dat" --replace --quiet

ports=()
for i in 1 2 3 4 5 6 7 8; do
  "$emulator" --baud 9600 >"$work/radio$i" &
  pids+=($!)
done
for i in 1 2 3 4 5 6 7 8; do
  while [ ! -s "$work/radio$i" ]; do sleep 0.05; done
  ports+=("$(head -n 1 "$work/radio$i")")
done

single=""
for n in 1 4 8; do
  args=()
  for ((i = 0; i < n; i++)); do args+=(--port "${ports[$i]}"); done
  /usr/bin/time -f "%e %U %S" -o "$work/time" \
    "$zephil" write "$work/full.dat" "${args[@]}" --dtmf-id-from 100 --quiet >"$work/out" || {
    cat "$work/out"; exit 1; }
  read -r elapsed user sys <"$work/time"
  [ -z "$single" ] && single=$elapsed
  python3 - "$n" "$elapsed" "$user" "$sys" "$single" <<'PY'
import sys
n, elapsed, user, sys_, single = int(sys.argv[1]), *map(float, sys.argv[2:])
print(f"{n} radio{'s' if n > 1 else ' '} at 9600 baud: {elapsed:6.2f} s elapsed, "
      f"ratio to one radio {elapsed / single:4.2f}, CPU {1000 * (user + sys_) / n:6.0f} ms per radio")
PY
done
