#!/usr/bin/env python3
"""Checks a VAPID Authorization header with python3-cryptography: exit 0 when it is valid.

verify_vapid.py HEADER_FILE AUDIENCE SUBJECT EXPIRES
"""

import sys

sys.path.insert(0, __file__.rsplit("/", 1)[0])
from webpush_check import check_vapid  # noqa: E402


def main():
    header = open(sys.argv[1], encoding="utf-8").read().strip()
    problem = check_vapid(header, sys.argv[2], sys.argv[3], int(sys.argv[4]))
    if problem:
        print(problem, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
