"""The progressive-jackpot sample stage (400), an engine-v1 machine, built for scripts/pack_stage.py.

Five reels of three rows and ten lines: six fruits (0 to 5) pay on the lines, the scatter (6) pays
anywhere and three or more start free spins, and the jackpot symbol (7) counts anywhere: five of them win
the Mini jackpot, each one more a grade up to the Maxi at ten. The six grades stand above the reels, each
with its amount; the jackpot plot feeds the jackpot its tuning and saved amounts, and the in-app server
schedules the grade the next steered draw places.

Its scene names the engine-v1 parts by their plain game names under the scene's scope "v1"; its rules
and stage info are data/stage_v1/400/{rules.json,info.json}.
"""
from pack_stage import button, comp, free_spin_look, free_spin_result, obj, ref, reel as machine_reel, scatter_glow
from pack_stage import slot_action, sprite_name, text

STAGE = 400
ENGINE = "v1"
SYMBOL_COUNT = {STAGE: 8}  # six fruits, the scatter (6), the jackpot symbol (7)
REELS = 5
GRADES = ["Mini", "Minor", "Major", "Grand", "Mega", "Maxi"]  # grades 2 to 7
FIRST_GRADE = 2
AUTO_COUNTS = 3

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


def reel(k):
    # The machine's reel; this engine's reel finds its anticipation through its group.
    r = machine_reel(k)
    # and takes its cell size from the hub.
    for field in ("effectReel", "slotWidth", "slotHeight"):
        del r["components"][0]["fields"][field]
    # Each masked row draws its symbols with a copy of its blank sprite's material.
    for row in r["children"]:
        if row["name"].startswith("Row"):
            row["children"] = [obj("empty_sprite", [comp("SpriteRenderer")])]
    return r


def auto_item(k):
    item = button("AutoItem%d" % k)
    item["components"][1]["fields"] = {
        "onClick": [{"target": ref("SpinBar", "SpinBarNew"), "method": "AutoSelect", "arg": k}]}
    item["children"] = [text("Label")]
    return item


def spin_bar():
    bar = {
        "spinButton": ref("SpinBar/Spin", "Button"),
        "stopButton": ref("SpinBar/Stop", "Button"),
        "freespinButton": ref("SpinBar/FreeSpin", "Button"),
        "autoButton": ref("SpinBar/Auto", "Button"),
        "betSelectButton": ref("SpinBar/Bet", "Button"),
        "payTableButton": ref("SpinBar/PayTable", "Button"),
        "autoItem": [ref("SpinBar/AutoItem%d" % k, "Button") for k in range(AUTO_COUNTS)],
        "autoText": ref("SpinBar/AutoText", "Text"),
        "totalBet": ref("SpinBar/TotalBet", "Text"),
        "totalWin": ref("SpinBar/TotalWin", "Text"),
        "freeSpinCount": ref("SpinBar/FreeSpinCount", "Text"),
        "freeSpinTotalMoney": ref("SpinBar/FreeSpinTotalMoney", "Text"),
        "freeSpinMoney": ref("SpinBar/FreeSpinMoney", "Text"),
    }
    return obj("SpinBar", [comp("SpinBarNew", **bar),
                           comp("Animator", controllerPath="controllers/" + SPIN_BAR["name"])],
               [button("Spin"), button("Stop", active=False), button("FreeSpin", active=False), button("Auto"),
                button("Bet"), button("PayTable")] +
               [auto_item(k) for k in range(AUTO_COUNTS)] +
               [text("AutoText"), text("TotalBet"), text("TotalWin"), text("FreeSpinCount"),
                text("FreeSpinTotalMoney"), text("FreeSpinMoney"), text("FreeSpinAmount")],
               transform={"type": "RectTransform"})


def scene(rules, sno):
    # The engine-v1 machine of any stage: its symbols are those of its rules.
    symbols = len(rules["jsonRule_Symbol"]["symbols"])
    hub = dict(gameId=sno, isFastSpin=True, slotWidth=100, slotHeight=100, FSChangeTime=1,
               symbolImageDic={str(s): {"width": 100, "height": 100, "slotCount": 1, "order": s,
                                        "sprite": sprite_name(s), "fast": sprite_name(s) + "_blurred"}
                               for s in range(symbols)},
               slotActionParent=ref("ActiveSymbols", "Transform"),
               spinBar=ref("SpinBar", "SpinBarNew"), payModule=ref("Engine", "Pay_Std"),
               engine=ref("Engine", "Engine_Std"), scatter=ref("Scatter", "Scatter"),
               jackpot=ref("Jackpot", "Jackpot"), FSPopup=ref("FreeSpinResult"))
    hub.update(rules)
    pool_templates = [{"name": str(s), "object": ref("SlotActionShelf/T%d" % s)} for s in range(symbols)]
    # 1080 canvas units over a camera 5.4 units high: 100 canvas units (one cell) to a world unit.
    camera = obj("Main Camera", [comp("Camera", orthographic=True, orthographicSize=5.4)])
    camera["tag"] = "MainCamera"
    canvas = obj("MainCanvas", [comp("Canvas")], transform={"type": "RectTransform", "sizeDelta": [1920, 1080]})
    canvas["tag"] = "MainCanvas"
    hub["mainCamera"] = ref("Main Camera", "Camera")
    objects = [
        camera,
        canvas,
        obj("StageSceneData", [comp("StageSceneData", **hub), comp("StageHubActs")]),
        obj("StageSceneInit", [comp("StageSceneInit", genType=1, hitType=1, plot=ref("Plot"))]),
        # The jackpot plot: the jackpot's saved amounts and tuning, and its act with the in-app server.
        obj("Plot", [comp("Plot_Jumbo", jackpotModule=ref("Jackpot", "Jackpot"))]),
        obj("Engine", [comp("Engine_Std", **free_spin_look()), comp("Pay_Std")]),
        obj("Scatter", [comp("Scatter")]),
        jackpot(),
        spin_bar(),
        obj("ReelGroup", [comp("ReelGroup_Std", reelArray=[ref("ReelGroup/Reel%d" % k, "Reel") for k in range(REELS)],
                               effectReel=ref("ReelGroup", "EffectReel_Std")),
                          comp("EffectReel_Std", scatterReelType=1,
                               scatterHighlights=[ref("ReelGroup/ScatterGlow%d" % k, "Effect") for k in range(REELS)])],
            [reel(k) for k in range(REELS)] + [scatter_glow(k) for k in range(REELS)]),
        obj("ActiveSymbols"),
        obj("SlotActionShelf", [], [slot_action(s) for s in range(symbols)], active=False),
        obj("slotAction", [comp("SpawnPool", templates=pool_templates)], [obj(str(s)) for s in range(symbols)]),
        obj("NormalSpinLook"),
        obj("FreeSpinLook", [], [text("Amount"), obj("Ment", active=False),
                                 obj("Retrigger", [], [text("Amount")], active=False)], active=False),
        obj("Display", [comp("Display", display=ref("Display/Text", "Text"))], [text("Text")]),
        free_spin_result(),
        obj("CoinAni", [comp("CoinAni_Std", normalMoneyText=ref("CoinAni/Money", "Text"),
                             bigwinChangeTime=2, megawinChangeTime=2, ultrawinChangeTime=2)], [text("Money")]),
    ]
    return {"scope": ENGINE, "objects": objects}


def assets(sno):
    import json
    return [("controllers/%s.json" % c["name"], "controller", json.dumps(c).encode()) for c in CONTROLLERS]
