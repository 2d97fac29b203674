#include "core/store/GlobalData.h"
#include "core/store/IPopup.h"
#include "engine/assets/AssetBundle.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/SharedRandom.h"
#include "core/containers/ImageArrayDictionary.h"
#include "core/containers/ImageDictionary.h"
#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/RecordMap.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/records/social/FriendData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/BetSetting.h"
#include "core/settings/ExpSetting.h"
#include "core/settings/LevelUpSetting.h"
#include "core/settings/RoomClassSetting.h"
#include "core/store/GlobalDataFixture.h"
#include "core/store/KeepOnDevice.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "engine/assets/Assets.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "platform/services/DeviceBridge.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/PurchaseService.h"

namespace Tarvo::Lib {
namespace {

using testing::GlobalDataFixture;

// A popup on a scene object that records what the stack asks of it.
struct TestPopup : engine::Component, IPopup {
    std::vector<std::string>* calls = nullptr;
    std::string tag;
    void ClosePopup() override { calls->push_back("close " + tag); }
    void DisablePopup() override { calls->push_back("disable " + tag); }
};
// Stands in for the free-spin result popup: a feature popup keeps the stage's sound.
struct FeatureTestPopup : TestPopup {};

class PopupStack : public GlobalDataFixture {
protected:
    PopupStack() {
        GlobalData::RegisterFeaturePopup<FeatureTestPopup>();
        EventBag::AddListening(EnumEvent::EvSn_Pause, [this] { heard.push_back("pause"); });
        EventBag::AddListening(EnumEvent::EvSn_Resume, [this] { heard.push_back("resume"); });
    }
    template <class T = TestPopup>
    T* Make(const std::string& tag) {
        auto* p = engine::GameObject::Create(tag)->AddComponent<T>();
        p->calls = &calls;
        p->tag = tag;
        return p;
    }
    std::vector<std::string> heard, calls;
};

TEST_F(PopupStack, PushInAStagePausesSoundExceptForFeaturePopups) {
    struct Case {
        EnumSceneState scene;
        bool feature;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {EnumSceneState::Es_StageScene, false, {"pause"}},
        {EnumSceneState::Es_StageScene, true, {}},
        {EnumSceneState::Es_LobbyScene, false, {}},
        {EnumSceneState::Es_LobbyScene, true, {}},
        {EnumSceneState::Es_Title, false, {}},
    };
    for (const Case& c : cases) {
        heard.clear();
        gd().ClearPopup();
        gd().enumSceneState = c.scene;
        IPopup* p = c.feature ? static_cast<IPopup*>(Make<FeatureTestPopup>("f")) : Make("p");
        gd().PushPopup(p);
        EXPECT_EQ(heard, c.heard) << "scene " << static_cast<int>(c.scene) << " feature " << c.feature;
        EXPECT_EQ(gd().PeekPopup(), p);
    }
}

TEST_F(PopupStack, LastRemovalInAStageClearsFlagAndResumesNextFrame) {
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    auto* a = Make("a");
    auto* b = Make("b");
    gd().PushPopup(a);
    gd().PushPopup(b);
    gd().topState = EnumTopState::Es_Popup | EnumTopState::Es_Base;
    heard.clear();

    EXPECT_EQ(gd().PopupRemove(true), b); // two open: nothing raised, the flag stays
    e.RunFrames(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(HasFlag(gd().topState, EnumTopState::Es_Popup));
    EXPECT_TRUE(gd().IsLastPopup());

    EXPECT_EQ(gd().PopupRemove(true), a);
    EXPECT_FALSE(HasFlag(gd().topState, EnumTopState::Es_Popup));
    EXPECT_TRUE(HasFlag(gd().topState, EnumTopState::Es_Base));
    EXPECT_TRUE(heard.empty()); // one frame later, not at once
    e.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"resume"}));

    EXPECT_EQ(gd().PopupRemove(true), nullptr);
    EXPECT_EQ(gd().PeekPopup(), nullptr);
    EXPECT_TRUE(log_.Contains("remove popup TestPopup"));
}

TEST_F(PopupStack, RemovalWithoutResumeOrOutsideAStageRaisesNothing) {
    for (auto [scene, resume] :
         {std::pair{EnumSceneState::Es_StageScene, false}, std::pair{EnumSceneState::Es_LobbyScene, true}}) {
        gd().enumSceneState = scene;
        gd().PushPopup(Make("a"));
        heard.clear();
        gd().topState = EnumTopState::Es_Popup;
        ASSERT_NE(gd().PopupRemove(resume), nullptr);
        e.RunFrames(2);
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(gd().topState, EnumTopState::Es_None);
    }
}

