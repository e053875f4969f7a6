#!/usr/bin/env python3
"""Draws the images of the design-generated components into images/.

Each image is written twice: "<layer>__<identifier>.png" at its size and "<layer>__<identifier>@2x.png"
at exactly twice that size, for high-density screens. The identifiers are fixed (their first
four digits name the image in the module's documentation). The images are committed; run this
again only after changing a drawing (needs python3-numpy; every run writes the same bytes):

    python3 make_images.py

Shapes are drawn from signed distances (negative inside), antialiased over one pixel; soft
shadows fade over their blur distance. All coordinates are in design pixels.
"""

import hashlib
import math
import os
import struct
import zlib

import numpy as np


def uuid_for(digits, layer):
    rest = hashlib.md5((layer + ":" + digits).encode()).hexdigest().upper()
    return "%s%s-%s-%s-%s-%s" % (digits, rest[:4], rest[4:8], rest[8:12], rest[12:16], rest[16:28])


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4)) + (alpha,)


class Canvas:
    def __init__(self, width, height, scale):
        self.scale = scale
        self.w, self.h = width * scale, height * scale
        self.rgba = np.zeros((self.h, self.w, 4))
        ys, xs = np.mgrid[0:self.h, 0:self.w]
        # Pixel centres in design units.
        self.x = (xs + 0.5) / scale
        self.y = (ys + 0.5) / scale

    def paint(self, coverage, colour):
        r, g, b, a = colour
        src_a = np.clip(coverage, 0, 1) * a
        dst = self.rgba
        out_a = src_a + dst[..., 3] * (1 - src_a)
        for i, c in enumerate((r, g, b)):
            num = c * src_a + dst[..., i] * dst[..., 3] * (1 - src_a)
            dst[..., i] = np.where(out_a > 0, num / np.maximum(out_a, 1e-9), 0)
        dst[..., 3] = out_a

    def fill(self, distance, colour):
        """Fills where the signed distance (design units) is negative, antialiased over a pixel."""
        self.paint(0.5 - distance * self.scale, colour)

    def stroke(self, distance, width, colour):
        self.fill(np.abs(distance) - width / 2, colour)

    def shadow(self, distance, blur, colour):
        t = np.clip((distance + blur / 2) / blur, 0, 1)
        self.paint(1 - t * t * (3 - 2 * t), colour)

    def png(self):
        data = np.round(np.clip(self.rgba, 0, 1) * 255).astype(np.uint8)
        raw = b"".join(b"\x00" + data[row].tobytes() for row in range(self.h))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# --- signed distances -----------------------------------------------------------------------

