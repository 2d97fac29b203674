#!/usr/bin/env python3
"""Writes the generation levels of every sample stage's stage info document (data/stage_v2/<n>/info.json,
an engine-v1 stage's data/stage_v1/<n>/info.json).

    scripts/stage_tables.py            rewrites the documents
    scripts/stage_tables.py --check    fails when a document is not what this script makes of it

Each stage's own table is its normal table. From it come a lean table (the last reel carries fewer of
the best-paying symbol and more of the lowest-paying one; a feature reel of its own is left as it is) and a rich table (the other way round), so
the line wins of the best symbol fall and rise by the same amount. The normal-spin tables are, in
order: lean, normal, rich, then the two tables a bought boost run draws (the normal and the rich
table again). Every level row plays the three level tables, a number of winning spins each: the
player without boost points plays the balanced row (as many wins on the lean as on the rich table),
and more boost points give the richer rows. Every rule sized by the level rows (forced hits, forced
free spins, the trigger-rate caps, the pool factors) carries one entry a row, and every rule read by
room class one row a class.

Stages 800 and 1500 pay from the second pool, which only the level-first form feeds: their levels are
drawn from level bags, one a boost-point mode, and `bonus.tbmPer` splits the pool share.
"""
import copy
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
STAGES = [100, 200, 300, 400, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1500, 1800]
LEVEL_FIRST = {800, 1500}
ROOM_CLASSES = 3
LEAN, NORMAL, RICH = 0, 1, 2
LEVEL_TABLES = 3
BOOST_TABLES = [NORMAL, RICH]

# Lookup form: winning spins on the lean, normal and rich table, a row per lookup position. Without boost
# points the player cycles through all three; with some, through the normal and the rich table; with many
# (a new player's welcome points) the normal table plays alone.
LOOKUP_ROWS = [[4, 4, 1], [0, 3, 1], [0, 3, 0]]
# The first row of a stage whose return wants another mix.
ROW0 = {700: [15, 4, 2], 1200: [5, 4, 1]}
# Level-first form: the rows the bags draw from (lean, the normal table alone, rich).
BAG_ROWS = [[4, 3, 1], [0, 3, 0], [1, 3, 4]]
# Level-first bags, a mode each: first-purchase points, boost points, none.
BAGS = {
    "first": {"lev": [1], "sel": [1], "same": [1]},
    "up": {"lev": [1, 2], "sel": [3, 1], "same": [2, 1]},
    "down": {"lev": [0, 1, 2], "sel": [2, 3, 1], "same": [1, 2, 1]},
}
# Second-pool share of the level-first stages (entry 0 to the stage pool, entry 1 to the second pool).
TBM_PER = {800: [4, 1], 1500: [3, 1]}


def wrapped(a, v=None):
    return {"a": a, "v": v if v is not None else [-1]}


def regular_symbols(stage, info, rules):
    sym = rules["jsonRule_Symbol"]
    special = {sym.get("scatterId"), sym.get("bonusId")} | set(sym.get("wildId") or [])
    pays = info["sData"]["payTable"]["a"]
    return [i for i, row in enumerate(pays) if i not in special and sum(row) > 0]


def shifted(table, reel, top, low, step):
    t = copy.deepcopy(table)
    last = t[reel]
    step = min(step, last[top] - 1) if step > 0 else -min(-step, last[low] - 1)
    last[top] -= step
    last[low] += step
    return t


