"""Shading helpers shared by the field, tank and screen art.

Light comes from the upper left: top and left edges take the lighter shade,
bottom and right the darker one.
"""

import math

from canvas import Image, col


def bevel_box(img, x, y, w, h, ramp, border=True):
    """ramp: 5 names dark -> light. A raised plate with a dark rim."""
    if border:
        img.rect(x, y, w, h, ramp[0])
        x, y, w, h = x + 1, y + 1, w - 2, h - 2
    if w <= 0 or h <= 0:
        return
    img.rect(x, y, w, h, ramp[2])
    img.hline(x, x + w - 1, y, ramp[3])
    img.vline(x, y, y + h - 1, ramp[3])
    img.hline(x, x + w - 1, y + h - 1, ramp[1])
    img.vline(x + w - 1, y + 1, y + h - 1, ramp[1])
    img.set(x, y, ramp[4])


def shaded_disc(img, cx, cy, r, ramp, rim=True):
    """A lit ball seen from above."""
    if rim:
        img.disc(cx, cy, r, ramp[0])
        r -= 1
    img.disc(cx, cy, r, ramp[2])
    for yy in range(int(cy - r) - 1, int(cy + r) + 2):
        for xx in range(int(cx - r) - 1, int(cx + r) + 2):
            dx, dy = xx + 0.5 - cx, yy + 0.5 - cy
            d = math.hypot(dx, dy)
            if d > r:
                continue
            if d > r - 1.3:
                if dx + dy < -r * 0.5:
                    img.set(xx, yy, ramp[3])
                elif dx + dy > r * 0.5:
                    img.set(xx, yy, ramp[1])
    img.disc(cx - r * 0.4, cy - r * 0.4, max(0.8, min(r * 0.28, 2.2)), ramp[4])


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(img, cx, cy, r_out, r_in, fill, light=None, dark=None):
    img.poly(star_points(cx, cy, r_out, r_in), fill)
    if light or dark:
        # shade the lower-right half of each point, as if the star had a ridge
        if dark:
            for yy in range(int(cy - r_out), int(cy + r_out) + 1):
                for xx in range(int(cx - r_out), int(cx + r_out) + 1):
                    if img.get(xx, yy)[:3] == col(fill)[:3] and (xx + 0.5 - cx) + (yy + 0.5 - cy) > r_out * 0.35:
                        img.set(xx, yy, dark)
        if light:
            img.disc(cx - r_out * 0.2, cy - r_out * 0.25, max(0.7, r_out * 0.18), light)


def drop_shadow(img, colour=(16, 16, 24, 140), dx=1, dy=1):
    """A soft shadow of the opaque shape under it, offset down-right."""
    out = Image(img.w, img.h)
    for y in range(img.h):
        for x in range(img.w):
            if img.opaque(x - dx, y - dy) and not img.opaque(x, y):
                out.set(x, y, colour)
    out.blit(img, 0, 0)
    return out
