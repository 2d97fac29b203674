// The scatter, bonus-symbol and respin features and the five-of-a-kind notice of an engine-v1 stage, over
// its hub.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v1/cycle/engine/EngineFixture.h"
#include "stage_v1/cycle/features/bonus/Bonus.h"
#include "stage_v1/cycle/features/notice/Popup_Std.h"
#include "stage_v1/cycle/features/respin/Respin.h"
#include "stage_v1/cycle/features/scatter/Scatter.h"

namespace Tarvo::StageScene::testing {
namespace {

using H = EnumStageHitState;
using Lib::EnumEvent;
using Lib::EventBag;

constexpr int kScatterId = 7;
constexpr int kBonusId = 8;

class Features : public EngineFixture {
protected:
    Features() {
        auto& symbols = sd->jsonRule_Symbol;
        symbols.symbols.resize(10);
        symbols.scatterId = kScatterId;
        symbols.symbols[kScatterId].hitType = EnumSymbolHitType::Count;
        symbols.bonusId = kBonusId;
        symbols.symbols[kBonusId].hitType = EnumSymbolHitType::Count;
        sd->jsonRule_Pay.payNS.scatter.pay = {0, 0, 0, 10, 15, 20};
        sd->payRule = &sd->jsonRule_Pay.payNS;
        sd->reelCount = 5;
    }
    // A 5 x 3 window of symbol 0 with `n` of `id`, one per cell from the first reel on.
    void Window(int id, int n) {
        sd->pResultSymbol.assign(5, std::vector<int>(3, 0));
        for (int i = 0; i < n; ++i)
            sd->pResultSymbol[static_cast<std::size_t>(i % 5)][static_cast<std::size_t>(i / 5)] = id;
    }
    Play::Scatter* MakeScatter(EnumScatterType kind) {
        sd->jsonRule_Pay.payNS.scatter.type = kind;
        auto* sc = engine::GameObject::Create("Scatter")->AddComponent<Play::Scatter>();
        sc->Init();
        return sc;
    }
};

TEST_F(Features, ScattersAwardByCountAndKind) {
    struct Case {
        EnumScatterType kind;
        int scatters, award;
        bool hit;
    };
    const Case cases[] = {
        {EnumScatterType::FSCount, 2, 0, false}, {EnumScatterType::FSCount, 3, 10, true},
        {EnumScatterType::FSCount, 5, 20, true}, {EnumScatterType::FSCount, 7, 20, true},
        {EnumScatterType::FSMulti, 1, 12, true}, {EnumScatterType::FSMulti, 6, 12, true},
    };
    sd->jsonRule_Pay.payNS.scatter.fsCount = 12;
    Play::Scatter* sc = MakeScatter(EnumScatterType::FSCount);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " with " + std::to_string(c.scatters));
        sd->jsonRule_Pay.payNS.scatter.type = c.kind;
        sc->Init();
        sd->fsCnt = sd->fsMax = 99;
        Window(kScatterId, c.scatters);
        EventBag::Invoke(EnumEvent::EvSc_CheckFSM);
        EXPECT_EQ(sd->scatterPay, c.award);
        EXPECT_EQ(HasFlag(sd->hitState, H::Es_ScatterHit), c.hit);
        EXPECT_EQ(sd->fsCnt, c.hit ? c.award : 99); // a series starts with its award
        EXPECT_EQ(sd->fsMax, c.hit ? c.award : 99);
    }
}

TEST_F(Features, ScattersInFreeSpinsRetriggerUnlessTheStageSaysNot) {
    Play::Scatter* sc = MakeScatter(EnumScatterType::FSCount);
    sd->nextState = SS::Es_FS;
    sd->fsCnt = 4;
    sd->fsMax = 10;
    Window(kScatterId, 3);
    EventBag::Invoke(EnumEvent::EvSc_CheckFSM);
    EXPECT_TRUE(HasFlag(sd->hitState, H::Es_Retrigger));
    EXPECT_EQ(sd->fsCnt, 4); // the spins are added when the retrigger is shown

    sc->retrigger = false;
    sd->RemoveHitState(H::Es_Retrigger);
    EventBag::Invoke(EnumEvent::EvSc_CheckFSM);
    EXPECT_FALSE(HasFlag(sd->hitState, H::Es_Retrigger));
    EXPECT_FALSE(HasFlag(sd->hitState, H::Es_ScatterHit));
}

