"""The scenes of the pet-care stage (1100) and the ladder-draw stage (1200), for scripts/pack_stage.py.

A plot symbol counts when it starts a paying line. Stage 1100: symbols 2 to 4 bring a pet (kind =
symbol - 2), 5 to 8 meet its wants (brush, eat, sleep, music); a pet grown through four levels joins the
collection, and the fifth collected pet starts the pet game, three picks of shares of the big bonus
money. Three scatters open the free-spin choice, one pet per option of spins and multiplier; the run is
paid as one total, which the pets' plot multiplies by the chosen option's multiplier at its end. Stage 1200: symbols 3 to 5 fill the pots of columns 0 to 2, symbol 2 moves the rogue, symbol 1
builds the ladder (and, once it is whole, sends the rogue down it into a pot); the cycle's last safe
opens the safe game, two picks of shares of what the runs won. The ladder machine draws no scatters in
normal spins; on the pet machine a pet game due on a scatter's spin waits for the run's end.

pack_stage.py calls scene_objects(sno, objects) on every stage's objects and extra_assets(sno) for the
bundle; both leave every other stage alone.
"""
import json

PET_STAGE = 1100
LADDER_STAGE = 1200
# 1100: two fruits, three pets, four wants, the scatter (9). 1200: a fruit, the ladder (1), the rogue
# (2), three pots, two fruits, the scatter (8).
SYMBOL_COUNT = {PET_STAGE: 10, LADDER_STAGE: 9}
STAGES = (PET_STAGE, LADDER_STAGE)

PETS = 3
WANTS = 4
PET_SLOTS = 5  # collection slots: the fifth pet starts the pet game
PET_PICKS = 5
FS_OPTIONS = 3  # the free-spin choice: one pet per option, in the options' order
LADDER_ROWS = 4  # M: rungs per side
POTS = 3
SAFE_PICKS = 5
ROW_STEP = 0.285
ARROW_Y = 0.6  # the arrow's and the rogue's top row, in the ladder's local y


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


def text(name):
    return obj(name, [comp("Text")], transform={"type": "RectTransform"})


def button(name, target, method):
    return obj(name, [comp("Image"), comp("Button", onClick=[{"target": target, "method": method}])],
               transform={"type": "RectTransform"})


def animated(name, controller=None, sprite=None, children=(), active=True, position=None):
    comps = [comp("SpriteRenderer", sprite=sprite) if sprite else comp("SpriteRenderer")]
    comps.append(comp("Animator", controllerPath=controller) if controller else comp("Animator"))
    return obj(name, comps, children, active=active, transform={"position": position} if position else None)


# ----- Controllers -----

def pet_controller():
    # Each want's action and the growth end on the relay's animator event: the plot then shows the next
    # want, or grows the pet after a finished level. A growing pet bursts out of its old size (the bomb
    # sound); an arriving one pops its balloon.
    acted = [{"time": 0.8, "function": "PlayEventAniParam"}]
    states = [{"name": "idle", "length": 1, "loop": True},
              {"name": "appear", "length": 0.5, "events": [{"time": 0.2, "function": "PlayEventOther"}]},
              {"name": "import", "length": 0.2}]
    states += [{"name": n, "length": 0.8, "events": acted} for n in ("brush", "eat", "sleep", "music")]
    states.append({"name": "grow", "length": 0.8,
                   "events": [{"time": 0.4, "function": "PlayEventIntParam"}] + acted})
    triggers = ["appear", "idle", "grow", "eat", "music", "sleep", "brush", "import"]
    transitions = [{"any": True, "to": t, "toSelf": True, "conditions": [{"parameter": t, "mode": "trigger"}]}
                   for t in triggers]
    transitions += [{"from": s, "to": "idle", "exitTime": 1}
                    for s in ("appear", "import", "brush", "eat", "sleep", "music", "grow")]
    return {"name": "pet", "defaultState": "idle",
            "parameters": [{"name": t, "type": "trigger"} for t in triggers] +
            [{"name": "bonus", "type": "int", "default": 0}, {"name": "growth", "type": "int", "default": 0}],
            "states": states, "transitions": transitions}


