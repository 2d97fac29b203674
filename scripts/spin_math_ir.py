#!/usr/bin/env python3
"""Instructions per spin of the spin_math figures, counted by callgrind (repeatable on a busy machine).

Usage: scripts/spin_math_ir.py [--bench build/spin_math] [--filter REGEX] [--keep FILE]

Runs the benchmark under `valgrind --tool=callgrind` with a short fixed minimum time and reads, for each
figure, the inclusive cost of its OneSpin call over the number of those calls: the instructions of one
spin, the warm-up spins included (they do the same work).
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile

PAIRS = [
    # (figure, reference, target): the ratios the benchmark prints beside their goals.
    ("BM_V1_Lines_DrawAndScore", "BM_Kernel_DrawFromFullAndLines", 1.2),
    ("BM_V1_Lines_DrawAndScore", "BM_Lines_DrawAndScore", 1.1),
    ("BM_Lines_DrawAndScore", "BM_Kernel_DrawAndLines", 1.2),
    ("BM_Lines_WholeStep", "BM_Kernel_DrawAndLines", 1.5),
    ("BM_V1_Lines_WholeStep", "BM_Lines_WholeStep", 0),
    ("BM_DrawOnly", "BM_Kernel_Draw", 0),
    ("BM_V1_DrawOnly", "BM_DrawOnly", 0),
]


def per_spin(path):
    """Inclusive instructions and calls of every OneSpin<...BM_x...> in a callgrind output file."""
    names = {}
    cost = collections.Counter()
    calls = collections.Counter()
    pending = None  # the figure of the call whose cost line comes next
    callee = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("cfn="):
                m = re.match(r"cfn=\((\d+)\)(?: (.*))?", line.rstrip("\n"))
                if m:
                    if m.group(2):
                        names[m.group(1)] = m.group(2)
                    callee = names.get(m.group(1), "")
                else:
                    callee = line[4:].strip()
            elif line.startswith("fn="):
                m = re.match(r"fn=\((\d+)\) (.*)", line.rstrip("\n"))
                if m:
                    names[m.group(1)] = m.group(2)
            elif line.startswith("calls="):
                pending = None
                if callee and "OneSpin" in callee:
                    figure = re.search(r"(BM_\w+)", callee)
                    if figure:
                        pending = figure.group(1)
                        calls[pending] += int(line.split("=")[1].split()[0])
            elif pending is not None:
                fields = line.split()
                if len(fields) >= 2:
                    cost[pending] += int(fields[1])
                pending = None
    return {k: cost[k] / calls[k] for k in calls if calls[k]}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bench", default="build/spin_math")
    ap.add_argument("--filter", default="Kernel|Lines_DrawAndScore|Lines_WholeStep|DrawOnly")
    ap.add_argument("--keep", help="keep the callgrind output in this file")
    args = ap.parse_args()
    out = args.keep or tempfile.mktemp(prefix="spin_math.", suffix=".callgrind")
    # This valgrind cannot read clang's DWARF 5: the benchmark runs as a copy without its debug
    # information (the same code; callgrind then names functions from the symbol table).
    bench = tempfile.mktemp(prefix="spin_math.")
    subprocess.run(["objcopy", "--strip-debug", args.bench, bench], check=True)
    cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, bench, "--no-scaling",
           "--benchmark_filter=" + args.filter, "--benchmark_min_time=0.01"]
    run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    os.unlink(bench)
    if run.returncode != 0:
        sys.stderr.write(run.stderr[-3000:])
        return 1
    ir = per_spin(out)
    if not args.keep:
        os.unlink(out)
    print("instructions per spin (callgrind):")
    for name in sorted(ir):
        print(f"  {name:34s} {ir[name]:9.0f}")
    for a, b, target in PAIRS:
        if a in ir and b in ir:
            r = ir[a] / ir[b]
            goal = f"   target <= {target:.2f}x: {'met' if r <= target else 'MISSED'}" if target else ""
            print(f"  {a} / {b}: {r:.2f}x{goal}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
