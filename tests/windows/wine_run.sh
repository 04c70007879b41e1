#!/usr/bin/env bash
# Runs a Windows test program under Wine, in the build's own Wine prefix:
#   wine_run.sh WINEPREFIX WINE64 PROGRAM [ARGUMENTS...]
# Under load, Wine now and then fails to start a program at all: it ends at once with a failure
# and not a byte of output of the program's, before its main() ran (at most a line of Wine's
# own, such as "wine client error:0: recvmsg: Connection reset by peer" when the Wine server of
# the prefix was just ending). Such a start is tried once more, saying so on standard error, so
# that a busy machine does not fail a test that never ran. A program that started (anything of
# its own on its output) and failed is never run again.
set -uo pipefail
export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine="$2"
shift 2

work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT

# attempt N: runs the program once, its output kept in the work folder and passed on when it
# has ended (through files, not pipes: a Wine server the program starts lives on with its
# output, and a pipe would never end). Sets STATUS, and STARTED=0 when it failed with nothing of
# its own on its output.
attempt() {
  local out="${work}/out$1" err="${work}/err$1"
  "${wine}" "${program[@]}" > "${out}" 2> "${err}" <&0 &
  CHILD=$!
  wait "${CHILD}"
  STATUS=$?
  CHILD=""
  cat "${out}"
  cat "${err}" >&2
  STARTED=1
  if ((STATUS != 0)) && [[ ! -s "${out}" ]] && ! grep -qv '^wine' "${err}"; then
    STARTED=0
  fi
}

# A test stopped from outside (ctest's timeout) still shows what its program wrote.
CHILD=""
stopped() {
  [[ -n "${CHILD}" ]] && kill "${CHILD}" 2> /dev/null
  cat "${work}"/out* 2> /dev/null
  cat "${work}"/err* >&2 2> /dev/null
  exit 124
}
trap stopped TERM INT

program=("$@")
attempt 1
if ((STARTED == 0)); then
  echo "wine_run: ${program[0]##*/} did not start (status ${STATUS}): trying once more" >&2
  attempt 2
fi
exit "${STATUS}"
