"""The sprite sheet car.png: every pose of the hero and the small HUD parts.

Each atlas name has a function that draws that rectangle's picture at its own size.
Ground lines: the hero's soles rest on y 123 of a 128-high cell, so that every pose
lines up with the shadow and the dust drawn under him.
"""
import math

import hero
from canvas import Canvas, KEY, hexrgb, mix

GROUND = 123
STAND = GROUND - 4 - hero.THIGH - hero.SHIN  # hip height when standing straight

SPARK = hexrgb("fff8c0")
SPARK_EDGE = hexrgb("f8c830")
SWEAT = hexrgb("a8e0ff")
DUST = (hexrgb("e8dcc8"), hexrgb("b8a890"))
FIRE = [hexrgb("fff8d0"), hexrgb("ffe040"), hexrgb("ff9020"), hexrgb("e04010")]
SMOKE_DARK = (hexrgb("585060"), hexrgb("383040"))


def pose(**kw):
    kw.setdefault("face", ("open", "smile"))
    return kw


# --- the hero's poses ------------------------------------------------------------------

def standing(cx, face=("open", "smile"), bob=0, arms=None, tails=2.0):
    return pose(hip=(cx, STAND + bob), lean=2, face=face, tails=tails,
                arms=arms or [(-12, -30), (12, -40)],
                legs=[(-4, -2 - bob * 3, 90), (4, bob * 3, 90)])


def wait_frame(n):
    bob = (0, 2, 4)[n]
    p = standing(40, bob=bob, arms=[(-14 + bob, -40 - bob * 5), (14 - bob, -50 - bob * 5)],
                 tails=bob)
    # knees give a little as he bounces on the spot
    p["legs"] = [(-4 + bob * 3, bob * 6, 90), (4 + bob * 3, bob * 6, 90)]
    fit_legs(p, GROUND)
    return hero.render(p, 80, 128)


def fit_legs(p, ground):
    """Lower or raise the hip so the lowest sole touches the ground line."""
    j = hero.skeleton(p)
    lowest = max(max(j["leg%d" % n][2][1], j["leg%d" % n][3][1]) for n in range(2))
    knee = max(j["leg%d" % n][1][1] for n in range(2)) + 1.0  # a kneeling knee is lower
    lowest = max(lowest, knee)
    p["hip"] = (p["hip"][0], p["hip"][1] + (ground - 4.5 - lowest))
    return p


RUN = [
    # (lean, far arm, near arm, far leg, near leg, lift)
    (18, (45, 75), (-50, 55), (-35, 75, 100), (38, 12, 90), 0),
    (20, (15, 80), (-15, 70), (70, 95, 90), (5, 50, 95), -3),
    (18, (-50, 55), (45, 75), (38, 12, 90), (-35, 75, 100), 0),
    (20, (-15, 70), (15, 80), (5, 50, 95), (70, 95, 90), -3),
]


