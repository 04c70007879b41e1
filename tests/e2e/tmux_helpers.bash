# Helpers for the end-to-end tests: a private tmux server with one pane running a plain shell.
#
# Every test gets its own socket and session, so tests can run side by side and leave nothing
# behind. Waits poll the pane with a time limit instead of sleeping for fixed times.

set -euo pipefail

export LC_ALL=C.UTF-8
# Our own server even when the tests run inside a tmux session.
unset TMUX
E2E_SOCKET="temiros-e2e-$$-${RANDOM}"
E2E_DIR="$(mktemp -d)"
E2E_FAILURES=0

e2e_tmux() { tmux -u -L "${E2E_SOCKET}" "$@"; }

e2e_cleanup() {
  tmux -L "${E2E_SOCKET}" kill-server 2>/dev/null || true
  # tmux leaves the socket file of a killed server behind.
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/${E2E_SOCKET}"
  # The pane's processes may still be writing their last files.
  rm -rf "${E2E_DIR}" 2>/dev/null || { sleep 0.5; rm -rf "${E2E_DIR}"; }
}
trap e2e_cleanup EXIT

# e2e_start COLUMNS ROWS: a detached pane of that size running bash with the prompt "$ ".
e2e_start() {
  local columns="$1" rows="$2"
  e2e_tmux -f /dev/null new-session -d -s e2e -x "${columns}" -y "${rows}" \
    "env -i PATH=/usr/bin:/bin HOME=${E2E_DIR} TERM=tmux-256color LC_ALL=C.UTF-8 \
     PS1='$ ' bash --norc --noprofile -i"
  e2e_tmux set-option -g default-terminal tmux-256color
  e2e_tmux set-option -g window-size manual
  e2e_wait_prompt 10
}

e2e_capture() { e2e_tmux capture-pane -p -t e2e; }
e2e_flag() { e2e_tmux display-message -p -t e2e "#{$1}"; }
e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }
e2e_type() { e2e_tmux send-keys -t e2e -l "$1"; }

# e2e_wait_for TEXT SECONDS: until the pane shows TEXT.
e2e_wait_for() {
  local text="$1" limit="$2" start=${SECONDS}
  while ! e2e_capture | grep -qF -- "${text}"; do
    if ((SECONDS - start >= limit)); then
      echo "timed out waiting for '${text}'; the pane shows:" >&2
      e2e_capture >&2
      return 1
    fi
    sleep 0.05
  done
}

# e2e_wait_flag NAME VALUE SECONDS: until tmux reports the pane's flag with that value.
e2e_wait_flag() {
  local name="$1" value="$2" limit="$3" start=${SECONDS}
  while [[ "$(e2e_flag "${name}")" != "${value}" ]]; do
    if ((SECONDS - start >= limit)); then
      echo "timed out waiting for ${name}=${value} (it is $(e2e_flag "${name}"))" >&2
      return 1
    fi
    sleep 0.05
  done
}

# e2e_wait_file PATH SECONDS: until the file exists and is not empty.
e2e_wait_file() {
  local path="$1" limit="$2" start=${SECONDS}
  while [[ ! -s "${path}" ]]; do
    if ((SECONDS - start >= limit)); then
      echo "timed out waiting for ${path}" >&2
      return 1
    fi
    sleep 0.05
  done
}

e2e_check() {
  local what="$1"
  shift
  if "$@"; then
    echo "ok: ${what}"
  else
    echo "FAILED: ${what}" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
  fi
}

e2e_finish() {
  if ((E2E_FAILURES > 0)); then
    echo "${E2E_FAILURES} check(s) failed" >&2
    exit 1
  fi
}

# The pane's text without trailing blank lines.
e2e_trimmed() { e2e_capture | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

# e2e_wait_prompt SECONDS: until the shell's prompt is the pane's last line of text.
e2e_wait_prompt() {
  local limit="$1" start=${SECONDS}
  while [[ "$(e2e_trimmed | tail -n 1)" != '$' ]]; do
    if ((SECONDS - start >= limit)); then
      echo "timed out waiting for the prompt; the pane shows:" >&2
      e2e_capture >&2
      return 1
    fi
    sleep 0.05
  done
}
