// The spin cycle of an engine-v1 stage between two spins: the spin start and its refusals, the win still
// queued when the next spin starts, the pause wait, the one advance the total highlight gives, and the
// win credited once when the stage is left.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/scene/UtilRoutine.h"
#include "core/settings/BigwinSetting.h"
#include "stage_v1/cycle/engine/EngineFixture.h"

namespace Tarvo::StageScene::testing {
namespace {

using Lib::EnumActionState;

class EngineCycle : public EngineFixture {};

// ----- Spin start -----

TEST_F(EngineCycle, ASpinIsRefusedWhileTheReelsTurnOrWithoutPlay) {
    struct Case {
        const char* name;
        SS state;
        bool taken;
    };
    const Case cases[] = {
        {"turning", SS::Es_Play | SS::Es_Spin, false},
        {"no play", SS::Es_Auto, false},
        {"paused without play", SS::Es_Pause, false},
        {"ready", SS::Es_Play | SS::Es_Auto, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        watch_->finishes.clear();
        eng->actionQueue = {Action::Highlight};
        sd->stageSceneState = c.state;
        sd->nextState = SS::Es_Play | SS::Es_FS;
        Lib::EventBag::Invoke(E::Ev_Spin);
        Frames(1);
        EXPECT_EQ(Count("reelsStart"), c.taken ? 1 : 0);
        EXPECT_EQ(sd->stageSceneState, c.taken ? SS::Es_Play | SS::Es_FS : c.state);
        EXPECT_EQ(watch_->Finished(EnumActionState::Engine_SpinStart), !c.taken);
        EXPECT_EQ(Queue().empty(), c.taken); // a refused spin leaves the cycle as it was
    }
}

TEST_F(EngineCycle, APaidSpinBooksItsStakeAndAFreeSpinDoesNot) {
    sd->stageSceneState = SS::Es_Play;
    sd->nextState = SS::Es_Play;
    sd->spinData.spinCnt = 2;
    sd->spinCounts = {0, 0, 0};
    sd->betLevel = 1;
    Lib::EventBag::Invoke(E::Ev_Spin);
    EXPECT_EQ(sd->spinData.spinCnt, 3);
    EXPECT_EQ(sd->spinCounts, (std::vector<int>{0, 1, 0}));

    sd->stageSceneState = SS::Es_Play | SS::Es_FS;
    sd->nextState = SS::Es_Play | SS::Es_FS;
    Lib::EventBag::Invoke(E::Ev_Spin);
    EXPECT_EQ(sd->spinData.spinCnt, 3);
    EXPECT_EQ(sd->spinCounts, (std::vector<int>{0, 1, 0}));
}

TEST_F(EngineCycle, AWinStillQueuedIsCountedUpBeforeTheNextSpinStarts) {
    CountUp(30);
    gd().usr.uInfo.coin = 1000;
    eng->actionQueue = {Action::CoinAction, Action::CycleEnd, Action::Highlight};
    eng->spinMoney = 300;
    gd().lastWin = 0;
    sd->stageSceneState = SS::Es_Play;
    sd->nextState = SS::Es_Play;
    Lib::EventBag::Invoke(E::Ev_Spin);
    EXPECT_EQ(gd().usr.uInfo.coin, 1300);
    ASSERT_GE(IndexOf("countUp"), 0);
    EXPECT_LT(IndexOf("countUp"), IndexOf("stopHighlight"));
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(eng->PendingWin(), 0);
    ASSERT_FALSE(watch_->starts.empty());
    EXPECT_EQ(watch_->starts.front(), (WatchChannel::Start{EnumActionState::Engine_CoinAni, 5}));
    Frames(1);
    EXPECT_EQ(Count("reelsStart"), 1);
    EXPECT_GT(IndexOf("reelsStart"), IndexOf("countUp"));

    // A spin with nothing left to count up credits nothing.
    events.clear();
    sd->stageSceneState = SS::Es_Play;
    Lib::EventBag::Invoke(E::Ev_Spin);
    EXPECT_EQ(Count("countUp"), 0);
    EXPECT_EQ(gd().usr.uInfo.coin, 1300);
}

// ----- The pause wait -----

TEST_F(EngineCycle, APauseOrAPopupHoldsTheQueueAndKeepsEveryWatchAlive) {
    struct Case {
        const char* name;
        bool pause, popup;
    };
    for (const Case& c : {Case{"paused", true, false}, Case{"popup", false, true}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        watch_->extendAll.clear();
        eng->actionQueue = {Action::HitAction};
        sd->stageSceneState = c.pause ? SS::Es_Pause : SS::Es_None;
        gd().topState = c.popup ? Lib::EnumTopState::Es_Popup : Lib::EnumTopState::Es_None;
        Lib::EventBag::Invoke(E::EvNg_Action);
        Seconds(2.1f);
        EXPECT_EQ(Count("hitAnimation"), 0);
        EXPECT_EQ(Queue(), (std::vector<Action>{Action::HitAction}));
        // Every half second each watched step gets half a second more.
        EXPECT_EQ(watch_->extendAll, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
        sd->stageSceneState = SS::Es_None;
        gd().topState = Lib::EnumTopState::Es_None;
        Seconds(0.6f);
        Frames(2);
        EXPECT_EQ(Count("hitAnimation"), 1);
        EXPECT_EQ(watch_->extendAll.size(), 5u); // nothing once the pause is over
    }
}

TEST_F(EngineCycle, WithoutAPauseTheActionRunsAtOnceAndNothingIsExtended) {
    sd->spinData.spinCnt = 1; // an open batch for the level-up to settle
    eng->actionQueue = {Action::LevelUp};
    Lib::EventBag::Invoke(E::EvNg_Action);
    EXPECT_EQ(acts, std::vector<int>{11000});
    EXPECT_TRUE(watch_->extendAll.empty());
}

TEST_F(EngineCycle, APopupWaitThatExtendsAlreadyIsNotDoubled) {
    gd().topState = Lib::EnumTopState::Es_Popup;
    helper->StartCoroutine(Lib::UtilRoutine::WaitPopup()); // the shared popup waiter extends first
    const std::size_t before = watch_->extendAll.size();
    eng->actionQueue = {Action::HitAction};
    Lib::EventBag::Invoke(E::EvNg_Action);
    Seconds(2.1f);
    // Only the shared waiter's extensions: one half second each step, not two.
    EXPECT_LE(watch_->extendAll.size() - before, 5u);
    EXPECT_GE(watch_->extendAll.size() - before, 4u);
}

// ----- The total highlight gives one advance -----

class TotalHighlightAdvance : public EngineFixture {
protected:
    // A winning spin in auto play: its count-up starts under the total highlight.
    void PlayWinningSpin(int highlightFrames, int coinAniWaitMs, int countUpFrames) {
        ReelGroup(3);
        Highlights(highlightFrames);
        CountUp(countUpFrames);
        gd().bigWin.coinAniWait = coinAniWaitMs;
        SetWins(1);
        sd->SetTotalPay(50);
        sd->stageSceneState = SS::Es_Play | SS::Es_Auto;
        sd->nextState = SS::Es_Play | SS::Es_Auto;
        sd->preState = SS::Es_Play | SS::Es_Auto;
        Lib::EventBag::Invoke(E::Ev_Spin);
        // The reels turn, stop; the after-spin step runs the queue: the hit animation, then the total highlight.
        for (int i = 0; i < 20 && Count("totalHighlight") == 0; ++i) Frames(1);
        ASSERT_EQ(Count("totalHighlight"), 1);
    }
};

TEST_F(TotalHighlightAdvance, ACountUpStartedEarlyIsNotFollowedByASecondAdvance) {
    // The count-up starts 0.2 s in and lasts 3 s; the highlight ends after 1 s.
    PlayWinningSpin(60, 200, 180);
    Seconds(0.3f);
    EXPECT_EQ(Count("countUp"), 1);
    EXPECT_EQ(Queue(), (std::vector<Action>{Action::CycleEnd, Action::SpinStart}));
    Seconds(1.5f); // the highlight has ended; the count-up still runs
    EXPECT_EQ(Queue(), (std::vector<Action>{Action::CycleEnd, Action::SpinStart}));
    EXPECT_EQ(Count("uiSpin"), 0);
    Seconds(4.0f); // the count-up ends, its 2 s wait, then the cycle end and the next spin
    EXPECT_EQ(Count("uiSpin"), 1);
    EXPECT_EQ(Count("countUp"), 1);
}

TEST_F(TotalHighlightAdvance, AHighlightEndingFirstAdvancesAndTheFastStepDoesNot) {
    // The highlight ends after 0.1 s, before the 0.5 s fast step.
    PlayWinningSpin(6, 500, 180);
    Seconds(0.2f);
    EXPECT_EQ(Count("countUp"), 1);
    Seconds(0.5f); // past the fast step
    EXPECT_EQ(Queue(), (std::vector<Action>{Action::CycleEnd, Action::SpinStart}));
    EXPECT_EQ(Count("uiSpin"), 0);
}

// ----- Leaving the stage -----

// The settlement reply of this engine takes the settled coins: a stand-in for it that keeps the server's
// copy of the coins, which the batch settles into.
class LeavingStage : public EngineFixture {
protected:
    LeavingStage() {
        Answer(E::EvNet_Send, [this] {
            if (gd().actID != 11000 || sd->spinData.spinCnt == 0) return;
            serverCoins += sd->spinData.gCoin - sd->spinData.uCoin;
            sd->spinData.Reset();
            if (!gd().levUp) gd().usr.uInfo.coin = serverCoins;
        });
    }
    // A paid spin of 20 that won 300, stopped, its count-up not started yet.
    void WinNotCountedUp() {
        gd().usr.uInfo.coin = 1000 - 20; // the bar took the stake
        sd->stageSceneState = SS::Es_Play;
        sd->nextState = SS::Es_Play;
        sd->spinData.spinCnt = 1;
        sd->SetTotalPay(300);
        Lib::EventBag::Invoke(E::EvRgNg_SpinEn);
        ASSERT_EQ(sd->spinData.gCoin, 300);
        ASSERT_EQ(sd->nonGetMoney, 300);
    }
    std::int64_t serverCoins = 1000;
};

TEST_F(LeavingStage, TheBackKeysWayOutCreditsTheWinOnce) {
    WinNotCountedUp();
    // The reel group's way out: the period stop, the settlement, then the win not yet credited.
    Lib::EventBag::Invoke(E::EvNet_PeriodStop);
    gd().actID = 11000;
    Lib::EventBag::Invoke(E::EvNet_Send);
    if (sd->nonGetMoney > 0) gd().usr.uInfo.coin += static_cast<std::int64_t>(sd->nonGetMoney);
    EXPECT_EQ(gd().usr.uInfo.coin, 1280);
    EXPECT_EQ(serverCoins, 1280);
}

TEST_F(LeavingStage, TheHubsWayOutCreditsTheWinOnce) {
    WinNotCountedUp();
    sd->EvSd_SendLast();
    EXPECT_EQ(gd().usr.uInfo.coin, 1280);
    EXPECT_EQ(serverCoins, 1280);
}

TEST_F(LeavingStage, AJackpotSettledBeforeTheCountUpLeavesTheWinToIt) {
    CountUp(1);
    gd().usr.uInfo.coin = 980;
    sd->stageSceneState = SS::Es_Play;
    sd->nextState = SS::Es_Play;
    sd->spinData.spinCnt = 1;
    sd->SetTotalPay(300);
    sd->SetHitState(HS::Es_JumboHit); // queueing the jackpot settles the batch
    Lib::EventBag::Invoke(E::EvRgNg_SpinEn);
    EXPECT_EQ(serverCoins, 1280);
    EXPECT_EQ(gd().usr.uInfo.coin, 980); // not yet: the count-up credits it
    // The count-up's action.
    eng->actionQueue.erase(eng->actionQueue.begin(), eng->actionQueue.begin() + 2);
    ASSERT_EQ(Queue().front(), Action::CoinAction);
    Lib::EventBag::Invoke(E::EvNg_Action);
    EXPECT_EQ(gd().usr.uInfo.coin, 1280);
}

} // namespace
} // namespace Tarvo::StageScene::testing
