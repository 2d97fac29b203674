"""The scenes of the ballpark (200) and burger shop (300) sample stages, built for scripts/pack_stage.py.

Stage 200 is the plain machine whose last reel is a baseball reel: symbols 14 (coin) to 19 (plays) and 20
(blank) in normal spins, the free-spin multipliers 21 to 23 in free spins. The last reel's play in a row a
paying line crosses is the home team's hit or out (or the visitors'); a home win starts the ball game's
pick bonus, a loss or a draw pays a consolation and a new game begins.

Stage 300 is the plain machine as a burger shop: a paying line of fruit 4 or 3 brings a guest to the
counter (two at most), paying lines of the ingredient fruits (5 the bun, 2 the patty, 1 the cheese) stack
the guests' burgers by their recipes, the first-served guest first; each burger pays its guest's reward,
and the level's number of burgers starts the shop's pick bonus.

The figures' animations are small controllers packed beside the scene: a batter's appearance tells the
game it is ready (through its animation relay), each base it reaches is counted, and the message board
says when its message is gone (a new game waits for it).
"""
import json

from pack_stage import button, comp, obj, ref, text

BALLPARK_STAGE = 200
BALL_SYMBOLS = 26  # the fruits, the scatter and the respin symbol (0 to 7), the ball reel's 14 to 25
RUNNERS = 6
INNINGS = 4  # score boards of innings 0 to 3
BALL_LEVELS = 4  # gauge places: three pick levels and the big bonus
BALL_PICKS = 5
# Each pick level's hidden wins and the picks it gives: a win ends the game a place up the gauge, and a
# game without one leaves the gauge where it was; the last place plays the big bonus.
BALL_WINS = (([0, 1, 0, 1, 0], 2), ([1, 0, 0, 0, 0], 2), ([0, 0, 1, 0, 0], 1))
BIG_PICKS = 6
APPEAR_TIME, RUN_TIME = 0.5, 0.1
SELECT_WIN = 4  # a pick level that ends at its first win, the gauge a place up
GAUGE_TRIGGERS = ["level", "win", "reset"]
BALL_SPRITES = (["Plot/stage200/digit_%d" % d for d in range(10)] +
                ["Plot/stage200/%s" % n for n in ("home", "visitor", "out1", "out2", "out3", "homerun", "defense",
                                                  "offense", "win", "lose", "draw", "playball")] +
                ["Plot/stage200/multi_%d" % m for m in (2, 3, 4, 5)])


def trig(name):
    return {"name": name, "type": "trigger"}


def on_trigger(name, to, any_state=True):
    t = {"to": to, "conditions": [{"parameter": name, "mode": "trigger"}]}
    if any_state:
        t["any"] = True
    return t


def runner_controller(k):
    # A batter: it appears (then is ready), runs base by base up to its "Base" count (each base reached
    # counted by the game), is put out, or comes back where a saved game left it.
    states = [{"name": "idle", "length": 1, "loop": True},
              {"name": "appear", "length": APPEAR_TIME,
               "events": [{"time": APPEAR_TIME - 0.05, "function": "PlayEventOther"}]},
              {"name": "out", "length": APPEAR_TIME}, {"name": "import", "length": 0.05}]
    states += [{"name": "at%d" % b, "length": 1, "loop": True} for b in range(4)]
    states += [{"name": "run%d" % b, "length": RUN_TIME,
                "events": [{"time": RUN_TIME - 0.02, "function": "PlayEventIntParam"}]} for b in range(1, 5)]
    states.append({"name": "scored", "length": 1, "loop": True})
    moves = [on_trigger("appear", "appear"), on_trigger("out", "out"), on_trigger("import", "import"),
             {"from": "appear", "to": "at0", "exitTime": 1}, {"from": "out", "to": "idle", "exitTime": 1}]
    for b in range(1, 5):
        moves.append({"from": "at%d" % (b - 1), "to": "run%d" % b,
                      "conditions": [{"parameter": "Base", "mode": "greater", "value": b - 1}]})
        moves.append({"from": "run%d" % b, "to": "at%d" % b if b < 4 else "scored", "exitTime": 1})
        if b < 4:
            moves.append({"from": "import", "to": "at%d" % b,
                          "conditions": [{"parameter": "Base", "mode": "equals", "value": b}]})
    return {"name": "stage200_runner%d" % k, "defaultState": "idle",
            "parameters": [trig("appear"), trig("out"), trig("import"), {"name": "home", "type": "bool"},
                           {"name": "Base", "type": "int", "default": 0}],
            "states": states, "transitions": moves}


