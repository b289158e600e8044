"""World 3, Glacier: ice fields (sliding ground) with brick and steel."""

from drafting import B, F, I, S, W, run_plan


def opener(v):
    return B if v == S else I


def crystals(c, rng, d, v):
    c.rect(3, 0, 20, 25, I)
    spots = ([(5, 3), (10, 8), (15, 3), (18, 10)], [(6, 6), (12, 2), (12, 10), (18, 6)],
             [(5, 9), (9, 4), (14, 9), (18, 2)], [(5, 3), (5, 9), (11, 6), (17, 3), (17, 9)],
             [(6, 2), (8, 8), (13, 4), (15, 10), (19, 6)])[v]
    for k, (y, x) in enumerate(spots):
        m = S if (k + v) % 3 == 0 else B
        c.rect(y, x - 1, y, x + 1, m)
        c.rect(y - 1, x, y + 1, x, m)
    return ("Hoarfrost", "Crystals", "Frost Flowers", "Rime", "Icicles")[v]


def frozen_lake(c, rng, d, v):
    ry, rx = (8, 7, 8, 7, 8)[v], (11, 10, 9, 11, 10)[v]
    c.blob(11.5, 12.5, ry, rx, I)
    if v % 2:
        c.ring(11.5, 12.5, ry - 0.2, ry + 0.8, B)
    else:
        c.blob(11.5, 12.5, ry + 1, rx + 1, B, edge=1.0)
    c.blob(11.5, 12.5, ry, rx, I)
    for y in ((3, 11, 20), (11,), (4, 19), (11, 12), (7, 16))[v]:
        c.rect(y, 0, y, 25, I if 5 < y < 18 else F, "")
    c.rect(2, 12, 21, 13, I)
    for y, x in ((8, 6), (14, 8), (11, 3))[: 1 + v % 3]:
        c.rect(y, x, y + 1, x + 1, S)
    return ("Frozen Lake", "Skating Rink", "Ice Pond", "Black Ice", "Thin Ice")[v]


def snowflake(c, rng, d, v):
    c.blob(11.5, 12.5, 9.5, 9.5, I)
    arm = S if v >= 2 else B
    c.rect(3, 12, 20, 13, arm)
    c.rect(11, 4, 12, 21, arm)
    c.line(5, 6, 18, 19, B)
    c.line(5, 6, 18, 19, B, sym="")
    for y in (6, 17):
        c.rect(y, 10, y, 15, B)
    c.rect(10, 10, 13, 15, I)
    c.rect(11, 12, 12, 13, (S, B, S, W, S)[v])
    c.rect(7, 12, 8, 13, I)
    c.rect(15, 12, 16, 13, I)
    return ("Snowflake", "Star Frost", "Six Arms", "Flurry", "Blizzard")[v]


def lanes(c, rng, d, v):
    gap = (4, 5, 4, 5, 6)[v]
    for k, y in enumerate(range(3, 20, gap)):
        c.rect(y, 0, y + gap - 2, 25, I)
        c.rect(y + gap - 1, 0, y + gap - 1, 25, B)
        x = (2, 5, 8, 3, 9)[(k + v) % 5]
        c.rect(y + gap - 1, x, y + gap - 1, x + 1, I)
        c.rect(y + gap - 1, x + 3, y + gap - 1, x + 4, S if (k + v) % 2 else B)
    return ("Bobsleigh", "Luge", "Ice Lanes", "Slalom", "Toboggan")[v]


def crevasses(c, rng, d, v):
    c.rect(3, 0, 20, 25, I)
    for k in range((3, 2, 3, 4, 3)[v]):
        y = 4 + k * (5 if v != 3 else 4)
        slope = 3 if (k + v) % 2 else -3
        c.line(y + (0 if slope > 0 else 3), 1, y + (3 if slope > 0 else 0), 10, W)
        c.rect(y, 4 + k % 2 * 3, y + 3, 5 + k % 2 * 3, I)
    c.rect(3, 12, 20, 13, I)
    c.rect(9, 11, 10, 11, S)
    return ("Crevasses", "Cracks", "Fissures", "Break-Up", "Floes")[v]


def gems(c, rng, d, v):
    spots = ([(7, 5.5), (16, 5.5), (11.5, 12.5)], [(6, 4.5), (12, 9.5), (18, 4.5)],
             [(7, 9.5), (16, 9.5), (11.5, 2.5)], [(6, 6.5), (17, 6.5), (11.5, 12.5)],
             [(6, 3.5), (11.5, 8.5), (17, 3.5)])[v]
    for k, (cy, cx) in enumerate(spots):
        c.ring(cy, cx, 0, 3.5, I, metric="diamond")
        c.ring(cy, cx, 4, 4.6, S if (k + v) % 2 else B, metric="diamond")
        c.rect(int(cy), int(cx), int(cy) + 1, int(cx) + 1, I)
    c.rect(11, 0, 12, 25, I, "")
    c.rect(2, 12, 5, 13, F)
    return ("Diamonds", "Prisms", "Gems", "Facets", "Carats")[v]


def tongues(c, rng, d, v):
    rise = (8, 6, 10, 7, 9)[v]
    for k in range(3):
        c.line(2 + k * 6, 0, 2 + k * 6 + rise, 10, I, t=3)
    c.line(4, 3, 4 + rise, 11, B)
    c.line(13, 0, 13 + min(rise, 7), 7, S if v >= 2 else B)
    c.rect(2, 12, 21, 13, I)
    c.rect(9, 12, 9, 13, S)
    return ("Tongues", "Glacier Flow", "Moraine", "Icefall", "Seracs")[v]


