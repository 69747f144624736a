#!/usr/bin/env python3
"""Composes mock screens from the generated pictures, the way the game lays them out,
so the art can be judged in place: preview.py OUT.png [scale]."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import assetgen  # noqa: E402
import scenery  # noqa: E402
import sprites  # noqa: E402
from canvas import Canvas, KEY  # noqa: E402


def rotated(dst, src, x, y, cx, cy, angle):
    """Nearest-pixel turn of src about its point (cx, cy) placed on (x, y)."""
    s, c = math.sin(angle), math.cos(angle)
    for dy in range(-48, 49):
        for dx in range(-48, 49):
            u = c * dx + s * dy + cx
            v = -s * dx + c * dy + cy
            if 0 <= u < src.w and 0 <= v < src.h:
                p = src.get(int(u), int(v))
                if p != KEY:
                    dst.set(x + dx, y + dy, p)


def run_screen(pics, sheet, speed, edge_x, pose, layer=(0, -90, -200)):
    cv = Canvas(320, 240)
    for i, colour in enumerate(scenery.SKY):
        cv.rect(0, 20 * i, 320, 20, colour)
    for name, off in (("back_3.png", layer[2]), ("back_2.png", layer[1]), ("back_1.png", layer[0])):
        for dx in (0, 320, -320):
            cv.blit(pics[name], off + dx, 0)
    road = pics["stage.png"]
    x = edge_x - 640 * 2
    while x < edge_x:
        cv.blit(road, x, 112)
        x += 320
    car_x, car_y = 80, 108
    sh = pics["shadow.png"]
    width = min(sh.w, edge_x - car_x + 27)
    cv.blit(sh, car_x - 24, car_y + 74, 0, 0, max(0, width), 80)
    r = sheet_rect(pose)
    dx, dy = {"run0": (-16, 0), "run2": (-16, 0), "edge0": (-20, 16)}.get(pose, (0, 0))
    if speed > 2:
        cv.blit(pics["kemuri.png"], car_x - 64, car_y + 88, 112 * 2, 0, 112, 32)
    cv.blit(sheet, car_x + dx, car_y + dy, r.x, r.y, r.w, r.h)
    meter = pics["memeta.png"]
    for i in range(6):
        cv.blit(meter, 7 + 10 * i, 2, 88, 16, 12, 18)
    for i in range(6):
        cv.blit(meter, 8 + 10 * i, 3, 88, 0, 12, 16)
    cv.blit(meter, 240, 0, 0, 0, 80, 70)
    needle = meter.crop(80, 31, 7, 41)
    rotated(cv, needle, 280, 40, 4, 7, speed * 0.155 + 0.7)
    cv.blit(sheet, 88, 12, 112, 304, 144, 8)
    e = 70
    cv.blit(sheet, 216 - e, 12, 240 - e, 312, e, 8)
    cv.blit(sheet, 208 - e, 0, 192, 288, 16, 16)
    cv.blit(sheet, 88, 22, 240, 312, 144, 6)
    cv.blit(sheet, 88, 24, 240, 318, 100, 2)
    return cv


def scaled_blit(dst, src, x1, y1, x2, y2, sx, sy, w, h):
    """Stretch the w x h source onto (x1, y1)-(x2, y2); a right edge left of the left
    one mirrors, as the game's scaled draw does."""
    mirror = x2 < x1
    if mirror:
        x1, x2 = x2, x1
    for y in range(max(0, y1), min(dst.h, y2)):
        for x in range(max(0, x1), min(dst.w, x2)):
            u = (x - x1) * w // (x2 - x1)
            v = (y - y1) * h // (y2 - y1)
            if mirror:
                u = w - 1 - u
            c = src.get(sx + u, sy + v)
            if c != KEY:
                dst.set(x, y, c)


def ranking_screen(sheet):
    cv = Canvas(320, 240, (0, 0, 0))
    scaled_blit(cv, sheet, 32 - 40, 48 - 64, 112 + 40, 176 + 64, 0, 352, 80, 128)
    scaled_blit(cv, sheet, 288 + 40, 48 - 64, 208 - 40, 176 + 64, 80, 352, 80, 128)
    return cv


def crash_screen(pics, sheet):
    cv = run_screen(pics, sheet, 31, 500, "run0")
    cv.rect(60, 100, 140, 140, (120, 120, 140))
    cv = run_screen(pics, sheet, 31, 500, "blown")
    scaled_blit(cv, sheet, 200 + 112, 40, 200, 40 + 112, 112, 480, 112, 112)
    return cv


def sheet_rect(name):
    return next(r for r in assetgen.load_atlas() if r.name == name)


def title_screen(pics):
    cv = Canvas(320, 240)
    cv.blit(pics["titlebg.png"], 0, 0, keyed=False)
    cv.blit(pics["rogo.png"], 0, 150)
    cv.blit(pics["car.png"], 10, 36, 192, 288, 16, 16)
    return cv


def main():
    out = sys.argv[1]
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    pics = scenery.pictures()
    rects = [r for r in assetgen.load_atlas() if r.file == "car.png"]
    sheet = sprites.sheet(rects)
    pics["car.png"] = sheet
    shots = [title_screen(pics), pics["setume.png"].crop(0, 0, 320, 240),
             run_screen(pics, sheet, 18, 400, "run0"),
             run_screen(pics, sheet, 29, 140, "run2", (-100, -10, -300)),
             run_screen(pics, sheet, 0, 126, "edge0", (-150, -40, -30)),
             run_screen(pics, sheet, 0, 20, "fall2", (-150, -40, -30)),
             ranking_screen(sheet), crash_screen(pics, sheet)]
    board = Canvas(640, 240 * 4)
    for n, shot in enumerate(shots):
        board.blit(shot, 320 * (n % 2), 240 * (n // 2), keyed=False)
    with open(out, "wb") as f:
        f.write(board.scaled(scale).png_bytes())


if __name__ == "__main__":
    main()
