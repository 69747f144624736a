#!/usr/bin/env python3
"""Draws the pictures and makes the sounds the examples load (Python 3,
standard library only).

    make_assets.py OUT_DIR

writes OUT_DIR/assets/ (PNG, JPEG and WAV files) and OUT_DIR/packed_src/, the
folder the archive example packs with glapack. Every run writes the same bytes.
"""
import math
import os
import struct
import sys
import wave
import zlib


# ---------------------------------------------------------------- pictures

def write_png(path, width, height, pixel, alpha=True):
    """pixel(x, y) -> (r, g, b, a); an 8-bit RGBA PNG, or RGB without alpha
    (a picture with an alpha channel is drawn by its alpha, not by the
    transparent colour)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y)[:4 if alpha else 3])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.bits = 0
        self.count = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.bits = (self.bits << 1) | ((value >> i) & 1)
            self.count += 1
            if self.count == 8:
                self.out.append(self.bits)
                if self.bits == 0xFF:
                    self.out.append(0)  # byte stuffing
                self.bits = self.count = 0

    def finish(self):
        while self.count:
            self.put(1, 1)
        return bytes(self.out)


def write_jpeg(path, width, height, pixel):
    """A baseline JPEG of 8 x 8 blocks of one colour each: every block keeps
    only its mean (the DC coefficient), which is all a flat block has. Width
    and height are multiples of 8; pixel(x, y) -> (r, g, b)."""
    def segment(marker, data):
        return struct.pack(">BBH", 0xFF, marker, len(data) + 2) + data

    quant = segment(0xDB, b"\x00" + b"\x01" * 64)
    frame = segment(0xC0, struct.pack(">BHHB", 8, height, width, 3)
                    + b"".join(bytes([c, 0x11, 0]) for c in (1, 2, 3)))
    # DC: categories 0-11, each a 4-bit code equal to its number. AC: only the
    # end-of-block symbol, the one-bit code 0.
    dc_table = b"\x00" + bytes([0, 0, 0, 12] + [0] * 12) + bytes(range(12))
    ac_table = b"\x10" + bytes([1] + [0] * 15) + b"\x00"
    tables = segment(0xC4, dc_table + ac_table)
    scan = segment(0xDA, b"\x03" + b"".join(bytes([c, 0]) for c in (1, 2, 3)) + b"\x00\x3f\x00")

    bits = BitWriter()
    previous = [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            block = [pixel(bx + i % 8, by + i // 8) for i in range(64)]
            r, g, b = (sum(p[c] for p in block) / 64 for c in range(3))
            ycc = (0.299 * r + 0.587 * g + 0.114 * b,
                   128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                   128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
            for c in range(3):
                dc = round(8 * (ycc[c] - 128))
                diff = dc - previous[c]
                previous[c] = dc
                category = abs(diff).bit_length()
                bits.put(category, 4)
                bits.put(diff if diff >= 0 else diff + (1 << category) - 1, category)
                bits.put(0, 1)  # end of block
    with open(path, "wb") as f:
        f.write(b"\xff\xd8" + quant + frame + tables + scan + bits.finish() + b"\xff\xd9")


def disc(size, colour, rim):
    """A round sprite with a soft edge (alpha) and a darker rim."""
    centre = (size - 1) / 2

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre)
        alpha = max(0.0, min(1.0, size / 2 - d))
        c = rim if d > size / 2 - 3 else colour
        shade = 1.0 - 0.35 * (x + y) / (2 * size)
        return tuple(int(v * shade) for v in c) + (int(255 * alpha),)
    return pixel


def star(size):
    """A yellow five-pointed star on the key colour green (0, 255, 0)."""
    centre = (size - 1) / 2

    def pixel(x, y):
        angle = math.atan2(y - centre, x - centre) + math.pi / 2
        reach = size / 2 * (0.55 + 0.45 * abs(math.cos(2.5 * angle)))
        if math.hypot(x - centre, y - centre) <= reach:
            return (255, 220, 40, 255)
        return (0, 255, 0, 255)
    return pixel


def pictures(folder):
    write_png(os.path.join(folder, "ball.png"), 32, 32, disc(32, (80, 160, 255), (20, 40, 120)))
    write_png(os.path.join(folder, "bomb.png"), 16, 16, disc(16, (90, 90, 100), (20, 20, 20)))
    write_png(os.path.join(folder, "star.png"), 16, 16, star(16), alpha=False)

    def arrow(x, y):  # points right, so that rotation and mirroring show
        inside = (8 <= y < 24 and 4 <= x < 28 - abs(y - 16)) or (x < 20 and 12 <= y < 20)
        return (240, 80, 60, 255) if inside else (0, 255, 0, 255)
    write_png(os.path.join(folder, "arrow.png"), 32, 32, arrow, alpha=False)

    def photo(x, y):  # a sunset: sky bands, a sun, the sea
        if math.hypot(x - 64, y - 40) < 14:
            return (255, 230, 120)
        if y < 44:
            t = y / 44
            return (int(60 + 190 * t), int(40 + 80 * t), int(140 - 60 * t))
        return (20, 50 + (x * 3 + y) % 40, 110)
    write_jpeg(os.path.join(folder, "photo.jpg"), 128, 64, photo)


# ------------------------------------------------------------------ sounds

RATE = 44100


def write_wav(path, seconds, sample):
    """sample(t) -> -1.0..1.0; 16-bit mono at 44100 Hz."""
    frames = bytearray()
    for i in range(int(seconds * RATE)):
        value = max(-1.0, min(1.0, sample(i / RATE)))
        frames += struct.pack("<h", int(value * 32000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def sounds(folder):
    # A short blip that falls in pitch, and a hum whose length is a whole
    # number of its periods, so that it loops without a click.
    write_wav(os.path.join(folder, "blip.wav"), 0.15,
              lambda t: 0.6 * math.sin(2 * math.pi * (880 - 2000 * t) * t) * (1 - t / 0.15))
    write_wav(os.path.join(folder, "hum.wav"), 1.0,
              lambda t: 0.3 * math.sin(2 * math.pi * 110 * t) + 0.15 * math.sin(2 * math.pi * 220 * t))
    write_wav(os.path.join(folder, "boom.wav"), 0.4,
              lambda t: 0.7 * math.sin(2 * math.pi * 60 * t + 8 * math.sin(2 * math.pi * 7 * t)) * (1 - t / 0.4))
    write_wav(os.path.join(folder, "tune.wav"), 4.0, tune)


def tune(t):
    """Star Catcher's music: eight notes of a quarter second each, twice,
    each fading out before the next, so that the end meets the start."""
    notes = [523.25, 659.25, 783.99, 659.25, 587.33, 698.46, 880.0, 698.46]
    step = t % 2.0
    note = notes[int(step / 0.25)]
    within = step % 0.25
    return 0.25 * math.sin(2 * math.pi * note * within) * (1 - within / 0.25)


def main():
    out = sys.argv[1]
    assets = os.path.join(out, "assets")
    packed = os.path.join(out, "packed_src")
    os.makedirs(assets, exist_ok=True)
    os.makedirs(os.path.join(packed, "sounds"), exist_ok=True)
    pictures(assets)
    sounds(assets)
    # What the archive example reads from its archive: a picture at the top
    # and a sound one folder down.
    write_png(os.path.join(packed, "Logo.png"), 64, 32,
              lambda x, y: (40 + 3 * x, 200 - 4 * y, 160, 255) if (x // 8 + y // 8) % 2 else (250, 250, 250, 255))
    write_wav(os.path.join(packed, "sounds", "chime.wav"), 0.3,
              lambda t: 0.5 * math.sin(2 * math.pi * 1320 * t) * math.exp(-10 * t))


if __name__ == "__main__":
    main()
