#!/usr/bin/env python3
"""Writes the game's sound effects and music loop into resources/Sounds/.

Plain Python 3 standard library only. Everything is synthesised from
sine/triangle/noise voices with envelopes, with a fixed random seed, so the
output is the same on every run.

Effects (16-bit mono, 44100 Hz), numbered as the game plays them:
  0 click.wav          button click
  1 spin_tick.wav      wheel tick
  2 spin_prize.wav     happy arpeggio
  3 coin.wav           coin ping
  4 fail.wav           descending bonk
  5 level_won.wav      short fanfare
  6 level_complete.wav chime
Music: music.wav (16-bit mono, 22050 Hz), a 20 s tune that loops seamlessly.

Usage: python3 tools/make_sounds.py [output-folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
MUSIC_RATE = 22050
TAU = 2.0 * math.pi
rng = random.Random(1234)


def note(name):
    """'A4' -> 440 Hz; sharps written as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def silence(seconds, rate=RATE):
    return [0.0] * int(round(seconds * rate))


def mix_in(buf, samples, start, gain=1.0, wrap=False):
    """Add samples into buf at start; with wrap, tails past the end go round to the start."""
    n = len(buf)
    for i, s in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += s * gain


def env_ad(i, n, attack, rate):
    """Short linear attack then exponential-ish decay to zero at n."""
    a = max(1, int(attack * rate))
    if i < a:
        return i / a
    t = (i - a) / max(1, n - a)
    return (1.0 - t) ** 2.2


def tone(freq, seconds, rate=RATE, attack=0.004, harmonics=((1, 1.0),), glide_to=None, vibrato=0.0):
    """A decaying tone made of a few harmonics. glide_to sweeps the pitch exponentially."""
    n = int(seconds * rate)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        f = freq if glide_to is None else freq * (glide_to / freq) ** t
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * 5.5 * i / rate)
        phase += TAU * f / rate
        v = 0.0
        for h, g in harmonics:
            v += g * math.sin(phase * h)
        out.append(v * env_ad(i, n, attack, rate))
    return out


def bell(freq, seconds, rate=RATE):
    """Bell-like tone: slightly inharmonic partials that die away at different speeds."""
    n = int(seconds * rate)
    parts = ((1.0, 1.0, 1.0), (2.0, 0.45, 1.8), (2.76, 0.25, 2.6), (5.4, 0.1, 4.0))
    out = []
    a = int(0.003 * rate)
    for i in range(n):
        t = i / rate
        v = 0.0
        for ratio, g, damp in parts:
            v += g * math.sin(TAU * freq * ratio * t) * math.exp(-damp * 3.0 * t / seconds)
        e = min(1.0, i / a) if a else 1.0
        fade = 1.0 - (i / n) ** 4
        out.append(v * e * fade)
    return out


def noise_burst(seconds, rate=RATE, decay=40.0, lowpass=0.5):
    n = int(seconds * rate)
    out = []
    prev = 0.0
    for i in range(n):
        x = rng.uniform(-1.0, 1.0)
        prev = prev + lowpass * (x - prev)
        out.append(prev * math.exp(-decay * i / rate))
    return out


def finish(samples, peak_db=-3.0, fade_in=0.002, fade_out=0.012, rate=RATE):
    """Fade the ends to avoid clicks and scale to the wanted peak level."""
    n = len(samples)
    fi = max(1, int(fade_in * rate))
    fo = max(1, int(fade_out * rate))
    for i in range(min(fi, n)):
        samples[i] *= i / fi
    for i in range(min(fo, n)):
        samples[n - 1 - i] *= i / fo
    peak = max(1e-9, max(abs(s) for s in samples))
    g = 10.0 ** (peak_db / 20.0) / peak
    return [s * g for s in samples]


def save(path, samples, rate=RATE):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for s in samples:
            v = int(round(max(-1.0, min(1.0, s)) * 32767))
            frames += struct.pack("<h", v)
        w.writeframes(bytes(frames))


# ---------------------------------------------------------------- effects

def make_click():
    buf = silence(0.06)
    mix_in(buf, tone(1900, 0.05, attack=0.001, harmonics=((1, 1.0), (2, 0.2)), glide_to=1100), 0)
    mix_in(buf, noise_burst(0.02, decay=250.0, lowpass=0.6), 0, 0.35)
    return finish(buf, fade_out=0.006)


