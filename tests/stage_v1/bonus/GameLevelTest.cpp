#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stage_v1/bonus/BonusFixture.h"

namespace Tarvo::StageScene::Bonus::testing {
namespace {

class GameLevelTest : public BonusFixture {
protected:
    GameLevel* Board(int n, std::vector<R> kinds, std::vector<Lib::FloatArray2D> rows,
                     EnumBonusLevelType type = EnumBonusLevelType::Select, int maxCount = 1,
                     EnumBonusNextType page = EnumBonusNextType::None) {
        GameLevel* l = MakeLevel("level", n, std::move(kinds), std::move(rows), type, maxCount);
        MakeGame({l}, page);
        // On screen, as a game shows its level.
        game->gameObject()->SetActive(true);
        l->gameObject()->SetActive(true);
        return l;
    }
};

TEST_F(GameLevelTest, TheBudgetOfEveryObjectIsOneLessUnlessTheLevelRepeats) {
    struct Case {
        int maxCount;
        int failBonus;
        EnumBonusNextType page;
        int expected;
    };
    const std::vector<Case> cases{
        {5, 0, EnumBonusNextType::None, 4},   // every object: one less
        {4, 0, EnumBonusNextType::None, 4},   // one less than the objects stays
        {3, 2, EnumBonusNextType::Ani, 4},    // the stage's fail bonus counts in
        {5, 0, EnumBonusNextType::Repeat, 5}, // a repeated level keeps it
    };
    for (const Case& c : cases) {
        GameLevel* l = Board(5, {R::Coin}, {Row({})}, EnumBonusLevelType::Select, c.maxCount, c.page);
        sd->bonusFailCount = c.failBonus;
        l->SetRatio();
        EXPECT_EQ(l->currentMaxCount, c.expected) << c.maxCount << " + " << c.failBonus;
        l->Init();
        EXPECT_EQ(l->currentMaxCount, c.expected);
    }
}

TEST_F(GameLevelTest, TheBestPicksOfAPlayAreScaledToTheWholeBonusMoney) {
    sd->currentSelPer = {0.2f, 0.3f, 0.4f, 0.6f};
    GameLevel* l = Board(4, {R::Coin}, {Row({})}, EnumBonusLevelType::Select, 3, EnumBonusNextType::Repeat);
    l->SetRatio(); // 0.3 + 0.4 + 0.6 = 1.3: every share scaled by 1 / 1.3
    const std::vector<float> scaled{0.2f / 1.3f, 0.3f / 1.3f, 0.4f / 1.3f, 0.6f / 1.3f};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(l->currentSelPer[i], scaled[i], 1e-6);
    l->maxCount = 2; // 0.4 + 0.6 = 1.0: unchanged
    l->SetRatio();
    EXPECT_EQ(l->currentSelPer, (std::vector<float>{0.2f, 0.3f, 0.4f, 0.6f}));
    l->maxCount = 3;
    l->fixedReward = true; // amounts are never scaled
    l->SetRatio();
    EXPECT_EQ(l->currentSelPer, (std::vector<float>{0.2f, 0.3f, 0.4f, 0.6f}));
}

TEST_F(GameLevelTest, AFixedRewardIsCutToItsThreeLeadingDigits) {
    sd->currentSelPer = {12345, 999, 1000049};
    GameLevel* l = Board(3, {R::Coin}, {Row({0, 0, 0})});
    l->fixedReward = true;
    l->SetRatio();
    l->Init();
    InOrder(*l);
    l->ImportData(); // the board redrawn in slot order
    EXPECT_EQ(l->Value(0, 0), 12300);
    EXPECT_EQ(l->Value(0, 1), 999);
    EXPECT_EQ(l->Value(0, 2), 1000000);
}

TEST_F(GameLevelTest, CoinRewardsAreSharesOfTheBonusMoneyAndPayWhatTheyShow) {
    sd->currentSelPer = {0.1f, 0.25f, 0.123456f};
    GameLevel* l = Board(3, {R::Coin}, {Row({})}, EnumBonusLevelType::Select, 2);
    l->SetRatio();
    l->Init();
    const int slot = l->SlotOf(2);
    const float shown = l->Value(0, slot);
    EXPECT_GT(shown, 0);
    EXPECT_LE(shown, l->currentSelPer[static_cast<std::size_t>(slot)] * 100000.0f + 0.5f);
    Tap(l, 2, 1.0);
    EXPECT_EQ(game->totalMoney, static_cast<int>(shown)); // the amount the object shows is the amount paid
    EXPECT_EQ(game->addMoneys, (std::vector<int>{static_cast<int>(shown)}));
}

TEST_F(GameLevelTest, ASelectWinLevelEndsAtOnceOnAnEmptyExtraPickWithOneGaugeStep) {
    GameLevel* l = Board(4, {R::SelectCount}, {Row({1, 0, 1, 1})}, EnumBonusLevelType::Select_Win, 3);
    int ends = 0;
    EventBag::AddListening(EnumEvent::Ev_EndBonusLevel, [&ends] { ++ends; });
    l->Init();
    InOrder(*l);
    Tap(l, 0); // an extra pick: the budget grows
    EXPECT_EQ(l->currentMaxCount, 4);
    EXPECT_EQ(ends, 0);
    const int gaugeBefore = game->gaugeLevel;
    Tap(l, 1, 2.0); // 0 extra picks: the game is won, picks are left
    EXPECT_TRUE(sd->winBonusGame);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(l->currentCount, 1);
    EXPECT_EQ(game->gaugeLevel, gaugeBefore); // no gauge on this game: the step does nothing
    Tap(l, 2);
    EXPECT_EQ(l->selectCount, 2); // the won level takes no tap
}

TEST_F(GameLevelTest, ASelectLevelClosedByAWinEndsOnceItsPicksHavePlayed) {
    GameLevel* l = Board(5, {R::Win, R::Coin}, {Row({0, 1, 0, 0, 0}), Row({})}, EnumBonusLevelType::Select, 4);
    int ends = 0;
    EventBag::AddListening(EnumEvent::Ev_EndBonusLevel, [&ends] { ++ends; });
    l->Init();
    InOrder(*l);
    Tap(l, 0);
    Tap(l, 1, 2.0); // the win closes picking with two picks of the budget left
    EXPECT_TRUE(l->winBonusSelect);
    EXPECT_EQ(ends, 1);
    Tap(l, 2);
    EXPECT_EQ(l->selectedIndex, (std::vector<int>{0, 1}));
}

TEST_F(GameLevelTest, PicksPacedByTheRevealAllPlayAndTheLevelEnds) {
    sd->bonusResultTime = 0.2f;
    GameLevel* l = Board(3, {R::Coin}, {Row({})}, EnumBonusLevelType::Select, 2);
    int ends = 0;
    EventBag::AddListening(EnumEvent::Ev_EndBonusLevel, [&ends] { ++ends; });
    l->Init();
    l->selectObjects[0]->Tap();
    l->selectObjects[1]->Tap(); // queued behind the first, whose animation waits for the reveal
    e.RunFor(3.0);
    EXPECT_EQ(l->currentCount, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(l->isPlaying);
}

TEST_F(GameLevelTest, TheExtraPickTextFollowsAnEarlierText) {
    GameLevel* l = Board(2, {R::Multi, R::SelectCount}, {Row({2, 3}), Row({1, 1})});
    l->Init();
    const std::string text = l->selectObjects[0]->rewardText->text();
    const float multi = l->Value(0, l->SlotOf(0));
    EXPECT_EQ(text, "x" + std::to_string(static_cast<int>(multi)) + "\r\n+\r\nAgain");
    EXPECT_TRUE(game->isMulti);
}

TEST_F(GameLevelTest, AForcedSuccessAtTheLastPickDrawsNoGateAndKeepsAWinningTap) {
    GameLevel* l = Board(4, {R::Win}, {Row({1, 0, 1, 1})}, EnumBonusLevelType::Select, 3);
    l->Init();
    InOrder(*l);
    l->selectCount = 2; // the last pick of the budget: no gate draw
    l->currentCount = 2;
    EXPECT_TRUE(l->SetSelectSuccess(1)); // the tapped object already hides the success
    EXPECT_EQ(l->indexPosition, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(l->SetSelectSuccess(3)); // the success is moved under the tap
    EXPECT_EQ(l->indexPosition, (std::vector<int>{0, 3, 2, 1}));
}

TEST_F(GameLevelTest, AFailLevelWithABudgetOfOneEndsAtItsFirstMiss) {
    GameLevel* l = Board(4, {R::OX}, {Row({1, 1, 0, 1})}, EnumBonusLevelType::Fail, 1);
    int ends = 0;
    EventBag::AddListening(EnumEvent::Ev_EndBonusLevel, [&ends] { ++ends; });
    l->Init();
    InOrder(*l);
    Tap(l, 0);
    Tap(l, 1);
    EXPECT_EQ(l->currentCount, 0); // hits are not counted
    EXPECT_EQ(ends, 0);
    Tap(l, 2, 2.0);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(game->isFinished);
}

TEST_F(GameLevelTest, AFailLevelWithMissesLeftEndsAtTheMissThatClosesPicking) {
    GameLevel* l = Board(5, {R::OX}, {Row({1, 0, 1, 1, 1})}, EnumBonusLevelType::Fail, 3);
    int ends = 0;
    EventBag::AddListening(EnumEvent::Ev_EndBonusLevel, [&ends] { ++ends; });
    l->Init();
    InOrder(*l);
    Tap(l, 1, 2.0);
    EXPECT_EQ(ends, 1);
    Tap(l, 2);
    EXPECT_EQ(l->selectedIndex, (std::vector<int>{1}));
}

TEST_F(GameLevelTest, AFailLevelWithoutARowOfMissesEndsWithItsBudget) {
    GameLevel* l = Board(4, {R::Coin}, {Row({})}, EnumBonusLevelType::Fail, 2);
    int ends = 0;
    EventBag::AddListening(EnumEvent::Ev_EndBonusLevel, [&ends] { ++ends; });
    l->Init();
    Tap(l, 0);
    EXPECT_EQ(ends, 0);
    Tap(l, 1, 2.0);
    EXPECT_EQ(l->currentCount, 2);
    EXPECT_EQ(ends, 1);
}

TEST_F(GameLevelTest, AJackpotGradePastTheSavedMoneyPaysAndShowsNothing) {
    sd->jsonRule_Engine.initOption.jackpotOption.saveMoney = {1000, 2000};
    GameLevel* l = Board(3, {R::BigBonus}, {Row({1, 7, 0})}, EnumBonusLevelType::Select, 2);
    l->Init();
    InOrder(*l);
    l->ImportData();              // drawn again in slot order
    EXPECT_EQ(l->Value(0, 1), 7); // the grade stays a grade: no coin floor is laid on it
    Tap(l, 1);
    EXPECT_EQ(game->totalMoney, 0);
    Tap(l, 0);
    EXPECT_EQ(game->totalMoney, 2000);
}

TEST_F(GameLevelTest, AFailLevelTakesTheTapsStopLookEvenWhenItRefusesTheTap) {
    GameLevel* l = Board(3, {R::OX}, {Row({0, 1, 1})}, EnumBonusLevelType::Fail, 1);
    l->Init();
    int stops = 0;
    l->selectObjects[2]->Init(l->rewardType);
    l->selectObjects[2]->SelectStopAction = [&stops] { ++stops; };
    l->currentCount = 1; // the budget is used
    l->SelectAction(2);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(l->selectQueue.empty());
}

TEST_F(GameLevelTest, APickHandsTheGamesGradeToEveryActionObjectOnce) {
    struct Case {
        int gameGrade;
        int expected;
    };
    const std::vector<Case> cases{
        {3, 3},  // the game's picked grade goes to every reacting object
        {0, 0},  // grade 0 is a grade
        {-1, 7}, // no grade yet: the objects keep theirs
    };
    for (const Case& c : cases) {
        sd->currentSelPer = {0.1f, 0.1f, 0.1f};
        GameLevel* l = Board(3, {R::Coin}, {Row({})}, EnumBonusLevelType::Select, 2);
        l->Init();
        std::vector<int> plays(2, 0);
        for (int k = 0; k < 2; ++k) {
            engine::GameObject* go = engine::GameObject::Create("action" + std::to_string(k), l->gameObject());
            auto* ao = go->AddComponent<ActionObject>();
            ao->grade = 7;
            ao->Action = [&plays, k] { ++plays[static_cast<std::size_t>(k)]; };
            l->actionObjects.push_back(ao);
        }
        game->grade = c.gameGrade;
        Tap(l, 0, 1.0);
        for (const auto& a : l->actionObjects) {
            EXPECT_EQ(a->grade, c.expected) << "game grade " << c.gameGrade;
            EXPECT_FALSE(a->isImporting); // a live pick is no restore
        }
        EXPECT_EQ(plays, (std::vector<int>{1, 1})) << "game grade " << c.gameGrade;
        // The next row's game plays alone.
        for (const auto& a : l->actionObjects) a->Action = nullptr;
        game->TakeDown();
    }
}

TEST_F(GameLevelTest, TheAfterPickAnimatorsTakeThePickedGradeAndTheObjectsPosition) {
    sd->currentSelPer = {0.1f, 0.1f, 0.1f};
    GameLevel* l = Board(3, {R::Grade, R::Coin}, {Row({5, 3, 4}), Row({})}, EnumBonusLevelType::Select, 3);
    const std::string json = R"({"name": "after", "defaultState": "idle", "states": [{"name": "idle", "length": 1}],
      "parameters": [{"name": "type", "type": "int"}, {"name": "value", "type": "int"},
        {"name": "appear", "type": "trigger"}]})";
    engine::Animator* after = MakeAnimator(engine::GameObject::Create("after", l->gameObject()), json);
    l->selectAfterActions.push_back(after);
    l->Init();
    l->indexPosition = {1, 2, 0}; // no object shows its own slot
    l->ImportData();
    struct Case {
        int object;
        int grade; // of the slot the object shows
    };
    for (const Case& c : std::vector<Case>{{0, 3}, {2, 5}}) {
        Tap(l, c.object, 1.0);
        EXPECT_EQ(after->GetInteger("type"), c.grade) << "object " << c.object;
        EXPECT_EQ(after->GetInteger("value"), c.object) << "the position, not the slot";
    }
}

TEST_F(GameLevelTest, TheDuelTable) {
    struct Case {
        int hands;
        int enemy;
        int player;
        const char* outcome;
    };
    const std::vector<Case> cases{
        {3, 0, 1, "win"},  {3, 1, 2, "win"},  {3, 2, 0, "win"},  {3, 1, 0, "lose"}, {3, 2, 1, "lose"},
        {3, 0, 2, "lose"}, {3, 1, 1, "draw"}, {2, 0, 1, "lose"}, {4, 0, 1, "lose"},
    };
    for (const Case& c : cases) {
        GameLevel* l = Board(3, {R::Win}, {Row(std::vector<float>(static_cast<std::size_t>(c.hands), 1))},
                             EnumBonusLevelType::VS, 3);
        l->Init();
        sd->winBonusGame = false;
        game->currentLevel = 5;
        l->enemyValue = c.enemy;
        l->playerValue = c.player;
        l->isPlaying = true;
        l->SelectAction(0);
        const std::string got = sd->winBonusGame ? "win" : game->currentLevel == 4 ? "draw" : "lose";
        EXPECT_EQ(got, c.outcome) << c.hands << " hands, enemy " << c.enemy << " player " << c.player;
        if (sd->winBonusGame) {
            EXPECT_GE(l->playerValue, 0);
            EXPECT_LE(l->playerValue, 2);
            EXPECT_EQ((l->playerValue - c.enemy + 3) % 3, 1); // the normalised winning hand
        }
        e.RunFor(0.1);
    }
}

TEST_F(GameLevelTest, ADuelTakesOneTapPerTurnAndNoneBeforeItIsReady) {
    GameLevel* l = Board(3, {R::Win}, {Row({1, 1, 1})}, EnumBonusLevelType::VS, 3);
    l->Init();
    l->isPlaying = false;
    l->SelectAction(0);
    EXPECT_EQ(l->currentCount, 0);
    l->SetPlayer();
    l->SelectAction(0);
    l->SelectAction(0);
    EXPECT_EQ(l->currentCount, 1);
}

} // namespace
} // namespace Tarvo::StageScene::Bonus::testing
