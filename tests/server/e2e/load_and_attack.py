#!/usr/bin/env python3
"""temiros-server on loopback under load and attack, bounded in count and time.

    load_and_attack.py TEMIROS_SERVER TEMIROS_RESULTS

Every phase checks the results folder afterwards: each game's line stored exactly once, every
file made of whole lines, nothing written outside the folder.
  0. no start with the results folder in the web folder, or on a port in use.
  1. 500 subjects post at once; then every post again (a browser that got no answer); the
     folder is read by temiros-results as a station's.
  2. kill -9 of the server in the middle of 500 posts, a restart, and every post sent again.
  3. two servers on one folder, every game posted to both at once.
  4. hostile posts: wrong and missing keys, a 100 MB body, no length, malformed lines, subjects
     "../x" and "CON", a symbolic link under a subject's name, too many posts from one address,
     paths out of the web folder; the study key never in the log.
  5. SIGTERM while a post is half sent: it is answered and stored, then the server ends; and
     SIGTERM in the middle of 500 posts: what was answered 201 is stored, the rest once when
     sent again.
"""
import atexit
import http.client
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

KEY = "load-test-key-5b1d"
SUBJECTS = 100  # the 500 games share the files of 100 subjects, five lines each
GAMES = 500
DEADLINE = time.monotonic() + 240  # the whole script, however slow the build


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def line_of(game, subject=None):
    """A line as the game writes it: a 2-minute game left after its first minute."""
    subject = subject if subject is not None else "L%03d" % (game % SUBJECTS)
    drops = game % 97
    return "0,%s_|_2->1;%3d+00;  10=   0+  0_|_1;16,%02d,010_\r\n" % (subject, drops, drops)


STARTED = []  # every server started, ended when the script ends however it ends


def end_servers():
    for process in STARTED:
        if process.poll() is None:
            process.kill()
            process.wait()


atexit.register(end_servers)


