#!/usr/bin/env python3
"""Writes content/promo-sample/: what tools/promo-server serves in place of the published
spreadsheet, so that the menu's posters show out of the box.

- export.tsv: the promoted-game export, one cell holding poster, store page and name, commas
  between them;
- worksheets.xml and the cells feeds: a spreadsheet with the worksheet "PlayStore" (the game
  list, this game's own listing among them) and a second worksheet "Notes";
- posters/*.png: one landscape poster per game, drawn here;
- manifest.json: which address serves which file, after how long. "{{base}}" in the text
  files is the server's own address.

Deterministic, so the output is committed. Run: tools/content/promo_sample.py   or
tools/content/promo_sample.py --check (exit 1 and the names of the files that differ).
"""

import json
import math
import os
import sys
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sprites"))

from menu import encode, raw_pixels  # noqa: E402

SPREADSHEET_ID = "1TrailhaulSamplePromoSheet_0123456789abcdefg"
assert len(SPREADSHEET_ID) == 44
OWN_STORE_PAGE = "market://details?id=com.trailhaul.quadcargo"
ATOM = "application/atom+xml"
POSTER_SIZE = (480, 320)

# name, store page, sky colour, ground colour, sun or moon
GAMES = [
    ("Canyon Hauler", "market://details?id=com.trailhaul.canyonhauler", (0.95, 0.55, 0.3), (0.55, 0.3, 0.15), "sun"),
    ("Snow Plough Rush", "market://details?id=com.trailhaul.snowplough", (0.55, 0.75, 0.95), (0.92, 0.95, 1.0), "sun"),
    ("Night Freight", "market://details?id=com.trailhaul.nightfreight", (0.1, 0.12, 0.3), (0.12, 0.2, 0.15), "moon"),
    ("Jungle Ferry", "market://details?id=com.trailhaul.jungleferry", (0.5, 0.85, 0.7), (0.15, 0.45, 0.2), "sun"),
]
PROMOTED = 0


def slug(name):
    return name.lower().replace(" ", "-")


def poster(sky, ground, light):
    """A landscape: sky fading to the horizon, two mountain ridges, the ground and a truck."""
    width, height = POSTER_SIZE
    rows = bytearray()
    for py in range(height):
        rows.append(0)
        y = (py + 0.5) / height
        for px in range(width):
            x = (px + 0.5) / width
            fade = 0.55 + 0.45 * y
            colour = tuple(min(1.0, c * fade + 0.25 * (1 - fade)) for c in sky)
            if math.hypot(x - 0.78, y - 0.22) < 0.09:
                colour = (1.0, 0.95, 0.6) if light == "sun" else (0.9, 0.92, 1.0)
            far = 0.5 + 0.08 * math.sin(x * 9.0 + 1.3) + 0.05 * math.sin(x * 23.0)
            near = 0.62 + 0.06 * math.sin(x * 6.0 + 4.0) + 0.03 * math.sin(x * 31.0 + 2.0)
            if y > far:
                colour = tuple(c * 0.55 + 0.1 for c in sky)
            if y > near:
                colour = tuple(c * 0.6 for c in ground)
            if y > 0.78:
                colour = ground
            body = 0.30 < x < 0.52 and 0.64 < y < 0.76
            cab = 0.52 <= x < 0.62 and 0.68 < y < 0.76
            wheel = any(math.hypot(x - cx, (y - 0.77) * 1.5) < 0.035 for cx in (0.35, 0.47, 0.58))
            if body:
                colour = (0.85, 0.2, 0.15)
            if cab:
                colour = (0.95, 0.8, 0.2)
            if wheel:
                colour = (0.1, 0.1, 0.12)
            rows += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in colour) + b"\xff"
    return width, height, bytes(rows)


