#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the site (build-web/site) on 127.0.0.1 for a local try.

A file is sent as its precompressed twin (NAME.br, NAME.gz) where the request
accepts that encoding, with Content-Encoding and Vary: Accept-Encoding, and
always with the type its extension names (the browser compiles the .wasm as
it arrives only when it is application/wasm).

Every answer carries the headers a static host should send (SECURITY and the
Content-Security-Policy of policy()). The policy's script-src is the site's
own: the first line of SITE/.script-src where the build wrote one, else the
strict 'self' 'wasm-unsafe-eval'. Only files inside SITE are sent: never a
hidden name, a "..", nor a file that a symbolic link puts outside it. A
connection idle for SECONDS is closed.

Usage: serve.py [--idle SECONDS] SITE [PORT]   (PORT 0 takes a free one; the address is printed)
"""

import errno
import http.server
import os
import re
import signal
import sys
import urllib.parse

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
    ".woff2": "font/woff2",
    ".txt": "text/plain; charset=utf-8",
}

# In the order of preference: brotli packs the .wasm a quarter smaller.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))

# Scripts from the site's own files only, and WebAssembly compiled from them.
STRICT_SCRIPT_SRC = "'self' 'wasm-unsafe-eval'"
SCRIPT_SRC_FILE = ".script-src"
# A source list: keywords in quotes, schemes and hosts; nothing that would end
# the directive or the header.
SOURCE = re.compile(r"[A-Za-z0-9'*:/.+_-]+")

SECURITY = (
    ("X-Content-Type-Options", "nosniff"),
    ("Referrer-Policy", "no-referrer"),
    ("Cross-Origin-Opener-Policy", "same-origin"),
    ("Cross-Origin-Resource-Policy", "same-origin"),
)

IDLE_SECONDS = 15
# A page opens its files at once, and its service worker the whole site: the
# default of 5 waiting connections would leave some refused for a while.
BACKLOG = 128

USAGE = "usage: serve.py [--idle SECONDS] SITE [PORT]"


def policy(script_src):
    return f"script-src {script_src}; object-src 'none'; base-uri 'none'; frame-ancestors 'none'"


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
    # Set by main(): the site's folder with its links resolved, and the policy.
    site = None
    csp = None

    def end_headers(self):
        # The service worker sees a new build at once; the rest it caches itself.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Security-Policy", self.csp)
        for name, value in SECURITY:
            self.send_header(name, value)
        super().end_headers()

    def inside(self, path):
        """Whether path, its links followed, is the site's folder or in it."""
        real = os.path.realpath(path)
        return real == self.site or real.startswith(self.site + os.sep)

    def local_path(self):
        """The site's file or folder that the request names and the names
        leading to it, or (None, None)."""
        try:
            name = urllib.parse.unquote(self.path.split("?", 1)[0], errors="strict")
        except UnicodeDecodeError:
            return None, None
        parts = [part for part in name.split("/") if part]
        # Decoded once: "%2e%2e" is "..", and "%252e" a name with "%" in it.
        if any(part.startswith(".") or "\\" in part or "\0" in part for part in parts):
            return None, None
        path = os.path.join(self.site, *parts)
        return (path, parts) if self.inside(path) else (None, None)

    def send_head(self):
        path, parts = self.local_path()
        if path and os.path.isdir(path):
            target, mark, query = self.path.partition("?")
            if not target.endswith("/"):
                # Made of the names alone: "//host" never leaves the site.
                location = urllib.parse.quote("/" + "".join(part + "/" for part in parts)) + mark + query
                self.send_response(301)
                self.send_header("Location", location)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            path = os.path.join(path, "index.html")
        if not path or not os.path.isfile(path) or not self.inside(path):
            self.send_error(404, "File not found")
            return None
        kind = TYPES.get(os.path.splitext(path)[1].lower(), "application/octet-stream")
        codings = accepted(self.headers.get("Accept-Encoding", ""))
        has_twin = False
        sent, coding = path, None
        original = os.stat(path).st_mtime_ns
        for name, suffix in ENCODINGS:
            twin = path + suffix
            # A twin older than its file is left alone: the file was changed after it.
            if os.path.isfile(twin) and self.inside(twin) and os.stat(twin).st_mtime_ns >= original:
                has_twin = True
                if coding is None and name in codings:
                    sent, coding = twin, name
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


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = BACKLOG


def fail(message, status=2):
    """Ends with one line that says what is wrong."""
    sys.stderr.write(f"serve.py: {message}\n")
    sys.exit(status)


def port_number(text):
    free = "take one from 1024 to 65535, or 0 for a free one"
    if not re.fullmatch(r"[+-]?[0-9]+", text):
        fail(f"the port '{text}' is not a number; {free}")
    port = int(text)
    if not 0 <= port <= 65535:
        fail(f"port {port} is out of range; {free}")
    if 0 < port < 1024:
        # Only root may listen there, and the checkout is not served as root.
        fail(f"port {port} is privileged (below 1024); {free}")
    return port


def script_sources(site):
    """The script-src that the site's build declared, or the strict one."""
    path = os.path.join(site, SCRIPT_SRC_FILE)
    try:
        with open(path, encoding="utf-8") as file:
            lines = file.read().splitlines()
    except FileNotFoundError:
        return STRICT_SCRIPT_SRC
    except (OSError, UnicodeDecodeError) as error:
        fail(f"cannot read {path}: {error}", 1)
    sources = lines[0].split() if lines else []
    if not sources or not all(SOURCE.fullmatch(source) for source in sources):
        fail(f"{path} holds no script-src source list on its first line", 1)
    return " ".join(sources)


def arguments(argv):
    idle = IDLE_SECONDS
    rest = []
    index = 0
    while index < len(argv):
        if argv[index] == "--idle" and index + 1 < len(argv):
            try:
                idle = float(argv[index + 1])
            except ValueError:
                idle = 0
            if not idle > 0:
                fail(f"--idle takes seconds above 0, not '{argv[index + 1]}'")
            index += 2
            continue
        rest.append(argv[index])
        index += 1
    if len(rest) not in (1, 2):
        fail(USAGE)
    return idle, rest[0], rest[1] if len(rest) == 2 else "8080"


def main():
    idle, site, port_text = arguments(sys.argv[1:])
    site = os.path.abspath(site)
    port = port_number(port_text)
    if not os.path.isfile(os.path.join(site, "index.html")):
        fail(f"no index.html in {site}; build the site first", 1)
    script_src = script_sources(site)

    class SiteHandler(Handler):
        pass

    SiteHandler.site = os.path.realpath(site)
    SiteHandler.csp = policy(script_src)
    # Closes a connection that sends nothing for this long, and ends a
    # request that stops half-way.
    SiteHandler.timeout = idle

    def handler(*args, **kwargs):
        return SiteHandler(*args, directory=SiteHandler.site, **kwargs)

    try:
        server = Server(("127.0.0.1", port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            fail(f"port {port} is in use on 127.0.0.1; take another, or 0 for a free one", 1)
        fail(f"cannot listen on 127.0.0.1 port {port}: {error.strerror}", 1)
    # Ctrl-C and SIGTERM end it, the socket closed, with exit status 0; also
    # when started in the background, where a shell leaves SIGINT ignored.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print(
        f"serving {site} at http://127.0.0.1:{server.server_address[1]}/"
        f" with script-src {script_src} (Ctrl-C ends)",
        flush=True,
    )
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
