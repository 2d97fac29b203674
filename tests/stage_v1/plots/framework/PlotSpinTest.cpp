#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/object/GameObject.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/ParticleSystem.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

class PlotSpinTest : public PlotFixture {};

TEST(PlotSteps, AGaugeOrTrackSpansItsLengthOverCollectMaxSymbols) {
    struct Case {
        float x, start, end;
        int count, max;
        float target;
    };
    const Case cases[] = {
        {0.2f, 0, 1, 1, 4, 0.45f},       // a quarter of the track further on
        {0.5f, 0.5f, -0.5f, 2, 4, 0.0f}, // a left track heads down
        {0.3f, 0, 1, 0, 4, 0.3f},        // nothing collected: where it stands
        {0.3f, 0, 1, 3, 0, 0.3f},        // no span set: it stays rather than running off
        {0, 0, 2, 1, 3, 2.0f / 3},       // a plain division, not a rounded step
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MoveTarget(c.x, c.start, c.end, c.count, c.max), c.target, 1e-5f) << c.count << "/" << c.max;
        EXPECT_NEAR(GaugeStep(c.end - c.start, c.count, c.max), c.target - c.x, 1e-5f);
    }
}

TEST_F(PlotSpinTest, CollectRegistersEveryRowSymbolOnceWithTheReelSide) {
    plot->plotData.push_back(GaugeRow({7, 8}, 100, 2));
    plot->plotData.push_back(GaugeRow({8, 9}, 100, 2));
    sd->jsonRule_Symbol.collectId = {8};
    sd->resultCollect[8] = {};
    Up();
    EXPECT_EQ(plot->collectSymbolId, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(sd->jsonRule_Symbol.collectId, (std::vector<int>{8, 7, 9}));
    EXPECT_EQ(sd->resultCollect[7].size(), 5u);
    EXPECT_EQ(RowAt(1).slots.size(), 2u);
}

// The gauge after one spin: capped at its ends, and its condition tested even when nothing landed.
TEST_F(PlotSpinTest, AGaugeActionMovesBySharesStopsAtItsEndsAndTestsItsCondition) {
    struct Case {
        Change change;
        float before;
        int cells;
        float after;
        bool complete;
    };
    const Case cases[] = {
        {Change::Increase, 0.0f, 1, 0.5f, false}, {Change::Increase, 0.8f, 1, 1.0f, true},
        {Change::Increase, 1.0f, 0, 1.0f, true},  {Change::Increase, 0.2f, 0, 0.2f, false},
        {Change::Decrease, 1.0f, 1, 0.5f, false}, {Change::Decrease, 0.2f, 1, 0.0f, true},
    };
    for (const Case& c : cases) {
        plot->plotData.push_back(GaugeRow({7}, 100, 2, c.change));
        plot->plotData.back().plotComplete = EnumPlotComplete::Bonus;
    }
    Up();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(RowAt(i).gaugeMax, 1.0f, 1e-6f);
        RowAt(i).gauge->SetSize({cases[i].before, 0.5f});
    }
    // One spin per case, each row alone on the plot's tables.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::vector<PlotData> keep = plot->plotData;
        Collect(7, cases[i].cells);
        plot->isBonus = false;
        for (std::size_t k = 0; k < plot->plotData.size(); ++k)
            if (k != i) plot->plotData[k].plotAction = EnumPlotAction::None;
        PlotSpin();
        e.RunFor(2.5);
        EXPECT_NEAR(RowAt(i).gauge->size().x, cases[i].after, 1e-5f) << i;
        EXPECT_EQ(RowAt(i).isBonus, cases[i].complete) << i;
        EXPECT_NEAR(RowAt(i).gauge->size().y, 0.5f, 1e-6f);
        for (std::size_t k = 0; k < plot->plotData.size(); ++k) plot->plotData[k].plotAction = keep[k].plotAction;
    }
}

