#!/usr/bin/env python3
"""scripts/check_layers.py on tiny trees: each case plants an include and names what it must report."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")

# Every case starts from this tree, whose includes all point down.
BASE = {
    "engine/core/object.h": "#pragma once\n",
    "engine/physics/world.cpp": '#include "engine/physics/backend/bullet.h"\n#include "engine/core/object.h"\n',
    "engine/physics/backend/bullet.h": '#pragma once\n#include "engine/core/object.h"\n',
    "game/player/player.h": '#pragma once\n#include "engine/core/object.h"\n',
    "game/player/player.cpp": '#include "game/player/player.h"\n#include "game/player/clone/clone.h"\n',
    "game/player/clone/clone.h": '#pragma once\n#include "game/player/player.h"\n',
    "game/ui/button.h": '#pragma once\n#include <vector>\n#include "game/player/player.h"\n#include "missing/file.h"\n',
    "content/scenes/scene.cpp": '#include "game/ui/button.h"\n',
    "app/sim/main.cpp": '#include "content/scenes/scene.h"\n#include "game/ui/button.h"\n',
    "content/scenes/scene.h": "#pragma once\n",
}


def run(planted):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**BASE, **planted}.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return done.returncode, done.stderr


class CheckLayers(unittest.TestCase):
    def test_a_tree_whose_includes_point_down_passes(self):
        self.assertEqual(run({}), (0, ""))

    def test_planted_faults_are_reported_where_they_stand(self):
        cases = [
            ("engine includes game", {"engine/core/object.cpp": '#include "game/player/player.h"\n'},
             "engine/core/object.cpp:1: includes game/player/player.h: engine must not include game"),
            ("game includes app", {"game/ui/button.cpp": '\n#  include "app/sim/main.h"\n', "app/sim/main.h": ""},
             "game/ui/button.cpp:2: includes app/sim/main.h: game must not include app"),
            ("content includes app", {"content/scenes/scene.cpp": '#include "app/sim/main.h"\n', "app/sim/main.h": ""},
             "content must not include app"),
            ("a backend seen from outside its module",
             {"game/player/player.cpp": '#include "engine/physics/backend/bullet.h"\n'},
             "game/player/player.cpp:1: includes engine/physics/backend/bullet.h: the backend is private to engine/physics"),
            ("a backend seen from a sibling module",
             {"engine/core/object.cpp": '#include "engine/physics/backend/bullet.h"\n'},
             "the backend is private to engine/physics"),
            ("two folders include each other",
             {"game/player/player.cpp": '#include "game/player/player.h"\n#include "game/ui/button.h"\n'},
             "folders include each other: game/player -> game/ui -> game/player"),
            ("three folders in a ring",
             {"content/menu/menu.h": '#include "content/scenes/scene.h"\n',
              "content/levels/levels.h": '#include "content/menu/menu.h"\n',
              "content/scenes/scene.h": '#include "content/levels/levels.h"\n'},
             "folders include each other: content/levels -> content/menu -> content/scenes -> content/levels"),
        ]
        for name, planted, expected in cases:
            with self.subTest(name):
                status, report = run(planted)
                self.assertEqual(status, 1)
                self.assertIn(expected, report)

    def test_a_cycle_names_the_include_of_each_step(self):
        status, report = run({"game/player/player.cpp": '#include "game/ui/button.h"\n'})
        self.assertEqual(status, 1)
        self.assertIn("game/player/player.cpp:1: includes game/ui/button.h", report)
        self.assertIn("game/ui/button.h:3: includes game/player/player.h", report)


if __name__ == "__main__":
    unittest.main()
