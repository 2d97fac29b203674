#!/usr/bin/env python3
"""Tests of scripts/check_folders.py on small fixture trees (run by ctest as folder_check_selftest)."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check_folders.py"


def run_check(files):
    with tempfile.TemporaryDirectory() as tmp:
        root = Path(tmp)
        for path, text in files.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(text)
        done = subprocess.run([sys.executable, str(SCRIPT), "--root", tmp], capture_output=True, text=True)
        return done.returncode, done.stderr


class FolderCheck(unittest.TestCase):
    def test_folders_that_include_downwards_only_pass(self):
        cases = {
            "a chain": {"src/core/a/A.h": '#include "core/b/B.h"\n', "src/core/b/B.h": '#include "core/c/C.h"\n',
                        "src/core/c/C.h": ""},
            "the top assembles its folders": {"src/core/Register.cpp": '#include "core/a/A.h"\n#include "core/b/B.h"\n',
                                              "src/core/a/A.h": '#include "core/b/B.h"\n', "src/core/b/B.h": ""},
            "another library both ways": {"src/core/a/A.h": '#include "engine/b/B.h"\n',
                                          "src/engine/b/B.h": '#include "core/a/A.h"\n'},
            "inside one folder": {"src/core/a/A.h": '#include "core/a/B.h"\n', "src/core/a/B.h": '#include "core/a/A.h"\n'},
            "a missing file": {"src/core/a/A.h": '#include "core/b/Gone.h"\n', "src/core/b/B.h": '#include "core/a/A.h"\n'},
            "a commented include": {"src/core/a/A.h": '// #include "core/b/B.h"\n',
                                    "src/core/b/B.h": '#include "core/a/A.h"\n'},
        }
        for name, files in cases.items():
            with self.subTest(name):
                code, err = run_check(files)
                self.assertEqual(code, 0, err)

    def test_a_circle_of_folders_fails_with_a_file_of_each_step(self):
        code, err = run_check({"src/core/a/A.h": '#include "core/b/B.h"\n', "src/core/b/B.h": '#include "core/c/C.h"\n',
                               "src/core/c/C.h": "", "src/core/c/C.cpp": '#include "core/a/A.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn("core: folder cycle a -> b -> c -> a", err)
        self.assertIn("c -> a: src/core/c/C.cpp", err)
        self.assertIn("in one circle: a, b, c", err)

    def test_a_folder_that_includes_the_top_that_includes_it_fails(self):
        code, err = run_check({"src/core/Hub.h": '#include "core/a/A.h"\n', "src/core/a/A.h": "",
                               "src/core/a/A.cpp": '#include "core/Hub.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn("core: folder cycle (top) -> a -> (top)", err)

    def test_a_circle_deeper_down_fails_with_its_folder(self):
        code, err = run_check({"src/stage/reels/a/A.h": '#include "stage/reels/b/B.h"\n',
                               "src/stage/reels/b/B.h": "", "src/stage/reels/b/B.cpp": '#include "stage/reels/a/A.h"\n',
                               "src/stage/data/D.h": '#include "stage/reels/a/A.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn("stage/reels: folder cycle a -> b -> a", err)
        self.assertNotIn("stage: folder cycle", err)


if __name__ == "__main__":
    unittest.main()
