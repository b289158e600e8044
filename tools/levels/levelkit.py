"""Shared pieces of the level tools: the cell codes, their text characters and
key colours, the level text format, the fixed layout every level keeps, and
level pictures read and written through the tools' one PNG module (standard
library only, so the tools run anywhere the game is built).

Grids are lists of rows indexed grid[row][column] with row 0 at the BOTTOM,
as the game reads them; text files and PNG files are stored top row first.
"""

import sys
from collections import deque
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "shared"))
import png  # noqa: E402

SIZE = 26
LEVEL_COUNT = 175
LEVELS_PER_WORLD = 35
WORLD_NAMES = ("Classic", "Rivers", "Glacier", "Ironworks", "Wildwood")
PICTURES = (999, 1000)  # game-over and high-score pictures, drawn only

FREE, BRICK, STEEL, SPAWN, RING, WOODS, WATER, ICE, BASE = 0, 1, 2, 3, 5, 6, 7, 8, 9

# One readable character per cell code in the level sources.
CHAR_TO_CODE = {
    ".": FREE,
    "#": BRICK,
    "@": STEEL,
    "S": SPAWN,
    "o": RING,
    "T": WOODS,
    "~": WATER,
    "-": ICE,
    "E": BASE,
}
CODE_TO_CHAR = {code: ch for ch, code in CHAR_TO_CODE.items()}

# The key colours the game's block templates carry (RGB; alpha is always 255).
CODE_TO_RGB = {
    FREE: (0, 0, 0),
    BRICK: (180, 80, 30),
    STEEL: (180, 180, 180),
    SPAWN: (255, 0, 255),
    RING: (255, 128, 0),
    WOODS: (0, 160, 0),
    WATER: (0, 64, 255),
    ICE: (200, 240, 255),
    BASE: (255, 255, 0),
}
RGB_TO_CODE = {rgb: code for code, rgb in CODE_TO_RGB.items()}

# Fixed layout. The game's numbers (spawner, base target of the path finding,
# player start) are written for exactly these cells.
SPAWN_ANCHORS = ((25, 0), (25, 12), (25, 24))          # (row, column)
BASE_CELLS = ((0, 12), (0, 13), (1, 12), (1, 13))
RING_CELLS = ((0, 11), (1, 11), (2, 11), (0, 14), (1, 14), (2, 14), (2, 12), (2, 13))
PLAYER_ANCHOR = (1, 8)
# The player's footprint plus the lane from (1, 8) to the ring, so an enemy
# that reaches the base target faces the ring with nothing in between.
START_FREE_CELLS = ((0, 8), (0, 9), (1, 8), (1, 9), (1, 10))

# Cells a tank can use when we ask "can a spawn get to the base at all":
# brick can be shot away, spawn cells are emptied by the map builder.
REACH_PASSABLE = frozenset((FREE, BRICK, SPAWN, WOODS, ICE))


def world_of(level):
    return (level - 1) // LEVELS_PER_WORLD + 1


def footprint(anchor):
    """The 2x2 cells of a tank whose anchor (its upper-left cell) is given."""
    r, c = anchor
    return ((r, c), (r, c + 1), (r - 1, c), (r - 1, c + 1))


def spawn_footprint_cells():
    return [cell for a in SPAWN_ANCHORS for cell in footprint(a)]


# ---------------------------------------------------------------- text format

class SourceError(ValueError):
    pass


def parse_source(text, name="<level>", exact_size=True):
    """Text -> (header lines, grid). Lines starting with ';' are comments;
    blank lines are ignored. The first grid line is the top row."""
    header, lines = [], []
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.rstrip("\r\n")
        if line.startswith(";"):
            header.append(line[1:].strip())
            continue
        if not line.strip():
            continue
        bad = [ch for ch in line if ch not in CHAR_TO_CODE]
        if bad:
            raise SourceError(f"{name}:{number}: unknown cell character {bad[0]!r}")
        lines.append(line)
    if not lines:
        raise SourceError(f"{name}: no grid lines")
    width = len(lines[0])
    if any(len(line) != width for line in lines):
        raise SourceError(f"{name}: grid lines differ in length")
    if exact_size and (width != SIZE or len(lines) != SIZE):
        raise SourceError(f"{name}: grid is {width}x{len(lines)}, want {SIZE}x{SIZE}")
    grid = [[CHAR_TO_CODE[ch] for ch in line] for line in reversed(lines)]
    return header, grid


def format_source(grid, header=()):
    out = [f"; {h}" if h else ";" for h in header]
    out += ["".join(CODE_TO_CHAR[code] for code in row) for row in reversed(grid)]
    return "\n".join(out) + "\n"


def read_source(path, exact_size=True):
    path = Path(path)
    return parse_source(path.read_text(encoding="utf-8"), path.name, exact_size)


def level_name(header):
    for h in header:
        if h.lower().startswith("name:"):
            return h.split(":", 1)[1].strip()
    return ""


# ------------------------------------------------------------------------ PNG
# Through the tools' one PNG module (tools/shared/png.py), in rows of pixels.

PngError = png.PngError


def encode_png(rgba_rows):
    """rgba_rows: top row first, each a list of (r, g, b, a). RGBA 8-bit,
    no filtering, fixed compression level: same pixels, same bytes."""
    height = len(rgba_rows)
    width = len(rgba_rows[0])
    return png.encode(width, height, bytes(v for row in rgba_rows for px in row for v in px))


def grid_to_png(grid):
    rows = [[CODE_TO_RGB[code] + (255,) for code in row] for row in reversed(grid)]
    return encode_png(rows)


def decode_png(data):
    """-> (width, height, rows of (r, g, b, a), top row first). Handles the
    8-bit RGB/RGBA images any editor would save a level as."""
    width, height, rgba = png.decode(data)
    stride = width * 4
    rows = [[tuple(rgba[y * stride + x * 4:y * stride + x * 4 + 4]) for x in range(width)] for y in range(height)]
    return width, height, rows


def png_to_grid(data):
    """PNG bytes -> (grid, unknown colours). Alpha is ignored, as in the game."""
    width, height, rows = decode_png(data)
    unknown = set()
    grid = []
    for row in reversed(rows):
        out = []
        for px in row:
            code = RGB_TO_CODE.get(px[:3])
            if code is None:
                unknown.add(px[:3])
                code = FREE
            out.append(code)
        grid.append(out)
    return grid, unknown


# --------------------------------------------------------------- reachability

def anchor_ok(grid, anchor, passable):
    r, c = anchor
    if not (1 <= r < len(grid) and 0 <= c < len(grid[0]) - 1):
        return False
    return all(grid[rr][cc] in passable for rr, cc in footprint(anchor))


def reachable_anchors(grid, start, passable=REACH_PASSABLE):
    """Anchors a 2x2 tank can reach from start, moving a whole cell at a time."""
    if not anchor_ok(grid, start, passable):
        return set()
    seen = {start}
    todo = deque([start])
    while todo:
        r, c = todo.popleft()
        for nxt in ((r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)):
            if nxt not in seen and anchor_ok(grid, nxt, passable):
                seen.add(nxt)
                todo.append(nxt)
    return seen


def mirror(grid):
    return [list(reversed(row)) for row in grid]


def cell_difference(a, b):
    return sum(x != y for ra, rb in zip(a, b) for x, y in zip(ra, rb))
