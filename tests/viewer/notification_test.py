#!/usr/bin/env python3
"""Desktop announcements on a private session bus (dbus-run-session).

A stand-in for the freedesktop notification service, written with python3-dbus, records every
Notify call; announce_probe then runs a live game through a first load that already holds a goal,
a goal and the final whistle. With the option on the service gets the goal (scorer, minute, new
score) and the final; with it off or never stored it gets nothing, and a first load never
announces; names holding markup reach it escaped in the body. Without a service the probe ends normally and says so once.

    notification_test.py ANNOUNCE_PROBE
Exits 77 (skipped) when dbus-run-session or python3-dbus is missing.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SERVICE = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
PROBE_TIMEOUT_S = 60
SERVICE_START_S = 10


def serve(log_path):
    """The stand-in service: answers Notify with a new id and appends the call to log_path."""
    import dbus
    import dbus.service
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()

    class Notifications(dbus.service.Object):
        def __init__(self):
            super().__init__(bus, PATH)
            self.last_id = 0

        @dbus.service.method(SERVICE, in_signature="susssasa{sv}i", out_signature="u")
        def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
            self.last_id += 1
            with open(log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps({"app": str(app), "replaces": int(replaces),
                                      "summary": str(summary), "body": str(body),
                                      "timeout": int(timeout)}) + "\n")
            return dbus.UInt32(self.last_id)

    service = Notifications()
    # Owned last, so that a caller who sees the name finds the object.
    name = dbus.service.BusName(SERVICE, bus, do_not_queue=True)
    GLib.MainLoop().run()
    del service, name


def name_owned():
    import dbus
    bus = dbus.SessionBus()
    return bool(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
                .NameHasOwner(SERVICE, dbus_interface="org.freedesktop.DBus"))


class StandIn:
    def __init__(self, log_path):
        self.log_path = log_path
        self.process = subprocess.Popen([sys.executable, __file__, "--service", log_path])
        deadline = time.monotonic() + SERVICE_START_S
        while not name_owned():
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.stop()
                raise RuntimeError("the stand-in notification service did not start")
            time.sleep(0.05)

    def calls(self):
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path, encoding="utf-8") as log:
            return [json.loads(line) for line in log if line.strip()]

    def stop(self):
        if self.process.poll() is None:
            os.kill(self.process.pid, 15)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, 9)
                self.process.wait(timeout=10)


def run_probe(probe, option, work):
    os.makedirs(work)
    return subprocess.run([probe, option, work], capture_output=True, text=True,
                          timeout=PROBE_TIMEOUT_S)


def check(condition, what, failures):
    if not condition:
        failures.append(what)


def run_cases(probe):
    failures = []
    with tempfile.TemporaryDirectory(prefix="kelvo-notify-") as top:
        cases = [
            ("on", [("Goal for Hosts", "Ann Lee 68'\nGuests 1, Hosts 1"),
                    ("Final", "Guests 1, Hosts 1")]),
            ("off", []),
            ("unset", []),
            # Names holding markup reach the service escaped in the body, which servers parse.
            ("hostile", [("Goal for A&M <b>Larks</b>",
                          "&lt;a href=\"/etc\"&gt;z&lt;/a&gt; 68'\n"
                          "Guests 1, A&amp;M &lt;b&gt;Larks&lt;/b&gt; 1"),
                         ("Final", "Guests 1, A&amp;M &lt;b&gt;Larks&lt;/b&gt; 1")]),
        ]
        for option, expected in cases:
            service = StandIn(os.path.join(top, option + ".log"))
            try:
                ran = run_probe(probe, option, os.path.join(top, option))
                calls = service.calls()
            finally:
                service.stop()
            check(ran.returncode == 0,
                  f"{option}: probe exit {ran.returncode}: {ran.stderr[-2000:]}", failures)
            check(ran.stdout.count("step ") == 3, f"{option}: steps {ran.stdout!r}", failures)
            got = [(c["summary"], c["body"]) for c in calls]
            check(got == expected, f"{option}: Notify calls {got!r}, expected {expected!r}",
                  failures)
            for call in calls:
                check(call["app"] == "Kelvo" and call["replaces"] == 0,
                      f"{option}: call {call!r}", failures)
            print(f"{option}: {len(calls)} Notify call(s)")

        # No service at all: nothing happens, and the missing service is told once only.
        ran = run_probe(probe, "on", os.path.join(top, "no-service"))
        check(ran.returncode == 0, f"no service: probe exit {ran.returncode}", failures)
        told = ran.stderr.count("Goals are not announced")
        check(told == 1, f"no service: told {told} times: {ran.stderr[-2000:]}", failures)
        print(f"no service: told {told} time(s)")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--service":
        serve(sys.argv[2])
        return 0
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    probe = sys.argv[1]
    if os.environ.get("KELVO_PRIVATE_SESSION_BUS") != "1":
        if shutil.which("dbus-run-session") is None:
            print("skipped: dbus-run-session is missing")
            return 77
        try:
            import dbus  # noqa: F401
            from gi.repository import GLib  # noqa: F401
        except ImportError:
            print("skipped: python3-dbus or python3-gi is missing")
            return 77
        env = dict(os.environ, KELVO_PRIVATE_SESSION_BUS="1")
        # Never the person's own bus: the test's bus ends with it.
        return subprocess.run(["dbus-run-session", "--", sys.executable, __file__, probe],
                              env=env, timeout=PROBE_TIMEOUT_S * 5).returncode
    return run_cases(probe)


if __name__ == "__main__":
    sys.exit(main())