TEST_F(PopupStack, ClearDisablesEveryPopupNewestFirstAndClearsTheFlag) {
    gd().PushPopup(Make("a"));
    gd().PushPopup(Make("b"));
    gd().topState = EnumTopState::Es_Popup;
    gd().ClearPopup();
    EXPECT_EQ(calls, (std::vector<std::string>{"disable b", "disable a"}));
    EXPECT_EQ(gd().PopupCount(), 0);
    EXPECT_EQ(gd().topState, EnumTopState::Es_None);
}

TEST_F(PopupStack, CloseAsksTheTopPopupAndADeadPopupIsDropped) {
    auto* a = Make("a");
    auto* b = Make("b");
    gd().PushPopup(a);
    gd().PushPopup(b);
    gd().ClosePopup();
    EXPECT_EQ(calls, (std::vector<std::string>{"close b"}));
    e.Destroy(b->gameObject()); // gone without taking itself off
    EXPECT_EQ(gd().PeekPopup(), a);
    EXPECT_EQ(gd().PopupCount(), 1);
}

// --- Scene change ---

TEST_F(GlobalDataFixture, ChangeScenePutsTheTopBarBackInPlaceAndSizeUnderItsCanvas) {
    GlobalData& g = gd();
    auto* canvas = engine::GameObject::Create("TopCanvas");
    engine::GameObject::Create("first", canvas);
    auto* stageTop = engine::GameObject::Create("StageTop");
    auto* top = engine::GameObject::Create("Top", stageTop);
    auto* rect = static_cast<engine::RectTransform*>(top->UseTransform(std::make_unique<engine::RectTransform>()));
    rect->SetAnchoredPosition(engine::Vector2(40, -300)); // where a stage had moved it
    rect->SetSizeDelta(engine::Vector2(1280, 120));
    top->transform()->SetLocalScale(engine::Vector3(0.5f, 0.5f, 1));
    g.topObject = engine::Ref<engine::GameObject>(top);
    g.topState = EnumTopState::Es_Popup | EnumTopState::Es_Base;

    g.topCanvas = nullptr; // no canvas: the bar stays where it is, the popup flag goes
    g.ChangeScene();
    EXPECT_EQ(top->parent(), stageTop);
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(40, -300));
    EXPECT_EQ(g.topState, EnumTopState::Es_Base);

    g.topCanvas = engine::Ref<engine::GameObject>(canvas);
    g.ChangeScene();
    EXPECT_EQ(top->parent(), canvas);
    EXPECT_EQ(top->GetSiblingIndex(), 0);
    EXPECT_EQ(top->transform()->localScale(), engine::Vector3(1, 1, 0));
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(0, 77));
}

// --- Members of the sign-in, the shop and the title ---

TEST_F(GlobalDataFixture, FriendsKeepTheOrderTheFriendListArrivedIn) {
    GlobalData& g = gd();
    EXPECT_TRUE(g.friends.empty());
    for (const char* id : {"900", "100", "500"}) g.friends[id] = FriendData{std::string("name ") + id, id, 0, {}};
    g.friends["100"].level = 42; // a server reply fills the level in place
    std::vector<std::string> order;
    for (const auto& [id, f] : g.friends) order.push_back(id);
    EXPECT_EQ(order, (std::vector<std::string>{"900", "100", "500"}));
    EXPECT_EQ(g.friends.Find("100")->level, 42);
    EXPECT_FALSE(g.friends.Find("100")->portrait.valid()); // no picture until it is downloaded
}

TEST_F(GlobalDataFixture, RestartAppRelaunchesThroughTheDeviceBridgeAtItsNextPump) {
    platform::MainThreadQueue queue;
    auto bridge = std::make_unique<platform::LocalDeviceBridge>(queue);
    int relaunched = 0;
    bridge->SetRelaunchHandler([&] { ++relaunched; });
    platform::DeviceBridge::SetCurrent(std::move(bridge));
    gd().RestartApp();
    EXPECT_EQ(relaunched, 0);
    queue.Pump();
    EXPECT_EQ(relaunched, 1);
    platform::DeviceBridge::SetCurrent(nullptr);
}

