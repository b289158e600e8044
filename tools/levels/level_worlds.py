"""The five worlds' motifs for the drafting tool. Each painter takes the
level's index within its world (0..34, difficulty grows with it) and a
seeded random generator, and returns (canvas, name, opener)."""

from drafting import (B, F, I, N, S, T, W, Canvas, base_fort, half_maze, steelify,
                      text, text_width)

FAMILIES = 7  # each world cycles through its motifs, five rounds of seven


def brick_opener(v):
    return B if v == S else F


def ice_opener(v):
    return B if v == S else I


def woods_opener(v):
    return B if v == S else T


def mid(y, x):
    """The playing field away from the spawn rows and the base."""
    return 2 <= y <= 21


# ------------------------------------------------------------------ Classic

def classic(i, rng):
    d = i / 34
    rnd, fam = divmod(i, FAMILIES)
    c = Canvas()
    names = []
    if fam == 0:  # pillars
        xs = ([2, 6, 10], [1, 5, 9], [3, 7, 11], [2, 5, 8], [1, 4, 7, 10])[rnd]
        for k, x in enumerate(xs):
            y = 3 + (k + rnd) % 2
            while y < 21:
                seg = rng.choice((3, 4, 5, 6))
                c.rect(y, x, min(y + seg - 1, 20), x + 1, B)
                if rng.random() < d:
                    c.rect(y, x, y, x + 1, S)
                y += seg + 2
        names = ["Colonnade", "Organ Pipes", "Picket Line", "Stockade", "Iron Forest"]
    elif fam == 1:  # rooms with doors
        size = (5, 6, 5, 6, 7)[rnd]
        for by in range(3, 20 - size + 2, size + 1):
            for bx in (1, 1 + size + 1):
                if bx + size - 1 > 12:
                    continue
                c.frame(by, bx, by + size - 1, bx + size - 1, B)
                side = rng.randrange(4)
                mid_y, mid_x = by + size // 2 - 1, bx + size // 2 - 1
                door = [(by, mid_x), (by + size - 1, mid_x), (mid_y, bx), (mid_y, bx + size - 1)][side]
                horizontal = side < 2
                c.rect(door[0], door[1], door[0] + (0 if horizontal else 1), door[1] + (1 if horizontal else 0), F)
                if rng.random() < 0.5:
                    c.rect(mid_y, mid_x, mid_y + 1, mid_x + 1, S if rng.random() < d + 0.2 else T)
        names = ["Barracks", "Cells", "Bunkers", "Garrison", "Keeps"]
    elif fam == 2:  # checkerboard of 2x2 blocks
        step = (4, 3, 4, 3, 4)[rnd]
        for y in range(3, 20, step):
            for x in range((y // step) % 2 * 2, 13, step):
                v = B
                if abs(x - 11) < 3 and rng.random() < d:
                    v = S
                c.rect(y, x, y + 1, x + 1, v)
        c.rect(11, 4, 14, 5, T)
        names = ["Chequers", "Draughts", "Tiles", "Mosaic", "Parquet"]
    elif fam == 3:  # rings round the middle
        metric = ("square", "diamond", "round", "square", "diamond")[rnd]
        for r0 in (2, 6, 10):
            c.ring(12, 12.5, r0, r0 + 0.99, B, metric=metric)
        c.rect(11, 12, 14, 13, S)
        for y in (5, 12, 19):
            c.rect(y, 0, y + 1, 25, F, "")
        c.rect(2, 12, 22, 13, F)
        if rnd % 2:
            c.rect(11, 11, 14, 14, W)
        names = ["Target", "Diamond", "Ripples", "Castle Walls", "Lozenge"]
    elif fam == 4:  # chevrons pointing at the base
        t = 2 if rnd < 3 else 1
        for y0 in range(3 + rnd % 2, 19, 5):
            c.line(y0, 1, y0 + 5, 9, B, t=t)
        c.rect(3, 11, 20, 12, F)
        if rnd >= 2:
            c.rect(8, 11, 9, 12, S)
        c.blob(4, 12.5, 1.5, 3, T)
        names = ["Arrows", "Rank Stripes", "Herringbone", "Spearheads", "Wings"]
    elif fam == 5:  # a word in brick
        word = ("TANK", "FIRE", "HOLD", "ARMY", "BOOM")[rnd]
        scale = 1
        w = text_width(word, 2, 2)
        if w <= 24:
            scale = 2
        x0 = (N - text_width(word, scale, 2)) // 2
        text(c, 6, x0, word, B, scale, 2)
        c.rect(18, 2, 18, 23, S if d > 0.5 else B, "")
        c.rect(18, 11, 18, 14, F, "")
        names = [word.title()] * 5
    else:  # brick maze
        links = half_maze(rng, 6, 4, braid=0.35 - 0.2 * d)
        # rooms are 2x2 inside a lattice of step 3, starting at (3, 1)
        for r in range(6):
            for q in range(4):
                y, x = 3 + r * 3, 1 + q * 3
                c.rect(y - 1, x - 1, y + 2, x + 2, B)
        for r in range(6):
            for q in range(4):
                y, x = 3 + r * 3, 1 + q * 3
                c.rect(y, x, y + 1, x + 1, F)
                if frozenset(((r, q), (r + 1, q))) in links:
                    c.rect(y + 2, x, y + 2, x + 1, F)
                if frozenset(((r, q), (r, q + 1))) in links:
                    c.rect(y, x + 2, y + 1, x + 2, F)
        c.rect(3, 12, 20, 13, F)
        c.rect(0, 0, 1, 11, F)
        names = ["Warren", "Catacombs", "Burrows", "Tangle", "Knot"]
    if fam != 3 and rng.random() < 0.5:
        c.blob(rng.choice((7.5, 12.5, 15.5)), 2.5, 1.6, 1.6, rng.choice((T, W)))
    steelify(c, rng, 0.05 + 0.3 * d, region=lambda y, x: y > 8)
    base_fort(c, i)
    return c, names[rnd], brick_opener


# ------------------------------------------------------------------- Rivers

def bridge(c, y0, y1, x, width=2, rails=B):
    c.rect(y0, x, y1, x + width - 1, F)
    if rails is not None:
        c.rect(y0, x - 1, y1, x - 1, rails)
        c.rect(y0, x + width, y1, x + width, rails)


def rivers(i, rng):
    d = i / 34
    rnd, fam = divmod(i, FAMILIES)
    c = Canvas()
    rail = S if d > 0.6 else B
    if fam == 0:  # one broad river
        y0 = (10, 11, 9, 12, 10)[rnd]
        thick = 3 if rnd % 2 else 2
        c.rect(y0, 0, y0 + thick - 1, 25, W)
        c.rect(y0 - 1, 0, y0 - 1, 25, T)
        c.rect(y0 + thick, 0, y0 + thick, 25, T)
        spots = [[2, 8], [4], [8], [5], [1]][rnd] if d < 0.5 else [[6], [3], [9], [7], [10]][rnd]
        for x in spots:
            bridge(c, y0 - 1, y0 + thick, x, rails=rail)
        for x in (1, 6):
            c.rect(y0 - 5, x, y0 - 4, x + 2, B)
            c.rect(y0 + thick + 3, x + 1, y0 + thick + 4, x + 3, B)
        names = ["Ford", "Crossing", "Two Bridges", "Broad Water", "Last Bridge"]
    elif fam == 1:  # two rivers, bridges out of line
        ya, yb = ((6, 15), (5, 14), (7, 16), (6, 14), (5, 15))[rnd]
        c.rect(ya, 0, ya + 1, 25, W)
        c.rect(yb, 0, yb + 1, 25, W)
        xa, xb = rng.choice(((3, 9), (1, 7), (4, 10))), rng.choice(((6,), (2,), (8,)))
        for x in xa:
            bridge(c, ya, ya + 1, x, rails=None)
        for x in xb:
            bridge(c, yb, yb + 1, x, rails=None)
        c.rect(ya + 3, 3, ya + 5, 4, B)
        c.rect(ya + 3, 9, ya + 5, 10, B)
        c.rect(yb + 3, 5, yb + 4, 8, B)
        names = ["Twin Streams", "Locks", "Weirs", "Channels", "Double Moat"]
    elif fam == 2:  # a meandering river
        import math
        amp, phase = (4, 3, 5, 4, 3)[rnd], rnd * 0.9
        for x in range(N):
            yc = 12 + amp * math.sin(x / 25 * 2 * math.pi + phase)
            c.rect(round(yc) - 1, x, round(yc) + 1, x, W, "")
        for x in ([3, 12, 21], [6, 18], [1, 12, 24], [9, 16], [12])[rnd]:
            yc = 12 + amp * math.sin(x / 25 * 2 * math.pi + phase)
            c.rect(round(yc) - 2, x, round(yc) + 2, x + 1, F, "")
        c.sym = ""
        for k in range(3 + rnd):
            y, x = rng.randrange(3, 20), rng.randrange(1, 23)
            if all(c.get(y + dy, x + dx) == F for dy in range(-1, 3) for dx in range(-1, 3)):
                c.rect(y, x, y + 1, x + 1, rng.choice((B, B, T)))
        c.sym = "h"
        names = ["Oxbow", "Serpent", "Meander", "Lazy River", "Snake Water"]
    elif fam == 3:  # lake with an island keep
        ry, rx = (5, 6, 5, 7, 6)[rnd], (8, 7, 9, 8, 9)[rnd]
        c.blob(11.5, 12.5, ry + 0.5, rx + 0.5, W)
        c.blob(11.5, 12.5, ry - 1.5, rx - 2.5, F)
        c.frame(9, 10, 14, 15, B)
        c.rect(11, 12, 12, 13, S)
        c.rect(11.5 - ry - 1 if False else 4, 12, 19, 13, F)
        c.rect(9, 12, 9, 13, B if rnd % 2 else F)
        c.rect(14, 12, 14, 13, B)
        c.rect(2, 0, 3, 3, T)
        names = ["Island Keep", "Lake Fort", "Atoll", "Crater Lake", "Lagoon"]
    elif fam == 4:  # ponds
        spots = [(6, 4), (12, 8), (18, 3), (6, 10), (15, 11)]
        rng.shuffle(spots)
        for y, x in spots[:3 + rnd % 2]:
            c.blob(y + 0.5, x + 0.5, 1.8, 2.2, W)
            c.frame(y - 2, x - 2, y + 3, x + 3, B)
            c.rect(y - 2, x, y - 2, x + 1, F)
            c.rect(y + 3, x, y + 3, x + 1, F)
        names = ["Ponds", "Wells", "Fish Tanks", "Reservoirs", "Puddles"]
    elif fam == 5:  # canals in a grid
        xs = ((5, 6), (4, 5), (6, 7), (3, 4), (5, 6))[rnd]
        c.rect(3, xs[0], 21, xs[1], W)
        c.rect(11, 0, 12, 25, W)
        gaps = [(4, xs[0]), (17, xs[0])] if d < 0.5 else [(8 + rnd, xs[0])]
        for y, x in gaps:
            c.rect(y, x, y + 1, x + 1, F)
        for x in ([1, 9], [9], [1], [10], [2])[rnd]:
            c.rect(11, x, 12, x + 1, F)
            c.rect(10, x - 1, 13, x - 1, rail)
        c.rect(6, 8, 7, 11, B)
        c.rect(16, 8, 17, 11, B)
        names = ["Canals", "Docks", "Harbour", "Sluices", "Quays"]
    else:  # moat round a middle fort
        c.frame(5, 5, 18, 20, W, t=2)
        c.frame(8, 8, 15, 17, B)
        c.rect(11, 11, 12, 14, S if d > 0.3 else B)
        gates = ([(5, 12), (17, 12)], [(11, 5)], [(5, 6), (17, 12)], [(11, 5), (5, 12)], [(17, 12)])[rnd]
        for y, x in gates:
            if y in (5, 17):
                c.rect(y, x, y + 1, x + 1, F)
            else:
                c.rect(y, x, y + 1, x + 1, F)
        c.rect(8, 12, 8, 13, F)
        c.rect(15, 12, 15, 13, F)
        names = ["Moat", "Water Castle", "Ring Canal", "Moated Grange", "Sunken Fort"]
    if d > 0.4:
        c.rect(21, 3, 21, 6, W)
    steelify(c, rng, 0.05 + 0.25 * d, region=lambda y, x: y > 6)
    base_fort(c, i)
    return c, names[rnd], brick_opener


# ------------------------------------------------------------------ Glacier

def glacier(i, rng):
    d = i / 34
    rnd, fam = divmod(i, FAMILIES)
    c = Canvas()
    low = 21 if d > 0.5 else 19
    if fam == 0:  # ice field with crystals
        c.rect(3, 0, low, 25, I)
        for y, x in rng.sample([(5, 3), (6, 9), (10, 5), (13, 2), (14, 9), (17, 5), (9, 11), (18, 11)], 4 + rnd):
            v = S if rng.random() < 0.3 + d else B
            c.rect(y, x - 1, y, x + 1, v)
            c.rect(y - 1, x, y + 1, x, v)
        names = ["Hoarfrost", "Crystals", "Frost Flowers", "Rime", "Icicles"]
    elif fam == 1:  # frozen lake with a broken rim
        c.blob(11.5, 12.5, 8, 11, I)
        c.ring(11.5, 12.5, 8, 8.9, B)
        for y in (3, 11, 12, 20):
            c.rect(y, 0, y, 25, I if y in (11, 12) else F, "")
        c.rect(2, 12, 21, 13, I)
        for y, x in ((8, 6), (14, 8), (11, 3)):
            if rng.random() < 0.5 + d:
                c.rect(y, x, y + 1, x + 1, S)
        names = ["Frozen Lake", "Skating Rink", "Ice Pond", "Black Ice", "Thin Ice"]
    elif fam == 2:  # snowflake
        c.blob(11.5, 12.5, 9, 9, I)
        arm = S if d > 0.45 else B
        c.rect(4, 12, 19, 13, arm)
        c.rect(11, 5, 12, 20, arm)
        c.line(5, 6, 18, 19, B, t=1)
        c.line(5, 6, 18, 19, B, t=1, sym="")
        for y in (7, 16):
            c.rect(y, 10, y, 15, B)
        c.rect(10, 10, 13, 15, I)
        c.rect(11, 12, 12, 13, S)
        names = ["Snowflake", "Star Frost", "Six Arms", "Flurry", "Blizzard"]
    elif fam == 3:  # ice lanes between brick walls
        gap = (4, 5, 4, 5, 4)[rnd]
        for y in range(3, 21, gap):
            c.rect(y, 0, y + gap - 2, 25, I)
            c.rect(y + gap - 1, 0, y + gap - 1, 25, B)
            x = rng.choice((2, 5, 8))
            c.rect(y + gap - 1, x, y + gap - 1, x + 1, I)
            if rng.random() < d:
                c.rect(y + gap - 1, x + 3, y + gap - 1, x + 4, S)
        names = ["Bobsleigh", "Luge", "Ice Lanes", "Slalom", "Toboggan"]
    elif fam == 4:  # crevasses of open water
        c.rect(3, 0, 21, 25, I)
        for k in range(2 + rnd % 3):
            y = 5 + k * 5
            c.line(y, 1, y + 3, 9, W)
            c.rect(y + 1, 4, y + 2, 5, I)
        c.rect(3, 12, 21, 13, I)
        c.rect(8, 11, 9, 11, S)
        names = ["Crevasses", "Cracks", "Fissures", "Break-Up", "Floes"]
    elif fam == 5:  # ice diamonds in steel outlines
        for cy, cx in ((7, 5.5), (16, 5.5), (11.5, 12.5)):
            c.ring(cy, cx, 0, 3.5, I, metric="diamond")
            c.ring(cy, cx, 4, 4.6, S if rng.random() < d + 0.2 else B, metric="diamond")
        c.rect(11, 0, 12, 25, I, "")
        c.rect(2, 12, 5, 13, F)
        names = ["Diamonds", "Prisms", "Gems", "Facets", "Carats"]
    else:  # glacier tongues
        for k in range(3):
            c.line(2 + k * 6, 0, 10 + k * 6, 10, I, t=3)
        c.line(4, 3, 12, 11, B)
        c.line(13, 0, 20, 7, B)
        c.rect(2, 12, 21, 13, I)
        c.rect(9, 12, 9, 13, S)
        names = ["Tongues", "Glacier Flow", "Moraine", "Icefall", "Seracs"]
    steelify(c, rng, 0.1 + 0.3 * d, region=lambda y, x: y > 6)
    if d > 0.6:
        c.rect(19, 0, 20, 7, I)
    base_fort(c, i)
    return c, names[rnd], ice_opener


# ---------------------------------------------------------------- Ironworks

def lattice_maze(c, rng, braid, brick_doors, solid_doors):
    """9x9 rooms of 2x2 cells with one-cell walls; the maze is drawn for the
    left half with the middle column shared, then mirrored."""
    links = half_maze(rng, 9, 5, braid)
    for y in range(N):
        for x in range(N):
            if y % 3 == 2 or x % 3 == 2:
                c.put(y, x, S, "")
    for (a, b) in map(tuple, links):
        (r1, q1), (r2, q2) = sorted((a, b))
        if r1 != r2:
            y, x = r1 * 3 + 2, q1 * 3
            cells = ((y, x), (y, x + 1))
        else:
            y, x = r1 * 3, q1 * 3 + 2
            cells = ((y, x), (y + 1, x))
        v = B if rng.random() < solid_doors else F
        for yy, xx in cells:
            c.put(yy, xx, v)
    for y in range(N):
        for x in range(13):
            if c.get(y, x) == S and (y % 3 == 2) != (x % 3 == 2) and rng.random() < brick_doors:
                c.put(y, x, B)
    c.rect(24, 0, 25, 10, F)


def ironworks(i, rng):
    d = i / 34
    rnd, fam = divmod(i, FAMILIES)
    c = Canvas()
    if fam in (0, 4):  # labyrinth
        lattice_maze(c, rng, braid=0.3 - 0.25 * d, brick_doors=0.25 - 0.2 * d, solid_doors=0.2 + 0.3 * d)
        names = ["Labyrinth", "Foundry", "Smelter", "Boiler Room", "Blast Furnace"] if fam == 0 else \
                ["Cogs", "Catwalks", "Ducts", "Vaults", "Core"]
    elif fam == 1:  # halls with brick doors
        for y0, y1 in ((3, 9), (11, 19)):
            for x0, x1 in ((1, 6), (8, 11)):
                c.frame(y0, x0, y1, x1, S)
                dy = (y0 + y1) // 2
                c.rect(dy, x0, dy + 1, x0, B)
                c.rect(dy, x1, dy + 1, x1, B if rng.random() < 0.7 else F)
                c.rect(y1, x0 + 1, y1, x0 + 2, B if rng.random() < d else F)
                c.rect(y0 + 2, x0 + 2, y0 + 3, x0 + 3, B)
        names = ["Halls", "Hangars", "Sheds", "Depots", "Warehouses"]
    elif fam == 2:  # pipe works
        for k, y in enumerate(range(4, 21, 4)):
            c.rect(y, 0, y, 25, S)
            for x in ((2, 9), (5,), (8, 1), (11, 4), (6,))[(k + rnd) % 5]:
                c.rect(y, x, y, x + 1, B if rng.random() < 0.4 + d else F)
            if k % 2:
                c.rect(y + 1, 6, y + 3, 6, S)
        names = ["Pipeworks", "Manifold", "Refinery", "Valves", "Pump House"]
    elif fam == 3:  # gears
        for cy, cx, r in ((7.5, 5.5, 3.5), (16.5, 5.5, 3.5), (11.5, 12.5, 4)):
            c.ring(cy, cx, r - 0.6, r + 0.4, S)
            for dy, dx in ((-r, 0), (r, 0), (0, -r), (0, r)):
                c.put(round(cy + dy), round(cx + dx), B)
            c.rect(int(cy), int(cx), int(cy) + 1, int(cx) + 1, B)
        c.rect(11, 0, 12, 25, F)
        c.rect(11, 12, 12, 13, S)
        names = ["Gears", "Flywheel", "Clockwork", "Sprockets", "Turbines"]
    elif fam == 5:  # pillar grid with brick beams
        for y in range(3, 21, 4):
            for x in range(1, 13, 4):
                c.rect(y, x, y + 1, x + 1, S)
                if rng.random() < 0.5 + 0.4 * d:
                    if rng.random() < 0.5:
                        c.rect(y, x + 2, y + 1, x + 3, B)
                    else:
                        c.rect(y + 2, x, y + 3, x + 1, B)
        names = ["Girders", "Scaffold", "Trusses", "Rivets", "Ironclad"]
    else:  # serpentine conveyor
        for k, y in enumerate(range(4, 21, 4)):
            c.rect(y, 0, y, 25, S)
            gap = 1 if k % 2 == 0 else 10
            c.rect(y, gap, y, gap + 1, F)
            c.rect(y, 12, y, 13, B)
        names = ["Conveyor", "Assembly Line", "Rolling Mill", "Press", "Forge"]
    if fam not in (0, 4):
        steelify(c, rng, 0.05 + 0.25 * d, region=lambda y, x: y > 6)
    base_fort(c, i, steel_from=8)
    return c, names[rnd], brick_opener


# ----------------------------------------------------------------- Wildwood

def wildwood(i, rng):
    d = i / 34
    rnd, fam = divmod(i, FAMILIES)
    c = Canvas()
    if fam == 0:  # forest with clearings and walls inside
        c.rect(2, 0, 21, 25, T)
        for y, x in rng.sample([(5, 4), (10, 9), (15, 3), (18, 9), (7, 11)], 3):
            c.blob(y, x, 2, 2.5, F)
        for k in range(3 + round(4 * d)):
            y, x = rng.randrange(4, 20), rng.randrange(0, 11)
            if rng.random() < 0.5:
                c.rect(y, x, y, x + 3, B if rng.random() > d / 2 else S)
            else:
                c.rect(y, x, y + 3, x, B if rng.random() > d / 2 else S)
        names = ["Deep Wood", "Thicket", "Undergrowth", "Wildwood", "Darkwood"]
    elif fam == 1:  # groves round a trunk
        for y, x in rng.sample([(6, 4), (6, 10), (12, 6), (17, 3), (17, 10), (11, 1)], 4):
            c.blob(y + 0.5, x + 0.5, 2.6, 2.6, T)
            c.rect(y, x, y + 1, x + 1, S if rng.random() < d else B)
        names = ["Groves", "Copses", "Spinneys", "Coppice", "Hollows"]
    elif fam == 2:  # pine trees
        for ty, tx in ((3, 5), (3, 12.5), (11, 2), (11, 9), (17, 5)):
            for k in range(5):
                c.rect(ty + k, round(tx - k * 0.8), ty + k, round(tx + k * 0.8), T)
            c.rect(ty + 5, round(tx) - 0 if tx != int(tx) else int(tx), ty + 5, round(tx) if tx != int(tx) else int(tx), B)
        names = ["Pinewood", "Firs", "Spruces", "Conifers", "Christmas"]
    elif fam == 3:  # hedge maze: woods walks, brick hedges
        links = half_maze(rng, 6, 4, braid=0.3 - 0.2 * d)
        c.rect(2, 0, 21, 12, B)
        for r in range(6):
            for q in range(4):
                y, x = 3 + r * 3, 1 + q * 3
                c.rect(y, x, y + 1, x + 1, T)
                if frozenset(((r, q), (r + 1, q))) in links:
                    c.rect(y + 2, x, y + 2, x + 1, T)
                if frozenset(((r, q), (r, q + 1))) in links:
                    c.rect(y, x + 2, y + 1, x + 2, T)
        c.rect(2, 12, 21, 13, T)
        c.replace(B, S, lambda y, x: (y % 3 == 2) and (x % 3 == 0) and rng.random() < d)
        names = ["Hedge Maze", "Topiary", "Boxwood", "Privet", "Yew Walk"]
    elif fam == 4:  # woods along a stream
        c.rect(2, 0, 21, 25, T)
        for y in range(2, 22):
            x = 6 + round(2 * __import__("math").sin(y / 3))
            c.rect(y, x, y, x + 1, W)
        for y in (6, 15):
            x = 6 + round(2 * __import__("math").sin(y / 3))
            c.rect(y, x - 1, y + 1, x + 2, T)
        c.rect(9, 9, 14, 9, B)
        c.rect(2, 12, 21, 13, F)
        names = ["Brookside", "Willows", "Alder Carr", "Fen", "Marsh Wood"]
    elif fam == 5:  # orchard rows
        for y in range(3, 21, 3):
            for x in range((y // 3) % 2, 12, 3):
                c.rect(y, x, y + 1, x + 1, T)
                if rng.random() < 0.15 + 0.4 * d:
                    c.put(y + rng.randrange(2), x + rng.randrange(2), S if rng.random() < d else B)
        names = ["Orchard", "Plantation", "Nursery", "Vineyard", "Arboretum"]
    else:  # clearing ringed by woods with a fort inside
        c.rect(2, 0, 21, 25, T)
        c.blob(11.5, 12.5, 6, 8, F)
        c.frame(9, 9, 14, 16, B)
        c.rect(9, 12, 9, 13, F)
        c.rect(11, 12, 12, 13, S)
        c.rect(2, 12, 21, 13, T)
        names = ["Clearing", "Glade", "Sanctuary", "Fairy Ring", "Hermitage"]
    steelify(c, rng, 0.05 + 0.25 * d, region=lambda y, x: y > 6)
    base_fort(c, i)
    return c, names[rnd], woods_opener


PAINTERS = {1: classic, 2: rivers, 3: glacier, 4: ironworks, 5: wildwood}
