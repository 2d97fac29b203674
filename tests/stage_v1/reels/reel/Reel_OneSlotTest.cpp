// The one-cell reel of engine v1: a whole reel locked by a locking symbol.
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/AnimatorController.h"
#include "stage_v1/reels/ReelFixture.h"
#include "stage_v1/reels/RespinFake.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

constexpr const char* kWinController = R"({"name": "Win", "defaultState": "win",
  "parameters": [{"name": "lockAction", "type": "trigger"}],
  "states": [{"name": "win", "length": 1, "loop": true}, {"name": "locked", "length": 1, "loop": true}],
  "transitions": [{"any": true, "to": "locked", "conditions": [{"parameter": "lockAction", "mode": "trigger"}]}]})";

// A grid of one-cell reels: 1 hidden row above, 1 row, 1 below (slotMax 3), with the lock-reel
// anticipation.
class OneSlot : public V1ReelFixture {
protected:
    OneSlot() {
        SetLayout({1, 1, 1}, {10, 12, 14});
        lockReel = engine::GameObject::Create("LockReel")->AddComponent<EffectReel_LockReel>();
        lockReel->Init(sd->jsonRule_Engine.rule.ns.reel, nullptr);
    }
    // Reel `id` landed on `symbol` in its one row.
    Reel_OneSlot* Landed(int id, int symbol) {
        const std::vector<int> window = {0, symbol, 2};
        SetStrip(id, window, 3, 3);
        auto* reel = MakeReel<Reel_OneSlot>(id, 1);
        reel->Init(sd->pReelFirst[static_cast<std::size_t>(id)], lockReel, nullptr);
        reel->StartCoroutine(reel->SetSlotAction(window));
        return reel;
    }
    RespinFake* MakeRespin() {
        auto* r = engine::GameObject::Create("Respin")->AddComponent<RespinFake>();
        sd->respin = engine::Ref<IRespin>(r);
        return r;
    }
    const std::vector<int> locks{kLockSymbol};
    EffectReel_LockReel* lockReel = nullptr;
};

TEST_F(OneSlot, KeepsTheLockReelAnticipation) {
    Reel_OneSlot* reel = Landed(0, 1);
    EXPECT_EQ(reel->effectReelLock, engine::Ref<EffectReel>(lockReel));
    auto* plain = engine::GameObject::Create("Std")->AddComponent<EffectReel_Std>();
    reel->Init(sd->pReelFirst[0], plain, nullptr);
    EXPECT_FALSE(reel->effectReelLock);
}

// One row with a hidden row above and below: the row is entry 1 of the fixed buffer.
TEST_F(OneSlot, ALockWritesTheFixedBufferAtItsOnlyRow) {
    Reel_OneSlot* reel = Landed(1, kLockSymbol);
    std::vector<int> fixed(3, -1);
    EXPECT_EQ(reel->Lock(fixed, locks), 1);
    EXPECT_EQ(fixed, (std::vector<int>{-1, kLockSymbol, -1}));
    EXPECT_EQ(sd->lockingCount, 1);
    EXPECT_TRUE(lockReel->isLocked[1]);
    EXPECT_FALSE(lockReel->isLocked[0]);
}

// The list decides, not the symbol's rule: symbol 3 locks when listed.
TEST_F(OneSlot, TheLockSymbolListDecides) {
    Reel_OneSlot* reel = Landed(0, 3);
    std::vector<int> fixed(3, -1);
    EXPECT_EQ(reel->Lock(fixed, locks), 0);
    EXPECT_EQ(reel->Lock(fixed, StoredIntArray{std::vector<int>{3}}), 1);
}

TEST_F(OneSlot, WithoutARespinNextNothingIsHandedOverOrCopied) {
    RespinFake* respin = MakeRespin();
    Reel_OneSlot* reel = Landed(0, kLockSymbol);
    sd->resultJackpotCurrent = {{0}};
    sd->pReelFirstHit[0] = {0, 8, 2};
    std::vector<int> fixed(3, -1);
    EXPECT_EQ(reel->Lock(fixed, locks), 1);
    EXPECT_TRUE(respin->reels.empty());
    EXPECT_EQ(sd->pReelFirst[0][1], kLockSymbol);
}

TEST_F(OneSlot, WithARespinNextTheReelIsHandedOverAndJackpotCellsCopied) {
    RespinFake* respin = MakeRespin();
    Reel_OneSlot* reel = Landed(0, kLockSymbol);
    sd->nextState = EnumStageSceneState::Es_Respin;
    sd->resultJackpotCurrent = {{0}};
    sd->pReelFirstHit[0] = {0, 8, 2};
    std::vector<int> fixed(3, -1);
    EXPECT_EQ(reel->Lock(fixed, locks), 1);
    ASSERT_EQ(respin->reels.size(), 1u);
    EXPECT_EQ(respin->reels[0]->ReelId(), 0);
    EXPECT_EQ(sd->pReelFirst[0][1], 8);
    EXPECT_EQ(fixed[1], 8);
}

