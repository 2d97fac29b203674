"""The lantern fair sample stage (500, engine v1), built for scripts/pack_stage.py.

The plain five-reel machine whose bonus symbol (8, three on the first three reels) starts the multi
bonus: a prize wheel of sixteen segments whose steps the in-app server deals (act 16005). Free spins sit
on segment 0, the Princess pick game on 4, the Armory pick game on 8, the jackpot game on 12 and coins on
2, 3, 6, 7, 10, 11, 14 and 15 (amounts from the tuning's coin shares); the other segments are tickets. Each stop is
followed by the retrigger game of two lanterns: one turns the wheel again, the other ends the bonus with
its consolation coin, and the total result popup's button counts the bonus up on the coins. The stage's
plot hands every save and the tuning on to the bonus. The lock respin symbol (7, on the last reel) holds
its cell and makes the next spin a free respin.
"""
import json

from pack_stage import button, comp, obj, prize_wheel, ref, text
from stages import s400  # the engine-v1 machine

STAGE = 500
SYMBOL_COUNT = {STAGE: 9}  # the fruits 0 to 5, the scatter 6, the lock respin symbol 7, the bonus 8
RESPIN_SYMBOL = 7
ROOT = "MultiBonus"
PRINCESS_PICKS = 5  # lanterns of the Princess game, each hiding a share of its budget ("pPer")
ARMORY_PICKS = 5    # shields of each Armory level, each hiding a share of its budget ("aPer", a row a level)
ARMORY_LEVELS = 2
JACKPOT_PICKS = 5   # boxes of the jackpot game, one per share of its ladder ("bigSelPer")
FREE_SPINS = 8
# Each pick game hides the top bar as it opens; its last level's animated page change brings it back (the
# jackpot game's own close does that for it).
LAST_LEVEL_SHOWS_TOP = 3

# (kind, amount) of each segment: kind 0 coin (positive amount), 1 ticket, 2 jackpot, 3 pick game (-1 the
# Princess game, -2 the Armory game), 4 free spins. A pick step lands on 4; the Armory sits on 8, where the
# server's kind-1 steps land.
WHEEL = [(4, 0), (1, 0), (0, 1), (0, 1), (3, -1), (1, 0), (0, 1), (0, 1),
         (3, -2), (1, 0), (0, 1), (0, 1), (2, 0), (1, 0), (0, 1), (0, 1)]

JACKPOT_APPEAR = {"name": "stage500_jackpot", "defaultState": "idle",
                  "states": [{"name": "idle", "length": 0},
                             {"name": "appear", "length": 1.0, "events": [{"function": "SelectEnable", "time": 1.0}]}],
                  "transitions": []}


# The bonus screen's animator: its "retrigger" after a pick game (state 4) or a free-spin run (state 6)
# brings the retrigger game on; after a coin or a ticket (state 3) the bonus has brought it on itself.
BONUS_SCREEN = {"name": "stage500_bonus", "defaultState": "idle",
                "parameters": [{"name": "state", "type": "int"}, {"name": "retrigger", "type": "trigger"}],
                "states": [{"name": "idle", "length": 1, "loop": True},
                           {"name": "retrigger", "length": 0.5, "events": [{"function": "Retrigger", "time": 0.1}]},
                           {"name": "retrigger_shown", "length": 0.5}],
                "transitions": [{"to": "retrigger", "any": True,
                                 "conditions": [{"parameter": "retrigger", "mode": "trigger"},
                                                {"parameter": "state", "mode": "greater", "value": 3}]},
                                {"to": "retrigger_shown", "any": True,
                                 "conditions": [{"parameter": "retrigger", "mode": "trigger"}]},
                                {"from": "retrigger", "to": "idle", "exitTime": 1},
                                {"from": "retrigger_shown", "to": "idle", "exitTime": 1}]}


def assets(sno):
    return [("controllers/%s.json" % c["name"], "controller", json.dumps(c).encode())
            for c in (s400.SPIN_BAR, JACKPOT_APPEAR, BONUS_SCREEN)]


