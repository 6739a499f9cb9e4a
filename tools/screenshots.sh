#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the pictures of the user guide and the README: starts the built
# programs under Xvfb on sample data, opens every window from the keyboard as
# a user would and saves each one as docs/images/NAME-en.png and NAME-zh.png.
#   screenshots.sh [BUILD_DIR] [OUT_DIR]   (default: build-test, docs/images)
# Needs Xvfb, xdotool and ImageMagick (import, convert): tools/deps.sh
# --pictures, which it runs, installs what is missing. The display is :56
# unless ZEPHIL_SHOT_DISPLAY names another. Run it again when a window changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh" --pictures
build=$(cd "${1:-$root/build-test}" && pwd)
out=${2:-$root/docs/images}
display=${ZEPHIL_SHOT_DISPLAY:-:56}
bin=$build/bin
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 1; }
done
for p in ANV_ZEPHIL ANV_ZEPHIL_SetO zephil; do
  [ -x "$bin/$p" ] || { echo "screenshots: $bin/$p is not built" >&2; exit 1; }
done
mkdir -p "$out"

tmp=$(mktemp -d)
xvfb_pid=
app_pid=
radio_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$radio_pid" ] && kill "$radio_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# A program folder of its own: the delivered files, 2-Tone shown, the
# production export unlocked, and sample channels.
home=$tmp/home
mkdir -p "$home"
cp -r "$bin/language" "$bin/Init" "$home/"
[ -d "$bin/help" ] && cp -r "$bin/help" "$home/"
cp -r "$bin/directories" "$home/"
# Add Repeaters Near starts from a place in New England.
printf '\n[Nearby]\nPlace=FN42li\n' >>"$home/language/mysetup.ini"
printf '\000\000\001\000\000\000\000\000' >"$home/Setting.ini"
printf 'ZEPHIL PRODUCTION EXPORT' >"$home/TestData.ini"
cat >"$tmp/channels.csv" <<'EOF'
Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE
1,CALL,145.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.5,,High,,,,,
2,RPT1,145.650000,-,0.600000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,12.5,,High,,,,,
3,RPT2,145.725000,-,0.600000,TSQL,123.0,123.0,023,NN,023,Tone->Tone,FM,12.5,,High,,,,,
4,SIMPLX,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.5,,Low,,,,,
5,UHF1,433.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.5,,High,,,,,
6,UHFRPT,439.100000,-,7.600000,DTCS,88.5,88.5,054,NN,054,Tone->Tone,FM,12.5,,High,,,,,
7,PMR1,446.006250,,0.000000,TSQL,67.0,67.0,023,NN,023,Tone->Tone,NFM,6.25,,Low,,,,,
8,PMR2,446.018750,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,,Low,,,,,
9,MARINE,156.800000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,25.0,,High,,,,,
10,WX,162.550000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,25.0,,Low,,,,,
EOF
ZEPHIL_HOME=$home "$bin/zephil" new --band 1 --output "$tmp/base.dat" >/dev/null
ZEPHIL_HOME=$home "$bin/zephil" import-csv "$tmp/channels.csv" --into "$tmp/base.dat" \
  --output "$tmp/sample.dat" --skip-invalid >/dev/null
# New data are the sample: the model's templates, for whichever band set starts.
for band in 0 1 2; do cp "$tmp/sample.dat" "$home/Init/ZEPHILP_$band.dat"; done

# A radio on a pseudo-terminal for the windows of a conversation (password,
# progress, embedded information), held to 9600 baud so that the progress
# stays long enough to be seen, and remembered as COM9.
radio_port=
emulator=$(find "$build" -name zephil_radio_emulator -type f -perm -u+x | head -n 1)
if [ -n "$emulator" ]; then
  "$emulator" --baud 9600 --password 1234 >"$tmp/radio.out" 2>/dev/null &
  radio_pid=$!
  for _ in $(seq 50); do
    radio_port=$(head -n 1 "$tmp/radio.out" 2>/dev/null || true)
    [ -n "$radio_port" ] && break
    sleep 0.1
  done
fi
if [ -n "$radio_port" ]; then
  sed -i 's/^comPort=.*/comPort=9/' "$home/language/mysetup.ini"
  printf '\n[ports]\nCOM9=%s\n' "$radio_port" >>"$home/language/mysetup.ini"
else
  echo "screenshots: no radio emulator in $build: no pictures of a conversation" >&2
fi

export ZEPHIL_HOME=$home HOME=$home XDG_CONFIG_HOME=$home/.config
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1

visible() { xdotool search --onlyvisible --pid "$app_pid" --name '.' 2>/dev/null | sort || true; }

