#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ErrorCapture.h"
#include "engine/EngineComponents.h"

#include "core/events/ActId.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"

#include "core/settings/BigwinSetting.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteSkin.h"
#include "stage_v2/plots/framework/PlotFixture.h"
#include "stage_v2/plots/stage1800/Plot1800.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = Plot_Base::Json;

Json Wrap(const Json& a) { return {{"a", a}, {"v", {-1}}}; }

// Stage 1800's strip on the plot fixture's stage: row 0 collects the noble symbols 2, 3 and 4 and runs
// the script's action; a pool "noblePool" holds noble1-3 and rich, each with an animator and a sorting
// group. The nobles walk at one unit a second and turn at the strip's middle.
class NobleFixture : public PlotFixture {
protected:
    NobleFixture() {
        sd->nStep = -1;
        engine::RegisterAnimatorComponent();
        engine::RegisterSortingGroup(engine::ComponentRegistry::Global());
        pool = engine::GameObject::Create("noblePool")->AddComponent<engine::SpawnPool>();
        const Json noble = {{"components", {{{"type", "Animator"}}, {{"type", "SortingGroup"}}}}};
        for (const char* name : {"noble1", "noble2", "noble3", "rich"}) EXPECT_TRUE(pool->AddTemplate(name, noble));
    }

    static Json Tuning() {
        Json t = Json::object();
        t["speed"] = {{"spd", Wrap({1.0})}, {"selCnt", Wrap({1})}};
        t["vPosition"] = {{"pos", Wrap({50.0})}, {"selCnt", Wrap({1})}};
        t["hPositionLeft"] = {{"pos", Wrap({50.0})}, {"selCnt", Wrap({1})}};
        t["hPositionRight"] = {{"pos", Wrap({50.0})}, {"selCnt", Wrap({1})}};
        t["arrowAmount"] = 20;
        t["point"] = {{"a", {5, 3, 1}}};
        return t;
    }

    Plot1800* Build(const Json& tuning = Tuning()) {
        PlotData row = GaugeRow({2, 3, 4}, 100, 10);
        row.plotAction = EnumPlotAction::GaugeEx;
        plot->plotData = {row};
        s = plotObject->AddComponent<Plot1800>();
        s->parent = engine::GameObject::Create("strip", plotObject);
        sd->plotExternalString = tuning.dump();
        Up();
        plot->EvPl_ExternalData();
        return s.get();
    }
    // One spin's action with these noble symbols found on the lines.
    void Spin(std::vector<int> hits = {}) {
        RowAt(0).collectHits = std::move(hits);
        s->PlotAction_Custom(RowAt(0));
    }
    std::vector<int> Kinds() const {
        std::vector<int> k;
        for (const auto* n : s->nobles) k.push_back(n->id);
        return k;
    }

    engine::Ref<engine::SpawnPool> pool;
    engine::Ref<Plot1800> s;
};

