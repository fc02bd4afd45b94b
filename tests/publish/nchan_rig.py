"""What the push tests share: nginx with nchan under the shipped kelvo-nchan.conf (only its ports,
folder and Redis address replaced), a redis-server of their own, and many EventSource subscribers
read from one thread.

Every server is started on loopback ports and stopped by process id, also when a check fails.
"""
import json
import os
import resource
import selectors
import socket
import subprocess
import time

from publish_rig import (Nginx, Skip, check, end_process, free_port, get, scratch,
                         wait_for_port)

NCHAN_MODULE = "/usr/lib/nginx/modules/ngx_nchan_module.so"
REDIS_SERVER = "/usr/bin/redis-server"
CHANNEL = "game"  # the channel the shipped file's /api/events listens to
EVENT = "view"  # the event kelvo-serve pushes for each snapshot, as the page follows it
_REDIS_LINES = ("# upstream kelvo_redis {", "#     nchan_redis_server redis://127.0.0.1:6379;",
                "# }", "# nchan_redis_pass kelvo_redis;")


def raise_file_limit(wanted):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft < wanted:
        resource.setrlimit(resource.RLIMIT_NOFILE, (min(wanted, hard), hard))
    check(resource.getrlimit(resource.RLIMIT_NOFILE)[0] >= wanted,
          f"cannot open {wanted} files at once")


def nchan_config(source_dir, port, publish_port, publish_dir, redis_port=None):
    """packaging/nginx/kelvo-nchan.conf for these ports and folder; with redis_port, its
    commented Redis lines taken in, for that port."""
    with open(os.path.join(source_dir, "packaging", "nginx", "kelvo-nchan.conf")) as f:
        text = f.read()
    replacements = [("listen 80;", f"listen 127.0.0.1:{port};"),
                    ("listen 127.0.0.1:8081;", f"listen 127.0.0.1:{publish_port};"),
                    ("root /var/lib/kelvo/publish;", f"root {publish_dir};")]
    for shipped, ours in replacements:
        check(text.count(shipped) == 1, f"kelvo-nchan.conf has {text.count(shipped)} times {shipped!r}")
        text = text.replace(shipped, ours)
    if redis_port:
        for line in _REDIS_LINES:
            check(line in text, f"kelvo-nchan.conf has no {line!r}")
            text = text.replace(line, line[2:])
        text = text.replace("redis://127.0.0.1:6379", f"redis://127.0.0.1:{redis_port}")
    return text


class NchanNode:
    """One nginx with nchan: the fans' port and the publisher's."""

    def __init__(self, source_dir, publish_dir, cleanup, redis_port=None, ports=None,
                 connections=1024):
        if not os.path.exists(NCHAN_MODULE):
            raise Skip("libnginx-mod-nchan is not installed")
        self.port, self.publish_port = ports or (free_port(), free_port())
        config = nchan_config(source_dir, self.port, self.publish_port, publish_dir, redis_port)
        self.nginx = Nginx(source_dir, publish_dir, 0, cleanup, config=config, port=self.port,
                           main_lines=f"load_module {NCHAN_MODULE};\n"
                                      f"worker_rlimit_nofile {2 * connections + 64};\n",
                           connections=connections)
        wait_for_port(self.publish_port, self.nginx.process)

    def push_url(self, channel=CHANNEL):
        return f"http://127.0.0.1:{self.publish_port}/pub/{channel}"

    def stop(self):
        self.nginx.stop()


class Redis:
    """redis-server on a loopback port, keeping nothing on disk."""

    def __init__(self, cleanup):
        if not os.access(REDIS_SERVER, os.X_OK):
            raise Skip("redis-server is not installed")
        folder = scratch(cleanup, "redis")
        self.port = free_port()
        self.process = subprocess.Popen(
            [REDIS_SERVER, "--port", str(self.port), "--bind", "127.0.0.1", "--save", "",
             "--appendonly", "no", "--dir", folder, "--logfile", os.path.join(folder, "log")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        cleanup.callback(self.stop)
        wait_for_port(self.port, self.process)

    def stop(self):
        end_process(self.process)


def channel_messages(node, channel=CHANNEL):
    """How many messages nchan keeps in the channel, from its publisher."""
    status, _, body = get(node.publish_port, f"/pub/{channel}", {"Accept": "text/json"})
    check(status == 200, f"channel {channel}: {status} {body!r}")
    return json.loads(body)["messages"]


def home_score_of(data, cache={}):
    """The home score an event's data carries (the band's), read once per distinct data."""
    if data not in cache:
        game = json.loads(data)
        band = game.get("band", game)
        cache[data] = int(band.get("homeScore", band.get("HomeScore", -1)))
    return cache[data]


class Subscriber:
    """One EventSource subscriber on a raw socket: its events as (name, id, data)."""

    def __init__(self, port, path="/api/events", last_event_id=None):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        headers = f"Accept: text/event-stream\r\nHost: 127.0.0.1:{port}\r\n"
        if last_event_id:
            headers += f"Last-Event-ID: {last_event_id}\r\n"
        self.sock.sendall(f"GET {path} HTTP/1.0\r\n{headers}\r\n".encode())
        self.sock.setblocking(False)
        self.buffer = b""
        self.status = None
        self.events = []
        self.ended = False

    def feed(self):
        try:
            chunk = self.sock.recv(1 << 20)
        except BlockingIOError:
            return
        except OSError:
            chunk = b""
        if not chunk:
            self.ended = True
            return
        self.buffer += chunk
        if self.status is None:
            head, found, rest = self.buffer.partition(b"\r\n\r\n")
            if not found:
                return
            self.status = int(head.split(b" ", 2)[1])
            self.buffer = rest
        while b"\n\n" in self.buffer:
            block, _, self.buffer = self.buffer.partition(b"\n\n")
            fields = {}
            for line in block.decode("utf-8").split("\n"):
                if line.startswith(":") or ":" not in line:
                    continue
                name, _, value = line.partition(":")
                fields[name] = value[1:] if value.startswith(" ") else value
            if "data" in fields:
                self.events.append((fields.get("event", "message"), fields.get("id"),
                                    fields["data"]))

    def scores(self):
        return [home_score_of(data) for name, _, data in self.events if name == EVENT]

    def close(self):
        self.sock.close()


class Crowd:
    """Many subscribers, read together from one thread."""

    def __init__(self, port, count, cleanup, path="/api/events", every=0.0):
        raise_file_limit(count + 256)
        self.selector = selectors.DefaultSelector()
        self.subscribers = []
        for _ in range(count):
            self.add(Subscriber(port, path))
            if every:
                time.sleep(every)
        cleanup.callback(self.close)

    def add(self, subscriber):
        self.subscribers.append(subscriber)
        self.selector.register(subscriber.sock, selectors.EVENT_READ, subscriber)

    def read_until(self, condition, timeout, what):
        deadline = time.monotonic() + timeout
        while not condition():
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"timed out after {timeout} s waiting for {what}")
            for key, _ in self.selector.select(min(left, 0.1)):
                key.data.feed()
                if key.data.ended:
                    self.selector.unregister(key.fileobj)

    def subscribe(self, timeout=10):
        """Waits until nchan answered every subscriber, which then gets each message."""
        self.read_until(lambda: all(s.status for s in self.subscribers), timeout, "the answers")
        bad = [s.status for s in self.subscribers if s.status != 200]
        check(not bad, f"subscribers answered {bad[:5]}")
        return self

    def all_have(self, score):
        return all(s.scores() and s.scores()[-1] == score for s in self.subscribers)

    def close(self):
        for subscriber in self.subscribers:
            subscriber.close()
        self.selector.close()
