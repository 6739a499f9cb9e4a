#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the window programs through the accessibility bus, as a screen
# reader (Orca) sees them: starts ANV_ZEPHIL and ANV_ZEPHIL_SetO under Xvfb in
# a D-Bus session of their own, opens the function settings, the DTMF dialog
# and the channel editor from the keyboard, and lists every control of each
# window with its role and name. Fails when a control has no name or shares
# its name with another control of the same window.
#   check-accessibility.sh [BUILD_DIR] [en|zh]   (default: build-test, en)
# Needs Xvfb, xdotool, dbus-run-session (dbus), at-spi2-core and python3-pyatspi
# (tools/deps.sh --accessibility, which it runs, installs what is missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${ZEPHIL_A11Y_INNER:-}" ] || bash "$root/tools/deps.sh" --accessibility
build=$(cd "${1:-$root/build-test}" && pwd)
lang=${2:-en}
display=${ZEPHIL_A11Y_DISPLAY:-:57}
# pyatspi comes with the system's Python, whatever python3 is first in PATH.
python=${PYTHON:-/usr/bin/python3}
for tool in Xvfb xdotool dbus-run-session "$python"; do
  command -v "$tool" >/dev/null || { echo "check-accessibility: $tool is missing" >&2; exit 1; }
done
"$python" -c 'import pyatspi' 2>/dev/null ||
  { echo "check-accessibility: python3-pyatspi is missing (apt-get install python3-pyatspi)" >&2; exit 1; }

if [ -z "${ZEPHIL_A11Y_INNER:-}" ]; then
  exec env ZEPHIL_A11Y_INNER=1 dbus-run-session -- bash "$0" "$build" "$lang"
fi

tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1000x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
# The accessibility bus of this session; Qt reports to it when asked to.
for launcher in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  if [ -x "$launcher" ]; then "$launcher" --launch-immediately >/dev/null 2>&1 & pids+=($!); break; fi
done
sleep 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 ASAN_OPTIONS=detect_leaks=0
home=$tmp/home
mkdir -p "$home"
cp -r "$build/bin/language" "$build/bin/Init" "$home/"
export ZEPHIL_HOME=$home HOME=$home XDG_CONFIG_HOME=$home/.config

"$build/bin/ANV_ZEPHIL" --lang "$lang" --no-splash >"$tmp/app.log" 2>&1 &
app=$!
pids+=($app)
"$build/bin/ANV_ZEPHIL_SetO" --lang "$lang" >"$tmp/dealer.log" 2>&1 &
pids+=($!)
sleep 4
main=$(xdotool search --onlyvisible --pid "$app" --name '.' | head -n 1)

check() {  # title-of-the-step
  "$python" "$root/tools/a11y_controls.py" "$1"
}

status=0
check "main window and dealer tool" || status=1
for keys in "alt+e o" "alt+e d" "alt+e c"; do
  # Without a window manager the keys go where the mouse clicked last.
  xdotool mousemove --window "$main" 900 30 click 1
  sleep 0.3
  # shellcheck disable=SC2086
  xdotool key --clearmodifiers --delay 150 $keys
  sleep 2
  check "after $keys" || status=1
  xdotool key Escape
  sleep 1
done
exit $status