TEST(Plot1800Tier, ThresholdsPickTheTier) {
    struct Case {
        float b;
        std::vector<float> p;
        int tier;
    };
    const std::vector<Case> cases{
        {5, {10, 50}, 0},      {10, {10, 50}, 0},     {30, {10, 50}, 1}, {80, {10, 50}, 1},
        {30, {10, 50, 80}, 2}, {60, {10, 50, 80}, 1}, {500, {10}, 0},    {500, {}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Plot1800::Tier(c.b, c.p), c.tier) << c.b << " " << c.p.size();
}

TEST_F(NobleFixture, ANobleStaysLongerTheFullerTheGauge) {
    Build();
    s->nobleMin = -1; // clocks run from the first noble
    RowAt(0).gauge->SetSize({0.5f, 0.5f});
    Spin({3});
    ASSERT_EQ(s->nobles.size(), 1u);
    EXPECT_FLOAT_EQ(s->nobles[0]->time, 90);
}

TEST_F(NobleFixture, TheTuningSetsTheGaugeStepAndThePoints) {
    Build();
    EXPECT_FLOAT_EQ(RowAt(0).movePerSymbol, 5);
    EXPECT_EQ(s->points, (std::vector<float>{5, 3, 1}));
    EXPECT_EQ(s->nobleFree, 30);
    EXPECT_EQ(RowAt(0).selPer, (std::vector<float>{0.1f, 0.1f, 0.2f, 0.3f, 0.5f}));
}

TEST_F(NobleFixture, TheFirstNobleSymbolIsForcedAfterExactlyFiveDrySpins) {
    Build();
    for (int i = 0; i < 4; ++i) {
        EventBag::Invoke(EnumEvent::EvNgPl_Check);
        EXPECT_EQ(s->ForceCheck(), -1) << i;
    }
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_EQ(s->ForceCheck(), 2);
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_EQ(s->ForceCheck(), 2);
    Collect(2, 1);
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_EQ(s->checkCnt, 0);
    EXPECT_EQ(s->ForceCheck(), -1);
}

TEST_F(NobleFixture, TwoSymbolsLetTwoNoblesInHalfASecondApart) {
    Build();
    Spin({4, 2});
    EXPECT_EQ(Kinds(), std::vector<int>{2});
    e.RunFor(0.3);
    EXPECT_EQ(s->nobles.size(), 1u);
    e.RunFor(0.3);
    ASSERT_EQ(s->nobles.size(), 2u);
    EXPECT_EQ(pool->SpawnedCount("noble3"), 1);
    EXPECT_EQ(pool->SpawnedCount("noble1"), 1);
    for (const auto* n : s->nobles) EXPECT_EQ(n->coin, n->id == 2 ? 100 : 300);
}

TEST_F(NobleFixture, FreeNoblesComeEveryThirtiethCountedSpinAsKindsOneTwoZeroOne) {
    Build();
    s->nobleFreeMin = 10;
    std::vector<int> kinds;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 29; ++i) Spin();
        EXPECT_EQ(s->nobles.size(), static_cast<std::size_t>(round)) << round;
        Spin();
        ASSERT_EQ(s->nobles.size(), static_cast<std::size_t>(round + 1));
        kinds.push_back(s->nobles.back()->id);
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(NobleFixture, AFullStripCountsNoFreeNoble) {
    Build();
    s->nobleFreeMin = 1;
    Spin({2});
    s->noNobleCnt = 29;
    Spin();
    EXPECT_EQ(s->noNobleCnt, 29);
    sd->enumStageState = sd->enumStageState | SS::Es_PlotStop;
    s->nobleFreeMin = 5;
    Spin();
    EXPECT_EQ(s->noNobleCnt, 29);
}

TEST_F(NobleFixture, ANobleWhoseTimeIsUpLeavesAndGoesBackToThePool) {
    Build();
    s->nobleMin = 0;
    Spin({3});
    ASSERT_EQ(s->nobles.size(), 1u);
    s->nobles[0]->time = 0.5f;
    const std::size_t spare = s->noblePool.size();
    e.RunFor(4);
    EXPECT_TRUE(s->nobles.empty());
    EXPECT_EQ(s->noblePool.size(), spare + 1);
    EXPECT_EQ(pool->SpawnedCount("noble2"), 0);
}

TEST_F(NobleFixture, WithFewNoblesOnTheStripTheirTimeDoesNotRunOut) {
    Build();
    Spin({3});
    s->nobles[0]->time = 0.5f;
    e.RunFor(2);
    ASSERT_EQ(s->nobles.size(), 1u);
    EXPECT_GT(s->nobles[0]->time, 2);
}

TEST_F(NobleFixture, EnteringNoblesWearTheStripMaskAndTakeTheirKindsColoursInTurn) {
    const Json skinned = {{"components", {{{"type", "Animator"}}, {{"type", "SortingGroup"}}}},
                          {"children", {{{"name", "body"}, {"components", {{{"type", "SpriteSkin"}}}}}}}};
    engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
    engine::Ref<engine::SpawnPool> skins = engine::GameObject::Create("skinPool")->AddComponent<engine::SpawnPool>();
    for (const char* name : {"noble1", "rich"}) ASSERT_TRUE(skins->AddTemplate(name, skinned));
    PlotData row = GaugeRow({2, 3, 4}, 100, 10);
    row.plotAction = EnumPlotAction::GaugeEx;
    plot->plotData = {row};
    s = plotObject->AddComponent<Plot1800>();
    s->parent = engine::GameObject::Create("strip", plotObject);
    s->noble1Colors = {"red", "blue"};
    s->poolname = "skinPool";
    sd->plotExternalString = Tuning().dump();
    Up();
    plot->EvPl_ExternalData();
    s->maskMaterials = {engine::Material("masked", "shader")};
    std::vector<std::string> seen;
    std::vector<engine::SpriteSkin*> dressed;
    for (int i = 0; i < 3; ++i) {
        const std::size_t before = s->nobles.size();
        Spin({2});
        ASSERT_EQ(s->nobles.size(), before + 1);
        engine::SpriteSkin* skin = nullptr;
        for (const auto* n : s->nobles)
            if (auto* k = n->nobletrans->GetComponentInChildren<engine::SpriteSkin>(true);
                k && !k->meshVariant().empty() && std::find(dressed.begin(), dressed.end(), k) == dressed.end())
                skin = k;
        dressed.push_back(skin);
        ASSERT_NE(skin, nullptr);
        seen.push_back(skin->meshVariant());
        EXPECT_EQ(skin->sharedMaterial().name, "masked");
        e.RunFor(0.6);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"red", "blue", "red"}));
    s->PlotAction_MidAction(RowAt(0));
    const auto r = std::find_if(s->nobles.begin(), s->nobles.end(), [](const auto* n) { return n->id == 3; });
    ASSERT_NE(r, s->nobles.end());
    auto* rich = (*r)->nobletrans->GetComponentInChildren<engine::SpriteSkin>(true);
    EXPECT_EQ(rich->meshVariant(), "");
    EXPECT_EQ(rich->sharedMaterial().name, "masked");
}

