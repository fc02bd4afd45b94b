#!/usr/bin/env python3
"""kelvo-serve --push through nginx and nchan with the shipped kelvo-nchan.conf.

nchan_test.py SERVE_EXE SOURCE_DIR OUT_DIR: 2,000 EventSource subscribers each receive every one of
20 rewrites of the game, in order and once; a subscriber that reconnects with Last-Event-ID
receives what it missed; with nginx stopped while the game changes kelvo-serve goes on serving
and publishing, logs one line, and when nginx is back pushes the newest snapshot only (and
the later ones) and logs one line. Exits 77 when nginx or nchan is missing.
"""
import time

from nchan_rig import Crowd, NchanNode, Subscriber, channel_messages
from publish_rig import (SAMPLE_HOME_SCORE, Serve, check, get, home_score, run, sample_game,
                         wait_for, wait_for_published)

SUBSCRIBERS = 2000
REWRITES = 20
EVENT_WITHIN = 20  # seconds, generous: the crowd is read by one Python thread


def crowd_follows_every_rewrite(node, game, cleanup):
    crowd = Crowd(node.port, SUBSCRIBERS, cleanup).subscribe(EVENT_WITHIN)
    scores = list(range(SAMPLE_HOME_SCORE + 1, SAMPLE_HOME_SCORE + 1 + REWRITES))
    for score in scores:
        game.write(score)
        crowd.read_until(lambda: crowd.all_have(score), EVENT_WITHIN, f"home score {score}")
    wrong = [s.scores() for s in crowd.subscribers if s.scores() != scores]
    check(not wrong, f"{len(wrong)} subscribers got other events, such as {wrong[:1]}")
    crowd.close()
    return scores[-1]


def follow(crowd, game, score):
    game.write(score)
    crowd.read_until(lambda: crowd.all_have(score), EVENT_WITHIN, f"home score {score}")


def reconnect_gets_what_it_missed(node, game, score, cleanup):
    watcher = Crowd(node.port, 1, cleanup).subscribe()
    leaving = Crowd(node.port, 1, cleanup).subscribe()
    score += 1
    follow(leaving, game, score)
    last_id = leaving.subscribers[0].events[-1][1]
    leaving.close()
    missed = [score + 1, score + 2, score + 3]
    for each in missed:
        follow(watcher, game, each)
    back = Crowd(node.port, 0, cleanup)
    back.add(Subscriber(node.port, last_event_id=last_id))
    back.read_until(lambda: back.all_have(missed[-1]), EVENT_WITHIN, "the missed events")
    time.sleep(0.5)  # room for a wrong extra event
    back.read_until(lambda: True, 1, "")
    got = back.subscribers[0].scores()
    check(got == missed, f"after reconnecting with Last-Event-ID {last_id}: {got}, not {missed}")
    return missed[-1]


def push_survives_nchan_restart(node, source_dir, publish_dir, game, serve, score, cleanup):
    node.stop()
    changed = [score + 1, score + 2]
    for each in changed:
        game.write(each)
        wait_for(lambda: home_score(get(serve.port, "/api/scoreboard.json")[2]) == each, 15,
                 f"kelvo-serve serving home score {each} with nginx stopped")
    wait_for_published(publish_dir, changed[-1])
    wait_for(lambda: any("cannot push to" in l for l in serve.lines()), 10,
             "the line that nchan went away")
    again = NchanNode(source_dir, publish_dir, cleanup, ports=(node.port, node.publish_port))
    crowd = Crowd(again.port, 5, cleanup).subscribe()
    wait_for(lambda: any(l.endswith(" again") for l in serve.lines()), 10,
             "the line that nchan is back")
    # Only the newest snapshot went to the restarted nchan.
    check(channel_messages(again) == 1, f"nchan holds {channel_messages(again)} messages")
    crowd.read_until(lambda: True, 1, "")
    got = {tuple(s.scores()) for s in crowd.subscribers}
    check(got <= {(), (changed[-1],)}, f"after the restart the subscribers got {got}")
    follow(crowd, game, changed[-1] + 1)
    lines = serve.lines()
    check(len([l for l in lines if "cannot push to" in l]) == 1, f"kelvo-serve's log: {lines}")
    back = [l for l in lines if l.startswith("kelvo-serve: pushing to ") and l.endswith(" again")]
    check(len(back) == 1, f"kelvo-serve's log: {lines}")


def main(serve_exe, source_dir, out_dir, cleanup):
    game, publish_dir = sample_game(cleanup, source_dir, "nchan")
    game.write()
    node = NchanNode(source_dir, publish_dir, cleanup, connections=SUBSCRIBERS + 256)
    serve = Serve(serve_exe, ["--publish", publish_dir, "--push", node.push_url(), game.path],
                  cleanup)
    check(f"kelvo-serve: pushing to {node.push_url()}" in serve.lines(), f"{serve.lines()}")
    wait_for_published(publish_dir, SAMPLE_HOME_SCORE)
    score = crowd_follows_every_rewrite(node, game, cleanup)
    score = reconnect_gets_what_it_missed(node, game, score, cleanup)
    push_survives_nchan_restart(node, source_dir, publish_dir, game, serve, score, cleanup)
    check(serve.stop() == 0, "kelvo-serve's exit status")


if __name__ == "__main__":
    run(main)
