#include "stage_v2/generation/gen/Gen_Std.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/settings/BigwinSetting.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "stage_v2/generation/GenerationFixture.h"
#include "stage_v2/generation/hit/Hit.h"
#include "stage_v2/generation/hit/Hit_Line.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Grid = std::vector<std::vector<int>>;

// A 0, B 1, C 2, W 3 (wild), S 4 (scatter).
constexpr int A = 0, B = 1, C = 2, S = 4;

class GenStd : public testing::GenStageFixture {
protected:
    GenStd() {
        UseSampleLineStage();
        sd->maxSerialNoFS = 1000;
        sd->maxSerialNoHit = 1000;
        sd->maxFSPer = {0.5f};
        sd->genLookUp = {0};
        rnd.utcMillisecond = [] { return 321; };
        Hear(Lib::EnumEvent::EvRg_SetSpinCount, "spin count");
    }

    GenRandom rnd;
};

TEST_F(GenStd, AnUrnGivesEachSymbolAsOftenAsItsCountThenRefills) {
    SetTable({{3, 1}, {3, 1}, {3, 1}, {3, 1}, {3, 1}});
    Gen_Std gen(*sd, rnd);
    gen.Init(); // draws 5 cells on every reel: a whole urn and one more
    EXPECT_EQ((*sd->genDivFirst)[0], 3);
    sd->genDivFirst->at(1) = 0; // reel 1 empty: the next draw refills it
    const int s = gen.RNG_First(1);
    EXPECT_TRUE(s == 0 || s == 1);
    EXPECT_EQ((*sd->genDivFirst)[1], 3);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(gen.RNG_First(1));
    seen.push_back(s);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 3);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 1);
    EXPECT_EQ((*sd->genDivFirst)[1], 0);
}

// The urn draw as a plain walk: the first symbol whose running sum passes the draw is taken; when none
// does, the total (at most the table's last symbol) stands, or the last symbol for a total below -1.
int WalkUrn(std::vector<int>& counts, int& remaining, int x, int last) {
    int sum = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        sum += counts[i];
        if (sum >= x + 1) {
            --counts[i];
            --remaining;
            return static_cast<int>(i);
        }
    }
    if (sum <= -2) return last;
    return std::min(sum, last);
}

