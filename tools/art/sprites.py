"""Field, tank, effect, bonus and HUD sprites (world scale: 1 art pixel = 2 units).

Everything is drawn by code from the palette; random detail uses fixed seeds.
"""

import math
import random

import pixfont
import tanks
from canvas import Image, col
from palette import RAMP_GOLD
from shapes import bevel_box, shaded_disc, star, drop_shadow


# ---------------------------------------------------------------- field

def brick_part():
    """8x8: two courses of brick, the lower one offset by half a brick, so
    neighbouring parts join into one running bond."""
    im = Image(8, 8, "BRICK0")
    for course, (y, off) in enumerate(((0, 0), (4, 4))):
        for bx in (off - 8, off):
            x0, x1 = bx, bx + 6          # brick is 7 wide, 1 mortar
            for x in range(x0, x1 + 1):
                if 0 <= x < 8:
                    im.set(x, y, "BRICK3" if x < x1 else "BRICK2")
                    im.set(x, y + 1, "BRICK2")
                    im.set(x, y + 2, "BRICK1" if x > x0 else "BRICK2")
            if 0 <= x1 < 8:
                im.set(x1, y + 1, "BRICK1")
    im.set(2, 1, "BRICK3")
    im.set(5, 5, "BRICK1")
    return im


def steel_part():
    """8x8: one riveted plate; four make a block like the classic steel."""
    im = Image(8, 8)
    bevel_box(im, 0, 0, 8, 8, ["GREY1", "GREY2", "GREY3", "GREY4", "GREY5"])
    im.rect(2, 2, 4, 4, "GREY4")
    im.hline(2, 4, 2, "GREY5")
    im.vline(2, 2, 4, "GREY5")
    im.hline(3, 5, 5, "GREY2")
    im.vline(5, 3, 5, "GREY2")
    return im


def water(frame):
    """16x16, tiles both ways; three frames roll the crests to the right."""
    im = Image(16, 16, "SEA1")
    shift = (0, 5, 10)[frame]
    for row, (y, x0) in enumerate(((3, 1), (11, 9))):
        for k in range(5):
            x = (x0 + shift + k) % 16
            im.set(x, y, "SEA2")
            if 1 <= k <= 3:
                im.set(x, y - 1, "SEA3" if k == 2 else "SEA2")
        for k in range(3):
            im.set((x0 + shift + 6 + k) % 16, y + 1, "SEA0")
    for x, y, phase in ((4, 7, 0), (12, 15, 1), (14, 6, 2), (7, 14, 0)):
        if phase == frame:
            im.set(x, y, "SEA3")
        else:
            im.set(x, y, "SEA2") if (phase + 1) % 3 == frame else None
    return im


def woods():
    """16x16 leaves with gaps: drawn over tanks, so a hidden tank shows through."""
    im = Image(16, 16)
    rnd = random.Random(61)
    clumps = [(3, 3), (11, 2), (7, 8), (1, 11), (13, 10), (8, 15), (15, 15), (5, 0)]
    for cx, cy in clumps:
        r = 3.2 + rnd.random() * 0.8
        for dy in (-16, 0, 16):          # wrap so the tile repeats without seams
            for dx in (-16, 0, 16):
                im.disc(cx + dx + 0.5, cy + dy + 0.5, r, "LEAF1")
    for cx, cy in clumps:
        for dy in (-16, 0, 16):
            for dx in (-16, 0, 16):
                im.disc(cx + dx, cy + dy, 2.2, "LEAF2")
                im.disc(cx + dx - 0.6, cy + dy - 0.8, 1.0, "LEAF3")
    for y in range(16):
        for x in range(16):
            p = im.get(x, y)
            if p[3] and not im.opaque(x, (y + 1) % 16) and p[:3] == col("LEAF1")[:3]:
                im.set(x, y, "LEAF0")
    # let the tank show through between the clumps
    for x, y in ((7, 3), (0, 6), (15, 5), (10, 12), (4, 14), (12, 7)):
        im.set(x, y, None)
    return im