TEST_F(Features, ALockRunsScattersPayNothing) {
    sd->jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::Lock;
    (void)MakeScatter(EnumScatterType::FSCount);
    sd->nextState = SS::Es_FS;
    Window(kScatterId, 5);
    EventBag::Invoke(EnumEvent::EvSc_CheckFSM);
    EXPECT_EQ(sd->scatterPay, 0);
    EXPECT_FALSE(HasFlag(sd->hitState, H::Es_ScatterHit));
}

TEST_F(Features, ScatterCoinsJoinTheSpinsCoinWinAndTotalPay) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.scatterPay = 1;
    sd->jsonRule_Pay.payNS.scatter.TB = {0, 0, 5, 50};
    (void)MakeScatter(EnumScatterType::FSCount);
    sd->wCoin = 7;
    sd->SetTotalPay(100);
    Window(kScatterId, 4); // past the table's end: its last entry
    EventBag::Invoke(EnumEvent::EvSc_CheckFSM);
    EXPECT_EQ(sd->wCoin, 57);
    EXPECT_EQ(sd->TotalPay(), 150);
}

TEST_F(Features, ARetriggerAddsItsSpinsAndTheRunGoesOn) {
    (void)MakeScatter(EnumScatterType::FSCount);
    int retriggers = 0, highlights = 0;
    Answer(EnumEvent::EvPlay_Retrigger, [&retriggers] { ++retriggers; });
    Answer(EnumEvent::EvScRg_PlayHighlightSt, [&highlights] { ++highlights; });
    struct Case {
        const char* name;
        SS state;
        int fsCnt, fsMax, retriggers;
    };
    // Outside a run the scatters start one, whatever a later draw marked.
    const Case cases[] = {{"in a run", SS::Es_Play | SS::Es_FS, 7, 15, 1}, {"a run's start", SS::Es_Play, 2, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        retriggers = highlights = 0;
        sd->stageSceneState = c.state;
        sd->SetHitState(H::Es_Retrigger);
        sd->fsCnt = 2;
        sd->fsMax = 10;
        sd->scatterPayCurrent = 5;
        EventBag::Invoke(EnumEvent::EvNgSc_PlayScatterSt);
        EXPECT_EQ(sd->fsCnt, c.fsCnt);
        EXPECT_EQ(sd->fsMax, c.fsMax);
        Seconds(3.2f);
        EXPECT_EQ(highlights, 1);
        EXPECT_EQ(retriggers, c.retriggers);
    }
}

TEST_F(Features, BonusSymbolsStartTheGameByTheirPayTable) {
    sd->jsonRule_Pay.payNS.bonus = {0, 0, 0, 1};
    auto* bn = engine::GameObject::Create("Bonus")->AddComponent<Play::Bonus>();
    bn->Init();
    bn->Init(); // the start-up sets it up a second time
    for (const auto& [n, pay] : std::vector<std::pair<int, int>>{{2, 0}, {3, 1}, {5, 1}}) {
        SCOPED_TRACE(n);
        Window(kBonusId, n);
        EventBag::Invoke(EnumEvent::EvBn_CheckFSM);
        EXPECT_EQ(sd->bonusPay, pay);
        EXPECT_EQ(HasFlag(sd->hitState, H::Es_BonusHit), pay >= 1);
    }
}

TEST_F(Features, TheWheelStageAsksForItsResultsBeforeTheSymbolsLight) {
    auto* root = engine::GameObject::Create("bonusRoot");
    root->SetActive(false);
    auto* bn = engine::GameObject::Create("Bonus")->AddComponent<Play::Bonus>();
    bn->bonusRoot = root;
    bn->Init();
    std::vector<std::string> order;
    Answer(EnumEvent::EvNet_Send,
           [&] { order.push_back("act " + std::to_string(gd().actID) + " ty " + std::to_string(gd().ty)); });
    Answer(EnumEvent::EvBnRg_PlayHighlightSt, [&order] { order.push_back("light"); });
    for (const int stage : {400, 500}) {
        SCOPED_TRACE(stage);
        order.clear();
        gd().ty = 3;
        sd->gameId = stage;
        sd->stageSceneState = SS::Es_Play;
        EventBag::Invoke(EnumEvent::EvNgBn_PlayBonusSt);
        Frames(2);
        if (stage == 500) EXPECT_EQ(order, (std::vector<std::string>{"act 16005 ty 0", "light"}));
        else EXPECT_EQ(order, std::vector<std::string>{"light"});
        EXPECT_TRUE(HasFlag(sd->stageSceneState, SS::Es_BonusGame));
        EXPECT_EQ(sd->suState.state & 2, 2);
    }
    EventBag::Invoke(EnumEvent::EvRgBn_PlayHighlightEn);
    Frames(1);
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(Features, ARespinSymbolAnywhereLocksTheNextSpin) {
    auto* rs = engine::GameObject::Create("Respin")->AddComponent<Play::Respin>();
    rs->respinSymbolId = 9;
    rs->Init();
    ASSERT_EQ(sd->respin.get(), rs);
    sd->reelState = EnumReelState::Es_Spin;
    Window(9, 1);
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    EXPECT_TRUE(HasFlag(sd->hitState, H::Es_RespinHit));
    EXPECT_TRUE(HasFlag(sd->nextState, SS::Es_Respin));
    EXPECT_TRUE(HasFlag(sd->reelState, EnumReelState::Es_Locking));

    Window(9, 0);
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    EXPECT_FALSE(HasFlag(sd->hitState, H::Es_RespinHit));
    EXPECT_FALSE(HasFlag(sd->nextState, SS::Es_Respin));
    EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinEn);
    EXPECT_EQ(sd->reelState, EnumReelState::Es_Spin); // the reels' state as it was before the lock
}

// The draw writes a held cell back into the window: through a respin the held symbol alone ends the
// respins, one more beside it goes on; a spin that starts the bonus holds nothing.
TEST_F(Features, ThroughARespinOnlyANewRespinSymbolGoesOn) {
    auto* rs = engine::GameObject::Create("Respin")->AddComponent<Play::Respin>();
    rs->respinSymbolId = 9;
    rs->Init();
    struct Case {
        const char* what;
        bool inRespin, bonus;
        int shown;
        bool goesOn;
    };
    const Case cases[] = {
        {"the held symbol alone", true, false, 1, false},
        {"a new one beside the held one", true, false, 2, true},
        {"one outside a respin", false, false, 1, true},
        {"one on a spin that starts the bonus", false, true, 1, false},
    };
    for (const Case& c : cases) {
        sd->stageSceneState = c.inRespin ? SS::Es_Respin : SS::Es_None;
        sd->nextState = c.inRespin ? SS::Es_Respin : SS::Es_None;
        sd->hitState = c.bonus ? H::Es_BonusHit : H::Es_None;
        sd->hitFlag = H::Es_None;
        sd->arrReelFixed.assign(5, std::vector<int>(3, -1));
        if (c.inRespin) sd->arrReelFixed[0][0] = 9;
        Window(9, c.shown);
        EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
        EXPECT_EQ(HasFlag(sd->hitState, H::Es_RespinHit), c.goesOn) << c.what;
        EXPECT_EQ(HasFlag(sd->nextState, SS::Es_Respin), c.goesOn) << c.what;
        EXPECT_EQ(sd->CheckHitFlag(H::Es_RespinHit), c.goesOn) << c.what << ": the engine's queue reads the hit";
    }
}

TEST_F(Features, TheRespinAnnouncementKeepsItsWatchAliveAndGoesOn) {
    auto* rs = engine::GameObject::Create("Respin")->AddComponent<Play::Respin>();
    rs->Init();
    int goOn = 0;
    Answer(EnumEvent::EvNg_Action, [&goOn] { ++goOn; });
    EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinSt);
    ASSERT_FALSE(watch_->extends.empty());
    EXPECT_EQ(watch_->extends.front(), (WatchChannel::Start{Lib::EnumActionState::Engine_Respin, 3}));
    Seconds(2.9f);
    EXPECT_FALSE(watch_->Finished(Lib::EnumActionState::Engine_Respin));
    Seconds(0.3f);
    EXPECT_TRUE(watch_->Finished(Lib::EnumActionState::Engine_Respin));
    EXPECT_EQ(goOn, 1);
}

TEST_F(Features, TheFiveOfAKindNoticeWithoutItsAnimatorPlaysNothing) {
    auto* popup = engine::GameObject::Create("Popup_Std")->AddComponent<Play::Popup_Std>();
    int sounds = 0;
    Answer(EnumEvent::EvSn_Play, [&sounds] { ++sounds; });
    EventBag::Invoke(EnumEvent::EvPop_5ofKindNotice);
    Frames(2);
    EXPECT_EQ(sounds, 0);
    EXPECT_FALSE(popup->Anim5ofKind);
}

TEST_F(Features, TheFeaturesRegisterUnderTheEnginesScope) {
    Tarvo::StageScene::RegisterStageV1Components();
    auto& r = engine::ComponentRegistry::Global();
    for (const char* name : {"v1:Scatter", "v1:Bonus", "v1:Respin", "v1:Popup_Std", "v1:Bigwin", "v1:Collect_Std"})
        EXPECT_NE(r.Find(name), nullptr) << name;
}

} // namespace
} // namespace Tarvo::StageScene::testing
