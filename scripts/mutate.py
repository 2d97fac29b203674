#!/usr/bin/env python3
"""Mutation sampler: do the tests fail on the faults they are for?

Takes the source lines a change touched (src/ only), plants one fault at a time in them (a comparison
turned, an operator swapped, a constant moved by one, a statement dropped, two adjacent calls swapped,
rounding turned into truncation), rebuilds the test binary that covers the file, runs it, and lists
the mutants that survive. A mutant that does not compile is left out of the rate.

    scripts/mutate.py                          the working tree against the merge base with main
    scripts/mutate.py main..HEAD               the lines a revision range touched
    scripts/mutate.py --diff change.patch      the lines a unified diff adds
    scripts/mutate.py --max 20 --seed 3        a sample of 20 mutants, the same 20 for the same seed
    scripts/mutate.py --filter 'StageLife*'    a gtest filter for every test run
    scripts/mutate.py --map 'src/app/harness/*=tarvo_app_tests:StageSession*'

By default a file under src/<floor>/ is covered by the test binary tarvo_<floor>_tests in the build
folder; --map GLOB=TARGET[:FILTER] (repeatable, first match wins) names another binary or filter.
Each file is changed in place and always put back (on an error or Ctrl-C too); each build and test
run has a time limit (--timeout), and a run that overruns counts as killed. Build nothing else from the
same tree while it runs (another build folder would compile the planted faults).
"""
import argparse
import fnmatch
import os
import random
import re
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Binary operators as clang-format writes them, with a space either side; templates and arrows have none.
COMPARISONS = [(" < ", " <= "), (" <= ", " < "), (" > ", " >= "), (" >= ", " > "), (" == ", " != "),
               (" != ", " == ")]
OPERATORS = [(" + ", " - "), (" - ", " + "), (" * ", " / "), (" / ", " * "), (" && ", " || "), (" || ", " && "),
             (" += ", " -= "), (" -= ", " += ")]
ROUNDING = [("std::round(", "std::trunc("), ("std::lround(", "std::lrint("), ("std::nearbyint(", "std::trunc("),
            ("std::ceil(", "std::trunc("), ("std::floor(", "std::trunc("), ("RoundToInt(", "TruncToInt("),
            ("RoundToLong(", "TruncToLong(")]
NUMBER = re.compile(r"(?<![\w.])(\d+)(?![\w.'])")
DECLARATION = re.compile(r"^\s*(const\s+|static\s+|constexpr\s+|auto\s|[\w:<>]+[\s*&]+\w+\s*[=({;])")
STRING = re.compile(r'"(?:\\.|[^"\\])*"' + r"|'(?:\\.|[^'\\])*'")


def git(*args, check=True):
    return subprocess.run(["git", *args], cwd=ROOT, check=check, capture_output=True, text=True).stdout


def changed_lines(diff_text):
    """File -> set of line numbers (in the new version) that the diff adds."""
    out, path, line = {}, None, 0
    for raw in diff_text.splitlines():
        if raw.startswith("+++ "):
            name = raw[4:].strip()
            path = None if name == "/dev/null" else re.sub(r"^b/", "", name)
        elif raw.startswith("@@"):
            m = re.match(r"@@ -\d+(?:,\d+)? \+(\d+)(?:,(\d+))? @@", raw)
            line = int(m.group(1))
        elif path and raw.startswith("+") and not raw.startswith("+++"):
            out.setdefault(path, set()).add(line)
            line += 1
        elif path and raw.startswith(" "):
            line += 1
    return {p: lines for p, lines in out.items() if p.startswith("src/") and p.endswith((".cpp", ".h"))}


def masked(code):
    """The line with string and character literals blanked, and any comment cut off, same length."""
    code = STRING.sub(lambda m: m.group(0)[0] + "_" * (len(m.group(0)) - 2) + m.group(0)[-1], code)
    cut = code.find("//")
    return code if cut < 0 else code[:cut] + " " * (len(code) - cut)


