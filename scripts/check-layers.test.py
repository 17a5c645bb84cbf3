#!/usr/bin/env python3
"""Tests of scripts/check-layers.py on a small project made for them.

The project is a handful of one-file libraries named like ours (so the check's layer table applies),
configured once with CMake in a scratch folder; each case rewrites a few of its files, runs a copy
of the check inside it and compares what the check says with what it should say.
Run: python3 scripts/check-layers.test.py (a few seconds; needs cmake, ninja and a C++ compiler).
"""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parent / "check-layers.py"

LIBRARIES = """\
cmake_minimum_required(VERSION 3.25)
project(LayersFixture LANGUAGES CXX)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
function(lib name folder)
  add_library(${name} STATIC src/${folder}/${name}.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
lib(engine_core engine/core)
lib(engine_platform engine/platform)
lib(engine_rendering engine/rendering)
lib(engine_physics engine/physics)
target_sources(engine_physics PRIVATE src/engine/physics/internal/Bridge.cpp)
lib(engine_ui engine/ui)
lib(console_attributes console/attributes)
lib(console console)
add_executable(test_engine_ui tests/engine/ui/UiTest.cpp)
target_include_directories(test_engine_ui PRIVATE ${PROJECT_SOURCE_DIR}/tests)
"""

LINKS = """\
target_link_libraries(engine_platform PUBLIC engine_core)
target_link_libraries(engine_rendering PUBLIC engine_core)
target_link_libraries(engine_physics PUBLIC engine_core PRIVATE PkgConfig::BULLET)
target_link_libraries(engine_ui PUBLIC engine_rendering PRIVATE engine_platform)
target_link_libraries(console PUBLIC console_attributes engine_core)
target_link_libraries(test_engine_ui PRIVATE engine_ui)
"""

# Each library's .cpp includes its own header and what it uses, so no declared link goes unused.
BASE = {
    "CMakeLists.txt": LIBRARIES + LINKS,
    "src/engine/core/engine_core.cpp": '#include "engine/core/Core.h"\n',
    "src/engine/core/Core.h": "#pragma once\n",
    "src/engine/platform/engine_platform.cpp": '#include "engine/platform/Platform.h"\n',
    "src/engine/platform/Platform.h": '#pragma once\n#include "engine/core/Core.h"\n',
    "src/engine/rendering/engine_rendering.cpp": '#include "engine/rendering/Rendering.h"\n',
    "src/engine/rendering/Rendering.h": '#pragma once\n#include "engine/core/Core.h"\n',
    "src/engine/physics/engine_physics.cpp":
        '#include "engine/physics/Physics.h"\n#include "engine/physics/internal/Bridge.h"\n',
    "src/engine/physics/Physics.h": '#pragma once\n#include "engine/core/Core.h"\n',
    "src/engine/physics/internal/Bridge.cpp": '#include "engine/physics/internal/Bridge.h"\n',
    "src/engine/physics/internal/Bridge.h": "#pragma once\n#include <btBulletDynamicsCommon.h>\n",
    # The UI sees core through rendering's PUBLIC link, and uses platform in its .cpp only.
    "src/engine/ui/engine_ui.cpp": '#include "engine/ui/Ui.h"\n#include "engine/platform/Platform.h"\n',
    "src/engine/ui/Ui.h":
        '#pragma once\n#include "engine/rendering/Rendering.h"\n#include "engine/core/Core.h"\n',
    "src/console/attributes/console_attributes.cpp": '#include "console/attributes/Marker.h"\n',
    "src/console/attributes/Marker.h": "#pragma once\n",
    "src/console/console.cpp": '#include "console/Console.h"\n#include "engine/core/Core.h"\n',
    "src/console/Console.h": '#pragma once\n#include "console/attributes/Marker.h"\n',
    "tests/engine/ui/UiTest.cpp": '#include "engine/ui/Ui.h"\n#include "support/Helper.h"\n',
    "tests/support/Helper.h": '#pragma once\n#include "engine/core/Core.h"\n',
}


def add_line(path, line):
    return {path: BASE[path] + line + "\n"}


