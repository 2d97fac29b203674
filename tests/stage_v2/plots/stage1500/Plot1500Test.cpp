#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "stage_v2/plots/framework/PlotFixture.h"
#include "stage_v2/plots/stage1500/Plot1500.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = Plot_Base::Json;
using Lib::UtilString;

// A server-document array wrapper accepting any count.
Json W(const Json& a) { return {{"a", a}, {"v", {-1}}}; }

// Stage 1500's tank on the plot fixture's stage: row 0 is the growth gauge (food symbols 5 to 7 for the
// turtle), row 1 the life gauge of 10 units that starts full; both are 1.0 long and complete through
// the script. No fish object: the fish eats a chosen food on the next frame.
class TankFixture : public PlotFixture {
protected:
    TankFixture() {
        sd->nStep = -1;
        sd->loadCompleted = true;
        sd->stageClassLevel = 0;
        Hear(EnumEvent::EvMs_Plot1, "levelUp");
        Hear(EnumEvent::EvMs_Plot2, "death");
        Hear(EnumEvent::EvCa_PlaySt, "payoutStart");
        Hear(EnumEvent::Ev_ResetPlot, "reset");
    }

    static Json Tuning() {
        Json t = Json::object();
        t["growthMax"] = W({2, 2, 2, 2});
        Json life = Json::array();
        for (int g = 0; g < 4; ++g) life.push_back({1, 0, 0, 0, 5, 1, -4, 1, 1, 1, 1});
        t["lifeIncDec"] = W(life);
        t["foodTimeNs"] = W({0, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0});
        t["coinMultiFs"] = W({2, 20, 200});
        t["foodTimeFs"] = W({0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0});
        t["lifeDecSpin"] = 5;
        t["lifeIncFsPer"] = 0.5;
        return t;
    }

    Plot1500* Build(const Json& tuning = Tuning()) {
        PlotData growth = GaugeRow({5, 6, 7}, 100, 2);
        growth.plotAction = EnumPlotAction::GaugeEx;
        growth.mc1 = true;
        PlotData life = GaugeRow({}, 100, 10, Change::Decrease);
        life.plotCheck = EnumPlotCheck::None;
        life.plotAction = EnumPlotAction::GaugeEx;
        life.mc1 = true;
        plot->plotData = {growth, life};
        Plot1500* s = plotObject->AddComponent<Plot1500>();
        sd->plotExternalString = tuning.dump();
        Up();
        plot->EvPl_ExternalData();
        tank = s;
        return s;
    }

    // One call of the per-spin step for `row` with these food symbols found.
    void Spin(int row, std::vector<int> hits = {}) {
        RowAt(static_cast<std::size_t>(row)).collectHits = std::move(hits);
        tank->PlotAction_Custom(RowAt(static_cast<std::size_t>(row)));
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    void SetGaugeLife(float length) { tank->SetGaugeLength(1, length); }
    std::vector<int> FoodIds() const {
        std::vector<int> ids;
        for (const auto* f : tank->foods) ids.push_back(f->id);
        return ids;
    }
    // Feeds symbol-5 foods (6 growth, 5 life) until the fish is a max fish.
    void FeedToMax() {
        for (int i = 0; i < 4; ++i) {
            Spin(0, {5});
            e.RunFor(2.8); // the bite, the growth gauge filling for 2 s, the growth show
        }
        ASSERT_EQ(tank->growthLevel, 4);
    }

    engine::Ref<Plot1500> tank;
};

TEST_F(TankFixture, PlanktonComesOnTheCallAfterTheAllowedDryOnesAndAFoodSymbolResetsTheCount) {
    Plot1500* s = Build();
    ASSERT_TRUE(s->tuned);
    ASSERT_EQ(s->planktonSpin, 5);
    s->growing = true; // nothing is eaten meanwhile
    for (int i = 0; i < 5; ++i) Spin(0);
    EXPECT_TRUE(s->foods.empty());
    Spin(0);
    EXPECT_EQ(FoodIds(), std::vector<int>{1});
    EXPECT_EQ(s->noAppearCnt, 0);
    for (int i = 0; i < 4; ++i) Spin(0);
    Spin(0, {6, 5});
    EXPECT_EQ(s->noAppearCnt, 0);
    EXPECT_EQ(FoodIds(), (std::vector<int>{1, 6, 5}));
    Spin(0);
    EXPECT_EQ(s->noAppearCnt, 1);
}

TEST_F(TankFixture, EatingTakesTheLevelsCoinsFromThePoolAndMovesBothGauges) {
    Plot1500* s = Build();
    gd().usr.uInfo.lev = 12;
    sd->ClassInfo().tbm = 100000;
    SetGaugeLife(0.5f);
    Spin(0, {6});   // 5 growth, life 1, 700 coins at class 0 factor 1
    e.RunFrames(3); // the choice a frame later, the bite the next
    EXPECT_TRUE(s->foods.empty());
    // 700 x 12 = 8400 coins; the pool loses 8400 / 12 x 10 units.
    EXPECT_EQ(s->currentCoin, 8400);
    EXPECT_EQ(sd->ClassInfo().tbm, 100000 - 7000);
    // The gauges move half a unit a second.
    EXPECT_LT(s->GaugeLength(1), 0.6f);
    e.RunFor(0.25);
    EXPECT_FLOAT_EQ(s->GaugeLength(1), 0.6f);
    EXPECT_EQ(s->growthLevel, 0);
    // 5 units of 2 fill the growth gauge: the fish grew once it was full.
    e.RunFor(1.8);
    EXPECT_EQ(s->growthLevel, 1);
    EXPECT_EQ(Count("levelUp"), 1);
}

TEST_F(TankFixture, AFishFedToTheMaxEarnsBonusCoinsEverySpinUntilItDiesAndTheTapPaysThemAll) {
    Plot1500* s = Build();
    gd().usr.uInfo.lev = 12;
    gd().currentBetRate = 100;
    sd->lineCount = 10;
    sd->stackRate = 0.5f;
    sd->tbmPer = 0.2f;
    sd->ClassInfo().tbm = 0;
    FeedToMax();
    const int saved = s->currentCoin;
    EXPECT_EQ(Count("levelUp"), 3); // the fourth level makes the max fish without the growth show
    ASSERT_FLOAT_EQ(s->GaugeLength(1), 1.0f);
    sd->ClassInfo().tbm2 = 1001;
    // Two spins of life left: (0.5 x 1000 x 0.8 x 12 x 2 + 12 x 1001 / 10) / 2 = 5400.5, halves to even.
    Spin(1);
    EXPECT_EQ(sd->ClassInfo().tbm2, 1001 - 450 * 10);
    EXPECT_EQ(s->currentBonusCoin, 0); // the coins fly for a second
    e.RunFor(1.1);
    EXPECT_FLOAT_EQ(s->GaugeLength(1), 0.5f);
    EXPECT_EQ(s->currentBonusCoin, 5400);
    // One spin left: 4800 + 12 x (-3499) / 10 = 4800 - 4198.
    Spin(1);
    e.RunFor(1.1);
    EXPECT_EQ(s->currentBonusCoin, 5400 + 602);
    EXPECT_TRUE(s->deadfish);
    EXPECT_EQ(Count("death"), 1);
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    // The dead fish does nothing on a spin.
    Spin(1, {5});
    EXPECT_TRUE(s->foods.empty());

    // Another count-up's end leaves the tank alone.
    EventBag::Invoke(EnumEvent::EvCa_PlayEn);
    EXPECT_TRUE(acts.empty());
    s->OnFishClick();
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_Pause));
    // The payout shows for three seconds before its count-up starts.
    e.RunFor(2.9);
    EXPECT_EQ(Count("payoutStart"), 0);
    e.RunFor(0.3);
    EXPECT_EQ(Count("payoutStart"), 1);
    EXPECT_EQ(gd().coinAniMoney, saved + 6002);
    EventBag::Invoke(EnumEvent::EvCa_PlayEn);
    ASSERT_EQ(acts, std::vector<int>{Lib::kActPlotCoin});
    EXPECT_EQ(gd().ty, 1500);
    EXPECT_EQ(sd->coin11500, saved + 6002);
    EXPECT_EQ(s->currentCoin + s->currentBonusCoin, 0);
    EventBag::Invoke(EnumEvent::EvCa_PlayEn); // only once per payout
    EXPECT_EQ(acts.size(), 1u);
    e.RunFor(1.1);
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_Pause));
    EXPECT_EQ(Count("reset"), 1);
    EXPECT_FLOAT_EQ(s->GaugeLength(1), 1.0f);
    EXPECT_EQ(s->growthLevel, 0);
}

