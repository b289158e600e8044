"""Painting helpers for drafting levels: a canvas with mirror symmetry,
shapes, a small block font, a maze maker, the fixed layout stamp and the
path opener that keeps every spawn connected to the player's start.

Painting happens in screen coordinates: y counts rows from the TOP (the first
line of a source file), x columns from the left.
"""

import heapq
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import levelkit as lk  # noqa: E402

N = lk.SIZE
F, B, S, W, T, I = lk.FREE, lk.BRICK, lk.STEEL, lk.WATER, lk.WOODS, lk.ICE

# Cells the fixed layout owns (screen coordinates): spawn footprints, the
# base in its ring, the player's start with its lane to the ring, and the
# mirror of the start so symmetric levels stay symmetric.
RESERVED = set()
for _x in (0, 12, 24):
    RESERVED |= {(0, _x), (0, _x + 1), (1, _x), (1, _x + 1)}
RESERVED |= {(y, x) for y in (23, 24, 25) for x in range(8, 18)}


class Canvas:
    def __init__(self, fill=F, sym="h"):
        self.g = [[fill] * N for _ in range(N)]
        self.sym = sym

    def _images(self, y, x, sym):
        sym = self.sym if sym is None else sym
        pts = {(y, x)}
        if sym in ("h", "hv"):
            pts.add((y, N - 1 - x))
        if sym in ("v", "hv"):
            pts |= {(N - 1 - py, px) for py, px in pts}
        if sym == "p":
            pts.add((N - 1 - y, N - 1 - x))
        return pts

    def put(self, y, x, v, sym=None):
        for py, px in self._images(y, x, sym):
            if 0 <= py < N and 0 <= px < N:
                self.g[py][px] = v

    def get(self, y, x):
        return self.g[y][x] if 0 <= y < N and 0 <= x < N else None

    def rect(self, y0, x0, y1, x1, v, sym=None):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                self.put(y, x, v, sym)

    def frame(self, y0, x0, y1, x1, v, sym=None, t=1):
        for k in range(t):
            self.rect(y0 + k, x0, y0 + k, x1, v, sym)
            self.rect(y1 - k, x0, y1 - k, x1, v, sym)
            self.rect(y0, x0 + k, y1, x0 + k, v, sym)
            self.rect(y0, x1 - k, y1, x1 - k, v, sym)

    def replace(self, old, new, pred=lambda y, x: True):
        for y in range(N):
            for x in range(N):
                if self.g[y][x] == old and pred(y, x):
                    self.g[y][x] = new

    def blob(self, cy, cx, ry, rx, v, sym=None, edge=1.0):
        """Filled ellipse centred on (cy, cx); half-cell centres allowed."""
        for y in range(N):
            for x in range(N):
                if ((y - cy) / ry) ** 2 + ((x - cx) / rx) ** 2 <= edge:
                    self.put(y, x, v, sym)

    def ring(self, cy, cx, r0, r1, v, sym=None, metric="round"):
        for y in range(N):
            for x in range(N):
                dy, dx = abs(y - cy), abs(x - cx)
                d = (dy * dy + dx * dx) ** 0.5 if metric == "round" else (
                    dy + dx if metric == "diamond" else max(dy, dx))
                if r0 <= d <= r1:
                    self.put(y, x, v, sym)

    def line(self, y0, x0, y1, x1, v, sym=None, t=1):
        steps = max(abs(y1 - y0), abs(x1 - x0), 1)
        for k in range(steps + 1):
            y = round(y0 + (y1 - y0) * k / steps)
            x = round(x0 + (x1 - x0) * k / steps)
            self.rect(y, x, y + t - 1, x + t - 1, v, sym)


# ------------------------------------------------------------ fixed layout

def base_fort(c, level_in_world, steel_from=12):
    """Walls round the ring: none at first, then brick, then steel caps."""
    i = level_in_world
    if i < 3:
        return
    c.rect(22, 11, 22, 14, B, "h")
    if i >= 8:
        c.rect(22, 10, 23, 10, B, "h")
    if i >= steel_from:
        c.rect(22, 12, 22, 13, S, "h")
    if i >= steel_from + 10:
        c.rect(22, 11, 22, 14, S, "h")
        c.rect(21, 10, 21, 15, B, "h")
    if i >= steel_from + 18:
        c.rect(22, 10, 23, 10, S, "h")


def stamp_fixed(c):
    g = c.g
    for y, x in RESERVED:
        g[y][x] = F
    for x in (0, 12, 24):
        g[0][x] = lk.SPAWN
    for y in (23, 24, 25):
        g[y][11] = g[y][14] = lk.RING
    g[23][12] = g[23][13] = lk.RING
    for y in (24, 25):
        g[y][12] = g[y][13] = lk.BASE


def to_grid(c):
    return [list(row) for row in reversed(c.g)]


def open_paths(c, opener):
    """Make sure every spawn gets to the start: find the cheapest way through
    what blocks a tank and open just that (steel becomes brick, water becomes
    the world's ground), mirrored so symmetric levels stay symmetric."""
    for _ in range(6):
        grid = to_grid(c)
        bad = [a for a in lk.SPAWN_ANCHORS
               if lk.PLAYER_ANCHOR not in lk.reachable_anchors(grid, a)]
        if not bad:
            return
        for start in bad:
            path = cheapest(grid, start, lk.PLAYER_ANCHOR)
            for r, cc in path:
                for rr, col in lk.footprint((r, cc)):
                    if grid[rr][col] not in lk.REACH_PASSABLE:
                        y = N - 1 - rr
                        c.put(y, col, opener(grid[rr][col]), "h")
            stamp_fixed(c)
    raise RuntimeError("could not open the level")


