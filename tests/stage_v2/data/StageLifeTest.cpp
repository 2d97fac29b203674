#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/RateSetting.h"
#include "core/store/GlobalDataFixture.h"
#include "core/store/INetworkHandler.h"
#include "core/util/UtilTime.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsAuthService.h"
#include "platform/services/MainThreadQueue.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;

// A global store for one stage entry; each test makes the hub when it has set up what the hub reads.
class StageLife : public Lib::testing::GlobalDataFixture {
protected:
    StageLife() {
        gd().usr.uInfo.coin = 12345;
        gd().usr.uInfo.lev = 10;
        gd().usr.uInfo.uid = 7;
    }

    // The scene sets the hub's fields before the hub comes up.
    StageSceneData* MakeHub(int gameId = 100, const std::function<void(StageSceneData&)>& before = {}) {
        engine::GameObject* go = engine::GameObject::Create("StageSceneData");
        go->SetActive(false);
        auto* sd = go->AddComponent<StageSceneData>();
        sd->gameId = gameId;
        sd->jsonRule_Engine.rule.ns.reel.stripSlotCnt = {3, 3, 3, 3, 3};
        if (before) before(*sd);
        go->SetActive(true);
        return sd;
    }
    void Hear(EnumEvent e, const std::string& name) {
        EventBag::AddListening(e, [this, name] { events.push_back(name); });
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    std::vector<std::string> events;
    std::vector<std::string> reports;
    Lib::testing::ErrorCapture capture_{[this](const std::string& text) { reports.push_back(text); }};
};

TEST_F(StageLife, ComingUpTakesTheRoomAndTheStartValues) {
    gd().selectRClass = 1;
    gd().betMoney = 500;
    gd().betLevel = 2;
    gd().jackpotWinMoney = 99;
    gd().selectedStage.emplace();
    gd().selectedStage->line = 20;
    std::vector<int> actsSent;
    EventBag::AddListening(EnumEvent::EvNet_Send, [&] { actsSent.push_back(gd().actID); });

    StageSceneData* sd = MakeHub();

    EXPECT_EQ(actsSent, std::vector<int>{10000});
    EXPECT_TRUE(log_.Contains(engine::LogType::Log, "sdata v2"));
    EXPECT_EQ(gd().enumSceneState, Lib::EnumSceneState::Es_StageScene);
    EXPECT_EQ(gd().jackpotWinMoney, 0);
    EXPECT_EQ(sd->baStartCoin, 1234); // coins in level units, truncated
    EXPECT_EQ(gd().ga_MoneyInStart, 1234);
    EXPECT_TRUE(gd().stageIn);
    EXPECT_EQ(sd->firstMoney, 12345);
    EXPECT_EQ(sd->betMoney, 500);
    EXPECT_EQ(sd->betLevel, 2);
    EXPECT_EQ(sd->lineCount, 20);
    EXPECT_EQ(sd->stageClassLevel, 1);
    EXPECT_EQ(sd->reelCount, 5);
    EXPECT_TRUE(Lib::HasFlag(sd->bonusState, EnumBonusState::Es_SelectEnable));
    // The room class's local part is made on the first entry.
    auto& record = gd().userStageData[100];
    ASSERT_EQ(sd->userStage, &record);
    ASSERT_TRUE(record.sLocClass && record.sLocClass->size() >= 2 && (*record.sLocClass)[1]);
    EXPECT_EQ(sd->uLocClass, &*(*record.sLocClass)[1]);
    EXPECT_EQ(engine::Engine::Get().sleepTimeout, -2); // the screen stays awake only once the scene starts
}

TEST_F(StageLife, AnalyticsStartFromThePlayersPointsAndCoins) {
    gd().usr.uInfo.boPoint = 33;
    struct Case {
        int boCnt, lev;
        std::int64_t boStCoin;
    };
    // Coins per level times ten, halves to even.
    const Case cases[] = {{0, 20, 0}, {3, 20, 6172}, {3, 10, 12345}, {3, 16, 7716}, {3, 40, 3086}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lev);
        gd().usr.uExt.boCnt = c.boCnt;
        gd().usr.uInfo.lev = c.lev;
        StageSceneData* sd = MakeHub();
        EXPECT_EQ(sd->udpAnalyticsData.stbp, 33);
        EXPECT_EQ(sd->udpAnalyticsData.nsTbm, 12345);
        EXPECT_EQ(sd->udpAnalyticsData.boStCoin, c.boStCoin);
        engine::Engine::Get().DestroyImmediate(sd->gameObject());
    }
}

