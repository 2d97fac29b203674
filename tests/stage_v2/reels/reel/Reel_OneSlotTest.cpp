#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v2/reels/ReelFixture.h"
#include "stage_v2/reels/anticipation/EffectReel_LockReel.h"
#include "stage_v2/reels/anticipation/IReelLockAnticipation.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "stage_v2/reels/highlight/Effect.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

class LockReelAnticipation : public RecordingEffectReel, public IReelLockAnticipation {
public:
    std::vector<int> locks, unlocks;
    void Lock(int reelId) override { locks.push_back(reelId); }
    void Unlock(int reelId) override { unlocks.push_back(reelId); }
};

class HeldReels : public engine::Component, public IRespin {
public:
    std::vector<Reel*> reels;
    void Init() override {}
    [[nodiscard]] EnumRespinType RespinType() const override { return EnumRespinType::Lock; }
    [[nodiscard]] int RespinSymbolId() const override { return 9; }
    void AddRespinLockSlot(engine::Ref<IRespinSlot>) override {}
    void AddRespinLockSlot(engine::Ref<IRespinSlot>, engine::Ref<engine::GameObject>) override {}
    void AddRespinLockSlot(engine::Ref<IRespinReel> reel) override { reels.push_back(dynamic_cast<Reel*>(reel.get())); }
};

// Five one-cell reels (a ring of three cells each) with lock symbol 9; the last one is the extra reel.
class OneSlotReels : public ReelFixture {
protected:
    OneSlotReels() {
        SetLayout({1, 1, 1, 1, 1}, {10, 11, 12, 13, 14});
        anticipation = engine::GameObject::Create("LockReel")->AddComponent<LockReelAnticipation>();
        respin = engine::GameObject::Create("Respin")->AddComponent<HeldReels>();
        sd->respin = respin;
        sd->lockedReel.assign(5, false);
        sd->arrReelFixed.assign(5, std::vector<int>(3, -1));
        for (int i = 0; i < 5; ++i) {
            std::vector<int> strip = PlainStrip(10 + i);
            strip[static_cast<std::size_t>(8 + i)] = kLock; // the middle cell of the window
            SetStrip(i, strip, -1, 3);
            Reel_OneSlot* reel = MakeReel<Reel_OneSlot>(i, 1);
            reel->isExtra = i == 4;
            reel->Init(sd->pReelFirst[static_cast<std::size_t>(i)], anticipation, nullptr);
            reel->StartCoroutine(reel->SetSlotAction(sd->pReelFirst[static_cast<std::size_t>(i)]));
            reels.push_back(reel);
        }
    }
    int LockReel(int i) {
        Reel_OneSlot* reel = reels[static_cast<std::size_t>(i)];
        const int n = reel->Lock(sd->arrReelFixed[static_cast<std::size_t>(i)], std::vector<int>{kLock});
        reel->StartCoroutine(reel->LockingPlay());
        return n;
    }

    static constexpr int kLock = 9;
    LockReelAnticipation* anticipation = nullptr;
    HeldReels* respin = nullptr;
    std::vector<Reel_OneSlot*> reels;
};

TEST_F(OneSlotReels, ALockSymbolHoldsTheWholeReelThroughTheRespins) {
    sd->nextState = EnumStageSceneState::Es_Respin;
    Reel_OneSlot* reel = reels[0];
    EXPECT_EQ(reel->effectReelLock.get(), anticipation);
    EXPECT_EQ(LockReel(0), 1);
    EXPECT_TRUE(reel->isLocked);
    EXPECT_TRUE(sd->lockedReel[0]);
    EXPECT_EQ(sd->arrReelFixed[0][1], kLock);
    EXPECT_EQ(anticipation->locks, std::vector<int>{0});
    ASSERT_EQ(respin->reels.size(), 1u);
    EXPECT_EQ(respin->reels[0], reel);
    SlotAction* held = reel->GetSlotAction(0);
    EXPECT_TRUE(held->active->activeSelf());
    EXPECT_FALSE(reel->GetSlot(0)->normal->gameObject()->activeSelf());

    reel->SpinStart();
    EXPECT_FALSE(reel->isSpin) << "a held reel does not spin";
    EXPECT_EQ(LockReel(0), 0);
    EXPECT_EQ(reel->ChangeActionPlay(), 0);
    reel->StopSlotAction();
    EXPECT_TRUE(held->active->activeSelf());

    reel->Unlock();
    EXPECT_EQ(anticipation->unlocks, std::vector<int>{0});
    EXPECT_TRUE(reel->isLocked) << "only the unlock play frees the reel";
    reel->PlayUnlock();
    EXPECT_FALSE(reel->isLocked);
    EXPECT_TRUE(reel->GetSlot(0)->normal->gameObject()->activeSelf());
    reel->SpinStart();
    EXPECT_TRUE(reel->isSpin);
}

TEST_F(OneSlotReels, TheExtraReelNeverLocks) {
    sd->nextState = EnumStageSceneState::Es_Respin;
    EXPECT_EQ(reels[4]->GetSlotAction(0)->symbolId, kLock);
    EXPECT_EQ(LockReel(4), 0);
    EXPECT_FALSE(reels[4]->isLocked);
    EXPECT_EQ(sd->arrReelFixed[4][1], -1);
    EXPECT_TRUE(respin->reels.empty());
}

