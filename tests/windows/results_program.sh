#!/usr/bin/env bash
# temiros-results.exe writes the bytes the Linux program writes (LF line ends on standard
# output, not Windows' CR LF), names Windows' devices as no regular files without waiting for
# them, and writes no picture over another one unless --force says so.
#   results_program.sh <the command running temiros-results.exe>
set -uo pipefail
source "$(dirname "$0")/../support/checks.bash"

work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT
cd "${work}"
printf '0,S07_|_5->1; 11+01;  60=   0+  0_|_1;08,11,060_\r\n' > S07.tr5

"$@" S07.tr5 > out.csv
check "the table: the Linux program's bytes, LF line ends" cmp -s out.csv <(printf '%s\n' \
  "file,line,subject,sequence,minutes_set,minutes_reached,drops,reserve_uses,score,score_at_time_over,last_blow_points,minute_records,ended" \
  "S07.tr5,1,S07,0,5,1,11,1,60,0,0,1,esc")
"$@" --help > help.txt
check "--help: LF line ends" bash -c '! grep -q $'"'"'\r'"'"' help.txt'

# The time limit only ends a run that hangs; the program must answer at once.
status=0
timeout 60 "$@" NUL COM1 S07.tr5 > out.csv 2> err.txt || status=$?
check "devices: status 2" test "${status}" = 2
check "devices: NUL named" grep -q '^NUL: not a regular file' err.txt
check "devices: COM1 named" grep -q '^COM1: not a regular file' err.txt
check "devices: the results file read" grep -q '^S07.tr5,1,S07,' out.csv

mkdir pictures
printf 'an older picture' > pictures/S07_line1.svg
status=0
"$@" --plot pictures S07.tr5 > /dev/null 2> err.txt || status=$?
check "an existing picture: status 2" test "${status}" = 2
check "an existing picture: named" grep -q 'S07_line1.svg: is there already' err.txt
check "an existing picture: kept" cmp -s pictures/S07_line1.svg <(printf 'an older picture')
"$@" --plot pictures --force S07.tr5 > /dev/null
check "--force: replaced" grep -q '^<?xml' pictures/S07_line1.svg
check "--force: no temporary file left" test "$(ls -A pictures)" = S07_line1.svg
((failures == 0))
