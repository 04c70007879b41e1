#!/usr/bin/env bash
# Fails on an include that points up the layers of src/: each layer may include its own headers
# and those of the layers below it, never one above or beside it.
#
#   platform  <-  record  <-  game.h  <-  services  <-  widgets  <-  experiment, panels  <-  field
#   <-  frame
#
# record/ holds one game's results record and its line, written by the game and read by the
# readers of results, and the record of a game's events. results/ reads results files and records
# for temiros-results: it sees itself, record/ and platform/, and the game's program
# (frame/program.h and game.h) to replay a record; no layer of the game includes it. server/
# (temiros-server) checks posted lines with record/'s reader and stores them with platform/'s
# results store; nothing includes it. The programs' main files may include anything.
set -euo pipefail
cd "$(dirname "$0")/../src"

# The layers a file of each layer may include.
declare -A allowed=(
  [platform]="platform"
  [record]="platform record"
  [game]="platform record game"
  [services]="platform record game services"
  [widgets]="platform record game services widgets"
  [experiment]="platform record game services widgets experiment"
  [panels]="platform record game services widgets panels"
  [field]="platform record game services widgets panels field"
  [frame]="platform record game services widgets experiment panels field frame"
  [results]="platform record game frame results"
  [server]="platform record server"
)

layer_of() {
  case "$1" in
    game.h) echo game ;;
    */*) echo "${1%%/*}" ;;
    *) echo program ;;
  esac
}

faults=0
while IFS= read -r file; do
  from="$(layer_of "${file}")"
  [[ "${from}" == program ]] && continue
  if [[ -z "${allowed[${from}]+set}" ]]; then
    echo "${file}: folder ${from}/ is in no layer (add it to tools/check-layers.sh)"
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r line; do
    number="${line%%:*}"
    target="$(sed -E 's/.*#include "([^"]+)".*/\1/' <<< "${line}")"
    to="$(layer_of "${target}")"
    # A header beside the file, included by its bare name, is of the same layer.
    [[ "${to}" == program && -f "$(dirname "${file}")/${target}" ]] && continue
    if [[ " ${allowed[${from}]} " != *" ${to} "* ]]; then
      echo "${file}:${number}: ${from}/ may not include \"${target}\""
      faults=$((faults + 1))
    fi
  done < <(grep -n '^#include "' "${file}" || true)
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

if ((faults > 0)); then
  echo "${faults} include(s) against the layers"
  exit 1
fi
echo "Layers: every include points down"
