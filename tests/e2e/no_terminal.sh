#!/usr/bin/env bash
# Without a terminal the machine says so on stderr and the program exits with status 1; the
# program's own arguments are --help and --version only.
source "$(dirname "$0")/tmux_helpers.bash"
: "${PROBE:?set PROBE to the terminal_probe binary}"

# run_no_terminal BINARY: exit status, then stderr.
expect_no_terminal() {
  local binary="$1" status=0
  "${binary}" < /dev/null > "${E2E_DIR}/out" 2> "${E2E_DIR}/err" || status=$?
  e2e_check "$(basename "${binary}"): exit status 1 without a terminal" test "${status}" = 1
  e2e_check "$(basename "${binary}"): says so on stderr" grep -q "no terminal" "${E2E_DIR}/err"
  e2e_check "$(basename "${binary}"): nothing on stdout" test ! -s "${E2E_DIR}/out"
}

expect_no_terminal "${PROBE}"

if [[ -n "${TEMIROS:-}" ]]; then
  expect_no_terminal "${TEMIROS}"
  status=0
  "${TEMIROS}" --help > "${E2E_DIR}/out" 2>&1 || status=$?
  e2e_check "--help exits 0" test "${status}" = 0
  e2e_check "--help prints the usage" grep -q "usage: temiros" "${E2E_DIR}/out"
  status=0
  "${TEMIROS}" --version > "${E2E_DIR}/out" 2>&1 || status=$?
  e2e_check "--version exits 0" test "${status}" = 0
  e2e_check "--version prints the version" grep -qE "^temiros [0-9]+\.[0-9]+" "${E2E_DIR}/out"
  e2e_check "--version names the licence" grep -q "MIT licence" "${E2E_DIR}/out"
  # The fonts are the window's: --fonts takes a folder and goes with a window.
  for arguments in "--fonts" "--fonts /usr/share/consolefonts" "--window --fonts"; do
    status=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    "${TEMIROS}" ${arguments} > /dev/null 2>&1 < /dev/null || status=$?
    e2e_check "${arguments}: exit status 2" test "${status}" = 2
  done
  status=0
  "${TEMIROS}" --window --fonts "${E2E_DIR}/no-fonts" > /dev/null 2> "${E2E_DIR}/err" || status=$?
  e2e_check "fonts not found: exit status 1" test "${status}" = 1
  e2e_check "fonts not found: the file and where it was looked for" \
    grep -qF "default8x16.psf.gz was not found; looked in ${E2E_DIR}/no-fonts" "${E2E_DIR}/err"
  status=0
  "${TEMIROS}" --colour > "${E2E_DIR}/out" 2> "${E2E_DIR}/err" || status=$?
  e2e_check "another argument exits 2" test "${status}" = 2
  e2e_check "with the usage on stderr" grep -q "usage: temiros" "${E2E_DIR}/err"
  e2e_check "the unknown option named first" \
    test "$(head -n 1 "${E2E_DIR}/err")" = "temiros: unknown option '--colour'"
  # Options that cannot go together, each a usage error with its reason, before any terminal or
  # window is touched.
  while IFS='|' read -r arguments reason; do
    status=0
    # shellcheck disable=SC2086 # the arguments are words
    "${TEMIROS}" ${arguments} > "${E2E_DIR}/out" 2> "${E2E_DIR}/err" || status=$?
    e2e_check "${arguments}: exits 2" test "${status}" = 2
    e2e_check "${arguments}: says why" test "$(head -n 1 "${E2E_DIR}/err")" = "temiros: ${reason}"
    e2e_check "${arguments}: nothing on stdout" test ! -s "${E2E_DIR}/out"
  done << 'EOF2'
--window --fullscreen|--window and --fullscreen exclude each other
--help --window|--help and --version stand alone
--version --version|--help and --version stand alone
EOF2
fi

# A terminal ncurses has no description for.
e2e_start 80 25
e2e_type "cd ${E2E_DIR}; TERM=no-such-terminal ${PROBE} 2> err; echo \$? > status"
e2e_keys Enter
e2e_wait_file "${E2E_DIR}/status" 10
e2e_check "unknown terminal type: exit status 1" test "$(cat "${E2E_DIR}/status")" = 1
e2e_check "unknown terminal type: says so" grep -q "unknown to ncurses" "${E2E_DIR}/err"
e2e_finish
