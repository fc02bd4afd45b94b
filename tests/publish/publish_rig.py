"""What the publish tests share: kelvo-serve on a copy of the sample game, nginx with the shipped
configuration under a temporary prefix, plain HTTP and event-stream clients.

Every test script takes SERVE_EXE SOURCE_DIR OUT_DIR, starts its servers on loopback ports and
stops them by process id, also when a check fails.
"""
import contextlib
import http.client
import json
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ElementTree

NGINX = "/usr/sbin/nginx"
SKIPPED = 77
PUBLISHED = ("index.html", "overlay.html", "live.css", "colors.js", "live.js", "matchcentre.js",
             "follow.js",
             "overlay.js", "scoreboard.json", "vmix.json", "scoreboard.xml", "scoreboard.csv",
             "game.json", "pages.json", "moments.json", "lineups.json", "timeline.json",
             "vmix-lineup.json", "favicon.svg", "view.json",
             "page-general.json", "page-summary.json", "page-team.json", "page-home.json",
             "page-visitor.json", "page-plays.json", "page-scoring.json", "app.js", "share.js",
             "alerts.js", "sw.js", "sw-push.js", "manifest.webmanifest", "app-icon-192.png",
             "app-icon-512.png", "apple-touch-icon.png")
# The score cards kelvo-serve publishes beside the files: each moment's and the last of each kind.
CARD_FILE = re.compile(r"(card-[a-z]+(-[VH])?-\d+x\d+|goal-\d+-\d+(\+\d+)?|period-\d+|final)\.png")
FILE_CACHE_CONTROL = "max-age=1, stale-while-revalidate=5"

# The sample's home score as the scoring program writes it: the game line and the 2nd period.
SAMPLE_HOME_SCORE = 7
_GAME_LINE = b'line="2,5" score="7"'
_SECOND_PERIOD = b'<lineprd prd="2" score="5"'


def end_process(process, timeout=10):
    """Ends a server the test started: asked first, killed if it does not go in time."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Skip(Exception):
    pass


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def wait_for(condition, timeout, what, every=0.02):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(every)


def outcome(body):
    """Runs body(cleanup), its servers stopped when it returns or fails, and gives ctest's status:
    0 passed, 1 failed, 77 skipped, having said which."""
    try:
        with contextlib.ExitStack() as cleanup:
            body(cleanup)
    except Skip as reason:
        print(f"skipped: {reason}")
        return SKIPPED
    except AssertionError as failure:
        print(f"FAILED: {failure}")
        return 1
    print("1 passed, 0 failed")
    return 0


def run(main):
    """Runs main(serve_exe, source_dir, out_dir, cleanup) and exits with ctest's status."""
    if len(sys.argv) != 4:
        print(f"usage: {os.path.basename(sys.argv[0])} SERVE_EXE SOURCE_DIR OUT_DIR")
        sys.exit(2)
    serve_exe, source_dir, out_dir = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    sys.exit(outcome(lambda cleanup: main(serve_exe, source_dir, out_dir, cleanup)))


def scratch(cleanup, name):
    return cleanup.enter_context(tempfile.TemporaryDirectory(prefix=f"kelvo-{name}-"))


class ReaderThread(threading.Thread):
    """Reads in rounds (read_round()) on its own thread until stopped, for limit seconds at most,
    counting its reads and keeping what it found wrong."""

    def __init__(self, where, read, limit):
        super().__init__(daemon=True)
        self.where = where
        self.read = read
        self.limit = limit
        self.stopping = threading.Event()
        self.reads = 0
        self.problems = []

    def run(self):
        deadline = time.monotonic() + self.limit
        while not self.stopping.is_set() and time.monotonic() < deadline:
            self.read_round()

    def read_round(self):
        raise NotImplementedError

    def stop(self, timeout=15):
        self.stopping.set()
        self.join(timeout)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, process, timeout=10):
    def accepting():
        check(process.poll() is None, f"the server ended with status {process.returncode}")
        with socket.socket() as s:
            return s.connect_ex(("127.0.0.1", port)) == 0
    wait_for(accepting, timeout, f"port {port}", every=0.05)


def replace_file(path, data):
    """Writes a new file beside path and renames it over path, as a careful writer does."""
    temp = path + ".new"
    with open(temp, "wb") as f:
        f.write(data)
    os.replace(temp, path)


class GameFile:
    """The sample game, rewritten with another home score as the scoring program would."""

    def __init__(self, sample, path):
        with open(sample, "rb") as f:
            self.template = f.read()
        check(self.template.count(_GAME_LINE) == 1 and self.template.count(_SECOND_PERIOD) == 1,
              "the sample's home score lines changed")
        self.path = path

    def bytes_with(self, score):
        return (self.template.replace(_GAME_LINE, b'line="2,5" score="%d"' % score)
                .replace(_SECOND_PERIOD, b'<lineprd prd="2" score="%d"' % (score - 2)))

    def write(self, score=SAMPLE_HOME_SCORE, in_place=False):
        self.write_bytes(self.bytes_with(score), in_place)

    def write_bytes(self, data, in_place=False):
        if in_place:
            with open(self.path, "r+b") as f:
                f.truncate(0)
                f.write(data)
            return
        temp = os.path.join(os.path.dirname(self.path), "." + os.path.basename(self.path) + ".new")
        with open(temp, "wb") as f:
            f.write(data)
        os.replace(temp, self.path)


