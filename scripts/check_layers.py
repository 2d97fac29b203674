#!/usr/bin/env python3
"""Fails when a file includes across the floors that CMakeLists.txt declares.

Each tarvo_library(<folder> DEPS ...) line in CMakeLists.txt names the libraries a floor links; a file in
src/<folder> may include its own folder and what those libraries may include, nothing else. The floors are
declared bottom up, so a library may only depend on one declared above it (which also rules out cycles).
tests/<folder> may include what src/<folder> may, plus tests/support; tests/support may include what
tarvo_test_support links. src/app (the executable) links every library, and nothing includes it; so does
tests/main, the main compiled into every test binary, which adds the items of the floors its binary links.
Some floors stand apart from the game (STANDS_APART): whatever line declares them, they may reach only the
floors named there, so the local game web server never comes to link the game it serves.

Usage: check_layers.py [--root DIR]   (DIR defaults to the repository holding this script)
"""

import argparse
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".hpp", ".inl", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LIBRARY_CALL = re.compile(r"^\s*tarvo_library\s*\(([^)]*)\)", re.MULTILINE)
SUPPORT_LINKS = re.compile(r"target_link_libraries\s*\(\s*tarvo_test_support\b([^)]*)\)")
APP = "app"
SUPPORT = "support"
TEST_MAIN = "main"
# Floors that stand beside the game rather than in it, and the only floors they may reach.
STANDS_APART = {"web_server": {"engine", "platform", "core"}}


def strip_comments(text):
    return re.sub(r"#[^\n]*", "", text)


def read_floors(root):
    """Returns ({folder: [direct tarvo deps]} in declaration order, [errors])."""
    cmake = root / "CMakeLists.txt"
    floors, errors = {}, []
    for match in LIBRARY_CALL.finditer(strip_comments(cmake.read_text())):
        words = match.group(1).split()
        folder, deps = words[0], []
        for word in words[1:]:
            if word.startswith("tarvo_"):
                dep = word[len("tarvo_"):]
                if dep not in floors:
                    errors.append(f"CMakeLists.txt: tarvo_library({folder}) links tarvo_{dep}, which is not "
                                  "declared above it (floors are declared bottom up)")
                deps.append(dep)
        floors[folder] = deps
    return floors, errors


def read_support_links(root):
    links = set()
    for path in [root / "CMakeLists.txt", *sorted((root / "cmake").glob("*.cmake"))]:
        if path.is_file():
            for match in SUPPORT_LINKS.finditer(strip_comments(path.read_text())):
                links.update(w[len("tarvo_"):] for w in match.group(1).split()
                             if w.startswith("tarvo_") and w != "tarvo_test_support")
    return links


def closure(floors, start):
    seen, todo = set(), list(start)
    while todo:
        folder = todo.pop()
        if folder not in seen:
            seen.add(folder)
            todo.extend(floors.get(folder, []))
    return seen


def target_of(root, including, spelled, known):
    """The folder (a library name or "support") an include reaches, or None for anything else."""
    local = (including.parent / spelled).resolve()
    if local.is_file():
        try:
            parts = local.relative_to(root.resolve()).parts
        except ValueError:
            return None
        if len(parts) > 2 and parts[0] in ("src", "tests"):
            return parts[1]
        return None
    first = spelled.split("/", 1)[0]
    return first if "/" in spelled and first in known else None


def check(root):
    floors, errors = read_floors(root)
    libraries = set(floors)
    for folder, may in sorted(STANDS_APART.items()):
        if folder in floors:
            for reached in sorted(closure(floors, floors[folder]) - may):
                errors.append(f"CMakeLists.txt: tarvo_library({folder}) reaches tarvo_{reached}; {folder} stands "
                              f"apart from the game and may reach only {', '.join(sorted(may))}")
    for folder in sorted(p.name for p in (root / "src").iterdir() if p.is_dir()):
        if folder not in libraries and folder != APP:
            errors.append(f"src/{folder}: not declared by a tarvo_library line in CMakeLists.txt")
    allowed = {lib: closure(floors, [lib]) for lib in libraries}
    allowed[APP] = libraries | {APP}
    support = closure(floors, read_support_links(root)) | {SUPPORT}
    known = libraries | {APP, SUPPORT, TEST_MAIN}

    def rules_for(tree, folder):
        if tree == "src":
            return allowed.get(folder)
        if folder == SUPPORT:
            return support
        if folder == TEST_MAIN:
            return allowed[APP] | {SUPPORT}
        if folder in allowed:
            return allowed[folder] | {SUPPORT}
        return None  # tests/data and other folders that hold no library's tests

    for tree in ("src", "tests"):
        base = root / tree
        if not base.is_dir():
            continue
        for folder_path in sorted(p for p in base.iterdir() if p.is_dir()):
            may = rules_for(tree, folder_path.name)
            if may is None:
                continue
            for path in sorted(folder_path.rglob("*")):
                if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                    continue
                for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    reached = target_of(root, path, match.group(2), known)
                    if reached is not None and reached not in may:
                        where = path.relative_to(root)
                        errors.append(f"{where}:{number}: includes \"{match.group(2)}\" ({tree}/{folder_path.name} "
                                      f"may include only {', '.join(sorted(may))})")
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent)
    args = parser.parse_args()
    errors = check(args.root)
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        print(f"layering: {len(errors)} problem(s); a lower floor declares a seam that a higher one fills, "
              "see the DEPS lines in CMakeLists.txt", file=sys.stderr)
        return 1
    print("layering: every include stays on its floor or below")
    return 0


if __name__ == "__main__":
    sys.exit(main())
