/*
 * Checks one bonus level board: how fractions become prizes, how hidden slots are dealt to the
 * objects, and how steering swaps slots so that a tap reveals the wanted result. Many tests set
 * the stage data, build a level with its game, let Init shuffle the layout, overwrite that with
 * InOrder, then call a steering method and read the outcome through SlotOf and Value. Others play
 * a level through taps and listen on the event bag. The later ones cover the tap rules, the
 * decoration, the coin count-up and how a picked grade is handed on.
 */
#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"
#include "engine/ui/EventTrigger.h"
#include "stage_v2/bonus/BonusFixture.h"
#include "stage_v2/bonus/BonusRandom.h"
#include "stage_v2/bonus/CoinCountUp.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus::testing {
namespace {

using R = EnumBonusSelectReward;
using BS = EnumBonusState;

// A level with its game, laid out but not on screen.
class GameLevelTest : public BonusFixture {
protected:
    // Kinds and rows run in parallel, and Value(k, slot) answers for kinds[k]. A coin kind gets an
    // empty row because its amounts come from the ratios, a CountCoin kind because they come from
    // the counts. The level has to exist first, since the game is built around it.
    GameLevel* Board(int n, std::vector<R> kinds, std::vector<Lib::FloatArray2D> rows,
                     EnumBonusLevelType type = EnumBonusLevelType::Select) {
        GameLevel* l = MakeLevel("level", n, std::move(kinds), std::move(rows), type);
        MakeGame({l}, EnumBonusNextType::None);
        return l;
    }
    // Lays the board out with the hidden slots in order, so tests can name slots by object.
    static void InOrder(GameLevel& l) {
        // indexPosition[object] is the slot under that object, so the identity puts slot i under
        // object i and keeps the list a permutation. Call it after Init, which deals a new layout
        // and would undo it.
        for (std::size_t i = 0; i < l.indexPosition.size(); ++i) l.indexPosition[i] = static_cast<int>(i);
    }
};

TEST_F(GameLevelTest, SetRatioScalesTheBestPicksToTheWholeBonus) {
    struct Case {
        int picks;
        bool fixed;
        std::vector<float> expected;
    };
    const std::vector<Case> cases{
        {2, false, {0.1f, 0.2f, 0.3f, 0.6f}},                             // 0.3 + 0.6 = 0.9: unchanged
        {3, false, {0.1f / 1.1f, 0.2f / 1.1f, 0.3f / 1.1f, 0.6f / 1.1f}}, // 1.1: scaled
        {3, true, {0.1f, 0.2f, 0.3f, 0.6f}},                              // amounts: never scaled
    };
    sd->currentSelPer = {0.1f, 0.2f, 0.3f, 0.6f};
    GameLevel* l = Board(4, {R::Coin}, {Row({})});
    game->pageChangeType = EnumBonusNextType::Repeat; // no cap at objects - 1
    // What counts is the sum of the highest fractions, as many as there are picks. For three picks
    // 0.2 + 0.3 + 0.6 = 1.1, so 0.6 becomes about 0.545 and the best three add up to 1 again. The
    // 0.1 is divided as well, which keeps the proportions.
    for (const Case& c : cases) {
        l->maxCount = c.picks;
        l->fixedReward = c.fixed;
        // SetRatio starts again from the stage's fractions on each call: the third case expects
        // the plain 0.1 back after the second had scaled it to about 0.091.
        l->SetRatio();
        ASSERT_EQ(l->currentSelPer.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(l->currentSelPer[i], c.expected[i], 1e-6) << c.picks << " picks";
    }
}

TEST_F(GameLevelTest, PicksAddTheStageFailCountAndStayBelowTheObjects) {
    sd->bonusFailCount = 2;
    GameLevel* five = Board(5, {R::Coin}, {Row({})});
    // Outside Repeat the picks are capped at one less than the objects. With a fail count of 2 the
    // level comes to 3 picks; five objects allow that (cap 4), three objects cut it to 2. Repeat
    // lifts the cap, so the same three objects then give 3.
    five->Init(0);
    EXPECT_EQ(five->currentMaxCount, 3);
    GameLevel* three = Board(3, {R::Coin}, {Row({})});
    three->Init(0);
    EXPECT_EQ(three->currentMaxCount, 2);
    game->pageChangeType = EnumBonusNextType::Repeat;
    three->Init(0);
    EXPECT_EQ(three->currentMaxCount, 3);
}

TEST_F(GameLevelTest, ACoinSlotShowsAndPaysItsShortenedAmount) {
    // The fractions add up to less than 1, so SetRatio leaves them unscaled. The first has five
    // digits while the amount keeps only three, and the label must show the same shortened amount
    // that Value pays.
    sd->currentSelPer = {0.12345f, 0.05f, 0.01f};
    GameLevel* l = Board(3, {R::Coin}, {Row({})});
    l->SetRatio();
    l->Init(0);
    // Labels belong to objects and Value takes slots. Init has shuffled the layout, so the object
    // over slot 0 is found by searching indexPosition backwards.
    const int object = static_cast<int>(std::find(l->indexPosition.begin(), l->indexPosition.end(), 0) -
                                        l->indexPosition.begin());
    EXPECT_EQ(l->selectObjects[static_cast<std::size_t>(object)]->rewardText->text(), "12,300");
    EXPECT_EQ(l->Value(0, 0), 12300.0f);
}

TEST_F(GameLevelTest, ACountCoinSlotPaysItsCountTimesTheBetAndLevel) {
    // The CountCoin kind has no row of its own: it reads the count in the same slot of the Count
    // row, so a count of 0 pays nothing.
    GameLevel* l = Board(3, {R::Count, R::CountCoin}, {Row({3, 0, 1}), Row({})});
    l->Init(0);
    EXPECT_EQ(l->Value(1, 0), 36000.0f); // 3 x 1,000 x 12
    EXPECT_EQ(l->Value(1, 1), 0.0f);
    EXPECT_EQ(l->Value(1, 2), 12000.0f);
}

TEST_F(GameLevelTest, LayoutsShuffleWithoutTouchingTheSharedGenerator) {
    GameLevel* l = Board(8, {R::Coin}, {Row({})});
    // Under Es_Manipulate Init also draws the forced pick number, so the check on the shared
    // generator's state covers that draw as well as the shuffle.
    sd->bonusState |= BS::Es_Manipulate;
    engine::Random& shared = e.random();
    const engine::Random::State before = shared.GetState();
    l->Init(0);
    const std::vector<int> first = l->indexPosition;
    EXPECT_EQ(shared.GetState(), before);
    // The shared generator stands still, so the clock is the only thing this test changes between
    // the two layouts.
    engine::Clock::SetUtcMs(engine::Clock::UtcNowMs() + 7);
    l->Init(0);
    EXPECT_NE(l->indexPosition, first);
    // Sorting a copy shows that the new layout is still a permutation: no slot lost and none dealt
    // twice.
    std::vector<int> sorted = l->indexPosition;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(GameLevelTest, TheForcedPickNumberIsDrawnOnlyUnderManipulation) {
    GameLevel* select = Board(5, {R::Coin}, {Row({})});
    select->maxCount = 3;
    // 9 lies outside the range a draw can give (0 to 2 for three picks), so finding it unchanged
    // proves that nothing was drawn.
    select->winCount = 9;
    select->Init(0);
    EXPECT_EQ(select->winCount, 9);
    sd->bonusState |= BS::Es_Manipulate;
    select->Init(0);
    EXPECT_GE(select->winCount, 0);
    EXPECT_LT(select->winCount, 3);
    // Es_Manipulate is still set from the step above, so here it is the Fail type alone that keeps
    // Init from drawing.
    GameLevel* fail = Board(5, {R::OX}, {Row({1, 1, 0, 0, 1})}, EnumBonusLevelType::Fail);
    fail->winCount = 9;
    fail->Init(0);
    EXPECT_EQ(fail->winCount, 9);
}

// A retrigger board: grade 0 goes on to the wheel, grade 1 ends the bonus with its coin. Both the win
// steering and the loss steering take a slot whose grade is 0 or less, so a steered pick always goes on.
TEST_F(GameLevelTest, ASteeredGradeBoardAlwaysLandsOnItsGradeZero) {
    for (const bool win : {true, false})
        for (const int tapped : {0, 1}) {
            SCOPED_TRACE(std::string(win ? "win" : "loss") + " steering, object " + std::to_string(tapped));
            GameLevel* l = Board(2, {R::Grade, R::Coin}, {Row({0, 1}), Row({})});
            // With fixedReward the list holds amounts, not fractions: slot 0 has grade 0 and no
            // coin, slot 1 has grade 1 and 5,000. Without it SetRatio could scale the 5,000 down.
            l->fixedReward = true;
            // One pick makes the first tap the last one, so the chance gate in SetSelectSuccess is
            // 1 in 1 and the win steering cannot decline.
            l->maxCount = 1;
            sd->currentSelPer = {0, 5000};
            sd->bonusState |= BS::Es_Manipulate;
            l->SetRatio();
            l->Init(0);
            InOrder(*l);
            if (win) EXPECT_TRUE(l->SetSelectSuccess(tapped));
            else l->SetSelectFail(tapped);
            EXPECT_EQ(l->Value(0, l->SlotOf(tapped)), 0.0f);
            EXPECT_EQ(l->Value(1, l->SlotOf(tapped)), 0.0f) << "the slot that goes on holds no coin";
            // Steering swaps two slots and overwrites neither, so the coin has to turn up under
            // the object that was not tapped.
            EXPECT_EQ(l->Value(1, l->SlotOf(1 - tapped)), 5000.0f);
        }
}

TEST_F(GameLevelTest, AnUnsteeredTapOnAWinIsSwappedWithAnUnopenedFailingSlot) {
    GameLevel* l = Board(5, {R::Win, R::Coin}, {Row({1, 1, 0, 0, 1}), Row({})});
    l->Init(0);
    InOrder(*l);
    // selectedIndex holds object numbers, not slots. Slots 2 and 3 hold the 0 that SetSelectFail
    // looks for; with object 2 opened, only slot 3 is left to swap in.
    l->selectedIndex = {2}; // object 2 (a failing slot) is opened already
    l->SetSelectFail(0);
    EXPECT_EQ(l->Value(0, l->SlotOf(0)), 0.0f);
    EXPECT_EQ(l->SlotOf(0), 3) << "the only unopened failing slot";
    EXPECT_EQ(l->SlotOf(3), 0);
    // Nothing left to swap with: the tap keeps what it holds.
    l->selectedIndex = {2, 0};
    // After the first swap object 0 holds slot 3 and object 2 still holds slot 2, so both zero
    // slots lie under opened objects.
    l->SetSelectFail(1);
    EXPECT_EQ(l->SlotOf(1), 1);
}

TEST_F(GameLevelTest, AnEarlyWinIsForcedWithProbabilityOneInThePicksLeft) {
    GameLevel* l = Board(6, {R::Win}, {Row({1, 0, 1, 1, 1, 1})});
    l->Init(0);
    // Set after Init, which works out currentMaxCount itself and would overwrite it. With 5 picks
    // the gate is 1 in 3 after two picks, 1 in 4 after one, and certain after four.
    l->currentMaxCount = 5;
    struct Case {
        int selectCount, currentCount;
        double low, high;
    };
    // Over every millisecond of a second the gate passes in about 1 / (max - current) of them.
    for (const Case& c : std::vector<Case>{{2, 2, 0.26, 0.41}, {1, 1, 0.18, 0.33}, {4, 4, 1.0, 1.0}}) {
        int passed = 0;
        for (int ms = 0; ms < 1000; ++ms) {
            // The gate's draw follows the clock, so stepping through 1,000 milliseconds gives
            // 1,000 repeatable draws. The bounds around 0.33 and 0.25 leave room for an uneven
            // spread.
            engine::Clock::SetUtcMs(1'800'000'000'000LL + ms);
            // Undoes the swap of a round that passed; otherwise object 3 would already hold the
            // winning slot 1 in the next round.
            InOrder(*l);
            l->selectCount = c.selectCount;
            l->currentCount = c.currentCount;
            if (l->SetSelectSuccess(3)) {
                ++passed;
                EXPECT_EQ(l->Value(0, l->SlotOf(3)), 0.0f);
            } else {
                EXPECT_EQ(l->SlotOf(3), 3);
            }
        }
        EXPECT_GE(passed / 1000.0, c.low) << "pick " << c.selectCount;
        EXPECT_LE(passed / 1000.0, c.high) << "pick " << c.selectCount;
    }
}

TEST_F(GameLevelTest, TheTappedObjectThatAlreadyHoldsTheWinIsNotSwapped) {
    GameLevel* l = Board(4, {R::Win}, {Row({1, 0, 1, 1})});
    l->Init(0);
    InOrder(*l);
    l->currentMaxCount = 2;
    l->selectCount = 1; // the last pick: no gate
    // The result is true although nothing moves: it tells that the tap reveals the win, not that a
    // swap took place.
    EXPECT_TRUE(l->SetSelectSuccess(1));
    EXPECT_EQ(l->indexPosition, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(GameLevelTest, CountBagsDealEachTargetAsOftenAsTheTableSays) {
    GameLevel* l = Board(6, {R::Count}, {Row({1, 2, 3, 2, 3, 1})}, EnumBonusLevelType::Fail);
    // Entry i says how often the count i + 1 is dealt from a full bag: {0, 2, 1} means never a 1,
    // twice a 2 and once a 3. Three draws therefore empty the bag exactly.
    l->selCntNumRef = {{0, 2, 1}};
    l->winCount = 0;
    std::map<int, int> shown;
    for (int draw = 0; draw < 3; ++draw) {
        // The bag has to outlive Init: if each new layout refilled it, the three draws would not
        // have to add up to the table's counts.
        l->Init(0);
        InOrder(*l);
        l->selectedIndex.clear();
        EXPECT_TRUE(l->SetSelectNoFail(0));
        ++shown[static_cast<int>(l->Value(0, l->SlotOf(0)))];
    }
    EXPECT_EQ(shown, (std::map<int, int>{{2, 2}, {3, 1}}));
    EXPECT_EQ(l->selCntNum, (std::vector<std::vector<int>>{{0, 0, 0}})) << "the bag refills on the next draw";
}

TEST_F(GameLevelTest, NoFailWithoutCandidatesReportsAndChangesNothing) {
    // A 0 in an OX row is a miss, so a row of zeros leaves no hit to bring under the tap.
    GameLevel* l = Board(3, {R::OX}, {Row({0, 0, 0})}, EnumBonusLevelType::Fail);
    l->Init(0);
    InOrder(*l);
    EXPECT_FALSE(l->SetSelectNoFail(1));
    EXPECT_EQ(l->indexPosition, (std::vector<int>{0, 1, 2}));
}

TEST_F(GameLevelTest, AMultiplierLevelAlwaysRevealsTheDrawnMultiplier) {
    GameLevel* l = Board(4, {R::Multi}, {Row({2, 3, 5, 10})});
    l->Init(0);
    InOrder(*l);
    // This index names a slot of the multiplier row, not an object: slot 2 holds 5. InOrder leaves
    // the labels alone, so SetMultiResult has to rewrite the text after its swap.
    sd->selectedMultiplierIndex = 2;
    l->SetMultiResult(0);
    EXPECT_EQ(l->SlotOf(0), 2);
    EXPECT_EQ(l->selectObjects[0]->rewardText->text(), "x5");
    l->SetMultiResult(0); // already under the tap
    EXPECT_EQ(l->SlotOf(0), 2);
}

TEST_F(GameLevelTest, AFailLevelEndsOnTheLastAllowedMiss) {
    GameLevel* l = MakeLevel("fail", 5, {R::OX, R::Coin}, {Row({0, 1, 0, 1, 1}), Row({})}, EnumBonusLevelType::Fail);
    // On a Fail level maxCount limits the misses, not the taps: the hit on object 1 is free, and
    // only the misses on objects 0 and 2 use up the two.
    l->maxCount = 2;
    sd->currentSelPer = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    MakeGame({l}, EnumBonusNextType::None);
    Start();
    InOrder(*l);
    int ends = 0;
    EventBag::AddListening(EnumEvent::Ev_EndBonusLevel, [&ends] { ++ends; });
    Tap(l, 1); // a hit
    Tap(l, 0); // the first miss
    e.RunFor(1.0);
    EXPECT_EQ(ends, 0);
    Tap(l, 2); // the second miss
    e.RunFor(1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(l->selectedIndex, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(l->openedIndex, std::vector<int>{1}) << "the picks played as hits";
}

TEST_F(GameLevelTest, AVersusBoutThatIsNotWonArmsTheNextBout) {
    GameLevel* l = MakeLevel("vs", 3, {R::Win}, {Row({0, 0, 0})}, EnumBonusLevelType::VS);
    l->maxCount = 2;
    BonusGame* g = MakeGame({l}, EnumBonusNextType::Repeat);
    // One entry for each of the two bouts, 0 for lost, so the level has to go on to its second
    // bout and can only end by running out of them.
    g->winTable = {{0, 0}}; // every bout lost
    sd->bonusPay = 1;
    int ends = 0;
    EventBag::AddListening(EnumEvent::Ev_EndBonusLevel, [&ends] { ++ends; });
    Start();
    e.RunFor(3.0);
    ASSERT_TRUE(l->isPlaying);
    Tap(l, 0, 0.1);
    EXPECT_EQ(l->currentCount, 1);
    e.RunFor(4.0);
    EXPECT_TRUE(l->isPlaying) << "the second bout accepts a tap";
    Tap(l, 1, 3.0);
    EXPECT_EQ(l->currentCount, 2);
    EXPECT_EQ(ends, 1) << "the last bout ends the level";
}

// ----- Pickable objects -----

TEST_F(GameLevelTest, TapsAreRefusedUnlessEnabledIdleAndUnpicked) {
    GameLevel* l = Board(2, {R::Coin}, {Row({})});
    l->gameObject()->SetActive(true);
    l->Init(0);
    game->SetEnabled(false); // the tap's own marks stay for the test to read
    int selects = 0;
    EventBag::AddListening(EnumEvent::EvUI_ObjectSelect, [&selects] { ++selects; });
    SelectObject* o = l->selectObjects[1].get();
    // The flag is cleared first, on an untouched object, so the refusal can only come from the
    // flag.
    sd->bonusState &= ~BS::Es_SelectEnable;
    o->Tap();
    EXPECT_EQ(selects, 0);
    sd->bonusState |= BS::Es_SelectEnable | BS::Es_Manipulate;
    o->Tap();
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(sd->selectedIndex, 1);
    EXPECT_TRUE(HasFlag(sd->bonusAction, EnumBonusAction::Es_Cheat));
    o->Tap();
    EXPECT_EQ(selects, 1) << "a second tap";
    SelectObject* played = l->selectObjects[0].get();
    // Setting nth by hand makes object 0 count as played without tapping it.
    played->nth = 1;
    played->Tap();
    EXPECT_EQ(selects, 1) << "an object already played";
}

TEST_F(GameLevelTest, InitAddsOneClickEntryAndKeepsTheScenesOwn) {
    GameLevel* l = Board(2, {R::Coin}, {Row({})});
    engine::EventTrigger* own = l->selectObjects[1]->gameObject()->AddComponent<engine::EventTrigger>();
    // Even an empty entry counts as the scene's own: Init then adds none of its own to that
    // trigger, while object 0, which had none, gets exactly one however often Init runs.
    own->triggers.emplace_back();
    for (int i = 0; i < 3; ++i) l->Init(0);
    EXPECT_EQ(l->selectObjects[0]->GetComponent<engine::EventTrigger>()->triggers.size(), 1u);
    EXPECT_EQ(own->triggers.size(), 1u);
}

TEST_F(GameLevelTest, ADecorationStepsThroughItsStatesAndWraps) {
    engine::GameObject* go = engine::GameObject::Create("deco");
    go->AddComponent<engine::Animator>();
    ActionObject* a = go->AddComponent<ActionObject>();
    a->actionLevel = 3;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        a->Action();
        seen.push_back(a->currentActionLevel);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1})); // states "1", "2", "3", "1"
    // The level stands at 1 here. With a single state the step wraps at once, (1 + 1) % 1 = 0, so
    // a level left over from a longer cycle cannot run past the states.
    a->actionLevel = 1;
    a->Action();
    EXPECT_EQ(a->currentActionLevel, 0);
}

TEST_F(GameLevelTest, TheCountUpEndsOnTheExactAmount) {
    engine::GameObject* go = engine::GameObject::Create("label");
    engine::Text* t = go->AddComponent<engine::Text>();
    // A coroutine needs a component to run on; the trigger is here only as that host.
    engine::Component* host = go->AddComponent<engine::EventTrigger>();
    host->StartCoroutine(CoinCountUp::CoinGetCor(t, 1000, 12345, 1.0f));
    // The frame limit in the loop below keeps a count-up that never reaches its amount from
    // hanging the test.
    int frames = 0;
    while (t->text() != "13,345" && frames < 200) e.Step(), ++frames;
    EXPECT_EQ(t->text(), "13,345");
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 63);
    // A gain of 0 still has to write the starting amount to the label, in place of the 13,345 from
    // before.
    host->StartCoroutine(CoinCountUp::CoinGetCor(t, 500, 0, 0.5f));
    e.RunFor(1.0);
    EXPECT_EQ(t->text(), "500");
}

TEST_F(GameLevelTest, TheMultipliedResultCountsUpEvenBelowOneCoinAFrame) {
    GameLevel* l = Board(2, {R::Coin}, {Row({})});
    (void)l;
    game->totalMoney = 100;
    // 100 x 1.01 adds a single coin over the whole animation. A whole-number step per frame would
    // round to 0 and never arrive, so the count has to keep its fractions.
    game->multiplier = 1.01f;
    game->gameObject()->SetActive(true);
    game->ResultPopupAnim();
    e.RunFor(2.0);
    EXPECT_EQ(game->resultText->text(), "101");
    EXPECT_FALSE(game->resultPopupCor);
}

// A graded level whose scene listens after each pick; object 0 hides grade 2.
class GradedLevelTest : public GameLevelTest {
protected:
    GameLevel* GradedLevel(bool sceneListens) {
        // 7 marks the shared parameter as untouched. It is static and outlives a test, so it is
        // set again for each level.
        Lib::AnimationEvent::param() = 7;
        GameLevel* l = MakeLevel("graded", 3, {R::Grade, R::Coin}, {Row({2, 1, 0}), Row({})});
        sd->currentSelPer = {0.1f, 0.1f, 0.1f};
        l->maxCount = 2;
        relay = engine::GameObject::Create("relay")->AddComponent<Lib::AnimationEvent>();
        relay->selectAfterEvent.AddListener([this](int v) { heard.push_back(v); });
        // Only the presence of a listener matters to the level, so this one does nothing.
        if (sceneListens) l->selectAfterEvent.AddListener([](int) {});
        MakeGame({l}, EnumBonusNextType::None);
        Start();
        InOrder(*l);
        return l;
    }
    engine::Ref<Lib::AnimationEvent> relay;
    std::vector<int> heard;
};

TEST_F(GradedLevelTest, ThePickedGradeWaitsInTheLevelsRelayForTheAnimation) {
    GameLevel* l = GradedLevel(true);
    l->animEvent = relay;
    Tap(l, 0, 1.0);
    EXPECT_EQ(relay->paramet, std::deque<int>{2});
    EXPECT_EQ(Lib::AnimationEvent::param(), 7);
    // A value that is neither the marker nor the grade shows that PlayEvent hands on the queued 2
    // and not what the shared parameter happens to hold.
    Lib::AnimationEvent::param() = -1;
    relay->PlayEvent();
    EXPECT_EQ(heard, std::vector<int>{2}) << "the scene hears the grade when the animation calls";
}

TEST_F(GradedLevelTest, WithoutARelayThePickedGradeBecomesTheSharedParameter) {
    GameLevel* l = GradedLevel(true);
    // The relay exists but is not set as the level's animEvent, so the grade goes to the static
    // parameter and the relay's queue stays empty.
    Tap(l, 0, 1.0);
    EXPECT_TRUE(relay->paramet.empty());
    EXPECT_EQ(Lib::AnimationEvent::param(), 2);
}

TEST_F(GradedLevelTest, AGradeIsHandedOnOnlyWhenTheSceneListensAfterThePick) {
    GameLevel* l = GradedLevel(false);
    l->animEvent = relay;
    Tap(l, 0, 1.0);
    EXPECT_TRUE(relay->paramet.empty());
    EXPECT_EQ(Lib::AnimationEvent::param(), 7);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Bonus::testing
