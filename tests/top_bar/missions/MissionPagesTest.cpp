#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/records/mission/DailyMissionReward.h"
#include "core/records/mission/MissionDataNew.h"
#include "core/records/mission/WeeklyMissionData.h"
#include "core/records/stage/AssetBundleInfo.h"
#include "core/records/stage/StageListData.h"
#include "core/records/stage/StageOrderData.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/text/TextModule.h"
#include "engine/EngineComponents.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game_server/LocalHandlerFixture.h"
#include "top_bar/TopBarComponents.h"
#include "top_bar/missions/MissionItems.h"
#include "top_bar/missions/MissionNew.h"

namespace Tarvo::Top {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::MissionDataNew;
using Lib::MissionItemData;

// The lobby's stage bundles as a test scripts them.
struct ScriptedBundles : IMissionStageBundles {
    std::vector<int> downloaded;
    std::function<void(float)> progress;
    std::function<void(const StageDownloadEnd&)> done;
    bool IsDownloaded(int sno) const override {
        return std::find(downloaded.begin(), downloaded.end(), sno) != downloaded.end();
    }
    void Download(int, std::function<void(float)> p, std::function<void(const StageDownloadEnd&)> d) override {
        progress = std::move(p);
        done = std::move(d);
    }
};

// Sunday 2026-12-27, 19:30 local: the lobby list and stage 800's list.
class MissionPopup : public Lib::testing::LocalHandlerFixture {
protected:
    MissionPopup() {
        auto& g = gd();
        g.mission.assign(7, Lib::WeeklyMissionData{Lib::DailyMissionReward{}, {}});
        g.mission[0] = Lib::WeeklyMissionData{
            Lib::DailyMissionReward{0, 1000, 40, {1.5f, 2.0f}, {2, 3}},
            {MissionDataNew{0, {MissionItemData{100, 2}, MissionItemData{200, 1}, MissionItemData{300, 1}}},
             MissionDataNew{800, {MissionItemData{800510, 5}, MissionItemData{800010, 3}}}}};
        g.dailyMissionRewards = *g.mission[0].info;
        for (const MissionDataNew& m : g.mission[0].val) g.dailyMissionData[m.sNo] = m;
        g.usr.uInfo.lev = 7;
        g.common.baseLevel = 1;
        g.stageOrder.resize(1);
        g.stageOrder[0].sNo = 800;
        Lib::StageListData stage;
        stage.sNo = 800;
        stage.line = 20;
        stage.unLockLev = 5;
        stage.bundle = Lib::AssetBundleInfo{};
        stage.bundle->url = "https://cdn.example/800";
        g.stageInfo[800] = stage;
        g.boost.rate = {{1, 2, 3, 4}};
        g.usr.uLoc.lastBClass = std::vector<int>{2, 0, 0};
        g.usr.uExt.miDay = 20261227;
        g.usr.uExt.miSet[0] = 20100; // 100 and 200 done
        g.usr.uExt.miGet[0] = 100;   // 100 collected
        g.usr.uExt.miCom = std::vector<std::int64_t>{0, 0};
        g.usr.uExt.miComCnt = 1;
        g.networkHandler = engine::Ref<Lib::INetworkHandler>(&server()); // copies the player now

        engine::GameObject* o = engine::GameObject::Create("MissionNew");
        o->SetActive(false);
        popup = o->AddComponent<MissionNew>();
        popup->gaugeText = engine::GameObject::Create("gaugeText")->AddComponent<engine::Text>();
        popup->gauge = engine::GameObject::Create("gauge")->AddComponent<engine::Image>();
        popup->page2StageText = engine::GameObject::Create("page2Text")->AddComponent<engine::Text>();
        popup->page2Parent = engine::GameObject::Create("page2Parent")->AddComponent<engine::RectTransform>();
        popup->iconMask = engine::GameObject::Create("mask")->AddComponent<engine::Image>();
        popup->downloadImage = engine::GameObject::Create("download");
        popup->stageBundles = bundles;
        o->SetActive(true);                        // comes up: listens and hides
        EventBag::Invoke(EnumEvent::EvUI_Mission); // the title's set-up
        EXPECT_TRUE(popup->isInit);
    }
    void Open() {
        EventBag::Invoke(EnumEvent::EvUI_Mission);
        ASSERT_TRUE(popup->gameObject()->activeSelf());
    }
    MissionNew* popup = nullptr;
    std::shared_ptr<ScriptedBundles> bundles = std::make_shared<ScriptedBundles>();
};

TEST(MissionCounts, ReadyAgainstNotCollected) {
    EXPECT_EQ(MissionNew::CountText(3, 5, 1, "en", true), "2/4");
    EXPECT_EQ(MissionNew::CountText(5, 5, 5, "en", true), "<color=#FFF100>All</color>");
    EXPECT_EQ(MissionNew::CountText(5, 5, 5, "JA", true), "<color=#FFF100>完了</color>");
    EXPECT_EQ(MissionNew::CountText(5, 5, 5, "ja", false), "<color=#FFF100>All</color>") << "page 2's header";
}

TEST_F(MissionPopup, TheSetUpDrawsTheStepGaugeWithoutItsButton) {
    EXPECT_EQ(popup->gaugeText->text(), "1/2");
    EXPECT_FLOAT_EQ(popup->gauge->fillAmount(), 0.5f);
}

TEST_F(MissionPopup, PageTwoExpandsTheReadyAndTheCurrentMissions) {
    Open();
    popup->Page2(0);
    ASSERT_EQ(popup->page2Items.size(), 3u);
    EXPECT_EQ(popup->page2StageText->text(), "1/2"); // step 2, one of three collected
    // 100 collected: collapsed; 200 ready: expanded; 300 current: expanded.
    const float want[] = {-30, -110, -220};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(popup->page2Items[i].second->transform()->localPosition().y, want[i]) << i;
    }
    EXPECT_FLOAT_EQ(popup->page2Parent->sizeDelta().y, 270);
    EXPECT_EQ(popup->currentPage2Item.get(), popup->page2Items[2].second.get()) << "the last expanded row";
    popup->BackButton();
    EXPECT_EQ(popup->popupsNo, -1);
    EXPECT_TRUE(popup->page2Items.empty());
}

