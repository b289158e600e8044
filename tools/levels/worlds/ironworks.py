"""World 4, Ironworks: steel labyrinths with brick doors."""

from drafting import B, F, N, S, T, half_maze, run_plan


def opener(v):
    return B if v == S else F


def lattice_maze(c, rng, braid, brick_doors, shut_doors):
    """9x9 rooms of 2x2 cells behind one-cell steel walls; the maze is made
    for the left half with the middle column shared, then mirrored. Some
    openings are shut with brick, some walls get brick doors."""
    links = half_maze(rng, 9, 5, braid)
    for y in range(N):
        for x in range(N):
            if y % 3 == 2 or x % 3 == 2:
                c.put(y, x, S, "")
    for a, b in map(tuple, links):
        (r1, q1), (r2, q2) = sorted((a, b))
        if r1 != r2:
            y, x = r1 * 3 + 2, q1 * 3
            cells = ((y, x), (y, x + 1))
        else:
            y, x = r1 * 3, q1 * 3 + 2
            cells = ((y, x), (y + 1, x))
        v = B if rng.random() < shut_doors else F
        for yy, xx in cells:
            c.put(yy, xx, v)
    for y in range(N):
        for x in range(13):
            if c.get(y, x) == S and (y % 3 == 2) != (x % 3 == 2) and rng.random() < brick_doors:
                c.put(y, x, B)
    c.rect(24, 0, 25, 10, F)
    # a tank must be able to leave its spawn room without shooting first
    c.rect(0, 2, 1, 2, F)
    c.rect(2, 12, 2, 13, F)


def labyrinth(c, rng, d, v):
    lattice_maze(c, rng, braid=0.3 - 0.25 * d, brick_doors=0.25 - 0.2 * d, shut_doors=0.15 + 0.35 * d)
    return ("Labyrinth", "Foundry", "Smelter", "Boiler Room", "Blast Furnace", "Core")[v]


def halls(c, rng, d, v):
    spans = (((3, 9), (11, 19)), ((3, 10), (12, 20)), ((4, 11), (13, 19)), ((3, 8), (10, 15)), ((3, 12), (14, 20)))[v]
    for k, (y0, y1) in enumerate(spans):
        for x0, x1 in (((1, 6), (8, 11)), ((0, 5), (7, 11)), ((1, 7), (9, 11)), ((2, 6), (8, 11)), ((1, 5), (7, 11)))[v]:
            c.frame(y0, x0, y1, x1, S)
            dy = (y0 + y1) // 2
            c.rect(dy, x0, dy + 1, x0, B)
            c.rect(dy, x1, dy + 1, x1, B if (k + v) % 2 else F)
            c.rect(y1, x0 + 1, y1, x0 + 2, B if d > 0.4 else F)
            c.rect(y0 + 2, x0 + 2, y0 + 3, x0 + 3, (B, T, B, S, B)[(k + x0) % 5])
    return ("Halls", "Hangars", "Sheds", "Depots", "Warehouses")[v]


def pipes(c, rng, d, v):
    step = (4, 4, 5, 4, 3)[v]
    for k, y in enumerate(range(4, 21, step)):
        c.rect(y, 0, y, 25, S)
        for x in ((2, 9), (5,), (8, 1), (11, 4), (6,))[(k + v) % 5]:
            c.rect(y, x, y, x + 1, B if (k + v + x) % 3 else F)
        if k % 2:
            c.rect(y + 1, 6, y + step - 1, 6, S)
            c.rect(y + 1, 6, y + 1, 6, B)
    return ("Pipeworks", "Manifold", "Refinery", "Valves", "Pump House")[v]


def gears(c, rng, d, v):
    spots = (((7.5, 5.5, 3.5), (16.5, 5.5, 3.5), (11.5, 12.5, 4)),
             ((8.5, 4.5, 3.5), (15.5, 9.5, 3.5)),
             ((11.5, 12.5, 6), (6.5, 3.5, 2.5), (17.5, 3.5, 2.5)),
             ((7.5, 8.5, 4), (16.5, 3.5, 3)),
             ((11.5, 5.5, 4.5), (11.5, 12.5, 2)))[v]
    for cy, cx, r in spots:
        c.ring(cy, cx, r - 0.6, r + 0.4, S)
        for dy, dx in ((-r, 0), (r, 0), (0, -r), (0, r)):
            c.put(round(cy + dy), round(cx + dx), B)
        c.rect(int(cy), int(cx), int(cy) + 1, int(cx) + 1, B)
    c.rect(11, 0, 12, 25, F)
    c.rect(11, 12, 12, 13, S)
    return ("Gears", "Flywheel", "Clockwork", "Sprockets", "Turbines")[v]


