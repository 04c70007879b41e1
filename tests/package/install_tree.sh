#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `cmake --install` under a prefix of its own puts every file where the system's own programs
# keep theirs, and the installed programs run from there: both answer, and the window looks
# for its fonts in the prefix's own data folder before the system's.
#   install_tree.sh BUILD_DIR VERSION window|no-window   (whether the build has the window)
set -euo pipefail
build="$1"
version="$2"
window="$3"
prefix="$(mktemp -d)"
trap 'rm -rf "${prefix}"' EXIT
source "$(dirname "$0")/../support/checks.bash"

cmake --install "${build}" --prefix "${prefix}" > /dev/null
expected="bin/temiros
bin/temiros-results
share/doc/temiros/LICENSE
share/doc/temiros/README.md
share/man/man1/temiros-results.1
share/man/man6/temiros.6"
if [[ "${window}" == window ]]; then
  expected+="
share/applications/temiros.desktop
share/icons/hicolor/scalable/apps/temiros.svg"
fi
check "the files installed, each in its place" \
  diff <(cd "${prefix}" && find . -type f | sed 's|^\./||' | sort) <(sort <<< "${expected}")

check "temiros --version from the prefix" \
  bash -c '[[ "$("$1"/bin/temiros --version | head -n 1)" == "temiros $2" ]]' _ "${prefix}" "${version}"
check "temiros-results --help from the prefix" \
  bash -c '"$1"/bin/temiros-results --help | grep -q "^usage: temiros-results"' _ "${prefix}"

# A broken font in the prefix's data folder is the one the window reads, and it says so; the
# system's fonts are not reached.
if [[ "${window}" == window ]]; then
  mkdir -p "${prefix}/share/temiros/fonts"
  echo "not a font" > "${prefix}/share/temiros/fonts/default8x16.psf.gz"
  status=0
  "${prefix}/bin/temiros" --window < /dev/null > /dev/null 2> "${prefix}/err" || status=$?
  check "a broken font in the data folder: exit status 1" test "${status}" = 1
  check "a broken font in the data folder: its path named" \
    grep -qF "${prefix}/share/temiros/fonts/default8x16.psf.gz" "${prefix}/err"
fi
((failures == 0))