TEST_F(GlobalDataFixture, QuitUnloadsTheStageAndIconBundlesOnly) {
    GlobalData& g = gd();
    auto bundle = [](const std::string& name) {
        const auto built = engine::AssetBundle::Build(name, 1, {{"texts/t.txt", engine::AssetType::Text, "x"}});
        EXPECT_TRUE(built.error.empty()) << built.error;
        auto loaded = engine::AssetBundle::LoadFromMemory(built.bytes, name);
        EXPECT_TRUE(loaded.bundle) << loaded.error;
        engine::Assets::Get().AddBundle(loaded.bundle);
        return std::shared_ptr<const engine::AssetBundle>(loaded.bundle);
    };
    g.stageBundle = bundle("stage500");
    g.iconBundle = bundle("icon");
    g.lobbyBundle = bundle("lobby");
    g.adBundle = bundle("ad");
    e.Quit();
    EXPECT_EQ(g.stageBundle, nullptr);
    EXPECT_EQ(g.iconBundle, nullptr);
    EXPECT_EQ(engine::Assets::Get().FindBundle("stage500"), nullptr);
    EXPECT_EQ(engine::Assets::Get().FindBundle("icon"), nullptr);
    EXPECT_EQ(engine::Assets::Get().FindBundle("lobby"), g.lobbyBundle);
    EXPECT_NE(g.adBundle, nullptr);
}

TEST_F(GlobalDataFixture, ANewStoreHoldsNoProductPortraitsOrPictures) {
    GlobalData& g = gd();
    EXPECT_FALSE(g.currentProduct.has_value());
    EXPECT_FALSE(g.defaultPortrait.valid() || g.fbPortrait.valid() || g.userPortrait.valid());
    EXPECT_EQ(g.iconSpr.Count(), 0);
    EXPECT_EQ(g.tipSprites.Count(), 0);
    EXPECT_EQ(g.stageBundle, nullptr);
}

// --- Stage records ---

class StageRecords : public GlobalDataFixture {
protected:
    StageRecords() {
        StageListData info;
        info.sNo = 500;
        info.sNextExp = 700;
        gd().stageInfo[500] = info;
        info.sNo = 100;
        gd().stageInfo[100] = info;
        gd().bet.rate = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
        gd().usr.uInfo.uid = 4242;
        gd().selectSNo = 500;
    }
};

TEST_F(StageRecords, MissingRecordIsMadeForEveryRoomClassTheGameDataNames) {
    // The record has room for three room classes; a game data document may name fewer or more.
    for (int classes : {2, 3, 4, 6}) {
        gd().userStageData.clear();
        gd().roomClass.openLev = std::vector<int>(static_cast<std::size_t>(classes), 1);
        UserStageData* rec = gd().GetUserStage(-1);
        ASSERT_NE(rec, nullptr) << classes;
        EXPECT_EQ(rec->sNo, 500);
        EXPECT_EQ(rec->uid, 4242);
        EXPECT_EQ(rec->comm.sInfo.nExp, 1400);
        ASSERT_TRUE(rec->sLocClass.has_value());
        EXPECT_EQ(rec->sLocClass->size(), 3u);
        EXPECT_EQ(rec->rClass.size(), static_cast<std::size_t>(std::max(classes, 3)));
        for (int j = 0; j < classes; ++j) {
            const UserStageClass* part = rec->RoomClass(j);
            ASSERT_NE(part, nullptr) << classes << " class " << j;
            EXPECT_EQ(part->sInfo.tbm, StageInfo::kUnsetPool);
            ASSERT_TRUE(part->sExt && part->sAdd && part->sExt->etcStr);
            EXPECT_EQ(part->sExt->bigPickNo, -1);
        }
        for (int j = classes; j < 3; ++j) EXPECT_EQ(rec->RoomClass(j), nullptr);
        EXPECT_EQ(gd().GetUserStage(500), rec); // kept, not made again
    }
}

TEST_F(StageRecords, StageNotInTheListIsReportedAndNothingIsMade) {
    std::vector<std::string> reports;
    testing::ErrorCapture capture([&](const std::string& t) { reports.push_back(t); });
    EXPECT_EQ(gd().GetUserStage(1234), nullptr);
    EXPECT_EQ(gd().userStageData.count(1234), 0u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("1234"), std::string::npos);
    gd().selectSNo = -1;
    EXPECT_EQ(gd().GetUserStage(-1), nullptr);
}