def picks(base, count, item="Pick", image=False):
    out = []
    for i in range(count):
        fields = dict(rewardText=ref(base + "/%s%d/Reward" % (item, i), "Text"), index=i)
        components = [comp("SelectObject", **fields)]
        children = [text("Reward")]
        if image:
            # The prize's picture is a child: a box whose prize shows no picture stays on screen to be picked.
            components[0]["fields"]["rewardImage"] = ref(base + "/%s%d/Prize" % (item, i), "Image")
            children.append(obj("Prize", [comp("Image")], transform={"type": "RectTransform"}))
        out.append(obj("%s%d" % (item, i), components, children, transform={"type": "RectTransform"}))
    return out


def result_popup(game_path, name="Result"):
    close = button("Close")
    close["components"][1]["fields"] = {"onClick": [{"target": ref(game_path, "BonusGame"), "method": "ClosePopup"}]}
    return obj(name, [], [text("Money"), close], active=False, transform={"type": "RectTransform"})


def princess_game():
    # The wheel's pick game: five lanterns hide shares of the step's budget; two picks.
    root = ROOT + "/Princess"
    base = root + "/Level0"
    level = comp("GameLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[2],
                 rewardValue=[{"col": []}], maxCount=2,
                 selectObjects=[ref(base + "/Pick%d" % i, "SelectObject") for i in range(PRINCESS_PICKS)])
    game = comp("BonusGame", pageChangeType=LAST_LEVEL_SHOWS_TOP, startWaitTime=0, gameLevels=[ref(base, "GameLevel")],
                resultPopup=ref(root + "/Result"), resultText=ref(root + "/Result/Money", "Text"))
    game["enabled"] = False  # the wheel's controller enables the game of its prize
    return obj("Princess", [game],
               [obj("Level0", [level], picks(base, PRINCESS_PICKS), active=False, transform={"type": "RectTransform"}),
                result_popup(root)], transform={"type": "RectTransform"})


def armory_game():
    # The wheel's second pick game: a shield on each of its levels, the level's row of shares of the step's
    # budget; the bonus moves the shares on a row as the game moves a level on.
    root = ROOT + "/Armory"
    levels = []
    for k in range(ARMORY_LEVELS):
        base = root + "/Level%d" % k
        level = comp("GameLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[2],
                     rewardValue=[{"col": []}], maxCount=1,
                     selectObjects=[ref(base + "/Shield%d" % i, "SelectObject") for i in range(ARMORY_PICKS)])
        levels.append(obj("Level%d" % k, [level], picks(base, ARMORY_PICKS, "Shield"), active=False,
                          transform={"type": "RectTransform"}))
    game = comp("BonusGame", pageChangeType=LAST_LEVEL_SHOWS_TOP, startWaitTime=0,
                gameLevels=[ref(root + "/Level%d" % k, "GameLevel") for k in range(ARMORY_LEVELS)],
                resultPopup=ref(root + "/Result"), resultText=ref(root + "/Result/Money", "Text"))
    game["enabled"] = False
    return obj("Armory", [game], levels + [result_popup(root)], transform={"type": "RectTransform"})


def jackpot_game():
    # The wheel's jackpot: a ladder of boxes whose top is the jackpot, the stage's try count of picks.
    root = ROOT + "/Jackpot"
    base = root + "/Big"
    level = comp("MiniJackpotLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[6],
                 rewardValue=[{"col": list(range(JACKPOT_PICKS))}], maxCount=1, baseJackpotCount=2,
                 bigBonusAppear=[ref(base, "Animator")],
                 selectObjects=[ref(base + "/Box%d" % i, "SelectObject") for i in range(JACKPOT_PICKS)])
    appear = comp("Animator", controllerPath="controllers/" + JACKPOT_APPEAR["name"])
    game = comp("BonusGame", pageChangeType=0, startWaitTime=0, gameLevels=[ref(base, "MiniJackpotLevel")],
                resultPopup=ref(root + "/Result"), resultText=ref(root + "/Result/Money", "Text"))
    game["enabled"] = False
    return obj("Jackpot", [game],
               [obj("Big", [level, appear], picks(base, JACKPOT_PICKS, "Box", image=True), active=False,
                    transform={"type": "RectTransform"}), result_popup(root)],
               transform={"type": "RectTransform"})


