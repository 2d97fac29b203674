#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "top_bar/TopBarFixture.h"
#include "top_bar/top/TopBarBuild.h"

#include "core/base/UtilEnum.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/ChipSetting.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneManager.h"
#include "platform/storage/Preferences.h"

namespace Tarvo::Lib {
namespace {

using Top::UITop;
using Top::testing::TextOf;
using E = EnumEvent;
using S = EnumStageSceneState;

bool Has(EnumTopState s, EnumTopState f) { return UtilEnum::HasState(s, f); }

class TopButtons : public testing::TopBarFixture {
protected:
    TopButtons() {
        gd().enumSceneState = EnumSceneState::Es_StageScene;
        gd().usr.pf = 0;
        gd().selectSNo = 100;
        gd().selectRClass = 1;
        StageListData s;
        s.sNo = 100;
        s.line = 25;
        gd().selectedStage = s;
        gd().stageInfo[100] = s;
        gd().userStageData[100].rClass[1] = UserStageClass{};
        gd().CheckState = [this](S s) { return (static_cast<int>(s) & stageState) != 0; };
        bar = Top::testing::MakeBar(gd());
        e.scenes().AddSceneSource([](const std::string& name) -> std::optional<engine::SceneText> {
            if (name != "StageLoad") return std::nullopt;
            return engine::SceneText{R"({"objects": []})", name + ".json"};
        });
        e.scenes().AddSceneLoaded(
            [this](const engine::Scene& sc, engine::LoadSceneMode) { loaded.push_back(sc.name); });
    }
    ~TopButtons() override { gd().CheckState = nullptr; }

