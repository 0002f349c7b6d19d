#!/usr/bin/env python3
"""Writes the deep and large seeds of the scene_file, prefab_file and settings_file fuzz targets:
nesting just inside the limits and far beyond them (which once overflowed the stack), long keys
and names, many values, and a copy of the largest shipped scene and the shipped settings. Each
file stays under 200 KB. Run from the repository root."""
import json
import os
import shutil

CORPUS = "tests/fuzz/corpus"


def write(target, name, text):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w") as f:
        f.write(text)


def generations(count, innermost='{"name":"Last"}'):
    """An object with `count` levels of children below it."""
    return '{"name":"O","children":[' * count + innermost + "]}" * count


def brackets(count):
    return "[" * count + "]" * count


def objects(count, innermost="1"):
    return '{"a":' * count + innermost + "}" * count


def main():
    # Scenes: 250 generations loads; 6,000 is far past the limit; plain brackets nest 60,000 deep.
    write("scene_file", "deep-children-inside-the-limit.json", '{"objects":[' + generations(250) + "]}")
    write("scene_file", "deep-children.json", '{"objects":[' + generations(6000) + "]}")
    write("scene_file", "deep-brackets.json", '{"objects":[' + brackets(60000) + "]}")
    write("scene_file", "long-names.json",
          '{"objects":[' + generations(60, '{"name":"' + "n" * 1000 + '"}').replace('"O"', '"' + "o" * 2000 + '"') + "]}")
    shutil.copy("content/scenes/Splash.json", os.path.join(CORPUS, "scene_file", "Splash.json"))

    # Prefabs: deep on their own, and deep with a prefab of their own at the bottom.
    write("prefab_file", "deep-children.json", generations(6000))
    write("prefab_file", "deep-children-including-itself.json", generations(250, '{"prefab":"Fuzz"}'))
    write("prefab_file", "deep-children-including-a-shipped-prefab.json",
          generations(200, '{"prefab":"QuadBikes/QuadBike_3"}'))
    write("prefab_file", "deep-components.json",
          '{"name":"O","components":[{"type":"Text","text":' + brackets(60000) + "}]}")

    # Settings: at the nesting limit and past it, a long key, a wide file of many values.
    shutil.copy("content/settings.json", os.path.join(CORPUS, "settings_file", "settings.json"))
    write("settings_file", "override.json", '{"net": {"reachability": "local"}, "render": {"msaa": 4}}')
    write("settings_file", "deep-inside-the-limit.json", objects(64))
    write("settings_file", "deep.json", objects(30000))
    write("settings_file", "deep-brackets.json", '{"a":' + brackets(60000) + "}")
    write("settings_file", "long-keys.json", json.dumps({"k" * 200: {"k" * 60: 1, "j": 2}}))
    write("settings_file", "many-values.json",
          json.dumps({"s%d" % i: {"v%d" % j: j for j in range(20)} for i in range(600)}))


if __name__ == "__main__":
    os.makedirs(os.path.join(CORPUS, "settings_file"), exist_ok=True)
    main()