TEST_F(StageLife, TheStageHooksAnswerForTheHubOnlyOnceItHasTheBet) {
    gd().betMoney = 500;
    gd().betLevel = 2;
    // What answered before the stage came up: the loading screen's defaults.
    gd().GetBetMoney = [] { return 7; };
    gd().GetBetLevel = [] { return 3; };
    std::vector<int> heardAtRoomIn;
    EventBag::AddListening(EnumEvent::EvNet_Send, [&] {
        heardAtRoomIn.push_back(gd().GetBetMoney());
        heardAtRoomIn.push_back(gd().GetBetLevel());
    });
    MakeHub();
    EXPECT_EQ(heardAtRoomIn, (std::vector<int>{7, 3}));
    EXPECT_EQ(gd().GetBetMoney(), 500);
    EXPECT_EQ(gd().GetBetLevel(), 2);
}

TEST_F(StageLife, DestructionWritesOutTheAnalyticsEventsStillKept) {
    const std::string file = (dir_ / "events.jsonl").string();
    auto owned = std::make_unique<platform::LocalAnalyticsAuthService>(platform::MainThreadQueue::Shared(), file);
    platform::LocalAnalyticsAuthService* service = owned.get();
    platform::AnalyticsAuthService::SetCurrent(std::move(owned));
    StageSceneData* sd = MakeHub();
    service->LogEvent("stage", {{"cNs", 0.5}});
    ASSERT_EQ(service->Unflushed().size(), 1u);
    engine::Engine::Get().DestroyImmediate(sd->gameObject());
    EXPECT_TRUE(service->Unflushed().empty());
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"cNs\""), std::string::npos);
    platform::AnalyticsAuthService::SetCurrent(nullptr);
}

TEST_F(StageLife, APlayerOfLevelZeroStartsWithZeroLevelCoins) {
    gd().usr.uInfo.lev = 0;
    EXPECT_EQ(MakeHub()->baStartCoin, 0);
}

TEST_F(StageLife, StageNumberZeroIsAnEngineErrorAndTheHubGoesOn) {
    StageSceneData* sd = MakeHub(0);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "game id 0!!"));
    EXPECT_EQ(sd->reelCount, 5);
}

