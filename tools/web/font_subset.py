#!/usr/bin/env python3
"""The browser page's Chinese font: the committed one cut down to the
characters the string tables use, plus ASCII and the CJK and full-width
punctuation. The page is a download, and the committed font's 3755 hanzi are
most of it; every text the game shows comes from the string tables, so the
page draws the same glyphs. Built by cmake/Web.cmake from the tables at each
build, so a new string cannot miss its glyphs. Needs fonttools
(python3-fonttools).
    font_subset.py FONT LOCALISATION_DIR OUT
"""
import os
import sys
import xml.etree.ElementTree as ET

from fontTools import subset


def table_chars(folder):
    chars = set()
    for name in sorted(os.listdir(folder)):
        if name.endswith(".xml"):
            for s in ET.parse(os.path.join(folder, name)).getroot().iter("string"):
                chars.update(s.text or "")
    return chars


def main(font_path, folder, out):
    chars = table_chars(folder)
    chars.update(chr(c) for c in range(0x20, 0x7F))
    chars.update(chr(c) for c in range(0x3000, 0x3040))
    chars.update(chr(c) for c in range(0xFF01, 0xFF5F))
    # The same options as the committed subset (tools/art/fonts.py).
    opts = subset.Options()
    opts.hinting = False
    opts.layout_features = ["*"]
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    opts.recalc_timestamp = False
    font = subset.load_font(font_path, opts)
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=sorted(ord(c) for c in chars if not c.isspace() or c == " "))
    sub.subset(font)
    subset.save_font(font, out + ".tmp", opts)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
