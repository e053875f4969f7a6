#!/usr/bin/env python3
"""Draws the icon font "ombsystem-icons" of system-view instances.

Writes font/ombsystem-icons.ttf and config.json next to this script. Both are committed; run
this again only after changing a drawing (needs python3-fonttools):

    python3 make_font.py

Every icon is drawn on a 100 x 100 grid (x to the right, y downwards) from filled shapes:
polygons, discs, rings, strokes along lines and arcs. Shapes of one icon are united (non-zero
winding); a hole is a shape drawn the other way round. The grid maps onto a 1000-unit em with
an ascent of 850: the grid's centre is the middle of the line.
"""

import hashlib
import json
import math
import os

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "ombsystem-icons"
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


# --- the icons (name, code point, drawing), in code-point order --------------------------------

ICONS = [
    ("alarm", 0xE800,
     [oriented(ellipse_points(50, 40, 26, 28, 180, 360) + [(78, 70), (22, 70)])] + rect(14, 70, 86, 78)
     + disc(50, 85, 8) + disc(50, 10, 6)),
    ("board", 0xE801,
     frame(18, 18, 82, 82, 8, 4) + rect(36, 36, 64, 64)
     + sum((line(x, 4, x, 18, 6) + line(x, 82, x, 96, 6) for x in (32, 50, 68)), [])
     + sum((line(4, y, 18, y, 6) + line(82, y, 96, y, 6) for y in (32, 50, 68)), [])),
    ("computer", 0xE802,
     frame(6, 12, 94, 72, 8, 4) + poly((42, 72), (58, 72), (62, 86), (38, 86)) + rect(26, 84, 74, 92)),
    ("convert", 0xE803, arrow(10, 32, 90, 32) + arrow(90, 68, 10, 68)),
    ("database", 0xE804,
     ellipse_ring(50, 20, 36, 11, 8) + line(14, 20, 14, 80, 8) + line(86, 20, 86, 80, 8)
     + ellipse_arc(50, 50, 36, 11, 0, 180, 8) + ellipse_arc(50, 80, 36, 11, 0, 180, 8)),
    ("down", 0xE805, arrow(50, 8, 50, 92, 34)),
    ("engine", 0xE806, gear(50, 50, 30)),
    ("file", 0xE807,
     poly((18, 6), (60, 6), (82, 28), (82, 94), (18, 94))
     + poly((27, 15), (55, 15), (55, 33), (73, 33), (73, 85), (27, 85), hole=True)),
    ("flag", 0xE808, rect(16, 6, 25, 96) + poly((25, 10), (86, 10), (72, 32), (86, 54), (25, 54))),
    ("folder", 0xE809,
     poly((6, 18), (38, 18), (46, 28), (94, 28), (94, 86), (6, 86))),
    ("home", 0xE80A,
     poly((50, 6), (96, 48), (84, 48), (84, 92), (60, 92), (60, 64), (40, 64), (40, 92), (16, 92), (16, 48),
          (4, 48))),
    ("left", 0xE80B, arrow(92, 50, 8, 50, 34)),
    ("lright", 0xE80C, line(30, 50, 70, 50) + arrow_head(6, 50, 180, 28, 20) + arrow_head(94, 50, 0, 28, 20)),
    ("network", 0xE80D,
     polyline((50, 22), (20, 78)) + polyline((50, 22), (80, 78)) + polyline((20, 78), (80, 78))
     + disc(50, 22, 14) + disc(20, 78, 14) + disc(80, 78, 14)),
    ("proxy", 0xE80E,
     ring(16, 50, 9, 7) + ring(84, 50, 9, 7) + line(25, 50, 75, 50, 7) + rect(36, 30, 64, 70)),
    ("question", 0xE80F,
     ring(50, 50, 42, 8) + arc(50, 36, 14, 180, 450, 9) + line(50, 48, 50, 62, 9) + disc(50, 74, 6)),
    ("refresh", 0xE810, refresh()),
    ("round-check", 0xE811, ring(50, 50, 42, 8) + polyline((28, 50), (44, 66), (72, 36), width=10)),
    ("round-star", 0xE812, ring(50, 50, 42, 8) + star(50, 52, 26, 11)),
    ("star", 0xE813, star(50, 54, 48, 20)),
    ("storage", 0xE814,
     sum((frame(8, y, 92, y + 26, 7, 3) + disc(78, y + 13, 5) for y in (6, 37, 68)), [])),
    ("up", 0xE815, arrow(50, 92, 50, 8, 34)),
    ("user", 0xE816, user(50, 50, 1.2)),
    ("user2", 0xE817, user(34, 44, 1.0) + user(66, 56, 1.0)),
    ("warning", 0xE818,
     poly((50, 6), (96, 90), (4, 90)) + poly((50, 24), (81, 81), (19, 81), hole=True)
     + rect(46, 38, 54, 64) + disc(50, 72, 5)),
    ("actor", 0xE819,
     ring(50, 16, 10, 7) + line(50, 26, 50, 62, 8) + line(22, 40, 78, 40, 8)
     + polyline((26, 94), (50, 62), (74, 94), width=8)),
    ("capability", 0xE81A, regular(50, 50, 44, 6, 0) + regular(50, 50, 32, 6, 0, hole=True)),
    ("capabilityrealization", 0xE81B,
     regular(50, 50, 44, 6, 0) + regular(50, 50, 34, 6, 0, hole=True)
     + polyline((34, 50), (46, 62), (66, 40), width=9)),
    ("diagram", 0xE81C,
     frame(34, 6, 66, 30, 7) + frame(6, 70, 38, 94, 7) + frame(62, 70, 94, 94, 7)
     + line(50, 30, 50, 50, 7) + line(22, 50, 78, 50, 7) + line(22, 50, 22, 70, 7) + line(78, 50, 78, 70, 7)),
    ("epbsstructure", 0xE81D,
     rect(38, 6, 62, 28) + rect(6, 72, 26, 92) + rect(40, 72, 60, 92) + rect(74, 72, 94, 92)
     + line(50, 28, 50, 72, 7) + line(16, 50, 84, 50, 7) + line(16, 50, 16, 72, 7) + line(84, 50, 84, 72, 7)),
    ("functionalchain", 0xE81E,
     disc(14, 50, 11) + disc(50, 50, 11) + disc(86, 50, 11) + line(20, 50, 80, 50, 7)),
    ("interface", 0xE81F, ring(66, 50, 20, 9) + line(6, 50, 46, 50, 9)),
    ("logicalcomponent", 0xE820,
     frame(20, 10, 94, 90, 8) + rect(6, 26, 34, 40) + rect(6, 60, 34, 74)),
    ("logicalfunction", 0xE821, ellipse_ring(50, 50, 42, 28, 9) + disc(50, 50, 9)),
    ("mission", 0xE822, ring(50, 50, 40, 8) + ring(50, 50, 22, 8) + disc(50, 50, 7)),
    ("operationalactivity", 0xE823, frame(6, 20, 94, 80, 8, 14) + arrow(26, 50, 74, 50, 22)),
    ("operationalcapability", 0xE824, ellipse_ring(50, 50, 42, 30, 9) + star(50, 52, 20, 8)),
    ("operationalentity", 0xE825, frame(10, 10, 90, 90, 8) + rect(10, 10, 90, 32)),
    ("physicalfunction", 0xE826, rounded_rect(6, 22, 94, 78, 28) + ellipse(50, 50, 24, 12, hole=True)),
    ("physicallink", 0xE827, rect(6, 6, 36, 36) + rect(64, 64, 94, 94) + line(30, 30, 70, 70, 10)),
    ("physicalstructure", 0xE828,
     rect(8, 8, 45, 45) + rect(55, 8, 92, 45) + rect(8, 55, 45, 92) + rect(55, 55, 92, 92)),
    ("scenario", 0xE829,
     line(20, 6, 20, 94, 7) + line(80, 6, 80, 94, 7) + arrow(20, 30, 80, 30, 20) + arrow(80, 54, 20, 54, 20)
     + arrow(20, 78, 80, 78, 20)),
    ("systemcomponent", 0xE82A, frame(6, 10, 94, 90, 8) + rect(20, 24, 50, 48)),
    ("systemfunction", 0xE82B, ellipse(50, 50, 46, 32)),
    ("topics", 0xE82C,
     line(38, 8, 30, 92, 9) + line(70, 8, 62, 92, 9) + line(12, 34, 90, 34, 9) + line(10, 66, 88, 66, 9)),
    ("class", 0xE82D, frame(10, 6, 90, 94, 8) + line(10, 34, 90, 34, 8) + line(10, 62, 90, 62, 8)),
    ("crosshair", 0xE82E,
     ring(50, 50, 32, 8) + line(50, 4, 50, 30, 8) + line(50, 70, 50, 96, 8) + line(4, 50, 30, 50, 8)
     + line(70, 50, 96, 50, 8) + disc(50, 50, 6)),
    ("omb-data", 0xE82F,
     frame(8, 8, 92, 92, 8, 12) + line(26, 32, 74, 32, 8) + line(26, 50, 74, 50, 8) + line(26, 68, 56, 68, 8)),
    ("omb-network", 0xE830,
     ring(50, 50, 42, 8) + ellipse_ring(50, 50, 16, 42, 7) + line(8, 50, 92, 50, 7)),
    ("record", 0xE831, ring(50, 50, 42, 8) + disc(50, 50, 22)),
    ("kafka", 0xE832,
     ring(36, 14, 9, 7) + ring(36, 50, 11, 8) + ring(36, 86, 9, 7) + ring(78, 30, 9, 7) + ring(78, 70, 9, 7)
     + line(36, 23, 36, 39, 7) + line(36, 61, 36, 77, 7) + line(46, 45, 70, 34, 7) + line(46, 55, 70, 66, 7)),
    ("mqtt", 0xE833,
     disc(16, 84, 10) + arc(16, 84, 34, -90, 0, 10) + arc(16, 84, 62, -90, 0, 10)),
    ("arbelo", 0xE834,
     disc(50, 50, 46) + disc(50, 28, 10, hole=True) + disc(31, 61, 10, hole=True) + disc(69, 61, 10, hole=True)),
    ("requirements", 0xE835,
     frame(12, 12, 88, 96, 8, 6) + rect(34, 4, 66, 20) + polyline((28, 48), (38, 58), (52, 42), width=7)
     + line(58, 50, 74, 50, 7) + line(28, 76, 74, 76, 7)),
    ("script", 0xE836,
     polyline((30, 24), (8, 50), (30, 76), width=9) + polyline((70, 24), (92, 50), (70, 76), width=9)
     + line(58, 14, 42, 86, 9)),
    ("zenoh", 0xE83B, polyline((14, 12), (86, 12), (14, 88), (86, 88), width=12)),
    ("fmi", 0xE853,
     frame(18, 10, 82, 90, 8) + rect(4, 24, 22, 36) + rect(4, 64, 22, 76) + rect(78, 44, 96, 56)),
]

