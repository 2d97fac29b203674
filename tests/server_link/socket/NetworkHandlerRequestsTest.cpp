#include <chrono>
#include <thread>

#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/json/RecordMap.h"
#include "core/records/mission/MissionData.h"
#include "core/records/social/FriendData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/settings/NotiSetting.h"
#include "engine/object/Application.h"
#include "server_link/socket/SocketClientHooks.h"
#include "server_link/socket/SocketFixture.h"

namespace Tarvo::Lib::testing {
namespace {

class SocketRequests : public SocketFixture {
protected:
    SocketRequests() {
        EXPECT_TRUE(client->Open("wss://socket.test/game"));
        socket->open = true;
        GlobalData& g = gd();
        g.usr.uExt.name = "Mina";
        g.facebookID = "fb-5";
        g.facebookName = "Mina K";
        g.facebookKey = "key-1";
        g.selectedIndex = 4;
        g.coinAniMoney = 123456789012;
        g.collectWinMoney = 900;
        g.changeCoin = 250;
        g.evTop_ExpChange = 70;
        g.evTop_vExpChange = 11;
        g.selectSNo = 400;
        g.selectRClass = 2;
        g.betLevel = 3;
        g.uDataString = "{\"a\":1}";
        g.rName = "room-7";
        g.package = "us";
        g.productType = "cn";
        g.lottoResultSeven = true;
        g.selectedFriend = "fb-9";
        g.localCountry = "KR";
        g.language = "ko";
        g.telecom = "tel";
        g.usr.uInfo.exp = 50;
        g.usr.uInfo.nExp = 40;
        StageListData stage;
        stage.sNo = 400;
        g.selectedStage = stage;
    }
    Json Build(int actID) {
        gd().actID = actID;
        const std::size_t before = socket->sent.size();
        client->EvNet_Send();
        if (socket->sent.size() == before) return nullptr;
        return LastSent();
    }
};

TEST_F(SocketRequests, EachActCarriesItsDataInOrder) {
    struct Row {
        int asked;
        int carried;
        const char* data;
    };
    const Row rows[] = {
        {kSockActWinCoin, 2000, R"({"gCoin":123456789012})"},
        {kSockActJackpotWon, 2040, R"({"step":4,"dFlag":1})"},
        {kSockActJackpotWonBase, 2040, R"({"step":0,"dFlag":0})"},
        {kSockActCollectWin, 2050, R"({"gCoin":900,"cFlag":0})"},
        {kSockActCollectWinFlag, 2050, R"({"gCoin":900,"cFlag":1})"},
        {kSockActRoomData, 10100, R"({"uData":"{\"a\":1}"})"},
        {kSockActRoomState, 10200, R"({"rFName":"room-7"})"},
        {kSockActNotices, 10500, R"({"pack":"us"})"},
        {kSockActDailyMissions, 14700, R"({"dow":0})"}, // the fixture's day is a Sunday in UTC
        {kSockActJpBidPopup, 17200, R"({"rankNum":"400:2"})"},
        {kSockActJpStanding, 17300, R"({"rankNum":"400:2","myName":"Mina:77:fb-5"})"},
        {kSockActRoomIn, 19000, R"({"sNo":400,"rClass":2,"bClass":3})"},
        {kSockActLobbyCoin, 20100, R"({"dbUpdate":true,"gCoin":250})"},
        {kSockActLobbyCoinLocal, 20100, R"({"dbUpdate":false,"gCoin":250})"},
        {kSockActLevelCoin, 20200, R"({"dbUpdate":true,"levUp":true,"exp":70})"},
        {kSockActLevelCoinLocal, 20200, R"({"dbUpdate":false,"levUp":true,"exp":70})"},
        {kSockActPortrait, 20500, R"({"portrait":4})"},
        {kSockActName, 20600, R"({"name":"Mina"})"},
        {kSockActVipExp, 20700, R"({"dbUpdate":true,"exp":11})"},
        {kSockActVipExpLocal, 20700, R"({"dbUpdate":false,"exp":11})"},
        {kSockActLotto, 21200, R"({"seven":true,"gem":false})"},
        {kSockActLottoPurchase, 99200, R"({"seven":true,"gem":false})"},
        {kSockActUserData, 21510, R"({"fbId":"fb-5","name":"Mina K","update":"fb"})"},
        {kSockActUserDataLocal, 21510, R"({"fbId":"fb-5","name":"Mina K","update":"local"})"},
        {kSockActGiftCollect, 21800, R"({"idx":4,"delete":false})"},
        {kSockActGiftDelete, 21800, R"({"idx":4,"delete":true})"},
        {kSockActFacebookUser, 22000, R"({"fbId":"fb-5"})"},
        {kSockActGiftSend, 22400, R"({"from":"fb-5","to":"fb-9"})"},
        {kSockActFacebookName, 22600, R"({"fbId":"fb-5","name":"Mina K"})"},
        {kSockActClassSelect, 29000, R"({"sNo":400})"},
        {kSockActStageData, 29100, R"({"sNo":400,"rClass":2})"},
        {kSockActStageUnlock, 29600, R"({"sNo":400})"},
        {kSockActStageBuyList, 29700, R"({"sNo":400})"},
        {kSockActChannelIn, 30100, R"({"uid":77,"cuid":0,"cchannel":0,"state":1})"},
        {kSockActChannelInIdle, 30100, R"({"uid":77,"cuid":0,"cchannel":0,"state":0})"},
        {kSockActChannelList, 30500, R"({"uid":77})"},
        {kSockActTokenExchange, 31100, R"({"fb_exchange_token":"key-1","fbId":"fb-5"})"},
        {kSockActReconnect, 32000, R"({"wTime":1798367400})"},
        {kSockActOverlap, 41000, R"({"overlap_uid":77,"state":1})"},
        {kSockActOverlapIdle, 41000, R"({"overlap_uid":77,"state":0})"},
        {kSockActPurchase, 97000, R"({"type":"cn"})"},
        {kSockActProductType, 99100, R"({"type":"cn"})"},
        {kSockActChipToday, 17000, R"({})"},
        {kSockActGiftList, 21700, R"({})"},
        {kSockActLobbyState, 20000, R"({})"},
    };
    for (const Row& row : rows) {
        const Json sent = Build(row.asked);
        ASSERT_FALSE(sent.is_null()) << row.asked;
        std::vector<std::string> keys;
        for (const auto& [k, v] : sent.items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"uid", "act", "data"})) << row.asked;
        EXPECT_EQ(sent["uid"], 77) << row.asked;
        EXPECT_EQ(sent["act"], row.carried) << row.asked;
        EXPECT_EQ(sent["data"].dump(), JsonText::Parse(row.data).dump()) << row.asked;
        EXPECT_EQ(client->lastSendMsg.count(row.carried), 1u) << row.asked << ": stored under the act carried";
    }
}

