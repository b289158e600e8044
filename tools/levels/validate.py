#!/usr/bin/env python3
"""Check the level images and rosters the game ships.

    python3 tools/levels/validate.py [--levels DIR] [--src DIR]

Every level must decode to 26x26 in key colours only, keep the fixed layout
(three spawn points, the base in its ring, a free start for the player), let
a 2x2 tank get from every spawn point to the player's start, look unlike every
other level (mirror images and one-cell moves included) and match its text source. Exit status
0 when everything holds, 1 otherwise.
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import levelkit as lk  # noqa: E402
import make_levels  # noqa: E402

# Two levels count as one to the eye when, laid over each other as alike as
# they go (either one mirrored, moved by up to ALIGN_SLACK cells), less than
# MIN_FIELD_DIFFERENCE of the field differs, or when every kind of wall or
# ground either has plenty of (KIND_CELLS) sits mostly in the same cells
# (less than MIN_KIND_DIFFERENCE of that kind's cells differ): a busy level
# with a few dozen bricks moved is still the same level. The fixed cells
# (spawn footprints, base, ring) are left out, every level has them.
MIN_FIELD_DIFFERENCE = 0.15
MIN_KIND_DIFFERENCE = 0.5
# A player reads brick and steel alike at a glance: two levels whose walls
# stand in nearly the same cells are one level, whatever they are made of.
# Compared like the field above, with steel taken as brick.
MIN_OUTLINE_DIFFERENCE = 0.10
KIND_CELLS = 20
ALIGN_SLACK = 1
# A world's rosters climb as a whole: its last ten levels send tougher tanks
# on average than its first ten. A single roster may be easier than the one
# before it: a layout that is hard for its place gets gentler enemies, which is
# how each world's difficulty curve is kept smooth (docs/balance-easy.md).
ROSTER_BLOCK = 10
ROSTER_COUNT, ROSTER_LENGTH = 35, 20
PICTURE_CODES = frozenset((lk.FREE, lk.BRICK, lk.STEEL, lk.WOODS, lk.WATER))


def layout_problems(grid):
    """The fixed layout's and reachability's problems of one level grid, as
    (code, cells, message), with the codes and cells the game gives them
    (game/editor/LevelRules.cpp; --validate-level prints the same). A message
    of None adds cells to a problem whose message came before."""
    if len(grid) != lk.SIZE or any(len(row) != lk.SIZE for row in grid):
        return [("spawn-missing", [], f"grid is not {lk.SIZE}x{lk.SIZE}")]
    problems = []

    def cells_of(code):
        return {(r, c) for r in range(lk.SIZE) for c in range(lk.SIZE) if grid[r][c] == code}

    spawns = cells_of(lk.SPAWN)
    if spawns != set(lk.SPAWN_ANCHORS):
        message = f"spawn points at {sorted(spawns)}, want {sorted(lk.SPAWN_ANCHORS)}"
        missing = sorted(set(lk.SPAWN_ANCHORS) - spawns)
        extra = sorted(spawns - set(lk.SPAWN_ANCHORS))
        if missing:
            problems.append(("spawn-missing", missing, message))
            message = None
        if extra:
            problems.append(("spawn-out-of-place", extra, message))
    for anchor in lk.SPAWN_ANCHORS:
        for r, c in lk.footprint(anchor)[1:]:
            if grid[r][c] != lk.FREE:
                # A spawn point there is out of place, and told as such.
                code = "spawn-out-of-place" if grid[r][c] == lk.SPAWN else "spawn-blocked"
                problems.append((code, [(r, c)], f"spawn {anchor}: cell ({r}, {c}) of its footprint is not free"))

    bases = cells_of(lk.BASE)
    if bases != set(lk.BASE_CELLS):
        problems.append(("base-moved", sorted(bases ^ set(lk.BASE_CELLS)),
                         f"base cells at {sorted(bases)}, want {sorted(lk.BASE_CELLS)}"))
    ring = cells_of(lk.RING)
    if ring != set(lk.RING_CELLS):
        problems.append(("ring-broken", sorted(ring ^ set(lk.RING_CELLS)),
                         f"base ring cells at {sorted(ring)}, want {sorted(lk.RING_CELLS)}"))

    for r, c in lk.START_FREE_CELLS:
        if grid[r][c] != lk.FREE:
            problems.append(("start-blocked", [(r, c)], f"start cell ({r}, {c}) is not free"))

    for anchor in lk.SPAWN_ANCHORS:
        if lk.PLAYER_ANCHOR not in lk.reachable_anchors(grid, anchor):
            problems.append(("unreachable", [anchor], f"spawn {anchor} cannot reach the start {lk.PLAYER_ANCHOR}"))
    return problems


def layout_codes(grid):
    """{code: sorted cells} of the layout's problems, as the game reports them."""
    codes = {}
    for code, cells, _ in layout_problems(grid):
        codes.setdefault(code, set()).update(cells)
    return {code: sorted(cells) for code, cells in codes.items()}