TEST_F(StageLife, AStageInfoTheStageActsCannotReadSendsThePlayerBackWithoutARoom) {
    auto* server = gd().gameObject()->AddComponent<Lib::LocalHandler>();
    gd().networkHandler = engine::Ref<Lib::INetworkHandler>(server);
    gd().userStageData[100] = Lib::UserStageData::NewRecord(100, 7, 1000, 3, 4);
    server->SetNewUStage(100);
    std::vector<int> actsSent;
    EventBag::AddListening(EnumEvent::EvNet_Send, [&] { actsSent.push_back(gd().actID); });
    Hear(EnumEvent::EvPop_ErrorLobby, "lobby");
    struct Case {
        const char* doc;
        const char* why; // nullptr: the stage takes its room
        int rc = 1;      // the room class the player picked
    };
    const Case cases[] = {
        {"", "the document is empty"},
        {R"({"sData": {"base": {"lineExp")", "not valid JSON"},
        {"[1, 2]", "the document is not a JSON object"},
        {R"("sData")", "the document is not a JSON object"},
        {R"({"sInfo": {"lev": 3}})", "no sData"},
        {R"({"sData": 7})", "sData is not an object"},
        {R"({"sData": {"bonus": {"stackRate": 1, "tbmFirst": {"a": [5], "v": [1]}}}})",
         "sData.bonus.tbmFirst: no entry for room class 1"},
        {R"({"sData": {"bonus": {"stackRate": 1, "tbm2First": {"a": [7], "v": [1]}}}})",
         "sData.bonus.tbm2First: no entry for room class 1"},
        {R"({"sData": {}})", nullptr},
        // The first pools of the room class picked seed the server's copy.
        {R"({"sData": {"bonus": {"stackRate": 1, "tbmFirst": {"a": [5], "v": [1]}, "tbm2First": {"a": [7], "v": [1]}}}})",
         nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        actsSent.clear();
        events.clear();
        reports.clear();
        log_.Clear();
        gd().usr.uLoc.lastRClass = c.rc;
        gd().stageStateString = c.doc;
        StageSceneData* sd = MakeHub();
        if (!c.why) {
            EXPECT_EQ(actsSent, std::vector<int>{10000});
            EXPECT_EQ(Count("lobby"), 0);
        } else {
            const std::string message = std::string("stage info of stage 100: ") + c.why;
            EXPECT_TRUE(actsSent.empty()) << "no room without the stage tuning";
            EXPECT_EQ(Count("lobby"), 1);
            EXPECT_NE(std::find(reports.begin(), reports.end(), message), reports.end()) << message;
            EXPECT_TRUE(log_.Contains(engine::LogType::Error, message));
        }
        engine::Engine::Get().DestroyImmediate(sd->gameObject());
    }
    const Lib::UserStageClass* copy = server->uStage->RoomClass(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sInfo.tbm, 5);
    EXPECT_EQ(copy->sInfo.tbm2, 7);
}

TEST_F(StageLife, AStageActHandlerFailingInAnyWaySendsThePlayerBack) {
    // A handler that fails with something other than an exception of the standard library.
    struct Refusing : Lib::ILocalHandler10000 {
        void Init(Lib::LocalHandler&) override { throw 42; }
        void Send(int) override {}
        void F_11200() override {}
        void R11200() override {}
        void SetExpRate() override {}
        void OnMessage() override {}
    };
    auto* server = gd().gameObject()->AddComponent<Lib::LocalHandler>();
    gd().networkHandler = engine::Ref<Lib::INetworkHandler>(server);
    Hear(EnumEvent::EvPop_ErrorLobby, "lobby");
    (void)MakeHub(100, [](StageSceneData& sd) { sd.localHandler10000 = std::make_shared<Refusing>(); });
    EXPECT_EQ(Count("lobby"), 1);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "stage info of stage 100: unknown error"));
}

TEST_F(StageLife, BoostDetailIsReportedWhenTheStageOrRoomClassChanged) {
    struct Case {
        int oldSno, oldrc, rc;
        bool reported;
    };
    const Case cases[] = {
        {-1, -1, 0, false}, // no stage entered yet
        {100, 0, 0, false}, // the same stage and room class again
        {200, 0, 0, true},  // another stage
        {100, 1, 0, true},  // another room class
        {-1, 2, 0, true},   // only the room class known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldSno) + "/" + std::to_string(c.oldrc));
        gd().udpBoData.oldSno = c.oldSno;
        gd().udpBoData.oldrc = c.oldrc;
        gd().selectRClass = c.rc;
        gd().usr.uLoc.boStep = 4;
        gd().bostepcoins = {9};
        int calls = 0;
        StageSceneData* sd = MakeHub(100, [&](StageSceneData& hub) {
            hub.reports.sendBoDetail = [&](bool changed) {
                EXPECT_FALSE(changed);
                ++calls;
            };
        });
        EXPECT_EQ(calls, c.reported ? 1 : 0);
        EXPECT_EQ(gd().bostepcoins, c.reported ? std::vector<int>(4, 0) : std::vector<int>{9});
        EXPECT_EQ(gd().udpBoData.oldSno, 100);
        EXPECT_EQ(gd().udpBoData.oldrc, c.rc);
        engine::Engine::Get().DestroyImmediate(sd->gameObject());
    }
}

TEST_F(StageLife, RatePromptCountsFromItsDayOnward) {
    gd().evaluation.minDay = 3;
    struct Case {
        int daysAgo;
        bool got;
        bool check;
    };
    const Case cases[] = {{2, false, false}, {3, false, true}, {4, false, true}, {10, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysAgo);
        gd().isRateCheck = false;
        gd().usr.uLoc.rateDay = Lib::UtilTime::DayLocal(-c.daysAgo);
        gd().usr.uLoc.rateGet = c.got;
        StageSceneData* sd = MakeHub();
        EXPECT_EQ(gd().isRateCheck, c.check);
        engine::Engine::Get().DestroyImmediate(sd->gameObject());
    }
}