TEST_F(NobleFixture, TheStripIsSavedAndRestoredWithItsNoblesTimesAndMeter) {
    Build();
    Json saved = {
        {"nobles",
         Json::array(
             {{{"index", 1}, {"coin", 200}, {"time", 63.7}, {"pos", {{"x", 0.5}, {"y", -0.2}, {"z", 0}}}, {"order", 3}},
              {{"index", 3}, {"coin", 100}, {"time", 40}, {"pos", {{"x", 1}, {"y", 0}, {"z", 0}}}, {"order", 0}}})},
        {"hitBonus", false},
        {"coin", 4200},
        {"noblefree", 2},
        {"point", {4, 2}}};
    s->Import(saved);
    ASSERT_EQ(Kinds(), (std::vector<int>{1, 3}));
    EXPECT_FLOAT_EQ(s->nobles[0]->time, 63.7f);
    EXPECT_EQ(s->nobles[0]->layer->sortingOrder, 3);
    EXPECT_EQ(pool->SpawnedCount("rich"), 1);
    EXPECT_EQ(s->sbm, 4200);
    EXPECT_EQ(s->nobleFreeIdx, 2);
    EXPECT_EQ(s->points, (std::vector<float>{4, 2}));
    EXPECT_FALSE(s->IsInitState());
    const Json out = s->Export();
    EXPECT_EQ(out["nobles"][0]["time"].get<float>(), 63.7f);
    EXPECT_EQ(out["coin"], 4200);
    EXPECT_EQ(out["noblefree"], 2);
    // The next free noble follows the restored one: kind 0.
    s->noNobleCnt = 29;
    Spin();
    EXPECT_EQ(s->nobles.back()->id, 0);
}

TEST_F(NobleFixture, ARestoreWithoutNoblesStillTakesTheMeterAndTheFreeNoble) {
    Build();
    s->Import(Json{{"coin", 90}, {"noblefree", 1}, {"point", {7}}});
    EXPECT_TRUE(s->nobles.empty());
    EXPECT_TRUE(s->IsInitState());
    EXPECT_EQ(s->sbm, 90);
    EXPECT_EQ(s->nobleFreeIdx, 1);
    EXPECT_EQ(s->points, std::vector<float>{7});
}

