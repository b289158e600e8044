"""Draws every sprite, clip frame and screen piece on one sheet: docs/gallery.png.

Groups in the order the generators made them, field sprites at x3 and screen
pieces at x1 or x2 (their real size on the 1920x1080 canvas is 4x), with the
name of each picture under it in Bastion Pixel.
"""

import pixfont
from canvas import Image

WIDTH = 1920
PAD = 10


def _scale_for(img, ui):
    if not ui:
        return 3 if img.w <= 32 and img.h <= 32 else 2
    if img.w >= 200 or img.h >= 150:
        return 1
    return 2


def _halve(img):
    out = Image(img.w // 2, img.h // 2)
    for y in range(out.h):
        for x in range(out.w):
            out.set(x, y, img.get(2 * x, 2 * y))
    return out


def field_sample(reg):
    """A corner of a level, to judge the tiles together with the tanks."""
    I = reg.images
    cells = [
        "BBBB..SS..WWWW",
        "B..B..SS..WWWW",
        "......~~~~..WW",
        "..BB..~~~~..WW",
        "..BB..IIII....",
        "......IIII..BB",
        "SS....IIII..BB",
        "SS..........SS",
        "....BBBBBB..SS",
        "....B....B....",
        "....B....B....",
    ]
    w, h = len(cells[0]) * 16 + 32, len(cells) * 16 + 32
    im = Image(w, h, "INK")
    for y in range(0, h, 16):
        for x in range(0, w, 16):
            if x < 16 or y < 16 or x >= w - 16 or y >= h - 16:
                im.blit(I["sprites/field/border"], x, y)
    later = []
    for r, row in enumerate(cells):
        for c, ch in enumerate(row):
            x, y = 16 + c * 16, 16 + r * 16
            if ch == "B":
                for dy in (0, 8):
                    for dx in (0, 8):
                        im.blit(I["sprites/field/brick_part"], x + dx, y + dy)
            elif ch == "S":
                for dy in (0, 8):
                    for dx in (0, 8):
                        im.blit(I["sprites/field/steel_part"], x + dx, y + dy)
            elif ch == "~":
                im.blit(I["sprites/field/water_%d" % ((r + c) % 3)], x, y)
            elif ch == "I":
                im.blit(I["sprites/field/ice"], x, y)
            elif ch == "W":
                later.append((x, y))
    im.blit(I["sprites/field/base"], 16 + 5 * 16, 16 + 9 * 16)
    im.blit(I["sprites/tanks/player_2_0"], 16 + 2 * 16, 16 + 9 * 16)
    im.blit(I["sprites/tanks/enemy_3_0"].rot90().rot90(), 16 + 10 * 16, 16 + 0 * 16)
    im.blit(I["sprites/tanks/ship"], 16 + 6 * 16, 16 + 2 * 16)
    im.blit(I["sprites/tanks/enemy_1_1"].rot90(), 16 + 6 * 16, 16 + 2 * 16)
    im.blit(I["sprites/tanks/enemy_2_0"].rot90().rot90().rot90(), 16 + 7 * 16, 16 + 4 * 16)
    im.blit(I["sprites/tanks/shield_0"], 16 + 2 * 16, 16 + 9 * 16)
    im.blit(I["sprites/fx/bullet"], 16 + 3 * 16 - 2, 16 + 8 * 16)
    im.blit(I["sprites/fx/explosion_small_1"], 16 + 3 * 16 - 8, 16 + 3 * 16 + 8)
    im.blit(I["sprites/bonus/upgrade"], 16 + 1 * 16, 16 + 4 * 16)
    im.blit(I["sprites/tanks/enemy_4_0"], 16 + 11 * 16, 16 + 0 * 16 + 16)
    for x, y in later:
        im.blit(I["sprites/field/woods"], x, y)
    return im


def tint(img, rgb):
    out = img.copy()
    out.px = [(int(p[0] * rgb[0]), int(p[1] * rgb[1]), int(p[2] * rgb[2]), p[3]) if p[3] else p for p in out.px]
    return out


def tint_sample(reg):
    """What the game's armour tints do to each enemy grade."""
    tints = [(1, 1, 1), (1, 1, 0.4), (0.45, 0.8, 0.4), (0.05, 1, 0)]
    im = Image(4 * 36 * len(tints), 36, "NIGHT")
    for k, rgb in enumerate(tints):
        for g in range(4):
            im.blit(tint(reg.images["sprites/tanks/enemy_%d_0" % (g + 1)], rgb), (k * 4 + g) * 36 + 2, 2)
    return im


def render(reg):
    entries = {e["path"]: e for e in reg.entries if e["kind"] == "image"}
    placed = []   # (x, y, img, label)
    y = PAD
    for title, paths in reg.groups:
        heads = [(PAD, y, None, title)]
        y += 9 * 2 + 8
        x = PAD
        row_h = 0
        for path in paths:
            img = reg.images[path]
            ui = "world_size" not in entries[path]
            s = 1 if path.startswith("icons/") else _scale_for(img, ui)
            while img.w > 160 and img.w == img.h:   # big app icons: show them small
                img = img.crop(0, 0, img.w, img.h)
                img = _halve(img)
            label = path.split("/")[-1]
            w = max(img.w * s, pixfont.text_width(label)) + 6
            h = img.h * s + 16
            if x + w > WIDTH - PAD and x > PAD:
                x = PAD
                y += row_h + 8
                row_h = 0
            placed.append((x, y, img.scaled(s) if s > 1 else img, label, w))
            x += w + 6
            row_h = max(row_h, h)
        placed.extend(heads)
        y += row_h + 16
    tints = tint_sample(reg).scaled(3)
    placed.append((PAD, y, None, "Enemy armour tints"))
    placed.append((PAD, y + 26, tints, "health 1 (none), 3, 4, pistol 5", tints.w + 6))
    y += 26 + tints.h + 30
    sample = field_sample(reg).scaled(3)
    placed.append((PAD, y, None, "Field sample"))
    placed.append((PAD, y + 26, sample, "tiles, tanks, woods over a tank, ship, shield, bonus", sample.w + 6))
    y += 26 + sample.h + 30
    sheet = Image(WIDTH, y, "INK")
    for item in placed:
        if item[2] is None:
            pixfont.draw(sheet, item[0], item[1], item[3].upper(), "GOLD3", scale=2, shadow="GOLD0")
            continue
        x, yy, img, label, w = item
        sheet.rect(x, yy, w, img.h + 6, "NIGHT")
        sheet.blit(img, x + (w - img.w) // 2, yy + 3)
        pixfont.draw(sheet, x + (w - pixfont.text_width(label)) // 2, yy + img.h + 7, label, "GREY4")
    return sheet