def skip_line(text):
    s = text.strip()
    return not s or s.startswith(("//", "#", "*", "/*", "static_assert", "namespace", "using ", "template"))


def mutants_of(path, lines, text_lines):
    found = []
    for n in sorted(lines):
        if n < 1 or n > len(text_lines):
            continue
        src = text_lines[n - 1]
        if skip_line(src):
            continue
        view = masked(src)

        def at(old, new, kind):
            start = 0
            while True:
                i = view.find(old, start)
                if i < 0:
                    return
                found.append((path, n, kind, {n: src[:i] + new + src[i + len(old):]}, f"{old.strip()} -> {new.strip()}"))
                start = i + 1

        for old, new in COMPARISONS:
            at(old, new, "comparison turned")
        for old, new in OPERATORS:
            # Text joined with + has no minus: such a swap only fails to compile.
            if old.strip() in "+-" and ('"' in view or "std::string" in view or ".string()" in view):
                continue
            at(old, new, "operator swapped")
        for old, new in ROUNDING:
            at(old, new, "rounding for truncation")
        for m in NUMBER.finditer(view):
            value = int(m.group(1))
            for moved in (value + 1, value - 1):
                if moved < 0:
                    continue
                found.append((path, n, "constant moved", {n: src[:m.start()] + str(moved) + src[m.end():]},
                              f"{value} -> {moved}"))
        stripped = view.strip()
        before = next((masked(t).strip() for t in reversed(text_lines[:n - 1]) if masked(t).strip()), "{")
        starts = before.endswith((";", "{", "}")) or before.startswith("#")
        if (starts and stripped.endswith(";") and not DECLARATION.match(view) and not stripped.startswith(("return", "}", "co_return"))
                and not stripped.endswith(("= delete;", "= default;"))):
            found.append((path, n, "statement dropped", {n: ""}, stripped[:60]))
        if n + 1 <= len(text_lines) and (n + 1) in lines:
            nxt = text_lines[n]
            nview = masked(nxt).strip()
            indent = len(src) - len(src.lstrip())
            if (stripped.endswith(";") and nview.endswith(";") and "(" in stripped and "(" in nview and
                    not DECLARATION.match(view) and not DECLARATION.match(masked(nxt)) and
                    indent == len(nxt) - len(nxt.lstrip()) and not stripped.startswith("return") and
                    not nview.startswith("return")):
                found.append((path, n, "calls swapped", {n: nxt, n + 1: src}, f"{stripped[:28]} <> {nview[:28]}"))
    return found


def covering(path, maps, default_filter):
    for glob, target in maps:
        if fnmatch.fnmatch(path, glob):
            name, _, filt = target.partition(":")
            return name, filt or default_filter
    floor = path.split("/")[1]
    return f"tarvo_{floor}_tests", default_filter


