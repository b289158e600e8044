"""World 5, Wildwood: forests (woods cover) with walls hidden in them."""

import math

from drafting import B, F, S, T, W, room_maze, run_plan


def opener(v):
    return B if v == S else T


def hidden(c, rng, n, share_steel):
    """Short wall pieces inside the woods, where a tank only finds them by
    driving into them."""
    for _ in range(n):
        y, x = rng.randrange(4, 20), rng.randrange(0, 11)
        horizontal = rng.random() < 0.5
        cells = [(y, x + k) if horizontal else (y + k, x) for k in range(3)]
        if all(c.get(yy, xx) == T for yy, xx in cells):
            m = S if rng.random() < share_steel else B
            for yy, xx in cells:
                c.put(yy, xx, m)


def forest(c, rng, d, v):
    c.rect(2, 0, 21, 25, T)
    spots = ([(5, 4), (12, 9), (18, 3)], [(7, 9), (14, 3), (18, 10)], [(5, 10), (11, 4), (17, 8)],
             [(6, 3), (6, 10), (16, 6)], [(9, 7), (17, 2), (4, 1)])[v]
    for y, x in spots:
        c.blob(y, x, 2, 2.5, F)
    hidden(c, rng, 4 + v, d / 2)
    return ("Deep Wood", "Thicket", "Undergrowth", "Wildwood", "Darkwood")[v]


def groves(c, rng, d, v):
    spots = ([(6, 4), (6, 10), (12, 6), (17, 3), (17, 10)], [(5, 6), (11, 2), (11, 10), (17, 6)],
             [(6, 3), (12, 8), (18, 3), (6, 10)], [(8, 5), (16, 5), (12, 11)],
             [(5, 2), (5, 8), (11, 5), (17, 2), (17, 8), (11, 11)])[v]
    for k, (y, x) in enumerate(spots):
        c.blob(y + 0.5, x + 0.5, 2.6, 2.6, T)
        c.rect(y, x, y + 1, x + 1, S if (k + v) % 4 == 0 else B)
    return ("Groves", "Copses", "Spinneys", "Coppice", "Hollows")[v]


