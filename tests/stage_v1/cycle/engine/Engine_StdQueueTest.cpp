// The order in which the spin end fills the engine's queue, what it draws, what it settles and what it
// books into the open batch, one case per combination of the stopped spin's hits.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stage_v1/cycle/engine/EngineFixture.h"

namespace Tarvo::StageScene::testing {
namespace {

using Action = Play::Engine_Std::EnumEngineAction;
using SS = Lib::EnumStageSceneState;
using HS = EnumStageHitState;

class Engine_StdQueue : public EngineFixture {
public:
    template <class C>
    void Run(const C& c) {
        sd->stageSceneState = SS::Es_Play;
        sd->nextState = SS::Es_Play;
        c.setup(*this);
        events.clear();
        acts.clear();
        Lib::EventBag::Invoke(E::EvRgNg_SpinEn);
    }
    using EngineFixture::Answer;
    StageSceneData* hub() { return sd; }
    Lib::GlobalData& store() { return gd(); }
    Play::Engine_Std* engine() { return eng; }
    void Wins(int w) { SetWins(w); }
    int Raised(const std::string& n) const { return Count(n); }
    void WinLevel(EnumWinLevel level) {
        Answer(E::EvNgCa_Check, [this, level] { sd->winLevel = level; });
    }
    void FreeSpins(int left) {
        sd->stageSceneState |= SS::Es_FS;
        sd->nextState |= SS::Es_FS;
        sd->preState |= SS::Es_FS;
        sd->fsCnt = left;
        sd->fsMax = 10;
    }
};

struct QueueCase {
    std::string name;
    std::function<void(Engine_StdQueue&)> setup;
    std::vector<Action> queue;
    int draws;       // EvGn_Gen raised by the spin end, queueing included
    int settlements; // act 11000 sent
    std::function<void(Engine_StdQueue&)> check;
};

void Flags(StageSceneData& s, HS f) { s.SetHitState(f); }

const std::vector<QueueCase>& Cases() {
    static const std::vector<QueueCase> cases = {
        {"NoWinIdle",
         [](Engine_StdQueue&) {},
         {Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         0,
         [](Engine_StdQueue& t) { EXPECT_TRUE(HasFlag(t.hub()->stageSceneState, SS::Es_Play)); }},
        {"WinInAutoPlay",
         [](Engine_StdQueue& t) {
             t.Wins(2);
             t.hub()->stageSceneState |= SS::Es_Auto;
         },
         {Action::HitAction, Action::TotalHighlight, Action::CoinAction, Action::CycleEnd, Action::SpinStart},
         1,
         0,
         {}},
        {"FiveOfKindOutsideAutoPlay",
         [](Engine_StdQueue& t) {
             t.Wins(1);
             Flags(*t.hub(), HS::Es_5ofKind);
         },
         {Action::HitAction, Action::FiveOfKind, Action::TotalHighlight, Action::CoinAction, Action::CycleEnd,
          Action::Highlight},
         1,
         0,
         {}},
        {"RespinWithScatterTakesBackItsSpins",
         [](Engine_StdQueue& t) {
             Flags(*t.hub(), HS::Es_RespinHit | HS::Es_ScatterHit);
             t.hub()->fsCnt = 8;
             t.hub()->scatterPay = 5;
         },
         {Action::HitAction, Action::CoinAction, Action::Respin, Action::CycleEnd, Action::SpinStart},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_EQ(t.hub()->fsCnt, 3);
             EXPECT_FALSE(HasFlag(t.hub()->hitState, HS::Es_ScatterCurrent));
         }},
        {"RespinTakesBackFreeSpinsNotBelowZero",
         [](Engine_StdQueue& t) {
             Flags(*t.hub(), HS::Es_RespinHit | HS::Es_ScatterHit);
             t.hub()->fsCnt = 3;
             t.hub()->scatterPay = 5;
         },
         {Action::HitAction, Action::CoinAction, Action::Respin, Action::CycleEnd, Action::SpinStart},
         1,
         0,
         [](Engine_StdQueue& t) { EXPECT_EQ(t.hub()->fsCnt, 0); }},
        {"ScatterStartsFreeSpinsThatDrawTheirOwnResult",
         [](Engine_StdQueue& t) {
             Flags(*t.hub(), HS::Es_ScatterHit);
             t.hub()->enumGen = EnumGenState::Es_NS;
         },
         {Action::HitAction, Action::CoinAction, Action::FreeSpin},
         0,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_TRUE(HasFlag(t.hub()->nextState, SS::Es_FS));
             EXPECT_TRUE(HasFlag(t.hub()->spinbarAction, EnumSpinbarAction::Es_Fs));
             EXPECT_EQ(t.hub()->enumGen, EnumGenState::Es_FS);
             EXPECT_FALSE(HasFlag(t.hub()->stageSceneState, SS::Es_Play)); // held for the feature
             EXPECT_FALSE(HasFlag(t.hub()->hitState, HS::Es_ScatterHit));
         }},
        {"RetriggerInFreeSpins",
         [](Engine_StdQueue& t) {
             t.FreeSpins(3);
             Flags(*t.hub(), HS::Es_ScatterHit | HS::Es_Retrigger);
         },
         {Action::HitAction, Action::CoinAction, Action::Retrigger},
         1,
         0,
         {}},
        {"LastFreeSpinEndsTheRunAndDrawsANormalResult",
         [](Engine_StdQueue& t) { t.FreeSpins(0); },
         {Action::CoinAction, Action::FreeSpinEnd},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_FALSE(HasFlag(t.hub()->nextState, SS::Es_FS));
             EXPECT_TRUE(HasFlag(t.hub()->spinbarAction, EnumSpinbarAction::Es_Ns));
             EXPECT_EQ(t.Raised("normalStrips"), 1);
             EXPECT_FALSE(HasFlag(t.hub()->stageSceneState, SS::Es_BonusNext));
         }},
        {"OneFreeSpinLeftPlaysOn",
         [](Engine_StdQueue& t) { t.FreeSpins(1); },
         {Action::CoinAction, Action::CycleEnd, Action::SpinStart},
         1,
         0,
         {}},
        {"LastFreeSpinWithABonusMarksItNext",
         [](Engine_StdQueue& t) {
             t.FreeSpins(0);
             Flags(*t.hub(), HS::Es_BonusHit);
         },
         {Action::CoinAction, Action::FreeSpinEnd},
         1,
         0,
         [](Engine_StdQueue& t) { EXPECT_TRUE(HasFlag(t.hub()->stageSceneState, SS::Es_BonusNext)); }},
        {"BonusStartsTheGame",
         [](Engine_StdQueue& t) { Flags(*t.hub(), HS::Es_BonusHit); },
         {Action::CoinAction, Action::BonusGame},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_TRUE(HasFlag(t.hub()->spinbarAction, EnumSpinbarAction::Es_Down));
             EXPECT_TRUE(HasFlag(t.hub()->stageSceneState, SS::Es_BonusNext));
             EXPECT_TRUE(HasFlag(t.hub()->hitState, HS::Es_BonusCurrent));
             EXPECT_FALSE(HasFlag(t.hub()->stageSceneState, SS::Es_Play));
         }},
        {"BonusOnABonusStageIsShownFirst",
         [](Engine_StdQueue& t) {
             t.hub()->opState = EnumStageOption::Eo_Bonus;
             Flags(*t.hub(), HS::Es_BonusHit);
         },
         {Action::HitAction, Action::CoinAction, Action::BonusGame},
         1,
         0,
         {}},
        {"ScatterAndPlotBonusPlayTheRunFirst",
         [](Engine_StdQueue& t) {
             t.hub()->opState = EnumStageOption::Eo_PlotBonus;
             Flags(*t.hub(), HS::Es_BonusHit | HS::Es_ScatterHit);
         },
         {Action::HitAction, Action::CoinAction, Action::FreeSpin},
         0,
         0,
         [](Engine_StdQueue& t) { EXPECT_TRUE(HasFlag(t.hub()->stageSceneState, SS::Es_BonusNext)); }},
        {"PlotBonusInFreeSpinsWaitsForTheRun",
         [](Engine_StdQueue& t) {
             t.FreeSpins(3);
             t.hub()->opState = EnumStageOption::Eo_PlotBonus;
             Flags(*t.hub(), HS::Es_BonusHit);
         },
         {Action::CoinAction, Action::CycleEnd, Action::SpinStart},
         1,
         0,
         {}},
        {"JackpotSettlesTheBatchWhenQueued",
         [](Engine_StdQueue& t) { Flags(*t.hub(), HS::Es_JumboHit); },
         {Action::HitAction, Action::Jackpot, Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         1,
         {}},
        {"JackpotWithARespinWaits",
         [](Engine_StdQueue& t) { Flags(*t.hub(), HS::Es_JumboHit | HS::Es_RespinHit); },
         {Action::HitAction, Action::CoinAction, Action::Respin, Action::CycleEnd, Action::SpinStart},
         1,
         0,
         {}},
        {"JackpotDrawnForTheNextSpinSettlesTheBatch",
         [](Engine_StdQueue& t) { t.Answer(Lib::EnumEvent::EvGn_Gen, [&t] { Flags(*t.hub(), HS::Es_JumboGenHit); }); },
         {Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         1,
         {}},
        {"LevelUpWaitsAndAStageLevelUpIsShownAfter",
         [](Engine_StdQueue& t) {
             t.store().levUp = true;
             t.store().sLevUp = true;
             t.store().bsLevUp = false;
         },
         {Action::LevelUp, Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_TRUE(t.store().bsLevUp);
             EXPECT_FALSE(t.store().sLevUp);
         }},
        {"SelectRunWaitsForItsChoice",
         [](Engine_StdQueue& t) {
             t.hub()->nextState |= SS::Es_FS;
             t.hub()->jsonRule_Pay.payNS.scatter.type = EnumScatterType::Select;
             t.hub()->fsCnt = 5;
             t.hub()->fsMax = 5;
         },
         {Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         0,
         {}},
        {"SelectRunUnderWaySpinsOn",
         [](Engine_StdQueue& t) {
             t.hub()->nextState |= SS::Es_FS;
             t.hub()->jsonRule_Pay.payNS.scatter.type = EnumScatterType::Select;
             t.hub()->fsCnt = 4;
             t.hub()->fsMax = 5;
         },
         {Action::CoinAction, Action::CycleEnd, Action::SpinStart},
         1,
         0,
         {}},
        {"BigWinIsPresentedAtOnce",
         [](Engine_StdQueue& t) {
             t.Wins(1);
             t.hub()->SetTotalPay(400);
             t.hub()->spinData.bEarn = 3;
             t.WinLevel(EnumWinLevel::Big);
         },
         {Action::HitAction, Action::TotalHighlight, Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_TRUE(HasFlag(t.hub()->hitState, HS::Es_BigWinHit));
             EXPECT_EQ(t.hub()->spinData.bEarn, 403);
         }},
        {"BigWinBehindALevelUpWaits",
         [](Engine_StdQueue& t) {
             t.Wins(1);
             t.hub()->SetTotalPay(400);
             t.store().levUp = true;
             t.WinLevel(EnumWinLevel::Big);
         },
         {Action::HitAction, Action::TotalHighlight, Action::LevelUp, Action::CoinAction, Action::CycleEnd,
          Action::Highlight},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_FALSE(HasFlag(t.hub()->hitState, HS::Es_BigWinHit));
             EXPECT_EQ(t.hub()->spinData.bEarn, 0);
         }},
        {"StakeAndWinJoinTheBatchWithoutTheJackpot",
         [](Engine_StdQueue& t) {
             t.hub()->SetTotalPay(150);
             t.store().jackpotWinMoney = 40;
             t.hub()->spinData.uCoin = 5;
             t.hub()->spinData.gCoin = 7;
         },
         {Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_EQ(t.store().lastWin, 190);
             EXPECT_EQ(t.hub()->spinData.uCoin, 25);
             EXPECT_EQ(t.hub()->spinData.gCoin, 157);
             EXPECT_EQ(t.engine()->PendingWin(), 150);
         }},
        {"FreeSpinBooksItsWinButNoStake",
         [](Engine_StdQueue& t) {
             t.FreeSpins(4);
             t.hub()->SetTotalPay(60);
             t.hub()->spinData.uCoin = 5;
         },
         {Action::CoinAction, Action::CycleEnd, Action::SpinStart},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_EQ(t.hub()->spinData.uCoin, 5);
             EXPECT_EQ(t.hub()->spinData.gCoin, 60);
             EXPECT_EQ(t.hub()->fsTotalMoney, 60);
         }},
        {"RespinBooksNoStake",
         [](Engine_StdQueue& t) {
             t.hub()->stageSceneState |= SS::Es_Respin;
             t.hub()->spinData.uCoin = 5;
         },
         {Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         0,
         [](Engine_StdQueue& t) { EXPECT_EQ(t.hub()->spinData.uCoin, 5); }},
        {"TotalPaidRunBooksNothingSpinBySpin",
         [](Engine_StdQueue& t) {
             t.FreeSpins(4);
             t.hub()->jsonRule_Engine.rule.bonusFS.totalMoney = true;
             t.hub()->SetTotalPay(60);
             t.hub()->fsTotalMoney = 100;
         },
         {Action::CoinAction, Action::CycleEnd, Action::SpinStart},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_EQ(t.hub()->spinData.gCoin, 0);
             EXPECT_EQ(t.hub()->fsTotalMoney, 160);
             EXPECT_EQ(t.engine()->PendingWin(), 0);
         }},
    };
    return cases;
}