class Server:
    def __init__(self, program, web, results, *extra):
        self.log_path = tempfile.mktemp(prefix="server-log-", dir=os.path.dirname(results))
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen(
            [program, "--web", web, "--results", results, "--port", "0", "--key", KEY, *extra],
            stdout=subprocess.DEVNULL, stderr=self.log)
        STARTED.append(self.process)
        self.port = None
        while self.port is None:
            check(time.monotonic() < DEADLINE, "the server did not start")
            check(self.process.poll() is None, "the server ended at its start: " + self.text())
            match = re.search(r"listening on \S+ port (\d+)", self.text())
            if match:
                self.port = int(match.group(1))
            else:
                time.sleep(0.02)

    def text(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def memory_kb(self, field):
        with open("/proc/%d/status" % self.process.pid) as f:
            for row in f:
                if row.startswith(field + ":"):
                    return int(row.split()[1])
        return 0

    def kill(self, sig=signal.SIGKILL):
        self.process.send_signal(sig)
        return self.process.wait(timeout=30)


def post(port, body, game_id, key=KEY, content_type="text/plain; charset=utf-8", timeout=60,
         extra=None):
    """Posts a line; the status and the answer's text, or (None, error) without an answer."""
    headers = {"Content-Type": content_type, "Idempotency-Key": game_id, **(extra or {})}
    if key is not None:
        headers["X-Study-Key"] = key
    try:
        c = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
        c.request("POST", "/results", body=body.encode("utf-8"), headers=headers)
        r = c.getresponse()
        text = r.read().decode("utf-8", "replace")
        c.close()
        return r.status, text
    except (OSError, http.client.HTTPException) as e:
        return None, str(e)


def get(port, path):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    c.request("GET", path)
    r = c.getresponse()
    body = r.read()
    c.close()
    return r.status, body


def post_all_at_once(port, games, first_id):
    """Every game posted from a thread of its own, all let go together: game -> (status, text)."""
    answers = {}
    start = threading.Barrier(len(games))

    def run(game):
        start.wait()
        answers[game] = post(port, line_of(game), "game-%d" % (first_id + game))

    threads = [threading.Thread(target=run, args=(g,)) for g in games]
    for t in threads:
        t.start()
    for t in threads:
        t.join(max(1, DEADLINE - time.monotonic()))
    check(all(not t.is_alive() for t in threads), "posts still waiting at the deadline")
    return answers


def stored_lines(results):
    """Every line of every results file: file name -> list of lines; the files end whole."""
    lines = {}
    for name in sorted(os.listdir(results)):
        if not name.endswith(".tr5") or os.path.islink(os.path.join(results, name)):
            continue
        with open(os.path.join(results, name), "rb") as f:
            data = f.read()
        check(data == b"" or data.endswith(b"\r\n"), name + " ends in part of a line")
        lines[name] = [l + "\r\n" for l in data.decode("utf-8").split("\r\n")[:-1]]
    return lines


def check_stored(results, games_by_file, phase):
    """Each file holds exactly its games' lines, each once."""
    lines = stored_lines(results)
    for name, expected in games_by_file.items():
        got = lines.get(name, [])
        check(sorted(got) == sorted(expected),
              "%s: %s holds %d lines, %d expected (or other lines)" % (phase, name, len(got),
                                                                      len(expected)))


def expected_files(games):
    files = {}
    for g in games:
        files.setdefault("L%03d.tr5" % (g % SUBJECTS), []).append(line_of(g))
    return files


def tree(path):
    """Every name under path, with its size: what 'nothing written' is checked against."""
    names = {}
    for top, dirs, files in os.walk(path):
        for n in dirs + files:
            p = os.path.join(top, n)
            names[os.path.relpath(p, path)] = os.lstat(p).st_size
    return names


def raw_exchange(port, head, body_bytes):
    """Sends head and up to body_bytes of body, reading the answer while sending."""
    s = socket.create_connection(("127.0.0.1", port), timeout=30)
    answer, sent, chunk = b"", 0, b"x" * 65536
    try:
        s.sendall(head)
        while sent < body_bytes:
            readable, writable, _ = select.select([s], [s], [], 10)
            if readable:
                data = s.recv(4096)
                if not data:
                    break
                answer += data
                break
            if writable:
                sent += s.send(chunk[:min(len(chunk), body_bytes - sent)])
    except OSError:
        pass
    try:
        s.settimeout(10)
        while True:
            data = s.recv(4096)
            if not data:
                break
            answer += data
    except OSError:
        pass
    s.close()
    return answer, sent


def main():
    program = sys.argv[1]
    top = tempfile.mkdtemp(prefix="server-load-")
    web, results, outside = (os.path.join(top, n) for n in ("web", "results", "outside"))
    for d in (web, results, outside):
        os.mkdir(d)
    with open(os.path.join(web, "index.html"), "w") as f:
        f.write("<!doctype html><title>study</title>")
    with open(os.path.join(outside, "target"), "w") as f:
        f.write("not for the server\n")

    # A results folder the web folder would serve, and a port already taken: no start.
    inside = os.path.join(web, "results")
    os.mkdir(inside)
    for folder in (inside, web):
        refused = subprocess.run([program, "--web", web, "--results", folder, "--port", "0",
                                  "--key", KEY], capture_output=True, text=True, timeout=30)
        check(refused.returncode == 1 and "web folder" in refused.stderr,
              "a results folder in the web folder was taken: " + refused.stderr)
    os.rmdir(inside)

    # 1. 500 subjects at once, then all of it again.
    server = Server(program, web, results, "--posts-per-minute", "100000")
    taken = subprocess.run([program, "--web", web, "--results", results, "--port",
                            str(server.port), "--key", KEY], capture_output=True, text=True,
                           timeout=30)
    check(taken.returncode == 1 and "cannot listen" in taken.stderr,
          "a second server started on a port in use: " + taken.stderr)
    games = range(GAMES)
    answers = post_all_at_once(server.port, games, 0)
    statuses = [a[0] for a in answers.values()]
    check(statuses.count(201) == GAMES, "500 posts at once: %d answered 201 (%s)" % (
        statuses.count(201), sorted(set(map(str, statuses)))))
    check_stored(results, expected_files(games), "500 at once")
    again = post_all_at_once(server.port, games, 0)
    check(all(a[0] == 200 for a in again.values()), "posts sent again were not all answered 200")
    check_stored(results, expected_files(games), "sent again")
    read = subprocess.run([sys.argv[2], "--check", results], capture_output=True, text=True,
                          timeout=60)
    check(read.returncode == 0 and read.stdout.count("0 left out") == SUBJECTS,
          "temiros-results does not read the server's folder:\n" + read.stdout + read.stderr)
    print("500 subjects at once: every line stored once, read by temiros-results; sent again: "
          "200, no second line")

    # 2. kill -9 in the middle of the load.
    second = range(GAMES, 2 * GAMES)
    answers = {}
    done = threading.Event()

    def load():
        answers.update(post_all_at_once(server.port, second, 0))
        done.set()

    loader = threading.Thread(target=load)
    loader.start()
    # Killed once the first lines of this load are in their files.
    while len(stored_lines_count(results)) and total_lines(results) < GAMES + 25:
        check(time.monotonic() < DEADLINE, "the load never began")
        time.sleep(0.001)
    server.kill()
    loader.join()
    answered = [g for g in second if answers[g][0] == 201]
    unanswered = [g for g in second if answers[g][0] is None]
    check(len(answered) + len(unanswered) == GAMES,
          "answers other than 201 or none during the kill: %s" % sorted(
              set(str(answers[g][0]) for g in second)))
    check(0 < len(unanswered), "the kill came after the load: no post was cut off")
    lines = stored_lines(results)
    every = [l for ls in lines.values() for l in ls]
    for g in answered:
        check(every.count(line_of(g)) == 1, "a 201-answered line is missing after kill -9")
    check(len(every) == len(set(every)), "a line was stored twice by the kill")
    server = Server(program, web, results, "--posts-per-minute", "100000")
    resent = post_all_at_once(server.port, second, 0)
    check(all(resent[g][0] == 200 for g in answered), "a 201-answered game was not known after "
          "the restart")
    check(all(resent[g][0] in (200, 201) for g in unanswered), "a cut-off post was refused")
    check_stored(results, expected_files(range(2 * GAMES)), "after kill -9 and restart")
    print("kill -9 during 500 posts: %d answered 201, %d cut off; after the restart and the "
          "posts sent again every line once, none partial" % (len(answered), len(unanswered)))

    # 3. Two servers on one folder, each game posted to both at once.
    other = Server(program, web, results, "--posts-per-minute", "100000")
    third = range(2 * GAMES, 3 * GAMES)
    both = {}
    start = threading.Barrier(2 * GAMES)

    def run(game, port, which):
        start.wait()
        both[(game, which)] = post(port, line_of(game), "game-%d" % game)

    threads = [threading.Thread(target=run, args=(g, p, w)) for g in third
               for w, p in enumerate((server.port, other.port))]
    for t in threads:
        t.start()
    for t in threads:
        t.join(max(1, DEADLINE - time.monotonic()))
    for g in third:
        pair = sorted((both[(g, 0)][0], both[(g, 1)][0]))
        check(pair == [200, 201], "game %d on two servers answered %s" % (g, pair))
    check_stored(results, expected_files(range(3 * GAMES)), "two servers")
    check(other.kill(signal.SIGTERM) == 0, "the second server did not end in order")
    print("two servers on one folder: each game stored once, one 201 and one 200")

    # 4. Hostile posts.
    before_outside, before_top = tree(outside), sorted(os.listdir(top))
    files_before = stored_lines(results)
    base_head = ("POST /results HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
                 "X-Study-Key: %s\r\nIdempotency-Key: big\r\n" % KEY)
    cases = [
        ("wrong key", post(server.port, line_of(1, "H1"), "h-1", key="wrong"), 403),
        ("no key", post(server.port, line_of(2, "H2"), "h-2", key=None), 403),
        ("a form", post(server.port, line_of(3, "H3"), "h-3",
                        content_type="application/x-www-form-urlencoded"), 415),
        ("no game id", post(server.port, line_of(4, "H4"), ""), 400),
        ("not a line", post(server.port, "DROP TABLE results;\r\n", "h-5"), 400),
        ("two lines", post(server.port, line_of(6, "H6") + line_of(7, "H7"), "h-6"), 400),
        ("no CR LF", post(server.port, line_of(8, "H8")[:-2], "h-8"), 400),
        ("escape in the subject", post(server.port, line_of(9, "\x1b[2J"), "h-9"), 400),
        ("drops that do not add up",
         post(server.port, line_of(10, "H10").replace("_1;16,", "_1;15,", 1)
              .replace(";%3d+" % 10, ";%3d+" % 11), "h-10"), 400),
    ]
    for name, (status, text), expected in cases:
        check(status == expected, "%s: answered %s (%s), not %d" % (name, status, text, expected))
    memory_before = server.memory_kb("VmHWM")
    answer, sent = raw_exchange(server.port, (base_head + "Content-Length: %d\r\n\r\n" %
                                              100_000_000).encode(), 100_000_000)
    check(answer.startswith(b"HTTP/1.1 413"), "100 MB body: " + repr(answer[:60]))
    growth = server.memory_kb("VmHWM") - memory_before
    check(growth < 20_000, "100 MB body: the server grew by %d kB" % growth)
    # A client that asks before it sends (curl does for large bodies) is answered at once.
    answer, _ = raw_exchange(server.port, (base_head + "Expect: 100-continue\r\n"
                                           "Content-Length: 100000000\r\n\r\n").encode(), 0)
    check(answer.startswith(b"HTTP/1.1 413"), "100 MB body, asked first: " + repr(answer[:60]))
    answer, _ = raw_exchange(server.port, (base_head + "Transfer-Encoding: chunked\r\n\r\n"
                                           ).encode(), 0)
    check(answer.startswith(b"HTTP/1.1 411"), "no length: " + repr(answer[:60]))
    # Lengths that could be read two ways, and bodies sent where no body is taken: refused
    # before any body is read.
    line = line_of(11, "H11").encode()
    for name, head, status in (
            ("two lengths", base_head + "Content-Length: %d\r\nContent-Length: 5\r\n\r\n" %
             len(line), b"411"),
            ("a length and chunks", base_head + "Content-Length: %d\r\n"
             "Transfer-Encoding: chunked\r\n\r\n" % len(line), b"411"),
            ("a length that is no number", base_head + "Content-Length: 0x40\r\n\r\n", b"411"),
            ("a post elsewhere", "POST /other HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000"
             "\r\n\r\n", b"404"),
            ("a put", "PUT /results HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n",
             b"405")):
        answer, _ = raw_exchange(server.port, head.encode(), 1_000_000)
        check(answer.startswith(b"HTTP/1.1 " + status), "%s: %r" % (name, answer[:60]))
    answer, _ = raw_exchange(server.port, b"GET /" + b"a" * 50_000_000, 0)
    growth = server.memory_kb("VmHWM") - memory_before
    check(growth < 20_000, "a 50 MB request line: the server grew by %d kB" % growth)
    check(re.search(r'"-" "-" 0 - in=\d+ out=0 failure="closed unanswered', server.text()),
          "the closed request line is not in the log")
    print("hostile posts refused: 403 wrong and no key, 413 for 100 MB (the server grew by "
          "%d kB), 411 for no, two or mixed lengths, 415, 400 for malformed lines, bodies "
          "elsewhere unread" % growth)

    # Subjects that would name files elsewhere name files of the folder.
    for n, (name, subject, file_name) in enumerate((("../x", "../x", ".._x.tr5"),
                                                     ("CON", "CON", "CON.tr5"))):
        status, text = post(server.port, line_of(0, subject), "subject-%d" % n)
        check(status == 201, "subject %s: %s %s" % (name, status, text))
        check(stored_lines(results).get(file_name) == [line_of(0, subject)],
              "subject %s is not in %s" % (name, file_name))
    os.symlink(os.path.join(outside, "target"), os.path.join(results, "V1.tr5"))
    status, text = post(server.port, line_of(0, "V1"), "symlink")
    check(status == 500, "a symbolic link under the subject's name: %s %s" % (status, text))
    check(tree(outside) == before_outside, "something was written outside the results folder")
    check(sorted(os.listdir(top)) == before_top, "something was made beside the results folder")
    after = stored_lines(results)
    for name, lines in files_before.items():
        check(after[name] == lines, "%s changed under the hostile posts" % name)
    # Paths out of the web folder.
    for path in ("/../results/L001.tr5", "/%2e%2e/outside/target", "/..%2foutside/target",
                 "/%2e%2e%2f%2e%2e%2fetc/passwd"):
        status, _ = get(server.port, path)
        check(status in (400, 404), "GET %s answered %d" % (path, status))
    check(get(server.port, "/health")[0] == 200, "/health did not answer 200")
    # What the page noted during the game is kept in the post's log line, quoted.
    events = 'hidden@61.5 shown@64.0 "x"\\'
    status, _ = post(server.port, line_of(0, "E1"), "events", extra={"X-Game-Events": events})
    check(status == 201, "a post with the page's notes: %s" % status)
    check('"E1.tr5" in=%d out=7 events="hidden@61.5 shown@64.0 \\x22x\\x22\\x5c"' %
          len(line_of(0, "E1")) in server.text(), "the page's notes are not in the log")
    status, body = get(server.port, "/?key=" + KEY)
    check(status == 200 and b"study" in body, "the study link did not give the page")
    print("subjects ../x and CON stored in the folder as a station names them; a symbolic link "
          "refused (500); nothing written outside; no path out of the web folder")

    # Too many posts from one address.
    limited = Server(program, web, results, "--posts-per-minute", "5")
    limited_answers = [post(limited.port, line_of(g, "R1"), "rate-%d" % g)[0] for g in range(7)]
    check(limited_answers == [201] * 5 + [429] * 2, "the allowance: %s" % limited_answers)
    check(limited.kill(signal.SIGTERM) == 0, "the limited server did not end in order")
    print("the sixth post in a minute from one address: 429")

    # 5. SIGTERM while a post is half sent: answered, stored, then the end.
    body = line_of(0, "T1").encode()
    s = socket.create_connection(("127.0.0.1", server.port), timeout=30)
    s.sendall(("POST /results HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
               "X-Study-Key: %s\r\nIdempotency-Key: term-1\r\nContent-Length: %d\r\n\r\n" % (
                   KEY, len(body))).encode() + body[:10])
    time.sleep(0.3)
    server.process.send_signal(signal.SIGTERM)
    time.sleep(0.3)
    s.sendall(body[10:])
    answer = s.recv(4096)
    s.close()
    check(answer.startswith(b"HTTP/1.1 201"), "the post taken before SIGTERM: " + repr(answer[:40]))
    check(server.process.wait(timeout=30) == 0, "the server did not end in order on SIGTERM")
    check(stored_lines(results).get("T1.tr5") == [line_of(0, "T1")], "the line taken before "
          "SIGTERM is not stored")
    print("SIGTERM during a post: answered 201, stored, then the server ended with status 0")

    log = server.text()
    check(KEY not in log and KEY not in limited.text(), "the study key is in the log")
    check(re.search(r'"POST" "/results" 201 "L\d{3}\.tr5" in=\d+ out=\d+', log),
          "no log line of a stored post")
    print("the log names address, status, file and bytes; the study key is never in it")

    # SIGTERM in the middle of a load: every connection the server took is answered and its
    # line stored; the rest are refused at the door, and stored when sent again.
    server = Server(program, web, results, "--posts-per-minute", "100000")
    fourth = range(3 * GAMES, 4 * GAMES)
    answers = {}
    loader = threading.Thread(target=lambda: answers.update(post_all_at_once(server.port, fourth, 0)))
    before = total_lines(results)
    loader.start()
    while total_lines(results) < before + 25:
        check(time.monotonic() < DEADLINE, "the load never began")
        time.sleep(0.001)
    server.process.send_signal(signal.SIGTERM)
    check(server.process.wait(timeout=60) == 0, "the server did not end in order on SIGTERM")
    loader.join()
    answered = [g for g in fourth if answers[g][0] == 201]
    check(all(answers[g][0] in (201, None) for g in fourth), "answers other than 201 or none "
          "during the stop: %s" % sorted(set(str(answers[g][0]) for g in fourth)))
    every = [l for ls in stored_lines(results).values() for l in ls]
    for g in answered:
        check(every.count(line_of(g)) == 1, "a 201-answered line is missing after SIGTERM")
    check(len(every) == len(set(every)), "a line was stored twice around SIGTERM")
    server = Server(program, web, results, "--posts-per-minute", "100000")
    resent = post_all_at_once(server.port, fourth, 0)
    check(all(resent[g][0] == 200 for g in answered), "a game answered 201 before SIGTERM was "
          "not known after it")
    check(all(resent[g][0] in (200, 201) for g in fourth), "a post sent again was refused")
    check(server.kill(signal.SIGTERM) == 0, "the server did not end in order on SIGTERM")
    check(KEY not in server.text(), "the study key is in the log")
    print("SIGTERM during 500 posts: %d taken, answered 201 and stored, %d refused at the "
          "door; status 0; all once after sending again" % (len(answered),
                                                              GAMES - len(answered)))

    shutil.rmtree(top)


def stored_lines_count(results):
    return [n for n in os.listdir(results) if n.endswith(".tr5")]


def total_lines(results):
    return sum(len(ls) for ls in stored_lines(results).values())


if __name__ == "__main__":
    main()
