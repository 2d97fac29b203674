// Running the queue: each action's event and watched step, the big-win timing, the bonus requests and
// ends, the count-up end, the fast advance and the line highlight loop, with the neighbours stood in for.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/records/notice/UltraNoti.h"
#include "core/settings/BigwinSetting.h"
#include "core/store/IWebHandler.h"
#include "stage_v2/cycle/engine/EngineFixture.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Lib::EnumActionState;
using Action = Play::Engine_Std::EnumEngineAction;
using SS = Lib::EnumStageSceneState;

class FakeWebHandler : public engine::Component, public Lib::IWebHandler {
public:
    void SendUltraNoti(Lib::UltraNoti& ultra) override {
        ++sent;
        ultra.tbm = 0;
    }
    int sent = 0;
};

class Engine_StdAction : public EngineFixture {
protected:
    Engine_StdAction() { sd->enumStageState = SS::Es_Play; }
    void RunQueue(std::vector<Action> queue) {
        eng->actionQueue.assign(queue.begin(), queue.end());
        events.clear();
        Lib::EventBag::Invoke(E::EvNg_Action);
    }
    // The reel group goes on with the queue when its after-spin actions are done.
    void StandInReelGroup() {
        Answer(E::EvNgRg_AfterActionSt, [] { Lib::EventBag::Trigger(Lib::EnumEvent::EvNg_Action); });
    }
};

struct ActionCase {
    const char* name;
    Action action;
    EnumInitFlag flags;
    EnumActionState step;
    float limit;
    const char* raised;
};

TEST_F(Engine_StdAction, EachActionStartsItsWatchedStepAndRaisesItsEvent) {
    const ActionCase cases[] = {
        {"SpinStart", Action::SpinStart, EnumInitFlag::None, EnumActionState::Engine_SpinStart, 5, "uiSpin"},
        {"NormalSpin", Action::NormalSpin, EnumInitFlag::None, EnumActionState::Engine_NormalSpin, 5, "changeNS"},
        {"FreeSpin", Action::FreeSpin, EnumInitFlag::None, EnumActionState::Engine_FreeSpin, 10, "scatter"},
        {"Retrigger", Action::Retrigger, EnumInitFlag::None, EnumActionState::Engine_FreeSpin, 10, "scatter"},
        {"Respin", Action::Respin, EnumInitFlag::None, EnumActionState::Engine_Respin, 5, "respin"},
        {"BonusGame", Action::BonusGame, EnumInitFlag::None, EnumActionState::Engine_BonusGame, 20, "bonus"},
        {"PlotBonusGame", Action::BonusGame, EnumInitFlag::Plot, EnumActionState::Engine_BonusGame, 20, "plotBonus"},
        {"CoinAction", Action::CoinAction, EnumInitFlag::None, EnumActionState::Engine_CoinAni, 5, "countUp"},
        {"FreeSpinEnd", Action::FreeSpinEnd, EnumInitFlag::None, EnumActionState::Engine_FreeSpinEnd, 5, nullptr},
        {"Jackpot", Action::Jackpot, EnumInitFlag::None, EnumActionState::None, 0, "jackpot"},
        {"HitAction", Action::HitAction, EnumInitFlag::None, EnumActionState::None, 0, "hitAnimation"},
        {"FiveOfKind", Action::FiveOfKind, EnumInitFlag::None, EnumActionState::None, 0, "fiveOfKind"},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        watch_->starts.clear();
        sd->jsonRule_Engine.initOption.flagOption = c.flags;
        RunQueue({c.action});
        e.RunFrames(2);
        if (c.step == EnumActionState::None) {
            EXPECT_TRUE(watch_->starts.empty());
        } else {
            ASSERT_FALSE(watch_->starts.empty());
            EXPECT_EQ(watch_->starts.front(), (WatchChannel::Start{c.step, c.limit}));
        }
        if (c.raised) EXPECT_EQ(Count(c.raised), 1);
        EXPECT_TRUE(eng->actionQueue.empty());
    }
}

TEST_F(Engine_StdAction, BonusGameActionMarksTheBonusReady) {
    RunQueue({Action::BonusGame});
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_BonusReady));
    EXPECT_TRUE(HasFlag(sd->bonusAction, EnumBonusAction::Es_Appear));
    EXPECT_EQ(Count("bonus"), 0); // one frame later
    e.RunFrames(1);
    EXPECT_EQ(Count("bonus"), 1);
}