// A dead fish tapped in free spins is paid once the run is over: the count-up after the last free spin
// ends the run, and a payout counted then would never hear its end, leaving the tank stuck unpaid.
TEST_F(TankFixture, ADeadFishTappedInFreeSpinsIsPaidOnlyAfterASpinFollowedTheRun) {
    Plot1500* s = Build();
    SetGaugeLife(0.3f);
    s->Eat(s->AddFood(7)); // 4 life units of 10 take what is left
    e.RunFor(1);
    ASSERT_TRUE(s->deadfish);
    const int paid = s->currentCoin + s->currentBonusCoin;
    sd->enumStageState = sd->enumStageState | SS::Es_FS;
    sd->preState = SS::Es_FS;
    sd->nextState = SS::Es_FS;
    s->OnFishClick();
    e.RunFor(5);
    EXPECT_EQ(Count("payoutStart"), 0) << "in the run";
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_Pause));
    // The last free spin has played: the run's end is still to come.
    sd->enumStageState = sd->enumStageState & ~SS::Es_FS;
    sd->nextState = SS::Es_None;
    e.RunFor(5);
    EXPECT_EQ(Count("payoutStart"), 0) << "at the run's end";
    // A spin after the run ended.
    sd->preState = SS::Es_None;
    e.RunFor(3.6);
    EXPECT_EQ(Count("payoutStart"), 1);
    EXPECT_EQ(gd().coinAniMoney, paid);
}

TEST_F(TankFixture, WithNoSpinOfLifeLeftTheMaxFishPaysThePoolShareUndivided) {
    Plot1500* s = Build();
    gd().usr.uInfo.lev = 12;
    gd().currentBetRate = 100;
    sd->lineCount = 10;
    sd->stackRate = 0.5f;
    FeedToMax();
    s->SetGaugeLength(1, 0.3f);
    sd->ClassInfo().tbm2 = 1001;
    EXPECT_EQ(s->MaxFishCoins(), 1201);
}

TEST_F(TankFixture, AFoodThatTakesLifeKillsAFishBelowTheMaxLevel) {
    Plot1500* s = Build();
    SetGaugeLife(0.3f);
    Spin(0, {7}); // life -4
    e.RunFor(1);  // the bite, then the life gauge runs out
    EXPECT_TRUE(s->deadfish);
    EXPECT_LT(s->growthLevel, 4);
    EXPECT_EQ(Count("death"), 1);
}

TEST_F(TankFixture, AFoodWithATimeLeavesTheTankByItself) {
    Plot1500* s = Build();
    s->growing = true;
    Spin(0, {7}); // half a second: gone at the first whole-second tick
    ASSERT_EQ(s->foods.size(), 1u);
    sd->enumStageState = sd->enumStageState | SS::Es_Bigwin;
    e.RunFor(2.5);
    EXPECT_EQ(s->foods.size(), 1u); // no time passes while the big win shows
    sd->enumStageState = sd->enumStageState & ~SS::Es_Bigwin;
    e.RunFor(0.3);
    EXPECT_EQ(s->foods.size(), 1u);
    e.RunFor(0.3);
    EXPECT_TRUE(s->foods.empty());
}

TEST_F(TankFixture, TheTurtleDropsAtLeastItsLeastCountAndThenFoodsUntilTheSavedMoneyIsReached) {
    Plot1500* s = Build();
    gd().usr.uInfo.lev = 10;
    // Worths at class 0 (factor 2, level 10): id 5 0, id 6 14000, id 7 12000.
    struct Case {
        std::int64_t tbm;
        std::vector<int> ids;
    };
    const std::vector<Case> cases{
        {0, {5, 6, 7, 5, 6}},
        {40000, {5, 6, 7, 5, 6}},       // the least count is worth 40000 already
        {52000, {5, 6, 7, 5, 6}},       // id 7 would reach the target: it is left out
        {52001, {5, 6, 7, 5, 6, 7, 5}}, // 52000 stays below; then id 6 would reach it
    };
    for (const auto& c : cases) {
        sd->ClassInfo().tbm = c.tbm;
        EXPECT_EQ(s->TurtleFoods(), c.ids) << c.tbm;
    }
}

