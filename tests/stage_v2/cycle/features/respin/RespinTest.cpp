#include <algorithm>
#include <string>
#include <vector>

#include "core/base/FlagWord.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "stage_v2/cycle/features/FeatureFixture.h"
#include "stage_v2/cycle/features/respin/Respin.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using H = EnumStageHitState;
using SS = EnumStageSceneState;

constexpr int kRespinId = 11;

// Stands in for a reel cell's animated holder.
class FakeSlot : public engine::Component, public IRespinSlot {
public:
    int symbol = 0;
    bool locked = true;
    int plays = 0, stops = 0;
    [[nodiscard]] int SymbolId() const override { return symbol; }
    [[nodiscard]] bool IsLocked() const override { return locked; }
    void SetLocked(bool l) override { locked = l; }
    void ActionPlayActive() override { ++plays; }
    void ActionStop() override { ++stops; }
};

// Stands in for a one-cell reel.
class FakeReel : public engine::Component, public IRespinReel {
public:
    int id = 0;
    int unlocks = 0, plays = 0;
    [[nodiscard]] int ReelId() const override { return id; }
    void Unlock() override { ++unlocks; }
    void PlayUnlock() override { ++plays; }
};

class RespinFeature : public testing::FeatureFixture {
protected:
    RespinFeature() {
        rs = engine::GameObject::Create("Respin")->AddComponent<Respin>();
        rs->respinSymbolId = kRespinId;
    }

    // A scene cell whose third child holds the cell's holder showing `symbol`.
    FakeSlot* Cell(int symbol) {
        engine::GameObject* cell = engine::GameObject::Create("cell");
        for (int i = 0; i < 3; ++i) engine::GameObject::Create("part")->SetParent(cell);
        auto* slot = cell->GetChild(2)->AddComponent<FakeSlot>();
        slot->symbol = symbol;
        rs->checkSlot.emplace_back(cell);
        return slot;
    }
    void StartRun() { sd->enumStageState |= SS::Es_FS; }

    Respin* rs = nullptr;
};

TEST_F(RespinFeature, TheHubKnowsTheRespinAndItsKind) {
    EXPECT_EQ(sd->respin.get(), static_cast<IRespin*>(rs));
    ASSERT_TRUE(sd->stateSeams.hasSpin3Respin);
    EXPECT_FALSE(sd->stateSeams.hasSpin3Respin());
    rs->type = EnumRespinType::Spin3;
    EXPECT_TRUE(sd->stateSeams.hasSpin3Respin());
}

TEST_F(RespinFeature, LockWithoutListedCellsTriggersOnTheSymbolAnywhere) {
    rs->Init();
    sd->reelState = EnumReelState::Es_Spin;
    Place(kRespinId, 1);
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    EXPECT_TRUE(Lib::HasFlag(sd->hitState, H::Es_RespinHit));
    EXPECT_TRUE(Lib::HasFlag(sd->hitFlag, H::Es_RespinHit));
    EXPECT_TRUE(Lib::HasFlag(sd->reelState, EnumReelState::Es_Locking));
    EXPECT_TRUE(Lib::HasFlag(sd->nextState, SS::Es_Respin));
    EXPECT_TRUE(rs->respinSlot.empty());
    EXPECT_EQ(rs->oldState, EnumReelState::Es_Spin);
}

TEST_F(RespinFeature, AMissClearsTheHitStateButLeavesAnUnreadHitFlag) {
    rs->Init();
    Place(kRespinId, 1);
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    Fill(5, 3, 0);
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    EXPECT_FALSE(Lib::HasFlag(sd->hitState, H::Es_RespinHit));
    EXPECT_TRUE(Lib::HasFlag(sd->hitFlag, H::Es_RespinHit));
    EXPECT_FALSE(Lib::HasFlag(sd->nextState, SS::Es_Respin));
}

TEST_F(RespinFeature, LockPresentationAnimatesTheFoundCellsThenShowsTheBanner) {
    FakeSlot* a = Cell(kRespinId);
    FakeSlot* other = Cell(3);
    FakeSlot* b = Cell(kRespinId);
    auto* banner = engine::GameObject::Create("banner")->AddComponent<engine::Animator>();
    banner->gameObject()->SetActive(false);
    rs->respinAnimation = banner;
    rs->Init();
    HearAll({{EnumEvent::EvRg_TransparentOn, "transparent"},
             {EnumEvent::EvRg_TransparentOff, "transparentOff"},
             {EnumEvent::EvUI_TotalWin, "totalwin"},
             {EnumEvent::EvNg_Action, "action"}});
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    ASSERT_EQ(rs->respinSlot.size(), 2u);
    testing::WatchRecorder& watch = Watch();

    EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinSt);
    EXPECT_EQ(a->plays + b->plays, 2);
    EXPECT_EQ(other->plays, 0);
    e.RunFor(2.9);
    EXPECT_EQ(a->stops, 0);
    ASSERT_TRUE(e.RunUntil([&] { return a->stops > 0; }, 20));
    EXPECT_EQ(a->stops + b->stops, 2);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    e.RunFrames(3);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    // A lock respin leaves the reels opaque: nothing would bring them back after it.
    EXPECT_EQ(events, (std::vector<std::string>{"totalwin", "action"}));
    EXPECT_EQ(watch.calls, (std::vector<std::string>{"extendAll 0", "finish Engine_Respin"}));
}

