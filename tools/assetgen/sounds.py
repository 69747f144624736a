"""The game's sounds, synthesised: two looping tunes from note lists and eight short
effects from oscillators, noise and envelopes. 16-bit mono PCM at 44100 Hz."""
import math
import struct

import loudness

RATE = 44100
# The set is mastered to one loudness: the tunes by their programme loudness, the
# effects by their loudest 400 ms, both in LUFS (ITU-R BS.1770).
TARGET_LUFS = -26.0
# No sample peak above this, so that any two sounds playing together stay below full
# scale with room for the peaks between samples that rate conversion brings out.
CEILING = 0.47


class Noise:
    """A small linear congruential generator, so the noise is the same every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def __call__(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) / 8388608.0 - 1.0


def square(phase, duty=0.5):
    return 1.0 if (phase % 1.0) < duty else -1.0


def _blep(t, dt):
    """Polynomial correction around a jump, which keeps a pulse wave from aliasing."""
    if t < dt:
        x = t / dt
        return x + x - x * x - 1.0
    if t > 1.0 - dt:
        x = (t - 1.0) / dt
        return x * x + x + x + 1.0
    return 0.0


def pulse(phase, duty, freq):
    """A band-limited pulse wave: square() with its edges smoothed for the sample rate."""
    p = phase % 1.0
    dt = min(0.5, freq / RATE)
    return square(p, duty) + _blep(p, dt) - _blep((p - duty) % 1.0, dt)


def triangle(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def note_freq(name):
    """'A4', 'C#5', 'Bb3' to hertz; '-' is a rest."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semi = names[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semi += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semi -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((semi + 12 * (int(rest) - 4)) / 12)


def master(samples, tune=False):
    """Scales a sound to the target loudness, or as near as the ceiling allows."""
    measured = loudness.integrated(samples, RATE) if tune else loudness.max_momentary(samples, RATE)
    gain = min(10 ** ((TARGET_LUFS - measured) / 20), CEILING / max(1e-9, loudness.peak(samples)))
    return [s * gain for s in samples]


def wav_bytes(samples):
    pcm = struct.pack("<%dh" % len(samples), *(int(round(s * 32767)) for s in samples))
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(pcm), b"WAVE", b"fmt ", 16,
                         1, 1, RATE, RATE * 2, 2, 16, b"data", len(pcm))
    return header + pcm


def lowpass(samples, cutoff):
    a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = []
    for s in samples:
        y += a * (s - y)
        out.append(y)
    return out


def fade_edges(samples, attack=0.002, release=0.01):
    n = len(samples)
    a, r = int(attack * RATE), int(release * RATE)
    for i in range(min(a, n)):
        samples[i] *= i / a
    for i in range(min(r, n)):
        samples[n - 1 - i] *= i / r
    return samples


# --- music -------------------------------------------------------------------------------

def sequence(buf, notes, beat, voice, start_beat=0.0, gain=1.0):
    """Adds a note list [(name, beats), ...] to buf; sound past the end wraps round to
    the beginning, so a tune that fills its bars loops without a click."""
    t = start_beat
    for name, length in notes:
        if name != "-":
            f = note_freq(name)
            n0 = int(round(t * beat * RATE))
            dur = length * beat
            for i, s in enumerate(voice(f, dur)):
                buf[(n0 + i) % len(buf)] += s * gain
        t += length