// An action runs inside the call that raises it unless the pause or a popup holds the stage; a held one
// runs at the first half second after the hold lifts.
TEST_F(Engine_StdAction, AnActionRunsAtOnceUnlessThePauseOrAPopupHoldsIt) {
    struct Case {
        const char* name;
        bool pause, popup, atOnce;
    };
    const Case cases[] = {
        {"free", false, false, true},
        {"paused", true, false, false},
        {"popup", false, true, false},
        {"both", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sd->enumStageState = c.pause ? SS::Es_Play | SS::Es_Pause : SS::Es_Play;
        gd().topState = c.popup ? Lib::EnumTopState::Es_Popup : Lib::EnumTopState::Es_None;
        RunQueue({Action::BonusGame});
        EXPECT_EQ(HasFlag(sd->enumStageState, SS::Es_BonusReady), c.atOnce);
        EXPECT_EQ(eng->actionQueue.empty(), c.atOnce);
        e.RunFor(0.3);
        sd->enumStageState &= ~SS::Es_Pause;
        gd().topState = Lib::EnumTopState::Es_None;
        e.RunFor(0.15);
        EXPECT_EQ(HasFlag(sd->enumStageState, SS::Es_BonusReady), c.atOnce);
        e.RunFor(0.1);
        EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_BonusReady));
        EXPECT_TRUE(eng->actionQueue.empty());
        e.routines().StopAll();
    }
}

// The level-up goes on with the open batch's reply. A batch settled earlier in the spin (a plot's catch
// settles it) gives no reply, so what waited for it is sent at once: the queue would wait for ever.
TEST_F(Engine_StdAction, LevelUpSettlesTheOpenBatchOrSendsWhatWaitedWhenNoneIsOpen) {
    struct Case {
        const char* name;
        int spins; // in the open batch
        bool betClass, stageLevel;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {"an open batch of one spin", 1, false, false, {11000}},
        {"an open batch, the bet class and stage level waiting", 3, true, true, {11000}},
        {"no open batch", 0, false, false, {11200}},
        {"no open batch, the bet class and stage level waiting", 0, true, true, {11800, 11200, 11400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        acts.clear();
        sd->spinData = Lib::SpinData{};
        sd->spinData.spinCnt = c.spins;
        gd().levUp = true;
        gd().buLevUp = false;
        gd().waitServer = c.betClass;
        gd().bsLevUp = c.stageLevel;
        watch_->starts.clear();
        RunQueue({Action::LevelUp, Action::CoinAction});
        e.RunFrames(2);
        EXPECT_EQ(acts, c.sent);
        EXPECT_TRUE(watch_->starts.empty()) << "the level-up starts no watched step of its own";
        EXPECT_EQ(eng->actionQueue.size(), 1u) << "the count-up waits for the level-up's end";
        EXPECT_EQ(gd().levUp, c.spins > 0) << "a level-up sent is no longer waiting";
        EXPECT_EQ(gd().buLevUp, c.spins == 0);
        EXPECT_EQ(gd().waitServer, c.betClass && c.spins > 0);
        EXPECT_EQ(gd().bsLevUp, c.stageLevel && c.spins > 0);
    }
}

TEST_F(Engine_StdAction, FreeSpinEndClosesItsWatchAfterItsPause) {
    RunQueue({Action::FreeSpinEnd});
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_Play));
    e.RunFor(1.9);
    EXPECT_FALSE(watch_->Finished(EnumActionState::Engine_FreeSpinEnd));
    e.RunFor(0.2);
    EXPECT_TRUE(watch_->Finished(EnumActionState::Engine_FreeSpinEnd));
}

TEST_F(Engine_StdAction, EmptyQueueDoesNothing) {
    RunQueue({});
    e.RunFrames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(watch_->starts.empty());
}

