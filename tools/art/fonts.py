"""Fonts: builds BastionPixel.ttf from our bitmap font, and copies/subsets the
two free UI fonts with their licences. Needs fonttools (python3-fonttools);
the sprites and sounds do not.

    python3 tools/art/fonts.py [assets_dir] [--pixel-only]
"""

import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import pixfont  # noqa: E402

PIXEL = 100                 # font units per art pixel
UPM = 1200                  # 12 rows: 10 above the baseline, 2 below
FIXED_TIME = 3881174400     # 2023-01-01 in seconds since 1904: files do not change with the clock

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
DEJAVU_LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
NOTO_CJK_SC = 2             # index of Simplified Chinese in the collection
NOTO_LICENCE = "/usr/share/doc/fonts-noto-cjk/copyright"

PIXEL_LICENCE = """Bastion Pixel
=============

Bastion Pixel is the bitmap font of Steel Bastion, drawn by the game's own
developers (tools/art/pixfont.py) and built into BastionPixel.ttf by
tools/art/fonts.py. It is part of the game and is licensed with it; you may
use, copy, change and share it, with or without the game, provided this
notice stays with it. It comes without any warranty.
"""


def glyph_name(ch):
    return "uni%04X" % ord(ch)


def _rects(g):
    """The glyph's pixels as rectangles (runs per row, merged down rows)."""
    runs = []
    for r in sorted(g["rows"]):
        line = g["rows"][r]
        x = 0
        while x < len(line):
            if line[x] == "#":
                x0 = x
                while x < len(line) and line[x] == "#":
                    x += 1
                runs.append([x0, x, r, r + 1])
            else:
                x += 1
    merged = []
    for run in runs:
        for m in merged:
            if m[0] == run[0] and m[1] == run[1] and m[3] == run[2]:
                m[3] = run[3]
                break
        else:
            merged.append(run)
    return merged


def build_pixel_font(path):
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    chars = [c for c in pixfont.charset() if pixfont.glyph(c) is not None]
    order = [".notdef"] + [glyph_name(c) for c in chars]
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord(c): glyph_name(c) for c in chars})
    glyphs, metrics = {}, {}

    def draw(rects):
        pen = TTGlyphPen(None)
        for x0, x1, r0, r1 in rects:
            # rows count down from the capitals' top (row 0 sits 7 rows above the baseline)
            X0, X1 = x0 * PIXEL, x1 * PIXEL
            Y1, Y0 = (7 - r0) * PIXEL, (7 - r1) * PIXEL
            pen.moveTo((X0, Y0))
            pen.lineTo((X0, Y1))
            pen.lineTo((X1, Y1))
            pen.lineTo((X1, Y0))
            pen.closePath()
        return pen.glyph()

    notdef = [[0, 5, 0, 1], [0, 5, 6, 7], [0, 1, 1, 6], [4, 5, 1, 6]]
    glyphs[".notdef"] = draw(notdef)
    metrics[".notdef"] = (6 * PIXEL, 0)
    for c in chars:
        g = pixfont.glyph(c)
        glyphs[glyph_name(c)] = draw(_rects(g))
        metrics[glyph_name(c)] = ((g["w"] + 1) * PIXEL, 0)
    fb.setupGlyf(glyphs)
    for name, (adv, _) in list(metrics.items()):
        gl = fb.font["glyf"][name]
        metrics[name] = (adv, getattr(gl, "xMin", 0) if gl.numberOfContours else 0)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=10 * PIXEL, descent=-2 * PIXEL)
    fb.setupNameTable({"familyName": "Bastion Pixel", "styleName": "Regular",
                       "uniqueFontIdentifier": "Bastion Pixel Regular 1.0",
                       "fullName": "Bastion Pixel Regular", "psName": "BastionPixel-Regular",
                       "version": "Version 1.000",
                       "licenseDescription": "Part of Steel Bastion; see BastionPixel.LICENSE.txt"})
    fb.setupOS2(sTypoAscender=10 * PIXEL, sTypoDescender=-2 * PIXEL, sTypoLineGap=0,
                usWinAscent=10 * PIXEL, usWinDescent=2 * PIXEL, sxHeight=5 * PIXEL, sCapHeight=7 * PIXEL,
                achVendID="STBS", fsType=0)
    fb.setupPost()
    fb.setupHead(unitsPerEm=UPM, created=FIXED_TIME, modified=FIXED_TIME, fontRevision=1.0)
    fb.font.recalcTimestamp = False
    fb.font["head"].created = FIXED_TIME
    fb.font["head"].modified = FIXED_TIME
    fb.save(path)


