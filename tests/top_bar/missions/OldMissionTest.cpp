#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/settings/CommonSetting.h"
#include "core/text/TextModule.h"
#include "engine/EngineComponents.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"
#include "game_server/LocalHandlerFixture.h"
#include "top_bar/TopBarComponents.h"
#include "top_bar/missions/Mission.h"

namespace Tarvo::Top {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::MissionData;

// The lobby's stage bundles as the older window's test scripts them.
struct OlderWindowBundles : IMissionStageBundles {
    std::vector<int> held;
    std::function<void(const StageDownloadEnd&)> done;
    bool IsDownloaded(int sno) const override { return std::find(held.begin(), held.end(), sno) != held.end(); }
    void Download(int, std::function<void(float)>, std::function<void(const StageDownloadEnd&)> d) override {
        done = std::move(d);
    }
};

// Sunday 2026-12-27: the older window with its daily-total row in the scene.
class OlderMissions : public Lib::testing::LocalHandlerFixture {
protected:
    OlderMissions() {
        (void)gd();
        (void)EventBag::Instance();
        gd().usr.uExt.miDay = 20261227;
        engine::GameObject* o = engine::GameObject::Create("Mission");
        o->SetActive(false);
        window = o->AddComponent<Mission>();
        window->dailyTotal = engine::GameObject::Create("total")->AddComponent<MissionItem>();
        o->SetActive(true);
        e.RunFrames(1); // started: hidden
        acts = EventBag::AddListening(EnumEvent::EvNet_Send, [this] { sent.push_back(gd().actID); });
    }
    ~OlderMissions() override { EventBag::RemoveListening(EnumEvent::EvNet_Send, acts); }
    static MissionData Daily(int mid, int max, int coins) {
        MissionData m;
        m.mId = mid;
        m.max = max;
        m.reward = Lib::RewardData{0, coins};
        return m;
    }
    Mission* window = nullptr;
    std::vector<int> sent;
    Lib::EventBag::ListenerId acts = 0;
};

TEST_F(OlderMissions, WithoutItsListsItNeverShows) {
    gd().usr.uExt.miDay = 20261226;
    gd().uMission[0] = Lib::UserMissionData{0, 0, 3};
    gd().completedMId = {100};
    int badges = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvMs_Mission, [&] { ++badges; });
    EventBag::Invoke(EnumEvent::EvUI_Mission);
    EventBag::Invoke(EnumEvent::EvUI_Mission);
    e.RunFrames(1);
    EXPECT_FALSE(window->isInit);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_EQ(gd().uMission[0].cnt, 0) << "a new mission day still resets the daily total";
    EXPECT_EQ(badges, 2);
    EventBag::RemoveListening(EnumEvent::EvMs_Mission, id);
}

TEST_F(OlderMissions, OnlyTheDailyTotalWithEmptyLists) {
    gd().dailyTotalMission = Daily(0, 0, 100);
    EventBag::Invoke(EnumEvent::EvUI_Mission);
    ASSERT_TRUE(window->isInit);
    EXPECT_EQ(window->dailyTotal->maxCount, 0);
    EXPECT_EQ(gd().completedMId, (std::vector<int>{0})) << "a target of 0 is reached at once";
    EXPECT_TRUE(window->mainMissions.empty());
    EXPECT_TRUE(window->dailyMissions.empty());
}

