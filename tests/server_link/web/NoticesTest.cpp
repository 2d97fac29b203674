#include "WebFixture.h"
#include "core/json/JsonText.h"
#include "core/records/notice/EnumNoticeType.h"
#include "core/records/notice/NotiPopupData.h"
#include "core/records/notice/UltraNoti.h"
#include "core/records/notice/WinData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/JPSetting.h"
#include "core/settings/NotiSetting.h"
#include "core/text/TextModule.h"
#include "platform/net/HttpClient.h"

namespace Tarvo::Lib::testing {
namespace {

// The fixture's clock: 2026-12-27 10:30 UTC, 19:30 in Korea.
constexpr std::int64_t kKstNow = 202612271930;

class Notices : public WebFixture {
protected:
    Notices() {
        StageListData s200;
        s200.sNo = 200;
        gd().stageInfo[200] = s200;
        gd().maintenanceStage = {300};
    }
    void Finish(const std::string& page, size_t n) {
        Until([&] { return Count(page) >= n; });
        Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
        Settle(60);
    }
    static Json Win(int sno, std::int64_t coin) {
        return Json{{"ti", 1}, {"uid", 7}, {"sNo", sno}, {"tCoin", coin}, {"name", "Lee"}};
    }
    static Json Popup(std::int64_t st, std::int64_t en, const std::string& ment) {
        return Json{{"stDayHM", st}, {"ty", 0}, {"ment", ment}, {"enDayHM", en}};
    }
};

TEST_F(Notices, StageLocksFollowTheSceneRules) {
    const struct {
        const char* name;
        EnumSceneState scene;
        bool shutdownWait;
        std::vector<int> maintenance;
        int iconUpdates;
        int selected;
        bool stored;
    } rows[] = {
        {"loading", EnumSceneState::Es_LoadingScene, false, {300, 100}, 1, 42, true},
        {"lobby", EnumSceneState::Es_LobbyScene, false, {300, 100}, 1, 42, true},
        {"title", EnumSceneState::Es_Title, false, {300, 100, 400}, 0, 42, true},
        {"stage", EnumSceneState::Es_StageScene, false, {300, 100, 400}, 0, 42, true},
        {"stage closing", EnumSceneState::Es_StageScene, true, {300}, 0, 42, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        gd().maintenanceStage = {300};
        prefs().DeleteKey(GlobalData::kMaintenanceKey);
        gd().enumSceneState = r.scene;
        gd().IsShutdownWait = [w = r.shutdownWait] { return w; };
        gd().selectSNo = 42;
        events.clear();
        int iconFor = 0;
        const auto id = EventBag::AddListening(EnumEvent::EvLobby_StageIconUpdate, [&] { iconFor = gd().selectSNo; });
        // 300 is listed already; 400 is not in the lobby's stage list.
        WWWHandler::SetNoti(Json{{"stageLock", Json::array({100, 300, 400})}});
        EXPECT_EQ(gd().maintenanceStage, r.maintenance);
        EXPECT_EQ(Raised(EnumEvent::EvLobby_StageIconUpdate), r.iconUpdates);
        EXPECT_EQ(gd().selectSNo, r.selected);          // the stage being entered stays selected
        if (r.iconUpdates > 0) EXPECT_EQ(iconFor, 100); // the refresh saw the locked stage
        EventBag::RemoveListening(EnumEvent::EvLobby_StageIconUpdate, id);
        EXPECT_EQ(prefs().HasKey(GlobalData::kMaintenanceKey), r.stored);
        if (r.stored) EXPECT_EQ(JsonText::Parse(prefs().GetString(GlobalData::kMaintenanceKey)), Json(r.maintenance));
    }
}

TEST_F(Notices, WinNoticesQueueInDocumentOrderAndJackpotTimesMarkTheirStages) {
    gd().stageInfo[200].state = 5; // in jackpot time already
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    gd().selectSNo = 100;
    int iconFor = 0;
    EventBag::AddListening(EnumEvent::EvLobby_StageIconUpdate, [&] { iconFor = gd().selectSNo; });
    WWWHandler::SetNoti(Json{{"ultraWin", Json::array({Win(1, 3)})},
                             {"jpTime", Json::array({Win(100, 2), Win(200, 2), Win(900, 2)})},
                             {"jp", Json::array({Win(1, 1)})}});
    std::vector<EnumNoticeType> types;
    for (const auto& w : gd().noticeData) types.push_back(w.type);
    EXPECT_EQ(types, (std::vector<EnumNoticeType>{EnumNoticeType::Jackpot, EnumNoticeType::JackpotTime,
                                                  EnumNoticeType::JackpotTime, EnumNoticeType::JackpotTime,
                                                  EnumNoticeType::UltraWin}));
    EXPECT_EQ(gd().stageInfo[100].state, 5);
    EXPECT_EQ(Raised(EnumEvent::EvLobby_StageIconUpdate), 1); // 200 was in state 5, 900 is unknown
    EXPECT_EQ(iconFor, 100);
    // The icon refresh saw the stage; the player's selection is what it was.
    gd().stageInfo[100].state = 0;
    gd().selectSNo = 300;
    WWWHandler::SetNoti(Json{{"jpTime", Json::array({Win(100, 2)})}});
    EXPECT_EQ(iconFor, 100);
    EXPECT_EQ(gd().selectSNo, 300);
}

TEST_F(Notices, AGameLockWithinTheWarningTimeOpensTheShutdownPopup) {
    const struct {
        const char* start; // KST
        bool shown;
        const char* msg;
    } rows[] = {
        {"202612272000", false, ""},         // 30 minutes ahead: not yet
        {"202612271959", true, "in 29 min"}, // 29 minutes ahead
        {"202612271925", true, "in -5 min"}, // begun already
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.start);
        gd().shutDownWait = false;
        gd().commonPopupMsg.clear();
        events.clear();
        WWWHandler::SetNoti(
            Json{{"gameLock", Json::array({Json{{"ment", "in {0} min"}, {"ty", 0}, {"stDayHM", r.start}}})}});
        EXPECT_EQ(gd().shutDownWait, r.shown);
        EXPECT_EQ(Raised(EnumEvent::EvPop_ShutDown), r.shown ? 1 : 0);
        EXPECT_EQ(gd().commonPopupMsg, r.msg);
        if (r.shown) EXPECT_EQ(gd().commonPopupString, TextModule::KeyString::extra);
    }
    // The start is kept in UTC: 19:59 in Korea is 10:59 UTC.
    gd().shutDownWait = false;
    WWWHandler::SetNoti(Json{{"gameLock", Json::array({Json{{"ment", "x"}, {"stDayHM", "202612271959"}}})}});
    EXPECT_EQ(gd().maintenanceStartTimeMs, engine::Clock::ToUnixMs(engine::DateTime{2026, 12, 27, 10, 59}, 0));
    // Announced once: later locks and popup notices are let go.
    events.clear();
    WWWHandler::SetNoti(Json{{"gameLock", Json::array({Json{{"ment", "y"}, {"stDayHM", "202612271935"}}})},
                             {"noti", Json::array({Popup(kKstNow, kKstNow + 10, "hi")})}});
    EXPECT_EQ(Raised(EnumEvent::EvPop_ShutDown), 0);
    EXPECT_TRUE(gd().notiReceived.empty());
    // The empty text or an empty list is no lock.
    gd().shutDownWait = false;
    WWWHandler::SetNoti(Json{{"gameLock", ""}});
    WWWHandler::SetNoti(Json{{"gameLock", Json::array()}});
    EXPECT_FALSE(gd().shutDownWait);
}

TEST_F(Notices, PopupNoticesAreKeptOncePerStartSortedAndOnlyWhileTheyLast) {
    gd().notiPlayed = {NotiPopupData{202612270900, 0, "played", 202612272359},
                       NotiPopupData{202612260900, 0, "gone", 202612262359}};
    WWWHandler::SetNoti(
        Json{{"noti",
              Json::array({Popup(202612272100, 202612272300, "later"), Popup(202612271900, 202612271929, "over"),
                           Popup(202612272000, 202612272300, "soon"), Popup(202612272000, 202612272330, "same start"),
                           Popup(202612270900, 202612272359, "played again")})}});
    std::vector<std::string> received;
    for (const auto& n : gd().notiReceived) received.push_back(n.ment);
    EXPECT_EQ(received, (std::vector<std::string>{"soon", "later"}));
    // A played notice stays only while the server still lists it among the received; none is.
    EXPECT_TRUE(gd().notiPlayed.empty());
}

TEST_F(Notices, ANoticeEndIsComparedInUtcWhateverTheDevicesZone) {
    engine::Clock::SetLocalOffsetMinutes(0); // a device on UTC: its clock reads 10:30
    // Ends 15:00 in Korea, 06:00 UTC: over, though the device's own clock reads earlier than 15:00.
    WWWHandler::SetNoti(Json{{"noti", Json::array({Popup(202612271400, 202612271500, "over")})}});
    EXPECT_TRUE(gd().notiReceived.empty());
}

TEST_F(Notices, ThePollGoesOutAtOnceThenEveryPeriodUntilStopped) {
    // A period long beside the frames the waits for each reply run (a slow machine runs more of them).
    gd().noti.notiCallTi = 10;
    gd().rName = "";
    handler->delList = {5};
    Answer("noti.php", Json{{"result", true}, {"data", Json::object()}});
    EventBag::Invoke(EnumEvent::EvNet_Period);
    EventBag::Invoke(EnumEvent::EvNet_Period); // already polling: changes nothing
    Finish("noti.php", 1);
    EXPECT_EQ(Count("noti.php"), 1u);
    EXPECT_EQ(server.RequestsTo(Path("noti.php"))[0].Field("json").value_or(""),
              R"({"uid":20,"uniq":"1766831400","sno":100,"rname":"100","ultra":null,"del":[5]})");
    EXPECT_TRUE(handler->delList.empty());
    e.RunFor(6.0);
    Settle(30);
    EXPECT_EQ(Count("noti.php"), 1u);
    e.RunFor(4.5);
    Finish("noti.php", 2);
    EXPECT_EQ(Count("noti.php"), 2u);
    EventBag::Invoke(EnumEvent::EvNet_PeriodStop);
    e.RunFor(25);
    Settle(60);
    EXPECT_EQ(Count("noti.php"), 2u);
}

TEST_F(Notices, RefusedPollsStopThePeriodicPollAndAskToQuit) {
    gd().noti.notiCallTi = 1;
    Answer("noti.php", Json{{"result", false}, {"act", 9}});
    EventBag::Invoke(EnumEvent::EvNet_Period);
    Finish("noti.php", 2); // the refusal is tried once more, then given up
    EXPECT_FALSE(handler->periodicCor.IsRunning());
    EXPECT_EQ(Raised(EnumEvent::EvPop_ErrorQuit), 1);
    e.RunFor(3);
    Settle(40);
    EXPECT_EQ(Count("noti.php"), 2u);
}

TEST_F(Notices, APollReplyAppliesItsNotices) {
    Answer("noti.php", Json{{"result", true}, {"data", Json{{"noti", Json{{"jp", Json::array({Win(1, 9)})}}}}}});
    handler->SendNoti();
    Finish("noti.php", 1);
    ASSERT_EQ(gd().noticeData.size(), 1u);
    EXPECT_EQ(gd().noticeData[0].tCoin, 9);
}

TEST_F(Notices, AnUltraWinPollCarriesTheWinAndLeavesTheDeletionListAlone) {
    Answer("noti.php", Json{{"result", true}});
    handler->delList = {8};
    gd().rName = "r-3";
    UltraNoti& u = gd().ultraNoti;
    u.uid = 20, u.rname = "r-3", u.uname = "Mina", u.lev = 12, u.tbm = 5000000000;
    handler->SendUltraNoti(u);
    EXPECT_EQ(u.tbm, 0);
    EXPECT_EQ(u.uname, "Mina");
    EXPECT_EQ(handler->delList, std::vector<std::int64_t>{8});
    Finish("noti.php", 1);
    EXPECT_EQ(server.RequestsTo(Path("noti.php"))[0].Field("json").value_or(""),
              R"({"uid":20,"uniq":"1766831400","sno":100,"rname":"r-3","ultra":{"uid":20,"rname":"r-3","uname":"Mina",)"
              R"("lev":12,"tbm":5000000000},"del":[]})");
}

TEST_F(Notices, JackpotAmountsAreRaisedToTheirBaseAndOpenTheClassSelectionNextFrame) {
    gd().jpSetting.baseCoin = {750, 750};
    Answer("jpcoin.php", Json{{"result", true}, {"data", Json{{"jpCoin", Json::array({100, 900, 5})}}}});
    EventBag::Invoke(EnumEvent::EvNet_GetJPCoin);
    Finish("jpcoin.php", 1);
    EXPECT_EQ(server.RequestsTo(Path("jpcoin.php"))[0].Field("json").value_or(""), R"({"sno":100})");
    // More amounts than base amounts: the floor applies where both have one.
    EXPECT_EQ(gd().selectedStage->jpCoin, (std::vector<std::int64_t>{750, 900, 5}));
    EXPECT_EQ(Raised(EnumEvent::EvLobby_ClassSelect), 1);

    events.clear();
    Answer("jpcoin.php", Json{{"result", true}, {"data", Json::object()}});
    EventBag::Invoke(EnumEvent::EvNet_GetJPCoin);
    Finish("jpcoin.php", 2);
    EXPECT_EQ(Raised(EnumEvent::EvLobby_ClassSelect), 0);
}

TEST_F(Notices, TheHandedOverAmountLeavesTheRoomItCameFrom) {
    UserStageData rec = UserStageData::NewRecord(100, 20, 10, 3, 4);
    rec.rClass[1]->sInfo.jptbm = 900;
    rec.rClass[2]->sInfo.jptbm = 40;
    gd().userStageData[100] = rec;
    Answer("jp.php", Json{{"result", true}});
    server.SetFault(Path("jp.php"), testsupport::WebFault::Delay, 1, std::chrono::milliseconds(150));
    EventBag::Invoke(EnumEvent::EvNet_SendJPCoin);
    gd().selectRClass = 2;                                // the player moved on while it ran
    gd().userStageData[100].rClass[1]->sInfo.jptbm += 50; // and won more in that room
    Finish("jp.php", 1);
    Json sent = JsonText::Parse(server.RequestsTo(Path("jp.php"))[0].Field("json").value_or("{}"));
    EXPECT_EQ(sent["code"].get<std::string>().size(), 4u);
    sent.erase("code");
    EXPECT_EQ(sent.dump(), R"({"uid":20,"uniq":"1766831400","sno":100,"rc":1,"tbm":900})");
    EXPECT_EQ(gd().userStageData[100].rClass[1]->sInfo.jptbm, 50);
    EXPECT_EQ(gd().userStageData[100].rClass[2]->sInfo.jptbm, 40);
}

TEST_F(Notices, ThePopupNoticeDisplayShowsWhatIsDueOneAtATime) {
    gd().enumSceneState = EnumSceneState::Es_LobbyScene;
    server.Handle("/notice", [](const testsupport::WebRequest&) {
        testsupport::WebReply r;
        r.body = Json{{"result", true},
                      {"data", Json{{"noti", Json::array({Popup(202612271900, 202612272000, "now"),
                                                          Popup(202612272100, 202612272200, "later")})}}}}
                     .dump();
        return r;
    });
    handler->StartCoroutine(handler->NotiCallCor(server.Url("/notice")));
    ASSERT_TRUE(Until([&] { return handler->notiCor.IsRunning(); }));
    ASSERT_TRUE(Until([&] { return Raised(EnumEvent::EvPop_ErrorStop) == 1; }));
    EXPECT_EQ(gd().commonPopupMsg, "now");
    ASSERT_EQ(gd().notiPlayed.size(), 1u);
    ASSERT_TRUE(Until([&] { return !handler->notiCor.IsRunning(); }));
    EXPECT_TRUE(gd().notiReceived.empty());
    EXPECT_EQ(Raised(EnumEvent::EvPop_ErrorStop), 1); // "later" is not due yet and was let go
}

} // namespace
} // namespace Tarvo::Lib::testing
