"""The guest train sample stage (600), built for scripts/pack_stage.py.

The plain machine with a guest symbol (12) that lands on the first reel only, on spins that pay nothing:
each spin that shows it sends one guest walking along the platform into the waiting train. The level's
guests fill the train, which leaves with two to five money cars; their money is the train level's bonus
pool, paid as the last car leaves. Each train is one level up (a bigger train; symbol 1 shows as the level's
cargo fruit 8 to 11, fruit 1 in the level's colours); the fourth train is followed by the big bonus, a pick
game of six crates, after which the first train comes back. Free spins pay their total times the train's
multiplier. The machine draws no respin symbol and no scatter in free spins (8 spins a run, no retrigger).
"""
import json

from pack_stage import big_ladder, button, comp, obj, ref, text

STAGE = 600
SYMBOL_COUNT = {STAGE: 13}  # the plain machine's 0 to 7, the cargo fruits 8 to 11, the guest 12
GUEST_SYMBOL = 12
CARGO_SYMBOLS = [8, 9, 10, 11]  # what symbol 1 shows as, by train level
LEVELS = 4
CAR_TYPES = 4                   # car types 1 to 4, two cars of each in the pool
BIG_PICKS = 6
ROOT = "Station"
GAME = "TrainGame"
# The platform: three units wide, its left end at -2.5 (guests appear a little further left); the train
# stands two units into it, so a guest walks about four and a half units at two a second.
PLATFORM_X, TRAIN_X, WALK_SPEED = -1.0, 2.0, 2.0
LOCO_X = -3.0  # where the locomotive rests on the track (world x, the track's parent at 0)


def trig(name):
    return {"name": name, "type": "trigger"}


def plays(states, length=0.5, default="idle", params=(), moves=()):
    # A controller of one-shot states that go back to idle; each is entered by Play or by its trigger.
    out = {"name": "", "defaultState": default, "parameters": [trig(s) for s in states] + list(params),
           "states": [{"name": "idle", "length": 1, "loop": True}] + [{"name": s, "length": length} for s in states],
           "transitions": [{"to": s, "any": True, "conditions": [{"parameter": s, "mode": "trigger"}]} for s in states]
           + [{"from": s, "to": "idle", "exitTime": 1} for s in states] + list(moves)}
    return out


def controllers():
    guest = {"name": "stage600_guest", "defaultState": "appear",
             "parameters": [{"name": "Move", "type": "bool"}],
             "states": [{"name": "appear", "length": 0.3}, {"name": "idle", "length": 1, "loop": True},
                        {"name": "walk", "length": 0.5, "loop": True}],
             "transitions": [{"from": "appear", "to": "idle", "exitTime": 1},
                             {"from": "idle", "to": "walk",
                              "conditions": [{"parameter": "Move", "mode": "equals", "value": True}]},
                             {"from": "walk", "to": "idle",
                              "conditions": [{"parameter": "Move", "mode": "equals", "value": False}]}]}
    loco = plays(["appear", "Move", "reset"], 0.5)
    # The free-spin look and the result popup tell the plot as they come up (the plot picks the call).
    relay = {"name": "stage600_relay", "defaultState": "appear",
             "states": [{"name": "appear", "length": 0.2, "events": [{"time": 0.1, "function": "PlayEventOther"}]},
                        {"name": "idle", "length": 1, "loop": True}],
             "transitions": [{"from": "appear", "to": "idle", "exitTime": 1}]}
    big = {"name": "stage600_bigbonus", "defaultState": "idle",
           "states": [{"name": "idle", "length": 0},
                      {"name": "appear", "length": 1.0, "events": [{"function": "SelectEnable", "time": 1.0}]}],
           "transitions": []}
    out = {"stage600_guest": guest, "stage600_loco": loco, "stage600_relay": relay, "stage600_bigbonus": big,
           "stage600_train": plays(["reset"], 0.3), "stage600_ready": plays(["ready"], 0.5),
           "stage600_show": plays(["appear", "disappear", "reset"], 0.5)}
    for name, c in out.items():
        c["name"] = name
    return out


def sprite_names():
    names = ["Plot/stage600/platform"]
    names += ["Plot/stage600/guest_%d" % k for k in range(LEVELS)]
    names += ["Plot/stage600/head_%d" % k for k in range(LEVELS)]
    names += ["Plot/stage600/train_%d" % k for k in range(LEVELS)]
    names += ["Plot/stage600/body_%d_%d" % (k, t) for k in range(LEVELS) for t in range(CAR_TYPES + 1)]
    return names