TEST_F(OneSlotReels, ALockWithoutARespinStillFixesTheCellAndTellsTheAnticipation) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(LockReel(i), 1) << i;
    EXPECT_EQ(sd->lockingCount, 4);
    EXPECT_EQ(anticipation->locks, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(respin->reels.empty());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sd->arrReelFixed[static_cast<std::size_t>(i)][1], kLock);
}

TEST_F(OneSlotReels, APlainAnticipationIsNotKeptAsTheLockReelKind) {
    Reel_OneSlot* reel = MakeReel<Reel_OneSlot>(0, 1);
    reel->Init(sd->pReelFirst[0], effect, nullptr);
    EXPECT_FALSE(reel->effectReelLock);
}

TEST_F(OneSlotReels, ASpinEndsWhenTheLastReelIsHeld) {
    reels[4]->isExtra = false;
    EXPECT_EQ(LockReel(4), 1);
    ASSERT_TRUE(reels[4]->isLocked);
    auto* group = engine::GameObject::Create("ReelGroup")->AddComponent<ReelGroup_Std>();
    for (Reel_OneSlot* r : reels) group->reelArray.emplace_back(r);
    group->effectReel = anticipation;
    sd->loadCompleted = true;
    Hear(Lib::EnumEvent::EvRgNg_SpinEn, "SpinEn");
    sd->enumStageState = EnumStageSceneState::Es_Play | EnumStageSceneState::Es_Spin;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvNgRg_SpinSt);
    EXPECT_FALSE(reels[4]->isSpin);
    ASSERT_TRUE(e.RunUntil([this] { return !events.empty(); }, 300));
    e.RunFrames(10);
    EXPECT_EQ(events, std::vector<std::string>{"SpinEn"});
    EXPECT_FALSE(group->isSpin);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(reels[static_cast<std::size_t>(i)]->isRebound) << i;
}

// The lock-reel anticipation on a stage of five one-cell reels: held reels neither land nor light, and
// with the second-to-last reel held no landing lights or speeds up the last reel.
TEST_F(OneSlotReels, HeldReelsLeaveTheLockReelAnticipationNothingToLightOnTheLastReel) {
    constexpr int kScatter = 8;
    sd->jsonRule_Symbol.scatterId = kScatter;
    sd->jsonRule_Pay.payNS.scatter.pay = {0, 0, 0, 5};
    sd->opState = EnumStageOption::Eo_Scatter;
    auto* lock = engine::GameObject::Create("EffectReel_LockReel")->AddComponent<EffectReel_LockReel>();
    lock->scatterReelType = EnumReelHighlightRuleType::All;
    std::vector<Effect*> lights;
    for (int i = 0; i < 5; ++i) {
        lights.push_back(engine::GameObject::Create("Light" + std::to_string(i))->AddComponent<Effect>());
        lock->scatterHighlights.emplace_back(lights.back());
    }
    auto lit = [&lights] {
        std::vector<int> on;
        for (int i = 0; i < 5; ++i)
            if (lights[static_cast<std::size_t>(i)]->isPlaying) on.push_back(i);
        return on;
    };
    auto* group = engine::GameObject::Create("ReelGroup")->AddComponent<ReelGroup_Std>();
    for (Reel_OneSlot* r : reels) group->reelArray.emplace_back(r);
    group->effectReel = lock;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvRg_Init);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvRg_InitView);
    ASSERT_EQ(reels[2]->effectReelLock.get(), lock);

    sd->nextState = EnumStageSceneState::Es_Respin;
    EXPECT_EQ(LockReel(2), 1);
    EXPECT_EQ(LockReel(3), 1);
    EXPECT_EQ(lock->isLocked, (std::vector<bool>{false, false, true, true, false}));

    // The coming result: scatters in the cells of reels 0 and 1; the last reel waits twice the first length.
    for (int i : {0, 1}) {
        std::vector<int> strip = PlainStrip(10 + i);
        strip[static_cast<std::size_t>(8 + i)] = kScatter;
        SetStrip(i, strip, -1, 3);
    }
    SetStrip(4, PlainStrip(33), -1, 3);
    sd->resultScatter = {{0}, {0}, {}, {}, {}};
    sd->resultBonus.assign(5, {});
    Lib::EventBag::Invoke(Lib::EnumEvent::EvRg_SetSpinCount);
    EXPECT_EQ(lock->lastReel, 1);
    EXPECT_EQ(sd->pReelSlotCount, (std::vector<int>{10, 11, 12, 13, 33}));

    sd->loadCompleted = true;
    Hear(Lib::EnumEvent::EvRgNg_SpinEn, "SpinEn");
    sd->nextState = EnumStageSceneState::Es_None;
    sd->enumStageState = EnumStageSceneState::Es_Play | EnumStageSceneState::Es_Spin;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvNgRg_SpinSt);
    EXPECT_FALSE(reels[2]->isSpin);
    EXPECT_FALSE(reels[3]->isSpin);
    ASSERT_TRUE(e.RunUntil([this] { return !reels[1]->isSpin; }, 300));
    EXPECT_EQ(lit(), (std::vector<int>{0, 1}));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 131), 2) << "each landed scatter reel plays its symbol";
    ASSERT_TRUE(e.RunUntil([this] { return !reels[4]->isSpin; }, 300));
    EXPECT_EQ(lit(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(lock->Used) << "nothing sped the reels up";
    ASSERT_TRUE(e.RunUntil([this] { return !events.empty(); }, 300));
    EXPECT_TRUE(lit().empty()) << "the spin end darkens every light";
    EXPECT_TRUE(reels[2]->isLocked);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
