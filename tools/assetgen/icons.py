"""The desktop icon in the sizes of the hicolor theme, from the game's own art, and the
web page's icons: the large icon at 192 and 512 pixels, and a maskable one that fills
its square, the hero within the middle circle that every mask keeps.

From 48 pixels up the icon shows the hero running towards the edge of the road; below
that, where a whole figure turns to mush, his head with its red band. Each is drawn
once at a master size on a rounded tile and reduced by area averaging; transparency
is a real alpha channel (icons sit on any desktop colour).
"""
import struct
import zlib

import sprites
from canvas import Canvas, KEY, hexrgb, mix, _chunk

SIZES = (16, 24, 32, 48, 64, 128, 256)
SMALL_UP_TO = 32

SKY_TOP = hexrgb("58a8f0")
SKY_LOW = hexrgb("c8e8ff")
GROUND = hexrgb("c87838")
GROUND_TOP = hexrgb("78c048")
CLIFF = hexrgb("885028")
EDGE = hexrgb("201828")


def tile(size, radius, ground_y=None, drop_x=None):
    """The rounded square behind the art; KEY outside its corners."""
    cv = Canvas(size, size)
    cv.vgradient(0, 0, size, size, SKY_TOP, SKY_LOW)
    if ground_y is not None:
        cv.rect(0, ground_y, drop_x, size - ground_y, GROUND)
        cv.rect(0, ground_y, drop_x, max(2, size // 32), GROUND_TOP)
        cv.rect(drop_x - size // 40, ground_y, size // 40, size - ground_y, CLIFF)
    for y in range(size):
        for x in range(size):
            dx = max(radius - x - 0.5, x + 0.5 - (size - radius), 0)
            dy = max(radius - y - 0.5, y + 0.5 - (size - radius), 0)
            if dx * dx + dy * dy > radius * radius:
                cv.set(x, y, KEY)
    return cv


def bounds(cv):
    xs = [i % cv.w for i, c in enumerate(cv.px) if c != KEY]
    ys = [i // cv.w for i, c in enumerate(cv.px) if c != KEY]
    return min(xs), min(ys), max(xs) + 1 - min(xs), max(ys) + 1 - min(ys)


def large_master():
    """256 x 256: the running hero at twice his size, short of the drop."""
    cv = tile(256, 40, ground_y=214, drop_x=222)
    hero = sprites.run_frame(2)
    x, y, w, h = bounds(hero)
    hero = hero.crop(x, y, w, h).scaled(2)
    cv.blit(hero, 118 - hero.w // 2, 222 - hero.h)
    return cv


def maskable_master():
    """256 x 256, no corners cut: the running hero in the middle, short of the drop."""
    hero = sprites.run_frame(2)
    x, y, w, h = bounds(hero)
    hero = hero.crop(x, y, w, h)
    top = 128 - h // 2
    cv = tile(256, 0, ground_y=top + h - 4, drop_x=200)
    cv.blit(hero, 128 - w // 2, top)
    return cv


def small_master():
    """48 x 48: the hero's head, the face turned to the viewer's right."""
    cv = tile(48, 8)
    head = sprites.start_head(3)
    x, y, w, h = bounds(head)
    head = head.crop(x, y, w, h)
    cv.blit(head, (48 - head.w) // 2, (48 - head.h) // 2 + 2)
    return cv


def reduced(master, size):
    """RGBA rows of master averaged down to size x size (alpha-weighted)."""
    scale = master.w / size
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            sums = [0.0, 0.0, 0.0, 0.0]
            y0, y1 = y * scale, (y + 1) * scale
            x0, x1 = x * scale, (x + 1) * scale
            for sy in range(int(y0), min(master.h, int(-(-y1 // 1)))):
                wy = min(sy + 1, y1) - max(sy, y0)
                for sx in range(int(x0), min(master.w, int(-(-x1 // 1)))):
                    weight = wy * (min(sx + 1, x1) - max(sx, x0))
                    c = master.px[sy * master.w + sx]
                    if c == KEY:
                        continue
                    for k in range(3):
                        sums[k] += c[k] * weight
                    sums[3] += weight
            area = scale * scale
            alpha = sums[3] / area
            rgb = [int(round(sums[k] / sums[3])) if sums[3] else 0 for k in range(3)]
            row.append((rgb[0], rgb[1], rgb[2], int(round(alpha * 255))))
        rows.append(row)
    return rows


def png_rgba(rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw.extend(px)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


def icons():
    """{size: PNG bytes} for every size of SIZES."""
    large, small = large_master(), small_master()
    return {size: png_rgba(reduced(small if size <= SMALL_UP_TO else large, size)) for size in SIZES}


def web_icons():
    """{file name: PNG bytes} of the web page's icons."""
    large = large_master()
    return {
        "zumbat-192.png": png_rgba(reduced(large, 192)),
        "zumbat-512.png": png_rgba(reduced(large.scaled(2), 512)),
        "zumbat-maskable-512.png": png_rgba(reduced(maskable_master().scaled(2), 512)),
    }
