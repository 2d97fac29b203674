#include "stage_v2/generation/gen/Gen_Train.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v2/generation/GenerationFixture.h"
#include "stage_v2/generation/hit/Hit_Line.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Grid = std::vector<std::vector<int>>;

// A 0, B 1 (the symbol the train replaces), C 2, W 3 (wild), S 4 (scatter).
constexpr int A = 0, B = 1, C = 2;

class GenTrain : public testing::GenStageFixture {
protected:
    GenTrain() {
        UseSampleLineStage();
        rnd.utcMillisecond = [] { return 321; };
    }

    GenRandom rnd;
};

TEST_F(GenTrain, EachWindowIsDrawnFromFullUrns) {
    SetTable({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}});
    Gen_Train gen(*sd, rnd);
    gen.Init();
    // Two windows of 5 would empty an urn of 10; refilled before each, every urn keeps 5.
    for (int spin = 0; spin < 2; ++spin) {
        gen.Gen_First();
        for (std::size_t r = 0; r < 5; ++r) EXPECT_EQ((*sd->genDivFirst)[r], 5) << spin << "," << r;
    }
    // The plain generator draws on from what the urn still holds.
    Gen_Std std(*sd, rnd);
    std.Init();
    EXPECT_EQ((*sd->genDivFirst)[0], 0);
}

TEST_F(GenTrain, TheStripEndsWithSymbolOneReplacedByThePlotsSymbolOfTheLevel) {
    OnlySymbol(B);
    Gen_Train gen(*sd, rnd);
    gen.Init();
    gen.Gen_Second();
    EXPECT_EQ(Count(B), 25); // no plot: nothing is replaced
    Gen_Train::Plot plot{{7, 8}};
    gen.plot = &plot;
    sd->inStageLevel = 1;
    gen.Gen_Second();
    for (const auto* grid : {&sd->pReelFirst, &sd->pReelFirstHit, &sd->pReelSecond})
        for (const auto& reel : *grid)
            for (int c : reel) EXPECT_EQ(c, 8);
    // A level the plot has no symbol for leaves the draw alone.
    gen.Gen_First();
    sd->inStageLevel = 2;
    gen.Gen_Second();
    EXPECT_EQ(Count(B), 25);
}

TEST_F(GenTrain, TheFeatureOptionsBindNothing) {
    using R = EnumSymbolRole;
    OnlySymbol(C);
    sd->jsonRule_Engine.rule.ns.gen.firstEnd = {R::Jackpot, R::Locking};
    sd->jsonRule_Engine.rule.ns.gen.secondEnd = {R::Dist, R::ForceHit, R::ForceAppear, R::Locking};
    Gen_Train train(*sd, rnd);
    train.Init();
    EXPECT_EQ(train.FirstEndChainSize(), 1u);
    EXPECT_EQ(train.SecondEndChainSize(), 1u);
    train.Destroy();
    Gen_Std std(*sd, rnd);
    std.Init();
    EXPECT_EQ(std.FirstEndChainSize(), 2u);
    EXPECT_EQ(std.SecondEndChainSize(), 4u);
}

TEST_F(GenTrain, MinimumHitsWriteOnlyTheFirstThreeReels) {
    OnlySymbol(C);
    Gen_Train gen(*sd, rnd);
    gen.Init();
    sd->forceHitSymbols = {A};
    gen.Gen_MinHit();
    EXPECT_EQ(Count(A), 3);
    for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(std::count(sd->pReelFirst[r].begin(), sd->pReelFirst[r].end(), A), 1);
    // The free-spin minimum hit does not spare the expanding symbol.
    sd->expandSymbolId = C;
    sd->fsForceHitSymbol = {B};
    sd->fsForceHitLine = 3;
    gen.Gen_FsMinHit();
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 1; c <= 3; ++c) EXPECT_EQ(sd->pReelFirst[r][c], B) << r << "," << c;
}

TEST_F(GenTrain, AFreeSpinThatLosesAtTheForcedHitTurnGetsTheMinimumHit) {
    OnlySymbol(C);
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Train gen(*sd, rnd);
    gen.Init();
    sd->enumStageState = Lib::EnumStageSceneState::Es_FS;
    sd->fsForceHitSymbol = {A};
    sd->fsForceHitLine = 1;
    sd->fsMax = 10;
    sd->fsCnt = 8;
    sd->fsForceHitCurrent = 4; // not this turn (10 - 8 + 1 = 3)
    gen.EvGn_Gen();
    EXPECT_EQ(Count(A), 0);
    sd->fsForceHitCurrent = 3;
    gen.EvGn_Gen();
    EXPECT_EQ(Count(A), 3);
    EXPECT_GT(sd->TotalPay(), 0);
}

TEST_F(GenTrain, ANormalSpinWithoutATriggerRestartsTheGapAndATriggerIsCounted) {
    OnlySymbol(C);
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Train gen(*sd, rnd);
    gen.Init();
    sd->currentSerialNoFS = 7;
    gen.EvGn_Gen();
    // No reel can show the scatter, so the forced trigger changes nothing, but the gap restarts.
    EXPECT_EQ(sd->currentSerialNoFS, 0);
    EXPECT_EQ(sd->suState.fsForceCnt, 0);
    EXPECT_EQ(sd->currentSerialNoHit, 1);
    EXPECT_EQ(sd->fsGenCount, 0u);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
