"""Every picture besides the sprite sheet: title, logo, instructions, the three
background layers, the road tile, the meters, the shadow and the dust puffs."""
import math

import hero
import sprites
from canvas import Canvas, KEY, hexrgb, mix
from font import draw_text, draw_text_centred, text_width

WHITE = hexrgb("ffffff")
INK = hero.OUTLINE

# The sky the game paints behind the layers, band by band (20 pixels each).
SKY = [(16 * i, 174 + 4 * i, 231 + 2 * i) for i in range(12)]


def hash01(*args):
    """Deterministic value in [0, 1) from integers."""
    h = 2166136261
    for a in args:
        h = ((h ^ (a & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0x5BD1E995) & 0xFFFFFFFF
    h ^= h >> 15
    return h / 4294967296.0


def ridge(x, parts, period=320):
    """A height profile that repeats every period pixels: a sum of whole waves."""
    return sum(a * math.sin(2 * math.pi * (k * x / period) + ph) for k, a, ph in parts)


def cloud(cv, cx, cy, size, light, shade, wrap=True):
    """A puffy cloud from overlapping discs, flat at the bottom, shaded underneath."""
    # a big dome in the middle, smaller ones either side, little ones at the ends
    shape = [(0.08, 0.22), (0.3, 0.38), (0.55, 0.58), (0.78, 0.42), (0.95, 0.24)]
    bumps = []
    for t, k in shape:
        r = size * k + 1.5
        bumps.append((2 + 2 * size * t, size * 1.2 - r * 0.45, r))
    w, h = int(2 * size + 8), int(size * 1.2 + 2)
    puff = Canvas(w + 4, h)
    for bx, by, r in bumps:
        puff.ellipse(bx + 2, by, r + 1, r * 0.85 + 1, shade)
    for bx, by, r in bumps:
        puff.ellipse(bx + 2, by - 1.5, r, r * 0.85, light)
    for x in range(puff.w):
        for y in range(h - 3, h):
            if puff.get(x, y) != KEY:
                puff.set(x, y, shade)
    x0, y0 = int(cx - size - 4), int(cy - size * 1.2)
    for ox in ((-cv.w, 0, cv.w) if wrap else (0,)):
        cv.blit(puff, x0 + ox, y0)


# --- the three background layers --------------------------------------------------------

def back_3():
    """Drifting clouds high in the sky."""
    cv = Canvas(320, 240)
    spots = [(30, 34, 18), (118, 18, 12), (190, 52, 22), (262, 26, 14), (300, 80, 10),
             (80, 86, 12)]
    for x, y, s in spots:
        cloud(cv, x, y, s, hexrgb("fcfcff"), hexrgb("c8d8ec"))
    return cv


def back_2():
    """Far blue mountains with snow on the peaks."""
    cv = Canvas(320, 240)
    parts = [(1, 14, 0.3), (2, 9, 1.7), (3, 6, 0.4), (5, 4, 2.2), (9, 2, 0.9)]
    body, shade, snow = hexrgb("7890c0"), hexrgb("6078a8"), hexrgb("f0f4ff")
    for x in range(320):
        top = int(round(78 - ridge(x, parts)))
        slope = ridge(x + 1, parts) - ridge(x - 1, parts)
        for y in range(top, 168):
            c = shade if slope < 0 and y < top + 30 else body
            if y < top + 7 and top < 72 + (x * 7 % 5):
                c = snow
            cv.set(x, y, c)
        cv.set(x, top, hexrgb("506898"))
    return cv


def back_1():
    """Green hills and, below them, the sea of clouds that waits past the edge."""
    cv = Canvas(320, 240)
    parts = [(1, 8, 2.0), (2, 6, 0.1), (4, 3, 1.1), (7, 1.5, 2.9)]
    light, grass, grass_dark = hexrgb("78b858"), hexrgb("58a048"), hexrgb("3c7c38")
    for x in range(320):
        top = int(round(104 - ridge(x, parts)))
        for y in range(top, 176):
            d = y - top
            c = light if d < 3 else grass if d < 14 else grass_dark
            if 3 <= d and hash01(x, y, 5) < 0.06:
                c = grass_dark if d < 14 else grass
            if y == top:
                c = hexrgb("2c5c2c")
            cv.set(x, y, c)
    # trees on the hill tops
    for k in range(16):
        x = int(k * 20 + 8 * hash01(k, 1))
        top = int(round(104 - ridge(x, parts)))
        for dx in (-320, 0, 320):
            cv.ellipse(x + dx, top - 4, 4, 6, hexrgb("2c6c34"))
            cv.ellipse(x + dx - 1, top - 5, 2, 3, hexrgb("48904c"))
            cv.rect(x + dx, top + 1, 1, 3, hexrgb("5c3c28"))
    # the sea of clouds
    sea_parts = [(3, 3, 0.5), (5, 2, 1.3), (11, 1.2, 0.2)]
    for x in range(320):
        top = int(round(150 - ridge(x, sea_parts) - 3 * abs(math.sin(math.pi * x * 16 / 320))))
        for y in range(top, 240):
            t = (y - top) / 90
            c = mix(hexrgb("ffffff"), hexrgb("d8e4f4"), min(1.0, t))
            if y == top:
                c = hexrgb("b8c8e0")
            cv.set(x, y, c)
    return cv


# --- the road ------------------------------------------------------------------------------

def stage():
    """The road tile: the far verge, the asphalt and the near kerb. It joins itself
    without a seam; where the last tile stops, the grey road meets the open sky and
    the sea of clouds far below, which is the brink."""
    cv = Canvas(320, 128)
    asphalt = [hexrgb("6c6c7c"), hexrgb("646474"), hexrgb("747484")]
    for y in range(128):
        for x in range(320):
            n = hash01(x, y, 7)
            c = asphalt[0] if n < 0.7 else asphalt[1] if n < 0.88 else asphalt[2]
            cv.set(x, y, c)
    # the far verge: grass with a darker lip, then a red and white kerb
    for x in range(320):
        h = 5 + int(2 * hash01(x // 3, 3))
        for y in range(0, h):
            cv.set(x, y, hexrgb("4c9c40") if y < h - 1 else hexrgb("2c6c2c"))
    for x in range(320):
        c = hexrgb("e03838") if (x // 20) % 2 == 0 else hexrgb("f0f0f0")
        for y in range(7, 12):
            cv.set(x, y, c if y < 11 else mix(c, INK, 0.5))
    # lane markings, evenly spaced so that tiles join
    for k in range(5):
        x = k * 64 + 12
        cv.rect(x, 60, 32, 3, hexrgb("f0f0e0"))
        cv.rect(x, 63, 32, 1, hexrgb("a8a8a0"))
    # the near kerb under the runner's feet
    cv.rect(0, 124, 320, 4, hexrgb("505060"))
    cv.rect(0, 124, 320, 1, hexrgb("9c9cac"))
    return cv


# --- HUD pictures -------------------------------------------------------------------------

DIGITS3 = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", "###", "..#", "###"],
    "5": ["###", "#..", "###", "..#", "###"],
}


def small_number(cv, cx, cy, text, c):
    w = len(text) * 4 - 1
    x0 = int(round(cx - w / 2))
    y0 = int(round(cy - 2.5))
    for n, ch in enumerate(text):
        for j, row in enumerate(DIGITS3[ch]):
            for i, b in enumerate(row):
                if b == "#":
                    cv.set(x0 + n * 4 + i, y0 + j, c)


def needle_direction(speed):
    """Where the needle's long arm points at a speed: the game turns the picture's
    downward arm clockwise by 0.7 rad at rest plus 0.155 rad per unit of speed."""
    a = 0.7 + 0.155 * speed
    return -math.sin(a), math.cos(a)


def memeta():
    cv = Canvas(100, 72)
    cx, cy = 40, 40
    # dial face: a round gauge with its lower part cut flat
    for y in range(70):
        for x in range(80):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= 39.5:
                if d > 37.5:
                    c = INK
                elif d > 35.5:
                    c = mix(hexrgb("d8dce8"), hexrgb("8088a0"), (y / 70))
                else:
                    c = mix(hexrgb("202848"), hexrgb("101428"), d / 36)
                cv.set(x, y, c)
    cv.rect(0, 69, 80, 1, KEY)
    for x in range(80):
        if cv.get(x, 68) != KEY:
            cv.set(x, 68, INK)
    # the red zone from 25 up to the crash limit and past it
    for s10 in range(250, 321):
        dx, dy = needle_direction(s10 / 10)
        for r in (31.0, 32.0, 33.0, 34.0):
            c = hexrgb("e02830") if s10 <= 300 else hexrgb("901820")
            cv.set(int(math.floor(cx + dx * r)), int(math.floor(cy + dy * r)), c)
    for s in range(0, 31):
        dx, dy = needle_direction(s)
        major = s % 5 == 0
        r0 = 27.0 if major else 31.0
        c = WHITE if major else hexrgb("98a0c0")
        steps = 12
        for k in range(steps + 1):
            r = r0 + (35.0 - r0) * k / steps
            cv.set(int(math.floor(cx + dx * r)), int(math.floor(cy + dy * r)), c)
        if s % 5 == 0 and 0 < s < 30:
            small_number(cv, cx + dx * 21, cy + dy * 21, str(s * 10), hexrgb("ffe070"))
    # the read-out window the game writes the speed into
    cv.rect(26, 50, 30, 11, hexrgb("080810"))
    cv.frame(26, 50, 30, 11, hexrgb("485078"))
    # the needle: pivot at (4, 7) of its 7x41 cell, long arm pointing down
    nx, ny = 80, 31
    for y in range(1, 41):
        half = 1 if y < 36 else 0.5
        for x in range(7):
            u = x + 0.5 - 4.0
            if abs(u) <= half:
                cv.set(nx + x, ny + y, hexrgb("ff4030") if u >= 0 else hexrgb("c02020"))
    cv.set(nx + 3, ny + 40, KEY)
    for y in range(3, 12):
        for x in range(7):
            d = math.hypot(x + 0.5 - 4.0, y + 0.5 - 7.0)
            if d <= 3.0:
                cv.set(nx + x, ny + y, INK if d > 2.2 else hexrgb("c8ccd8") if d > 1.0
                       else hexrgb("ffffff"))
    # the score digit boxes: a dark shadow and the face laid over it
    cv.rect(88, 16, 12, 18, hexrgb("0c0c18"))
    cv.rect(88, 0, 12, 16, hexrgb("283060"))
    cv.rect(88, 0, 12, 1, hexrgb("6878b8"))
    cv.rect(88, 0, 1, 16, hexrgb("4858a0"))
    cv.rect(88, 15, 12, 1, hexrgb("182040"))
    cv.rect(99, 0, 1, 16, hexrgb("182040"))
    return cv


def shadow():
    cv = Canvas(128, 80)
    cv.ellipse(64, 49, 30, 6, hexrgb("44444e"))
    cv.ellipse(64, 49, 22, 4.5, hexrgb("3a3a44"))
    return cv


def kemuri():
    """Six frames of a dust cloud kicked up on the road, swelling and thinning out."""
    cv = Canvas(672, 32)
    light, dark = sprites.DUST
    for n in range(6):
        x0 = 112 * n
        grow = n / 5
        frame = Canvas(112, 32)
        for k in range(4):
            r = 3.5 + 4 * grow + (3 - k) * 1.1
            bx = 94 - k * (8 + 7 * grow)
            by = 20 - (k % 2) * 3 - 2 * grow
            sprites.puff(frame, bx, by, r, (light, dark))
        if n >= 3:
            # thinning: an ordered dither lets more of the road through each frame
            bayer = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
            gone = (n - 2) * 4
            for y in range(32):
                for x in range(112):
                    if bayer[y % 4][x % 4] < gone:
                        frame.set(x, y, KEY)
        cv.blit(frame, x0, 0)
    return cv


# --- title, logo and instructions ---------------------------------------------------------

def titlebg():
    cv = Canvas(320, 240)
    top, mid, low = hexrgb("141850"), hexrgb("6a3c8c"), hexrgb("f8a048")
    for y in range(240):
        t = y / 150
        c = mix(top, mid, t / 0.6) if t < 0.6 else mix(mid, low, min(1.0, (t - 0.6) / 0.4))
        cv.rect(0, y, 320, 1, c)
    for k in range(40):
        x = int(320 * hash01(k, 11))
        y = int(90 * hash01(k, 12))
        if x < 140 and 26 < y < 98:
            continue
        cv.set(x, y, hexrgb("fff8e0") if k % 3 else hexrgb("a0a8ff"))
    cv.ellipse(250, 132, 34, 34, hexrgb("ffd070"))
    cv.ellipse(250, 132, 28, 28, hexrgb("ffe8a0"))
    for x in range(320):
        y0 = int(round(116 - ridge(x, [(1, 10, 0.6), (3, 5, 2.0), (6, 2, 1.0)])))
        cv.rect(x, y0, 1, 160 - y0, hexrgb("4c2c68"))
    # the sea of clouds glowing in the evening light, domes along its top
    sea, glow, dusk = hexrgb("f8c0b0"), hexrgb("ffe0c8"), hexrgb("d890a0")
    cv.rect(0, 156, 320, 84, sea)
    domes = [(k * 20 + int(12 * hash01(k, 21)), 12 + 10 * hash01(k, 22)) for k in range(17)]
    for x, r in domes:
        cv.ellipse(x, 160, r + 1, r * 0.7 + 1, dusk)
    for x, r in domes:
        cv.ellipse(x, 160, r, r * 0.7, sea)
    for x, r in domes:
        cv.ellipse(x - r * 0.35, 160 - r * 0.45, r * 0.4, r * 0.18, glow)
    for k, (y, w) in enumerate(((178, 50), (196, 60), (214, 70), (230, 80))):
        x = 240 + int(30 * hash01(k, 23)) - k * 6
        cv.rect(x, y, w, 1, dusk)
        cv.rect(x + 8, y + 1, w - 16, 1, glow)
    # the road on its cliff, running out to the right and ending in the air
    cv.polygon([(0, 128), (236, 128), (244, 136), (230, 240), (0, 240)], hexrgb("2c1c38"))
    cv.rect(0, 126, 236, 3, hexrgb("5c3c70"))
    for k in range(6):
        cv.rect(6 + k * 40, 132, 20, 2, hexrgb("8c6ca0"))
    # Zumbat racing toward the brink, as a silhouette against the sun
    runner = hero.render(sprites.run_pose(0, 56), 112, 128)
    small = Canvas(56, 64)
    for y in range(64):
        for x in range(56):
            c = runner.get(x * 2, y * 2)
            if c != KEY:
                small.set(x, y, hexrgb("2c1c38"))
    cv.blit(small, 178, 126 - 62)
    return cv


def rogo():
    cv = Canvas(320, 90)
    text = "ZUMBAT"
    scale, spacing = 7, 1
    w = text_width(text, scale, spacing)
    x0, y0 = (320 - w) // 2 - 2, 6
    # extrusion, then outline, then the letters with a two-band face
    for d in range(6, 0, -1):
        draw_text(cv, x0 + d, y0 + d, text, hexrgb("a01828") if d > 2 else hexrgb("c82838"),
                  scale, spacing)
    letters = Canvas(320, 90)
    draw_text(letters, x0, y0, text, hexrgb("ffd030"), scale, spacing)
    for y in range(90):
        for x in range(320):
            if letters.get(x, y) != KEY:
                row = (y - y0) // scale
                c = hexrgb("fff4a0") if (y - y0) % scale < 2 and row == 0 else \
                    hexrgb("ffd030") if row < 4 else hexrgb("ff9820")
                letters.set(x, y, c)
    cv.blit(letters, 0, 0)
    ring = Canvas(320, 90)
    ring.blit(cv, 0, 0)
    ring.outline(INK, diagonal=True)
    ring.blit(cv, 0, 0)
    cv = ring
    tag = "STOP RIGHT AT THE EDGE!"
    band_w = text_width(tag, 1, 1) + 12
    bx = (320 - band_w) // 2
    cv.rect(bx, 70, band_w, 13, INK)
    cv.rect(bx + 1, 71, band_w - 2, 11, hexrgb("2850c8"))
    draw_text_centred(cv, 160, 73, tag, WHITE)
    return cv


def keycap(cv, x, y, label, w=11):
    cv.rect(x, y, w, 11, INK)
    cv.rect(x + 1, y + 1, w - 2, 8, hexrgb("f0f0f8"))
    cv.rect(x + 1, y + 9, w - 2, 1, hexrgb("a0a0b8"))
    draw_text(cv, x + (w - text_width(label)) // 2, y + 2, label, INK) if label else None


def arrow_left(cv, x, y):
    cv.rect(x, y, 11, 11, INK)
    cv.rect(x + 1, y + 1, 9, 8, hexrgb("f0f0f8"))
    cv.rect(x + 1, y + 9, 9, 1, hexrgb("a0a0b8"))
    for k in range(4):
        cv.rect(x + 3 + k, y + 5 - k, 1, 1 + 2 * k, INK)
    cv.rect(x + 6, y + 4, 3, 3, INK)


def setume():
    cv = Canvas(320, 244)
    # header strip
    cv.vgradient(0, 0, 320, 32, hexrgb("e02838"), hexrgb("901020"))
    cv.rect(0, 30, 320, 2, INK)
    draw_text_centred(cv, 160, 6, "HOW TO RUN", hexrgb("ffe060"), scale=2, shadow=INK)
    draw_text_centred(cv, 160, 22, "BE THE ONE WHO STOPS CLOSEST TO THE EDGE", WHITE)
    # the panels
    cv.vgradient(0, 32, 320, 180, hexrgb("202c60"), hexrgb("141a3c"))
    rows = [
        (38, "1", ["TAP A DECIDE KEY 4 TIMES TO START", "Z X C A S D OR SPACE"]),
        (74, "2", ["THEN TAP IT IN THREES TO SPEED UP", "KEEP THE RHYTHM OR YOU SLOW DOWN"]),
        (110, "3", ["HOLD LEFT TO BRAKE", "AFTER BRAKING, TAPS NO LONGER BOOST"]),
        (146, "4", ["STOP AS CLOSE TO THE EDGE AS YOU CAN", "LOWER SCORE IS BETTER"]),
        (182, "5", ["DO NOT GO OVER 30 (300 KM) - YOU CRASH!", "OVER THE EDGE AND YOU FALL"]),
    ]
    for y, num, lines in rows:
        cv.rect(6, y, 300, 1, hexrgb("34407c"))
        cv.rect(8, y + 4, 15, 15, INK)
        cv.rect(9, y + 5, 13, 13, hexrgb("ffd030"))
        draw_text(cv, 13, y + 8, num, INK)
        draw_text(cv, 30, y + 5, lines[0], WHITE)
        draw_text(cv, 30, y + 16, lines[1], hexrgb("a8b8f0"))
    # small pictures beside the lines
    keycap(cv, 236, 52, "Z")
    keycap(cv, 250, 52, "X")
    keycap(cv, 264, 52, "")
    draw_text(cv, 266, 54, "C", INK)
    keycap(cv, 282, 52, "SPC", 21)
    arrow_left(cv, 142, 113)
    for k in range(3):
        cv.rect(158 + k * 6, 118, 4, 1, hexrgb("a8b8f0"))
    # the road and its brink, with the flag where the perfect stop is
    cv.rect(254, 160, 40, 4, hexrgb("6c6c7c"))
    cv.rect(254, 164, 40, 10, hexrgb("3c2c48"))
    cv.rect(288, 150, 1, 10, WHITE)
    cv.rect(289, 150, 5, 4, hexrgb("e02838"))
    head = sprites.cursor()
    cv.blit(head, 270, 146)
    # footer strip
    cv.vgradient(0, 212, 320, 32, hexrgb("2850c8"), hexrgb("182c80"))
    cv.rect(0, 212, 320, 2, INK)
    draw_text_centred(cv, 160, 218, "SCORE = DISTANCE LEFT + PENALTIES", WHITE)
    draw_text_centred(cv, 160, 230, "PRESS A DECIDE KEY TO GO!", hexrgb("ffe060"))
    return cv


def pictures():
    return {
        "titlebg.png": titlebg(), "rogo.png": rogo(), "setume.png": setume(),
        "back_1.png": back_1(), "back_2.png": back_2(), "back_3.png": back_3(),
        "stage.png": stage(), "memeta.png": memeta(), "shadow.png": shadow(),
        "kemuri.png": kemuri(),
    }