def level_tables(stage, normal, info, rules):
    regular = regular_symbols(stage, info, rules)
    # The last reel that carries line symbols (a stage's last reel may be a feature reel of its own).
    reel = max(r for r, w in enumerate(normal) if any(s < len(w) and w[s] > 0 for s in regular))
    last = normal[reel]
    candidates = [s for s in regular if s < len(last) and last[s] > 0]
    pays = info["sData"]["payTable"]["a"]
    top = max(candidates, key=lambda s: (sum(pays[s]), -s))
    low = min(candidates, key=lambda s: (sum(pays[s]), -s))
    step = max(1, last[top] // 4)
    lean = shifted(normal, reel, top, low, step)
    rich = shifted(normal, reel, top, low, -step)
    tables = [lean, normal, rich]
    return tables + [copy.deepcopy(tables[t]) for t in BOOST_TABLES]


def per_row(first, step):
    """One entry a level row: the richer rows a little sooner (a step below 0) or later."""
    return [first + step * r for r in range(LEVEL_TABLES)]


def by_class(row):
    return [copy.deepcopy(row) for _ in range(ROOM_CLASSES)]


def first_value(node, fallback, index=0):
    a = node["a"] if isinstance(node, dict) else node
    if isinstance(a, list) and len(a) > index:
        a = a[index]
    while isinstance(a, list):
        a = a[0]
    return a if a is not None else fallback


def build(stage):
    folder = ROOT / "data" / "stage_v1" / str(stage)
    if not (folder / "info.json").is_file():
        folder = ROOT / "data" / "stage_v2" / str(stage)
    info = json.loads((folder / "info.json").read_text())
    rules = json.loads((folder / "rules.json").read_text())
    s = info["sData"]
    gen = s["gen_all"]["a"]
    normal = gen[0] if len(gen) == 1 else gen[NORMAL]
    tables = level_tables(stage, normal, info, rules)
    s["gen_all"] = wrapped(tables, [len(tables), len(normal), len(normal[0])])

    # A written document keeps its stage's own figures on the row of the normal level.
    written = "ns2" in s
    base = 1 if written else 0
    old = s.get("ns2") or s.get("ns")
    force_hit = first_value(old["forceHit"], 6, base)
    force_range = first_value(old["forceHitRange"], 2)
    symbols = old["forceHitSymbols"]
    regen = first_value(old.get("maxRegenCnt", wrapped([[2]])), 2)
    level_first = stage in LEVEL_FIRST
    if level_first:
        ns = {
            "gen_lev": wrapped(BAG_ROWS),
            "levFirst": wrapped(BAGS["first"]["lev"]),
            "levUp": wrapped(BAGS["up"]["lev"]),
            "levDown": wrapped(BAGS["down"]["lev"]),
            "selFirst": wrapped(BAGS["first"]["sel"]),
            "selUp": wrapped(BAGS["up"]["sel"]),
            "selDown": wrapped(BAGS["down"]["sel"]),
            "sameLevFirst": wrapped(BAGS["first"]["same"]),
            "sameLevUp": wrapped(BAGS["up"]["same"]),
            "sameLevDown": wrapped(BAGS["down"]["same"]),
            "noLevSelStop": wrapped([3, 3, 3]),
            "bagSize": wrapped([2] * ROOM_CLASSES),
            "downSpCnt": 50,
            # Levels above the first hold the hit rate of normal spins: below 15 % a losing spin is drawn again.
            "hitPer": wrapped(by_class([20, 15])),
            "hitPer_regenCnt_r": wrapped(by_class([0, 1])),
            "tbmLookup": wrapped(by_class([1.0] * LEVEL_TABLES)),
            # The lean row forces a win a spin later, the rich row a spin sooner.
            "forceHit": wrapped(per_row(force_hit + 1, -1)),
            "forceHitRange": wrapped([force_range] * LEVEL_TABLES),
            "forceHitSymbols": symbols,
        }
        s.pop("ns", None)
        s["ns2"] = ns
    else:
        ns = {
            "gen_levLookup": wrapped(by_class(list(range(len(LOOKUP_ROWS))))),
            "gen_baseLookup": wrapped(by_class([0] * len(LOOKUP_ROWS))),
            "gen_lev": wrapped([ROW0.get(stage, LOOKUP_ROWS[0])] + LOOKUP_ROWS[1:]),
            "tbmLookup": wrapped(by_class([1.0] * LEVEL_TABLES)),
            "maxRegenCnt": wrapped(by_class([regen])),
            # The normal and rich row force a win a spin sooner; the welcome row plays as the table does.
            "forceHit": wrapped([force_hit, force_hit - 1, force_hit]),
            "forceHitRange": wrapped([force_range] * LEVEL_TABLES),
            "forceHitSymbols": symbols,
        }
        # The per-symbol win quotas stand as the stage gives them.
        ns.update({k: old[k] for k in ("symbolHitCnt", "symbolHitLow") if k in old})
        s.pop("ns2", None)
        s["ns"] = ns

    fs = s["fs"]
    force_fs = first_value(fs["forceFs"], 60, base)
    fs_step = max(1, force_fs // 12)
    fs_range = first_value(fs["forceFsRange"], 20)
    max_fs = first_value(fs["maxFsPer"], 0.05)
    fs_tables = len(fs["gen_fs"]["a"])
    select = rules["jsonRule_Pay"]["payNS"]["scatter"].get("type") == 3
    fs_lev = first_value(fs["gen_fsLev"], 3)
    # Under a free-spin choice only the chosen option's table plays: the other entries are skipped.
    fs["gen_fsLev"] = wrapped([fs_lev] + [0 if select else fs_lev] * (fs_tables - 1))
    if level_first:
        fs["forceFs"] = wrapped(per_row(force_fs + fs_step, -fs_step))
    else:
        fs["forceFs"] = wrapped([force_fs, force_fs - fs_step, force_fs])
    fs["forceFsRange"] = wrapped([fs_range] * LEVEL_TABLES)
    fs["maxFsPer"] = wrapped([max_fs] * LEVEL_TABLES)
    order = ["gen_fs", "gen_fsLev", "select", "forceFs", "forceFsRange", "maxFsPer", "hitPer", "maxRegenCnt"]
    s["fs"] = {k: fs[k] for k in order if k in fs} | {k: v for k, v in fs.items() if k not in order}

    if stage in TBM_PER and "bonus" in s:
        s["bonus"]["tbmPer"] = wrapped(TBM_PER[stage])

    order = ["payTable", "gen_all", "ns", "ns2", "fs"]
    info["sData"] = {k: s[k] for k in order if k in s} | {k: v for k, v in s.items() if k not in order}
    return folder / "info.json", info


def compact(v):
    return json.dumps(v, separators=(", ", ": "))


def tables_text(node, pad):
    lines = []
    for t, table in enumerate(node["a"]):
        reels = (",\n" + pad + "  ").join(compact(r) for r in table)
        lines.append(pad + " [" + reels + "]")
    return '{"a": [\n' + ",\n".join(lines) + "\n" + pad + '], "v": ' + compact(node["v"]) + "}"


def text(info):
    out = ["{", ' "sData": {']
    members = []
    for key, value in info["sData"].items():
        if key in ("gen_all",):
            members.append('  "%s": %s' % (key, tables_text(value, "   ")))
        elif isinstance(value, dict) and "a" not in value and key in ("ns", "ns2", "fs", "bonus", "plot", "plotFervo"):
            inner = []
            for k, v in value.items():
                if k == "gen_fs":
                    inner.append('   "%s": %s' % (k, tables_text(v, "    ")))
                else:
                    inner.append('   "%s": %s' % (k, compact(v)))
            members.append('  "%s": {\n%s\n  }' % (key, ",\n".join(inner)))
        else:
            members.append('  "%s": %s' % (key, compact(value)))
    out.append(",\n".join(members))
    out.append(" },")
    out.append(' "sInfo": ' + compact(info["sInfo"]))
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for stage in STAGES:
        path, info = build(stage)
        want = text(info)
        if path.read_text() != want:
            if check:
                stale.append(str(path.relative_to(ROOT)))
            else:
                path.write_text(want)
    if stale:
        print("not what scripts/stage_tables.py makes: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
