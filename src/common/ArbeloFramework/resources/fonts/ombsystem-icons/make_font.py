#!/usr/bin/env python3
"""Draws the icon font "ombsystem-icons": the icons of system-view instances.

Writes font/ombsystem-icons.ttf and config.json next to this script. Both are committed; run this
again only after changing a drawing (the drawings are in ../iconfont.py; needs python3-fonttools):

    python3 make_font.py
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import iconfont  # noqa: E402

# (name, code point, drawing), in code-point order.
ICONS = [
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
]

# The painter names four glyphs differently from their names here; these entries of the
# configuration give the same glyphs under the painter's names.
ALIASES = [("ombdata", "omb-data"), ("ombnetwork", "omb-network"), ("omb", "arbelo"),
           ("requirement", "requirements")]


if __name__ == "__main__":
    iconfont.build(os.path.dirname(os.path.abspath(__file__)), "ombsystem-icons",
                   "Icons of the system view, drawn for Arbelo", ICONS, ALIASES)