TEST_F(TankFixture, TheTurtleComesWithFreeSpinsAndItsFoodsTakeTheFreeSpinValues) {
    Plot1500* s = Build();
    s->growing = true;
    sd->ClassInfo().tbm = 0;
    EventBag::Invoke(EnumEvent::EvPlay_ChangeFS);
    e.RunFor(1.1);
    ASSERT_EQ(FoodIds(), (std::vector<int>{5, 6, 7, 5, 6}));
    // Life x 0.5 rounds halves to even: 5 gives 2, 1 gives 0; coins at the free-spin factor.
    EXPECT_EQ(s->foods[0]->life, 2);
    EXPECT_EQ(s->foods[1]->life, 0);
    EXPECT_FLOAT_EQ(s->foods[1]->coin, 1400);
    // Id 7 lasts in the tank, so its turtle food counts down from the free-spin time.
    EXPECT_GT(s->foods[2]->time, 4.5f);
    EXPECT_FLOAT_EQ(s->foods[1]->time, 0);
}

TEST_F(TankFixture, ATuningWithoutTheRequiredTablesSwitchesTheTankOff) {
    Json t = Tuning();
    t.erase("lifeIncDec");
    Plot1500* s = Build(t);
    EXPECT_FALSE(s->tuned);
    int reported = 0;
    for (const auto& r : watch_->reports) reported += r.find("lifeIncDec") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reported, 1);
    Spin(0, {5});
    EXPECT_TRUE(s->foods.empty());
}

// Each table without a default, missing: the three the tank needs switch it off, the two of free spins
// keep the turtle away; none of them fails on a spin, a food or free spins.
struct MissingTable {
    const char* key;
    bool tankOn;
};
class MissingTableTank : public TankFixture, public ::testing::WithParamInterface<MissingTable> {};

TEST_P(MissingTableTank, IsReportedAndNothingFails) {
    Json t = Tuning();
    t.erase(GetParam().key);
    Plot1500* s = Build(t);
    EXPECT_EQ(s->tuned, GetParam().tankOn);
    // The free-spin tables are there unless one of them is the missing one; the turtle needs both sets.
    EXPECT_EQ(s->fsTuned, !GetParam().tankOn);
    int reported = 0;
    for (const auto& r : watch_->reports) reported += r.find(GetParam().key) != std::string::npos ? 1 : 0;
    EXPECT_EQ(reported, GetParam().tankOn ? 0 : 1) << "the tank's own tables are reported once";
    s->growing = true; // the food stays where it lands
    Spin(1, {5});
    EXPECT_EQ(s->foods.size(), GetParam().tankOn ? 1u : 0u);
    EventBag::Invoke(EnumEvent::EvPlay_ChangeFS);
    e.RunFor(2);
    EXPECT_FALSE(s->turtleOut);
    EXPECT_TRUE(s->bonusFoods.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, MissingTableTank,
                         ::testing::Values(MissingTable{"growthMax", false}, MissingTable{"lifeIncDec", false},
                                           MissingTable{"foodTimeNs", false}, MissingTable{"coinMultiFs", true},
                                           MissingTable{"foodTimeFs", true}),
                         [](const ::testing::TestParamInfo<MissingTable>& i) { return std::string(i.param.key); });

TEST_F(TankFixture, ATankSavedMidWayComesBackWithItsLevelCoinsAndFoods) {
    Plot1500* s = Build();
    s->growing = true;
    Spin(0, {6, 5});
    s->growthLevel = 2;
    s->currentCoin = 300;
    s->currentBonusCoin = 40;
    s->foods[0]->obj->transform()->SetLocalPosition({0.25f, -0.5f, 0});
    s->foods[1]->obj->transform()->SetLocalPosition({0, 0, 0});
    const Json saved = s->Export();
    EXPECT_EQ(
        saved.dump(),
        R"({"growthLevel":2,"currentCoin":300,"bonusCoin":40,"isFinish":false,"food":[{"id":6,"pos":{"x":0.25,"y":-0.5,"z":0.0}},{"id":5,"pos":{"x":0.0,"y":0.0,"z":0.0}}]})");

    // A second tank restores it, its life gauge empty: the fish is dead.
    engine::GameObject* other = engine::GameObject::Create("Tank2");
    other->SetActive(false);
    auto* common = other->AddComponent<Plot_Common>();
    common->plotData = plot->plotData;
    common->plotData[1].gauge = GaugeBar(100);
    auto* r = other->AddComponent<Plot1500>();
    other->SetActive(true);
    e.RunFrames(1);
    common->EvPl_ExternalData();
    r->SetGaugeLength(1, 0);
    r->Import(saved);
    EXPECT_EQ(r->growthLevel, 2);
    EXPECT_EQ(r->growthIdx, 2);
    EXPECT_EQ(r->currentCoin, 300);
    EXPECT_EQ(r->currentBonusCoin, 40);
    EXPECT_TRUE(r->deadfish);
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    ASSERT_EQ(r->foods.size(), 2u);
    EXPECT_EQ(r->foods[0]->id, 6);
    EXPECT_FLOAT_EQ(r->foods[0]->obj->transform()->localPosition().x, 0.25f);
    EXPECT_FALSE(r->foods[0]->collider->enabled());
    EXPECT_FALSE(r->IsInitState());
    EXPECT_EQ(r->Export()["food"], saved["food"]);
}

TEST_F(TankFixture, AFinishedTankRestoresOnlyItsCoinsAndStartsAfresh) {
    Plot1500* s = Build();
    s->growthLevel = 3;
    Json saved = {{"growthLevel", 3},
                  {"currentCoin", 70},
                  {"bonusCoin", 5},
                  {"isFinish", true},
                  {"food", Json::array({{{"id", 6}, {"pos", {{"x", 0}, {"y", 0}, {"z", 0}}}}})}};
    s->SetGaugeLength(1, 0.2f);
    s->Import(saved);
    EXPECT_EQ(s->currentCoin, 70);
    EXPECT_EQ(s->currentBonusCoin, 5);
    EXPECT_EQ(s->growthLevel, 3);
    EXPECT_TRUE(s->foods.empty());
    EXPECT_FLOAT_EQ(s->GaugeLength(1), 1.0f);
    EXPECT_TRUE(s->IsInitState());
    EXPECT_FALSE(s->isFinish);
}

TEST_F(TankFixture, TheInitialStateIsALevelZeroTankWithFood) {
    Plot1500* s = Build();
    s->growing = true;
    EXPECT_FALSE(s->IsInitState());
    Spin(0, {6});
    EXPECT_TRUE(s->IsInitState());
    s->growthLevel = 1;
    EXPECT_FALSE(s->IsInitState());
    s->growthLevel = -1;
    EXPECT_TRUE(s->IsInitState());
}

TEST_F(TankFixture, FoodPointsTakeTheQuartersInTurnAndFallBackToACorner) {
    Plot1500* s = Build();
    const float c = s->boxCenter;
    for (int round = 0; round < 2; ++round) {
        const engine::Vector3 q0 = s->GenPosition(), q1 = s->GenPosition(), q2 = s->GenPosition(),
                              q3 = s->GenPosition();
        EXPECT_TRUE(q0.x <= 0 && q0.y >= c) << round;
        EXPECT_TRUE(q1.x >= 0 && q1.y >= c) << round;
        EXPECT_TRUE(q2.x <= 0 && q2.y <= c) << round;
        EXPECT_TRUE(q3.x >= 0 && q3.y <= c) << round;
    }
    // A fish filling the tank leaves only the corners.
    s->fish = engine::GameObject::Create("fish", plotObject);
    s->fishRadius = {10, 10, 10, 10};
    const engine::Vector3 p = s->GenPosition();
    EXPECT_FLOAT_EQ(std::abs(p.x), s->boxWidth);
    EXPECT_FLOAT_EQ(std::abs(p.y - c), s->boxHeight);
    EXPECT_FLOAT_EQ(p.z, 1);
}

TEST_F(TankFixture, TheFoodAreaInsetsShrinkTheTankAndPlaceTheTurtleColumns) {
    Json t = Tuning();
    t["foodArea"] = W({25, 0, 10, 30});
    t["fsFoodPos"] = W({0, 50, 100});
    Plot1500* s = Build(t);
    EXPECT_FLOAT_EQ(s->boxWidth, 1.72f * 0.5f);
    // top 0.34 + 2.07 x 0.8, bottom 0.34 - 2.07 x 0.4
    EXPECT_NEAR(s->boxHeight, 2.07f * 0.6f, 1e-5);
    EXPECT_NEAR(s->boxCenter, 0.34f + 2.07f * 0.2f, 1e-5);
    ASSERT_EQ(s->turtleColumns.size(), 3u);
    EXPECT_FLOAT_EQ(s->turtleColumns[0], -0.86f);
    EXPECT_FLOAT_EQ(s->turtleColumns[1], 0);
    EXPECT_FLOAT_EQ(s->turtleColumns[2], 0.86f);
}

TEST(Plot1500Columns, TurtleDropsRunAcrossTheColumnsAndBackAndTheLastKeepsItsPoint) {
    std::vector<engine::Vector2> points;
    for (int i = 8; i >= 0; --i) points.push_back({static_cast<float>(i) * 0.1f + 5, static_cast<float>(i)});
    Plot1500::LayColumns(points, {0, 1, 2, 3}, 2, -7);
    std::vector<float> xs;
    for (const auto& p : points) xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3, 3, 2, 1, 0, 5.8f}));
    EXPECT_FLOAT_EQ(points[0].y, -7);
    EXPECT_FLOAT_EQ(points[1].y, -7);
    EXPECT_FLOAT_EQ(points[2].y, 2); // sorted by x: the drawn heights follow
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