def shown_controller(name):
    # A piece that appears, idles and goes: the cushion, the bubble, the gauge pets, the pots.
    return {"name": name, "defaultState": "idle",
            "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "appear", "length": 0.5},
                       {"name": "disappear", "length": 0.5}, {"name": "collect", "length": 0.5}],
            "transitions": [{"from": s, "to": "idle", "exitTime": 1} for s in ("appear", "collect")]}


def brush_controller():
    return {"name": "brush", "defaultState": "brush",
            "states": [{"name": "brush", "length": 0.8, "events": [{"time": 0.8, "function": "PlayEventAniParam"}]}],
            "transitions": []}


def ment_controller():
    return {"name": "ment", "defaultState": "show", "states": [{"name": "show", "length": 1.5}], "transitions": []}


CONTROLLERS = {
    PET_STAGE: {"controllers/pet": pet_controller(), "controllers/piece": shown_controller("piece"),
                "controllers/ment": ment_controller(), "controllers/brush": brush_controller()},
    LADDER_STAGE: {"controllers/piece": shown_controller("piece")},
}


# ----- Pictures -----

PET_SPRITES = (["Plot/stage1100/want_%d" % w for w in range(WANTS)] +
               ["Plot/stage1100/pet_%d" % k for k in range(PETS)] +
               ["Plot/stage1100/gaugepet_%d_%d" % (k, i) for k in range(PETS) for i in range(3)] +
               ["Plot/stage1100/glow_%d" % k for k in range(PETS)] +
               ["Plot/stage1100/cushion", "Plot/stage1100/brush", "Plot/stage1100/gauge"])
LADDER_SPRITES = (["Plot/stage1200/start", "Plot/stage1200/ladder", "Plot/stage1200/rogue",
                   "Plot/stage1200/safe_open", "Plot/stage1200/safe_closed"] +
                  ["Plot/stage1200/pot_%d" % p for p in range(POTS)])


def extra_assets(sno):
    """The plot's pictures (added to the stage's sprite sheet) and its animator controllers."""
    if sno not in STAGES:
        return [], []
    names = PET_SPRITES if sno == PET_STAGE else LADDER_SPRITES
    sprites = [{"name": n, "texture": "plot", "rect": [100 * i, 0, 100, 100]} for i, n in enumerate(names)]
    controllers = [(path + ".json", "controller", json.dumps(c, indent=1).encode() + b"\n")
                   for path, c in sorted(CONTROLLERS[sno].items())]
    return sprites, controllers


# ----- Stage 1100: pet care -----

def pet_template(k):
    return obj("Pet%d" % k, [comp("SpriteRenderer", sprite="Plot/stage1100/pet_%d" % k),
                             comp("Animator", controllerPath="controllers/pet"), comp("AnimationEvent")])


def pet_game():
    # The pet game: five objects hide the big bonus money's shares (the plot's pick weights), three picks.
    # Up at load: the game switches its own object off as it comes up, and the plot's bonus turns it on.
    root = "PetGame"
    base = root + "/Level0"
    picks = [obj("Pick%d" % i, [comp("SelectObject", rewardText=ref(base + "/Pick%d/Reward" % i, "Text"),
                                     rewardObj=ref(base + "/Pick%d/Reward" % i))],
                 [text("Reward")], transform={"type": "RectTransform"}) for i in range(PET_PICKS)]
    level = comp("GameLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[2],
                 rewardValue=[{"col": [0] * PET_PICKS}], maxCount=3,
                 selectObjects=[ref(base + "/Pick%d" % i, "SelectObject") for i in range(PET_PICKS)])
    # The collection on the game's choices: per slot one picture per pet kind, and the slot's glow.
    slots = [obj("Slot%d" % i, [comp("Image")],
                 [obj("Kind%d" % k, [comp("Image", sprite="Plot/stage1100/pet_%d" % k)], active=False,
                      transform={"type": "RectTransform"}) for k in range(PETS)],
                 transform={"type": "RectTransform"}) for i in range(PET_SLOTS)]
    result = obj("Result", [], [text("Money"), button("Close", ref(root, "BonusGame"), "ClosePopup")],
                 active=False, transform={"type": "RectTransform"})
    game = comp("BonusGame", pageChangeType=2, startWaitTime=0, gameLevels=[ref(base, "GameLevel")],
                resultPopup=ref(root + "/Result"), resultText=ref(root + "/Result/Money", "Text"))
    return obj(root, [game],
               [obj("Level0", [level], picks, active=False, transform={"type": "RectTransform"}),
                obj("Collection", [], slots, transform={"type": "RectTransform"}), result],
               transform={"type": "RectTransform"})


