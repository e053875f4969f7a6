#!/usr/bin/env python3
"""Draws the icon font "ruvidevi-icons": a further set of general icons.

Writes font/ruvidevi-icons.ttf and config.json next to this script. Both are committed; run this
again only after changing a drawing (the drawings are in ../iconfont.py; needs python3-fonttools):

    python3 make_font.py
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import iconfont  # noqa: E402

# (name, code point, drawing), in code-point order.
ICONS = [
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
]


if __name__ == "__main__":
    iconfont.build(os.path.dirname(os.path.abspath(__file__)), "ruvidevi-icons",
                   "General icons, drawn for Arbelo", ICONS)
