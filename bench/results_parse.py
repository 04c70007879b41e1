#!/usr/bin/env python3
"""The Python side of bench/results.sh: reads results files as the game writes them and writes
the same CSV table as temiros-results, one row per game (standard output, UTF-8, LF).

It parses every field of a line, the minute records included, into numbers, and keeps to the
format; of temiros-results's checks of the counters it makes only that the minute records'
drops add up to the drops field. A line that breaks the format is named on standard error and
left out, and the exit status is 1.

Usage: results_parse.py FILE...
"""
import csv
import re
import sys

# sequence,subject_|_minutes_set->minutes_reached;drops+reserve_uses;score=at_time_over+last_blow_|
# and then the minute records, each _minute;empty_weight,drops,points_
LINE = re.compile(r"(\d+),(.*)_\|_(\d)->(\d+); *(\d+)\+(\d+); *(\d+)= *(\d+)\+ *(\d+)_\|"
                  r"((?:_\d+;\d\d,\d\d,\d\d\d_)*)\r?\n?")
RECORD = re.compile(r"_(\d+);(\d\d),(\d\d),(\d\d\d)_")
HEADER = ["file", "line", "subject", "sequence", "minutes_set", "minutes_reached", "drops",
          "reserve_uses", "score", "score_at_time_over", "last_blow_points", "minute_records",
          "ended"]


def main():
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(HEADER)
    status = 0
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8", newline="") as f:
            for number, text in enumerate(f, 1):
                match = LINE.fullmatch(text)
                if not match:
                    print("%s:%d: not a result line" % (path, number), file=sys.stderr)
                    status = 1
                    continue
                (sequence, subject, minutes_set, reached, drops, reserve, score, at_time_over,
                 last_blow, log) = match.groups()
                records = [tuple(map(int, r)) for r in RECORD.findall(log)]
                if sum(r[2] for r in records) != int(drops):
                    print("%s:%d: the minute records' drops do not add up" % (path, number),
                          file=sys.stderr)
                    status = 1
                    continue
                minutes_set, reached = int(minutes_set), int(reached)
                out.writerow([path, number, subject, int(sequence), minutes_set, reached,
                              int(drops), int(reserve), int(score), int(at_time_over),
                              int(last_blow), len(records),
                              "time" if reached >= minutes_set else "esc"])
    sys.exit(status)


if __name__ == "__main__":
    main()
