#!/usr/bin/env python3
"""The sounds of waiting_sound.cpp, and where they are heard live and replayed.

  waiting_sound.py make FOLDER
      writes tick.wav (20 ms) and long.wav (0.3 s): square waves of two
      loudnesses, 44100 Hz, 16 bits, stereo, with no zero sample in them, so
      that each one starts and ends exactly where the output stops being
      silent.
  waiting_sound.py compare LIVE.raw REPLAY.wav
      LIVE.raw is what SDL's disk driver wrote (the device's own format, that
      of REPLAY.wav). Both must hold the tick, the long sound and the tick,
      each sample for sample alike. In the replay the long sound starts 10
      frames of the clock after the first tick, its frame lasts to the end of
      the 1/60 s its wait ends in, and the second tick starts 9 frames after
      that; live, the same distances hold within the tolerance below; and the
      output from the first tick to the end is as long live as replayed,
      within the same tolerance, plus what the program takes live to close
      its device.
"""
import array
import sys
import wave

RATE = 44100
FRAME = RATE // 60  # output frames in a frame of the clock
TICK = 882          # 20 ms
LONG = 13230        # 0.3 s
# Live, a play is heard from the device's next period (512 output frames,
# 0.7 frames of the clock) and a wait ends when the sound's end is mixed, up
# to a period before it is heard: the places agree within two frames of the
# clock. SDL's disk driver keeps time by sleeping for each period (11 whole
# milliseconds of its 11.6, and whatever the sleep overruns): its output
# strays from real time by a few percent more.
TOLERANCE = 2 * FRAME
DRIFT = 0.05
# Live, LibEnd closes the device some time after the last frame.
CLOSING = 12 * FRAME
SILENCE_BETWEEN = 64  # zero samples that part two sounds


def square(frames, period, level):
    samples = array.array("h")
    for i in range(frames):
        value = level if (i // (period // 2)) % 2 == 0 else -level
        samples.extend((value, value))
    return samples


def write_wave(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(samples.tobytes())


def make(folder):
    write_wave(f"{folder}/tick.wav", square(TICK, 44, 9000))   # about 1 kHz
    write_wave(f"{folder}/long.wav", square(LONG, 100, 4000))  # 441 Hz


def left_channel(data):
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples[0::2]


def sounds(samples):
    """(start, end) of each run of sound, runs parted by SILENCE_BETWEEN zeros."""
    runs = []
    zeros = SILENCE_BETWEEN
    for i, value in enumerate(samples):
        if value == 0:
            zeros += 1
            continue
        if zeros >= SILENCE_BETWEEN:
            runs.append([i, i + 1])
        runs[-1][1] = i + 1
        zeros = 0
    return [tuple(r) for r in runs]


def in_frames(samples):
    return f"{samples / FRAME:.2f} frames"


def compare(live_path, replay_path):
    with wave.open(replay_path, "rb") as replay_file:
        fmt = (replay_file.getnchannels(), replay_file.getsampwidth(), replay_file.getframerate())
        if fmt != (2, 2, RATE):
            return [f"the replay's sound is {fmt}, not stereo 16-bit {RATE} Hz"]
        replay = left_channel(replay_file.readframes(replay_file.getnframes()))
    with open(live_path, "rb") as live_file:
        live = left_channel(live_file.read())
    failures = []
    runs = {"live": sounds(live), "replayed": sounds(replay)}
    for name, found in runs.items():
        lengths = [end - start for start, end in found]
        if lengths != [TICK, LONG, TICK]:
            failures.append(f"{name}: sounds of {lengths} frames, not the tick, the long sound and the tick")
    if failures:
        return failures
    for (live_start, live_end), (start, end) in zip(runs["live"], runs["replayed"]):
        if live[live_start:live_end] != replay[start:end]:
            failures.append(f"the sound at {start} replayed differs from the one at {live_start} live")
    (tick, _), (held, _), (second, _) = runs["replayed"]
    (live_tick, _), (live_held, _), (live_second, _) = runs["live"]
    # The wait moves on a millisecond (44.1 output frames) at a time, until it
    # finds the sound ended; its frame lasts to the end of the 1/60 s the wait
    # ends in, then come frames 21 to 29.
    waited = -(-LONG * 10 // 441) * 441 // 10
    expected = {"the long sound after the first tick": (held - tick, 10 * FRAME),
                "the second tick after the long sound": (second - held, (-(-waited // FRAME) + 9) * FRAME)}
    for what, (seen, want) in expected.items():
        if seen != want:
            failures.append(f"replayed, {what} comes {seen} output frames later, not {want}")
    distances = {"the long sound after the first tick": (live_held - live_tick, held - tick),
                 "the second tick after the long sound": (live_second - live_held, second - held)}
    for what, (live_distance, replayed) in distances.items():
        if abs(live_distance - replayed) > TOLERANCE + DRIFT * replayed:
            failures.append(f"{what}: {in_frames(live_distance)} live, {in_frames(replayed)} replayed")
    live_rest, replayed_rest = len(live) - live_tick, len(replay) - tick
    slack = TOLERANCE + DRIFT * replayed_rest
    if not replayed_rest - slack <= live_rest <= replayed_rest + slack + CLOSING:
        failures.append(f"from the first tick on: {in_frames(live_rest)} live, {in_frames(replayed_rest)} replayed")
    print(f"live: {in_frames(live_held - live_tick)}, {in_frames(live_second - live_held)} between the sounds, "
          f"{in_frames(live_rest)} from the first tick; replayed: {in_frames(held - tick)}, "
          f"{in_frames(second - held)}, {in_frames(replayed_rest)}")
    return failures


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "compare":
        failures = compare(sys.argv[2], sys.argv[3])
        for failure in failures:
            print(f"FAILED: {failure}")
        return 1 if failures else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
