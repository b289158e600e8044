"""World 2, Rivers: rivers, lakes, bridges and islands."""

import math

from drafting import B, F, N, S, T, W, half_maze, run_plan


def opener(v):
    # a way cut through water is a ford of open ground
    return B if v == S else F


def bridge(c, y0, y1, x, rails=B, width=2):
    c.rect(y0, x, y1, x + width - 1, F)
    if rails is not None:
        c.rect(y0, x - 1, y1, x - 1, rails)
        c.rect(y0, x + width, y1, x + width, rails)


def river(c, rng, d, v):
    y0 = (11, 10, 12, 9, 11)[v]
    thick = (2, 3, 2, 3, 4)[v]
    c.rect(y0 - 1, 0, y0 - 1, 25, T)
    c.rect(y0, 0, y0 + thick - 1, 25, W)
    c.rect(y0 + thick, 0, y0 + thick, 25, T)
    rails = S if v >= 3 else B
    for x in ((3, 12), (6,), (2, 9), (12,), (4,))[v]:
        bridge(c, y0 - 1, y0 + thick, x, rails, width=2)
    for y, x in ((y0 - 5, 2), (y0 - 5, 7), (y0 + thick + 3, 4), (y0 + thick + 3, 9)):
        c.rect(y, x, y + 1, x + 2, B)
    return ("Ford", "Crossing", "Two Bridges", "Broad Water", "Last Bridge")[v]


def twin(c, rng, d, v):
    ya, yb = ((6, 15), (5, 14), (7, 16), (6, 14), (5, 15))[v]
    for y in (ya, yb):
        c.rect(y, 0, y + 1, 25, W)
    for x in ((2, 9), (4,), (1, 8), (6,), (3,))[v]:
        bridge(c, ya, ya + 1, x, rails=None)
    for x in ((12,), (8,), (12,), (2,), (10,))[v]:
        bridge(c, yb, yb + 1, x, rails=B if v % 2 else None)
    c.rect(ya + 3, 3, ya + 5, 4, B)
    c.rect(ya + 3, 9, ya + 5, 10, B)
    c.rect(yb + 3, 5, yb + 4, 8, B)
    c.rect(yb - 3, 0, yb - 2, 1, T)
    return ("Twin Streams", "Locks", "Weirs", "Channels", "Double Moat")[v]


def meander(c, rng, d, v):
    amp, period, base = ((4, 13, 11), (3, 8.5, 12), (5, 26, 9), (4, 6.5, 12), (3, 13, 14))[v]

    def yc(x):
        return round(base + amp * math.cos(math.pi * (x - 12.5) / period * 2))

    for x in range(13):
        lo, hi = sorted((yc(x), yc(x + 1)))
        c.rect(lo, x, hi + 1, x, W)
    for x in ((3, 11), (7,), (2, 10), (5,), (9,))[v]:
        c.rect(min(yc(x), yc(x + 1)) - 1, x, max(yc(x), yc(x + 1)) + 2, x + 1, F)
    for k in range(3):
        x = 1 + k * 4
        y = yc(x) + (4 if k % 2 else -4)
        if 3 <= y <= 19:
            c.rect(y, x, y + 1, x + 1, B if k != 1 else T)
    return ("Oxbow", "Serpent", "Meander", "Ribbon", "Snake Water")[v]


def lake(c, rng, d, v):
    ry, rx = (5, 6, 5, 7, 6)[v], (8, 7, 9, 8, 9)[v]
    c.blob(11.5, 12.5, ry + 0.5, rx + 0.5, W)
    c.blob(11.5, 12.5, ry - 1.6, rx - 2.6, F)
    c.frame(9, 10, 14, 15, B)
    c.rect(11, 12, 12, 13, S)
    c.rect(14, 12, 14, 13, F)
    c.rect(11 - ry, 12, 11 - ry + 3, 13, F if v % 2 else W)
    c.rect(9, 12, 9, 13, B)
    c.rect(3, 0, 4, 3, T)
    c.rect(18, 2, 19, 4, T)
    return ("Island Keep", "Lake Fort", "Atoll", "Crater Lake", "Lagoon")[v]


