#!/usr/bin/env python3
"""The include check on small trees: a clean tree that uses every kind of include the layers
allow passes, and each planted include is reported with its file, line and rule, and nothing else.

Run: tests/tools/layers/check_includes_test.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../tools/layers/check_includes.py")

# Every include here is allowed: each layer and game folder includes itself and what lies below.
CLEAN = {
    "src/engine/io/Prefs.h": '#include "engine/core/Log.h"\n#include <sqlite3.h>\n',
    "src/engine/core/Log.h": "#include <string>\n",
    "src/engine/render/Gl.cpp": '#include "Gl.h"\n#include <epoxy/gl.h>\n#include <glm/mat4x4.hpp>\n#include <SDL.h>\n',
    "src/engine/render/Gl.h": "#pragma once\n",
    "src/packages/weather/Rain.h": '#include "engine/render/Gl.h"\n#include <nlohmann/json.hpp>\n',
    "src/game/state/Progress.h": '#include "engine/io/Prefs.h"\n#include "packages/weather/Rain.h"\n',
    "src/game/promo/Feed.h": '#include "game/state/Progress.h"\n',
    "src/game/services/Hub.h": '#include "game/promo/Feed.h"\n#include "game/state/Progress.h"\n',
    "src/game/shared/Click.h": '#include "game/services/Hub.h"\n',
    "src/game/flow/Start.h": '#include "game/shared/Click.h"\n',
    "src/game/gameplay/Mission.h": '#include "game/shared/Click.h"\n#include "game/promo/Feed.h"\n',
    "src/game/menu/Menu.cpp": '#include "Menu.h"\n#include <locale.h>\n#include <vector>\n',
    "src/game/menu/Menu.h": '#include "game/shared/Click.h"\n',
    "src/game/GameComponents.cpp": '#include "game/flow/Start.h"\n#include "game/gameplay/Mission.h"\n'
                                   '#include "game/menu/Menu.h"\n#include "menu/Menu.h"\n',
    "src/app/main.cpp": '#include "Local.h"\n#include "game/GameComponents.h"\n#include "engine/io/Prefs.h"\n',
    "src/app/Local.h": "#include <unistd.h>\n",
}

# Each case adds one file to the clean tree (its lines after the first two, which stay harmless)
# and names what must be reported: (line, rule) in that file.
CASES = [
    ("engine climbing within itself", "src/engine/render/Mesh.cpp", ['#include "../core/Log.h"'], [(3, "climb")]),
    ("engine climbing into the game", "src/engine/render/Mesh.cpp", ['#include "../../game/state/Progress.h"'],
     [(3, "climb"), (3, "stack")]),
    ("engine including a package", "src/engine/core/Scene.h", ['#include "packages/weather/Rain.h"'], [(3, "stack")]),
    ("package including the game", "src/packages/weather/Sky.cpp", ['#include "game/state/Progress.h"'],
     [(3, "stack")]),
    ("game including the app", "src/game/GameComponents.h", ['#include "app/Local.h"'], [(3, "stack")]),
    ("state including promo", "src/game/state/Keys.h", ['#include "game/promo/Feed.h"'], [(3, "stack")]),
    ("services including the mission", "src/game/services/Ads.cpp",
     ['#include "game/services/Hub.h"', '#include "game/gameplay/Mission.h"', '#include "game/menu/Menu.h"'],
     [(4, "stack"), (5, "stack")]),
    ("shared including a room", "src/game/shared/Music.h", ['#include "game/flow/Start.h"'], [(3, "stack")]),
    ("the mission including the menu", "src/game/gameplay/Pause.cpp", ['#include "game/menu/Menu.h"'],
     [(3, "stack")]),
    ("the menu including the mission by climbing", "src/game/menu/Garage.cpp", ['#include "../gameplay/Mission.h"'],
     [(3, "climb"), (3, "stack")]),
    ("a game folder the stack does not know", "src/game/extras/Extra.h", ['#include "game/state/Progress.h"'],
     [(3, "stack")]),
    ("a game room including the raw save store", "src/game/menu/Coins.cpp",
     ['#include "game/state/Progress.h"', '#include "engine/io/Prefs.h"'], [(4, "save-store")]),
    ("the game's top including the raw save store", "src/game/GameStore.cpp", ['#include <engine/io/Prefs.h>'],
     [(3, "save-store")]),
    ("libraries in the game", "src/game/gameplay/Raw.cpp",
     ["#include <SDL.h>", "#include <SDL_mixer.h>", '#include "curl/curl.h"', "#include <sqlite3.h>",
      "#include <epoxy/gl.h>", "#include <btBulletDynamicsCommon.h>",
      "#include <BulletDynamics/Vehicle/btRaycastVehicle.h>",
      "#include <pugixml.hpp>", "#include <httplib.h>", "#include <imgui.h>", "#include <stb_image.h>",
      "#include <glm/vec3.hpp>", "#include <alsa/asoundlib.h>", "#include <nlohmann/json.hpp>", "  #  include <SDL.h>"],
     [(line, "library") for line in range(3, 18)]),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines()


class CheckIncludesTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_layers_passes(self):
        code, lines = run_check(CLEAN)
        self.assertEqual(lines, [])
        self.assertEqual(code, 0)

    def test_each_planted_include_is_reported_at_its_line(self):
        for name, path, includes, expected in CASES:
            with self.subTest(name):
                text = "// planted\n#include <string>\n" + "\n".join(includes) + "\n"
                code, lines = run_check({**CLEAN, path: text})
                reported = [line.split(": ")[:2] for line in lines]
                self.assertEqual(reported, [[f"{path}:{line}", rule] for line, rule in expected], "\n".join(lines))
                self.assertTrue(all(len(line.split(": ", 2)) == 3 for line in lines), lines)
                self.assertEqual(code, 1)


if __name__ == "__main__":
    unittest.main()
