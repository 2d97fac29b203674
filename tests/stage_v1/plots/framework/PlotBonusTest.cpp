#include <gtest/gtest.h>

#include "stage_kernel/records/RuleEnums.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

class PlotBonusTest : public PlotFixture {
protected:
    PlotBonusTest() {
        Hear(EnumEvent::EvNg_ActionBonus, "actionBonus");
        Hear(EnumEvent::Ev_StartBonus, "startBonus");
        Hear(EnumEvent::EvNgBn_PlayBonusSt, "playBonus");
    }
    // A gauge row full after two symbols, with a marker and its own game.
    PlotData& BonusRow(EnumPlotComplete kind) {
        plot->plotData.push_back(GaugeRow({7}, 100, 2));
        PlotData& r = plot->plotData.back();
        r.plotComplete = kind;
        r.moveObject = Mover("hero");
        r.selPer = {0.3f, 0.2f};
        r.targetBonusGame = Game("game");
        return r;
    }
    void Fill() {
        Collect(7, 2);
        PlotSpin();
        e.RunFor(3);
    }
};

struct LastLetterCase {
    EnumPlotComplete kind;
    std::vector<bool> lit;
    int level;
    bool rowBonus, plotBonus;
};

class PlotLastLetterTest : public PlotBonusTest, public ::testing::WithParamInterface<LastLetterCase> {};

// The last letter of a set: a Restart row clears the letters without a game, a CollectRestart row makes
// its own bonus pending.
TEST_P(PlotLastLetterTest, TheLastLetterOfASetEndsByTheRowsCompletionKind) {
    const LastLetterCase& c = GetParam();
    BonusRow(c.kind);
    Letters(2);
    Up();
    plot->bonusLetters[0]->SetActive(true);
    plot->bonusLevel = 1;
    Fill();
    EXPECT_EQ(Lit(), c.lit);
    EXPECT_EQ(plot->bonusLevel, c.level);
    EXPECT_EQ(RowAt(0).isBonus, c.rowBonus);
    EXPECT_EQ(plot->isBonus, c.plotBonus);
    EXPECT_EQ(plot->isRestart, c.kind == EnumPlotComplete::CollectRestart) << "cleared only by the reset";
    EXPECT_EQ(Heard("startBonus"), 0);
    // A restart row went back to its start; a pending one keeps its full gauge.
    EXPECT_NEAR(RowAt(0).gauge->size().x, c.rowBonus ? 1.0f : 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlotLastLetterTest,
    ::testing::Values(LastLetterCase{EnumPlotComplete::Restart, {false, false}, 0, false, false},
                      LastLetterCase{EnumPlotComplete::CollectRestart, {true, true}, 2, true, true}));

TEST_F(PlotBonusTest, ALetterBeforeTheLastIsLitAndTheRowPutBack) {
    Script();
    BonusRow(EnumPlotComplete::Restart);
    Letters(3);
    Up();
    Fill();
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(plot->bonusLevel, 1);
    EXPECT_EQ(RowAt(0).gauge->size().x, 0);
    EXPECT_FALSE(RowAt(0).bonusPlay);
    EXPECT_FALSE(plot->isRestart);
    EXPECT_EQ(script->Count("reset"), 1);
}

TEST_F(PlotBonusTest, APendingRowIsFlaggedToTheStageAndStartsItsGame) {
    Script();
    BonusRow(EnumPlotComplete::Bonus);
    Up();
    Fill();
    ASSERT_TRUE(RowAt(0).isBonus);
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_TRUE(HasFlag(sd->stageState, SS::Es_BonusNext));

    sd->currentPayRate = 9;
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    e.RunFrames(3);
    EXPECT_EQ(Heard("startBonus"), 1);
    EXPECT_EQ(sd->currentPayRate, 0.5f);
    EXPECT_EQ(sd->currentSelPer, (std::vector<float>{0.3f, 0.2f}));
    EXPECT_TRUE(RowAt(0).targetBonusGame->enabled());
    EXPECT_TRUE(RowAt(0).targetBonusGame->gameObject()->activeSelf());
    EXPECT_FALSE(RowAt(0).isBonus);
    EXPECT_TRUE(RowAt(0).bonusPlay);
    EXPECT_TRUE(RowAt(0).moveObject->gameObject()->activeSelf());
    e.RunFor(1.1);
    EXPECT_FALSE(RowAt(0).moveObject->gameObject()->activeSelf()) << "the marker goes a second later";

    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_FALSE(RowAt(0).bonusPlay);
    EXPECT_FALSE(plot->isBonus);
    EXPECT_TRUE(RowAt(0).moveObject->gameObject()->activeSelf());
    EXPECT_FALSE(RowAt(0).targetBonusGame->enabled());
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_FALSE(HasFlag(sd->stageState, SS::Es_BonusNext));
    EXPECT_EQ(script->Count("reset"), 1);
}

struct OwnGameCase {
    bool flag, game, pending;
    int play, start;
};

class PlotOwnGameTest : public PlotBonusTest, public ::testing::WithParamInterface<OwnGameCase> {};

TEST_P(PlotOwnGameTest, AStagesOwnBonusGameStartsOnlyWithThePlotFlagAndNoPendingRow) {
    const OwnGameCase& c = GetParam();
    if (c.flag) sd->jsonRule_Engine.initOption.flagOption = StageKernel::EnumInitFlag::Plot;
    BonusRow(EnumPlotComplete::Bonus);
    FakeBonusGame* own = c.game ? Game("own") : nullptr;
    if (own) own->gameObject()->SetActive(false);
    plot->customBonusGame = own;
    Up();
    if (c.pending) RowAt(0).isBonus = plot->isBonus = true;
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    EXPECT_EQ(Heard("playBonus"), 0) << "raised on the next frame";
    e.RunFrames(3);
    EXPECT_EQ(Heard("playBonus"), c.play);
    EXPECT_EQ(Heard("startBonus"), c.start);
    if (own) EXPECT_EQ(own->gameObject()->activeSelf(), c.play == 1);
}

INSTANTIATE_TEST_SUITE_P(Flags, PlotOwnGameTest,
                         ::testing::Values(OwnGameCase{true, true, false, 1, 0}, OwnGameCase{true, false, false, 0, 0},
                                           OwnGameCase{true, true, true, 0, 1}, OwnGameCase{false, true, true, 0, 1}));

} // namespace
} // namespace Tarvo::StageScene::Play::testing