def pet_care():
    base = "PetCare"
    gauge = base + "/gauge/gauge_base/gauge"
    row = dict(plotCheck=5, collectSymbolId=[2, 3, 4, 5, 6, 7, 8], plotAction=5, gauge=ref(gauge, "SpriteRenderer"),
               gaugeDirection=2, plotCondition=1, plotComplete=5, mc1=True,
               targetBonusGame=ref("PetGame", "BonusGame"))
    gauge_pets = [base + "/gauge/gauge_base/pets/P%d" % i for i in range(3)]
    # The pets come from the pool by its name: the scene says which, so whoever builds the machine keeps it.
    script = comp("Plot1100", plotPool="plot",
                  despawnParent=ref(base + "/parked"),
                  wantImages=["Plot/stage1100/want_%d" % w for w in range(WANTS)],
                  gaugePets=[ref(p, "SpriteRenderer") for p in gauge_pets],
                  gaugePetImages=[["Plot/stage1100/gaugepet_%d_%d" % (k, i) for i in range(3)] for k in range(PETS)],
                  gaugePetAnis=[ref(p, "Animator") for p in gauge_pets] + [ref(base + "/gauge/gauge_base/pets",
                                                                               "Animator")],
                  bonusSelects=[[ref("PetGame/Collection/Slot%d/Kind%d" % (i, k)) for k in range(PETS)]
                                for i in range(PET_SLOTS)],
                  bonusSelectEffects=[ref("PetGame/Collection/Slot%d" % i, "Image") for i in range(PET_SLOTS)],
                  bonusSelectEffectSprites=["Plot/stage1100/glow_%d" % k for k in range(PETS)],
                  fsResultMoney=ref("FreeSpinResult/Money", "Text"),
                  fsResultMultiText=ref("FreeSpinResult/Amount", "Text"),
                  fsResultFormulaText=ref("FreeSpinResult/Formula", "Text"),
                  fsResultPet=ref("FreeSpinResult/Pet", "Image"),
                  fsResultPetSpr=["Plot/stage1100/pet_%d" % k for k in range(FS_OPTIONS)])
    common = comp("Plot_Common", st1=True, plotData=[row])
    gauge_base = obj("gauge_base", [], [
        obj("gauge", [comp("SpriteRenderer", sprite="Plot/stage1100/gauge", size=[0.3, 0])]),
        animated("pets", "controllers/piece",
                 children=[animated("P%d" % i, "controllers/piece", position=[0, 0.9 * i + 0.4, 0])
                           for i in range(3)])])
    children = [
        animated("cushion", "controllers/piece", "Plot/stage1100/cushion"),
        animated("ment", "controllers/ment", active=False),
        # Above the first level the brush does the brushing; its clip's end hands back to the pet.
        obj("brush", [comp("SpriteRenderer", sprite="Plot/stage1100/brush"),
                      comp("Animator", controllerPath="controllers/brush"),
                      comp("AnimationEvent", aniParamEvent=[{"target": ref(base, "Plot1100"),
                                                             "method": "PetActionCompleted"}])], active=False),
        animated("bubble", "controllers/piece", active=False, position=[0.6, 0.8, 0],
                 children=[obj("speech", [], [obj("0", [comp("SpriteRenderer")])])]),
        obj("gauge", [], [gauge_base], transform={"position": [-1.2, -1.37, 0]}),
        obj("pet"),
        obj("parked", active=False),
    ]
    return obj(base, [common, script], children, transform={"position": [0, 3.4, 0]})


def pet_pool():
    shelf = obj("PetShelf", [], [pet_template(k) for k in range(PETS)], active=False)
    pool = obj("plot", [comp("SpawnPool", templates=[{"name": "Pet%d" % k, "object": ref("PetShelf/Pet%d" % k)}
                                                     for k in range(PETS)])])
    return [shelf, pool]