TEST_F(MissionPopup, PlayEntersADownloadedStageAtTheChosenBet) {
    bundles->downloaded = {800};
    Open();
    popup->Page2(800);
    EXPECT_EQ(popup->state, IconState::Normal);
    popup->PlayButton();
    EXPECT_EQ(gd().selectSNo, 800);
    EXPECT_EQ(gd().selectRClass, 0);
    EXPECT_EQ(gd().betLevel, 2);
    EXPECT_EQ(gd().bettingTable, (std::vector<float>{140, 280, 560, 1120}));
    EXPECT_FLOAT_EQ(gd().betMoney, 560) << "the bet of the chosen level";
    EXPECT_EQ(gd().currentBoostRate, 3);
}

TEST_F(MissionPopup, PlayOnTheRunningStageOnlyCloses) {
    bundles->downloaded = {800};
    gd().enumSceneState = Lib::EnumSceneState::Es_StageScene;
    gd().selectSNo = 800;
    gd().betLevel = 1;
    Open();
    popup->Page2(800);
    popup->PlayButton();
    EXPECT_EQ(gd().betLevel, 1);
    e.RunFor(1.1);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(MissionPopup, ALockedStageShowsItsLockAndIgnoresTaps) {
    gd().usr.uInfo.lev = 4;
    Open();
    popup->Page2(800);
    EXPECT_EQ(popup->state, IconState::Locked);
    popup->IconClick();
    EXPECT_EQ(popup->state, IconState::Locked);
    EXPECT_EQ(bundles->done, nullptr);
}

TEST_F(MissionPopup, ADownloadedStageStartsAtOnceAndAFailedOneCanBeTriedAgain) {
    int errors = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvPop_ErrorStop, [&] { ++errors; });
    Open();
    popup->Page2(800);
    ASSERT_EQ(popup->state, IconState::Download);
    popup->IconClick();
    EXPECT_EQ(popup->state, IconState::Downloading);
    ASSERT_TRUE(bundles->done);
    bundles->progress(0.5f);
    e.RunFrames(2);
    bundles->done(StageDownloadEnd{false, false, "stage bundle CRC error."});
    e.RunFrames(2);
    EXPECT_EQ(popup->state, IconState::Download);
    EXPECT_TRUE(popup->downloadImage->activeSelf());
    EXPECT_EQ(gd().commonPopupString, Lib::TextModule::KeyString::downloadfail_s1);
    e.RunFrames(1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "stage bundle download from https://cdn.example/800 fail. stage bundle CRC error."}));

    // A full disk asks the player to free space; the icon can be tapped again.
    popup->IconClick();
    bundles->done(StageDownloadEnd{false, true, "no space left"});
    e.RunFrames(2);
    EXPECT_EQ(popup->state, IconState::Download);
    EXPECT_EQ(gd().commonPopupString, Lib::TextModule::KeyString::downloadfail_diskfull);

    popup->IconClick();
    bundles->done(StageDownloadEnd{true, false, ""});
    e.RunFor(1.5); // the display fills up
    EXPECT_TRUE(popup->isDownload);
    EXPECT_EQ(popup->state, IconState::Normal);
    EXPECT_EQ(gd().selectSNo, 800) << "the shown popup goes on into the stage";
    EventBag::RemoveListening(EnumEvent::EvPop_ErrorStop, id);
}

