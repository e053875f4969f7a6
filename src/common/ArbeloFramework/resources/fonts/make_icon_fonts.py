#!/usr/bin/env python3
"""Draws the editor's icon fonts: "ombsystem-icons", "vorezidur-ariza", "ombtools-icons" and
"ruvidevi-icons".

Writes <name>/font/<name>.ttf and <name>/config.json next to this script for each font. Both are
committed; run this again only after changing a drawing or a glyph list (needs python3-fonttools;
every run writes the same bytes):

    python3 make_icon_fonts.py

Every icon is drawn on a 100 x 100 grid (x to the right, y downwards) from filled shapes:
polygons, discs, rings, strokes along lines and arcs. Shapes of one icon are united (non-zero
winding); a hole is a shape drawn the other way round. The grid maps onto a 1000-unit em with an
ascent of 850: the grid's centre is the middle of the line. Fonts that name the same thing share a
drawing.
"""

import hashlib
import json
import math
import os

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1000
ASCENT = 850
DESCENT = 150
ADVANCE = 1000
STROKE = 9  # grid units
SEGMENTS = 48  # per full circle


# --- shapes: each a list of contours, a contour a list of (x, y) grid points ------------------

def area(points):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2


def oriented(points, hole=False):
    # On the y-down grid a positive area runs clockwise as seen, which becomes counter-clockwise
    # once y is flipped: filled contours are kept negative here, holes positive.
    positive = area(points) > 0
    if positive != hole:
        points = list(reversed(points))
    return points


def poly(*points, hole=False):
    return [oriented(list(points), hole)]


def rect(x0, y0, x1, y1, hole=False):
    return poly((x0, y0), (x1, y0), (x1, y1), (x0, y1), hole=hole)


def ellipse_points(cx, cy, rx, ry, a0=0.0, a1=360.0, segments=SEGMENTS):
    n = max(2, int(round(segments * abs(a1 - a0) / 360.0)))
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def ellipse(cx, cy, rx, ry, hole=False):
    return [oriented(ellipse_points(cx, cy, rx, ry)[:-1], hole)]


def disc(cx, cy, r, hole=False):
    return ellipse(cx, cy, r, r, hole)


def ring(cx, cy, r, width=STROKE):
    return disc(cx, cy, r + width / 2) + disc(cx, cy, r - width / 2, hole=True)


def ellipse_ring(cx, cy, rx, ry, width=STROKE):
    return ellipse(cx, cy, rx + width / 2, ry + width / 2) + ellipse(cx, cy, rx - width / 2, ry - width / 2, hole=True)