    int stageState = 0;
    std::vector<std::string> loaded;
    engine::Ref<UITop> bar;
};

TEST_F(TopButtons, LeavingAStageGoesInTheSettledOrder) {
    gd().userStageData[100].rClass[1]->sInfo.jptbm = 40;
    gd().topState = EnumTopState::Es_Option | EnumTopState::Es_Disappear | EnumTopState::Es_Popup;
    engine::Time::SetTimeScale(0);
    std::vector<std::string> steps;
    const auto a = EventBag::AddListening(E::EvSd_SendLast, [&] {
        steps.push_back(engine::Time::timeScale() == 1 ? "send last at time 1" : "send last frozen");
    });
    const auto b = EventBag::AddListening(E::Ev_SaveStateNow, [&] {
        const bool closed = !Has(gd().topState, EnumTopState::Es_Option) && !bar->optionAni->gameObject()->activeSelf();
        steps.push_back(closed ? "save after the menu closed" : "save with the menu open");
    });
    const auto c = EventBag::AddListening(E::EvNet_SendJPCoin, [&] {
        const bool written = platform::Preferences::Current().HasKey("userstages");
        steps.push_back(written ? "jackpot coin after the save" : "jackpot coin before the save");
    });
    bar->Lobby();
    EventBag::RemoveListening(E::EvSd_SendLast, a);
    EventBag::RemoveListening(E::Ev_SaveStateNow, b);
    EventBag::RemoveListening(E::EvNet_SendJPCoin, c);
    EXPECT_EQ(steps, (std::vector<std::string>{"send last at time 1", "save after the menu closed",
                                               "jackpot coin before the save"}));
    EXPECT_TRUE(platform::Preferences::Current().HasKey("userstages")) << "the records are written";
    EXPECT_FALSE(Has(gd().topState, EnumTopState::Es_Popup)) << "the bar went back under its canvas";
    EXPECT_FALSE(Has(gd().topState, EnumTopState::Es_Disappear));
    EXPECT_TRUE(loaded.empty()) << "the loading scene comes next frame";
    e.RunFrames(2);
    EXPECT_EQ(loaded, std::vector<std::string>{"StageLoad"});
}

TEST_F(TopButtons, NoJackpotCoinLeavesWithoutSendingIt) {
    Watch(E::EvNet_SendJPCoin);
    bar->Lobby();
    EXPECT_TRUE(raised.empty());
    gd().enumSceneState = EnumSceneState::Es_LobbyScene;
    Watch(E::EvSd_SendLast);
    bar->Lobby();
    EXPECT_TRUE(raised.empty()) << "outside a stage there is nothing to leave";
}

TEST_F(TopButtons, TheHomeButtonAsksFirstWhileTheStageIsBusy) {
    struct Case {
        int stage;
        EnumTopState top;
        const char* outcome; // "leave", "ask", "nothing"
    } cases[] = {
        {0, EnumTopState::Es_None, "leave"},
        {static_cast<int>(S::Es_Play | S::Es_Auto), EnumTopState::Es_None, "leave"},
        {static_cast<int>(S::Es_FS), EnumTopState::Es_None, "ask"},
        {static_cast<int>(S::Es_BonusGame), EnumTopState::Es_None, "ask"},
        {static_cast<int>(S::Es_Respin), EnumTopState::Es_None, "ask"},
        {static_cast<int>(S::Es_Spin), EnumTopState::Es_None, "ask"},
        {static_cast<int>(S::Es_Spin | S::Es_Bigwin), EnumTopState::Es_None, "nothing"},
        {0, EnumTopState::Es_Disappear, "nothing"},
        {0, EnumTopState::Es_Disable, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " " + std::to_string(static_cast<int>(c.top)));
        stageState = c.stage;
        gd().topState = c.top;
        gd().ClearPopup();
        bar->stageExit->gameObject()->SetActive(false);
        engine::Time::SetTimeScale(1);
        loaded.clear();
        bar->Click_BtnHome();
        e.RunFrames(3);
        const std::string got = !loaded.empty()                              ? "leave"
                                : bar->stageExit->gameObject()->activeSelf() ? "ask"
                                                                             : "nothing";
        EXPECT_EQ(got, c.outcome);
        if (got == "ask") {
            EXPECT_EQ(engine::Time::timeScale(), 0) << "the stage freezes under the question";
            EXPECT_EQ(gd().PeekPopup(), &bar->stageExitPopup);
            bar->CloseStageExit(); // its close button sets the time going again
            EXPECT_EQ(engine::Time::timeScale(), 1);
            e.RunFor(0.6);
            EXPECT_FALSE(bar->stageExit->gameObject()->activeSelf());
            EXPECT_EQ(gd().PeekPopup(), nullptr);
        }
    }
}

TEST_F(TopButtons, TheJackpotChipPopupCountsTodaysChips) {
    gd().usr.uExt.chipDay = 20261226; // yesterday (local)
    gd().usr.uExt.chipDayCnt = 7;
    gd().usr.uExt.chip = 1234;
    gd().chip.dailyMax = 10;
    bar->Click_BtnSale();
    EXPECT_EQ(gd().usr.uExt.chipDayCnt, 0) << "a new local day";
    EXPECT_EQ(gd().usr.uExt.chipDay, 20261227);
    EXPECT_EQ(TextOf(bar->chipPopupToday), "0/10");
    bar->CloseJackpotChipPopup();
    e.RunFor(1.1);
    EXPECT_EQ(gd().PeekPopup(), nullptr);
    gd().usr.uExt.chipDayCnt = 3;
    bar->Click_BtnSale();
    EXPECT_EQ(TextOf(bar->chipPopupToday), "3/10");
    EXPECT_EQ(TextOf(bar->chipPopupCount), "1,234");
}

TEST_F(TopButtons, TheDetailPanelClosesByItselfAfterFiveSeconds) {
    gd().enumSceneState = EnumSceneState::Es_LobbyScene;
    bar->Click_ExpDetail_Area();
    EXPECT_TRUE(bar->panExpDetail->activeSelf());
    e.RunFor(4.9);
    EXPECT_TRUE(bar->panExpDetail->activeSelf());
    e.RunFor(0.2);
    EXPECT_FALSE(bar->panExpDetail->activeSelf());
    EXPECT_FALSE(Has(gd().topState, EnumTopState::Es_ExpDetail));
    bar->Click_ExpDetail_Area();
    bar->Click_ExpDetail_Area(); // a second tap closes at once
    EXPECT_FALSE(bar->panExpDetail->activeSelf());
}

TEST_F(TopButtons, TheProfileButtonClearsEveryPanelFlagButThePopupOne) {
    gd().enumSceneState = EnumSceneState::Es_LobbyScene;
    Watch(E::EvPop_Profile);
    gd().topState = EnumTopState::Es_Boost | EnumTopState::Es_Mission;
    bar->Click_Profile();
    EXPECT_EQ(gd().topState, EnumTopState::Es_None);
    EXPECT_TRUE(raised.empty());
    e.RunFrames(1);
    EXPECT_EQ(raised, std::vector<E>{E::EvPop_Profile});
}

TEST_F(TopButtons, TheBarSlidesOutAndBackIn) {
    bar->EvTop_Disappear();
    EXPECT_TRUE(Has(gd().topState, EnumTopState::Es_Disappear));
    Watch(E::EvPop_BuyCoin);
    bar->Click_BtnBuy();
    e.RunFrames(1);
    EXPECT_TRUE(raised.empty()) << "every button is ignored while slid out";
    gd().usr.uInfo.coin = 4321;
    EventBag::Invoke(E::EvTop_Appear);
    EXPECT_FALSE(Has(gd().topState, EnumTopState::Es_Disappear));
    EXPECT_EQ(TextOf(bar->txtMoney), "4,321");
}

} // namespace
} // namespace Tarvo::Lib

namespace Tarvo::Lib {
namespace {

TEST_F(TopButtons, TheChipPopupWritesIntoTheStagesOwnFrame) {
    engine::GameObject* root = engine::GameObject::Create("chipFrameRoot");
    gd().chipTopFrameRoot = root->transform();
    engine::GameObject* frame = engine::GameObject::Create("stageFrame", root); // the jackpot-time panel's
    engine::Text* current = Top::testing::MakeText("current", frame);
    engine::Text* today = Top::testing::MakeText("today", frame);
    gd().usr.uExt.chip = 42;
    gd().usr.uExt.chipDay = 20261227;
    gd().usr.uExt.chipDayCnt = 2;
    gd().chip.dailyMax = 5;
    bar->Click_BtnSale();
    EXPECT_EQ(current->text(), "42");
    EXPECT_EQ(today->text(), "2/5");
}

} // namespace
} // namespace Tarvo::Lib
