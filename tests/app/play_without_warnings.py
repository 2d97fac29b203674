#!/usr/bin/env python3
"""Plays every stage the lobby offers a few hundred spins with `tarvo play` and fails on any warning or
error line on standard error: a first run of the shipped sample content warns of nothing.

    tests/app/play_without_warnings.py TARVO DATA_DIR
"""
import concurrent.futures
import json
import pathlib
import subprocess
import sys
import tempfile

SPINS = 300
BAD = ("warning:", "error:", "assert:", "exception:")


def offered(data):
    doc = json.loads((data / "game_data.json").read_text())
    return sorted(s["sNo"] for s in doc["stageInfo"] if (data / "stage_v2" / str(s["sNo"]) / "info.json").is_file())


def play(tarvo, args):
    with tempfile.TemporaryDirectory(prefix="tarvo-warnings-") as home:
        run = subprocess.run([tarvo, "play", "--home", home, "--quiet", *args], capture_output=True, text=True,
                             timeout=900)
    bad = [line for line in run.stderr.splitlines() if line.startswith(BAD)]
    if run.returncode != 0:
        bad.append("exit code %d" % run.returncode)
    return " ".join(args), bad


def main():
    tarvo, data = sys.argv[1], pathlib.Path(sys.argv[2])
    stages = offered(data)
    if not stages:
        print("play_without_warnings: no stage is offered")
        return 1
    # Each stage played on its own, and one run through the title and the lobby.
    runs = [["--stage", str(s), "--stage-only", "--spins", str(SPINS)] for s in stages]
    runs.append(["--stage", str(stages[0]), "--spins", "5"])
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        for name, bad in pool.map(lambda a: play(tarvo, a), runs):
            for line in bad:
                print("%s: %s" % (name, line))
            failed += 1 if bad else 0
    print("play_without_warnings: %d of %d runs clean" % (len(runs) - failed, len(runs)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