def check_layout(grid):
    """Problems with the fixed layout and reachability of one level grid."""
    return [message for _, _, message in layout_problems(grid) if message is not None]


def check_picture(grid):
    problems = []
    if not grid or len(grid) > lk.SIZE or len(grid[0]) > lk.SIZE:
        problems.append(f"picture is larger than {lk.SIZE}x{lk.SIZE}")
    codes = {code for row in grid for code in row}
    if codes - PICTURE_CODES:
        problems.append(f"picture uses codes {sorted(codes - PICTURE_CODES)}")
    if codes <= {lk.FREE}:
        problems.append("picture is empty")
    return problems


def check_image(data, source_grid, exact_size=True):
    """Problems with one PNG against its text source (None: no source)."""
    try:
        grid, unknown = lk.png_to_grid(data)
    except lk.PngError as exc:
        return None, [f"image does not decode: {exc}"]
    problems = []
    if exact_size and (len(grid) != lk.SIZE or len(grid[0]) != lk.SIZE):
        problems.append(f"image is {len(grid[0])}x{len(grid)}, want {lk.SIZE}x{lk.SIZE}")
    if unknown:
        problems.append(f"colours outside the key: {sorted(unknown)[:4]}")
    if source_grid is not None and grid != source_grid:
        problems.append("image differs from its text source")
    return grid, problems


# Grids as bit masks, one bit per cell, rows 32 bits apart so a sideways move
# is a plain shift that cannot carry into the next row.
_STRIDE = 32
_ROW = (1 << lk.SIZE) - 1
_FIELD = sum(_ROW << (_STRIDE * r) for r in range(lk.SIZE))


def _fixed_cells():
    cells = set(lk.BASE_CELLS) | set(lk.RING_CELLS)
    for anchor in lk.SPAWN_ANCHORS:
        cells |= set(lk.footprint(anchor))
    return cells


_FIXED = sum(1 << (_STRIDE * r + c) for r, c in _fixed_cells())


def _kind_masks(grid):
    masks = {}
    for r, row in enumerate(grid):
        for c, code in enumerate(row):
            masks[code] = masks.get(code, 0) | (1 << (_STRIDE * r + c))
    return {code: m & ~_FIXED for code, m in masks.items()}


def _moved(mask, dy, dx):
    """The mask moved dy rows up and dx columns right, cells off the field dropped."""
    mask = mask << dx if dx >= 0 else mask >> -dx
    mask = mask << (_STRIDE * dy) if dy >= 0 else mask >> (_STRIDE * -dy)
    return mask & _FIELD


def likeness(a, b):
    """How far apart two level grids look: (share of the field that differs,
    {kind: share of that kind's cells that differ}) at the alignment where the
    field differs least, over b as it is and mirrored, moved by up to
    ALIGN_SLACK cells. Kinds with fewer than KIND_CELLS cells in both are left
    out of the second value."""
    ma = _kind_masks(a)
    best = None
    for other in (b, lk.mirror(b)):
        mb = _kind_masks(other)
        for dy in range(-ALIGN_SLACK, ALIGN_SLACK + 1):
            for dx in range(-ALIGN_SLACK, ALIGN_SLACK + 1):
                moved = {code: _moved(m, dy, dx) for code, m in mb.items()}
                area = _FIELD & ~_FIXED & ~_moved(_FIXED, dy, dx) & _moved(_FIELD, dy, dx)
                same = sum((m & moved.get(code, 0) & area).bit_count() for code, m in ma.items())
                field = 1 - same / area.bit_count()
                if best is not None and field >= best[0]:
                    continue
                kinds = {}
                for code in set(ma) | set(moved):
                    if code == lk.FREE:
                        continue
                    x, y = ma.get(code, 0) & area, moved.get(code, 0) & area
                    if max(x.bit_count(), y.bit_count()) >= KIND_CELLS:
                        kinds[code] = 1 - (x & y).bit_count() / (x | y).bit_count()
                best = (field, kinds)
    return best


def outline(grid):
    """The grid with steel drawn as brick: the shape of its walls."""
    return [[lk.BRICK if code == lk.STEEL else code for code in row] for row in grid]


