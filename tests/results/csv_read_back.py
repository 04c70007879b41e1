#!/usr/bin/env python3
"""Reads the tables of temiros-results back with Python's csv module (and pandas, when it is
installed), as CSV and as TSV: awkward subjects and file names (quotes, separators, tabs and
line ends among them) come back field for field, in UTF-8, LF line ends.

Usage: csv_read_back.py PATH_TO_TEMIROS_RESULTS
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

TOOL = os.path.abspath(sys.argv[1])

# Subjects as typed (at most 9 characters), separators, quotes and blanks among them.
SUBJECTS = ['S07', 'a,b', 'q"uote', '"', '""', ',', '_|_', 'a|b;c,d', ' lead', 'tail ', '',
            'Петр,"x"', '=1+2', 'NA', '007']
GAME = '_|_2->2;  9+03;  12=  12+  0_|_1;04,05,006__2;16,04,006_\r\n'
GAME_COLUMNS = ['file', 'line', 'subject', 'sequence', 'minutes_set', 'minutes_reached', 'drops',
                'reserve_uses', 'score', 'score_at_time_over', 'last_blow_points',
                'minute_records', 'ended']
MINUTE_COLUMNS = ['file', 'line', 'subject', 'minute', 'empty_weight', 'drops', 'points']

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args):
    done = subprocess.run([TOOL, *args], capture_output=True, check=False)
    check(done.returncode == 0, f'{args}: exit status {done.returncode}: {done.stderr!r}')
    check(b'\r' not in done.stdout, f'{args}: a CR in the output')
    return done.stdout.decode('utf-8')


with tempfile.TemporaryDirectory() as tmp:
    os.chdir(tmp)
    # One file with every subject, and a file whose name needs quoting itself.
    with open('all.tr5', 'wb') as f:
        for s in SUBJECTS:
            f.write(b'0,' + s.encode('utf-8') + GAME.encode('ascii'))
    odd_name = 'we,ird "name".tr5'
    with open(odd_name, 'wb') as f:
        f.write(b'0,x' + GAME.encode('ascii'))
    # A name no TSV field could hold unquoted.
    tab_name = 'tab\there\nand "there.tr5'
    with open(tab_name, 'wb') as f:
        f.write(b'0,t' + GAME.encode('ascii'))
    # A subject in code page 866, as older files hold it.
    with open('old.tr5', 'wb') as f:
        f.write(b'0,' + 'Петр'.encode('cp866') + GAME.encode('ascii'))
    expected = [('all.tr5', str(n + 1), s) for n, s in enumerate(SUBJECTS)]
    expected += [(odd_name, '1', 'x'), (tab_name, '1', 't'), ('old.tr5', '1', 'Петр')]
    files = ['all.tr5', odd_name, tab_name, 'old.tr5']

    for fmt, options in (('csv', {}), ('tsv', {'delimiter': '\t'})):
        args = (['--tsv'] if fmt == 'tsv' else []) + files
        rows = list(csv.reader(io.StringIO(run(*args), newline=''), **options))
        check(rows[0] == GAME_COLUMNS, f'{fmt}: header {rows[0]}')
        check(len(rows) == 1 + len(expected), f'{fmt}: {len(rows) - 1} rows')
        for row, (name, line, subject) in zip(rows[1:], expected):
            check(len(row) == len(GAME_COLUMNS), f'{fmt}: {len(row)} fields in {row}')
            check(row[:3] == [name, line, subject], f'{fmt}: {row[:3]} for {[name, line, subject]}')
            check(row[3:] == ['0', '2', '2', '9', '3', '12', '12', '0', '2', 'time'],
                  f'{fmt}: numbers {row[3:]}')

    rows = list(csv.reader(io.StringIO(run('--minutes', 'all.tr5'), newline='')))
    check(rows[0] == MINUTE_COLUMNS, f'minutes: header {rows[0]}')
    check(len(rows) == 1 + 2 * len(SUBJECTS), f'minutes: {len(rows) - 1} rows')
    for k, row in enumerate(rows[1:]):
        check(row[2] == SUBJECTS[k // 2], f'minutes: subject {row[2]!r}')
        check(row[3:] == (['1', '4', '5', '6'] if k % 2 == 0 else ['2', '16', '4', '6']),
              f'minutes: {row[3:]}')

    # The lines of the README: subjects stay text, whatever they look like.
    try:
        import pandas as pd
    except ImportError:
        print('pandas is not installed: its reading is not checked')
    else:
        for fmt, sep in (('csv', ','), ('tsv', '\t')):
            with open('games.' + fmt, 'w', encoding='utf-8', newline='') as f:
                f.write(run(*(['--tsv'] if fmt == 'tsv' else []), *files))
            games = pd.read_csv('games.' + fmt, sep=sep, dtype={'subject': str},
                                keep_default_na=False)
            check(list(games.columns) == GAME_COLUMNS,
                  f'pandas {fmt}: columns {list(games.columns)}')
            check(list(games['file']) == [n for n, _, _ in expected],
                  f'pandas {fmt}: files {list(games["file"])}')
            check(list(games['subject']) == [s for _, _, s in expected],
                  f'pandas {fmt}: subjects {list(games["subject"])}')
            check(list(games['score']) == [12] * len(expected), f'pandas {fmt}: scores')

for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
