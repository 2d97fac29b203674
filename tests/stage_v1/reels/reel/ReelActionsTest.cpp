// The cell actions of an engine-v1 reel: the animated symbols placed for a result, highlights, locks,
// nudges, collects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Engine.h"
#include "stage_v1/reels/ReelFixture.h"
#include "stage_v1/reels/RespinFake.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

class ReelActions : public V1ReelFixture {
protected:
    // A reel set up on the window buffer (ring order, lowest cell first) with its symbols placed.
    Reel* Landed(std::vector<int> window, int id = 0) {
        SetStrip(id, window, static_cast<int>(window.size()), static_cast<int>(window.size()));
        Reel* reel = MakeReel(id);
        InitReel(reel);
        reel->StartCoroutine(reel->SetSlotAction(window));
        return reel;
    }
    RespinFake* MakeRespin() {
        auto* r = engine::GameObject::Create("Respin")->AddComponent<RespinFake>();
        sd->respin = engine::Ref<IRespin>(r);
        return r;
    }
    class Gauge : public ICollectTarget {
    public:
        std::vector<engine::Transform*> got;
        void Collect(engine::Transform* symbol) override { got.push_back(symbol); }
    };
};

// Window (lowest first, so ring position k is row 3 - k): hidden 0, rows 2..0 = 7 7 7, hidden 3. The tall symbol is
// spawned once, on its lowest row, raised by one cell, and the two rows above refer to it.
TEST_F(ReelActions, AThreeCellSymbolIsOneObjectOnItsLowestRow) {
    Reel* reel = Landed({0, 7, 7, 7, 3});
    SlotAction* low = reel->GetSlotAction(2);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->symbolId, 7);
    EXPECT_EQ(reel->GetSlotAction(1), low);
    EXPECT_EQ(reel->GetSlotAction(0), low);
    EXPECT_NE(reel->GetSlotAction(3), low);
    EXPECT_EQ(reel->GetSlotAction(3)->symbolId, 0);
    EXPECT_EQ(reel->GetSlotAction(-1)->symbolId, 3);
    EXPECT_FLOAT_EQ(low->transform()->localPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(reel->GetSlotAction(3)->transform()->localPosition().y, 0.0f);
    // Placed hidden while the reel still spins.
    EXPECT_FALSE(low->gameObject()->activeSelf());
}

TEST_F(ReelActions, ALockedRowKeepsItsObjectWhenTheNextResultIsPlaced) {
    Reel* reel = Landed({0, 1, kLockSymbol, 2, 3});
    SlotAction* locked = reel->GetSlotAction(1);
    SlotAction* other = reel->GetSlotAction(0);
    ASSERT_EQ(reel->Lock(sd->arrReelFixed[0], std::vector<int>{}), 1);
    reel->StartCoroutine(reel->SetSlotAction({4, 4, 4, 4, 4}));
    EXPECT_EQ(reel->GetSlotAction(1), locked);
    EXPECT_EQ(reel->GetSlotAction(1)->symbolId, kLockSymbol);
    EXPECT_EQ(reel->GetSlotAction(0)->symbolId, 4);
    EXPECT_FALSE(pool->IsSpawned(other->gameObject()) && reel->GetSlotAction(0) == other);
}

TEST_F(ReelActions, ALockCountsARowOnceAndWritesTheFixedBuffer) {
    Reel* reel = Landed({0, kLockSymbol, 2, kLockSymbol, 3});
    sd->lockingCount = 1; // from an earlier reel
    EXPECT_EQ(reel->Lock(sd->arrReelFixed[0], std::vector<int>{}), 2);
    EXPECT_EQ(reel->lockedSlots, (std::vector<int>{0, 2}));
    EXPECT_EQ(sd->lockingCount, 3);
    // Row 0 is ring position 3, row 2 ring position 1.
    EXPECT_EQ(sd->arrReelFixed[0], (std::vector<int>{-1, kLockSymbol, -1, kLockSymbol, -1}));
    EXPECT_EQ(reel->Lock(sd->arrReelFixed[0], StoredIntArray{sd->lockSymbolList}), 0);
    EXPECT_EQ(sd->lockingCount, 3);
    EXPECT_TRUE(reel->lockedSlots.empty());
    EXPECT_EQ(reel->LockCount(), 0);
}

