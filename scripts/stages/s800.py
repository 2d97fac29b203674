"""Stage 800, the rocks: Ali and Kasim walk to their rocks as their symbols land.

Symbols 0 to 5 are fruits, 6 the scatter, 7 Ali's lamp, 8 Kasim's lamp and 9 the gold coin, which shows a
value drawn from the stage's coin list. Every lamp symbol on the window walks its character a step and
slides the character's rock open along with it. Ali at his rock opens his pick game: seven jars, the
bandits of the in-app server's count come out before the empty jar ends the game, and the bandits fill a
gauge of ten; a full gauge opens the big bonus, six treasures on a ladder of the big bonus money. Kasim at
his rock opens his: six sacks, one hiding the word that opens the cave; each game lights a sesame lamp and
keeps its gold, paid out with the fifth lamp.
"""
import json

from pack_stage import button, comp, obj, ref, text

STAGE = 800
SYMBOL_COUNT = {STAGE: 10}
ALI_SYMBOL, KASIM_SYMBOL, COIN_SYMBOL = 7, 8, 9
SKIN = "Skin"
PLOT = SKIN + "/Plot"
# Walks in local x of the skin: Ali from -7 to his rock at -3, Kasim from 1 to his at 5. Each rock
# slides away from its character as he comes, to its open position at the walk's end.
ALI_START, ALI_END, ALI_MAX = -7.0, -3.0, 40
KASIM_START, KASIM_END, KASIM_MAX = 1.0, 5.0, 60
ALI_ROCK_START, ALI_ROCK_END = -2.0, -3.5
KASIM_ROCK_START, KASIM_ROCK_END = 6.0, 7.5
LAMPS = 5          # sesame lamps: the fifth pays Kasim's gold
JARS = 7           # Ali's jars, the first share the empty one
SACKS = 6          # Kasim's sacks
GAUGE_CELLS, GAUGE_PER_CELL = 5, 2  # ten bandits fill Ali's gauge
TREASURES = 6

P = "Plot/stage800/"
SPRITES = [P + n for n in ("ali", "kasim", "rock", "lamp", "jar", "sack", "treasure", "gauge")]

ROCK = {"name": "stage800_rock", "defaultState": "idle", "parameters": [{"name": "move", "type": "bool"}],
        "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "move", "length": 1, "loop": True}],
        "transitions": []}
CHARACTER = {"name": "stage800_character", "defaultState": "idle", "parameters": [{"name": "move", "type": "bool"}],
             "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "sesame", "length": 1.0}],
             "transitions": [{"from": "sesame", "to": "idle", "exitTime": 1}]}
OPENING = {"name": "stage800_opening", "defaultState": "idle",
           "states": [{"name": "idle", "length": 0}, {"name": "move", "length": 1.0}], "transitions": []}
LAMP = {"name": "stage800_lamp", "defaultState": "off",
        "parameters": [{"name": "level", "type": "trigger"}, {"name": "win", "type": "trigger"}],
        "states": [{"name": "off", "length": 0}, {"name": "on", "length": 0.5}], "transitions": []}
BIG_APPEAR = {"name": "stage800_bigbonus", "defaultState": "idle",
              "states": [{"name": "idle", "length": 0},
                         {"name": "appear", "length": 1.0, "events": [{"function": "SelectEnable", "time": 1.0}]}],
              "transitions": []}
CONTROLLERS = (ROCK, CHARACTER, OPENING, LAMP, BIG_APPEAR)


def _pos(x, y=0.0):
    return {"position": [x, y, 0]}


def _animated(name, sprite, controller, x, y=0.0):
    return obj(name, [comp("SpriteRenderer", sprite=P + sprite),
                      comp("Animator", controllerPath="controllers/" + controller["name"])], transform=_pos(x, y))


def _row(mover, symbol, start, end, collect_max, game):
    # A walk to the right that completes at its end and opens its game after the rock has opened.
    return dict(plotCheck=1, collectSymbolId=[symbol], plotAction=1, ma1=True,
                moveObject=ref(SKIN + "/" + mover, "SpriteRenderer"), moveDirection=1, startPos=start, endPos=end,
                collectMax=collect_max, plotCondition=1, plotComplete=1, mb1=True,
                targetBonusGame=ref(game, "BonusGame"))