class Engine_StdQueueCase : public Engine_StdQueue, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(Engine_StdQueueCase, FillsTheQueue) {
    const QueueCase& c = GetParam();
    Run(c);
    EXPECT_EQ(Queue(), c.queue);
    EXPECT_EQ(Raised("gen"), c.draws);
    EXPECT_EQ(static_cast<int>(std::count(acts.begin(), acts.end(), 11000)), c.settlements);
    EXPECT_EQ(Raised("afterAction"), 0); // one frame later
    Frames(1);
    EXPECT_EQ(Raised("afterAction"), 1);
    EXPECT_GE(Raised("save"), 1);
    if (c.check) c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Cases, Engine_StdQueueCase, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<QueueCase>& i) { return i.param.name; });

// A queue the last cycle left behind is reported and built afresh.
TEST_F(Engine_StdQueue, ALeftoverQueueIsReportedAndDropped) {
    eng->actionQueue = {Action::Highlight, Action::SpinStart};
    sd->stageSceneState = SS::Es_Play;
    Lib::EventBag::Invoke(E::EvRgNg_SpinEn);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "action queue not empty, count 2"));
    EXPECT_EQ(Queue(), (std::vector<Action>{Action::CoinAction, Action::CycleEnd, Action::Highlight}));
}

// Where a plot keeps the count of each paying symbol's wins, each winning line counts the symbol on the
// top cell of the reel its first entry names: on nine one-cell reels, the line of reels 3, 4, 5 counts
// what reel 3 shows, not what a fourth row of the first reel would.
TEST_F(Engine_StdQueue, AWinningLineCountsTheSymbolOfItsFirstReel) {
    sd->reelCount = 9;
    sd->pResultSymbol.assign(9, std::vector<int>(1, 2));
    sd->pResultSymbol[0][0] = 4;
    sd->pResultSymbol[3][0] = 6;
    auto& lines = sd->jsonRule_Line.lineNS;
    lines.clear();
    for (const std::vector<int>& l : {std::vector<int>{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 4, 8}}) {
        lines.emplace_back();
        lines.back().col = l;
    }
    sd->payList = {0, 5, 0, 3};
    sd->hitSymbolCnt = {1, 0, 0, 0, 0, 0, 0};
    sd->stageSceneState = sd->nextState = SS::Es_Play;
    Lib::EventBag::Invoke(E::EvRgNg_SpinEn);
    // Symbol 6 (entry 4) from the line of reels 3 to 5, symbol 4 (entry 2) from the diagonal; the losing
    // lines count nothing.
    EXPECT_EQ(sd->hitSymbolCnt, (std::vector<int>{1, 0, 1, 0, 1, 0, 0}));
}

// A bonus game's end waits the stage's bonus-end time before the locks come back and the queue goes on.
TEST_F(Engine_StdQueue, ABonusEndWaitsTheStagesBonusEndTime) {
    sd->stageSceneState = SS::Es_Play | SS::Es_BonusGame | SS::Es_Auto;
    sd->bonusEndWaitTime = 1.5f;
    Lib::EventBag::Invoke(E::EvBnNg_PlayBonusEn);
    EXPECT_FALSE(HasFlag(sd->stageSceneState, SS::Es_BonusGame));
    Seconds(1.4f);
    EXPECT_EQ(Count("restoreLock"), 0);
    EXPECT_EQ(Count("uiSpin"), 0);
    Seconds(0.2f);
    EXPECT_EQ(Count("restoreLock"), 1);
    Seconds(0.1f);
    EXPECT_EQ(Count("uiSpin"), 1); // the cycle end ran, then the spin start
}

} // namespace
} // namespace Tarvo::StageScene::testing
