#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory (/usr/bin/time -v, "Maximum resident set size") of zephil on big
# inputs: a data file saved over a big file that must be rewritten in place
# (it has a second hard link), and `load` / `import-csv` of a big JSON or CSV
# file. In an optimised build of its own; ZEPHIL=path/to/zephil measures that
# program instead (to compare two builds). IN_PLACE_MB and TEXT_MB set the sizes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${ZEPHIL:-}" ]; then
  build="${BUILD_DIR:-$root/build-bench}"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target zephil -j2 >/dev/null
  ZEPHIL="$build/bin/zephil"
fi
in_place_mb="${IN_PLACE_MB:-256}"
text_mb="${TEXT_MB:-16}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command; prints its exit code, peak memory and elapsed time.
measure() {
  local what=$1
  shift
  local code=0
  /usr/bin/time -v -o "$work/time" "$@" >/dev/null 2>"$work/err" || code=$?
  local kb secs
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
  secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
  printf '%-44s exit %s, %7d KB peak, %s elapsed\n' "$what" "$code" "$kb" "$secs"
  sed -n '1s/^/    /p' "$work/err"
}

"$ZEPHIL" new --output "$work/new.dat" >/dev/null
measure "new data file (floor)" "$ZEPHIL" new --output "$work/floor.dat"

# A big file with a second name: the save cannot replace it, it rewrites it in place.
head -c "$((in_place_mb << 20))" /dev/zero | tr '\0' 'x' >"$work/big.dat"
ln "$work/big.dat" "$work/second.dat"
measure "save over a ${in_place_mb} MiB file in place" "$ZEPHIL" new --output "$work/big.dat" --force
rm -f "$work/big.dat" "$work/second.dat" "$work/.big.dat~"

python3 - "$work" "$text_mb" <<'PY'
import sys
work, mb = sys.argv[1], int(sys.argv[2])
size = mb << 20
with open(f"{work}/big.json", "w") as f:
    f.write('{"junk":[' + ",".join(["1"] * (size // 2 - 8)) + "]}")
with open(f"{work}/big.csv", "w") as f:
    f.write("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
            "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power\n")
    n = 0
    while f.tell() < size:
        n += 1
        f.write(f"{n},CH{n % 1000},145.{n % 1000:03d}000,,0,Tone,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High\n")
PY
measure "load of a ${text_mb} MiB JSON file" "$ZEPHIL" load "$work/big.json" --output "$work/j.dat"
measure "import-csv of a ${text_mb} MiB CSV file" \
  "$ZEPHIL" import-csv "$work/big.csv" --into "$work/new.dat" --output "$work/c.dat" --quiet
