#!/usr/bin/env bash
# temiros-results on the real things a careless lab or a hostile user hands it: a FIFO nobody
# writes to, /dev/zero and a link to it, a sparse file of one line far too long, a standard
# output that is a full device, and a small file system that fills up while the pictures are
# written.
#
# Usage: hostile_files.sh PATH_TO_TEMIROS_RESULTS
set -uo pipefail
tool="$(realpath "$1")"
dir="$(mktemp -d)"
trap 'rm -rf "${dir}"' EXIT
cd "${dir}"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect WHAT STATUS ACTUAL_STATUS: the exit status of a run.
expect_status() {
  [[ "$3" == "$2" ]] || fail "$1: exit status $3, not $2"
}

# expect_text WHAT NEEDLE FILE: the file holds the text.
expect_text() {
  grep -qF -- "$2" "$3" || fail "$1: no '$2' in: $(head -c 2000 "$3")"
}

time_line='0,S07_|_3->3; 41+02; 236= 221+ 15_|_1;12,14,070__2;07,13,081__3;03,14,070_'
esc_line='0,S07_|_5->1; 11+01;  60=   0+  0_|_1;08,11,060_'

# A FIFO nobody writes to, a FIFO with a writer that never writes, /dev/zero, a link to it: each
# named, none waited for. The time limit only stops a hanging run; the tool must end at once.
mkfifo lonely.tr5 held.tr5
ln -s /dev/zero zero.tr5
sleep 60 > held.tr5 &
writer=$!
printf '%s\r\n' "${esc_line}" > good.tr5
timeout 20 "${tool}" lonely.tr5 held.tr5 /dev/zero zero.tr5 good.tr5 > out.csv 2> err.txt
status=$?
kill "${writer}" 2> /dev/null
wait "${writer}" 2> /dev/null
expect_status "FIFOs and devices" 2 "${status}"
for name in lonely.tr5 held.tr5 /dev/zero zero.tr5; do
  expect_text "FIFOs and devices" "${name}: not a regular file" err.txt
done
expect_text "FIFOs and devices" "good.tr5,1,S07,0,5,1,11,1,60,0,0,1,esc" out.csv
rm -f lonely.tr5 held.tr5 zero.tr5

# A sparse file: one line of 256 MB of NULs, then a line of the game's.
truncate -s 256M sparse.tr5
printf '\r\n%s\r\n' "${time_line}" >> sparse.tr5
timeout 120 "${tool}" sparse.tr5 > out.csv 2> err.txt
expect_status "sparse file" 1 $?
expect_text "sparse file" "sparse.tr5:1: line longer than 4096 bytes" err.txt
expect_text "sparse file" "sparse.tr5,2,S07,0,3,3,41,2,236,221,15,3,time" out.csv
rm -f sparse.tr5

# A standard output on a full device.
timeout 20 "${tool}" good.tr5 > /dev/full 2> err.txt
expect_status "full standard output" 2 $?
expect_text "full standard output" "the output cannot be written" err.txt

# An empty folder for the pictures is a usage error.
timeout 20 "${tool}" --plot '' good.tr5 > out.csv 2> err.txt
expect_status "--plot ''" 2 $?
expect_text "--plot ''" "--plot needs a directory name" err.txt

# Pictures of 200 games into a file system of 64 KiB: the run stops at the first picture that
# does not fit, removes what it wrote of it and leaves every other picture whole. A private
# mount in a user namespace of our own where the system allows one; a limit on the size of
# the files written (RLIMIT_FSIZE, with SIGXFSZ ignored, so the write fails) where it does not.
for _ in $(seq 200); do printf '%s\r\n' "${time_line}"; done > many.tr5
mkdir pictures
if unshare -rm true 2> /dev/null; then
  unshare -rm bash -c 'mount -t tmpfs -o size=64k tmpfs pictures && \
    "$1" --plot pictures many.tr5 > out.csv 2> err.txt; status=$?; \
    ls -A pictures > names.txt; for f in pictures/*; do tail -c 7 "$f" > "tails-${f#pictures/}"; done; \
    exit "${status}"' _ "${tool}"
  status=$?
  # The mount is gone with the namespace: what it held was listed inside.
  expect_status "full file system" 2 "${status}"
  expect_text "full file system" "No space left on device; stopped there" err.txt
  grep -qv '\.svg$' names.txt && fail "full file system: left behind: $(grep -v '\.svg$' names.txt)"
  for tail in tails-*; do
    [[ "$(cat "${tail}")" == "</svg>" ]] || fail "full file system: ${tail#tails-} is cut off"
  done
  count="$(wc -l < names.txt)"
  ((count > 0 && count < 200)) || fail "full file system: ${count} pictures"
  rm -f tails-* names.txt
else
  echo "no user namespace for a small file system here: a limit on the file size instead"
fi
# Each picture is a few KiB: the first write already goes past a limit of 4 KiB.
rm -rf pictures
mkdir pictures
(
  ulimit -f 4
  trap '' XFSZ
  timeout 60 "${tool}" --plot pictures many.tr5 2> err.txt | cat > /dev/null
  exit "${PIPESTATUS[0]}"
)
expect_status "file size limit" 2 $?
expect_text "file size limit" "pictures/S07_line1.svg: cannot be written: File too large; stopped there" err.txt
[[ -z "$(ls -A pictures)" ]] || fail "file size limit: left behind: $(ls -A pictures)"

echo "$((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
exit $((failures == 0 ? 0 : 1))
