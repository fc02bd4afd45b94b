#!/usr/bin/env python3
"""Draws Kelvo's soccer-ball icon and writes it as data/soccer.ico (16, 32 and 48 pixels).

The ball is a truncated icosahedron seen from the front: every pixel of the disc is traced onto
the solid, black where it meets one of the 12 pentagons, white on the 20 hexagons, with grey
seams, a little light from the upper left and a dark rim. Plain Python, no packages needed.

    tools/make_soccer_icon.py                    # writes data/soccer.ico
    tools/make_soccer_icon.py --png out.png 48   # also a PNG of one size (for a desktop entry)
"""

import argparse
import itertools
import math
import os
import struct
import zlib

PHI = (1 + math.sqrt(5)) / 2
SIZES = (16, 32, 48)
SUPERSAMPLE = 4


def normalized(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def even_permutations(v):
    x, y, z = v
    return [(x, y, z), (y, z, x), (z, x, y)]


def signed_variants(v):
    out = set()
    for signs in itertools.product((1, -1), repeat=3):
        out.add(tuple(s * c for s, c in zip(signs, v)))
    return out


def icosahedron_vertices():
    out = set()
    for v in signed_variants((0, 1, PHI)):
        out.update(even_permutations(v))
    return sorted(out)


def truncated_icosahedron_vertices():
    out = set()
    for base in ((0, 1, 3 * PHI), (1, 2 + PHI, 2 * PHI), (PHI, 2, PHI ** 3)):
        for v in signed_variants(base):
            out.update(even_permutations(v))
    return sorted(out)


def faces():
    """(normal, plane distance, is pentagon) for the 32 faces of the ball."""
    ico = icosahedron_vertices()
    edge = min(math.dist(a, b) for a, b in itertools.combinations(ico, 2))
    hexagon_normals = set()
    for a, b, c in itertools.combinations(ico, 3):
        if all(abs(math.dist(p, q) - edge) < 1e-9 for p, q in ((a, b), (b, c), (a, c))):
            hexagon_normals.add(normalized(tuple(sum(t) for t in zip(a, b, c))))
    solid = truncated_icosahedron_vertices()
    out = []
    for normal, pentagon in [(normalized(v), True) for v in ico] + [
            (n, False) for n in sorted(hexagon_normals)]:
        out.append((normal, max(dot(v, normal) for v in solid), pentagon))
    return out


def rotation_to_front(direction, tilt):
    """A rotation matrix turning direction towards the viewer (+z), then tilted a little."""
    d = normalized(direction)
    axis = normalized((d[1], -d[0], 0.0))
    angle = math.acos(max(-1.0, min(1.0, d[2]))) + tilt
    x, y, z = axis
    c, s, t = math.cos(angle), math.sin(angle), 1 - math.cos(angle)
    return ((t * x * x + c, t * x * y - z * s, t * x * z + y * s),
            (t * x * y + z * s, t * y * y + c, t * y * z - x * s),
            (t * x * z - y * s, t * y * z + x * s, t * z * z + c))


def transposed(m):
    return tuple(tuple(m[j][i] for j in range(3)) for i in range(3))


def apply(m, v):
    return tuple(dot(row, v) for row in m)


def surface_colour(point, ball_faces, to_ball, light):
    """Colour of the ball where the viewer's ray meets it at point of the unit sphere."""
    p = apply(to_ball, point)
    scores = sorted(((dot(p, n) / d, pentagon) for n, d, pentagon in ball_faces), reverse=True)
    (best, pentagon), (second, _) = scores[0], scores[1]
    shade = 0.62 + 0.38 * max(0.0, dot(point, light))
    if (best - second) / best < 0.018:
        base = 110.0
    else:
        base = 34.0 if pentagon else 252.0
    return base * shade


def render(size, ball_faces, to_ball):
    light = normalized((-0.45, 0.55, 0.7))
    radius = size / 2 - 0.6
    centre = size / 2
    rim = max(0.9, size / 26)
    pixels = []
    for row in range(size):
        for col in range(size):
            total, covered = 0.0, 0
            for sy, sx in itertools.product(range(SUPERSAMPLE), repeat=2):
                x = (col + (sx + 0.5) / SUPERSAMPLE - centre) / radius
                y = (centre - (row + (sy + 0.5) / SUPERSAMPLE)) / radius
                r2 = x * x + y * y
                if r2 > 1.0:
                    continue
                covered += 1
                if math.sqrt(r2) > 1.0 - rim / radius:
                    total += 40.0
                else:
                    total += surface_colour((x, y, math.sqrt(1.0 - r2)), ball_faces, to_ball, light)
            alpha = round(255 * covered / SUPERSAMPLE ** 2)
            grey = round(total / covered) if covered else 0
            pixels.append((grey, grey, grey, alpha))
    return pixels


def bmp_entry(size, pixels):
    """A 32-bit DIB with its AND mask, as an icon resource holds it (rows bottom-up)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(range(size)):
        for r, g, b, a in pixels[row * size:(row + 1) * size]:
            colour += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(range(size)):
        bits = bytearray(mask_stride)
        for col in range(size):
            if pixels[row * size + col][3] == 0:
                bits[col // 8] |= 0x80 >> (col % 8)
        mask += bits
    return header + bytes(colour) + bytes(mask)


def ico_file(images):
    count = len(images)
    out = struct.pack("<HHH", 0, 1, count)
    offset = 6 + 16 * count
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def png_file(size, pixels):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + bytes(c for p in pixels[r * size:(r + 1) * size] for c in p)
                   for r in range(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--ico", default=os.path.join(root, "data", "soccer.ico"))
    parser.add_argument("--png", nargs=2, metavar=("PATH", "SIZE"))
    args = parser.parse_args()

    ball_faces = faces()
    # A pentagon a little off centre, as a ball is usually drawn.
    to_ball = transposed(rotation_to_front(ball_faces[0][0], 0.22))
    images = [(size, bmp_entry(size, render(size, ball_faces, to_ball))) for size in SIZES]
    os.makedirs(os.path.dirname(args.ico), exist_ok=True)
    with open(args.ico, "wb") as out:
        out.write(ico_file(images))
    if args.png:
        size = int(args.png[1])
        with open(args.png[0], "wb") as out:
            out.write(png_file(size, render(size, ball_faces, to_ball)))


if __name__ == "__main__":
    main()