# The painter names four glyphs differently from their names here; these entries of the
# configuration give the same glyphs under the painter's names.
ALIASES = [("ombdata", "omb-data"), ("ombnetwork", "omb-network"), ("omb", "arbelo"),
           ("requirement", "requirements")]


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


def uid(name):
    return hashlib.md5(("ombsystem-icons:" + name).encode()).hexdigest()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    names = [".notdef"] + ["icon-" + name for name, _, _ in ICONS]
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({code: "icon-" + name for name, code, _ in ICONS})
    glyphs = {}
    pen = TTGlyphPen(None)
    draw(pen, rect(10, -5, 90, 95) + rect(20, 5, 80, 85, hole=True))
    glyphs[".notdef"] = pen.glyph()
    for name, _, contours in ICONS:
        pen = TTGlyphPen(None)
        draw(pen, contours)
        glyphs["icon-" + name] = pen.glyph()
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (ADVANCE, left_side_bearing(glyphs[name])) for name in names})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    builder.setupNameTable({"familyName": FAMILY, "styleName": "Regular",
                            "uniqueFontIdentifier": FAMILY + " Regular 1.0", "fullName": FAMILY + " Regular",
                            "psName": FAMILY + "-Regular", "version": "Version 1.0"})
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0, usWinAscent=ASCENT,
                     usWinDescent=DESCENT, usWeightClass=400, achVendID="    ",
                     ulUnicodeRange1=0, ulUnicodeRange2=1 << (60 - 32), ulUnicodeRange3=0, ulUnicodeRange4=0,
                     ulCodePageRange1=1 << 31, ulCodePageRange2=0)
    builder.setupPost()
    # A fixed date (seconds since 1904), so that every run writes the same bytes.
    builder.setupHead(unitsPerEm=UNITS_PER_EM, created=3_880_000_000, modified=3_880_000_000)
    builder.save(os.path.join(here, "font", FAMILY + ".ttf"))

    by_name = {name: code for name, code, _ in ICONS}
    glyph_entries = [{"uid": uid(name), "css": name, "code": code, "src": "custom_icons", "selected": True,
                      "svg": {"path": svg_path(contours), "width": ADVANCE}, "search": [name]}
                     for name, code, contours in ICONS]
    glyph_entries += [{"uid": uid(alias), "css": alias, "code": by_name[name], "src": "custom_icons", "selected": True,
                       "svg": {"path": svg_path(dict((n, c) for n, _, c in ICONS)[name]), "width": ADVANCE},
                       "search": [alias, name]} for alias, name in ALIASES]
    config = {"name": FAMILY, "css_prefix_text": "icon-", "css_use_suffix": False, "hinting": True,
              "units_per_em": UNITS_PER_EM, "ascent": ASCENT,
              "copyright": "Icons of the system view, drawn for Arbelo", "glyphs": glyph_entries}
    with open(os.path.join(here, "config.json"), "w", encoding="utf-8") as f:
        json.dump(config, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
