#!/usr/bin/env python3
"""Converts a generated results file to CSV with temiros-results and, side by side in the same
run, with a Python program that parses the same fields into the same CSV (bench/results_parse.py;
the two tables must be byte-equal), and reads the CSV with pandas.read_csv. Each runs as its own
process, from the disk cache, the three in turn; the medians are printed with the min and max,
and each one's largest resident set. Then the same on a file of about 1 GB, once each, for the
resident set: a reader that streams keeps it flat however large the file.

Usage: results_bench.py PATH_TO_TEMIROS_RESULTS [--lines N] [--runs N] [--big-mb MB]
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"  # Debian's, which has python3-pandas

# Reads the CSV as the README shows it, and says how long read_csv took and how many rows came.
PANDAS = """
import sys, time
import pandas
start = time.perf_counter()
table = pandas.read_csv(sys.argv[1], dtype={"subject": str}, keep_default_na=False)
print(time.perf_counter() - start, len(table))
"""


def result_line(rng):
    """A line as the game writes it, with counters that keep the line's rules."""
    subject = rng.choice(['S07', 'a_|_b', 'K,12', 'Петр', 'x;y', 'P' + str(rng.randint(1, 999))])
    minutes_set = rng.randint(2, 9)
    time_over = rng.random() < 0.8
    reached = minutes_set + rng.randint(0, 1) if time_over else rng.randint(1, minutes_set - 1)
    during_play = minutes_set - 1 if time_over else reached
    records = [m for m in range(1, during_play + 1) if rng.random() < 0.9]
    if time_over:
        records.append(reached)
    log, drops, points = '', 0, 0
    for m in records:
        d, p = rng.randint(5, 20), rng.randint(0, 150)
        log += '_%d;%02d,%02d,%03d_' % (m, rng.randint(0, 16), d, p)
        drops, points = drops + d, points + p
    at_time_over = rng.randint(0, points) if time_over else 0
    last_blow = rng.randint(0, 40) if time_over else 0
    score = at_time_over + last_blow if time_over else rng.randint(0, points)
    return ('0,%s_|_%d->%d;%3d+%02d;%4d=%4d+%3d_|' % (subject, minutes_set, reached, drops,
                                                       rng.randint(0, 12), score, at_time_over,
                                                       last_blow)) + log + '\r\n'


class Run:
    """One process: wall time, processor time (user + system), largest resident set in MB.

    GNU time starts it and reports its resident set: the kernel counts in a child's peak the
    memory of the process that forked it, so the child is forked from that small one, not from
    this script."""

    def __init__(self, argv, output=None):
        with open(output or os.devnull, 'wb') as out, \
                tempfile.NamedTemporaryFile('r', suffix='.rss') as rss:
            start = time.perf_counter()
            child = subprocess.Popen(['/usr/bin/time', '-f', '%M', '-o', rss.name] + argv,
                                     stdout=out, stderr=subprocess.PIPE)
            errors = child.stderr.read()
            _, status, usage = os.wait4(child.pid, 0)
            self.wall = time.perf_counter() - start
            code = os.waitstatus_to_exitcode(status)
            if code != 0:
                sys.exit('%s failed (%d): %s' % (' '.join(argv[:2]), code, errors.decode()[:500]))
            self.rss_mb = int(rss.read().split()[-1]) / 1024  # kB
        self.cpu = usage.ru_utime + usage.ru_stime


def pandas_run(table):
    """pandas.read_csv in a process of its own: (Run, seconds read_csv took, rows)."""
    with tempfile.NamedTemporaryFile('r', suffix='.out') as said:
        run = Run([PYTHON, '-c', PANDAS, table], said.name)
        seconds, rows = said.read().split()
    return run, float(seconds), int(rows)