def free_spin_choice():
    # The choice under the free-spin look: each option a pet button with its spins and multiplier.
    def option(i):
        call = {"target": ref("Engine", "Engine_Std"), "method": "FsSelect", "arg": i}
        return obj("Option%d" % i, [comp("Image", sprite="Plot/stage1100/pet_%d" % i), comp("Button", onClick=[call])],
                   [text("Count"), text("Multi")], transform={"type": "RectTransform"})
    return obj("Choice", [], [option(i) for i in range(FS_OPTIONS)], transform={"type": "RectTransform"})


# ----- Stage 1200: ladder draw -----

def line(name, a, b, shown=False):
    return obj(name, [comp("LineRenderer", positions=[a, b], startWidth=0.05, endWidth=0.05)], active=shown)


def ladder():
    base = "Ladder"
    xs = [c * 0.77 - 0.77 for c in range(POTS)]
    ys = [ARROW_Y - ROW_STEP * r for r in range(LADDER_ROWS + 1)]
    rungs = []
    for side, (x0, x1) in (("Left", (xs[0], xs[1])), ("Right", (xs[1], xs[2]))):
        for r in range(LADDER_ROWS):
            y = ys[r] - ROW_STEP / 2
            rungs.append(line("%s%d" % (side, r), [x0, y, 0], [x1, y, 0]))
            rungs.append(line("%sRed%d" % (side, r), [x0, y, 0], [x1, y, 0]))
    strips = []
    for c, name in enumerate(("LeftStrip", "CenterStrip", "RightStrip")):
        for r in range(LADDER_ROWS + 1):
            strips.append(line("%s%d" % (name, r), [xs[c], ys[r], 0], [xs[c], ys[r] - ROW_STEP, 0]))
    pots = [obj("Pot%d" % p, [comp("SpriteRenderer", sprite="Plot/stage1200/pot_%d" % p),
                              comp("Animator", controllerPath="controllers/piece")], [text("Coins")],
                transform={"position": [xs[p], ys[-1] - 0.6, 0]}) for p in range(POTS)]
    flights = [obj("Flight%d" % i, [comp("SpriteRenderer")], active=False) for i in range(3)]
    ui = [text("TotalWin"), text("Safes"),
          obj("Safe", [comp("SpriteRenderer", sprite="Plot/stage1200/safe_closed")]),
          obj("Ready", active=False), animated("Start", "controllers/piece", "Plot/stage1200/start", active=False)]
    rows = [dict(plotCheck=4, collectSymbolId=[3 + p], plotAction=6, saveCoinText=ref(base + "/Pot%d/Coins" % p, "Text"))
            for p in range(POTS)]
    # The ladder row: its completion marks the bonus, and before the safe game starts its money is the
    # total the runs won from the pots.
    rows.append(dict(plotCheck=4, collectSymbolId=[1], plotAction=7, plotCondition=3, plotComplete=1, mc1=True,
                     mb1=True, targetBonusGame=ref("SafeGame", "BonusGame")))
    rows.append(dict(plotCheck=4, collectSymbolId=[2], plotAction=7))

    def refs(name, count, red=""):
        return [ref(base + "/%s%s%d" % (name, red, r), "LineRenderer") for r in range(count)]

    script = comp("Plot1200", readyAni=ref(base + "/Ready"), rogueHead=ref(base + "/Rogue", "Transform"),
                  arrow=ref(base + "/Arrow", "Transform"), totalWin=ref(base + "/TotalWin", "Text"),
                  safeText=ref(base + "/Safes", "Text"),
                  collectItems=[ref(base + "/Pot%d" % p, "Animator") for p in range(POTS)],
                  collectCoins=[ref(base + "/Pot%d/Coins" % p, "Text") for p in range(POTS)],
                  leftSteps=refs("Left", LADDER_ROWS), rightSteps=refs("Right", LADDER_ROWS),
                  leftStepsRed=refs("Left", LADDER_ROWS, "Red"), rightStepsRed=refs("Right", LADDER_ROWS, "Red"),
                  leftRedStrips=refs("LeftStrip", LADDER_ROWS + 1), centerRedStrips=refs("CenterStrip", LADDER_ROWS + 1),
                  rightRedStrips=refs("RightStrip", LADDER_ROWS + 1),
                  startSlotSpr="Plot/stage1200/start", ladderSlotSpr="Plot/stage1200/ladder",
                  collectObj=[ref(base + "/Flight%d" % i, "SpriteRenderer") for i in range(3)],
                  startObj=ref(base + "/Start", "Animator"), reelFirst=ref("ReelGroup/Reel0", "Reel"),
                  safeImg=ref(base + "/Safe", "SpriteRenderer"), safeOpenSpr="Plot/stage1200/safe_open",
                  safeCloseSpr="Plot/stage1200/safe_closed",
                  selectObjects=[ref("SafeGame/Won%d" % i, "SpriteRenderer") for i in range(SAFE_PICKS)],
                  selectSpr=["Plot/stage1200/pot_%d" % p for p in range(POTS)])
    common = comp("Plot_Common", st1=True, plotData=rows)
    marks = [obj("Rogue", [comp("SpriteRenderer", sprite="Plot/stage1200/rogue")],
                 transform={"position": [xs[0], ARROW_Y + 0.3, 0]}),
             obj("Arrow", [comp("SpriteRenderer")], transform={"position": [-1.3, ARROW_Y, 0]})]
    return obj(base, [common, script], rungs + strips + pots + flights + ui + marks,
               transform={"position": [0, 3.0, 0]})


