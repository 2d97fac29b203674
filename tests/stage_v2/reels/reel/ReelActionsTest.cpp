#include <gtest/gtest.h>

#include "stage_v2/reels/ReelFixture.h"
#include "stage_v2/reels/highlight/Effect.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using T = EnumSymbolActionType;

// The respin feature as a neighbour: its kind and the locks it was handed.
class RecordingRespin : public engine::Component, public IRespin {
public:
    EnumRespinType kind = EnumRespinType::Lock;
    std::vector<SlotAction*> cells;
    std::vector<engine::GameObject*> overlays;
    void Init() override {}
    [[nodiscard]] EnumRespinType RespinType() const override { return kind; }
    [[nodiscard]] int RespinSymbolId() const override { return 5; }
    void AddRespinLockSlot(engine::Ref<IRespinSlot> slot) override { AddRespinLockSlot(slot, nullptr); }
    void AddRespinLockSlot(engine::Ref<IRespinSlot> slot, engine::Ref<engine::GameObject> noMask) override {
        cells.push_back(dynamic_cast<SlotAction*>(slot.get()));
        overlays.push_back(noMask.get());
    }
    void AddRespinLockSlot(engine::Ref<IRespinReel>) override {}
};

class ReelActions : public ReelFixture {
protected:
    ReelActions() {
        SetStrip(0, PlainStrip(30));
        reel = MakeReel(0);
        InitReel(reel);
        sd->arrReelFixed = {std::vector<int>(5, -1)};
        sd->arrReelFixedCoin = {std::vector<int>(5, -1)};
        sd->pReelFirstHit = sd->pReelFirst;
    }
    // Builds the row actions of a result (bottom row first), as the reel group does at spin start.
    void Place(std::vector<int> result) {
        sd->pReelFirst[0] = result;
        sd->pReelFirstHit[0] = result;
        reel->StartCoroutine(reel->SetSlotAction(result));
    }
    SlotAction* Row(int visibleRow) const { return reel->GetSlotAction(visibleRow); }
    SlotAction* Entry(int index) const { return reel->slotActions[static_cast<std::size_t>(index)].get(); }

    Reel* reel = nullptr;
};

TEST_F(ReelActions, RowActionsOfAResultAreHiddenCopiesFromThePool) {
    Place({0, 1, 2, 3, 8});
    for (int c = 0; c < 5; ++c) {
        SlotAction* a = Entry(c);
        ASSERT_NE(a, nullptr) << c;
        EXPECT_EQ(a->symbolId, std::vector<int>({8, 3, 2, 1, 0})[static_cast<std::size_t>(c)]);
        EXPECT_FALSE(a->gameObject()->activeSelf());
        EXPECT_EQ(a->transform()->parent(), reel->activeSlotParent[static_cast<std::size_t>(c)].get());
        EXPECT_TRUE(reel->mask[static_cast<std::size_t>(c)]->enabled());
    }
    // Sorting: rows further down draw over rows above without the symbol-order option.
    EXPECT_EQ(Entry(3)->active->GetComponent<engine::SpriteRenderer>()->sortingOrder, 1 + 30);
    EXPECT_EQ(pool->SpawnedCount(), 5);
    Place({4, 4, 4, 4, 4});
    EXPECT_EQ(pool->SpawnedCount(), 5) << "the old copies went back first";
    EXPECT_EQ(pool->SpawnedCount("0"), 0);
}

