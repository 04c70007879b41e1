#!/usr/bin/env python3
"""The web station's page, served by temiros-server on a loopback port and played in headless
Chromium, posts its line, and the line is in the server's results folder byte for byte as a
station writes it.

    web_page.py TEMIROS_SERVER WEB_DIR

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
import time

KEY = "web-page-key-41c2"
SUBJECT = "W1"
# A 2-minute game left after its first minute, nothing dropped: no minute record.
LINE = b"0,W1_|_2->1;  0+00;   0=   0+  0_|\r\n"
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


def main():
    server_program, web = sys.argv[1], sys.argv[2]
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

    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for a in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--user-data-dir=" + os.path.join(top, "profile"), "--window-size=1000,700"):
        options.add_argument(a)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    try:
        play(driver, port, Keys, top)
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
    finally:
        driver.quit()
        server.terminate()
        server.wait(timeout=30)
    log = open(log_path, errors="replace").read()
    if not re.search(r'"POST" "/results" 201 "W1\.tr5" in=%d ' % len(LINE), log):
        fail("the server's log has no 201 for the post:\n" + log)
    if KEY in log:
        fail("the study key is in the server's log")
    print("the page's line is in %s.tr5 byte for byte: %r" % (SUBJECT, LINE))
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


def play(driver, port, Keys, top):
    driver.get("http://127.0.0.1:%d/?key=%s" % (port, KEY))
    wait_for(driver, top, "its start button", lambda: driver.execute_script(
        "return !document.getElementById('start').disabled"), 60)
    canvas = driver.find_element("id", "screen")
    canvas.send_keys(Keys.ENTER)  # start without full screen
    # The requisites box: VGA light blue inside it (column 40, row 18 of the screen).
    wait_for(driver, top, "the requisites box",
             lambda: canvas_colour(driver, 40 * 9 + 4, 18 * 16 + 8) == [85, 85, 255], 60)
    time.sleep(1)
    for keys, pause in ((SUBJECT, 0), (Keys.ENTER, 2), ("y", 2), ("2", 0), (Keys.ENTER, 2),
                        ("y", 10), ("k", 2)):
        canvas.send_keys(keys)
        time.sleep(pause + 0.3)
    # The first minute passes with the first piece hovering; then Esc and Esc leave the game.
    time.sleep(63)
    canvas.send_keys(Keys.ESCAPE)
    time.sleep(2)
    canvas.send_keys(Keys.ESCAPE)


if __name__ == "__main__":
    main()