TEST_F(Engine_StdAction, BigWinCountUpStartsWhileTheTotalHighlightPlays) {
    StandInReelGroup();
    SetWins(1);
    sd->SetTotalPay(400);
    Answer(E::EvNgCa_Check, [this] { sd->winLevel = Lib::EnumWinLevel::Big; });
    double highlightAt = -1, countUpAt = -1;
    Answer(E::EvNgEp_PlayTotalHighlightSt, [&] { highlightAt = Now(); });
    Answer(E::EvNgCa_PlaySt, [&] { countUpAt = Now(); });
    Lib::EventBag::Invoke(E::EvRgNg_SpinEn);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BigWinHit));
    e.RunFor(0.5);
    ASSERT_GE(highlightAt, 0);
    EXPECT_LT(countUpAt, 0);
    e.RunFor(0.5);
    ASSERT_GE(countUpAt, 0);
    EXPECT_NEAR(countUpAt - highlightAt, 0.8 + 1.0 / 60, 1.5 / 60);
    EXPECT_EQ(gd().lastWin, 400);
    EXPECT_EQ(Queue(), (std::vector<Action>{Action::CycleEnd, Action::Highlight}));
    // The end of the total highlight does not move the queue again: the count-up has it.
    Lib::EventBag::Invoke(E::EvEpNg_PlayTotalHighlightEn);
    e.RunFrames(3);
    EXPECT_EQ(Queue(), (std::vector<Action>{Action::CycleEnd, Action::Highlight}));
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BigWinHit));
    EXPECT_EQ(Count("countUp"), 1);
}

TEST_F(Engine_StdAction, SmallWinCountUpWaitsForTheTotalHighlightEnd) {
    StandInReelGroup();
    SetWins(1);
    sd->SetTotalPay(40);
    Lib::EventBag::Invoke(E::EvRgNg_SpinEn);
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BigWinHit));
    e.RunFor(2);
    EXPECT_EQ(Count("totalHighlight"), 1);
    EXPECT_EQ(Count("countUp"), 0);
    Lib::EventBag::Invoke(E::EvEpNg_PlayTotalHighlightEn);
    EXPECT_FALSE(eng->totalhighlight);
    e.RunFrames(1);
    EXPECT_EQ(Count("countUp"), 1);
}

TEST_F(Engine_StdAction, TotalHighlightStartsTheFastAdvance) {
    struct Case {
        const char* name;
        std::vector<Action> queue;
        EnumStageOption options;
        SS state;
        double wait; // seconds from the total highlight to the next action; 0: no fast advance
    };
    gd().bigWin.coinAniWait = 700;
    const Case cases[] = {
        {"CycleEndFastNextSpin",
         {Action::TotalHighlight, Action::CycleEnd, Action::Highlight},
         EnumStageOption::Eo_FastNextSpin,
         SS::Es_Play,
         1.0},
        {"CycleEndWithoutTheOption",
         {Action::TotalHighlight, Action::CycleEnd, Action::Highlight},
         EnumStageOption::Eo_None,
         SS::Es_Play,
         0},
        {"CoinActionInAutoPlay",
         {Action::TotalHighlight, Action::CoinAction, Action::CycleEnd, Action::SpinStart},
         EnumStageOption::Eo_None,
         SS::Es_Play | SS::Es_Auto,
         0.7},
        {"CoinActionIdle",
         {Action::TotalHighlight, Action::CoinAction, Action::CycleEnd, Action::Highlight},
         EnumStageOption::Eo_None,
         SS::Es_Play,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sd->opState = c.options;
        sd->enumStageState = c.state;
        SetWins(1);
        RunQueue(c.queue);
        EXPECT_EQ(Count("spinEnd"), c.wait > 0 ? 1 : 0);
        const std::size_t left = eng->actionQueue.size();
        e.RunFor(c.wait > 0 ? c.wait - 0.05 : 1.5);
        EXPECT_EQ(eng->actionQueue.size(), left);
        if (c.wait > 0) {
            e.RunFor(0.1);
            EXPECT_LT(eng->actionQueue.size(), left);
        }
        eng->totalhighlight = false;
        eng->StopAllCoroutines();
    }
}

TEST_F(Engine_StdAction, TotalHighlightFollowedByTheBonusStartsItAfterASecond) {
    RunQueue({Action::TotalHighlight, Action::BonusGame});
    e.RunFor(0.9);
    EXPECT_EQ(Count("bonus"), 0);
    e.RunFor(0.2);
    EXPECT_EQ(Count("bonus"), 1);
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_HitAni));
}

