"""The scene of the fish-tank stage (1500), for scripts/pack_stage.py.

The machine is the plain one with three foods on the first reel: 7 (shrimp), 8 (worm) and 9 (jelly, a
bad food that takes life), none of which pays. Each food on the first reel in a row a line starts from
drops that food into the tank beside the reels; a run of dry spins drops plankton (food 1). The fish
swims to the nearest food, or to the one the player taps, and eats it: row 0 is the growth gauge, row 1
the life gauge (full at the start, it empties). Four levels grown make a max fish that earns bonus coins
each spin and loses life; the dead fish floats up and a tap on it pays what the tank saved. Free spins
bring the gold turtle, which drops shrimps and worms worth what the stage's pool has saved.
"""
import json

from pack_stage import comp, component_of, find_object, obj, ref

STAGE = 1500
# Six fruits, the scatter (6) and the three foods.
SYMBOL_COUNT = {STAGE: 10}
FOODS = (7, 8, 9)
TURTLE_FOODS = [7, 8]
PLANKTON = 1
TANK = "Tank"
TANK_X = 5.4  # the tank stands right of the reels
FISH_RADIUS = [0.34, 0.55, 0.6, 0.82]
FOOD_RADIUS = 0.25
LIFE_UNITS = 100  # a full life gauge
COIN_FLIGHTS = 3

SPRITES = (["Plot/stage1500/food_%d" % f for f in (PLANKTON,) + FOODS] +
           ["Plot/stage1500/fish_%d" % g for g in range(4)] +
           ["Plot/stage1500/gauge_growth", "Plot/stage1500/gauge_life", "Plot/stage1500/heart",
            "Plot/stage1500/turtle", "Plot/stage1500/arrow", "Plot/stage1500/max", "Plot/stage1500/coin"])


def _trigger(name):
    return {"name": name, "type": "trigger"}


def _on(parameter, to):
    return {"any": True, "to": to, "toSelf": True, "conditions": [{"parameter": parameter, "mode": "trigger"}]}


def fish_controller():
    # The fish idles; "next" plays its growth (or its entry as a new fish), "die" its death, "flap" a
    # startled flick; a bad food shows its bad face while "bad" holds.
    states = [{"name": "idle", "length": 1, "loop": True}, {"name": "grow", "length": 1.0},
              {"name": "die", "length": 1.0}, {"name": "flap", "length": 0.3}, {"name": "bad", "length": 0.6}]
    transitions = [_on("next", "grow"), _on("die", "die"), _on("flap", "flap"),
                   {"any": True, "to": "bad", "conditions": [{"parameter": "bad", "mode": "equals", "value": True}]},
                   {"from": "bad", "to": "idle", "conditions": [{"parameter": "bad", "mode": "equals", "value": False}]}]
    transitions += [{"from": s, "to": "idle", "exitTime": 1} for s in ("grow", "flap")]
    return {"name": "stage1500_fish", "defaultState": "idle",
            "parameters": [_trigger("next"), _trigger("die"), _trigger("flap"),
                           {"name": "move", "type": "bool"}, {"name": "bad", "type": "bool"},
                           {"name": "import", "type": "bool"}, {"name": "level", "type": "int", "default": 1}],
            "states": states, "transitions": transitions}


def food_controller():
    # A food bobs; when its time is up it swims off ("next"), the way "flap" says.
    return {"name": "stage1500_food", "defaultState": "idle",
            "parameters": [_trigger("next"), {"name": "flap", "type": "bool"}],
            "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "leave", "length": 0.5}],
            "transitions": [_on("next", "leave")]}


def shown_controller(name, length):
    # The new fish's entry, the turtle and the top bar's coin: one state that plays, and "next"/"coin".
    return {"name": name, "defaultState": "play",
            "parameters": [_trigger("next"), _trigger("coin")],
            "states": [{"name": "play", "length": length, "loop": True}, {"name": "next", "length": 1.0},
                       {"name": "coin", "length": 0.5}],
            "transitions": [_on("coin", "coin"), {"from": "coin", "to": "play", "exitTime": 1}]}


CONTROLLERS = {
    "controllers/stage1500_fish": fish_controller(),
    "controllers/stage1500_food": food_controller(),
    "controllers/stage1500_start": shown_controller("stage1500_start", 1.0),
    "controllers/stage1500_turtle": shown_controller("stage1500_turtle", 1.0),
    "controllers/stage1500_coin": shown_controller("stage1500_coin", 0.5),
}


def sprites(sno):
    return [{"name": n, "texture": "plot", "rect": [100 * i, 0, 100, 100]} for i, n in enumerate(SPRITES)]


def assets(sno):
    return [(path + ".json", "controller", json.dumps(c, indent=1).encode() + b"\n")
            for path, c in sorted(CONTROLLERS.items())]


def _text(name, position=None, active=True):
    return obj(name, [comp("Text")], active=active,
               transform={"position": position} if position else None)


def _sprite(name, sprite, position=None, active=True, extra=(), children=()):
    return obj(name, [comp("SpriteRenderer", sprite=sprite)] + list(extra), children, active=active,
               transform={"position": position} if position else None)


def food_template(food):
    # Each food's tap area; the script puts its own tap entry on it as the food comes.
    return _sprite(str(food), "Plot/stage1500/food_%d" % food,
                   extra=[comp("CircleCollider2D", radius=FOOD_RADIUS),
                          comp("Animator", controllerPath="controllers/stage1500_food")])


