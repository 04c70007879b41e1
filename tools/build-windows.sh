#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64 (into build-windows/), with their tests, and
# lays out what a Windows station needs in dist/windows/, zipped as dist/temiros-windows-x64.zip.
# Arguments are passed on to CMake.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${root}/build-windows"
jobs="$(($(nproc) < 8 ? $(nproc) : 8))"

"${root}/tools/install-deps.sh"
prefix="$("${root}/tools/windows-libs.sh")"

# The tests run under Wine as they are built; its prefix is made first, once, so that the
# parallel runs do not each start making it.
wine64=/usr/lib/wine/wine64
if [[ -x "${wine64}" && ! -f "${build}/wine-prefix/system.reg" ]]; then
  mkdir -p "${build}"
  WINEPREFIX="${build}/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    "${wine64}" wineboot --init > /dev/null 2>&1
  WINEPREFIX="${build}/wine-prefix" /usr/lib/wine/wineserver -w
fi

# Optimised as the Linux build is (-O2); without debug information, which Windows tools would not
# read.
cmake -S "${root}" -B "${build}" -DCMAKE_TOOLCHAIN_FILE="${root}/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_FIND_ROOT_PATH="${prefix}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DTEMIROS_WERROR=ON "$@" > /dev/null
cmake --build "${build}" -j"${jobs}"

