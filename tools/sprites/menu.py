#!/usr/bin/env python3
"""Draws the menu's small pictures into content/sprites/menu.

The mission list needs two looks each for its lock and its bike picture, the garage a bike per
model (one white side view, tinted by each model's colour) and the top bar a coin. Shapes are
sampled 4x4 per pixel for smooth edges; the output is deterministic, so the files are
committed. Run: tools/sprites/menu.py   or   tools/sprites/menu.py --check (exit 1 and the
names of the files whose pixels differ from what would be written).
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 4


def rows_of(width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) floats 0..1, y down, sampled SAMPLES^2 times per pixel;
    the PNG scanlines, each with filter byte 0."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = pixel((x + (sx + 0.5) / SAMPLES) / width, (y + (sy + 0.5) / SAMPLES) / height)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            colour = [c / acc[3] if acc[3] > 0 else 0 for c in acc[:3]]
            row += bytes(int(round(max(0, min(1, v)) * 255)) for v in colour + [alpha])
        rows.append(bytes(row))
    return b"".join(rows)


def encode(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    return data + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def raw_pixels(data):
    """The scanlines of a PNG this script wrote (8-bit RGBA, filter 0), or None."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    at, idat = 8, b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    try:
        return zlib.decompress(idat)
    except zlib.error:
        return None


def rounded_box(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(x, y, cx, cy, r0, r1):
    d = math.hypot(x - cx, y - cy)
    return r0 <= d <= r1


NONE = (0, 0, 0, 0)


def lock(open_):
    body = (1.0, 0.78, 0.25) if open_ else (0.75, 0.78, 0.85)
    shackle = (0.95, 0.95, 0.95) if open_ else (0.6, 0.63, 0.7)
    lift = 0.12 if open_ else 0.0

    def pixel(x, y):
        if rounded_box(x, y, 0.18, 0.45, 0.82, 0.92, 0.08):
            if rounded_box(x, y, 0.45, 0.58, 0.55, 0.78, 0.05):
                return (0.2, 0.2, 0.25, 1)
            return body + (1,)
        sy = 0.45 - lift
        if y <= sy and ring(x, y, 0.5, sy, 0.17, 0.26):
            return shackle + (1,)
        leg = (0.24 <= x <= 0.33) or (not open_ and 0.67 <= x <= 0.76)
        if leg and sy <= y <= 0.47:
            return shackle + (1,)
        return NONE
    return pixel


DARK, METAL = (0.15, 0.15, 0.17), (0.3, 0.3, 0.32)

# Each bike from the side, front to the right, its parts as rounded boxes (x0, y0, x1, y1,
# corner, shade: None for the paint) drawn front to back: the garage tells the bikes apart by
# shape as well as by paint, as the bikes themselves differ (tools/content/bike_looks.py).
QUADS = [
    # The starter: small and round, bulbous fenders, a basket.
    {"wheel": 0.16, "axle": 0.74, "parts": [(0.62, 0.24, 0.86, 0.34, 0.02, METAL), (0.06, 0.46, 0.42, 0.62, 0.08, None),
                                            (0.58, 0.46, 0.94, 0.62, 0.08, None), (0.14, 0.44, 0.86, 0.62, 0.09, None),
                                            (0.32, 0.36, 0.6, 0.46, 0.05, DARK)]},
    # The farm bike: long and flat, racks front and back, a toolbox.
    {"wheel": 0.18, "axle": 0.72, "parts": [(0.04, 0.38, 0.3, 0.41, 0.0, METAL), (0.7, 0.38, 0.96, 0.41, 0.0, METAL),
                                            (0.08, 0.26, 0.3, 0.38, 0.02, DARK), (0.04, 0.42, 0.96, 0.58, 0.03, None),
                                            (0.34, 0.34, 0.62, 0.42, 0.03, DARK)]},
    # The sport bike: low and slim, a pointed nose, a raised tail.
    {"wheel": 0.17, "axle": 0.73, "parts": [(0.76, 0.4, 0.98, 0.5, 0.05, None), (0.02, 0.38, 0.22, 0.48, 0.04, None),
                                            (0.06, 0.46, 0.94, 0.56, 0.05, None), (0.26, 0.38, 0.64, 0.46, 0.04, DARK)]},
    # The big 4x4: tall, a bull bar, a trunk and a snorkel.
    {"wheel": 0.2, "axle": 0.74, "parts": [(0.93, 0.4, 0.99, 0.66, 0.02, METAL), (0.86, 0.62, 0.99, 0.66, 0.0, METAL),
                                           (0.5, 0.12, 0.55, 0.38, 0.01, DARK), (0.05, 0.24, 0.3, 0.38, 0.03, DARK),
                                           (0.04, 0.36, 0.94, 0.6, 0.05, None), (0.3, 0.3, 0.62, 0.38, 0.04, DARK)]},
]


def quad(colour, shape):
    """A quad bike from the side: its parts, a handlebar and two fat wheels."""
    r, axle = shape["wheel"], shape["axle"]

    def pixel(x, y):
        for cx in (0.24, 0.76):
            if ring(x, y, cx, axle, 0.0, r):
                return (0.12, 0.12, 0.14, 1) if not ring(x, y, cx, axle, 0.0, 0.4 * r) else (0.7, 0.7, 0.72, 1)
        for x0, y0, x1, y1, corner, shade in shape["parts"]:
            if rounded_box(x, y, x0, y0, x1, y1, corner):
                return (shade or colour) + (1,)
        if 0.7 <= x <= 0.75 and 0.22 <= y <= 0.44:
            return METAL + (1,)
        if rounded_box(x, y, 0.64, 0.2, 0.84, 0.25, 0.02):
            return METAL + (1,)
        return NONE
    return pixel


def coin(x, y):
    d = math.hypot(x - 0.5, y - 0.5)
    if d > 0.46:
        return NONE
    if 0.3 <= d <= 0.35:
        return (0.85, 0.55, 0.1, 1)
    return (1.0, 0.8, 0.2, 1)


SPRITES = [
    ("lock_open.png", 64, 64, lock(True)),
    ("lock_closed.png", 64, 64, lock(False)),
    ("quad_colour.png", 128, 80, quad((0.95, 0.45, 0.15), QUADS[0])),
    ("quad_grey.png", 128, 80, quad((0.45, 0.47, 0.5), QUADS[0])),
] + [("quad_%d.png" % i, 256, 160, quad((1.0, 1.0, 1.0), shape)) for i, shape in enumerate(QUADS)] + [
    ("coin.png", 64, 64, coin),
]


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "content", "sprites", "menu")
    check = sys.argv[1:] == ["--check"]
    stale = []
    for name, width, height, pixel in SPRITES:
        path = os.path.join(out, name)
        raw = rows_of(width, height, pixel)
        if check:
            current = open(path, "rb").read() if os.path.exists(path) else b""
            if raw_pixels(current) != raw:
                stale.append(name)
            continue
        os.makedirs(out, exist_ok=True)
        with open(path, "wb") as f:
            f.write(encode(width, height, raw))
    for name in stale:
        print("content/sprites/menu/" + name + " differs from what tools/sprites/menu.py draws")
    sys.exit(1 if stale else 0)


if __name__ == "__main__":
    main()
