#!/usr/bin/env python3
"""Turn the level sources (assets/levels-src) into the images the game loads
(assets/Levels/N.png) and each world's enemy rosters (assets/Levels/rosters-W.txt).

    python3 tools/levels/make_levels.py [--src DIR] [--out DIR]

The output depends only on the sources: running it twice writes the same
bytes, so the committed images can be checked against a fresh build.
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import levelkit as lk  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
DEFAULT_SRC = ROOT / "assets" / "levels-src"
DEFAULT_OUT = ROOT / "assets" / "Levels"


WORLDS = range(1, 6)


def roster_name(world):
    return f"rosters-{world}.txt"


def source_name(number):
    return f"{number:03d}.txt" if number <= lk.LEVEL_COUNT else f"{number}.txt"


def parse_rosters(text):
    """Roster source -> list of 20-digit strings. ';' starts a comment, both
    on its own line and after a roster."""
    rosters = []
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split(";", 1)[0].strip()
        if line:
            rosters.append((number, line))
    return rosters


def build(src, out):
    out.mkdir(parents=True, exist_ok=True)
    written = []
    for number in list(range(1, lk.LEVEL_COUNT + 1)) + list(lk.PICTURES):
        path = src / source_name(number)
        _, grid = lk.read_source(path, exact_size=number <= lk.LEVEL_COUNT)
        target = out / f"{number}.png"
        target.write_bytes(lk.grid_to_png(grid))
        written.append(target)
    for world in WORLDS:
        rosters = parse_rosters((src / roster_name(world)).read_text(encoding="utf-8"))
        # The game reads line n as the roster of level n, so the output
        # carries no comments at all.
        target = out / roster_name(world)
        target.write_text("".join(line + "\n" for _, line in rosters), encoding="ascii", newline="\n")
        written.append(target)
    return written


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--src", type=Path, default=DEFAULT_SRC)
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT)
    args = parser.parse_args(argv)
    try:
        written = build(args.src, args.out)
    except (OSError, lk.SourceError) as exc:
        print(f"make_levels: {exc}", file=sys.stderr)
        return 1
    print(f"make_levels: wrote {len(written)} files to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