def centred(p, w, h):
    """Render a pose that floats in the air with its picture centred in the cell."""
    big = hero.render(shifted(p, w, h), 3 * w, 3 * h)
    xs = [i % big.w for i, c in enumerate(big.px) if c != KEY]
    ys = [i // big.w for i, c in enumerate(big.px) if c != KEY]
    x0 = (min(xs) + max(xs) + 1 - w) // 2
    y0 = (min(ys) + max(ys) + 1 - h) // 2
    return big.crop(x0, y0, w, h)


def shifted(p, w, h):
    q = dict(p)
    q["hip"] = (p["hip"][0] + w, p["hip"][1] + h)
    if "pivot" in p:
        q["pivot"] = (p["pivot"][0] + w, p["pivot"][1] + h)
    return q


def run_pose(n, cx=56):
    lean, far_arm, near_arm, far_leg, near_leg, lift = RUN[n]
    p = pose(hip=(cx, STAND), lean=lean, face=("fierce", "grin"), tails=-3 + (n % 2) * 4,
             arms=[far_arm, near_arm], legs=[far_leg, near_leg])
    fit_legs(p, GROUND)
    p["hip"] = (p["hip"][0], p["hip"][1] + lift)
    return p


def run_frame(n):
    return hero.render(run_pose(n), 112, 128)


def start_pose(face):
    # clenched fists by the chest, eyes on the road ahead
    p = standing(56, face=face, arms=[(-20, 120), (25, 110)], tails=1.0)
    return p


START_FACES = [("closed", "flat"), ("open", "flat"), ("open", "smile"), ("happy", "grin"),
               ("fierce", "flat"), ("fierce", "smile"), ("fierce", "grin"), ("fierce", "shout")]


def start_body():
    return hero.render(start_pose(("closed", "flat")), 112, 128)


def start_head(n):
    full = hero.render(start_pose(START_FACES[n]), 112, 128)
    head = full.crop(32, 0, 48, 32)
    if n in (4, 5, 6):
        # a drop of nervous sweat that grows as GO draws near
        draw_sweat(head, 38, 4, 1 + (n - 4))
    if n == 7:
        for k, (dx, dy) in enumerate(((44, 4), (45, 10), (43, 16))):
            head.rect(dx, dy, 3 - (k == 1), 1, SPARK_EDGE)
    return head


def set_frame():
    # crouched, weight on the front foot, about to burst away
    p = pose(hip=(36, STAND + 12), lean=25, face=("fierce", "flat"), tails=3.0,
             arms=[(-30, 60), (40, 80)], legs=[(-12, 40, 100), (38, 75, 80)])
    fit_legs(p, GROUND)
    return hero.render(p, 80, 128)


def brake_frame():
    # leaning back hard, the front heel dug in and throwing up dust
    p = pose(hip=(50, STAND), lean=-16, face=("wide", "shout"), tails=-1.0,
             arms=[(-120, -30), (-150, -20)], legs=[(-15, 75, 100), (48, -8, 60)])
    fit_legs(p, GROUND)
    cv = hero.render(p, 112, 128)
    j = hero.skeleton(p)
    toe = j["leg1"][3]
    for dx, dy, r in ((2, -4, 6), (10, -9, 7), (18, -3, 5), (8, 2, 4.5)):
        puff(cv, min(toe[0] + dx, 108 - r), GROUND - 6 + dy, r, DUST)
    return cv


def edge_frame(n):
    # toes at the brink, bent over the drop, arms windmilling for balance
    ground = GROUND - 16
    arms = [[(215, 10), (75, 30)], [(90, 30), (200, 15)]][n]
    p = pose(hip=(46, 60), lean=68 + n * 8, face=("wide", "shout"), tails=2.0 - n * 3,
             head_tilt=-15, arms=arms, legs=[(30, 62, 90), (44, 70, 100)])
    fit_legs(p, ground)
    cv = hero.render(p, 128, 112)
    hx, hy = hero.skeleton(p)["head"]
    draw_sweat(cv, int(hx) + 19, int(hy) - 4 + n * 3, 2)
    draw_sweat(cv, int(hx) - 20, int(hy) + 2 - n * 3, 1)
    return cv


def fall_frame(n):
    sizes = [(112, 128), (112, 112), (128, 112), (128, 96)]
    w, h = sizes[n]
    if n == 0:
        p = pose(hip=(46, STAND), lean=-10, face=("wide", "shout"), tails=-4,
                 arms=[(150, 30), (130, 40)], legs=[(20, 60, 90), (-10, 40, 80)])
        return centred(p, w, h)
    turns = [None, 45, 135, 250]
    p = pose(hip=(w / 2, h / 2 + 10), lean=20, face=("x", "open"), tails=-6,
             arms=[(150, 90), (-160, -80)], legs=[(60, 110, 90), (10, 90, 90)],
             turn=turns[n], pivot=(w / 2, h / 2))
    cv = centred(p, w, h)
    if n == 2:
        # the corner this cell shares with the blown-apart picture stays empty
        cv.rect(80, 96, 48, 16, KEY)
    return cv


def blown_frame():
    cv = Canvas(128, 128)
    starburst(cv, 64, 64, 60, 38, 14, FIRE[3], FIRE[2])
    starburst(cv, 64, 64, 44, 26, 11, FIRE[2], FIRE[1])
    starburst(cv, 64, 64, 26, 14, 9, FIRE[1], FIRE[0])
    # every part flung its own way from the blast
    p = pose(hip=(64, 66), lean=0, face=("x", "shout"), tails=-8, view="front",
             arms=[(100, 40), (112, 45)], legs=[(55, 65), (62, 70)],
             apart={"head": (3, -2), "arm0": (-10, -2), "arm1": (10, -6),
                    "leg0": (-8, 6), "leg1": (9, 4), "torso": (0, 0)})
    hero.draw(cv, p)
    for k, (x, y, r) in enumerate(((18, 100, 7), (106, 104, 8), (24, 28, 6), (100, 24, 5))):
        puff(cv, x, y, r, SMOKE_DARK)
    cv.rect(0, 0, 48, 16, KEY)
    return cv


def spin_frame(n):
    p = pose(hip=(56, 62), lean=40, face=("x", "open"), tails=5,
             arms=[(120, 100), (90, 110)], legs=[(100, 130, 90), (80, 120, 90)],
             turn=90 * n, pivot=(56, 52))
    cv = centred(p, 112, 112)
    for k in range(3):
        a = math.radians(90 * n + k * 120 + 30)
        star(cv, 56 + 46 * math.cos(a), 56 + 46 * math.sin(a), 3)
    return cv


def react_frame():
    p = pose(view="front", hip=(40, STAND), lean=0, face=("open", "flat"),
             arms=[(15, 10), (15, 10)], legs=[(4, 0), (4, 0)])
    fit_legs(p, GROUND)
    return hero.render(p, 80, 128)


def cheer_frame(n):
    # arms flung up in a V; the second frame bounces down on bent knees
    if n == 0:
        p = pose(view="front", hip=(40, STAND), face=("happy", "grin"),
                 arms=[(140, 15), (140, 15)], legs=[(6, 0), (6, 0)])
    else:
        p = pose(view="front", hip=(40, STAND + 4), face=("happy", "grin"),
                 arms=[(115, 40), (115, 40)], legs=[(18, 30), (18, 30)])
    fit_legs(p, GROUND)
    cv = hero.render(p, 80, 128)
    if n == 0:
        star(cv, 9, 40, 3)
        star(cv, 71, 46, 3)
    else:
        star(cv, 10, 56, 2)
        star(cv, 70, 30, 3)
    return cv


def fair_frame(n):
    # a wave of the right hand: raised, then waved side to side
    arm = [(90, 40), (150, 10), (150, -25)][n]
    p = pose(view="front", hip=(40, STAND), face=("open" if n == 0 else "happy", "smile"),
             arms=[(12, 10), arm], legs=[(4, 0), (4, 0)])
    fit_legs(p, GROUND)
    return hero.render(p, 96, 128)


def poor_frame(n):
    ground = GROUND - 32
    if n == 0:
        # down on his knees, head hanging
        p = pose(hip=(30, 40), lean=35, face=("sad", "frown"), tails=4, head_tilt=30,
                 arms=[(5, 0), (12, 0)], legs=[(50, 140, 70), (56, 146, 70)])
    else:
        # sat in a heap hugging his knees under a cloud of gloom
        p = pose(hip=(22, 40), lean=28, face=("closed", "frown"), tails=5, head_tilt=25,
                 arms=[(75, 40), (85, 30)], legs=[(105, 100, 80), (112, 104, 80)])
    fit_legs(p, ground)
    cv = hero.render(p, 80, 96)
    if n == 1:
        for k, (x, y, r) in enumerate(((52, 12, 6), (62, 10, 7), (71, 13, 5))):
            puff(cv, x, y, r, (hexrgb("8080a8"), hexrgb("585880")))
        for k in range(4):
            cv.rect(55 + k * 5, 21 + (k % 2) * 2, 1, 4, hexrgb("6878c8"))
    return cv


# --- small effects -----------------------------------------------------------------------

def puff(cv, x, y, r, colours):
    light, dark = colours
    hero.paint_part(cv, hero.disc(x, y, r), (light, dark), shade_dir=(0, 2))


def draw_sweat(cv, x, y, size):
    pts = hero.disc(x, y + size + 1, size + 0.8) | hero.poly(
        [(x + 0.5, y - size - 1), (x - size, y + size + 1), (x + size + 1, y + size + 1)])
    hero.paint_part(cv, pts, (SWEAT, hexrgb("60a0e0")))


def star(cv, x, y, r):
    pts = []
    for k in range(8):
        a = math.radians(45 * k - 90)
        rr = r * 2 if k % 2 == 0 else r * 0.7
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    hero.paint_part(cv, hero.poly(pts), (SPARK, SPARK_EDGE))


def starburst(cv, x, y, r_out, r_in, points, edge, fill):
    pts = []
    for k in range(points * 2):
        a = math.pi * k / points
        rr = r_out if k % 2 == 0 else r_in
        rr *= 1.0 - 0.12 * ((k * 7) % 3) / 2
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    cv.polygon(pts, edge)
    shrunk = [(x + (px - x) * 0.85, y + (py - y) * 0.85) for px, py in pts]
    cv.polygon(shrunk, fill)


# --- HUD parts ----------------------------------------------------------------------------

def twinkle(k):
    cv = Canvas(16, 16)
    r = [1.2, 2.2, 3.0, 3.5, 2.8, 1.6][k - 1]
    core = [hexrgb("ffffff"), hexrgb("ffffff"), SPARK, SPARK, SPARK_EDGE, SPARK_EDGE][k - 1]
    pts = []
    for n in range(8):
        a = math.radians(45 * n - 90)
        rr = r * 2 if n % 2 == 0 else r * 0.45
        pts.append((7.5 + rr * math.cos(a), 7.5 + rr * math.sin(a)))
    cv.polygon(pts, core)
    if k in (3, 4, 5):
        for dx, dy in ((-5, -5), (5, -5), (-5, 5), (5, 5)):
            cv.set(8 + dx - (dx < 0), 8 + dy - (dy < 0), SPARK_EDGE)
    cv.set(7, 7, hexrgb("ffffff"))
    # the last frame keeps clear of the distance bar's possible overreach
    if k == 6:
        cv.rect(13, 8, 3, 8, KEY)
    return cv


def cursor():
    cv = Canvas(16, 16)
    hero.paint_part(cv, hero.poly([(4.5, 9), (11.5, 9), (8, 15)]), hero.SKIN)
    hero.paint_part(cv, hero.disc(8, 7, 6), hero.SKIN)
    band = {q for q in hero.disc(8, 7, 6.3) if 3 <= q[1] <= 4}
    hero.paint_part(cv, band, hero.BAND, outline=False)
    hair = {q for q in hero.disc(8, 7, 6) if q[1] <= 2}
    hero.paint_part(cv, hair, hero.HAIR, outline=False)
    cv.set(9, 6, hero.PUPIL)
    cv.set(11, 6, hero.PUPIL)
    cv.set(10, 9, hero.MOUTH)
    return cv


TROUGH = hexrgb("182040")
RIM = hexrgb("c8d0f0")
RIM_DARK = hexrgb("485078")


def meter_frame():
    cv = Canvas(144, 8)
    cv.rect(0, 0, 128, 8, TROUGH)
    cv.rect(0, 0, 128, 1, RIM)
    cv.rect(0, 7, 128, 1, RIM_DARK)
    cv.rect(0, 0, 1, 8, RIM)
    for x in range(8, 128, 16):
        cv.rect(x, 3, 1, 2, RIM_DARK)
    # the goal flag at the far end: the edge of the road
    cv.rect(128, 0, 16, 8, hero.OUTLINE)
    for y in range(1, 7):
        for x in range(130, 143):
            cv.set(x, y, hexrgb("ffffff") if ((x - 130) // 2 + (y - 1) // 2) % 2 == 0
                   else hexrgb("202020"))
    return cv


def meter_warning():
    cv = Canvas(128, 8)
    for y in range(8):
        for x in range(128):
            stripe = ((x + y) // 4) % 2 == 0
            cv.set(x, y, hexrgb("ff3020") if stripe else hexrgb("ffd020"))
    cv.rect(0, 0, 128, 1, RIM)
    cv.rect(0, 7, 128, 1, RIM_DARK)
    return cv


def meter_bar():
    cv = Canvas(128, 8)
    rows = [RIM, hexrgb("c0fff0"), hexrgb("60f0c8"), hexrgb("30d8a8"), hexrgb("20c090"),
            hexrgb("18a078"), hexrgb("108060"), RIM_DARK]
    for y, c in enumerate(rows):
        cv.rect(0, y, 128, 1, c)
    return cv


def brake_frame_hud():
    cv = Canvas(144, 6)
    cv.rect(0, 0, 128, 6, TROUGH)
    cv.rect(0, 0, 128, 1, RIM)
    cv.rect(0, 5, 128, 1, RIM_DARK)
    cv.rect(128, 0, 16, 6, hero.OUTLINE)
    cv.rect(130, 1, 12, 4, hexrgb("e02838"))
    cv.rect(132, 2, 8, 2, hexrgb("ffffff"))
    return cv


def brake_bar():
    cv = Canvas(128, 2)
    for x in range(128):
        t = x / 127
        cv.set(x, 0, mix(hexrgb("fff060"), hexrgb("ffb040"), t))
        cv.set(x, 1, mix(hexrgb("f0a020"), hexrgb("e04020"), t))
    return cv


def drawers():
    """Atlas name to the function that draws it."""
    d = {
        "wait0": lambda: wait_frame(0), "wait1": lambda: wait_frame(1),
        "wait2": lambda: wait_frame(2),
        "edge0": lambda: edge_frame(0), "edge1": lambda: edge_frame(1),
        "start_body": start_body, "set": set_frame, "brake": brake_frame,
        "blown": blown_frame, "react": react_frame,
        "cheer0": lambda: cheer_frame(0), "cheer1": lambda: cheer_frame(1),
        "fair_ready": lambda: fair_frame(0), "fair0": lambda: fair_frame(1),
        "fair1": lambda: fair_frame(2),
        "poor0": lambda: poor_frame(0), "poor1": lambda: poor_frame(1),
        "cursor": cursor, "meter_frame": meter_frame, "meter_warning": meter_warning,
        "meter_bar": meter_bar, "brake_frame": brake_frame_hud, "brake_bar": brake_bar,
    }
    for n in range(8):
        d["start_head%d" % n] = (lambda n=n: start_head(n))
    for n in range(4):
        d["run%d" % n] = (lambda n=n: run_frame(n))
        d["fall%d" % n] = (lambda n=n: fall_frame(n))
        d["spin%d" % n] = (lambda n=n: spin_frame(n))
    for k in range(1, 7):
        d["twinkle%d" % k] = (lambda k=k: twinkle(k))
    return d


def sheet(rects):
    cv = Canvas(640, 752)
    d = drawers()
    for r in rects:
        pic = d[r.name]()
        assert (pic.w, pic.h) == (r.w, r.h), (r.name, pic.w, pic.h)
        cv.blit(pic, r.x, r.y)
    return cv
