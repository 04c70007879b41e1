#!/usr/bin/env python3
"""The web station's page, served by temiros-server on a loopback port and played in headless
Chromium, posts its line, and the line is in the server's results folder byte for byte as a
station writes it; the game's record reaches the folder too, replays to its line, and holds the
times the page was hidden and full screen was entered and left. A second game, played at the
same time in another browser that is closed after a piece dropped past the game's first minute,
leaves its record on the server up to that drop, and temiros-results recovers its line from it.

    web_page.py TEMIROS_SERVER WEB_DIR TEMIROS_RESULTS

WEB_DIR is the page as tools/build-web.sh lays it out (dist/web/); without it the test is
skipped (status 77). The game is played as a subject who starts it and leaves with Esc, Esc
after its first minute with no piece dropped: its line is then known to the byte. It takes a
little over a minute of real time.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

KEY = "web-page-key-41c2"
SUBJECT = "W1"
# A 2-minute game left after its first minute, nothing dropped: no minute record.
LINE = b"0,W1_|_2->1;  0+00;   0=   0+  0_|\r\n"
# The second game, cut off after a piece dropped past its first minute: the line a stop then
# writes has the one minute, with its record, and the one piece.
CUT_SUBJECT = "W2"
CUT_LINE = re.compile(rb"0,W2_\|_2->1;  1\+00; +[0-9]+= +[0-9]+\+ +[0-9]+_\|"
                      rb"_1;[0-9]{2},01,[0-9]{3}_\r\n")
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


def skip(why):
    print("SKIP: " + why)
    sys.exit(77)


def fail(message, driver=None, folder=None):
    if driver is not None and folder is not None:
        shot = os.path.join(folder, "screen.png")
        driver.save_screenshot(shot)
        message += " (the page is in %s)" % shot
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def start_browser(webdriver, Service, profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for a in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--user-data-dir=" + profile, "--window-size=1000,700"):
        options.add_argument(a)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def record_events(results_program, folder, subject):
    """The events of a subject's record in the folder, as (t_ms, event) pairs."""
    table = subprocess.run([results_program, "--events", os.path.join(folder, subject + ".tr5rec")],
                           capture_output=True, text=True)
    if table.returncode != 0:
        fail("temiros-results --events failed: " + table.stderr)
    rows = [line.split(",") for line in table.stdout.splitlines()[1:]]
    return [(int(r[3]), r[4]) for r in rows]


def main():
    server_program, web, results_program = sys.argv[1], sys.argv[2], sys.argv[3]
    if not os.path.isfile(os.path.join(web, "index.html")):
        skip("no web station in %s (tools/build-web.sh makes it)" % web)
    if not (os.access(CHROMIUM, os.X_OK) and os.access(CHROMEDRIVER, os.X_OK)):
        skip("Chromium and its driver are not installed")
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.keys import Keys
    except ImportError:
        skip("python3-selenium is not installed")

    top = tempfile.mkdtemp(prefix="server-web-")
    results = os.path.join(top, "results")
    os.mkdir(results)
    log_path = os.path.join(top, "server.log")
    server = subprocess.Popen([server_program, "--web", web, "--results", results, "--port", "0",
                               "--key", KEY], stderr=open(log_path, "wb"))
    port = None
    for _ in range(500):
        m = re.search(r"port (\d+)", open(log_path, errors="replace").read())
        if m:
            port = int(m.group(1))
            break
        time.sleep(0.01)
    if port is None:
        server.kill()
        fail("the server did not start")

    driver = start_browser(webdriver, Service, os.path.join(top, "profile"))
    # The game cut off, in a browser of its own at the same time.
    cut = {}
    cut_driver = start_browser(webdriver, Service, os.path.join(top, "profile-cut"))
    cut_game = threading.Thread(target=play_cut_off, args=(cut_driver, port, Keys, top, results, cut))
    cut_game.start()
    try:
        play(driver, port, Keys, top, noted=True)
        # The page posts the line when the game writes it.
        deadline = time.monotonic() + 30
        stored = os.path.join(results, SUBJECT + ".tr5")
        while not (os.path.exists(stored) and os.path.getsize(stored) >= len(LINE)):
            if time.monotonic() > deadline:
                fail("no line reached the results folder", driver, top)
            time.sleep(0.1)
        with open(stored, "rb") as f:
            got = f.read()
        if got != LINE:
            fail("the results file holds %r, a station writes %r" % (got, LINE))
        state = driver.execute_script("return window.temirosPage")
        if state["posts"] != 1:
            fail("the page posted %d times" % state["posts"])
        pending = driver.execute_script("return localStorage.getItem('temiros.pending')")
        if pending not in ("[]", None):
            fail("the page still keeps the line after the server's 201: " + pending)
        # The final screen ends with Q; the record's last chunk, its end, goes as the run ends.
        canvas = driver.find_element("id", "screen")
        deadline = time.monotonic() + 30
        while not driver.execute_script("return window.temirosPage.ended"):
            if time.monotonic() > deadline:
                fail("the run did not end at the final screen's Q", driver, top)
            canvas.send_keys("q")
            time.sleep(1)
        deadline = time.monotonic() + 30
        while driver.execute_script("return localStorage.getItem('temiros.records')") != "[]":
            if time.monotonic() > deadline:
                fail("the page still keeps the record: " +
                     str(driver.execute_script("return localStorage.getItem('temiros.records')")),
                     driver, top)
            time.sleep(0.1)
        post_long_chunk(port, results)
        cut_game.join(timeout=120)
        if "error" in cut:
            fail(cut["error"])
        if "closed" not in cut:
            fail("the game to be cut off was never played")
    finally:
        driver.quit()
        cut_driver.quit()
        server.terminate()
        server.wait(timeout=30)
    check_records(results_program, results, open(log_path, errors="replace").read())
    log = open(log_path, errors="replace").read()
    if not re.search(r'"POST" "/results" 201 "W1\.tr5" in=%d ' % len(LINE), log):
        fail("the server's log has no 201 for the post:\n" + log)
    if not re.search(r'"POST" "/records" 201 "W1\.tr5rec" in=[0-9]+ ', log):
        fail("the server's log has no 201 for the record:\n" + log)
    if KEY in log:
        fail("the study key is in the server's log")
    print("the page's line is in %s.tr5 byte for byte: %r" % (SUBJECT, LINE))
    print("its record replays to it and holds the page's changes; the game cut off is recovered")
    shutil.rmtree(top)


