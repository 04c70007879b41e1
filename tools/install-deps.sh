#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, if any is missing.
set -euo pipefail

packages=(cmake g++ make libncurses-dev libgtest-dev libbenchmark-dev libsdl2-dev faketime tmux
  pkg-config clang-format clang python3-pyte zlib1g-dev libx11-dev console-data xvfb xdotool
  x11-apps python3 python3-pandas)
# bench/results.sh: GNU time for the resident sets.
packages+=(time)
# temiros-server's HTTP library; wrk for its benchmark; Chromium and Selenium for the test that
# plays the web station's page through it.
packages+=(libcpp-httplib-dev wrk chromium chromium-driver python3-selenium)
# The Windows build: the MinGW-w64 cross compiler, the source-package tools that unpack SDL2 and
# zlib for it, Wine to run its tests, zip for the station's archive.
packages+=(g++-mingw-w64-x86-64-posix dpkg-dev wine64 xauth zip)
# The web station: Debian's Emscripten (with the JavaScript parser it needs) and node to build and
# run it; Chromium, its WebDriver and Python's selenium to test the page.
packages+=(emscripten node-acorn nodejs chromium chromium-driver python3-selenium)
# The benchmark's private sound server.
packages+=(pulseaudio)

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