TEST_F(SocketRequests, AVariantIsStoredAndTimedUnderTheActItCarries) {
    const Json sent = Build(kSockActLobbyCoinLocal);
    EXPECT_EQ(client->lastSendMsg.count(kSockActLobbyCoinLocal), 0u);
    EXPECT_EQ(JsonText::Parse(client->lastSendMsg.at(kSockActLobbyCoin)), sent);
    std::lock_guard lock(client->Lock());
    EXPECT_EQ(client->sendedMSG.back().actID, kSockActLobbyCoin);
    EXPECT_EQ(client->packetSendTime.count(kSockActLobbyCoin), 1u);
}

TEST_F(SocketRequests, AnActWithoutARowSendsTheEmptyText) {
    const Json sent = Build(11000);
    EXPECT_EQ(sent["act"], 11000);
    EXPECT_EQ(sent["data"], "");
}

TEST_F(SocketRequests, TheLoginSendsTheDeviceButNoHardwareIdentifier) {
    const Json sent = Build(kSockActLogin);
    const Json& data = sent["data"];
    EXPECT_EQ(data["platform"], "android");
    EXPECT_EQ(data["android"]["country"], "KR");
    EXPECT_EQ(data["android"]["lang"], "ko");
    EXPECT_EQ(data["android"]["tele"], "tel");
    EXPECT_EQ(data["android"]["imei"], "");
    EXPECT_NE(data["android"]["imei"], engine::Application::DeviceUniqueIdentifier());
    EXPECT_EQ(data["fbId"], "fb-5");
    EXPECT_EQ(data["fbkey"], "key-1");
}

