#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Recorded WebDAV answers on 127.0.0.1, for the shapes of CalDAV servers the tests cannot run.

    davreplayserver.py FOLDER

Binds a free port of 127.0.0.1, prints it on the first line of standard output, and serves until
standard input closes. FOLDER/routes is read again for every request, so a test changes what the
server says between its steps; each line is

    METHOD PATH DEPTH WORD ANSWER

DEPTH is the Depth header asked for ("-" for any), WORD a word the request's body must hold ("-"
for any), and ANSWER either a file of FOLDER sent as 207 Multi-Status, or "301:/PATH" for a
redirect, or a bare status ("404"). The first line that matches answers; none: 404. Every request
is logged to FOLDER/log as "METHOD PATH DEPTH STATUS" before it is answered.
"""

import http.server
import os
import sys
import threading


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "davreplay"
    sys_version = ""

    def log_message(self, format, *args):
        pass

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
        depth = self.headers.get("Depth", "")
        folder = self.server.folder
        answer = "404"
        with open(os.path.join(folder, "routes"), encoding="utf-8") as routes:
            for line in routes:
                parts = line.split()
                if len(parts) != 5 or parts[0].startswith("#"):
                    continue
                method, path, want_depth, word, reply = parts
                if method == self.command and path == self.path.split("?")[0] \
                        and want_depth in ("-", depth) and (word == "-" or word in body):
                    answer = reply
                    break
        status, data, headers = 404, b"", []
        if answer.startswith("301:"):
            status, headers = 301, [("Location", answer[4:])]
        elif answer.isdigit():
            status = int(answer)
        else:
            with open(os.path.join(folder, answer), "rb") as f:
                status, data = 207, f.read()
            headers = [("Content-Type", "application/xml; charset=utf-8")]
        with self.server.lock:
            with open(os.path.join(folder, "log"), "a", encoding="utf-8") as log:
                log.write(f"{self.command} {self.path} {depth or '-'} {status}\n")
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_PROPFIND = do_REPORT = do_OPTIONS = handle_any


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.folder = sys.argv[1]
    server.lock = threading.Lock()
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
