"""World 1, Classic: brick fortress mazes with some steel, woods and water."""

from drafting import B, F, N, S, T, W, room_maze, run_plan, text, text_width


def opener(v):
    return B if v == S else F


def pillars(c, rng, d, v):
    if v == 0:  # tall bars with gaps
        for k, x in enumerate((2, 6, 10)):
            y = 3 + k % 2
            while y < 21:
                seg = rng.choice((3, 4, 5))
                c.rect(y, x, min(y + seg - 1, 20), x + 1, B)
                y += seg + 2
    elif v == 1:  # short horizontal bars, bricklayer's bond
        for y in range(3, 21, 3):
            off = 0 if (y // 3) % 2 else 2
            for x in range(off, 12, 5):
                c.rect(y, x, y, x + 2, B)
    elif v == 2:  # T shapes
        for y, x in ((4, 2), (4, 8), (11, 5), (17, 2), (17, 8)):
            c.rect(y, x - 1, y, x + 2, B)
            c.rect(y + 1, x, y + 3, x + 1, B)
    elif v == 3:  # L shapes round the quarters
        for y, x in ((3, 1), (3, 7), (10, 1), (10, 7), (16, 4)):
            c.rect(y, x, y + 3, x, B)
            c.rect(y + 3, x, y + 3, x + 3, B)
            c.rect(y + 1, x + 2, y + 1, x + 3, S)
    else:  # crosses
        for y, x in ((5, 3), (5, 9), (11, 6), (17, 3), (17, 9)):
            c.rect(y - 1, x, y + 2, x + 1, B)
            c.rect(y, x - 1, y + 1, x + 2, B)
            c.rect(y, x, y + 1, x + 1, S if d > 0.3 else B)
    return ("Colonnade", "Bond", "Anvils", "Corners", "Crosses")[v]


def rooms(c, rng, d, v):
    size = (5, 6, 4, 6, 5)[v]
    top = (3, 3, 3, 4, 3)[v]
    for by in range(top, 21 - size + 1, size + 1):
        for bx in (1, 2 + size):
            if bx + size - 1 > 12:
                continue
            c.frame(by, bx, by + size - 1, bx + size - 1, B)
            side = (by + bx + v) % 4
            my, mx = by + size // 2 - 1, bx + size // 2 - 1
            if side < 2:
                yy = by if side == 0 else by + size - 1
                c.rect(yy, mx, yy, mx + 1, F)
            else:
                xx = bx if side == 2 else bx + size - 1
                c.rect(my, xx, my + 1, xx, F)
            inner = (T, S, W, T, B)[(by + v) % 5]
            if size >= 5:
                c.rect(my, mx, my + 1, mx + 1, inner)
    return ("Barracks", "Cells", "Lockers", "Garrison", "Keeps")[v]


def checker(c, rng, d, v):
    if v in (0, 2):
        step = 4
        for y in range(3, 20, step):
            for x in range((y // step) % 2 * 2, 13, step):
                c.rect(y, x, y + 1, x + 1, B)
        c.rect(11, 4 if v == 0 else 8, 14, 5 if v == 0 else 9, T)
    elif v == 1:  # masonry: 2x1 bricks in a bond
        for y in range(3, 21, 2):
            for x in range((y // 2) % 2 * 2, 13, 4):
                c.rect(y, x, y, x + 2, B)
    elif v == 3:  # diagonal checker of steel-cored blocks
        for y in range(3, 20, 3):
            for x in range((y // 3) % 3, 13, 3):
                c.rect(y, x, y + 1, x + 1, B)
        c.rect(9, 11, 12, 12, S)
    else:  # stepped pyramid of blocks
        for k, y in enumerate(range(4, 20, 3)):
            for x in range(12 - 2 * k, 13, 4):
                c.rect(y, x - 1, y + 1, x, B)
    return ("Chequers", "Masonry", "Draughts", "Quilt", "Ziggurat")[v]


def rings(c, rng, d, v):
    metric = ("square", "diamond", "round", "square", "diamond")[v]
    radii = ((3, 7), (2, 6, 10), (3, 7, 11), (4, 8), (3, 6, 9))[v]
    for r0 in radii:
        c.ring(12, 12.5, r0, r0 + 0.99, B, metric=metric)
    # gates: through every ring on the middle line, and on the sides
    # alternately, so the way in winds
    c.rect(2, 12, 22, 13, F)
    for k, r0 in enumerate(radii):
        y = (12 - r0 if k % 2 else 12)
        x = 12 - r0 if k % 2 == 0 else 4
        c.rect(y, max(x - 1, 0), y + 1, max(x, 1), F)
        if k % 2 == 0:
            c.rect(11, 12 - r0, 12, 12 - r0, F)
    c.rect(11, 11 - v % 2, 12, 14 + v % 2, W if v % 2 else S)
    c.rect(3, 0, 4, 3, T)
    return ("Target", "Diamond", "Ripples", "Castle Walls", "Lozenge")[v]


def chevrons(c, rng, d, v):
    t = (2, 1, 2, 1, 2)[v]
    rise = (5, 4, -5, 6, -4)[v]
    for y0 in range(3 + v % 2 + (5 if rise < 0 else 0), 19 + (3 if rise < 0 else 0), 5):
        c.line(y0, 1, y0 + rise, 9, B, t=t)
    c.rect(2, 11, 21, 12, F)
    c.rect(8, 11, 9, 12, S if v >= 2 else T)
    c.blob(4, 12.5, 1.5, 3, T)
    return ("Arrows", "Rank Stripes", "Eaves", "Spearheads", "Gables")[v]


def word(c, rng, d, v):
    w = ("TANK", "FIRE", "HOLD", "ARMY", "BOOM")[v]
    x0 = (N - text_width(w, 1, 2)) // 2
    text(c, 5, x0, w, B, 1, 2, yscale=2)
    c.rect(17, 1, 17, 24, S if d > 0.5 else B, "")
    c.rect(17, 11, 17, 14, F, "")
    c.rect(19, 3, 20, 4, T)
    c.rect(2, 0, 2, 3, B)
    return w.title()


def maze(c, rng, d, v):
    room_maze(c, rng, 6, 4, 3, 1, B, F, braid=0.4 - 0.25 * d)
    c.rect(3, 12, 20, 13, F)
    if v % 2:
        c.rect(3, 12, 4, 13, T)
    return ("Warren", "Catacombs", "Burrows", "Tangle", "Knot")[v]


def fortress(c, rng, d, v):
    y0, y1 = (6, 5, 7, 5, 6)[v], (17, 18, 16, 18, 17)[v]
    x0 = (5, 4, 6, 3, 5)[v]
    c.frame(y0, x0, y1, N - 1 - x0, B)
    for y in range(y0, y1 + 1, 2):  # crenellations
        c.put(y, x0 - 1, B)
    c.rect(y0, x0, y0 + 1, x0 + 1, S)
    c.rect(y1 - 1, x0, y1, x0 + 1, S)
    c.rect(y0, 12, y0, 13, F)
    c.rect(y1, 12, y1, 13, F)
    c.rect((y0 + y1) // 2, x0, (y0 + y1) // 2 + 1, x0, F)
    c.blob((y0 + y1) / 2, 12.5, 2.2, 3.2, (T, W, T, B, S)[v])
    return ("Citadel", "Stronghold", "Bastille", "Donjon", "Ramparts")[v]


def zigzag(c, rng, d, v):
    for k, y in enumerate(range(4, 20, (5, 4, 5, 4, 6)[v])):
        for x in range(0, 13, 4):
            up = (x // 4 + k + v) % 2
            c.line(y + (2 if up else 0), x, y + (0 if up else 2), x + 2, B)
    c.rect(2, 12, 21, 13, F)
    return ("Sawtooth", "Lightning", "Ridges", "Waves", "Teeth")[v]


def bastions(c, rng, d, v):
    for k in range(6):
        y = 3 + k * 3
        x = (1 + k * 2) if v % 2 == 0 else (11 - k * 2)
        c.rect(y, x, y + 1, x + 1, B)
        c.rect(y, x + 2, y + 1, x + 3, S if (k + v) % 3 == 0 else B)
    c.rect(11, 0, 12, 3, T)
    c.rect(6 + v, 11, 7 + v, 12, W)
    return ("Saltire", "Vee", "Cross Bones", "Kite", "Hourglass")[v]


def spiral(c, rng, d, v):
    y0, x0, y1, x1 = 3, 2, 20, 23
    k = 0
    while y1 - y0 > 3 and x1 - x0 > 3:
        c.rect(y0, x0, y0, x1, B, "")
        c.rect(y0, x1, y1, x1, B, "")
        c.rect(y1, x0 + 2, y1, x1, B, "")
        c.rect(y0 + 2, x0, y1, x0, B, "")
        y0, x0, y1, x1 = y0 + 3, x0 + 3, y1 - 3, x1 - 3
        k += 1
    c.rect(5, 12, 5, 13, F, "")
    c.rect(3, 11 + v, 3, 13 + v, F, "")
    c.rect(20, 5 + v, 20, 7 + v, F, "")
    return ("Spiral", "Whirlpool", "Snail", "Coil", "Vortex")[v]


def lanes(c, rng, d, v):
    for x in ((3, 9), (4, 8), (2, 6, 10), (5, 9), (3, 7))[v]:
        c.rect(3, x, 20, x + 1, B)
        gap = rng.randrange(6, 15)
        c.rect(gap, x, gap + 1, x + 1, F)
        c.rect(3, x, 4, x + 1, S)
        c.rect(gap - 3, x - 2, gap - 2, x - 1, T)
    c.rect(12, 0, 12, 25, F, "")
    return ("Lanes", "Avenues", "Gutters", "Alleys", "Trenches")[v]


for _m in (rings, fortress, spiral):
    _m.keeps_steel = True

PLAN = [
    (pillars, 0), (rooms, 2), (checker, 1), (rings, 0), (chevrons, 0), (word, 0), (lanes, 0),
    (fortress, 0), (zigzag, 0), (bastions, 0), (maze, 0), (pillars, 1), (spiral, 0), (rooms, 0),
    (checker, 0), (word, 1), (chevrons, 1), (rings, 1), (lanes, 1), (fortress, 1), (bastions, 1),
    (pillars, 2), (zigzag, 1), (maze, 1), (checker, 3), (word, 2), (rooms, 1), (rings, 2),
    (chevrons, 2), (pillars, 3), (fortress, 2), (word, 3), (maze, 2), (pillars, 4), (word, 4),
]


def paint(i, rng):
    def decorate(c, rng, d, v):
        if rng.random() < 0.4:
            c.blob(rng.choice((7.5, 12.5, 15.5)), 1.5, 1.6, 1.6, rng.choice((T, T, W)))
    return run_plan(PLAN, i, rng, opener, decorate=decorate)