TEST_F(ReelActions, ALockHandsTheCellsToTheRespinOnlyWhenARespinIsNext) {
    RespinFake* respin = MakeRespin();
    Reel* reel = Landed({0, 1, kLockSymbol, 3, 4});
    engine::GameObject* overlay0 = engine::GameObject::Create("Lock0");
    engine::GameObject* overlay1 = engine::GameObject::Create("Lock1");
    reel->noMaskSlotActions = {overlay0, overlay1, nullptr};
    EXPECT_EQ(reel->Lock(sd->arrReelFixed[0], std::vector<int>{}), 1);
    EXPECT_TRUE(respin->slots.empty());
    reel->Unlock();
    sd->nextState = EnumStageSceneState::Es_Respin;
    EXPECT_EQ(reel->Lock(sd->arrReelFixed[0], std::vector<int>{}), 1);
    ASSERT_EQ(respin->slots.size(), 1u);
    EXPECT_EQ(respin->slots[0]->SymbolId(), kLockSymbol);
    EXPECT_EQ(respin->overlays[0], engine::Ref<engine::GameObject>(overlay1));
}

TEST_F(ReelActions, TheLockAnimationShowsTheStillSymbolAndTheOverlay) {
    Reel* reel = Landed({0, 1, kLockSymbol, 3, 4});
    engine::GameObject* overlay = engine::GameObject::Create("Lock");
    overlay->SetActive(false);
    reel->noMaskSlotActions = {nullptr, overlay, nullptr};
    ASSERT_EQ(reel->Lock(sd->arrReelFixed[0], std::vector<int>{}), 1);
    SlotAction* a = reel->GetSlotAction(1);
    a->active->SetActive(true);
    reel->StartCoroutine(reel->LockingPlay());
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->active->activeSelf());
    EXPECT_TRUE(a->normal->gameObject()->activeSelf());
    EXPECT_TRUE(overlay->activeSelf());
    reel->PlayUnlock();
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(ReelActions, TheLockAnimationWaitsForTheChangesFirst) {
    Reel* reel = Landed({0, 1, kLockSymbol, 3, 4});
    ASSERT_EQ(reel->Lock(sd->arrReelFixed[0], std::vector<int>{}), 1);
    sd->changeSymbolCount = 1;
    sd->changeWaitTime = 0.5f;
    reel->StartCoroutine(reel->LockingPlay());
    SlotAction* a = reel->GetSlotAction(1);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    for (int f = 0; f < 32; ++f) e.Step();
    EXPECT_TRUE(a->gameObject()->activeSelf());
}

// Twice the whole part of the bet per line: 2.5 shows 4.
TEST_F(ReelActions, AMoneySymbolShowsTwiceTheWholeBetPerLine) {
    sd->betPerLine = 2.5f;
    Reel* reel = Landed({0, 1, kMoneySymbol, 3, 4});
    EXPECT_EQ(reel->GetSlotAction(1)->activeMoneyText->text(), "4");
}

TEST_F(ReelActions, AnEmptyRowIsLoggedAndSkippedByTheHighlight) {
    Reel* reel = Landed({0, 1, 2, 3, 4});
    reel->slotActions[2].Reset();
    reel->PlayHighlight({1});
    EXPECT_TRUE(log_.Contains("reel 0 slot 2 action is null"));
    EXPECT_FALSE(reel->GetSlot(1)->normal->gameObject()->activeSelf());
}

TEST_F(ReelActions, AHighlightPlaysTheRowAndTheStopShowsTheStillImagesAgain) {
    Reel* reel = Landed({0, 1, 2, 3, 4});
    reel->PlayHighlight({0, 2});
    EXPECT_TRUE(reel->GetSlotAction(0)->active->activeSelf());
    EXPECT_TRUE(reel->GetSlotAction(2)->active->activeSelf());
    EXPECT_FALSE(reel->GetSlot(0)->normal->gameObject()->activeSelf());
    // Row 2 keeps animating; every hidden still image comes back.
    reel->StopHighlight(std::vector<int>{2});
    EXPECT_FALSE(reel->GetSlotAction(0)->active->activeSelf());
    EXPECT_TRUE(reel->GetSlotAction(2)->active->activeSelf());
    EXPECT_TRUE(reel->GetSlot(0)->normal->gameObject()->activeSelf());
    EXPECT_TRUE(reel->GetSlot(2)->normal->gameObject()->activeSelf());
    EXPECT_TRUE(reel->resultSlots.empty());
}

