#!/usr/bin/env bash
# temiros.exe takes the options the Linux program takes: --version and --help answer on standard
# output (a console program's line ends, CR LF) and exit with status 0, --help names the window's
# options and says that the window is the default, and an unknown option gets the usage on
# standard error and status 2. None of them opens a window.
#   options.sh VERSION <the command running temiros.exe>
set -euo pipefail
version="$1"
shift
source "$(dirname "$0")/../support/checks.bash"

out="$(mktemp)"
trap 'rm -f "${out}"' EXIT
"$@" --version > "${out}"
check "--version: the name and version first" \
  cmp -s <(head -n 1 "${out}") <(printf 'temiros %s\r\n' "${version}")
check "--version: every line ends in CR LF" test -z "$(grep -v $'\r$' "${out}")"
check "--version: the copyright and the licence" \
  bash -c 'grep -q "the TEMiROS5 developers" "$1" && grep -q "MIT licence" "$1"' _ "${out}"
help="$("$@" --help | tr -d '\r')"
check "--help: the usage first" \
  grep -q '^usage: temiros \[--window | --fullscreen\] \[--aspect\] \[--fonts DIR\]$' <<< "${help}"
check "--help: the window is the default" grep -qF -- "--window, the default" <<< "${help}"
check "--help: --fullscreen, --aspect and --fonts" \
  bash -c 'grep -q "^  --fullscreen " <<< "$1" && grep -q "^  --aspect " <<< "$1" &&
    grep -q "^  --fonts DIR " <<< "$1"' _ "${help}"
status=0
err="$("$@" --bogus 2>&1 > /dev/null)" || status=$?
check "an unknown option: status 2" test "${status}" = 2
check "an unknown option: the usage on stderr" grep -q '^usage: temiros' <<< "${err}"
check "an unknown option: named before the usage" \
  test "$(head -n 1 <<< "${err}" | tr -d '\r')" = "temiros: unknown option '--bogus'"
status=0
"$@" --fonts > /dev/null 2>&1 || status=$?
check "--fonts without its folder: status 2" test "${status}" = 2
((failures == 0))