// Only a hold-and-spin run dims the reels, and only outside free spins: its free-spin end is the one
// that makes them opaque again.
TEST_F(RespinFeature, OnlyAHoldAndSpinRespinOutsideFreeSpinsDimsTheReels) {
    struct Case {
        EnumRespinType type;
        bool inFreeSpins;
        bool dims;
    };
    const Case cases[] = {
        {EnumRespinType::Lock, false, false},
        {EnumRespinType::Lock, true, false},
        {EnumRespinType::Spin3, false, true},
        {EnumRespinType::Spin3, true, false},
    };
    Hear(EnumEvent::EvRg_TransparentOn, "transparent");
    Hear(EnumEvent::EvNg_Action, "action");
    for (const Case& c : cases) {
        rs->type = c.type;
        rs->Init();
        sd->enumStageState = c.inFreeSpins ? SS::Es_FS : SS::Es_Play;
        events.clear();
        EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinSt);
        ASSERT_TRUE(e.RunUntil([&] { return !events.empty() && events.back() == "action"; }, 400));
        const bool dimmed = std::find(events.begin(), events.end(), "transparent") != events.end();
        EXPECT_EQ(dimmed, c.dims) << static_cast<int>(c.type) << (c.inFreeSpins ? " in free spins" : "");
    }
}

TEST_F(RespinFeature, LockReleaseRestoresTheReelStateAndFreesTheHeldCells) {
    rs->Init();
    sd->reelState = EnumReelState::Es_Spin;
    Place(kRespinId, 1);
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    auto* slot = engine::GameObject::Create("slot")->AddComponent<FakeSlot>();
    engine::GameObject* overlay = engine::GameObject::Create("overlay");
    rs->AddRespinLockSlot(engine::Ref<IRespinSlot>(slot), overlay);
    EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinEn);
    EXPECT_EQ(sd->reelState, EnumReelState::Es_Spin);
    EXPECT_FALSE(slot->locked);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(rs->lockSlots.empty());
    EXPECT_TRUE(rs->lockObjects.empty());
}

TEST_F(RespinFeature, ReleaseOfHeldOneCellReels) {
    rs->Init();
    sd->arrReelFixed = {{4, 4}, {5, 5}, {6, 6}};
    sd->lockedReel = {true, true, false};
    sd->lockingCount = 3;
    auto* reel = engine::GameObject::Create("reel")->AddComponent<FakeReel>();
    reel->id = 1;
    rs->AddRespinLockSlot(engine::Ref<IRespinReel>(reel));
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    EXPECT_EQ(sd->lockedReel, (std::vector<bool>{true, false, false}));
    EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinEn);
    EXPECT_EQ(sd->arrReelFixed, (StageSceneData::Grid{{4, 4}, {-1, -1}, {6, 6}}));
    EXPECT_EQ(reel->unlocks, 1);
    EXPECT_EQ(reel->plays, 1);
    EXPECT_EQ(sd->lockingCount, 2);
    EXPECT_TRUE(rs->lockedReel.empty());
}

TEST_F(RespinFeature, Spin3NeverTriggersOutsideFreeSpins) {
    rs->type = EnumRespinType::Spin3;
    rs->Init();
    Cell(kRespinId);
    sd->nextState |= SS::Es_Respin;
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    EXPECT_FALSE(Lib::HasFlag(sd->hitState, H::Es_RespinHit));
    EXPECT_FALSE(Lib::HasFlag(sd->nextState, SS::Es_Respin));
    EXPECT_TRUE(rs->lockSlots.empty());
}

TEST_F(RespinFeature, Spin3HoldsOnlyNewSymbolsAndResetsTheRunCount) {
    rs->type = EnumRespinType::Spin3;
    rs->Init();
    sd->jsonRule_Pay.payFS = PayRule{};
    sd->jsonRule_Pay.payFS->scatter.pay = {0, 0, 0, 3, 5};
    StartRun();
    Cell(kRespinId);
    sd->fsCnt = 1;
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    EXPECT_EQ(sd->fsCnt, 3);
    EXPECT_EQ(sd->fsMax, 3);
    EXPECT_EQ(rs->lockSlots.size(), 1u);
    EXPECT_TRUE(Lib::HasFlag(sd->nextState, SS::Es_Respin));

    sd->fsCnt = 2; // the same held symbol does not count again
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    EXPECT_EQ(sd->fsCnt, 2);
    EXPECT_FALSE(Lib::HasFlag(sd->hitState, H::Es_RespinHit));
    EXPECT_FALSE(Lib::HasFlag(sd->nextState, SS::Es_Respin));

    Cell(kRespinId);
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    EXPECT_EQ(sd->fsCnt, 3);
    EXPECT_EQ(rs->lockSlots.size(), 2u);
}