TEST_F(StageRecords, SaveWritesPlayerSelectedStageAndTheListButNothingBeforeARecordIsLoaded) {
    gd().roomClass.openLev = {1, 5, 10};
    ASSERT_NE(gd().GetUserStage(100), nullptr);
    ASSERT_NE(gd().GetUserStage(500), nullptr);
    KeepOnDevice(gd()); // pf -1: nothing loaded yet
    EXPECT_FALSE(prefs().HasKey("userstages"));
    EXPECT_FALSE(prefs().HasKey("500"));

    gd().usr.pf = 2;
    gd().usr.uInfo.coin = 9'000'000'000'123; // money past 32 bits stays whole
    gd().udpCoinData.emplace().spin = 1;
    KeepOnDevice(gd());
    OpenPrefs(); // read back from the file
    EXPECT_EQ(prefs().GetString("userstages"), "[100,500]");
    EXPECT_TRUE(prefs().HasKey("500"));
    EXPECT_FALSE(prefs().HasKey("100")); // only the selected stage is written
    auto stored = User::Load(2, prefs());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->uInfo.coin, 9'000'000'000'123);
    EXPECT_EQ(stored->uLoc.udpCoData, std::optional<std::string>(R"({"item":"st","spin":1,"bet":{},"maxTbm":0,)"
                                                                 R"("maxlev":0,"bb":0,"stlev":1,"stper":0,)"
                                                                 R"("zeroDown":0,"selDown":0,"sp":{},"spnew":{}})"));
    EXPECT_EQ(stored->uLoc.udpBoData, std::optional<std::string>(R"({"item":"","stBoCnt":0,"tco":0,"step":0,)"
                                                                 R"("oldSno":-1,"oldrc":-1,"bet":{},"bocnttco":0,)"
                                                                 R"("totalBoCnt":0,"gtco":0})"));

    gd().udpCoinData.reset(); // no coin record (before the title restores it): its text stays
    gd().udpBoData.step = 4;
    KeepOnDevice(gd());
    const auto saved = JsonText::Parse(gd().syncHandler.usrstr)["uLoc"];
    EXPECT_EQ(saved["udpCoData"], *stored->uLoc.udpCoData);
    EXPECT_NE(saved["udpBoData"].get<std::string>().find(R"("step":4)"), std::string::npos);
    EXPECT_EQ(stored->ver, UtilTime::TimeVer());
    EXPECT_EQ(gd().syncHandler.usrstr, prefs().GetString("localuserdata2"));
}

// The stage writes its state into its record when asked, before the store writes: the state and the
// coins of the same moment reach the device together, and a plain ask leaves the stage alone.
TEST_F(StageRecords, KeepingTheStageWritesItsStateBeforeThePlayerAndBothReachTheDevice) {
    gd().roomClass.openLev = {1, 5, 10};
    gd().usr.pf = 2;
    gd().usr.uInfo.coin = 500;
    int asked = 0;
    const auto id = EventBag::AddListening(EnumEvent::Ev_SaveStateLocal, [&] {
        ++asked;
        gd().GetUserStage(500)->RoomClass(0)->sState = "state " + std::to_string(gd().usr.uInfo.coin);
    });
    EXPECT_TRUE(KeepOnDevice(gd(), KeepWhat::StageAndPlayer));
    EXPECT_EQ(asked, 1);
    OpenPrefs(); // read back from the file
    const auto stage = JsonText::Parse(prefs().GetString("500"));
    EXPECT_EQ(stage["rClass"][0]["sState"], "state 500");
    auto stored = User::Load(2, prefs());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->uInfo.coin, 500);

    gd().usr.uInfo.coin = 440;
    EXPECT_TRUE(KeepOnDevice(gd()));
    EventBag::RemoveListening(EnumEvent::Ev_SaveStateLocal, id);
    EXPECT_EQ(asked, 1);
    OpenPrefs();
    EXPECT_EQ(User::Load(2, prefs())->uInfo.coin, 440);
}