// A collected cell's effect sets off where the cell stands and is back in the pool once its flight time
// is up; this engine leaves the effect's particles as the pool made them.
TEST_F(PlotSpinTest, ACollectedCellsEffectFliesBackToThePoolLeavingItsParticlesAlone) {
    engine::RegisterEngineComponents(); // the pool copies the effect's particles
    engine::SpawnPool* pool = engine::GameObject::Create("effectPool")->AddComponent<engine::SpawnPool>();
    {
        engine::GameObject* effect = engine::GameObject::Create("collectEffect");
        effect->SetActive(false);
        effect->AddComponent<engine::ParticleSystem>()->main().playOnAwake = false;
        ASSERT_TRUE(pool->AddTemplateObject("collect", effect));
    }
    PlotData row = MoveRow({7}, Mover("hero", 4), 0, 10, 5);
    plot->plotData.push_back(row);
    Up();
    Collect(7, 1);
    engine::Transform* cell = sd->resultCollectSlots[7][0]->transform();
    cell->SetPosition({-2, 3, 0});
    PlotSpin();
    engine::GameObject* fx = engine::GameObject::Find("collect");
    ASSERT_TRUE(fx && pool->IsSpawned(fx));
    EXPECT_EQ(fx->transform()->position(), cell->position());
    const engine::ParticleSystem* particles = fx->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->isPlaying());
    e.RunFor(0.4);
    EXPECT_FALSE(pool->IsSpawned(fx)) << "back in the pool after its flight";
    EXPECT_FALSE(particles->isPlaying());
}

TEST_F(PlotSpinTest, AMarkerWalksAtATenthAUnitASecondToItsShareAndWaitsForTheSpinBar) {
    Script();
    PlotData row = MoveRow({7}, Mover("hero"), 0, 0.2f, 2);
    row.ma1 = true;
    plot->plotData.push_back(row);
    Up();
    Collect(7, 1);
    sd->spinbarState = EnumSpinbarState::Es_None;
    PlotSpin();
    EXPECT_NEAR(RowAt(0).currentPos, 0.1f, 1e-6f);
    EXPECT_EQ(script->Count("move:0:1"), 1);
    e.RunFor(2);
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().x, 0) << "held while the spin bar is hidden";
    sd->spinbarState = EnumSpinbarState::Es_Show;
    e.RunFor(0.5 + 0.5);
    const float halfway = RowAt(0).moveTrans->localPosition().x;
    EXPECT_GT(halfway, 0.02f);
    EXPECT_LT(halfway, 0.08f);
    e.RunFor(1.5);
    EXPECT_GE(RowAt(0).moveTrans->localPosition().x, 0.1f);
    EXPECT_LT(RowAt(0).moveTrans->localPosition().x, 0.11f);
    EXPECT_FALSE(RowAt(0).moveCor);
    EXPECT_FALSE(RowAt(0).isBonus);
}

// A track of one unit over ten symbols: three symbols send the marker three tenths on; a spin without
// any leaves it exactly where it stands, with no walk started.
TEST_F(PlotSpinTest, AMarkerMovesByItsShareAndStaysPutWhenNothingLanded) {
    plot->plotData.push_back(MoveRow({7}, Mover("hero"), 0, 1, 10));
    plot->plotData.push_back(MoveRow({8}, Mover("villain"), 1, 0, 10));
    Up();
    RowAt(0).moveTrans->SetLocalPosition({0.3f, 1.5f, 0});
    RowAt(1).moveTrans->SetLocalPosition({0.7f, 1.5f, 0});
    Collect(7, 0);
    Collect(8, 0);
    PlotSpin();
    EXPECT_FALSE(RowAt(0).moveCor);
    EXPECT_FALSE(RowAt(1).moveCor);
    e.RunFor(1);
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().x, 0.3f);
    EXPECT_EQ(RowAt(1).moveTrans->localPosition().x, 0.7f);

    Collect(7, 3);
    Collect(8, 3);
    PlotSpin();
    EXPECT_NEAR(RowAt(0).currentPos, 0.6f, 1e-6f);
    EXPECT_NEAR(RowAt(1).currentPos, 0.4f, 1e-6f);
    e.RunFor(4);
    EXPECT_NEAR(RowAt(0).moveTrans->localPosition().x, 0.6f, 0.01f);
    EXPECT_NEAR(RowAt(1).moveTrans->localPosition().x, 0.4f, 0.01f);
    EXPECT_FALSE(RowAt(0).moveCor);
}

TEST_F(PlotSpinTest, NothingAdvancesWhileAPlotBonusIsPending) {
    plot->plotData.push_back(GaugeRow({7}, 100, 2));
    Up();
    plot->isBonus = true;
    Collect(7, 2);
    PlotSpin();
    e.RunFor(3);
    EXPECT_EQ(RowAt(0).gauge->size().x, 0);
    EXPECT_EQ(RowAt(0).slots[0], nullptr);
}