def sprites(sno):
    # Pictures a hundred pixels a unit: the platform three units wide, the train pieces two, the rest one.
    out = []
    for i, name in enumerate(sprite_names()):
        wide = 300 if name.endswith("platform") else 200 if "/body_" in name or "/train_" in name else 100
        out.append({"name": name, "texture": "plot", "rect": [300 * (i % 10), 100 * (i // 10), wide, 100]})
    return out


def assets(sno):
    return [("controllers/%s.json" % n, "controller", json.dumps(c, indent=1).encode() + b"\n")
            for n, c in sorted(controllers().items())]


def animator(controller):
    return comp("Animator", controllerPath="controllers/" + controller)


def car(k, i):
    base = ROOT + "/TrainRoot/Car%d_%d" % (k, i)
    return obj("Car%d_%d" % (k, i),
               [comp("SpriteRenderer", sprite="Plot/stage600/body_0_%d" % k),
                comp("Train", trainID=k, mainBody=ref(base, "SpriteRenderer"),
                     trainMoneyText=ref(base + "/Money", "TextMesh"))],
               [obj("Money", [comp("TextMesh")], transform={"position": [0, 0.6, 0]})], active=False)


def big_game():
    # The big bonus: six crates hide a ladder of the big bonus money's shares, its top the big prize.
    base = GAME + "/Big"
    level, crates = big_ladder(GAME, "Crate", BIG_PICKS)
    big = obj("Big", [level, animator("stage600_bigbonus")], crates, active=False, transform={"type": "RectTransform"})
    close = button("Close")
    # The plot closes its analytics and the first-cycle mode before the game settles.
    close["components"][1]["fields"] = {"onClick": [{"target": ref(ROOT, "Plot600"), "method": "CloseJackpot"},
                                                    {"target": ref(GAME, "BonusGame"), "method": "ClosePopup"}]}
    result = obj("BigResult", [], [text("Money"), close], active=False, transform={"type": "RectTransform"})
    game = comp("BonusGame", pageChangeType=0, startWaitTime=0, gameLevels=[ref(base, "BigBonusLevel")],
                bigBonusLevel=ref(base, "BigBonusLevel"), bigbonusResultPopup=ref(GAME + "/BigResult"),
                bigbonusResultText=ref(GAME + "/BigResult/Money", "Text"))
    return obj(GAME, [game], [big, result], transform={"type": "RectTransform"})


def station():
    # Row 0 collects the guest symbol; the script counts the guests that arrive and completes the row
    # when the train is full (its own condition), then plays its train bonus.
    row = dict(plotCheck=1, collectSymbolId=[GUEST_SYMBOL], plotAction=7, plotCondition=3, plotComplete=1,
               collectMax=1, mc1=True, mb1=True)
    common = comp("Plot_Common", st1=True, plotData=[row], levelInitState=True)
    fs_result = "FreeSpinResult"
    script = comp(
        "Plot600",
        guestCollect=ref(ROOT + "/Flyer/Icon", "SpriteRenderer"),
        trainAni=ref(ROOT + "/Platform/Train", "Animator"), train=ref(ROOT + "/Platform/Train", "SpriteRenderer"),
        progress=ref(ROOT + "/Platform", "SpriteRenderer"),
        upgradeTrain=[ref(ROOT + "/Badge%d" % k) for k in range(LEVELS)],
        currentLevel=[ref(ROOT + "/Level%d" % k, "Animator") for k in range(LEVELS)],
        guestCountText=ref(ROOT + "/Count", "Text"),
        guestSprite=["Plot/stage600/guest_%d" % k for k in range(LEVELS)],
        guestHeadSprite=["Plot/stage600/head_%d" % k for k in range(LEVELS)],
        trainRoot=ref(ROOT + "/TrainRoot", "Transform"),
        firstTrainAni=ref(ROOT + "/TrainRoot/Loco", "Animator"),
        firstTrainSpr=ref(ROOT + "/TrainRoot/Loco", "SpriteRenderer"),
        trainObjects=[{"col": []}] + [{"col": [ref(ROOT + "/TrainRoot/Car%d_%d" % (k, i), "Train") for i in range(2)]}
                                      for k in range(1, CAR_TYPES + 1)],
        trainBodySprite=[["Plot/stage600/body_%d_%d" % (lv, t) for t in range(CAR_TYPES + 1)] for lv in range(LEVELS)],
        coinParticle=ref(ROOT + "/Coins", "ParticleSystem"),
        moneyText=ref(ROOT + "/BonusUI/Money", "Text"),
        fsMultiTextUI=ref("FreeSpinLook/Multi/Label", "Text"), fsMultiObj=ref("FreeSpinLook/Multi"),
        fsStartMultiText=ref("FreeSpinLook/Start/Multi", "Text"),
        fsStartTrain=ref("FreeSpinLook/Start/Train", "Image"),
        fsResultMoney=ref(fs_result + "/Money", "Text"), fsResultFormulaText=ref(fs_result + "/Formula", "Text"),
        fsResultMultiText=ref(fs_result + "/Multi", "Text"), fsResultTrain=ref(fs_result + "/Train", "Image"),
        fsResultTrainSpr=["Plot/stage600/train_%d" % k for k in range(LEVELS)],
        fsAmountResultText=ref(fs_result + "/Amount", "Text"),
        bonusStartAni=[ref(ROOT + "/BonusUI/Flag%d" % i, "Animator") for i in range(2)],
        readyAni=ref(ROOT + "/Ready", "Animator"), bonusUI=ref(ROOT + "/BonusUI", "Animator"),
        bigbonusGame=ref(GAME, "BonusGame"), guestSymbolId=GUEST_SYMBOL, maxUpgradeLevel=LEVELS,
        # The tuning's own lists come with the stage info; these are what a stage without it plays.
        maxGuestCount=[5, 6, 7, 8], numTrain=[1, 2, 3, 4], symbolId=CARGO_SYMBOLS,
        fsMultiplier=[[1.1, 1.2, 1.3, 1.4]] * 3,
        collectTime=0.5, movePerSecond=WALK_SPEED, trainSpeed=10, bonusSpinInterval=0.5,
        bigBonus=ref(GAME + "/Big", "BigBonusLevel"))
    platform = obj("Platform", [comp("SpriteRenderer", sprite="Plot/stage600/platform")],
                   [obj("Train", [comp("SpriteRenderer", sprite="Plot/stage600/train_0"), animator("stage600_train")],
                        transform={"position": [TRAIN_X, 0, 0]})],
                   transform={"position": [PLATFORM_X, 0, 0]})
    pieces = [obj("Loco", [comp("SpriteRenderer", sprite="Plot/stage600/body_0_0"), animator("stage600_loco")],
                  transform={"position": [LOCO_X, 0, 0]})]
    pieces += [car(k, i) for k in range(1, CAR_TYPES + 1) for i in range(2)]
    bonus_ui = obj("BonusUI", [animator("stage600_show")],
                   [text("Money")] + [obj("Flag%d" % i, [animator("stage600_show")]) for i in range(2)], active=False)
    children = [platform, text("Count"), obj("Ready", [animator("stage600_ready")]), bonus_ui,
                obj("TrainRoot", [], pieces, transform={"position": [0, -3.2, 0]}),
                obj("Coins", [comp("ParticleSystem")]),
                obj("Flyer", [], [obj("Icon", [comp("SpriteRenderer")])], active=False)]
    children += [obj("Level%d" % k, [comp("Animator")], active=k == 0) for k in range(LEVELS)]
    children += [obj("Badge%d" % k, active=False) for k in range(LEVELS)]
    # The guests' and money texts' pool lives in the station, so whatever keeps the plot keeps it too.
    children += shelf()
    return obj(ROOT, [common, script], children, transform={"position": [0, 3.2, 0]})


def shelf():
    guest = obj("Guest", [comp("SpriteRenderer", sprite="Plot/stage600/head_0"), animator("stage600_guest"),
                          comp("AnimationEvent")])
    money = obj("Money", [comp("TextMesh")])
    pool = obj("collectPool", [comp("SpawnPool", templates=[{"name": "guest", "object": ref(ROOT + "/TrainShelf/Guest")},
                                                            {"name": "money", "object": ref(ROOT + "/TrainShelf/Money")}])])
    return [obj("TrainShelf", [], [guest, money], active=False), pool]


def plot_call(method):
    return {"target": ref(ROOT, "Plot600"), "method": method}


def scene_objects(sno, objects):
    by_name = {o["name"]: o for o in objects}
    hub = by_name["StageSceneData"]["components"][0]["fields"]
    hub["optPlotBonus"] = True  # a train filled in free spins leaves once the run has ended
    init = by_name["StageSceneInit"]["components"][0]
    init.setdefault("fields", {}).update(genType=2, plot=ref(ROOT))  # the train machine's generator
    # Free spins: the look tells the plot they began (its multiplier and badge), the result popup counts
    # the multiplied total, and its close takes the badge off.
    look = by_name["FreeSpinLook"]
    look["components"] += [animator("stage600_relay"),
                           comp("AnimationEvent", otherEvents=[[plot_call("Ev_FreeSpin"), plot_call("FSMultiAppear")],
                                                               []])]
    look["children"] += [obj("Multi", [], [text("Label")], active=False),
                         obj("Start", [], [text("Multi"), obj("Train", [comp("Image")], transform={"type": "RectTransform"})],
                             transform={"type": "RectTransform"})]
    result = by_name["FreeSpinResult"]
    result["components"] += [animator("stage600_relay"),
                             comp("AnimationEvent", otherEvents=[[], [plot_call("FSResultAnim")]])]
    result["children"][-1:-1] = [text("Multi"), obj("Train", [comp("Image")], transform={"type": "RectTransform"})]
    close = result["children"][-1]
    close["components"][1]["fields"]["onClick"].append(plot_call("FreeSpinEn"))
    return objects + [station(), big_game()]
