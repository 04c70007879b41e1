#!/usr/bin/python3
"""A small stand-in for temiros-server in the page's tests: serves a folder on a loopback port and
keeps what is posted to /results and /records.

    results_server.py FOLDER POSTS_FILE [--down-while FLAG_FILE]

Prints the port it listens on, then serves until it is ended. Each post to /results is appended
to POSTS_FILE as one JSON line: its headers, its body and the status it was answered with:
201, or 503 while FLAG_FILE exists, as a lab's proxy answers for a server that is down. Posts to
/records go the same way to POSTS_FILE.records; a chunk is taken (201, with the bytes held of
its game's record in X-Record-Size) only at the offset where the game's bytes end, and answered
409 with that size anywhere else, as temiros-server does.
"""
import argparse
import http.server
import json
import os
import sys
import threading


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("posts")
    parser.add_argument("--down-while")
    args = parser.parse_args()
    lock = threading.Lock()
    held = {}  # game id -> bytes of its record taken

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=args.folder, **k)

        def log_message(self, *a):
            pass

        def end_headers(self):
            self.send_header("Cache-Control", "no-store")
            super().end_headers()

        def do_POST(self):
            path = self.path.split("?")[0]
            if path not in ("/results", "/records"):
                self.send_error(404)
                return
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length)
            down = args.down_while is not None and os.path.exists(args.down_while)
            status = 503 if down else 201
            size = None
            with lock:
                if path == "/records" and not down:
                    game = self.headers.get("Idempotency-Key", "")
                    size = held.get(game, 0)
                    if int(self.headers.get("X-Record-Offset", "-1")) == size:
                        size += len(body)
                        held[game] = size
                    else:
                        status = 409
                posts = args.posts + (".records" if path == "/records" else "")
                with open(posts, "a", encoding="utf-8") as out:
                    out.write(json.dumps({
                        "status": status,
                        "headers": {k.lower(): v for k, v in self.headers.items()},
                        "body": body.decode("utf-8", "replace"),
                    }) + "\n")
            self.send_response(status)
            if size is not None:
                self.send_header("X-Record-Size", str(size))
            self.send_header("Content-Length", "0")
            self.end_headers()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
