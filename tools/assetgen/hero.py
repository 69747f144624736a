"""Zumbat, the running hero, drawn from a small skeleton.

A pose names the hip position, the lean of the body and the angles of the limbs; the
renderer turns it into outlined, shaded parts in back-to-front order, so every pose of
the sprite sheet shares one set of proportions and colours. Angles are degrees from
straight down, positive turning toward +x (forward, the way he runs).
"""
import math

from canvas import Canvas, hexrgb, polygon_pixels

OUTLINE = hexrgb("201828")
SKIN = (hexrgb("f8c890"), hexrgb("d89060"))
SKIN_BACK = (hexrgb("d8a070"), hexrgb("b87048"))
HAIR = (hexrgb("583020"), hexrgb("381c14"))
BAND = (hexrgb("e02838"), hexrgb("a01828"))
SHIRT = (hexrgb("f88c20"), hexrgb("c85818"))
SHIRT_BACK = (hexrgb("c86018"), hexrgb("984010"))
SHORTS = (hexrgb("2850c8"), hexrgb("18308c"))
SHORTS_BACK = (hexrgb("1c3898"), hexrgb("102064"))
SHOE = (hexrgb("e83030"), hexrgb("a81c24"))
SHOE_BACK = (hexrgb("b02028"), hexrgb("801420"))
SOLE = hexrgb("f0f0f0")
EYE_WHITE = hexrgb("ffffff")
PUPIL = hexrgb("201828")
MOUTH = hexrgb("802030")
BLUSH = hexrgb("f89890")

TORSO = 32
THIGH = 28
SHIN = 28
UPPER_ARM = 18
FOREARM = 16
HEAD_R = 14


def direction(angle):
    a = math.radians(angle)
    return math.sin(a), math.cos(a)


def along(p, angle, length, sign=1):
    dx, dy = direction(angle)
    return p[0] + sign * dx * length, p[1] + dy * length


# --- raster helpers working on pixel sets ----------------------------------------

def disc(cx, cy, r):
    out = set()
    for y in range(int(math.floor(cy - r)) - 1, int(math.ceil(cy + r)) + 1):
        for x in range(int(math.floor(cx - r)) - 1, int(math.ceil(cx + r)) + 1):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                out.add((x, y))
    return out


def stroke(a, b, r):
    from canvas import seg_dist
    out = set()
    x1, y1 = a
    x2, y2 = b
    for y in range(int(math.floor(min(y1, y2) - r)) - 1, int(math.ceil(max(y1, y2) + r)) + 1):
        for x in range(int(math.floor(min(x1, x2) - r)) - 1, int(math.ceil(max(x1, x2) + r)) + 1):
            if seg_dist(x + 0.5, y + 0.5, x1, y1, x2, y2) <= r:
                out.add((x, y))
    return out


def poly(points):
    return set(polygon_pixels(points))


def paint_part(cv, pixels, colours, outline=True, shade_dir=(-2, 2)):
    """Outline ring first, then the fill with a shaded rim away from the light."""
    fill, shade = colours
    if outline:
        ring = set()
        for (x, y) in pixels:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                q = (x + dx, y + dy)
                if q not in pixels:
                    ring.add(q)
        for (x, y) in ring:
            cv.set(x, y, OUTLINE)
    sx, sy = shade_dir
    for (x, y) in pixels:
        rim = (x + sx, y + sy) not in pixels
        cv.set(x, y, shade if rim else fill)


# --- the figure ----------------------------------------------------------------------

class Figure:
    """Joint positions of one pose after the whole-figure turn."""

    def __init__(self, pose):
        self.pose = pose
        self.turn = pose.get("turn", 0.0)
        self.pivot = pose.get("pivot", pose["hip"])
        self.flip = -1 if pose.get("mirror") else 1

    def place(self, p):
        """Turn a point about the pivot (clockwise on screen) and mirror it."""
        px, py = self.pivot
        a = math.radians(self.turn)
        dx, dy = p[0] - px, p[1] - py
        x = px + dx * math.cos(a) - dy * math.sin(a)
        y = py + dx * math.sin(a) + dy * math.cos(a)
        if self.flip < 0:
            x = 2 * px - x
        return x, y


