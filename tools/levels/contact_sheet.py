#!/usr/bin/env python3
"""Draw every level small, world by world, into one picture for looking
over the set: docs/levels_preview.png by default.

    python3 tools/levels/contact_sheet.py [--levels DIR] [--out FILE] [--world W]
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import levelkit as lk  # noqa: E402
import make_levels  # noqa: E402
from drafting import FONT  # noqa: E402

SCALE = 4
TILE = lk.SIZE * SCALE
GAP = 10          # room under each tile for its number
COLS = 7
LABEL = 16
BACKGROUND = (40, 40, 48)
INK = (230, 230, 230)
# Flat colours, a little apart from the key so free ground and woods read
# well at this size.
SHADE = dict(lk.CODE_TO_RGB)
SHADE[lk.FREE] = (12, 12, 12)
SHADE[lk.SPAWN] = (230, 0, 230)


def draw_text(pixels, x, y, word, colour, scale=1):
    for ch in word.upper():
        glyph = FONT.get(ch, FONT[" "])
        for gy, row in enumerate(glyph):
            for gx, px in enumerate(row):
                if px == "#":
                    for sy in range(scale):
                        for sx in range(scale):
                            pixels[y + gy * scale + sy][x + gx * scale + sx] = colour
        x += (len(glyph[0]) + 1) * scale


def load(levels_dir, number):
    return lk.png_to_grid((levels_dir / f"{number}.png").read_bytes())[0]


def sheet(levels_dir, worlds):
    block_h = LABEL + 5 * (TILE + GAP)
    width = COLS * (TILE + 6) + 6
    height = len(worlds) * block_h + 6
    pixels = [[BACKGROUND] * width for _ in range(height)]
    for wi, world in enumerate(worlds):
        top = wi * block_h + 6
        draw_text(pixels, 6, top + 2, f"WORLD {world} {lk.WORLD_NAMES[world - 1]}", INK, 2)
        for k in range(lk.LEVELS_PER_WORLD):
            number = (world - 1) * lk.LEVELS_PER_WORLD + k + 1
            x0 = 6 + (k % COLS) * (TILE + 6)
            y0 = top + LABEL + (k // COLS) * (TILE + GAP)
            grid = load(levels_dir, number)
            for r in range(lk.SIZE):
                for c in range(lk.SIZE):
                    colour = SHADE.get(grid[lk.SIZE - 1 - r][c], (255, 0, 0))
                    for sy in range(SCALE):
                        row = pixels[y0 + r * SCALE + sy]
                        for sx in range(SCALE):
                            row[x0 + c * SCALE + sx] = colour
            draw_text(pixels, x0, y0 + TILE + 2, f"{number} {k + 1}", INK)
    return [[px + (255,) for px in row] for row in pixels]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--levels", type=Path, default=make_levels.DEFAULT_OUT)
    parser.add_argument("--out", type=Path, default=make_levels.ROOT / "docs" / "levels_preview.png")
    parser.add_argument("--world", type=int, action="append")
    args = parser.parse_args(argv)
    worlds = args.world or list(range(1, len(lk.WORLD_NAMES) + 1))
    args.out.write_bytes(lk.encode_png(sheet(args.levels, worlds)))
    print(f"contact_sheet: wrote {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