# (case, files changed from BASE, parts of the lines the check must print; none: it passes)
CASES = [
    ("a tree whose includes follow the declared links passes", {}, []),
    ("a lower library including a header of a higher one is told to move the code down",
     add_line("src/engine/rendering/engine_rendering.cpp", '#include "engine/ui/Ui.h"'),
     ["src/engine/rendering/engine_rendering.cpp:2: #include \"engine/ui/Ui.h\": engine_rendering "
      "includes a header of engine_ui but does not depend on engine_ui. engine_ui (on rendering) is not "
      "below engine_rendering"]),
    ("an include of a lower library that is not linked names the link to declare",
     add_line("src/engine/ui/engine_ui.cpp", '#include "engine/physics/Physics.h"'),
     ["src/engine/ui/engine_ui.cpp:3: #include \"engine/physics/Physics.h\": engine_ui includes a header "
      "of engine_physics but does not depend on engine_physics. Link engine_ui to engine_physics"]),
    ("a library reached only through a PRIVATE link of a dependency is not visible",
     {"CMakeLists.txt": LIBRARIES + LINKS.replace("engine_rendering PUBLIC engine_core",
                                                  "engine_rendering PRIVATE engine_core")},
     ["tests/support/Helper.h:2: #include \"engine/core/Core.h\" (in a header included from "
      "tests/engine/ui/UiTest.cpp): test_engine_ui includes a header of engine_core but does not depend "
      "on engine_core. Link test_engine_ui to engine_core",
      # The UI's .cpp may still use core through its PRIVATE link to platform, its header may not.
      "src/engine/ui/Ui.h:3: #include \"engine/core/Core.h\": this header of engine_ui includes a "
      "header of engine_core, which engine_ui links PRIVATE",
      "src/engine/rendering/Rendering.h:2: #include \"engine/core/Core.h\": this header of "
      "engine_rendering includes a header of engine_core, which engine_rendering links PRIVATE"]),
    ("a header may not include what its library links PRIVATE",
     add_line("src/engine/ui/Ui.h", '#include "engine/platform/Platform.h"'),
     ["src/engine/ui/Ui.h:4: #include \"engine/platform/Platform.h\": this header of engine_ui includes "
      "a header of engine_platform, which engine_ui links PRIVATE"]),
    ("physics' internal headers are private to the .cpp files of physics",
     {**add_line("src/engine/ui/engine_ui.cpp", '#include "engine/physics/internal/Bridge.h"'),
      **add_line("src/engine/physics/Physics.h", '#include "engine/physics/internal/Bridge.h"')},
     ["src/engine/ui/engine_ui.cpp:3: #include \"engine/physics/internal/Bridge.h\": "
      "src/engine/physics/internal/ is private to engine_physics",
      "src/engine/physics/Physics.h:3: #include \"engine/physics/internal/Bridge.h\": "
      "src/engine/physics/internal/ is private to engine_physics"]),
    ("Bullet stays out of physics' public headers",
     add_line("src/engine/physics/Physics.h", "#include <BulletCollision/btFoo.h>"),
     ["src/engine/physics/Physics.h:3: #include <BulletCollision/btFoo.h>: only .cpp files and the "
      "headers of src/engine/physics/internal/ include Bullet"]),
    ("a third-party header needs its library declared",
     add_line("src/engine/ui/engine_ui.cpp", "#include <btBulletDynamicsCommon.h>"),
     ["src/engine/ui/engine_ui.cpp:3: #include <btBulletDynamicsCommon.h>: engine_ui includes Bullet "
      "but does not depend on PkgConfig::BULLET"]),
    ("the markers' folder belongs to console_attributes, not to the console around it",
     add_line("src/console/attributes/Marker.h", '#include "console/Console.h"'),
     ["src/console/attributes/Marker.h:2: #include \"console/Console.h\": console_attributes includes "
      "a header of console but does not depend on console"]),
    ("a shared test header is checked as part of the test that includes it",
     add_line("tests/support/Helper.h", '#include "engine/physics/Physics.h"'),
     ["tests/support/Helper.h:3: #include \"engine/physics/Physics.h\" (in a header included from "
      "tests/engine/ui/UiTest.cpp): test_engine_ui includes a header of engine_physics but does not "
      "depend on engine_physics"]),
    ("a declared link that no file uses is to be dropped",
     {"CMakeLists.txt": LIBRARIES + LINKS + "target_link_libraries(engine_ui PRIVATE engine_physics)\n"},
     ["CMakeLists.txt:13: engine_ui declares a dependency on engine_physics, but none of its files "
      "includes a header of engine_physics"]),
    ("a link up the layers fails even when an include uses it",
     {"CMakeLists.txt": LIBRARIES + LINKS + "target_link_libraries(engine_rendering PRIVATE engine_ui)\n",
      **add_line("src/engine/rendering/engine_rendering.cpp", '#include "engine/ui/Ui.h"')},
     ["CMakeLists.txt:10: engine_rendering (simulation and drawing) declares a dependency on engine_ui "
      "(on rendering), which is not below it"]),
    ("a library missing from the layer table is named",
     {"CMakeLists.txt": LIBRARIES + LINKS + "lib(newcomer newcomer)\n",
      "src/newcomer/newcomer.cpp": ""},
     [f"scripts/check-layers.py: library newcomer (CMakeLists.txt:{(LIBRARIES + LINKS).count(chr(10)) + 1}) "
      "has no layer"]),
]


class CheckLayersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="check-layers-test-")
        cls.root = Path(cls.scratch)
        (cls.root / "scripts").mkdir()
        shutil.copy(SCRIPT, cls.root / "scripts" / "check-layers.py")
        cls.write(BASE)
        subprocess.run(["cmake", "-S", str(cls.root), "-B", str(cls.root / "build" / "dev"), "-G", "Ninja"],
                       check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    @classmethod
    def write(cls, files):
        for path, text in files.items():
            (cls.root / path).parent.mkdir(parents=True, exist_ok=True)
            (cls.root / path).write_text(text)

    def check(self, changes):
        self.write(BASE)
        self.write(changes)
        try:
            run = subprocess.run([sys.executable, str(self.root / "scripts" / "check-layers.py")],
                                 capture_output=True, text=True)
        finally:
            for path in changes.keys() - BASE.keys():
                (self.root / path).unlink()
            self.write(BASE)
        return run

    def test_each_rule_reports_the_file_line_and_what_to_do(self):
        for case, changes, expected in CASES:
            with self.subTest(case):
                run = self.check(changes)
                lines = [line for line in run.stdout.splitlines() if not line.startswith("check-layers:")]
                self.assertEqual(run.returncode, 1 if expected else 0, run.stdout + run.stderr)
                self.assertEqual(len(lines), len(expected), run.stdout)
                for part in expected:
                    self.assertTrue(any(line.startswith(part) for line in lines),
                                    f"expected a line starting with\n  {part}\ngot\n{run.stdout}")

    def test_an_unconfigured_build_is_an_error_of_the_check_not_a_pass(self):
        run = subprocess.run([sys.executable, str(self.root / "scripts" / "check-layers.py"),
                              "--build-dir", "build/none"], capture_output=True, text=True)
        self.assertEqual(run.returncode, 2)
        self.assertIn("run `cmake --preset dev` first", run.stderr)


if __name__ == "__main__":
    unittest.main()