TEST_F(StageLife, StartRoutineReparentsTheTopBarAndStartsThePeriodSixSecondsLater) {
    engine::GameObject* topCanvas = engine::GameObject::Create("TopCanvas");
    topCanvas->SetActive(false);
    engine::GameObject* bar = engine::GameObject::Create("Top");
    engine::RectTransform* barRect = engine::EnsureRectTransform(bar);
    barRect->SetSizeDelta({5, 5});
    bar->SetActive(false);
    engine::GameObject* parent = engine::GameObject::Create("TopParent");
    gd().topCanvas = topCanvas;
    gd().topObject = bar;
    gd().userStageData[100].rClass[0].emplace().sInfo.jptbm = 50;
    std::vector<double> jpAt, periodAt;
    EventBag::AddListening(EnumEvent::EvNet_SendJPCoin, [&] { jpAt.push_back(engine::Time::time()); });
    EventBag::AddListening(EnumEvent::EvNet_Period, [&] { periodAt.push_back(engine::Time::time()); });

    StageSceneData* sd = MakeHub(100, [&](StageSceneData& hub) { hub.topParent = parent->transform(); });
    engine::Engine::Get().RunFrames(1);
    EXPECT_EQ(engine::Engine::Get().sleepTimeout, -1);
    EXPECT_TRUE(jpAt.empty()); // the routine waits a frame first
    engine::Engine::Get().RunFrames(1);
    ASSERT_EQ(jpAt.size(), 1u);
    EXPECT_TRUE(topCanvas->activeSelf());
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(bar->transform()->parent(), parent->transform());
    EXPECT_EQ(barRect->sizeDelta().y, 77);
    EXPECT_EQ(barRect->anchoredPosition().x, 0);

    engine::Engine::Get().RunFor(5.9);
    EXPECT_TRUE(periodAt.empty());
    engine::Engine::Get().RunFor(0.2);
    ASSERT_EQ(periodAt.size(), 1u);
    // Six seconds of waiting, then heard one frame after the trigger.
    EXPECT_GE(periodAt[0] - jpAt[0], 6.0);
    EXPECT_LE(periodAt[0] - jpAt[0], 6.0 + 2.5 / 60);
    EXPECT_GT(sd->lastSpinTime, 0);
    engine::Engine::Get().RunFor(7);
    EXPECT_EQ(jpAt.size(), 1u);
    EXPECT_EQ(periodAt.size(), 1u);
}

TEST_F(StageLife, NoJackpotCoinIsSentWhenTheRoomClassSavedNone) {
    int sent = 0;
    EventBag::AddListening(EnumEvent::EvNet_SendJPCoin, [&] { ++sent; });
    MakeHub();
    engine::Engine::Get().RunFrames(5);
    EXPECT_EQ(sent, 0);
}

TEST_F(StageLife, PlayAndPauseEventsSetTheStageState) {
    StageSceneData* sd = MakeHub();
    sd->AddListeners();
    struct Case {
        EnumEvent e;
        SS before, after;
    };
    const Case cases[] = {
        {EnumEvent::EvPlay_Play, SS::Es_None, SS::Es_Play},
        {EnumEvent::EvPlay_Pause, SS::Es_Play, SS::Es_Play | SS::Es_Pause},
        {EnumEvent::EvPlay_PlayOff, SS::Es_Play | SS::Es_Pause, SS::Es_Pause},
        {EnumEvent::EvPlay_PauseOff, SS::Es_Play | SS::Es_Pause, SS::Es_Play},
        {EnumEvent::EvSd_ShutdownWait, SS::Es_Play, SS::Es_Play | SS::Es_ShutDownWait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.e));
        sd->enumStageState = c.before;
        EventBag::Invoke(c.e);
        EXPECT_EQ(sd->enumStageState, c.after);
    }
    EXPECT_TRUE(Lib::HasFlag(sd->nextState, SS::Es_ShutDownWait));
    gd().betMoney = 250;
    EventBag::Invoke(EnumEvent::EvSd_CopyBetMoney);
    EXPECT_EQ(sd->betMoney, 250);
}