TEST_F(MissionPopup, CollectingTheRowThatReachesAStepFillsTheGauge) {
    Open();
    popup->Page2(0);
    MissionItem2* ready = popup->page2Items[1].second.get();
    ready->Complete();
    e.RunFor(1.1); // the row folds away, then the collection counts
    EXPECT_EQ(gd().usr.uExt.miComCnt, 2);
    EXPECT_EQ(popup->gaugeText->text(), "2/2");
    e.RunFor(0.3); // a rise of 0.5 takes a quarter of a second
    EXPECT_FLOAT_EQ(popup->gauge->fillAmount(), 1.0f);
    EXPECT_EQ(popup->page2StageText->text(), "0/1");
}

TEST_F(MissionPopup, TheCountdownBlinksItsColonWhileShown) {
    popup->leftTimeText = engine::GameObject::Create("left")->AddComponent<engine::Text>();
    Open();
    // 19:30 local: four hours and thirty minutes to midnight.
    EXPECT_EQ(popup->leftTimeText->text(), MissionNew::LeftTimeText(4 * 3600 + 30 * 60, "ko", false));
    e.RunFor(0.55);
    EXPECT_EQ(popup->leftTimeText->text(), MissionNew::LeftTimeText(4 * 3600 + 30 * 60, "ko", true));
    e.RunFor(0.5); // a second on: the clock has moved into the next minute down
    EXPECT_EQ(popup->leftTimeText->text(), MissionNew::LeftTimeText(4 * 3600 + 29 * 60 + 59, "ko", false));
}

TEST_F(MissionPopup, AfterARequestTheNextOpeningOnlySetsUpAgain) {
    int requests = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvNet_Mission, [&] { ++requests; });
    popup->SendRequest();
    e.RunFrames(1);
    EXPECT_EQ(requests, 1);
    EventBag::Invoke(EnumEvent::EvUI_Mission);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(popup->netReqWait);
    Open();
    EventBag::RemoveListening(EnumEvent::EvNet_Mission, id);
}

TEST_F(MissionPopup, TheShippedPopupListsAndCollects) {
    engine::RegisterEngineComponents();
    Lib::RegisterTopBarComponents();
    engine::Engine::Get().Destroy(popup->gameObject()); // one popup hears the missions
    e.RunFrames(1);
    engine::Result<engine::GameObject*> made = engine::SceneLoader::InstantiateResource("Top/MissionNew", nullptr);
    ASSERT_TRUE(made) << made.error();
    MissionNew* shipped = (*made)->GetComponent<MissionNew>();
    ASSERT_NE(shipped, nullptr);
    EXPECT_FLOAT_EQ(shipped->smallHeight, 20);
    EXPECT_FLOAT_EQ(shipped->bigHeight, 50);
    EventBag::Invoke(EnumEvent::EvUI_Mission); // set up
    ASSERT_TRUE(shipped->isInit);
    ASSERT_EQ(shipped->page1Items.size(), 2u) << "the lobby list and stage 800's";
    EXPECT_EQ(shipped->page1Items[0].second->countText->text(), "1/2");
    EventBag::Invoke(EnumEvent::EvUI_Mission); // open
    ASSERT_TRUE((*made)->activeSelf());
    EXPECT_EQ(shipped->gaugeText->text(), "1/2");

    engine::Button* open = shipped->page1Items[0].second->gameObject()->GetComponentInChildren<engine::Button>(true);
    ASSERT_NE(open, nullptr);
    open->onClick.Invoke();
    ASSERT_EQ(shipped->popupsNo, 0);
    ASSERT_EQ(shipped->page2Items.size(), 3u);
    MissionItem2* ready = shipped->page2Items[1].second.get();
    EXPECT_TRUE(ready->bigObj->activeSelf());
    EXPECT_TRUE(ready->collectButton->interactable());
    ready->collectButton->onClick.Invoke();
    e.RunFor(1.1);
    EXPECT_EQ(gd().usr.uExt.miComCnt, 2);
    EXPECT_EQ(shipped->gaugeText->text(), "2/2");
    EXPECT_TRUE(shipped->collectButton->activeSelf()) << "the step can be collected";
}

} // namespace
} // namespace Tarvo::Top
