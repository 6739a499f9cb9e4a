#!/usr/bin/env bash
# Makes sure the Debian packages needed to build, test and package are
# installed. Only when some are missing it installs them: directly as root,
# otherwise through sudo; without either it prints the command to run and fails.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-base-dev-tools qt6-serialport-dev
          libgtest-dev googletest fonts-noto-cjk qt6-translations-l10n
          dpkg-dev file desktop-file-utils man-db poppler-utils)
if [ "${1:-}" = "--with-fuzz" ]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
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