TEST_F(OneSlot, ALockThatFoundNothingLeavesTheReelFree) {
    Reel_OneSlot* reel = Landed(0, 2);
    std::vector<int> fixed(3, -1);
    EXPECT_EQ(reel->Lock(fixed, locks), 0);
    reel->StartCoroutine(reel->LockingPlay());
    EXPECT_FALSE(reel->isLocked);
    sd->pReelSlotCount[0] = 3;
    reel->SpinStart();
    EXPECT_TRUE(reel->isSpin);
}

TEST_F(OneSlot, ALockedReelPlaysTheLockAndSitsOutSpinsAndChanges) {
    Reel_OneSlot* reel = Landed(0, kLockSymbol);
    std::vector<int> fixed(3, -1);
    ASSERT_EQ(reel->Lock(fixed, locks), 1);
    reel->StartCoroutine(reel->LockingPlay());
    EXPECT_TRUE(reel->isLocked);
    ASSERT_EQ(sd->lockedReel.size(), 1u);
    EXPECT_TRUE(sd->lockedReel[0]);
    SlotAction* a = reel->GetSlotAction(0);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(a->active->activeSelf());
    EXPECT_FALSE(a->normal->gameObject()->activeSelf());
    EXPECT_FALSE(reel->GetSlot(0)->normal->gameObject()->activeSelf());
    reel->SpinStart();
    EXPECT_FALSE(reel->isSpin);
    sd->changeSymbolList = {kLockSymbol};
    EXPECT_EQ(reel->ChangeActionPlay(), 0);
    // A second lock on a locked reel changes nothing.
    EXPECT_EQ(reel->Lock(fixed, locks), 0);
    EXPECT_EQ(sd->lockingCount, 1);
    // Unlocked and let go, it spins again.
    reel->Unlock();
    EXPECT_FALSE(lockReel->isLocked[0]);
    EXPECT_FALSE(a->isLocked);
    reel->PlayUnlock();
    EXPECT_FALSE(reel->isLocked);
    EXPECT_TRUE(reel->GetSlot(0)->normal->gameObject()->activeSelf());
}

TEST_F(OneSlot, StoppingWithLockedRowsBeforeTheLockPlaysDoesNothing) {
    Reel_OneSlot* reel = Landed(0, kLockSymbol);
    SlotAction* a = reel->GetSlotAction(0);
    (void)a->ActionPlay(EnumSymbolActionType::Active, true);
    std::vector<int> fixed(3, -1);
    ASSERT_EQ(reel->Lock(fixed, locks), 1);
    a->actionInLock = false;
    reel->StopSlotAction();
    EXPECT_TRUE(a->active->activeSelf());
}

TEST_F(OneSlot, AHighlightOnALockedReelSetsTheLockTrigger) {
    Reel_OneSlot* reel = Landed(0, kLockSymbol);
    SlotAction* a = reel->GetSlotAction(0);
    auto parsed = engine::AnimatorController::Parse(kWinController, "win");
    ASSERT_TRUE(parsed.controller) << parsed.error;
    a->activeAni->SetController(parsed.controller);
    std::vector<int> fixed(3, -1);
    ASSERT_EQ(reel->Lock(fixed, locks), 1);
    reel->StartCoroutine(reel->LockingPlay());
    e.Step();
    a->activeAni->Play("win");
    e.Step();
    ASSERT_TRUE(a->activeAni->GetCurrentAnimatorStateInfo(0).IsName("win"));
    reel->PlaySlotAction(0);
    EXPECT_TRUE(reel->normalActions.empty());
    e.Step();
    EXPECT_TRUE(a->activeAni->GetCurrentAnimatorStateInfo(0).IsName("locked"));
}

TEST_F(OneSlot, AnExtraReelNeverLocks) {
    Reel_OneSlot* reel = Landed(2, kLockSymbol);
    reel->isExtra = true;
    std::vector<int> fixed(3, -1);
    EXPECT_EQ(reel->Lock(fixed, locks), 0);
    sd->resultScatterCurrent = {{}, {}, {0}};
    sd->lockingCount = 5;
    reel->LockFS();
    EXPECT_EQ(sd->lockingCount, 5);
}

TEST_F(OneSlot, ALockedReelSkipsItsLandingAnimation) {
    Reel_OneSlot* reel = Landed(0, kStopSymbol);
    reel->isLocked = true;
    reel->StartCoroutine(reel->StopActionPlay());
    EXPECT_FALSE(reel->GetSlotAction(0)->stopActive->activeSelf());
    reel->isLocked = false;
    reel->StartCoroutine(reel->StopActionPlay());
    EXPECT_TRUE(reel->GetSlotAction(0)->stopActive->activeSelf());
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
