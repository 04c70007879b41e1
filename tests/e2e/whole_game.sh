#!/usr/bin/env bash
# A whole two-minute game typed as a person would, on a clock ten times faster: the requisites,
# the start key, a piece parked in the reserve, moves and drops in both minutes, the end of
# time, the last blow, the final screen and Q. The results file then holds the one line of the
# game, and the terminal is given back as it was.
source "$(dirname "$0")/tmux_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"
game_require

e2e_start 80 25
game_launch game
game_enter_requisites S07 2

e2e_wait_for "PressAnyKey" 60
game_snap
e2e_check "the start screen announces 2 minutes" test "$(game_clock_minutes)" = 2
e2e_type "k"

# The subject watches the clock start, 1:59, and puts the first piece into the empty reserve,
# which ends the turn without a landing.
clock_started() { game_turn_waits 1 && [[ "$(game_clock_minutes)" == 1 ]]; }
game_poll 60 0.05 clock_started
e2e_keys Enter
game_poll 60 0.05 game_turn_waits 2

# Every further turn: the piece is moved to a column and dropped, with the keys of all the pads
# and all three drop keys, spreading the pieces over the board. A key typed while the program is
# still drawing the one before is thrown away with the other keys typed meanwhile: the first
# move is repeated until the program has taken it, then the keys follow at a typist's pace, and
# the drop is repeated until the piece has landed.
plans=("q q q 0" "e e e Space" "a a IC" "d d 0" "z s Space" "c x IC" "w 0"
  "Left Left Left Space" "Right Right Right IC" "i i KP8 0" "p p k Space" "j o IC" "l Up 0"
  "KP7 KP7 KP7 Space" "KP9 KP9 KP9 IC" "KP4 KP5 KP4 0" "KP6 KP6 KP2 Space" "KP1 Down IC"
  "KP3 KP8 0" "x Space")
turn=2 drops_seen=0 minutes_seen="" time_over_seen=0 timed_kol=""
# The message is up for a second and a half of the game's time only, so every snapshot looks.
# The KOL box then counts the turns of the timed game.
time_over() {
  game_shows " TIME IS OVER " && time_over_seen=1
  game_time_over || return 1
  [[ -n "${timed_kol}" ]] || timed_kol="$(game_kol)"
}
minute_over() { [[ "$(game_clock_minutes)" == 0 ]] || time_over; }
moved() { ! game_shows "─Enter─" || time_over; }
landed() { [[ "$(game_kol)" -gt "${turn}" ]] 2>/dev/null || time_over; }
# The next turn waits for keys; a drop typed again may have dropped one more piece meanwhile.
next_turn_waits() {
  time_over && return 0
  local kol
  kol="$(game_kol)"
  [[ "${kol}" =~ ^[0-9]+$ ]] && ((kol > turn)) && game_shows "─Enter─" && turn="${kol}"
}
# press KEY DONE: types KEY until DONE holds.
press() {
  e2e_keys "$1"
  until game_poll 2 0.02 "$2" 2>/dev/null; do e2e_keys "$1"; done
}
for ((plan = 0; ; plan = (plan + 1) % ${#plans[@]})); do
  game_snap
  time_over && break
  minute="$(game_clock_minutes)"
  [[ "${minute}" == [0-9] ]] && minutes_seen+="${minute}"
  # The subject pauses in the last twenty seconds of the first minute and watches the clock
  # count the minute down (it follows the clock only while it waits for keys).
  if [[ "${minute}" == 1 && "$(game_clock_seconds)" == [01][0-9] ]]; then
    game_poll 60 0.05 minute_over
    continue
  fi
  read -ra keys <<< "${plans[plan]}"
  press "${keys[0]}" moved
  for key in "${keys[@]:1:${#keys[@]}-2}"; do
    e2e_keys "${key}"
    sleep 0.05
  done
  time_over && break
  press "${keys[-1]}" landed
  time_over && break
  drops_seen=$((drops_seen + 1))
  game_poll 60 0.02 next_turn_waits
done

# The end of time, then the last blow: one more piece to drop.
last_blow() {
  time_over
  game_shows "  LAST  BLOW  "
}
game_poll 60 0.02 last_blow
echo "clock minutes seen at the turns: ${minutes_seen}"
e2e_check "the clock counted the first minute, then the second" \
  grep -qE '^1+0+$' <<< "${minutes_seen}"
e2e_check "' TIME IS OVER ' shown at the end of time" test "${time_over_seen}" = 1
e2e_check "moves and drops were played in the game" test "${drops_seen}" -ge 4
# The last blow's turn has begun when the KOL box, moved below the board, counts it.
final_kol=$((timed_kol + 1))
last_turn_waits() { game_shows "  LAST  BLOW  " && [[ "$(game_kol)" == "${final_kol}" ]]; }
game_poll 60 0.02 last_turn_waits
closing="___________END_of_DIROD_JOB______________________THANKS_!___________________"
final_screen() { game_shows "${closing}"; }
press 0 final_screen
e2e_check "the final screen keeps the turn count" test "$(game_kol)" = "${final_kol}"
e2e_type "Q"
game_check_given_back game

# Exactly one line, of the whole format, ending in CR LF.
game_check_one_line "${E2E_DIR}/S07.tr5"
line="${GAME_LINE}"
fields='^0,S07_[|]_([0-9]+)->([0-9]+); *([0-9]+)[+]([0-9]+);'
fields+=' *([0-9]+)= *([0-9]+)[+] *([0-9]+)_[|](.*)'
format="$(game_line_format S07 '[0-9]+' '[0-9]+')"
if e2e_check "the line has the format of a result line" grep -qE "${format}" <<< "${line}"; then
  [[ "${line}" =~ ${fields} ]]
  f=("${BASH_REMATCH[@]}")
  e2e_check "field 5 is the time of game, 2" test "${f[1]}" = 2
  e2e_check "field 7 is 2 or 3" grep -qE '^[23]$' <<< "${f[2]}"
  # Every turn of the timed game but the reserve's and the one cut off by the end of time landed.
  e2e_check "field 9 counts the pieces dropped in the timed game" \
    test "$((10#${f[3]}))" = "$((timed_kol - 2))"
  e2e_check "field 11 counts the one use of the reserve" test "${f[4]}" = 01
  e2e_check "final score = score at the end of time + last blow" \
    test "$((10#${f[5]}))" = "$((10#${f[6]} + 10#${f[7]}))"
  numbers="" sum=0
  while IFS=';,' read -r minute _ dropped _; do
    numbers+="${minute} "
    sum=$((sum + 10#${dropped}))
  done < <(grep -oE "${GAME_RECORD}" <<< "${f[8]}" | tr -d '_')
  e2e_check "a record for minute 1 and one for the end of time" test "${numbers}" = "1 ${f[2]} "
  e2e_check "the minute records add up to field 9" test "${sum}" = "$((10#${f[3]}))"
fi
e2e_finish