TEST_F(StageLife, QuittingSettlesThenSavesAndTheDestructionLeavesTheListeners) {
    StageSceneData* sd = MakeHub();
    sd->AddListeners();
    std::vector<std::string> order;
    EventBag::AddListening(EnumEvent::EvNet_Send, [&] { order.push_back("act " + std::to_string(gd().actID)); });
    engine::Engine::Get().Quit();
    EXPECT_TRUE(sd->isquitting);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "act 11000");
    // The save wrote the stage state into the record.
    const Lib::UserStageClass* part = gd().userStageData[100].RoomClass(0);
    ASSERT_TRUE(part && part->sState);
    EXPECT_NE(part->sState->find("\"cur\""), std::string::npos);
    engine::Engine::Get().DestroyImmediate(sd->gameObject());
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvPlay_Play), 1);
}

TEST_F(StageLife, DestructionDropsTheListenersTheGeneratorAndTheEvaluator) {
    StageSceneData* sd = MakeHub();
    sd->AddListeners();
    ASSERT_EQ(EventBag::ListenerCount(EnumEvent::EvPlay_Play), 1);
    engine::Engine::Get().DestroyImmediate(sd->gameObject());
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvPlay_Play), 0);
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::Ev_SaveState), 0);
    EXPECT_EQ(engine::Engine::Get().sleepTimeout, -2);
    EXPECT_TRUE(log_.Contains(engine::LogType::Log, "destroy sdata"));
}

// When everything closes, the global store may go before the stage: the stage's closing reports are
// then left out, never sent from a store that is gone.
TEST_F(StageLife, AStageClosingAfterTheGlobalStoreSendsNothingFromIt) {
    platform::Reachability::Force(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    std::vector<std::string> sent;
    StageSceneData* sd = MakeHub(100, [&sent](StageSceneData& s) {
        s.reports.sendLog = [&sent](const std::string& text) { sent.push_back(text); };
    });
    ASSERT_TRUE(sd->gData);
    engine::Engine::Get().DestroyImmediate(gd().gameObject());
    EXPECT_FALSE(sd->gData) << "the hub's link to the store reads empty";
    engine::Engine::Get().DestroyImmediate(sd->gameObject());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(log_.Contains(engine::LogType::Log, "destroy sdata"));
}

TEST_F(StageLife, PausingTheApplicationSavesAtOnce) {
    StageSceneData* sd = MakeHub();
    (void)sd;
    engine::Engine::Get().SetPaused(true);
    const Lib::UserStageClass* part = gd().userStageData[100].RoomClass(0);
    ASSERT_TRUE(part);
    EXPECT_TRUE(part->sState.has_value());
}

// The loading scene going away puts the stage on screen: the boost notice and the boost offer.
class StageLifeOnScreen : public StageLife {
protected:
    StageLifeOnScreen() {
        Hear(EnumEvent::EvPop_BoostNoti, "noti");
        Hear(EnumEvent::EvPop_BoostChance, "chance");
    }
    void Enter(const std::function<void(StageSceneData&)>& before = {}) {
        StageSceneData* sd = MakeHub(100, before);
        engine::Scene loading;
        loading.buildIndex = 1;
        loading.name = "StageLoad";
        sd->OnSceneUnloaded(loading);
        EXPECT_TRUE(sd->loadCompleted);
        // The store answers through the main-thread queue.
        for (int i = 0; i < 4; ++i) {
            platform::MainThreadQueue::Shared().Pump();
            engine::Engine::Get().RunFrames(1);
        }
        engine::Engine::Get().DestroyImmediate(sd->gameObject());
    }
};

TEST_F(StageLifeOnScreen, OtherScenesUnloadingChangeNothing) {
    StageSceneData* sd = MakeHub();
    engine::Scene other;
    other.buildIndex = 0;
    sd->OnSceneUnloaded(other);
    EXPECT_FALSE(sd->loadCompleted);
}

TEST_F(StageLifeOnScreen, BoostNoticeWhileABoostRuns) {
    gd().usr.uExt.boCnt = 5;
    struct Case {
        EnumScatterType scatter;
        SS state;
        int fsMax;
        bool notice;
    };
    const Case cases[] = {
        {EnumScatterType::FSCount, SS::Es_None, 0, true},
        {EnumScatterType::FSCount, SS::Es_FS, 0, true},
        {EnumScatterType::Select, SS::Es_None, 0, true},
        {EnumScatterType::Select, SS::Es_FS, 0, false}, // a choice still to be made
        {EnumScatterType::Select, SS::Es_FS, 10, true},
        {EnumScatterType::FSCount, SS::Es_BonusGame, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scatter) * 10000 + static_cast<int>(c.state) + c.fsMax);
        events.clear();
        Enter([&](StageSceneData& sd) {
            sd.jsonRule_Pay.payNS.scatter.type = c.scatter;
            sd.fsMax = c.fsMax;
            // The saved state is read when the hub comes up, so the state is set on the stage record.
            sd.enumStageState = c.state;
        });
        EXPECT_EQ(Count("noti"), c.notice ? 1 : 0);
        EXPECT_EQ(Count("chance"), 0); // no offer while a boost runs
    }
}

