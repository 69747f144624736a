"""RGB canvas with the few drawing primitives the pictures need, and a PNG writer.

Pure green is the colour key of every picture, so KEY marks transparency and no
palette colour may equal it.
"""
import math
import struct
import zlib

KEY = (0, 255, 0)


def hexrgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Colour between a and b; t = 0 gives a, 1 gives b."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Canvas:
    def __init__(self, width, height, fill=KEY):
        self.w = width
        self.h = height
        self.px = [fill] * (width * height)

    # --- single pixels -------------------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return self.px[y * self.w + x] if self.inside(x, y) else KEY

    def set(self, x, y, c):
        if self.inside(x, y):
            self.px[y * self.w + x] = c

    def opaque(self, x, y):
        return self.inside(x, y) and self.px[y * self.w + x] != KEY

    # --- areas ---------------------------------------------------------------------
    def rect(self, x, y, w, h, c):
        for yy in range(max(0, y), min(self.h, y + h)):
            row = yy * self.w
            for xx in range(max(0, x), min(self.w, x + w)):
                self.px[row + xx] = c

    def frame(self, x, y, w, h, c):
        self.rect(x, y, w, 1, c)
        self.rect(x, y + h - 1, w, 1, c)
        self.rect(x, y, 1, h, c)
        self.rect(x + w - 1, y, 1, h, c)

    def ellipse(self, cx, cy, rx, ry, c):
        """Filled ellipse centred on (cx, cy), pixel centres tested."""
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            for x in range(int(math.floor(cx - rx)), int(math.ceil(cx + rx)) + 1):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.set(x, y, c)

    def polygon(self, points, c):
        """Even-odd scanline fill of a polygon given as (x, y) floats."""
        for x, y in polygon_pixels(points):
            self.set(x, y, c)

    def capsule(self, x1, y1, x2, y2, r, c):
        """Thick line with round ends: every pixel within r of the segment."""
        for y in range(int(math.floor(min(y1, y2) - r)), int(math.ceil(max(y1, y2) + r)) + 1):
            for x in range(int(math.floor(min(x1, x2) - r)), int(math.ceil(max(x1, x2) + r)) + 1):
                if seg_dist(x + 0.5, y + 0.5, x1, y1, x2, y2) <= r:
                    self.set(x, y, c)

    def line(self, x1, y1, x2, y2, c):
        """One-pixel line between pixel positions."""
        n = max(abs(x2 - x1), abs(y2 - y1), 1)
        for i in range(int(n) + 1):
            t = i / n
            self.set(int(round(x1 + (x2 - x1) * t)), int(round(y1 + (y2 - y1) * t)), c)

    def vgradient(self, x, y, w, h, top, bottom, bands=0):
        for i in range(h):
            t = i / max(1, h - 1)
            if bands:
                t = math.floor(t * bands) / max(1, bands - 1) if bands > 1 else 0
                t = min(1.0, t)
            self.rect(x, y + i, w, 1, mix(top, bottom, t))

    # --- whole pictures ------------------------------------------------------------
    def blit(self, src, x, y, sx=0, sy=0, w=None, h=None, keyed=True, mirror=False):
        w = src.w if w is None else w
        h = src.h if h is None else h
        for j in range(h):
            for i in range(w):
                si = (w - 1 - i) if mirror else i
                c = src.get(sx + si, sy + j)
                if keyed and c == KEY:
                    continue
                self.set(x + i, y + j, c)

    def outline(self, c, diagonal=False):
        """Colour every key pixel that touches an opaque one."""
        ring = []
        offs = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            offs += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y * self.w + x] != KEY:
                    continue
                if any(self.opaque(x + dx, y + dy) for dx, dy in offs):
                    ring.append((x, y))
        for x, y in ring:
            self.set(x, y, c)

    def crop(self, x, y, w, h):
        out = Canvas(w, h)
        out.blit(self, 0, 0, x, y, w, h, keyed=False)
        return out

    def scaled(self, k):
        out = Canvas(self.w * k, self.h * k)
        for y in range(out.h):
            for x in range(out.w):
                out.px[y * out.w + x] = self.px[(y // k) * self.w + x // k]
        return out

    def png_bytes(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for c in self.px[y * self.w:(y + 1) * self.w]:
                raw.extend(c)
        return png_rgb(self.w, self.h, bytes(raw))


def polygon_pixels(points):
    """The pixels an even-odd scanline fill of the polygon covers, row by row."""
    ys = [p[1] for p in points]
    for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
        sy = y + 0.5
        xs = []
        for i in range(len(points)):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % len(points)]
            if (y1 <= sy < y2) or (y2 <= sy < y1):
                xs.append(x1 + (sy - y1) * (x2 - x1) / (y2 - y1))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(int(math.ceil(a - 0.5)), int(math.ceil(b - 0.5))):
                yield x, y


def seg_dist(px, py, x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / ll))
    ex, ey = x1 + t * dx - px, y1 + t * dy - py
    return math.sqrt(ex * ex + ey * ey)


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_rgb(width, height, filtered_rows):
    """A truecolour 8-bit PNG from rows that already carry their filter byte."""
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(filtered_rows, 9)) + _chunk(b"IEND", b""))