def safe_game():
    # The safe game: five objects hide the bonus money's shares, two picks; the pots won show above it.
    root = "SafeGame"
    base = root + "/Level0"
    picks = [obj("Pick%d" % i, [comp("SelectObject", rewardText=ref(base + "/Pick%d/Reward" % i, "Text"),
                                     rewardObj=ref(base + "/Pick%d/Reward" % i))],
                 [text("Reward")], transform={"type": "RectTransform"}) for i in range(SAFE_PICKS)]
    level = comp("GameLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[2],
                 rewardValue=[{"col": [0] * SAFE_PICKS}], maxCount=2,
                 selectObjects=[ref(base + "/Pick%d" % i, "SelectObject") for i in range(SAFE_PICKS)])
    won = [obj("Won%d" % i, [comp("SpriteRenderer")]) for i in range(SAFE_PICKS)]
    result = obj("Result", [], [text("Money"), button("Close", ref(root, "BonusGame"), "ClosePopup")],
                 active=False, transform={"type": "RectTransform"})
    game = comp("BonusGame", pageChangeType=2, startWaitTime=0, gameLevels=[ref(base, "GameLevel")],
                resultPopup=ref(root + "/Result"), resultText=ref(root + "/Result/Money", "Text"))
    return obj(root, [game], [obj("Level0", [level], picks, active=False, transform={"type": "RectTransform"})] +
               won + [result], transform={"type": "RectTransform"})


# ----- The hook -----

def _component(objects, name, kind):
    for o in objects:
        if o["name"] == name:
            for c in o["components"]:
                if c["type"] == kind:
                    return c
    raise KeyError("%s/%s" % (name, kind))


def scene_objects(sno, objects):
    """Adds the plot of a pet or ladder stage to the machine's objects (nothing on other stages)."""
    if sno not in STAGES:
        return objects
    # Neither machine has a respin symbol: 7 is a want on 1100 and a fruit on 1200.
    _component(objects, "Respin", "Respin")["fields"]["respinSymbolId"] = -1
    if sno == PET_STAGE:
        # The start-up's "Init" message hooks the pet plot's forced symbol into the generator.
        _component(objects, "StageSceneInit", "StageSceneInit").setdefault("fields", {})["plot"] = ref("PetCare")
        hub = _component(objects, "StageSceneData", "StageSceneData")["fields"]
        hub["fsSelectCnt"] = [ref("FreeSpinLook/Choice/Option%d/Count" % i, "Text") for i in range(FS_OPTIONS)]
        hub["fsSelectMulti"] = [ref("FreeSpinLook/Choice/Option%d/Multi" % i, "Text") for i in range(FS_OPTIONS)]
        for o in objects:
            if o["name"] == "FreeSpinLook":
                o["children"].append(free_spin_choice())
            if o["name"] == "FreeSpinResult":
                # The result shows the pet of the option taken.
                o["children"].append(obj("Pet", [comp("Image")], transform={"type": "RectTransform"}))
        return objects + [pet_care(), pet_game()] + pet_pool()
    return objects + [ladder(), safe_game()]