TEST_F(SocketRequests, TheSpinBatchIsSentOnlyWithCountedSpins) {
    EXPECT_TRUE(Build(kSockActSpinBatch).is_null()) << "no engine-v1 stage";
    StageHubDouble* stage = AddStage();
    stage->fields.noHitCount = 5;
    stage->fields.oldSpinCount = 9;
    EXPECT_TRUE(Build(kSockActSpinBatch).is_null());
    EXPECT_EQ(stage->fields.noHitCount, 5) << "an empty batch changes nothing";
    EXPECT_EQ(stage->fields.oldSpinCount, 9);

    stage->fields.spinCount = 3;
    stage->fields.wCoin = 700;
    stage->fields.spinData1 = {{1, 200}, {0, 0}, {3, 500}};
    gd().buLevUp = true;
    const Json sent = Build(kSockActSpinBatch);
    EXPECT_EQ(sent["data"].dump(), JsonText::Parse(R"({"dbUpdate":false,"uLevUp":true,"sLevUp":false,
        "spinResult":{"wCoin":700,"cnt":3,"noHitCnt":5},
        "spinData":[{"hit":1,"coin":200},{"hit":0,"coin":0},{"hit":3,"coin":500}],"uData":"{}"})")
                                       .dump());
    EXPECT_EQ(stage->fields.oldSpinCount, 3);
    EXPECT_EQ(stage->fields.noHitCount, 0);
}

TEST_F(SocketRequests, StageActsReadTheEngineV1Hub) {
    StageHubDouble* stage = AddStage();
    stage->fields.stageClassLevel = 2;
    stage->fields.bonusGameLevel = 1;
    stage->fields.jackpotBetCount = 30;
    stage->avgTotalBet = 26.79f; // x10 truncated, not rounded
    EXPECT_EQ(Build(kSockActBonusStep)["data"].dump(), R"({"rClass":2,"step":2,"tBetAvg":267})");
    EXPECT_EQ(Build(kSockActBonusStart)["data"].dump(), R"({"tBetAvg":267})");
    gd().facebookID.clear();
    EXPECT_EQ(Build(kSockActJpBid)["data"].dump(), R"({"rankNum":"400:2","uId":77,"myName":"Mina:77:0","betChip":30})");
    gd().GetBetLevel = [] { return 2; };
    EXPECT_EQ(Build(kSockActBetRates)["data"].dump(), R"({"bClass":2})");
}

TEST_F(SocketRequests, MissionActsEmptyWhatTheySend) {
    MissionData a;
    a.mId = 1;
    a.step = 2;
    a.cnt = 3;
    MissionData b;
    b.mId = 4;
    b.cnt = 9;
    gd().currentMainMission = {a, b};
    EXPECT_EQ(Build(kSockActMainMission)["data"].dump(),
              R"({"main":[{"mId":1,"step":2,"cnt":3},{"mId":4,"step":0,"cnt":9}]})");
    EXPECT_TRUE(gd().currentMainMission.empty());

    gd().currentMissionold = a;
    EXPECT_EQ(Build(kSockActMissionStep)["data"].dump(), R"({"mId":1,"step":2})");
    EXPECT_EQ(Build(kSockActMissionReward)["data"].dump(), R"({"flag":"d","mId":1})");
    EXPECT_FALSE(gd().currentMissionold);
    EXPECT_EQ(Build(kSockActMissionReward)["data"].dump(), R"({"flag":"dt","mId":0})");
}