TEST_F(ReelActions, ATallSymbolSharesOneCopyOverItsRowsAndTheMaskCoversIt) {
    Place({0, 1, kTallSymbol, 8, 9});
    EXPECT_EQ(Entry(2), Entry(1));
    EXPECT_EQ(Entry(2), Entry(0));
    EXPECT_EQ(Entry(2)->symbolId, kTallSymbol);
    EXPECT_FLOAT_EQ(Entry(2)->transform()->localPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(reel->mask[2]->transform()->localPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(reel->mask[2]->size().y, 3.0f);
    EXPECT_EQ(pool->SpawnedCount(), 3);
}

TEST_F(ReelActions, MoneySymbolsOnVisibleRowsTakeTheQueuedMultipliersThenTheLineBet) {
    sd->betMoney = 1000;
    sd->betPerLine = 50;
    sd->symbolCoin = 2;
    sd->symbolCoins = {1.5f, 2.0f};
    Place({kMoneySymbol, kMoneySymbol, 2, kMoneySymbol, kMoneySymbol});
    // Built from the lowest row up: the hidden bottom row gets nothing, then rows 3 and 1 take 1.5 and 2.
    EXPECT_EQ(Entry(4)->coinAmount, 0);
    EXPECT_EQ(Entry(3)->coinAmount, 1500);
    EXPECT_EQ(Entry(1)->coinAmount, 2000);
    EXPECT_EQ(Entry(0)->coinAmount, 0);
    EXPECT_TRUE(sd->symbolCoins.empty());
    EXPECT_EQ(sd->arrReelFixedCoin[0], (std::vector<int>{-1, 2000, -1, 1500, -1}));
    EXPECT_EQ(Entry(3)->normalMoneyText->text(), Entry(3)->activeMoneyText->text());
    Place({2, kMoneySymbol, 2, 2, 2});
    EXPECT_EQ(Entry(3)->coinAmount, 100) << "symbolCoin times the bet per line";
    EXPECT_EQ(Entry(2)->coinAmount, 0) << "a plain symbol holds no value";
}

TEST_F(ReelActions, ASpin3RespinGivesMoneyOnlyInFreeSpinsOrOnAScatterHit) {
    auto* respin = engine::GameObject::Create("Respin")->AddComponent<RecordingRespin>();
    respin->kind = EnumRespinType::Spin3;
    sd->respin = respin;
    sd->betMoney = 1000;
    sd->symbolCoins = {1.5f};
    Place({2, 2, kMoneySymbol, 2, 2});
    EXPECT_EQ(Entry(2)->coinAmount, 0);
    EXPECT_EQ(sd->symbolCoins.size(), 1u);
    sd->hitState = EnumStageHitState::Es_ScatterHit;
    Place({2, 2, kMoneySymbol, 2, 2});
    EXPECT_EQ(Entry(2)->coinAmount, 1500);
}

TEST_F(ReelActions, LandingPlaysStopAnimationsOneRowPerFrame) {
    Place({0, kStopSymbol, 2, kStopSymbol, 3});
    reel->StartCoroutine(reel->StopActionPlay());
    EXPECT_TRUE(Row(0)->stopActive->activeSelf()) << "the top row plays at once";
    EXPECT_FALSE(reel->GetSlot(0)->normal->gameObject()->activeSelf());
    EXPECT_FALSE(Row(2)->gameObject()->activeSelf());
    e.Step();
    e.Step();
    EXPECT_TRUE(Row(2)->stopActive->activeSelf());
    EXPECT_EQ(reel->resultSlots.size(), 2u);
    reel->StopSlotAction();
    EXPECT_TRUE(reel->resultSlots.empty());
    EXPECT_TRUE(reel->GetSlot(0)->normal->gameObject()->activeSelf());
}

TEST_F(ReelActions, StopAnimationsTakeAFramePerRowEvenWithoutAny) {
    Place({0, 2, 2, 2, 3});
    const engine::RoutineHandle h = reel->StartCoroutine(reel->StopActionPlay());
    int frames = 0;
    while (h.IsRunning() && frames < 10) {
        e.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 3);
}

TEST_F(ReelActions, HighlightsLightRowsAndAStopKeepsTheRowsStillLit) {
    std::vector<Effect*> effects;
    for (int r = 0; r < 3; ++r) {
        effects.push_back(engine::GameObject::Create("Hl" + std::to_string(r))->AddComponent<Effect>());
        reel->highlights.emplace_back(effects.back());
    }
    Place({0, 1, 2, 3, 8});
    reel->PlayHighlight({0, 2});
    EXPECT_TRUE(effects[0]->isPlaying);
    EXPECT_FALSE(effects[1]->isPlaying);
    EXPECT_TRUE(Row(0)->active->activeSelf());
    EXPECT_TRUE(Row(2)->active->activeSelf());
    EXPECT_FALSE(reel->GetSlot(2)->normal->gameObject()->activeSelf());
    reel->StopHighlight({2});
    EXPECT_FALSE(effects[0]->isPlaying);
    EXPECT_TRUE(effects[2]->isPlaying);
    EXPECT_FALSE(Row(0)->gameObject()->activeSelf());
    EXPECT_TRUE(Row(2)->active->activeSelf());
    EXPECT_TRUE(reel->GetSlot(2)->normal->gameObject()->activeSelf()) << "still images come back";
    reel->StopHighlight();
    EXPECT_FALSE(Row(2)->gameObject()->activeSelf());
}

TEST_F(ReelActions, AFixedCellShowsItsFixedSymbolWhenPlayed) {
    Place({0, 1, 2, 3, 8});
    sd->arrReelFixed[0][static_cast<std::size_t>(reel->ResultIndex(1))] = 9;
    reel->PlaySlotAction(1);
    EXPECT_EQ(reel->GetSlot(1)->symbolId, 9);
}

TEST_F(ReelActions, AChangePlaysThenShowsTheSymbolsFirstExtraId) {
    sd->changeSymbolList = {kChangeSymbol};
    sd->optChangeWaitTime = 0.5f;
    Place({0, 1, kChangeSymbol, 3, 8});
    EXPECT_EQ(reel->ChangeActionPlay(), 1);
    EXPECT_TRUE(Row(1)->changeAni->gameObject()->activeSelf());
    EXPECT_FALSE(reel->GetSlot(1)->normal->gameObject()->activeSelf());
    e.RunFor(0.6);
    EXPECT_EQ(reel->GetSlot(1)->symbolId, 9);
    EXPECT_TRUE(reel->GetSlot(1)->normal->gameObject()->activeSelf());
    reel->ChangeActionStop();
    EXPECT_FALSE(Row(1)->changeAni->gameObject()->activeSelf());
    EXPECT_TRUE(reel->changeSlots.empty());
}

TEST_F(ReelActions, AStoppedChangeLeavesCopiesRespawnedForOtherRowsAlone) {
    sd->changeSymbolList = {kChangeSymbol};
    Place({0, 1, kChangeSymbol, 3, 8});
    SlotAction* changed = Row(1);
    ASSERT_EQ(reel->ChangeActionPlay(), 1);
    e.Step();
    Place({0, kChangeSymbol, 2, 3, 8}); // the same copy comes back on row 2
    ASSERT_EQ(Row(2), changed);
    EXPECT_TRUE(reel->changeSlots.empty());
    changed->active.Reset(); // shown as its blinking still image
    reel->PlaySlotAction(2);
    ASSERT_TRUE(changed->normal->gameObject()->activeSelf());
    reel->ChangeActionStop();
    EXPECT_TRUE(changed->normal->gameObject()->activeSelf()) << "its still image stays shown";
}

TEST_F(ReelActions, TallSymbolsNudgeIntoTheWindow) {
    sd->optNudgingTime = 10;
    struct Case {
        std::vector<int> result;
        int played;
        float moved; // world units, down positive
    };
    const Case cases[] = {
        {{0, 1, kTallSymbol, 8, 9}, 1, 1.0f},  // lowest cell on the middle row: down one
        {{kTallSymbol, 8, 9, 1, 2}, 1, -1.0f}, // lowest cell below the window: up one
        {{0, kTallSymbol, 8, 9, 1}, 0, 0.0f},  // already resting on the lowest row
    };
    for (const Case& c : cases) {
        Place(c.result);
        int k = -1;
        for (int i = 4; i >= 0 && k < 0; --i)
            if (Entry(i) && Entry(i)->symbolId == kTallSymbol) k = i;
        engine::Transform* holder = reel->activeSlotParent[static_cast<std::size_t>(k)].get();
        const float start = holder->position().y;
        SlotAction* tall = Entry(k);
        EXPECT_EQ(reel->NudgingPlay(), c.played);
        e.RunFor(0.5);
        EXPECT_NEAR(holder->position().y, start - c.moved, 1e-5);
        if (c.played == 0) continue;
        for (int r = 0; r < 3; ++r) EXPECT_EQ(Row(r), tall) << "row " << r;
        EXPECT_TRUE(tall->isNudged);
        reel->NudgingStop();
        EXPECT_NEAR(holder->position().y, start, 1e-5);
    }
}

TEST_F(ReelActions, ExpansionSpreadsTheMiddleCopyOverTheReel) {
    Place({0, 1, 2, 3, 8});
    SlotAction* middle = Entry(2);
    reel->PlayExpansion();
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Entry(c), middle);
    EXPECT_TRUE(middle->isExpand);
    EXPECT_FALSE(reel->mask[2]->enabled());
    EXPECT_TRUE(middle->active->activeSelf());
    EXPECT_EQ(pool->SpawnedCount(), 1);
    reel->ExpandStop();
    EXPECT_FALSE(middle->isExpand);
}

TEST_F(ReelActions, LocksHoldTheirCopiesAndWriteTheFixedRow) {
    Place({0, kLockSymbol, 2, kLockSymbol, 3});
    std::vector<int>& fixed = sd->arrReelFixed[0];
    EXPECT_EQ(reel->Lock(fixed, std::vector<int>{}), 2);
    EXPECT_EQ(reel->lockedSlots, (std::vector<int>{0, 2}));
    EXPECT_EQ(fixed, (std::vector<int>{-1, kLockSymbol, -1, kLockSymbol, -1}));
    EXPECT_EQ(sd->lockingCount, 2);
    EXPECT_EQ(reel->Lock(fixed, std::vector<int>{}), 0) << "locked rows are not locked again";
    SlotAction* held = Row(0);
    Place({4, 4, 4, 4, 4});
    EXPECT_EQ(Row(0), held) << "a locked copy is neither returned nor replaced";
    EXPECT_EQ(Row(1)->symbolId, 4);
    reel->lockedSlots = {0, 2};
    reel->StartCoroutine(reel->LockingPlay());
    EXPECT_TRUE(held->gameObject()->activeSelf());
    EXPECT_TRUE(held->normal->gameObject()->activeSelf());
    reel->Unlock();
    EXPECT_FALSE(held->isLocked);
}

TEST_F(ReelActions, WithASpin3RespinOnlyTheStoredListLockWritesTheFixedRow) {
    auto* respin = engine::GameObject::Create("Respin")->AddComponent<RecordingRespin>();
    respin->kind = EnumRespinType::Spin3;
    sd->respin = respin;
    Place({0, kLockSymbol, 2, 3, 1});
    std::vector<int>& fixed = sd->arrReelFixed[0];
    EXPECT_EQ(reel->Lock(fixed, std::vector<int>{kLockSymbol}), 1);
    EXPECT_EQ(fixed, std::vector<int>(5, -1));
    EXPECT_EQ(respin->cells.size(), 1u);
    reel->Unlock();
    Row(2)->coinAmount = 300;
    sd->SetTotalPay(50);
    sd->nextState = EnumStageSceneState::Es_Respin;
    EXPECT_EQ(reel->Lock(fixed, StoredIntArray{sd->lockSymbolList}), 1);
    EXPECT_EQ(fixed[1], kLockSymbol); // row 2 from the top is result index 1
    EXPECT_EQ(sd->pReelFirst[0][1], kLockSymbol);
    EXPECT_EQ(sd->TotalPay(), 350);
    EXPECT_EQ(respin->cells.size(), 2u);
}

TEST_F(ReelActions, SingleCellsBlankDimAndGoBack) {
    Place({0, 1, 2, 3, 8});
    reel->EmptySlot(1, 11);
    EXPECT_EQ(reel->GetSlot(1)->symbolId, 11);
    EXPECT_FALSE(reel->GetSlot(1)->normal->sprite().valid());
    reel->ClearAction();
    EXPECT_EQ(pool->SpawnedCount(), 0);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Entry(c), nullptr);
}

TEST_F(ReelActions, WithoutThePoolTheRowsStayEmptyAndTheLackIsReportedOnce) {
    engine::Engine::Get().DestroyImmediate(pool->gameObject());
    Place({0, 1, 2, 3, 8});
    Place({0, 1, 2, 3, 8});
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Entry(c), nullptr);
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(),
                            [](const std::string& r) { return r.find("no \"slotAction\" pool") != std::string::npos; }),
              1);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