TEST_F(StageRecords, WithoutAStoreTheStageIsStillAskedAndNothingIsWritten) {
    gd().usr.pf = 2;
    int asked = 0;
    const auto id = EventBag::AddListening(EnumEvent::Ev_SaveStateLocal, [&] { ++asked; });
    EXPECT_FALSE(KeepOnDevice(nullptr, KeepWhat::StageAndPlayer));
    EXPECT_FALSE(KeepOnDevice(nullptr));
    EventBag::RemoveListening(EnumEvent::Ev_SaveStateLocal, id);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(prefs().HasKey("localuserdata2"));
}

TEST_F(StageRecords, AppPauseSavesOutsideTheTitleOnly) {
    gd().usr.pf = 1;
    gd().enumSceneState = EnumSceneState::Es_Title;
    e.SetPaused(true);
    e.SetPaused(false);
    EXPECT_FALSE(prefs().HasKey("localuserdata1"));
    gd().enumSceneState = EnumSceneState::Es_LobbyScene;
    e.SetPaused(true);
    e.SetPaused(false);
    EXPECT_TRUE(prefs().HasKey("localuserdata1"));
}

// --- Formulas ---

// Past 2^31 the stage curve and the reward stay whole and growing; past 2^63 the player curve stops at the
// top of the range instead of turning negative.
TEST_F(GlobalDataFixture, LevelFormulasNeverWrap) {
    gd().exp.nextRate = 1;
    struct Case {
        int level;
        std::int64_t nextSExpRaw;
    };
    // 76 is the last stage level whose need fits in 32 bits.
    for (const Case& c : {Case{76, 2'101'077'888}, Case{77, 2'212'347'136}, Case{78, 2'327'981'824}}) {
        EXPECT_EQ(gd().GetNextSExp(c.level), UtilNumber::ExpFormatNumber(c.nextSExpRaw)) << c.level;
    }
    EXPECT_LT(gd().GetNextSExp(76), gd().GetNextSExp(77));

    const std::int64_t below = gd().GetNextExp(600'000);  // 6.5e18
    const std::int64_t beyond = gd().GetNextExp(700'000); // 1.03e19 in float: past the 64-bit range
    EXPECT_GT(below, 6'000'000'000'000'000'000);
    EXPECT_GE(beyond, below);
    EXPECT_GT(gd().GetNextExp(2'000'000'000), 0);

    gd().levelUp->rewardCoin = 50;
    // 536870 is the last level whose reward fits in 32 bits.
    EXPECT_EQ(gd().GetLevupReward(536'870), 2'140'000'000);
    EXPECT_EQ(gd().GetLevupReward(536'871), 2'140'000'000);
    EXPECT_EQ(gd().GetLevupReward(600'000), 2'400'000'000);
}

TEST_F(GlobalDataFixture, LevelFormulasInSinglePrecision) {
    gd().exp.nextRate = 1;
    struct Case {
        int level;
        std::int64_t nextExpRaw, nextSExpRaw;
    };
    for (const Case& c : {Case{1, 2030, 2260}, Case{10, 230000, 1000000}}) {
        EXPECT_EQ(gd().GetNextExp(c.level), UtilNumber::ExpFormatNumber(c.nextExpRaw)) << c.level;
        EXPECT_EQ(gd().GetNextSExp(c.level), UtilNumber::ExpFormatNumber(c.nextSExpRaw)) << c.level;
    }
    gd().levelUp->rewardCoin = 50;
    EXPECT_EQ(gd().GetLevupReward(3), UtilNumber::FormattedNumber(12000, UtilNumber::FindCutGrade(12000, -1)));
    gd().levelUp.reset(); // no record: the base is 50
    EXPECT_EQ(gd().GetLevupReward(3), UtilNumber::FormattedNumber(12000, UtilNumber::FindCutGrade(12000, -1)));
}

// --- Coming up ---

TEST_F(GlobalDataFixture, ComingUpRestoresGaugeMaintenanceAndEveryStoredStageRecord) {
    UserStageData rec500 = UserStageData::NewRecord(500, 7, 300, 3, 4);
    rec500.comm.sInfo.exp = 5'000'000'000;
    UserStageData rec100 = UserStageData::NewRecord(100, 7, 100, 4, 4);
    rec500.Store(500, prefs());
    rec100.Store(100, prefs());
    prefs().SetString("200", "{not json");
    UserStageData::StoreStageList({500, 200, 100}, prefs());
    prefs().SetInt("jackpotGauge", 37);
    prefs().SetString("maintenance", "[800,1100]");
    prefs().SetString("maintenancelocal", R"({"800":20261220})");
    prefs().SetInt("first", 1);
    ASSERT_TRUE(prefs().Save());
    OpenPrefs();

    testing::ErrorCapture capture; // the damaged record is reported, not a reason to stop
    GlobalData& g = gd();
    EXPECT_EQ(g.chipGauge, 37);
    EXPECT_EQ(g.maintenanceStage, (std::vector<int>{800, 1100}));
    EXPECT_EQ(g.maintenanceStageLocal, (std::map<int, std::int64_t>{{800, 20261220}}));
    EXPECT_FALSE(g.isFirst);
    ASSERT_EQ(g.userStageData.size(), 2u);
    EXPECT_EQ(g.userStageData.at(500), rec500);
    EXPECT_EQ(g.userStageData.at(100), rec100);
    EXPECT_EQ(&SharedRandom(), &g.rnd);
    EXPECT_FALSE(e.input().multiTouchEnabled);
}

TEST_F(GlobalDataFixture, ComingUpLinksAnEmptyBoostRecordAndLeavesTheCoinRecordToTheTitle) {
    GlobalData& g = gd();
    EXPECT_EQ(g.udpBoData.store(), &g);
    EXPECT_EQ(g.udpBoData, BoAnalyticsData{});
    EXPECT_EQ(g.udpBoData.oldSno, -1);
    EXPECT_FALSE(g.udpCoinData.has_value());
    BoAnalyticsData unlinked;
    EXPECT_EQ(unlinked.store(), nullptr);
}

TEST_F(GlobalDataFixture, DamagedMaintenanceListsAreLeftOutWithAWarning) {
    prefs().SetString("maintenance", R"(["x"])");
    prefs().SetString("maintenancelocal", "[1]");
    GlobalData& g = gd();
    EXPECT_TRUE(g.maintenanceStage.empty());
    EXPECT_TRUE(g.maintenanceStageLocal.empty());
    EXPECT_TRUE(g.isFirst);
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "\"maintenance\" unreadable"));
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "\"maintenancelocal\" unreadable"));
}

TEST_F(GlobalDataFixture, StageHooksAnswerNothingUntilAStageInstallsItsOwn) {
    GlobalData& g = gd();
    EXPECT_FALSE(g.CheckState(EnumStageSceneState::Es_FS));
    EXPECT_FALSE(g.IsWinLevel(EnumWinLevel::Big));
    EXPECT_FALSE(g.IsScatterHit());
    EXPECT_FALSE(g.IsShutdownWait());
    EXPECT_EQ(g.CheckScatterCount(), 0);
    EXPECT_EQ(g.GetBetLevel(), 0);
    EXPECT_EQ(g.GetBetMoney(), 0);
    g.GetBetMoney = [] { return 5000; };
    EXPECT_EQ(g.GetBetMoney(), 5000);
    g.ResetStageHooks();
    EXPECT_EQ(g.GetBetMoney(), 0);
}

TEST_F(GlobalDataFixture, StartSetsTheCanvasScaleAndTheStoreSurvivesSceneLoads) {
    GlobalData& g = gd();
    e.RunFrames(1);
    EXPECT_FLOAT_EQ(g.OrthoSize(), 72.0f);
    EXPECT_FLOAT_EQ(g.CanvasToOrtho(144.0f), 2.0f);
    engine::Ref<GlobalData> kept(&g);
    engine::Ref<engine::GameObject> plain(engine::GameObject::Create("lobby leftover"));
    auto r = e.scenes().LoadSceneFromText({R"({"objects": [{"name": "Lobby"}]})", "test:lobby", -1}, "Lobby",
                                          engine::LoadSceneMode::Single);
    ASSERT_TRUE(r);
    e.RunFrames(2);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(EventBag::Instance() != nullptr && !EventBag::applicationIsQuitting());
    EXPECT_FALSE(plain);
}

// An engine error line in a stage is handled like an overrun even with no error handler to report it.
TEST_F(GlobalDataFixture, EngineErrorInAStageMarksTheStageForTodayOnce) {
    GlobalData& g = gd();
    std::vector<std::string> heard;
    for (auto ev : {EnumEvent::EvPlay_Pause, EnumEvent::EvPlay_PlayOff, EnumEvent::EvPop_ErrorLobby}) {
        EventBag::AddListening(ev, [&heard, ev] { heard.push_back(std::string(EnumEventName(ev))); });
    }
    g.enumSceneState = EnumSceneState::Es_StageScene;
    g.selectSNo = 800;
    engine::Log::Error("Hit dist Table is null.");
    EXPECT_EQ(heard, (std::vector<std::string>{"EvPlay_Pause", "EvPlay_PlayOff"}));
    e.RunFrames(1);
    EXPECT_EQ(heard.back(), "EvPop_ErrorLobby");
    EXPECT_EQ(g.maintenanceStage, std::vector<int>{800});
    EXPECT_EQ(g.maintenanceStageLocal.at(800), 20261227);

    engine::Clock::SetUtc(2026, 12, 28, 10, 0, 0); // the next day keeps the first day's stamp
    engine::Log::Warning("a warning is not an error");
    engine::Log::Exception("again");
    EXPECT_EQ(g.maintenanceStage, std::vector<int>{800});
    EXPECT_EQ(g.maintenanceStageLocal.at(800), 20261227);
    EXPECT_EQ(prefs().GetString("maintenance"), "[800]");
    EXPECT_EQ(prefs().GetString("maintenancelocal"), R"({"800":20261227})");
}

// A thread that runs an engine of its own (a simulator's worker) keeps its error lines to its own store;
// a thread with no engine (a download) still reaches this one.
TEST_F(GlobalDataFixture, AnErrorLineOfAnotherEnginesThreadLeavesThisStageAlone) {
    GlobalData& g = gd();
    engine::LogCapture quiet;
    std::vector<std::string> heard;
    EventBag::AddListening(EnumEvent::EvPlay_Pause, [&heard] { heard.push_back("pause"); });
    g.enumSceneState = EnumSceneState::Es_StageScene;
    g.selectSNo = 800;
    std::thread other([] {
        engine::Engine theirs;
        engine::Log::Error("their generator fails");
    });
    other.join();
    e.RunFrames(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(g.maintenanceStage.empty());
    std::thread download([] { engine::Log::Error("a download fails"); });
    download.join();
    e.RunFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"pause"});
    EXPECT_EQ(g.maintenanceStage, std::vector<int>{800});
}

// A report made off the main thread carries the context of the last frame: each thing it names, changed
// on the store, reaches it at the next update and not before.
TEST_F(GlobalDataFixture, AReportFromAnotherThreadCarriesTheLastFramesContext) {
    GlobalData& g = gd();
    g.usr.uExt.sPack = "pk1";
    g.country = "jp";
    g.ty = 3;
    g.actID = 41;
    g.enumSceneState = EnumSceneState::Es_StageScene;
    g.selectSNo = 800;
    g.usr.uInfo.uid = 77;
    g.facebookID = "fb-1";
    g.version = 5;
    e.RunFrames(1);
    auto fromThread = [] {
        ReportContext seen;
        std::thread([&seen] { seen = GlobalData::ReportContextNow(); }).join();
        return seen;
    };
    ASSERT_EQ(fromThread(), g.MakeReportContext());
    EXPECT_EQ(fromThread().sNo, 800);
    struct Change {
        const char* name;
        std::function<void(GlobalData&)> apply;
    };
    const std::vector<Change> changes = {
        {"package", [](GlobalData& d) { d.usr.uExt.sPack = "pk2"; }},
        {"no package", [](GlobalData& d) { d.usr.uExt.sPack.reset(); }},
        {"country, same length", [](GlobalData& d) { d.country = "kr"; }},
        {"act kind", [](GlobalData& d) { d.ty = 4; }},
        {"act number", [](GlobalData& d) { d.actID = 42; }},
        {"stage", [](GlobalData& d) { d.selectSNo = 900; }},
        {"out of the stage", [](GlobalData& d) { d.enumSceneState = EnumSceneState::Es_LobbyScene; }},
        {"player", [](GlobalData& d) { d.usr.uInfo.uid = 78; }},
        {"facebook id", [](GlobalData& d) { d.facebookID = "fb-2"; }},
        {"version", [](GlobalData& d) { d.version = 6; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const ReportContext before = g.MakeReportContext();
        c.apply(g);
        ASSERT_NE(g.MakeReportContext(), before);
        EXPECT_EQ(fromThread(), before); // not before the next update
        e.RunFrames(1);
        EXPECT_EQ(fromThread(), g.MakeReportContext());
    }
}

} // namespace
} // namespace Tarvo::Lib
