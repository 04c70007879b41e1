#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64 (into build-windows/), with their tests, and
# lays out what a Windows station needs in dist/windows/, zipped as dist/temiros-windows-x64.zip
# and packed as the installer dist/temiros-<version>-x64.msi (with wixl).
# Arguments are passed on to CMake.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${root}/build-windows"
jobs="$(($(nproc) < 8 ? $(nproc) : 8))"

"${root}/tools/install-test-deps.sh"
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


# What a Windows station needs, in one folder that runs from wherever it is unpacked: the two
# programs, SDL2.dll, the console fonts the window reads beside the program, the licences of
# what is shipped, and a README.txt with Windows' line ends.
dist="${root}/dist/windows"
rm -rf "${dist}" "${root}/dist/temiros-windows-x64.zip"
mkdir -p "${dist}/licences"
for file in temiros.exe temiros-results.exe SDL2.dll default8x16.psf.gz cp866-8x16.psf.gz; do
  cp "${build}/bin/${file}" "${dist}/"
done
sed 's/$/\r/' "${root}/tools/windows-readme.txt" > "${dist}/README.txt"
# Each licence whole: Debian's copyright files of what is shipped, each followed by the full text
# of every licence it points to in /usr/share/common-licenses (a folder a Windows PC has not).
licence() {
  local copyright path
  for copyright in "$@"; do
    cat "${copyright}"
  done
  for path in $(cat "$@" | grep -o '/usr/share/common-licenses/[A-Za-z0-9.-]*[A-Za-z0-9]' |
    sort -u); do
    [[ -f "${path}" ]] || continue
    printf '\n\n%s\n\n' "==== ${path##*/} ===="
    cat "${path}"
  done
}
cp "${root}/LICENSE" "${dist}/licences/TEMiROS5.txt"
licence /usr/share/doc/libsdl2-dev/copyright > "${dist}/licences/SDL2.txt"
licence /usr/share/doc/zlib1g-dev/copyright > "${dist}/licences/zlib.txt"
licence /usr/share/doc/console-data/copyright > "${dist}/licences/fonts.txt"
# The C++ runtime and the POSIX threads (winpthreads) linked into the programs.
licence /usr/share/doc/mingw-w64-common/copyright /usr/share/doc/gcc-mingw-w64-base/copyright \
  > "${dist}/licences/MinGW-w64-runtime.txt"
for text in "${dist}"/licences/*.txt; do
  sed -i 's/$/\r/' "${text}"
done
# The files at the top of the archive: Windows unpacks it into a folder of the archive's name.
(cd "${dist}" && zip -q -X -r ../temiros-windows-x64.zip .)

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "${build}/CMakeCache.txt")"
msi="${root}/dist/temiros-${version}-x64.msi"
rm -f "${root}"/dist/temiros-*-x64.msi
# wixl takes the files' paths relative to the folder it runs in.
(cd "${dist}" && wixl -a x64 -D Version="${version}" -D Files=. -o "${msi}" \
  "${root}/packaging/windows/temiros.wxs")
echo "built ${dist#"${root}/"}/, dist/temiros-windows-x64.zip and ${msi#"${root}/"}"
