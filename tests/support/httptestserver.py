#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A web server on 127.0.0.1 for the tests: calendars served as real servers serve them, and the
ways real servers fail.

    httptestserver.py ROOT LOG [--cert CERT --key KEY]

Binds a free port of 127.0.0.1, prints it on the first line of standard output, and serves until
standard input closes or it is ended. Paths:

    /files/NAME                 ROOT/NAME with ETag and Last-Modified; 304 for a matching
                                If-None-Match or a later If-Modified-Since
    /plain/NAME                 ROOT/NAME without ETag or Last-Modified
    /redirect/N/REST            302 to /redirect/N-1/REST, /redirect/0/REST to /REST
    /loop                       302 to itself
    /to-http/REST               302 to http://127.0.0.1:PORT/REST (a downgrade when on TLS)
    /slow/SECONDS/REST          REST after a wait (headers at once, the body after SECONDS)
    /truncated/NAME             Content-Length of the whole, half the body, then closed
    /unterminated/NAME          the first half of the file, its length saying it is whole
    /html                       200 with an HTML error page, as a portal or a proxy sends
    /garbage                    200 with bytes that are no text
    /gzip/NAME                  ROOT/NAME gzipped (Content-Encoding: gzip)
    /status/CODE                that status with a short body
    /endless                    a body that never ends
    /auth/USER/PASSWORD/REST    REST with Basic authentication as USER:PASSWORD, else 401

Every path may carry a query (a secret address's key): it is ignored. LOG gets a line for each
answer, "METHOD PATH STATUS", written before the answer is sent.
"""

import base64
import email.utils
import gzip
import hashlib
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "testserver"
    sys_version = ""

    def log_message(self, format, *args):
        pass

    def record(self, status):
        path = urllib.parse.urlsplit(self.path).path
        with self.server.lock:
            with open(self.server.log, "a") as log:
                log.write(f"{self.command} {path} {status}\n")

    def answer(self, status, body=b"", headers=(), length=None):
        self.record(status)
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def redirect(self, location):
        self.answer(302, b"moved\n", [("Location", location)])

    def file(self, name):
        path = os.path.join(self.server.root, os.path.basename(name))
        try:
            with open(path, "rb") as f:
                return f.read(), os.stat(path).st_mtime
        except OSError:
            return None, 0

    def serve(self, path):
        parts = path.strip("/").split("/")
        head, rest = parts[0], "/".join(parts[1:])
        if head == "files" or head == "plain":
            data, mtime = self.file(rest)
            if data is None:
                return self.answer(404, b"not found\n")
            if head == "plain":
                return self.answer(200, data, [("Content-Type", "text/calendar")])
            etag = '"' + hashlib.sha1(data).hexdigest()[:16] + '"'
            modified = email.utils.formatdate(int(mtime), usegmt=True)
            headers = [("ETag", etag), ("Last-Modified", modified)]
            match = self.headers.get("If-None-Match")
            since = self.headers.get("If-Modified-Since")
            if match is not None:
                if etag in [m.strip() for m in match.split(",")]:
                    return self.answer(304, b"", headers, length=0)
            elif since is not None:
                try:
                    if int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                        return self.answer(304, b"", headers, length=0)
                except (TypeError, ValueError):
                    pass
            return self.answer(200, data, headers + [("Content-Type", "text/calendar; charset=utf-8")])
        if head == "redirect":
            n, _, tail = rest.partition("/")
            return self.redirect(f"/redirect/{int(n) - 1}/{tail}" if int(n) > 0 else "/" + tail)
        if head == "loop":
            return self.redirect("/loop")
        if head == "to-http":
            return self.redirect(f"http://127.0.0.1:{self.server.server_port}/{rest}")
        if head == "slow":
            seconds, _, tail = rest.partition("/")
            time.sleep(float(seconds))
            return self.serve("/" + tail)
        if head in ("truncated", "unterminated"):
            data, _ = self.file(rest)
            if data is None:
                return self.answer(404, b"not found\n")
            half = data[: len(data) // 2]
            if head == "unterminated":
                return self.answer(200, half, [("Content-Type", "text/calendar")])
            self.answer(200, half, [("Content-Type", "text/calendar")], length=len(data))
            self.close_connection = True
            return
        if head == "html":
            page = b"<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body>Bad Gateway</body></html>\n"
            return self.answer(200, page, [("Content-Type", "text/html")])
        if head == "garbage":
            return self.answer(200, bytes(range(256)) * 64, [("Content-Type", "text/calendar")])
        if head == "gzip":
            data, _ = self.file(rest)
            if data is None:
                return self.answer(404, b"not found\n")
            return self.answer(200, gzip.compress(data), [("Content-Type", "text/calendar"), ("Content-Encoding", "gzip")])
        if head == "status":
            return self.answer(int(rest), f"status {rest}\n".encode())
        if head == "endless":
            self.record(200)
            self.send_response(200)
            self.send_header("Content-Type", "text/calendar")
            self.end_headers()
            self.close_connection = True
            chunk = b"X" * 65536
            try:
                while True:
                    self.wfile.write(chunk)
            except OSError:
                return
        if head == "auth":
            user, password, tail = (rest.split("/", 2) + ["", ""])[:3]
            wanted = "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()
            if self.headers.get("Authorization") != wanted:
                return self.answer(401, b"who are you\n", [("WWW-Authenticate", 'Basic realm="test"')])
            return self.serve("/" + tail)
        return self.answer(404, b"not found\n")

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)
        self.serve(urllib.parse.urlsplit(self.path).path)

    do_GET = do_HEAD = do_PROPFIND = do_REPORT = handle_any


def main():
    root, log = sys.argv[1], sys.argv[2]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.root = root
    server.log = log
    server.lock = threading.Lock()
    if "--cert" in sys.argv:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[sys.argv.index("--cert") + 1], sys.argv[sys.argv.index("--key") + 1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_port, flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # Ends with the test: when its end of standard input closes.
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
