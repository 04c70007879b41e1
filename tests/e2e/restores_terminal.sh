#!/usr/bin/env bash
# The terminal machine takes the alternate screen, decodes keys to PC key words, keeps the
# keypad numeric while Num Lock is forced on, and gives the terminal back exactly as it was.
source "$(dirname "$0")/tmux_helpers.bash"
: "${PROBE:?set PROBE to the terminal_probe binary}"

e2e_start 80 25
e2e_type "cd ${E2E_DIR}; clear; echo before the probe; echo second line"
e2e_keys Enter
e2e_wait_for "second line" 10
keypadBefore="$(e2e_flag keypad_flag)"
e2e_type "stty -g > before.stty; ${PROBE}; echo \$? > status; stty -g > after.stty"
e2e_wait_for "after.stty" 10
before="$(e2e_trimmed)"
e2e_keys Enter

e2e_wait_for "TERMINAL PROBE" 10
e2e_check "takes the alternate screen" test "$(e2e_flag alternate_on)" = 1
e2e_check "keypad in numeric mode while Num Lock is on" test "$(e2e_flag keypad_flag)" = 0
e2e_check "no cursor shown" test "$(e2e_flag cursor_flag)" = 0
e2e_check "draws the code page glyphs" e2e_wait_for "Glyphs: ┌─┐ ░▒▓█ ▄▀ ‼ ►◄ АБВ рс" 5

# Each key and the word the probe must show for it.
keys=(a 1E61 Up 4800 Left 4B00 F1 3B00 F10 4400 Home 4700 NPage 5100 IC 5200 DC 5300
  BSpace 0E08 Enter 1C0D Tab 0F09 C-c 2E03 C-z 2C1A KP8 0938 KP0 0B30 "ц" 11E6 "Я" 2C9F)
count=0
for ((i = 0; i < ${#keys[@]}; i += 2)); do
  key="${keys[i]}" word="${keys[i + 1]}"
  count=$((count + 1))
  if [[ "${key}" == [a-zA-Z] || "${key}" == [^\x00-\x7F]* ]]; then e2e_type "${key}"; else e2e_keys "${key}"; fi
  e2e_check "key ${key} gives ${word}" e2e_wait_for "Last key: ${word}  keys: ${count} " 5
done

e2e_keys Escape
e2e_wait_file "${E2E_DIR}/status" 10
e2e_wait_flag alternate_on 0 5
e2e_wait_prompt 5
after="$(e2e_trimmed)"
e2e_check "exits with status 0" test "$(cat "${E2E_DIR}/status")" = 0
e2e_check "terminal modes unchanged (stty -g)" cmp -s "${E2E_DIR}/before.stty" "${E2E_DIR}/after.stty"
e2e_check "screen contents given back" test "${after}" = "${before}"$'\n$'
e2e_check "keypad mode given back" test "$(e2e_flag keypad_flag)" = "${keypadBefore}"
e2e_check "cursor shown again" test "$(e2e_flag cursor_flag)" = 1
e2e_finish
