"""The scene of stage 1800 ("Noble Glade"), for scripts/pack_stage.py: nobles on a strip above the reels and
the archery game.

Symbols: two high fruits (0, 1), the three nobles (2 to 4: kinds 0, 1 and 2), three low fruits (5 to 7),
the target (8: three on the first three reels start the archery game) and the scatter (9, drawn in free
spins only). A noble symbol on a paying line lets its noble in; every noble symbol on the reels fills
the quiver gauge, whose halfway mark brings the rich noble. A full gauge pays the nobles and the fruit of
the trees into the treasure meter and lights a tree; the fourth tree opens the treasure chest game, three
picks of shares of the meter.

The archery game is the plot's own game: its appearance relays InitBonus and BonusAppear to the plot
script (the relay's selector is 0 and then 1), the shoot button shoots, the result's close pays.
"""
import json

from pack_stage import comp, component_of, find_object, obj, ref

STAGE = 1800
SYMBOL_COUNT = {STAGE: 10}
NOBLES = [2, 3, 4]
TARGET_SYMBOL = 8
TREES = 4  # bonus letters: the fourth completion opens the chest game
ARROWS = 5
CHEST_PICKS = 5
PLOT = "Nobles"
GAME = "ArcheryGame"

# The archery board in interface units (the game's root is scaled to world units / 100): the aim line at
# y -240.1, a board 220 high moving between y -380 and -100, so that the rings (1/72 world unit each)
# and the board's edge all come round as it passes the line.
AIM_Y = -240.1
BOARD_H = 220
TARGET_LOW, TARGET_HIGH = -380, -100

SPRITES = (["Plot/stage1800/noble_%d" % k for k in range(3)] + ["Plot/stage1800/rich", "Plot/stage1800/gauge"] +
           ["Plot/stage1800/fruit_%d" % k for k in range(4)] + ["Plot/stage1800/treasure_%d" % k for k in range(4)] +
           ["Plot/stage1800/tree", "Plot/stage1800/bow", "Plot/stage1800/archer", "Plot/stage1800/arrow",
            "Plot/stage1800/board", "Plot/stage1800/mark_red", "Plot/stage1800/mark_black",
            "Plot/stage1800/chest"])


def trig(name):
    return {"name": name, "type": "trigger"}


def on_trigger(name, to):
    return {"any": True, "to": to, "conditions": [{"parameter": name, "mode": "trigger"}]}


def noble_controller():
    # Walks until the completion's "next": it bows out, then the plot despawns it.
    return {"name": "stage1800_noble", "defaultState": "walk", "parameters": [trig("next")],
            "states": [{"name": "walk", "length": 1, "loop": True}, {"name": "pay", "length": 0.5}],
            "transitions": [on_trigger("next", "pay")]}


def tree_controller():
    return {"name": "stage1800_tree", "defaultState": "idle", "parameters": [trig("next")],
            "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "lit", "length": 1, "loop": True},
                       {"name": "shake", "length": 0.5}],
            "transitions": [on_trigger("next", "shake"), {"from": "shake", "to": "lit", "exitTime": 1}]}


def bow_controller():
    return {"name": "stage1800_bow", "defaultState": "idle",
            "parameters": [trig("next"), {"name": "level", "type": "int", "default": 0}],
            "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "draw", "length": 0.6}],
            "transitions": [on_trigger("next", "draw"), {"from": "draw", "to": "idle", "exitTime": 1}]}


def strip_controller():
    # The strip's own moments: the completion's volley and a free noble's landing.
    return {"name": "stage1800_strip", "defaultState": "idle",
            "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "shoot", "length": 0.5},
                       {"name": "drop", "length": 0.3}],
            "transitions": [{"from": "shoot", "to": "idle", "exitTime": 1}, {"from": "drop", "to": "idle", "exitTime": 1}]}


def fruit_controller():
    return {"name": "stage1800_fruit", "defaultState": "fall",
            "states": [{"name": "fall", "length": 0.5}, {"name": "disappear", "length": 0.3}], "transitions": []}