def skin():
    rows = [_row("ali", ALI_SYMBOL, ALI_START, ALI_END, ALI_MAX, "AliGame"),
            _row("kasim", KASIM_SYMBOL, KASIM_START, KASIM_END, KASIM_MAX, "KasimGame")]
    common = comp("Plot_Common", st1=True, plotData=rows)
    script = comp("Plot800", aliRockStart=ALI_ROCK_START, aliRockEnd=ALI_ROCK_END, kasimRockStart=KASIM_ROCK_START,
                  kasimRockEnd=KASIM_ROCK_END, banditCountText=ref(PLOT + "/Bandits", "Text"),
                  sesameCount=[ref(PLOT + "/Lamps/Lamp%d" % k, "SpriteRenderer") for k in range(LAMPS)],
                  plotRockAni=ref(PLOT + "/Opening", "Animator"))
    lamps = obj("Lamps", [], [obj("Lamp%d" % k, [comp("SpriteRenderer", sprite=P + "lamp")], active=False,
                                  transform=_pos(KASIM_START + k, 2)) for k in range(LAMPS)])
    bandits = text("Bandits")
    bandits["active"] = False
    opening = obj("Opening", [comp("Animator", controllerPath="controllers/" + OPENING["name"])], active=False)
    plot = obj("Plot", [common, script], [bandits, lamps, opening])
    # The characters and rocks are found by name under the skin; they start hidden and the plot shows them.
    parts = [_animated("rock_left", "rock", ROCK, ALI_ROCK_START), _animated("rock_right", "rock", ROCK, KASIM_ROCK_START),
             _animated("ali", "ali", CHARACTER, ALI_START), _animated("kasim", "kasim", CHARACTER, KASIM_START)]
    for p in parts:
        p["active"] = False
    return obj(SKIN, [], parts + [plot], transform=_pos(0, 3.2))


def _picks(base, name, count, game, image=False):
    out = []
    for i in range(count):
        path = "%s/%s%d" % (base, name, i)
        c = [comp("SelectObject", rewardText=ref(path + "/Reward", "Text"), rewardObj=ref(path + "/Reward"),
                  **({"rewardImage": ref(path, "Image")} if image else {}))]
        if image:
            c.append(comp("Image"))
        out.append(obj("%s%d" % (name, i), c, [text("Reward")], transform={"type": "RectTransform"}))
    return out


def _close(game):
    b = button("Close")
    b["components"][1]["fields"] = {"onClick": [{"target": ref(game, "BonusGame"), "method": "ClosePopup"}]}
    return b


def ali_game():
    # Seven jars: coin shares of the bonus money over the bandits each holds (the tuning's count row); the
    # empty jar ends the game. The gauge's five cells of two bandits each; full, the next game is the big one.
    root = "AliGame"
    base = root + "/Level0"
    level = comp("GameLevel", bonusRoot=ref(root, "BonusGame"), selectType=1, rewardType=[2, 7],
                 rewardValue=[{"col": [0] * JARS}, {"col": [0, 1, 1, 1, 1, 2, 2]}], maxCount=1,
                 selectObjects=[ref("%s/Jar%d" % (base, i), "SelectObject") for i in range(JARS)])
    jars = obj("Level0", [level], _picks(base, "Jar", JARS, root), active=False, transform={"type": "RectTransform"})
    big_base = root + "/Big"
    big_level = comp("BigBonusLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[6],
                     rewardValue=[{"col": list(range(TREASURES))}], maxCount=1, baseBigBonusCount=2,
                     bigBonusAppear=[ref(big_base, "Animator")],
                     selectObjects=[ref("%s/Treasure%d" % (big_base, i), "SelectObject") for i in range(TREASURES)])
    big = obj("Big", [big_level, comp("Animator", controllerPath="controllers/" + BIG_APPEAR["name"])],
              _picks(big_base, "Treasure", TREASURES, root, image=True), active=False,
              transform={"type": "RectTransform"})
    gauge = obj("Gauge", [], [obj("Cell%d" % k, [comp("Image")], transform={"type": "RectTransform"})
                              for k in range(GAUGE_CELLS)], transform={"type": "RectTransform"})
    result = obj("Result", [], [text("Money"), _close(root)], active=False, transform={"type": "RectTransform"})
    big_result = obj("BigResult", [], [text("Money"), _close(root)], active=False, transform={"type": "RectTransform"})
    # The level played is the plot's bonus level: 0 the jars, 2 the big bonus (1 is Kasim's, in his own
    # game; the jars stand there too).
    game = comp("BonusGame", pageChangeType=2, startWaitTime=0,
                gameLevels=[ref(base, "GameLevel"), ref(base, "GameLevel"), ref(big_base, "BigBonusLevel")],
                bigBonusLevel=ref(big_base, "BigBonusLevel"),
                gaugeImages=[ref(root + "/Gauge/Cell%d" % k, "Image") for k in range(GAUGE_CELLS)],
                gaugePerObj=GAUGE_PER_CELL, gaugeLevelText=ref(root + "/Gauge/Count", "Text"),
                resultPopup=ref(root + "/Result"), resultText=ref(root + "/Result/Money", "Text"),
                bigbonusResultPopup=ref(root + "/BigResult"), bigbonusResultText=ref(root + "/BigResult/Money", "Text"))
    gauge["children"].append(text("Count"))
    return obj(root, [game], [jars, big, gauge, result, big_result], transform={"type": "RectTransform"})