def cheapest(grid, start, goal):
    hard = {lk.RING, lk.BASE}

    def cost(anchor):
        r, cc = anchor
        if not (1 <= r < N and 0 <= cc < N - 1):
            return None
        cells = [grid[rr][col] for rr, col in lk.footprint(anchor)]
        if any(v in hard for v in cells):
            return None
        return 1 + 20 * sum(v not in lk.REACH_PASSABLE for v in cells)

    dist, prev = {start: 0}, {}
    todo = [(0, start)]
    while todo:
        d, a = heapq.heappop(todo)
        if a == goal:
            break
        if d > dist[a]:
            continue
        r, cc = a
        for n in ((r - 1, cc), (r + 1, cc), (r, cc - 1), (r, cc + 1)):
            k = cost(n)
            if k is not None and d + k < dist.get(n, 1 << 30):
                dist[n] = d + k
                prev[n] = a
                heapq.heappush(todo, (d + k, n))
    path, a = [], goal
    while a != start:
        path.append(a)
        a = prev[a]
    return path


# ------------------------------------------------------------------ helpers

def steelify(c, rng, share, region=None):
    """Turn a share of brick into steel, in whole 2x2 lumps so it reads as
    placed armour rather than noise."""
    lumps = [(y, x) for y in range(2, 22, 2) for x in range(0, 13, 2)
             if (region is None or region(y, x))
             and sum(c.get(y + dy, x + dx) == B for dy in (0, 1) for dx in (0, 1)) >= 2]
    rng.shuffle(lumps)
    for y, x in lumps[:round(len(lumps) * share)]:
        for dy in (0, 1):
            for dx in (0, 1):
                if c.get(y + dy, x + dx) == B:
                    c.put(y + dy, x + dx, S)


FONT = {
    "A": ["###", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": ["###", "#..", "#..", "#..", "###"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "F": ["###", "#..", "##.", "#..", "#.."],
    "G": ["###", "#..", "#.#", "#.#", "###"], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"], "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    "L": ["#..", "#..", "#..", "#..", "###"], "N": ["##.", "#.#", "#.#", "#.#", "#.#"],
    "O": ["###", "#.#", "#.#", "#.#", "###"], "P": ["###", "#.#", "###", "#..", "#.."],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"], "S": ["###", "#..", "###", "..#", "###"],
    "T": ["###", ".#.", ".#.", ".#.", ".#."], "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "V": ["#.#", "#.#", "#.#", "#.#", ".#."], "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."], "Z": ["###", "..#", ".#.", "#..", "###"],
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#"], "W": ["#...#", "#...#", "#.#.#", "##.##", "#...#"],
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    " ": ["..", "..", "..", "..", ".."],
}


def text(c, y, x, word, v, scale=1, gap=1, yscale=None):
    yscale = yscale or scale
    for ch in word:
        glyph = FONT[ch]
        for gy, row in enumerate(glyph):
            for gx, px in enumerate(row):
                if px == "#":
                    c.rect(y + gy * yscale, x + gx * scale,
                           y + gy * yscale + yscale - 1, x + gx * scale + scale - 1, v, "")
        x += len(glyph[0]) * scale + gap


def text_width(word, scale=1, gap=1):
    return sum(len(FONT[ch][0]) * scale for ch in word) + gap * (len(word) - 1)


def run_plan(plan, i, rng, opener, steel=(0.05, 0.3), steel_from=12, decorate=None):
    """Paint level i of a world from its plan: a list of (motif, variant)
    in play order. A motif paints the canvas and returns the level's name;
    then come the world's touches, armour that thickens towards the end of
    the world, and the walls round the base."""
    d = i / 34
    motif, variant = plan[i]
    c = Canvas()
    name = motif(c, rng, d, variant)
    if decorate:
        decorate(c, rng, d, variant)
    if steel and not getattr(motif, "keeps_steel", False):
        steelify(c, rng, steel[0] + steel[1] * d, region=lambda y, x: y > 8)
    base_fort(c, i, steel_from)
    return c, name, opener


def half_maze(rng, rows, cols, braid=0.0):
    """Maze over a rows x cols lattice of rooms (left half only); returns the
    set of open links ((r, c), (r2, c2)). braid adds extra links (loops)."""
    links = set()
    seen = {(0, 0)}
    stack = [(0, 0)]
    while stack:
        r, cc = stack[-1]
        nxt = [(r + dr, cc + dc) for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1))
               if 0 <= r + dr < rows and 0 <= cc + dc < cols and (r + dr, cc + dc) not in seen]
        if not nxt:
            stack.pop()
            continue
        n = rng.choice(nxt)
        links.add(frozenset(((r, cc), n)))
        seen.add(n)
        stack.append(n)
    for r in range(rows):
        for cc in range(cols):
            for n in ((r + 1, cc), (r, cc + 1)):
                if n[0] < rows and n[1] < cols and rng.random() < braid:
                    links.add(frozenset(((r, cc), n)))
    return links




def room_maze(c, rng, rows, cols, y0, x0, wall, room, braid=0.0, step=3):
    """A maze of 2x2 rooms on a lattice of the given step, drawn for the left
    half (mirrored by the canvas); walls in `wall`, rooms and openings in
    `room`."""
    links = half_maze(rng, rows, cols, braid)
    c.rect(y0 - 1, x0 - 1, y0 + rows * step - 1, x0 + cols * step - 1, wall)
    for r in range(rows):
        for q in range(cols):
            y, x = y0 + r * step, x0 + q * step
            c.rect(y, x, y + 1, x + 1, room)
            if frozenset(((r, q), (r + 1, q))) in links:
                c.rect(y + 2, x, y + step - 1, x + 1, room)
            if frozenset(((r, q), (r, q + 1))) in links:
                c.rect(y, x + 2, y + 1, x + step - 1, room)
    return links
