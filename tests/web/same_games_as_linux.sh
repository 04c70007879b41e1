#!/usr/bin/env bash
# The same whole games, played by the Linux build and by the WebAssembly build under node, must
# leave the same result lines, byte for byte.
#   same_games_as_linux.sh <Linux played_games> <the WebAssembly one, played_games.js>
set -euo pipefail
linux="$1"
web="$2"
out="$(mktemp -d "${PWD}/played-games.XXXXXX")"
trap 'rm -rf "${out}"' EXIT

"${linux}" "${out}/linux.txt"
# Emscripten's loader reads the .wasm with node's fs only while node's own fetch is off.
(cd "${out}" && node --no-experimental-fetch "${web}" web.txt)
if ! cmp -s "${out}/linux.txt" "${out}/web.txt"; then
  echo "The WebAssembly build played the games differently:"
  diff <(tr -d '\r' < "${out}/linux.txt") <(tr -d '\r' < "${out}/web.txt") || true
  cmp "${out}/linux.txt" "${out}/web.txt" || true
  exit 1
fi
echo "$(grep -c $'\r$' "${out}/linux.txt") result lines, the same on Linux and in WebAssembly"