def cjk_chars():
    """GB2312 level 1 (the 3755 most used hanzi, rows 16-55), GB2312's
    punctuation row, CJK symbols, full-width forms and ASCII."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for row in range(0xB0, 0xD8):
        for col in range(0xA1, 0xFF):
            try:
                chars.add(bytes([row, col]).decode("gb2312"))
            except UnicodeDecodeError:
                pass   # row 55 ends early
    for col in range(0xA1, 0xFF):
        for row in (0xA1, 0xA3):
            try:
                chars.add(bytes([row, col]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    chars.update(chr(c) for c in range(0x3000, 0x3040))
    chars.update(chr(c) for c in range(0xFF01, 0xFF5F))
    chars.update("\u00b7\u2014\u2018\u2019\u201c\u201d\u2026")
    return sorted(chars)


def build_cjk_subset(path):
    from fontTools import subset
    opts = subset.Options()
    opts.font_number = NOTO_CJK_SC
    opts.hinting = False
    opts.layout_features = ["*"]
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    opts.recalc_timestamp = False
    font = subset.load_font(NOTO_CJK, opts)
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=[ord(c) for c in cjk_chars()])
    sub.subset(font)
    subset.save_font(font, path, opts)


def _copy(src, dst):
    shutil.copyfile(src, dst)


def build(assets_dir, pixel_only=False):
    out = os.path.join(assets_dir, "fonts")
    os.makedirs(out, exist_ok=True)
    build_pixel_font(os.path.join(out, "BastionPixel.ttf"))
    with open(os.path.join(out, "BastionPixel.LICENSE.txt"), "w", encoding="utf-8") as f:
        f.write(PIXEL_LICENCE)
    if pixel_only:
        return
    _copy(DEJAVU, os.path.join(out, "DejaVuSans.ttf"))
    _copy(DEJAVU_LICENCE, os.path.join(out, "DejaVuSans.LICENSE.txt"))
    build_cjk_subset(os.path.join(out, "NotoSansSC-Subset.otf"))
    _copy(NOTO_LICENCE, os.path.join(out, "NotoSansSC-Subset.LICENSE.txt"))


FONTS = [
    ("fonts/BastionPixel", "fonts/BastionPixel.ttf", "titles, numbers, HUD, tally, level chooser",
     "fonts/BastionPixel.LICENSE.txt (ours)", "ASCII, Latin-1 letters, Czech and Polish letters, Cyrillic (Russian, Ukrainian, Belarusian)"),
    ("fonts/DejaVuSans", "fonts/DejaVuSans.ttf", "UI text in every language but Chinese",
     "fonts/DejaVuSans.LICENSE.txt (Bitstream Vera licence, public domain additions)", "Latin with accents, Greek, Cyrillic"),
    ("fonts/NotoSansSC-Subset", "fonts/NotoSansSC-Subset.otf", "UI text in Chinese",
     "fonts/NotoSansSC-Subset.LICENSE.txt (SIL Open Font License 1.1)",
     "GB2312 level 1 hanzi (3755), CJK punctuation and symbols, full-width forms, ASCII"),
]


def register(reg):
    for path, file, use, licence, covers in FONTS:
        reg.font(path, file, use, licence, covers)


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    target = args[0] if args else os.path.join(HERE, "..", "..", "assets")
    build(target, pixel_only="--pixel-only" in sys.argv)