def check_distinct(grids):
    """grids: {level: grid}. Problems naming pairs that look like one level."""
    problems = []
    items = sorted(grids.items())
    outlines = {n: outline(g) for n, g in items}
    for i, (a, ga) in enumerate(items):
        for b, gb in items[i + 1:]:
            field, kinds = likeness(ga, gb)
            if field < MIN_FIELD_DIFFERENCE:
                problems.append((a, f"looks like level {b}: only {field:.1%} of the field differs "
                                    f"(mirrored or moved a cell included), want {MIN_FIELD_DIFFERENCE:.0%}"))
            elif kinds and max(kinds.values()) < MIN_KIND_DIFFERENCE:
                names = ", ".join(f"{lk.CODE_TO_CHAR[k]} {v:.0%}" for k, v in sorted(kinds.items()))
                problems.append((a, f"looks like level {b}: every kind sits mostly in the same cells "
                                    f"(differing: {names}), want one at {MIN_KIND_DIFFERENCE:.0%}"))
            else:
                walls = likeness(outlines[a], outlines[b])[0]
                if walls < MIN_OUTLINE_DIFFERENCE:
                    problems.append((a, f"looks like level {b} with steel and brick swapped: only {walls:.1%} "
                                        f"of the field differs with steel taken as brick, "
                                        f"want {MIN_OUTLINE_DIFFERENCE:.0%}"))
    return problems


def check_rosters(text):
    problems = []
    lines = text.splitlines()
    if len(lines) != ROSTER_COUNT:
        problems.append(f"{len(lines)} roster lines, want {ROSTER_COUNT}")
    means = []
    for n, line in enumerate(lines, 1):
        if len(line) != ROSTER_LENGTH or any(ch not in "1234" for ch in line):
            problems.append(f"roster {n}: {line!r} is not {ROSTER_LENGTH} digits 1-4")
            continue
        means.append((n, sum(map(int, line)) / ROSTER_LENGTH))
    if len(means) == ROSTER_COUNT:
        first = sum(m for _, m in means[:ROSTER_BLOCK]) / ROSTER_BLOCK
        last = sum(m for _, m in means[-ROSTER_BLOCK:]) / ROSTER_BLOCK
        if last <= first:
            problems.append(f"the last {ROSTER_BLOCK} rosters (mean grade {last:.2f}) are no harder than "
                            f"the first {ROSTER_BLOCK} ({first:.2f})")
        if means[-1][1] - means[0][1] < 1.0:
            problems.append("rosters barely get harder from the first level to the last")
    return problems


def validate(levels_dir, src_dir=None, levels=None):
    """-> {subject: [problem, ...]} for every subject with problems."""
    levels = list(levels or range(1, lk.LEVEL_COUNT + 1))
    report = {}
    grids = {}

    def source(number):
        if src_dir is None:
            return None
        path = Path(src_dir) / make_levels.source_name(number)
        if not path.exists():
            report.setdefault(f"level {number}", []).append(f"no source {path.name}")
            return None
        try:
            return lk.read_source(path, exact_size=number <= lk.LEVEL_COUNT)[1]
        except lk.SourceError as exc:
            report.setdefault(f"level {number}", []).append(str(exc))
            return None

    for number in levels + list(lk.PICTURES):
        path = Path(levels_dir) / f"{number}.png"
        subject = f"level {number}" if number <= lk.LEVEL_COUNT else f"picture {number}"
        if not path.exists():
            report.setdefault(subject, []).append(f"missing {path.name}")
            continue
        grid, problems = check_image(path.read_bytes(), source(number), number <= lk.LEVEL_COUNT)
        if grid is not None:
            if number <= lk.LEVEL_COUNT:
                problems += check_layout(grid)
                grids[number] = grid
            else:
                problems += check_picture(grid)
        if problems:
            report.setdefault(subject, []).extend(problems)

    for number, problem in check_distinct(grids):
        report.setdefault(f"level {number}", []).append(problem)

    for world in make_levels.WORLDS:
        rosters = Path(levels_dir) / make_levels.roster_name(world)
        if rosters.exists():
            problems = check_rosters(rosters.read_text(encoding="ascii", errors="replace"))
        else:
            problems = [f"missing {rosters.name}"]
        if problems:
            report[f"rosters of world {world}"] = problems
    return report


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--levels", type=Path, default=make_levels.DEFAULT_OUT)
    parser.add_argument("--src", type=Path, default=make_levels.DEFAULT_SRC)
    args = parser.parse_args(argv)
    report = validate(args.levels, args.src)
    for subject, problems in report.items():
        for problem in problems:
            print(f"{subject}: {problem}")
    if report:
        count = sum(map(len, report.values()))
        print(f"validate: {count} problem{'s' * (count != 1)} in {len(report)} file{'s' * (len(report) != 1)}")
        return 1
    print(f"validate: {lk.LEVEL_COUNT} levels, {len(lk.PICTURES)} pictures and the rosters are fine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
