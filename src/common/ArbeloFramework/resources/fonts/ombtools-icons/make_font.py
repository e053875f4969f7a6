#!/usr/bin/env python3
"""Draws the icon font "ombtools-icons": the icons of system-view tools.

Writes font/ombtools-icons.ttf and config.json next to this script. Both are committed; run this
again only after changing a drawing (the drawings are in ../iconfont.py; needs python3-fonttools):

    python3 make_font.py
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import iconfont  # noqa: E402

# (name, code point, drawing), in code-point order.
ICONS = [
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
]


if __name__ == "__main__":
    iconfont.build(os.path.dirname(os.path.abspath(__file__)), "ombtools-icons",
                   "Icons of the tools, drawn for Arbelo", ICONS)
