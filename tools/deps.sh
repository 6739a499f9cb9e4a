#!/usr/bin/env bash
# Makes sure the Debian packages needed are installed:
#   deps.sh              to build and run the programs (tools/run-app.sh)
#   deps.sh --test       also to test and package them (tools/run-tests.sh, CI)
#   deps.sh --with-fuzz  also the fuzzing compiler (implies --test)
# Only when some are missing it installs them: directly as root, otherwise
# through sudo; without either it prints the command to run and fails.
set -euo pipefail

# Build and run: the compiler, Qt, Qt's own dialog translations, the font of
# the English windows and a font for the Chinese texts (the small one, unless
# the large one is there).
packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-translations-l10n fonts-dejavu-core)
# Tests and packaging: the test framework, the font the screen tests and the
# PDF checks expect, the package and install checks, formatting.
test_packages=(libgtest-dev googletest fonts-noto-cjk
               dpkg-dev file desktop-file-utils man-db poppler-utils clang-format-14)
case "${1:-}" in
  --test) packages+=("${test_packages[@]}") ;;
  --with-fuzz) packages+=("${test_packages[@]}" clang libclang-rt-14-dev) ;;
  "") ;;
  *) echo "usage: deps.sh [--test | --with-fuzz]" >&2; exit 2 ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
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
