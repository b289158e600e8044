"""Screen pieces: splash, cartridges, console, menus, tally, level chooser,
touch controls and the app icon.

Drawn at 1 art pixel = 4 canvas pixels of the 1920x1080 reference canvas; the
engine scales them with nearest neighbour. Texts that depend on the language
are never baked in, except the game's title on the two splash pictures.
"""

import math
import random

import pixfont
import sprites
import tanks
from canvas import Image
from shapes import shaded_disc, star

RAMP_BLUE = ["SEA0", "SEA1", "SEA1", "SEA2", "SEA3"]
RAMP_PANEL = ["INK", "NIGHT", "NIGHT", "GREY1", "GREY2"]
RAMP_PLASTIC = ["GREY1", "GREY2", "GREY3", "GREY4", "GREY5"]

# Accent of each world: cartridge band and, for the engine, the label colour.
WORLDS = [
    (1, "classic", "RED"),
    (2, "rivers", "SEA2"),
    (3, "glacier", "SEA3"),
    (4, "ironworks", "ORANGE"),
    (5, "wildwood", "LEAF3"),
]


def rounded(img, x, y, w, h, fill, r=2):
    img.rect(x + r, y, w - 2 * r, h, fill)
    img.rect(x, y + r, w, h - 2 * r, fill)
    # corners: a quarter disc each
    for cx, cy in ((x + r, y + r), (x + w - r, y + r), (x + r, y + h - r), (x + w - r, y + h - r)):
        img.disc(cx, cy, r, fill)


def plate(img, x, y, w, h, ramp, r=3):
    """A rounded, bevelled plate: dark rim, light top, dark bottom."""
    rounded(img, x, y, w, h, ramp[0], r)
    rounded(img, x + 1, y + 1, w - 2, h - 2, ramp[3], max(1, r - 1))
    rounded(img, x + 1, y + 2, w - 2, h - 3, ramp[1], max(1, r - 1))
    rounded(img, x + 2, y + 2, w - 4, h - 4, ramp[2], max(1, r - 2))


