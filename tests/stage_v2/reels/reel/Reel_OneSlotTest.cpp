#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v2/reels/ReelFixture.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "stage_v2/reels/reel/IReelLockAnticipation.h"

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

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
