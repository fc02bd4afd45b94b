#!/usr/bin/env python3
"""Draws the app's home-screen icons from the page's icon (src/web/assets/favicon.svg): the ball on
its dark back, full-bleed, with the ball inside the middle 80% circle so that a launcher may cut
any mask shape (a "maskable" icon). Writes app-icon-192.png, app-icon-512.png and
apple-touch-icon.png (180 px) into src/web/assets. Pure Python (zlib), so that the result is the
same on every machine: run it again after changing the icon, and commit the pictures.
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "src", "web", "assets")
SIZES = {"app-icon-192.png": 192, "app-icon-512.png": 512, "apple-touch-icon.png": 180}

BACK = (0x1C, 0x24, 0x30)
BALL = (0xFF, 0xFF, 0xFF)
# favicon.svg's 32-unit drawing: the white circle (r 11) and the pentagon, about (16, 16).
BALL_RADIUS = 11.0
PENTAGON = [(16, 9), (22, 13.5), (19.7, 20.5), (12.3, 20.5), (10, 13.5)]
# The ball's radius as a share of the icon: inside the safe circle (40% of the size) with room.
BALL_SHARE = 0.34


def edge_distances(x, y, polygon):
    """Signed distance to a convex polygon given clockwise on screen (negative inside)."""
    worst = -math.inf
    for (ax, ay), (bx, by) in zip(polygon, polygon[1:] + polygon[:1]):
        ex, ey = bx - ax, by - ay
        length = math.hypot(ex, ey)
        # The outward normal of a clockwise (screen) polygon.
        worst = max(worst, ((x - ax) * ey - (y - ay) * ex) / length)
    return worst


def coverage(distance):
    """The share of a pixel a shape covers, from the signed distance of its centre."""
    return min(1.0, max(0.0, 0.5 - distance))


def mix(under, over, share):
    return tuple(round(u + (o - u) * share) for u, o in zip(under, over))


def draw(size):
    scale = size * BALL_SHARE / BALL_RADIUS
    middle = size / 2
    pentagon = [(middle + (px - 16) * scale, middle + (py - 16) * scale) for px, py in PENTAGON]
    radius = BALL_RADIUS * scale
    rows = []
    for row in range(size):
        y = row + 0.5
        line = bytearray([0])  # filter: none
        for column in range(size):
            x = column + 0.5
            colour = mix(BACK, BALL, coverage(math.hypot(x - middle, y - middle) - radius))
            colour = mix(colour, BACK, coverage(edge_distances(x, y, pentagon)))
            line.extend(colour)
        rows.append(bytes(line))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    for name, size in SIZES.items():
        with open(os.path.join(ASSETS, name), "wb") as out:
            out.write(png(size, draw(size)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