def ponds(c, rng, d, v):
    spots = ([(6, 4), (12, 9), (18, 3)], [(6, 10), (12, 3), (17, 9)],
             [(5, 3), (5, 9), (17, 6)], [(7, 6), (14, 2), (14, 10)], [(6, 4), (12, 9), (18, 4), (11, 1)])[v]
    for y, x in spots:
        c.blob(y + 0.5, x + 0.5, 1.8, 2.2, W)
        c.frame(y - 2, x - 2, y + 3, x + 3, B)
        c.rect(y - 2, x, y - 2, x + 1, F)
        c.rect(y + 3, x, y + 3, x + 1, F)
        c.rect(y, x - 2, y + 1, x - 2, T)
    return ("Ponds", "Wells", "Fish Tanks", "Reservoirs", "Cisterns")[v]


def canals(c, rng, d, v):
    xs = ((5, 6), (4, 5), (6, 7), (3, 4), (5, 6))[v]
    c.rect(3, xs[0], 21, xs[1], W)
    c.rect(11, 0, 12, 25, W)
    for y in ((4, 17), (7,), (15,), (5, 18), (8,))[v]:
        c.rect(y, xs[0], y + 1, xs[1], F)
    for x in ((1, 9), (9,), (1,), (10,), (12,))[v]:
        c.rect(11, x, 12, x + 1, F)
        c.rect(10, x - 1, 13, x - 1, B)
        c.rect(10, x + 2, 13, x + 2, B)
    c.rect(6, 8, 7, 11, B)
    c.rect(16, 8, 17, 11, B)
    return ("Canals", "Docks", "Harbour", "Sluices", "Quays")[v]


