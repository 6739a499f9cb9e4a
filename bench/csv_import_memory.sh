#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory of `zephil import-csv` on a long list: 200,000 rows in the export's
# layout (Locations 1..200 over and over, so that most rows are refused as a
# Location used twice, and with --renumber --skip-invalid as a list a user
# trims later). Prints the peak resident memory of each run and per row, in an
# optimised build of its own, without a display.
# ROWS=N changes the number of rows; BUILD_DIR the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
rows="${ROWS:-200000}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target zephil -j2 >/dev/null
zephil="$build/bin/zephil"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$zephil" new --output "$work/new.dat" >/dev/null
ROWS="$rows" python3 - >"$work/long.csv" <<'PY'
import os
print("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
      "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE")
for i in range(int(os.environ["ROWS"])):
    n = i % 200 + 1
    mhz = 430.0125 + n * 0.025 if n % 2 else 144.0 + n * 0.005
    print(f"{n},CH{n:03d},{mhz:.6f},,0.000000,Tone,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,")
PY
echo "$(wc -l <"$work/long.csv") lines, $(stat -c %s "$work/long.csv") bytes"
measure() {
  local what=$1
  shift
  /usr/bin/time -f "%M" -o "$work/rss" "$zephil" import-csv "$work/long.csv" --into "$work/new.dat" \
    --output "$work/out.dat" --force --quiet "$@" >/dev/null 2>&1 || true
  local kb
  kb=$(tail -1 "$work/rss")
  echo "$what: ${kb} KB peak, $((kb * 1024 / rows)) bytes per row"
}
measure "as numbered (most rows refused)" --check
measure "renumbered, skipping what finds no place" --renumber --skip-invalid