def ice():
    """16x16 sliding floor: pale blue ice with glints and a few cracks; tiles."""
    im = Image(16, 16, "SEA3")
    for y in range(16):
        for x in range(16):
            if (x + y) % 2 == 0 and (x * 5 + y * 3) % 7 < 3:
                im.set(x, y, "GREY4")
            d = (x + y) % 16
            if d == 3 and x % 8 < 5:
                im.set(x, y, "WHITE")
            elif d == 4 and x % 8 < 6:
                im.set(x, y, "GREY5")
    for x, y in ((10, 9), (11, 10), (11, 11), (12, 12), (13, 12), (2, 12), (3, 13), (4, 13)):
        im.set(x, y, "SEA2")                   # cracks
    for x, y in ((6, 6), (14, 2)):
        im.set(x, y, "WHITE")
    return im


def border():
    """16x16 field border: dark concrete with a hatch, plainly not a wall."""
    im = Image(16, 16, "GREY1")
    for y in range(16):
        for x in range(16):
            if (x + y) % 4 == 0:
                im.set(x, y, "NIGHT")
            elif (x + y) % 4 == 1 and (x // 4 + y // 4) % 2 == 0:
                im.set(x, y, "GREY2")
    return im


def spawn_marker():
    im = Image(16, 16)
    c = (233, 235, 240, 110)
    for (x, y, dx, dy) in ((0, 0, 1, 1), (15, 0, -1, 1), (0, 15, 1, -1), (15, 15, -1, -1)):
        for i in range(4):
            im.set(x + dx * i, y, c)
            im.set(x, y + dy * i, c)
    return im


def base(destroyed):
    """32x32: the bastion's crest, a gold star on a shield between laurels."""
    im = Image(32, 32)
    shield = [(5, 4), (26, 4), (26, 17), (16, 29), (5, 17)]
    inner = [(7, 6), (24, 6), (24, 16.5), (15.5, 26.5), (7, 16.5)]
    if not destroyed:
        im.poly(shield, "GREY1")
        im.poly(inner, "GREY3")
        im.hline(7, 23, 6, "GREY5")
        im.vline(7, 6, 16, "GREY4")
        im.line(8, 18, 15, 26, "GREY4")
        im.line(23, 17, 16, 26, "GREY2")
        im.vline(24, 7, 16, "GREY2")
        star(im, 15.5, 15, 8, 3.4, "GOLD3", light="GOLD4", dark="GOLD2")
        for i in range(4):                      # laurel leaves
            for side in (-1, 1):
                x = 15.5 + side * (11 - i * 0.6)
                y = 9 + i * 5
                im.disc(x, y, 1.8, "LEAF2")
                im.set(int(x) - (1 if side < 0 else 0), int(y) - 1, "LEAF3")
        im.rect(10, 28, 12, 3, "GREY2")
        im.hline(10, 21, 28, "GREY4")
    else:
        rnd = random.Random(7)
        im.poly([(5, 12), (13, 9), (16, 14), (22, 8), (26, 12), (26, 17), (16, 29), (5, 17)], "GREY1")
        im.poly([(7, 13), (13, 11), (16, 16), (22, 10), (24, 13), (24, 16.5), (15.5, 26.5), (7, 16.5)], "NIGHT")
        im.line(11, 14, 14, 20, "INK")
        im.line(14, 20, 12, 24, "INK")
        im.line(20, 13, 18, 19, "INK")
        for _ in range(14):                     # rubble
            x, y = rnd.randint(4, 27), rnd.randint(19, 30)
            im.rect(x, y, rnd.randint(1, 3), rnd.randint(1, 2), rnd.choice(["GREY1", "GREY2", "GREY3"]))
        star(im, 9, 6, 4, 1.7, "GREY2")        # the fallen star, dark
        im.rect(10, 28, 12, 3, "GREY1")
        for x, y in ((20, 4), (22, 2), (18, 1)):
            im.disc(x, y, 1.5, (67, 74, 94, 170))  # smoke
    im.outline("INK")
    return im


# ---------------------------------------------------------------- effects

def bullet():
    im = Image(4, 4)
    for y, row in enumerate((".WW.", "W43W", "G33G", ".22.")):
        for x, ch in enumerate(row):
            c = {"W": "WHITE", "4": "GREY5", "3": "GREY4", "G": "GREY3", "2": "GREY2"}.get(ch)
            if c:
                im.set(x, y, c)
    return im


def fireball(size, radius, seed, fade=0.0, smoke=False):
    """A ragged blast: hot core, orange and red rims, dark smoke at the edge."""
    im = Image(size, size)
    rnd = random.Random(seed)
    cx = cy = size / 2.0
    blobs = [(cx, cy, radius)]
    for _ in range(7):
        a = rnd.random() * 2 * math.pi
        d = radius * (0.45 + rnd.random() * 0.4)
        blobs.append((cx + math.cos(a) * d, cy + math.sin(a) * d, radius * (0.35 + rnd.random() * 0.3)))
    layers = [("INK", 1.0), ("RED", 0.86), ("ORANGE", 0.7), ("GOLD3", 0.5), ("GOLD4", 0.33), ("WHITE", 0.17)]
    if smoke:
        layers = [("INK", 1.0), ("GREY1", 0.85), ("BRICK1", 0.62), ("RED", 0.42), ("ORANGE", 0.25)]
    for name, k in layers:
        for bx, by, br in blobs:
            if br * k - fade * radius * 0.3 > 0.3:
                im.disc(bx, by, br * k - fade * radius * 0.3, name)
    for _ in range(int(radius)):                # flying sparks
        a = rnd.random() * 2 * math.pi
        d = radius * (1.0 + rnd.random() * 0.3)
        x, y = int(cx + math.cos(a) * d), int(cy + math.sin(a) * d)
        if 0 <= x < size and 0 <= y < size and not smoke:
            im.set(x, y, "GOLD4")
    return im


def spawn_star(frame):
    """32x32 twinkle; the four frames grow and shrink (play them back and forth)."""
    im = Image(32, 32)
    sizes = [3, 7, 11, 15]
    r = sizes[frame]
    c = 16
    for i in range(r + 1):
        w = max(0, (r - i) * 3 // r) if r else 0
        for sgn in (-1, 1):
            for t in range(-w, w + 1):
                shade = "WHITE" if i < r / 3 else ("SEA3" if i < 2 * r / 3 else "SEA2")
                im.set(c + sgn * i - (1 if sgn < 0 else 0), c + t, shade)
                im.set(c + t, c + sgn * i - (1 if sgn < 0 else 0), shade)
    d = r * 2 // 3
    for i in range(1, d):
        for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            im.set(c + sx * i - (1 if sx < 0 else 0), c + sy * i - (1 if sy < 0 else 0),
                   "SEA3" if i < d / 2 else "SEA2")
    im.rect(14, 14, 4, 4, "WHITE")
    return im


def shield(frame):
    """32x32 force field round the tank; two frames swap the lit arcs."""
    im = Image(32, 32)
    for y in range(32):
        for x in range(32):
            dx, dy = x + 0.5 - 16, y + 0.5 - 16
            d = math.hypot(dx, dy)
            if 13.5 <= d <= 15.5:
                a = (math.degrees(math.atan2(dy, dx)) + 360 + frame * 22.5) % 45
                if a < 22:
                    im.set(x, y, (47, 198, 180, 230) if d < 14.6 else (255, 255, 255, 240))
                elif a < 30:
                    im.set(x, y, (155, 217, 255, 150))
    return im


def ship():
    """32x32 boat seen from above, drawn under the tank; bow up. Its rim shows
    round the tank's tracks and its bow ahead of the gun."""
    im = Image(32, 32)
    hull = [(16, 0), (22, 3), (27, 8), (31, 15), (31, 27), (28, 31), (3, 31), (0, 27), (0, 15), (4, 8), (10, 3)]
    im.poly(hull, "GREY3")
    deck = [(16, 3), (21, 6), (25, 10), (28.5, 16), (28.5, 26), (26.5, 28.5), (4.5, 28.5), (2.5, 26), (2.5, 16), (6, 10), (11, 6)]
    im.poly(deck, "BRICK2")
    for y in range(6, 29, 3):                  # deck planks across the boat
        for x in range(32):
            if im.get(x, y)[:3] == col("BRICK2")[:3]:
                im.set(x, y, "BRICK1")
    for x in range(32):
        for y in range(32):
            p = im.get(x, y)[:3]
            if p == col("GREY3")[:3]:
                if x + y < 20 or x < 3:
                    im.set(x, y, "GREY5")
                elif x > 28 or y > 28 or x - y > 10:
                    im.set(x, y, "GREY2")
    im.hline(6, 25, 29, "TEAL")
    im.rect(14, 1, 4, 2, "RED")                # bow light
    im.outline("INK")
    return im


def label_picture(lines, colour, w, h):
    im = Image(w, h)
    y = (h - 9 * len(lines) + 2) // 2
    for line in lines:
        tw = pixfont.text_width(line)
        pixfont.draw(im, (w - tw) // 2, y, line, colour)
        y += 9
    return im.outline("INK")


# ---------------------------------------------------------------- bonuses

def bonus(kind):
    """32x32 items (a tank's size, as bonuses are in the classic game)."""
    im = Image(32, 32)
    if kind == "base_defense":        # spade
        im.poly([(6, 28), (4, 26), (14, 16), (16, 18)], "BRICK2")
        im.line(5, 26, 14, 17, "BRICK3")
        im.rect(3, 25, 4, 4, "BRICK1")
        bevel_box(im, 2, 26, 5, 4, ["BRICK0", "BRICK1", "BRICK2", "BRICK3", "BRICK3"])
        im.poly([(15, 13), (22, 6), (27, 4), (28, 5), (26, 10), (19, 17)], "GREY3")
        im.line(16, 13, 23, 6, "GREY5")
        im.line(19, 16, 26, 9, "GREY2")
        im.poly([(13, 15), (17, 11), (21, 15), (17, 19)], "GREY1")
    elif kind == "destroy_all":       # grenade
        shaded_disc(im, 16, 19, 9, ["LEAF0", "LEAF1", "LEAF2", "LEAF3", "GREY5"])
        for x in (12, 16, 20):
            im.vline(x, 11, 27, "LEAF0")
        for y in (15, 19, 23):
            im.hline(8, 24, y, "LEAF0")
        im.rect(13, 7, 6, 4, "GREY2")
        im.hline(13, 18, 7, "GREY4")
        im.poly([(18, 7), (25, 4), (26, 6), (19, 10)], "GREY3")
        im.ring(10, 7, 1.5, 3, "GOLD2")
    elif kind == "helmet":
        im.disc(16, 18, 11, "LEAF1")
        im.rect(0, 18, 32, 14, None)
        im.disc(16, 18, 10, "LEAF2")
        im.rect(0, 18, 32, 14, None)
        im.disc(12, 12, 3, "LEAF3")
        im.rect(3, 18, 26, 4, "LEAF1")
        im.hline(3, 28, 18, "LEAF3")
        im.rect(5, 22, 22, 2, "LEAF0")
        star(im, 16, 13, 4, 1.6, "GOLD3")
    elif kind == "extra_life":        # a small copy of the player's tank
        im.blit(mini_tank(22), 5, 5)
    elif kind == "time_stop":         # alarm clock
        im.disc(9, 7, 4, "GOLD2")
        im.disc(23, 7, 4, "GOLD2")
        im.disc(16, 18, 11, "RED")
        im.disc(16, 18, 9, "GREY5")
        im.disc(15, 17, 8, "WHITE")
        for a in range(0, 360, 30):
            x = 16 + 7 * math.cos(math.radians(a))
            y = 18 + 7 * math.sin(math.radians(a))
            im.set(int(x), int(y), "GREY2")
        im.line(16, 18, 16, 12, "INK")
        im.line(16, 18, 20, 18, "INK")
        im.set(16, 18, "RED")
        im.rect(8, 28, 3, 3, "GREY1")
        im.rect(21, 28, 3, 3, "GREY1")
    elif kind == "upgrade":           # star
        star(im, 16, 17, 14, 6, "GOLD3", light="GOLD4", dark="GOLD2")
    elif kind == "pistol":
        im.rect(5, 9, 21, 6, "GREY3")
        im.hline(5, 25, 9, "GREY5")
        im.hline(5, 25, 14, "GREY1")
        im.rect(24, 8, 2, 2, "GREY2")
        im.poly([(8, 14), (15, 14), (13, 27), (6, 27)], "BRICK1")
        im.line(9, 15, 7, 26, "BRICK2")
        im.ring(16, 16.5, 1.2, 2.6, "GREY2")
        im.rect(3, 10, 2, 3, "GREY2")
    elif kind == "ship":
        im.poly([(2, 17), (30, 17), (25, 25), (7, 25)], "BRICK2")
        im.hline(3, 29, 17, "BRICK3")
        im.hline(7, 24, 24, "BRICK1")
        im.rect(11, 11, 10, 6, "GREY4")
        im.hline(11, 20, 11, "GREY5")
        im.rect(17, 6, 3, 5, "GREY2")
        im.rect(13, 13, 2, 2, "SEA2")
        im.rect(16, 13, 2, 2, "SEA2")
        for x in range(4, 30, 4):
            im.set(x, 27, "SEA2")
            im.set(x + 1, 28, "SEA3")
    im.outline("INK")
    return drop_shadow(im)


def mini_tank(size):
    """A simplified player tank for icons (lives, extra life); size 12..24."""
    im = Image(size, size)
    tw = max(3, size // 4)
    tracks_c = ("INK", "NIGHT", "GOLD0", "GOLD1")
    tanks.tracks(im, 0, 1, tw, size - 2, 0, tracks_c, period=3 if size < 18 else 4)
    tanks.tracks(im, size - tw, 1, tw, size - 2, 0, tracks_c, period=3 if size < 18 else 4)
    bevel_box(im, tw - 1, size // 4, size - 2 * tw + 2, size * 5 // 8, RAMP_GOLD)
    shaded_disc(im, size / 2.0, size * 0.58, size / 5.0, RAMP_GOLD)
    gw = 2 if size < 18 else 3
    tanks.gun(im, size / 2.0, 0, int(size * 0.5), gw + (1 if gw == 2 else 0), RAMP_GOLD)
    return im


DIGITS3 = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
}


def points(n):
    text = str(n)
    im = Image(len(text) * 4 + 1, 7)
    for i, ch in enumerate(text):
        for y, row in enumerate(DIGITS3[ch]):
            for x, p in enumerate(row):
                if p == "#":
                    im.set(1 + i * 4 + x, 1 + y, "WHITE")
    return im.outline("INK", diagonal=True)


# ---------------------------------------------------------------- HUD

def reserve_icon():
    # Drawn on 12 pixels and shown 32 units high, the most the column's pitch
    # allows: a tank a player can count on a phone.
    im = Image(12, 12)
    rows = ["....##....",
            "....##....",
            "##..##..##",
            "##########",
            "##.####.##",
            "####..####",
            "####..####",
            "##.####.##",
            "##########",
            "##......##"]
    for y, r in enumerate(rows):
        for x, p in enumerate(r):
            if p == "#":
                im.set(x + 1, y + 1, "GREY2" if x < 2 or x > 7 else "GREY4")
    im.set(5, 6, "WHITE")
    im.set(6, 6, "WHITE")
    return im.outline("INK")


def lives_icon():
    im = Image(16, 16)
    im.blit(mini_tank(14), 1, 1)
    return im.outline("INK")


def flag_icon():
    im = Image(16, 16)
    im.rect(3, 1, 2, 14, "GREY4")
    im.vline(4, 1, 14, "GREY2")
    im.poly([(5, 2), (14, 5), (5, 9)], "RED")
    im.line(5, 3, 11, 5, "ORANGE")
    im.rect(1, 14, 6, 2, "GREY2")
    return im.outline("INK")


def hud_digit(d):
    im = Image(7, 9)
    pixfont.draw(im, 1, 1, d, "WHITE")
    return im.outline("INK")


def editor_hatch():
    """White stripes four pixels apart and a one-pixel edge, on a clear
    ground: the level editor tints it (the fixed cells grey, a problem's
    cells red)."""
    im = Image(16, 16)
    for y in range(16):
        for x in range(16):
            if (x + y) % 4 == 0 or x in (0, 15) or y in (0, 15):
                im.set(x, y, (255, 255, 255, 255))
    return im


# ---------------------------------------------------------------- all

def build(reg):
    F, T, X, B, H = "Field", "Tanks", "Effects", "Bonuses", "HUD"
    reg.image("sprites/field/brick_part", brick_part(),
              "brick look of one wall part (a quarter of a cell); a block is 2x2 parts", F)
    reg.image("sprites/field/steel_part", steel_part(),
              "steel look of one wall part; also the fortified base ring", F)
    reg.clip("sprites/field/water", [water(i) for i in range(3)], 4, True,
             "water cell, tiles; animate all water cells together", F)
    reg.image("sprites/field/woods", woods(), "woods cell, drawn above tanks and bullets", F)
    reg.image("sprites/field/ice", ice(), "sliding surface cell, drawn under tanks", F)
    reg.image("sprites/field/border", border(), "field border cell, tiles", F)
    reg.image("sprites/field/spawn_marker", spawn_marker(), "enemy spawn point marker (the level editor shows it)", F)
    reg.image("sprites/editor/hatch", editor_hatch(),
              "level editor's cell mark, tinted: the fixed cells, a problem's cells", F)
    for d, tag in ((False, ""), (True, "_destroyed")):
        b = base(d)
        reg.image("sprites/field/base" + tag, b,
                  "the base, 2x2 cells" + (" after a hit" if d else ""), F)
        for name, (qx, qy) in (("q00", (0, 16)), ("q10", (16, 16)), ("q01", (0, 0)), ("q11", (16, 0))):
            reg.image("sprites/field/base%s_%s" % (tag, name), b.crop(qx, qy, 16, 16),
                      "quarter of the base%s: %s" % (
                          " (destroyed)" if d else "",
                          {"q00": "lower left", "q10": "lower right", "q01": "upper left", "q11": "upper right"}[name]), F)

    for g, what in ((1, "grade 1"), (2, "grade 2: longer gun"), (3, "grade 3: two bullets"),
                    (4, "grade 4: twin guns, breaks steel")):
        reg.clip("sprites/tanks/player_%d" % g, [tanks.tank("player", g, f) for f in range(2)], 12, True,
                 "player's tank, %s; frame 0 when still, both while moving" % what, T)
    for g, what in ((1, "basic"), (2, "fast"), (3, "power (rapid fire)"), (4, "heavy armour")):
        reg.clip("sprites/tanks/enemy_%d" % g, [tanks.tank("enemy", g, f) for f in range(2)], 12, True,
                 "enemy tank grade %d, %s; light body for the armour tint" % (g, what), T)
    reg.image("sprites/tanks/ship", ship(), "the ship bonus, drawn under a tank that carries it", T)
    reg.clip("sprites/tanks/shield", [shield(i) for i in range(2)], 15, True,
             "shield around an invulnerable tank", T)

    reg.image("sprites/fx/bullet", bullet(), "bullet, flying up (rotate with the gun)", X)
    reg.clip("sprites/fx/explosion_small", [fireball(16, r, 10 + i) for i, r in enumerate((3.5, 5.5, 7))],
             15, False, "bullet hits a wall, a border or another bullet", X)
    big = [fireball(32, 5, 20), fireball(32, 9, 21), fireball(32, 13, 22), fireball(32, 15, 23),
           fireball(32, 14, 24, smoke=True)]
    reg.clip("sprites/fx/explosion_big", big, 12, False, "tank or base destroyed", X)
    reg.clip("sprites/fx/spawn_star", [spawn_star(i) for i in range(4)], 16, True,
             "spawn/release twinkle; play 0,1,2,3,2,1,...", X)
    for n in (100, 200, 300, 400, 500):
        reg.image("sprites/fx/points_%d" % n, points(n), "points pop-up over a destroyed enemy or a taken bonus", X)
    reg.image("sprites/fx/gameover_label", label_picture(["GAME", "OVER"], "RED", 32, 20),
              "label rising over the field as the last life is lost", X)
    reg.image("sprites/fx/pause_label", label_picture(["PAUSE"], "GOLD3", 32, 11),
              "pause picture over the field", X)

    for k, what in (("base_defense", "base defence (spade)"), ("destroy_all", "destroy all enemies (grenade)"),
                    ("helmet", "helmet (shield)"), ("extra_life", "extra life (tank)"),
                    ("time_stop", "time stop (clock)"), ("upgrade", "tank upgrade (star)"),
                    ("pistol", "pistol"), ("ship", "ship")):
        reg.image("sprites/bonus/" + k, bonus(k), "bonus item: " + what, B)

    reg.image("sprites/hud/reserve_enemy", reserve_icon(), "one enemy left in reserve (HUD column)", H)
    reg.image("sprites/hud/lives", lives_icon(), "player lives, beside the count", H)
    reg.image("sprites/hud/level_flag", flag_icon(), "level number, beside the count", H)
    for d in "0123456789":
        reg.image("sprites/hud/digit_" + d, hud_digit(d), "HUD digit", H)
