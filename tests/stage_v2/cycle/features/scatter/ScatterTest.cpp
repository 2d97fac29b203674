#include <string>
#include <vector>

#include "core/base/FlagWord.h"
#include "core/store/GlobalData.h"
#include "engine/ui/Text.h"
#include "stage_v2/cycle/features/FeatureFixture.h"
#include "stage_v2/cycle/features/respin/Respin.h"
#include "stage_v2/cycle/features/scatter/Scatter.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using H = EnumStageHitState;
using Grid = std::vector<std::vector<int>>;
using SS = EnumStageSceneState;

constexpr int kScatterId = 7;

class ScatterFeature : public testing::FeatureFixture {
protected:
    ScatterFeature() {
        sd->jsonRule_Symbol.scatterId = kScatterId;
        sd->jsonRule_Symbol.symbols.resize(kScatterId + 1);
        sd->jsonRule_Symbol.symbols[kScatterId].hitType = EnumSymbolHitType::Count;
        sd->jsonRule_Pay.payNS.scatter.pay = {0, 0, 0, 8, 12};
        sd->payRule = &sd->jsonRule_Pay.payNS;
        sd->betMoney = 1000;
        sd->uLocClass = &locClass;
        sc = engine::GameObject::Create("Scatter")->AddComponent<Scatter>();
    }
    void Draw(int n) {
        Fill(5, 3, 0);
        Place(kScatterId, n);
        sd->RemoveHitState(H::Es_ScatterHit); // as the evaluator does before the checks
        EventBag::Invoke(EnumEvent::EvSc_CheckFSM);
    }
    void Kind(EnumScatterType type) {
        sd->jsonRule_Pay.payNS.scatter.type = type;
        sc->Init();
    }

    Lib::StageLocClass locClass;
    Scatter* sc = nullptr;
};

TEST_F(ScatterFeature, AwardsByKind) {
    struct Case {
        EnumScatterType kind;
        int scatters;
        int scatterCount; // -1: left as it was
        int scatterPay;
        bool hit;
    };
    const std::vector<Case> cases{
        {EnumScatterType::FSCount, 2, 2, 0, false},  {EnumScatterType::FSCount, 3, 3, 8, true},
        {EnumScatterType::FSCount, 4, 4, 12, true},  {EnumScatterType::FSCount, 5, 5, 12, true},
        {EnumScatterType::FSCount, 9, 9, 12, true},  {EnumScatterType::FSMulti, 0, -1, 10, true},
        {EnumScatterType::FSMulti, 5, -1, 10, true}, {EnumScatterType::Bonus, 3, -1, 8, true},
        {EnumScatterType::Bonus, 1, -1, 0, false},   {EnumScatterType::Select, 4, 4, 12, true},
        {EnumScatterType::Select, 2, 2, 0, false},
    };
    sd->jsonRule_Pay.payNS.scatter.fsCount = 10;
    for (const Case& c : cases) {
        Kind(c.kind);
        sd->scatterCount = -1;
        Draw(c.scatters);
        const std::string row = std::to_string(static_cast<int>(c.kind)) + " with " + std::to_string(c.scatters);
        EXPECT_EQ(sd->scatterCount, c.scatterCount) << row;
        EXPECT_EQ(sd->scatterPay, c.scatterPay) << row;
        EXPECT_EQ(Lib::HasFlag(sd->hitState, H::Es_ScatterHit), c.hit) << row;
    }
}

TEST_F(ScatterFeature, AFirstTriggerSetsTheFreeSpinCounters) {
    Kind(EnumScatterType::FSCount);
    sd->SetHitState(H::Es_Retrigger);
    Draw(3);
    EXPECT_EQ(sc->addCount, 8);
    EXPECT_EQ(sd->fsCnt, 8);
    EXPECT_EQ(sd->fsMax, 8);
    EXPECT_FALSE(Lib::HasFlag(sd->hitState, H::Es_Retrigger));
    EXPECT_EQ(locClass.analyticsData.scHitCnt, 1);
    Draw(2);
    EXPECT_EQ(locClass.analyticsData.scHitCnt, 1);
}

TEST_F(ScatterFeature, ASelectScatterLeavesTheRunCountersAlone) {
    Kind(EnumScatterType::Select);
    sd->fsCnt = 4;
    Draw(5);
    EXPECT_TRUE(Lib::HasFlag(sd->hitState, H::Es_ScatterHit));
    EXPECT_EQ(sc->addCount, 0);
    EXPECT_EQ(sd->fsCnt, 4);
    EXPECT_EQ(sd->fsMax, 0);
    EXPECT_EQ(locClass.analyticsData.scHitCnt, 0);
}

