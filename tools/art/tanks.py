"""The tanks: 32x32 art pixels (2x2 cells), facing up; the game rotates them.

Each grade is a recipe of hull, tracks, turret and gun, so a stronger grade is
visibly more tank: wider tracks, skirts, a bigger turret, a longer or double gun.
Two track frames make the moving animation (links shifted by half a link).
"""

from canvas import Image
from palette import RAMP_GOLD, RAMP_GREY
from shapes import bevel_box, shaded_disc as _disc, star


def shaded_disc(img, cx, cy, r, ramp):
    """A turret, with its shadow cast on the hull down and to the right."""
    img.disc(cx + 1, cy + 1, r, ramp[1])
    _disc(img, cx, cy, r, ramp)

# Track colours per side: (rim, rubber, link, shine)
TRACK_GOLD = ("INK", "NIGHT", "GOLD0", "GOLD1")
TRACK_GREY = ("INK", "NIGHT", "GREY1", "GREY2")


def tracks(img, x, y, w, h, frame, colours, period=4):
    rim, rubber, link, shine = colours
    img.rect(x, y, w, h, rim)
    img.rect(x + 1, y + 1, w - 2, h - 2, rubber)
    off = (frame * period // 2) % period
    for yy in range(y + 1, y + h - 1):
        if (yy - y - 1 + off) % period == 0:
            img.hline(x + 1, x + w - 2, yy, link)
            img.set(x + 1, yy, shine)
        elif (yy - y - 1 + off) % period == 1:
            img.hline(x + 2, x + w - 3, yy, rim)
    # guide teeth in the middle of the track
    mid = x + w // 2
    for yy in range(y + 1, y + h - 1):
        if (yy - y - 1 + off) % period == 2:
            img.set(mid, yy, shine)


def gun(img, cx, y0, y1, width, ramp, brake=False):
    """A barrel pointing up from y1 to y0, centred on cx (pixel-edge centre)."""
    x = int(cx - width / 2)
    img.rect(x, y0, width, y1 - y0, ramp[0])
    if width >= 3:
        img.vline(x + 1, y0 + 1, y1 - 1, ramp[3])
        for xx in range(x + 2, x + width - 1):
            img.vline(xx, y0 + 1, y1 - 1, ramp[2])
        if width >= 4:
            img.vline(x + width - 2, y0 + 1, y1 - 1, ramp[1])
    if brake:
        img.rect(x - 1, y0, width + 2, 3, ramp[0])
        img.hline(x, x + width, y0 + 1, ramp[3])


def tank(kind, grade, frame):
    img = Image(32, 32)
    ramp = RAMP_GOLD if kind == "player" else RAMP_GREY
    trk = TRACK_GOLD if kind == "player" else TRACK_GREY
    R = ramp
    if kind == "player":
        draw_player(img, grade, frame, R, trk)
    else:
        draw_enemy(img, grade, frame, R, trk)
    img.outline("INK")
    return img


def rivets(img, pts, ramp):
    for x, y in pts:
        img.set(x, y, ramp[4])
        img.set(x + 1, y + 1, ramp[0])


def draw_player(img, grade, frame, R, trk):
    if grade == 1:
        tracks(img, 3, 5, 7, 24, frame, trk)
        tracks(img, 22, 5, 7, 24, frame, trk)
        bevel_box(img, 8, 8, 16, 19, R)
        img.hline(10, 21, 25, R[1])                   # rear deck line
        shaded_disc(img, 16, 17, 6, R)
        gun(img, 16, 3, 13, 4, R)
    elif grade == 2:
        tracks(img, 3, 4, 7, 25, frame, trk)
        tracks(img, 22, 4, 7, 25, frame, trk)
        bevel_box(img, 8, 7, 16, 21, R)
        bevel_box(img, 10, 7, 12, 4, R)               # glacis plate
        img.hline(10, 21, 25, R[1])
        shaded_disc(img, 16, 17, 6, R)
        gun(img, 16, 1, 13, 4, R, brake=True)
    elif grade == 3:
        tracks(img, 2, 3, 8, 27, frame, trk)
        tracks(img, 22, 3, 8, 27, frame, trk)
        bevel_box(img, 1, 9, 3, 16, R)                # side skirts
        bevel_box(img, 28, 9, 3, 16, R)
        bevel_box(img, 8, 6, 16, 23, R)
        bevel_box(img, 10, 6, 12, 4, R)
        img.set(9, 7, "GOLD4")
        img.set(22, 7, "GOLD4")                       # headlights
        img.hline(10, 21, 26, R[1])
        img.hline(10, 21, 27, R[0])
        shaded_disc(img, 16, 17.5, 7, R)
        img.disc(18.5, 20.5, 1.6, R[1])               # hatch
        img.set(18, 20, R[3])
        gun(img, 16, 0, 12, 4, R, brake=True)
    else:
        tracks(img, 1, 3, 9, 28, frame, trk)
        tracks(img, 22, 3, 9, 28, frame, trk)
        bevel_box(img, 0, 8, 3, 18, R)
        bevel_box(img, 29, 8, 3, 18, R)
        rivets(img, [(1, 11), (1, 16), (1, 21), (29, 11), (29, 16), (29, 21)], R)
        bevel_box(img, 8, 5, 16, 25, R)
        bevel_box(img, 9, 5, 14, 5, R)
        img.hline(10, 21, 27, R[1])
        img.hline(10, 21, 28, R[0])
        # angular turret: an octagon plate
        img.poly([(10, 13), (13, 10), (19, 10), (22, 13), (22, 22), (19, 25), (13, 25), (10, 22)], R[0])
        img.poly([(11, 13.5), (13.5, 11), (18.5, 11), (21, 13.5), (21, 21.5), (18.5, 24), (13.5, 24), (11, 21.5)], R[2])
        img.hline(13, 18, 11, R[3])
        img.vline(11, 14, 21, R[3])
        img.vline(20, 14, 21, R[1])
        img.hline(14, 18, 23, R[1])
        star(img, 16, 18.5, 3.6, 1.5, "GOLD4")
        gun(img, 13.5, 0, 11, 3, R, brake=True)       # twin guns: two bullets
        gun(img, 18.5, 0, 11, 3, R, brake=True)


def draw_enemy(img, grade, frame, R, trk):
    if grade == 1:      # basic: boxy, small round turret, short gun
        tracks(img, 4, 5, 7, 23, frame, trk)
        tracks(img, 21, 5, 7, 23, frame, trk)
        bevel_box(img, 9, 8, 14, 18, R)
        img.hline(11, 20, 24, R[1])
        shaded_disc(img, 16, 17, 5, R)
        gun(img, 16, 4, 13, 4, R)
    elif grade == 2:    # fast: slim arrow hull, thin long gun, fins
        tracks(img, 6, 4, 5, 25, frame, trk, period=3)
        tracks(img, 21, 4, 5, 25, frame, trk, period=3)
        img.poly([(16, 5), (22, 12), (22, 28), (10, 28), (10, 12)], R[0])
        img.poly([(16, 6.5), (21, 12.5), (21, 27), (11, 27), (11, 12.5)], R[2])
        img.line(11, 12, 15, 7, R[3])
        img.vline(11, 13, 26, R[3])
        img.vline(20, 13, 26, R[1])
        img.hline(12, 20, 26, R[1])
        img.rect(3, 22, 3, 6, R[0])                   # fins
        img.rect(26, 22, 3, 6, R[0])
        img.vline(4, 23, 26, R[3])
        img.vline(27, 23, 26, R[2])
        shaded_disc(img, 16, 19, 4, R)
        gun(img, 16, 1, 16, 3, R)
    elif grade == 3:    # power: wide hull, square turret, heavy gun with brake
        tracks(img, 2, 4, 8, 26, frame, trk)
        tracks(img, 22, 4, 8, 26, frame, trk)
        bevel_box(img, 8, 7, 16, 22, R)
        img.hline(10, 21, 26, R[1])
        img.hline(10, 21, 27, R[0])
        bevel_box(img, 10, 12, 12, 12, R)
        img.rect(12, 20, 3, 2, R[1])                  # hatch
        img.set(12, 20, R[3])
        gun(img, 16, 0, 13, 4, R, brake=True)
        img.rect(13, 4, 6, 1, R[0])                   # barrel collar
    else:               # heavy armour: massive, plated tracks, hex turret, thick gun
        tracks(img, 1, 3, 9, 28, frame, trk)
        tracks(img, 22, 3, 9, 28, frame, trk)
        for y0 in (4, 12, 20):                        # armour plates over the tracks
            bevel_box(img, 0, y0, 4, 7, R)
            bevel_box(img, 28, y0, 4, 7, R)
        bevel_box(img, 7, 6, 18, 24, R)
        rivets(img, [(9, 8), (22, 8), (9, 27), (22, 27)], R)
        img.poly([(16, 9), (23, 13), (23, 22), (16, 26), (9, 22), (9, 13)], R[0])
        img.poly([(16, 10.2), (22, 13.6), (22, 21.4), (16, 24.8), (10, 21.4), (10, 13.6)], R[2])
        img.line(10, 14, 15, 11, R[3])
        img.vline(10, 14, 20, R[3])
        img.line(16, 24, 21, 21, R[1])
        img.ring(16, 17.5, 1.5, 3, R[0])
        img.set(15, 16, R[4])
        gun(img, 16, 2, 12, 6, R, brake=True)


