# check WHAT COMMAND...: runs the command and says "ok: WHAT" or "FAILED: WHAT", counting the
# failures in `failures`, for the test scripts that are no tmux test (those have e2e_check). A
# script ends with ((failures == 0)), or its own summary of them.
failures=0
check() {
  local what="$1"
  shift
  if "$@"; then
    echo "ok: ${what}"
  else
    echo "FAILED: ${what}" >&2
    failures=$((failures + 1))
  fi
}