class Serve:
    """kelvo-serve on a loopback port the system chooses; its standard error is collected."""

    def __init__(self, exe, args, cleanup):
        old = os.umask(0o022)
        try:
            self.process = subprocess.Popen([exe, "--listen", "127.0.0.1:0", *args],
                                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.PIPE, text=True)
        finally:
            os.umask(old)
        cleanup.callback(self.kill)
        self._lines = []
        self._lock = threading.Lock()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        prefix = "kelvo-serve: serving http://127.0.0.1:"
        line = wait_for(lambda: self._first(prefix) or self._ended(), 15, "the serving line")
        check(line.startswith(prefix), f"kelvo-serve said {self.lines()}")
        self.port = int(line[len(prefix):].rstrip("/"))

    def _read(self):
        for line in self.process.stderr:
            with self._lock:
                self._lines.append((time.monotonic(), line.rstrip("\n")))

    def _first(self, prefix):
        return next((line for line in self.lines() if line.startswith(prefix)), None)

    def _ended(self):
        return self.process.poll() is not None and "(ended)"

    def lines(self):
        return [line for _, line in self.timed_lines()]

    def timed_lines(self):
        """(time.monotonic() when it came, line) for each line so far."""
        with self._lock:
            return list(self._lines)

    def stop(self, sig=signal.SIGTERM, timeout=10):
        self.process.send_signal(sig)
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"kelvo-serve still running {timeout} s after signal {sig}")
        self._reader.join(5)
        return status

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def shipped_config(source_dir, listen_port, publish_dir, upstream_port, name="kelvo.conf"):
    """packaging/nginx/NAME with only its listen port, folder and upstream replaced."""
    with open(os.path.join(source_dir, "packaging", "nginx", name)) as f:
        text = f.read()
    # kelvo-serve may be named more than once: for its event stream and the goal alerts' routes.
    for shipped, ours, once in (("listen 80;", f"listen 127.0.0.1:{listen_port};", True),
                                ("root /var/lib/kelvo/publish;", f"root {publish_dir};", True),
                                ("proxy_pass http://127.0.0.1:8080;",
                                 f"proxy_pass http://127.0.0.1:{upstream_port};", False)):
        found = text.count(shipped)
        check(found == 1 if once else found >= 1, f"{name} has {found} times {shipped!r}")
        text = text.replace(shipped, ours)
    return text


