#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks web/serve.py against a small site of its own: the types it names,
the precompressed twin it picks for each Accept-Encoding, Vary, 304 for what
the browser has, and that SIGTERM ends it.

Usage: serve_check.py SERVE_PY
"""

import gzip
import http.client
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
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


class Server:
    def __init__(self, site):
        self.process = subprocess.Popen(
            [sys.executable, SERVE, site, "0"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL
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
        cls.folder = tempfile.TemporaryDirectory()
        for name, content in SITE.items():
            path = os.path.join(cls.folder.name, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as file:
                file.write(content)
        cls.server = Server(cls.folder.name)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.folder.cleanup()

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
        page = os.path.join(self.folder.name, "stale.js")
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
