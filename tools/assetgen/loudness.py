"""Loudness of the game's sounds as ITU-R BS.1770 measures it (the EBU R128 meters):
K-weighting, mean square over 400 ms blocks, and for a whole programme the gated
mean of those blocks. Mono signals in -1..1 at any rate."""
import math

BLOCK = 0.4  # seconds in a loudness block
HOP = 0.1  # seconds between the starts of two blocks (75% overlap)


def _biquad(samples, b, a):
    b0, b1, b2 = b
    _, a1, a2 = a
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in samples:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        out.append(y)
        x2, x1, y2, y1 = x1, x, y1, y
    return out


def _shelf(rate):
    """The first stage of K-weighting: a high shelf of +4 dB above about 1.7 kHz."""
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain_db / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    b = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0)
    a = (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return b, a


def _highpass(rate):
    """The second stage: a high pass at about 38 Hz."""
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    b = (1.0, -2.0, 1.0)
    a = (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return b, a


def _lufs(mean_square):
    return -0.691 + 10 * math.log10(mean_square) if mean_square > 0 else -math.inf


def block_powers(samples, rate):
    """Mean square of the K-weighted signal in each 400 ms block, one every 100 ms; a
    sound shorter than one block is measured as one block with silence after it."""
    weighted = _biquad(_biquad(samples, *_shelf(rate)), *_highpass(rate))
    size, hop = int(round(BLOCK * rate)), int(round(HOP * rate))
    if len(weighted) < size:
        weighted = weighted + [0.0] * (size - len(weighted))
    squares = [0.0]
    for w in weighted:
        squares.append(squares[-1] + w * w)
    return [(squares[i + size] - squares[i]) / size for i in range(0, len(weighted) - size + 1, hop)]


def integrated(samples, rate):
    """Programme loudness in LUFS: blocks above -70 LUFS, then those within 10 LU of
    their mean."""
    powers = [p for p in block_powers(samples, rate) if _lufs(p) > -70]
    if not powers:
        return -math.inf
    relative = _lufs(sum(powers) / len(powers)) - 10
    kept = [p for p in powers if _lufs(p) > relative]
    return _lufs(sum(kept) / len(kept))


def max_momentary(samples, rate):
    """The loudest 400 ms of a sound in LUFS: how loud a short effect is heard."""
    return _lufs(max(block_powers(samples, rate)))


def peak(samples):
    return max(abs(s) for s in samples)