TEST_F(Engine_StdAction, CountUpEndGoesOnByWinLevel) {
    auto* web = engine::GameObject::Create("web")->AddComponent<FakeWebHandler>();
    gd().webHandler = engine::Ref<Lib::IWebHandler>(web);
    // A small highlighted win waits two seconds.
    SetWins(1);
    eng->actionQueue = {Action::HitAction};
    Lib::EventBag::Invoke(E::EvCaNg_PlayEn);
    e.RunFor(1.9);
    EXPECT_EQ(Count("hitAnimation"), 0);
    e.RunFor(0.2);
    EXPECT_EQ(Count("hitAnimation"), 1);
    // A big win with a level-up waiting hands over to the level-up step.
    events.clear();
    sd->winLevel = Lib::EnumWinLevel::Ultra;
    gd().buLevUp = true;
    eng->actionQueue = {Action::HitAction};
    Lib::EventBag::Invoke(E::EvCaNg_PlayEn);
    e.RunFrames(3);
    EXPECT_EQ(web->sent, 1);
    EXPECT_EQ(Count("levelUpUI"), 1);
    EXPECT_EQ(Count("hitAnimation"), 0);
    // Without it the queue goes on next frame.
    gd().buLevUp = false;
    Lib::EventBag::Invoke(E::EvCaNg_PlayEn);
    e.RunFrames(2);
    EXPECT_EQ(Count("hitAnimation"), 1);
}

TEST_F(Engine_StdAction, PlotBonusRequestWhileIdleStartsAtOnce) {
    SetWins(2);
    Lib::EventBag::Invoke(E::EvNg_ActionBonus);
    EXPECT_TRUE(sd->effectQueue.empty());
    EXPECT_TRUE(HasFlag(sd->spinbarAction, EnumSpinbarAction::Es_Down));
    e.RunFrames(1); // EvNg_Action
    EXPECT_TRUE(watch_->Started(EnumActionState::Engine_BonusGame));
    e.RunFrames(1);
    EXPECT_EQ(Count("bonus"), 1);
}

TEST_F(Engine_StdAction, PlotBonusRequestWhileQueuedWaitsBehind) {
    SetWins(2);
    eng->actionQueue = {Action::CycleEnd, Action::Highlight};
    Lib::EventBag::Invoke(E::EvNg_ActionBonus);
    Lib::EventBag::Invoke(E::EvNg_ActionBonus); // asked twice, queued once
    e.RunFrames(3);
    EXPECT_EQ(Queue(), (std::vector<Action>{Action::CycleEnd, Action::Highlight, Action::BonusGame}));
    EXPECT_EQ(sd->effectQueue.size(), 2u);
    EXPECT_FALSE(watch_->Started(EnumActionState::Engine_BonusGame));
}

TEST_F(Engine_StdAction, CycleEndOnABonusStageDropsTheHighlightBeforeTheBonusGame) {
    sd->opState = EnumStageOption::Eo_Bonus;
    RunQueue({Action::CycleEnd, Action::Highlight, Action::BonusGame});
    EXPECT_EQ(Count("save"), 1);
    e.RunFrames(2);
    EXPECT_TRUE(watch_->Started(EnumActionState::Engine_BonusGame));
    EXPECT_EQ(Count("lineHighlight"), 0);
}

TEST_F(Engine_StdAction, CycleEndQueuesThePlotsBonus) {
    Answer(E::EvNgPl_Check, [this] { sd->hitState |= HS::Es_BonusHit; });
    RunQueue({Action::CycleEnd, Action::Highlight});
    EXPECT_TRUE(HasFlag(sd->spinbarAction, EnumSpinbarAction::Es_Down));
    EXPECT_TRUE(watch_->Started(EnumActionState::Engine_BonusGame));
    EXPECT_TRUE(eng->actionQueue.empty());
}

