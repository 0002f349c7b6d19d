#!/usr/bin/env python3
"""Draws the HUD and widget sprites into content/sprites/ui.

Shapes are signed distance functions in pixels (negative inside). Pixels near an edge are
supersampled for anti-aliasing; the rest take one sample, which keeps a run to a few seconds.
The renderer stretches a sprite over its rectangle (no 9-slicing), so button and panel are
drawn in the proportions most of their uses have, with corners kept moderate.

--check compares the pixels of the committed files with what would be written and exits 1
on any difference (pixels, not bytes, so another zlib build does not count as a change).
"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "sprites", "ui")
SUB = 4  # samples per axis at edges


# --- shapes -----------------------------------------------------------------------------

def rounded_box(cx, cy, hw, hh, r):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def segment(ax, ay, bx, by, half_width):
    """A capsule between two points."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - half_width
    return d


def polygon(points):
    """Convex or not; exact distance to the outline, sign by crossing count."""
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def rounded(shape, r):
    """Grows a shape by r, rounding its corners."""
    return lambda x, y: shape(x, y) - r


def chevron(cx, cy, half_width, height, thickness, up):
    """A thick V pointing up or down."""
    s = -1 if up else 1
    tip = (cx, cy + s * height / 2)
    return union(segment(cx - half_width, cy - s * height / 2, *tip, thickness / 2),
                 segment(cx + half_width, cy - s * height / 2, *tip, thickness / 2))


# --- layers and painting ----------------------------------------------------------------

class Layer:
    """A shape filled with a colour; soft > 0 fades the edge over that many pixels outward
    (a shadow or glow) instead of anti-aliasing it. shade, when given, maps (x, y) to a
    multiplier of the colour's RGB for gradients."""

    def __init__(self, shape, color, soft=0.0, shade=None):
        self.shape, self.color, self.soft, self.shade = shape, color, soft, shade

    def coverage(self, x, y):
        d = self.shape(x + 0.5, y + 0.5)
        if self.soft > 0:
            if d <= 0:
                return 1.0
            t = min(1.0, d / self.soft)
            return (1 - t) * (1 - t) * (1 + 2 * t) if t < 1 else 0.0
        if d >= 1.0:
            return 0.0
        if d <= -1.0:
            return 1.0
        hits = 0
        for j in range(SUB):
            sy = y + (j + 0.5) / SUB
            for i in range(SUB):
                if self.shape(x + (i + 0.5) / SUB, sy) <= 0:
                    hits += 1
        return hits / (SUB * SUB)


def paint(width, height, layers, matte=(1.0, 1.0, 1.0)):
    """Composites the layers bottom to top with straight alpha. Fully clear pixels carry
    matte's RGB so linear filtering does not pull a dark fringe into the edges."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            r = g = b = a = 0.0
            for layer in layers:
                c = layer.coverage(x, y)
                if c <= 0:
                    continue
                lr, lg, lb, la = layer.color
                if layer.shade:
                    k = layer.shade(x + 0.5, y + 0.5)
                    lr, lg, lb = lr * k, lg * k, lb * k
                la *= c
                out = la + a * (1 - la)
                if out > 0:
                    r = (lr * la + r * a * (1 - la)) / out
                    g = (lg * la + g * a * (1 - la)) / out
                    b = (lb * la + b * a * (1 - la)) / out
                a = out
            if a <= 0:
                r, g, b = matte
            row += bytes(max(0, min(255, int(v * 255 + 0.5))) for v in (r, g, b, a))
        rows.append(bytes(row))
    return width, height, rows


def mirrored(image):
    width, height, rows = image
    return width, height, [b"".join(row[i:i + 4] for i in range(len(row) - 4, -1, -4)) for row in rows]


# --- PNG --------------------------------------------------------------------------------

def filtered(rows):
    """Per row, the cheaper of None, Sub and Up by the usual sum-of-magnitudes guess."""
    out = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        sub = bytes((row[i] - (row[i - 4] if i >= 4 else 0)) & 255 for i in range(len(row)))
        up = bytes((row[i] - previous[i]) & 255 for i in range(len(row)))
        cost = lambda data: sum(v if v < 128 else 256 - v for v in data)
        kind, data = min(((0, row), (1, sub), (2, up)), key=lambda c: cost(c[1]))
        out.append(kind)
        out += data
        previous = row
    return bytes(out)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def encode(image):
    width, height, rows = image
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(filtered(rows), 9))
            + chunk(b"IEND", b""))


def decoded(png):
    """IHDR and the decompressed scanlines (still filtered) of a PNG, or None if unreadable."""
    if not png.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    pos, header, data = 8, None, b""
    while pos + 8 <= len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        body = png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            data += body
        pos += 12 + length
    try:
        return header, zlib.decompress(data)
    except zlib.error:
        return None


# --- sprites ----------------------------------------------------------------------------

def pedal(base, up):
    """A foot pedal: dark rim, coloured face with grip ribs, white chevron for its direction."""
    w, h = 160, 208
    cx, cy = w / 2, h / 2
    dark = tuple(c * 0.55 for c in base)
    body = rounded_box(cx, cy - 2, w / 2 - 10, h / 2 - 12, 30)
    face = rounded_box(cx, cy - 6, w / 2 - 18, h / 2 - 22, 22)
    ribs = union(*(rounded_box(cx, y, w / 2 - 34, 2.5, 2.5) for y in (42, 58, 150, 166)))
    top_light = lambda x, y: 1.15 - 0.3 * y / h
    return paint(w, h, [
        Layer(rounded_box(cx, cy + 4, w / 2 - 10, h / 2 - 12, 30), (0, 0, 0, 0.45), soft=8),
        Layer(body, dark + (1,)),
        Layer(face, base + (1,), shade=top_light),
        Layer(intersect(ribs, face), dark + (0.8,)),
        Layer(chevron(cx, cy + 2, 30, 34, 16, up), (1, 1, 1, 1)),
    ], matte=(0, 0, 0))


def arrow_left():
    """A round, see-through button with a white ring and a white left arrow."""
    s = 192
    c = s / 2
    head = polygon([(44, c), (98, c - 46), (98, c + 46)])
    shaft = rounded_box(118, c, 30, 15, 6)
    arrow = rounded(union(head, shaft), 4)
    return paint(s, s, [
        Layer(circle(c, c + 3, 82), (0, 0, 0, 0.35), soft=8),
        Layer(circle(c, c, 84), (0.08, 0.1, 0.14, 0.6)),
        Layer(ring(c, c, 80, 5), (1, 1, 1, 0.95)),
        Layer(arrow, (1, 1, 1, 1)),
    ], matte=(0, 0, 0))


def wheel():
    """Steering wheel seen from the driver: rim, three spokes (left, right, down), hub and a
    mark at twelve o'clock so turning reads at a glance."""
    s = 256
    c = s / 2
    rim_r, rim_w = 108, 15
    spokes = union(rounded_box(c, c, 100, 13, 10),
                   rounded_box(c, c + 50, 14, 52, 10))
    mark = intersect(ring(c, c, rim_r, rim_w + 0.5), rounded_box(c, c - rim_r, 9, 22, 3))
    rim_light = lambda x, y: 1.25 - 0.5 * y / s
    return paint(s, s, [
        Layer(ring(c, c + 4, rim_r, rim_w), (0, 0, 0, 0.4), soft=7),
        Layer(spokes, (0.22, 0.23, 0.26, 1), shade=rim_light),
        Layer(circle(c, c, 36), (0.12, 0.12, 0.14, 1)),
        Layer(circle(c, c, 28), (0.3, 0.31, 0.35, 1), shade=rim_light),
        Layer(circle(c, c, 12), (0.85, 0.86, 0.9, 1)),
        Layer(ring(c, c, rim_r, rim_w), (0.14, 0.14, 0.16, 1), shade=rim_light),
        Layer(ring(c, c, rim_r - rim_w + 3, 1.5), (1, 1, 1, 0.18)),
        Layer(mark, (1.0, 0.72, 0.1, 1)),
    ], matte=(0, 0, 0))