def round_rect(c, x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    qx = np.abs(c.x - cx) - ((x1 - x0) / 2 - r)
    qy = np.abs(c.y - cy) - ((y1 - y0) / 2 - r)
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
    return outside + np.minimum(np.maximum(qx, qy), 0) - r


def circle(c, cx, cy, r):
    return np.hypot(c.x - cx, c.y - cy) - r


def segment(c, ax, ay, bx, by):
    px, py = c.x - ax, c.y - ay
    dx, dy = bx - ax, by - ay
    t = np.clip((px * dx + py * dy) / max(dx * dx + dy * dy, 1e-9), 0, 1)
    return np.hypot(px - t * dx, py - t * dy)


def polyline(c, points):
    return np.minimum.reduce([segment(c, *a, *b) for a, b in zip(points, points[1:])])


def polygon(c, points):
    distance = polyline(c, points + points[:1])
    inside = np.zeros(c.x.shape, dtype=bool)
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        crosses = (ay > c.y) != (by > c.y)
        xs = ax + (c.y - ay) * (bx - ax) / np.where(by != ay, by - ay, 1e-9)
        inside ^= crosses & (c.x < xs)
    return np.where(inside, -distance, distance)


def union(*distances):
    return np.minimum.reduce(distances)


# --- the drawings -------------------------------------------------------------------------

WHITE = hex_colour("#FFFFFF")
LIGHT = hex_colour("#F8F8F8")
GREY1 = hex_colour("#E4E4E4")
GREY3 = hex_colour("#C7C7C8")
GREY4 = hex_colour("#9F9F9F")
GREY5 = hex_colour("#787D86")
GREY6 = hex_colour("#4E5156")
GREY7 = hex_colour("#373940")
GREY7BIS = hex_colour("#2E3037")
GREY8 = hex_colour("#212431")
GREY9 = hex_colour("#1C1D26")
ORANGE = hex_colour("#F39200")
RED = hex_colour("#FF0000")
SHADOW = (0.0, 0.0, 0.0, 0.28)


def panel(c, w, h, inset, colour, radius, border=None, shadow=True):
    """A rounded panel inside the image's insets (left, top, right, bottom), on a soft shadow."""
    l, t, r, b = inset
    if shadow:
        c.shadow(round_rect(c, l, t + 1.5, w - r, h - b + 1.5, radius), max(2.0, min(l, r, b) * 1.2), SHADOW)
    c.fill(round_rect(c, l, t, w - r, h - b, radius), colour)
    if border:
        colour_b, width = border
        c.stroke(round_rect(c, l + width / 2, t + width / 2, w - r - width / 2, h - b - width / 2, radius - width / 2),
                 width, colour_b)


def warning_sign(c, x, y, size):
    s = size
    c.fill(polygon(c, [(x + s / 2, y), (x + s, y + s * 0.86), (x, y + s * 0.86)]), RED)
    c.fill(round_rect(c, x + s / 2 - s * 0.07, y + s * 0.28, x + s / 2 + s * 0.07, y + s * 0.56, s * 0.07), WHITE)
    c.fill(circle(c, x + s / 2, y + s * 0.69, s * 0.08), WHITE)


def check_mark(c, w, h, colour, width=2.2):
    c.stroke(polyline(c, [(1.5, h * 0.52), (w * 0.38, h - 1.8), (w - 1.5, 1.5)]), width, colour)


def magnifier(c, colour):
    c.stroke(circle(c, 6, 6, 4), 1.6, colour)
    c.stroke(segment(c, 9, 9, 12.5, 12.5), 2.0, colour)


def bubble(c, w, h, inset, pointer):
    """A white speech bubble pointing up at its left ("up") or to the left ("left")."""
    l, t, r, b = inset
    body = round_rect(c, l, t, w - r, h - b, 4)
    if pointer == "up":
        tip = polygon(c, [(l + 10, t + 0.5), (l + 14, t - 3.5), (l + 18, t + 0.5)])
    else:
        tip = polygon(c, [(l + 0.5, h / 2 - 4), (l - 3.5, h / 2), (l + 0.5, h / 2 + 4)])
    shape = union(body, tip)
    c.shadow(shape + 0.0, 3.0, SHADOW)
    c.fill(shape, WHITE)


def knob(c, w, h, colour):
    c.shadow(circle(c, w / 2 - 1, h / 2 - 0.5, 7.5) - 0.5, 2.5, SHADOW)
    c.fill(circle(c, w / 2 - 1, h / 2 - 1, 7), colour)


def track(c, w, h, colour):
    c.fill(round_rect(c, 0.5, 0.5, w - 0.5, h - 0.5, h / 2), colour)


def spinner(c):
    for i in range(8):
        a = math.radians(i * 45 - 90)
        alpha = 0.25 + 0.75 * (i / 7)
        c.stroke(segment(c, 11 + 5 * math.cos(a), 11 + 5 * math.sin(a), 11 + 9 * math.cos(a), 11 + 9 * math.sin(a)),
                 2.4, ORANGE[:3] + (alpha,))


def library_mark(c):
    for x in (1.5, 6.0):
        c.fill(round_rect(c, x, 1, x + 3.5, 15, 0.8), WHITE)
    c.fill(polygon(c, [(10.5, 2.0), (13.5, 1.2), (16.5, 14.0), (13.5, 14.8)]), WHITE)


def extension_icon(c, colour):
    """A puzzle piece: a square with a knob on its right and top."""
    c.fill(union(round_rect(c, 1.5, 4, 11.5, 13, 1.5), circle(c, 12.8, 8.5, 2.3), circle(c, 6.5, 2.8, 2.3)), colour)


IMAGES = [
    # layer, first digits of the identifier, size, drawing
    ("body", "ABF9", (62, 62), lambda c: panel(c, 62, 62, (3, 3, 3, 3), GREY7, 4)),
    ("combinedShape", "7466", (17, 16), library_mark),
    ("defaultBackground", "028C", (30, 32), lambda c: panel(c, 30, 32, (2, 2, 2, 4), WHITE, 3)),
    ("defaultBackground", "0A15", (208, 32), lambda c: panel(c, 208, 32, (0, 0, 0, 0), GREY7BIS, 3, shadow=False)),
    ("defaultBackground", "1DC2", (124, 32),
     lambda c: (bubble(c, 124, 32, (4, 8, 4, 4), "up"), warning_sign(c, 8, 12, 12))),
    ("defaultBackground", "23A6", (128, 28), lambda c: bubble(c, 128, 28, (8, 4, 4, 4), "left")),
    ("defaultBackground", "2B2E", (412, 212), lambda c: panel(c, 412, 212, (6, 4, 6, 8), LIGHT, 8)),
    ("defaultBackground", "3D15", (116, 50), lambda c: panel(c, 116, 50, (6, 6, 6, 6), GREY8, 3)),
    ("defaultBackground", "3D50", (145, 34), lambda c: panel(c, 145, 34, (2, 1, 2, 3), GREY9, 15)),
    ("defaultBackground", "4285", (412, 212), lambda c: panel(c, 412, 212, (6, 4, 6, 8), GREY1, 8)),
    ("defaultBackground", "64A5", (10, 10), lambda c: c.fill(circle(c, 5, 5, 4), GREY5)),
    ("defaultBackground", "6E2B", (412, 312), lambda c: panel(c, 412, 312, (6, 4, 6, 8), LIGHT, 8)),
    ("defaultBackground", "7788", (412, 212), lambda c: panel(c, 412, 212, (6, 4, 6, 8), WHITE, 8)),
    ("defaultBackground", "7C31", (32, 32), lambda c: panel(c, 32, 32, (3, 3, 3, 3), GREY7, 3)),
    ("defaultBackground", "8754", (208, 32), lambda c: panel(c, 208, 32, (0, 0, 0, 0), WHITE, 3, shadow=False)),
    ("defaultBackground", "8952", (130, 2), lambda c: c.fill(round_rect(c, 0, 0, 130, 2, 1), GREY6)),
    ("defaultBackground", "9600", (76, 36), lambda c: panel(c, 76, 36, (4, 4, 4, 4), GREY7, 3)),
    ("defaultBackground", "AA2A", (32, 32), lambda c: panel(c, 32, 32, (2, 2, 2, 4), WHITE, 3)),
    ("defaultBackground", "C5C8", (28, 28), lambda c: panel(c, 28, 28, (2, 2, 2, 2), GREY1, 3, shadow=False)),
    ("defaultBackground", "C924", (30, 32), lambda c: panel(c, 30, 32, (2, 2, 2, 4), LIGHT, 3)),
    ("defaultBackground", "DBA7", (32, 32), lambda c: panel(c, 32, 32, (3, 3, 3, 3), WHITE, 3)),
    ("defaultBackground", "EEC1", (303, 32), lambda c: panel(c, 303, 32, (2, 2, 2, 2), WHITE, 4)),
    ("defaultIcon", "77DC", (16, 14), lambda c: extension_icon(c, WHITE)),
    ("disabledIcon", "FC40", (16, 14), lambda c: extension_icon(c, GREY6)),
    ("defaultIndicator", "776A", (14, 11), lambda c: check_mark(c, 14, 11, GREY9)),
    ("defaultIndicator", "42B9", (14, 11), lambda c: check_mark(c, 14, 11, GREY7)),
    ("defaultIndicator", "7D93", (14, 11), lambda c: check_mark(c, 14, 11, hex_colour("#000000"))),
    ("defaultProgress", "0F4C", (130, 2), lambda c: c.fill(round_rect(c, 0, 0, 130, 2, 1), ORANGE)),
    ("disabledBackground", "729E", (130, 2), lambda c: c.fill(round_rect(c, 0, 0, 130, 2, 1), GREY7)),
    ("disabledProgress", "7955", (130, 2), lambda c: c.fill(round_rect(c, 0, 0, 130, 2, 1), GREY5)),
    ("focusFeedback", "EB6C", (32, 32),
     lambda c: panel(c, 32, 32, (2, 2, 2, 2), WHITE, 3, border=(ORANGE, 1), shadow=True)),
    ("focusedBackground", "47DA", (214, 38), lambda c: panel(c, 214, 38, (3, 3, 3, 3), WHITE, 3, (ORANGE, 1))),
    ("focusedBackground", "5F21", (214, 38), lambda c: panel(c, 214, 38, (3, 3, 3, 3), GREY8, 3, (ORANGE, 1))),
    ("focusedBackground", "4FE1", (32, 32), lambda c: panel(c, 32, 32, (3, 3, 3, 3), WHITE, 3)),
    ("focusedBackground", "EC4A", (32, 32), lambda c: panel(c, 32, 32, (3, 3, 3, 3), GREY7, 3)),
    ("focusedBackground", "B129", (30, 30), lambda c: panel(c, 30, 30, (3, 3, 3, 3), WHITE, 3, (ORANGE, 1), False)),
    ("focusedBackground", "F627", (30, 30), lambda c: panel(c, 30, 30, (3, 3, 3, 3), WHITE, 3)),
    ("header", "E5F8", (62, 54), lambda c: panel(c, 62, 54, (3, 3, 3, 3), GREY8, 4)),
    ("header", "7EA2", (62, 54), lambda c: panel(c, 62, 54, (3, 3, 3, 3), GREY9, 4)),
    ("hoveredBackground", "33FF", (19, 14), lambda c: c.fill(round_rect(c, 1, 1, 14, 13, 6), GREY4)),
    ("pressedBackground", "DA34", (19, 14), lambda c: c.fill(round_rect(c, 1, 1, 14, 13, 6), GREY6)),
    ("iconSearch", "BFDF", (14, 14), lambda c: magnifier(c, GREY6)),
    ("iconSearch", "7CFC", (14, 14), lambda c: magnifier(c, WHITE)),
    ("knob", "932B", (18, 18), lambda c: knob(c, 18, 18, WHITE)),
    ("track", "82B0", (24, 10), lambda c: track(c, 24, 10, ORANGE)),
    ("knob", "5C1E", (18, 18), lambda c: knob(c, 18, 18, LIGHT)),
    ("track", "4A07", (24, 10), lambda c: track(c, 24, 10, ORANGE[:3] + (0.6,))),
    ("knob", "19D4", (16, 17), lambda c: knob(c, 16, 17, WHITE)),
    ("track", "E3B6", (25, 11), lambda c: track(c, 25, 11, GREY3)),
    ("knob", "A870", (16, 17), lambda c: knob(c, 16, 17, LIGHT)),
    ("track", "6F95", (25, 11), lambda c: track(c, 25, 11, GREY1)),
    ("knob", "3B62", (17, 18), lambda c: knob(c, 17, 18, GREY3)),
    ("track", "C04D", (25, 11), lambda c: track(c, 25, 11, GREY6)),
    ("knob", "7E21", (17, 18), lambda c: knob(c, 17, 18, GREY5)),
    ("track", "D98A", (25, 11), lambda c: track(c, 25, 11, GREY7)),
    ("loaderMedium", "83E9", (22, 22), spinner),
    ("shape", "EDCE", (14, 12), lambda c: warning_sign(c, 0, 0, 14)),
]



def file_name(layer, digits):
    return "%s__%s" % (layer, uuid_for(digits, layer))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "images")
    os.makedirs(folder, exist_ok=True)
    for layer, digits, (w, h), drawing in IMAGES:
        for scale, suffix in ((1, ""), (2, "@2x")):
            canvas = Canvas(w, h, scale)
            drawing(canvas)
            with open(os.path.join(folder, file_name(layer, digits) + suffix + ".png"), "wb") as f:
                f.write(canvas.png())


if __name__ == "__main__":
    main()
