#!/usr/bin/env python3
"""Draws the icon font "vorezidur-ariza": the general icons of the editor.

Writes font/vorezidur-ariza.ttf and config.json next to this script. Both are committed; run this
again only after changing a drawing (the drawings are in ../iconfont.py; needs python3-fonttools):

    python3 make_font.py
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import iconfont  # noqa: E402

# (name, code point, drawing), in code-point order.
ICONS = [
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
]


if __name__ == "__main__":
    iconfont.build(os.path.dirname(os.path.abspath(__file__)), "vorezidur-ariza",
                   "General icons, drawn for Arbelo", ICONS)