TEST_F(SocketRequests, TheFriendListAndChannelMoveReadTheClientsOwnFields) {
    gd().friends["fb-2"] = FriendData{};
    gd().friends["fb-1"] = FriendData{};
    EXPECT_EQ(Build(kSockActFriends)["data"].dump(), R"({"fbId":["fb-2","fb-1"]})");
    client->toCh = 6;
    client->cchannel = 0;
    EXPECT_EQ(Build(kSockActChannelMove)["data"].dump(), R"({"uid":77,"fromCh":0,"fromAct":30600,"toCh":6})");
}

TEST_F(SocketRequests, TheExitRequestQuitsHalfASecondLater) {
    Build(kSockActExit);
    EXPECT_EQ(LastSent()["data"].dump(), "{}");
    e.RunFor(0.4);
    EXPECT_FALSE(e.quitRequested() || e.isQuitting());
    e.RunFor(0.2);
    EXPECT_TRUE(e.quitRequested() || e.isQuitting());
}

TEST_F(SocketRequests, ThePeriodicNoticesGoOutOutsideAStageAndStopWhenAsked) {
    gd().noti.notiCallTi = 60;
    gd().enumSceneState = EnumSceneState::Es_LobbyScene;
    StageHubDouble* stage = AddStage();
    stage->social = true;
    client->EvNet_Period();
    ASSERT_TRUE(e.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return !socket->sent.empty();
        },
        3000));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(socket->sent.size(), 1u) << "only the notices: not in a stage";
    EXPECT_EQ(LastSent().dump(), R"({"uid":77,"act":10500,"data":{"pack":"us"}})");
    EXPECT_EQ(client->lastSendMsg.count(kSockActNotices), 0u) << "periodic messages are not stored";
    client->EvNet_PeriodStop();
    ASSERT_TRUE(e.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return client->WorkerCount() == 0;
        },
        3000));
    std::lock_guard lock(client->Lock());
    EXPECT_TRUE(client->periodicEnabled.count(client->periodicEnabled.begin()->first));
    EXPECT_FALSE(client->periodicEnabled.begin()->second) << "the room key never ran and stays off";
}

TEST_F(SocketRequests, InAStageWithARoomPanelTheRoomStateGoesOutAfterTheCheckHook) {
    gd().noti.notiCallTi = 60;
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    AddStage()->social = true;
    std::atomic<int> checks{0};
    SocketClientHooks::Get().SetSendCheckAction([&checks] { ++checks; });
    client->EvNet_Period();
    ASSERT_TRUE(e.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return socket->sent.size() == 2;
        },
        3000));
    client->EvNet_PeriodStop();
    std::vector<Json> sent = Sent();
    std::sort(sent.begin(), sent.end(), [](const Json& a, const Json& b) { return a["act"] < b["act"]; });
    EXPECT_EQ(sent[0].dump(), R"({"uid":77,"act":10200,"data":{"rName":"room-7"}})");
    EXPECT_EQ(checks.load(), 1);
    ASSERT_TRUE(e.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return client->WorkerCount() == 0;
        },
        3000));
}

TEST_F(SocketRequests, TwoStartsInOneSecondKeepTheirOwnKeys) {
    gd().noti.notiCallTi = 60;
    client->EvNet_Period();
    client->EvNet_Period();
    {
        std::lock_guard lock(client->Lock());
        EXPECT_EQ(client->periodicEnabled.size(), 4u);
    }
    client->EvNet_PeriodStop();
    ASSERT_TRUE(e.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return client->WorkerCount() == 0;
        },
        3000));
}

} // namespace
} // namespace Tarvo::Lib::testing