def canvas_colour(driver, x, y):
    return driver.execute_script(
        "const c = document.getElementById('screen').getContext('2d');"
        "return Array.from(c.getImageData(arguments[0], arguments[1], 1, 1).data).slice(0, 3);",
        x, y)


def wait_for(driver, top, what, condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            fail("the page never showed " + what, driver, top)
        time.sleep(0.1)


def check_records(results_program, results, log):
    """The records in the server's folder: the whole game's, ended, replays to its line with the
    page's changes among its events; the game cut off is recovered, once, with the line a stop
    after its first minute writes."""
    events = record_events(results_program, results, SUBJECT)
    kinds = [e for _, e in events]
    if kinds[-1:] != ["end"] or kinds.count("game") != 1:
        fail("the record of %s is not of one whole game: %s" % (SUBJECT, kinds))
    start = next(ms for ms, e in events if e == "clock_start")
    named = next(ms for ms, e in events if e == "game")
    noted = [(ms, e) for ms, e in events if e in ("hidden", "visible", "fullscreen",
                                                  "fullscreen_left")]
    if [e for _, e in noted] != ["fullscreen", "fullscreen_left", "hidden", "visible"]:
        fail("the record holds the page's changes %s" % noted)
    # They came in order, after the requisites, in the game's first minute, each between the
    # game's events before and after it: the page's clock and the program's are one.
    times = [ms for ms, _ in noted]
    if times != sorted(times) or not named < times[0] < times[-1] < start + 60000:
        fail("the page's changes are at %s, the requisites were answered at %d, the game's "
             "clock started at %d" % (noted, named, start))
    for i, (ms, event) in enumerate(events):
        if (ms, event) in noted and not events[i - 1][0] <= ms <= events[i + 1][0]:
            fail("%s at %d stands between %s and %s" % (event, ms, events[i - 1], events[i + 1]))
    # The same moments as the page told the server's log, in seconds since the page began.
    told = re.search(r'events="fullscreen@([0-9.]+) fullscreen-left@([0-9.]+) hidden@([0-9.]+) '
                     r'shown@([0-9.]+)"', log)
    if not told:
        fail("the server's log has not the page's changes:\n" + log)
    page_ms = [float(t) * 1000 for t in told.groups()]
    if any(abs((a - times[0]) - (b - page_ms[0])) > 150 for a, b in zip(times, page_ms)):
        fail("the record has the page's changes at %s, the page told %s" % (times, page_ms))

    if os.path.exists(os.path.join(results, CUT_SUBJECT + ".tr5")):
        fail("the game cut off has a line before it was recovered")
    cut_kinds = [e for _, e in record_events(results_program, results, CUT_SUBJECT)]
    if "drop" not in cut_kinds or "end" in cut_kinds:
        fail("the record of the game cut off holds %s" % cut_kinds)
    recover = subprocess.run([results_program, "--recover", results], capture_output=True,
                             text=True)
    if recover.returncode != 0 or "recovered: appends" not in recover.stdout:
        fail("--recover did not recover the game cut off: %s %s" % (recover.stdout,
                                                                     recover.stderr))
    with open(os.path.join(results, CUT_SUBJECT + ".tr5"), "rb") as f:
        got = f.read()
    if not CUT_LINE.fullmatch(got):
        fail("the recovered line is %r, a stop after the first minute's drop writes %r"
             % (got, CUT_LINE.pattern))
    replay = subprocess.run([results_program, "--replay", results], capture_output=True, text=True)
    if replay.returncode != 0 or replay.stdout.count("ok, the line is proved") != 2:
        fail("--replay does not prove both games' lines:\n" + replay.stdout + replay.stderr)


def post_long_chunk(port, results):
    """A chunk far longer than a result line, as a page sends the chunks it kept while the server
    could not be reached: taken whole."""
    chunk = ("0\tgame\tformat=TR5REC\tversion=1\tstation=web\tsubject=W3\n" +
             "".join("%d\tpeek\tv=0000\tn=1\n" % ms for ms in range(4000))).encode()
    request = urllib.request.Request(
        "http://127.0.0.1:%d/records" % port, data=chunk, method="POST",
        headers={"Content-Type": "text/plain; charset=utf-8", "X-Study-Key": KEY,
                 "Idempotency-Key": "long-chunk", "X-Record-Offset": "0"})
    try:
        with urllib.request.urlopen(request) as answer:
            status, size = answer.status, answer.headers.get("X-Record-Size")
    except urllib.error.HTTPError as e:
        status, size = e.code, e.read()
    with open(os.path.join(results, "W3.tr5rec"), "rb") as f:
        stored = f.read()
    if (status, size, stored) != (201, str(len(chunk)), chunk):
        fail("a chunk of %d bytes was answered %s %s, and %d bytes stored"
             % (len(chunk), status, size, len(stored)))
    # A game that never was: out of the folder the other games' checks read.
    os.remove(os.path.join(results, "W3.tr5rec"))


def play_cut_off(driver, port, Keys, top, results, outcome):
    """A game that passes its first minute, drops its first piece, and is then cut off: the
    browser is closed once the drop's chunk of the record has reached the server."""
    try:
        start_game(driver, port, Keys, top, CUT_SUBJECT)
        time.sleep(62)
        driver.find_element("id", "screen").send_keys("0")
        stored = os.path.join(results, CUT_SUBJECT + ".tr5rec")
        deadline = time.monotonic() + 30
        while not (os.path.exists(stored) and b"\tdrop\t" in open(stored, "rb").read()):
            if time.monotonic() > deadline:
                outcome["error"] = "the drop of the game cut off never reached the server"
                return
            time.sleep(0.2)
        driver.quit()
        outcome["closed"] = True
    except BaseException as e:  # noqa: BLE001 - the main thread reports it
        outcome["error"] = "the game cut off: %r" % e


def start_game(driver, port, Keys, top, subject, noted=False):
    """Opens the page, answers the requisites for a 2-minute game and starts it; with noted, the
    page enters and leaves full screen and is hidden a moment and shown again in its first
    seconds."""
    driver.get("http://127.0.0.1:%d/?key=%s" % (port, KEY))
    wait_for(driver, top, "its start button", lambda: driver.execute_script(
        "return !document.getElementById('start').disabled"), 60)
    canvas = driver.find_element("id", "screen")
    canvas.send_keys(Keys.ENTER)  # start without full screen
    # The requisites box: VGA light blue inside it (column 40, row 18 of the screen).
    wait_for(driver, top, "the requisites box",
             lambda: canvas_colour(driver, 40 * 9 + 4, 18 * 16 + 8) == [85, 85, 255], 60)
    time.sleep(1)
    for keys, pause in ((subject, 0), (Keys.ENTER, 2), ("y", 2), ("2", 0), (Keys.ENTER, 2),
                        ("y", 10), ("k", 2)):
        canvas.send_keys(keys)
        time.sleep(pause + 0.3)
    if noted:
        driver.find_element("id", "fullscreen").click()
        wait_for(driver, top, "full screen", lambda: driver.execute_script(
            "return !!document.fullscreenElement"), 10)
        time.sleep(1)
        driver.execute_script("document.exitFullscreen()")
        wait_for(driver, top, "full screen left", lambda: driver.execute_script(
            "return !document.fullscreenElement"), 10)
        time.sleep(1)
        # Another tab in front hides the page.
        page = driver.current_window_handle
        driver.switch_to.new_window("tab")
        time.sleep(1)
        driver.close()
        driver.switch_to.window(page)
        wait_for(driver, top, "the page shown again", lambda: driver.execute_script(
            "return document.visibilityState === 'visible'"), 10)
        canvas.click()


def play(driver, port, Keys, top, noted=False):
    start_game(driver, port, Keys, top, SUBJECT, noted)
    canvas = driver.find_element("id", "screen")
    # The first minute passes with the first piece hovering; then Esc and Esc leave the game.
    time.sleep(63)
    canvas.send_keys(Keys.ESCAPE)
    time.sleep(2)
    canvas.send_keys(Keys.ESCAPE)


if __name__ == "__main__":
    main()