def lead(f, dur):
    n = int((dur + 0.05) * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        vib = 1 + 0.006 * math.sin(2 * math.pi * 5.5 * t) * min(1.0, t / 0.15)
        env = min(1.0, t / 0.005) * (0.55 + 0.45 * math.exp(-t * 6))
        if t > dur * 0.9:
            env *= max(0.0, 1 - (t - dur * 0.9) / 0.06)
        out.append(pulse(f * vib * t, 0.25, f) * env)
    return out


def bass(f, dur):
    n = int(dur * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.004) * max(0.0, 1 - t / dur) ** 0.3
        out.append(triangle(f * t) * env)
    return out


def pad(f, dur):
    n = int(dur * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.02) * min(1.0, (dur - t) / 0.03)
        out.append(pulse(f * t, 0.5, f) * env * 0.5)
    return out


def drums(buf, pattern, beat, noise):
    """pattern: a string per sixteenth, K kick, S snare, H hat, '.' nothing."""
    step = beat / 4
    for k, ch in enumerate(pattern * (len(buf) // int(step * RATE * len(pattern)) + 1)):
        n0 = int(round(k * step * RATE))
        if n0 >= len(buf):
            break
        if ch == "K":
            for i in range(int(0.12 * RATE)):
                t = i / RATE
                f = 50 + 110 * math.exp(-t * 30)
                buf[(n0 + i) % len(buf)] += 0.9 * math.sin(2 * math.pi * f * t) * math.exp(-t * 22)
        elif ch == "S":
            for i in range(int(0.14 * RATE)):
                t = i / RATE
                buf[(n0 + i) % len(buf)] += (0.45 * noise() + 0.3 * triangle(190 * t)) * math.exp(-t * 24)
        elif ch == "H":
            prev = 0.0
            for i in range(int(0.04 * RATE)):
                t = i / RATE
                s = noise()
                buf[(n0 + i) % len(buf)] += 0.16 * (s - prev) * math.exp(-t * 90)
                prev = s


def expand(bars):
    """'C5 1, E5 .5' style text to a note list."""
    out = []
    for item in bars.split(","):
        item = item.strip()
        if item:
            name, length = item.split()
            out.append((name, float(length)))
    return out


RUN_LEAD = expand("""
E5 .5, G5 .5, A5 .5, G5 .5, E5 .5, D5 .5, E5 1,
C5 .5, D5 .5, E5 .5, G5 .5, A5 1, - 1,
A5 .5, C6 .5, D6 .5, C6 .5, A5 .5, G5 .5, A5 1,
G5 .5, E5 .5, D5 .5, E5 .5, G5 1, - 1,
E5 .5, G5 .5, A5 .5, G5 .5, E5 .5, D5 .5, E5 1,
C5 .5, D5 .5, E5 .5, G5 .5, C6 1, B5 .5, A5 .5,
G5 .5, A5 .5, B5 .5, D6 .5, C6 .5, B5 .5, A5 .5, G5 .5,
A5 1, E5 .5, G5 .5, A5 2
""")

RUN_BASS = expand(", ".join(
    ["A2 .5, A3 .5"] * 4 + ["F2 .5, F3 .5"] * 4 + ["D2 .5, D3 .5"] * 4 + ["E2 .5, E3 .5"] * 4
    + ["A2 .5, A3 .5"] * 4 + ["F2 .5, F3 .5"] * 4 + ["G2 .5, G3 .5"] * 4
    + ["E2 .5, E3 .5"] * 2 + ["A2 .5, A3 .5"] * 2))

TITLE_LEAD = expand("""
C5 1, E5 .5, G5 .5, C6 1, G5 1,
A5 1, G5 .5, E5 .5, D5 2,
F5 1, A5 .5, F5 .5, E5 1, C5 1,
D5 .5, E5 .5, F5 .5, D5 .5, G5 2,
C5 1, E5 .5, G5 .5, C6 1, D6 1,
E6 1, D6 .5, C6 .5, A5 2,
F5 .5, G5 .5, A5 .5, F5 .5, G5 1, B4 1,
C5 3, - 1
""")

TITLE_BASS = expand(", ".join(
    ["C3 1, G3 1, E3 1, G3 1", "F3 1, C4 1, G3 1, B3 1", "F3 1, A3 1, C3 1, E3 1",
     "D3 1, F3 1, G3 1, B3 1", "C3 1, G3 1, E3 1, G3 1", "A3 1, E3 1, F3 1, A3 1",
     "F3 1, A3 1, G3 1, B3 1", "C3 1, G3 1, C3 2"]))


def run_theme():
    beat = 60 / 168
    beats = 32
    buf = [0.0] * int(round(beats * beat * RATE))
    sequence(buf, RUN_LEAD, beat, lead, gain=0.30)
    sequence(buf, RUN_BASS, beat, bass, gain=0.42)
    drums(buf, "K.H.S.H.K.KHS.HH", beat, Noise(7))
    return buf


def title_theme():
    beat = 60 / 126
    beats = 32
    buf = [0.0] * int(round(beats * beat * RATE))
    sequence(buf, TITLE_LEAD, beat, lead, gain=0.30)
    sequence(buf, TITLE_BASS, beat, bass, gain=0.40)
    harmony = [(n, l) for n, l in TITLE_BASS]
    sequence(buf, [(n[:-1] + str(int(n[-1]) + 1), l) for n, l in harmony], beat, pad, gain=0.08)
    drums(buf, "K...H...S...H...", beat, Noise(11))
    return buf


# --- effects -------------------------------------------------------------------------------

def footstep():
    noise = Noise(3)
    out = []
    for i in range(int(0.09 * RATE)):
        t = i / RATE
        f = 70 + 90 * math.exp(-t * 60)
        out.append((0.8 * math.sin(2 * math.pi * f * t) + 0.5 * noise()) * math.exp(-t * 45))
    return fade_edges(lowpass(out, 1800))


def whistle():
    out = []
    phase = 0.0
    dur = 0.95
    for i in range(int(dur * RATE)):
        t = i / RATE
        f = 1900 * (260 / 1900) ** (t / dur) * (1 + 0.01 * math.sin(2 * math.pi * 7 * t))
        phase += f / RATE
        env = min(1.0, t / 0.03) * min(1.0, (dur - t) / 0.08)
        out.append(math.sin(2 * math.pi * phase) * env)
    return fade_edges(out)


def skid():
    """A rubber squeal the game restarts whenever it ends while the brake is held, so
    it keeps an even level from its first to its last sample."""
    noise = Noise(5)
    out = []
    phase = 0.0
    dur = 0.6
    for i in range(int(dur * RATE)):
        t = i / RATE
        f = 1150 + 90 * math.sin(2 * math.pi * 23 * t) + 40 * noise()
        phase += f / RATE
        out.append(0.5 * square(phase, 0.3) + 0.6 * noise())
    return fade_edges(lowpass(out, 3500), attack=0.004, release=0.006)


def explosion():
    noise = Noise(9)
    out = []
    dur = 0.95
    y = 0.0
    for i in range(int(dur * RATE)):
        t = i / RATE
        cutoff = 300 + 3000 * math.exp(-t * 8)
        a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
        y += a * (noise() - y)
        rumble = 0.6 * math.sin(2 * math.pi * (40 + 30 * math.exp(-t * 5)) * t)
        out.append((y * 1.6 + rumble) * math.exp(-t * 3.2) * min(1.0, t / 0.004))
    return fade_edges(out)


def clang():
    noise = Noise(13)
    out = []
    dur = 0.45
    partials = [(523, 1.0, 9), (1237, 0.7, 12), (1873, 0.5, 15), (2621, 0.35, 20), (311, 0.6, 14)]
    for i in range(int(dur * RATE)):
        t = i / RATE
        s = sum(a * math.sin(2 * math.pi * f * t) * math.exp(-t * d) for f, a, d in partials)
        s += 1.2 * noise() * math.exp(-t * 60)
        out.append(s)
    return fade_edges(out)


def bell(f, t):
    return (math.sin(2 * math.pi * f * t) + 0.35 * math.sin(2 * math.pi * f * 2.76 * t)
            * math.exp(-t * 8)) * math.exp(-t * 7)


def chime():
    out = []
    dur = 0.4
    for i in range(int(dur * RATE)):
        t = i / RATE
        s = bell(note_freq("E6"), t)
        if t >= 0.07:
            s += bell(note_freq("B6"), t - 0.07)
        out.append(s * min(1.0, t / 0.002))
    return fade_edges(out)


def jingle(notes, step, dur, sparkle):
    out = [0.0] * int(dur * RATE)
    for k, name in enumerate(notes):
        f = note_freq(name)
        n0 = int(k * step * RATE)
        length = dur - k * step if k == len(notes) - 1 else step * 1.2
        for i in range(int(length * RATE)):
            if n0 + i >= len(out):
                break
            t = i / RATE
            env = min(1.0, t / 0.004) * math.exp(-t * (3 if k == len(notes) - 1 else 9))
            out[n0 + i] += (0.6 * pulse(f * t, 0.25, f) + 0.4 * triangle(f * t / 2)) * env
    if sparkle:
        for k in range(10):
            n0 = int((0.3 + 0.05 * k) * RATE)
            f = 2000 + 180 * ((k * 7) % 5)
            for i in range(int(0.06 * RATE)):
                if n0 + i < len(out):
                    t = i / RATE
                    out[n0 + i] += 0.25 * math.sin(2 * math.pi * f * t) * math.exp(-t * 50)
    return fade_edges(out, release=0.05)


def all_sounds():
    return {
        "bgm.wav": wav_bytes(master(run_theme(), tune=True)),
        "dada.wav": wav_bytes(master(title_theme(), tune=True)),
        "asioto.wav": wav_bytes(master(footstep())),
        "rakka.wav": wav_bytes(master(whistle())),
        "brake.wav": wav_bytes(master(skid())),
        "bom35.wav": wav_bytes(master(explosion())),
        "mecha11_b.wav": wav_bytes(master(clang())),
        "A1_17270.wav": wav_bytes(master(chime())),
        "A4_07104.wav": wav_bytes(master(jingle(["G4", "C5", "E5"], 0.12, 0.7, False))),
        "A4_07107.wav": wav_bytes(master(jingle(["C5", "E5", "G5", "C6"], 0.09, 0.95, True))),
    }
