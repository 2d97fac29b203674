"""Stage 700, the bingo hall: a five-by-five card of numbers over a five-by-five reel window.

Symbols 0 and 1 are fruits, 2 to 10 the bingo balls (ball s marks the cells numbered 11 - s) and 11 the
scatter. A spin marks every cell whose window symbol is its ball; a full row, column or diagonal is a
bingo and pays what its end shows (coins, experience or the card's letter of BONUS); three bingos finish
the card. A card with a BONUS line earns the next letter and the fifth letter opens the big bonus, six
balls hiding a ladder of the big bonus money. Free spins pay each spin by the multiplier its lamp shows.
"""
import json

from pack_stage import comp, component_of, find_object, obj, ref, text

STAGE = 700
SYMBOL_COUNT = {STAGE: 12}
N = 5        # card rows and columns, the window's rows and reels
RING = N + 2
LAMPS = 4    # bingos that finish a card
BIG_PICKS = 6
LETTERS = "bonus"
FS_STEPS = 8  # lamps of the free-spin multiplier list
ROOT = "Bingo"

P = "Plot/stage700/"
SPRITES = ([P + "num_%d" % k for k in range(1, 10)] + [P + "letter_" + c for c in LETTERS] +
           [P + n for n in ("exp", "coin", "circle", "stroke", "lamp", "panel")] +
           [P + "multi_%d" % m for m in range(1, 6)])
IMAGES = [(str(k), P + "num_%d" % k) for k in range(1, 10)] + [(c, P + "letter_" + c) for c in LETTERS] + \
    [("exp", P + "exp"), ("coin", P + "coin")]

BIG_APPEAR = {"name": "stage700_bigbonus", "defaultState": "idle",
              "states": [{"name": "idle", "length": 0},
                         {"name": "appear", "length": 1.0, "events": [{"function": "SelectEnable", "time": 1.0}]}],
              "transitions": []}
BADGE = {"name": "stage700_badge", "defaultState": "idle",
         "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "win", "length": 1}],
         "transitions": [{"from": "win", "to": "idle", "exitTime": 1}]}
MENT = {"name": "stage700_ment", "defaultState": "show", "states": [{"name": "show", "length": 1.0}], "transitions": []}
CONTROLLERS = (BIG_APPEAR, BADGE, MENT)


def _hash(key):
    # The stored map's text-key hash (FNV-1a over the bytes, kept to 31 bits).
    h = 2166136261
    for b in key.encode():
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h & 0x7FFFFFFF


def image_dictionary(pairs):
    # The hub's picture map in its stored form: slots in insertion order, each bucket's chain newest first.
    n = len(pairs)
    buckets, hashes, nxt = [-1] * n, [], []
    for i, (key, _) in enumerate(pairs):
        h = _hash(key)
        b = h % n
        hashes.append(h)
        nxt.append(buckets[b])
        buckets[b] = i
    return {"_buckets": buckets, "_hashCodes": hashes, "_next": nxt, "_count": n, "_version": n,
            "_freeList": -1, "_freeCount": 0, "_keys": [k for k, _ in pairs], "_values": [v for _, v in pairs]}


