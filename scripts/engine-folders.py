#!/usr/bin/env python3
"""Lists which folders of src/engine include which, and fails on a cycle between folders.

Usage: scripts/engine-folders.py [repo root]
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
engine = root / "src" / "engine"
include = re.compile(r'^\s*#\s*include\s+"engine/([^/"]+)/')

edges = {}
for f in sorted(engine.rglob("*")):
    if f.suffix not in (".h", ".cpp"):
        continue
    here = f.relative_to(engine).parts[0]
    for line in f.read_text(encoding="utf-8").splitlines():
        m = include.match(line)
        if m and m.group(1) != here:
            edges.setdefault(here, {}).setdefault(m.group(1), []).append(str(f.relative_to(root)))

for a in sorted(edges):
    for b in sorted(edges[a]):
        print(f"{a} -> {b} ({len(edges[a][b])})")

# Depth-first search for a cycle; prints the first one found with a file of each step.
state = {}
stack = []


def visit(node):
    state[node] = "open"
    stack.append(node)
    for nxt in sorted(edges.get(node, {})):
        if state.get(nxt) == "open":
            cycle = stack[stack.index(nxt):] + [nxt]
            print("cycle: " + " -> ".join(cycle), file=sys.stderr)
            for a, b in zip(cycle, cycle[1:]):
                print(f"  {a} -> {b}: {edges[a][b][0]}", file=sys.stderr)
            return True
        if nxt not in state and visit(nxt):
            return True
    stack.pop()
    state[node] = "done"
    return False


for node in sorted(edges):
    if node not in state and visit(node):
        sys.exit(1)
print("no cycle between engine folders")
