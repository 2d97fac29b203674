#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v2/reels/ReelFixture.h"
#include "stage_v2/reels/group/ReelGroup_lastReel.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;

// Three reels whose last place holds a normal-spin reel or a free-spin reel.
class LastReelGroup : public ReelFixture {
protected:
    LastReelGroup() {
        SetLayout({3, 3, 3}, {30, 33, 36});
        for (int i = 0; i < 3; ++i) SetStrip(i, PlainStrip(30 + 3 * i));
        sd->arrReelFixed.assign(3, std::vector<int>(5, -1));
        engine::GameObject* go = engine::GameObject::Create("ReelGroup");
        group = go->AddComponent<ReelGroup_lastReel>();
        group->reelArray = {MakeReel(0), MakeReel(1), MakeReel(2)};
        nsLast = group->reelArray[2].get();
        fsLast = MakeReel(2);
        group->NSLastReel = nsLast;
        group->FSLastReel = fsLast;
        group->effectReel = effect;
        sd->loadCompleted = true;
        sd->fsCnt = 5;
        for (auto [ev, name] : {std::pair{EnumEvent::EvRgNg_SpinEn, "SpinEn"},
                                {EnumEvent::EvRgEp_PlayHighlightEn, "EpEn"},
                                {EnumEvent::EvUI_Spin, "UISpin"}})
            Hear(ev, name);
        EventBag::Invoke(EnumEvent::EvRg_Init);
        EventBag::Invoke(EnumEvent::EvRg_InitView);
    }

    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    void StartSpin() {
        sd->enumStageState |= SS::Es_Play | SS::Es_Spin;
        EventBag::Invoke(EnumEvent::EvNgRg_SpinSt);
    }
    [[nodiscard]] Reel* Last() const { return group->reelArray.back().get(); }

    ReelGroup_lastReel* group = nullptr;
    Reel* nsLast = nullptr;
    Reel* fsLast = nullptr;
};

TEST_F(LastReelGroup, BothLastReelsStartWithTheLastReelsSymbols) {
    EXPECT_EQ(Last(), nsLast);
    EXPECT_EQ(sd->reelCount, 3);
    for (Reel* r : {nsLast, fsLast}) {
        EXPECT_EQ(r->reelGroup, group);
        EXPECT_EQ(StillSprite(Cell(r, 1)), StillSprite(Cell(nsLast, 1)));
    }
}