def rounded_rect(x0, y0, x1, y1, r, hole=False):
    points = []
    for cx, cy, a in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        points += ellipse_points(cx, cy, r, r, a, a + 90, SEGMENTS // 2)
    return [oriented(points, hole)]


def frame(x0, y0, x1, y1, width=STROKE, r=0):
    """The outline of a rectangle, its stroke inside the given bounds."""
    if r > 0:
        return rounded_rect(x0, y0, x1, y1, r) + rounded_rect(x0 + width, y0 + width, x1 - width, y1 - width,
                                                                max(r - width, 0.5), hole=True)
    return rect(x0, y0, x1, y1) + rect(x0 + width, y0 + width, x1 - width, y1 - width, hole=True)


def line(x0, y0, x1, y1, width=STROKE, caps=False):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    if caps:  # square caps: half a width past each end
        ex, ey = dx / length * width / 2, dy / length * width / 2
        x0, y0, x1, y1 = x0 - ex, y0 - ey, x1 + ex, y1 + ey
    return poly((x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny))


def polyline(*points, width=STROKE):
    shapes = []
    for a, b in zip(points, points[1:]):
        shapes += line(a[0], a[1], b[0], b[1], width)
    for p in points[1:-1]:  # round joins
        shapes += disc(p[0], p[1], width / 2)
    return shapes


def arc(cx, cy, r, a0, a1, width=STROKE):
    """A stroke along the circle from angle a0 to a1 (degrees, clockwise as seen on the grid)."""
    outer = ellipse_points(cx, cy, r + width / 2, r + width / 2, a0, a1)
    inner = ellipse_points(cx, cy, r - width / 2, r - width / 2, a0, a1)
    return [oriented(outer + list(reversed(inner)))]


def ellipse_arc(cx, cy, rx, ry, a0, a1, width=STROKE):
    outer = ellipse_points(cx, cy, rx + width / 2, ry + width / 2, a0, a1)
    inner = ellipse_points(cx, cy, rx - width / 2, ry - width / 2, a0, a1)
    return [oriented(outer + list(reversed(inner)))]


def refresh():
    r, end = 34, 250
    a = math.radians(end)
    ex, ey = 50 + r * math.cos(a), 50 + r * math.sin(a)
    t = math.radians(end + 90)  # the stroke runs clockwise: its way on at the end
    return arc(50, 50, r, -20, end, 11) + arrow_head(ex + 20 * math.cos(t), ey + 20 * math.sin(t), end + 90, 30, 20)


def arrow_head(tip_x, tip_y, angle, length=26, half_width=18):
    """A filled triangle pointing at angle degrees (0 = right, 90 = down)."""
    a = math.radians(angle)
    bx, by = tip_x - length * math.cos(a), tip_y - length * math.sin(a)
    nx, ny = -math.sin(a) * half_width, math.cos(a) * half_width
    return poly((tip_x, tip_y), (bx + nx, by + ny), (bx - nx, by - ny))


def arrow(x0, y0, x1, y1, head=26):
    a = math.atan2(y1 - y0, x1 - x0)
    return line(x0, y0, x1 - (head - 4) * math.cos(a), y1 - (head - 4) * math.sin(a)) + \
        arrow_head(x1, y1, math.degrees(a), head, head * 0.7)


def star(cx, cy, r_out, r_in, hole=False):
    points = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(-90 + 36 * i)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return [oriented(points, hole)]


def regular(cx, cy, r, sides, rotation=0.0, hole=False):
    return [oriented([(cx + r * math.cos(math.radians(rotation + 360 * i / sides)),
                       cy + r * math.sin(math.radians(rotation + 360 * i / sides))) for i in range(sides)], hole)]


def user(cx, cy, scale=1.0):
    s = scale
    return disc(cx, cy - 20 * s, 15 * s) + \
        [oriented(ellipse_points(cx, cy + 34 * s, 30 * s, 26 * s, 180, 360) + [(cx + 30 * s, cy + 38 * s),
                                                                             (cx - 30 * s, cy + 38 * s)])]


def gear(cx, cy, r, teeth=8):
    shapes = disc(cx, cy, r)
    for i in range(teeth):
        a = math.radians(360 * i / teeth)
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        w, l0, l1 = 7, r - 4, r + 11
        shapes += poly((cx + ux * l0 + vx * w, cy + uy * l0 + vy * w), (cx + ux * l1 + vx * w, cy + uy * l1 + vy * w),
                       (cx + ux * l1 - vx * w, cy + uy * l1 - vy * w), (cx + ux * l0 - vx * w, cy + uy * l0 - vy * w))
    return shapes + disc(cx, cy, r * 0.45, hole=True)




def mirrored(contours):
    """The drawing mirrored left to right."""
    return [oriented([(100 - x, y) for x, y in contour], area(contour) > 0) for contour in contours]


def turned(contours, angle):
    """The drawing turned about the grid's centre by angle degrees (clockwise as seen)."""
    a = math.radians(angle)
    c, s = math.cos(a), math.sin(a)
    return [[(50 + (x - 50) * c - (y - 50) * s, 50 + (x - 50) * s + (y - 50) * c) for x, y in contour]
            for contour in contours]


def bolt():
    return poly((58, 4), (20, 56), (46, 56), (38, 96), (80, 40), (54, 40), (64, 4))


def speaker_body():
    return poly((8, 36), (28, 36), (52, 14), (52, 86), (28, 64), (8, 64))


def microphone():
    return rounded_rect(36, 6, 64, 62, 14) + arc(50, 46, 26, 0, 180, 8) + line(50, 72, 50, 90, 8) \
        + line(34, 92, 66, 92, 8)


def clock():
    return ring(50, 50, 40, 9) + line(50, 50, 50, 24, 9) + line(50, 50, 68, 60, 9) + disc(50, 50, 6)


def eye():
    return [oriented(ellipse_points(50, 78, 50, 48, 180, 360)[:-1] + ellipse_points(50, 22, 50, 48, 0, 180)[:-1])] \
        + [oriented(ellipse_points(50, 72, 38, 36, 180, 360)[:-1] + ellipse_points(50, 28, 38, 36, 0, 180)[:-1],
                    hole=True)] + disc(50, 50, 14)


def padlock(open_shackle=False):
    body = rounded_rect(18, 44, 82, 94, 6) + disc(50, 66, 7, hole=True)
    if open_shackle:
        return body + arc(64, 28, 18, 180, 360, 9) + line(82, 28, 82, 40, 9)
    return body + arc(50, 30, 20, 180, 360, 9) + line(30, 30, 30, 44, 9) + line(70, 30, 70, 44, 9)


def slash():
    return line(12, 88, 88, 12, 10)


def dots(columns, rows, r):
    return sum((disc(x, y, r) for x in columns for y in rows), [])


def lines(*rows, width=9):
    return sum((line(x0, y, x1, y, width) for x0, x1, y in rows), [])


def pen():
    return poly((64, 10), (90, 36), (36, 90), (10, 90), (10, 64)) + poly((60, 26), (74, 40), (34, 80), (20, 66),
                                                                         hole=True)


def trash():
    return rect(12, 16, 88, 26) + rect(38, 6, 62, 16) + poly((20, 30), (80, 30), (74, 94), (26, 94)) \
        + rect(36, 42, 44, 84, hole=True) + rect(56, 42, 64, 84, hole=True)


def picture():
    return frame(6, 14, 94, 86, 8, 4) + poly((14, 78), (40, 44), (58, 66), (70, 54), (86, 78)) + disc(70, 32, 8)


def align_bars(rects):
    return sum((rect(*r) for r in rects), [])


# Drawings by name. A font lists its glyphs by these names; several fonts share a drawing.
DRAWINGS = {
    # Icons of system-view instances.
    "alarm": [oriented(ellipse_points(50, 40, 26, 28, 180, 360) + [(78, 70), (22, 70)])] + rect(14, 70, 86, 78)
    + disc(50, 85, 8) + disc(50, 10, 6),
    "board": frame(18, 18, 82, 82, 8, 4) + rect(36, 36, 64, 64)
    + sum((line(x, 4, x, 18, 6) + line(x, 82, x, 96, 6) for x in (32, 50, 68)), [])
    + sum((line(4, y, 18, y, 6) + line(82, y, 96, y, 6) for y in (32, 50, 68)), []),
    "computer": frame(6, 12, 94, 72, 8, 4) + poly((42, 72), (58, 72), (62, 86), (38, 86)) + rect(26, 84, 74, 92),
    "convert": arrow(10, 32, 90, 32) + arrow(90, 68, 10, 68),
    "database": ellipse_ring(50, 20, 36, 11, 8) + line(14, 20, 14, 80, 8) + line(86, 20, 86, 80, 8)
    + ellipse_arc(50, 50, 36, 11, 0, 180, 8) + ellipse_arc(50, 80, 36, 11, 0, 180, 8),
    "down": arrow(50, 8, 50, 92, 34),
    "engine": gear(50, 50, 30),
    "file": poly((18, 6), (60, 6), (82, 28), (82, 94), (18, 94))
    + poly((27, 15), (55, 15), (55, 33), (73, 33), (73, 85), (27, 85), hole=True),
    "flag": rect(16, 6, 25, 96) + poly((25, 10), (86, 10), (72, 32), (86, 54), (25, 54)),
    "folder": poly((6, 18), (38, 18), (46, 28), (94, 28), (94, 86), (6, 86)),
    "home": poly((50, 6), (96, 48), (84, 48), (84, 92), (60, 92), (60, 64), (40, 64), (40, 92), (16, 92), (16, 48),
                 (4, 48)),
    "left": arrow(92, 50, 8, 50, 34),
    "lright": line(30, 50, 70, 50) + arrow_head(6, 50, 180, 28, 20) + arrow_head(94, 50, 0, 28, 20),
    "network": polyline((50, 22), (20, 78)) + polyline((50, 22), (80, 78)) + polyline((20, 78), (80, 78))
    + disc(50, 22, 14) + disc(20, 78, 14) + disc(80, 78, 14),
    "proxy": ring(16, 50, 9, 7) + ring(84, 50, 9, 7) + line(25, 50, 75, 50, 7) + rect(36, 30, 64, 70),
    "question": ring(50, 50, 42, 8) + arc(50, 36, 14, 180, 450, 9) + line(50, 48, 50, 62, 9) + disc(50, 74, 6),
    "refresh": refresh(),
    "round-check": ring(50, 50, 42, 8) + polyline((28, 50), (44, 66), (72, 36), width=10),
    "round-star": ring(50, 50, 42, 8) + star(50, 52, 26, 11),
    "star": star(50, 54, 48, 20),
    "storage": sum((frame(8, y, 92, y + 26, 7, 3) + disc(78, y + 13, 5) for y in (6, 37, 68)), []),
    "up": arrow(50, 92, 50, 8, 34),
    "user": user(50, 50, 1.2),
    "user2": user(34, 44, 1.0) + user(66, 56, 1.0),
    "warning": poly((50, 6), (96, 90), (4, 90)) + poly((50, 24), (81, 81), (19, 81), hole=True)
    + rect(46, 38, 54, 64) + disc(50, 72, 5),
    "actor": ring(50, 16, 10, 7) + line(50, 26, 50, 62, 8) + line(22, 40, 78, 40, 8)
    + polyline((26, 94), (50, 62), (74, 94), width=8),
    "capability": regular(50, 50, 44, 6, 0) + regular(50, 50, 32, 6, 0, hole=True),
    "capabilityrealization": regular(50, 50, 44, 6, 0) + regular(50, 50, 34, 6, 0, hole=True)
    + polyline((34, 50), (46, 62), (66, 40), width=9),
    "diagram": frame(34, 6, 66, 30, 7) + frame(6, 70, 38, 94, 7) + frame(62, 70, 94, 94, 7)
    + line(50, 30, 50, 50, 7) + line(22, 50, 78, 50, 7) + line(22, 50, 22, 70, 7) + line(78, 50, 78, 70, 7),
    "epbsstructure": rect(38, 6, 62, 28) + rect(6, 72, 26, 92) + rect(40, 72, 60, 92) + rect(74, 72, 94, 92)
    + line(50, 28, 50, 72, 7) + line(16, 50, 84, 50, 7) + line(16, 50, 16, 72, 7) + line(84, 50, 84, 72, 7),
    "functionalchain": disc(14, 50, 11) + disc(50, 50, 11) + disc(86, 50, 11) + line(20, 50, 80, 50, 7),
    "interface": ring(66, 50, 20, 9) + line(6, 50, 46, 50, 9),
    "logicalcomponent": frame(20, 10, 94, 90, 8) + rect(6, 26, 34, 40) + rect(6, 60, 34, 74),
    "logicalfunction": ellipse_ring(50, 50, 42, 28, 9) + disc(50, 50, 9),
    "mission": ring(50, 50, 40, 8) + ring(50, 50, 22, 8) + disc(50, 50, 7),
    "operationalactivity": frame(6, 20, 94, 80, 8, 14) + arrow(26, 50, 74, 50, 22),
    "operationalcapability": ellipse_ring(50, 50, 42, 30, 9) + star(50, 52, 20, 8),
    "operationalentity": frame(10, 10, 90, 90, 8) + rect(10, 10, 90, 32),
    "physicalfunction": rounded_rect(6, 22, 94, 78, 28) + ellipse(50, 50, 24, 12, hole=True),
    "physicallink": rect(6, 6, 36, 36) + rect(64, 64, 94, 94) + line(30, 30, 70, 70, 10),
    "physicalstructure": rect(8, 8, 45, 45) + rect(55, 8, 92, 45) + rect(8, 55, 45, 92) + rect(55, 55, 92, 92),
    "scenario": line(20, 6, 20, 94, 7) + line(80, 6, 80, 94, 7) + arrow(20, 30, 80, 30, 20)
    + arrow(80, 54, 20, 54, 20) + arrow(20, 78, 80, 78, 20),
    "systemcomponent": frame(6, 10, 94, 90, 8) + rect(20, 24, 50, 48),
    "systemfunction": ellipse(50, 50, 46, 32),
    "topics": line(38, 8, 30, 92, 9) + line(70, 8, 62, 92, 9) + line(12, 34, 90, 34, 9) + line(10, 66, 88, 66, 9),
    "class": frame(10, 6, 90, 94, 8) + line(10, 34, 90, 34, 8) + line(10, 62, 90, 62, 8),
    "crosshair": ring(50, 50, 32, 8) + line(50, 4, 50, 30, 8) + line(50, 70, 50, 96, 8) + line(4, 50, 30, 50, 8)
    + line(70, 50, 96, 50, 8) + disc(50, 50, 6),
    "omb-data": frame(8, 8, 92, 92, 8, 12) + line(26, 32, 74, 32, 8) + line(26, 50, 74, 50, 8)
    + line(26, 68, 56, 68, 8),
    "omb-network": ring(50, 50, 42, 8) + ellipse_ring(50, 50, 16, 42, 7) + line(8, 50, 92, 50, 7),
    "record": ring(50, 50, 42, 8) + disc(50, 50, 22),
    "kafka": ring(36, 14, 9, 7) + ring(36, 50, 11, 8) + ring(36, 86, 9, 7) + ring(78, 30, 9, 7) + ring(78, 70, 9, 7)
    + line(36, 23, 36, 39, 7) + line(36, 61, 36, 77, 7) + line(46, 45, 70, 34, 7) + line(46, 55, 70, 66, 7),
    "mqtt": disc(16, 84, 10) + arc(16, 84, 34, -90, 0, 10) + arc(16, 84, 62, -90, 0, 10),
    "arbelo": disc(50, 50, 46) + disc(50, 28, 10, hole=True) + disc(31, 61, 10, hole=True)
    + disc(69, 61, 10, hole=True),
    "requirements": frame(12, 12, 88, 96, 8, 6) + rect(34, 4, 66, 20) + polyline((28, 48), (38, 58), (52, 42), width=7)
    + line(58, 50, 74, 50, 7) + line(28, 76, 74, 76, 7),
    "script": polyline((30, 24), (8, 50), (30, 76), width=9) + polyline((70, 24), (92, 50), (70, 76), width=9)
    + line(58, 14, 42, 86, 9),
    "zenoh": polyline((14, 12), (86, 12), (14, 88), (86, 88), width=12),
    "fmi": frame(18, 10, 82, 90, 8) + rect(4, 24, 22, 36) + rect(4, 64, 22, 76) + rect(78, 44, 96, 56),
    "wrench": ring(28, 28, 16, 12) + rect(20, 6, 36, 22, hole=True) + line(38, 38, 88, 88, 14),
    "function": arc(62, 24, 14, 180, 330, 9) + line(48, 24, 40, 88, 9) + arc(26, 88, 14, 0, 120, 9)
    + line(28, 46, 62, 46, 8),
    "variable": line(26, 30, 74, 86, 10) + line(74, 30, 26, 86, 10) + arc(12, 58, 20, -70, 70, 7)
    + arc(88, 58, 20, 110, 250, 7),
    # General icons.
    "chevron-down": polyline((18, 34), (50, 66), (82, 34), width=13),
    "chevron-up": polyline((18, 66), (50, 34), (82, 66), width=13),
    "arrow": arrow(8, 50, 92, 50, 34),
    "bold": rect(22, 10, 36, 90) + line(29, 16, 52, 16, 12) + arc(52, 32, 16, -90, 90, 12) + line(29, 48, 54, 48, 12)
    + arc(54, 67, 19, -90, 90, 12) + line(29, 86, 54, 86, 12),
    "italic": line(60, 12, 40, 88, 12) + line(44, 12, 78, 12, 10) + line(22, 88, 56, 88, 10),
    "underlined": arc(50, 46, 22, 0, 180, 11) + line(28, 10, 28, 46, 11) + line(72, 10, 72, 46, 11)
    + rect(20, 84, 80, 92),
    "dashed": rect(6, 45, 26, 55) + rect(40, 45, 60, 55) + rect(74, 45, 94, 55),
    "bullet": sum((disc(14, y, 8) + line(32, y, 92, y, 9) for y in (22, 50, 78)), []),
    "copy": frame(8, 28, 68, 94, 8, 6) + frame(32, 6, 92, 72, 8, 6),
    "create-handle": ring(50, 50, 42, 8) + rect(45, 26, 55, 74) + rect(26, 45, 74, 55),
    "plus": rect(44, 8, 56, 92) + rect(8, 44, 92, 56),
    "cross": line(18, 18, 82, 82, 13) + line(82, 18, 18, 82, 13),
    "download": arrow(50, 6, 50, 68, 32) + polyline((10, 62), (10, 90), (90, 90), (90, 62), width=10),
    "drag-mini": dots((38, 62), (30, 50, 70), 6),
    "drag": dots((34, 66), (18, 50, 82), 9),
    "duplicate": frame(8, 28, 68, 94, 8, 6) + frame(32, 6, 92, 72, 8, 6) + rect(58, 24, 66, 54)
    + rect(47, 35, 77, 43),
    "edit": pen(),
    "library": rect(8, 14, 24, 90) + rect(30, 14, 46, 90) + poly((52, 20), (66, 16), (86, 86), (72, 90))
    + rect(4, 90, 96, 96),
    "locked": padlock(),
    "unlocked": padlock(True),
    "menu": rect(10, 18, 90, 28) + rect(10, 45, 90, 55) + rect(10, 72, 90, 82),
    "open-window": polyline((44, 12), (12, 12), (12, 88), (88, 88), (88, 56), width=9) + arrow(46, 54, 90, 10, 26),
    "palette": disc(50, 50, 44) + disc(30, 36, 7, hole=True) + disc(50, 24, 7, hole=True)
    + disc(70, 36, 7, hole=True) + disc(62, 68, 11, hole=True),
    "play": poly((20, 8), (88, 50), (20, 92)),
    "power": arc(50, 54, 36, -55, 235, 10) + line(50, 6, 50, 50, 11),
    "reply": arc(58, 62, 30, 180, 270, 11) + arrow_head(8, 32, 180, 30, 22) + arc(58, 62, 30, 270, 360, 11)
    + line(88, 62, 88, 88, 11),
    "rescale-handle": line(92, 30, 30, 92, 8) + line(92, 60, 60, 92, 8) + line(92, 86, 86, 92, 8),
    "resize-handle": line(22, 78, 78, 22, 9) + arrow_head(8, 92, 135, 28, 18) + arrow_head(92, 8, -45, 28, 18),
    "send": poly((6, 12), (94, 50), (6, 88), (22, 50)),
    "arrow-service": ring(20, 50, 12, 8) + arrow(32, 50, 94, 50, 28),
    "backtostart": rect(12, 12, 24, 88) + poly((88, 12), (88, 88), (28, 50)),
    "check": polyline((12, 52), (38, 78), (88, 24), width=13),
    "clear": ring(50, 50, 42, 8) + line(32, 32, 68, 68, 10) + line(68, 32, 32, 68, 10),
    "pause": rect(20, 10, 40, 90) + rect(60, 10, 80, 90),
    "stop": rounded_rect(14, 14, 86, 86, 6),
    "not-valid": ring(50, 50, 40, 10) + line(22, 22, 78, 78, 10),
    "forward": poly((6, 14), (50, 50), (6, 86)) + poly((50, 14), (94, 50), (50, 86)),
    "mute": speaker_body() + line(64, 36, 92, 64, 9) + line(92, 36, 64, 64, 9),
    "speaker": speaker_body() + arc(52, 50, 18, -50, 50, 8) + arc(52, 50, 36, -50, 50, 8),
    "alignbottom": align_bars([(20, 26, 38, 82), (62, 46, 80, 82), (8, 86, 92, 94)]),
    "aligncenter": lines((10, 90, 18), (24, 76, 39), (10, 90, 60), (24, 76, 81)),
    "alignleft": lines((10, 90, 18), (10, 62, 39), (10, 90, 60), (10, 62, 81)),
    "alignmid": align_bars([(20, 18, 38, 82), (62, 32, 80, 68), (8, 46, 92, 54)]),
    "alignright": lines((10, 90, 18), (38, 90, 39), (10, 90, 60), (38, 90, 81)),
    "aligntop": align_bars([(8, 6, 92, 14), (20, 18, 38, 74), (62, 18, 80, 54)]),
    "textcolor": polyline((18, 72), (50, 6), (82, 72), width=11) + line(32, 50, 68, 50, 9) + rect(8, 82, 92, 96),
    "texthighlight": poly((56, 6), (84, 34), (46, 72), (18, 72), (18, 44)) + poly((18, 72), (8, 80), (24, 80))
    + rect(8, 84, 92, 96),
    "link": ellipse_ring(32, 50, 24, 15, 9) + ellipse_ring(68, 50, 24, 15, 9),
    "picture": picture(),
    "info": ring(50, 50, 42, 8) + disc(50, 28, 6) + rect(45, 40, 55, 74),
    "service": arc(50, 62, 34, 180, 360, 10) + rect(8, 66, 92, 76) + disc(50, 22, 7) + rect(20, 82, 80, 90),
    "order-old": arrow(22, 8, 22, 92, 26) + lines((44, 92, 20), (44, 80, 44), (44, 68, 68), (44, 56, 90)),
    "order-new": arrow(22, 92, 22, 8, 26) + lines((44, 56, 12), (44, 68, 36), (44, 80, 60), (44, 92, 84)),
    "clock": clock(),
    "pin": disc(50, 28, 22) + poly((30, 46), (70, 46), (54, 62), (46, 62)) + line(50, 60, 50, 96, 6),
    "unpin": disc(50, 28, 22) + poly((30, 46), (70, 46), (54, 62), (46, 62)) + line(50, 60, 50, 96, 6) + slash(),
    "trash": trash(),
    "timestamp": clock() + sum((line(50 + 44 * math.cos(math.radians(a)), 50 + 44 * math.sin(math.radians(a)),
                                     50 + 48 * math.cos(math.radians(a)), 50 + 48 * math.sin(math.radians(a)), 6)
                                for a in range(0, 360, 30)), []),
    # Tool icons.
    "bolt": bolt(),
    "branch": disc(26, 16, 11) + disc(26, 84, 11) + disc(74, 30, 11) + line(26, 16, 26, 84, 9)
    + polyline((74, 30), (74, 50), (26, 70), width=9),
    "count": sum((rect(x, 14, x + 9, 86) for x in (14, 32, 50, 68)), []) + line(6, 74, 94, 26, 9),
    "listen": arc(50, 56, 38, 180, 360, 9) + rounded_rect(8, 52, 28, 90, 5) + rounded_rect(72, 52, 92, 90, 5),
    "end": ring(50, 50, 42, 8) + rect(32, 32, 68, 68),
    "observer": eye(),
    "microphone": microphone(),
    "service-caller": arrow(4, 50, 56, 50, 26) + ring(72, 50, 20, 8),
    "service-observer": eye() + ring(84, 84, 10, 6),
    "splitter": line(6, 50, 40, 50, 10) + polyline((40, 50), (64, 22), (92, 22), width=10)
    + polyline((40, 50), (64, 78), (92, 78), width=10),
    "start": ring(50, 50, 42, 8) + poly((38, 28), (74, 50), (38, 72)),
    "sync": refresh() + turned(refresh(), 180),
    "task": frame(6, 14, 34, 42, 7) + polyline((12, 28), (20, 36), (40, 12), width=7) + frame(6, 58, 34, 86, 7)
    + lines((46, 94, 28), (46, 94, 72)),
    "timer": ring(50, 56, 36, 9) + rect(40, 4, 60, 12) + rect(46, 10, 54, 20) + line(50, 56, 66, 38, 9),
    "video": rounded_rect(6, 24, 66, 76, 6) + poly((70, 50), (94, 28), (94, 72)),
    "no-microphone": microphone() + slash(),
    "text": rect(12, 10, 88, 22) + rect(44, 10, 56, 90),
    "container": frame(6, 6, 94, 94, 8, 6) + rect(22, 22, 46, 46) + rect(54, 22, 78, 46) + rect(22, 54, 78, 78),
    # Further general icons.
    "snowflake": line(50, 6, 50, 94, 8) + line(12, 28, 88, 72, 8) + line(12, 72, 88, 28, 8),
    "extend": arrow(40, 40, 8, 8, 26) + arrow(60, 60, 92, 92, 26) + arrow(60, 40, 92, 8, 26) + arrow(40, 60, 8, 92, 26),
    "crown": poly((8, 28), (30, 50), (50, 14), (70, 50), (92, 28), (84, 80), (16, 80)) + rect(16, 84, 84, 92),
    "choose-file": poly((6, 18), (38, 18), (46, 28), (94, 28), (94, 86), (6, 86)) + disc(30, 60, 6, hole=True)
    + disc(50, 60, 6, hole=True) + disc(70, 60, 6, hole=True),
    "rabbit": rounded_rect(14, 42, 86, 92, 18) + rounded_rect(24, 6, 40, 48, 8) + rounded_rect(60, 6, 76, 48, 8),
    "history": arc(50, 50, 40, -150, 160, 9) + arrow_head(12, 26, -110, 24, 16) + line(50, 50, 50, 26, 9)
    + line(50, 50, 68, 60, 9),
    "speed": arc(50, 62, 40, 180, 360, 10) + line(50, 62, 74, 32, 9) + disc(50, 62, 8),
    "reset": mirrored(refresh()),
    "log": frame(14, 6, 86, 94, 8, 4) + lines((28, 72, 28), (28, 72, 46), (28, 72, 64), (28, 56, 80), width=7),
    "search": ring(40, 40, 28, 10) + line(60, 60, 90, 90, 13),
    "channel": lines((6, 70, 30), (6, 70, 70), width=9) + arrow(40, 50, 94, 50, 26),
    "grab": frame(6, 6, 62, 62, 6) + arrow(40, 40, 92, 92, 28),
}


def uid(family, name):
    return hashlib.md5((family + ":" + name).encode()).hexdigest()


def to_em(point):
    x, y = point
    return round(50 + 9 * x), round(ASCENT - 50 - 9 * y)


def draw(pen, contours):
    for contour in contours:
        points = [to_em(p) for p in contour]
        # Consecutive duplicates (after rounding) make degenerate segments.
        cleaned = [p for i, p in enumerate(points) if p != points[i - 1]]
        pen.moveTo(cleaned[0])
        for p in cleaned[1:]:
            pen.lineTo(p)
        pen.closePath()


def svg_path(contours):
    parts = []
    for contour in contours:
        points = [(round(50 + 9 * x), round(50 + 9 * y)) for x, y in contour]
        parts.append("M" + " L".join("%d %d" % p for p in points) + "Z")
    return "".join(parts)


def left_side_bearing(glyph):
    coordinates = getattr(glyph, "coordinates", None)
    return min(x for x, _ in coordinates) if coordinates else 0


def build(folder, family, copyright_notice, icons, aliases=()):
    """Writes folder/font/<family>.ttf and folder/config.json.

    icons: (name, code point, drawing name) in code-point order; aliases: (alias, name) pairs that
    give a glyph a second name in the configuration.
    """
    glyph_names = [".notdef"] + ["icon-" + name for name, _, _ in icons]
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(glyph_names)
    builder.setupCharacterMap({code: "icon-" + name for name, code, _ in icons})
    glyphs = {}
    pen = TTGlyphPen(None)
    draw(pen, rect(10, -5, 90, 95) + rect(20, 5, 80, 85, hole=True))
    glyphs[".notdef"] = pen.glyph()
    for name, _, drawing in icons:
        pen = TTGlyphPen(None)
        draw(pen, DRAWINGS[drawing])
        glyphs["icon-" + name] = pen.glyph()
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (ADVANCE, left_side_bearing(glyphs[name])) for name in glyph_names})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    builder.setupNameTable({"familyName": family, "styleName": "Regular",
                            "uniqueFontIdentifier": family + " Regular 1.0", "fullName": family + " Regular",
                            "psName": family + "-Regular", "version": "Version 1.0"})
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0, usWinAscent=ASCENT,
                     usWinDescent=DESCENT, usWeightClass=400, achVendID="    ",
                     ulUnicodeRange1=0, ulUnicodeRange2=1 << (60 - 32), ulUnicodeRange3=0, ulUnicodeRange4=0,
                     ulCodePageRange1=1 << 31, ulCodePageRange2=0)
    builder.setupPost()
    # A fixed date (seconds since 1904), so that every run writes the same bytes.
    builder.setupHead(unitsPerEm=UNITS_PER_EM, created=3_880_000_000, modified=3_880_000_000)
    os.makedirs(os.path.join(folder, "font"), exist_ok=True)
    builder.save(os.path.join(folder, "font", family + ".ttf"))

    by_name = {name: (code, drawing) for name, code, drawing in icons}
    entries = [{"uid": uid(family, name), "css": name, "code": code, "src": "custom_icons", "selected": True,
                "svg": {"path": svg_path(DRAWINGS[drawing]), "width": ADVANCE}, "search": [name]}
               for name, code, drawing in icons]
    entries += [{"uid": uid(family, alias), "css": alias, "code": by_name[name][0], "src": "custom_icons",
                 "selected": True, "svg": {"path": svg_path(DRAWINGS[by_name[name][1]]), "width": ADVANCE},
                 "search": [alias, name]} for alias, name in aliases]
    config = {"name": family, "css_prefix_text": "icon-", "css_use_suffix": False, "hinting": True,
              "units_per_em": UNITS_PER_EM, "ascent": ASCENT, "copyright": copyright_notice, "glyphs": entries}
    with open(os.path.join(folder, "config.json"), "w", encoding="utf-8") as f:
        json.dump(config, f, indent=1)
        f.write("\n")