TEST_F(GenStd, AnUrnDrawAgreesWithAPlainWalkOfItsRunningSums) {
    struct Case {
        const char* name;
        std::vector<int> counts;
        int remaining;
    };
    const Case cases[] = {
        {"ordinary with an empty symbol", {3, 0, 2, 5}, 10},
        {"the last symbol only", {0, 0, 0, 7}, 7},
        {"a negative count", {2, -1, 4, 1}, 6},
        {"a total below -1", {-3, 1}, 4},
    };
    SetTable({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    engine::SysRandom shared(77);
    rnd.shared = &shared;
    Gen_Std gen(*sd, rnd);
    gen.Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (*sd->genSymbolListFirst)[0] = c.counts;
        (*sd->genDivFirst)[0] = c.remaining;
        std::vector<int> counts = c.counts;
        int remaining = c.remaining;
        engine::SysRandom copy = shared;
        for (int draw = 0; draw < 8 && remaining > 0; ++draw) {
            const int expected = WalkUrn(counts, remaining, copy.Next() % remaining, 3);
            EXPECT_EQ(gen.RNG_First(0), expected) << "draw " << draw;
            EXPECT_EQ((*sd->genSymbolListFirst)[0], counts) << "draw " << draw;
            EXPECT_EQ((*sd->genDivFirst)[0], remaining) << "draw " << draw;
        }
    }
}

// A window draw takes one stream value a cell, reel after reel, and walks each reel's urn on its own:
// whatever the urn's number of symbols (the walk is unrolled for the short ones), the windows and the
// urns after it are those of drawing cell by cell with the plain walk, refills included.
TEST_F(GenStd, AWindowDrawAgreesWithThePlainWalkForUrnsOfEveryLength) {
    for (const int symbols : {1, 2, 5, 10, 15, 16, 17, 23}) {
        SCOPED_TRACE(symbols);
        Rows weights(5);
        for (int r = 0; r < 5; ++r)
            for (int i = 0; i < symbols; ++i) weights[static_cast<std::size_t>(r)].push_back((i * 7 + r) % 4 + 1);
        SetTable(weights);
        engine::SysRandom shared(4242);
        rnd.shared = &shared;
        Gen_Std gen(*sd, rnd);
        gen.Init();
        for (int spin = 0; spin < 12; ++spin) {
            Grid counts = *sd->genSymbolListFirst;
            std::vector<int> remaining = *sd->genDivFirst;
            Grid windows(5);
            engine::SysRandom copy = shared;
            for (std::size_t r = 0; r < 5; ++r)
                for (std::size_t k = 0; k < sd->pReelFirst[r].size(); ++k) {
                    if (remaining[r] == 0) {
                        counts[r] = weights[r];
                        remaining[r] = std::accumulate(weights[r].begin(), weights[r].end(), 0);
                    }
                    windows[r].push_back(WalkUrn(counts[r], remaining[r], copy.Next() % remaining[r], symbols - 1));
                }
            gen.Gen_First();
            ASSERT_EQ(sd->pReelFirst, windows) << "spin " << spin;
            ASSERT_EQ(*sd->genSymbolListFirst, counts) << "spin " << spin;
            ASSERT_EQ(*sd->genDivFirst, remaining) << "spin " << spin;
        }
    }
}

// Draws left that its counts do not back (a fault elsewhere) would give symbol 0 for ever; the urn
// starts afresh from its table instead and says so.
TEST_F(GenStd, AnUrnWhoseCountsFallShortOfItsDrawsLeftRefillsFromItsTable) {
    SetTable({{2, 1, 1}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1}});
    Gen_Std gen(*sd, rnd);
    gen.Init();
    (*sd->genSymbolListFirst)[0] = {0, 0, 0};
    (*sd->genDivFirst)[0] = 2;
    engine::LogCapture capture;
    std::vector<int> seen;
    for (int draw = 0; draw < 4; ++draw) seen.push_back(gen.RNG_First(0));
    // One whole urn of the table: 2, 1, 1 of symbols 0, 1, 2.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 2), 1);
    EXPECT_EQ((*sd->genDivFirst)[0], 0);
    EXPECT_EQ((*sd->genSymbolListFirst)[0], (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "urn out of step: reel 0 had 2 draws left, its counts 0"));
}

TEST_F(GenStd, AReelWhoseTableWeighsNothingTakesNothingAndGivesSymbolZero) {
    SetTable({{0, 0}, {3, 1}, {3, 1}, {3, 1}, {3, 1}});
    Gen_Std gen(*sd, rnd);
    gen.Init();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(gen.RNG_First(0), 0);
    EXPECT_EQ((*sd->genDivFirst)[0], 0);
    EXPECT_EQ(sd->pReelFirst[0], (std::vector<int>(5, 0)));
}

TEST_F(GenStd, ALockedReelKeepsItsWindowAndStillGetsAStripEndingWithIt) {
    OnlySymbol(C);
    sd->lockedReel = {false, true, false, false, false};
    sd->arrReelFirstNS = Grid(5, std::vector<int>(5, B));
    sd->arrReelFirstHitNS = sd->arrReelFirstNS;
    sd->arrReelSlotCntNS = {5, 9, 9, 9, 9};
    Gen_Std gen(*sd, rnd);
    gen.Init();
    gen.Gen_Second();
    EXPECT_EQ(sd->pReelFirst[1], (std::vector<int>(5, B)));
    EXPECT_EQ(sd->pReelFirst[0], (std::vector<int>(5, C)));
    const Grid& strips = sd->ReelSecond();
    EXPECT_EQ(strips[0], (std::vector<int>(5, C))); // as long as its window: nothing drawn
    ASSERT_EQ(strips[1].size(), 9u);
    EXPECT_EQ(std::vector<int>(strips[1].begin() + 4, strips[1].end()), std::vector<int>(5, B));
    EXPECT_EQ(std::vector<int>(strips[1].begin(), strips[1].begin() + 4), std::vector<int>(4, C));
}