def kasim_game():
    # Six sacks of gold shares, one hiding the word that opens the cave; a lamp lights as each game starts
    # and the gold stays with the game until the fifth lamp pays it all.
    root = "KasimGame"
    base = root + "/Level0"
    level = comp("GameLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[2, 3],
                 rewardValue=[{"col": [0] * SACKS}, {"col": [0] * (SACKS - 1) + [1]}], maxCount=2,
                 selectObjects=[ref("%s/Sack%d" % (base, i), "SelectObject") for i in range(SACKS)])
    sacks = obj("Level0", [level], _picks(base, "Sack", SACKS, root), active=False, transform={"type": "RectTransform"})
    lamps = obj("Lamps", [], [obj("Lamp%d" % k, [comp("Animator", controllerPath="controllers/" + LAMP["name"])],
                                  active=False, transform={"type": "RectTransform"}) for k in range(LAMPS)],
                transform={"type": "RectTransform"})
    result = obj("Result", [], [text("Money"), _close(root)], active=False, transform={"type": "RectTransform"})
    game = comp("BonusGame", pageChangeType=0, startWaitTime=0, gameLevels=[ref(base, "GameLevel")],
                gaugeOnStart=True, getTotalMoney=True,
                gaugeObject=[ref(root + "/Lamps/Lamp%d" % k, "Animator") for k in range(LAMPS)],
                moneyTmpro=ref(root + "/Gold", "Text"),
                resultPopup=ref(root + "/Result"), resultText=ref(root + "/Result/Money", "Text"))
    return obj(root, [game], [sacks, lamps, text("Gold"), result], transform={"type": "RectTransform"})


def _find(objects, name):
    for o in objects:
        if o["name"] == name:
            return o
    raise KeyError(name)


def _component(o, kind):
    for c in o["components"]:
        if c["type"] == kind:
            return c
    raise KeyError("%s/%s" % (o["name"], kind))


def scene_objects(sno, objects):
    if sno != STAGE:
        return objects
    hub = _component(_find(objects, "StageSceneData"), "StageSceneData")["fields"]
    hub["skinParent"] = ref(SKIN)
    hub["optPlotBonus"] = True  # a walk finished in free spins opens its game once the run has ended
    # No respin symbol: 7 is Ali's lamp here.
    _component(_find(objects, "Respin"), "Respin")["fields"]["respinSymbolId"] = -1
    # The gold coin shows its value from the stage's coin list.
    shelf = _find(objects, "SlotActionShelf")
    coin = _find(shelf["children"], "T%d" % COIN_SYMBOL)
    fields = _component(coin, "SlotAction")["fields"]
    fields["moneySymbol"] = True
    fields["normalMoneyText"] = ref("SlotActionShelf/T%d/Value" % COIN_SYMBOL, "TextMesh")
    coin["children"].append(obj("Value", [comp("TextMesh")]))
    return objects + [skin(), ali_game(), kasim_game()]


def sprites(sno):
    return [{"name": n, "texture": "plot", "rect": [100 * i, 0, 100, 100]} for i, n in enumerate(SPRITES)]


def assets(sno):
    return [("controllers/%s.json" % c["name"], "controller", json.dumps(c, indent=1).encode() + b"\n")
            for c in CONTROLLERS]