def one_shot(name, triggers, length, event=None):
    # A board that plays one of its triggers' states once and goes back to idle; `event` is sent near
    # the end of each.
    states = [{"name": "idle", "length": 1, "loop": True}]
    for t in triggers:
        s = {"name": t, "length": length}
        if event:
            s["events"] = [{"time": length - 0.05, "function": event}]
        states.append(s)
    moves = [on_trigger(t, t) for t in triggers] + [{"from": t, "to": "idle", "exitTime": 1} for t in triggers]
    return {"name": name, "defaultState": "idle", "parameters": [trig(t) for t in triggers], "states": states,
            "transitions": moves}


def controllers(sno):
    if sno == SHOP_STAGE:
        return shop_controllers()
    if sno != BALLPARK_STAGE:
        return []
    out = [("stage200_runner%d" % k, runner_controller(k)) for k in range(RUNNERS)]
    out += [("stage200_message", one_shot("stage200_message", ["msg", "congrats"], 1.0, "PlayEventIntParam")),
            ("stage200_turn", one_shot("stage200_turn", ["home", "appear"], 0.6)),
            ("stage200_score", one_shot("stage200_score", ["appear"], 0.5)),
            ("stage200_gauge", one_shot("stage200_gauge", GAUGE_TRIGGERS, 0.5)),
            ("stage200_coin", {"name": "stage200_coin", "defaultState": "play",
                               "states": [{"name": "play", "length": 0.8}], "transitions": []})]
    return out


def assets(sno):
    """The plot stage's extra bundle assets: (path, kind, bytes)."""
    return [("controllers/%s.json" % name, "controller", json.dumps(c, indent=1).encode() + b"\n")
            for name, c in controllers(sno)]