class Nginx:
    """Debian's nginx with the shipped server block, as one process under a temporary prefix."""

    def __init__(self, source_dir, publish_dir, upstream_port, cleanup, config=None, port=None,
                 main_lines="", connections=1024):
        """config: the server blocks (default: the shipped kelvo.conf for these ports and folder);
        main_lines: more of nginx's main context, such as a load_module line."""
        if not os.access(NGINX, os.X_OK):
            raise Skip("nginx is not installed")
        prefix = scratch(cleanup, "nginx")
        os.makedirs(os.path.join(prefix, "temp"))
        self.port = port or free_port()
        with open(os.path.join(prefix, "kelvo.conf"), "w") as f:
            f.write(config or shipped_config(source_dir, self.port, publish_dir, upstream_port))
        temp_paths = "".join(f"    {kind}_temp_path {prefix}/temp/{kind};\n"
                             for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
        # The http block of Debian's nginx.conf, with paths in the prefix.
        with open(os.path.join(prefix, "nginx.conf"), "w") as f:
            f.write(f"{main_lines}daemon off;\nmaster_process off;\nworker_processes 1;\n"
                    f"pid {prefix}/nginx.pid;\nerror_log {prefix}/error.log;\n"
                    f"events {{ worker_connections {connections}; }}\n"
                    f"http {{\n{temp_paths}"
                    f"    access_log off;\n    sendfile on;\n    tcp_nopush on;\n"
                    f"    include /etc/nginx/mime.types;\n"
                    f"    default_type application/octet-stream;\n    gzip on;\n"
                    f"    include {prefix}/kelvo.conf;\n}}\n")
        self.error_log = os.path.join(prefix, "error.log")
        self.process = subprocess.Popen([NGINX, "-p", prefix + "/", "-c", prefix + "/nginx.conf",
                                         "-e", self.error_log], stdin=subprocess.DEVNULL)
        cleanup.callback(self.stop)
        try:
            wait_for_port(self.port, self.process)
        except AssertionError:
            raise AssertionError(f"nginx did not start: {self.errors()}")

    def errors(self):
        with contextlib.suppress(OSError), open(self.error_log) as f:
            return f.read()
        return ""

    def stop(self):
        end_process(self.process)


def get(port, path, headers=None, method="GET", timeout=10):
    """One request on a fresh connection: (status, headers with lower-case names, body)."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        connection.request(method, path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        return response.status, {k.lower(): v for k, v in response.getheaders()}, body
    finally:
        connection.close()


def home_score(scoreboard_json):
    return int(json.loads(scoreboard_json)["HomeScore"])


def incomplete(name, data):
    """Why the bytes read from a published file are not one whole document, or None."""
    if name.endswith(".png"):
        whole = data.startswith(b"\x89PNG\r\n\x1a\n") and data.endswith(b"IEND\xaeB`\x82")
        return None if whole else f"{name}: not one whole PNG"
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        return f"{name}: not UTF-8 ({error})"
    if not text:
        return f"{name}: empty"
    try:
        if name.endswith(".json") or name.endswith(".webmanifest"):
            json.loads(text)
        elif name.endswith(".xml"):
            ElementTree.fromstring(data)
    except ValueError as error:
        return f"{name}: {error}"
    except ElementTree.ParseError as error:
        return f"{name}: {error}"
    if name.endswith(".csv") and (not text.endswith("\n") or len(text.splitlines()) != 2):
        return f"{name}: {len(text.splitlines())} lines"
    if name.endswith(".html") and not text.rstrip().endswith("</html>"):
        return f"{name}: no </html> at the end"
    return None


def published_score(publish_dir):
    with open(os.path.join(publish_dir, "scoreboard.json"), "rb") as f:
        return home_score(f.read())


def wait_for_published(publish_dir, score, timeout=15):
    """Waits until every published file is in the folder and the scoreboard has the score."""
    def done():
        return (all(os.path.exists(os.path.join(publish_dir, n)) for n in PUBLISHED)
                and published_score(publish_dir) == score)
    wait_for(done, timeout, f"the published files with home score {score}")


class EventStream:
    """A Server-Sent Events client reading one stream, each wait bounded by a deadline."""

    def __init__(self, port, path="/api/events"):
        # Our own socket: http.client lets go of it when the response has no length.
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.connection = http.client.HTTPConnection("127.0.0.1", port)
        self.connection.sock = self.sock
        self.connection.request("GET", path, headers={"Accept": "text/event-stream",
                                                      "Accept-Encoding": "gzip"})
        self.response = self.connection.getresponse()
        self.headers = {k.lower(): v for k, v in self.response.getheaders()}
        self.comments = []

    def _line(self, deadline, what):
        left = deadline - time.monotonic()
        check(left > 0, f"no {what} in time")
        self.sock.settimeout(left)
        try:
            line = self.response.readline()
        except (TimeoutError, socket.timeout):
            raise AssertionError(f"no {what} in time") from None
        check(line, "the event stream ended")
        line = line.decode("utf-8").rstrip("\r\n")
        if line.startswith(":"):
            self.comments.append(line)
        return line

    def next_event(self, timeout):
        """The next event as a dict of its fields ('id', 'event', 'data')."""
        deadline = time.monotonic() + timeout
        event = {}
        while True:
            line = self._line(deadline, f"event within {timeout} s")
            if not line and "data" in event:
                return event
            if not line or line.startswith(":"):
                continue
            field, _, value = line.partition(":")
            value = value[1:] if value.startswith(" ") else value
            event[field] = event[field] + "\n" + value if field in event else value

    def wait_for_comment(self, text, timeout):
        deadline = time.monotonic() + timeout
        while text not in self.comments:
            self._line(deadline, f"{text!r} within {timeout} s")

    def ended(self, timeout):
        """True when the server closes the stream within the time."""
        deadline = time.monotonic() + timeout
        try:
            while time.monotonic() < deadline:
                self.sock.settimeout(max(deadline - time.monotonic(), 0.01))
                if not self.response.readline():
                    return True
        except (TimeoutError, socket.timeout):
            return False
        except (OSError, http.client.HTTPException):
            return True  # reset, or cut short in a chunk
        return False

    def close(self):
        self.connection.close()
        self.sock.close()


def sample_game(cleanup, source_dir, name):
    """The sample game as a GameFile in a scratch folder, not written yet, and the folder to
    publish to beside it: (game, publish_dir)."""
    work = scratch(cleanup, name)
    game = GameFile(os.path.join(source_dir, "samples", "sogame.xml"),
                    os.path.join(work, "game.xml"))
    return game, os.path.join(work, "publish")


def served_game(cleanup, serve_exe, source_dir, name):
    """A copy of the sample game followed by kelvo-serve, which publishes it to a folder:
    (game, serve, publish_dir) once every file is published."""
    game, publish_dir = sample_game(cleanup, source_dir, name)
    game.write()
    serve = Serve(serve_exe, ["--publish", publish_dir, game.path], cleanup)
    wait_for_published(publish_dir, SAMPLE_HOME_SCORE)
    return game, serve, publish_dir