// Scatters drawn for a free spin under a choice start nothing; the same scatters drawn for a normal
// spin open the choice.
TEST_F(ScatterFeature, ASelectScatterInItsOwnRunIsNoHit) {
    Kind(EnumScatterType::Select);
    for (const bool inRun : {true, false, true}) {
        sd->nextState = inRun ? EnumStageSceneState::Es_FS : EnumStageSceneState::Es_None;
        Draw(5);
        EXPECT_EQ(Lib::HasFlag(sd->hitState, H::Es_ScatterHit), !inRun) << (inRun ? "in the run" : "normal spin");
        EXPECT_EQ(sd->fsMax, 0);
    }
}

// A choice opens on a single free spin's worth of scatters; none leaves the spin without a hit.
TEST_F(ScatterFeature, ASelectScatterOpensTheChoiceFromOneSpinUp) {
    sd->jsonRule_Pay.payNS.scatter.pay = {0, 0, 0, 1, 2};
    Kind(EnumScatterType::Select);
    sd->nextState = EnumStageSceneState::Es_None;
    for (const auto& [scatters, hit] : std::vector<std::pair<int, bool>>{{2, false}, {3, true}, {4, true}}) {
        Draw(scatters);
        EXPECT_EQ(Lib::HasFlag(sd->hitState, H::Es_ScatterHit), hit) << scatters << " scatters";
    }
}

TEST_F(ScatterFeature, TheExtraPayReadsTheTotalBetListWithABound) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.scatterPay = 1;
    sd->jsonRule_Pay.payNS.scatter.TB = {0, 0, 0, 100, 200};
    Kind(EnumScatterType::FSCount);
    sd->SetTotalPay(50);
    Draw(7);
    EXPECT_EQ(sd->TotalPay(), 250);
    EXPECT_EQ(sd->totalWinCoin, 200);
    sd->jsonRule_Pay.payNS.scatter.TB.clear();
    Draw(7);
    EXPECT_EQ(sd->TotalPay(), 250);
}

TEST_F(ScatterFeature, NoExtraPayWithoutTheScatterPayFlag) {
    sd->jsonRule_Pay.payNS.scatter.TB = {0, 0, 0, 100};
    Kind(EnumScatterType::FSCount);
    Draw(3);
    EXPECT_EQ(sd->TotalPay(), 0);
    EXPECT_EQ(sd->totalWinCoin, 0);
}

TEST_F(ScatterFeature, InFreeSpinsAnAwardRetriggersOrNot) {
    Kind(EnumScatterType::FSCount);
    sd->enumStageState |= SS::Es_FS;
    sd->nextState |= SS::Es_FS;
    sd->fsCnt = 2;
    sd->fsMax = 10;
    Draw(3);
    EXPECT_TRUE(Lib::HasFlag(sd->hitState, H::Es_Retrigger));
    EXPECT_TRUE(Lib::HasFlag(sd->hitState, H::Es_ScatterHit));
    EXPECT_EQ(sd->fsCnt, 2); // the retrigger presentation adds them
    sd->RemoveHitState(H::Es_Retrigger);
    sc->retrigger = false;
    Draw(3);
    EXPECT_FALSE(Lib::HasFlag(sd->hitState, H::Es_ScatterHit));
    EXPECT_FALSE(Lib::HasFlag(sd->hitState, H::Es_Retrigger));
    EXPECT_EQ(sd->fsMax, 10);
}

// The first normal-spin result after a run is drawn while the run's counts still show: its scatters
// start a new run, whose count waits for normal spins instead of writing over the ending run's.
TEST_F(ScatterFeature, AnAwardDrawnForNormalSpinsWhileARunEndsWaitsForNormalSpins) {
    Kind(EnumScatterType::FSCount);
    sd->enumStageState |= SS::Es_FS; // the run's last result still shows
    sd->fsCnt = 0;
    sd->fsMax = 13;
    sd->SetHitState(H::Es_Retrigger); // a retrigger earlier in the run
    Draw(3);
    EXPECT_TRUE(Lib::HasFlag(sd->hitState, H::Es_ScatterHit));
    EXPECT_FALSE(Lib::HasFlag(sd->hitState, H::Es_Retrigger));
    EXPECT_EQ(sd->fsCnt, 0);
    EXPECT_EQ(sd->fsMax, 13);
    ASSERT_TRUE(sd->fsAwardAfterRun);
    EXPECT_EQ(sd->fsAwardAfterRun->cnt, 8);
    // A draw again without the scatters takes the award back.
    Draw(2);
    EXPECT_FALSE(sd->fsAwardAfterRun);
    // Outside any run the award is the count at once.
    sd->enumStageState &= ~SS::Es_FS;
    Draw(4);
    EXPECT_FALSE(sd->fsAwardAfterRun);
    EXPECT_EQ(sd->fsCnt, 12);
    EXPECT_EQ(sd->fsMax, 12);
}