def girders(c, rng, d, v):
    step = (4, 4, 5, 3, 4)[v]
    for y in range(3, 20, step):
        for x in range(1 + v % 2, 13, step):
            c.rect(y, x, y + 1, x + 1, S)
            if (y + x + v) % 3:
                if (x + v) % 2:
                    c.rect(y, x + 2, y + 1, x + step - 1, B)
                else:
                    c.rect(y + 2, x, y + step - 1, x + 1, B)
    return ("Girders", "Scaffold", "Trusses", "Rivets", "Ironclad")[v]


def conveyor(c, rng, d, v):
    step = (4, 5, 4, 3, 4)[v]
    for k, y in enumerate(range(4, 21, step)):
        c.rect(y, 0, y, 25, S)
        gap = (1, 10, 5)[(k + v) % 3]
        c.rect(y, gap, y, gap + 1, F)
        c.rect(y, 12, y, 13, B)
        if v % 2 and k % 2:
            c.rect(y + 1, 3, y + step - 1, 3, S)
    return ("Conveyor", "Assembly Line", "Rolling Mill", "Press", "Forge")[v]


def reactor(c, rng, d, v):
    for k, r in enumerate(((3, 6, 9), (4, 8), (2, 5, 8), (3, 7, 10), (5, 9))[v]):
        c.ring(12, 12.5, r, r + 0.99, S, metric="square")
        side = (k + v) % 4
        y = (12 - r, 12 + r, 11, 11)[side]
        x = (12, 12, 12 - r, 12 + r)[side]
        if side < 2:
            c.rect(y, 12, y, 13, B)
        else:
            c.rect(11, 12 - r, 12, 12 - r, B)
    c.rect(11, 12, 12, 13, B)
    c.rect(2, 1, 2, 4, S)
    return ("Reactor", "Core Vault", "Containment", "Turbine Hall", "Meltdown")[v]


def circuit(c, rng, d, v):
    traces = ((4, 1, 4, 10), (4, 10, 9, 10), (9, 3, 9, 10), (14, 0, 14, 7), (14, 7, 19, 7), (19, 2, 19, 11))
    for k, (y0, x0, y1, x1) in enumerate(traces):
        if (k + v) % 6 != 5:
            c.rect(y0, x0, y1, x1, S)
    for y, x in ((6, 3), (11, 8), (16, 2), (17, 10), (6, 12))[: 3 + v % 3]:
        c.rect(y, x, y + 1, x + 2, B)
    c.rect(9, 6, 9, 7, B)
    c.rect(14, 3, 14, 4, B)
    return ("Circuit", "Motherboard", "Relays", "Switchyard", "Transistors")[v]


def beams(c, rng, d, v):
    for y, x in ((4, 2), (4, 8), (13, 5), (13, 11) if v % 2 else (13, 0))[: 4]:
        c.rect(y, x, y, x + 3, S)
        c.rect(y + 5, x, y + 5, x + 3, S)
        c.rect(y + 1, x + 1, y + 4, x + 2, S if (x + v) % 3 else B)
    c.rect(11, 6, 11, 9, B)
    return ("I-Beams", "Pylons", "Stanchions", "Columns", "Struts")[v]


def vault(c, rng, d, v):
    y0, x0 = ((6, 6), (5, 4), (7, 5))[v % 3]
    c.frame(y0, x0, 24 - y0, N - 1 - x0, S, t=2)
    c.rect(y0, 12, y0 + 1, 13, B)
    c.rect(23 - y0, 12, 24 - y0, 13, B if v % 2 else F)
    c.rect(11, x0, 12, x0 + 1, B)
    if v == 0:
        c.frame(10, 10, 14, 15, S)
        c.rect(10, 12, 10, 13, B)
    elif v == 1:
        for y in range(y0 + 3, 22 - y0, 3):
            c.rect(y, x0 + 3, y, 10, B)
    else:
        c.rect(10, 9, 13, 10, S)
        c.rect(10, 11, 13, 11, B)
    c.rect(3, 2, 3, 6, S)
    c.rect(20, 2, 20, 5, S)
    return ("Vault", "Strongroom", "Safe", "Bank", "Treasury")[v]


for _m in (labyrinth,):
    _m.keeps_steel = True

PLAN = [
    (halls, 0), (pipes, 0), (labyrinth, 0), (girders, 0), (gears, 0), (conveyor, 0), (reactor, 0),
    (circuit, 0), (labyrinth, 1), (beams, 0), (vault, 0), (halls, 1), (pipes, 1), (girders, 1),
    (labyrinth, 2), (gears, 1), (reactor, 1), (conveyor, 1), (circuit, 1), (beams, 1), (labyrinth, 3),
    (vault, 1), (halls, 2), (girders, 2), (gears, 2), (pipes, 2), (reactor, 2), (labyrinth, 4),
    (circuit, 2), (conveyor, 2), (halls, 3), (girders, 3), (vault, 2), (reactor, 3), (labyrinth, 5),
]


def paint(i, rng):
    return run_plan(PLAN, i, rng, opener, steel=(0.05, 0.25), steel_from=8)
