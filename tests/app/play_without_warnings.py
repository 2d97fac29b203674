#!/usr/bin/env python3
"""Plays every stage the lobby offers a few hundred spins with `tarvo play` and fails on any warning or
error line on standard error: a first run of the shipped sample content warns of nothing.

An engine-v1 stage (its stage info document in data/stage_v1/N) writes four routine traces of the game's
rules at warning level; those lines, in exactly their forms below, are its log's routine traces and not
warnings of a fault. Any other warning or error line fails its run, as on an engine-v2 stage.

    tests/app/play_without_warnings.py TARVO DATA_DIR
"""
import concurrent.futures
import json
import pathlib
import re
import subprocess
import sys
import tempfile

SPINS = 300
BAD = ("warning:", "error:", "assert:", "exception:")
# The engine-v1 log's routine traces: the coins a spin batch settled (act 11000), the coins a reply of the
# in-app server gave, the scatters the generator added to a draw, and the grade a jackpot won.
V1_ROUTINE = tuple(re.compile(p) for p in (
    r"^warning: 11000 coin -?\d+$",
    r"^warning: get coin -?\d+$",
    r"^warning: gen add scatter -?\d+$",
    r"^warning: win -?\d+$",
))


def engine_of(data, stage):
    """1 for a stage of engine version 1, 2 for one of version 2, None for a stage without its document."""
    for engine, folder in ((2, "stage_v2"), (1, "stage_v1")):
        if (data / folder / str(stage) / "info.json").is_file():
            return engine
    return None


def offered(data):
    doc = json.loads((data / "game_data.json").read_text())
    return sorted(s["sNo"] for s in doc["stageInfo"] if engine_of(data, s["sNo"]) is not None)


def faults(stderr, engine):
    """The warning and error lines of a run, less an engine-v1 run's routine traces."""
    bad = [line for line in stderr.splitlines() if line.startswith(BAD)]
    if engine == 1:
        bad = [line for line in bad if not any(p.match(line) for p in V1_ROUTINE)]
    return bad


def play(tarvo, args, engine):
    with tempfile.TemporaryDirectory(prefix="tarvo-warnings-") as home:
        run = subprocess.run([tarvo, "play", "--home", home, "--quiet", *args], capture_output=True, text=True,
                             timeout=900)
    bad = faults(run.stderr, engine)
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
    runs = [(["--stage", str(s), "--stage-only", "--spins", str(SPINS)], engine_of(data, s)) for s in stages]
    runs.append((["--stage", str(stages[0]), "--spins", "5"], engine_of(data, stages[0])))
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        for name, bad in pool.map(lambda r: play(tarvo, *r), runs):
            for line in bad:
                print("%s: %s" % (name, line))
            failed += 1 if bad else 0
    print("play_without_warnings: %d of %d runs clean" % (len(runs) - failed, len(runs)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
