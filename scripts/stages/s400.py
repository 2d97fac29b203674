"""The progressive-jackpot sample stage (400), an engine-v1 machine, built for scripts/pack_stage.py.

Nine reels of one cell each stand as a three-by-three grid (reels 0 to 8, row by row), and a tenth reel of
one cell, the jumbo reel (reel 9), stands beside them: in normal spins it shows its blank (10) unless the
jackpot lands on it, and in free spins its free-spin twin, below it, turns instead and may bring a
scatter. Eight lines (the rows, the columns and the diagonals) list the reels they cross; three of a kind
on a line pay. The scatter (9) counts anywhere and three or more start free spins; the jackpot symbol (1)
counts anywhere on the ten reels: five of them win the Mini jackpot, each one more a grade up to the Maxi
at ten. The six grades stand above the reels, each with its amount; the jackpot plot feeds the jackpot its
tuning and saved amounts, and the in-app server schedules the grade the next steered draw places.

Its scene names the engine-v1 parts by their plain game names under the scene's scope "v1"; its rules
and stage info are data/stage_v1/400/{rules.json,info.json}.
"""
from pack_stage import camera_and_canvas, comp, free_spin_look, free_spin_result, look_objects, obj, ref
from pack_stage import reel as machine_reel, reel_objects as five_reel_objects, slot_action, spin_bar, sprite_name
from pack_stage import text

STAGE = 400
ENGINE = "v1"
# The bar (0), the jackpot symbol (1), seven fruits (2 to 8), the scatter (9), the jumbo reel's blank (10).
SYMBOL_COUNT = {STAGE: 11}
GRID = 3        # the grid of one-cell reels is GRID x GRID
REELS = GRID * GRID + 1
JUMBO_REEL = REELS - 1
RING = 3        # a one-cell reel's cells: the shown one and a hidden one above and below
GRADES = ["Mini", "Minor", "Major", "Grand", "Mega", "Maxi"]  # grades 2 to 7
FIRST_GRADE = 2

JACKPOT_POPUP = {"name": "stage400_jackpot", "defaultState": "idle",
                 "parameters": [{"name": "normal", "type": "trigger"}, {"name": "big", "type": "trigger"}],
                 "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "normal", "length": 1.5},
                            {"name": "big", "length": 2.0}],
                 "transitions": [{"to": s, "any": True, "conditions": [{"parameter": s, "mode": "trigger"}]}
                                 for s in ("normal", "big")] +
                                [{"from": s, "to": "idle", "exitTime": 1} for s in ("normal", "big")]}


# The bar's slide between the normal-spin and the free-spin look: its events switch the buttons half way
# and end the slide.
SPIN_BAR = {"name": "stage400_spinbar", "defaultState": "ns",
            "parameters": [{"name": "ns", "type": "bool", "default": True}, {"name": "nsfs", "type": "trigger"}],
            "states": [{"name": "ns", "length": 1, "loop": True},
                       {"name": "toFs", "length": 0.5, "events": [{"time": 0.25, "function": "ChangeFSAction"},
                                                                  {"time": 0.45, "function": "SpinBarMoveFinished"}]},
                       {"name": "fs", "length": 1, "loop": True},
                       {"name": "toNs", "length": 0.5, "events": [{"time": 0.25, "function": "ChangeNSAction"},
                                                                  {"time": 0.45, "function": "SpinBarMoveFinished"}]}],
            "transitions": [{"from": "ns", "to": "toFs",
                             "conditions": [{"parameter": "nsfs", "mode": "trigger"},
                                            {"parameter": "ns", "mode": "equals", "value": False}]},
                            {"from": "fs", "to": "toNs",
                             "conditions": [{"parameter": "nsfs", "mode": "trigger"},
                                            {"parameter": "ns", "mode": "equals", "value": True}]},
                            {"from": "toFs", "to": "fs", "exitTime": 1},
                            {"from": "toNs", "to": "ns", "exitTime": 1}]}
CONTROLLERS = [JACKPOT_POPUP, SPIN_BAR]


