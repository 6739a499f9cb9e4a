#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes sure the Debian packages a command needs are installed, each command's
# list in full:
#   deps.sh                  build, run and package the programs (tools/run-app.sh,
#                            tools/build-programs.sh, cpack -G DEB)
#   deps.sh --test           also test them (tools/run-tests.sh, CI)
#   deps.sh --pictures       also take the pictures (tools/screenshots.sh)
#   deps.sh --accessibility  also check the names on the accessibility bus
#                            (tools/check-accessibility.sh)
#   deps.sh --bench          also run the benchmarks (bench/*.sh)
#   deps.sh --with-fuzz      also the fuzzing compiler (implies --test)
# Several options may be given. Only when some are missing it installs them:
# directly as root, otherwise through sudo; without either it prints the
# command to run and fails.
set -euo pipefail

# Build, run and package: the compiler, Qt, Qt's own dialog translations, the
# font of the English windows and a font for the Chinese texts (the small one,
# unless the large one is there); cpack's Debian package reads the programs
# with `file` (dpkg-shlibdeps comes with build-essential).
packages=(build-essential cmake ninja-build pkg-config file
          qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-translations-l10n fonts-dejavu-core)
# Tests and packaging checks: the test framework, the font the screen tests and
# the PDF checks expect, the package and install checks, formatting.
test_packages=(libgtest-dev googletest fonts-noto-cjk
               dpkg-dev file desktop-file-utils man-db poppler-utils clang-format-14)
# The pictures: a display of its own, keys typed into it, the windows saved.
picture_packages=(xvfb xdotool imagemagick)
# The accessibility check: the bus, its Python client, a display.
accessibility_packages=(python3 python3-pyatspi at-spi2-core dbus xvfb xdotool)
# The benchmarks: their sample data are made with Python, /usr/bin/time measures.
bench_packages=(python3 time)
for option in "$@"; do
  case "$option" in
    --test) packages+=("${test_packages[@]}") ;;
    --pictures) packages+=("${picture_packages[@]}") ;;
    --accessibility) packages+=("${accessibility_packages[@]}") ;;
    --bench) packages+=("${bench_packages[@]}") ;;
    --with-fuzz) packages+=("${test_packages[@]}" clang libclang-rt-14-dev) ;;
    *) echo "usage: deps.sh [--test] [--pictures] [--accessibility] [--bench] [--with-fuzz]" >&2; exit 2 ;;
  esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${packages[@]}"; do
  installed "$p" || [[ " ${missing[*]} " =~ " $p " ]] || missing+=("$p")
done
if ! installed fonts-wqy-microhei && ! installed fonts-noto-cjk && [[ ! " ${missing[*]} " =~ " fonts-noto-cjk " ]]; then
  missing+=(fonts-wqy-microhei)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y -qq --no-install-recommends "${missing[@]}")
echo "These Debian packages are missing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing them." >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  "${install[@]}"
elif command -v sudo >/dev/null; then
  echo "Installing them with sudo." >&2
  sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  sudo env DEBIAN_FRONTEND=noninteractive "${install[@]}"
else
  echo "Neither root nor sudo is available to install them. Run as root:" >&2
  echo "  apt-get update && ${install[*]}" >&2
  exit 1
fi