def sprites(sno):
    names = BALL_SPRITES if sno == BALLPARK_STAGE else SHOP_SPRITES if sno == SHOP_STAGE else []
    return [{"name": name, "texture": "plot", "rect": [100 * (i % 20), 100 * (i // 20), 100, 100]}
            for i, name in enumerate(names)]


def animator(controller):
    return comp("Animator", controllerPath="controllers/" + controller)


def board(name, x, y):
    # A score board: the units digit, its first child the tens digit.
    return obj(name, [comp("SpriteRenderer", sprite="Plot/stage200/digit_0")],
               [obj("Tens", [comp("SpriteRenderer", sprite="Plot/stage200/digit_0")], active=False,
                    transform={"position": [-0.3, 0, 0]})], active=False, transform={"position": [x, y, 0]})


def runner(k):
    script = ref("Ballpark", "Plot200")
    relay = comp("AnimationEvent", otherEvents=[[{"target": script, "method": "SetIsReady"}]],
                 IntParamEvent=[{"target": script, "method": "RunnerPosition", "arg": k}])
    return obj("Runner%d" % k, [comp("SpriteRenderer", sprite="Plot/stage200/home"),
                                animator("stage200_runner%d" % k), relay], active=False)


def ball_pick_level(k, wins, tries):
    # A pick level: five balls hide shares of the level's bonus money, some the win that ends the game a
    # place up the gauge.
    base = "BallGame/Level%d" % k
    picks = [obj("Pick%d" % i, [comp("SelectObject", rewardText=ref(base + "/Pick%d/Reward" % i, "Text"),
                                     rewardObj=ref(base + "/Pick%d/Reward" % i))],
                 [text("Reward")], transform={"type": "RectTransform"}) for i in range(BALL_PICKS)]
    level = comp("GameLevel", bonusRoot=ref("BallGame", "BonusGame"), selectType=SELECT_WIN, rewardType=[2, 3],
                 rewardValue=[{"col": [0] * BALL_PICKS}, {"col": wins}], maxCount=tries,
                 selectObjects=[ref(base + "/Pick%d" % i, "SelectObject") for i in range(BALL_PICKS)])
    return obj("Level%d" % k, [level], picks, active=False, transform={"type": "RectTransform"})


def ball_big_level():
    # The top level's trophies: a ladder of the big bonus money's shares, its top the big prize.
    base = "BallGame/Big"
    picks = [obj("Trophy%d" % i, [comp("SelectObject", rewardText=ref(base + "/Trophy%d/Reward" % i, "Text"),
                                       rewardObj=ref(base + "/Trophy%d/Reward" % i),
                                       rewardImage=ref(base + "/Trophy%d" % i, "Image")), comp("Image")],
                 [text("Reward")], transform={"type": "RectTransform"}) for i in range(BIG_PICKS)]
    level = comp("BigBonusLevel", bonusRoot=ref("BallGame", "BonusGame"), selectType=0, rewardType=[6],
                 rewardValue=[{"col": list(range(BIG_PICKS))}], maxCount=1, baseBigBonusCount=2,
                 selectObjects=[ref(base + "/Trophy%d" % i, "SelectObject") for i in range(BIG_PICKS)])
    return obj("Big", [level], picks, active=False, transform={"type": "RectTransform"})


def ball_game():
    result = result_popup("BallGame", "Result")
    big_result = result_popup("BallGame", "BigResult")
    levels = [ball_pick_level(k, wins, tries) for k, (wins, tries) in enumerate(BALL_WINS)]
    game = comp("BonusGame", pageChangeType=2, startWaitTime=0,
                gameLevels=[ref("BallGame/Level%d" % k, "GameLevel") for k in range(3)] +
                [ref("BallGame/Big", "BigBonusLevel")],
                bigBonusLevel=ref("BallGame/Big", "BigBonusLevel"),
                gaugeObject=[ref("BallGame/Gauge/Cell%d" % i, "Animator") for i in range(BALL_LEVELS)],
                moveToGaugeObj=ref("BallGame/ToGauge", "Image"),
                resultPopup=ref("BallGame/Result"), resultText=ref("BallGame/Result/Money", "Text"),
                bigbonusResultPopup=ref("BallGame/BigResult"),
                bigbonusResultText=ref("BallGame/BigResult/Money", "Text"))
    # The gauge's places, and the won pick's picture that flies up to the next one.
    gauge = obj("Gauge", [], [obj("Cell%d" % i, [animator("stage200_gauge")]) for i in range(BALL_LEVELS)])
    flier = obj("ToGauge", [comp("Image")], active=False, transform={"type": "RectTransform"})
    return obj("BallGame", [game], levels + [ball_big_level(), result, big_result, gauge, flier],
               transform={"type": "RectTransform"})


def ballpark():
    # Row 0 is the ball game: the script checks the last reel, plays the hits and outs, ends the game
    # and, on a home win, marks the row for its pick bonus.
    row = dict(plotCheck=7, plotAction=7, plotCondition=3, plotComplete=5, mc1=True,
               targetBonusGame=ref("BallGame", "BonusGame"))
    common = comp("Plot_Common", st1=True, plotData=[row], levelInitState=True)
    sprite = lambda n: "Plot/stage200/" + n  # noqa: E731
    message_relay = comp("AnimationEvent", IntParamEvent=[{"target": ref("Ballpark", "Plot200"),
                                                           "method": "MessageDisappear"}])
    script = comp("Plot200", winBonusCount=1, loseRate=0.5, drawRate=1,
                  homeLight=ref("Ballpark/HomeLamp"), visitorLight=ref("Ballpark/VisitorLamp"),
                  outLight=[ref("Ballpark/Out%d" % i) for i in range(2)],
                  homeScore=[ref("Ballpark/Home%d" % i, "SpriteRenderer") for i in range(INNINGS)],
                  visitorScore=[ref("Ballpark/Visitor%d" % i, "SpriteRenderer") for i in range(INNINGS)],
                  homeTotalScore=ref("Ballpark/HomeTotal", "SpriteRenderer"),
                  visitorTotalScore=ref("Ballpark/VisitorTotal", "SpriteRenderer"),
                  messageRenderer=ref("Ballpark/Message", "SpriteRenderer"),
                  messageAni=ref("Ballpark/Message", "Animator"),
                  turnRenderer=ref("Ballpark/Turn", "SpriteRenderer"), turnAni=ref("Ballpark/Turn", "Animator"),
                  runner=[ref("Ballpark/Runner%d" % k, "SpriteRenderer") for k in range(RUNNERS)],
                  runnerAni=[ref("Ballpark/Runner%d" % k, "Animator") for k in range(RUNNERS)],
                  getScore=[ref("Ballpark/Score%d" % i, "Animator") for i in range(2)],
                  gaugeParent=ref("Ballpark/Gauge", "Transform"),
                  batterAppearTime=APPEAR_TIME, baseRunTime=RUN_TIME,
                  out1=sprite("out1"), out2=sprite("out2"), out3=sprite("out3"), homerun=sprite("homerun"),
                  defense=sprite("defense"), offense=sprite("offense"), winSprite=sprite("win"),
                  loseSprite=sprite("lose"), drawSprite=sprite("draw"), playBall=sprite("playball"),
                  multiSpr=[sprite("multi_%d" % m) for m in (2, 3, 4, 5)],
                  payModule=ref("Engine", "Pay_Std"), lastReel=ref("ReelGroup/Reel4", "Reel"),
                  coinAnim=ref("Ballpark/Coin", "Animator"), plotCoinText=ref("Ballpark/Coin/Money", "Text"),
                  bigBonus=ref("BallGame/Big", "BigBonusLevel"))
    children = [obj("Gauge", [], [obj("Place%d" % i) for i in range(BALL_LEVELS)]),
                obj("HomeLamp", active=False), obj("VisitorLamp", active=False)]
    children += [obj("Out%d" % i, active=False) for i in range(2)]
    children += [board("Home%d" % i, -2 + i, -0.5) for i in range(INNINGS)]
    children += [board("Visitor%d" % i, -2 + i, 0.5) for i in range(INNINGS)]
    children += [board("HomeTotal", 2.5, -0.5), board("VisitorTotal", 2.5, 0.5)]
    children += [obj("Message", [comp("SpriteRenderer"), animator("stage200_message"), message_relay]),
                 obj("Turn", [comp("SpriteRenderer"), animator("stage200_turn")], active=False)]
    children += [runner(k) for k in range(RUNNERS)]
    children += [obj("Score%d" % i, [comp("SpriteRenderer"), animator("stage200_score")], active=False)
                 for i in range(2)]
    children.append(obj("Coin", [animator("stage200_coin")], [text("Money")], active=False))
    return obj("Ballpark", [common, script], children, transform={"position": [0, 3.2, 0]})


def objects(sno):
    """The plot stage's own scene objects, after the machine's."""
    if sno == BALLPARK_STAGE:
        return [ballpark(), ball_game()]
    if sno == SHOP_STAGE:
        return shop_objects()
    return []


# ----- Stage 300: the burger shop -----

SHOP_STAGE = 300
GUEST_SYMBOLS = [4, 3]          # guest kinds 0 and 1
INGREDIENT_SYMBOLS = [5, 2, 1]  # codes 0 (bun), 1 (patty), 2 (cheese)
RECIPE_SIZE = 4                 # the longest recipe, bun to bun
BURGERS_MAX = 5                 # markers for the most burgers a level asks
SHOP_LEVELS = 4                 # gauge places: three pick levels and the big bonus
# Each pick level's hidden wins and the picks it gives: a win ends the game a place up the gauge, and a
# game without one leaves the gauge where it was; the last place plays the big bonus.
PATTY = 1                       # the ingredient a won game puts on the big burger's board
FLIGHT_EVENT = 0.8              # the won pick's picture lands just before its one-second flight ends
SHOP_WINS = (([0, 1, 0, 1, 0], 2), ([1, 0, 0, 0, 0], 2), ([0, 0, 1, 0, 0], 1))
SHOP_SPRITES = (["Plot/stage300/guest_%d" % k for k in range(len(GUEST_SYMBOLS))] +
                ["Plot/stage300/icon_%d" % c for c in range(7)] +
                ["Plot/stage300/bubble_%d" % n for n in range(3)] +
                ["Plot/stage300/layer_%d" % c for c in range(len(INGREDIENT_SYMBOLS) + 1)])


def shop_controllers():
    # A guest walks up ("Slot"), waits its turn ("Wait"), moves up when the first guest leaves and
    # cheers its burger; a stand, an ingredient's counter scene, the last burger's scenes and the
    # counter's coin play once.
    guest = {"name": "stage300_guest", "defaultState": "walk",
             "parameters": [{"name": "Slot", "type": "int"}, {"name": "Wait", "type": "int"}, trig("Success"),
                            trig("ChangeFlag")],
             "states": [{"name": "walk", "length": 0.5}, {"name": "wait", "length": 1, "loop": True},
                        {"name": "Success", "length": 0.8}, {"name": "ChangeFlag", "length": 0.5}],
             "transitions": [{"from": "walk", "to": "wait", "exitTime": 1}, on_trigger("Success", "Success"),
                             on_trigger("ChangeFlag", "ChangeFlag"),
                             {"from": "ChangeFlag", "to": "wait", "exitTime": 1}]}
    stand = one_shot("stage300_stand", ["Success"], 0.5)
    stand["parameters"].append({"name": "Slot", "type": "int"})
    complete = {"name": "stage300_complete", "defaultState": "idle",
                "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "Success", "length": 1.0}],
                "transitions": [{"from": "Success", "to": "idle", "exitTime": 1}]}
    return [("stage300_guest", guest), ("stage300_stand", stand),
            ("stage300_select", one_shot("stage300_select", ["select1", "select2"], 0.4)),
            ("stage300_complete", complete),
            ("stage300_counter", one_shot("stage300_counter", ["appear", "close"], 0.5)),
            ("stage300_gauge", one_shot("stage300_gauge", GAUGE_TRIGGERS, 0.5)),
            ("stage300_flight", once("stage300_flight", "fly", 1.0, FLIGHT_EVENT)),
            ("stage300_serve", once("stage300_serve", "serve", 0.5, 0.1)),
            ("stage300_coin", {"name": "stage300_coin", "defaultState": "play",
                               "states": [{"name": "play", "length": 0.6}], "transitions": []})]


def once(name, state, length, event_time):
    # A scene that plays as its object comes up and tells its relay once, `event_time` into it.
    return {"name": name, "defaultState": state,
            "states": [{"name": state, "length": length,
                        "events": [{"time": event_time, "function": "PlayEventIntParam"}]},
                       {"name": "done", "length": 1, "loop": True}],
            "transitions": [{"from": state, "to": "done", "exitTime": 1}]}


def guest_template(k):
    # A guest: its figure, then its bubble (child 1): the check marks first, then the recipe's icons.
    marks = obj("Marks", [], [obj("Mark%d" % i, active=False) for i in range(RECIPE_SIZE)])
    icons = [obj("Icon%d" % i, [comp("SpriteRenderer")]) for i in range(RECIPE_SIZE)]
    bubble = obj("Bubble", [comp("SpriteRenderer")], [marks] + icons, transform={"position": [0, 1.4, 0]})
    return obj("Guest%d" % k, [animator("stage300_guest")],
               [obj("Figure", [comp("SpriteRenderer", sprite="Plot/stage300/guest_%d" % k)]), bubble])


def stand(k):
    layers = [obj("Layer%d" % i, [comp("SpriteRenderer", sortingOrder=i)], active=False) for i in range(RECIPE_SIZE)]
    return obj("Stand%d" % k, [animator("stage300_stand")], layers, active=False,
               transform={"position": [-1 + 2 * k, -1, 0]})


def result_popup(game, name):
    # A game's result: its money and the button that closes it, which settles the game.
    close = button("Close")
    close["components"][1]["fields"] = {"onClick": [{"target": ref(game, "BonusGame"), "method": "ClosePopup"}]}
    return obj(name, [], [text("Money"), close], active=False, transform={"type": "RectTransform"})


def shop_game():
    result = result_popup("ShopGame", "Result")
    big_result = result_popup("ShopGame", "BigResult")
    levels = []
    for k, (wins, tries) in enumerate(SHOP_WINS):
        base = "ShopGame/Level%d" % k
        picks = [obj("Pick%d" % i, [comp("SelectObject", rewardText=ref(base + "/Pick%d/Reward" % i, "Text"),
                                         rewardObj=ref(base + "/Pick%d/Reward" % i))],
                     [text("Reward")], transform={"type": "RectTransform"}) for i in range(BALL_PICKS)]
        level = comp("GameLevel", bonusRoot=ref("ShopGame", "BonusGame"), selectType=SELECT_WIN, rewardType=[2, 3],
                     rewardValue=[{"col": [0] * BALL_PICKS}, {"col": wins}], maxCount=tries,
                     selectObjects=[ref(base + "/Pick%d" % i, "SelectObject") for i in range(BALL_PICKS)])
        levels.append(obj("Level%d" % k, [level], picks, active=False, transform={"type": "RectTransform"}))
    base = "ShopGame/Big"
    trophies = [obj("Tray%d" % i, [comp("SelectObject", rewardText=ref(base + "/Tray%d/Reward" % i, "Text"),
                                        rewardObj=ref(base + "/Tray%d/Reward" % i),
                                        rewardImage=ref(base + "/Tray%d" % i, "Image")), comp("Image")],
                    [text("Reward")], transform={"type": "RectTransform"}) for i in range(BIG_PICKS)]
    big = comp("BigBonusLevel", bonusRoot=ref("ShopGame", "BonusGame"), selectType=0, rewardType=[6],
               rewardValue=[{"col": list(range(BIG_PICKS))}], maxCount=1, baseBigBonusCount=2,
               selectObjects=[ref(base + "/Tray%d" % i, "SelectObject") for i in range(BIG_PICKS)])
    game = comp("BonusGame", pageChangeType=2, startWaitTime=0,
                gameLevels=[ref("ShopGame/Level%d" % k, "GameLevel") for k in range(3)] +
                [ref("ShopGame/Big", "BigBonusLevel")],
                bigBonusLevel=ref("ShopGame/Big", "BigBonusLevel"),
                gaugeObject=[ref("ShopGame/Gauge/Cell%d" % i, "Animator") for i in range(SHOP_LEVELS)],
                moveToGaugeObj=ref("ShopGame/ToGauge", "Image"),
                resultPopup=ref("ShopGame/Result"), resultText=ref("ShopGame/Result/Money", "Text"),
                bigbonusResultPopup=ref("ShopGame/BigResult"),
                bigbonusResultText=ref("ShopGame/BigResult/Money", "Text"))
    # The gauge's places, and the won pick's picture that flies up to the next one.
    gauge = obj("Gauge", [], [obj("Cell%d" % i, [animator("stage300_gauge")]) for i in range(SHOP_LEVELS)])
    # Each won game's picture lands on the shop's board as a patty for the big burger; the big bonus
    # serves that burger and clears the board.
    flier = obj("ToGauge", [comp("Image"), animator("stage300_flight"),
                            comp("AnimationEvent", IntParamEvent=[{"target": ref("Shop", "Plot300"),
                                                                   "method": "BurgerCollect", "arg": PATTY}])],
                active=False, transform={"type": "RectTransform"})
    big_obj = obj("Big", [big, animator("stage300_serve"),
                          comp("AnimationEvent", IntParamEvent=[{"target": ref("Shop", "Plot300"),
                                                                 "method": "ResetCollect"}])],
                  trophies, active=False, transform={"type": "RectTransform"})
    return obj("ShopGame", [game],
               levels + [big_obj, result, big_result, gauge, flier], transform={"type": "RectTransform"})


def shop_objects():
    # Row 0 counts the burgers: the line check finds the guests and ingredients on the paying lines and
    # the script serves them; the level's count starts the shop's pick bonus.
    row = dict(plotCheck=5, collectSymbolId=GUEST_SYMBOLS + INGREDIENT_SYMBOLS, plotAction=7, plotCondition=2,
               plotComplete=1, collectMax=3, targetBonusGame=ref("ShopGame", "BonusGame"))
    common = comp("Plot_Common", st1=True, st2=ref("Shop/Counter", "Animator"), plotData=[row],
                  levelInitState=True)
    sprite = lambda n: "Plot/stage300/" + n  # noqa: E731
    script = comp("Plot300", guestSymbolId=GUEST_SYMBOLS, guestRewardRate=[1, 2],
                  ingredientSymbolId=INGREDIENT_SYMBOLS,
                  recipe=[{"col": [0, 1, 0]}, {"col": [0, 1, 2, 0]}],
                  recipeSprites=[sprite("icon_%d" % c) for c in range(7)],
                  ingredientSize=[0.25, 0.3, 0.1], ingredientMoveTime=0.3, completeWaitTime=0.3,
                  successGuestWaitTime=0.3, guestParent=ref("Shop/Guests", "Transform"),
                  progress=[ref("Shop/Markers/Place%d/Lamp" % i) for i in range(BURGERS_MAX)],
                  recipeBack=[sprite("bubble_%d" % n) for n in range(3)],
                  ingredientAnimators=[ref("Shop/Select%d" % c, "Animator")
                                       for c in range(len(INGREDIENT_SYMBOLS) + 1)],
                  coinText=[ref("Shop/Reward%d" % k, "Text") for k in range(2)],
                  burgers=[ref("Shop/Stand%d" % k, "Animator") for k in range(2)],
                  completeAniFirst=ref("Shop/CompleteFirst", "Animator"),
                  completeAniLater=ref("Shop/CompleteLater", "Animator"),
                  makeCnt=[3, 4, 5], gaugeParent=ref("Shop/Gauge", "Transform"),
                  levelIngredients=[ref("Shop/Collected%d" % i, "Image") for i in range(3)],
                  ingredients=[sprite("icon_%d" % c) for c in range(3)],
                  upperMask=ref("Shop/CounterMask", "SpriteMask"))
    children = [obj("Gauge", [], [obj("Place%d" % i) for i in range(SHOP_LEVELS)]),
                # The guests' mask material is copied from this sprite's.
                obj("Guests", [], [obj("empty_sprite", [comp("SpriteRenderer")])],
                    transform={"position": [0, 0.5, 0]}),
                obj("Markers", [], [obj("Place%d" % i, [], [obj("Lamp", active=False)], active=False)
                                    for i in range(BURGERS_MAX)], transform={"position": [0, 2, 0]}),
                obj("Counter", [animator("stage300_counter")]), obj("CounterMask", [comp("SpriteMask")]),
                obj("CompleteFirst", [animator("stage300_complete")]),
                obj("CompleteLater", [animator("stage300_complete")], active=False)]
    children += [obj("Select%d" % c, [animator("stage300_select"), comp("SpriteRenderer")])
                 for c in range(len(INGREDIENT_SYMBOLS) + 1)]
    children += [obj("Reward%d" % k, [comp("Text")], transform={"type": "RectTransform"}) for k in range(2)]
    children += [stand(k) for k in range(2)]
    children += [obj("Collected%d" % i, [comp("Image")], transform={"type": "RectTransform"}) for i in range(3)]
    shop = obj("Shop", [common, script], children, transform={"position": [0, 3.2, 0]})
    shelf = obj("GuestShelf", [], [guest_template(k) for k in range(len(GUEST_SYMBOLS))] +
                [obj("Coin", [animator("stage300_coin"), comp("SpriteRenderer")])], active=False)
    pools = [obj("GuestPool", [comp("SpawnPool", templates=[{"name": str(k), "object": ref("GuestShelf/Guest%d" % k)}
                                                              for k in range(len(GUEST_SYMBOLS))])]),
             obj("PlotCoin", [comp("SpawnPool", templates=[{"name": "Coin", "object": ref("GuestShelf/Coin")}])])]
    return [shop, shop_game(), shelf] + pools