TEST_F(TankFixture, ABadFoodStartsTheLifeAlertAtItsShareOfTheGaugeAndEatingStopsIt) {
    Plot1500* s = Build();
    s->growing = true; // nothing is eaten by itself
    s->heartSpr = engine::GameObject::Create("heart")->AddComponent<engine::SpriteRenderer>();
    // Food 7 takes 4 of the 10 life units: the alert starts at 0.4 of the gauge or less.
    SetGaugeLife(0.41f);
    ASSERT_NE(s->AddFood(7), nullptr);
    EXPECT_FALSE(s->AlertRunning());
    SetGaugeLife(0.4f);
    ASSERT_NE(s->AddFood(7), nullptr);
    EXPECT_TRUE(s->AlertRunning());
    e.RunFor(0.25);
    EXPECT_LT(s->heartSpr->color().g, 1);
    EXPECT_GT(RowAt(1).gauge->color().r, 0.99f);
    EXPECT_LT(RowAt(1).gauge->color().g, 1);
    EXPECT_GT(s->heartSpr->transform()->localScale().x, 1);
    // A good food eaten with a bad one still in the tank: the gauge is above 4 / 10 units taken whole.
    Plot1500::Food* good = s->AddFood(5);
    ASSERT_NE(good, nullptr);
    s->Eat(good);
    EXPECT_TRUE(s->AlertRunning()); // until the gauge has risen
    e.RunFor(1.1);
    EXPECT_FALSE(s->AlertRunning());
    EXPECT_EQ(s->heartSpr->color(), engine::Color::white());
    EXPECT_EQ(RowAt(1).gauge->color(), engine::Color::white());
    EXPECT_EQ(s->heartSpr->transform()->localScale().x, 1);
    e.RunFor(0.5);
    EXPECT_EQ(s->heartSpr->color(), engine::Color::white());
}