def title_text(lines, scale, ramp=("GOLD4", "GOLD3", "GOLD2", "GOLD1"), gap=2):
    """The game's title: gold letters with a thick ink rim and a shadow."""
    widths = [pixfont.text_width(s) * scale for s in lines]
    w = max(widths) + 4 * scale
    h = len(lines) * 7 * scale + (len(lines) - 1) * gap * scale + 4 * scale + 6 * scale
    im = Image(w, h)
    y = 2 * scale + 3 * scale
    for s, lw in zip(lines, widths):
        layer = Image(w, h)
        pixfont.draw(layer, (w - lw) // 2, y, s, "WHITE", scale=scale)
        for yy in range(h):
            for xx in range(w):
                if layer.opaque(xx, yy):
                    t = (yy - y) / (7.0 * scale)
                    k = 0 if t < 0.15 else 1 if t < 0.45 else 2 if t < 0.8 else 3
                    layer.set(xx, yy, ramp[k])
        im.blit(layer, 0, 0)
        y += (7 + gap) * scale
    for _ in range(max(1, scale // 2)):
        im.outline("INK", diagonal=True)
    shadow = Image(w, h)
    for yy in range(h):
        for xx in range(w):
            if im.opaque(xx - scale // 2, yy - scale // 2 - 1):
                shadow.set(xx, yy, "GOLD0")
    shadow.blit(im, 0, 0)
    return shadow


def night_sky(w, h, seed):
    im = Image(w, h, "SEA0")
    rnd = random.Random(seed)
    for y in range(h):
        for x in range(w):
            t = y / float(h)
            if t > 0.55 and (x + y) % 2 == 0 and rnd.random() < (t - 0.55) * 2.2:
                im.set(x, y, "SEA1")
            elif t < 0.35 and (x * 3 + y) % 2 == 0 and rnd.random() < (0.35 - t) * 2.5:
                im.set(x, y, "NIGHT")
    for _ in range(w * h // 700):
        im.set(rnd.randrange(w), rnd.randrange(int(h * 0.6)), rnd.choice(["GREY4", "SEA3", "WHITE"]))
    return im


def brick_band(img, y, h, x0=0, x1=None):
    b = sprites.brick_part()
    x1 = img.w if x1 is None else x1
    for yy in range(y, y + h, 8):
        for xx in range(x0, x1, 8):
            img.blit(b.crop(0, 0, min(8, x1 - xx), min(8, y + h - yy)), xx, yy)


# ---------------------------------------------------------------- splash

def splash(lang):
    im = night_sky(480, 270, 5)
    # a fortress wall along the bottom, with the base in a gap
    brick_band(im, 214, 56)
    steel = sprites.steel_part()
    for x in range(0, 480, 8):
        im.blit(steel, x, 206)
    im.hline(0, 479, 205, "INK")
    for x in range(0, 480, 32):                    # battlements
        im.rect(x + 4, 196, 16, 10, "GREY2")
        im.blit(steel, x + 4, 198)
        im.blit(steel, x + 12, 198)
        im.frame(x + 3, 196, 18, 10, "INK")
    base = sprites.base(False).scaled(2)
    im.blit(base, 240 - 32, 206)
    # tanks: the player in front, two enemies coming in
    p = tanks.tank("player", 3, 0).scaled(2)
    im.blit(p, 240 - 32, 128)
    e1 = tanks.tank("enemy", 1, 0).rot90().rot90().scaled(2)
    e2 = tanks.tank("enemy", 4, 0).rot90().rot90().rot90().scaled(2)
    im.blit(e1, 64, 128)
    im.blit(e2, 352, 132)
    boom = sprites.fireball(32, 13, 22).scaled(2)
    im.blit(boom, 116, 112)
    b = sprites.bullet().scaled(2)
    im.blit(b, 316, 162)
    im.blit(b.rot90().rot90().rot90(), 140, 158)
    if lang == "ru":
        t = title_text(["\u0421\u0422\u0410\u041b\u042c\u041d\u041e\u0419", "\u0411\u0410\u0421\u0422\u0418\u041e\u041d"], 5)
    else:
        t = title_text(["STEEL", "BASTION"], 5)
    im.blit(t, (480 - t.w) // 2, 6)
    return im


# ---------------------------------------------------------------- cartridges

def label_art(world, w, h):
    """The picture on a cartridge's label, one scene per world."""
    im = Image(w, h, "SEA0")
    if world == 1:      # classic: brick walls, a tank, a fight
        im = night_sky(w, h, 11)
        brick_band(im, h - 16, 16)
        brick_band(im, h - 32, 16, 0, 16)
        brick_band(im, h - 32, 16, w - 24, w)
        im.blit(tanks.tank("player", 1, 0), w // 2 - 16, h - 48)
        im.blit(tanks.tank("enemy", 1, 0).rot90().rot90(), 4, 2)
        im.blit(sprites.fireball(16, 6, 3), w - 22, 6)
    elif world == 2:    # rivers: water everywhere, a tank on a ship
        for y in range(0, h, 16):
            for x in range(0, w, 16):
                im.blit(sprites.water((x // 16 + y // 16) % 3), x, y)
        im.blit(sprites.woods(), 0, 0)
        im.blit(sprites.woods(), w - 16, h - 16)
        im.blit(sprites.ship(), w // 2 - 16, h // 2 - 14)
        im.blit(tanks.tank("player", 2, 0), w // 2 - 16, h // 2 - 14)
    elif world == 3:    # glacier: ice fields under snowy peaks
        im = Image(w, h, "SEA1")
        for y in range(h // 2):
            for x in range(w):
                if (x + y) % 2 == 0 and y > h // 4:
                    im.set(x, y, "SEA2")
        for px, ph in ((10, 26), (34, 34), (60, 24)):
            im.poly([(px - 22, h // 2 + 4), (px, h // 2 - ph), (px + 22, h // 2 + 4)], "GREY3")
            im.poly([(px - 7, h // 2 - ph + 10), (px, h // 2 - ph), (px + 7, h // 2 - ph + 10), (px + 2, h // 2 - ph + 8), (px - 2, h // 2 - ph + 11)], "WHITE")
            im.line(px, h // 2 - ph, px + 21, h // 2 + 3, "GREY2")
        for y in range(h // 2 + 2, h, 16):
            for x in range(0, w, 16):
                im.blit(sprites.ice(), x, y)
        im.blit(tanks.tank("enemy", 2, 1).rot90(), w // 2 - 2, h - 34)
    elif world == 4:    # ironworks: steel maze and furnace glow
        im = Image(w, h, "NIGHT")
        for y in range(h):
            for x in range(w):
                if y > h - 24 and (x + y) % 2 == 0:
                    im.set(x, y, "BRICK1" if y > h - 12 else "BRICK0")
        steel = sprites.steel_part()
        maze = ["X.XXXX.X.", "X......X.", "XXX.XX.XX", "....X....", ".XX.X.XXX", ".X......X"]
        for r, row in enumerate(maze):
            for cI, ch in enumerate(row):
                if ch == "X":
                    im.blit(steel, cI * 8 + 2, r * 8 + 2)
        im.blit(tanks.tank("enemy", 4, 0).rot90().rot90().rot90(), w - 36, h - 36)
        im.disc(14, h - 10, 6, "ORANGE")
        im.disc(14, h - 10, 3, "GOLD4")
    else:               # wildwood: forest and a hidden tank
        im = Image(w, h, "LEAF0")
        for y in range(0, h, 16):
            for x in range(0, w, 16):
                if (x // 16 * 3 + y // 16) % 5 != 2:
                    im.blit(sprites.woods(), x, y)
        t = tanks.tank("player", 1, 0)
        im.blit(t, w // 2 - 16, h // 2 - 10)
        woods = sprites.woods()
        for ox, oy in ((w // 2 - 16, h // 2 - 10), (w // 2, h // 2 + 6)):
            for y in range(16):          # a dither, not a blend: stays in the palette
                for x in range(16):
                    if (x + y) % 2 == 0 and woods.opaque(x, y):
                        im.set(ox + x, oy + y, woods.get(x, y))
    return im


def cartridge(world, accent):
    W, H = 96, 112
    im = Image(W, H)
    # body: a grey plastic shell with grip ridges on the shoulders
    plate(im, 0, 0, W, H, RAMP_PLASTIC, r=4)
    im.rect(8, H - 10, W - 16, 10, None)           # contact notch at the bottom
    im.rect(10, H - 12, W - 20, 3, "GREY1")
    im.hline(8, W - 9, H - 11, "INK")
    for x in range(10, W - 10, 4):                # contacts
        im.rect(x + 1, H - 9, 2, 6, "GOLD2")
        im.set(x + 1, H - 9, "GOLD4")
    im.frame(8, H - 10, W - 16, 10, "INK")
    for y in range(4, 14, 3):                      # grips
        im.hline(6, 18, y, "GREY2")
        im.hline(6, 18, y + 1, "GREY4")
        im.hline(W - 19, W - 7, y, "GREY2")
        im.hline(W - 19, W - 7, y + 1, "GREY4")
    # label: accent band with the title, picture below
    lx, ly, lw, lh = 8, 16, W - 16, 82
    im.rect(lx - 1, ly - 1, lw + 2, lh + 2, "INK")
    im.rect(lx, ly, lw, 12, accent)
    im.hline(lx, lx + lw - 1, ly, "WHITE" if accent != "SEA3" else "GREY5")
    pixfont.draw(im, lx + (lw - pixfont.text_width("BASTION")) // 2, ly + 3, "BASTION", "INK")
    art = label_art(world, lw, lh - 14)
    im.blit(art, lx, ly + 14)
    im.hline(lx, lx + lw - 1, ly + 13, "INK")
    im.hline(lx, lx + lw - 1, ly + 12, accent)
    # world number plate in the corner, as a printed sticker
    im.rect(lx + lw - 13, ly + lh - 13, 12, 12, "INK")
    im.rect(lx + lw - 12, ly + lh - 12, 10, 10, accent)
    pixfont.draw(im, lx + lw - 9, ly + lh - 11, str(world), "INK")
    return im


def world_badge(world, accent):
    """A round badge per world for the level-start screen: brick, wave,
    snowflake, gear, tree."""
    im = Image(32, 32)
    im.disc(16, 16, 16, "INK")
    im.disc(16, 16, 15, accent)
    im.disc(16, 16, 12.5, "NIGHT")
    im.ring(16, 16, 12.5, 13.5, "INK")
    if world == 1:
        b = sprites.brick_part()
        for y in (8, 16):
            for x in (8, 16):
                im.blit(b, x, y)
    elif world == 2:
        for y0 in (11, 17):
            for x in range(7, 26):
                y = y0 + int(round(1.6 * math.sin((x - 7) * math.pi / 4.5)))
                im.set(x, y, "SEA3")
                im.set(x, y + 1, "SEA2")
    elif world == 3:
        for a in range(0, 180, 60):
            dx, dy = math.cos(math.radians(a)), math.sin(math.radians(a))
            im.line(int(round(16 - 8 * dx)), int(round(16 - 8 * dy)), int(round(16 + 8 * dx)), int(round(16 + 8 * dy)), "WHITE")
        im.disc(16.5, 16.5, 1.5, "SEA3")
    elif world == 4:
        for k in range(8):
            a = math.radians(k * 45)
            im.disc(16 + 7 * math.cos(a), 16 + 7 * math.sin(a), 2, "GREY3")
        im.disc(16, 16, 6.5, "GREY3")
        im.disc(16, 16, 2.5, "NIGHT")
        im.set(13, 12, "GREY5")
    else:
        im.poly([(16, 6), (23, 16), (19, 16), (24, 22), (8, 22), (13, 16), (9, 16)], "LEAF2")
        im.line(16, 7, 11, 15, "LEAF3")
        im.rect(15, 22, 3, 4, "BRICK1")
    return im


def cartridge_plate():
    """The name plate under each cartridge; the world's name is a text on it."""
    im = Image(96, 20)
    plate(im, 0, 0, 96, 20, RAMP_PANEL, r=3)
    im.hline(4, 91, 3, "GREY2")
    return im


def console_menu():
    """The console the carousel stands on: cartridges slot into its top."""
    W, H = 240, 80
    im = Image(W, H)
    plate(im, 0, 14, W, H - 14, RAMP_PLASTIC, r=5)
    plate(im, 60, 0, 120, 22, ["INK", "NIGHT", "GREY1", "GREY2", "GREY3"], r=3)
    im.rect(68, 6, 104, 6, "INK")                  # the slot
    im.hline(68, 171, 12, "GREY2")
    im.rect(12, 30, 216, 3, "GREY2")
    im.hline(12, 227, 30, "GREY4")
    pixfont.draw(im, 14, 42, "STEEL BASTION", "GREY1")
    pixfont.draw(im, 13, 41, "STEEL BASTION", "GREY5")
    plate(im, 150, 44, 30, 14, ["INK", "BRICK0", "BRICK1", "BRICK2", "BRICK3"], r=2)
    plate(im, 188, 44, 30, 14, ["INK", "GREY1", "GREY2", "GREY3", "GREY4"], r=2)
    im.disc(20, 64, 3, "INK")
    im.disc(20, 64, 2, "RED")
    im.set(19, 63, "ORANGE")
    for x in range(40, 130, 6):                    # vents
        im.rect(x, 62, 3, 6, "GREY1")
        im.hline(x, x + 2, 68, "GREY4")
    return im


def console_frame(big):
    """Full-screen frame round the play field, window transparent. The big
    layout moves the field left and widens the right-hand control pad."""
    W, H = 480, 270
    im = Image(W, H, "GREY2")
    wx = 96 if big else 126
    wy, ww, wh = 15, 228, 240
    rnd = random.Random(3)
    for y in range(H):
        for x in range(W):
            if rnd.random() < 0.06:
                im.set(x, y, "GREY1" if rnd.random() < 0.5 else "GREY3")
    # bezel round the window
    im.rect(wx - 8, wy - 8, ww + 16, wh + 16, "GREY1")
    im.rect(wx - 7, wy - 7, ww + 14, wh + 14, "NIGHT")
    im.hline(wx - 8, wx + ww + 7, wy + wh + 8, "GREY4")
    im.vline(wx + ww + 8, wy - 8, wy + wh + 8, "GREY4")
    im.rect(wx - 2, wy - 2, ww + 4, wh + 4, "INK")
    im.rect(wx, wy, ww, wh, None)
    for y in (4, H - 5):                           # screws
        for x in (6, W - 7):
            im.disc(x + 0.5, y + 0.5, 2.5, "GREY1")
            im.set(x, y, "GREY4")
            im.hline(x - 1, x + 1, y, "GREY1")
    # side grilles where the touch controls sit
    for x0, x1 in ((10, wx - 16), (wx + ww + 16, W - 10)):
        for y in range(30, H - 30, 6):
            im.hline(x0, x1, y, "GREY1")
            im.hline(x0, x1, y + 1, "GREY3")
    return im


def arrow(direction, pressed):
    W, H = 24, 32
    im = Image(W, H)
    dy = 1 if pressed else 0
    ramp = ["INK", "GOLD1", "GOLD2", "GOLD3", "GOLD4"] if not pressed else ["INK", "GOLD0", "GOLD1", "GOLD2", "GOLD3"]
    pts = [(20, 2), (20, 30), (3, 16)]
    if not pressed:
        im.poly([(x + 1, y + 2) for x, y in pts], "GOLD0")
    im.poly([(x, y + dy) for x, y in pts], ramp[0])
    inner = [(18.5, 6 + dy), (18.5, 26 + dy), (6, 16 + dy)]
    im.poly(inner, ramp[2])
    im.line(18, 6 + dy, 7, 15 + dy, ramp[3])
    im.vline(18, 7 + dy, 25 + dy, ramp[1])
    if direction == "right":
        im = im.flip_h()
    return im


# ---------------------------------------------------------------- level start / tally

def curtain(bottom):
    """Half of the level-start curtain; the game scales it vertically."""
    W, H = 480, 136
    im = Image(W, H, "GREY2")
    for y in range(H):
        for x in range(W):
            if (x // 4 + y // 4) % 2 == 0 and (x + y) % 2 == 0:
                im.set(x, y, "GREY1")
    edge = H - 6
    im.rect(0, edge, W, 6, "GREY1")
    for x in range(0, W, 12):                      # hazard stripe on the meeting edge
        im.poly([(x, edge + 1), (x + 6, edge + 1), (x + 3, edge + 5), (x - 3, edge + 5)], "GOLD2")
    im.hline(0, W - 1, edge, "INK")
    im.hline(0, W - 1, H - 1, "INK")
    im.hline(0, W - 1, edge - 1, "GREY3")
    return im.flip_v() if bottom else im


def tally_arrow():
    im = Image(8, 8)
    im.poly([(7, 0), (7, 8), (1, 4)], "WHITE")
    return im


def tally_line():
    im = Image(64, 2, "WHITE")
    im.hline(0, 63, 1, "GREY3")
    return im


def panel(w, h, trim="GOLD2"):
    im = Image(w, h)
    rounded(im, 0, 0, w, h, "INK", 4)
    rounded(im, 1, 1, w - 2, h - 2, "GREY1", 3)
    rounded(im, 2, 2, w - 4, h - 4, "NIGHT", 3)
    im.rect(5, 5, w - 10, 1, trim)
    im.rect(5, h - 6, w - 10, 1, trim)
    im.rect(5, 5, 1, h - 10, trim)
    im.rect(w - 6, 5, 1, h - 10, trim)
    for x in (3, w - 4):
        for y in (3, h - 4):
            im.set(x, y, "GREY3")
    for y in range(7, h - 7):
        for x in range(7, w - 7):
            if (x + y) % 4 == 0 and (x // 2 + y) % 3 == 0:
                im.set(x, y, "SEA0")
    return im


def level_cell(state):
    im = Image(24, 24)
    if state == "locked":
        plate(im, 0, 0, 24, 24, ["INK", "NIGHT", "GREY1", "GREY1", "GREY2"], r=3)
        im.rect(9, 12, 7, 6, "GREY2")              # padlock
        im.ring(12.5, 12, 1.5, 3, "GREY2")
        im.rect(9, 12, 7, 6, "GREY2")
        im.set(12, 14, "INK")
        im.set(12, 15, "INK")
        return im
    ramps = {"open": ["INK", "SEA0", "SEA1", "SEA2", "SEA3"],
             "passed": ["INK", "LEAF0", "LEAF1", "LEAF2", "LEAF3"],
             "current": ["INK", "GOLD1", "GOLD2", "GOLD3", "GOLD4"],
             "back": ["INK", "BRICK0", "BRICK1", "BRICK2", "BRICK3"]}
    plate(im, 0, 0, 24, 24, ramps[state], r=3)
    if state == "passed":
        star(im, 19, 5, 3.4, 1.4, "GOLD3")
    if state == "current":
        im.frame(2, 2, 20, 20, "WHITE")
    if state == "back":                            # a small cartridge: back to the worlds
        im.rect(7, 5, 10, 12, "GREY3")
        im.rect(8, 7, 8, 6, "RED")
        im.rect(8, 16, 8, 2, "GOLD2")
        im.frame(6, 4, 12, 15, "INK")
    return im


def button(state, w=96, h=24):
    """A raised key: light top sheen, darker lower half, shadow under it.
    Pressed sits two pixels lower with no shadow; disabled is grey."""
    im = Image(w, h)
    if state == "disabled":
        body = ["INK", "GREY1", "GREY2", "GREY2", "GREY3"]
    elif state == "pressed":
        body = ["INK", "SEA0", "SEA1", "SEA1", "SEA2"]
    else:
        body = ["INK", "SEA1", "SEA2", "SEA3", "WHITE"]
    top = 2 if state == "pressed" else 0
    if state != "pressed":
        rounded(im, 0, 2, w, h - 2, "SEA0" if state == "normal" else "NIGHT", 3)
    rounded(im, 0, top, w, h - 2, body[0], 3)
    rounded(im, 1, top + 1, w - 2, h - 4, body[2], 2)
    im.rect(2, top + h - 6, w - 4, 2, body[1])                          # shaded lower lip
    im.hline(3, w - 4, top + 1, body[3])                                # sheen
    im.hline(4, w // 3, top + 2, body[4] if state == "normal" else body[3])
    im.set(2, top + 2, body[3])
    return im


# ---------------------------------------------------------------- icons

def toggle_icon(kind, on):
    im = Image(16, 16)
    fg = "GREY5" if on else "GREY3"
    if kind == "sound":
        im.rect(2, 6, 3, 4, fg)
        im.poly([(4, 6), (9, 2), (9, 14), (4, 10)], fg)
        if on:
            im.ring(9, 8, 3, 4, "SEA3")
            im.ring(9, 8, 5.5, 6.5, "SEA2")
            im.rect(0, 0, 10, 16, None)
            im.rect(2, 6, 3, 4, fg)
            im.poly([(4, 6), (9, 2), (9, 14), (4, 10)], fg)
    elif kind == "vibro":
        im.rect(5, 1, 7, 14, fg)
        im.rect(6, 3, 5, 8, "SEA1" if on else "GREY1")
        im.set(8, 12, "INK")
        if on:
            for x in (2, 14):
                im.vline(x, 4, 5, "GOLD3")
                im.vline(x + (1 if x == 2 else -1), 6, 7, "GOLD3")
                im.vline(x, 8, 9, "GOLD3")
                im.vline(x + (1 if x == 2 else -1), 10, 11, "GOLD3")
    elif kind == "vsync":   # a screen on its stand, its picture in step when on
        im.rect(1, 1, 14, 11, fg)
        im.rect(2, 2, 12, 9, "SEA1" if on else "GREY1")
        if on:
            for y in (3, 6, 9):
                im.rect(3, y, 10, 1, "SEA3")
        im.rect(6, 12, 4, 2, fg)
        im.rect(4, 14, 8, 1, fg)
    else:   # big buttons: a large and a small circle
        im.disc(5.5, 10.5, 4.5 if on else 3, fg)
        im.disc(12, 5, 3 if on else 2, fg)
        if on:
            im.disc(4.5, 9.5, 1.5, "WHITE")
    if not on:
        im.line(1, 14, 14, 1, "RED")
        im.line(2, 14, 15, 1, "RED")
    return im.outline("INK")


def action_icon(kind):
    """16x16 marks for the menu buttons, white on transparent like the toggles."""
    im = Image(16, 16)
    fg = "GREY5"
    if kind == "continue":
        im.poly([(4, 2), (13, 8), (4, 14)], fg)
    elif kind == "replay":
        im.ring(8, 8.5, 3.5, 5.5, fg)
        im.rect(8, 1, 8, 7, None)
        im.poly([(8, 0), (13, 3.5), (8, 7)], fg)
    elif kind == "levels":
        for y in (2, 7, 12):
            for x in (2, 7, 12):
                im.rect(x, y, 3, 3, fg if (x, y) != (12, 12) else "GOLD3")
    elif kind == "exit":
        im.rect(2, 1, 7, 14, "GREY3")
        im.rect(3, 2, 5, 12, "NIGHT")
        im.set(6, 8, "GOLD3")
        im.rect(8, 7, 5, 2, fg)
        im.poly([(11, 4), (15, 8), (11, 12)], fg)
    elif kind == "cartridge":
        im.rect(3, 1, 10, 13, "GREY3")
        im.rect(4, 3, 8, 6, "RED")
        im.rect(4, 12, 8, 2, "GOLD2")
        im.rect(2, 14, 12, 1, None)
    elif kind == "home":
        im.poly([(8, 1), (15, 8), (1, 8)], fg)
        im.rect(3, 8, 10, 6, fg)
        im.rect(7, 10, 3, 4, "NIGHT")
    elif kind.startswith("arrow_"):                # the level grid's cursor keys
        tri = {"up": [(8, 2), (14, 10), (2, 10)], "down": [(2, 5), (14, 5), (8, 13)],
               "left": [(2, 8), (10, 2), (10, 14)], "right": [(5, 2), (13, 8), (5, 14)]}
        stem = {"up": (6, 10, 4, 4), "down": (6, 2, 4, 4), "left": (10, 6, 4, 4), "right": (2, 6, 4, 4)}
        d = kind[len("arrow_"):]
        im.poly(tri[d], fg)
        im.rect(*stem[d], fg)
    elif kind == "controls":                       # a gamepad: the key and button map
        im.rect(2, 5, 12, 7, fg)
        im.rect(1, 7, 2, 6, fg)
        im.rect(13, 7, 2, 6, fg)
        im.rect(4, 7, 3, 1, "INK")                 # the cross
        im.rect(5, 6, 1, 3, "INK")
        im.set(11, 6, "RED")                       # the buttons
        im.set(12, 8, "GOLD3")
        im.set(10, 8, "SEA3")
        im.set(11, 9, "LEAF3")
    elif kind == "choose":                         # a tick: play the level under the cursor
        im.line(2, 8, 6, 12, "LEAF3")
        im.line(2, 9, 6, 13, "LEAF3")
        im.line(6, 12, 14, 3, "LEAF3")
        im.line(6, 13, 14, 4, "LEAF3")
        im.line(7, 13, 15, 4, "LEAF3")
    return im.outline("INK")


def focus_frame():
    """The keyboard and gamepad focus: a gold corner frame laid round a button.
    Nine-sliced with a 4-pixel border, so it fits any button."""
    im = Image(16, 16)
    im.frame(0, 0, 16, 16, "INK")
    im.frame(1, 1, 14, 14, "GOLD3")
    im.frame(2, 2, 12, 12, "GOLD4")
    im.frame(3, 3, 10, 10, "INK")
    im.rect(4, 4, 8, 8, None)
    return im


def star_icon(full):
    im = Image(20, 20)
    if full:
        star(im, 10, 10.5, 9.5, 4, "GOLD3", light="GOLD4", dark="GOLD2")
    else:
        star(im, 10, 10.5, 9.5, 4, "GREY1")
        star(im, 10, 10.5, 7, 2.8, "NIGHT")
    return im.outline("INK")


def rate_panel():
    """The star panel's plate: the stars are the panel's own buttons, laid
    over it in one row, so the plate draws none of its own."""
    return panel(200, 110, trim="GOLD2")


def offer_panel():
    """Rewarded video offer: a spare tank behind a play sign."""
    im = panel(200, 120, trim="TEAL")
    t = sprites.mini_tank(22).scaled(2)
    im.blit(t, 30, 44)
    im.disc(130, 66, 20, "INK")
    im.disc(130, 66, 19, "TEAL")
    im.disc(130, 66, 16, "SEA0")
    im.poly([(123, 55), (141, 66), (123, 77)], "WHITE")
    pixfont.draw(im, 78, 58, "+1", "GOLD3", scale=2, shadow="INK")
    return im


def loading(frame):
    """A turning track wheel for the loading overlay."""
    im = Image(16, 16)
    im.disc(8, 8, 7, "GREY2")
    im.disc(8, 8, 5, "GREY3")
    im.disc(8, 8, 2, "GREY1")
    for k in range(4):
        a = math.radians(frame * 22.5 + k * 90)
        im.disc(8 + 4.5 * math.cos(a), 8 + 4.5 * math.sin(a), 1.3, "GREY5")
    return im.outline("INK")


def dim():
    return Image(4, 4, (16, 16, 24, 170))


# ---------------------------------------------------------------- touch controls

def joystick_base(size):
    im = Image(size, size)
    c = size / 2.0
    im.disc(c, c, c, "INK")
    im.disc(c, c, c - 1, (67, 74, 94, 200))
    im.ring(c, c, c - 4, c - 2, (107, 113, 134, 220))
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):   # direction marks
        x, y = c + dx * (c - 9), c + dy * (c - 9)
        if dy:
            im.poly([(x - 4, y - dy * 2), (x + 4, y - dy * 2), (x, y + dy * 3)], "GREY4")
        else:
            im.poly([(x - dx * 2, y - 4), (x - dx * 2, y + 4), (x + dx * 3, y)], "GREY4")
    return im


def joystick_dir(size, direction):
    """Highlight of the pushed direction, laid over the joystick base."""
    im = Image(size, size)
    c = size / 2.0
    ang = {"right": 0, "down": 90, "left": 180, "up": 270}[direction]
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            d = math.hypot(dx, dy)
            a = (math.degrees(math.atan2(dy, dx)) - ang + 540) % 360 - 180
            if abs(a) < 40 and c * 0.45 < d < c - 1:
                im.set(x, y, (255, 243, 160, 120) if d < c - 4 else (247, 203, 69, 230))
    return im


def joystick_knob(size, pressed):
    im = Image(size, size)
    r = size / 2.0
    ramp = ["INK", "GOLD1", "GOLD2", "GOLD3", "GOLD4"] if not pressed else ["INK", "GOLD0", "GOLD1", "GOLD2", "GOLD3"]
    shaded_disc(im, r, r, r, ramp)
    im.ring(r, r, r * 0.45, r * 0.55, ramp[1])
    return im


def round_button(size, ramp, pressed, symbol):
    im = Image(size, size + 2)
    r = size / 2.0
    if not pressed:
        im.disc(r, r + 2, r, "INK")
        im.disc(r, r + 2, r - 1, ramp[0])
    oy = 2 if pressed else 0
    dark = [ramp[0], ramp[1], ramp[1], ramp[2], ramp[3]] if pressed else ramp
    im.disc(r, r + oy, r, "INK")
    shaded_disc(im, r, r + oy, r - 1, dark, rim=False)
    symbol(im, r, r + oy, size)
    return im


def _shell(im, cx, cy, size, colour="WHITE"):
    s = size / 40.0
    w = max(2, int(6 * s))
    h = max(4, int(14 * s))
    x = int(cx - w / 2)
    y = int(cy - h / 2)
    im.rect(x, y + w // 2, w, h - w // 2, colour)
    im.disc(cx, y + w / 2.0 + 0.5, w / 2.0, colour)
    im.rect(x, y + h - max(1, int(3 * s)), w, max(1, int(2 * s)), "INK")


def fire_symbol(n):
    def draw(im, cx, cy, size):
        if n == 1:
            _shell(im, cx, cy, size)
        else:
            _shell(im, cx - size * 0.13, cy, size)
            _shell(im, cx + size * 0.13, cy, size)
    return draw


def menu_symbol(im, cx, cy, size):
    w = int(size * 0.5)
    t = max(1, size // 10)
    step = max(t + 2, size // 6)
    x = int(cx - w / 2)
    y0 = int(cy) - t // 2
    for k in (-1, 0, 1):
        im.rect(x, y0 + k * step, w, t, "WHITE")


def pause_symbol(im, cx, cy, size):
    t = max(2, size // 6)
    h = int(size * 0.45)
    im.rect(int(cx - t * 1.5), int(cy - h / 2), t, h, "WHITE")
    im.rect(int(cx + t * 0.5), int(cy - h / 2), t, h, "WHITE")


def app_icon(size):
    """Drawn at 16 or 32 art pixels, then scaled up whole."""
    im = Image(size, size)
    if size == 16:
        im.rect(0, 0, 16, 16, "INK")
        im.rect(1, 1, 14, 14, "SEA0")
        im.rect(1, 11, 14, 4, "BRICK1")
        im.hline(1, 14, 11, "BRICK3")
        im.vline(5, 12, 14, "BRICK0")
        im.vline(10, 12, 14, "BRICK0")
        im.blit(sprites.mini_tank(12), 2, 1)
        return im
    im.rect(0, 0, 32, 32, "INK")
    rounded(im, 1, 1, 30, 30, "SEA0", 3)
    for y in range(2, 14):
        for x in range(2, 30):
            if (x + y) % 2 == 0 and y < 8:
                im.set(x, y, "NIGHT")
    brick_band(im, 24, 7, 2, 30)
    im.hline(2, 29, 23, "INK")
    star(im, 26, 6, 3.5, 1.5, "GOLD4")
    t = sprites.mini_tank(20)
    t.outline("INK")
    im.blit(t, 5, 3)
    return im


# ---------------------------------------------------------------- all

def build(reg):
    S, C, M, L, K, I = "Front end", "Cartridges", "Menus", "Level start and tally", "Touch controls", "App icon"
    reg.image("sprites/ui/splash_en", splash("en"), "splash picture, English (scene 0)", S, ui=True)
    reg.image("sprites/ui/splash_ru", splash("ru"), "splash picture, Russian, Ukrainian, Belarusian (scene 0)", S, ui=True)
    reg.image("sprites/ui/title_en", title_text(["STEEL BASTION"], 3), "game title for the main menu, English", S, ui=True)
    reg.image("sprites/ui/title_ru", title_text(["\u0421\u0422\u0410\u041b\u042c\u041d\u041e\u0419 \u0411\u0410\u0421\u0422\u0418\u041e\u041d"], 3),
              "game title for the main menu, Russian", S, ui=True)
    for n, name, accent in WORLDS:
        reg.image("sprites/ui/cartridge_%d" % n, cartridge(n, accent),
                  "cartridge of world %d (%s); carousel and intro" % (n, name), C, ui=True,
                  accent=accent)
    for n, name, accent in WORLDS:
        reg.image("sprites/ui/world_badge_%d" % n, world_badge(n, accent),
                  "badge of world %d (%s) for the level-start screen" % (n, name), C, ui=True)
    reg.image("sprites/ui/cartridge_plate", cartridge_plate(), "plate under a cartridge for the world's name", C, ui=True)
    reg.image("sprites/ui/console", console_menu(), "console the carousel stands on (main menu)", C, ui=True)
    for d in ("left", "right"):
        reg.image("sprites/ui/arrow_%s" % d, arrow(d, False), "carousel arrow", C, ui=True)
        reg.image("sprites/ui/arrow_%s_pressed" % d, arrow(d, True), "carousel arrow, pressed", C, ui=True)
    reg.image("sprites/ui/console_frame_standard", console_frame(False),
              "frame round the play field, standard layout (window 228x240 art px at 126,15)", M, ui=True)
    reg.image("sprites/ui/console_frame_big", console_frame(True),
              "frame round the play field, big-button layout (window at 96,15)", M, ui=True)
    reg.image("sprites/ui/panel_large", panel(200, 150), "menu panel (in-game menu, exit confirmation)", M, ui=True)
    reg.image("sprites/ui/panel_small", panel(160, 80), "small panel (replay confirmation, prompts)", M, ui=True)
    reg.image("sprites/ui/dim", dim(), "dimmed backdrop behind the menus; stretch to the screen", M, ui=True)
    for st in ("normal", "pressed", "disabled"):
        reg.image("sprites/ui/button_%s" % st, button(st), "menu button, %s; the label is a text on it" % st, M, ui=True)
    for st in ("normal", "pressed", "disabled"):
        reg.image("sprites/ui/button_small_%s" % st, button(st, 40, 24), "small button (yes/no, arrows of the level grid), %s" % st, M, ui=True)
    for kind in ("sound", "vibro", "bigbuttons", "vsync"):
        for on in (True, False):
            reg.image("sprites/ui/icon_%s_%s" % (kind, "on" if on else "off"), toggle_icon(kind, on),
                      "toggle icon: %s %s" % (kind, "on" if on else "off"), M, ui=True)
    for kind, what in (("continue", "resume the game"), ("replay", "play the level again"),
                       ("levels", "choose a level"), ("exit", "leave the game / exit"),
                       ("cartridge", "back to the cartridges"), ("home", "main menu"),
                       ("arrow_up", "level grid cursor up"), ("arrow_down", "level grid cursor down"),
                       ("arrow_left", "level grid cursor left"), ("arrow_right", "level grid cursor right"),
                       ("choose", "play the level under the grid cursor"),
                       ("controls", "the controls panel (keys and gamepad buttons)")):
        reg.image("sprites/ui/icon_%s" % kind, action_icon(kind), "menu button icon: " + what, M, ui=True)
    reg.image("sprites/ui/focus_frame", focus_frame(),
              "keyboard and gamepad focus round a button; nine-slice, 4 px border", M, ui=True)
    reg.image("sprites/ui/star_empty", star_icon(False), "rating star, not chosen", M, ui=True)
    reg.image("sprites/ui/star_full", star_icon(True), "rating star, chosen", M, ui=True)
    reg.image("sprites/ui/rate_panel", rate_panel(), "the star panel's plate (its five stars are buttons over it)", M, ui=True)
    reg.image("sprites/ui/offer_panel", offer_panel(), "rewarded-video offer panel (extra life)", M, ui=True)
    reg.clip("sprites/ui/loading", [loading(i) for i in range(4)], 10, True, "loading overlay spinner", M, ui=True)
    for st in ("open", "passed", "current", "locked", "back"):
        reg.image("sprites/ui/level_cell_%s" % st, level_cell(st),
                  "level chooser slot: %s" % {"open": "available", "passed": "level passed",
                                              "current": "under the cursor", "locked": "not yet available",
                                              "back": "slot 36, back to the cartridges"}[st], L, ui=True)
    reg.image("sprites/ui/curtain_top", curtain(False), "level-start curtain, upper half (scaled vertically)", L, ui=True)
    reg.image("sprites/ui/curtain_bottom", curtain(True), "level-start curtain, lower half", L, ui=True)
    reg.image("sprites/ui/tally_panel", panel(240, 200, trim="GREY2"), "tally screen backdrop", L, ui=True)
    reg.image("sprites/ui/tally_arrow", tally_arrow(), "tally row arrow pointing at the enemy icon", L, ui=True)
    reg.image("sprites/ui/tally_line", tally_line(), "tally line above the total", L, ui=True)
    for g in range(1, 5):
        reg.image("sprites/ui/tally_enemy_%d" % g, tanks.tank("enemy", g, 0), "tally row icon, enemy grade %d" % g, L, ui=True)

    for big in (False, True):
        sfx = "_big" if big else ""
        js, kn, fb, mb = (72, 32, 52, 28) if big else (56, 24, 40, 20)
        size = "big" if big else "normal"
        reg.image("sprites/controls/joystick_base" + sfx, joystick_base(js), "joystick area (%s)" % size, K, ui=True)
        reg.image("sprites/controls/joystick_knob" + sfx, joystick_knob(kn, False), "joystick knob (%s)" % size, K, ui=True)
        reg.image("sprites/controls/joystick_knob%s_pressed" % sfx, joystick_knob(kn, True), "joystick knob held (%s)" % size, K, ui=True)
        for d in ("up", "down", "left", "right"):
            reg.image("sprites/controls/dir_%s%s" % (d, sfx), joystick_dir(js, d),
                      "pressed overlay of direction %s, over the joystick (%s)" % (d, size), K, ui=True)
        red = ["BRICK0", "BRICK1", "RED", "ORANGE", "GOLD4"]
        gold = ["GOLD0", "GOLD1", "GOLD2", "GOLD3", "GOLD4"]
        grey = ["GREY1", "GREY2", "GREY3", "GREY4", "GREY5"]
        for n, ramp in ((1, red), (2, gold)):
            for pressed in (False, True):
                reg.image("sprites/controls/fire_%d%s%s" % (n, sfx, "_pressed" if pressed else ""),
                          round_button(fb, ramp, pressed, fire_symbol(n)),
                          "fire button %d%s (%s)" % (n, ", pressed" if pressed else "", size), K, ui=True)
        for name, sym in (("menu", menu_symbol), ("pause", pause_symbol)):
            for pressed in (False, True):
                reg.image("sprites/controls/%s%s%s" % (name, sfx, "_pressed" if pressed else ""),
                          round_button(mb, grey, pressed, sym),
                          "%s button%s (%s)" % (name, ", pressed" if pressed else "", size), K, ui=True)

    small, large = app_icon(16), app_icon(32)
    for px in (16, 32, 48, 64, 128, 256, 512):
        src = small if px in (16, 48) else large
        reg.image("icons/icon_%d" % px, src.scaled(px // src.w), "app icon %dx%d" % (px, px), I, ui="icon")
