#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stage_v1/bonus/BonusFixture.h"

namespace Tarvo::StageScene::Bonus::testing {
namespace {

// A game of levels whose three objects each pay 10% of the bonus money (10,000 coins), one pick a level.
class BonusGameTest : public BonusFixture {
protected:
    BonusGameTest() { sd->currentSelPer = {share, share, share}; }
    GameLevel* Coins(const std::string& name, std::vector<R> kinds = {R::Coin},
                     std::vector<Lib::FloatArray2D> rows = {Row({})}) {
        return MakeLevel(name, 3, std::move(kinds), std::move(rows));
    }
    static void AddGauge(BonusGame& g, int cells) {
        for (int i = 0; i < cells; ++i)
            g.gaugeObject.push_back(
                engine::GameObject::Create("cell" + std::to_string(i))->AddComponent<engine::Animator>());
    }
    // Plays the level on screen: one tap, the reveal, the level's end and the result.
    void PlayLevel(GameLevel* l, double seconds = 2.0) { Tap(l, 0, seconds); }
    [[nodiscard]] int Paid(int act) const {
        int n = 0;
        for (const SentAct& a : acts) n += a.act == act;
        return n;
    }

    float share = 0.1f;
};

TEST_F(BonusGameTest, AWonGameIsPaidOnceWhenItsResultCloses) {
    GameLevel* l = Coins("level");
    MakeGame({l}, EnumBonusNextType::None);
    Start();
    EXPECT_TRUE(Lib::HasFlag(sd->stageSceneState, EnumStageSceneState::Es_BonusGame));
    PlayLevel(l);
    ASSERT_TRUE(ResultShown());
    EXPECT_TRUE(game->isFinished);
    EXPECT_EQ(gd().lastWin, 10000);
    EXPECT_TRUE(acts.empty());
    CloseResult();
    ASSERT_EQ(acts.size(), 1u);
    EXPECT_EQ(acts[0], (SentAct{kActBonusPaid, 10000, 10000}));
    EXPECT_EQ(countUps, 1);
    EXPECT_EQ(Pool().tbm, 50000 - 10000); // 10,000 coins at level 10 leave 10,000 pool units
    EXPECT_EQ(bonusEnds, 0);              // the count-up ends the bonus
    closeButton->onClick.Invoke();        // a second close settles nothing
    e.RunFor(1.0);
    EXPECT_EQ(acts.size(), 1u);
    EventBag::Invoke(EnumEvent::EvCa_PlayEn);
    e.RunFor(0.1);
    EXPECT_EQ(bonusEnds, 1);
    EventBag::Invoke(EnumEvent::EvCa_PlayEn); // a later spin's count-up does not end a bonus again
    e.RunFor(0.1);
    EXPECT_EQ(bonusEnds, 1);
}

TEST_F(BonusGameTest, TheNewPlayerStepsKeepThePoolWhileTheirCountRuns) {
    struct Case {
        int nStep, bigStep, subStep;
        bool takes;
    };
    const std::vector<Case> cases{{-1, 4, 2, true}, {3, 4, 2, false}, {7, 4, 2, false}, {8, 4, 2, false}};
    for (const Case& c : cases) {
        acts.clear();
        Pool().tbm = 50000;
        GameLevel* l = Coins("level");
        MakeGame({l}, EnumBonusNextType::None);
        sd->nStep = c.nStep, sd->bigStep = c.bigStep, sd->subStep = c.subStep;
        Start();
        PlayLevel(l);
        CloseResult();
        EXPECT_EQ(Paid(kActBonusPaid), 1) << c.nStep;
        // The pool gives the win up only outside the steps; the hub takes nothing while they run.
        EXPECT_EQ(Pool().tbm, c.takes ? 40000 : 50000) << c.nStep;
        EventBag::Invoke(EnumEvent::EvCa_PlayEn);
        e.RunFor(0.1);
    }
}

TEST_F(BonusGameTest, AGameThatWonNothingSendsNoActAndEndsTheBonusItself) {
    share = 0;
    sd->currentSelPer = {0, 0, 0};
    GameLevel* l = Coins("level");
    MakeGame({l}, EnumBonusNextType::None);
    Start();
    PlayLevel(l);
    ASSERT_TRUE(ResultShown());
    CloseResult(0.5);
    EXPECT_TRUE(acts.empty());
    EXPECT_EQ(countUps, 0);
    EXPECT_EQ(Pool().tbm, 50000);
    EXPECT_EQ(bonusEnds, 1);
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

TEST_F(BonusGameTest, CollectModeCarriesTheWinUntilTheGaugeIsFull) {
    GameLevel* l = Coins("level");
    MakeGame({l}, EnumBonusNextType::None, nullptr, [](BonusGame& g) {
        g.getTotalMoney = true;
        AddGauge(g, 5);
    });
    ASSERT_EQ(game->gaugeMax, 5);
    Start();
    PlayLevel(l);
    CloseResult(0.5);
    EXPECT_TRUE(acts.empty()); // the gauge is not full: nothing paid
    EXPECT_EQ(bonusEnds, 1);
    EXPECT_EQ(game->totalMoney, 10000);

    game->gaugeLevel = 5; // full at the next close
    Start();
    PlayLevel(l);
    CloseResult(0.5);
    ASSERT_EQ(acts.size(), 1u);
    EXPECT_EQ(acts[0].coinAniMoney, 20000); // both games' coins, once
    EXPECT_EQ(game->totalMoney, 0);
    EXPECT_EQ(game->gaugeLevel, 0);
    EXPECT_EQ(bonusEnds, 1); // the count-up ends this one
    EventBag::Invoke(EnumEvent::EvCa_PlayEn);
    e.RunFor(0.1);
    EXPECT_EQ(bonusEnds, 2);
}

TEST_F(BonusGameTest, OnTheMultiBonusMachineTheCloseOnlyHandsOver) {
    sd->jsonRule_Pay.payNS.bonusType = EnumBonusGameType::Multi;
    GameLevel* l = Coins("level");
    MakeGame({l}, EnumBonusNextType::None);
    Start();
    PlayLevel(l);
    closeButton->onClick.Invoke();
    EXPECT_EQ(multiEnds, 0); // on the next frame
    e.RunFor(1.0);
    EXPECT_EQ(multiEnds, 1);
    EXPECT_TRUE(acts.empty());
    EXPECT_EQ(countUps, 0);
    EXPECT_EQ(Pool().tbm, 50000);
    EXPECT_EQ(bonusEnds, 0);
    EXPECT_TRUE(game->gameObject()->activeSelf()); // the controller takes it off later
}

TEST_F(BonusGameTest, AnAniGameTurnsItsPagesAndEndsBackOnItsFirstLevel) {
    GameLevel* a = Coins("a");
    GameLevel* b = Coins("b");
    MakeGame({a, b}, EnumBonusNextType::Ani);
    Start();
    EXPECT_TRUE(a->gameObject()->activeSelf());
    PlayLevel(a);
    EXPECT_EQ(game->currentLevel, 1);
    EXPECT_EQ(levelNexts, 1);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    PlayLevel(b);
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(game->currentLevel, 0);
    CloseResult();
    EXPECT_EQ(ActIds(), (std::vector<int>{kActBonusPaid})); // level 0 is a normal level
    EXPECT_EQ(acts[0].coinAniMoney, 20000);
}

TEST_F(BonusGameTest, ARepeatGamePlaysItsLevelAsOftenAsTheStagePaysAndMultipliesOnce) {
    sd->bonusPay = 3;
    GameLevel* l = Coins("level", {R::Coin, R::Multi}, {Row({}), Row({2, 2, 2})});
    engine::Text* count = engine::GameObject::Create("count")->AddComponent<engine::Text>();
    MakeGame({l}, EnumBonusNextType::Repeat, nullptr, [count](BonusGame& g) { g.countText = count; });
    Start();
    std::vector<std::string> left{count->text()};
    PlayLevel(l);
    left.push_back(count->text());
    PlayLevel(l);
    left.push_back(count->text());
    EXPECT_FALSE(ResultShown());
    PlayLevel(l);
    EXPECT_EQ(left, (std::vector<std::string>{"3", "2", "1"}));
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(game->totalMoney, 30000); // the unmultiplied sum until the close
    EXPECT_EQ(gd().lastWin, 6 * 30000);
    CloseResult();
    ASSERT_EQ(acts.size(), 1u);
    EXPECT_EQ(acts[0].coinAniMoney, 6 * 30000);
}

TEST_F(BonusGameTest, AChangeGamePlaysTheLevelOfTheStagesBonusLevel) {
    GameLevel* a = Coins("a");
    GameLevel* b = Coins("b");
    MakeGame({a, b}, EnumBonusNextType::Change);
    sd->bonusGameLevel = 1;
    Start();
    EXPECT_EQ(game->currentLevel, 1);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_FALSE(a->gameObject()->activeSelf());
    PlayLevel(b);
    EXPECT_TRUE(ResultShown());
}

TEST_F(BonusGameTest, TwoRegisteredGamesSettleTheBatchTwiceAndOnlyTheEnabledOneStarts) {
    GameLevel* a = Coins("a");
    BonusGame* first = MakeGame({a}, EnumBonusNextType::None);
    GameLevel* b = Coins("b");
    BonusGame* second = MakeGame({b}, EnumBonusNextType::None);
    second->SetEnabled(false);
    EventBag::Invoke(EnumEvent::Ev_StartBonus);
    e.RunFor(0.5);
    EXPECT_EQ(ActIds(), (std::vector<int>{Lib::kActSpinBatch, Lib::kActSpinBatch}));
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
}

TEST_F(BonusGameTest, AMultiplierGameWithNothingWonClosesAtOnce) {
    sd->currentSelPer = {0, 0, 0};
    GameLevel* l = Coins("level", {R::Coin, R::Multi}, {Row({}), Row({3, 3, 3})});
    MakeGame({l}, EnumBonusNextType::None);
    Start();
    PlayLevel(l);
    EXPECT_FALSE(ResultShown());
    EXPECT_FALSE(game->isFinished);
    e.RunFor(1.0);
    EXPECT_EQ(bonusEnds, 1);
    EXPECT_TRUE(acts.empty());
}

} // namespace
} // namespace Tarvo::StageScene::Bonus::testing