# --- the fonts: (name, what it holds, copyright notice, glyphs (name, code point, drawing)) ------

FONTS = [
    ("ombsystem-icons", "the icons of system-view instances", "Icons of the system view, drawn for Arbelo", [
        ("alarm", 0xE800, "alarm"),
        ("board", 0xE801, "board"),
        ("computer", 0xE802, "computer"),
        ("convert", 0xE803, "convert"),
        ("database", 0xE804, "database"),
        ("down", 0xE805, "down"),
        ("engine", 0xE806, "engine"),
        ("file", 0xE807, "file"),
        ("flag", 0xE808, "flag"),
        ("folder", 0xE809, "folder"),
        ("home", 0xE80A, "home"),
        ("left", 0xE80B, "left"),
        ("lright", 0xE80C, "lright"),
        ("network", 0xE80D, "network"),
        ("proxy", 0xE80E, "proxy"),
        ("question", 0xE80F, "question"),
        ("refresh", 0xE810, "refresh"),
        ("round-check", 0xE811, "round-check"),
        ("round-star", 0xE812, "round-star"),
        ("star", 0xE813, "star"),
        ("storage", 0xE814, "storage"),
        ("up", 0xE815, "up"),
        ("user", 0xE816, "user"),
        ("user2", 0xE817, "user2"),
        ("warning", 0xE818, "warning"),
        ("actor", 0xE819, "actor"),
        ("capability", 0xE81A, "capability"),
        ("capabilityrealization", 0xE81B, "capabilityrealization"),
        ("diagram", 0xE81C, "diagram"),
        ("epbsstructure", 0xE81D, "epbsstructure"),
        ("functionalchain", 0xE81E, "functionalchain"),
        ("interface", 0xE81F, "interface"),
        ("logicalcomponent", 0xE820, "logicalcomponent"),
        ("logicalfunction", 0xE821, "logicalfunction"),
        ("mission", 0xE822, "mission"),
        ("operationalactivity", 0xE823, "operationalactivity"),
        ("operationalcapability", 0xE824, "operationalcapability"),
        ("operationalentity", 0xE825, "operationalentity"),
        ("physicalfunction", 0xE826, "physicalfunction"),
        ("physicallink", 0xE827, "physicallink"),
        ("physicalstructure", 0xE828, "physicalstructure"),
        ("scenario", 0xE829, "scenario"),
        ("systemcomponent", 0xE82A, "systemcomponent"),
        ("systemfunction", 0xE82B, "systemfunction"),
        ("topics", 0xE82C, "topics"),
        ("class", 0xE82D, "class"),
        ("crosshair", 0xE82E, "crosshair"),
        ("omb-data", 0xE82F, "omb-data"),
        ("omb-network", 0xE830, "omb-network"),
        ("record", 0xE831, "record"),
        ("kafka", 0xE832, "kafka"),
        ("mqtt", 0xE833, "mqtt"),
        ("arbelo", 0xE834, "arbelo"),
        ("requirements", 0xE835, "requirements"),
        ("script", 0xE836, "script"),
        ("omb-tools", 0xE837, "wrench"),
        ("function", 0xE839, "function"),
        ("variable", 0xE83A, "variable"),
        ("zenoh", 0xE83B, "zenoh"),
        ("fmi", 0xE853, "fmi"),
    ]),
    ("vorezidur-ariza", "the general icons of the editor", "General icons, drawn for Arbelo", [
        ("arrow-down", 0xE800, "chevron-down"),
        ("arrow", 0xE801, "arrow"),
        ("bold", 0xE802, "bold"),
        ("bullet", 0xE803, "bullet"),
        ("condegen", 0xE804, "script"),
        ("copy", 0xE805, "copy"),
        ("create-handle", 0xE806, "create-handle"),
        ("create", 0xE807, "plus"),
        ("dashed", 0xE808, "dashed"),
        ("delete", 0xE809, "cross"),
        ("download", 0xE80A, "download"),
        ("drag-mini", 0xE80B, "drag-mini"),
        ("drag", 0xE80C, "drag"),
        ("duplicate", 0xE80D, "duplicate"),
        ("edit", 0xE80E, "edit"),
        ("folder", 0xE80F, "folder"),
        ("italic", 0xE810, "italic"),
        ("library", 0xE811, "library"),
        ("locked", 0xE812, "locked"),
        ("menu", 0xE813, "menu"),
        ("open-window", 0xE814, "open-window"),
        ("palette", 0xE815, "palette"),
        ("play", 0xE816, "play"),
        ("power", 0xE817, "power"),
        ("reply", 0xE818, "reply"),
        ("rescale-handle", 0xE819, "rescale-handle"),
        ("resize-handle", 0xE81A, "resize-handle"),
        ("send", 0xE81B, "send"),
        ("underlined", 0xE81C, "underlined"),
        ("warning", 0xE81D, "warning"),
        ("arrow-service", 0xE81E, "arrow-service"),
        ("backtostart", 0xE81F, "backtostart"),
        ("check", 0xE820, "check"),
        ("clear", 0xE821, "clear"),
        ("pause", 0xE822, "pause"),
        ("stop", 0xE823, "stop"),
        ("arbelo", 0xE824, "arbelo"),
        ("not-valid", 0xE825, "not-valid"),
        ("forward", 0xE826, "forward"),
        ("mute", 0xE827, "mute"),
        ("speaker", 0xE828, "speaker"),
        ("recording", 0xE829, "record"),
        ("unknown", 0xE82A, "question"),
        ("alignbottom", 0xE82B, "alignbottom"),
        ("aligncenter", 0xE82C, "aligncenter"),
        ("alignleft", 0xE82D, "alignleft"),
        ("alignmid", 0xE82E, "alignmid"),
        ("alignright", 0xE82F, "alignright"),
        ("aligntop", 0xE830, "aligntop"),
        ("textcolor", 0xE831, "textcolor"),
        ("texthighlight", 0xE832, "texthighlight"),
        ("link", 0xE833, "link"),
        ("textimage", 0xE834, "picture"),
        ("info", 0xE835, "info"),
        ("service", 0xE836, "service"),
        ("service-tool", 0xE837, "wrench"),
        ("order-old", 0xE838, "order-old"),
        ("order-new", 0xE839, "order-new"),
        ("clock", 0xE83A, "clock"),
        ("unlocked", 0xE83B, "unlocked"),
        ("pin", 0xE83D, "pin"),
        ("unpin", 0xE83E, "unpin"),
        ("trash", 0xE83F, "trash"),
        ("timestamp", 0xE880, "timestamp"),
    ]),
    ("ombtools-icons", "the icons of system-view tools", "Icons of the tools, drawn for Arbelo", [
        ("actions", 0xE800, "bolt"),
        ("branch", 0xE801, "branch"),
        ("count", 0xE802, "count"),
        ("listen", 0xE803, "listen"),
        ("end", 0xE804, "end"),
        ("file", 0xE805, "file"),
        ("image", 0xE806, "picture"),
        ("kafka", 0xE807, "kafka"),
        ("mqtt", 0xE808, "mqtt"),
        ("observer", 0xE809, "observer"),
        ("proxy", 0xE80A, "proxy"),
        ("pushtotalk", 0xE80B, "microphone"),
        ("service-caller", 0xE80C, "service-caller"),
        ("service-observer", 0xE80D, "service-observer"),
        ("splitter", 0xE80E, "splitter"),
        ("start", 0xE80F, "start"),
        ("sync", 0xE810, "sync"),
        ("task", 0xE811, "task"),
        ("timer", 0xE812, "timer"),
        ("topics", 0xE813, "topics"),
        ("writer", 0xE814, "edit"),
        ("create", 0xE815, "plus"),
        ("video", 0xE816, "video"),
        ("nomic", 0xE817, "no-microphone"),
        ("text", 0xE818, "text"),
        ("container", 0xE819, "container"),
        ("fmi", 0xE81A, "fmi"),
        ("zenoh", 0xE81B, "zenoh"),
    ]),
    ("ruvidevi-icons", "a further set of general icons", "General icons, drawn for Arbelo", [
        ("unknown", 0xE800, "question"),
        ("mute", 0xE801, "mute"),
        ("power", 0xE802, "power"),
        ("unmute", 0xE803, "speaker"),
        ("download", 0xE804, "download"),
        ("freeze", 0xE805, "snowflake"),
        ("not-valid", 0xE806, "not-valid"),
        ("valid", 0xE807, "round-check"),
        ("code-generation", 0xE808, "script"),
        ("close", 0xE809, "cross"),
        ("create", 0xE80A, "plus"),
        ("delete", 0xE80B, "trash"),
        ("drag", 0xE80C, "drag"),
        ("fold", 0xE80D, "chevron-down"),
        ("foldup", 0xE80E, "chevron-up"),
        ("logo_omb", 0xE80F, "arbelo"),
        ("menu", 0xE810, "menu"),
        ("warning", 0xE811, "warning"),
        ("actions", 0xE812, "bolt"),
        ("history", 0xE813, "history"),
        ("extend", 0xE814, "extend"),
        ("send", 0xE815, "send"),
        ("proxy", 0xE816, "proxy"),
        ("topics", 0xE817, "topics"),
        ("observer", 0xE818, "observer"),
        ("master", 0xE819, "crown"),
        ("choose-file", 0xE81A, "choose-file"),
        ("service-observer", 0xE81B, "service-observer"),
        ("service-caller", 0xE81C, "service-caller"),
        ("writer", 0xE81D, "edit"),
        ("mqtt", 0xE81E, "mqtt"),
        ("kafka", 0xE81F, "kafka"),
        ("rabbitmq", 0xE820, "rabbit"),
        ("time", 0xE821, "clock"),
        ("trash", 0xE822, "trash"),
        ("backtostart", 0xE823, "backtostart"),
        ("reply", 0xE824, "reply"),
        ("speed", 0xE825, "speed"),
        ("files", 0xE826, "copy"),
        ("recording", 0xE827, "record"),
        ("branch", 0xE828, "branch"),
        ("reset", 0xE829, "reset"),
        ("duplicate", 0xE82A, "duplicate"),
        ("sync", 0xE82B, "sync"),
        ("count", 0xE82C, "count"),
        ("log", 0xE82D, "log"),
        ("pause", 0xE82E, "pause"),
        ("peer", 0xE82F, "user2"),
        ("play", 0xE830, "play"),
        ("search", 0xE831, "search"),
        ("splitter", 0xE833, "splitter"),
        ("stop", 0xE834, "stop"),
        ("channel", 0xE835, "channel"),
        ("grabsnippet", 0xE836, "grab"),
        ("timer", 0xE837, "timer"),
        ("edit", 0xE838, "edit"),
        ("mic", 0xE83A, "microphone"),
        ("no-mic", 0xE83B, "no-microphone"),
        ("speaker", 0xE83C, "speaker"),
    ]),
]

# Second names of glyphs in a font's configuration (alias, glyph name): the system-view painter
# names four glyphs of "ombsystem-icons" differently.
ALIASES = {"ombsystem-icons": [("ombdata", "omb-data"), ("ombnetwork", "omb-network"), ("omb", "arbelo"),
                               ("requirement", "requirements")]}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, _, copyright_notice, icons in FONTS:
        build(os.path.join(here, name), name, copyright_notice, icons, ALIASES.get(name, ()))


if __name__ == "__main__":
    main()
