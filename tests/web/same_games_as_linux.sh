#!/usr/bin/env bash
# The same whole games, played by the Linux build and by the WebAssembly build under node, must
# leave the same result lines, byte for byte, and the same records but for the moment of their
# start; the WebAssembly build's records must replay to their lines.
#   same_games_as_linux.sh <Linux played_games> <the WebAssembly one, played_games.js>
#                          [<Linux temiros-results>]
set -euo pipefail
linux="$1"
web="$2"
results_tool="${3:-}"
out="$(mktemp -d "${PWD}/played-games.XXXXXX")"
trap 'rm -rf "${out}"' EXIT

"${linux}" "${out}/linux.txt" "${out}/linux"
# Emscripten's loader reads the .wasm with node's fs only while node's own fetch is off.
(cd "${out}" && node --no-experimental-fetch "${web}" web.txt web)
if ! cmp -s "${out}/linux.txt" "${out}/web.txt"; then
  echo "The WebAssembly build played the games differently:"
  diff <(tr -d '\r' < "${out}/linux.txt") <(tr -d '\r' < "${out}/web.txt") || true
  cmp "${out}/linux.txt" "${out}/web.txt" || true
  exit 1
fi
echo "$(grep -c $'\r$' "${out}/linux.txt") result lines, the same on Linux and in WebAssembly"

# The records, without the start's wall-clock times.
without_start() {
  sed -E 's/\tstart_(utc|local)=[^\t]*//g' "$1"
}
records=0
for record in "${out}"/linux/*.tr5rec; do
  name="$(basename "${record}")"
  if ! cmp -s <(without_start "${record}") <(without_start "${out}/web/${name}"); then
    echo "The WebAssembly build recorded ${name} differently:"
    diff <(without_start "${record}") <(without_start "${out}/web/${name}") | head -20 || true
    exit 1
  fi
  records=$((records + 1))
done
if [[ "${records}" -eq 0 ]]; then
  echo "The Linux build kept no records"
  exit 1
fi
echo "${records} records, the same on Linux and in WebAssembly"

if [[ -n "${results_tool}" ]]; then
  "${results_tool}" --replay "${out}/web" > "${out}/replay.txt" || {
    cat "${out}/replay.txt"
    echo "The WebAssembly build's records do not replay to their lines"
    exit 1
  }
  echo "$(grep -c 'ok, the line is proved' "${out}/replay.txt") of the WebAssembly build's games replayed to their lines"
fi
