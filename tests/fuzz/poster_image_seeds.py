#!/usr/bin/env python3
"""Writes the seed posters of the poster_image fuzz target: small PNG, BMP and GIF images, one PNG
whose header declares 30,000 x 30,000 pixels, and truncated and corrupted copies. Run from the
repository root."""
import os
import struct
import zlib

OUT = "tests/fuzz/corpus/poster_image"


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def bmp(width, height):
    row = bytes([0, 128, 255]) * width + b"\0" * ((4 - width * 3 % 4) % 4)
    pixels = row * height
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


# One red pixel: header, two-colour table, image block with LZW minimum code size 2.
GIF = (b"GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
       b",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    small = png(4, 3, [bytes(range(y, y + 16)) for y in range(3)])
    write("small.png", small)
    write("small.bmp", bmp(5, 2))
    write("one-pixel.gif", GIF)
    huge = png(30000, 30000, [b"\0" * 4])
    write("declares-30000x30000.png", huge)
    write("truncated.png", small[:len(small) // 2])
    write("truncated.bmp", bmp(5, 2)[:40])
    corrupted = bytearray(small)
    corrupted[45] ^= 0xFF  # inside the compressed pixels
    write("corrupted-pixels.png", bytes(corrupted))
    write("not-an-image.html", b"<html><body>Moved</body></html>\n")

if __name__ == "__main__":
    main()
