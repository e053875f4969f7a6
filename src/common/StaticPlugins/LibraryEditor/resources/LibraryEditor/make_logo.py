#!/usr/bin/env python3
"""Draws the library logo (images/logo.png, 32 x 32, and images/logo@2x.png): three books on a
blue rounded square. Run from this folder."""
import struct
import zlib


def logo(scale):
    n = 32 * scale
    blue, white = (59, 91, 219, 255), (255, 255, 255, 255)
    rows = []
    for y in range(n):
        row = []
        for x in range(n):
            u, v = x / scale, y / scale
            # Rounded square of radius 6.
            cx = min(max(u, 6), 26)
            cy = min(max(v, 6), 26)
            inside = (u - cx) ** 2 + (v - cy) ** 2 <= 36
            pixel = blue if inside else (0, 0, 0, 0)
            if inside and 8 <= v < 24 and (8 <= u < 11 or 14 <= u < 17):
                pixel = white
            # A leaning book: between the lines from (20, 9) to (24, 24) and from (23, 8) to (27, 23).
            if inside and 8 <= v < 24:
                left = 20 + (v - 9) * 4 / 15
                if left <= u < left + 3:
                    pixel = white
            row.append(pixel)
        rows.append(row)
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


for scale, name in ((1, "images/logo.png"), (2, "images/logo@2x.png")):
    with open(name, "wb") as out:
        out.write(logo(scale))