def make_spin_tick():
    buf = silence(0.04)
    mix_in(buf, tone(2600, 0.03, attack=0.0005, harmonics=((1, 1.0), (3, 0.15)), glide_to=2000), 0)
    mix_in(buf, noise_burst(0.015, decay=400.0, lowpass=0.8), 0, 0.4)
    return finish(buf, fade_out=0.005)


def make_spin_prize():
    buf = silence(0.8)
    notes = ["C5", "E5", "G5", "C6", "E6"]
    step = 0.09
    for k, nm in enumerate(notes):
        length = 0.42 if k == len(notes) - 1 else 0.22
        mix_in(buf, tone(note(nm), length, attack=0.003, harmonics=((1, 1.0), (2, 0.3), (3, 0.12))),
               int(k * step * RATE), 0.8)
    # a sparkle on top of the last note
    mix_in(buf, bell(note("G6"), 0.35), int(0.42 * RATE), 0.25)
    mix_in(buf, bell(note("C7"), 0.3), int(0.5 * RATE), 0.2)
    return finish(buf, fade_out=0.03)


def make_coin():
    buf = silence(0.25)
    mix_in(buf, tone(note("B5"), 0.07, attack=0.001, harmonics=((1, 1.0), (3, 0.25))), 0, 0.8)
    mix_in(buf, tone(note("E6"), 0.2, attack=0.001, harmonics=((1, 1.0), (3, 0.2), (5, 0.06))),
           int(0.055 * RATE), 1.0)
    mix_in(buf, bell(note("E7"), 0.15), int(0.06 * RATE), 0.15)
    return finish(buf, fade_out=0.02)


def make_fail():
    buf = silence(0.4)
    mix_in(buf, tone(330, 0.38, attack=0.003, harmonics=((1, 1.0), (2, 0.35), (3, 0.15)), glide_to=110), 0)
    mix_in(buf, tone(90, 0.18, attack=0.002, glide_to=55), 0, 0.6)
    mix_in(buf, noise_burst(0.05, decay=90.0, lowpass=0.25), 0, 0.5)
    return finish(buf, fade_out=0.03)


def brass(freq, seconds, rate=RATE):
    n = int(seconds * rate)
    out = []
    a = int(0.02 * rate)
    r = int(0.06 * rate)
    for i in range(n):
        t = i / rate
        v = 0.0
        for h, g in ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15), (5, 0.08)):
            v += g * math.sin(TAU * freq * h * t * (1.0 + 0.003 * math.sin(TAU * 6 * t)))
        if i < a:
            e = i / a
        elif i > n - r:
            e = (n - i) / r
        else:
            e = 1.0 - 0.25 * (i - a) / max(1, n - a - r)
        out.append(v * e)
    return out


def make_level_won():
    buf = silence(0.9)
    seq = [("G4", 0.0, 0.12), ("C5", 0.12, 0.12), ("E5", 0.24, 0.12), ("G5", 0.36, 0.5)]
    for nm, at, ln in seq:
        mix_in(buf, brass(note(nm), ln), int(at * RATE), 0.7)
    # harmony under the long last note
    mix_in(buf, brass(note("E5"), 0.5), int(0.36 * RATE), 0.35)
    mix_in(buf, brass(note("C5"), 0.5), int(0.36 * RATE), 0.3)
    mix_in(buf, noise_burst(0.3, decay=12.0, lowpass=0.9), int(0.36 * RATE), 0.06)
    return finish(buf, fade_out=0.04)


def make_level_complete():
    buf = silence(1.2)
    for nm, at, g in (("C6", 0.0, 0.7), ("G6", 0.15, 0.55), ("E6", 0.3, 0.6), ("C7", 0.45, 0.45)):
        mix_in(buf, bell(note(nm), 1.2 - at), int(at * RATE), g)
    mix_in(buf, tone(note("C4"), 1.1, attack=0.02, harmonics=((1, 1.0), (2, 0.2))), 0, 0.25)
    return finish(buf, fade_out=0.08)


# ---------------------------------------------------------------- music