def jackpot_dictionary():
    """The grades the machine shows, in the map's stored form (a chained hash map of seven buckets whose
    grades hash to their own value, filled Mini first): each grade's amount text and win light."""
    capacity = 7
    buckets = [-1] * capacity
    hashes, nexts, keys, values = [0] * capacity, [0] * capacity, [0] * capacity, []
    for slot, name in enumerate(GRADES):
        grade = FIRST_GRADE + slot
        hashes[slot] = grade
        nexts[slot] = buckets[grade % capacity]
        keys[slot] = grade
        buckets[grade % capacity] = slot
    for slot in range(capacity):
        if slot < len(GRADES):
            base = "Jackpot/%s" % GRADES[slot]
            values.append({"jackpotText": ref(base + "/Amount", "Text"), "rate": 0, "value": 0, "lastValue": 0,
                           "highlight": ref(base + "/Light")})
        else:
            values.append({"jackpotText": None, "rate": 0, "value": 0, "lastValue": 0, "highlight": None})
    return {"_buckets": buckets, "_hashCodes": hashes, "_next": nexts, "_count": len(GRADES),
            "_version": len(GRADES), "_freeList": -1, "_freeCount": 0, "_keys": keys, "_values": values}


def jackpot():
    grades = [obj(name, [], [text("Amount"), obj("Light", active=False)], transform={"type": "RectTransform"})
              for name in GRADES]
    popup = obj("Popup", [comp("Animator", controllerPath="controllers/" + JACKPOT_POPUP["name"])], [text("Money")])
    return obj("Jackpot", [comp("Jackpot", jackpotData=jackpot_dictionary(), jackpotPopup=ref("Jackpot/Popup", "Animator"),
                                resultText=ref("Jackpot/Popup/Money", "Text"))], grades + [popup],
               transform={"position": [0, 2.4, 0]})


def five_reel(k):
    # The five-reel machine's reel (the multi-bonus stage plays it); this engine's reel finds its
    # anticipation through its group and takes its cell size from the hub.
    r = machine_reel(k)
    for field in ("effectReel", "slotWidth", "slotHeight"):
        del r["components"][0]["fields"][field]
    # Each masked row draws its symbols with a copy of its blank sprite's material.
    for row in r["children"]:
        if row["name"].startswith("Row"):
            row["children"] = [obj("empty_sprite", [comp("SpriteRenderer")])]
    return r


def reel(name, k, position):
    # A reel of one shown cell; this engine's reel finds its anticipation through its group and takes its
    # cell size from the hub. The jumbo reels are extra: no lock ever takes them.
    base = "ReelGroup/" + name
    cells, rows = [], []
    for c in range(RING):
        cells.append(obj("Cell%d" % c,
                         [comp("Slot", id=c, normal=ref(base + "/Cell%d/Normal" % c, "SpriteRenderer"))],
                         [obj("Normal", [comp("SpriteRenderer", sortingOrder=RING - 1 - c)])],
                         transform={"position": [0, 1 - c, 0]}))
        # Each masked row draws its symbols with a copy of its blank sprite's material.
        rows.append(obj("Row%d" % c, [comp("SpriteMask")], [obj("empty_sprite", [comp("SpriteRenderer")])]))
    fields = {
        "circularArray": {"slots": [ref(base + "/Cell%d" % c, "Slot") for c in range(RING)]},
        "activeSlotParent": [ref(base + "/Row%d" % c, "Transform") for c in range(RING)],
        "mask": [ref(base + "/Row%d" % c, "SpriteMask") for c in range(RING)],
        "reelId": k, "initSpeed": 5, "fastAutoSpeed": 40, "rebound": 10, "reboundSpeed": 7,
    }
    if k == JUMBO_REEL:
        fields["isExtra"] = True
    return obj(name, [comp("Reel_OneSlot", **fields)], cells + rows, transform={"position": position})