def igloos(c, rng, d, v):
    c.rect(3, 0, 20, 25, I)
    for y, x in ((8, 5), (17, 5), (13, 12.5))[: 2 + v % 2] if v < 3 else ((9, 3.5), (9, 9.5), (17, 6.5)):
        c.blob(y, x, 3.5, 3.5, B, edge=1.0)
        c.blob(y, x, 2.5, 2.5, I)
        c.rect(int(y) - 1, int(x), int(y), int(x) + 1, I)
        c.rect(int(y) + 1, int(x) - 4, int(y) + 3, int(x) + 5, I)
        c.rect(int(y) - 3, int(x), int(y) - 3, int(x), S)
    return ("Igloos", "Domes", "Snow Huts", "Eskimo Camp", "Ice Palace")[v]


def bergs(c, rng, d, v):
    c.rect(4, 0, 19, 25, W)
    c.rect(3, 0, 3, 25, I)
    c.rect(20, 0, 20, 25, I)
    for k, (y, x) in enumerate(((6, 3), (11, 8), (16, 3), (8, 11), (15, 11))):
        c.blob(y + 0.5, x + 0.5, 2.6, 2.6, I)
        c.rect(y, x, y + 1, x + 1, S if (k + v) % 3 == 0 else B)
    for path in (((3, 1), (20, 1)), ((3, 12), (20, 12)))[v % 2:] + (((3, 6), (20, 6)),):
        (y0, x0), (y1, x1) = path
        c.rect(y0, x0, y1, x0 + 1, I)
    return ("Icebergs", "Pack Ice", "Growlers", "Floes", "Polar Sea")[v]


def rink(c, rng, d, v):
    size = (4, 3, 4, 5, 3)[v]
    for y in range(3, 21, size):
        for x in range(0, 13, size):
            if ((y // size) + (x // size) + v) % 2 == 0:
                c.rect(y, x, min(y + size - 1, 20), x + size - 1, I)
    for y in range(3 + size * 2, 19, size * 2):
        c.rect(y, 1, y, 4, B)
        c.rect(y, 8, y, 10, S if v >= 2 else B)
    return ("Rink", "Tiles", "Frost Chess", "Flagstones", "Harlequin")[v]


def slalom(c, rng, d, v):
    c.rect(3, 0, 20, 25, I)
    for k, y in enumerate(range(4, 20, 3)):
        x = (2, 6, 10, 6)[(k + v) % 4]
        c.rect(y, x, y + 1, x, B)
        c.rect(y, x + 3, y + 1, x + 3, S if (k + v) % 3 == 0 else B)
    return ("Slalom Gates", "Giant Slalom", "Downhill", "Super-G", "Moguls")[v]


def peaks(c, rng, d, v):
    c.rect(3, 0, 20, 25, I)
    for k, (y, x, h) in enumerate(((16, 5, 6), (18, 12.5, 5), (9, 3, 4), (10, 10, 4))[: 3 + v % 2]):
        for j in range(h):  # j counts rows up from the foot
            w = (h - 1 - j) * 0.9
            c.rect(y - j, round(x - w), y - j, round(x + w), B)
        c.rect(y - h + 1, round(x), y - h + 2, round(x), S)
    return ("Peaks", "Summits", "Alps", "Crags", "Ridgeline")[v]


for _m in (snowflake, gems):
    _m.keeps_steel = True

PLAN = [
    (crystals, 0), (rink, 0), (frozen_lake, 0), (slalom, 0), (igloos, 0), (lanes, 0), (gems, 0),
    (tongues, 0), (snowflake, 0), (bergs, 0), (peaks, 0), (crevasses, 0), (crystals, 1), (rink, 1),
    (frozen_lake, 1), (slalom, 1), (igloos, 1), (lanes, 1), (gems, 1), (snowflake, 1), (bergs, 1),
    (peaks, 1), (tongues, 1), (crevasses, 1), (crystals, 2), (rink, 2), (frozen_lake, 2),
    (slalom, 2), (igloos, 3), (lanes, 2), (gems, 3), (snowflake, 2), (bergs, 2), (peaks, 2),
    (crystals, 3),
]


def boulders(c, rng, d):
    """Frozen boulders on bare ice, so no field is only a skating rink."""
    spots = [(5, 1), (5, 9), (9, 5), (13, 1), (13, 9), (17, 5), (9, 11), (17, 11)]
    rng.shuffle(spots)
    placed = 0
    for y, x in spots:
        if placed >= 2 + round(3 * d):
            break
        if all(c.get(y + dy, x + dx) in (I, F) for dy in (-1, 0, 1, 2) for dx in (-1, 0, 1, 2)):
            c.rect(y, x, y + 1, x + 1, S if rng.random() < 0.2 + d / 2 else B)
            placed += 1


def paint(i, rng):
    def decorate(c, rng, d, v):
        if d > 0.55:  # late levels: the ice reaches the base
            c.rect(19, 0, 21, 8, I)
        if sum(v in (B, S) for row in c.g for v in row) < 60:
            boulders(c, rng, d)
    return run_plan(PLAN, i, rng, opener, steel=(0.1, 0.3), decorate=decorate)
