# The whole game whose clicks are captured, sourced after tmux_helpers.bash and
# game_helpers.bash by the click capture tests.

# clicks_play_whole_game: a two-minute game played to its final screen and left with Q; the
# program is started with GAME_PREFIX as the device's settings.
clicks_play_whole_game() {
  game_launch clicks
  game_enter_requisites S23 2
  e2e_wait_for "PressAnyKey" 60
  e2e_type "k"
  last_blow() { game_shows "  LAST  BLOW  " && game_shows "─Enter─"; }
  game_poll 200 0.05 last_blow
  local closing="___________END_of_DIROD_JOB______________________THANKS_!___________________"
  final_screen() { game_shows "${closing}"; }
  until game_poll 2 0.05 final_screen 2> /dev/null; do e2e_keys 0; done
  sleep 1
  e2e_type "Q"
  game_check_given_back clicks
}

# clicks_check_capture FILE [--channels N]: the capture holds the game's clicks, and every
# 1000 Hz tone in it lasts whole milliseconds to the sample, and every one longer than the
# game's longest click (2 ms) is a whole chime of 599 ms: a click that sounded on is neither.
clicks_check_capture() {
  local report
  report="$(python3 "$(dirname "${BASH_SOURCE[0]}")/click_capture.py" "$@")"
  echo "${report}"
  e2e_check "the capture holds the clicks of the game" \
    grep -qE '1000 Hz tones ([2-9][0-9]|[0-9]{3,}),' <<< "${report}"
  e2e_check "every 1000 Hz tone lasts whole milliseconds to the sample" \
    grep -q 'not whole milliseconds 0$' <<< "${report}"
  e2e_check "every 1000 Hz tone longer than 2 ms is a whole chime" \
    grep -qE '^longer than 2 ms:( 28752)*$' <<< "${report}"
}