TEST_F(GenStd, ADrawIsScoredAtOnceAndALosingSpinEndsWithItsStrip) {
    OnlySymbol(C);
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Std gen(*sd, rnd);
    gen.Init();
    sd->totalSpinCount = 1;
    gen.EvGn_Gen();
    EXPECT_EQ(sd->TotalPay(), 0);
    EXPECT_EQ(sd->regenTryCnt, 0); // no re-draw asked for at the lowest boost level
    EXPECT_EQ(sd->currentSerialNoHit, 1);
    EXPECT_EQ(sd->currentSerialNoFS, 1);
    // A losing spin builds its strip, and builds it once more when the steering finishes.
    EXPECT_EQ(events, (std::vector<std::string>{"spin count", "spin count"}));
    EXPECT_EQ(sd->pReelSecond[0], (std::vector<int>(5, C)));
}

TEST_F(GenStd, AWinThatReachesThePoolCapIsCancelledAndMeasured) {
    OnlySymbol(A);
    sd->jsonRule_Engine.rule.ns.gen.firstSymbolCnt.clear();
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Std gen(*sd, rnd);
    gen.Init();
    sd->htbm = 1;
    sd->tbmLookup = {0.5f};
    gd().usr.uInfo.lev = 10;
    gd().currentBetRate = 2;
    sd->forceHitSymbols = {B};
    // The pay rule answers 1000 for the drawn win and nothing for its replacement.
    int asks = 0;
    Lib::EventBag::AddListening(Lib::EnumEvent::EvNgPa_GetPay,
                                [this, &asks] { sd->SetTotalPay(asks++ == 0 ? 1000 : 0); });
    gen.EvGn_Gen();
    EXPECT_TRUE(sd->hitcanceled);
    EXPECT_EQ(sd->htbmCnt, 0);
    EXPECT_EQ(sd->canceledPay, 250); // 1000 / level 10 / bet rate 2 x 10 x 0.5
    EXPECT_EQ(sd->currentSerialNoHit, 0);
}

TEST_F(GenStd, ACancelledPayBeyond32BitsIsAnEngineErrorAndBanksNothing) {
    OnlySymbol(A);
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Std gen(*sd, rnd);
    gen.Init();
    sd->htbm = 1;
    sd->tbmLookup = {1e9f};
    gd().usr.uInfo.lev = 1;
    gd().currentBetRate = 1;
    int asks = 0;
    Lib::EventBag::AddListening(Lib::EnumEvent::EvNgPa_GetPay,
                                [this, &asks] { sd->SetTotalPay(asks++ == 0 ? 1000 : 0); });
    gen.EvGn_Gen();
    EXPECT_EQ(sd->canceledPay, 0);
    EXPECT_TRUE(Reported("canceledPay out of range"));
}

TEST_F(GenStd, FreeSpinsOverdueAreForcedWithThreeTriggersOnDistinctReels) {
    SetTable({{5, 5, 5, 0, 1}, {5, 5, 5, 0, 1}, {5, 5, 5, 0, 1}, {5, 5, 5, 0, 1}, {5, 5, 5, 0, 1}});
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Std gen(*sd, rnd);
    gen.Init();
    sd->totalSpinCount = 100;
    sd->maxSerialNoFS = 3;
    sd->currentSerialNoFS = 3;
    sd->forceFs = {200};
    sd->forceFsRange = {20};
    sd->resultScatter = Grid(5);
    // Keep the draw itself free of scatters so only the forced ones count.
    for (auto& reel : *sd->currentGenTable) reel[S] = 0;
    sd->genDivFirst->assign(5, 0);
    for (auto& d : *sd->arrDivFirstNS) d = 15;
    gen.EvGn_Gen();
    EXPECT_EQ(sd->fsGenCount, 1u);
    EXPECT_EQ(sd->currentSerialNoFS, 0);
    EXPECT_GE(sd->maxSerialNoFS, 180);
    EXPECT_LE(sd->maxSerialNoFS, 220);
    int reelsWith = 0;
    for (const auto& reel : sd->pReelFirst) {
        const auto n = std::count(reel.begin() + 1, reel.end() - 1, S);
        EXPECT_LE(n, 1);
        reelsWith += static_cast<int>(n);
    }
    EXPECT_EQ(reelsWith, 3);
}

