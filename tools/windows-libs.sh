#!/usr/bin/env bash
# Cross-builds the libraries the Windows programs need, SDL2 and zlib, for 64-bit Windows with
# MinGW-w64, from Debian's own source packages of the versions the Linux build uses. Each is
# built once per version and compiler and kept in a cache (TEMIROS_CACHE, by default
# ~/.cache/temiros), so later runs take no time. Prints the prefix they are installed under.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
toolchain="${root}/cmake/mingw-w64-x86_64.cmake"
triplet=x86_64-w64-mingw32
jobs="$(($(nproc) < 8 ? $(nproc) : 8))"

sudo=()
if ((EUID != 0)); then
  sudo=(sudo)
fi

cache="${TEMIROS_CACHE:-${XDG_CACHE_HOME:-${HOME}/.cache}/temiros}"
compiler_version="$("${triplet}-gcc-posix" -dumpfullversion)"
prefix="${cache}/mingw-w64-${compiler_version}"
mkdir -p "${prefix}"

log() { echo "windows-libs: $*" >&2; }

# apt-get source needs deb-src entries; Debian's images ship only deb ones. Adds the source
# twins of the Debian entries, in the format the machine uses.
ensure_deb_src() {
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
    return
  fi
  log "adding deb-src entries for Debian's source packages"
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.sources > /dev/null
  else
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed 's/^deb\([[:space:]]\)/deb-src\1/' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.list > /dev/null
  fi
  "${sudo[@]}" apt-get update > /dev/null
}

# Unpacks the source package $1 at the version of the installed binary package $2 (the one the
# Linux build links) into directory $3. When that version's source cannot be fetched (a
# security update missing on the mirror), the other versions apt knows are tried, newest first.
fetch_source() {
  local package="$1" binary="$2" into="$3" version
  local versions=("$(dpkg-query -W -f='${source:Version}' "${binary}")")
  mapfile -t -O 1 versions < <(apt-cache showsrc "${package}" | sed -n 's/^Version: //p' |
    sort -u -r -V)
  rm -rf "${into}"
  mkdir -p "${into}"
  for version in "${versions[@]}"; do
    if (cd "${into}" && apt-get source --download-only "${package}=${version}" > /dev/null 2>&1)
    then
      local dsc=("${into}"/*.dsc)
      dpkg-source --no-check -x "${dsc[0]}" "${into}/source" > /dev/null
      log "${package} ${version}"
      return
    fi
    rm -f "${into}"/*
  done
  log "cannot fetch the source package ${package}"
  exit 1
}

build_sdl2() {
  local work="${cache}/work/sdl2"
  fetch_source libsdl2 libsdl2-dev "${work}"
  cmake -S "${work}/source" -B "${work}/build" -DCMAKE_TOOLCHAIN_FILE="${toolchain}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="${prefix}" -DSDL_SHARED=ON \
    -DSDL_STATIC=OFF -DSDL_TEST=OFF > "${work}/configure.log"
  cmake --build "${work}/build" -j"${jobs}" > "${work}/build.log"
  cmake --install "${work}/build" --strip > /dev/null
  rm -rf "${work}"
}

# zlib is a handful of C files; compiled straight into the static libz.a, so the programs need
# no zlib DLL.
build_zlib() {
  local work="${cache}/work/zlib"
  fetch_source zlib zlib1g-dev "${work}"
  local parts=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate
    inftrees trees uncompr zutil)
  mkdir -p "${work}/build" "${prefix}/include" "${prefix}/lib"
  printf '%s\n' "${parts[@]}" | xargs -P "${jobs}" -I{} "${triplet}-gcc-posix" -O2 \
    -c "${work}/source/{}.c" -o "${work}/build/{}.o"
  rm -f "${prefix}/lib/libz.a"
  "${triplet}-ar" rcs "${prefix}/lib/libz.a" "${work}"/build/*.o
  cp "${work}/source/zlib.h" "${work}/source/zconf.h" "${prefix}/include/"
  rm -rf "${work}"
}

# Builds $1 unless the cache holds it at the version the Linux build uses.
ensure() {
  local name="$1" package="$2" binary="$3"
  local stamp="${prefix}/.${name}-$(dpkg-query -W -f='${source:Version}' "${binary}")"
  if [[ -f "${stamp}" ]]; then
    return
  fi
  ensure_deb_src
  local start="${SECONDS}"
  log "cross-building ${name} from Debian's source package ${package}"
  "build_${name}"
  log "${name} built in $((SECONDS - start)) s"
  touch "${stamp}"
}

# Two builds at once (a second checkout, a benchmark beside the tests) take turns, so neither
# finds the other's half-built libraries.
exec 9> "${prefix}/.lock"
flock 9
ensure sdl2 libsdl2 libsdl2-dev
ensure zlib zlib zlib1g-dev
echo "${prefix}"
