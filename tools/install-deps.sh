#!/usr/bin/env bash
# Installs the Debian packages that building and running the program need, and those named as
# arguments (tools/install-test-deps.sh names what the tests need besides), if any is missing.
set -euo pipefail

# The window machine talks to the X display itself (libx11-dev, libx11-xcb-dev) besides SDL2's
# video; the tone generator talks to a PulseAudio server itself (libpulse-dev's headers; the
# library is loaded at run time).
packages=(cmake g++ make pkg-config libncurses-dev libsdl2-dev libx11-dev libx11-xcb-dev
  libpulse-dev zlib1g-dev console-data)
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "${package}" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("${package}")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if ((EUID != 0)); then
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
