#!/usr/bin/env bash
# Builds the web station with Debian's Emscripten (into build-web/) and lays out the page in
# dist/web/: index.html, its script and style, temiros.js and temiros.wasm, and the two console
# fonts unpacked. Nothing is fetched: Emscripten's own libraries are built from its Debian
# package, and no Emscripten port is used. Arguments are passed on to CMake.
#
# The page runs from any static web server (it posts its results to "results" beside itself,
# the temiros-server's POST /results).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${root}/build-web"
jobs="$(($(nproc) < 6 ? $(nproc) : 6))"

"${root}/tools/install-deps.sh"

# Debian's Emscripten finds its JavaScript parser (node-acorn) through NODE_PATH, and its
# generated loader reads files with node's fs only when node's own fetch is off.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS="--no-experimental-fetch"
# Emscripten builds its system libraries once into its cache; where the package's cache cannot
# be written, a cache of the user's own takes its place.
if [[ -z "${EM_CACHE:-}" && ! -w /usr/share/emscripten/cache ]]; then
  export EM_CACHE="${TEMIROS_CACHE:-${HOME}/.cache/temiros}/emscripten"
fi

emcmake cmake -S "${root}" -B "${build}" -DCMAKE_BUILD_TYPE=Release -DTEMIROS_WERROR=ON "$@" \
  > /dev/null
targets=(temiros-page)
if grep -q '^TEMIROS_TESTS:BOOL=ON' "${build}/CMakeCache.txt"; then
  targets+=(played_games)
fi
cmake --build "${build}" -j"${jobs}" --target "${targets[@]}"

dist="${root}/dist/web"
rm -rf "${dist}"
mkdir -p "${dist}"
for file in index.html page.js page.css temiros.js temiros.wasm default8x16.psf cp866-8x16.psf; do
  cp "${build}/page/${file}" "${dist}/"
done
echo "built ${dist#"${root}/"}/"
