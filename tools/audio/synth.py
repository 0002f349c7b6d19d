#!/usr/bin/env python3
"""Synthesises the game's sounds into content/sounds/ as small mono 16-bit WAV files.

Deterministic (no randomness beyond a seeded generator), so the files only change when this
script does. Run: tools/audio/synth.py [OUT_DIR]
  Music/Menu    an 8 s loop: a bright arpeggio over a soft bass, seamless at the loop point
  Music/Game    an 8 s loop: a driving bass line and a hi-hat
  Sounds/Click  a short, soft click for buttons
  Sounds/Engine a 0.5 s loop of a small engine at idle; the game raises its pitch with the revs
  Sounds/Thunder  a 3.5 s rumble: a sharp crack, then low rolling noise that fades
  Sounds/Thump  a 0.2 s dull knock: cargo landing on the trailer's bed or the ground
"""

import math
import os
import struct
import sys
import wave

RATE = 16000
BPM = 120
BEAT = 60.0 / BPM


def note(n):
    """Frequency of MIDI note n."""
    return 440.0 * 2 ** ((n - 69) / 12.0)


def envelope(t, length, attack=0.01, release=0.08):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def add_tone(buf, start, length, freq, volume, shape="sine"):
    first = int(start * RATE)
    for i in range(int(length * RATE)):
        t = i / RATE
        phase = freq * t
        if shape == "square":
            v = 1.0 if phase % 1.0 < 0.5 else -1.0
            v *= 0.5
        elif shape == "triangle":
            v = 4 * abs(phase % 1.0 - 0.5) - 1
        else:
            v = math.sin(2 * math.pi * phase)
        j = (first + i) % len(buf)  # wraps, so a note held over the end continues at the start
        buf[j] += v * volume * envelope(t, length)


def noise(seed):
    """White noise in -1..1 from a small seeded generator, the same on every run."""
    state = seed
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield state / 0x3FFFFFFF - 1.0


def add_noise(buf, start, length, volume, seed):
    first = int(start * RATE)
    for i, v in zip(range(int(length * RATE)), noise(seed)):
        t = i / RATE
        buf[(first + i) % len(buf)] += v * volume * math.exp(-t * 60)


def menu_music():
    buf = [0.0] * int(16 * BEAT * RATE)
    chords = [[60, 64, 67], [57, 60, 64], [53, 57, 60], [55, 59, 62]]
    for bar, chord in enumerate(chords):
        for step in range(8):
            n = chord[step % 3] + (12 if step >= 4 else 0)
            add_tone(buf, (bar * 4 + step * 0.5) * BEAT, BEAT * 0.45, note(n), 0.16, "triangle")
        add_tone(buf, bar * 4 * BEAT, 4 * BEAT * 0.98, note(chord[0] - 24), 0.22)
    return buf


def game_music():
    buf = [0.0] * int(16 * BEAT * RATE)
    roots = [45, 45, 48, 43]
    for bar, root in enumerate(roots):
        for step in range(8):
            n = root + (7 if step in (3, 6) else 0)
            add_tone(buf, (bar * 4 + step * 0.5) * BEAT, BEAT * 0.4, note(n), 0.2, "square")
        for step in range(8):
            add_noise(buf, (bar * 4 + step * 0.5 + 0.25) * BEAT, 0.06, 0.12, 7 + bar * 8 + step)
        add_tone(buf, bar * 4 * BEAT, BEAT * 0.3, 55.0, 0.35)
    return buf


def click():
    buf = [0.0] * int(0.06 * RATE)
    for i in range(len(buf)):
        t = i / RATE
        buf[i] = math.sin(2 * math.pi * 1800 * t) * math.exp(-t * 90) * 0.5
    return buf


def engine():
    """Twenty firing strokes at 40 Hz, each a thump that rings and dies away, with a little
    rasp; every stroke fits the loop exactly, so it repeats without a seam."""
    period = RATE // 40
    buf = [0.0] * (period * 20)
    rasps = noise(99)
    for stroke in range(20):
        strength = 0.85 + 0.15 * ((stroke * 7) % 5) / 4  # uneven firing sounds mechanical
        for i in range(period):
            t = i / RATE
            rasp = next(rasps) * 0.12
            body = math.sin(2 * math.pi * 80 * t) + 0.5 * math.sin(2 * math.pi * 160 * t + 0.7)
            buf[stroke * period + i] = (body + rasp) * math.exp(-t * 90) * strength * 0.6
    # The loop point falls between two strokes like every other stroke boundary.
    return buf


def thunder():
    """Low-passed noise: the crack is the first 0.15 s left bright, the roll swells and dies away."""
    length = 3.5
    buf = [0.0] * int(length * RATE)
    low = 0.0
    lower = 0.0
    for i, v in zip(range(len(buf)), noise(20261222)):
        t = i / RATE
        low += (v - low) * 0.08  # one-pole low-pass: the rumble
        lower += (low - lower) * 0.05
        crack = v * math.exp(-t * 30) * 0.6
        roll = lower * 9.0 * (1 - math.exp(-t * 6)) * math.exp(-t * 0.9)
        # Slow beats give the roll its rolling.
        roll *= 0.7 + 0.3 * math.sin(2 * math.pi * 1.3 * t) * math.sin(2 * math.pi * 0.45 * t + 1)
        buf[i] = crack + roll
    return buf


def thump():
    """A low knock whose pitch drops as it dies away, with a short burst of muffled noise for the
    wood: heavy and short, so a few in a row stay apart."""
    buf = [0.0] * int(0.2 * RATE)
    low = 0.0
    phase = 0.0
    for i, v in zip(range(len(buf)), noise(4242)):
        t = i / RATE
        phase += (55.0 + 75.0 * math.exp(-t * 30)) / RATE
        low += (v - low) * 0.15
        attack = min(1.0, t / 0.002)
        buf[i] = attack * (math.sin(2 * math.pi * phase) * math.exp(-t * 28) * 0.8 + low * math.exp(-t * 70) * 1.2)
    return buf


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-6, max(abs(s) for s in samples))
    scale = 0.85 / peak if peak > 0.85 else 1.0
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sounds")
    out = sys.argv[1] if len(sys.argv) > 1 else default
    write(os.path.join(out, "Music", "Menu.wav"), menu_music())
    write(os.path.join(out, "Music", "Game.wav"), game_music())
    write(os.path.join(out, "Sounds", "Click.wav"), click())
    write(os.path.join(out, "Sounds", "Engine.wav"), engine())
    write(os.path.join(out, "Sounds", "Thunder.wav"), thunder())
    write(os.path.join(out, "Sounds", "Thump.wav"), thump())


if __name__ == "__main__":
    main()