def skeleton(pose):
    """Joint positions before the turn: a dict of named points."""
    hip = pose["hip"]
    lean = pose.get("lean", 0.0)
    front = pose.get("view", "side") == "front"
    j = {"hip": hip}
    j["neck"] = along(hip, 180 - lean, TORSO)
    j["chest"] = along(hip, 180 - lean, TORSO - 6)
    head_angle = lean * 0.6 + pose.get("head_tilt", 0.0)
    j["head_angle"] = head_angle
    j["head"] = along(j["neck"], 180 - head_angle, HEAD_R - 2)
    for n, (upper, bend) in enumerate(pose["arms"]):
        side = (-1 if n == 0 else 1) if front else 1
        shoulder = (j["chest"][0] + (side * 10 if front else 0), j["chest"][1])
        elbow = along(shoulder, upper, UPPER_ARM, side)
        hand = along(elbow, upper + bend, FOREARM, side)
        j["arm%d" % n] = (shoulder, elbow, hand)
    for n, leg in enumerate(pose["legs"]):
        thigh, knee = leg[0], leg[1]
        foot = leg[2] if len(leg) > 2 else 90
        side = (-1 if n == 0 else 1) if front else 1
        root = (hip[0] + (side * 6 if front else 0), hip[1])
        kp = along(root, thigh, THIGH, side)
        ankle = along(kp, thigh - knee, SHIN, side)
        toe = along(ankle, thigh - knee + foot, 8, side)
        j["leg%d" % n] = (root, kp, ankle, toe)
    return j


def render(pose, w, h):
    cv = Canvas(w, h)
    draw(cv, pose)
    return cv


def draw(cv, pose):
    fig = Figure(pose)
    j = skeleton(pose)
    P = fig.place
    front = pose.get("view", "side") == "front"

    apart = pose.get("apart", {})

    def moved(part):
        """Placement of one part; a blown-apart pose flings each part its own way."""
        dx, dy = apart.get(part, (0, 0))
        return lambda p: (fig.place(p)[0] + dx, fig.place(p)[1] + dy)

    def limb_leg(n, back):
        P = moved("leg%d" % n)
        root, knee, ankle, toe = (P(p) for p in j["leg%d" % n])
        skin = SKIN_BACK if back else SKIN
        paint_part(cv, stroke(knee, ankle, 4.6) | stroke(root, knee, 5.8), skin)
        shoe = SHOE_BACK if back else SHOE
        shoe_px = stroke(ankle, toe, 5.0)
        paint_part(cv, shoe_px, shoe)
        sole = stroke(along_pt(ankle, toe, 0.0, 3.2, fig), along_pt(ankle, toe, 1.0, 3.2, fig), 1.2)
        for q in sole & shoe_px:
            cv.set(q[0], q[1], SOLE)
        shorts = SHORTS_BACK if back else SHORTS
        mid = (root[0] + (knee[0] - root[0]) * 0.45, root[1] + (knee[1] - root[1]) * 0.45)
        paint_part(cv, stroke(root, mid, 6.6), shorts)

    def limb_arm(n, back):
        P = moved("arm%d" % n)
        shoulder, elbow, hand = (P(p) for p in j["arm%d" % n])
        skin = SKIN_BACK if back else SKIN
        paint_part(cv, stroke(elbow, hand, 3.7) | stroke(shoulder, elbow, 4.2), skin)
        paint_part(cv, disc(hand[0], hand[1], 4.3), skin)
        sleeve_end = (shoulder[0] + (elbow[0] - shoulder[0]) * 0.5,
                      shoulder[1] + (elbow[1] - shoulder[1]) * 0.5)
        paint_part(cv, stroke(shoulder, sleeve_end, 5.0), SHIRT_BACK if back else SHIRT)

    def torso():
        P = moved("torso")
        hip, chest = P(j["hip"]), P(j["chest"])
        r = 10.5 if front else 9.0
        body = stroke(hip, chest, r)
        paint_part(cv, body, SHIRT)
        # shorts: the part of the body below the waist line
        dx, dy = chest[0] - hip[0], chest[1] - hip[1]
        ll = dx * dx + dy * dy
        waist = {q for q in body
                 if ((q[0] + 0.5 - hip[0]) * dx + (q[1] + 0.5 - hip[1]) * dy) / ll < 0.18}
        paint_part(cv, waist, SHORTS)

    if front:
        limb_leg(0, False)
        limb_leg(1, False)
        torso()
        draw_head(cv, fig, j, pose)
        limb_arm(0, False)
        limb_arm(1, False)
    else:
        limb_arm(0, True)
        limb_leg(0, True)
        torso()
        limb_leg(1, False)
        draw_head(cv, fig, j, pose)
        limb_arm(1, False)
    return cv


