// Free spins of an engine-v1 stage: the run's start, kept on the device at once; its end with the result
// popup and the way back to normal spins; and a run resumed after the process was killed in it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/JsonText.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/settings/ReelSetting.h"
#include "core/store/KeepOnDevice.h"
#include "engine/object/Engine.h"
#include "stage_v1/cycle/engine/EngineFixture.h"

namespace Tarvo::StageScene::testing {
namespace {

using Lib::EnumActionState;

class FreeSpins : public EngineFixture {
protected:
    FreeSpins() {
        gd().usr.pf = 0; // a loaded player: the device keeps the records
        gd().usr.uInfo.uid = 77;
        gd().selectSNo = 400;
        gd().reel.autoSpinTi = 1;
        gd().reel.autoSpinNoHitTi = 1;
        sd->FSChangeTime = 1;
        sd->fsForceHitRange = {4, 6, 8};
    }
    // The run the scatter awarded, started by its end.
    void StartRun(int spins) {
        sd->stageSceneState = SS::Es_None;
        sd->nextState = SS::Es_FS;
        sd->fsCnt = sd->fsMax = spins;
        sd->fsTotalMoney = 999; // the last run's, cleared with the start
        eng->FreeSpin();
    }
    // The stage record as the device holds it.
    [[nodiscard]] std::optional<Lib::UserStageData> Stored() {
        OpenPrefs(); // read back from the file, as a new process would
        for (auto& [sno, rec] : Lib::UserStageData::RestoreAll(prefs()))
            if (sno == 400) return rec;
        return std::nullopt;
    }
};

TEST_F(FreeSpins, ARunStartsWithItsTablesAndIsOnTheDeviceAtOnce) {
    StartRun(10);
    EXPECT_EQ(acts, std::vector<int>{11000}); // the open batch settled first
    EXPECT_TRUE(HasFlag(sd->stageSceneState, SS::Es_FS | SS::Es_Play));
    EXPECT_EQ(sd->enumGen, EnumGenState::Es_FS);
    EXPECT_EQ(sd->baseRule, &sd->jsonRule_Engine.rule.fs);
    EXPECT_EQ(sd->fsTotalMoney, 0);
    EXPECT_EQ(Count("freeStrips"), 1);
    EXPECT_EQ(Count("gen"), 1);
    const int forced = sd->fsForceHitCurrent;
    EXPECT_TRUE(forced == 4 || forced == 6 || forced == 8) << forced;

    const std::optional<Lib::UserStageData> stored = Stored();
    ASSERT_TRUE(stored);
    const Lib::UserStageClass* part = stored->RoomClass(0);
    ASSERT_TRUE(part && part->sState);
    const auto state = Lib::JsonText::Parse(*part->sState);
    EXPECT_EQ(state["fs"], Lib::JsonText::Parse(R"({"cnt":10,"max":10,"co":0})"));
}

TEST_F(FreeSpins, TheFirstFreeSpinStartsByItselfAfterTheChange) {
    StartRun(10);
    Seconds(1.5f); // the change
    EXPECT_TRUE(watch_->Finished(EnumActionState::Engine_FreeSpin));
    EXPECT_EQ(Count("uiSpin"), 0);
    Seconds(1.0f); // the automatic spin's wait
    EXPECT_EQ(Count("uiSpin"), 1);
}

struct ChangeCase {
    Lib::EnumStageSceneState heldBy; // a state word set while the change plays
    int firstSpins;                  // spins started by themselves once the change is through
};

class FreeSpinChange : public FreeSpins, public ::testing::WithParamInterface<ChangeCase> {};

// Only a bonus game under way holds the run's first spin on this engine: one that is next does not.
TEST_P(FreeSpinChange, OnlyABonusGameUnderWayHoldsTheFirstSpin) {
    const ChangeCase c = GetParam();
    StartRun(10);
    Seconds(0.5f);
    sd->stageSceneState |= c.heldBy;
    Seconds(1.0f); // the rest of the change
    EXPECT_TRUE(watch_->Finished(EnumActionState::Engine_FreeSpin));
    Seconds(1.0f); // the automatic spin's wait
    EXPECT_EQ(Count("uiSpin"), c.firstSpins);
}

INSTANTIATE_TEST_SUITE_P(Holds, FreeSpinChange,
                         ::testing::Values(ChangeCase{Lib::EnumStageSceneState::Es_None, 1},
                                           ChangeCase{Lib::EnumStageSceneState::Es_BonusNext, 1},
                                           ChangeCase{Lib::EnumStageSceneState::Es_BonusGame, 0}));

// This engine's watchdog keeps its own limit over the change back to normal spins.
TEST_F(FreeSpins, TheChangeBackToNormalSpinsIsNotWatchedLonger) {
    sd->FSChangeTime = 1.5f;
    eng->NormalSpin();
    Seconds(0.1f);
    EXPECT_TRUE(watch_->extends.empty());
    EXPECT_FALSE(watch_->Finished(EnumActionState::Engine_NormalSpin));
    Seconds(1.5f);
    EXPECT_TRUE(watch_->Finished(EnumActionState::Engine_NormalSpin));
}

TEST_F(FreeSpins, FreeSpinsAskedWhileTheReelsTurnOnlyChangeTheMode) {
    sd->stageSceneState = SS::Es_Spin;
    sd->fsCnt = sd->fsMax = 5;
    eng->FreeSpin();
    EXPECT_TRUE(HasFlag(sd->stageSceneState, SS::Es_FS));
    EXPECT_EQ(Count("freeStrips"), 0);
    EXPECT_EQ(Count("gen"), 0);
}

TEST_F(FreeSpins, ARunKilledInPlayResumesWhereItWas) {
    StartRun(10);
    sd->fsCnt = 6; // four spins played before the process died
    sd->fsTotalMoney = 450;
    Lib::EventBag::Invoke(E::Ev_SaveStateLocal);
    ASSERT_TRUE(Lib::KeepOnDevice(gd()));

    // A new process: the records as the device holds them, a new stage scene over them.
    std::optional<Lib::UserStageData> stored = Stored();
    ASSERT_TRUE(stored);
    engine::Engine::Get().DestroyImmediate(eng->gameObject());
    engine::Engine::Get().DestroyImmediate(sd->gameObject());
    gd().userStageData.clear();
    gd().userStageData[400] = *stored;
    events.clear();
    engine::GameObject* go = engine::GameObject::Create("StageSceneData");
    go->SetActive(false);
    sd = go->AddComponent<StageSceneData>();
    sd->gameId = 400;
    sd->jsonRule_Engine.rule.ns.reel.stripSlotCnt = {3, 3, 3, 3, 3};
    sd->FSChangeTime = 1;
    go->SetActive(true);
    sd->EventRegister();
    eng = engine::GameObject::Create("Engine_Std")->AddComponent<Play::Engine_Std>();

    Frames(5); // the hub's start applies the saved state; the engine resumes the run a frame later
    EXPECT_EQ(sd->fsCnt, 6);
    EXPECT_EQ(sd->fsMax, 10);
    EXPECT_EQ(sd->fsTotalMoney, 450);
    EXPECT_TRUE(HasFlag(sd->stageSceneState, SS::Es_FS));
    EXPECT_TRUE(HasFlag(sd->nextState, SS::Es_FS));
    EXPECT_EQ(sd->baseRule, &sd->jsonRule_Engine.rule.fs);
    EXPECT_EQ(Count("freeStrips"), 1);
    EXPECT_GE(Count("gen"), 1);
    Seconds(2.5f); // no announcement, then the next free spin by itself
    EXPECT_EQ(Count("uiSpin"), 1);
}

TEST_F(FreeSpins, TheRunsEndShowsItsResultAndGoesBackToNormalSpins) {
    gd().fs.autoClose = true;
    gd().fs.autoCloseTi = 3;
    auto* popup = engine::GameObject::Create("FSPopup");
    sd->FSPopup = popup;
    popup->SetActive(false);
    sd->stageSceneState = SS::Es_Play | SS::Es_FS;
    sd->nextState = SS::Es_Play;
    sd->fsCnt = 0;
    sd->fsMax = 10;
    sd->fsTotalMoney = 1234;
    sd->multiplier = 2;
    eng->actionQueue = {Action::FreeSpinEnd};
    Lib::EventBag::Invoke(E::EvNg_Action);
    EXPECT_EQ(gd().changeCoin, 1234);
    EXPECT_FALSE(HasFlag(sd->stageSceneState, SS::Es_Play));
    Seconds(2.2f);
    EXPECT_TRUE(watch_->Finished(EnumActionState::Engine_FreeSpinEnd));
    Frames(1);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_TRUE(HasFlag(gd().topState, Lib::EnumTopState::Es_Popup));
    // The popup closes by itself after its time: the run ends and the machine changes back.
    Seconds(3.2f);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(HasFlag(sd->stageSceneState, SS::Es_FS));
    EXPECT_EQ(sd->fsTotalMoney, 0);
    EXPECT_EQ(gd().evTop_CoinChange, 1234.0f);
    EXPECT_GE(Count("changeNS"), 1);
    const std::optional<Lib::UserStageData> stored = Stored();
    ASSERT_TRUE(stored && stored->RoomClass(0) && stored->RoomClass(0)->sState);
    EXPECT_EQ(Lib::JsonText::Parse(*stored->RoomClass(0)->sState)["fs"], nullptr);
}

TEST_F(FreeSpins, ASecondCloseOfTheResultFindsTheRunClosed) {
    sd->stageSceneState = SS::Es_Play | SS::Es_FS;
    eng->CloseFreeSpin();
    const std::vector<Action> afterFirst = Queue();
    eng->CloseFreeSpin();
    EXPECT_EQ(Queue(), afterFirst);
}

TEST_F(FreeSpins, ATotalPaidRunEndsWithItsOwnResult) {
    sd->jsonRule_Engine.rule.bonusFS.totalMoney = true;
    sd->stageSceneState = SS::Es_Play | SS::Es_FS;
    eng->actionQueue = {Action::FreeSpinEnd};
    Lib::EventBag::Invoke(E::EvNg_Action);
    Seconds(2.2f);
    EXPECT_EQ(Count("freeSpinEnd"), 1);
}

TEST_F(FreeSpins, AChosenPackageSetsTheRunAndAChoiceNotOfferedIsRefused) {
    sd->jsonRule_Pay.payNS.scatter.type = EnumScatterType::Select;
    sd->fsSelect = {{5, 2}, {10, 1}};
    sd->stageSceneState = SS::Es_Play;
    Lib::EventBag::Invoke(E::EvScNg_PlayScatterEn); // the select scatter's end enters the run
    EXPECT_TRUE(HasFlag(sd->stageSceneState, SS::Es_FS));
    EXPECT_EQ(sd->baseRule, &sd->jsonRule_Engine.rule.fs); // its results are free-spin results
    eng->FsSelect(2);
    EXPECT_EQ(sd->fsCnt, 0);
    eng->FsSelect(0);
    EXPECT_EQ(sd->fsCnt, 5);
    EXPECT_EQ(sd->fsMax, 5);
    EXPECT_EQ(sd->scatterPay, 5);
    EXPECT_EQ(sd->multiplier, 2.0f);
}

TEST_F(FreeSpins, TheResultFormulaShowsBaseTimesMultiplier) {
    auto* a = engine::GameObject::Create("formula")->AddComponent<engine::Text>();
    eng->fsResultFormulaText = a;
    sd->stageSceneState = SS::Es_Play | SS::Es_FS;
    sd->fsTotalMoney = 3000;
    sd->multiplier = 3;
    eng->actionQueue = {Action::FreeSpinEnd};
    Lib::EventBag::Invoke(E::EvNg_Action);
    Seconds(2.2f);
    EXPECT_EQ(a->text(), "1,000 x 3.0 = 3,000");
}

} // namespace
} // namespace Tarvo::StageScene::testing