def spread(values, unit=1000, form='%.1f'):
    """median [min .. max]"""
    return ('%s [%s .. %s]' % (form, form, form)) % (statistics.median(values) * unit,
                                                      min(values) * unit, max(values) * unit)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('tool')
    parser.add_argument('--lines', type=int, default=100_000)
    parser.add_argument('--runs', type=int, default=9)
    parser.add_argument('--big-mb', type=int, default=1000,
                        help='size of the large file for the resident sets (0: none)')
    args = parser.parse_args()
    parse = [PYTHON, os.path.join(HERE, 'results_parse.py')]

    rng = random.Random(15)
    with tempfile.TemporaryDirectory(prefix='temiros-results-bench-') as tmp:
        source = os.path.join(tmp, 'day.tr5')
        with open(source, 'w', encoding='utf-8', newline='') as f:
            f.writelines(result_line(rng) for _ in range(args.lines))
        ours, theirs = os.path.join(tmp, 'day.csv'), os.path.join(tmp, 'python.csv')
        with open(source, 'rb') as f:
            f.read()  # into the disk cache

        # In turn, so that a change of the machine's load meets all three alike.
        tool_runs, python_runs, pandas_runs = [], [], []
        for _ in range(args.runs):
            tool_runs.append(Run([args.tool, source], ours))
            python_runs.append(Run(parse + [source], theirs))
            pandas_runs.append(pandas_run(ours))
        with open(ours, 'rb') as a, open(theirs, 'rb') as b:
            if a.read() != b.read():
                sys.exit('temiros-results and the Python parser wrote different tables')
        rows = pandas_runs[0][2]
        if rows != args.lines:
            sys.exit(f'only {rows} of {args.lines} lines were converted')

        size = os.path.getsize(source) / 1e6
        print(f'{args.lines} lines, {size:.1f} MB; {args.runs} runs each, taken in turn; '
              'median [min .. max]; the tables of the first two are byte-equal')
        print('| program | wall ms | processor ms | max RSS MB |')
        print('|---|---|---|---|')
        for label, runs in [('temiros-results, file to CSV', tool_runs),
                            ('Python, parsing the fields into the same CSV', python_runs),
                            ('pandas.read_csv of the CSV (whole process)',
                             [r for r, _, _ in pandas_runs])]:
            print('| %s | %s | %s | %s |' % (label, spread([r.wall for r in runs]),
                                             spread([r.cpu for r in runs]),
                                             spread([r.rss_mb for r in runs], 1, '%.0f')))
        print('| pandas.read_csv alone (inside that process) | %s | | |'
              % spread([s for _, s, _ in pandas_runs]))
        tool, python = (statistics.median(r.wall for r in runs) for runs in (tool_runs,
                                                                               python_runs))
        print(f'temiros-results takes {tool / python:.3f} of the wall time the Python parser '
              f'takes, {tool / statistics.median(s for _, s, _ in pandas_runs):.2f} of '
              'read_csv alone')
        os.unlink(theirs)

        if args.big_mb <= 0:
            return
        # The large file: the same lines again and again.
        big = os.path.join(tmp, 'big.tr5')
        with open(source, 'rb') as f:
            block = f.read()
        with open(big, 'wb') as f:
            copies = max(1, args.big_mb * 1_000_000 // len(block))
            for _ in range(copies):
                f.write(block)
        big_csv = os.path.join(tmp, 'big.csv')
        print()
        print(f'{os.path.getsize(big) / 1e6:.0f} MB ({copies * args.lines} lines), once each:')
        print('| program | wall s | max RSS MB |')
        print('|---|---|---|')
        tool_big = Run([args.tool, big], big_csv)
        print('| temiros-results, file to CSV | %.1f | %.0f |' % (tool_big.wall, tool_big.rss_mb))
        python_big = Run(parse + [big])
        print('| Python, parsing the fields into the same CSV | %.1f | %.0f |'
              % (python_big.wall, python_big.rss_mb))
        pandas_big, _, rows = pandas_run(big_csv)
        print('| pandas.read_csv of the CSV (%.0f MB) | %.1f | %.0f |'
              % (os.path.getsize(big_csv) / 1e6, pandas_big.wall, pandas_big.rss_mb))
        if rows != copies * args.lines:
            sys.exit(f'only {rows} of {copies * args.lines} lines of the large file were read')


if __name__ == '__main__':
    main()