def along_pt(a, b, t, offset, fig):
    """Point at fraction t from a to b, pushed offset pixels to the sole side."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    ll = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / ll, dx / ll
    if ny < 0:
        nx, ny = -nx, -ny
    return a[0] + dx * t + nx * offset, a[1] + dy * t + ny * offset


# --- the head ---------------------------------------------------------------------------

def draw_head(cv, fig, j, pose):
    front = pose.get("view", "side") == "front"
    centre = fig.place(j["head"])
    angle = j["head_angle"] + fig.turn
    flip = fig.flip

    def at(u, v):
        """Head-local point: u forward (toward the face), v down."""
        a = math.radians(angle)
        x = u * math.cos(a) - v * math.sin(a)
        y = u * math.sin(a) + v * math.cos(a)
        return centre[0] + flip * x, centre[1] + y

    dx, dy = pose.get("apart", {}).get("head", (0, 0))
    centre = (centre[0] + dx, centre[1] + dy)
    cx, cy = centre
    head = disc(cx, cy, HEAD_R)
    # hair spikes toward the back and top, drawn under the head outline
    if front:
        spikes = [(-15, -2), (-13, -11), (-6, -14), (0, -16), (6, -14), (13, -11), (15, -2)]
        hair_pts = [at(u, v) for u, v in spikes] + [at(10, -8), at(0, -10), at(-10, -8)]
    else:
        spikes = [(8, -13), (2, -16), (-4, -13), (-10, -15), (-13, -9), (-19, -6),
                  (-15, -1), (-18, 4), (-13, 6)]
        hair_pts = [at(u, v) for u, v in spikes] + [at(-6, 2), at(0, -6), at(10, -6)]
    hair = poly(hair_pts)
    paint_part(cv, hair | head, HAIR)
    face = disc(cx, cy, HEAD_R) - (hair - disc(*at(4 if not front else 0, 3), 11.5))
    paint_part(cv, face, SKIN, outline=False, shade_dir=(-2 * flip, 2))
    # the headband round the forehead, its knot trailing behind
    band = set()
    for q in disc(cx, cy, HEAD_R + 0.6):
        u, v = local(q, centre, angle, flip)
        if -8.5 <= v <= -4.0:
            band.add(q)
    tails = pose.get("tails", 0.0)
    if not front:
        knot = at(-14, -6)
        t1 = at(-24, -7 + tails)
        t2 = at(-22, -1 + tails * 1.4)
        band |= stroke(knot, t1, 2.2) | stroke(knot, t2, 2.0)
    paint_part(cv, band, BAND)
    if not front:
        ear = at(-4, 2)
        paint_part(cv, disc(ear[0], ear[1], 2.3), SKIN, outline=False, shade_dir=(-1, 1))
        pset(cv, ear, SKIN[1])
    draw_face(cv, at, pose.get("face", ("open", "smile")), front, flip)


def local(q, centre, angle, flip):
    x = (q[0] + 0.5 - centre[0]) * flip
    y = q[1] + 0.5 - centre[1]
    a = math.radians(angle)
    return x * math.cos(a) + y * math.sin(a), -x * math.sin(a) + y * math.cos(a)


def draw_face(cv, at, face, front, flip):
    eyes, mouth = face
    spots = [(-5.5, 0.0), (5.5, 0.0)] if front else [(6.0, 0.0)]
    for u, v in spots:
        draw_eye(cv, at, u, v, eyes, front)
    if front:
        for u in (-9, 9):
            b = at(u, 5)
            cv.set(int(b[0]), int(b[1]), BLUSH)
            cv.set(int(b[0]) + 1, int(b[1]), BLUSH)
    mu = 0.0 if front else 9.5
    draw_mouth(cv, at, mu, 7.0, mouth, front)


def pset(cv, p, c):
    cv.set(int(math.floor(p[0])), int(math.floor(p[1])), c)


def draw_eye(cv, at, u, v, kind, front):
    if kind in ("open", "fierce", "wide", "sad"):
        for du in range(-2, 2):
            for dv in range(-3, 4):
                if (du + 0.5) ** 2 / 4.5 + dv ** 2 / 11 <= 1:
                    pset(cv, at(u + du, v + dv), EYE_WHITE)
        look = 0.0 if front else 0.6
        pu = u + look
        pupil = [(pu, v - 1), (pu, v), (pu, v + 1), (pu - 1, v), (pu - 1, v + 1), (pu - 1, v - 1)]
        if kind == "wide":
            pupil = [(pu, v), (pu - 1, v)]
        for p in pupil:
            pset(cv, at(*p), PUPIL)
        for du in range(-3, 3):
            pset(cv, at(u + du, v - 4), OUTLINE)
        # brows slope down toward the nose when fierce, up toward it when sad
        inward = 1 if (not front or u < 0) else -1
        if kind in ("fierce", "sad"):
            slope = 0.5 * inward * (1 if kind == "fierce" else -1)
            for k in range(-3, 4):
                pset(cv, at(u + k, v - 5.5 + k * slope), OUTLINE)
    elif kind == "closed":
        for du in range(-2, 3):
            pset(cv, at(u + du, v + 1 - abs(du) * 0.4), OUTLINE)
    elif kind == "happy":
        for du in range(-2, 3):
            pset(cv, at(u + du, v - 1 + abs(du) * 0.6), OUTLINE)
    elif kind == "x":
        for k in range(-2, 3):
            pset(cv, at(u + k, v + k), OUTLINE)
            pset(cv, at(u + k, v - k), OUTLINE)


def draw_mouth(cv, at, u, v, kind, front):
    if kind == "smile":
        for k in range(-2, 3):
            pset(cv, at(u + k * 0.8, v + (abs(k) == 0) * 1 - (abs(k) == 2) * 0.5), OUTLINE)
    elif kind == "grin":
        for k in range(-3, 4):
            for d in range(0, 3 - abs(k) // 2):
                pset(cv, at(u + k * 0.8, v + d), MOUTH if d else OUTLINE)
    elif kind in ("open", "shout"):
        r = 2.6 if kind == "shout" else 1.8
        for du in range(-3, 4):
            for dv in range(-3, 4):
                if du * du + dv * dv <= r * r:
                    pset(cv, at(u + du, v + dv), MOUTH)
    elif kind == "frown":
        for k in range(-2, 3):
            pset(cv, at(u + k * 0.8, v + 1 - (abs(k) == 0) * 1 + (abs(k) == 2) * 0.5), OUTLINE)
    elif kind == "flat":
        for k in range(-2, 2):
            pset(cv, at(u + k * 0.8, v), OUTLINE)
