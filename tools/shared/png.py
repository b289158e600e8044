"""The one PNG writer and reader of our Python tools (art, levels and their
tests): 8-bit RGBA written, 8-bit RGB or RGBA read, no interlace.

Only the standard library is used so the art and the levels can be remade on
a bare machine. The writer always uses filter 0 and a fixed zlib level, so the
same pixels give the same bytes every time. The reader takes what an image
editor saves (any filter, RGB without alpha) and refuses, with a PngError,
anything damaged or outside that.
"""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
ZLIB_LEVEL = 9


class PngError(ValueError):
    pass


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(width, height, rgba):
    """rgba: bytes-like of width*height*4, rows top to bottom."""
    if len(rgba) != width * height * 4:
        raise PngError("pixel buffer does not match %dx%d" % (width, height))
    stride = width * 4
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (SIGNATURE + _chunk(b"IHDR", ihdr)
            + _chunk(b"IDAT", zlib.compress(bytes(raw), ZLIB_LEVEL))
            + _chunk(b"IEND", b""))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(data):
    """Returns (width, height, bytearray rgba), rows top to bottom; RGB images
    read as opaque. Checks signature, chunk CRCs and layout."""
    if data[:8] != SIGNATURE:
        raise PngError("not a PNG signature")
    pos = 8
    width = height = None
    idat = bytearray()
    seen_end = False
    first = True
    while pos < len(data):
        if pos + 8 > len(data):
            raise PngError("truncated chunk header")
        length, = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length or pos + 12 + length > len(data):
            raise PngError("truncated chunk %r" % kind)
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise PngError("bad CRC in chunk %r" % kind)
        pos += 12 + length
        if first and kind != b"IHDR":
            raise PngError("first chunk is not IHDR")
        first = False
        if kind == b"IHDR":
            width, height, depth, ctype, comp, filt, inter = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or (comp, filt, inter) != (0, 0, 0):
                raise PngError("unsupported PNG (depth %d, colour type %d, interlace %d): "
                               "only 8-bit RGB or RGBA without interlace" % (depth, ctype, inter))
            if width == 0 or height == 0:
                raise PngError("empty image")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            seen_end = True
            break
    if width is None or not seen_end:
        raise PngError("missing IHDR or IEND")
    try:
        raw = zlib.decompress(bytes(idat))
    except zlib.error as e:
        raise PngError("bad image data: %s" % e)
    bpp = 4 if ctype == 6 else 3
    stride = width * bpp
    if len(raw) != height * (stride + 1):
        raise PngError("image data has the wrong length")
    out = bytearray(height * stride)
    prev = bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if ftype == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif ftype == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ftype == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ftype == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                upleft = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], upleft)) & 255
        elif ftype != 0:
            raise PngError("unknown filter type %d" % ftype)
        out[y * stride:(y + 1) * stride] = line
        prev = line
    if bpp == 3:
        rgba = bytearray(b"\xff") * (width * height * 4)
        for k in range(3):
            rgba[k::4] = out[k::3]
        out = rgba
    return width, height, out


def read(path):
    with open(path, "rb") as f:
        return decode(f.read())
