// The order in which the spin end fills the engine's queue, what it draws and what it settles.

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stage_v2/cycle/engine/EngineFixture.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Action = Play::Engine_Std::EnumEngineAction;
using SS = Lib::EnumStageSceneState;
using HS = EnumStageHitState;

class Engine_StdQueue : public EngineFixture {
public:
    template <class C>
    void Run(const C& c) {
        sd->enumStageState = SS::Es_Play;
        sd->nextState = SS::Es_Play;
        c.setup(*this);
        events.clear();
        acts.clear();
        Lib::EventBag::Invoke(E::EvRgNg_SpinEn);
    }
    using EngineFixture::Answer;
    StageSceneData* hub() { return sd; }
    Lib::GlobalData& store() { return gd(); }
    void Wins(int w) { SetWins(w); }
    int Raised(const std::string& n) const { return Count(n); }
    std::ptrdiff_t At(const std::string& n) const { return IndexOf(n); }
};

struct QueueCase {
    std::string name;
    std::function<void(Engine_StdQueue&)> setup;
    std::vector<Action> queue;
    int draws;       // EvGn_Gen raised by the spin end, queuing included
    int settlements; // act 11000 sent
    std::function<void(Engine_StdQueue&)> check;
};

void Flags(StageSceneData& s, HS f) { s.SetHitState(f); }

