#!/usr/bin/env python3
"""Plays every stage the lobby offers, of either engine (its stage info document in data/stage_v2/N or
data/stage_v1/N), with `tarvo play` (a new player, a seed, through the lobby) and checks that a player
can follow the coins: each spin's coins are the coins before it, less its stake, plus its win and every
payment printed under it, less what it won into a run's total; no pick game's level is printed with a
result below nothing; and the run ends with the coins of the last spin printed.

    tests/app/play_coins_add_up.py TARVO DATA_DIR [SPINS] [SEED...]
    tests/app/play_coins_add_up.py --check FILE   (a saved run's output)
"""
import concurrent.futures
import json
import pathlib
import re
import subprocess
import sys
import tempfile

SPINS = 2000
SEEDS = (1, 2)

ENTERED = re.compile(r"^stage \d+ entered: coins (-?\d+)$")
SPIN = re.compile(r"^spin (\d+): .*stake (-?\d+), win (-?\d+), coins (-?\d+), frames \d+$")
PAYS = re.compile(r"^  (\S.*) pays (-?\d+)$")
PLOT_PAID = re.compile(r"^  plot paid (-?\d+)$")
HELD = re.compile(r"^  (-?\d+) of it into the run's total$")
LEFT = re.compile(r"^coins (-?\d+); acts sent:")
# A pick takes no coins: a level's result is never below nothing.
LEVEL = re.compile(r"^    level (\d+): picks.*, result (-\d+)$")


def faults(text):
    """The spins whose printed lines do not account for their coins, and a wrong end."""
    out = []
    coins = None
    spin = None

    def close():
        if spin is None or spin["before"] is None:
            return
        expected = spin["before"] - spin["stake"] + spin["win"] + spin["more"]
        if spin["coins"] != expected:
            out.append("spin %d: coins %d, but the lines say %d (%+d)" %
                       (spin["n"], spin["coins"], expected, spin["coins"] - expected))

    for line in text.splitlines():
        m = ENTERED.match(line)
        if m:
            coins = int(m.group(1))
            continue
        m = SPIN.match(line)
        if m:
            close()
            n, stake, win, after = map(int, m.groups())
            spin = {"n": n, "before": coins, "stake": stake, "win": win, "coins": after, "more": 0}
            coins = after
            continue
        m = LEVEL.match(line)
        if m and spin is not None:
            out.append("spin %d: pick level %s printed with result %s" % (spin["n"], m.group(1), m.group(2)))
        if spin is not None:
            for pattern, sign in ((PAYS, 1), (PLOT_PAID, 1), (HELD, -1)):
                m = pattern.match(line)
                if m:
                    spin["more"] += sign * int(m.groups()[-1])
        m = LEFT.match(line)
        if m:
            close()
            spin = None
            if coins is not None and int(m.group(1)) != coins:
                out.append("the run ended with coins %s after a last spin of %d" % (m.group(1), coins))
    if coins is None:
        out.append("no stage was entered")
    return out


def offered(data):
    """The stages the lobby offers that have their stage info document, of either engine."""
    doc = json.loads((data / "game_data.json").read_text())
    return sorted(s["sNo"] for s in doc["stageInfo"]
                  if any((data / engine / str(s["sNo"]) / "info.json").is_file() for engine in ("stage_v2", "stage_v1")))


def play(tarvo, stage, spins, seed):
    # A run that stops (a loaded machine's web request out of time) is tried once more.
    for attempt in range(2):
        with tempfile.TemporaryDirectory(prefix="tarvo-coins-") as home:
            args = [tarvo, "play", "--home", home, "--new-player", "--stage", str(stage), "--spins", str(spins),
                    "--seed", str(seed)]
            run = subprocess.run(args, capture_output=True, text=True, timeout=900)
        if run.returncode == 0:
            break
    bad = faults(run.stdout)
    if run.returncode != 0:
        bad.append("exit code %d: %s" % (run.returncode, run.stderr.strip().splitlines()[-1:]))
    return "%d, seed %d" % (stage, seed), bad


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        bad = faults(pathlib.Path(sys.argv[2]).read_text())
        for line in bad:
            print(line)
        return 1 if bad else 0
    tarvo, data = sys.argv[1], pathlib.Path(sys.argv[2])
    spins = int(sys.argv[3]) if len(sys.argv) > 3 else SPINS
    seeds = [int(a) for a in sys.argv[4:]] or SEEDS
    stages = offered(data)
    if not stages:
        print("play_coins_add_up: no stage is offered")
        return 1
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        runs = [(s, seed) for s in stages for seed in seeds]
        for name, bad in pool.map(lambda r: play(tarvo, r[0], spins, r[1]), runs):
            for line in bad[:10]:
                print("stage %s: %s" % (name, line))
            failed += 1 if bad else 0
    print("play_coins_add_up: %d of %d runs add up" % (len(runs) - failed, len(runs)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