def moat(c, rng, d, v):
    y0, x0 = ((5, 5), (4, 4), (6, 5), (5, 3), (4, 5))[v]
    y1 = N - 1 - y0 - 2
    c.frame(y0, x0, y1, N - 1 - x0, W, t=2)
    c.frame(y0 + 3, x0 + 3, y1 - 3, N - 1 - x0 - 3, B)
    c.rect((y0 + y1) // 2, 11, (y0 + y1) // 2 + 1, 14, S)
    for side in ((0, 1), (2,), (0, 2), (1, 2), (1,))[v]:
        if side == 0:
            c.rect(y0, 12, y0 + 1, 13, F)
        elif side == 1:
            c.rect(y1 - 1, 12, y1, 13, F)
        else:
            c.rect((y0 + y1) // 2, x0, (y0 + y1) // 2 + 1, x0 + 1, F)
    c.rect(y0 + 3, 12, y0 + 3, 13, F)
    c.rect(y1 - 3, 12, y1 - 3, 13, F)
    return ("Moat", "Water Castle", "Ring Canal", "Moated Grange", "Sunken Fort")[v]


def delta(c, rng, d, v):
    top = (3, 4, 3, 5, 3)[v]
    split = (9, 10, 8, 11, 9)[v]
    c.rect(top, 11, split, 14, W)
    c.line(split, 10, split + 9, 1, W, t=2)
    c.line(split, 11, split + 9, 2, W, t=2)
    for y in ((6,), (top + 1,), (7,), (8,), (6,))[v]:
        c.rect(y, 11, y + 1, 14, F)
    k = (3, 5, 6, 4, 7)[v]
    c.rect(split + k - 1, 9 - k, split + k + 2, 11 - k, F)
    c.rect(4, 3, 6, 4, B)
    c.rect(14, 8, 15, 11, B)
    c.rect(12, 3, 13, 4, T)
    return ("Delta", "Fork", "Confluence", "Estuary", "Wishbone")[v]


def streams(c, rng, d, v):
    x = (4, 5, 3, 6, 4)[v]
    c.rect(3, x, 21, x + 1, W)
    for y in ((5, 16), (11,), (7, 18), (13,), (9,))[v]:
        c.rect(y, x - 1, y + 1, x + 2, F)
        c.rect(y - 1, x - 1, y - 1, x + 2, B)
        c.rect(y + 2, x - 1, y + 2, x + 2, B)
    c.frame(7, 9, 16, 16, B)
    c.rect(7, 12, 7, 13, F)
    c.rect(16, 12, 16, 13, F)
    c.rect(11, 9, 12, 9, F)
    c.rect(11, 12, 12, 13, T if v % 2 else S)
    return ("Gorge", "Ravine", "Two Brooks", "Millrace", "Channels")[v]


def archipelago(c, rng, d, v):
    c.rect(3, 0, 20, 25, W)
    links = half_maze(rng, 3, 2, braid=0.5 - 0.3 * d)
    rows, cols = [5, 11, 17], [2, 8]
    for r in range(3):
        for q in range(2):
            y, x = rows[r], cols[q]
            c.rect(y - 1, x, y + 2, x + 1, F)
            c.rect(y, x - 1, y + 1, x + 2, F)
            for n in ((r + 1, q), (r, q + 1)):
                if frozenset(((r, q), n)) in links:
                    y2, x2 = rows[n[0]], cols[n[1]]
                    c.rect(y, x, y2 + 1, x2 + 1, F)
        if (r + v) % 2 == 0:  # a causeway over the middle
            c.rect(rows[r], 8, rows[r] + 1, 17, F)
    q = v % 2
    c.rect(3, cols[q], rows[0], cols[q] + 1, F)
    c.rect(rows[2], cols[1 - q], 20, cols[1 - q] + 1, F)
    for r in range(3):
        y, x = rows[r], cols[(r + v) % 2]
        c.rect(y, x, y + 1, x + 1, (T, B, T, S, B)[(r + v) % 5])
    return ("Archipelago", "Stepping Stones", "Atolls", "Keys", "Skerries")[v]


def harbour(c, rng, d, v):
    c.blob(2, 0, 10 + v % 2, 9, W)
    for y in (5, 9, 13)[: 2 + v % 2]:
        c.rect(y, 0, y, 5 + v, B)
    c.rect(16, 0, 16, 7, B)
    c.rect(12, 10, 13, 12, B)
    c.rect(6, 11, 7, 12, T)
    return ("Harbour", "Bay", "Piers", "Marina", "Cove")[v]


def crossing(c, rng, d, v):
    c.line(3, 0, 20, 17, W, t=2)
    c.line(4, 0, 21, 17, W, t=2)
    c.rect(11, 10, 12, 15, F)
    c.rect(11, 12, 12, 13, (S, B, T, S, B)[v])
    k = (4, 7, 3, 6, 5)[v]
    c.rect(3 + k, k - 1, 5 + k, k + 1, F)
    c.rect(3, 4, 5, 5, B)
    c.rect(17, 2, 18, 5, B)
    return ("Cross Currents", "Saltire Water", "Confluence", "Tideways", "Kings Cross")[v]


for _m in (lake, moat):
    _m.keeps_steel = True

PLAN = [
    (river, 0), (ponds, 0), (twin, 0), (lake, 0), (canals, 0), (meander, 0), (delta, 0),
    (archipelago, 0), (streams, 0), (moat, 0), (harbour, 0), (crossing, 0), (river, 1), (ponds, 1),
    (meander, 1), (twin, 1), (lake, 1), (archipelago, 1), (delta, 1), (canals, 1), (streams, 1),
    (moat, 1), (river, 2), (harbour, 1), (meander, 2), (ponds, 2), (crossing, 1), (twin, 2),
    (archipelago, 2), (lake, 2), (delta, 2), (moat, 2), (river, 3), (meander, 3), (archipelago, 3),
]


def paint(i, rng):
    def decorate(c, rng, d, v):
        if d > 0.5:  # late levels: a pool bars the short way to the base
            c.rect(20, 2, 21, 6, W)
    return run_plan(PLAN, i, rng, opener, steel=(0.05, 0.25), decorate=decorate)
