"""The world's tiling textures (content/textures/*.png), drawn from seeded noise so the files are
the same on every run. A mesh's colour tints its texture, so a texture carries the detail (light
and dark, a warmer or cooler patch) around white and the scene's colour does the rest.

ground: the terrain's grass, one repeat every 4 m: clumps of darker blades, dry patches, a few
bare specks of soil.
dirt, gravel, asphalt: the tracks', paths' and roads' surfaces (their strips' colours tint them,
and are what a low quality shows alone), one repeat across the strip's width and every width
along it (u across, v along): dirt with two darker ruts where wheels run, gravel with stones,
asphalt darkened around its paint, a dashed centre line and edge lines.
"""

import math
import random
import struct
import zlib

SIZE = 128  # pixels a side: 3 cm a pixel over the ground's 4 m repeat


def png(width, height, rows):
    """An 8-bit RGB PNG of rows (lists of (r, g, b) in 0..1)."""
    raw = b"".join(b"\x00" + bytes(max(0, min(255, round(c * 255))) for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


class TilingNoise:
    """Smooth value noise on a lattice of `cells` a side that wraps, so the texture tiles."""

    def __init__(self, rng, cells):
        self.cells = cells
        self.values = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(self, u, v):
        """u, v in 0..1 across the texture; 0..1 out."""
        x, y = u * self.cells, v * self.cells
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        n = self.cells
        def value(i, j):
            return self.values[j % n][i % n]
        top = value(x0, y0) + (value(x0 + 1, y0) - value(x0, y0)) * sx
        bottom = value(x0, y0 + 1) + (value(x0 + 1, y0 + 1) - value(x0, y0 + 1)) * sx
        return top + (bottom - top) * sy


def grass():
    rng = random.Random(4101)
    patches, clumps, blades = TilingNoise(rng, 4), TilingNoise(rng, 16), TilingNoise(rng, 64)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            u, v = x / SIZE, y / SIZE
            dry = max(0.0, patches.at(u, v) - 0.55) * 1.6  # 0 green .. ~0.7 straw
            light = 0.68 + 0.2 * clumps.at(u, v) + 0.12 * blades.at(u, v)
            r, g, b = light * (1 + 0.35 * dry), light, light * (1 - 0.25 * dry)
            if rng.random() < 0.012:  # a speck of soil between the blades
                r, g, b = 0.62, 0.5, 0.42
            row.append((min(r, 1.0), g, b))
        rows.append(row)
    return png(SIZE, SIZE, rows)


def surface(seed, base, grain, draw):
    """A strip's texture: its colour, noise of `grain` strength, then draw(u, v, rgb) -> rgb."""
    rng = random.Random(seed)
    broad, fine = TilingNoise(rng, 8), TilingNoise(rng, 64)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            u, v = (x + 0.5) / SIZE, (y + 0.5) / SIZE
            shade = 1 + grain * ((broad.at(u, v) - 0.5) + (fine.at(u, v) - 0.5) + (rng.random() - 0.5) * 0.5)
            row.append(draw(u, v, rng, tuple(c * shade for c in base)))
        rows.append(row)
    return png(SIZE, SIZE, rows)


def dirt():
    def ruts(u, v, rng, rgb):
        # Two worn wheel paths, darker and smoother, a little wavy along the track.
        depth = 0.0
        for centre in (0.3, 0.7):
            d = abs(u - centre - 0.015 * math.sin(v * 2 * math.pi)) / 0.07
            depth = max(depth, max(0.0, 1 - d * d))
        return tuple(c * (1 - 0.22 * depth) for c in rgb)
    return surface(5203, (0.92, 0.92, 0.92), 0.35, ruts)


def gravel():
    def stones(u, v, rng, rgb):
        if rng.random() < 0.18:
            tone = rng.uniform(0.7, 1.25)
            return tuple(c * tone for c in rgb)
        return rgb
    return surface(6317, (0.9, 0.9, 0.9), 0.25, stones)


def asphalt():
    paint = (1.0, 1.0, 0.96)

    def markings(u, v, rng, rgb):
        centre = abs(u - 0.5) < 0.012 and (v % 1.0) < 0.5
        edge = abs(u - 0.05) < 0.01 or abs(u - 0.95) < 0.01
        return paint if centre or edge else rgb
    return surface(7411, (0.72, 0.72, 0.72), 0.18, markings)


def files():
    return [("textures/ground.png", grass()), ("textures/dirt.png", dirt()), ("textures/gravel.png", gravel()),
            ("textures/asphalt.png", asphalt())]