TEST_F(LastReelGroup, AfterTheSwitchToFreeSpinsOnlyTheFreeSpinLastReelSpinsAndEndsTheSpin) {
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    EXPECT_EQ(Last(), fsLast);
    ASSERT_TRUE(e.RunUntil([this] { return Count("UISpin") > 0; }, 30)) << "the first free spin starts by itself";
    sd->enumStageState = SS::Es_FS;
    StartSpin();
    EXPECT_TRUE(fsLast->isSpin);
    EXPECT_FALSE(nsLast->isSpin);
    ASSERT_TRUE(e.RunUntil([this] { return Count("SpinEn") > 0; }, 400));
    EXPECT_EQ(effect->checks, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(nsLast->isRebound);
    EXPECT_EQ(nsLast->spinCount, 0);

    EventBag::Invoke(EnumEvent::EvRg_NormalSpin);
    EXPECT_EQ(Last(), nsLast);
}

TEST_F(LastReelGroup, ReelsKeepMovingDuringABonusGame) {
    StartSpin();
    e.RunFrames(5);
    const int count = group->reelArray[0]->spinCount;
    sd->enumStageState |= SS::Es_BonusGame;
    e.RunFrames(5);
    EXPECT_GT(group->reelArray[0]->spinCount, count);
    sd->enumStageState |= SS::Es_Pause;
    const int paused = group->reelArray[0]->spinCount;
    e.RunFrames(5);
    EXPECT_EQ(group->reelArray[0]->spinCount, paused);
}

TEST_F(LastReelGroup, TheSpinEndEndsEveryRoutineBeforeTheSpinEndChain) {
    engine::RoutineHandle started, before;
    before = group->StartCoroutine([]() -> engine::Routine { co_await engine::WaitForSeconds(10); }());
    group->SetNext = {[this, &started] {
        started = group->StartCoroutine([]() -> engine::Routine { co_await engine::WaitForSeconds(10); }());
    }};
    StartSpin();
    ASSERT_TRUE(e.RunUntil([this] { return Count("SpinEn") > 0; }, 400));
    EXPECT_FALSE(before.IsRunning());
    EXPECT_TRUE(started.IsRunning()) << "the chain runs after the group's routines were ended";
    EXPECT_EQ(effect->resets, 1);
}

TEST_F(LastReelGroup, AWinLinePassStartsCleanAndEndsEveryHighlight) {
    const engine::RoutineHandle other = group->StartCoroutine(
        []() -> engine::Routine { co_await engine::WaitForSeconds(10); }());
    std::vector<std::vector<int>> play = {{0}, {1}, {2}};
    sd->currentPlayData = &play;
    EventBag::Invoke(EnumEvent::EvEpRg_PlayHighlightSt);
    EXPECT_FALSE(other.IsRunning());
    EXPECT_TRUE(group->highlightCor.IsRunning());
    e.RunFor(2.85f);
    EXPECT_EQ(Count("EpEn"), 0);
    EXPECT_TRUE(group->highlightCor.IsRunning());
    ASSERT_TRUE(e.RunUntil([this] { return !group->highlightCor.IsRunning(); }, 10));
    EXPECT_EQ(Count("EpEn"), 0) << "raised for the next frame";
    e.Step();
    EXPECT_EQ(Count("EpEn"), 1);
}

TEST_F(LastReelGroup, TheRestoreAndCollectEventsAreNotHeard) {
    EventBag::Invoke(EnumEvent::EvRg_InitImportView);
    EXPECT_FALSE(group->isImport);
}

TEST_F(LastReelGroup, ATapStartsASpinEvenWithABonusOrRespinHit) {
    sd->enumStageState = SS::Es_Play | SS::Es_Spinbar;
    sd->opState = EnumStageOption::Eo_Bonus;
    sd->hitState = EnumStageHitState::Es_BonusHit | EnumStageHitState::Es_RespinHit;
    group->ClickAreaAction();
    e.Step();
    EXPECT_EQ(Count("UISpin"), 1);
    sd->enumStageState |= SS::Es_Auto;
    group->ClickAreaAction();
    e.Step();
    EXPECT_EQ(Count("UISpin"), 1);
}

TEST_F(LastReelGroup, NormalSpinDataClearsTheFixedRowsWhenTheFreeSpinsLocked) {
    sd->jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::Lock;
    sd->jsonRule_Engine.rule.bonusFS.lockSymbol = {kLockSymbol};
    sd->optLockingTime = 0.5f;
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    e.RunFrames(2);
    EXPECT_TRUE(HasFlag(sd->reelState, EnumReelState::Es_Locking));
    sd->arrReelFixed[1][2] = kLockSymbol;
    sd->lockedReel.assign(3, true);
    sd->lockingCount = 2;
    EventBag::Invoke(EnumEvent::EvRg_NormalSpin);
    EXPECT_FALSE(HasFlag(sd->reelState, EnumReelState::Es_Locking));
    EXPECT_EQ(sd->arrReelFixed[1][2], -1);
    EXPECT_EQ(sd->lockingCount, 0);
    EXPECT_TRUE(sd->lockedReel[1]) << "the held-reel flags stay";
    EXPECT_EQ(Last(), nsLast);
    EventBag::Invoke(EnumEvent::EvRg_NormalSpinAfter);
    EXPECT_EQ(group->afterActions.size(), group->afterActionsNS.size());
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