TEST_F(GenStd, AMinimumHitOnAThreeReelOneLineStageStaysInsideItsReels) {
    SetReels(3, 3, 1, 1);
    SetLines({{0, 0, 0}});
    SetTable({{0, 5, 5}, {0, 5, 5}, {0, 5, 5}});
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Std gen(*sd, rnd);
    gen.Init();
    sd->forceHitSymbols = {A};
    sd->maxSerialNoHit = 0;
    sd->currentSerialNoHit = 5;
    sd->forceHit = {4};
    sd->forceHitRange = {0};
    gen.EvGn_Gen();
    // Row 0 of the line is window cell top + 0: the lowest visible cell.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(sd->pReelFirst[static_cast<std::size_t>(r)][1], A) << r;
    EXPECT_EQ(sd->maxSerialNoHit, 4);
    EXPECT_EQ(sd->currentSerialNoHit, 0);
}

TEST_F(GenStd, ModeSwitchParksTheNormalSpinWindowAndBringsItBack) {
    OnlySymbol(C);
    Gen_Std gen(*sd, rnd);
    gen.Init();
    const Grid ns = sd->pReelFirst;
    sd->nextState = Lib::EnumStageSceneState::Es_FS;
    sd->arrReelFirstFS = Grid(5, std::vector<int>(5, 9));
    gen.Gen_First();
    EXPECT_EQ(sd->arrReelFirstNS, ns);
    EXPECT_EQ(sd->pReelFirst, (Grid(5, std::vector<int>(5, C))));
    sd->nextState = Lib::EnumStageSceneState::Es_None;
    gen.Gen_First();
    EXPECT_EQ(sd->pReelFirst, (Grid(5, std::vector<int>(5, C))));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play

namespace Tarvo::StageScene_v2::Play {
namespace {

TEST_F(GenStd, ATriggerThatCannotBeRedrawnAwayIsReportedAfter99Redraws) {
    OnlySymbol(S);
    Gen_Std gen(*sd, rnd);
    gen.Init();
    sd->resultScatter = Grid{{0}, {}, {}, {}, {}};
    gen.Gen_FreeSpin(3);
    EXPECT_TRUE(Reported("while count 100 in Gen_FreeSpin position 1"));
    EXPECT_EQ(sd->pReelFirst[0][3], S); // the symbol stays
}

TEST_F(GenStd, TooFewCandidateReelsLeaveTheWindowAlone) {
    OnlySymbol(C);
    Gen_Std gen(*sd, rnd);
    gen.Init();
    const Grid before = sd->pReelFirst;
    gen.Gen_FreeSpin(3); // no reel can show the scatter
    EXPECT_EQ(sd->pReelFirst, before);
}

TEST_F(GenStd, ABigWinOnAStageWithOneLineUsesThatLine) {
    SetLines({{1, 1, 1, 1, 1}});
    OnlySymbol(C);
    gd().bigWin.rate = {5, 10, 20};
    sd->forceHitSymbols = {B};
    sd->userStage->comm.sInfo.umb = 2; // two lines asked for
    Gen_Std gen(*sd, rnd);
    gen.Init();
    gen.Gen_BigWin();
    // The highest symbol whose top pay reaches 1 line x 5 / 5 is the wild (3); it goes on the one line
    // there is, and the other cells keep the drawn symbol.
    for (std::size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(sd->pReelFirst[r][2], 3) << r;
        EXPECT_EQ(sd->pReelFirst[r][1], C) << r;
    }
    EXPECT_FALSE(Reported("out of range"));
}

TEST_F(GenStd, AGenerationStateOutsideTheFourModesScoresTheWindowsAsTheyAre) {
    OnlySymbol(C);
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Std gen(*sd, rnd);
    gen.Init();
    const int left = (*sd->genDivFirst)[0];
    sd->enumGen = static_cast<EnumGenState>(7);
    gen.EvGn_Gen();
    EXPECT_EQ((*sd->genDivFirst)[0], left); // nothing drawn
}

TEST_F(GenStd, AFreeSpinDrawThatPaysEndsAtOnce) {
    OnlySymbol(A);
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Std gen(*sd, rnd);
    gen.Init();
    sd->enumGen = EnumGenState::Es_FS;
    sd->fsHitPer = {50};
    sd->fsMaxRegenCnt = {3};
    gen.EvGn_Gen();
    EXPECT_EQ(sd->regenTryCnt, 0);
    EXPECT_GT(sd->TotalPay(), 0);
}

TEST_F(GenStd, AFreeSpinDrawThatLosesIsDrawnAgainUntilTheHitRateCheckStopsIt) {
    OnlySymbol(C);
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Std gen(*sd, rnd);
    gen.Init();
    sd->enumGen = EnumGenState::Es_FS;
    sd->fsHitPer = {50, 10};
    sd->fsMaxRegenCnt = {3, 3};
    sd->fsHitCnt = 0;
    sd->fsSpinCnt = 10;
    gen.EvGn_Gen();
    EXPECT_EQ(sd->regenTryCnt, 3);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play

namespace Tarvo::StageScene_v2::Play {
namespace {

// A scatter feature that counts three or more scatters on the grid as a trigger.
class GenStdScatter : public GenStd {
protected:
    GenStdScatter() {
        sd->opState = EnumStageOption::Eo_Scatter;
        Lib::EventBag::AddListening(Lib::EnumEvent::EvSc_CheckFSM, [this] {
            Hit::CheckHitCount(*sd, sd->resultScatter, sd->pResultSymbol, S, 0, 0);
            int n = 0;
            for (const auto& reel : sd->resultScatter) n += static_cast<int>(reel.size());
            if (n >= 3) sd->SetHitState(EnumStageHitState::Es_ScatterHit);
        });
    }
    [[nodiscard]] int Scatters() const {
        int n = 0;
        for (const auto& reel : sd->pReelFirst) n += static_cast<int>(std::count(reel.begin() + 1, reel.end() - 1, S));
        return n;
    }
};

TEST_F(GenStdScatter, ATriggerOverTheRateBecomesATwoSymbolTeaseAndIsNotCounted) {
    SetTable({{0, 0, 5, 0, 5}, {0, 0, 5, 0, 5}, {0, 0, 5, 0, 5}, {0, 0, 5, 0, 0}, {0, 0, 5, 0, 0}});
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Std gen(*sd, rnd);
    gen.Init();
    sd->maxFSPer = {0.05f};
    sd->totalSpinCount = 100;
    sd->fsGenCount = 5;
    sd->currentSerialNoFS = 40;
    // The drawn result: a scatter in the middle row of each of the first three reels.
    for (std::size_t r = 0; r < 5; ++r) {
        sd->pReelFirst[r] = {C, C, r < 3 ? S : C, C, C};
        sd->pReelFirstHit[r] = sd->pReelFirst[r];
    }
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_Trace);
    ASSERT_TRUE(HasFlag(sd->hitState, EnumStageHitState::Es_ScatterHit));
    gen.Steer();
    EXPECT_EQ(sd->fsGenCount, 5u); // 6 / 100 reached the limit: not counted
    EXPECT_EQ(sd->currentSerialNoFS, 0);
    EXPECT_EQ(Scatters(), 2);
}

// Each tease has its step in the table; past the table's last step there is none, whatever the tease
// count allows (the defaults allow two teases and list one step).
TEST_F(GenStdScatter, ATeaseComesOnlyWhileTheTeaseTableHasAStepForIt) {
    struct Case {
        std::vector<int> steps;
        int teasesAfterTwoLosingSpins;
    };
    const Case cases[] = {{{30}, 1}, {{30, 40}, 2}, {{30, 60}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.size() == 1 ? "one step" : "second step " + std::to_string(c.steps[1]));
        SetTable({{0, 0, 20, 0, 1}, {0, 0, 20, 0, 1}, {0, 0, 20, 0, 1}, {0, 0, 20, 0, 0}, {0, 0, 20, 0, 0}});
        Hit_Line hit(*sd);
        hit.Init();
        Gen_Std gen(*sd, rnd);
        gen.Init();
        sd->maxFSPer = {0.5f};
        sd->maxSerialNoFS = 100;
        sd->currentSerialNoFS = 50; // past 30 % of the gap, and past 40 % after one more spin
        sd->forceFs2Max = 2;
        sd->forceFs2Cnt = 0;
        sd->forceFs2HitPer = c.steps;
        gen.EvGn_Gen();
        EXPECT_EQ(sd->forceFs2Cnt, 1);
        gen.EvGn_Gen();
        EXPECT_EQ(sd->forceFs2Cnt, c.teasesAfterTwoLosingSpins);
    }
}

TEST_F(GenStdScatter, ATriggerUnderTheRateIsKeptAndCounted) {
    SetTable({{0, 0, 0, 0, 5}, {0, 0, 0, 0, 5}, {0, 0, 0, 0, 5}, {0, 0, 5, 0, 0}, {0, 0, 5, 0, 0}});
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Std gen(*sd, rnd);
    gen.Init();
    sd->maxFSPer = {0.5f};
    sd->totalSpinCount = 100;
    gen.EvGn_Gen();
    EXPECT_EQ(sd->fsGenCount, 1u);
    EXPECT_EQ(Scatters(), 9);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play

namespace Tarvo::StageScene_v2::Play {
namespace {

TEST(Remainder, AgreesWithTheDivisionForEveryDivisorSize) {
    const int divisors[] = {1, 2, 3, 7, 10, 64, 168, 1000, 65535, 65536, 99991, 1 << 30, 2147483646, 2147483647};
    engine::SysRandom draws(5);
    for (int d : divisors) {
        const Remainder remainder(d);
        std::vector<int> xs = {0, 1, d - 1, d, 2147483646};
        if (d < 2147483647) xs.push_back(d + 1);
        for (int i = 0; i < 200; ++i) xs.push_back(draws.Next());
        for (int x : xs) ASSERT_EQ(remainder.Of(x), x % d) << x << " % " << d;
    }
}

TEST_F(GenStd, AStripWithoutOptionsIsDrawnCellByCellFromTheWindowDown) {
    SetTable({{2, 1, 1}, {0, 3, 1}, {1, 1, 1}, {4, 0, 2}, {1, 2, 3}});
    sd->arrReelSlotCntNS = {6, 9, 10, 11, 12};
    engine::SysRandom shared(31);
    rnd.shared = &shared;
    Gen_Std gen(*sd, rnd);
    gen.Init();
    (*sd->arrDivSecondNS)[2] = 0;    // draws nothing: symbol 0 everywhere
    (*sd->arrDivSecondNS)[3] = 1000; // more entries than the list holds: the list's own length
    engine::SysRandom copy = shared;
    Grid expected = sd->pReelSecond;
    for (std::size_t r = 0; r < 5; ++r) {
        const auto& list = (*sd->arrSymbolListSecondNS)[r];
        const int div = std::min((*sd->arrDivSecondNS)[r], static_cast<int>(list.size()));
        const int below = sd->pReelSlotCount[r] - static_cast<int>(sd->pReelFirst[r].size());
        ASSERT_GT(below, 0);
        expected[r].resize(static_cast<std::size_t>(sd->pReelSlotCount[r]));
        for (int k = below - 1; k >= 0; --k)
            expected[r][static_cast<std::size_t>(k)] = div > 0 ? list[static_cast<std::size_t>(copy.Next() % div)] : 0;
        std::copy(sd->pReelFirst[r].begin(), sd->pReelFirst[r].end(), expected[r].begin() + below);
    }
    gen.Gen_Second();
    EXPECT_EQ(sd->ReelSecond(), expected);
    EXPECT_EQ(gen.rngNo, expected[4][0]);
    EXPECT_EQ(shared.Next(), copy.Next()); // as many draws taken
}

// Strips drawn by a generator whose scroll cells start as -5, and the strips an eager draw would make.
class GenStdLateStrip : public GenStd {
protected:
    GenStdLateStrip() {
        SetTable({{2, 1, 1}, {0, 3, 1}, {1, 1, 1}, {4, 0, 2}, {1, 2, 3}});
        sd->arrReelSlotCntNS = {6, 9, 10, 11, 12};
        rnd.shared = &shared;
    }
    Grid DrawStrips(Gen_Std& gen) {
        gen.Init();
        for (auto& strip : sd->pReelSecond) std::fill(strip.begin(), strip.end(), -5);
        engine::SysRandom copy = shared;
        Grid expected = sd->pReelSecond;
        for (std::size_t r = 0; r < 5; ++r) {
            const auto& list = (*sd->arrSymbolListSecondNS)[r];
            const int below = sd->pReelSlotCount[r] - static_cast<int>(sd->pReelFirst[r].size());
            for (int k = below - 1; k >= 0; --k)
                expected[r][static_cast<std::size_t>(k)] = list[static_cast<std::size_t>(copy.Next()) % list.size()];
            std::copy(sd->pReelFirst[r].begin(), sd->pReelFirst[r].end(), expected[r].begin() + below);
        }
        gen.Gen_Second();
        EXPECT_EQ(sd->pReelSecond[4][0], -5);  // not drawn yet
        EXPECT_EQ(shared.Next(), copy.Next()); // the stream moved on all the same
        return expected;
    }
    engine::SysRandom shared{31};
};

TEST_F(GenStdLateStrip, AStripNothingReadYetIsDrawnWhenRead) {
    Gen_Std gen(*sd, rnd);
    const Grid expected = DrawStrips(gen);
    EXPECT_EQ(sd->ReelSecond(), expected);
}

TEST_F(GenStdLateStrip, AStripNothingReadYetIsDrawnWhenItsModeIsParked) {
    Gen_Std gen(*sd, rnd);
    const Grid expected = DrawStrips(gen);
    sd->nextState = Lib::EnumStageSceneState::Es_FS;
    gen.Gen_First(); // the normal-spin strips go to their set
    EXPECT_EQ(sd->arrReelSecondNS, expected);
}

TEST_F(GenStd, AStripListOfNoEntriesGivesSymbolZero) {
    OnlySymbol(C);
    Gen_Std gen(*sd, rnd);
    gen.Init();
    (*sd->arrDivSecondNS)[0] = 0;
    EXPECT_EQ(gen.RNG_Second(0), 0);
    EXPECT_EQ(gen.RNG_Second(1), C);
    (*sd->arrDivSecondNS)[1] = 1000; // more entries than the list holds: the list's own length
    EXPECT_EQ(gen.RNG_Second(1), C);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play

namespace Tarvo::StageScene_v2::Play {
namespace {

TEST_F(GenStd, AFreeSpinMinimumHitPutsOneSymbolOnDistinctLinesOfTheFirstThreeReels) {
    OnlySymbol(C);
    Gen_Std gen(*sd, rnd);
    gen.Init();
    gen.Gen_Second();
    sd->fsForceHitSymbol = {B};
    sd->fsForceHitLine = 5; // more than the stage's three lines
    gen.Gen_FsMinHit();
    // Every line's cell (top + row) on reels 0 to 2, window, hit window and strip alike; reels 3 and 4
    // keep their draw.
    for (std::size_t r = 0; r < 5; ++r) {
        for (std::size_t c = 1; c <= 3; ++c) {
            const int want = r < 3 ? B : C;
            EXPECT_EQ(sd->pReelFirst[r][c], want) << r << "," << c;
            EXPECT_EQ(sd->pReelFirstHit[r][c], want) << r << "," << c;
            EXPECT_EQ(sd->pReelSecond[r][sd->pReelSecond[r].size() - 5 + c], want) << r << "," << c;
        }
    }
}

TEST_F(GenStd, AFreeSpinMinimumHitSparesTheExpandingSymbol) {
    OnlySymbol(C);
    Gen_Std gen(*sd, rnd);
    gen.Init();
    sd->expandSymbolId = 2; // C
    sd->fsForceHitSymbol = {B};
    sd->fsForceHitLine = 3;
    sd->pReelFirst[1][2] = A;
    gen.Gen_FsMinHit();
    EXPECT_EQ(sd->pReelFirst[0][1], C);
    EXPECT_EQ(sd->pReelFirst[1][2], B); // not the expanding symbol: replaced
    EXPECT_EQ(sd->pReelFirst[1][1], C);
    // Without forced-hit symbols nothing changes.
    sd->fsForceHitSymbol.clear();
    const Grid before = sd->pReelFirst;
    gen.Gen_FsMinHit();
    EXPECT_EQ(sd->pReelFirst, before);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
