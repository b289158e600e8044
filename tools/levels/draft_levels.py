#!/usr/bin/env python3
"""Drafting aid for the level designer: paints first drafts of the levels
from each world's motifs (seeded, so a draft is the same every time).

    python3 tools/levels/draft_levels.py --out DIR [--levels 1-35]
    python3 tools/levels/draft_levels.py --fill-missing

The committed sources in assets/levels-src are the levels; they are drafted
here and then tuned by hand, so this tool never overwrites a source file
(--fill-missing only writes the ones that do not exist yet).

Painting happens in screen coordinates: y counts rows from the TOP (the first
line of a source file), x columns from the left.
"""

import argparse
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import levelkit as lk  # noqa: E402
import make_levels  # noqa: E402
from drafting import open_paths, stamp_fixed, to_grid  # noqa: E402
from worlds import classic, glacier, ironworks, rivers, wildwood  # noqa: E402

PAINTERS = {1: classic.paint, 2: rivers.paint, 3: glacier.paint, 4: ironworks.paint, 5: wildwood.paint}

# Painters return (canvas, name, opener); the opener says what a blocking
# cell turns into when a way has to be cut through it.


def draft(level):
    world = lk.world_of(level)
    i = (level - 1) % lk.LEVELS_PER_WORLD
    rng = random.Random(level * 7919 + 17)
    c, name, opener = PAINTERS[world](i, rng)
    stamp_fixed(c)
    open_paths(c, opener)
    return name, to_grid(c)


def parse_range(text_):
    out = []
    for part in text_.split(","):
        a, _, b = part.partition("-")
        out += range(int(a), int(b or a) + 1)
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", type=Path)
    parser.add_argument("--levels", default=f"1-{lk.LEVEL_COUNT}")
    parser.add_argument("--fill-missing", action="store_true")
    args = parser.parse_args(argv)
    if not args.out and not args.fill_missing:
        parser.error("give --out DIR or --fill-missing")
    out = args.out or make_levels.DEFAULT_SRC
    out.mkdir(parents=True, exist_ok=True)
    for level in parse_range(args.levels):
        target = out / make_levels.source_name(level)
        if args.fill_missing and target.exists():
            continue
        name, grid = draft(level)
        world = lk.world_of(level)
        header = [f"name: {name}",
                  f"world {world} ({lk.WORLD_NAMES[world - 1]}), level {(level - 1) % 35 + 1}"]
        target.write_text(lk.format_source(grid, header), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