TEST_F(ScatterFeature, LockFreeSpinsAwardNothing) {
    sd->jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::Lock;
    Kind(EnumScatterType::FSCount);
    sd->enumStageState |= SS::Es_FS;
    sd->nextState |= SS::Es_FS;
    Draw(5);
    EXPECT_EQ(sd->scatterPay, 0);
    EXPECT_FALSE(Lib::HasFlag(sd->hitState, H::Es_ScatterHit));
    sd->enumStageState &= ~SS::Es_FS;
    sd->nextState &= ~SS::Es_FS;
    Draw(5);
    EXPECT_EQ(sd->scatterPay, 12);
}

TEST_F(ScatterFeature, AStageWithoutAScatterSymbolAwardsNothing) {
    sd->jsonRule_Symbol.scatterId = -1;
    Kind(EnumScatterType::FSCount);
    Draw(5);
    EXPECT_EQ(sd->scatterPay, 0);
    EXPECT_FALSE(Lib::HasFlag(sd->hitState, H::Es_ScatterHit));
}

TEST_F(ScatterFeature, AThreeSpinRespinRunStartsWithItsCoinMoneyAndEndsShowingIt) {
    auto* rs = engine::GameObject::Create("Respin")->AddComponent<Respin>();
    rs->type = EnumRespinType::Spin3;
    rs->fsResultText = engine::GameObject::Create("total")->AddComponent<engine::Text>();
    rs->Init();
    sd->symbolCoins = {1.5f, 2.0f, 3.0f};
    Kind(EnumScatterType::FSCount);
    Draw(3);
    EXPECT_EQ(sd->fsMoney, 6500);
    EXPECT_EQ(sd->fsTotalMoney, 6500);
    EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
    EXPECT_EQ(rs->fsResultText->text(), "6,500");
    EXPECT_EQ(gd().PopupCount(), 1);
}

TEST_F(ScatterFeature, TheStartMoneyKeepsTheLeadingDigitsTheLargestCoinShows) {
    auto* rs = engine::GameObject::Create("Respin")->AddComponent<Respin>();
    rs->type = EnumRespinType::Spin3;
    sd->betMoney = 1234567; // 7 digits: each coin cut to its three leading digits
    sd->symbolCoins = {1.0f, 2.0f};
    Kind(EnumScatterType::FSCount);
    Draw(3);
    EXPECT_EQ(sd->fsMoney, 1230000 + 2460000);
}

TEST_F(ScatterFeature, NoStartMoneyWithoutAThreeSpinRespin) {
    sd->symbolCoins = {1.5f, 2.0f, 3.0f};
    Kind(EnumScatterType::FSCount);
    Draw(3);
    EXPECT_EQ(sd->fsMoney, 0);
}

TEST_F(ScatterFeature, FreeSpinPresentationHighlightsThenHandsOnToTheEngine) {
    Kind(EnumScatterType::FSCount);
    int soundType = 0;
    sd->features.setSoundType = [&](int t) { soundType = t; };
    sd->enumStageState |= SS::Es_Auto;
    HearAll({{EnumEvent::EvSn_Stop, "stopMusic"},
             {EnumEvent::EvScRg_PlayHighlightSt, "highlight"},
             {EnumEvent::EvScNg_PlayScatterEn, "scatterEnd"}});
    Draw(3);
    EventBag::Invoke(EnumEvent::EvNgSc_PlayScatterSt);
    EXPECT_EQ(sd->currentPlayData, &sd->resultScatterCurrent);
    EXPECT_EQ(soundType, 1);
    EXPECT_EQ(sd->suState.state & 1, 1);
    e.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"stopMusic", "highlight"}));
    // The reel group answers when its highlight ends.
    EventBag::Invoke(EnumEvent::EvRgSc_PlayHighlightEn);
    e.RunFrames(1);
    EXPECT_EQ(events.back(), "scatterEnd");
}

TEST_F(ScatterFeature, AnOpenPopupHoldsThePresentationAtItsFirstStep) {
    Kind(EnumScatterType::FSCount);
    Hear(EnumEvent::EvScRg_PlayHighlightSt, "highlight");
    testing::WatchRecorder& watch = Watch();
    gd().topState |= Lib::EnumTopState::Es_Popup;
    EventBag::Invoke(EnumEvent::EvNgSc_PlayScatterSt);
    e.RunFor(1.9);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sd->suState.state, 0);
    EXPECT_EQ(watch.calls, std::vector<std::string>(4, "extend Engine_FreeSpin 0.5")); // one per half second
    gd().topState &= ~Lib::EnumTopState::Es_Popup;
    e.RunFor(0.6);
    EXPECT_EQ(events, std::vector<std::string>{"highlight"});
    EXPECT_EQ(watch.calls.back(), "extend Engine_FreeSpin 4");
}

