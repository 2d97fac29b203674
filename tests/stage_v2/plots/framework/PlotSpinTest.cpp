#include <string>

#include <gtest/gtest.h>

#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "engine/EngineComponents.h"
#include "engine/object/GameObject.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/ParticleSystem.h"
#include "stage_v2/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

class PlotSpinTest : public PlotFixture {};

// An effect pool whose plain collect effect carries particles that wait to be played.
engine::SpawnPool* EffectPool() {
    engine::RegisterEngineComponents(); // the pool copies the effect's particles
    engine::GameObject* original = engine::GameObject::Create("collectEffect");
    original->AddComponent<engine::ParticleSystem>()->main().playOnAwake = false;
    original->SetActive(false);
    engine::SpawnPool* pool = engine::GameObject::Create("effectPool")->AddComponent<engine::SpawnPool>();
    pool->AddTemplateObject("collect", original);
    return pool;
}

TEST_F(PlotSpinTest, SetUpRegistersEachCollectIdOnceAndPlacesRows) {
    sd->jsonRule_Symbol.collectId = {12};
    sd->resultCollect[12] = StageSceneData::Grid(5);
    plot->plotData.push_back(MoveRow({7, 8}, Mover("wolf", 3), 0, 10, 5));
    plot->plotData.push_back(GaugeRow({8, 7, 12}, 200, 4));
    plot->plotData.push_back(GaugeRow({7}, 300, 4, Change::Decrease));
    Up();
    EXPECT_EQ(plot->collectSymbolId, (std::vector<int>{7, 8, 12}));
    EXPECT_EQ(sd->jsonRule_Symbol.collectId, (std::vector<int>{12, 7, 8}));
    ASSERT_EQ(sd->resultCollect.count(7), 1u);
    EXPECT_EQ(sd->resultCollect[7].size(), 5u);
    EXPECT_EQ(sd->resultCollectCurrent[8].size(), 5u);
    EXPECT_EQ(sd->resultCollectSlots.count(8), 1u);
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().x, 0.0f); // put on its start
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().y, 1.5f);
    EXPECT_EQ(RowAt(1).slots.size(), 3u);
    EXPECT_FLOAT_EQ(RowAt(1).gaugeMax, 2.0f);
    EXPECT_EQ(RowAt(1).gauge->size().x, 0.0f); // an increasing gauge starts empty
    EXPECT_EQ(RowAt(1).gauge->size().y, 0.5f);
    EXPECT_FLOAT_EQ(RowAt(2).gauge->size().x, 3.0f); // a decreasing one full
}

TEST_F(PlotSpinTest, TwoCollectRowsSharingASymbolSeeTheSameCells) {
    plot->plotData.push_back(MoveRow({7}, Mover("a"), 0, 10, 5));
    plot->plotData.push_back(MoveRow({7}, Mover("b"), 0, 10, 5));
    Up();
    Collect(7, 2);
    PlotSpin();
    ASSERT_NE(RowAt(0).slots[0], nullptr);
    EXPECT_EQ(RowAt(0).slots[0], RowAt(1).slots[0]);
    EXPECT_EQ(RowAt(0).slots[0], &sd->resultCollectSlots[7]);
}

TEST_F(PlotSpinTest, ChecksThenActionsEachInRowOrder) {
    PlotTestScript* s = Script();
    PlotData etc;
    etc.plotCheck = EnumPlotCheck::Etc;
    etc.plotAction = EnumPlotAction::Etc;
    PlotData request;
    request.plotCheck = EnumPlotCheck::Request;
    request.collectSymbolId = {5};
    request.plotAction = EnumPlotAction::GaugeCountEx;
    PlotData social;
    social.plotCheck = EnumPlotCheck::Social;
    social.plotAction = EnumPlotAction::Etc; // a social row is left out of the action pass
    plot->plotData = {etc, request, social, etc};
    Up();
    s->calls.clear();
    PlotSpin();
    EXPECT_EQ(s->calls,
              (std::vector<std::string>{"check:0", "check:1", "check:3", "action:0", "action:1", "action:3"}));
    EXPECT_EQ(plot->SpinCount(), 1);
}

