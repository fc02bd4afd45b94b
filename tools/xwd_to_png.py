#!/usr/bin/python3
"""Writes the screen of an Xvfb started with -fbdir (an XWD file, 24 or 32 bits a pixel) as PNG.
   xwd_to_png.py Xvfb_screen0 shot.png"""
import struct
import sys

from PIL import Image


def main(source, target):
    with open(source, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, colormap_entries = fields[11], fields[12], fields[19]
    if bits_per_pixel != 32:
        sys.exit(f"xwd_to_png: {bits_per_pixel} bits a pixel; 32 expected")
    start = header_size + colormap_entries * 12
    pixels = data[start:start + bytes_per_line * height]
    Image.frombuffer("RGB", (width, height), pixels, "raw", "BGRX", bytes_per_line, 1).save(target)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
