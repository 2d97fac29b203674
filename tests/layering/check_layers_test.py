#!/usr/bin/env python3
"""Tests of scripts/check_layers.py on small fixture trees (run by ctest as layering_check_selftest)."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"

# Three floors and two siblings, declared as the real CMakeLists.txt declares them.
CMAKE = """
tarvo_library(engine   DEPS nlohmann_json::nlohmann_json)
tarvo_library(platform DEPS tarvo_engine OpenSSL::Crypto)
# tarvo_library(core DEPS tarvo_stage_v2)  (a comment, not a floor)
tarvo_library(core     DEPS tarvo_engine
                            tarvo_platform)
tarvo_library(stage_v2 DEPS tarvo_core)
tarvo_library(stage_v1 DEPS tarvo_core)
"""
SUPPORT_CMAKE = "target_link_libraries(tarvo_test_support PUBLIC tarvo_engine GTest::gtest)\n"


def make_tree(root, files, cmake=CMAKE):
    (root / "CMakeLists.txt").write_text(cmake)
    (root / "cmake").mkdir()
    (root / "cmake" / "Tarvo.cmake").write_text(SUPPORT_CMAKE)
    for folder in ("engine", "platform", "core", "stage_v2", "stage_v1"):
        (root / "src" / folder).mkdir(parents=True)
    for path, text in files.items():
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        (root / path).write_text(text)


def run_check(files, cmake=CMAKE):
    with tempfile.TemporaryDirectory() as tmp:
        make_tree(Path(tmp), files, cmake)
        done = subprocess.run([sys.executable, str(SCRIPT), "--root", tmp], capture_output=True, text=True)
        return done.returncode, done.stderr


class LayeringCheck(unittest.TestCase):
    def test_includes_that_stay_on_their_floor_or_below_pass(self):
        cases = {
            "own floor": {"src/core/a/A.h": '#include "core/b/B.h"\n', "src/core/b/B.h": ""},
            "floor below": {"src/core/A.cpp": '#include "engine/base/Log.h"\n'},
            "platform on the engine": {"src/platform/Http.cpp": '#include "engine/base/Log.h"\n'},
            "two floors down, through core": {"src/stage_v2/Reel.cpp": '#include "platform/Http.h"\n'},
            "a local include": {"src/engine/A.cpp": '#include "A.h"\n', "src/engine/A.h": ""},
            "system headers": {"src/engine/A.cpp": "#include <vector>\n#include <nlohmann/json.hpp>\n"},
            "a commented include": {"src/engine/A.cpp": '// #include "core/A.h"\n'},
            "tests with their support": {"tests/core/ATest.cpp": '#include "support/Dir.h"\n#include "core/A.h"\n'},
            "support on what it links": {"tests/support/Dir.cpp": '#include "engine/base/Log.h"\n'},
            "a folder of test data": {"tests/data/x.h": '#include "stage_v1/A.h"\n'},
            "the app on everything": {"src/app/main.cpp": '#include "stage_v1/A.h"\n#include "stage_v2/B.h"\n'},
        }
        for name, files in cases.items():
            with self.subTest(name):
                code, err = run_check(files)
                self.assertEqual(code, 0, err)

    def test_includes_across_the_floors_fail_and_name_the_line(self):
        cases = {
            "engine up to core": ({"src/engine/base/Log.cpp": '\n#include "core/store/GlobalData.h"\n'},
                                  'src/engine/base/Log.cpp:2: includes "core/store/GlobalData.h"'),
            "engine up to platform": ({"src/engine/A.cpp": '#include "platform/Http.h"\n'},
                                      'src/engine/A.cpp:1: includes "platform/Http.h"'),
            "sibling stage engines": ({"src/stage_v1/A.cpp": '#include "stage_v2/Reel.h"\n'},
                                      'src/stage_v1/A.cpp:1: includes "stage_v2/Reel.h"'),
            "angle brackets": ({"src/core/A.h": "#  include <stage_v2/Reel.h>\n"},
                               'src/core/A.h:1: includes "stage_v2/Reel.h"'),
            "a relative path upward": ({"src/engine/A.cpp": '#include "../core/B.h"\n', "src/core/B.h": ""},
                                       'src/engine/A.cpp:1: includes "../core/B.h"'),
            "tests above their floor": ({"tests/core/ATest.cpp": '#include "stage_v2/Reel.h"\n'},
                                        'tests/core/ATest.cpp:1: includes "stage_v2/Reel.h"'),
            "support above what it links": ({"tests/support/Dir.h": '#include "platform/Http.h"\n'},
                                            'tests/support/Dir.h:1: includes "platform/Http.h"'),
            "a library on the app": ({"src/stage_v2/A.cpp": '#include "app/Main.h"\n'},
                                     'src/stage_v2/A.cpp:1: includes "app/Main.h"'),
            "support from the code": ({"src/core/A.cpp": '#include "support/Dir.h"\n'},
                                      'src/core/A.cpp:1: includes "support/Dir.h"'),
        }
        for name, (files, message) in cases.items():
            with self.subTest(name):
                code, err = run_check(files)
                self.assertEqual(code, 1, err)
                self.assertIn(message, err)

    def test_every_bad_include_is_listed(self):
        code, err = run_check({"src/engine/A.cpp": '#include "core/A.h"\n#include "engine/B.h"\n#include "core/C.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn("A.cpp:1:", err)
        self.assertIn("A.cpp:3:", err)
        self.assertNotIn("A.cpp:2:", err)

    def test_a_folder_without_a_library_line_fails(self):
        code, err = run_check({"src/top_bar/Bar.cpp": ""})
        self.assertEqual(code, 1)
        self.assertIn("src/top_bar: not declared", err)

    def test_a_library_linking_one_declared_after_it_fails(self):
        cmake = CMAKE.replace("tarvo_library(engine   DEPS", "tarvo_library(engine   DEPS tarvo_core")
        code, err = run_check({}, cmake)
        self.assertEqual(code, 1)
        self.assertIn("tarvo_library(engine) links tarvo_core, which is not declared above it", err)

    def test_the_web_server_stands_on_the_platform_and_the_core_only(self):
        beside = CMAKE + "tarvo_library(web_server DEPS tarvo_platform tarvo_core)\n"
        code, err = run_check({"src/web_server/S.cpp": '#include "core/A.h"\n'}, beside)
        self.assertEqual(code, 0, err)
        on_game = CMAKE + "tarvo_library(web_server DEPS tarvo_core tarvo_stage_v2)\n"
        code, err = run_check({}, on_game)
        self.assertEqual(code, 1)
        self.assertIn("tarvo_library(web_server) reaches tarvo_stage_v2", err)
        code, err = run_check({"src/web_server/S.cpp": '#include "stage_v1/A.h"\n'}, beside)
        self.assertEqual(code, 1)
        self.assertIn('src/web_server/S.cpp:1: includes "stage_v1/A.h"', err)


if __name__ == "__main__":
    unittest.main()
