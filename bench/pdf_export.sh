#!/usr/bin/env bash
# The printed channel list of a full radio (200 memory channels, VFO1/2, TRF) as
# `zephil export-pdf` writes it, in English and Chinese: elapsed time and peak
# memory of the whole command, in an optimised build of its own, without a display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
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
for lang in en zh; do
  /usr/bin/time -f "export-pdf --lang $lang: %e s elapsed, %M KB peak" \
    "$zephil" export-pdf "$work/full.dat" --output "$work/$lang.pdf" --lang "$lang"
  echo "  $(stat -c %s "$work/$lang.pdf") bytes"
done