def retrigger_game():
    # Two lanterns: grade 0 turns the wheel again, grade 1 ends the bonus with the consolation coin.
    root = ROOT + "/Retrigger"
    base = root + "/Level0"
    level = comp("GameLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[1, 2], fixedReward=True,
                 rewardValue=[{"col": [0, 1]}, {"col": []}], maxCount=1,
                 selectObjects=[ref(base + "/Pick%d" % i, "SelectObject") for i in range(2)])
    game = comp("BonusGame", pageChangeType=LAST_LEVEL_SHOWS_TOP, startWaitTime=0, gameLevels=[ref(base, "GameLevel")])
    game["enabled"] = False
    return obj("Retrigger", [game],
               [obj("Level0", [level], picks(base, 2), active=False, transform={"type": "RectTransform"})],
               transform={"type": "RectTransform"})


def multi_bonus():
    close = button("Close")
    close["components"][1]["fields"] = {"onClick": [{"target": ref(ROOT, "MultiBonusController"),
                                                     "method": "CloseEndBonus"}]}
    total = obj("TotalResult", [], [text("Money"), close], active=False, transform={"type": "RectTransform"})
    wheel = prize_wheel(ROOT, WHEEL)
    controller = comp("MultiBonusController",
                      bonusGames=[ref(ROOT + "/Princess", "BonusGame"), ref(ROOT + "/Armory", "BonusGame"),
                                  ref(ROOT + "/Jackpot", "BonusGame")],
                      retriggerGame=ref(ROOT + "/Retrigger", "BonusGame"), wheel=ref(ROOT + "/Wheel", "Wheel2"),
                      totalBonus=ref(ROOT + "/Total", "Text"), coinPopup=ref(ROOT + "/CoinPopup"),
                      ticketPopup=ref(ROOT + "/TicketPopup"), coinText=ref(ROOT + "/CoinPopup/Amount", "Text"),
                      totalResultPopup=ref(ROOT + "/TotalResult"),
                      totalResultText=ref(ROOT + "/TotalResult/Money", "Text"), Dark=ref(ROOT + "/Dark"),
                      freespinResultText=ref("FreeSpinResult/Money", "Text"),
                      totalEffect=ref(ROOT + "/TotalEffect", "Effect"),
                      mainAnimator=ref(ROOT, "Animator"), freeSpinCount=FREE_SPINS, popupWaitTime=1,
                      # The Armory game is announced as the wheel stops on it.
                      bonusMent=[None, ref(ROOT + "/ArmoryMent", "Animator")])
    # The highlight around the running total, shown while a prize counts onto it.
    glow = obj("TotalEffect", [comp("Effect", type=3)], transform={"type": "RectTransform", "sizeDelta": [360, 90]})
    return obj(ROOT, [controller, comp("Animator", controllerPath="controllers/" + BONUS_SCREEN["name"])],
               [wheel, text("Total"), glow, obj("CoinPopup", [], [text("Amount")], active=False),
                obj("TicketPopup", active=False), obj("Dark", active=False), total,
                obj("ArmoryMent", [comp("Animator")], active=False),
                princess_game(), armory_game(), jackpot_game(), retrigger_game()],
               transform={"type": "RectTransform"})


def scene(rules, sno):
    doc = s400.scene(rules, sno)
    objects = [o for o in doc["objects"] if o["name"] != "Jackpot"]  # no progressive jackpot here
    by_name = {o["name"]: o for o in objects}
    hub = by_name["StageSceneData"]["components"][0]["fields"]
    del hub["jackpot"]
    hub["bonus"] = ref("Bonus", "Bonus")
    # The lock respin: a spin that shows symbol 7 holds it and spins again for free.
    hub["respin"] = ref("Respin", "Respin")
    respin = obj("Respin", [comp("Respin", type=0, respinSymbolId=RESPIN_SYMBOL, symbolActionTime=1,
                                 respinAnimation=ref("Respin/Banner", "Animator"))],
                 [obj("Banner", [comp("Animator")], active=False)])
    # The free-spin result popup closes the wheel's own free spins too: each part closes only its own run.
    result = by_name["FreeSpinResult"]
    result["children"][-1]["components"][1]["fields"]["onClick"].append(
        {"target": ref(ROOT, "MultiBonusController"), "method": "EndFreeSpin"})
    # The stage's plot: the multi bonus's, in the machine's plot place.
    by_name["Plot"]["components"] = [comp("Plot_Don", controller=ref(ROOT, "MultiBonusController"))]
    doc["objects"] = objects + [respin, obj("Bonus", [comp("Bonus", bonusRoot=ref(ROOT))]), multi_bonus()]
    return doc
