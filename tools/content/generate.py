#!/usr/bin/env python3
"""Writes the game's generated content (scenes, resources and textures) under content/.

Deterministic: the same sources give byte-identical files, so the output is committed and a
test checks it. Run: tools/content/generate.py [OUT]   or   tools/content/generate.py --check
(exit 1 and the names of the files that differ from what would be written).
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ui  # noqa: E402
import scenes  # noqa: E402
import rider  # noqa: E402
import traffic  # noqa: E402
import textures  # noqa: E402


def dumps(value, indent=0):
    """JSON with one key per line, but lists of plain values (vectors, keys) kept on one line."""
    pad = " " * indent
    inner = " " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [inner + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value) or all(
                isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v) for v in value):
            return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
        return "[\n" + ",\n".join(inner + dumps(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def encoded(data):
    """A file's bytes: an image as it is, anything else as our JSON."""
    return data if isinstance(data, bytes) else (dumps(data) + "\n").encode("utf-8")


def write(root, relative, data):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(encoded(data))


def all_files():
    return scenes.all_files() + rider.files() + traffic.files() + textures.files()


def main():
    default_root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    if sys.argv[1:] == ["--check"]:
        stale = []
        for relative, data in all_files():
            path = os.path.join(default_root, relative)
            current = open(path, "rb").read() if os.path.exists(path) else None
            if current != encoded(data):
                stale.append(relative)
        for relative in stale:
            print("content/" + relative + " differs from what tools/content/generate.py writes")
        sys.exit(1 if stale else 0)
    root = sys.argv[1] if len(sys.argv) > 1 else default_root
    for relative, data in all_files():
        write(root, relative, data)


if __name__ == "__main__":
    main()
