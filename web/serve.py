#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the site (build-web/site) on 127.0.0.1 for a local try.

A file is sent as its precompressed twin (NAME.br, NAME.gz) where the request
accepts that encoding, with Content-Encoding and Vary: Accept-Encoding, and
always with the type its extension names (the browser compiles the .wasm as
it arrives only when it is application/wasm).

Usage: serve.py SITE [PORT]   (PORT 0 takes a free one; the address is printed)
"""

import http.server
import os
import signal
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/vnd.microsoft.icon",
    ".ttf": "font/ttf",
    ".txt": "text/plain; charset=utf-8",
}

# In the order of preference: brotli packs the .wasm a quarter smaller.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The codings an Accept-Encoding header allows (q=0 refuses one)."""
    codings = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            codings.add(name.lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    # Chromium sends If-None-Match only for an ETag that came in an HTTP/1.1
    # answer: under 1.0 every revalidation was a whole new download.
    protocol_version = "HTTP/1.1"

    def end_headers(self):
        # The service worker sees a new build at once; the rest it caches itself.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to NAME/
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        kind = TYPES.get(os.path.splitext(path)[1].lower(), "application/octet-stream")
        codings = accepted(self.headers.get("Accept-Encoding", ""))
        has_twin = False
        sent, coding = path, None
        original = os.stat(path).st_mtime_ns
        for name, suffix in ENCODINGS:
            # A twin older than its file is left alone: the file was changed after it.
            if os.path.isfile(path + suffix) and os.stat(path + suffix).st_mtime_ns >= original:
                has_twin = True
                if coding is None and name in codings:
                    sent, coding = path + suffix, name
        try:
            body = open(sent, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(body.fileno())
        size = stat.st_size
        # A warm load asks again (no-cache) and is answered 304 while the file is the same.
        tag = f'"{stat.st_mtime_ns:x}-{size:x}-{coding or "identity"}"'
        if tag in self.headers.get("If-None-Match", ""):
            body.close()
            self.send_response(304)
            self.send_header("ETag", tag)
            if has_twin:
                self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(size))
        if coding:
            self.send_header("Content-Encoding", coding)
        if has_twin:
            self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return body

    def log_message(self, format, *args):
        sys.stderr.write("%s %s\n" % (self.log_date_time_string(), format % args))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[-1])
    site = os.path.abspath(sys.argv[1])
    if not os.path.isfile(os.path.join(site, "index.html")):
        sys.exit(f"serve.py: no index.html in {site}; build the site first")
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080

    def handler(*args, **kwargs):
        return Handler(*args, directory=site, **kwargs)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    # Ctrl-C and SIGTERM end it, the socket closed, with exit status 0; also
    # when started in the background, where a shell leaves SIGINT ignored.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print(f"serving {site} at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