const std::vector<QueueCase>& Cases() {
    static const std::vector<QueueCase> cases = {
        {"NoWinIdle", [](Engine_StdQueue&) {}, {Action::CoinAction, Action::CycleEnd, Action::Highlight}, 1, 0, {}},
        {"WinInAutoPlay",
         [](Engine_StdQueue& t) {
             t.Wins(2);
             t.hub()->enumStageState |= SS::Es_Auto;
         },
         {Action::HitAction, Action::TotalHighlight, Action::CoinAction, Action::CycleEnd, Action::SpinStart},
         1,
         0,
         {}},
        {"FiveOfKindInAutoPlay",
         [](Engine_StdQueue& t) {
             t.Wins(1);
             t.hub()->enumStageState |= SS::Es_Auto;
             Flags(*t.hub(), HS::Es_5ofKind);
         },
         {Action::HitAction, Action::FiveOfKind, Action::TotalHighlight, Action::CoinAction, Action::CycleEnd,
          Action::SpinStart},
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
             EXPECT_TRUE(HasFlag(t.hub()->enumStageState, SS::Es_Play)); // no feature holds the cycle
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
        {"JackpotSettlesTheBatchWhenQueued",
         [](Engine_StdQueue& t) { Flags(*t.hub(), HS::Es_JumboHit); },
         {Action::HitAction, Action::Jackpot, Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         1,
         {}},
        {"JackpotWithRespinQueuesNoJackpot",
         [](Engine_StdQueue& t) {
             Flags(*t.hub(), HS::Es_JumboHit | HS::Es_RespinHit);
             t.store().jackpotWinMoney = 500;
             t.hub()->SetTotalPay(40);
         },
         {Action::HitAction, Action::CoinAction, Action::Respin, Action::CycleEnd, Action::SpinStart},
         1,
         0,
         [](Engine_StdQueue& t) {
             // Nor is the jackpot's money paid with the respin.
             EXPECT_EQ(t.store().lastWin, 40);
         }},
        {"LastFreeSpinDrawsAtQueueTimeOnly",
         [](Engine_StdQueue& t) {
             t.hub()->enumStageState |= SS::Es_FS;
             t.hub()->nextState |= SS::Es_FS;
             t.hub()->preState = SS::Es_FS | SS::Es_Play;
             t.hub()->fsCnt = 0;
             t.hub()->fsMax = 10;
         },
         {Action::CoinAction, Action::FreeSpinEnd},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_FALSE(HasFlag(t.hub()->nextState, SS::Es_FS));
             EXPECT_TRUE(HasFlag(t.hub()->spinbarAction, EnumSpinbarAction::Es_Ns));
             // The draw comes with the queuing, before the spin end's save and its routine.
             EXPECT_EQ(t.Raised("fsUdp"), 1);
             EXPECT_LT(t.At("fsUdp"), t.At("normalStrips"));
             EXPECT_LT(t.At("normalStrips"), t.At("gen"));
             EXPECT_LT(t.At("gen"), t.At("save"));
         }},
        {"ScatterStartingFreeSpinsDoesNotDraw",
         [](Engine_StdQueue& t) { Flags(*t.hub(), HS::Es_ScatterHit); },
         {Action::HitAction, Action::CoinAction, Action::FreeSpin},
         0,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_TRUE(HasFlag(t.hub()->nextState, SS::Es_FS));
             EXPECT_EQ(t.hub()->enumGen, EnumGenState::Es_FS);
             EXPECT_TRUE(HasFlag(t.hub()->spinbarAction, EnumSpinbarAction::Es_Fs));
             EXPECT_FALSE(HasFlag(t.hub()->enumStageState, SS::Es_Play)); // the feature holds the cycle
             EXPECT_FALSE(HasFlag(t.hub()->hitState, HS::Es_ScatterHit));
         }},
        {"RetriggerDraws",
         [](Engine_StdQueue& t) {
             t.hub()->enumStageState |= SS::Es_FS;
             t.hub()->nextState |= SS::Es_FS;
             t.hub()->preState = SS::Es_FS;
             t.hub()->fsCnt = 4;
             Flags(*t.hub(), HS::Es_ScatterHit | HS::Es_Retrigger);
         },
         {Action::HitAction, Action::CoinAction, Action::Retrigger},
         1,
         0,
         {}},
        {"BonusOnPlotStageStartsTheBonusGame",
         [](Engine_StdQueue& t) {
             t.hub()->opState = EnumStageOption::Eo_PlotBonus;
             Flags(*t.hub(), HS::Es_BonusHit);
         },
         {Action::CoinAction, Action::BonusGame},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_TRUE(HasFlag(t.hub()->enumStageState, SS::Es_BonusNext));
             EXPECT_TRUE(HasFlag(t.hub()->spinbarAction, EnumSpinbarAction::Es_Down));
             EXPECT_TRUE(HasFlag(t.hub()->hitState, HS::Es_BonusCurrent));
         }},
        {"BonusOnPlotStageInFreeSpinsWaits",
         [](Engine_StdQueue& t) {
             t.hub()->opState = EnumStageOption::Eo_PlotBonus;
             t.hub()->enumStageState |= SS::Es_FS;
             t.hub()->nextState |= SS::Es_FS;
             t.hub()->fsCnt = 3;
             t.hub()->fsMax = 10;
             Flags(*t.hub(), HS::Es_BonusHit);
         },
         {Action::CoinAction, Action::CycleEnd, Action::SpinStart},
         1,
         0,
         [](Engine_StdQueue& t) { EXPECT_FALSE(HasFlag(t.hub()->enumStageState, SS::Es_BonusNext)); }},
        {"BonusAndScatterOnPlotStageStartFreeSpinsFirst",
         [](Engine_StdQueue& t) {
             t.hub()->opState = EnumStageOption::Eo_PlotBonus;
             Flags(*t.hub(), HS::Es_BonusHit | HS::Es_ScatterHit);
         },
         {Action::HitAction, Action::CoinAction, Action::FreeSpin},
         0,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_TRUE(HasFlag(t.hub()->enumStageState, SS::Es_BonusNext));
             // The run draws its own first result: nothing is drawn on the normal reels for it, and no
             // scatter of such a draw is left to be read as a retrigger when the run starts.
             EXPECT_FALSE(HasFlag(t.hub()->hitState, HS::Es_ScatterHit));
             EXPECT_FALSE(HasFlag(t.hub()->hitState, HS::Es_Retrigger));
         }},
        {"BonusOnBonusStage",
         [](Engine_StdQueue& t) {
             t.hub()->opState = EnumStageOption::Eo_Bonus;
             Flags(*t.hub(), HS::Es_BonusHit);
         },
         {Action::HitAction, Action::CoinAction, Action::BonusGame},
         1,
         0,
         {}},
        {"SelectScatterWaitsForTheChoice",
         [](Engine_StdQueue& t) {
             t.hub()->jsonRule_Pay.payNS.scatter.type = EnumScatterType::Select;
             t.hub()->nextState |= SS::Es_FS;
             t.hub()->fsCnt = 8;
             t.hub()->fsMax = 8;
         },
         {Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         0,
         {}},
        {"BigWinSetsBigWinHitAndBooksIt",
         [](Engine_StdQueue& t) {
             t.Wins(1);
             t.hub()->SetTotalPay(300);
             t.Answer(Lib::EnumEvent::EvNgCa_Check, [&t] { t.hub()->winLevel = Lib::EnumWinLevel::Big; });
         },
         {Action::HitAction, Action::TotalHighlight, Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_TRUE(HasFlag(t.hub()->hitState, HS::Es_BigWinHit));
             EXPECT_EQ(t.hub()->spinData.bEarn, 300);
             EXPECT_EQ(t.hub()->spinData.gCoin, 300);
             EXPECT_EQ(t.hub()->userStage->comm.sInfo.bEarn, 300);
             EXPECT_EQ(t.hub()->userStage->comm.sInfo.wEarn, 300);
         }},
        {"LevelUpWaitingKeepsBigWinOff",
         [](Engine_StdQueue& t) {
             t.Wins(1);
             t.hub()->SetTotalPay(300);
             t.store().levUp = true;
             t.Answer(Lib::EnumEvent::EvNgCa_Check, [&t] { t.hub()->winLevel = Lib::EnumWinLevel::Big; });
         },
         {Action::HitAction, Action::TotalHighlight, Action::LevelUp, Action::CoinAction, Action::CycleEnd,
          Action::Highlight},
         1,
         0,
         [](Engine_StdQueue& t) {
             EXPECT_FALSE(HasFlag(t.hub()->hitState, HS::Es_BigWinHit));
             EXPECT_EQ(t.hub()->spinData.bEarn, 0);
             EXPECT_EQ(t.hub()->spinData.gCoin, 300);
         }},
        {"AStakeBeyondTheBatchsRangeSettlesTheBatchFirst",
         [](Engine_StdQueue& t) {
             t.hub()->spinData.uCoin = std::numeric_limits<int>::max() - 19;
             t.Answer(Lib::EnumEvent::EvNet_Send, [&t] {
                 if (t.store().actID == 11000) t.hub()->spinData.Reset(); // the server settles the batch
             });
         },
         {Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         1,
         [](Engine_StdQueue& t) { EXPECT_EQ(t.hub()->spinData.uCoin, 20) << "the stake opens the next batch"; }},
        {"AStakeThatJustFitsJoinsTheBatch",
         [](Engine_StdQueue& t) { t.hub()->spinData.uCoin = std::numeric_limits<int>::max() - 20; },
         {Action::CoinAction, Action::CycleEnd, Action::Highlight},
         1,
         0,
         [](Engine_StdQueue& t) { EXPECT_EQ(t.hub()->spinData.uCoin, std::numeric_limits<int>::max()); }},
        {"TotalPaidFreeSpinQueuesNoCoinAction",
         [](Engine_StdQueue& t) {
             t.hub()->jsonRule_Engine.rule.bonusFS.totalMoney = true;
             t.hub()->enumStageState |= SS::Es_FS;
             t.hub()->nextState |= SS::Es_FS;
             t.hub()->fsCnt = 5;
             t.hub()->SetTotalPay(70);
         },
         {Action::CycleEnd, Action::SpinStart},
         1,
         0,
         [](Engine_StdQueue& t) { EXPECT_EQ(t.hub()->spinData.gCoin, 0); }},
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
    e.RunFrames(1);
    EXPECT_EQ(Raised("afterAction"), 1);
    EXPECT_EQ(Raised("save"), 1);
    if (c.check) c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Cases, Engine_StdQueueCase, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<QueueCase>& i) { return i.param.name; });

} // namespace
} // namespace Tarvo::StageScene_v2::testing