TEST_F(ReelActions, TheLandingAnimationsPlayOneRowAFrame) {
    Reel* reel = Landed({0, kStopSymbol, kStopSymbol, kStopSymbol, 4});
    reel->StartCoroutine(reel->StopActionPlay());
    EXPECT_TRUE(reel->GetSlotAction(0)->stopActive->activeSelf());
    EXPECT_FALSE(reel->GetSlotAction(1)->stopActive->activeSelf());
    e.Step();
    EXPECT_TRUE(reel->GetSlotAction(1)->stopActive->activeSelf());
    EXPECT_FALSE(reel->GetSlotAction(2)->stopActive->activeSelf());
    e.Step();
    EXPECT_TRUE(reel->GetSlotAction(2)->stopActive->activeSelf());
    EXPECT_EQ(reel->resultSlots.size(), 3u);
}

// The nudging symbol's lowest row already on the window's bottom row: nothing to slide.
TEST_F(ReelActions, ANudgeWithTheSymbolAlreadyInPlaceDoesNothing) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.nudging = 1;
    Reel* reel = Landed({0, 7, 7, 7, 3});
    SlotAction* tall = reel->GetSlotAction(2);
    EXPECT_EQ(reel->NudgingPlay(), 0);
    EXPECT_EQ(reel->GetSlotAction(2), tall);
    EXPECT_FALSE(tall->isNudged);
}

TEST_F(ReelActions, ANudgeSlidesATallSymbolUpIntoTheWindow) {
    // Six rows of ring for a window of three with three hidden rows below... the scan reads the three
    // rows under the window, so the ring is top 1, three rows, bottom 3.
    ReelOption& o = sd->jsonRule_Engine.rule.ns.reel;
    o.bottom = 3;
    const std::vector<int> window = {7, 7, 7, 1, 2, 3, 4}; // the tall symbol fills the hidden rows
    SetStrip(0, window, 7, 7);
    Reel* reel = MakeReel(0, 3, 1, 3);
    InitReel(reel);
    reel->StartCoroutine(reel->SetSlotAction(window));
    SlotAction* tall = reel->GetSlotAction(5);
    ASSERT_NE(tall, nullptr);
    ASSERT_EQ(tall->symbolId, 7);
    EXPECT_EQ(reel->NudgingPlay(), 1);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(reel->GetSlotAction(r), tall) << r;
}

TEST_F(ReelActions, TheScatterCellsStayFixedForTheNextDraw) {
    Reel* reel = Landed({0, 1, kChangeSymbol, 3, 4});
    sd->resultScatter = {{1}};
    reel->LockFS_beforeGen();
    // Row 1 is ring position 2; the change symbol becomes its first extra symbol.
    EXPECT_EQ(sd->pReelFirst[0][2], 9);
    EXPECT_EQ(sd->pReelFirstHit[0][2], 9);
    EXPECT_EQ(sd->arrReelFixed[0][2], 9);
    EXPECT_EQ(sd->arrReelFixed[0][1], -1);
    sd->resultScatterCurrent = {{1, 2}};
    reel->LockFS();
    EXPECT_EQ(sd->lockingCount, 2);
}

TEST_F(ReelActions, ACollectHandsTheRowsToTheGaugeAndCountsThem) {
    Reel* reel = Landed({0, 1, 2, 3, 4});
    Gauge gauge;
    EXPECT_EQ(reel->Collect({0, 2}, &gauge), 2);
    ASSERT_EQ(gauge.got.size(), 2u);
    EXPECT_EQ(gauge.got[0], reel->GetSlotAction(0)->transform());
    EXPECT_EQ(gauge.got[1], reel->GetSlotAction(2)->transform());
}

TEST_F(ReelActions, AnEmptiedSlotIsTheCellSlotCountMinusItsIndexAboveTheLowest) {
    Reel* reel = Landed({0, 1, 2, 3, 4});
    reel->EmptySlot(1, 8);
    // Ring position 3 - 1 = 2: visible row 1.
    EXPECT_EQ(reel->GetSlot(1)->symbolId, 8);
    EXPECT_EQ(reel->GetSlot(1)->normal->color(), engine::Color::clear());
}

TEST_F(ReelActions, ChangesPlayAndPaintTheFirstExtraSymbol) {
    sd->changeSymbolList = {kChangeSymbol};
    sd->changeWaitTime = 0.1f;
    Reel* reel = Landed({0, 1, kChangeSymbol, 3, 4});
    EXPECT_EQ(reel->ChangeActionPlay(), 1);
    for (int f = 0; f < 8; ++f) e.Step();
    EXPECT_EQ(reel->GetSlot(1)->symbolId, 9);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