def make_music():
    """8 bars at 96 beats a minute in 4/4 = exactly 20 s; every voice wraps round so it loops."""
    rate = MUSIC_RATE
    beat = 60.0 / 96.0
    bars = 8
    n = int(round(bars * 4 * beat * rate))
    buf = [0.0] * n

    def at(bar, b):
        return int(round((bar * 4 + b) * beat * rate))

    chords = [["C3", "E4", "G4", "C5"], ["A2", "E4", "A4", "C5"], ["F2", "F4", "A4", "C5"], ["G2", "D4", "G4", "B4"],
              ["C3", "E4", "G4", "C5"], ["A2", "E4", "A4", "C5"], ["F2", "F4", "A4", "C5"], ["G2", "D4", "G4", "B4"]]
    # soft bass on beats 1 and 3, an octave jump on the "and" of 4
    for bar, ch in enumerate(chords):
        root = note(ch[0])
        for b, f, ln in ((0, root, 1.6), (2, root, 1.4), (3.5, root * 2, 0.4)):
            mix_in(buf, tone(f, ln * beat, rate, attack=0.01, harmonics=((1, 1.0), (2, 0.25))),
                   at(bar, b), 0.55, wrap=True)
        # gentle pad: chord tones held through the bar
        for nm in ch[1:]:
            mix_in(buf, pad(note(nm), 4 * beat, rate), at(bar, 0), 0.07, wrap=True)

    # melody, in eighth notes: (bar, beat, note, length in beats)
    melody = [
        (0, 0, "E5", 1), (0, 1, "G5", 0.5), (0, 1.5, "A5", 0.5), (0, 2, "G5", 1), (0, 3, "E5", 1),
        (1, 0, "C5", 1), (1, 1, "D5", 0.5), (1, 1.5, "E5", 0.5), (1, 2, "C5", 2),
        (2, 0, "A4", 1), (2, 1, "C5", 0.5), (2, 1.5, "D5", 0.5), (2, 2, "F5", 1), (2, 3, "E5", 1),
        (3, 0, "D5", 1.5), (3, 1.5, "B4", 0.5), (3, 2, "D5", 1), (3, 3, "G5", 1),
        (4, 0, "E5", 1), (4, 1, "G5", 0.5), (4, 1.5, "A5", 0.5), (4, 2, "C6", 1), (4, 3, "A5", 1),
        (5, 0, "G5", 1), (5, 1, "E5", 0.5), (5, 1.5, "D5", 0.5), (5, 2, "C5", 1), (5, 3, "E5", 1),
        (6, 0, "F5", 1), (6, 1, "A5", 0.5), (6, 1.5, "G5", 0.5), (6, 2, "F5", 1), (6, 3, "D5", 1),
        (7, 0, "D5", 1), (7, 1, "E5", 0.5), (7, 1.5, "D5", 0.5), (7, 2, "B4", 1), (7, 3, "G4", 1),
    ]
    for bar, b, nm, ln in melody:
        mix_in(buf, tone(note(nm), ln * beat * 1.6, rate, attack=0.008,
                         harmonics=((1, 1.0), (2, 0.18), (3, 0.1)), vibrato=0.003),
               at(bar, b), 0.32, wrap=True)
        # a quiet echo an eighth later
        mix_in(buf, tone(note(nm), ln * beat, rate, attack=0.01, harmonics=((1, 1.0),)),
               at(bar, b + 0.75), 0.08, wrap=True)

    # light shaker on the off-beats
    for bar in range(bars):
        for k in range(8):
            g = 0.05 if k % 2 else 0.025
            mix_in(buf, noise_burst(0.05, rate, decay=90.0, lowpass=0.9), at(bar, k * 0.5), g, wrap=True)

    # quiet overall: peak about -9 dBFS; no end fades, since the loop is continuous
    peak = max(abs(s) for s in buf)
    g = 10.0 ** (-9.0 / 20.0) / peak
    return [s * g for s in buf]


def pad(freq, seconds, rate):
    n = int(seconds * rate)
    out = []
    a = int(0.25 * n)
    for i in range(n):
        t = i / rate
        e = math.sin(math.pi * i / n) if i > a else math.sin(math.pi * a / n) * i / a
        v = math.sin(TAU * freq * t) + 0.3 * math.sin(TAU * freq * 2.003 * t)
        out.append(v * e)
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "Sounds")
    os.makedirs(out_dir, exist_ok=True)
    effects = [("click.wav", make_click), ("spin_tick.wav", make_spin_tick), ("spin_prize.wav", make_spin_prize),
               ("coin.wav", make_coin), ("fail.wav", make_fail), ("level_won.wav", make_level_won),
               ("level_complete.wav", make_level_complete)]
    for name, fn in effects:
        save(os.path.join(out_dir, name), fn())
        print("wrote", name)
    save(os.path.join(out_dir, "music.wav"), make_music(), MUSIC_RATE)
    print("wrote music.wav")


if __name__ == "__main__":
    main()
