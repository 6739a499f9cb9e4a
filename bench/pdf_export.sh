#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The printed channel list of a full radio (200 memory channels, VFO1/2, TRF) as
# `zephil export-pdf` writes it, in English and Chinese: processor time (also
# against the CSV export of the same radio), elapsed time and peak memory of the
# whole command, medians of RUNS runs (5), in an optimised build of its own
# (BUILD_DIR to use another), without a display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
if [ -z "${BUILD_DIR:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target zephil -j2 >/dev/null
zephil="$build/bin/zephil"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$zephil" new --output "$work/new.dat" >/dev/null
python3 - >"$work/full.csv" <<'PY'
print("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
      "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power")
for n in range(1, 201):
    mhz = 430.0125 + n * 0.025 if n % 2 else 144.0 + n * 0.005
    print(f"{n},CH{n:03d},{mhz:.6f},,0,Tone,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High")
PY
"$zephil" import-csv "$work/full.csv" --into "$work/new.dat" --output "$work/full.dat" --replace --quiet
# The CSV export of the same radio is the yardstick: the processor time of
# the PDF export over that of the CSV export (median of RUNS runs each).
runs="${RUNS:-5}"
cpu() {  # label command...
  local label=$1 times=()
  shift
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%U %S %e %M" -o "$work/time" "$@" >/dev/null
    times+=("$(cat "$work/time")")
  done
  printf '%s\n' "${times[@]}" | python3 -c '
import sys, statistics
rows = [list(map(float, l.split())) for l in sys.stdin if l.strip()]
cpu = statistics.median(r[0] + r[1] for r in rows)
print(f"{cpu:.3f} {statistics.median(r[2] for r in rows):.3f} {max(r[3] for r in rows):.0f}")' >"$work/$label"
}
cpu csv "$zephil" export-csv "$work/full.dat" --output "$work/full-out.csv" --force
read -r csv_cpu _ _ <"$work/csv"
echo "export-csv: ${csv_cpu} s processor time"
for lang in en zh; do
  cpu "pdf-$lang" "$zephil" export-pdf "$work/full.dat" --output "$work/$lang.pdf" --lang "$lang" --force
  read -r pdf_cpu elapsed peak <"$work/pdf-$lang"
  ratio=$(python3 -c "print(f'{$pdf_cpu / max($csv_cpu, 0.001):.1f}')")
  echo "export-pdf --lang $lang: ${pdf_cpu} s processor time (${ratio} x export-csv), ${elapsed} s elapsed," \
    "${peak} KB peak, $(stat -c %s "$work/$lang.pdf") bytes"
done
