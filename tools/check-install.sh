#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks an installed copy and the Debian package of a built tree:
#   check-install.sh BUILD_DIR   (an optimised build, e.g. build-release)
# Installs into a temporary DESTDIR with prefix /usr, makes it read-only and
# starts the installed programs as a user whose home is a temporary folder
# (as "nobody" when run as root, so that the read-only tree holds); fails when
# they write anywhere but that home. Then checks the desktop entries, the
# manual page and the package built by cpack: its file list, its dependencies
# and that it carries no maintainer scripts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: check-install.sh BUILD_DIR}" && pwd)

fail() {
  echo "check-install: FAILED: $*" >&2
  exit 1
}
step() { echo "check-install: $*"; }

tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
dest=$tmp/dest
usr=$dest/usr

step "installing into $dest"
DESTDIR=$dest cmake --install "$build" --prefix /usr >"$tmp/install.log" ||
  { cat "$tmp/install.log" >&2; fail "cmake --install"; }

expected=(bin/ANV_ZEPHIL bin/ANV_ZEPHIL_SetO bin/zephil
          share/anv-zephil/language/english.ini share/anv-zephil/language/chinese.ini
          share/anv-zephil/language/mysetup.ini share/anv-zephil/Init/ZEPHIL_0.dat
          share/anv-zephil/StartE.jpg share/anv-zephil/StartC.jpg
          share/anv-zephil/directories/ard-repeaterlist.csv share/anv-zephil/directories/ard-repeaterlist.LICENSE
          share/applications/anv-zephil.desktop share/applications/anv-zephil-seto.desktop
          share/man/man1/zephil.1.gz share/man/man1/ANV_ZEPHIL.1.gz share/man/man1/ANV_ZEPHIL_SetO.1.gz
          share/anv-zephil/help/guide.en.html share/anv-zephil/help/guide.zh.html
          lib/udev/rules.d/60-anv-zephil-cables.rules
          share/icons/hicolor/scalable/apps/anv-zephil.svg share/icons/hicolor/scalable/apps/anv-zephil-seto.svg
          share/doc/anv-zephil/copyright)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/anv-zephil.png"
             "share/icons/hicolor/${size}x${size}/apps/anv-zephil-seto.png")
done
for f in "${expected[@]}"; do
  [ -s "$usr/$f" ] || fail "the installed tree lacks $f"
done

step "validating the desktop entries"
for entry in "$usr"/share/applications/*.desktop; do
  desktop-file-validate --no-hints "$entry" || fail "$(basename "$entry") is not a valid desktop entry"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -s "$usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "$(basename "$entry") names icon '$icon', which is not installed"
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$usr/bin/$exec_name" ] || fail "$(basename "$entry") starts '$exec_name', which is not installed"
done

step "rendering the manual pages"
for name in zephil ANV_ZEPHIL ANV_ZEPHIL_SetO; do
  page=$tmp/$name.txt
  warnings=$(MANWIDTH=80 man --warnings -P cat -l "$usr/share/man/man1/$name.1.gz" 2>&1 >"$page") ||
    fail "man -l $name.1.gz does not render"
  [ -z "$warnings" ] || fail "man -l $name.1.gz warns: $warnings"
  for text in NAME SYNOPSIS "EXIT STATUS" FILES ENVIRONMENT; do
    grep -qF -- "$text" "$page" || fail "the manual page $name(1) lacks \"$text\""
  done
done
for text in "zephil read" "zephil dealer multi-write" "-o, --output FILE.dat" EXAMPLES "--skip-invalid --renumber"; do
  grep -qF -- "$text" "$tmp/zephil.txt" || fail "the manual page zephil(1) lacks \"$text\""
done

# The installed programs run as a user with a temporary home, in a folder in
# it, from a tree nobody may write to.
home=$tmp/home
work=$home/work
mkdir -p "$home" "$work" "$tmp/runtime"
chmod 700 "$tmp/runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody: "$home" "$work" "$tmp/runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod -R a-w "$dest"
run() {
  (cd "$work" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
    -u ZEPHIL_HOME -u ZEPHIL_TRACE HOME="$home" XDG_RUNTIME_DIR="$tmp/runtime" TMPDIR="$work" \
    QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "${as_user[@]}" timeout 120 "$@")
}
snapshot() {
  find "$dest" -printf '%p %s %m %T@\n' | sort
  find "$root" -path "$root/build*" -prune -o -newer "$tmp/marker" -print
  for d in .config .local .cache; do
    [ -d "$HOME/$d" ] && find "$HOME/$d" -newer "$tmp/marker" -print
  done
  return 0
}
touch "$tmp/marker"
sleep 1
snapshot >"$tmp/before"

step "running the installed zephil and ANV_ZEPHIL"
version=$(run "$usr/bin/zephil" --version) || fail "installed zephil --version"
[[ $version == "zephil "[0-9]* ]] ||
  fail "installed zephil --version printed '$version'"
run "$usr/bin/zephil" new --band 1 --output "$work/radio.dat" || fail "installed zephil new"
run "$usr/bin/zephil" show "$work/radio.dat" >"$tmp/show.txt" || fail "installed zephil show"
[ -s "$tmp/show.txt" ] || fail "installed zephil show printed nothing"
run "$usr/bin/ANV_ZEPHIL_SetO" --help >/dev/null || fail "installed ANV_ZEPHIL_SetO --help"
run "$usr/bin/ANV_ZEPHIL" --no-splash --quit-after-show ||
  fail "installed ANV_ZEPHIL did not show its main window and end (exit code $?)"

snapshot >"$tmp/after"
diff "$tmp/before" "$tmp/after" >&2 || fail "the installed programs wrote outside their home folder (see above)"
for f in language/mysetup.ini Setting.ini; do
  [ -f "$home/.config/ANV_ZEPHIL/$f" ] || fail "the first start did not create ~/.config/ANV_ZEPHIL/$f"
done
chmod -R u+w "$dest"

step "building the Debian package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack -G DEB"; }
debs=("$tmp"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in "${expected[@]}"; do
  grep -qxF "./usr/$f" <<<"$listing" || fail "the package lacks /usr/$f"
done
[ "$(dpkg-deb -f "$deb" Package)" = anv-zephil ] || fail "the package is not named anv-zephil"
[ "$(dpkg-deb -f "$deb" Section)" = hamradio ] || fail "the package is not in section hamradio"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6serialport6 libc6 qt6-qpa-plugins fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
grep -q fonts-wqy-microhei <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "the package does not recommend the small CJK font"
grep -q fonts-noto-cjk <<<"$(dpkg-deb -f "$deb" Suggests)" || fail "the package does not suggest the large CJK font"
case "$(dpkg-deb -f "$deb" Maintainer)" in
  *localhost* | "") fail "the package's maintainer is a placeholder" ;;
esac
head -1 "$usr/share/doc/anv-zephil/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
dpkg-deb -e "$deb" "$tmp/control"
for script in preinst postinst prerm postrm; do
  [ ! -e "$tmp/control/$script" ] || fail "the package carries a $script script"
done
dpkg-deb -x "$deb" "$tmp/unpacked"
run "$tmp/unpacked/usr/bin/zephil" --version >/dev/null || fail "zephil from the package does not start"

step "passed ($(basename "$deb"))"
