"""Headless Chromium driven over the DevTools protocol, with the page served
from a folder on a local port: console lines, script evaluation, touches,
key presses and screenshots, for the browser tests and measurements.

Chromium runs with SwiftShader's software WebGL (no GPU here) and may play
sound without a gesture. Debian's python3-websocket speaks the protocol.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import zlib

import websocket

CHROMIUM_FLAGS = [
    "--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader",
    "--no-first-run",
    "--no-default-browser-check", "--disable-background-networking",
    "--remote-allow-origins=*", "--mute-audio",
]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Server:
    """A static file server of `folder` on 127.0.0.1 in a thread."""

    def __init__(self, folder):
        self.port = free_port()
        handler = functools.partial(QuietHandler, directory=folder)
        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def close(self):
        self._httpd.shutdown()
        self._httpd.server_close()


class Browser:
    """One headless Chromium with one page. The profile folder (`user_data`)
    keeps IndexedDB between browsers started on it."""

    def __init__(self, user_data, width=720, height=1280, timeout=60):
        self._port = free_port()
        self.console = []  # (level, text) in arrival order
        self._next_id = 0
        self._timeout = timeout
        self._process = subprocess.Popen(
            ["chromium", *CHROMIUM_FLAGS, f"--remote-debugging-port={self._port}",
             f"--user-data-dir={user_data}", f"--window-size={width},{height}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._socket = websocket.create_connection(self._page_socket(), timeout=timeout)
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)

    def _page_socket(self):
        deadline = time.monotonic() + self._timeout
        while time.monotonic() < deadline:
            try:
                import urllib.request
                with urllib.request.urlopen(f"http://127.0.0.1:{self._port}/json") as reply:
                    for target in json.load(reply):
                        if target.get("type") == "page":
                            return target["webSocketDebuggerUrl"]
            except OSError:
                pass
            time.sleep(0.1)
        raise RuntimeError("Chromium did not open its DevTools port")

    def close(self):
        try:
            self._socket.close()
        finally:
            self._process.terminate()
            try:
                self._process.wait(10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()

    # --- protocol ---

    def call(self, method, **params):
        self._next_id += 1
        ident = self._next_id
        self._socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        deadline = time.monotonic() + self._timeout
        while time.monotonic() < deadline:
            message = self._receive(deadline)
            if message is not None and message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
        raise TimeoutError(method)

    def _receive(self, deadline):
        self._socket.settimeout(max(0.01, deadline - time.monotonic()))
        try:
            message = json.loads(self._socket.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if message.get("method") == "Runtime.consoleAPICalled":
            params = message["params"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append((params["type"], text))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append(("exception", details.get("exception", {}).get(
                "description", details.get("text", ""))))
        return message

    def pump(self, seconds):
        """Reads events (console lines) for `seconds`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self._receive(deadline)

    def wait_for_console(self, predicate, seconds):
        """The first console line (new or old) for which predicate(text) holds."""
        deadline = time.monotonic() + seconds
        seen = 0
        while True:
            for level, text in self.console[seen:]:
                if predicate(text):
                    return text
            seen = len(self.console)
            if time.monotonic() >= deadline:
                return None
            self._receive(min(deadline, time.monotonic() + 0.2))

    # --- the page ---

    def navigate(self, url):
        self.console.clear()
        self.call("Page.navigate", url=url)

    def reload(self):
        self.console.clear()
        self.call("Page.reload", ignoreCache=False)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(result["exceptionDetails"])
        return result["result"].get("value")

    def touch(self, kind, x, y):
        """A touch of the one finger at CSS pixel (x, y) from the top left:
        kind is touchStart, touchMove or touchEnd."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.touch("touchEnd", x, y)

    def key(self, key, code, key_code):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                      windowsVirtualKeyCode=key_code)

    def screenshot(self, path=None):
        """The page as a PNG; written to `path` when given; returns an Image."""
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        if path:
            with open(path, "wb") as out:
                out.write(data)
        return Image.from_png(data)


class Image:
    """An RGB(A) picture decoded from an 8-bit PNG (what Chromium writes)."""

    def __init__(self, width, height, channels, rows):
        self.width, self.height, self.channels, self.rows = width, height, channels, rows

    def pixel(self, x, y):
        """The RGB of pixel (x, y), from the top left."""
        row = self.rows[min(max(y, 0), self.height - 1)]
        i = min(max(x, 0), self.width - 1) * self.channels
        return row[i], row[i + 1], row[i + 2]

    @staticmethod
    def from_png(data):
        assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
        pos, chunks, header = 8, [], None
        while pos < len(data):
            length = int.from_bytes(data[pos:pos + 4], "big")
            kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b"IHDR":
                header = body
            elif kind == b"IDAT":
                chunks.append(body)
        width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
        depth, colour, interlace = header[8], header[9], header[12]
        assert depth == 8 and colour in (2, 6) and interlace == 0, "unsupported PNG"
        channels = 3 if colour == 2 else 4
        raw = zlib.decompress(b"".join(chunks))
        stride = width * channels
        rows, previous = [], bytearray(stride)
        for y in range(height):
            start = y * (stride + 1)
            kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up = previous[i]
                corner = previous[i - channels] if i >= channels else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 255
                elif kind == 2:
                    line[i] = (line[i] + up) & 255
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 255
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                    line[i] = (line[i] + predictor) & 255
            rows.append(line)
            previous = line
        return Image(width, height, channels, rows)


class Session:
    """A served folder and a browser with a fresh profile, closed together."""

    def __init__(self, folder, user_data=None):
        self.server = Server(folder)
        self._own_profile = user_data is None
        self.user_data = user_data or tempfile.mkdtemp(prefix="drillhead-chromium-")
        self.browser = Browser(self.user_data)

    def restart_browser(self):
        """A new Chromium on the same profile (IndexedDB kept)."""
        self.browser.close()
        self.browser = Browser(self.user_data)

    def close(self):
        self.browser.close()
        self.server.close()
        if self._own_profile:
            shutil.rmtree(self.user_data, ignore_errors=True)