TEST_F(PlotSpinTest, APendingBonusOrAPlotStopSkipsTheSpin) {
    PlotTestScript* s = Script();
    PlotData etc;
    etc.plotCheck = EnumPlotCheck::Etc;
    plot->plotData = {etc};
    Up();
    s->calls.clear();
    plot->isBonus = true;
    PlotSpin();
    plot->isBonus = false;
    sd->enumStageState |= SS::Es_PlotStop;
    PlotSpin();
    EXPECT_TRUE(s->calls.empty());
    EXPECT_EQ(plot->SpinCount(), 0);
}

// Window columns are reels; rows 0 (top), 1 (middle), 2 (bottom). Lines: 0 middle, 1 top, 2 bottom.
struct LineCase {
    const char* name;
    std::vector<std::vector<int>> window; // [reel][row]
    std::vector<int> lines;
    std::vector<int> hits, slots;
};

TEST_F(PlotSpinTest, LineCheckFindsTheFirstNonWildSymbolOfEachLine) {
    const std::vector<LineCase> cases = {
        {"row symbol on reel 0", {{9, 5, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, {0}, {5}, {1}},
        {"wild then row symbol", {{9, 1, 9}, {9, 6, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, {0}, {6}, {1}},
        {"two wilds then row symbol", {{1, 9, 9}, {1, 9, 9}, {5, 9, 9}, {9, 9, 9}, {9, 9, 9}}, {1}, {5}, {0}},
        {"other symbol first", {{9, 8, 9}, {9, 5, 9}, {9, 5, 9}, {9, 9, 9}, {9, 9, 9}}, {0}, {}, {}},
        {"all wild", {{9, 1, 9}, {9, 1, 9}, {9, 1, 9}, {9, 1, 9}, {9, 1, 9}}, {0}, {}, {}},
        {"line not played", {{5, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, {0, 2}, {}, {}},
        {"distinct in first-found order",
         {{6, 5, 5}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}},
         {2, 1, 0},
         {5, 6},
         {2, 0, 1}},
        {"same symbol twice", {{5, 5, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, {0, 1}, {5}, {1, 0}},
    };
    PlotData hit;
    hit.plotCheck = EnumPlotCheck::Hit;
    hit.collectSymbolId = {5, 6};
    plot->plotData = {hit};
    Up();
    for (const LineCase& c : cases) {
        sd->pLastResultSymbol = c.window;
        sd->allPlayLineData = c.lines;
        PlotSpin();
        EXPECT_EQ(RowAt(0).collectHits, c.hits) << c.name;
        EXPECT_EQ(RowAt(0).hitSlots, c.slots) << c.name;
    }
}

TEST_F(PlotSpinTest, MoveHeadsForItsStepsPerSymbolAndWalksThere) {
    PlotTestScript* s = Script();
    plot->plotData.push_back(MoveRow({7}, Mover("wolf"), 0, 10, 5));
    RowAt(0).ma1 = true;
    RowAt(0).movePerSymbol = 1.5f;
    Up();
    Collect(7, 2);
    PlotSpin();
    // 1.5 steps per symbol, each step (10 - 0) / 5 long.
    EXPECT_FLOAT_EQ(RowAt(0).currentPos, 6.0f);
    EXPECT_EQ(s->Count("move:0:2"), 1);
    EXPECT_TRUE(RowAt(0).moveCor);
    // The collect effects fly first: the mover waits their flight time.
    e.RunFor(0.25);
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().x, 0.0f);
    e.RunFor(8.0);
    const float x = RowAt(0).moveTrans->localPosition().x;
    EXPECT_GE(x, 6.0f);
    EXPECT_LT(x, 6.1f);
    EXPECT_FALSE(RowAt(0).moveCor);
}

// A collect effect flies from its cell to the mover, its particles playing, and goes back stopped and hidden.
TEST_F(PlotSpinTest, ACollectEffectFliesToTheMoverWithItsParticlesAndGoesBackHidden) {
    engine::SpawnPool* pool = EffectPool();
    plot->plotData.push_back(MoveRow({7}, Mover("wolf", 4), 0, 10, 5));
    Up();
    Collect(7, 1);
    sd->resultCollectSlots[7][0]->transform()->SetPosition({-2, 3, 0});
    PlotSpin();
    engine::GameObject* fx = engine::GameObject::Find("collect");
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(pool->IsSpawned(fx));
    EXPECT_EQ(fx->transform()->position(), (engine::Vector3{-2, 3, 0}));
    EXPECT_TRUE(fx->GetComponent<engine::ParticleSystem>()->isPlaying());
    const engine::Vector3 scale = fx->transform()->localScale();
    e.RunFor(0.2);
    EXPECT_LT(fx->transform()->localScale().x, scale.x) << "it shrinks on its way";
    e.RunFor(0.2);
    EXPECT_FALSE(pool->IsSpawned(fx));
    EXPECT_FALSE(fx->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(PlotSpinTest, ASecondCollectWhileWalkingTargetsFromTheCurrentPosition) {
    plot->plotData.push_back(MoveRow({7}, Mover("wolf"), 0, 10, 5));
    Up();
    Collect(7, 2);
    PlotSpin();
    e.RunFor(1.5);
    const float mid = RowAt(0).moveTrans->localPosition().x;
    ASSERT_GT(mid, 0.0f);
    ASSERT_LT(mid, 4.0f);
    Collect(7, 1);
    PlotSpin();
    EXPECT_FLOAT_EQ(RowAt(0).currentPos, mid + 2.0f);
}

TEST_F(PlotSpinTest, ASpinWithoutRowSymbolsLeavesTheMoverAndCountsTheSpin) {
    plot->plotData.push_back(MoveRow({7}, Mover("wolf"), 0, 10, 5));
    Up();
    ClearCollects();
    PlotSpin();
    EXPECT_FALSE(RowAt(0).moveCor);
    EXPECT_EQ(RowAt(0).currentPos, 0.0f);
    EXPECT_EQ(plot->SpinCount(), 1);
}

TEST_F(PlotSpinTest, MoveWithoutACollectMaxStepsByTheDefaultAndReports) {
    plot->plotData.push_back(MoveRow({7}, Mover("wolf"), 0, 10, 0));
    Up();
    Collect(7, 2);
    PlotSpin();
    EXPECT_FLOAT_EQ(RowAt(0).currentPos, 0.3f);
    bool reported = false;
    for (const auto& r : watch_->reports) reported = reported || r.find("divide by zero, ") != std::string::npos;
    EXPECT_TRUE(reported);
}

// A plot stop set while movers walk: the right-hand one halts where it stands, the left-hand one walks on.
struct WalkStopCase {
    const char* name;
    float start, end;
    bool halts;
};
class PlotWalkStopTest : public PlotFixture, public ::testing::WithParamInterface<WalkStopCase> {};

TEST_P(PlotWalkStopTest, APlotStopHaltsOnlyARightHandWalker) {
    const WalkStopCase& c = GetParam();
    plot->plotData.push_back(MoveRow({7}, Mover("wolf", c.start), c.start, c.end, 5));
    Up();
    Collect(7, 2);
    PlotSpin();
    e.RunFor(1.0);
    const float mid = RowAt(0).moveTrans->localPosition().x;
    ASSERT_NE(mid, c.start);
    ASSERT_TRUE(RowAt(0).moveCor);
    sd->enumStageState |= SS::Es_PlotStop;
    e.RunFor(0.5);
    const float after = RowAt(0).moveTrans->localPosition().x;
    if (c.halts) {
        EXPECT_EQ(after, mid);
        EXPECT_FALSE(RowAt(0).moveCor);
    } else {
        EXPECT_LT(after, mid);
        e.RunFor(8.0);
        EXPECT_LE(RowAt(0).moveTrans->localPosition().x, RowAt(0).currentPos);
        EXPECT_FALSE(RowAt(0).moveCor);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, PlotWalkStopTest,
                         ::testing::Values(WalkStopCase{"right", 0, 10, true}, WalkStopCase{"left", 10, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotSpinTest, AnUpMoverIsPlacedButNeverWalksNorCompletes) {
    plot->plotData.push_back(MoveRow({7}, Mover("lift", 4), 0, 10, 5));
    RowAt(0).moveDirection = Dir::Up;
    Up();
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().x, 0.0f);
    Collect(7, 5);
    PlotSpin();
    e.RunFor(2.0);
    EXPECT_FALSE(RowAt(0).moveCor);
    EXPECT_FALSE(plot->CheckCondition(RowAt(0)));
}

TEST_F(PlotSpinTest, GaugeFiresOneMidActionPerSpinBeforeItGrows) {
    PlotTestScript* s = Script();
    plot->plotData.push_back(GaugeRow({7}, 200, 4));
    RowAt(0).midAction = {50, 60};
    Up();
    s->calls.clear();
    Collect(7, 1);
    PlotSpin(); // 25 %: no threshold
    e.RunFor(2.0);
    EXPECT_FLOAT_EQ(RowAt(0).gauge->size().x, 0.5f);
    EXPECT_EQ(s->Count("mid:0"), 0);
    Collect(7, 2);
    PlotSpin(); // 75 %: past both thresholds, only the first fires, at once
    EXPECT_EQ(s->Count("mid:0"), 1);
    EXPECT_EQ(RowAt(0).midActionIdx, 1);
    EXPECT_FLOAT_EQ(RowAt(0).gauge->size().x, 0.5f);
    e.RunFor(3.0);
    EXPECT_FLOAT_EQ(RowAt(0).gauge->size().x, 1.5f);
    ClearCollects();
    PlotSpin(); // step 0, still past 60 %: the second fires and the list is spent
    EXPECT_EQ(s->Count("mid:0"), 2);
    EXPECT_EQ(RowAt(0).midActionIdx, -1);
}

TEST_F(PlotSpinTest, GaugeCappedAtItsLengthCompletesAndAgainOnTheNextSpin) {
    plot->plotData.push_back(GaugeRow({7}, 200, 4));
    Up();
    int saves = 0;
    EventBag::AddListening(EnumEvent::Ev_SaveStateLocal, [&saves] { ++saves; });
    Collect(7, 6);
    PlotSpin();
    e.RunFor(6.0);
    EXPECT_FLOAT_EQ(RowAt(0).gauge->size().x, RowAt(0).gaugeMax);
    EXPECT_EQ(plot->SpinCount(), 0); // the completion cleared the count
    EXPECT_EQ(saves, 2);             // a completion saves before and after its effect
    // A spin adds nothing and completes again, at once (kind None neither pends nor restarts).
    ClearCollects();
    PlotSpin();
    EXPECT_EQ(plot->SpinCount(), 0);
    EXPECT_EQ(saves, 4);
}

TEST_F(PlotSpinTest, DecreasingGaugeStopsAtZero) {
    plot->plotData.push_back(GaugeRow({7}, 200, 4, Change::Decrease));
    Up();
    Collect(7, 3);
    PlotSpin();
    e.RunFor(3.0);
    EXPECT_NEAR(RowAt(0).gauge->size().x, 0.5f, 1e-5);
    Collect(7, 3);
    PlotSpin();
    e.RunFor(3.0);
    EXPECT_FLOAT_EQ(RowAt(0).gauge->size().x, 0.0f);
}

TEST_F(PlotSpinTest, CoinSaveCountsReelZeroCellsTimesLevel) {
    PlotTestScript* s = Script();
    PlotData coins;
    coins.plotCheck = EnumPlotCheck::Hit;
    coins.collectSymbolId = {5};
    coins.plotAction = EnumPlotAction::CoinSave;
    coins.addCoin = 10;
    coins.saveCoinText = engine::GameObject::Create("coins")->AddComponent<engine::Text>();
    plot->plotData = {coins};
    Up();
    EXPECT_EQ(RowAt(0).saveCoinText->text(), "0");
    sd->pLastResultSymbol = {{5, 5, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    sd->allPlayLineData = {0};
    PlotSpin();
    // Two cells of reel 0, level 12: 240.
    EXPECT_EQ(RowAt(0).currentCoin, 240);
    EXPECT_EQ(s->Count("collect:0"), 1);
    e.RunFor(1.5);
    EXPECT_EQ(RowAt(0).saveCoinText->text(), Lib::UtilString::MoneyFormat(240));
    // 1,234 saved: the next amount is cut at that total's grade.
    RowAt(0).currentCoin = 1234;
    RowAt(0).addCoin = 1001;
    sd->pLastResultSymbol = {{5, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    sd->allPlayLineData = {1};
    PlotSpin();
    // 1001 x 12 = 12012, cut to 3 leading digits: 12000.
    EXPECT_EQ(RowAt(0).currentCoin, 1234 + 12000);
}

TEST_F(PlotSpinTest, CoinSaveBehindAWildOnReelZeroSavesNothing) {
    PlotData coins;
    coins.plotCheck = EnumPlotCheck::Hit;
    coins.collectSymbolId = {5};
    coins.plotAction = EnumPlotAction::CoinSave;
    coins.addCoin = 10;
    plot->plotData = {coins};
    Up();
    sd->pLastResultSymbol = {{9, 1, 9}, {9, 5, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    sd->allPlayLineData = {0};
    PlotSpin();
    EXPECT_EQ(RowAt(0).collectHits, std::vector<int>{5});
    EXPECT_EQ(RowAt(0).currentCoin, 0);
}

TEST_F(PlotSpinTest, RequestAndMidActionRowsWithoutAScriptDoNotFail) {
    PlotData request;
    request.plotCheck = EnumPlotCheck::Request;
    request.collectSymbolId = {5};
    request.plotAction = EnumPlotAction::CoinSave;
    request.addCoin = 1;
    plot->plotData = {request, GaugeRow({7}, 200, 2)};
    RowAt(1).midAction = {10};
    Up();
    sd->pLastResultSymbol = {{5, 5, 5}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    sd->allPlayLineData = {0};
    Collect(7, 1);
    PlotSpin();
    e.RunFor(2.0);
    EXPECT_EQ(RowAt(0).currentCoin, 36);
    EXPECT_EQ(RowAt(1).midActionIdx, -1);
}

// The completion test, kind by kind; the rows complete into nothing, so only the answer counts.
struct ConditionCase {
    const char* name;
    EnumPlotCondition condition;
    EnumPlotAction action;
    Dir direction;
    Change change;
    float x = 0, gaugeSize = 0;
    int gaugeCurrent = 0, collectMax = 0;
    bool script = false;
    bool holds;
};

TEST_F(PlotSpinTest, CompletionConditions) {
    using C = EnumPlotCondition;
    using A = EnumPlotAction;
    const std::vector<ConditionCase> cases = {
        {"move right short", C::GaugeMax, A::Move, Dir::Right, Change::Increase, 9.99f, 0, 0, 0, false, false},
        {"move right at end", C::GaugeMax, A::Move, Dir::Right, Change::Increase, 10, 0, 0, 0, false, true},
        {"move left at end", C::GaugeMax, A::Move, Dir::Left, Change::Increase, 10, 0, 0, 0, false, true},
        {"move left short", C::GaugeMax, A::Move, Dir::Left, Change::Increase, 10.01f, 0, 0, 0, false, false},
        {"move up never", C::GaugeMax, A::Move, Dir::Up, Change::Increase, 50, 0, 0, 0, false, false},
        {"gauge full", C::GaugeMax, A::Gauge, Dir::Right, Change::Increase, 0, 2.0f, 0, 0, false, true},
        {"gauge short", C::GaugeMax, A::GaugeEx, Dir::Right, Change::Increase, 0, 1.99f, 0, 0, false, false},
        {"gauge empty", C::GaugeMax, A::Gauge, Dir::Right, Change::Decrease, 0, 0, 0, 0, false, true},
        {"gauge not empty", C::GaugeMax, A::GaugeEx, Dir::Right, Change::Decrease, 0, 0.01f, 0, 0, false, false},
        {"count gauge at max", C::GaugeMax, A::GaugeCount, Dir::Right, Change::Increase, 0, 0, 2, 0, false, true},
        {"count gauge below", C::GaugeMax, A::GaugeCountEx, Dir::Right, Change::Increase, 0, 0, 1, 0, false, false},
        {"count gauge down to 0", C::GaugeMax, A::GaugeCountEx, Dir::Right, Change::Decrease, 0, 0, 0, 0, false, true},
        {"count gauge down at 1", C::GaugeMax, A::GaugeCount, Dir::Right, Change::Decrease, 0, 0, 1, 0, false, false},
        {"coin save never", C::GaugeMax, A::CoinSave, Dir::Right, Change::Increase, 0, 9, 9, 0, false, false},
        {"count reached", C::Count, A::None, Dir::Right, Change::Increase, 0, 0, 3, 3, false, true},
        {"count short", C::Count, A::None, Dir::Right, Change::Increase, 0, 0, 2, 3, false, false},
        {"etc without script", C::Etc, A::None, Dir::Right, Change::Increase, 0, 0, 0, 0, false, false},
        {"etc with script", C::Etc, A::None, Dir::Right, Change::Increase, 0, 0, 0, 0, true, true},
        {"none", C::None, A::Move, Dir::Right, Change::Increase, 99, 0, 99, 0, false, false},
    };
    for (const ConditionCase& c : cases) {
        engine::GameObject* go = engine::GameObject::Create(std::string("Plot ") + c.name);
        go->SetActive(false);
        Plot_Common* p = go->AddComponent<Plot_Common>();
        if (c.script) go->AddComponent<PlotTestScript>()->condition = true;
        PlotData row = c.action == EnumPlotAction::Move ? MoveRow({7}, Mover("m"), 0, 10, 5) : GaugeRow({7}, 200, 5);
        row.plotAction = c.action;
        row.moveDirection = c.direction;
        row.gaugeChangeType = c.change;
        row.plotCondition = c.condition;
        row.collectMax = c.collectMax;
        p->plotData = {row};
        go->SetActive(true);
        PlotData& r = p->plotData[0];
        r.gaugeMax = 2.0f;
        if (r.moveTrans) r.moveTrans->SetLocalPosition({c.x, 0, 0});
        if (r.gauge) r.gauge->SetSize({c.gaugeSize, 0.5f});
        r.gaugeCurrent = c.gaugeCurrent;
        EXPECT_EQ(p->CheckCondition(r), c.holds) << c.name;
        go->SetActive(false);
    }
}

// Whether the engine hears of a pending row: isBonus rows with or without a game, free spins, scatter.
struct PendingCase {
    const char* name;
    bool rowBonus, rowGame, customGame, noBonusFs;
    SS state, pre;
    bool scatter;
    bool pending;
};

TEST_F(PlotSpinTest, EngineCheckReportsAPendingRow) {
    const std::vector<PendingCase> cases = {
        {"row with its game", true, true, false, false, SS::Es_Play, SS::Es_None, false, true},
        {"row with the stage game", true, false, true, false, SS::Es_Play, SS::Es_None, false, true},
        {"row without any game", true, false, false, false, SS::Es_Play, SS::Es_None, false, false},
        {"row not pending", false, true, true, false, SS::Es_Play, SS::Es_None, false, false},
        {"free spins with noBonusFs", true, true, false, true, SS::Es_FS, SS::Es_None, false, false},
        {"scatter with noBonusFs", true, true, false, true, SS::Es_Play, SS::Es_None, true, false},
        {"free spins without noBonusFs", true, true, false, false, SS::Es_FS, SS::Es_None, false, true},
        {"after free spins, no game", true, false, false, true, SS::Es_Play, SS::Es_FS, false, true},
        {"after free spins, no game, no option", true, false, false, false, SS::Es_Play, SS::Es_FS, false, false},
    };
    for (const PendingCase& c : cases) {
        engine::GameObject* go = engine::GameObject::Create(std::string("Plot ") + c.name);
        go->SetActive(false);
        Plot_Common* p = go->AddComponent<Plot_Common>();
        PlotData row;
        row.isBonus = c.rowBonus;
        if (c.rowGame) row.targetBonusGame = Game("target");
        if (c.customGame) p->customBonusGame = Game("custom");
        p->noBonusFs = c.noBonusFs;
        p->plotData = {row};
        go->SetActive(true);
        sd->enumStageState = c.state;
        sd->preState = c.pre;
        sd->hitState = c.scatter ? EnumStageHitState::Es_ScatterCurrent : EnumStageHitState::Es_None;
        EventBag::Invoke(EnumEvent::EvNgPl_Check);
        EXPECT_EQ(p->isBonus, c.pending) << c.name;
        EXPECT_EQ(HasFlag(sd->hitState, HS::Es_BonusHit), c.pending) << c.name;
        EXPECT_EQ(HasFlag(sd->enumStageState, SS::Es_BonusNext), c.pending) << c.name;
        go->SetActive(false);
        e.Destroy(go);
        e.RunFrames(1);
    }
}

TEST_F(PlotSpinTest, SocialRowsQueueAPacketAndTheRoomUpdateRecyclesIt) {
    PlotData social;
    social.plotCheck = EnumPlotCheck::Social;
    social.collectSymbolId = {7};
    plot->plotData = {social};
    Up();
    Collect(7, 1);
    PlotSpin();
    ASSERT_EQ(gd().socialSends.size(), 1u);
    EXPECT_EQ(gd().socialSends[0].ti, engine::Clock::UnixSeconds());
    EXPECT_EQ(gd().socialSends[0].str, "{\"wTime\":" + std::to_string(engine::Clock::UnixSeconds()) + ",\"wSpin\":0}");
    plot->SocialSendAction();
    EXPECT_TRUE(gd().socialSends.empty());
    EXPECT_EQ(plot->socialPacketPool.size(), 1u);
    ClearCollects();
    PlotSpin();
    EXPECT_TRUE(gd().socialSends.empty());
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
