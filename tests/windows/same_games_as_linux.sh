#!/usr/bin/env bash
# The same whole games, played by the Linux build and by the Windows build under Wine, must
# leave the same result lines, byte for byte.
#   same_games_as_linux.sh <Linux played_games> <the Windows one, with the command running it>
set -euo pipefail
linux="$1"
shift
out="$(mktemp -d "${PWD}/played-games.XXXXXX")"
trap 'rm -rf "${out}"' EXIT

"${linux}" "${out}/linux.txt"
# A relative path: the Windows program reads it on Wine's drive of the current directory.
(cd "${out}" && "$@" windows.txt)
if ! cmp -s "${out}/linux.txt" "${out}/windows.txt"; then
  echo "The Windows build played the games differently:"
  diff <(tr -d '\r' < "${out}/linux.txt") <(tr -d '\r' < "${out}/windows.txt") || true
  cmp "${out}/linux.txt" "${out}/windows.txt" || true
  exit 1
fi
echo "$(grep -c $'\r$' "${out}/linux.txt") result lines, the same on Linux and on Windows"
