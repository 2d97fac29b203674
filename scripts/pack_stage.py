#!/usr/bin/env python3
"""Builds the sample stages' scenes and packs each with its rules into the stage's asset bundle.

    scripts/pack_stage.py            writes data/bundles/stage_<n>.zip of every sample stage
    scripts/pack_stage.py --check    fails when a bundle is not what the sources make

Stage 1300 is the plain sample stage; stage 100 is the same machine without scatters, with the
wolf-and-pig chase of its plot (symbol 2 moves the wolf, the level's pig symbol the pig; a catch starts
the level's pick game, the fourth pig's the big bonus);
stage 900 is the plain machine with a bonus symbol (8) whose three or more start a two-level pick bonus;
on stage 1000 they start the multi bonus, a prize wheel with pick games and a retrigger game. The scenes are generated here (five reels of five cells are too
many lines to keep by hand); the rules come from data/stage_v2/<n>/rules.json, an engine-v1 stage's
from data/stage_v1/<n>/rules.json. The zips are written with
fixed times and order, so the same sources always give the same bytes. Stage 200's ballpark and stage 300's
burger shop are built by scripts/pack_plot_stages.py.
"""
import json
import pathlib
import struct
import sys
import zipfile
import zlib

import plot_stages  # the pet-care (1100) and ladder-draw (1200) stages