def archery_controller():
    # The game's appearance: the board and quiver are laid out (relay 0: InitBonus), then the archer
    # steps in (relay 1: BonusAppear).
    return {"name": "stage1800_archery", "defaultState": "idle",
            "states": [{"name": "idle", "length": 1, "loop": True},
                       {"name": "appear", "length": 0.8,
                        "events": [{"time": 0.1, "function": "PlayEventOther"},
                                   {"time": 0.7, "function": "PlayEventOther"}]}],
            "transitions": [{"from": "appear", "to": "idle", "exitTime": 1}]}


def archer_controller():
    return {"name": "stage1800_archer", "defaultState": "idle", "parameters": [trig("shoot")],
            "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "hold", "length": 1, "loop": True},
                       {"name": "shoot", "length": 0.3}],
            "transitions": [on_trigger("shoot", "shoot"), {"from": "shoot", "to": "idle", "exitTime": 1}]}


def shown_controller(name, length):
    return {"name": name, "defaultState": "show", "states": [{"name": "show", "length": length}], "transitions": []}


CHEST_APPEAR = {"name": "stage1800_chest", "defaultState": "idle",
                "states": [{"name": "idle", "length": 0}, {"name": "appear", "length": 0.5}], "transitions": []}


def controllers():
    return [noble_controller(), tree_controller(), bow_controller(), strip_controller(), fruit_controller(),
            archery_controller(), archer_controller(), shown_controller("stage1800_perfect", 0.8),
            shown_controller("stage1800_popup", 0.3), CHEST_APPEAR]