def grid_position(k):
    return [k % GRID - (GRID - 1) / 2, (GRID - 1) / 2 - k // GRID, 0]


# The jumbo reel stands right of the grid's middle row; its free-spin twin below it.
JUMBO_POSITION = [GRID / 2 + 1, 0, 0]
JUMBO_FS_POSITION = [GRID / 2 + 1, -1.5, 0]


def scatter_glow(k, position):
    # The panel that lights a reel while the reels after it may still bring the third scatter.
    base = "ReelGroup/ScatterGlow%d" % k
    return obj("ScatterGlow%d" % k, [comp("Effect", type=2, backPanel=ref(base + "/Panel", "SpriteRenderer"))],
               [obj("Panel", [comp("SpriteRenderer")])], transform={"position": position})


def reel_objects(symbols):
    """The last-reel group: the grid's nine reels, the jumbo reel of normal spins in the last place and its
    free-spin twin; their scatter glows, the symbols' animated copies and their pool."""
    grid = ["Reel%d" % k for k in range(JUMBO_REEL)]
    reels = [reel(name, k, grid_position(k)) for k, name in enumerate(grid)]
    reels += [reel("JumboReel", JUMBO_REEL, JUMBO_POSITION), reel("JumboReelFS", JUMBO_REEL, JUMBO_FS_POSITION)]
    glows = [scatter_glow(k, grid_position(k) if k < JUMBO_REEL else JUMBO_POSITION) for k in range(REELS)]
    group = comp("ReelGroup_lastReel",
                 reelArray=[ref("ReelGroup/" + name, "Reel_OneSlot") for name in grid + ["JumboReel"]],
                 NSLastReel=ref("ReelGroup/JumboReel", "Reel_OneSlot"),
                 FSLastReel=ref("ReelGroup/JumboReelFS", "Reel_OneSlot"),
                 effectReel=ref("ReelGroup", "EffectReel_Std"))
    effect = comp("EffectReel_Std", scatterReelType=1,
                  scatterHighlights=[ref("ReelGroup/ScatterGlow%d" % k, "Effect") for k in range(REELS)])
    pool_templates = [{"name": str(s), "object": ref("SlotActionShelf/T%d" % s)} for s in range(symbols)]
    return [
        obj("ReelGroup", [group, effect], reels + glows),
        obj("ActiveSymbols"),
        obj("SlotActionShelf", [], [slot_action(s) for s in range(symbols)], active=False),
        obj("slotAction", [comp("SpawnPool", templates=pool_templates)], [obj(str(s)) for s in range(symbols)]),
    ]


def scene(rules, sno):
    # The engine-v1 machine of any stage: its symbols are those of its rules. Stage 400 stands on its
    # one-cell reels; another stage (the multi-bonus one) on the five-reel machine.
    symbols = len(rules["jsonRule_Symbol"]["symbols"])
    one_cell = sno == STAGE
    hub = dict(gameId=sno, isFastSpin=True, slotWidth=100, slotHeight=100, FSChangeTime=1,
               symbolImageDic={str(s): {"width": 100, "height": 100, "slotCount": 1, "order": s,
                                        "sprite": sprite_name(s), "fast": sprite_name(s) + "_blurred"}
                               for s in range(symbols)},
               slotActionParent=ref("ActiveSymbols", "Transform"),
               spinBar=ref("SpinBar", "SpinBarNew"), payModule=ref("Engine", "Pay_Std"),
               engine=ref("Engine", "Engine_Std"), scatter=ref("Scatter", "Scatter"),
               jackpot=ref("Jackpot", "Jackpot"), FSPopup=ref("FreeSpinResult"))
    hub.update(rules)
    hub["mainCamera"] = ref("Main Camera", "Camera")
    objects = camera_and_canvas() + [
        obj("StageSceneData", [comp("StageSceneData", **hub), comp("StageHubActs")]),
        # The one-cell evaluator: each line lists the reels it crosses; the five-reel machine's lines list rows.
        obj("StageSceneInit", [comp("StageSceneInit", genType=1, hitType=4 if one_cell else 1, plot=ref("Plot"))]),
        # The jackpot plot: the jackpot's saved amounts and tuning, and its act with the in-app server.
        obj("Plot", [comp("Plot_Jumbo", jackpotModule=ref("Jackpot", "Jackpot"))]),
        obj("Engine", [comp("Engine_Std", **free_spin_look()), comp("Pay_Std")]),
        # Scatters in a run add spins to it; the five-reel machine's runs carry none.
        obj("Scatter", [comp("Scatter")] if one_cell else [comp("Scatter", retrigger=False)]),
        jackpot(),
        spin_bar("SpinBarNew", [comp("Animator", controllerPath="controllers/" + SPIN_BAR["name"])]),
    ]
    objects += reel_objects(symbols) if one_cell else five_reel_objects(symbols, five_reel)
    objects += look_objects(free_spin_result())
    return {"scope": ENGINE, "objects": objects}


def assets(sno):
    import json
    return [("controllers/%s.json" % c["name"], "controller", json.dumps(c).encode()) for c in CONTROLLERS]