ROOT = pathlib.Path(__file__).resolve().parent.parent
VERSION = 1
REELS = 5
ROWS = 3
RING = ROWS + 2
# Six fruits, the scatter (6) and the respin symbol (7); stage 900 adds its bonus symbol (8).
SYMBOL_COUNT = {100: 8, 900: 9, 1000: 9, 1300: 8, 200: 26, 300: 8}  # 200: the ball reel's symbols up to 25
SYMBOL_COUNT.update(plot_stages.SYMBOL_COUNT)
RESPIN_SYMBOL = 7
BONUS_STAGE = 900
MULTI_STAGE = 1000
PLOT_STAGE = 100
PICKS = 5  # pickable objects of each bonus level


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def obj(name, components=(), children=(), active=True, transform=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def find_object(objects, name):
    """The object of that name in a list of objects (a stage module's hook edits the shared scene)."""
    for o in objects:
        if o["name"] == name:
            return o
    raise KeyError(name)


def component_of(o, kind):
    for c in o["components"]:
        if c["type"] == kind:
            return c
    raise KeyError("%s/%s" % (o["name"], kind))


def sprite_name(symbol):
    return "Symbols/stage100/symbol_%d" % symbol  # every sample stage draws the same fruit sheet


# The chase's pictures, each 100 pixels wide (one world unit): the wolf, a pig and a house per level,
# the big bonus's house and glow pictures.
PLOT_LEVELS = 4
PLOT_SPRITES = (["Plot/stage100/wolf"] + ["Plot/stage100/pig_%d" % k for k in range(PLOT_LEVELS)] +
                ["Plot/stage100/house_%d" % k for k in range(PLOT_LEVELS)] +
                ["Plot/stage100/bighouse_%d" % k for k in range(3)] + ["Plot/stage100/glow_%d" % k for k in range(3)])


def reel(k):
    base = "ReelGroup/Reel%d" % k
    cells = []
    rows = []
    for c in range(RING):
        cells.append(obj("Cell%d" % c,
                         [comp("Slot", id=c, normal=ref(base + "/Cell%d/Normal" % c, "SpriteRenderer"))],
                         [obj("Normal", [comp("SpriteRenderer", sortingOrder=RING - 1 - c)])],
                         transform={"position": [0, ROWS // 2 + 1 - c, 0]}))
        rows.append(obj("Row%d" % c, [comp("SpriteMask")]))
    reel_fields = {
        "circularArray": {"slots": [ref(base + "/Cell%d" % c, "Slot") for c in range(RING)]},
        "effectReel": ref("ReelGroup", "EffectReel_Std"),
        "activeSlotParent": [ref(base + "/Row%d" % c, "Transform") for c in range(RING)],
        "mask": [ref(base + "/Row%d" % c, "SpriteMask") for c in range(RING)],
        "reelId": k,
        "slotWidth": 100,
        "slotHeight": 100,
        "initSpeed": 5,
        "fastAutoSpeed": 40,
        "rebound": 10,
        "reboundSpeed": 7,
    }
    return obj("Reel%d" % k, [comp("Reel", **reel_fields)], cells + rows,
               transform={"position": [k - (REELS - 1) / 2, 0, 0]})


def slot_action(symbol):
    base = "SlotActionShelf/T%d" % symbol
    return obj("T%d" % symbol,
               [comp("SlotAction", symbolId=symbol, normal=ref(base + "/Normal", "SpriteRenderer"),
                     active=ref(base + "/Active"), activeAni=ref(base + "/Active", "Animator"))],
               [obj("Normal", [comp("SpriteRenderer", sprite=sprite_name(symbol))]),
                obj("Active", [comp("SpriteRenderer", sprite=sprite_name(symbol), sortingOrder=1),
                               comp("Animator")])])


def button(name, active=True, extra=()):
    return obj(name, [comp("Image"), comp("Button")] + list(extra), active=active,
               transform={"type": "RectTransform"})


def auto_item(k):
    # A choice of the auto play menu: its count is the bar's k-th auto count.
    item = button("AutoItem%d" % k)
    item["components"][1]["fields"] = {
        "onClick": [{"target": ref("SpinBar", "SpinBar"), "method": "AutoSelect", "arg": k}]}
    item["children"] = [text("Label")]
    return item


def text(name):
    return obj(name, [comp("Text")], transform={"type": "RectTransform"})


def scatter_glow(k):
    # The panel that lights a reel while the reels after it may still bring the third scatter.
    base = "ReelGroup/ScatterGlow%d" % k
    return obj("ScatterGlow%d" % k, [comp("Effect", type=2, backPanel=ref(base + "/Panel", "SpriteRenderer"))],
               [obj("Panel", [comp("SpriteRenderer")])], transform={"position": [k - (REELS - 1) / 2, 0, 0]})


def free_spin_look():
    # What the engine shows and hides between normal and free spins, and the texts it fills.
    return dict(NSObject=[ref("NormalSpinLook")], FSObject=[ref("FreeSpinLook")], fsMent=ref("FreeSpinLook/Ment"),
                retriggerObject=[ref("FreeSpinLook/Retrigger")],
                fsAmountText=ref("FreeSpinLook/Amount", "Text"), spinbarFSText=ref("SpinBar/FreeSpinAmount", "Text"),
                retriggerAmountText=ref("FreeSpinLook/Retrigger/Amount", "Text"),
                fsAmountResultText=ref("FreeSpinResult/Amount", "Text"),
                fsResultMoneyText=ref("FreeSpinResult/Money", "Text"),
                fsResultFormulaText=ref("FreeSpinResult/Formula", "Text"))


def free_spin_result():
    # The result popup of a free-spin run; its button closes the run.
    close = button("Close")
    close["components"][1]["fields"] = {
        "onClick": [{"target": ref("Engine", "Engine_Std"), "method": "CloseFreeSpin"}]}
    return obj("FreeSpinResult", [], [text("Amount"), text("Money"), text("Formula"), close], active=False,
               transform={"type": "RectTransform"})


def pick_level(k, count_row, picks, root="BonusRoot"):
    # One level of the pick bonus: five objects hide counts of the average total bet (the CountCoin row
    # pays count x bet x level); the player has `picks` picks.
    base = root + "/Level%d" % k
    objects = [obj("Pick%d" % i, [comp("SelectObject", rewardText=ref(base + "/Pick%d/Reward" % i, "Text"),
                                       rewardObj=ref(base + "/Pick%d/Reward" % i))],
                   [text("Reward")], transform={"type": "RectTransform"}) for i in range(PICKS)]
    level = comp("GameLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[7, 9],
                 rewardValue=[{"col": count_row}, {"col": []}], maxCount=picks,
                 selectObjects=[ref(base + "/Pick%d" % i, "SelectObject") for i in range(PICKS)])
    return obj("Level%d" % k, [level], objects, active=False, transform={"type": "RectTransform"})


def bonus_root():
    # The pick bonus the bonus symbol starts: two levels, then the result popup whose button settles it.
    close = button("Close")
    close["components"][1]["fields"] = {
        "onClick": [{"target": ref("BonusRoot", "BonusGame"), "method": "ClosePopup"}]}
    result = obj("Result", [], [text("Money"), close], active=False, transform={"type": "RectTransform"})
    game = comp("BonusGame", pageChangeType=3, playOnEnable=True, startWaitTime=0,
                gameLevels=[ref("BonusRoot/Level0", "GameLevel"), ref("BonusRoot/Level1", "GameLevel")],
                resultPopup=ref("BonusRoot/Result"), resultText=ref("BonusRoot/Result/Money", "Text"))
    # Up at load: the game switches its own object off as it comes up, and the bonus symbol turns it on.
    return obj("BonusRoot", [game], [pick_level(0, [2, 3, 5, 6, 10], 2), pick_level(1, [4, 6, 8, 10, 16], 1), result],
               transform={"type": "RectTransform"})


def prize_game(name, levels):
    # A pick game of the wheel: count-pick levels and a result popup whose button hands back to the wheel.
    root = "MultiBonus/" + name
    close = button("Close")
    close["components"][1]["fields"] = {"onClick": [{"target": ref(root, "BonusGame"), "method": "ClosePopup"}]}
    result = obj("Result", [], [text("Money"), close], active=False, transform={"type": "RectTransform"})
    game = comp("BonusGame", pageChangeType=3 if len(levels) > 1 else 0, startWaitTime=0,
                gameLevels=[ref(root + "/Level%d" % k, "GameLevel") for k in range(len(levels))],
                resultPopup=ref(root + "/Result"), resultText=ref(root + "/Result/Money", "Text"))
    game["enabled"] = False  # the wheel's controller enables the game of its prize
    return obj(name, [game], [pick_level(k, counts, picks, root) for k, (counts, picks) in enumerate(levels)] +
               [result], transform={"type": "RectTransform"})


def retrigger_game():
    # Two objects: one goes on to the wheel (grade 0), the other ends the bonus with its consolation coin.
    root = "MultiBonus/Retrigger"
    objects = [obj("Pick%d" % i, [comp("SelectObject", rewardText=ref(root + "/Level0/Pick%d/Reward" % i, "Text"),
                                       rewardObj=ref(root + "/Level0/Pick%d/Reward" % i))],
                   [text("Reward")], transform={"type": "RectTransform"}) for i in range(2)]
    level = comp("GameLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[1, 2], fixedReward=True,
                 rewardValue=[{"col": [0, 1]}, {"col": []}], maxCount=1,
                 selectObjects=[ref(root + "/Level0/Pick%d" % i, "SelectObject") for i in range(2)])
    game = comp("BonusGame", pageChangeType=0, startWaitTime=0, gameLevels=[ref(root + "/Level0", "GameLevel")])
    game["enabled"] = False
    return obj("Retrigger", [game], [obj("Level0", [level], objects, active=False, transform={"type": "RectTransform"})],
               transform={"type": "RectTransform"})


# The wheel's sixteen segments: free spins at 0, the Princess game at 4 (and the Armory game at 13), a
# ticket at 8, the jackpot at 12 and coins at 2, 3, 6, 7, 10, 11, 14, 15; the rest are tickets.
WHEEL = [(4, 0), (1, 0), (0, 1), (0, 1), (3, -1), (1, 0), (0, 1), (0, 1),
         (1, 0), (1, 0), (0, 1), (0, 1), (2, 0), (3, -2), (0, 1), (0, 1)]


JACKPOT_APPEAR = {"name": "stage1000_jackpot", "defaultState": "idle",
                  "states": [{"name": "idle", "length": 0},
                             {"name": "appear", "length": 1.0, "events": [{"function": "SelectEnable", "time": 1.0}]}],
                  "transitions": []}
JACKPOT_PICKS = 5  # boxes of the jackpot game, one per share of its ladder ("bigSelPer")


def big_ladder(root, item, count):
    """A big-bonus ladder under root/Big: `count` picks named item0.. hiding shares of the bonus money, the
    top one the big prize; two tries unless the tuning says otherwise. Gives the level and its picks."""
    base = root + "/Big"
    picks = [obj("%s%d" % (item, i), [comp("SelectObject", rewardText=ref(base + "/%s%d/Reward" % (item, i), "Text"),
                                           rewardObj=ref(base + "/%s%d/Reward" % (item, i)),
                                           rewardImage=ref(base + "/%s%d" % (item, i), "Image")), comp("Image")],
                 [text("Reward")], transform={"type": "RectTransform"}) for i in range(count)]
    level = comp("BigBonusLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[6],
                 rewardValue=[{"col": list(range(count))}], maxCount=1, baseBigBonusCount=2,
                 bigBonusAppear=[ref(base, "Animator")],
                 selectObjects=[ref(base + "/%s%d" % (item, i), "SelectObject") for i in range(count)])
    return level, picks


def jackpot_game():
    # The wheel's jackpot: a row of boxes hides a ladder of shares of the bonus money whose top is the
    # jackpot; the stage's try count of picks, then its result popup hands back to the wheel.
    root = "MultiBonus/Jackpot"
    base = root + "/Big"
    level, boxes = big_ladder(root, "Box", JACKPOT_PICKS)
    appear = comp("Animator", controllerPath="controllers/" + JACKPOT_APPEAR["name"])
    big = obj("Big", [level, appear], boxes, active=False, transform={"type": "RectTransform"})
    close = button("Close")
    close["components"][1]["fields"] = {"onClick": [{"target": ref(root, "BonusGame"), "method": "ClosePopup"}]}
    result = obj("BigResult", [], [text("Money"), close], active=False, transform={"type": "RectTransform"})
    game = comp("BonusGame", pageChangeType=0, startWaitTime=0, gameLevels=[ref(base, "BigBonusLevel")],
                bigBonusLevel=ref(base, "BigBonusLevel"), bigbonusResultPopup=ref(root + "/BigResult"),
                bigbonusResultText=ref(root + "/BigResult/Money", "Text"))
    game["enabled"] = False  # the wheel's controller enables it when the jackpot is won
    return obj("Jackpot", [game], [big, result], transform={"type": "RectTransform"})


def wheel_free_spin_result(result):
    # The run's result popup closes the wheel's own free spins too: each part closes only its own run.
    close = result["children"][-1]
    close["components"][1]["fields"]["onClick"].append(
        {"target": ref("MultiBonus", "MultiBonusController"), "method": "EndFreeSpin"})
    return result


def multi_bonus():
    root = "MultiBonus"
    close = button("Close")
    close["components"][1]["fields"] = {
        "onClick": [{"target": ref(root, "MultiBonusController"), "method": "CloseEndBonus"}]}
    total = obj("TotalResult", [], [text("Money"), close], active=False, transform={"type": "RectTransform"})
    wheel = obj("Wheel", [comp("Wheel2", amounts=[a for _, a in WHEEL], slotTypes=[t for t, _ in WHEEL],
                               wheelSpeed=1, wheelRevCount=3, rainbow=ref(root + "/Wheel/Disc", "Transform"),
                               hitImages=[ref(root + "/Wheel/Hit%d" % i) for i in range(len(WHEEL))])],
                # Each segment's light: the wheel announces its stop as the won one lights up.
                [obj("Disc")] + [obj("Hit%d" % i, active=False) for i in range(len(WHEEL))])
    controller = comp("MultiBonusController",
                      bonusGames=[ref(root + "/Princess", "BonusGame"), ref(root + "/Armory", "BonusGame"),
                                  ref(root + "/Jackpot", "BonusGame")],
                      retriggerGame=ref(root + "/Retrigger", "BonusGame"), wheel=ref(root + "/Wheel", "Wheel2"),
                      totalBonus=ref(root + "/Total", "Text"), coinPopup=ref(root + "/CoinPopup"),
                      ticketPopup=ref(root + "/TicketPopup"), coinText=ref(root + "/CoinPopup/Amount", "Text"),
                      totalResultPopup=ref(root + "/TotalResult"),
                      totalResultText=ref(root + "/TotalResult/Money", "Text"), Dark=ref(root + "/Dark"),
                      # The wheel's free spins count their total up on the run's result popup.
                      freespinResultText=ref("FreeSpinResult/Money", "Text"),
                      freeSpinCount=8, popupWaitTime=1)
    return obj(root, [controller],
               [wheel, text("Total"), obj("CoinPopup", [], [text("Amount")], active=False),
                obj("TicketPopup", active=False), obj("Dark", active=False), total,
                prize_game("Princess", [([2, 3, 5, 6, 10], 2)]),
                prize_game("Armory", [([2, 3, 5, 6, 10], 1), ([4, 6, 8, 10, 16], 1)]), jackpot_game(),
                retrigger_game()],
               transform={"type": "RectTransform"})


# The chase's track, in local x of the track object: the wolf starts at -4.25 (its right edge at -4, the
# track's start), the house stands at 4.25 (its left edge at 4, the track's end); the pig's house line is
# 3.75. Each row's collectMax is the symbols that would walk it the whole way at a step of 1.
WOLF_X, HOUSE_X, PIG_END, TRACK_END = -4.25, 4.25, 3.75, 4.0
WOLF_SYMBOL = 2
PIG_SYMBOLS = [3, 4, 5]
WOLF_MAX, PIG_MAX = 240, 240
PLOT_PICKS = 5  # objects of each pig level's pick game
BIG_APPEAR = {"name": "stage100_bigbonus", "defaultState": "idle",
              "states": [{"name": "idle", "length": 0},
                         {"name": "appear", "length": 1.0, "events": [{"function": "SelectEnable", "time": 1.0}]}],
              "transitions": []}
BIG_PICKS = 6   # houses of the big bonus


def plot_pick_level(k, wins):
    # A pig level's pick game: five objects hide shares of the level's bonus money (the plot's pick
    # weights) and some hide the win that brings the next pig.
    base = "WolfGame/Level%d" % k
    objects = [obj("Pick%d" % i, [comp("SelectObject", rewardText=ref(base + "/Pick%d/Reward" % i, "Text"),
                                       rewardObj=ref(base + "/Pick%d/Reward" % i))],
                   [text("Reward")], transform={"type": "RectTransform"}) for i in range(PLOT_PICKS)]
    level = comp("GameLevel", bonusRoot=ref("WolfGame", "BonusGame"), selectType=0, rewardType=[2, 3],
                 rewardValue=[{"col": [0] * PLOT_PICKS}, {"col": wins}], maxCount=2,
                 selectObjects=[ref(base + "/Pick%d" % i, "SelectObject") for i in range(PLOT_PICKS)])
    return obj("Level%d" % k, [level], objects, active=False, transform={"type": "RectTransform"})


def big_bonus_level():
    # The last pig's houses: a ladder of the big bonus money's shares, its top the big prize.
    base = "WolfGame/Big"
    objects = [obj("House%d" % i, [comp("SelectObject", rewardText=ref(base + "/House%d/Reward" % i, "Text"),
                                        rewardObj=ref(base + "/House%d/Reward" % i),
                                        rewardImage=ref(base + "/House%d" % i, "Image"))],
                   [text("Reward")], transform={"type": "RectTransform"}) for i in range(BIG_PICKS)]
    for o in objects:
        o["components"].append(comp("Image"))
    level = comp("BigBonusLevel", bonusRoot=ref("WolfGame", "BonusGame"), selectType=0, rewardType=[6],
                 rewardValue=[{"col": list(range(BIG_PICKS))}], maxCount=1, baseBigBonusCount=2,
                 bigBonusAppear=[ref(base, "Animator")],
                 selectObjects=[ref(base + "/House%d" % i, "SelectObject") for i in range(BIG_PICKS)])
    # The houses' appearance lets the player pick once it has played (its event enables the picks).
    appear = comp("Animator", controllerPath="controllers/" + BIG_APPEAR["name"])
    return obj("Big", [level, appear], objects, active=False, transform={"type": "RectTransform"})


def wolf_game():
    # The wolf's pick game: the level of the caught pig, its result popup's button settles it.
    close = button("Close")
    close["components"][1]["fields"] = {
        "onClick": [{"target": ref("WolfGame", "BonusGame"), "method": "ClosePopup"}]}
    result = obj("Result", [], [text("Money"), close], active=False, transform={"type": "RectTransform"})
    big_close = button("Close")
    big_close["components"][1]["fields"] = {
        "onClick": [{"target": ref("WolfGame", "BonusGame"), "method": "ClosePopup"}]}
    big_result = obj("BigResult", [], [text("Money"), big_close], active=False, transform={"type": "RectTransform"})
    levels = [plot_pick_level(0, [0, 1, 0, 1, 0]), plot_pick_level(1, [1, 0, 0, 0, 1]),
              plot_pick_level(2, [0, 0, 1, 0, 0])]
    game = comp("BonusGame", pageChangeType=2, startWaitTime=0,
                gameLevels=[ref("WolfGame/Level%d" % k, "GameLevel") for k in range(3)] +
                [ref("WolfGame/Big", "BigBonusLevel")],
                bigBonusLevel=ref("WolfGame/Big", "BigBonusLevel"),
                resultPopup=ref("WolfGame/Result"), resultText=ref("WolfGame/Result/Money", "Text"),
                bigbonusResultPopup=ref("WolfGame/BigResult"),
                bigbonusResultText=ref("WolfGame/BigResult/Money", "Text"))
    return obj("WolfGame", [game], levels + [big_bonus_level(), result, big_result],
               transform={"type": "RectTransform"})


def plot_row(mover, symbols, end, collect_max, condition, complete, **extra):
    row = dict(plotCheck=1, collectSymbolId=symbols, plotAction=1, moveObject=ref(mover, "SpriteRenderer"),
               moveDirection=1, startPos=WOLF_X, endPos=end, collectMax=collect_max, gaugeDirection=1,
               plotCondition=condition, plotComplete=complete)
    row.update(extra)
    return row


def plot_track():
    # Row 0 the wolf (caught by the script's test, its bonus the wolf's game after the catch scene), row 1
    # the pig (escapes at its house line).
    rows = [plot_row("Track/Wolf", [WOLF_SYMBOL], TRACK_END, WOLF_MAX, 3, 1, mb1=True,
                     targetBonusGame=ref("WolfGame", "BonusGame")),
            plot_row("Track/Pig", [PIG_SYMBOLS[0]], PIG_END, PIG_MAX, 1, 4, mc1=True)]
    close = button("Close", active=False)
    close["components"][1]["fields"] = {"onClick": [{"target": ref("Track", "Plot100"), "method": "CloseTutorial"}]}
    tutorial = obj("Tutorial", [], [close, text("Bet")], active=False, transform={"type": "RectTransform"})
    catch = obj("Catch", [comp("Animator")],
                [obj(n, [comp("SpriteRenderer")], transform={"position": p})
                 for n, p in (("WolfTo", [-1, 0, 0]), ("PigTo", [1, 0, 0]), ("WolfFrom", [0, 0, 0]),
                              ("PigFrom", [0, 0, 0]))], active=False)
    script = comp("Plot100", tutorial=ref("Track/Tutorial"), tutorialButton=ref("Track/Tutorial/Close"),
                  tutorialBetText=ref("Track/Tutorial/Bet", "Text"), house=ref("Track/House", "Animator"),
                  houseSpr=ref("Track/House", "SpriteRenderer"), catchAnim=ref("Track/Catch", "Animator"),
                  catchAnimWolfTo=ref("Track/Catch/WolfTo", "SpriteRenderer"),
                  catchAnimPigTo=ref("Track/Catch/PigTo", "SpriteRenderer"),
                  catchAnimWolfFrom=ref("Track/Catch/WolfFrom", "SpriteRenderer"),
                  catchAnimPigFrom=ref("Track/Catch/PigFrom", "SpriteRenderer"),
                  pigs=["Plot/stage100/pig_%d" % k for k in range(PLOT_LEVELS)],
                  houses=["Plot/stage100/house_%d" % k for k in range(PLOT_LEVELS)],
                  rope=ref("Track/Rope", "Animator"), spinButton=ref("SpinBar/Spin", "Button"),
                  pigCollectSymbol=PIG_SYMBOLS,
                  bigBonusHouse=[ref("WolfGame/Big/House%d" % i, "Image") for i in range(BIG_PICKS)],
                  bigBonusHouseGlow=[ref("WolfGame/Big/House%d" % i, "Image") for i in range(BIG_PICKS)],
                  houseImage=["Plot/stage100/bighouse_%d" % k for k in range(3)],
                  glowImage=["Plot/stage100/glow_%d" % k for k in range(3)])
    common = comp("Plot_Common", st1=True, plotData=rows, levelInitState=True)
    return obj("Track", [common, script],
               [obj("Wolf", [comp("SpriteRenderer", sprite="Plot/stage100/wolf"), comp("Animator")],
                    transform={"position": [WOLF_X, 0, 0]}),
                obj("Pig", [comp("SpriteRenderer", sprite="Plot/stage100/pig_0"), comp("Animator")],
                    transform={"position": [PIG_END, 0, 0]}),
                obj("House", [comp("SpriteRenderer", sprite="Plot/stage100/house_0"), comp("Animator")],
                    transform={"position": [HOUSE_X, 0, 0]}),
                obj("Rope", [comp("Animator")], active=False), catch, tutorial],
               transform={"position": [0, 3.2, 0]})


def scene(rules, sno):
    # A stage whose module builds its own machine (an engine-v1 stage: other parts, other names).
    for m in _own(sno):
        if hasattr(m, "scene"):
            return m.scene(rules, sno)
    symbols = SYMBOL_COUNT[sno]
    hub = dict(gameId=sno, optSlotWidth=100, optSlotHeight=100, optFastSymbolInterval=3,
               symbolImages=[{"width": 100, "height": 100, "slotCount": 1, "order": s,
                              "sprite": sprite_name(s), "fast": sprite_name(s) + "_blurred"}
                             for s in range(symbols)],
               slotActionParent=ref("ActiveSymbols", "Transform"),
               spinBar=ref("SpinBar", "SpinBar"), coinAni=ref("CoinAni", "CoinAni_Std"),
               payModule=ref("Engine", "Pay_Std"), engine=ref("Engine", "Engine_Std"),
               scatter=ref("Scatter", "Scatter"), respin=ref("Respin", "Respin"), FSPopup=ref("FreeSpinResult"),
               optFSChangeTime=1)
    if sno in (BONUS_STAGE, MULTI_STAGE):
        hub["bonus"] = ref("Bonus", "Bonus")
    if sno == PLOT_STAGE:
        hub["optPlotBonus"] = True  # a catch in free spins plays its game once the run has ended
    hub.update(rules)
    bar = {
        "spinButton": ref("SpinBar/Spin", "Button"),
        "stopButton": ref("SpinBar/Stop", "Button"),
        "freespinButton": ref("SpinBar/FreeSpin", "Button"),
        "autoButton": ref("SpinBar/Auto", "Button"),
        "betSelectButton": ref("SpinBar/Bet", "Button"),
        "payTableButton": ref("SpinBar/PayTable", "Button"),
        "autoItem": [ref("SpinBar/AutoItem%d" % k, "Button") for k in range(3)],
        "autoText": ref("SpinBar/AutoText", "Text"),
        "totalBet": ref("SpinBar/TotalBet", "Text"),
        "totalWin": ref("SpinBar/TotalWin", "Text"),
        "freeSpinCount": ref("SpinBar/FreeSpinCount", "Text"),
        "freeSpinTotalMoney": ref("SpinBar/FreeSpinTotalMoney", "Text"),
        "freeSpinMoney": ref("SpinBar/FreeSpinMoney", "Text"),
    }
    pool_templates = [{"name": str(s), "object": ref("SlotActionShelf/T%d" % s)} for s in range(symbols)]
    # 1080 canvas units over a camera 5.4 units high: 100 canvas units (one cell) to a world unit.
    camera = obj("Main Camera", [comp("Camera", orthographic=True, orthographicSize=5.4)])
    camera["tag"] = "MainCamera"
    canvas = obj("MainCanvas", [comp("Canvas")], transform={"type": "RectTransform", "sizeDelta": [1920, 1080]})
    canvas["tag"] = "MainCanvas"
    objects = [
        camera,
        canvas,
        obj("StageSceneData", [comp("StageSceneData", **hub), comp("StageHubActs")]),
        obj("StageSceneInit", [comp("StageSceneInit", hitType=1)]),
        obj("Engine", [comp("Engine_Std", **free_spin_look()), comp("Pay_Std")]),
        obj("Scatter", [comp("Scatter")]),
        obj("Respin", [comp("Respin", type=0, respinSymbolId=RESPIN_SYMBOL, symbolActionTime=1,
                            respinAnimation=ref("Respin/Banner", "Animator"))],
            [obj("Banner", [comp("Animator")], active=False)]),
        obj("SpinBar", [comp("SpinBar", **bar)],
            [button("Spin"), button("Stop", active=False), button("FreeSpin", active=False), button("Auto"),
             button("Bet"), button("PayTable")] +
            [auto_item(k) for k in range(3)] +
            [ text("AutoText"), text("TotalBet"), text("TotalWin"),
             text("FreeSpinCount"), text("FreeSpinTotalMoney"), text("FreeSpinMoney"), text("FreeSpinAmount")],
            transform={"type": "RectTransform"}),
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
        wheel_free_spin_result(free_spin_result()) if sno == MULTI_STAGE else free_spin_result(),
        obj("CoinAni", [comp("CoinAni_Std", normalMoneyText=ref("CoinAni/Money", "Text"),
                                     bigwinChangeTime=2, megawinChangeTime=2, ultrawinChangeTime=2)],
            [text("Money")]),
    ]
    if sno == BONUS_STAGE:
        objects.append(obj("Bonus", [comp("Bonus", bonusRoot=ref("BonusRoot"))]))
        objects.append(bonus_root())
    if sno == MULTI_STAGE:
        objects.append(obj("Bonus", [comp("Bonus", bonusRoot=ref("MultiBonus"))]))
        objects.append(multi_bonus())
    if sno == PLOT_STAGE:
        objects.append(plot_track())
        objects.append(wolf_game())
    objects += pack_plot_stages.objects(sno)
    objects = plot_stages.scene_objects(sno, objects)
    for m in _own(sno):
        if hasattr(m, "scene_objects"):
            objects = m.scene_objects(sno, objects)
    return {"objects": objects}


import pack_plot_stages  # noqa: E402  (its scenes use the helpers above)


def _stage_modules():
    """The stages whose scenes are built by a module of scripts/stages/ of their own.

    Each module names its stages in SYMBOL_COUNT ({stage: symbols}) and may give scene_objects(sno,
    objects) (the whole object list from the machine's), or scene(rules, sno) (the whole scene document,
    for a machine of its own: an engine-v1 stage's carries "scope": "v1"), sprites(sno) (added to the
    sprite sheet) and assets(sno) (more (path, type, bytes) of the bundle); it is asked only about its own
    stages.
    """
    import importlib
    import pkgutil
    here = pathlib.Path(__file__).resolve().parent
    if str(here) not in sys.path:
        sys.path.insert(0, str(here))
    mods = [importlib.import_module("stages." + m.name)
            for m in sorted(pkgutil.iter_modules([str(here / "stages")]), key=lambda m: m.name)]
    for m in mods:
        SYMBOL_COUNT.update(m.SYMBOL_COUNT)
    return mods


STAGE_MODULES = []  # loaded by main(): the modules import this one for its helpers


def _own(sno):
    return [m for m in STAGE_MODULES if sno in m.SYMBOL_COUNT]


def content_crc(assets):
    crc = 0
    for path, data in assets:
        crc = zlib.crc32(path.encode(), crc)
        crc = zlib.crc32(b"\0" + struct.pack("<I", len(data)), crc)
        crc = zlib.crc32(data, crc)
    return crc


def stage_dir(sno):
    """The stage's rules and info: data/stage_v1/<n> for an engine-v1 stage, else data/stage_v2/<n>."""
    v1 = ROOT / "data" / "stage_v1" / str(sno)
    return v1 if (v1 / "rules.json").is_file() else ROOT / "data" / "stage_v2" / str(sno)


def pack(sno):
    rules = json.loads((stage_dir(sno) / "rules.json").read_text())
    sprites = {"sprites": [{"name": sprite_name(s) + suffix, "texture": "symbols", "rect": [100 * s, y, 100, 100]}
                           for s in range(SYMBOL_COUNT[sno]) for y, suffix in ((0, ""), (100, "_blurred"))]}
    if sno == PLOT_STAGE:
        sprites["sprites"] += [{"name": name, "texture": "plot", "rect": [100 * i, 0, 100, 100]}
                               for i, name in enumerate(PLOT_SPRITES)]
    plot_sprites, controllers = plot_stages.extra_assets(sno)
    sprites["sprites"] += plot_sprites
    sprites["sprites"] += pack_plot_stages.sprites(sno)
    for m in _own(sno):
        if hasattr(m, "sprites"):
            sprites["sprites"] += m.sprites(sno)
    assets = [("sprites/symbols.json", "sprite", json.dumps(sprites, indent=1).encode() + b"\n"),
              ("scenes/StageScene_%d.json" % sno, "scene", json.dumps(scene(rules, sno), indent=1).encode() + b"\n")]
    if sno == PLOT_STAGE:
        assets.append(("controllers/%s.json" % BIG_APPEAR["name"], "controller", json.dumps(BIG_APPEAR).encode()))
    assets += controllers
    assets += pack_plot_stages.assets(sno)
    for m in _own(sno):
        if hasattr(m, "assets"):
            assets += m.assets(sno)
    if sno == MULTI_STAGE:
        assets.append(("controllers/%s.json" % JACKPOT_APPEAR["name"], "controller",
                       json.dumps(JACKPOT_APPEAR).encode()))
    manifest = {"name": "stage_%d" % sno, "version": VERSION, "crc": content_crc([(p, d) for p, _, d in assets]),
                "assets": [{"path": p, "type": t} for p, t, _ in assets]}
    out = []
    for name, data in [("manifest.json", json.dumps(manifest, indent=2).encode())] + [(p, d) for p, _, d in assets]:
        info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        info.create_system = 3
        out.append((info, data))
    import io
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for info, data in out:
            z.writestr(info, data, compresslevel=9)
    return buf.getvalue()


def main():
    check = "--check" in sys.argv[1:]
    STAGE_MODULES[:] = _stage_modules()
    for sno in sorted(SYMBOL_COUNT):
        out = ROOT / "data" / "bundles" / ("stage_%d.zip" % sno)
        data = pack(sno)
        if check:
            if not out.exists() or out.read_bytes() != data:
                print("pack_stage: %s is not what the sources make; run scripts/pack_stage.py" % out, file=sys.stderr)
                return 1
            continue
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_bytes(data)
        print("pack_stage: wrote %s (%d bytes)" % (out.relative_to(ROOT), len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