def sprites(sno):
    if sno != STAGE:
        return []
    return [{"name": n, "texture": "plot", "rect": [100 * (i % 20), 100 * (i // 20), 100, 100]}
            for i, n in enumerate(SPRITES)]


def assets(sno):
    if sno != STAGE:
        return []
    return [("controllers/%s.json" % c["name"], "controller", json.dumps(c, indent=1).encode() + b"\n")
            for c in controllers()]


def animator(name):
    return comp("Animator", controllerPath="controllers/" + name)


def ui(name, components=(), children=(), active=True, position=None, size=None, scale=None):
    t = {"type": "RectTransform"}
    if position is not None:
        t["anchoredPosition"] = position
    if size is not None:
        t["sizeDelta"] = size
    if scale is not None:
        t["scale"] = scale
    return obj(name, list(components), children, active=active, transform=t)


def text(name, position=None):
    return ui(name, [comp("Text")], position=position)


def button(name, target, method, position=None):
    return ui(name, [comp("Image"), comp("Button", onClick=[{"target": target, "method": method}])],
              position=position)


# ----- The strip -----

def noble_template(name, sprite, treasure):
    children = [obj("treasure", [comp("SpriteRenderer")], transform={"position": [0, 0.4, 0]})] if treasure else []
    return obj(name, [comp("SpriteRenderer", sprite=sprite), animator("stage1800_noble"), comp("SortingGroup")],
               children)


def pools():
    nobles = [noble_template("noble%d" % (k + 1), "Plot/stage1800/noble_%d" % k, True) for k in range(3)]
    nobles.append(noble_template("rich", "Plot/stage1800/rich", False))
    win = [obj("fruit%d" % k, [comp("SpriteRenderer", sprite="Plot/stage1800/fruit_%d" % k),
                               animator("stage1800_fruit")]) for k in range(4)]
    win += [obj(str(k), [comp("SpriteRenderer", sprite="Plot/stage1800/treasure_%d" % k)]) for k in range(4)]
    effects = [obj("collect", [comp("SpriteRenderer")])]
    shelf = obj("NobleShelf", [], nobles + win + effects, active=False)

    def pool(name, templates):
        return obj(name, [comp("SpawnPool", templates=[{"name": t["name"], "object": ref("NobleShelf/" + t["name"])}
                                                       for t in templates])])
    return [shelf, pool("noblePool", nobles), pool("winpool", win), pool("effectPool", effects)]


def strip():
    base = PLOT
    gauge = base + "/Quiver/Fill"
    # Row 0 fills the quiver from every noble symbol on the reels (its first symbol is the one forced
    # after dry spins); its halfway mark brings the rich noble and a full quiver is a completion. Row 1
    # lets in the nobles whose symbols start a paying line.
    rows = [dict(plotCheck=1, collectSymbolId=NOBLES, plotAction=4, gauge=ref(gauge, "SpriteRenderer"),
                 gaugeDirection=1, collectMax=160, plotCondition=1, midAction=[50], plotComplete=2, mc1=True,
                 mb1=True, targetBonusGame=ref("ChestGame", "BonusGame")),
            dict(plotCheck=4, collectSymbolId=NOBLES, plotAction=5)]
    common = comp("Plot_Common", st1=True, plotData=rows, customBonusGame=ref(GAME, "BonusGame"),
                  bonusLetters=[ref(base + "/Letter%d" % i) for i in range(TREES)])
    g = GAME + "/"
    script = comp("Plot1800", areaWidth=1.8, parent=ref(base + "/Strip"), plotAni=ref(base, "Animator"),
                  cointext=ref(base + "/Meter", "Text"), coinAddText=ref(base + "/Added", "Text"),
                  fruitParent=ref(base + "/Trees"), trees=[ref(base + "/Trees/Tree%d" % i, "Animator")
                                                           for i in range(TREES)],
                  bow=ref(base + "/Bow", "Animator"),
                  Robin=ref(g + "Archer", "Animator"), robinArrow=ref(g + "Archer/Arrow"),
                  arrows=[ref(g + "Arrow%d" % i) for i in range(ARROWS)],
                  arrowPos=[-120.0 + 40 * i for i in range(ARROWS)], arrowX=75.5,
                  arrowMoveEnd=[-96, -216], arrowStart=[-89, -254], arrowEnd=[890, AIM_Y], arrowSpd=1,
                  target=ref(g + "Board"), targetStart=TARGET_LOW, targetEnd=TARGET_HIGH,
                  resultCenter=[5, 22], hitRange=30,
                  hitMarks=[ref(g + "Board/Mark%d" % i, "Image") for i in range(ARROWS)],
                  hitRed="Plot/stage1800/mark_red", hitBlack="Plot/stage1800/mark_black",
                  shoot=ref(g + "Shoot", "Button"), pointText=ref(g + "Points", "Text"),
                  hitText=ref(g + "HitScore", "Text"), perfectMent=ref(g + "Perfect", "Animator"),
                  resultPopup=ref(g + "Result"), resultText=ref(g + "Result/Money", "Text"))
    trees = obj("Trees", [], [obj("Tree%d" % i, [comp("SpriteRenderer", sprite="Plot/stage1800/tree"),
                                                  animator("stage1800_tree")],
                                  transform={"position": [-1.5 + i, 0.8, 0]}) for i in range(TREES)])
    quiver = obj("Quiver", [], [obj("Fill", [comp("SpriteRenderer", sprite="Plot/stage1800/gauge", size=[0, 0.2])])],
                 transform={"position": [-0.5, -1.1, 0]})
    # The strip's mask: the nobles are drawn only inside it (its empty sprite lends them its material).
    strip_mask = obj("Strip", [], [obj("empty_sprite", [comp("SpriteRenderer")]), obj("Mask", [comp("SpriteMask")])])
    children = [strip_mask, trees, quiver,
                obj("Bow", [comp("SpriteRenderer", sprite="Plot/stage1800/bow"), animator("stage1800_bow")],
                    transform={"position": [-2.3, -0.2, 0]}),
                text("Meter"), obj("Added", [comp("Text")], active=False, transform={"type": "RectTransform"})]
    children += [obj("Letter%d" % i, active=False) for i in range(TREES)]
    return obj(base, [common, script, animator("stage1800_strip")], children, transform={"position": [0, 3.2, 0]})


# ----- The archery game -----

def archery_game():
    level = comp("GameLevel", bonusRoot=ref(GAME, "BonusGame"), selectType=0, maxCount=0,
                 appearAction=[ref(GAME + "/Stage", "Animator")])
    relay = comp("AnimationEvent", otherEvents=[[{"target": ref(PLOT, "Plot1800"), "method": "InitBonus"}],
                                                [{"target": ref(PLOT, "Plot1800"), "method": "BonusAppear"}]])
    stage = ui("Stage", [level, animator("stage1800_archery"), relay])
    archer = ui("Archer", [comp("Image", sprite="Plot/stage1800/archer"), animator("stage1800_archer")],
                [ui("Arrow", [comp("Image", sprite="Plot/stage1800/arrow")], active=False)], active=False,
                position=[-160, -240])
    arrows = [ui("Arrow%d" % i, [comp("Image", sprite="Plot/stage1800/arrow")], position=[75.5, -120 + 40 * i])
              for i in range(ARROWS)]
    marks = [ui("Mark%d" % i, [comp("Image", sprite="Plot/stage1800/mark_red")], active=False) for i in range(ARROWS)]
    board = ui("Board", [comp("Image", sprite="Plot/stage1800/board")], marks, position=[900, TARGET_LOW],
               size=[120, BOARD_H])
    close = button("Close", ref(PLOT, "Plot1800"), "CloseArrowResult")
    result = ui("Result", [animator("stage1800_popup")], [text("Money"), close], active=False)
    perfect = ui("Perfect", [animator("stage1800_perfect")], active=False)
    hit = ui("HitScore", [comp("Text")], active=False)
    game = comp("BonusGame", pageChangeType=0, startWaitTime=0, playOnEnable=True,
                gameLevels=[ref(GAME + "/Stage", "GameLevel")])
    # Up at load: the game switches its own object off, and the target symbols' bonus turns it on. Off
    # until the plot enables it for a target bonus, so the chest game's start is not taken by it.
    game["enabled"] = False
    return ui(GAME, [game], [stage, archer] + arrows + [board, button("Shoot", ref(PLOT, "Plot1800"), "Shoot"),
                                                     text("Points"), hit, perfect, result],
              scale=[0.01, 0.01, 1])


# ----- The chest game (the fourth tree) -----

def chest_game():
    root = "ChestGame"
    base = root + "/Level0"
    picks = [ui("Chest%d" % i, [comp("SelectObject", rewardText=ref(base + "/Chest%d/Reward" % i, "Text"),
                                     rewardObj=ref(base + "/Chest%d/Reward" % i))], [text("Reward")])
             for i in range(CHEST_PICKS)]
    level = comp("GameLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[2],
                 rewardValue=[{"col": [0] * CHEST_PICKS}], maxCount=3,
                 selectObjects=[ref(base + "/Chest%d" % i, "SelectObject") for i in range(CHEST_PICKS)])
    result = ui("Result", [], [text("Money"), button("Close", ref(root, "BonusGame"), "ClosePopup")], active=False)
    game = comp("BonusGame", pageChangeType=2, startWaitTime=0, gameLevels=[ref(base, "GameLevel")],
                resultPopup=ref(root + "/Result"), resultText=ref(root + "/Result/Money", "Text"))
    return ui(root, [game], [ui("Level0", [level], picks, active=False), result])


# ----- The hook -----

def scene_objects(sno, objects):
    if sno != STAGE:
        return objects
    # No respin symbol here: 7 is a fruit.
    component_of(find_object(objects, "Respin"), "Respin")["fields"]["respinSymbolId"] = -1
    # The start-up's "Init" message hooks the forced noble into the generator.
    component_of(find_object(objects, "StageSceneInit"), "StageSceneInit").setdefault("fields", {})["plot"] = ref(PLOT)
    # The target symbols' bonus part opens the archery game.
    component_of(find_object(objects, "StageSceneData"), "StageSceneData")["fields"]["bonus"] = ref("Bonus", "Bonus")
    return objects + [obj("Bonus", [comp("Bonus", bonusRoot=ref(GAME))]), strip(), archery_game(), chest_game()] + \
        pools()
