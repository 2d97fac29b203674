#!/usr/bin/env python3
"""Fails on a cycle between the folders of one library.

Each folder of src/ is a library. Inside any folder of it (the library itself, or one of its folders), a file
under child folder A that includes a file under child folder B makes the edge A -> B; the files directly in
the folder, the ones that assemble it, are the child "(top)". Any cycle among the children of one folder is
an error, printed with a file of each step and the whole circle. With --list, every edge is printed too.

Usage: check_folders.py [--root DIR] [--list] [library ...]   (default: every library under src/)
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TOP = "(top)"


def folder_of(base, path):
    rel = path.relative_to(base)
    return rel.parts[0] if len(rel.parts) > 1 else TOP


def includes_of(root, library):
    """(including file, included file) pairs inside one library."""
    library_dir = root / "src" / library
    pairs = []
    for f in sorted(library_dir.rglob("*")):
        if f.suffix not in (".h", ".cpp") or not f.is_file():
            continue
        for line in f.read_text(encoding="utf-8", errors="replace").splitlines():
            m = INCLUDE.match(line)
            if m and m.group(1).startswith(library + "/") and (root / "src" / m.group(1)).is_file():
                pairs.append((f, root / "src" / m.group(1)))
    return pairs


def edges_of(root, base, pairs):
    """Edges between the child folders of `base`, from includes between files under it."""
    edges = {}
    for f, target in pairs:
        try:
            here, there = folder_of(base, f), folder_of(base, target)
        except ValueError:
            continue
        if here != there:
            edges.setdefault(here, {}).setdefault(there, []).append(str(f.relative_to(root)))
    return edges


def find_cycle(edges):
    state, stack = {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def circles(edges):
    """The strongly connected groups of two or more folders, each sorted."""
    index, low, on, stack, out, counter = {}, {}, set(), [], [], [0]
    nodes = sorted(set(edges) | {b for a in edges for b in edges[a]})

    def strong(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                strong(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    for v in nodes:
        if v not in index:
            strong(v)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent)
    parser.add_argument("--list", action="store_true", help="print every edge")
    parser.add_argument("libraries", nargs="*")
    args = parser.parse_args()
    src = args.root / "src"
    libraries = args.libraries or sorted(p.name for p in src.iterdir() if p.is_dir())
    failed = 0
    for library in libraries:
        pairs = includes_of(args.root, library)
        library_dir = src / library
        # The library's own folders, then the folders inside each of them, and so on down.
        for base in [library_dir] + sorted(p for p in library_dir.rglob("*") if p.is_dir()):
            name = str(base.relative_to(src))
            edges = edges_of(args.root, base, pairs)
            if args.list:
                for a in sorted(edges):
                    for b in sorted(edges[a]):
                        print(f"{name}: {a} -> {b} ({len(edges[a][b])})")
            cycle = find_cycle(edges)
            if cycle:
                failed += 1
                print(f"{name}: folder cycle " + " -> ".join(cycle), file=sys.stderr)
                for a, b in zip(cycle, cycle[1:]):
                    print(f"  {a} -> {b}: {edges[a][b][0]}", file=sys.stderr)
                for group in circles(edges):
                    print(f"  in one circle: {', '.join(group)}", file=sys.stderr)
    if failed:
        print(f"folders: {failed} folder{'' if failed == 1 else 's'} with a cycle among the folders in it; the files that "
              "assemble a library sit at its top, and a lower folder declares a seam that a higher one fills",
              file=sys.stderr)
        return 1
    print("folders: no cycle between the folders of any library")
    return 0


if __name__ == "__main__":
    sys.exit(main())