TEST_F(ScatterFeature, ARetriggerAddsTheSpinsAndTheAfterRoutineShowsTheCount) {
    Kind(EnumScatterType::FSCount);
    HearAll({{EnumEvent::EvPlay_Retrigger, "retrigger"},
             {EnumEvent::EvUI_Display, "display"},
             {EnumEvent::EvScNg_PlayScatterEn, "scatterEnd"}});
    sd->enumStageState |= SS::Es_FS;
    sd->nextState |= SS::Es_FS;
    sd->fsCnt = 2;
    sd->fsMax = 10;
    Draw(4);
    sd->scatterPayCurrent = sd->scatterPay; // the engine's copy at spin end
    EventBag::Invoke(EnumEvent::EvNgSc_PlayScatterSt);
    EXPECT_EQ(sd->fsCnt, 14);
    EXPECT_EQ(sd->fsMax, 22);
    e.RunFor(3.1);
    EXPECT_TRUE(sc->retriggerAction);
    EventBag::Invoke(EnumEvent::EvRgSc_PlayHighlightEn);
    EXPECT_FALSE(sc->retriggerAction);
    EXPECT_EQ(sd->displayMent, "14");
    e.RunFor(2.5);
    EXPECT_EQ(events, (std::vector<std::string>{"retrigger", "display"}));
}

TEST_F(ScatterFeature, ABonusScatterOpensTheResultPopupAfterItsHighlight) {
    Kind(EnumScatterType::Bonus);
    Hear(EnumEvent::EvScRg_PlayHighlightSt, "highlight");
    Draw(3);
    EventBag::Invoke(EnumEvent::EvNgSc_PlayScatterSt);
    e.RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"highlight"});
    EventBag::Invoke(EnumEvent::EvRgSc_PlayHighlightEn);
    EXPECT_EQ(sd->afterSpinState, EnumAfterSpinState::Es_Bonus);
    EXPECT_EQ(gd().PopupCount(), 1);
}

TEST_F(ScatterFeature, ASelectScatterHandsOnAfterItsHighlight) {
    Kind(EnumScatterType::Select);
    Hear(EnumEvent::EvScNg_PlayScatterEn, "scatterEnd");
    testing::WatchRecorder& watch = Watch();
    Draw(3);
    EventBag::Invoke(EnumEvent::EvNgSc_PlayScatterSt);
    EXPECT_EQ(sd->suState.state & 1, 1);
    EventBag::Invoke(EnumEvent::EvRgSc_PlayHighlightEn);
    e.RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"scatterEnd"});
    EXPECT_EQ(watch.calls, std::vector<std::string>{"finish Engine_FreeSpin"});
}

// The searches no set-up chooses. The grid: the scatter on rows 0 of reels 0 to 2, row 2 of reels 1 and 4.
TEST_F(ScatterFeature, TheUnchosenSearchesFindTheScatterByCountAndByPayingRows) {
    sd->pResultSymbol = {
        {kScatterId, 0, 0}, {kScatterId, 0, kScatterId}, {kScatterId, 0, 0}, {0, 0, 0}, {0, 0, kScatterId}};
    sd->opState = sd->opState | EnumStageOption::Eo_ChangeSymbol;
    sd->resultScatterNoChange = {{9}};
    Kind(EnumScatterType::FSCount);

    sd->resultScatter = {{9}, {9}};
    sc->CheckHitSequence();
    EXPECT_EQ(sd->resultScatter, (Grid{{0}, {0, 2}, {0}, {}, {2}}));
    EXPECT_EQ(sd->resultScatterNoChange, (Grid{{9}})) << "only the count search reads the unchanged result";

    // A run of three from reel 0 pays in the free-spin table only.
    sd->jsonRule_Pay.payNS.symbol.assign(kScatterId + 1, Lib::IntArray2D{});
    PayRule fsPay = sd->jsonRule_Pay.payNS;
    fsPay.symbol[kScatterId].col = {0, 0, 0, 0, 5, 0};
    sc->CheckHitHorizontal();
    EXPECT_EQ(sd->resultScatter, (Grid{{}, {}, {}, {}, {}}));
    sd->payRule = &fsPay;
    sc->CheckHitHorizontal();
    EXPECT_EQ(sd->resultScatter, (Grid{{0}, {0}, {0}, {}, {}}));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