def a1(row, column):
    letters = ""
    while column:
        column, rest = divmod(column - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return letters + str(row)


def feed_head(feed_id, title, total, kind):
    return ("<?xml version='1.0' encoding='UTF-8'?><feed xmlns='http://www.w3.org/2005/Atom' "
            "xmlns:openSearch='http://a9.com/-/spec/opensearchrss/1.0/' "
            "xmlns:gs='http://schemas.google.com/spreadsheets/2006'>"
            "<id>" + escape(feed_id) + "</id><updated>2026-12-01T09:00:00.000Z</updated>"
            "<category scheme='http://schemas.google.com/spreadsheets/2006' "
            "term='http://schemas.google.com/spreadsheets/2006#" + kind + "'/>"
            "<title type='text'>" + escape(title) + "</title>"
            "<openSearch:totalResults>" + str(total) + "</openSearch:totalResults>"
            "<openSearch:startIndex>1</openSearch:startIndex>")


def cells_feed(number, title, cells):
    address = "{{base}}/feeds/cells/%s/%d/public/full" % (SPREADSHEET_ID, number)
    parts = [feed_head(address, title, len(cells), "cell")]
    for (row, column), value in sorted(cells.items()):
        parts.append("<entry><id>%s/R%dC%d</id><title type='text'>%s</title><content type='text'>%s</content>"
                     "<gs:cell row='%d' col='%d' inputValue=%s>%s</gs:cell></entry>"
                     % (escape(address), row, column, a1(row, column), escape(value), row, column,
                        quoteattr(value), escape(value)))
    return "".join(parts) + "</feed>"


def worksheets_feed(sheets):
    address = "{{base}}/feeds/worksheets/%s/public/full" % SPREADSHEET_ID
    parts = [feed_head(address, "Trailhaul cross-promotion", len(sheets), "worksheet")]
    for number, (title, cells) in enumerate(sheets, 1):
        cells_address = "{{base}}/feeds/cells/%s/%d/public/full" % (SPREADSHEET_ID, number)
        rows = max(r for r, _ in cells)
        columns = max(c for _, c in cells)
        parts.append("<entry><id>%s/%d</id><title type='text'>%s</title><content type='text'>%s</content>"
                     "<link rel='http://schemas.google.com/spreadsheets/2006#cellsfeed' "
                     "type='application/atom+xml' href=%s/><gs:rowCount>%d</gs:rowCount>"
                     "<gs:colCount>%d</gs:colCount></entry>"
                     % (escape(address), number, escape(title), escape(title), quoteattr(cells_address), rows,
                        columns))
    return "".join(parts) + "</feed>"


def play_store_cells():
    cells = {(1, 1): "Game Name", (1, 2): "Game URL", (1, 3): "Poster URL"}
    listed = GAMES[:2] + [("Trailhaul", OWN_STORE_PAGE, None, None, None)] + GAMES[2:]
    for i, (name, store, sky, _, _) in enumerate(listed):
        row = i + 2
        cells[(row, 1)] = name
        cells[(row, 2)] = store
        if sky:
            cells[(row, 3)] = "{{base}}/posters/%s.png" % slug(name)
    return cells


def files():
    """(relative path, bytes) of every file of the sample."""
    sheets = [("PlayStore", play_store_cells()),
              ("Notes", {(1, 1): "Note", (2, 1): "Posters are 480x320 PNG images."})]
    name, store = GAMES[PROMOTED][:2]
    export = "{{base}}/posters/%s.png,%s,%s\n" % (slug(name), store, name)
    # The export answers late, as over a phone's network: a loopback answer would come while
    # the start-up screen still shows, and the pop-up shows only over the menu.
    routes = [{"path": "/export", "file": "export.tsv", "type": "text/tab-separated-values", "delayMs": 2500},
              {"path": "/feeds/worksheets/%s/public/full" % SPREADSHEET_ID, "file": "worksheets.xml", "type": ATOM}]
    out = [("export.tsv", export.encode()), ("worksheets.xml", worksheets_feed(sheets).encode())]
    for number, (title, cells) in enumerate(sheets, 1):
        file = "cells-%d.xml" % number
        routes.append({"path": "/feeds/cells/%s/%d/public/full" % (SPREADSHEET_ID, number), "file": file,
                       "type": ATOM})
        out.append((file, cells_feed(number, title, cells).encode()))
    for name, _, sky, ground, light in GAMES:
        file = "posters/%s.png" % slug(name)
        routes.append({"path": "/" + file, "file": file, "type": "image/png"})
        out.append((file, poster(sky, ground, light)))
    settings = {"spreadsheetId": SPREADSHEET_ID, "exportPath": "/export?output=tsv"}
    manifest = {"routes": routes, "settings": settings}
    out.append(("manifest.json", (json.dumps(manifest, indent=1) + "\n").encode()))
    return out


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "promo-sample")
    check = sys.argv[1:] == ["--check"]
    stale = []
    for relative, data in files():
        path = os.path.join(root, relative)
        if isinstance(data, tuple):
            width, height, raw = data
            if check:
                current = open(path, "rb").read() if os.path.exists(path) else b""
                if raw_pixels(current) != raw:
                    stale.append(relative)
                continue
            data = encode(width, height, raw)
        elif check:
            current = open(path, "rb").read() if os.path.exists(path) else None
            if current != data:
                stale.append(relative)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    for relative in stale:
        print("content/promo-sample/" + relative + " differs from what tools/content/promo_sample.py writes")
    sys.exit(1 if stale else 0)


if __name__ == "__main__":
    main()