TEST_F(OlderMissions, RowsCountTheirEventsAndCollect) {
    gd().usr.uInfo.lev = 10;
    gd().common.baseLevel = 1;
    gd().dailyTotalMission = Daily(0, 0, 100);
    gd().dailyMission = {Daily(540, 5, 200), Daily(530, 10000, 300), Daily(700, 2, 400), Daily(3002, 1, 50)};
    Lib::MainMissionData main;
    main.mId = 110;
    main.stepData = {Lib::StepData{1, 0, 1000}, Lib::StepData{2, 0, 2000}};
    gd().mainMission = {main};
    EventBag::Invoke(EnumEvent::EvUI_Mission);
    ASSERT_TRUE(window->isInit);
    EXPECT_EQ(window->dailyTotal->maxCount, 4);
    MissionItem* scatter = window->FindItem(540);
    MissionItem* coins = window->FindItem(530);
    MissionItem* fsSpins = window->FindItem(700);
    MissionItem* stage = window->FindItem(3002);
    MissionItem* lotto = window->FindItem(110);
    ASSERT_TRUE(scatter && coins && fsSpins && stage && lotto);

    gd().CheckScatterCount = [] { return 3; };
    EventBag::Invoke(EnumEvent::EvRgNg_SpinEn);
    EXPECT_EQ(scatter->currentCount, 3);
    gd().evTop_CoinChange = 2500.9f;
    EventBag::Invoke(EnumEvent::EvTop_CoinChange);
    EXPECT_EQ(coins->currentCount, 2500);
    bool fs = false;
    gd().CheckState = [&](Lib::EnumStageSceneState s) { return fs && s == Lib::EnumStageSceneState::Es_FS; };
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(fsSpins->currentCount, 0) << "spins outside free spins";
    fs = true;
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(fsSpins->currentCount, 1);

    EventBag::Invoke(EnumEvent::EvMs_Plot3);
    EXPECT_EQ(stage->currentCount, 0) << "a stage row counts only in its stage";
    gd().selectSNo = 300;
    stage->maxCount = stage->missionData.max = 5;
    EventBag::Invoke(EnumEvent::EvMs_StageIn);
    EventBag::Invoke(EnumEvent::EvMs_Plot3);
    EXPECT_EQ(stage->currentCount, 1);
    EventBag::Invoke(EnumEvent::EvMs_StageOut);
    EventBag::Invoke(EnumEvent::EvMs_Plot3);
    EXPECT_EQ(stage->currentCount, 1) << "left: no more counting";
    EventBag::Invoke(EnumEvent::EvMs_StageIn);
    EventBag::Invoke(EnumEvent::EvMs_Plot3);
    EXPECT_EQ(stage->currentCount, 2) << "entered again: once per signal";

    // The main mission: its first step, then its last.
    std::int64_t credited = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvTop_CoinAni, [&] { credited += gd().coinAniMoney; });
    EventBag::Invoke(EnumEvent::Ev_EndLotto);
    lotto->Collect();
    EXPECT_EQ(credited, 10000);
    EXPECT_EQ(sent.back(), Lib::kSockActMissionStep);
    EXPECT_EQ(gd().uMission[110].step, 1);
    lotto->InitMain(main);
    EXPECT_EQ(lotto->maxCount, 2);
    EventBag::Invoke(EnumEvent::Ev_EndLotto);
    EventBag::Invoke(EnumEvent::Ev_EndLotto);
    lotto->Collect();
    EXPECT_EQ(lotto->currentCount, -1) << "finished at its last step";
    EXPECT_EQ(gd().uMission[110].step, 1);

    // A daily mission: the daily total counts it.
    EventBag::Invoke(EnumEvent::Ev_Spin);
    fsSpins->Collect();
    e.RunFrames(1);
    EXPECT_EQ(fsSpins->currentCount, -1);
    EXPECT_EQ(window->dailyTotal->currentCount, 1);
    EXPECT_EQ(sent.back(), Lib::kSockActMissionReward);
    EventBag::RemoveListening(EnumEvent::EvTop_CoinAni, id);
}

TEST_F(OlderMissions, ARowsNewCountIsKeptInThePlayersRecordAndComesBackWithTheRow) {
    gd().usr.uInfo.lev = 10;
    gd().common.baseLevel = 1;
    gd().dailyTotalMission = Daily(0, 0, 100);
    gd().dailyMission = {Daily(540, 5, 200)};
    EventBag::Invoke(EnumEvent::EvUI_Mission);
    ASSERT_TRUE(window->isInit);
    MissionItem* scatter = window->FindItem(540);
    ASSERT_TRUE(scatter);
    gd().CheckScatterCount = [] { return 3; };
    EventBag::Invoke(EnumEvent::EvRgNg_SpinEn);
    EXPECT_EQ(gd().uMission[540].cnt, 3);
    // The next run builds the row afresh from the list and takes the count from the record.
    scatter->InitDaily(Daily(540, 5, 200), std::nullopt);
    EXPECT_EQ(scatter->missionData.cnt, 3);
}

TEST_F(OlderMissions, TheMissionListRequestNeverReachesTheInAppServer) {
    gd().networkHandler = engine::Ref<Lib::INetworkHandler>(&server()); // takes the acts' event for itself
    const auto spy = EventBag::AddListening(EnumEvent::EvNet_Send, [this] { sent.push_back(gd().actID); });
    gd().dailyTotalMission = Daily(0, 1, 100);
    gd().usr.uExt.miDay = 20261226; // a new mission day: the list is asked for at once
    EventBag::Invoke(EnumEvent::EvUI_Mission);
    EventBag::Invoke(EnumEvent::EvUI_Mission);
    ASSERT_TRUE(window->gameObject()->activeSelf());
    EXPECT_EQ(sent, (std::vector<int>{Lib::kSockActDailyMissions}));
    EXPECT_TRUE(log_.Contains("mission list request kept from the in-app server"));
    EventBag::RemoveListening(EnumEvent::EvNet_Send, spy);
}

