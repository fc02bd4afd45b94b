#!/usr/bin/env python3
"""Two nginx nodes with nchan sharing one redis-server, with the shipped kelvo-nchan.conf and its
Redis lines taken in: kelvo-serve pushes to one node and every subscriber on both nodes receives
every rewrite, in order and once.

nchan_cluster_test.py SERVE_EXE SOURCE_DIR OUT_DIR. Exits 77 when nginx, nchan or redis-server is
missing.
"""
from nchan_rig import Crowd, NchanNode, Redis
from publish_rig import SAMPLE_HOME_SCORE, Serve, check, run, sample_game, wait_for_published

PER_NODE = 100
REWRITES = 5
EVENT_WITHIN = 15


def main(serve_exe, source_dir, out_dir, cleanup):
    game, publish_dir = sample_game(cleanup, source_dir, "cluster")
    game.write()
    redis = Redis(cleanup)
    nodes = [NchanNode(source_dir, publish_dir, cleanup, redis_port=redis.port) for _ in range(2)]
    Serve(serve_exe, ["--publish", publish_dir, "--push", nodes[0].push_url(), game.path],
          cleanup)
    wait_for_published(publish_dir, SAMPLE_HOME_SCORE)
    crowds = [Crowd(node.port, PER_NODE, cleanup).subscribe() for node in nodes]
    scores = list(range(SAMPLE_HOME_SCORE + 1, SAMPLE_HOME_SCORE + 1 + REWRITES))
    for score in scores:
        game.write(score)
        for crowd in crowds:
            crowd.read_until(lambda: crowd.all_have(score), EVENT_WITHIN, f"home score {score}")
    for node, crowd in zip(("pushed to", "the other"), crowds):
        wrong = [s.scores() for s in crowd.subscribers if s.scores() != scores]
        check(not wrong, f"on the node {node}, {len(wrong)} subscribers got {wrong[:1]}")


if __name__ == "__main__":
    run(main)
