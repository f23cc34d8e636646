#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks web/serve.py against a small site of its own: the types it names,
the precompressed twin it picks for each Accept-Encoding, Vary, 304 for what
the browser has, the security headers and the site's own script-src, nothing
served from outside the site (links, "..", encoded tricks), idle connections
closed, many connections at once, a bad port told in one line, and that
SIGTERM ends it.

Usage: serve_check.py SERVE_PY
"""

import gzip
import http.client
import os
import re
import select
import selectors
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVE = None
# A ceiling only a fault reaches: the server prints its address once it listens.
START_CEILING = 20
STOP_CEILING = 10

WASM = bytes(range(256)) * 64
SITE = {
    "index.html": b"<!doctype html><title>psytest</title>",
    "start.js": b"// the page's script\n",
    "manifest.webmanifest": b'{"name": "psytest"}',
    "psytest.wasm": WASM,
    "psytest.wasm.gz": gzip.compress(WASM, 9),
    # The server never reads inside a twin; a marked copy shows which was sent.
    "psytest.wasm.br": b"brotli:" + WASM[:100],
    "sub/page.html": b"<p>below</p>",
    "licences/ARPHICPL.TXT": b"ARPHIC PUBLIC LICENSE",
}


STRICT_POLICY = "script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'none'; frame-ancestors 'none'"
SECURITY = {
    "X-Content-Type-Options": "nosniff",
    "Referrer-Policy": "no-referrer",
    "Cross-Origin-Opener-Policy": "same-origin",
}
# Outside the site, beside it: what no request may read.
SECRET = b"not part of the site"


def write_site(folder, files):
    for name, content in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(content)


class Server:
    def __init__(self, site, *options):
        self.process = subprocess.Popen(
            [sys.executable, SERVE, *options, site, "0"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL
        )
        ready, _, _ = select.select([self.process.stdout], [], [], START_CEILING)
        if not ready:
            self.stop()
            raise AssertionError(f"serve.py printed no address within {START_CEILING} s")
        line = self.process.stdout.readline().decode()
        match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if not match:
            self.stop()
            raise AssertionError(f"serve.py printed no address: {line!r}")
        self.port = int(match.group(1))

    def get(self, path, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=START_CEILING)
        connection.request("GET", path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def stop(self, sig=signal.SIGTERM):
        self.process.stdout.close()
        if self.process.poll() is None:
            self.process.send_signal(sig)
            try:
                return self.process.wait(STOP_CEILING)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
                raise
        return self.process.returncode


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.TemporaryDirectory()
        cls.folder = os.path.join(cls.top.name, "site")
        outside = os.path.join(cls.top.name, "outside")
        write_site(cls.folder, SITE)
        write_site(outside, {"secret.txt": SECRET, "secret.js.br": SECRET, "folder/secret.txt": SECRET})
        links = {
            # Out of the site, by an absolute link, a relative one, a linked folder.
            "escape.txt": os.path.join(outside, "secret.txt"),
            "relative-escape.txt": "../outside/secret.txt",
            "linked-out": os.path.join(outside, "folder"),
            "sub/up.txt": "../../outside/secret.txt",
            # A twin that leads out beside a file that does not.
            "twin.js.br": os.path.join(outside, "secret.js.br"),
            # Inside it: served as the files they lead to.
            "inside.js": "start.js",
            "linked-sub": "sub",
        }
        for name, target in links.items():
            os.symlink(target, os.path.join(cls.folder, name))
        write_site(cls.folder, {"twin.js": b"// its twin is a link out\n"})
        # Newer than its file, as a twin the server would send.
        later = os.stat(os.path.join(cls.folder, "twin.js")).st_mtime_ns + 10**9
        os.utime(os.path.join(outside, "secret.js.br"), ns=(later, later))
        cls.server = Server(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.top.cleanup()

    def test_types(self):
        cases = [
            ("/", "text/html; charset=utf-8", "index.html"),
            ("/index.html", "text/html; charset=utf-8", "index.html"),
            ("/start.js", "text/javascript; charset=utf-8", "start.js"),
            ("/manifest.webmanifest", "application/manifest+json", "manifest.webmanifest"),
            ("/psytest.wasm", "application/wasm", "psytest.wasm"),
            ("/sub/page.html", "text/html; charset=utf-8", "sub/page.html"),
            ("/licences/ARPHICPL.TXT", "text/plain; charset=utf-8", "licences/ARPHICPL.TXT"),
        ]
        for path, kind, name in cases:
            with self.subTest(path=path):
                response, body = self.server.get(path)
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Type"), kind)
                self.assertEqual(body, SITE[name])

    def test_encodings(self):
        # Accept-Encoding, the coding sent (None: the original), the file sent.
        cases = [
            ("br, gzip, deflate", "br", "psytest.wasm.br"),
            ("gzip, deflate, br, zstd", "br", "psytest.wasm.br"),
            ("gzip", "gzip", "psytest.wasm.gz"),
            ("GZIP;q=0.5", "gzip", "psytest.wasm.gz"),
            ("br;q=0, gzip", "gzip", "psytest.wasm.gz"),
            ("br;q=0, gzip;q=0", None, "psytest.wasm"),
            ("identity", None, "psytest.wasm"),
            ("", None, "psytest.wasm"),
        ]
        for accept, coding, name in cases:
            with self.subTest(accept=accept):
                response, body = self.server.get("/psytest.wasm", {"Accept-Encoding": accept})
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Encoding"), coding)
                self.assertEqual(response.getheader("Content-Type"), "application/wasm")
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")
                self.assertEqual(body, SITE[name])
                self.assertEqual(int(response.getheader("Content-Length")), len(SITE[name]))
        response, body = self.server.get("/psytest.wasm", {"Accept-Encoding": "gzip"})
        self.assertEqual(gzip.decompress(body), WASM)

    def test_no_twin_no_vary(self):
        response, _ = self.server.get("/start.js", {"Accept-Encoding": "br, gzip"})
        self.assertIsNone(response.getheader("Content-Encoding"))
        self.assertIsNone(response.getheader("Vary"))

    def test_stale_twin_left_alone(self):
        page = os.path.join(self.folder, "stale.js")
        with open(page, "wb") as file:
            file.write(b"// changed after its twins\n")
        with open(page + ".gz", "wb") as file:
            file.write(gzip.compress(b"// as it was\n"))
        then = os.stat(page).st_mtime_ns - 10**9
        os.utime(page + ".gz", ns=(then, then))
        response, body = self.server.get("/stale.js", {"Accept-Encoding": "gzip"})
        self.assertIsNone(response.getheader("Content-Encoding"))
        self.assertEqual(body, b"// changed after its twins\n")

    def test_not_modified(self):
        for accept in ("br", "gzip", ""):
            with self.subTest(accept=accept):
                first, _ = self.server.get("/psytest.wasm", {"Accept-Encoding": accept})
                tag = first.getheader("ETag")
                self.assertTrue(tag)
                again, body = self.server.get(
                    "/psytest.wasm", {"Accept-Encoding": accept, "If-None-Match": tag}
                )
                self.assertEqual(again.status, 304)
                self.assertEqual(body, b"")
        # A tag of one coding does not answer for another.
        brotli, _ = self.server.get("/psytest.wasm", {"Accept-Encoding": "br"})
        plain, body = self.server.get(
            "/psytest.wasm", {"Accept-Encoding": "gzip", "If-None-Match": brotli.getheader("ETag")}
        )
        self.assertEqual(plain.status, 200)
        self.assertEqual(body, SITE["psytest.wasm.gz"])

    def test_answers_in_http_1_1(self):
        # Chromium revalidates with an ETag only from a 1.1 answer; from a 1.0
        # one it downloads the file again. One connection carries several
        # answers, a 304 among them.
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=START_CEILING)
        try:
            connection.request("GET", "/start.js")
            first = connection.getresponse()
            first.read()
            self.assertEqual(first.version, 11)
            connection.request("GET", "/start.js", headers={"If-None-Match": first.getheader("ETag")})
            again = connection.getresponse()
            self.assertEqual(again.read(), b"")
            self.assertEqual(again.status, 304)
        finally:
            connection.close()

    def test_missing(self):
        for path in ("/nothing.js", "/sub/", "/../serve_check.py"):
            with self.subTest(path=path):
                response, _ = self.server.get(path)
                self.assertEqual(response.status, 404)

    def test_nothing_from_outside(self):
        cases = [
            "/escape.txt",
            "/relative-escape.txt",
            "/linked-out/secret.txt",
            "/linked-out/",
            "/sub/up.txt",
            "/../outside/secret.txt",
            "/sub/../../outside/secret.txt",
            "/%2e%2e/outside/secret.txt",
            "/%2E%2E%2Foutside%2Fsecret.txt",
            "/sub/..%2f..%2foutside/secret.txt",
            "/..%5coutside%5csecret.txt",
            "/linked-sub/%2e%2e/%2e%2e/outside/secret.txt",
            "/start.js%00.html",
            "/%ff",
            # Hidden names: the site's own settings, or a checkout's.
            "/.script-src",
            "/sub/.hidden",
        ]
        write_site(self.folder, {"sub/.hidden": b"hidden"})
        for path in cases:
            with self.subTest(path=path):
                response, body = self.server.get(path)
                self.assertEqual(response.status, 404)
                self.assertNotIn(SECRET, body)
                self.assertNotIn(b"hidden", body)

    def test_links_inside_are_served(self):
        cases = [
            ("/inside.js", SITE["start.js"]),
            ("/linked-sub/page.html", SITE["sub/page.html"]),
        ]
        for path, content in cases:
            with self.subTest(path=path):
                response, body = self.server.get(path)
                self.assertEqual(response.status, 200)
                self.assertEqual(body, content)
        # The twin that leads out is not sent, nor counted as a twin.
        response, body = self.server.get("/twin.js", {"Accept-Encoding": "br"})
        self.assertEqual(response.status, 200)
        self.assertIsNone(response.getheader("Content-Encoding"))
        self.assertIsNone(response.getheader("Vary"))
        self.assertEqual(body, b"// its twin is a link out\n")

    def test_folder_redirects_stay_in_the_site(self):
        # "//sub/" would name the host "sub" to a browser.
        for path, location in [("/sub", "/sub/"), ("//sub", "/sub/"), ("/sub?x=1", "/sub/?x=1")]:
            with self.subTest(path=path):
                response, _ = self.server.get(path)
                self.assertEqual(response.status, 301)
                self.assertEqual(response.getheader("Location"), location)

    def test_security_headers(self):
        tag = self.server.get("/start.js")[0].getheader("ETag")
        # Every kind of answer: a page, a twin, 304, 404, a folder's redirect.
        cases = [
            ("/", {}, 200),
            ("/psytest.wasm", {"Accept-Encoding": "br"}, 200),
            ("/start.js", {"If-None-Match": tag}, 304),
            ("/nothing.js", {}, 404),
            ("/escape.txt", {}, 404),
            ("/sub", {}, 301),
        ]
        for path, headers, status in cases:
            with self.subTest(path=path):
                response, _ = self.server.get(path, headers)
                self.assertEqual(response.status, status)
                self.assertEqual(response.getheader("Content-Security-Policy"), STRICT_POLICY)
                for name, value in SECURITY.items():
                    self.assertEqual(response.getheader(name), value, name)


class SiteFolder:
    """A folder holding a page and what else a case gives it."""

    def __init__(self, files=None):
        self.folder = tempfile.TemporaryDirectory()
        write_site(self.folder.name, {"index.html": SITE["index.html"], **(files or {})})

    def __enter__(self):
        return self.folder.name

    def __exit__(self, *_):
        self.folder.cleanup()


class ScriptSourceTest(unittest.TestCase):
    def test_the_site_declares_its_script_src(self):
        # What the site's .script-src holds, and the policy's script-src.
        cases = [
            (None, "'self' 'wasm-unsafe-eval'"),
            ("'self' 'wasm-unsafe-eval' 'unsafe-eval'\n", "'self' 'wasm-unsafe-eval' 'unsafe-eval'"),
            ("  'self'\t 'unsafe-eval'  \nwhat follows is not read\n", "'self' 'unsafe-eval'"),
        ]
        for content, script_src in cases:
            files = {} if content is None else {".script-src": content.encode()}
            with self.subTest(content=content), SiteFolder(files) as folder:
                server = Server(folder)
                try:
                    response, _ = server.get("/")
                finally:
                    server.stop()
                self.assertEqual(
                    response.getheader("Content-Security-Policy"),
                    STRICT_POLICY.replace("'self' 'wasm-unsafe-eval'", script_src),
                )

    def test_a_bad_script_src_is_refused(self):
        # Nothing that would end the directive or add one.
        for content in ["", "\n'self'\n", "'self'; script-src *", "'self', 'unsafe-inline'", "'self' \"x\""]:
            with self.subTest(content=content), SiteFolder({".script-src": content.encode()}) as folder:
                result = subprocess.run(
                    [sys.executable, SERVE, folder, "0"], capture_output=True, timeout=START_CEILING
                )
                self.assertEqual(result.returncode, 1)
                self.assertRegex(result.stderr.decode(), r"^serve\.py: .*\.script-src.*\n$")


class ConnectionTest(unittest.TestCase):
    IDLE = 1.0

    @classmethod
    def setUpClass(cls):
        cls.site = SiteFolder()
        cls.server = Server(cls.site.__enter__(), "--idle", str(cls.IDLE))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.site.__exit__()

    def test_idle_connections_are_closed(self):
        # What the client sends before it falls silent, and what it gets back.
        request = b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
        cases = [
            ("nothing", b"", b""),
            ("after an answer", request, b"HTTP/1.1 200 "),
            ("half a request", request[:-2], b""),
        ]
        for name, sent, answer in cases:
            with self.subTest(name), socket.create_connection(("127.0.0.1", self.server.port)) as client:
                client.sendall(sent)
                silent = time.monotonic()
                client.settimeout(START_CEILING)
                received = b""
                try:
                    while chunk := client.recv(65536):
                        received += chunk
                except TimeoutError:
                    self.fail(f"the connection was still open after {START_CEILING} s")
                self.assertTrue(received.startswith(answer), received[:40])
                if not answer:
                    self.assertEqual(received, b"")
                # Closed for being idle, not at once.
                self.assertGreaterEqual(time.monotonic() - silent, self.IDLE * 0.9)

    def test_many_connections_at_once(self):
        # A stopped server accepts nothing: each connection that completes
        # waits in its listen queue, and one beyond the queue never completes.
        count = 100
        selector = selectors.DefaultSelector()
        clients = []
        self.server.process.send_signal(signal.SIGSTOP)
        try:
            for _ in range(count):
                client = socket.socket()
                client.setblocking(False)
                clients.append(client)
                client.connect_ex(("127.0.0.1", self.server.port))
                selector.register(client, selectors.EVENT_WRITE)
            pending = set(clients)
            deadline = time.monotonic() + START_CEILING
            while pending and time.monotonic() < deadline:
                for key, _ in selector.select(deadline - time.monotonic()):
                    selector.unregister(key.fileobj)
                    pending.discard(key.fileobj)
            self.assertEqual(len(pending), 0, f"{len(pending)} of {count} connections were not accepted")
            for client in clients:
                self.assertEqual(client.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR), 0)
        finally:
            self.server.process.send_signal(signal.SIGCONT)
            selector.close()
        try:
            for client in clients:
                client.setblocking(True)
                client.settimeout(START_CEILING)
                client.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
            for client in clients:
                with client.makefile("rb") as answer:
                    self.assertTrue(answer.readline().startswith(b"HTTP/1.1 200 "))
        finally:
            for client in clients:
                client.close()


class StopTest(unittest.TestCase):
    def test_signals_end_it(self):
        # SIGINT as Ctrl-C sends it, also to a server whose shell ignored it.
        cases = [
            ("SIGTERM", signal.SIGTERM, signal.SIG_DFL),
            ("SIGINT", signal.SIGINT, signal.SIG_DFL),
            ("SIGINT, ignored on start", signal.SIGINT, signal.SIG_IGN),
        ]
        for name, sig, inherited in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, "index.html"), "wb") as file:
                    file.write(SITE["index.html"])
                before = signal.signal(signal.SIGINT, inherited)
                try:
                    server = Server(folder)
                finally:
                    signal.signal(signal.SIGINT, before)
                response, _ = server.get("/")
                self.assertEqual(response.status, 200)
                self.assertEqual(server.stop(sig), 0)

    def test_a_bad_port_is_told_in_one_line(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            used = str(taken.getsockname()[1])
            # The port, what the line says of it, and the exit status.
            cases = [
                ("http", "is not a number", 2),
                ("80a", "is not a number", 2),
                ("", "is not a number", 2),
                ("-1", "is out of range", 2),
                ("65536", "is out of range", 2),
                ("80", "is privileged", 2),
                ("1023", "is privileged", 2),
                (used, "is in use", 1),
            ]
            with SiteFolder() as folder:
                for port, says, status in cases:
                    with self.subTest(port=port):
                        result = subprocess.run(
                            [sys.executable, SERVE, folder, port], capture_output=True, timeout=START_CEILING
                        )
                        self.assertEqual(result.returncode, status)
                        self.assertEqual(result.stdout, b"")
                        line = result.stderr.decode()
                        self.assertRegex(line, rf"^serve\.py: [^\n]*{says}[^\n]*\n$")

    def test_refuses_a_folder_without_a_page(self):
        with tempfile.TemporaryDirectory() as folder:
            result = subprocess.run(
                [sys.executable, SERVE, folder, "0"], capture_output=True, timeout=START_CEILING
            )
            self.assertNotEqual(result.returncode, 0)
            self.assertIn(b"no index.html", result.stderr)


if __name__ == "__main__":
    SERVE = sys.argv.pop(1)
    unittest.main()