TEST_F(OlderMissions, AStageRowsFailedDownloadSaysWhyAndAKeptOneIsPlayable) {
    auto bundles = std::make_shared<OlderWindowBundles>();
    window->stageBundles = bundles;
    gd().usr.uInfo.lev = 10;
    Lib::StageListData stage;
    stage.sNo = 300;
    stage.unLockLev = 5;
    gd().stageInfo[300] = stage;
    gd().dailyTotalMission = Daily(0, 0, 100);
    gd().dailyMission = {Daily(3002, 1, 50)};
    EventBag::Invoke(EnumEvent::EvUI_Mission);
    ASSERT_TRUE(window->isInit);
    MissionItem* row = window->FindItem(3002);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->state, IconState::Download);
    EventBag::Invoke(EnumEvent::EvUI_Mission); // shown: its rows run
    ASSERT_TRUE(window->gameObject()->activeSelf());
    int errors = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvPop_ErrorStop, [&] { ++errors; });
    struct Case {
        StageDownloadEnd end;
        Lib::TextModule::KeyString text;
    };
    for (const Case& c : {Case{{false, true, "no space left"}, Lib::TextModule::KeyString::downloadfail_diskfull},
                          Case{{false, false, "HTTP/1.1 404"}, Lib::TextModule::KeyString::downloadfail_s1}}) {
        gd().commonPopupString = Lib::TextModule::KeyString::webconnfail;
        row->IconClick();
        ASSERT_TRUE(bundles->done);
        bundles->done(c.end);
        e.RunFrames(2);
        EXPECT_EQ(row->state, IconState::Download) << c.end.reason;
        EXPECT_EQ(gd().commonPopupString, c.text) << c.end.reason;
        bundles->done = nullptr;
    }
    EXPECT_EQ(errors, 2);
    row->IconClick();
    bundles->done(StageDownloadEnd{true, false, ""});
    e.RunFor(1.5);
    EXPECT_TRUE(row->isDownload);
    EXPECT_EQ(row->state, IconState::Normal);
    EXPECT_EQ(gd().selectSNo, 300) << "the shown window goes on into the stage";
    EXPECT_EQ(gd().selectRClass, 0);
    EventBag::RemoveListening(EnumEvent::EvPop_ErrorStop, id);
}

TEST_F(OlderMissions, TheShippedWindowBuildsItsRowsOpensCollectsAndCloses) {
    engine::RegisterEngineComponents();
    Lib::RegisterTopBarComponents();
    engine::Engine::Get().Destroy(window->gameObject()); // one window hears the missions
    e.RunFrames(1);
    engine::Result<engine::GameObject*> made = engine::SceneLoader::InstantiateResource("Top/Mission", nullptr);
    ASSERT_TRUE(made) << made.error();
    Mission* shipped = (*made)->GetComponent<Mission>();
    ASSERT_NE(shipped, nullptr);
    ASSERT_NE(shipped->dailyTotal, nullptr) << "the daily-total row of the window";
    e.RunFrames(1); // started: hidden
    EXPECT_FALSE((*made)->activeSelf());

    gd().usr.uInfo.lev = 10;
    gd().common.baseLevel = 1;
    gd().dailyTotalMission = Daily(0, 0, 100);
    gd().dailyMission = {Daily(710, 2, 400), Daily(720, 1000, 300)};
    Lib::MainMissionData main;
    main.mId = 110;
    main.stepData = {Lib::StepData{1, 0, 1000}};
    gd().mainMission = {main};
    EventBag::Invoke(EnumEvent::EvUI_Mission); // built
    ASSERT_TRUE(shipped->isInit);
    ASSERT_EQ(shipped->mainMissions.size(), 1u);
    ASSERT_EQ(shipped->dailyMissions.size(), 2u);
    // Rows from the window's own template, under its grids, which grow with them.
    EXPECT_EQ(shipped->mainMissions[0].second->gameObject()->parent(), shipped->mainParent->gameObject());
    EXPECT_FLOAT_EQ(shipped->dailyParent->sizeDelta().y, 90 * 2 + 10 * 3);
    EXPECT_EQ(shipped->dailyTotal->maxCount, 2);

    EventBag::Invoke(EnumEvent::EvUI_Mission); // opened
    ASSERT_TRUE((*made)->activeSelf());
    // The page toggle switches to the daily page and back.
    shipped->mainPageButton->SetIsOn(false);
    EXPECT_TRUE(shipped->dailyPage->activeSelf());
    EXPECT_FALSE(shipped->mainPage->activeSelf());
    shipped->mainPageButton->SetIsOn(true);
    EXPECT_TRUE(shipped->mainPage->activeSelf());

    // The lotto row counts and its collect button pays through the coin animation.
    std::int64_t credited = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvTop_CoinAni, [&] { credited += gd().coinAniMoney; });
    MissionItem* lotto = shipped->FindItem(110);
    ASSERT_NE(lotto, nullptr);
    EXPECT_FALSE(lotto->collectButton->interactable());
    EventBag::Invoke(EnumEvent::Ev_EndLotto);
    EXPECT_EQ(lotto->counts->text(), "1/1");
    ASSERT_TRUE(lotto->collectButton->interactable());
    lotto->collectButton->onClick.Invoke();
    EXPECT_EQ(credited, 10000);
    EXPECT_EQ(sent.back(), Lib::kSockActMissionStep);

    engine::GameObject* close = (*made)->FindChild("CloseButton");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->onClick.Invoke();
    e.RunFor(1.1);
    EXPECT_FALSE((*made)->activeSelf());
    EXPECT_EQ(gd().PopupCount(), 0);
    EventBag::RemoveListening(EnumEvent::EvTop_CoinAni, id);
}

} // namespace
} // namespace Tarvo::Top
