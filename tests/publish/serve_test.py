#!/usr/bin/env python3
"""kelvo-serve from start to stop, and the command lines it refuses.

serve_test.py SERVE_EXE SOURCE_DIR OUT_DIR: kelvo-serve serves and publishes the sample game,
stops on SIGTERM with status 0, closing its event streams and leaving only the published files;
without its game file it serves the pages, answers 503 for the feeds and waits for the file, then
stops on SIGINT; a wrong command line, a port in use and a publish folder it cannot write each end
it with status 2 and one line of reason.
"""
import json
import os
import signal
import socket
import stat
import subprocess

from publish_rig import (CARD_FILE, PUBLISHED, SAMPLE_HOME_SCORE, EventStream, GameFile, Serve,
                         check, get, home_score, run, scratch, served_game, wait_for, wait_for_published)


def check_refusals(serve_exe, source_dir, work):
    game = os.path.join(source_dir, "samples", "sogame.xml")
    not_a_folder = os.path.join(work, "plain-file")
    with open(not_a_folder, "w") as f:
        f.write("a file, not a folder\n")
    theirs = os.path.join(work, "theirs")
    os.makedirs(theirs)
    with open(os.path.join(theirs, "index.html"), "w") as f:
        f.write("<p>a page of someone else's</p>\n")
    with socket.socket() as busy:
        busy.bind(("127.0.0.1", 0))
        busy.listen()
        busy_port = busy.getsockname()[1]
        # (what, arguments, a word the reason names)
        for what, args, named in (
                ("a listen address that is no address", ["--listen", "nonsense", game], "nonsense"),
                ("a port out of range", ["--listen", "127.0.0.1:70000", game], "70000"),
                ("an unknown option", ["--listen", "127.0.0.1:0", "--bogus", game], "--bogus"),
                ("an option without its value", ["--listen", "127.0.0.1:0", game, "--publish"],
                 "--publish"),
                ("no game file named", ["--listen", "127.0.0.1:0"], None),
                ("two game files", ["--listen", "127.0.0.1:0", game, game], None),
                ("a port in use", ["--listen", f"127.0.0.1:{busy_port}", game], str(busy_port)),
                ("a publish folder under a plain file",
                 ["--listen", "127.0.0.1:0", "--publish", os.path.join(not_a_folder, "publish"),
                  game], not_a_folder),
                ("a publish folder of someone else's",
                 ["--listen", "127.0.0.1:0", "--publish", theirs, game], "--publish-over")):
            try:
                ended = subprocess.run([serve_exe, *args], stdin=subprocess.DEVNULL,
                                       capture_output=True, text=True, timeout=20)
            except subprocess.TimeoutExpired:
                raise AssertionError(f"{what}: still running after 20 s") from None
            lines = ended.stderr.splitlines()
            check(ended.returncode == 2, f"{what}: status {ended.returncode}, said {lines}")
            check(len(lines) == 1, f"{what}: {len(lines)} lines on standard error: {lines}")
            check(lines[0].startswith("kelvo-serve: "),
                  f"{what}: {lines[0]!r}")
            check(named is None or named in lines[0], f"{what}: the reason {lines[0]!r}")
            print(f"{what}: status 2, {lines[0]!r}")


def check_serve_and_stop(serve_exe, source_dir, cleanup):
    game, serve, publish_dir = served_game(cleanup, serve_exe, source_dir, "serve")
    for path, kind in (("/", "text/html"), ("/overlay", "text/html"),
                       ("/api/scoreboard.json", "application/json")):
        status, headers, _ = get(serve.port, path)
        check(status == 200 and headers.get("content-type", "").startswith(kind),
              f"{path}: {status} {headers.get('content-type')}")
    served = get(serve.port, "/api/scoreboard.json")[2]
    check(home_score(served) == SAMPLE_HOME_SCORE, f"served scoreboard {served[:80]}")
    with open(os.path.join(publish_dir, "scoreboard.json"), "rb") as f:
        check(f.read() == served, "the published scoreboard differs from the served one")
    for page in ("index.html", "overlay.html"):
        with open(os.path.join(publish_dir, page)) as f:
            text = f.read()
        check('="/' not in text, f"{page} links by absolute paths; the folder may be anywhere")
    stream = EventStream(serve.port)
    cleanup.callback(stream.close)
    first = json.loads(stream.next_event(10)["data"])
    check(first["scoreboard"]["HomeScore"] == "7", "first event's score")

    status = serve.stop(signal.SIGTERM)
    check(status == 0, f"status {status} after SIGTERM")
    check(stream.ended(5), "the event stream was not closed")
    lines = serve.lines()
    check(all(line.startswith("kelvo-serve: ") for line in lines), f"standard error: {lines}")
    check(f"kelvo-serve: publishing to {publish_dir}" in lines, f"no publishing line: {lines}")
    check(any(line.startswith(f"kelvo-serve: game {game.path} loaded (snapshot ")
              for line in lines), f"no reload line: {lines}")
    # Besides the files, the marker that makes the folder kelvo-serve's own.
    check(os.path.isfile(os.path.join(publish_dir, ".kelvo-publish")), "no marker in the folder")
    left = sorted(name for name in os.listdir(publish_dir) if name != ".kelvo-publish" and not name.startswith("player-"))
    cards = [name for name in left if CARD_FILE.fullmatch(name)]
    check(sorted(set(left) - set(cards)) == sorted(PUBLISHED), f"the publish folder holds {left}")
    check({"final.png", "card-final-1200x630.png", "goal-7-90+2.png"} <= set(cards),
          f"the published cards: {cards}")
    for name in left:
        mode = os.stat(os.path.join(publish_dir, name)).st_mode
        check(mode & stat.S_IROTH, f"{name} is not readable by others (nginx): {oct(mode)}")
    print(f"SIGTERM: status 0, stream closed, {len(left)} files left, {len(lines)} log lines")


def check_waiting_for_game(serve_exe, source_dir, cleanup):
    work = scratch(cleanup, "waiting")
    game = GameFile(os.path.join(source_dir, "samples", "sogame.xml"),
                    os.path.join(work, "game.xml"))
    publish_dir = os.path.join(work, "publish")
    serve = Serve(serve_exe, ["--publish", publish_dir, game.path], cleanup)
    check(get(serve.port, "/")[0] == 200, "the page before the game")
    check(get(serve.port, "/api/scoreboard.json")[0] == 503, "the feed before the game")
    wait_for(lambda: any(line.startswith("kelvo-serve: ") and game.path in line
                         and "loaded" not in line for line in serve.lines()),
             10, "a line naming the missing game file")
    check(serve.process.poll() is None, "kelvo-serve ended without its game file")
    game.write()
    wait_for(lambda: get(serve.port, "/api/scoreboard.json")[0] == 200, 10, "the game served")
    check(home_score(get(serve.port, "/api/scoreboard.json")[2]) == 7, "the game's score")
    wait_for_published(publish_dir, SAMPLE_HOME_SCORE)
    status = serve.stop(signal.SIGINT)
    check(status == 0, f"status {status} after SIGINT")
    print(f"waited for the game file: {[l for l in serve.lines() if game.path in l][0]!r}")


def main(serve_exe, source_dir, out_dir, cleanup):
    check_refusals(serve_exe, source_dir, scratch(cleanup, "refusals"))
    check_serve_and_stop(serve_exe, source_dir, cleanup)
    check_waiting_for_game(serve_exe, source_dir, cleanup)


if __name__ == "__main__":
    run(main)
