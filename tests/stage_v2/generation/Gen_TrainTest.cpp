#include "stage_v2/generation/gen/Gen_Train.h"

#include <algorithm>
#include <memory>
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

// A draw past a negative count reaches no symbol: the standard generator holds the counts' sum to the
// table's last symbol (a sum below -1 gives that symbol), the train gives the sum as it is.
TEST_F(GenTrain, ADrawThatReachesNoSymbolGivesTheCountsSumUnheld) {
    struct Case {
        std::vector<int> counts;
        int standard, train;
    };
    const Case cases[] = {{{-3, 1}, 3, -2}, {{-1, 0}, -1, -1}, {{-9, 4}, 3, -5}};
    SetTable({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    Gen_Std standard(*sd, rnd);
    standard.Init();
    Gen_Train train(*sd, rnd);
    train.Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.counts[0]) + ", " + std::to_string(c.counts[1]));
        (*sd->genSymbolListFirst)[0] = c.counts;
        (*sd->genDivFirst)[0] = 4;
        EXPECT_EQ(standard.RNG_First(0), c.standard);
        (*sd->genSymbolListFirst)[0] = c.counts;
        (*sd->genDivFirst)[0] = 4;
        EXPECT_EQ(train.RNG_First(0), c.train);
    }
}

TEST_F(GenTrain, TheStripEndsWithSymbolOneReplacedByThePlotsSymbolOfTheLevel) {
    OnlySymbol(B);
    Gen_Train gen(*sd, rnd);
    gen.Init();
    gen.Gen_Second();
    EXPECT_EQ(Count(B), 25); // no plot: nothing is replaced
    Gen_Train::Plot plot{{7, 8}, {}};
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

// Per reel, `weight` of symbol `s` and nothing else.
Grid Weights(int s, int weight = 10) {
    Grid w(5, std::vector<int>(5, 0));
    for (auto& r : w) r[static_cast<std::size_t>(s)] = weight;
    return w;
}

Lib::IntArray2D Values(std::vector<int> v) {
    Lib::IntArray2D r;
    r.col = std::move(v);
    return r;
}

TEST_F(GenTrain, InitKeepsTheModeTheOptionSetUpChoseAndFreeSpinsDrawFromTheFreeSpinTable) {
    OnlySymbol(C);
    sd->fsGenTable = testing::Grid(Weights(A));
    sd->arrDivFirstFS = std::make_shared<IntRow>(5, 10);
    sd->enumStageState = Lib::EnumStageSceneState::Es_FS;
    struct Case {
        int fsCnt;
        bool train;
        int shown;
    } cases[] = {
        {1, false, C}, // the plain generator draws free spins from the active table
        {0, true, C},  // free spins without a spin yet: the normal-spin mode of the set-up stands
        {1, true, A},  // free-spin mode, drawn from the free-spin table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fsCnt);
        sd->fsCnt = c.fsCnt;
        std::unique_ptr<Gen_Std> gen;
        if (c.train) gen = std::make_unique<Gen_Train>(*sd, rnd);
        else gen = std::make_unique<Gen_Std>(*sd, rnd);
        gen->Init();
        EXPECT_EQ(Count(c.shown), 25);
    }
}

TEST_F(GenTrain, ATableChangeKeepsDrawingIntoTheUrnTheTrainHad) {
    SetTable(Weights(C));
    sd->RebuildNsTables({testing::Grid(Weights(C)), testing::Grid(Weights(A))});
    sd->ChangeGentable(0);
    Gen_Train gen(*sd, rnd);
    gen.Init();
    sd->ChangeGentable(1);
    gen.Gen_First();
    EXPECT_EQ(Count(A), 25) << "the new table's weights";
    EXPECT_EQ(*sd->genDivFirstByBLev[1], IntRow(5, 0)) << "its urn stays untouched";
    EXPECT_EQ(*sd->genDivFirstByBLev[0], IntRow(5, 5));
}

TEST_F(GenTrain, TheOldStripEndsWithTheWindowAndReplacesNothing) {
    OnlySymbol(B);
    Gen_Train gen(*sd, rnd);
    gen.Init();
    Gen_Train::Plot plot{{7}, {}};
    gen.plot = &plot;
    sd->pReelSlotCount.assign(5, 8);
    gen.Gen_Second_old();
    for (std::size_t r = 0; r < 5; ++r) {
        ASSERT_EQ(sd->pReelSecond[r].size(), 8u);
        EXPECT_TRUE(std::equal(sd->pReelFirst[r].begin(), sd->pReelFirst[r].end(), sd->pReelSecond[r].begin() + 3));
        EXPECT_EQ(std::count(sd->pReelSecond[r].begin(), sd->pReelSecond[r].end(), B), 8);
    }
}

TEST_F(GenTrain, ForcedTriggersGoOnLockedReelsTooAndIntoTheStrip) {
    constexpr int S = 4;
    Grid w(5, std::vector<int>{0, 0, 10, 0, 1}); // C, and now and then the scatter
    SetTable(w);
    auto clear = [this] {
        for (auto* grid : {&sd->pReelFirst, &sd->pReelFirstHit, &sd->pReelSecond})
            for (auto& reel : *grid) std::fill(reel.begin(), reel.end(), C);
    };
    sd->lockedReel = {true, true, true, false, false};
    sd->resultScatter = Grid(5);
    {
        Gen_Std plain(*sd, rnd);
        plain.Init();
        clear();
        plain.Gen_FreeSpin(3);
        EXPECT_EQ(Count(S), 0) << "two unlocked reels are too few";
    }
    Gen_Train gen(*sd, rnd);
    gen.Init();
    clear();
    gen.Gen_FreeSpin(3);
    EXPECT_EQ(Count(S), 3);
    int reels = 0;
    for (std::size_t r = 0; r < 5; ++r) {
        const auto& win = sd->pReelFirst[r];
        reels += std::count(win.begin(), win.end(), S) == 1 ? 1 : 0;
        for (std::size_t c = 0; c < win.size(); ++c)
            if (win[c] == S) EXPECT_EQ(sd->pReelSecond[r][c], S) << r << "," << c;
    }
    EXPECT_EQ(reels, 3) << "one trigger a reel";
}

TEST_F(GenTrain, TriggersStayUnlessThreeReelsCanShowThem) {
    constexpr int S = 4;
    Grid w(5, std::vector<int>{0, 0, 10, 0, 0});
    w[0][S] = w[1][S] = 1;
    SetTable(w);
    sd->resultScatter = Grid{{1}, {}, {}, {}, {}}; // grid row 1 of reel 0: window cell 2
    for (const bool train : {true, false}) {
        SCOPED_TRACE(train);
        std::unique_ptr<Gen_Std> gen;
        if (train) gen = std::make_unique<Gen_Train>(*sd, rnd);
        else gen = std::make_unique<Gen_Std>(*sd, rnd);
        gen->Init();
        sd->pReelFirst[0][2] = sd->pReelFirstHit[0][2] = S;
        if (train) static_cast<Gen_Train&>(*gen).Gen_FreeSpin(0);
        else gen->Gen_FreeSpin(0);
        EXPECT_EQ(sd->pReelFirst[0][2] == S, train);
    }
}

TEST_F(GenTrain, TheCancelHitDrawsOneWindowFromTheCancelTablesAndLeavesTheTableAndUrnInForce) {
    OnlySymbol(C);
    sd->cancelGenTable = Grid(Weights(A));
    sd->arrDivCancelHit.assign(5, 10);
    sd->arrCancelSymbolListFirst.assign(5, std::vector<int>(10, A));
    Gen_Train gen(*sd, rnd);
    gen.Init();
    const IntGridRef table = sd->currentGenTable;
    const IntRow urn = *sd->genDivFirst;
    gen.Gen_CancelHit();
    EXPECT_EQ(Count(A), 25);
    EXPECT_EQ(sd->currentGenTable, table);
    EXPECT_EQ(*sd->genDivFirst, urn);
    gen.Gen_First();
    EXPECT_EQ(Count(C), 25);
}

TEST_F(GenTrain, OnePerReelRedrawsSendNoMessage) {
    OnlySymbol(A);
    sd->jsonRule_Engine.rule.ns.gen.first = {EnumSymbolRole::ReelPerOne};
    sd->jsonRule_Engine.rule.ns.gen.firstValue = {Values({0, 0, 0, 0, 0})};
    {
        Gen_Std plain(*sd, rnd);
        plain.Init();
        EXPECT_FALSE(reports.empty());
    }
    reports.clear();
    Gen_Train gen(*sd, rnd);
    gen.Init();
    EXPECT_EQ(Count(A), 25);
    EXPECT_TRUE(reports.empty());
}

TEST_F(GenTrain, AllInOneLeavesOneGroupSymbolOnEachReelBeforeThePlotIsReady) {
    SetTable(Grid(5, std::vector<int>{10, 10, 0, 0, 0}));
    sd->jsonRule_Engine.rule.ns.gen.firstEnd = {EnumSymbolRole::AllinOne};
    sd->jsonRule_Engine.rule.ns.gen.firstEndValue = {Values({-1, 0, -1, -1, -1})}; // the group is B alone
    sd->genReady = false;
    auto visible = [this](std::size_t r) {
        return std::count(sd->pReelFirst[r].begin() + 1, sd->pReelFirst[r].begin() + 4, B);
    };
    {
        Gen_Std plain(*sd, rnd);
        plain.Init();
        for (std::size_t r = 0; r < 5; ++r) EXPECT_EQ(visible(r), 0) << r;
    }
    Gen_Train gen(*sd, rnd);
    for (int spin = 0; spin < 3; ++spin) {
        if (spin == 0) gen.Init();
        else gen.Gen_First();
        for (std::size_t r = 0; r < 5; ++r) EXPECT_EQ(visible(r), 1) << spin << "," << r;
    }
    EXPECT_FALSE(sd->genReady);
}

TEST_F(GenTrain, AtTheStripEndThePlotNotTheHookDecidesWhereThePerOneSymbolMayStand) {
    SetTable(Grid(5, std::vector<int>{10, 10, 0, 0, 0}));
    sd->jsonRule_Engine.rule.ns.gen.secondEnd = {EnumSymbolRole::ReelPerOne2};
    sd->jsonRule_Engine.rule.ns.gen.secondEndValue = {Values({0, 1})}; // B is the per-one symbol
    Gen_Train gen(*sd, rnd);
    gen.Init();
    gen.AppearCheck = [](bool, int) { return false; }; // the plain generator's hook: not the train's
    auto visibleB = [this] {
        int n = 0;
        for (const auto& w : sd->pReelFirst) n += static_cast<int>(std::count(w.begin() + 1, w.begin() + 4, B));
        return n;
    };
    while (visibleB() == 0) gen.Gen_First();
    const Grid before = sd->pReelFirst;
    gen.Gen_Second();
    for (std::size_t r = 0; r < 5; ++r)
        for (std::size_t c = 1; c < 4; ++c)
            if (before[r][c] == B) EXPECT_EQ(sd->pReelFirst[r][c], B) << r << "," << c;
    Gen_Train::Plot plot{{B}, [](bool, int) { return false; }};
    gen.plot = &plot;
    while (visibleB() == 0) gen.Gen_First();
    gen.Gen_Second();
    EXPECT_EQ(visibleB(), 0);
}

TEST_F(GenTrain, AtTheWindowEndThePerOneSymbolFollowsThePlotAndTheStripOnScreen) {
    SetTable(Grid(5, std::vector<int>{10, 10, 0, 0, 0}));
    sd->jsonRule_Engine.rule.ns.gen.firstEnd = {EnumSymbolRole::ReelPerOne2};
    sd->jsonRule_Engine.rule.ns.gen.firstEndValue = {Values({0, 1})};
    Gen_Train gen(*sd, rnd);
    gen.Init();
    auto visible = [this](std::size_t r, int s) {
        return std::count(sd->pReelFirst[r].begin() + 1, sd->pReelFirst[r].begin() + 4, s);
    };
    // The strip on screen shows B on every reel and the plot forbids it: B leaves the visible rows.
    Gen_Train::Plot plot{{B}, [](bool, int) { return false; }};
    gen.plot = &plot;
    for (auto& strip : sd->pReelSecond) std::fill(strip.begin(), strip.end(), B);
    gen.Gen_First();
    for (std::size_t r = 0; r < 5; ++r) EXPECT_EQ(visible(r, B), 0) << r;
    EXPECT_TRUE(reports.empty());
    // The strip shows none and the plot allows it: one B goes into the window, not into the strip.
    plot.AppearCheck = [](bool, int) { return true; };
    sd->RebuildNsTables({testing::Grid(Grid(5, std::vector<int>{10, 0, 0, 0, 0}))}); // draws A only
    sd->ChangeGentable(0);
    for (auto& strip : sd->pReelSecond) std::fill(strip.begin(), strip.end(), A);
    gen.Gen_First();
    for (std::size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(visible(r, B), 1) << r;
        EXPECT_EQ(std::count(sd->pReelSecond[r].begin(), sd->pReelSecond[r].end(), B), 0) << r;
    }
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
