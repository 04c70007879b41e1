#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual pages render without a single warning from groff or man, and each has the
# sections a reader looks for.
#   man_pages.sh DIR   (DIR holds temiros.6 and temiros-results.1 as installed)
set -euo pipefail
dir="$1"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

declare -A sections=(
  [temiros.6]="NAME|SYNOPSIS|DESCRIPTION|OPTIONS|KEYS|RESULTS|SIGNALS|EXIT STATUS|FILES|SEE ALSO"
  [temiros-results.1]="NAME|SYNOPSIS|DESCRIPTION|OPTIONS|COLUMNS|CHECKS|EXIT STATUS|EXAMPLES"
)
for page in "${!sections[@]}"; do
  path="${dir}/${page}"
  warnings="$(groff -ww -z -man "${path}" 2>&1)" || fail "${page}: groff failed"
  [[ -z "${warnings}" ]] || fail "${page}: groff warns: ${warnings}"
  rendered="$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "${path}" 2> "${path}.warnings")" ||
    fail "${page}: man failed"
  [[ ! -s "${path}.warnings" ]] || fail "${page}: man warns: $(cat "${path}.warnings")"
  rm -f "${path}.warnings"
  grep -q "@VERSION@" "${path}" && fail "${page}: the version was not filled in"
  IFS='|' read -r -a wanted <<< "${sections[${page}]}"
  for section in "${wanted[@]}"; do
    grep -qx "${section}" <<< "${rendered}" || fail "${page}: no section ${section}"
  done
done
((failures == 0)) && echo "ok: both pages render cleanly"
((failures == 0))