def food_shelf():
    return obj("TankShelf", [], [food_template(f) for f in (PLANKTON,) + FOODS] +
               [obj("coin", [], [_text("Text")])], active=False)


def food_pool():
    # Inside the tank, so whatever keeps the tank keeps its foods' pool and templates too.
    templates = [{"name": str(f), "object": ref("TankShelf/%d" % f)} for f in (PLANKTON,) + FOODS]
    templates.append({"name": "coin", "object": ref("TankShelf/coin")})
    return obj("foodPool", [comp("SpawnPool", templates=templates)])


def tank():
    base = TANK
    growth = base + "/gauge/growth/bar"
    life = base + "/gauge/life/bar"
    rows = [
        # The growth gauge: the script fills it; its completion grows the fish. The turtle drops these foods.
        dict(plotCheck=0, collectSymbolId=TURTLE_FOODS, plotAction=4, gauge=ref(growth, "SpriteRenderer"),
             gaugeDirection=1, gaugeChangeType=0, collectMax=10, plotCondition=1, plotComplete=0, mc1=True),
        # The life gauge: the foods on the first reel's lines come in here, once a spin.
        dict(plotCheck=4, collectSymbolId=list(FOODS), plotAction=5, gauge=ref(life, "SpriteRenderer"),
             gaugeDirection=1, gaugeChangeType=1, collectMax=LIFE_UNITS, plotCondition=1, plotComplete=0, mc1=True),
    ]
    fish_tap = comp("EventTrigger", triggers=[
        {"eventID": "PointerClick", "callback": [{"target": ref(base, "Plot1500"), "method": "OnFishClick"}]}])
    fish = _sprite("fish", "Plot/stage1500/fish_0", position=[0, -1.0, 0],
                   extra=[comp("Animator", controllerPath="controllers/stage1500_fish"),
                          comp("CircleCollider2D", radius=FISH_RADIUS[0]), fish_tap])
    gauges = obj("gauge", [], [
        obj("growth", [], [_sprite("bar", "Plot/stage1500/gauge_growth"),
                           _sprite("fish", "Plot/stage1500/fish_0", position=[-0.3, 0, 0])],
            transform={"position": [-0.5, 2.9, 0]}),
        obj("life", [], [_sprite("bar", "Plot/stage1500/gauge_life"),
                         _sprite("heart", "Plot/stage1500/heart", position=[-0.3, 0, 0])],
            transform={"position": [-0.5, 2.6, 0]}),
    ])
    pair = obj("pair", [], [_text("normal"), _text("bonus")], active=False, transform={"position": [0, -2.2, 0]})
    script = comp("Plot1500", fishRadius=FISH_RADIUS, fish=ref(base + "/fish"), foodRoot=ref(base + "/root"),
                  sunFish=ref(base + "/fish", "Animator"),
                  saveCoinText=ref(base + "/coinText", "Text"), normalCoinText=ref(base + "/pair/normal", "Text"),
                  bonusCoinText=ref(base + "/pair/bonus", "Text"), maxLabel=ref(base + "/max"),
                  arrow=ref(base + "/arrow"), heartSpr=ref(base + "/gauge/life/heart", "SpriteRenderer"),
                  turtle=ref(base + "/plot_base/turtle", "Animator"), startAni=ref(base + "/start", "Animator"),
                  gaugeFishSpr=ref(base + "/gauge/growth/fish", "SpriteRenderer"),
                  gaugeFishImg=["Plot/stage1500/fish_%d" % g for g in range(4)],
                  collectEffect=ref(base + "/effect", "ParticleSystem"),
                  plotWinMoneyText=ref(base + "/win", "Text"), idleTime=10,
                  getCoinAction=ref("Coin/coin1", "Animator"),
                  coinObj=[ref(base + "/coin/c%d" % i) for i in range(COIN_FLIGHTS)], turtleStart=-1.65)
    common = comp("Plot_Common", st1=True, plotData=rows)
    children = [
        obj("root"),
        fish,
        _sprite("start", "Plot/stage1500/fish_0", position=[0, -1.0, 0],
                extra=[comp("Animator", controllerPath="controllers/stage1500_start")], active=False),
        gauges,
        obj("plot_base", [], [_sprite("turtle", "Plot/stage1500/turtle", position=[-1.65, 2.0, 0], active=False,
                                      extra=[comp("Animator", controllerPath="controllers/stage1500_turtle")])]),
        _text("coinText", position=[0, -2.2, 0]),
        pair,
        _sprite("max", "Plot/stage1500/max", position=[0.8, 2.9, 0], active=False),
        _sprite("arrow", "Plot/stage1500/arrow", active=False),
        obj("coin", [], [_sprite("c%d" % i, "Plot/stage1500/coin", active=False) for i in range(COIN_FLIGHTS)]),
        obj("effect", [comp("ParticleSystem")], active=False),
        _text("win", active=False),
        food_pool(),
    ]
    return obj(base, [common, script], children, transform={"position": [TANK_X, 0, 0]})


def top_coin():
    # The top bar's coin icon, where a coin that flies from the fish lands.
    return obj("Coin", [], [obj("coin1", [comp("Animator", controllerPath="controllers/stage1500_coin")])])


def scene_objects(sno, objects):
    # No respin on this machine: 7 is the shrimp.
    component_of(find_object(objects, "Respin"), "Respin")["fields"]["respinSymbolId"] = -1
    return objects + [tank(), top_coin(), food_shelf()]