TEST_F(PlotSpinTest, AHitRowFindsTheFirstSymbolAfterWildsOnPlayedLines) {
    PlotData row;
    row.plotCheck = EnumPlotCheck::Hit;
    row.collectSymbolId = {5, 6};
    row.collectHits = {6};
    plot->plotData.push_back(row);
    Up();
    sd->pLastResultSymbol = {{1, 1, 3}, {1, 5, 3}, {4, 5, 3}, {4, 4, 4}, {4, 4, 4}};
    sd->allPlayLineData = {0, 1, 2};
    PlotSpin();
    EXPECT_EQ(RowAt(0).collectHits, std::vector<int>{5});
}

// A Hit row whose action is the script's: the script sees this spin's line hits, found in the check pass
// before the action pass runs.
TEST_F(PlotSpinTest, AHitRowsScriptActionSeesThisSpinsLineHits) {
    Script();
    PlotData row;
    row.plotCheck = EnumPlotCheck::Hit;
    row.plotAction = EnumPlotAction::Etc;
    row.collectSymbolId = {5, 6};
    row.collectHits = {9};
    plot->plotData.push_back(row);
    Up();
    sd->allPlayLineData = {0, 1, 2};
    sd->pLastResultSymbol = {{6, 1, 5}, {6, 1, 5}, {4, 1, 4}, {4, 1, 4}, {4, 4, 4}};
    PlotSpin();
    ASSERT_EQ(script->hitsSeen.size(), 1u);
    // Line 0 (middle row) is all wilds up to symbol 4, which is not the row's; line 1 finds 6, line 2 finds 5.
    EXPECT_EQ(script->hitsSeen[0], (std::vector<int>{6, 5}));
}

TEST_F(PlotSpinTest, SocialRowsRecordTheSpinCountAndReuseOldRecords) {
    PlotData row;
    row.plotCheck = EnumPlotCheck::Social;
    plot->plotData.push_back(row);
    Up();
    plot->wSpinCount = 4;
    PlotSpin();
    ASSERT_EQ(plot->socialRecord.size(), 1u);
    EXPECT_EQ(plot->socialRecord.front().wSpin, 4);
    EXPECT_EQ(plot->wSpinCount, 0);
    plot->SocialSendAction();
    EXPECT_TRUE(plot->socialRecord.empty());
    EXPECT_EQ(plot->socialPool.size(), 1u);
    PlotSpin();
    EXPECT_TRUE(plot->socialPool.empty());
    EXPECT_EQ(plot->socialRecord.size(), 1u);
}

// This engine has no counted gauges: such a row never completes, even where a count would have it full
// or empty.
TEST_F(PlotSpinTest, ACountedGaugeRowNeverCompletes) {
    using Change = PlotData::EnumGaugeChange;
    struct Case {
        EnumPlotAction action;
        Change change;
        int current;
    };
    Up();
    for (const Case& c : {Case{EnumPlotAction::GaugeCount, Change::Increase, 5},
                          Case{EnumPlotAction::GaugeCountEx, Change::Increase, 2},
                          Case{EnumPlotAction::GaugeCountEx, Change::Decrease, 0}}) {
        PlotData row;
        row.plotCondition = EnumPlotCondition::GaugeMax;
        row.plotAction = c.action;
        row.gaugeChangeType = c.change;
        row.gaugeCurrent = c.current;
        row.gaugeMax = 2;
        plot->plotData = {row};
        EXPECT_FALSE(plot->CheckCondition(RowAt(0))) << static_cast<int>(c.action) << " at " << c.current;
    }
}

TEST_F(PlotSpinTest, CustomActionsAndConditionsGoToTheScript) {
    Script();
    PlotData row;
    row.plotAction = EnumPlotAction::Etc;
    row.plotCondition = EnumPlotCondition::Etc;
    row.plotComplete = EnumPlotComplete::Bonus;
    plot->plotData.push_back(row);
    PlotData count = row;
    count.plotAction = EnumPlotAction::CoinSave;
    count.plotCondition = EnumPlotCondition::Count;
    plot->plotData.push_back(count);
    Up();
    PlotSpin();
    EXPECT_EQ(script->Count("action:0"), 1);
    EXPECT_EQ(script->Count("action:1"), 0);
    EXPECT_FALSE(plot->CheckCondition(RowAt(0)));
    script->condition = true;
    EXPECT_TRUE(plot->CheckCondition(RowAt(0)));
    EXPECT_FALSE(plot->CheckCondition(RowAt(1))) << "a count never completes";
    e.RunFrames(1);
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_TRUE(plot->isBonus);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