// Fruit on a pool of 10000 at level 10: tiers {10, 50}, budgets 100% and 50%, fruit kind 0 worth 20% of
// the pool (2000 coins) and the big fruit 10% (1000 coins); the bag always draws kind 0.
class FruitFixture : public NobleFixture {
protected:
    Plot1800* BuildFruit(float kind0 = 20) {
        Json t = Tuning();
        t["fruit_stepA1"] = Wrap({10.0, 50.0});
        t["fruit_stepA2"] = Wrap({100.0, 50.0});
        t["fruit_stepB"] = Wrap({1, 0, 0, 0});
        t["fruit_stepC"] = Wrap({kind0, 0.0, 0.0, 10.0});
        Build(t);
        gd().usr.uInfo.lev = 10;
        sd->ClassInfo().tbm = 10000;
        for (int i = 0; i < 3; ++i) plot->bonusLetters.emplace_back(engine::GameObject::Create("letter"));
        win = engine::GameObject::Create("winpool")->AddComponent<engine::SpawnPool>();
        for (const char* name : {"fruit0", "fruit3", "0", "1", "2", "3"})
            EXPECT_TRUE(win->AddTemplate(name, Json::object()));
        s->cointext = engine::GameObject::Create("meter")->AddComponent<engine::Text>();
        s->coinAddText = engine::GameObject::Create("added")->AddComponent<engine::Text>();
        s->coinAddText->gameObject()->SetActive(false);
        return s.get();
    }
    engine::Ref<engine::SpawnPool> win;
};