TEST_F(RespinFeature, Spin3ResetCountReadsTheScatterPayListWithABound) {
    rs->type = EnumRespinType::Spin3;
    rs->Init();
    StartRun();
    const std::vector<std::pair<std::vector<int>, int>> cases{
        {{0, 0, 0, 3}, 3}, {{0, 0, 4}, 4}, {{}, 0}, {{0, 0, 0, 3, 9}, 3}};
    for (const auto& [pay, reset] : cases) {
        sd->jsonRule_Pay.payNS.scatter.pay = pay; // no free-spin table: free spins pay by the normal one
        Cell(kRespinId);
        sd->fsCnt = 99;
        EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
        EXPECT_EQ(sd->fsCnt, reset) << pay.size() << " entries";
        EXPECT_EQ(sd->fsMax, reset);
    }
}

TEST_F(RespinFeature, Spin3PresentationShowsTheRunCounters) {
    rs->type = EnumRespinType::Spin3;
    rs->respinCountText = engine::GameObject::Create("count")->AddComponent<engine::Text>();
    rs->freeSpinCount = engine::GameObject::Create("fs")->AddComponent<engine::Text>();
    rs->Init();
    StartRun();
    sd->jsonRule_Pay.payNS.scatter.pay = {0, 0, 0, 3};
    Cell(kRespinId);
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    sd->fsMax = 5;
    Hear(EnumEvent::EvRg_TransparentOn, "transparent");
    Hear(EnumEvent::EvNg_Action, "action");
    EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinSt);
    e.RunFor(3.2);
    EXPECT_EQ(rs->respinCountText->text(), "3");
    EXPECT_EQ(rs->freeSpinCount->text(), "3/5");
    EXPECT_EQ(events, std::vector<std::string>{"action"}); // in free spins the cells are not dimmed
}

TEST_F(RespinFeature, Spin3ReleaseWaitsForTheRunToEnd) {
    rs->type = EnumRespinType::Spin3;
    rs->Init();
    auto* slot = engine::GameObject::Create("slot")->AddComponent<FakeSlot>();
    rs->AddRespinLockSlot(engine::Ref<IRespinSlot>(slot));
    sd->reelState = EnumReelState::Es_Locking;
    sd->fsCnt = 1;
    EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinEn);
    EXPECT_TRUE(slot->locked);
    sd->fsCnt = 0;
    EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinEn);
    EXPECT_FALSE(slot->locked);
    EXPECT_EQ(sd->reelState, EnumReelState::Es_Locking); // a run's end keeps the reel state
}

TEST_F(RespinFeature, Spin3RunEndShowsTheTotalAndOpensTheResult) {
    rs->type = EnumRespinType::Spin3;
    rs->fsResultText = engine::GameObject::Create("total")->AddComponent<engine::Text>();
    rs->Init();
    sd->fsTotalMoney = 6500;
    sd->multiplier = 3;
    Hear(EnumEvent::EvRg_TransparentOff, "transparentOff");
    EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
    EXPECT_EQ(rs->fsResultText->text(), "6,500");
    EXPECT_FLOAT_EQ(gd().evTop_CoinChange, 6500);
    EXPECT_FLOAT_EQ(sd->multiplier, 1);
    EXPECT_EQ(gd().PopupCount(), 1);
    e.RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"transparentOff"});
}

TEST_F(RespinFeature, ALockRunIgnoresTheFreeSpinEnd) {
    rs->Init();
    sd->multiplier = 3;
    EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
    EXPECT_FLOAT_EQ(sd->multiplier, 3);
    EXPECT_EQ(gd().PopupCount(), 0);
}

TEST_F(RespinFeature, CloseFreeSpinSettlesTheRunTotal) {
    rs->Init();
    sd->fsTotalMoney = 6500;
    int sendAct = 0;
    EventBag::AddListening(EnumEvent::EvNet_Send, [&] { sendAct = gd().actID; });
    Hear(EnumEvent::EvCa_PlaySt, "countup");
    rs->CloseFreeSpin();
    EXPECT_EQ(sendAct, 11100);
    EXPECT_EQ(gd().changeCoin, 6500);
    EXPECT_EQ(gd().coinAniMoney, 6500);
    EXPECT_EQ(events, std::vector<std::string>{"countup"});
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