def button():
    """White so the colour tints it: a raised face over a darker lip and a soft shadow, the
    look of a phone game's button. Most buttons are about 5:2."""
    w, h = 240, 96
    cx = w / 2
    r = 22
    shadow = rounded_box(cx, 52, w / 2 - 6, h / 2 - 10, r)
    lip = rounded_box(cx, 47, w / 2 - 6, h / 2 - 9, r)
    face = rounded_box(cx, 43, w / 2 - 6, h / 2 - 13, r)
    gloss = intersect(face, rounded_box(cx, 26, w / 2 - 16, 14, 12))
    return paint(w, h, [
        Layer(shadow, (0, 0, 0, 0.35), soft=5),
        Layer(lip, (0.7, 0.7, 0.7, 1)),
        Layer(face, (0.9, 0.9, 0.9, 1)),
        Layer(gloss, (1, 1, 1, 0.55)),
    ])


def panel():
    """A plain white rounded rectangle with a soft edge, tinted by its colour; 7:4 sits
    between the dialog boxes and the wide chips that use it."""
    w, h = 224, 128
    return paint(w, h, [Layer(rounded_box(w / 2, h / 2, w / 2 - 3, h / 2 - 3, 24), (1, 1, 1, 1), soft=2.5)])


def dot():
    """A white disc with a dark rim, tinted by its colour: the minimap's markers."""
    w = 32
    return paint(w, w, [Layer(circle(w / 2, w / 2, w / 2 - 1), (0.1, 0.1, 0.1, 0.9)),
                        Layer(circle(w / 2, w / 2, w / 2 - 4), (1, 1, 1, 1))])


def sprites():
    left = arrow_left()
    return {
        "gas": pedal((0.22, 0.78, 0.3), up=True),
        "brake": pedal((0.9, 0.22, 0.18), up=False),
        "left": left,
        "right": mirrored(left),
        "wheel": wheel(),
        "button": button(),
        "panel": panel(),
        "dot": dot(),
    }


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, image in sprites().items():
        path = os.path.join(OUT, name + ".png")
        png = encode(image)
        if check:
            try:
                with open(path, "rb") as f:
                    old = f.read()
            except OSError:
                old = b""
            if decoded(old) != decoded(png):
                stale.append(path)
            continue
        os.makedirs(OUT, exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)
        print(f"{os.path.relpath(path, ROOT)}: {image[0]}x{image[1]}, {len(png)} bytes")
    if stale:
        for path in stale:
            print(f"out of date: {os.path.relpath(path, ROOT)} (run tools/sprites/generate.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