# Waits for a visible window of the program that was not in $1 and prints it.
new_window() {
  local before=$1 w
  for _ in $(seq 100); do
    w=$(comm -13 <(echo "$before") <(visible) | tail -n 1)
    if [ -n "$w" ]; then sleep 1; echo "$w"; return 0; fi
    sleep 0.1
  done
  return 1
}

shot() {  # window name
  import -window "$1" "$tmp/shot.png"
  convert "$tmp/shot.png" -strip "$out/$2.png"
  echo "screenshots: $2.png"
}

keys() { xdotool key --clearmodifiers --delay 120 "$@"; sleep 0.4; }

# Without a window manager the keys go where the mouse clicked last: the
# empty end of the main window's tool bar.
focus_main() {
  xdotool mousemove --window "$main" 900 30 click 1
  sleep 0.3
}

# Opens a window with the keys given, saves it, closes it with Escape.
window_shot() {  # name keys...
  local name=$1 before w
  shift
  before=$(visible)
  focus_main
  keys "$@"
  if ! w=$(new_window "$before"); then
    echo "screenshots: no window for $name" >&2
    return 0
  fi
  shot "$w" "$name"
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  keys Escape
  for _ in $(seq 50); do
    xdotool search --onlyvisible --pid "$app_pid" --name '.' 2>/dev/null | grep -qx "$w" || return 0
    sleep 0.1
  done
  xdotool windowclose "$w" 2>/dev/null || true
}

# Waits up to a minute for the next window of the program and answers it
# with Return (the message at the end of a conversation).
answer_next() {  # before
  local w
  for _ in $(seq 60); do
    w=$(comm -13 <(echo "$1") <(visible) | tail -n 1)
    if [ -n "$w" ]; then
      sleep 0.5
      xdotool windowfocus --sync "$w" 2>/dev/null || true
      keys Return
      return 0
    fi
    sleep 1
  done
  return 1
}

# The windows of a conversation with the radio: the password it asks for, the
# progress of the read, and the embedded information.
conversation_shots() {
  local before w
  before=$(visible)
  focus_main
  keys alt+p r
  if ! w=$(new_window "$before"); then
    echo "screenshots: no password window" >&2
    return 0
  fi
  shot "$w" "password-$lang"
  before=$(visible)
  xdotool type --delay 120 1234
  keys Return
  if w=$(new_window "$before"); then shot "$w" "progress-$lang"; fi
  answer_next "$before" || echo "screenshots: the read did not end" >&2
  sleep 1
  window_shot "emg-$lang" alt+e e
}

for lang in en zh; do
  rm -rf "$home/.config"
  before=
  "$bin/ANV_ZEPHIL" --lang "$lang" --no-splash >"$tmp/app.log" 2>&1 &
  app_pid=$!
  main=$(new_window "")
  xdotool windowsize --sync "$main" 1000 640 2>/dev/null || true
  xdotool windowmove "$main" 0 0 2>/dev/null || true
  # The grid: click the first channel, select three more for the bulk edit.
  xdotool mousemove --window "$main" 420 95 click 1
  sleep 0.5
  shot "$main" "main-$lang"
  window_shot "channel-edit-$lang" alt+e c
  # The editor of a place without a channel (the sample fills 1..10).
  xdotool mousemove --window "$main" 420 95 click 1
  keys $(printf 'Down %.0s' $(seq 14))
  window_shot "channel-new-$lang" alt+e c
  xdotool mousemove --window "$main" 420 95 click 1
  keys shift+Down shift+Down shift+Down
  window_shot "bulk-edit-$lang" alt+e s
  window_shot "option-$lang" alt+e o
  window_shot "keys-$lang" alt+e k
  window_shot "dtmf-$lang" alt+e d
  window_shot "2tone-$lang" alt+e 2
  window_shot "5tone-$lang" alt+e 5
  window_shot "book-$lang" alt+e l
  window_shot "port-$lang" alt+s p
  # The port list opened, as a user picks a port.
  before=$(visible)
  focus_main
  keys alt+s p
  if w=$(new_window "$before"); then
    before=$(visible)
    keys alt+Down
    if p=$(new_window "$before"); then shot "$p" "port-list-$lang"; fi
    keys Escape Escape
  fi
  window_shot "model-$lang" alt+m i
  window_shot "print-preview-$lang" ctrl+p
  window_shot "nearby-$lang" alt+f t
  window_shot "production-$lang" alt+h p
  window_shot "help-$lang" F1
  [ -n "$radio_port" ] && conversation_shots
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true

  "$bin/ANV_ZEPHIL_SetO" --lang "$lang" >"$tmp/dealer.log" 2>&1 &
  app_pid=$!
  w=$(new_window "")
  shot "$w" "dealer-$lang"
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
done