TEST_F(TankFixture, AMaxFishLowOnLifeRaisesTheAlertAsItsLifeDrops) {
    Plot1500* s = Build();
    FeedToMax();
    ASSERT_FALSE(s->AlertRunning());
    // Five units a spin: the alert comes at or below 5 / 10 x 10 of the gauge, so once a drop is done.
    Spin(1);
    EXPECT_FALSE(s->AlertRunning());
    e.RunFor(1.1);
    EXPECT_TRUE(s->AlertRunning());
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

// The gold turtle swimming its rows: ten foods that never expire, five columns, entering at -1.9.
class TurtleFixture : public TankFixture {
protected:
    Plot1500* BuildTurtle() {
        Json t = Tuning();
        t["foodTimeNs"] = W({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        t["foodTimeFs"] = W({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        t["fsMinFood"] = W({10, 10, 10});
        Plot1500* s = Build(t);
        s->growing = true; // nothing is eaten
        engine::RegisterAnimatorComponent();
        s->turtle = engine::GameObject::Create("turtle")->AddComponent<engine::Animator>();
        s->turtle->transform()->SetLocalPosition({0, 2.5f, 0});
        s->turtle->gameObject()->SetActive(false);
        s->turtleStart = -1.9f;
        sd->ClassInfo().tbm = 0;
        return s;
    }
};

TEST_F(TurtleFixture, TheTurtleDropsARowOfFoodsEachWayAndTheyAreTappableOnceTheyHaveSunk) {
    Plot1500* s = BuildTurtle();
    EventBag::Invoke(EnumEvent::EvPlay_ChangeFS);
    e.RunFor(1.05);
    ASSERT_TRUE(s->turtle->gameObject()->activeSelf());
    struct Drop {
        float x;    // the turtle's x when the food came
        float maxX; // the farthest right it had been by then
        float y;    // the food's height as it came
    };
    std::vector<Drop> drops;
    float maxX = -10;
    std::size_t seen = 0;
    const int hook = e.AddFrameHook(engine::FramePhase::LateUpdate, [&](float, float) {
        if (!s->turtle) return;
        maxX = std::max(maxX, s->turtle->transform()->localPosition().x);
        while (seen < s->foods.size()) {
            const auto* f = s->foods[seen++];
            drops.push_back({s->turtle->transform()->localPosition().x, maxX, f->obj->transform()->localPosition().y});
        }
    });
    // A big win holds the turtle still.
    sd->enumStageState = sd->enumStageState | SS::Es_Bigwin;
    const float held = s->turtle->transform()->localPosition().x;
    e.RunFor(2);
    EXPECT_EQ(s->turtle->transform()->localPosition().x, held);
    EXPECT_TRUE(s->foods.empty());
    sd->enumStageState = sd->enumStageState & ~SS::Es_Bigwin;
    ASSERT_TRUE(e.RunUntil([&] { return !s->turtleOut; }, 60 * 60));
    e.RemoveFrameHook(hook);
    ASSERT_EQ(drops.size(), 10u);
    EXPECT_FALSE(s->turtle->gameObject()->activeSelf());
    // Going right: each of the first five at or past its column, before the turn.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_GE(drops[i].x, s->turtleColumns[i]) << i;
        EXPECT_LT(drops[i].maxX, 1.76f) << i;
        EXPECT_NEAR(drops[i].y, 2.5f, 0.01f) << i;
    }
    // The second row waits for the turn and comes back across the columns.
    for (std::size_t i = 5; i < 9; ++i) {
        EXPECT_GE(drops[i].maxX, 1.76f) << i;
        EXPECT_LE(drops[i].x, s->turtleColumns[9 - i]) << i;
    }
    // Every food has sunk to its point and answers taps.
    e.RunFor(10);
    for (const auto* f : s->foods) {
        EXPECT_LT(f->obj->transform()->localPosition().y, 2.5f);
        auto* trigger = f->obj->GetComponent<engine::EventTrigger>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_FALSE(trigger->triggers.empty());
    }
}

TEST_F(TurtleFixture, ASinkingFoodAnswersNoTapUntilItLands) {
    Plot1500* s = BuildTurtle();
    EventBag::Invoke(EnumEvent::EvPlay_ChangeFS);
    ASSERT_TRUE(e.RunUntil([&] { return !s->foods.empty(); }, 60 * 20));
    const auto* f = s->foods[0];
    auto* trigger = f->obj->GetComponent<engine::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->triggers.empty());
    EXPECT_NEAR(f->obj->transform()->localPosition().y, 2.5f, 0.01f);
    e.RunFor(0.5);
    EXPECT_NEAR(f->obj->transform()->localPosition().y, 2.5f - 0.2f, 0.02f);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

// The tank's labels and effects: the saved-coin label, the pair of max-fish labels under one parent,
// the payout label, a "coin" rising text in the food pool, the collect effect and a fish at (1, -1).
class TankShowFixture : public TankFixture {
protected:
    Plot1500* BuildShow() {
        engine::RegisterAnimatorComponent();
        foodPool = engine::GameObject::Create("foodPool")->AddComponent<engine::SpawnPool>();
        engine::GameObject* coin = engine::GameObject::Create("coinTemplate");
        coin->AddComponent<engine::Text>();
        coin->SetActive(false);
        EXPECT_TRUE(foodPool->AddTemplateObject("coin", coin));
        Plot1500* s = plotObject->AddComponent<Plot1500>();
        s->saveCoinText = engine::GameObject::Create("coinText")->AddComponent<engine::Text>();
        s->saveCoinText->transform()->SetPosition({-2, 3, 0});
        engine::GameObject* pair = engine::GameObject::Create("pair");
        s->normalCoinText = engine::GameObject::Create("normal", pair)->AddComponent<engine::Text>();
        s->bonusCoinText = engine::GameObject::Create("bonus", pair)->AddComponent<engine::Text>();
        s->bonusCoinText->transform()->SetPosition({2, 3, 0});
        s->bonusCoinText->alignment = engine::TextAnchor::MiddleCenter;
        s->plotWinMoneyText = engine::GameObject::Create("win")->AddComponent<engine::Text>();
        s->plotWinMoneyText->gameObject()->SetActive(false);
        s->collectEffect = engine::GameObject::Create("effect")->AddComponent<engine::ParticleSystem>();
        s->collectEffect->gameObject()->SetActive(false);
        s->arrow = engine::GameObject::Create("arrow");
        s->arrow->SetActive(false);
        s->sunFish = engine::GameObject::Create("fish")->AddComponent<engine::Animator>();
        s->sunFish->transform()->SetLocalPosition({1, -1, 0});
        s->gaugeFishSpr = engine::GameObject::Create("gaugeFish")->AddComponent<engine::SpriteRenderer>();
        for (const char* n : {"g0", "g1", "g2", "g3"}) {
            engine::Sprite sp;
            sp.name = n;
            s->gaugeFishImg.push_back(sp);
        }
        s->startAni = engine::GameObject::Create("start")->AddComponent<engine::Animator>();
        s->startAni->gameObject()->SetActive(false);
        PlotData growth = GaugeRow({5, 6, 7}, 100, 2);
        growth.plotAction = EnumPlotAction::GaugeEx;
        growth.mc1 = true;
        PlotData life = GaugeRow({}, 100, 10, Change::Decrease);
        life.plotCheck = EnumPlotCheck::None;
        life.plotAction = EnumPlotAction::GaugeEx;
        life.mc1 = true;
        plot->plotData = {growth, life};
        sd->plotExternalString = Tuning().dump();
        Up();
        plot->EvPl_ExternalData();
        tank = s;
        return s;
    }
    engine::Ref<engine::SpawnPool> foodPool;
};

TEST_F(TankShowFixture, EatingCountsTheSavedCoinsUpInYellowAndRaisesTheirText) {
    Plot1500* s = BuildShow();
    gd().usr.uInfo.lev = 10;
    s->currentCoin = 1000;
    s->growing = true;
    Plot1500::Food* f = s->AddFood(6); // 700 coins a level
    ASSERT_NE(f, nullptr);
    s->Eat(f);
    EXPECT_EQ(s->currentCoin, 8000);
    EXPECT_EQ(s->saveCoinText->text(), UtilString::MoneyFormat(1000));
    EXPECT_EQ(foodPool->SpawnedCount("coin"), 1);
    e.RunFor(0.5);
    // Midway: between the two amounts, tinted and swelling.
    const std::string mid = s->saveCoinText->text();
    EXPECT_NE(mid, UtilString::MoneyFormat(1000));
    EXPECT_NE(mid, UtilString::MoneyFormat(8000));
    EXPECT_LT(s->saveCoinText->color().b, 0.9f);
    EXPECT_GT(s->saveCoinText->transform()->localScale().x, 1);
    e.RunFor(0.7);
    EXPECT_EQ(s->saveCoinText->text(), UtilString::MoneyFormat(8000));
    EXPECT_EQ(s->normalCoinText->text(), UtilString::MoneyFormat(8000));
    EXPECT_EQ(s->saveCoinText->color(), engine::Color::white());
    EXPECT_EQ(s->saveCoinText->transform()->localScale().x, 1);
    // The rising "+7,000" has faded away and gone back to the pool.
    EXPECT_EQ(foodPool->SpawnedCount("coin"), 0);
}

TEST_F(TankShowFixture, TheMaxFishsCoinsFlyToTheBonusLabelAndCountUpThere) {
    Plot1500* s = BuildShow();
    gd().usr.uInfo.lev = 12;
    gd().currentBetRate = 100;
    sd->lineCount = 10;
    sd->stackRate = 0.5f;
    sd->tbmPer = 0.2f;
    for (int i = 0; i < 4; ++i) {
        s->Eat(s->AddFood(5));
        e.RunFor(2.7);
    }
    ASSERT_EQ(s->growthLevel, 4);
    s->growing = true; // the fish eats nothing more
    sd->ClassInfo().tbm2 = 1001;
    s->currentBonusCoin = 100;
    Spin(1); // 5400 coins
    EXPECT_TRUE(s->collectEffect->gameObject()->activeSelf());
    EXPECT_TRUE(s->collectEffect->isEmitting());
    EXPECT_TRUE(s->bonusCoinText->gameObject()->activeSelf());
    EXPECT_FALSE(s->saveCoinText->gameObject()->activeSelf());
    EXPECT_EQ(s->bonusCoinText->text(), UtilString::MoneyFormat(100));
    e.RunFor(0.5);
    const float x = s->collectEffect->transform()->position().x;
    EXPECT_GT(x, 1);
    EXPECT_LT(x, 2);
    EXPECT_EQ(s->currentBonusCoin, 100);
    e.RunFor(0.6);
    EXPECT_FALSE(s->collectEffect->isEmitting());
    EXPECT_EQ(s->currentBonusCoin, 5500);
    EXPECT_LT(s->bonusCoinText->color().g, 0.9f); // counting in red
    e.RunFor(0.5);
    EXPECT_FALSE(s->collectEffect->gameObject()->activeSelf());
    e.RunFor(1);
    EXPECT_EQ(s->bonusCoinText->text(), UtilString::MoneyFormat(5500));
    EXPECT_EQ(s->bonusCoinText->color(), engine::Color::white());
}

TEST_F(TankShowFixture, TheDeadFishRisesToTheTopAndTheArrowComesASecondAfter) {
    Plot1500* s = BuildShow();
    SetGaugeLife(0.3f);
    s->Eat(s->AddFood(7)); // life -4 kills it once the gauge has run out
    e.RunFor(0.7);
    ASSERT_TRUE(s->deadfish);
    EXPECT_FALSE(s->arrow->activeSelf());
    // From (1, -1) to (0, 2.41 - 0.82) at 0.2 a second: about 13 s.
    e.RunFor(6);
    const engine::Vector3 mid = s->sunFish->transform()->localPosition();
    EXPECT_GT(mid.y, -1);
    EXPECT_LT(mid.y, 1.59f);
    e.RunFor(8);
    EXPECT_FALSE(s->arrow->activeSelf());
    e.RunFor(1.2);
    EXPECT_TRUE(s->arrow->activeSelf());
    EXPECT_NEAR(s->sunFish->transform()->localPosition().y, 2.41f - 0.82f, 1e-4f);
    EXPECT_NEAR(s->arrow->transform()->localPosition().x, 0, 1e-4f);
}

TEST_F(TankShowFixture, ATapDuringTheRiseStopsItAndThePayoutLabelCountsInAndFades) {
    Plot1500* s = BuildShow();
    s->currentCoin = 3000;
    s->currentBonusCoin = 1000;
    SetGaugeLife(0.3f);
    s->Eat(s->AddFood(7));
    e.RunFor(2);
    const engine::Vector3 stopped = s->sunFish->transform()->localPosition();
    const int paid = s->currentCoin + s->currentBonusCoin;
    ASSERT_GT(paid, 4000);
    s->OnFishClick();
    engine::Text* win = s->plotWinMoneyText.get();
    EXPECT_TRUE(win->gameObject()->activeSelf());
    EXPECT_EQ(win->text(), "0");
    EXPECT_EQ(win->transform()->localScale().x, 0);
    EXPECT_EQ(win->transform()->position().x, -2); // it starts at the saved-coin label
    e.RunFor(0.5);
    EXPECT_GT(win->transform()->localScale().x, 0);
    EXPECT_NE(win->text(), "0");
    EXPECT_NE(win->text(), UtilString::MoneyFormat(paid));
    e.RunFor(0.6);
    EXPECT_EQ(win->text(), UtilString::MoneyFormat(paid));
    // The labels have counted down to 0 and the single label is back.
    EXPECT_EQ(s->saveCoinText->text(), UtilString::MoneyFormat(0));
    EXPECT_EQ(s->bonusCoinText->text(), UtilString::MoneyFormat(0));
    EXPECT_TRUE(s->saveCoinText->gameObject()->activeSelf());
    EXPECT_FALSE(s->normalCoinText->transform()->parent()->gameObject()->activeSelf());
    e.RunFor(2);
    EXPECT_NEAR(win->transform()->localScale().x, 2, 0.01f);
    EXPECT_NEAR(win->transform()->position().x, 0, 0.01f);
    EXPECT_LT(win->color().a, 0.1f);
    EXPECT_EQ(Count("payoutStart"), 1);
    EXPECT_EQ(gd().coinAniMoney, paid);
    // The fish stayed where the tap caught it and no arrow came.
    e.RunFor(15);
    EXPECT_EQ(s->sunFish->transform()->localPosition().y, stopped.y);
    EXPECT_FALSE(s->arrow->activeSelf());
}

TEST_F(TankShowFixture, ANewFishComesAfterTheStartShowWithTheFirstGaugePicture) {
    Plot1500* s = BuildShow();
    s->growthIdx = 0;
    s->sunFish->transform()->SetLocalPosition({0.5f, 1.5f, 0});
    s->sunFish->gameObject()->SetActive(false);
    s->arrow->SetActive(true);
    SetGaugeLife(0.2f);
    plot->StartCoroutine(s->PlotStart());
    EXPECT_TRUE(s->startAni->gameObject()->activeSelf());
    EXPECT_FALSE(s->arrow->activeSelf());
    EXPECT_EQ(s->gaugeFishSpr->sprite().name, "g0");
    EXPECT_FLOAT_EQ(s->GaugeLength(1), 1.0f);
    e.RunFrames(3);
    EXPECT_FALSE(s->startAni->gameObject()->activeSelf());
    EXPECT_TRUE(s->sunFish->gameObject()->activeSelf());
    EXPECT_EQ(s->sunFish->transform()->localPosition(), (engine::Vector3{1, -1, 0}));
}

TEST_F(TankShowFixture, AGrowingFishShowsItsNextGaugePicture) {
    Plot1500* s = BuildShow();
    s->Eat(s->AddFood(5)); // 6 growth of 2
    ASSERT_TRUE(e.RunUntil([&] { return s->growthLevel == 1; }, 60 * 3));
    EXPECT_TRUE(s->growing);
    EXPECT_EQ(s->gaugeFishSpr->sprite().name, "");
    e.RunFor(0.6);
    EXPECT_FALSE(s->growing);
    EXPECT_EQ(s->gaugeFishSpr->sprite().name, "g1");
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

constexpr const char* kFishController = R"({"name": "Fish", "defaultState": "swim",
  "parameters": [{"name": "move", "type": "bool"}, {"name": "bad", "type": "bool"}, {"name": "flap", "type": "trigger"},
                 {"name": "die", "type": "trigger"}, {"name": "level", "type": "int"}, {"name": "next", "type": "trigger"},
                 {"name": "import", "type": "bool"}],
  "states": [{"name": "swim", "length": 1}]})";

class TankSwimFixture : public TankShowFixture {
protected:
    Plot1500* BuildSwim() {
        Plot1500* s = BuildShow();
        auto parsed = engine::AnimatorController::Parse(kFishController, "fish");
        EXPECT_TRUE(parsed.controller);
        s->sunFish->SetController(parsed.controller);
        return s;
    }
    Plot1500::Food* FoodAt(int id, float x, float y) {
        Plot1500::Food* f = tank->AddFood(id);
        EXPECT_NE(f, nullptr);
        if (f) f->obj->transform()->SetLocalPosition({x, y, 0});
        return f;
    }
};

TEST_F(TankSwimFixture, TheFishFacesItsFoodSwimsToItAndShowsABadFaceForABadOne) {
    Plot1500* s = BuildSwim();
    SetGaugeLife(1);
    RowAt(0).collectMax = 100;               // no growth show in between
    Plot1500::Food* bad = FoodAt(7, -2, -1); // life -4, to the left; kept until eaten
    s->StopCoroutine(bad->timecor);
    bad->time = 0;
    s->SelectFood();
    e.RunFrames(1); // the choice comes a frame later
    EXPECT_GT(s->sunFish->transform()->localScale().x, 0);
    EXPECT_TRUE(s->sunFish->GetBool("move"));
    e.RunFor(1);
    const float x = s->sunFish->transform()->localPosition().x;
    EXPECT_LT(x, 1);
    EXPECT_GT(x, -2);
    ASSERT_TRUE(e.RunUntil([&] { return s->foods.empty(); }, 60 * 30));
    EXPECT_TRUE(s->sunFish->GetBool("bad"));
    EXPECT_FALSE(s->sunFish->GetBool("move"));
    // A good food to the right: it turns, and the bad face goes.
    FoodAt(5, 2.5f, -1);
    s->SelectFood();
    e.RunFrames(1);
    EXPECT_LT(s->sunFish->transform()->localScale().x, 0);
    ASSERT_TRUE(e.RunUntil([&] { return s->foods.empty(); }, 60 * 60));
    EXPECT_FALSE(s->sunFish->GetBool("bad"));
}

TEST_F(TankSwimFixture, AnIdleFishSwimsHomeAfterItsIdleTimeAndFoodCallsItBack) {
    Plot1500* s = BuildSwim();
    s->idleTime = 2;
    s->sunFish->transform()->SetLocalPosition({-1.5f, 1, 0}); // away from its start (1, -1)
    s->SelectFood();                                          // an empty tank: the idle wait starts
    e.RunFor(1.9);
    EXPECT_EQ(s->sunFish->transform()->localPosition(), (engine::Vector3{-1.5f, 1, 0}));
    e.RunFor(0.5);
    EXPECT_TRUE(s->sunFish->GetBool("move"));
    EXPECT_GT(s->sunFish->transform()->localPosition().x, -1.5f);
    EXPECT_GT(s->sunFish->transform()->localScale().x * -1, 0); // home is to its right
    e.RunFor(20);
    EXPECT_NEAR(s->sunFish->transform()->localPosition().x, 1, 1e-3f);
    EXPECT_FALSE(s->sunFish->GetBool("move"));
    // On the way home again, a food turns it back.
    s->sunFish->transform()->SetLocalPosition({-1.5f, 1, 0});
    s->SelectFood();
    e.RunFor(2.5);
    FoodAt(5, -1.6f, 1.1f);
    e.RunFrames(2);
    EXPECT_LT(s->sunFish->transform()->localScale().x * -1, 0); // facing the food on its left
}

TEST_F(TankSwimFixture, AnExpiredFoodLeavesTheTankAndSwimsOffAwayFromTheFish) {
    Plot1500* s = BuildSwim();
    s->growing = true;
    Plot1500::Food* f = FoodAt(7, 2, 0); // half a second: gone at the first whole-second tick, right of the fish
    const engine::Ref<engine::GameObject> obj = f->obj;
    e.RunFor(1.05);
    EXPECT_TRUE(s->foods.empty());
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->activeSelf());
    e.RunFor(0.3);
    EXPECT_GT(obj->transform()->localPosition().x, 2);
    e.RunFor(0.3);
    EXPECT_FALSE(obj->activeSelf());
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

TEST_F(TankFixture, EmptySceneFieldsAreFoundUnderThePlotAndMissingOnesReported) {
    engine::RegisterAnimatorComponent();
    std::vector<std::string> errors;
    const auto hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error) errors.push_back(text);
    });
    auto at = [&](const char* path) {
        engine::GameObject* parent = plotObject;
        std::string rest = path;
        for (std::size_t cut; (cut = rest.find('/')) != std::string::npos; rest = rest.substr(cut + 1)) {
            engine::GameObject* next = parent->FindChild(rest.substr(0, cut));
            parent = next ? next : engine::GameObject::Create(rest.substr(0, cut), parent);
        }
        return engine::GameObject::Create(rest, parent);
    };
    at("start")->AddComponent<engine::Animator>();
    at("root");
    engine::Animator* fishAnim = at("fish")->AddComponent<engine::Animator>();
    at("gauge/growth/fish")->AddComponent<engine::SpriteRenderer>();
    at("plot_base/turtle")->AddComponent<engine::Animator>();
    engine::Text* label = at("coinText")->AddComponent<engine::Text>();
    label->SetText("999");
    at("arrow");
    engine::GameObject* coins = at("coin");
    engine::GameObject::Create("c0", coins);
    engine::GameObject::Create("c1", coins);
    Plot1500* s = Build();
    engine::Log::RemoveHook(hook);
    EXPECT_EQ(s->sunFish.get(), fishAnim);
    EXPECT_EQ(s->fish.get(), fishAnim->gameObject());
    EXPECT_FALSE(s->fish->activeSelf());
    EXPECT_EQ(s->saveCoinText.get(), label);
    EXPECT_EQ(label->text(), "0");
    ASSERT_TRUE(s->startAni);
    EXPECT_FALSE(s->startAni->gameObject()->activeSelf());
    ASSERT_TRUE(s->turtle);
    EXPECT_FALSE(s->turtle->gameObject()->activeSelf());
    ASSERT_TRUE(s->gaugeFishSpr);
    EXPECT_TRUE(s->foodRoot->activeSelf());
    EXPECT_FALSE(s->arrow->activeSelf());
    ASSERT_EQ(s->coinObj.size(), 2u);
    EXPECT_FALSE(s->coinObj[1]->activeSelf());
    // The top bar's coin icon is not in this scene.
    EXPECT_EQ(errors, std::vector<std::string>{"getCoinAction object not found"});
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

TEST_F(TankSwimFixture, ARestoredDeadFishFloatsAtTheTopAndItsArrowWaitsForTheStageToLoad) {
    Plot1500* s = BuildSwim();
    sd->loadCompleted = false;
    SetGaugeLife(0);
    s->Import(Json{{"currentCoin", 500}, {"bonusCoin", 70}, {"growthLevel", 2}, {"food", Json::array()}});
    EXPECT_TRUE(s->deadfish);
    EXPECT_TRUE(s->fish->activeSelf());
    EXPECT_EQ(s->sunFish->GetInteger("level"), 3);
    EXPECT_TRUE(s->sunFish->GetBool("import"));
    EXPECT_NEAR(s->sunFish->transform()->localPosition().y, 2.41f - 0.82f, 1e-4f);
    EXPECT_FALSE(s->arrow->activeSelf());
    plot->StartCoroutine(s->ImportCor());
    e.RunFor(2);
    EXPECT_FALSE(s->arrow->activeSelf()); // still loading
    sd->loadCompleted = true;
    e.RunFor(0.6);
    EXPECT_TRUE(s->arrow->activeSelf());
    EXPECT_NEAR(s->arrow->transform()->localPosition().y, 2.41f - 0.82f, 1e-4f);
    // The pair of labels sits either side of its middle.
    EXPECT_LT(s->normalCoinText->transform()->localPosition().x, 0);
    EXPECT_GT(s->bonusCoinText->transform()->localPosition().x, 0);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

TEST_F(TankSwimFixture, TheChoiceWaitsOutTheGrowthAndTakesTheEarliestOfTwoEquallyNearFoods) {
    Plot1500* s = BuildSwim();
    RowAt(0).collectMax = 100;
    s->growing = true;
    FoodAt(5, 0, -1); // one unit left of the fish
    FoodAt(6, 2, -1); // one unit right: as near, but later
    s->SelectFood();
    e.RunFor(1);
    EXPECT_FALSE(s->sunFish->GetBool("move"));
    EXPECT_EQ(s->sunFish->transform()->localPosition(), (engine::Vector3{1, -1, 0}));
    s->growing = false;
    e.RunFor(0.6);
    EXPECT_TRUE(s->sunFish->GetBool("move"));
    EXPECT_GT(s->sunFish->transform()->localScale().x, 0); // facing left, to the first food
    ASSERT_TRUE(e.RunUntil([&] { return s->foods.size() == 1; }, 60 * 30));
    EXPECT_EQ(s->foods[0]->id, 6);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

TEST_F(TankFixture, TheGaugesMoveHalfAUnitASecondAndTheFishGrowsOnceItsGaugeIsFull) {
    Plot1500* s = Build();
    SetGaugeLife(0.2f);
    Spin(0, {5}); // 6 growth of 2 (past full), 5 life of 10
    e.RunFrames(3);
    ASSERT_TRUE(s->foods.empty());
    e.RunFor(0.5);
    EXPECT_NEAR(s->GaugeLength(1), 0.45f, 0.02f);
    EXPECT_NEAR(s->GaugeLength(0), 0.25f, 0.02f);
    e.RunFor(0.6);
    EXPECT_FLOAT_EQ(s->GaugeLength(1), 0.7f);
    e.RunFor(0.6);
    EXPECT_EQ(s->growthLevel, 0); // not full yet
    EXPECT_LT(s->GaugeLength(0), 1);
    e.RunFor(0.5);
    EXPECT_EQ(s->growthLevel, 1);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

TEST_F(TankShowFixture, TheDormantCoinFlightCreditsTheTanksCoinsWithItsFirstCoin) {
    Plot1500* s = BuildShow();
    Hear(EnumEvent::EvTop_CoinChange, "coinChange");
    s->getCoinAction = engine::GameObject::Create("coinIcon")->AddComponent<engine::Animator>();
    s->getCoinAction->transform()->SetPosition({5, 5, 0});
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* c = engine::GameObject::Create("coin" + std::to_string(i));
        c->SetActive(false);
        s->coinObj.emplace_back(c);
    }
    gd().usr.uInfo.coin = 100;
    s->currentCoin = 30;
    s->currentBonusCoin = 12;
    plot->StartCoroutine(s->GetCoinCor(1));
    EXPECT_TRUE(s->coinObj[1]->activeSelf());
    e.RunFor(1.1);
    EXPECT_FALSE(s->coinObj[1]->activeSelf());
    EXPECT_EQ(gd().usr.uInfo.coin, 100); // only the first coin credits
    plot->StartCoroutine(s->GetCoinCor(0));
    e.RunFor(0.5);
    EXPECT_GT(s->coinObj[0]->transform()->position().x, 1);
    e.RunFor(0.6);
    EXPECT_EQ(gd().usr.uInfo.coin, 142);
    EXPECT_EQ(Count("coinChange"), 1);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
