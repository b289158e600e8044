"""A small RGBA pixel canvas with the drawing operations our art needs.

Coordinates are art pixels, x to the right, y downward (row 0 is the top row,
as in the PNG file). Colours are palette names or (r, g, b, a) tuples.
"""

import math
import os
import sys

import palette

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shared"))
import png  # noqa: E402

CLEAR = (0, 0, 0, 0)


def col(value):
    if value is None:
        return CLEAR
    if isinstance(value, str):
        return palette.RGB[value]
    return tuple(value)


class Image:
    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [col(fill)] * (w * h)

    # -- pixels ---------------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        if not self.inside(x, y):
            return CLEAR
        return self.px[y * self.w + x]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = col(c)

    def opaque(self, x, y):
        return self.get(x, y)[3] > 0

    def blend(self, x, y, c):
        """Source-over blend of one pixel."""
        if not self.inside(x, y):
            return
        s = col(c)
        if s[3] == 255:
            self.px[y * self.w + x] = s
            return
        if s[3] == 0:
            return
        d = self.px[y * self.w + x]
        sa = s[3] / 255.0
        da = d[3] / 255.0
        oa = sa + da * (1 - sa)
        out = tuple(int(round((s[i] * sa + d[i] * da * (1 - sa)) / oa)) for i in range(3))
        self.px[y * self.w + x] = out + (int(round(oa * 255)),)

    # -- shapes ---------------------------------------------------------
    def rect(self, x, y, w, h, c):
        c = col(c)
        for yy in range(max(0, y), min(self.h, y + h)):
            row = yy * self.w
            for xx in range(max(0, x), min(self.w, x + w)):
                self.px[row + xx] = c

    def frame(self, x, y, w, h, c):
        self.hline(x, x + w - 1, y, c)
        self.hline(x, x + w - 1, y + h - 1, c)
        self.vline(x, y, y + h - 1, c)
        self.vline(x + w - 1, y, y + h - 1, c)

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c):
        """Filled circle; centre may be on a pixel edge (x.5) for even sizes."""
        for y in range(int(math.floor(cy - r)), int(math.ceil(cy + r)) + 1):
            for x in range(int(math.floor(cx - r)), int(math.ceil(cx + r)) + 1):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def ring(self, cx, cy, r0, r1, c):
        for y in range(int(math.floor(cy - r1)), int(math.ceil(cy + r1)) + 1):
            for x in range(int(math.floor(cx - r1)), int(math.ceil(cx + r1)) + 1):
                d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if r0 * r0 <= d <= r1 * r1:
                    self.set(x, y, c)

    def poly(self, pts, c):
        """Filled polygon by pixel centres (even-odd rule)."""
        ys = [p[1] for p in pts]
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.5)), int(math.floor(xs[i + 1] - 0.5)) + 1):
                    self.set(x, y, c)

    def fill_where(self, pred, c):
        c = col(c)
        for y in range(self.h):
            for x in range(self.w):
                if pred(x, y):
                    self.px[y * self.w + x] = c

    def recolour(self, mapping):
        """Swap palette colours, e.g. {'GREY3': 'GOLD2'}; alpha is kept."""
        m = {col(k)[:3]: col(v)[:3] for k, v in mapping.items()}
        for i, p in enumerate(self.px):
            if p[3] and p[:3] in m:
                self.px[i] = m[p[:3]] + (p[3],)

    def outline(self, c="INK", diagonal=False):
        """Adds a one-pixel outline on transparent pixels next to opaque ones."""
        src = [p[3] > 0 for p in self.px]
        c = col(c)
        nb = [(-1, 0), (1, 0), (0, -1), (0, 1)]
        if diagonal:
            nb += [(-1, -1), (1, -1), (-1, 1), (1, 1)]
        for y in range(self.h):
            for x in range(self.w):
                if src[y * self.w + x]:
                    continue
                for dx, dy in nb:
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < self.w and 0 <= yy < self.h and src[yy * self.w + xx]:
                        self.px[y * self.w + x] = c
                        break
        return self

    # -- whole images ---------------------------------------------------
    def copy(self):
        im = Image(self.w, self.h)
        im.px = list(self.px)
        return im

    def blit(self, src, x, y, alpha=True):
        for sy in range(src.h):
            for sx in range(src.w):
                p = src.px[sy * src.w + sx]
                if alpha:
                    if p[3]:
                        self.blend(x + sx, y + sy, p)
                else:
                    self.set(x + sx, y + sy, p)

    def crop(self, x, y, w, h):
        im = Image(w, h)
        for yy in range(h):
            for xx in range(w):
                im.px[yy * w + xx] = self.get(x + xx, y + yy)
        return im

    def flip_h(self):
        im = Image(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                im.px[y * self.w + x] = self.px[y * self.w + self.w - 1 - x]
        return im

    def flip_v(self):
        im = Image(self.w, self.h)
        for y in range(self.h):
            im.px[y * self.w:(y + 1) * self.w] = self.px[(self.h - 1 - y) * self.w:(self.h - y) * self.w]
        return im

    def rot90(self):
        """Quarter turn clockwise."""
        im = Image(self.h, self.w)
        for y in range(self.h):
            for x in range(self.w):
                im.set(self.h - 1 - y, x, self.px[y * self.w + x])
        return im

    def scaled(self, n):
        im = Image(self.w * n, self.h * n)
        for y in range(im.h):
            sy = y // n
            row = self.px[sy * self.w:(sy + 1) * self.w]
            im.px[y * im.w:(y + 1) * im.w] = [p for p in row for _ in range(n)]
        return im

    def with_alpha(self, a):
        im = self.copy()
        im.px = [(p[0], p[1], p[2], p[3] * a // 255) if p[3] else p for p in im.px]
        return im

    # -- files ------------------------------------------------------------
    def rgba(self):
        out = bytearray(self.w * self.h * 4)
        i = 0
        for p in self.px:
            if p[3] == 0:
                p = CLEAR  # keep hidden colour out of the file: same look, stable bytes
            out[i:i + 4] = bytes(p)
            i += 4
        return out

    def png_bytes(self):
        return png.encode(self.w, self.h, self.rgba())

    @staticmethod
    def from_png(path):
        w, h, data = png.read(path)
        im = Image(w, h)
        im.px = [tuple(data[i:i + 4]) for i in range(0, len(data), 4)]
        return im
