"""A small line chart written as a PNG with Python's standard library only (zlib), for
scripts/playtest. Panels stacked one above the other share the x axis; each has its own y range
and a line per series. Tick labels are digits drawn from a built-in 3x5 pixel font; the panel
titles and the series' names are left to the caption (docs say what the colours are).
"""

import struct
import zlib

# 3x5 digits, rows top to bottom, three bits each (left bit first).
DIGITS = {
    "0": (7, 5, 5, 5, 7), "1": (2, 6, 2, 2, 7), "2": (7, 1, 7, 4, 7), "3": (7, 1, 7, 1, 7),
    "4": (5, 5, 7, 1, 1), "5": (7, 4, 7, 1, 7), "6": (7, 4, 7, 5, 7), "7": (7, 1, 1, 1, 1),
    "8": (7, 5, 7, 5, 7), "9": (7, 5, 7, 1, 7), "%": (5, 1, 2, 4, 5),
}
COLOURS = [(230, 110, 40), (50, 150, 75), (60, 110, 220), (200, 40, 50), (120, 120, 120)]


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray([255] * (width * height * 3))

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 3
            self.pixels[i:i + 3] = bytes(colour)

    def line(self, x0, y0, x1, y1, colour, thick=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for s in range(steps + 1):
            x = round(x0 + (x1 - x0) * s / steps)
            y = round(y0 + (y1 - y0) * s / steps)
            for dx in range(thick):
                for dy in range(thick):
                    self.dot(x + dx, y + dy, colour)

    def text(self, x, y, text, colour=(0, 0, 0), scale=2):
        for ch in text:
            for row, bits in enumerate(DIGITS.get(ch, (0, 0, 0, 0, 0))):
                for col in range(3):
                    if bits & (4 >> col):
                        for dx in range(scale):
                            for dy in range(scale):
                                self.dot(x + col * scale + dx, y + row * scale + dy, colour)
            x += 4 * scale

    def png(self):
        raw = b"".join(b"\0" + bytes(self.pixels[y * self.width * 3:(y + 1) * self.width * 3])
                       for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def chart(path, xs, panels, width=900, panel_height=300):
    """Writes a PNG to `path`. `xs` are the x values; each panel is (y_max, y_suffix, series) with
    series a list of y lists (None where there is no value), one colour each in COLOURS order."""
    left, right, top, gap = 60, 20, 20, 40
    c = Canvas(width, top + len(panels) * (panel_height + gap))
    x0, x1 = xs[0], xs[-1] if xs[-1] > xs[0] else xs[0] + 1
    px = lambda x: left + round((x - x0) * (width - left - right) / (x1 - x0))
    for p, (y_max, suffix, series) in enumerate(panels):
        y_top = top + p * (panel_height + gap)
        y_bottom = y_top + panel_height
        py = lambda y: y_bottom - round(y * panel_height / y_max)
        for k in range(5):  # grid and y labels at quarters
            y = y_max * k / 4
            c.line(left, py(y), width - right, py(y), (225, 225, 225))
            c.text(4, py(y) - 5, "%d%s" % (round(y), suffix))
        c.line(left, y_top, left, y_bottom, (0, 0, 0))
        c.line(left, y_bottom, width - right, y_bottom, (0, 0, 0))
        for x in xs:
            if x % 5 == 0 or x == xs[0]:
                c.line(px(x), y_bottom, px(x), y_bottom + 4, (0, 0, 0))
                c.text(px(x) - 6, y_bottom + 8, str(x))
        for n, ys in enumerate(series):
            colour = COLOURS[n % len(COLOURS)]
            points = [(px(x), py(min(y, y_max))) for x, y in zip(xs, ys) if y is not None]
            for a, b in zip(points, points[1:]):
                c.line(a[0], a[1], b[0], b[1], colour, 2)
            for x, y in points:
                c.line(x - 2, y - 2, x + 2, y - 2, colour, 3)
    with open(path, "wb") as f:
        f.write(c.png())
