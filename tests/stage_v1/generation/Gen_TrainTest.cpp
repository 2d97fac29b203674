#include "stage_v1/generation/gen/Gen_Train.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/store/GlobalData.h"
#include "stage_v1/generation/GenFixture.h"

namespace Tarvo::StageScene::Play {
namespace {

using H = EnumStageHitState;
using Rows = std::vector<std::vector<int>>;
using testing::Scored;

// Symbols 0 to 2 plain, 3 wild, 4 the forced-hit symbol, 5 the scatter (in the urn lists, never drawn),
// 7 the cancel tables' only symbol.
constexpr int kForced = 4, kScatter = 5, kCancel = 7;

class GenTrain : public testing::GenFixture {
protected:
    GenTrain() {
        SetReels(5, 3, 1, 1);
        SetSlotCount({8, 8, 8, 8, 8});
        SetTable(Rows(5, {10, 10, 10, 2, 0, 0, 0, 0}));
        auto lists = std::make_shared<std::vector<StageKernel::IntRow>>(*sd->arrSymbolListFirstNS);
        for (auto& l : *lists) l.push_back(kScatter);
        sd->arrSymbolListFirstNS = sd->arrSymbolListFirstFS = lists;
        sd->jsonRule_Symbol.wildId = {3};
        sd->jsonRule_Symbol.scatterId = kScatter;
        SetLines({{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}});
        sd->forceHitSymbols = {kForced};
        sd->genLookUp = {0};
        sd->maxFSPer = {0.05f};
        sd->totalSpinCount = 100;
        sd->fsGenCount = 10; // at the cap unless a test says otherwise
        sd->maxSerialNoHit = 1000;
        sd->forceFs2Max = 0;
        sd->resultScatter.assign(5, {});
        sd->cancelHitCount = -1;
        sd->cancelGenTable = Rows(5, {0, 0, 0, 0, 0, 0, 0, 9});
        sd->arrCancelSymbolListFirst = Rows(5, std::vector<int>(9, kCancel));
        sd->arrDivCancelHit = std::vector<int>(5, 9);
    }
    Gen_Train& Start(std::vector<Scored> script) {
        Gen_Train& gen = Make<Gen_Train>();
        gen.Init();
        hit_ = &Script(std::move(script));
        return gen;
    }
    [[nodiscard]] int CountVisible(int symbol) const {
        int n = 0;
        for (int r = 0; r < 5; ++r) {
            const auto v = Visible(r);
            n += static_cast<int>(std::count(v.begin(), v.end(), symbol));
        }
        return n;
    }
    static Scored Lose() { return {{0, 0, 0}, 0, H::Es_None}; }
    testing::ScriptedHit* hit_ = nullptr;
};

// Under the cap every normal spin without a trigger becomes one, a winning one too; the forced
// trigger is not counted.
TEST_F(GenTrain, TriggerForcedUnderTheCapEvenOnAWin) {
    for (const Scored& s : {Lose(), Scored{{30, 0, 0}, 30, H::Es_None}}) {
        gens_.clear();
        Gen_Train& gen = Start({s});
        sd->fsGenCount = 2;
        sd->currentSerialNoFS = 6;
        gen.EvGn_Gen();
        EXPECT_EQ(CountVisible(kScatter), 3);
        EXPECT_EQ(sd->fsGenCount, 2u);
        EXPECT_EQ(sd->currentSerialNoFS, 0);
        EXPECT_EQ(sd->suState.fsForceCnt, 0);
    }
}

// A drawn trigger at or over the cap is drawn away and none is placed; the counters restart.
TEST_F(GenTrain, DrawnTriggerAtTheCapIsCancelled) {
    Gen_Train& gen = Start({{{0, 0, 0}, 0, H::Es_ScatterHit}});
    sd->fsGenCount = 4; // counted to 5: 5 of 100 is the cap
    sd->currentSerialNoFS = 8;
    sd->forceFs2Cnt = 1;
    for (int r = 0; r < 3; ++r) sd->resultScatter[static_cast<std::size_t>(r)] = {1};
    sd->arrReelNextResult = Rows(5, {0, 0, 1, 2, 0});
    for (int r = 0; r < 3; ++r) sd->arrReelNextResult[static_cast<std::size_t>(r)][2] = kScatter;
    gen.EvGn_Gen();
    EXPECT_EQ(CountVisible(kScatter), 0);
    EXPECT_EQ(sd->fsGenCount, 5u);
    EXPECT_EQ(sd->currentSerialNoFS, 0);
    EXPECT_EQ(sd->forceFs2Cnt, 0);
}

// Nothing counted yet: the rate is not a number, so no trigger is forced.
TEST_F(GenTrain, NoSpinsCountedForcesNoTrigger) {
    Gen_Train& gen = Start({Lose()});
    sd->fsGenCount = 0;
    sd->totalSpinCount = 0;
    sd->currentSerialNoFS = 5;
    gen.EvGn_Gen();
    EXPECT_EQ(CountVisible(kScatter), 0);
    EXPECT_EQ(sd->currentSerialNoFS, 5) << "counted, then held: the rate does not allow more";
}

// The cancel-hit setting cuts a win when its count is reached: 400 coins at level 10 and bet rate 2 are
// 20, half of it kept back, 10 banked, and the window drawn from the cancel tables.
TEST_F(GenTrain, CancelHitBanksThePayAndDrawsFromTheCancelTables) {
    Gen_Train& gen = Start({{{400, 0, 0}, 400, H::Es_None}, Lose()});
    gd().usr.uInfo.lev = 10;
    gd().currentBetRate = 2;
    gd().jackpotWinMoney = 0;
    sd->currentCancelHit = {3, 1, 0.5f};
    sd->cancelHitCount = 2;
    sd->currentCHitCount = 1;
    sd->canceledPay = 3;
    gen.EvGn_Gen();
    EXPECT_EQ(sd->cancelSave, 10);
    EXPECT_EQ(sd->canceledPay, 10);
    EXPECT_EQ(sd->currentCHitCount, 0);
    EXPECT_EQ(CountVisible(kCancel), 15);
    // The normal tables are back: the next draw has none of the cancel symbol.
    gen.Gen_First();
    EXPECT_EQ(CountVisible(kCancel), 0);
}

// One win short of the count: the win stands and is counted.
TEST_F(GenTrain, CancelHitWaitsForItsCount) {
    Gen_Train& gen = Start({{{400, 0, 0}, 400, H::Es_None}});
    sd->currentCancelHit = {3, 1, 0.5f};
    sd->cancelHitCount = 3;
    sd->currentCHitCount = 1;
    gen.EvGn_Gen();
    EXPECT_EQ(sd->currentCHitCount, 2);
    EXPECT_EQ(sd->canceledPay, 0);
    EXPECT_EQ(hit_->Scorings(), 1u);
}

// The losing run is compared before it restarts: one past the limit forces the minimum hit on reels 0
// to 2 along the line; at the limit nothing is forced. Either way the run restarts.
TEST_F(GenTrain, MinimumHitComparesTheRunBeforeItRestarts) {
    struct Case {
        int run;
        bool forced;
    };
    for (const Case& c : {Case{9, false}, Case{10, true}}) {
        gens_.clear();
        // A bonus hit without a win reaches the run check.
        Gen_Train& gen = Start({{{0, 0, 0}, 0, H::Es_BonusHit}});
        sd->jsonRule_Symbol.bonusId = -1;
        sd->currentSerialNoHit = c.run;
        sd->maxSerialNoHit = 10;
        gen.EvGn_Gen();
        EXPECT_EQ(CountVisible(kForced), c.forced ? 3 : 0) << "run " << c.run;
        EXPECT_EQ(sd->currentSerialNoHit, 0);
        EXPECT_EQ(sd->maxSerialNoHit, 10) << "the train keeps its limits";
    }
}

// Symbol 1 shows as the level's train once the strip is built, in the windows and the strip; without
// a plot it stays 1.
TEST_F(GenTrain, SymbolOneShowsAsTheLevelsTrain) {
    SetTable(Rows(5, {0, 9}));
    Gen_Train& gen = Start({Lose()});
    gen.Gen_Second();
    EXPECT_EQ(sd->pReelFirst[0][1], 1);
    Gen_Train::Plot plot;
    plot.symbolId = {11, 12};
    gen.plot = &plot;
    gen.inStageLevel = 1;
    gen.Gen_First();
    gen.Gen_Second();
    for (const auto* grid : {&sd->pReelFirst, &sd->pReelFirstHit, &sd->pReelSecond})
        for (const auto& reel : *grid)
            EXPECT_EQ(std::count(reel.begin(), reel.end(), 12), static_cast<long>(reel.size()));
}

// The train binds the guest options and nothing for the jackpot, dist and symbol-count roles.
TEST_F(GenTrain, BindsItsOwnOptions) {
    auto& ns = sd->jsonRule_Engine.rule.ns.gen;
    ns.firstEnd = {EnumSymbolRole::Jackpot, EnumSymbolRole::SymbolCnt, EnumSymbolRole::ReelPerOne2,
                   EnumSymbolRole::AllinOne};
    ns.secondEnd = {EnumSymbolRole::Dist, EnumSymbolRole::ReelPerOne2, EnumSymbolRole::Locking};
    Gen_Train& gen = Start({Lose()});
    EXPECT_EQ(gen.FirstEndChainSize(), 2u);
    EXPECT_EQ(gen.SecondEndChainSize(), 2u);
}

} // namespace
} // namespace Tarvo::StageScene::Play
