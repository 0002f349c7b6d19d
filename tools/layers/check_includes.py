#!/usr/bin/env python3
"""Checks every #include under src/ against the layers the code is built in.

The build already hides a layer's headers from the layers below it, but an include that climbs
with ../ or names a library's header directly gets past it. This finds those, and keeps the
folders of the game layer in their order, which the build does not see at all.

Run: tools/layers/check_includes.py [ROOT]   (ROOT: the repository, by default this script's)
Prints `file:line: rule: explanation` for each include that breaks a rule, with the file
relative to ROOT, and exits 1 if there is any.
"""

import os
import re
import sys

# The stack, bottom to top. A place may include itself and what lies below it.
LAYERS = ["engine", "packages", "game", "app"]
# The folders of src/game by level, bottom to top; folders on one level are siblings and include
# none of each other. "" stands for the files directly in src/game, which sit on top.
GAME_LEVELS = [["state"], ["promo"], ["services"], ["shared"], ["flow", "gameplay", "menu"], [""]]

# Only the typed progress store in this folder of the game reads and writes the raw save store.
SAVE_STORE = "engine/io/Prefs.h"
SAVE_STORE_OWNER = "state"

# The libraries under the engine and packages, by how their headers' paths start. The game reaches
# them only through our engine and packages.
LIBRARIES = {
    "SDL": ["SDL.h", "SDL_", "SDL2/"],
    "curl": ["curl/"],
    "SQLite": ["sqlite3"],
    "GL": ["epoxy/", "GL/", "GLES2/", "GLES3/", "EGL/"],
    "Bullet": ["btBullet", "LinearMath/", "BulletCollision/", "BulletDynamics/", "bullet/"],
    "pugixml": ["pugixml", "pugiconfig"],
    "httplib": ["httplib.h"],
    "ImGui": ["imgui"],
    "stb": ["stb_", "stb/"],
    "glm": ["glm/"],
    "ALSA": ["alsa/"],
    "JSON": ["nlohmann/"],
}

SOURCE_ENDINGS = (".h", ".hpp", ".inl", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def game_level(folder):
    for level, folders in enumerate(GAME_LEVELS):
        if folder in folders:
            return level
    return None


def place(path):
    """Where a path under src/ sits: its layer, and for the game its folder ("" directly in it)."""
    parts = path.split("/")
    layer = parts[0] if len(parts) > 1 else ""
    folder = parts[1] if layer == "game" and len(parts) > 2 else ""
    return layer, folder


def stack_break(source, target):
    """Why a file at `source` may not include one at `target` (both under src/), or None."""
    (from_layer, from_folder), (to_layer, to_folder) = place(source), place(target)
    for path, layer in ((source, from_layer), (target, to_layer)):
        if layer not in LAYERS:
            return f"src/{path} lies in no layer of the stack ({' < '.join(LAYERS)})"
    if LAYERS.index(to_layer) > LAYERS.index(from_layer):
        return f"{from_layer} includes {target}, from {to_layer}, a layer above it ({' < '.join(LAYERS)})"
    if from_layer != "game" or to_layer != "game" or from_folder == to_folder:
        return None
    for folder in (from_folder, to_folder):
        if game_level(folder) is None:
            return f"game/{folder} has no level in the game layer's stack"
    if game_level(to_folder) == game_level(from_folder):
        return f"game/{from_folder} includes {target}, but {to_folder} is its sibling"
    if game_level(to_folder) > game_level(from_folder):
        return f"game/{from_folder} includes {target}, from game/{to_folder}, which is above it"
    return None


def library_of(name):
    for library, starts in LIBRARIES.items():
        if any(name.startswith(start) for start in starts):
            return library
    return None


def resolve(src, source, name):
    """The path under src/ that an include names, or None for a header from outside src/.

    As the compiler does, a name is first looked for beside the including file."""
    beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
    if not beside.startswith("..") and os.path.isfile(os.path.join(src, beside)):
        return beside
    if name.split("/")[0] in LAYERS:
        return os.path.normpath(name)
    return None


def check_include(src, source, name):
    """The (rule, explanation) pairs that an include of `name` from src/`source` breaks."""
    found = []
    if ".." in name.split("/"):
        found.append(("climb", f'"{name}" climbs out of its folder; name the header by its layer\'s path'))
    target = resolve(src, source, name)
    if target is None:
        library = library_of(name)
        if library and place(source)[0] == "game":
            found.append(("library", f"<{name}> is {library}'s own header; the game uses our engine and packages"))
        return found
    if target.startswith(".."):
        return found
    why = stack_break(source, target)
    if why:
        found.append(("stack", why))
    layer, folder = place(source)
    if target == SAVE_STORE and layer == "game" and folder != SAVE_STORE_OWNER:
        found.append(("save-store", f"{SAVE_STORE} is the raw save store; "
                                    f"the game keeps progress through the typed store in game/{SAVE_STORE_OWNER}"))
    return found


def findings(root):
    src = os.path.join(root, "src")
    out = []
    for folder, subfolders, files in os.walk(src):
        subfolders.sort()
        for file in sorted(files):
            if not file.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(folder, file)
            source = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    for rule, why in check_include(src, source, match.group(1)):
                        out.append(f"{os.path.relpath(path, root)}:{number}: {rule}: {why}")
    return out


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "../..")
    found = findings(os.path.normpath(root))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) break the layer rules", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
