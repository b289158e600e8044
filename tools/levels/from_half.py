#!/usr/bin/env python3
"""Make a symmetric level from its left half: 26 lines of 13 characters (the
level's columns 0-12), mirrored onto columns 13-25, with the fixed layout
stamped on top (spawn points, base and ring, the player's start). A full
26-wide design is taken as it is and only gets the stamp.

    python3 tools/levels/from_half.py HALF.txt LEVEL "Name"

writes assets/levels-src/NNN.txt and prints what the validator thinks of
the layout. Lines starting with ';' in HALF.txt are skipped.
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import levelkit as lk  # noqa: E402
import make_levels  # noqa: E402
import validate  # noqa: E402
from drafting import Canvas, stamp_fixed, to_grid  # noqa: E402


def from_half(text):
    rows = [line.rstrip("\r\n") for line in text.splitlines()
            if line.strip() and not line.startswith(";")]
    if len(rows) != lk.SIZE:
        raise lk.SourceError(f"{len(rows)} lines, want {lk.SIZE}")
    width = len(rows[0])
    if width not in (lk.SIZE // 2, lk.SIZE) or any(len(r) != width for r in rows):
        raise lk.SourceError(f"lines must all be {lk.SIZE // 2} or {lk.SIZE} characters")
    c = Canvas(sym="h" if width < lk.SIZE else "")
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch not in lk.CHAR_TO_CODE:
                raise lk.SourceError(f"line {y + 1}: unknown cell character {ch!r}")
            c.put(y, x, lk.CHAR_TO_CODE[ch])
    stamp_fixed(c)
    return to_grid(c)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("half", type=Path)
    parser.add_argument("level", type=int)
    parser.add_argument("name")
    parser.add_argument("--src", type=Path, default=make_levels.DEFAULT_SRC)
    args = parser.parse_args(argv)
    if not 1 <= args.level <= lk.LEVEL_COUNT:
        parser.error(f"level must be 1-{lk.LEVEL_COUNT}")
    try:
        grid = from_half(args.half.read_text(encoding="utf-8"))
    except (OSError, lk.SourceError) as exc:
        print(f"from_half: {exc}", file=sys.stderr)
        return 1
    world = lk.world_of(args.level)
    header = [f"name: {args.name}",
              f"world {world} ({lk.WORLD_NAMES[world - 1]}), level {(args.level - 1) % 35 + 1}"]
    target = args.src / make_levels.source_name(args.level)
    target.write_text(lk.format_source(grid, header), encoding="utf-8")
    problems = validate.check_layout(grid)
    for problem in problems:
        print(f"level {args.level}: {problem}")
    print(f"from_half: wrote {target}" + (" (fix the problems above)" if problems else ""))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