TEST_F(Engine_StdAction, BonusEndGoesOnWithTheNextSpinInAutoPlay) {
    sd->enumStageState = SS::Es_Play | SS::Es_BonusGame | SS::Es_Auto;
    sd->suState.state = 3;
    sd->optBonusEndWaitTime = 1;
    Lib::EventBag::Invoke(E::EvBnNg_PlayBonusEn);
    EXPECT_EQ(Queue(), (std::vector<Action>{Action::CycleEnd, Action::SpinStart}));
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_BonusGame));
    EXPECT_EQ(sd->suState.state, 1);
    EXPECT_EQ(Count("usrAll"), 1);
    EXPECT_EQ(watch_->starts.front(), (WatchChannel::Start{EnumActionState::Engine_BonusGameEnd, 5}));
    EXPECT_TRUE(watch_->Finished(EnumActionState::Engine_BonusGameEnd));
    e.RunFor(0.9);
    EXPECT_EQ(Count("restoreLock"), 0);
    e.RunFor(0.2);
    EXPECT_EQ(Count("restoreLock"), 1);
    EXPECT_EQ(Count("uiSpin"), 1); // the cycle end ran, then the spin start
}

TEST_F(Engine_StdAction, PlotBonusEndResetsThePlotAndUploadsNothing) {
    sd->jsonRule_Engine.initOption.flagOption = EnumInitFlag::Plot;
    Lib::EventBag::Invoke(E::EvBnNg_PlayBonusEn);
    EXPECT_EQ(Queue(), std::vector<Action>{Action::CycleEnd});
    e.RunFrames(1);
    EXPECT_EQ(Count("resetPlot"), 1);
    EXPECT_EQ(Count("usrAll"), 0);
    events.clear();
    Lib::EventBag::Invoke(E::EvBnNg_PlayBonusEnNoReset);
    e.RunFrames(1);
    EXPECT_EQ(Count("resetPlot"), 0);
}

TEST_F(Engine_StdAction, LineHighlightsLoopAndWrapPastTheLastWin) {
    SetWins(2);
    eng->totalhighlight = true;
    sd->enumStageState = SS::Es_Play | SS::Es_HitAni;
    RunQueue({Action::Highlight});
    e.RunFrames(3);
    EXPECT_EQ(Count("lineHighlight"), 0); // waits for the total highlight
    eng->totalhighlight = false;
    e.RunFrames(2);
    EXPECT_EQ(Count("lineHighlight"), 1);
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        Lib::EventBag::Invoke(E::EvEpNg_PlayHighlightEn);
        counts.push_back(sd->effectPlayCount);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(Count("lineHighlight"), 4);
    // Auto play switched on meanwhile starts the next spin and ends the loop.
    sd->enumStageState |= SS::Es_Auto;
    Lib::EventBag::Invoke(E::EvEpNg_PlayHighlightEn);
    EXPECT_EQ(Count("uiSpin"), 1);
    EXPECT_EQ(Count("lineHighlight"), 4);
}

TEST_F(Engine_StdAction, WholeCycleOfAWinInAutoPlayReachesTheNextSpin) {
    StandInReelGroup();
    // The count-up ends the frame after it starts; the total highlight ends when the test says.
    SetWins(1);
    sd->SetTotalPay(40);
    sd->enumStageState = SS::Es_Play | SS::Es_Auto;
    sd->nextState = sd->enumStageState;
    Answer(E::EvNgCa_PlaySt, [] { Lib::EventBag::Trigger(Lib::EnumEvent::EvCaNg_PlayEn); });
    Lib::EventBag::Invoke(E::EvRgNg_SpinEn);
    e.RunFor(0.5);
    Lib::EventBag::Invoke(E::EvEpNg_PlayTotalHighlightEn);
    e.RunFor(3);
    const std::vector<std::string> order = {"plotCheck",      "gen",     "save", "afterAction", "hitAnimation",
                                            "totalHighlight", "countUp", "save", "plotCheck",   "uiSpin"};
    std::vector<std::string> seen;
    for (const auto& ev : events)
        if (std::find(order.begin(), order.end(), ev) != order.end()) seen.push_back(ev);
    // The spin's state is saved before the next result is drawn.
    EXPECT_EQ(seen, (std::vector<std::string>{"plotCheck", "save", "gen", "afterAction", "hitAnimation",
                                              "totalHighlight", "countUp", "save", "plotCheck", "uiSpin"}));
    EXPECT_TRUE(eng->actionQueue.empty());
    EXPECT_EQ(watch_->starts.back(), (WatchChannel::Start{EnumActionState::Engine_SpinStart, 5}));
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