TEST_F(FruitFixture, AnEmptyStripDropsTheBigFruitAndFruitUntilTheBudgetIsSpent) {
    BuildFruit();
    s->sbm = 5;
    const auto drop = s->DropFruit();
    EXPECT_EQ(drop.kinds, (std::vector<int>{3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(drop.money, 1000 + 5 * 2000);
    EXPECT_EQ(s->sbm, 5 + 11000);
    EXPECT_EQ(sd->ClassInfo().tbm, 10000 - 11000);
}

TEST_F(FruitFixture, NoblesOnTheStripRaiseTheTierAndTakeTheirShareOfTheBudget) {
    BuildFruit();
    Spin({2}); // a noble of 300 coins: 3000 of 10000 is tier 1, half the pool, less the nobles' 3000
    const auto drop = s->DropFruit();
    EXPECT_EQ(drop.kinds, std::vector<int>{0});
    EXPECT_EQ(drop.money, 2000);
    const std::size_t spare = s->noblePool.size();
    EXPECT_EQ(s->PayNobles(), 3000);
    EXPECT_TRUE(s->nobles.empty());
    EXPECT_EQ(s->coinAdd, 5000);
    // The noble's coins reach the meter when its treasure lands, and the pool pays them then.
    EXPECT_EQ(s->sbm, 2000);
    e.RunFor(0.6);
    EXPECT_EQ(win->SpawnedCount("0"), 1);
    EXPECT_EQ(s->sbm, 2000);
    e.RunFor(1.6);
    EXPECT_EQ(s->sbm, 5000);
    EXPECT_EQ(sd->ClassInfo().tbm, 10000 - 2000 - 3000);
    EXPECT_EQ(win->SpawnedCount("0"), 0);
    e.RunFor(1.5);
    EXPECT_EQ(s->cointext->text(), Lib::UtilString::MoneyFormat(5000));
    EXPECT_EQ(s->noblePool.size(), spare + 1);
    EXPECT_EQ(pool->SpawnedCount("noble1"), 0);
}

// The nobles are paid from the pool as well, so it can stand below zero: the big fruit then brings
// nothing, and nothing is taken from the meter or given back to the pool.
TEST_F(FruitFixture, AnOverdrawnPoolGivesTheBigFruitNothing) {
    BuildFruit();
    s->sbm = 700;
    struct Case {
        std::int64_t pool;
        int money;
    };
    // Below zero, at zero, and above it (a pool of 100 at level 10: the big fruit's 10% is 10 coins, and the
    // whole pool in fruit of 20% is five fruits of 20).
    for (const Case c : {Case{-20000, 0}, Case{0, 0}, Case{100, 110}}) {
        sd->ClassInfo().tbm = c.pool;
        s->sbm = 700;
        const auto drop = s->DropFruit();
        EXPECT_EQ(drop.money, c.money) << c.pool;
        EXPECT_EQ(s->sbm, 700 + c.money) << c.pool;
        EXPECT_EQ(sd->ClassInfo().tbm, c.pool - c.money) << c.pool;
    }
}

// An empty pool is an ordinary state: the strip and the completion take the first tier and no fault is
// reported (a report sends the player back to the lobby). A pool of 1 on either side still divides.
TEST_F(FruitFixture, AnEmptyPoolTakesTheFirstTierWithoutAReport) {
    BuildFruit();
    Lib::testing::ErrorCapture errors;
    for (const std::int64_t pool : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1}}) {
        sd->ClassInfo().tbm = pool;
        Spin({2});
        e.RunFor(0.6);
        (void)s->DropFruit();
    }
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
}

TEST_F(FruitFixture, AFruitWorthNothingEndsTheDropInsteadOfLoopingForever) {
    BuildFruit(0);
    const auto drop = s->DropFruit();
    EXPECT_EQ(drop.kinds, std::vector<int>{3});
    EXPECT_EQ(drop.money, 1000);
}

TEST_F(FruitFixture, TheCompletionPaysTheStripIntoTheMeterAndTheBonusStartHandsItOver) {
    BuildFruit();
    Spin({3});
    bool done = false;
    auto run = [&]() -> engine::Routine {
        co_await s->MoveComplete(RowAt(0));
        done = true;
    };
    plot->StartCoroutine(run());
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EXPECT_TRUE(s->nobles.empty());
    // 2000 of the pool is tier 1: half the pool less 2000 leaves room for one fruit, and the noble's 200
    // lands with its treasure.
    EXPECT_EQ(s->sbm, 2000);
    EXPECT_EQ(win->SpawnedCount("fruit0"), 1);
    EXPECT_FALSE(s->coinAddText->gameObject()->activeSelf());
    e.RunFor(1.1);
    EXPECT_TRUE(s->coinAddText->gameObject()->activeSelf());
    EXPECT_EQ(s->coinAddText->text(), Lib::UtilString::MoneyFormat(4000));
    e.RunFor(1.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(s->sbm, 2000 + 200 * 10);
    EXPECT_FALSE(s->coinAddText->gameObject()->activeSelf());
    EXPECT_EQ(win->SpawnedCount("fruit0"), 0);
    RowAt(0).isBonus = true;
    auto bonus = [&]() -> engine::Routine { co_await s->MoveBonus(RowAt(0)); };
    plot->StartCoroutine(bonus());
    EXPECT_EQ(acts.back(), Lib::kActBigBonusSelect);
    EXPECT_TRUE(s->isbonus);
    EXPECT_EQ(sd->userStage->rClass[0]->sExt->bm, s->sbm);
    gd().lastWin = 1500;
    EventBag::Invoke(EnumEvent::Ev_BonusCoinGet);
    EXPECT_EQ(s->sbm, 4000 - 1500);
    gd().lastWin = 10000;
    EventBag::Invoke(EnumEvent::Ev_BonusCoinGet);
    EXPECT_EQ(s->sbm, 0);
    EXPECT_TRUE(s->ResetPlot());
    EXPECT_FALSE(s->isbonus);
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
}

TEST(Plot1800Ring, TheRingLimitsSitBetweenTheirNeighbours) {
    const std::vector<std::pair<float, int>> cases{{0, 4},     {12.9f, 4}, {13, 3},    {36.9f, 3}, {37, 2},
                                                   {56.9f, 2}, {57, 1},    {68.9f, 1}, {69, 0},    {300, 0}};
    for (const auto& [d, ring] : cases) EXPECT_EQ(Plot1800::Ring(d), ring) << d;
}

TEST_F(NobleFixture, AnArcheryRoundScoresRingByRingAndSteersTheFactors) {
    Json t = Tuning();
    t["point"] = {{"a", {10, 20, 30, 40, 50}}};
    t["pointUp"] = 10;
    t["pointDown"] = 50;
    Build(t);
    gd().usr.uInfo.lev = 10;
    sd->ClassInfo().tbm2 = 1005; // 10 x 100 = 1000 a ring point
    s->bonusState.co = 0;
    std::vector<int> scores;
    for (int ring : {4, 3, 0, 2}) scores.push_back(s->ScoreHit(ring));
    EXPECT_EQ(scores, (std::vector<int>{50000, 40000, 10000, 30000}));
    EXPECT_EQ(s->bonusState.co, 130000);
    // Paid more than the bet at the mega rate: the factors drop by half their tuned values.
    gd().bigWin.rate = {10, 20, 30};
    sd->betMoney = 1000;
    s->tbm2first = -200000;
    s->SetBonusEndData();
    EXPECT_TRUE(s->bonusState.end);
    EXPECT_EQ(sd->ClassInfo().tbm2, 1005 - 13000 * 10);
    EXPECT_EQ(s->points, (std::vector<float>{5, 10, 15, 20, 25}));
    // Lowered again they stop at 0 instead of scoring negative coins.
    s->SetBonusEndData();
    s->SetBonusEndData();
    EXPECT_EQ(s->points, (std::vector<float>{0, 0, 0, 0, 0}));
    EXPECT_EQ(s->ScoreHit(4), 0);
}

TEST_F(NobleFixture, APayoutAtExactlyTheMegaRateRaisesTheFactorsAndThePoolKeepsItsFloor) {
    Json t = Tuning();
    t["point"] = {{"a", {10, 20}}};
    t["pointUp"] = 10;
    t["pointDown"] = 60;
    Build(t);
    gd().usr.uInfo.lev = 10;
    gd().bigWin.rate = {10, 20, 30};
    sd->betMoney = 1000;
    sd->ClassInfo().tbm2 = 5000;
    s->tbm2first = 4000;
    s->bonusState.co = 20000;
    s->SetBonusEndData();
    EXPECT_EQ(s->points, (std::vector<float>{11, 22}));
    EXPECT_EQ(sd->ClassInfo().tbm2, 4000); // 5000 - 20000 would be below the floor
}

TEST_F(NobleFixture, APoolBeyondThirtyTwoBitsScoresWithoutWrapping) {
    Build();
    gd().usr.uInfo.lev = 1;
    sd->ClassInfo().tbm2 = 30'000'000'000LL; // 3e9 coins a ring point: the total saturates
    s->bonusState.co = 0;
    EXPECT_EQ(s->ScoreHit(0), std::numeric_limits<int>::max());
    sd->ClassInfo().tbm2 = 0;
    EXPECT_EQ(s->ScoreHit(0), 0); // no average bet: the floor is 0
}

TEST_F(NobleFixture, ABonusHitIsArmedAndSavedAtOnce) {
    Build();
    Hear(EnumEvent::Ev_SaveStateLocal, "save");
    sd->hitState = HS::Es_BonusHit;
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_TRUE(s->hitBonus);
    EXPECT_EQ(std::count(events.begin(), events.end(), "save"), 1);
    EXPECT_TRUE(s->Export()["hitBonus"].get<bool>());
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

TEST_F(NobleFixture, TheDormantRichWalkGoesToAndFroAndLeavesWhenItsTimeIsUp) {
    Build();
    s->areaWidth = 1;
    s->nobleMin = -1;
    s->maxtime = {60, 60, 60, 3};
    s->RichAppear();
    ASSERT_EQ(Kinds(), std::vector<int>{3});
    engine::GameObject* rich = s->nobles[0]->nobletrans.get();
    ASSERT_NE(rich, nullptr);
    // From 2.2 at one unit a second it turns at -1 after 3.2 s, but its 3 s are up first.
    e.RunFor(1);
    EXPECT_NEAR(rich->transform()->localPosition().x, 1.2f, 0.05f);
    EXPECT_GT(rich->transform()->localScale().x, 0); // facing left
    const std::size_t spare = s->noblePool.size();
    e.RunFor(4);
    EXPECT_TRUE(s->nobles.empty());
    EXPECT_EQ(s->noblePool.size(), spare + 1);
}

TEST_F(FruitFixture, EachFruitSendsACollectEffectToTheMeter) {
    BuildFruit();
    engine::Ref<engine::SpawnPool> fx = engine::GameObject::Create("effectPool")->AddComponent<engine::SpawnPool>();
    ASSERT_TRUE(fx->AddTemplate("collect", Json::object()));
    bool done = false;
    auto run = [&]() -> engine::Routine {
        co_await s->MoveComplete(RowAt(0));
        done = true;
    };
    plot->StartCoroutine(run()); // an empty strip: the big fruit and five fruit
    EXPECT_EQ(win->SpawnedCount("fruit0"), 5);
    EXPECT_EQ(fx->SpawnedCount("collect"), 0);
    e.RunFor(0.6);
    EXPECT_EQ(fx->SpawnedCount("collect"), 6);
    e.RunFor(0.5);
    EXPECT_EQ(fx->SpawnedCount("collect"), 0);
    // The meter counts up to the whole drop.
    e.RunFor(1.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(s->cointext->text(), Lib::UtilString::MoneyFormat(11000));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