TEST_F(StageLifeOnScreen, BoostOfferComesBackEveryThirdEntryOfItsDays) {
    gd().boost.stageIn.first = 5;
    gd().boost.stageIn.dayCnt = 1;
    gd().boost.stageIn.cnt = 3;
    const std::vector<int> shown = {1, 0, 0, 1, 0};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        events.clear();
        Enter();
        EXPECT_EQ(Count("chance"), shown[i]);
    }
    EXPECT_EQ(gd().usr.uLoc.boChanceDay, Lib::UtilTime::DayLocal(0));
    EXPECT_EQ(gd().usr.uLoc.boChanceCnt, 1);
}

TEST_F(StageLifeOnScreen, NoBoostOfferBelowItsLevelInTheTutorialOrInFreeSpins) {
    gd().boost.stageIn.first = 5;
    gd().boost.stageIn.dayCnt = 1;
    gd().boost.stageIn.cnt = 1;
    gd().usr.uInfo.lev = 4;
    Enter();
    EXPECT_EQ(Count("chance"), 0);
    gd().usr.uInfo.lev = 5;
    gd().isTutorial = true;
    Enter();
    EXPECT_EQ(Count("chance"), 0);
    gd().isTutorial = false;
    Enter([](StageSceneData& sd) { sd.enumStageState = SS::Es_FS; });
    EXPECT_EQ(Count("chance"), 0);
    Enter();
    EXPECT_EQ(Count("chance"), 1);
}

TEST_F(StageLife, TheStageSceneLoadingPointsTheTopCanvasesAtTheStageCamera) {
    engine::GameObject* top = engine::GameObject::Create("TopCanvas");
    auto* topCanvas = top->AddComponent<engine::Canvas>();
    engine::GameObject* pop = engine::GameObject::Create("PopupCanvas");
    auto* popCanvas = pop->AddComponent<engine::Canvas>();
    gd().topCanvas = top;
    gd().popupCanvas = pop;
    auto* camera = engine::GameObject::Create("StageCamera")->AddComponent<engine::Camera>();
    StageSceneData* sd = MakeHub(100, [&](StageSceneData& hub) { hub.mainCamera = camera; });

    engine::Scene lobby;
    lobby.name = "Lobby";
    sd->OnSceneLoaded(lobby);
    EXPECT_EQ(topCanvas->worldCamera(), nullptr);
    engine::Scene builtIn;
    builtIn.name = "Stage100";
    builtIn.buildIndex = 2;
    sd->OnSceneLoaded(builtIn);
    EXPECT_EQ(topCanvas->worldCamera(), nullptr);
    engine::Scene stage;
    stage.name = "Stage100";
    sd->OnSceneLoaded(stage);
    EXPECT_EQ(topCanvas->worldCamera(), camera);
    EXPECT_EQ(popCanvas->worldCamera(), camera);
}

} // namespace
} // namespace Tarvo::StageScene_v2