def run(cmd, timeout):
    try:
        p = subprocess.run(cmd, cwd=ROOT, capture_output=True, text=True, timeout=timeout)
        return p.returncode, p.stdout + p.stderr
    except subprocess.TimeoutExpired:
        return None, "timed out"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("range", nargs="?", help="a git revision range (A..B); default: the working tree against "
                    "the merge base with main")
    ap.add_argument("--diff", help="a unified diff file instead of a range")
    ap.add_argument("--build", default="build", help="the build folder (default build)")
    ap.add_argument("--max", type=int, default=0, help="sample at most N mutants (default all)")
    ap.add_argument("--seed", type=int, default=1, help="the sample's seed (default 1)")
    ap.add_argument("--filter", default="", help="a gtest filter for every test run")
    ap.add_argument("--map", action="append", default=[], help="GLOB=TARGET[:FILTER], first match wins")
    ap.add_argument("--timeout", type=int, default=600, help="seconds for each build and each test run")
    ap.add_argument("--jobs", type=int, default=5, help="build jobs (default 5)")
    ap.add_argument("--list", action="store_true", help="only list the sampled mutants")
    args = ap.parse_args()

    end = None
    if args.diff:
        diff = open(args.diff).read()
    elif args.range:
        diff = git("diff", "-U0", args.range)
        end = args.range.split("..")[-1] or "HEAD"
    else:
        base = git("merge-base", "HEAD", "main").strip()
        diff = git("diff", "-U0", base)
    lines = changed_lines(diff)
    maps = [tuple(m.split("=", 1)) for m in args.map]

    mutants = []
    for path in sorted(lines):
        full = os.path.join(ROOT, path)
        if not os.path.exists(full):
            continue
        text = open(full).read()
        if end and git("show", f"{end}:{path}", check=False) != text:
            print(f"mutate: {path} differs from {end} in the working tree; skipped", file=sys.stderr)
            continue
        mutants += mutants_of(path, lines[path], text.split("\n"))
    random.Random(args.seed).shuffle(mutants)
    if args.max:
        mutants = mutants[:args.max]
    mutants.sort(key=lambda m: (m[0], m[1], m[2], m[4]))
    print(f"mutate: {len(mutants)} mutants in {len(lines)} files")
    if args.list:
        for k, (path, n, kind, _, what) in enumerate(mutants, 1):
            print(f"{k:3} {path}:{n} {kind}: {what}")
        return 0

    originals = {}

    def restore(*_):
        for p, text in originals.items():
            with open(os.path.join(ROOT, p), "w") as f:
                f.write(text)
        originals.clear()

    def interrupted(signum, _frame):
        restore()
        print("\nmutate: interrupted; every file is put back", file=sys.stderr)
        sys.exit(128 + signum)

    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGTERM, interrupted)

    results = []
    built = set()
    try:
        for k, (path, n, kind, edits, what) in enumerate(mutants, 1):
            target, filt = covering(path, maps, args.filter)
            if target not in built:
                code, log = run(["cmake", "--build", args.build, "-j", str(args.jobs), "--target", target],
                                args.timeout)
                if code != 0:
                    print(f"mutate: {target} does not build unchanged:\n{log[-3000:]}", file=sys.stderr)
                    return 2
                built.add(target)
            full = os.path.join(ROOT, path)
            text = open(full).read()
            originals[path] = text
            rows = text.split("\n")
            for line, new in sorted(edits.items(), reverse=True):
                if new == "":
                    del rows[line - 1]
                else:
                    rows[line - 1] = new
            with open(full, "w") as f:
                f.write("\n".join(rows))
            started = time.time()
            code, _ = run(["cmake", "--build", args.build, "-j", str(args.jobs), "--target", target], args.timeout)
            if code != 0:
                result = "stillborn"
            else:
                cmd = [os.path.join(ROOT, args.build, target)]
                if filt:
                    cmd.append(f"--gtest_filter={filt}")
                code, _ = run(cmd, args.timeout)
                result = "killed" if code != 0 else "SURVIVED"
            restore()
            results.append((path, n, kind, what, result))
            print(f"{k:3}/{len(mutants)} {result:9} {path}:{n} {kind}: {what} ({time.time() - started:.0f} s)",
                  flush=True)
    finally:
        restore()
        for target in built:
            run(["cmake", "--build", args.build, "-j", str(args.jobs), "--target", target], args.timeout)

    killed = sum(r[4] == "killed" for r in results)
    survived = [r for r in results if r[4] == "SURVIVED"]
    stillborn = sum(r[4] == "stillborn" for r in results)
    print()
    print(f"{'result':9} {'where':44} {'mutation':24} change")
    for path, n, kind, what, result in results:
        print(f"{result:9} {path + ':' + str(n):44} {kind:24} {what}")
    counted = killed + len(survived)
    rate = f"{100.0 * killed / counted:.0f}%" if counted else "n/a"
    print(f"\nmutate: killed {killed} of {counted} ({rate}); {stillborn} did not compile")
    for path, n, kind, what, _ in survived:
        print(f"  survived: {path}:{n} {kind}: {what}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
