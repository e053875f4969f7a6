#!/usr/bin/env python3
"""Draws the editor's own images into this folder (committed; run again only after changing a
drawing, with python3 alone; every run writes the same bytes):

    python3 make_images.py

loading-dots.png: the cell of the loading screen's dot pattern, 24 x 24 pixels, transparent but
for the two halves of one 2 x 2 dot of white at 6 % (alpha 15): columns 11 and 12 of its top and
bottom rows. Tiled from the top left of the pattern's area, it gives a dot every 24 pixels whose
first row the area's top edge cuts in half.
"""

import os
import struct
import zlib

SPACING = 24
DOT = (255, 255, 255, 15)


def png(width, height, pixel):
    """An 8-bit RGBA PNG of pixel(x, y) -> (r, g, b, a)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def loading_dot(x, y):
    centre = SPACING // 2
    on = x in (centre - 1, centre) and y in (0, SPACING - 1)
    return DOT if on else (0, 0, 0, 0)


if __name__ == "__main__":
    folder = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, "loading-dots.png"), "wb") as out:
        out.write(png(SPACING, SPACING, loading_dot))