def reel(k):
    # A reel of five visible rows and one hidden above and below.
    base = "ReelGroup/Reel%d" % k
    cells, rows = [], []
    for c in range(RING):
        cells.append(obj("Cell%d" % c,
                         [comp("Slot", id=c, normal=ref(base + "/Cell%d/Normal" % c, "SpriteRenderer"))],
                         [obj("Normal", [comp("SpriteRenderer", sortingOrder=RING - 1 - c)])],
                         transform={"position": [0, N // 2 + 1 - c, 0]}))
        rows.append(obj("Row%d" % c, [comp("SpriteMask")]))
    fields = {"circularArray": {"slots": [ref(base + "/Cell%d" % c, "Slot") for c in range(RING)]},
              "effectReel": ref("ReelGroup", "EffectReel_Std"),
              "activeSlotParent": [ref(base + "/Row%d" % c, "Transform") for c in range(RING)],
              "mask": [ref(base + "/Row%d" % c, "SpriteMask") for c in range(RING)],
              "reelId": k, "slotWidth": 100, "slotHeight": 100, "initSpeed": 5, "fastAutoSpeed": 40,
              "rebound": 10, "reboundSpeed": 7}
    return obj("Reel%d" % k, [comp("Reel", **fields)], cells + rows,
               transform={"position": [k - (N - 1) / 2, 0, 0]})


def _pos(x, y):
    return {"position": [x, y, 0]}


def _cell_xy(r, c):
    return c - (N - 1) / 2, (N - 1) / 2 - r


def _line_ids():
    return list(range(2 * N + 2))


def card():
    base = ROOT + "/Card"
    cells = []
    for r in range(N):
        for c in range(N):
            x, y = _cell_xy(r, c)
            name = "Cell%d_%d" % (r, c)
            cells.append(obj(name, [], [
                obj("Number", [comp("SpriteRenderer", sortingOrder=20)], active=False),
                obj("Glow", [comp("Effect", type=2, backPanel=ref(base + "/%s/Glow/Panel" % name, "SpriteRenderer"))],
                    [obj("Panel", [comp("SpriteRenderer")])]),
                obj("Circle", [comp("SpriteRenderer", sprite=P + "circle", sortingOrder=21)], active=False)],
                transform=_pos(x, y)))
    strokes = ([obj("Row%d" % r, [comp("SpriteRenderer", sprite=P + "stroke")], active=False,
                    transform=_pos(0, _cell_xy(r, 0)[1])) for r in range(N)] +
               [obj("Column%d" % c, [comp("SpriteRenderer", sprite=P + "stroke")], active=False,
                    transform=_pos(_cell_xy(0, c)[0], 0)) for c in range(N)] +
               [obj("DiaLeft", [comp("SpriteRenderer", sprite=P + "stroke")], active=False),
                obj("DiaRight", [comp("SpriteRenderer", sprite=P + "stroke")], active=False)])
    return obj("Card", [], cells + strokes)


def results():
    # What each line's end shows: rows a coin text and badge at the right, columns a picture below,
    # diagonals a picture and text at the bottom corners. Every line has its highlight, its taken mark
    # and its coin decoration.
    base = ROOT + "/Results"
    ends = []
    for i in _line_ids():
        if i < N:
            x, y = (N + 1) / 2, _cell_xy(i, 0)[1]
        elif i < 2 * N:
            x, y = _cell_xy(0, i - N)[0], -(N + 1) / 2
        else:
            x, y = (-(N + 1) / 2 if i == 2 * N else (N + 1) / 2), -(N + 1) / 2
        name = "End%d" % i
        children = [obj("Glow", [comp("Effect", type=2, backPanel=ref(base + "/%s/Glow/Panel" % name, "SpriteRenderer"))],
                        [obj("Panel", [comp("SpriteRenderer")])]),
                    obj("Hit", [comp("SpriteRenderer", sprite=P + "circle")], active=False),
                    obj("Coins", [comp("SpriteRenderer", sprite=P + "coin")], active=False),
                    obj("Badge", [comp("SpriteRenderer", sprite=P + "coin"),
                                  comp("Animator", controllerPath="controllers/" + BADGE["name"])], active=False)]
        if i < N:
            children.append(text("Text"))
        else:
            children.append(obj("Picture", [comp("SpriteRenderer", sortingOrder=22)], active=False))
            if i >= 2 * N:
                children.append(text("Text"))
        ends.append(obj(name, [], children, transform=_pos(x, y)))
    return obj("Results", [], ends)


def bingo():
    end = lambda i, part, kind=None: ref(ROOT + "/Results/End%d/%s" % (i, part), kind)  # noqa: E731
    cell = lambda r, c, part, kind=None: ref(ROOT + "/Card/Cell%d_%d/%s" % (r, c, part), kind)  # noqa: E731
    cells = [(r, c) for r in range(N) for c in range(N)]
    script = comp("Plot700",
                  numbers=[cell(r, c, "Number", "SpriteRenderer") for r, c in cells],
                  highlights=[cell(r, c, "Glow", "Effect") for r, c in cells],
                  cellHighlights=[end(i, "Glow", "Effect") for i in _line_ids()],
                  rightResultCellWidth=100, bottomResultCellWidth=100, resultCellHeight=100,
                  circles=[[cell(r, c, "Circle") for c in range(N)] for r in range(N)],
                  horizLines=[ref(ROOT + "/Card/Row%d" % r) for r in range(N)],
                  vertLines=[ref(ROOT + "/Card/Column%d" % c) for c in range(N)],
                  diaLineLeft=ref(ROOT + "/Card/DiaLeft"), diaLineRight=ref(ROOT + "/Card/DiaRight"),
                  bonusTitle=[ref(ROOT + "/Letters/%s" % c.upper()) for c in LETTERS],
                  bingoCounts=[ref(ROOT + "/Lamps/Lamp%d" % k) for k in range(LAMPS)],
                  rightResults=[end(r, "Text", "Text") for r in range(N)],
                  rightCoinResults=[end(i, "Badge") for i in _line_ids()],
                  bottomResults=[end(N + c, "Picture", "SpriteRenderer") for c in range(N)],
                  diaLeftCoinResult=end(2 * N, "Text", "Text"), diaRightCoinResult=end(2 * N + 1, "Text", "Text"),
                  diaLeftResult=end(2 * N, "Picture", "SpriteRenderer"),
                  diaRightResult=end(2 * N + 1, "Picture", "SpriteRenderer"),
                  ment=ref(ROOT + "/Ment", "Animator"),
                  resultHit=[end(i, "Hit") for i in _line_ids()],
                  resultCoinObjects=[end(i, "Coins") for i in _line_ids()],
                  plotResult=ref(ROOT + "/Panel"), resultText=ref(ROOT + "/Panel/Money", "Text"),
                  fsPay=ref("Engine", "Pay_FSMultiPerSpin"),
                  fsMultiSpr=[P + "multi_%d" % m for m in range(1, 6)],
                  fsMultiRenderer=[ref(ROOT + "/FreeSpinSteps/Step%d" % k, "SpriteRenderer") for k in range(FS_STEPS)])
    # Row 0 is the card: the script checks, marks and completes it; its bonus is the big bonus game.
    row = dict(plotCheck=7, plotAction=7, plotCondition=3, plotComplete=5, mc1=True, mb1=True,
               targetBonusGame=ref("BingoGame", "BonusGame"))
    # No letter opens its game within free spins: it waits for the run to end.
    common = comp("Plot_Common", st1=True, noBonusFs=True, plotData=[row])
    letters = obj("Letters", [], [obj(c.upper(), [comp("SpriteRenderer", sprite=P + "letter_" + c)], active=False,
                                      transform=_pos(i - 2, (N + 3) / 2)) for i, c in enumerate(LETTERS)])
    lamps = obj("Lamps", [], [obj("Lamp%d" % k, [comp("SpriteRenderer", sprite=P + "lamp")], active=False,
                                  transform=_pos(-(N + 3) / 2, 1 - k)) for k in range(LAMPS)])
    steps = obj("FreeSpinSteps", [], [obj("Step%d" % k, [comp("SpriteRenderer", sprite=P + "multi_1")],
                                          transform=_pos(k - (FS_STEPS - 1) / 2, -(N + 3) / 2)) for k in range(FS_STEPS)])
    panel = obj("Panel", [comp("SpriteRenderer", sprite=P + "panel")], [text("Money")], active=False)
    ment = obj("Ment", [comp("Animator", controllerPath="controllers/" + MENT["name"])], active=False)
    return obj(ROOT, [common, script], [card(), results(), letters, lamps, steps, panel, ment])


def big_game():
    # The fifth letter's game: six balls hide a ladder of shares of the big bonus money, the last the big
    # prize; the stage's try count of picks.
    root = "BingoGame"
    base = root + "/Big"
    balls = [obj("Ball%d" % i, [comp("SelectObject", rewardText=ref(base + "/Ball%d/Reward" % i, "Text"),
                                     rewardObj=ref(base + "/Ball%d/Reward" % i),
                                     rewardImage=ref(base + "/Ball%d" % i, "Image")), comp("Image")],
                 [text("Reward")], transform={"type": "RectTransform"}) for i in range(BIG_PICKS)]
    level = comp("BigBonusLevel", bonusRoot=ref(root, "BonusGame"), selectType=0, rewardType=[6],
                 rewardValue=[{"col": list(range(BIG_PICKS))}], maxCount=1, baseBigBonusCount=2,
                 bigBonusAppear=[ref(base, "Animator")],
                 selectObjects=[ref(base + "/Ball%d" % i, "SelectObject") for i in range(BIG_PICKS)])
    appear = comp("Animator", controllerPath="controllers/" + BIG_APPEAR["name"])
    big = obj("Big", [level, appear], balls, active=False, transform={"type": "RectTransform"})
    close = obj("Close", [comp("Image"), comp("Button", onClick=[{"target": ref(root, "BonusGame"),
                                                                    "method": "ClosePopup"}])],
                transform={"type": "RectTransform"})
    result = obj("BigResult", [], [text("Money"), close], active=False, transform={"type": "RectTransform"})
    game = comp("BonusGame", pageChangeType=0, startWaitTime=0, gameLevels=[ref(base, "BigBonusLevel")],
                bigBonusLevel=ref(base, "BigBonusLevel"), bigbonusResultPopup=ref(root + "/BigResult"),
                bigbonusResultText=ref(root + "/BigResult/Money", "Text"))
    return obj(root, [game], [big, result], transform={"type": "RectTransform"})


def effect_pool():
    shelf = obj("BingoShelf", [], [obj("collectEffect", [comp("SpriteRenderer", sprite=P + "exp")])], active=False)
    pool = obj("expEffect", [comp("SpawnPool", templates=[{"name": "collectEffect",
                                                           "object": ref("BingoShelf/collectEffect")}])])
    return [shelf, pool]


def scene_objects(sno, objects):
    if sno != STAGE:
        return objects
    hub = component_of(find_object(objects, "StageSceneData"), "StageSceneData")["fields"]
    hub["imageDic"] = image_dictionary(IMAGES)
    hub["optPlotBonus"] = True  # a fifth letter won in free spins opens its game once the run has ended
    hub["payModule"] = ref("Engine", "Pay_FSMultiPerSpin")
    # No respin symbol: 7 is a ball here.
    component_of(find_object(objects, "Respin"), "Respin")["fields"]["respinSymbolId"] = -1
    # Free spins pay by the step of their multiplier list.
    engine = find_object(objects, "Engine")
    engine["components"] = [c for c in engine["components"] if c["type"] != "Pay_Std"]
    engine["components"].append(comp("Pay_FSMultiPerSpin", multiplier=[1]))
    # Five rows: the reels are rebuilt taller.
    group = find_object(objects, "ReelGroup")
    group["children"] = [reel(k) for k in range(N)] + [c for c in group["children"] if c["name"].startswith("ScatterGlow")]
    # The start-up's "Init" message sizes the card's highlights and builds its cells and lines.
    component_of(find_object(objects, "StageSceneInit"), "StageSceneInit").setdefault("fields", {})["plot"] = ref(ROOT)
    return objects + [bingo(), big_game()] + effect_pool()


def sprites(sno):
    return [{"name": n, "texture": "plot", "rect": [100 * i, 0, 100, 100]} for i, n in enumerate(SPRITES)]


def assets(sno):
    return [("controllers/%s.json" % c["name"], "controller", json.dumps(c, indent=1).encode() + b"\n")
            for c in CONTROLLERS]
