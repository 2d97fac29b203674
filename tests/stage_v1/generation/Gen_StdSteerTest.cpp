#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/BigwinSetting.h"
#include "core/store/GlobalData.h"
#include "stage_v1/generation/GenFixture.h"
#include "stage_v1/generation/gen/Gen_Std.h"
#include "stage_v1/generation/hit/Hit.h"

namespace Tarvo::StageScene::Play {
namespace {

using H = EnumStageHitState;
using Rows = std::vector<std::vector<int>>;
using testing::Scored;

// Symbols 0 to 2 plain, 3 wild, 4 the forced-hit symbol (never in an urn), 5 the scatter.
constexpr int kWild = 3, kForced = 4, kScatter = 5;

class GenSteer : public testing::GenFixture {
protected:
    GenSteer() {
        SetReels(5, 3, 1, 1);
        SetSlotCount({8, 8, 8, 8, 8});
        // The urns never give the forced symbol or the scatter; every reel's urn list still holds the
        // scatter, so every reel may get a forced one.
        SetTable(Rows(5, {10, 10, 10, 2, 0, 0}));
        auto lists = std::make_shared<std::vector<StageKernel::IntRow>>(*sd->arrSymbolListFirstNS);
        for (auto& l : *lists) l.push_back(kScatter);
        sd->arrSymbolListFirstNS = sd->arrSymbolListFirstFS = lists;
        sd->jsonRule_Symbol.wildId = {kWild};
        sd->jsonRule_Symbol.scatterId = kScatter;
        SetLines({{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}});
        sd->forceHitSymbols = {kForced};
        sd->genLookUp = {0};
        sd->maxFSPer = {0.05f};
        sd->totalSpinCount = 100;
        sd->maxSerialNoFS = 1000;
        sd->maxSerialNoHit = 1000;
        sd->forceHit = {3};
        sd->forceHitRange = {1};
        sd->forceFs = {40};
        sd->forceFsRange = {0};
        sd->forceFs2Max = 0; // no teases unless a test asks for them
        sd->resultScatter.assign(5, {});
    }
    Gen_Std& Start(std::vector<Scored> script) {
        Gen_Std& gen = Make();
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
    static Scored Win(int pay) { return {{pay, 0, 0}, pay, H::Es_None}; }
    testing::ScriptedHit* hit_ = nullptr;
};

// A cut by the pay budget banks the pay taken away: (40 - 0) coins at level 10 and bet rate 2 are 20
// tenths, times the row's bank rate, rounded half to even; the budget counter restarts.
TEST_F(GenSteer, PayBudgetCutBanksTheCancelledPay) {
    struct Case {
        int pay;
        float tbm;
        int banked;
    };
    for (const Case& c : {Case{40, 1.0f, 20}, Case{60, 0.25f, 8}, Case{50, 0.5f, 12}}) {
        gens_.clear();
        Gen_Std& gen = Start({Win(c.pay), Lose()});
        gd().usr.uInfo.lev = 10;
        gd().currentBetRate = 2;
        gd().jackpotWinMoney = 0;
        sd->tbmLookup = {c.tbm};
        sd->htbm = 5;
        sd->htbmCnt = 4;
        sd->gencancel = true; // the cut leaves the draw without a win
        sd->canceledPay = 7;
        int getPay = 0;
        const auto id = Lib::EventBag::AddListening(Lib::EnumEvent::EvNgPa_GetPay, [&getPay] { ++getPay; });
        gen.EvGn_Gen();
        Lib::EventBag::RemoveListening(Lib::EnumEvent::EvNgPa_GetPay, id);
        EXPECT_EQ(sd->canceledPay, c.banked) << "pay " << c.pay << " rate " << c.tbm;
        EXPECT_EQ(sd->htbmCnt, 0);
        EXPECT_EQ(getPay, 2);
        EXPECT_EQ(sd->TotalPay(), 0);
    }
}

// Under the budget the win stands and the run limit is drawn anew.
TEST_F(GenSteer, WinUnderTheBudgetStands) {
    Gen_Std& gen = Start({Win(40)});
    sd->htbm = 5;
    sd->htbmCnt = 3;
    sd->currentSerialNoHit = 2;
    gen.EvGn_Gen();
    EXPECT_EQ(hit_->Scorings(), 1u);
    EXPECT_EQ(sd->htbmCnt, 4);
    EXPECT_EQ(sd->currentSerialNoHit, 0);
    EXPECT_GE(sd->maxSerialNoHit, 2);
    EXPECT_LE(sd->maxSerialNoHit, 4);
}

// After more losing draws than the run limit a losing draw becomes three of a kind of a forced-hit
// symbol on reels 0 to 2; the line's row is written at top + row, which the result grid reads as the
// mirrored row. One draw fewer forces nothing.
TEST_F(GenSteer, LosingRunPastItsLimitGetsTheMinimumHit) {
    struct Case {
        int run;
        bool forced;
    };
    for (const Case& c : {Case{9, false}, Case{10, true}}) {
        gens_.clear();
        Gen_Std& gen = Start({Lose()});
        SetLines({{0, 0, 0, 0, 0}});
        sd->currentSerialNoHit = c.run;
        sd->maxSerialNoHit = 10;
        gen.EvGn_Gen();
        EXPECT_EQ(CountVisible(kForced), c.forced ? 3 : 0) << "run " << c.run;
        if (!c.forced) continue;
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(sd->pReelFirst[static_cast<std::size_t>(r)][1], kForced);
            const auto& strip = sd->pReelSecond[static_cast<std::size_t>(r)];
            EXPECT_EQ(strip[strip.size() - 5 + 1], kForced) << "the strip's copy";
        }
        // Reels 0 to 3 hold nothing else that could pay with it.
        for (int r = 0; r < 4; ++r)
            for (int k = 2; k <= 3; ++k) {
                const int s = sd->pReelFirst[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)];
                EXPECT_TRUE(s != kWild && s != kScatter && s != kForced) << "reel " << r << " cell " << k;
            }
        Hit::SetResultHitArray(*sd);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(sd->pResultSymbol[static_cast<std::size_t>(r)][2], kForced);
        EXPECT_EQ(sd->currentSerialNoHit, 0);
        EXPECT_GE(sd->maxSerialNoHit, 2);
        EXPECT_LE(sd->maxSerialNoHit, 4);
    }
}

// A minimum hit needs four reels: on three it is left out with a warning instead of failing.
TEST_F(GenSteer, MinimumHitNeedsFourReels) {
    SetReels(3, 3, 1, 1);
    SetSlotCount({8, 8, 8});
    SetTable(Rows(3, {10, 10, 10, 2, 0, 0}));
    Gen_Std& gen = Start({Lose()});
    const auto before = sd->pReelFirst;
    gen.Gen_MinHit();
    EXPECT_EQ(sd->pReelFirst, before);
    EXPECT_TRUE(log_.Contains("no minimum hit: it needs four reels"));
}

// The one-cell stage whose every line crosses a locked reel: the line choice gives up after 99 tries
// with its report, and nothing is forced.
TEST_F(GenSteer, OneCellStageMinimumHitGivesUpWhenEveryLineIsLocked) {
    SetReels(9, 1, 1, 1);
    SetSlotCount(std::vector<int>(9, 3));
    SetTable(Rows(9, {0, 0, 5, 5, 5, 5, 5, 5}));
    sd->gameId = 400;
    Gen_Std& gen = Start({Lose()});
    SetLines({{0, 1, 2}, {1, 4, 7}});
    sd->lockedReel.assign(9, false);
    sd->lockedReel[1] = true;
    sd->gen_cancel = {0};
    const auto before = sd->pReelFirst;
    gen.Gen_MinHit();
    EXPECT_EQ(sd->pReelFirst, before);
    EXPECT_NE(std::find(reports.begin(), reports.end(), "while count 100 in Gen_MinHit position 1"), reports.end());
}

// The gap: the 31st draw without a trigger, with a gap of 30 and the rate under the cap, gets three
// trigger symbols, counts the trigger and draws a new gap; with the rate at the cap it waits at 30.
TEST_F(GenSteer, TriggerForcedWhenTheGapIsUsedUpUnderTheCap) {
    struct Case {
        unsigned triggers;
        bool forced;
    };
    for (const Case& c : {Case{4, true}, Case{5, false}, Case{6, false}}) {
        gens_.clear();
        Gen_Std& gen = Start({Lose()});
        sd->fsGenCount = c.triggers;
        sd->currentSerialNoFS = 30;
        sd->maxSerialNoFS = 30;
        sd->forceFs2Cnt = 1;
        gen.EvGn_Gen();
        EXPECT_EQ(CountVisible(kScatter), c.forced ? 3 : 0) << c.triggers << " triggers";
        if (c.forced) {
            EXPECT_EQ(sd->fsGenCount, c.triggers + 1);
            EXPECT_EQ(sd->currentSerialNoFS, 0);
            EXPECT_EQ(sd->maxSerialNoFS, 40);
            EXPECT_EQ(sd->forceFs2Cnt, 0);
        } else {
            EXPECT_EQ(sd->fsGenCount, c.triggers);
            EXPECT_EQ(sd->currentSerialNoFS, 30);
        }
    }
}

// A drawn trigger over the cap becomes a tease: its symbols are drawn away and two are placed, never
// on the highest eligible reel; under the cap it stands. Either way the gap restarts.
TEST_F(GenSteer, DrawnTriggerOverTheCapBecomesATease) {
    struct Case {
        unsigned triggers;
        bool tease;
    };
    for (const Case& c : {Case{5, true}, Case{4, true}, Case{3, false}}) {
        gens_.clear();
        Gen_Std& gen = Start({{{0, 0, 0}, 0, H::Es_ScatterHit}});
        sd->fsGenCount = c.triggers;
        sd->currentSerialNoFS = 12;
        sd->forceFs2Cnt = 1;
        // The drawn trigger: the scatter on the top row of reels 0, 1 and 2.
        for (int r = 0; r < 3; ++r) {
            sd->resultScatter[static_cast<std::size_t>(r)] = {0};
        }
        sd->arrReelNextResult = Rows(5, {0, 0, 1, 2, 0});
        for (int r = 0; r < 3; ++r) sd->arrReelNextResult[static_cast<std::size_t>(r)][3] = kScatter;
        gen.EvGn_Gen();
        EXPECT_EQ(CountVisible(kScatter), c.tease ? 2 : 3) << c.triggers << " triggers before";
        const auto last = Visible(4);
        if (c.tease) EXPECT_EQ(std::count(last.begin(), last.end(), kScatter), 0);
        EXPECT_EQ(sd->currentSerialNoFS, 0);
        EXPECT_EQ(sd->forceFs2Cnt, 0);
        EXPECT_EQ(sd->fsGenCount, c.triggers + 1);
    }
}

// A respin result with a scatter only counts the trigger and builds the strip.
TEST_F(GenSteer, RespinWithAScatterOnlyCountsTheTrigger) {
    Gen_Std& gen = Start({{{5, 0, 0}, 5, H::Es_RespinHit | H::Es_ScatterHit}});
    sd->fsGenCount = 2;
    sd->currentSerialNoFS = 9;
    sd->currentSerialNoHit = 3;
    sd->forceFs2Cnt = 1;
    sd->htbm = 1;
    sd->htbmCnt = 0;
    gen.EvGn_Gen();
    EXPECT_EQ(sd->fsGenCount, 3u);
    EXPECT_EQ(sd->currentSerialNoFS, 0);
    EXPECT_EQ(sd->forceFs2Cnt, 0);
    EXPECT_EQ(sd->currentSerialNoHit, 3);
    EXPECT_EQ(sd->htbmCnt, 0);
    EXPECT_EQ(hit_->Scorings(), 1u);
}

// The banked big win in the level-first form: a bank of 5000 against a big win of 500 pays it out and
// empties the bank; 4999 does not reach it.
TEST_F(GenSteer, BankedBigWinPaysOutAndEmptiesTheBank) {
    struct Case {
        int bank;
        int after;
    };
    for (const Case& c : {Case{5000, 0}, Case{4999, 4999}}) {
        gens_.clear();
        Gen_Std& gen = Start({Lose()});
        sd->levFirst = std::vector<int>{1};
        sd->bmuCoin = 500;
        gd().usr.uLoc.hbm = c.bank;
        gd().bigWin.rate = {10, 20, 30};
        gd().currentBetRate = 1;
        sd->userStage->comm.sInfo.umb = 1;
        sd->forceUmbRef = {0, 3, 0};
        sd->jsonRule_Pay.payNS.symbol.clear();
        for (int id = 0; id < 6; ++id) sd->jsonRule_Pay.payNS.symbol.push_back(Row({0, 0, 0, 5, 10, id * 30}));
        gen.EvGn_Gen();
        EXPECT_EQ(gd().usr.uLoc.hbm, c.after) << "bank " << c.bank;
        if (c.after == 0) {
            EXPECT_EQ(sd->userStage->comm.sInfo.umb, 1) << "the next spread comes from the bag";
            EXPECT_EQ(sd->bmuCoin, 3 * 20);
        } else {
            EXPECT_EQ(sd->bmuCoin, 500);
        }
    }
}

// Boost row 0 returning too much cuts the win: with no stake counted yet any win is too much; 40 won
// of 100 staked is under a limit of 0.5.
TEST_F(GenSteer, ZeroCancelCutsWinsOverTheReturnLimit) {
    struct Case {
        std::uint64_t used, won;
        bool cut;
    };
    for (const Case& c : {Case{0, 0, true}, Case{100, 30, false}, Case{100, 45, true}}) {
        gens_.clear();
        Gen_Std& gen = Start({Win(10), Lose()});
        sd->zeroCancelPer = 0.5f;
        sd->zeroCancelUsed = c.used;
        sd->zeroCancelWin = c.won;
        sd->gencancel = false;
        gen.EvGn_Gen();
        EXPECT_EQ(hit_->Scorings() > 1, c.cut) << c.won << " of " << c.used;
        EXPECT_FALSE(sd->gencancel) << "the stage's own setting comes back";
    }
}

} // namespace
} // namespace Tarvo::StageScene::Play