def pines(c, rng, d, v):
    trees = ([(3, 5), (11, 2), (11, 9), (17, 5)], [(4, 3), (4, 10), (12, 6), (18, 2), (18, 10)],
             [(3, 9), (10, 4), (16, 9)], [(5, 5), (13, 2), (13, 9)], [(3, 3), (9, 9), (15, 4)])[v]
    for ty, tx in trees:
        h = 5
        for k in range(h):
            c.rect(ty + k, max(tx - (k * 4) // 5, 0), ty + k, tx + (k * 4) // 5, T)
        c.rect(ty + h, tx, ty + h, tx, B)
    c.rect(20, 0, 21, 25, T, "")
    return ("Pinewood", "Firs", "Spruces", "Conifers", "Larches")[v]


def hedges(c, rng, d, v):
    room_maze(c, rng, 6, 4, 3, 1, B, T, braid=0.35 - 0.25 * d)
    c.rect(2, 12, 21, 13, T)
    c.replace(B, S, lambda y, x: y % 3 == 2 and x % 3 == 0 and (y + x + v) % 4 == 0)
    return ("Hedge Maze", "Topiary", "Boxwood", "Privet", "Yew Walk")[v]


def brook(c, rng, d, v):
    c.rect(2, 0, 21, 25, T)
    amp, base, per = ((2, 6, 3), (3, 5, 4), (2, 8, 2.5), (1, 6, 2), (3, 7, 5))[v]
    for y in range(2, 22):
        x = base + round(amp * math.sin(y / per))
        c.rect(y, x, y, x + 1, W)
    for y in ((6, 15), (10,), (5, 12, 18), (8,), (14,))[v]:
        x = base + round(amp * math.sin(y / per))
        c.rect(y, x - 1, y + 1, x + 2, T)
    c.rect(9, 10, 14, 10, B)
    c.rect(2, 12, 21, 13, F)
    return ("Brookside", "Willows", "Alder Carr", "Fen", "Marsh Wood")[v]


def orchard(c, rng, d, v):
    step = (3, 4, 3, 4, 3)[v]
    for y in range(3, 20, step):
        for x in range((y // step) % 2 * (step // 2) if v % 2 == 0 else 0, 12, step):
            c.rect(y, x, y + 1, x + 1, T)
            if (y + x + v) % 5 == 0:
                c.put(y + (x % 2), x + (y % 2), S if d > 0.5 else B)
    return ("Orchard", "Plantation", "Nursery", "Vineyard", "Arboretum")[v]


def glade(c, rng, d, v):
    c.rect(2, 0, 21, 25, T)
    c.blob(11.5, 12.5, (6, 7, 5, 6, 7)[v], (8, 9, 8, 10, 7)[v], F)
    c.frame(9, 9, 14, 16, B)
    c.rect(9, 12, 9, 13, F)
    if v % 2:
        c.rect(14, 12, 14, 13, F)
    c.rect(11, 12, 12, 13, (S, W, S, B, S)[v])
    c.rect(2, 12, 21, 13, T)
    return ("Clearing", "Glade", "Sanctuary", "Fairy Ring", "Hermitage")[v]


def fairy_rings(c, rng, d, v):
    for y, x, r in (((7, 6, 3), (16, 6, 3)), ((11.5, 5.5, 4),), ((6, 4, 2.5), (12, 10, 2.5), (18, 4, 2.5)),
                    ((8, 9, 3.5), (17, 3, 2.5)), ((11.5, 12.5, 6),))[v]:
        c.ring(y, x, r - 0.5, r + 0.6, T)
        if v >= 3:
            c.ring(y, x, r + 0.6, r + 1.2, B)
        c.rect(int(y), int(x), int(y) + 1, int(x) + 1, S if v % 2 else B)
    c.rect(20, 0, 21, 4, T)
    return ("Fairy Rings", "Toadstools", "Elf Circles", "Stone Rings", "Henge")[v]


def logs(c, rng, d, v):
    c.rect(2, 0, 21, 25, T)
    for k in range(3 + v % 2):
        y = 4 + k * 4
        if (k + v) % 2:
            c.line(y, 1, y + 3, 8, B)
        else:
            c.line(y + 3, 2, y, 9, B)
    c.rect(10, 11, 13, 12, F)
    return ("Fallen Logs", "Windthrow", "Deadfall", "Timber", "Lumberjack")[v]


def leaf(c, rng, d, v):
    c.blob(11.5, 12.5, 9.5, 7.5 + v % 2, T)
    c.rect(3, 12, 21, 13, B)
    for k in range(3):
        y = 7 + k * 4
        c.line(y + 3, 12, y, 6 - k % 2, B)
    c.rect(10, 12, 11, 13, F)
    c.rect(16, 12, 17, 13, F)
    return ("Leaf", "Oak Leaf", "Sycamore", "Fern", "Maple")[v]


def brambles(c, rng, d, v):
    c.rect(3, 0, 20, 25, T)
    for y in range(4, 20, 3):
        for x in range((y + v) % 4, 12, 4):
            if (x + y) % 3:
                c.put(y, x, S if (x + y + v) % 5 == 0 else B)
    c.blob(11.5, 12.5, 2, 3, F)
    return ("Brambles", "Thorns", "Briars", "Gorse", "Nettles")[v]


def great_tree(c, rng, d, v):
    c.blob(8.5, 12.5, 6.5, 10, T)
    c.rect(13, 11, 20, 14, B)
    c.rect(20, 9, 21, 16, B)
    c.rect(15, 12, 18, 13, S if v else B)
    c.line(9, 12, 5, 6, B)
    c.rect(13, 11, 14, 14, F)
    return ("Great Oak", "Yggdrasil", "Elder Tree", "Old Yew", "Heartwood")[v]


for _m in (glade,):
    _m.keeps_steel = True

PLAN = [
    (groves, 0), (orchard, 0), (forest, 0), (pines, 0), (fairy_rings, 0), (brook, 0), (leaf, 0),
    (glade, 0), (hedges, 0), (logs, 0), (brambles, 0), (great_tree, 0), (groves, 1), (forest, 1),
    (pines, 1), (orchard, 1), (brook, 1), (fairy_rings, 1), (hedges, 1), (glade, 1), (logs, 1),
    (brambles, 1), (groves, 2), (forest, 2), (leaf, 1), (pines, 2), (fairy_rings, 3), (hedges, 2),
    (brook, 2), (glade, 2), (great_tree, 1), (forest, 3), (logs, 2), (brambles, 2), (forest, 4),
]


def paint(i, rng):
    def decorate(c, rng, d, v):
        hidden(c, rng, round(4 + 12 * d), 0.1 + 0.5 * d)
    return run_plan(PLAN, i, rng, opener, steel=(0.05, 0.25), decorate=decorate)
