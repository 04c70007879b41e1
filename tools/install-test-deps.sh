#!/usr/bin/env bash
# Installs, besides what building and running need, the Debian packages the tests, the
# benchmarks and the packages' builds need, if any is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# The unit tests and benchmarks; the end-to-end tests in tmux on a fast clock, and in a window
# on a private X server.
packages=(libgtest-dev libbenchmark-dev faketime tmux clang-format clang python3 python3-pyte
  python3-pandas xvfb xdotool x11-apps)
# The Windows build: the MinGW-w64 cross compiler, the source-package tools that unpack SDL2 and
# zlib for it, Wine to run its tests, zip for the station's archive, wixl and msitools for its
# MSI package.
packages+=(g++-mingw-w64-x86-64-posix dpkg-dev wine64 xauth zip wixl msitools)
# The web station: Debian's Emscripten (with the JavaScript parser it needs) and node to build and
# run it; Chromium, its WebDriver and Python's selenium to test the page.
packages+=(emscripten node-acorn nodejs chromium chromium-driver python3-selenium)
# The benchmark's and the tests' private sound server, and the recorder of what its sink played;
# GNU time for the resident sets of bench/results.sh.
packages+=(pulseaudio pulseaudio-utils time)
# temiros-server's HTTP library, and wrk for its benchmark.
packages+=(libcpp-httplib-dev wrk)
# The Debian package: its checks (lintian), the clean Debian root it is installed into for its
# test (mmdebstrap, with the archive's keys to check what it fetches) and the manual pages'
# rendering.
packages+=(lintian mmdebstrap gpg debian-archive-keyring man-db)

exec "${root}/tools/install-deps.sh" "${packages[@]}"
