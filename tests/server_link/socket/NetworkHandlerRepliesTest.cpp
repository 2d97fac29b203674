#include <functional>

#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/records/mission/MissionData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/CollectSetting.h"
#include "core/settings/LuckyBoxSetting.h"
#include "core/settings/StageSetting.h"
#include "server_link/socket/SocketClientHooks.h"
#include "server_link/socket/SocketFixture.h"

namespace Tarvo::Lib::testing {
namespace {

class SocketReplies : public SocketFixture {
protected:
    SocketReplies() {
        EXPECT_TRUE(client->Open("wss://socket.test/game"));
        socket->open = true;
        Listen({EnumEvent::EvTop_CoinChange, EnumEvent::EvTop_ChipChange, EnumEvent::EvTop_ExpChange,
                EnumEvent::EvTop_BoostChange, EnumEvent::EvUI_BoostCheck, EnumEvent::EvNet_Send, EnumEvent::EvPop_Login,
                EnumEvent::EvNet_LoginComplete, EnumEvent::EvPop_Maintenance, EnumEvent::EvPop_OtherLogin,
                EnumEvent::EvPop_ExitThis, EnumEvent::Ev_JackpotRedist, EnumEvent::EvSd_CopyBetMoney,
                EnumEvent::Ev_LevelUp, EnumEvent::EvPop_GiftCollect, EnumEvent::EvPop_GiftCollectAll,
                EnumEvent::EvLobby_StageIconUpdate});
        GlobalData& g = gd();
        g.usr.uInfo.coin = 1000;
        g.topCoin = 900;
        g.usr.uInfo.lev = 10;
        g.usr.uInfo.exp = 300;
        g.usr.uExt.chip = 20;
        g.usr.uExt.boCnt = 2;
        g.enumSceneState = EnumSceneState::Es_LobbyScene;
        wait = engine::GameObject::Create("wait");
        g.waitImage = engine::Ref<engine::GameObject>(wait);
    }
    // Applies the reply and steps a frame, so events raised one frame later are heard.
    void Apply(int act, const Json& data) {
        client->HandleMessage(Reply(act, data));
        e.RunFrames(1);
    }
    [[nodiscard]] int Reports() const { return static_cast<int>(reports->reports.size()); }
    [[nodiscard]] std::string LastReport() const {
        return JsonText::Parse(reports->reports.back())["msg"].get<std::string>();
    }

    engine::GameObject* wait = nullptr;
};

TEST_F(SocketReplies, AMessageWithoutAFlagIsIgnored) {
    client->Send(kSockActLobbyState, "{}");
    client->HandleMessage(R"({"act": 20000, "data": {}})");
    std::lock_guard lock(client->Lock());
    EXPECT_EQ(client->sendedMSG.size(), 1u);
    EXPECT_TRUE(client->lastReceiveMsg.empty());
}

TEST_F(SocketReplies, AFailedReplyIsReportedAndAppliesNothing) {
    client->Send(kSockActChipToday, "{}");
    client->Send(kSockActChipToday, "{}");
    const std::string msg = R"({"result": false, "act": 17000, "data": {"uChipCnt": 99, "uChipToday": 3}})";
    client->HandleMessage(msg);
    {
        std::lock_guard lock(client->Lock());
        EXPECT_EQ(client->sendedMSG.size(), 1u) << "the oldest waiting entry goes";
    }
    EXPECT_EQ(client->packetTimes[kSockActChipToday].size(), 1u);
    ASSERT_EQ(Reports(), 1);
    EXPECT_EQ(LastReport(), "socket result false at act 17000");
    EXPECT_EQ(JsonText::Parse(reports->reports[0])["receive"], msg);
    EXPECT_EQ(gd().usr.uExt.chip, 20);
    EXPECT_EQ(client->lastReceiveMsg.count(kSockActChipToday), 0u);
}

TEST_F(SocketReplies, AReplyForAnotherActLeavesTheResendMark) {
    client->lastFailAct = kSockActName;
    client->HandleMessage(R"({"process": true, "act": 20500, "data": {}})");
    EXPECT_EQ(client->lastFailAct, kSockActName);
    EXPECT_TRUE(wait->activeSelf());
    EXPECT_EQ(client->lastReceiveMsg.count(kSockActPortrait), 1u) << "\"process\" is the flag too";
}

TEST_F(SocketReplies, AMissingMemberStopsTheReplyWithWhatCameBeforeKept) {
    EXPECT_THROW(client->HandleMessage(Reply(kSockActChipToday, {{"uChipCnt", 25}})), std::exception);
    EXPECT_EQ(gd().usr.uExt.chip, 20) << "both members are read before anything is applied";
    EXPECT_THROW(client->HandleMessage(Reply(kSockActCollectCoin, {{"coin", 1000}, {"collectTime", 5}})),
                 std::exception);
    EXPECT_EQ(gd().usr.uExt.collectStTi, 5);
    // Started as a routine, the error reaches the log and the frame loop goes on.
    client->OnMessage(Reply(kSockActChipToday, {{"uChipCnt", "many"}, {"uChipToday", 1}}));
    e.RunFrames(1);
    EXPECT_TRUE(log_.Contains(engine::LogType::Exception, "uChipCnt"));
}

// One row per reply: a state before, the canned message, what it leaves.
struct ReplyRow {
    const char* name;
    std::function<void(GlobalData&)> setup;
    int act;
    const char* data;
    std::function<void(GlobalData&)> check;
    int reports;
    std::vector<std::pair<EnumEvent, int>> events;
};

TEST_F(SocketReplies, EconomyRowsAgainstCannedMessages) {
    const std::vector<ReplyRow> rows = {
        {"20100 equal",
         nullptr,
         kSockActLobbyCoin,
         R"({"coin":1000})",
         [](GlobalData& g) { EXPECT_EQ(g.usr.uInfo.coin, 1000); },
         0,
         {{EnumEvent::EvTop_CoinChange, 0}}},
        {"20100 more",
         nullptr,
         kSockActLobbyCoin,
         R"({"coin":1500})",
         [](GlobalData& g) {
             EXPECT_EQ(g.usr.uInfo.coin, 1500);
             EXPECT_FLOAT_EQ(g.evTop_CoinChange, 600); // against the shown coins
         },
         1,
         {{EnumEvent::EvTop_CoinChange, 1}}},
        {"2000",
         nullptr,
         kSockActWinCoin,
         R"({"coin":1200,"gCoin":150})",
         [](GlobalData& g) {
             EXPECT_EQ(g.usr.uInfo.coin, 1200);
             EXPECT_FLOAT_EQ(g.evTop_CoinChange, 150);
         },
         1,
         {{EnumEvent::EvTop_CoinChange, 1}}},
        {"2000 stage 600 equal",
         [](GlobalData& g) { g.selectSNo = 600; },
         kSockActWinCoin,
         R"({"coin":1000,"gCoin":150})",
         [](GlobalData& g) { EXPECT_EQ(g.usr.uInfo.coin, 1000); },
         0,
         {{EnumEvent::EvTop_CoinChange, 0}}},
        {"2000 stage 600 differs",
         [](GlobalData& g) { g.selectSNo = 600; },
         kSockActWinCoin,
         R"({"coin":800,"gCoin":150})",
         [](GlobalData& g) { EXPECT_EQ(g.usr.uInfo.coin, 800); },
         1,
         {{EnumEvent::EvTop_CoinChange, 0}}},
        {"2050",
         nullptr,
         kSockActCollectWin,
         R"({"coin":1000,"gCoin":70})",
         [](GlobalData& g) { EXPECT_FLOAT_EQ(g.evTop_CoinChange, 70); },
         0,
         {{EnumEvent::EvTop_CoinChange, 1}}},
        {"2050 differs",
         nullptr,
         kSockActCollectWin,
         R"({"coin":1300,"gCoin":70})",
         [](GlobalData& g) {
             EXPECT_EQ(g.usr.uInfo.coin, 1300); // the server's count stands
             EXPECT_FLOAT_EQ(g.evTop_CoinChange, 70);
         },
         1,
         {{EnumEvent::EvTop_CoinChange, 1}}},
        {"6000 equal",
         nullptr,
         kSockActFeatureCoin,
         R"({"coin":1000,"gCoin":70})",
         nullptr,
         0,
         {{EnumEvent::EvTop_CoinChange, 0}}},
        {"6000 differs",
         nullptr,
         kSockActFeatureCoin,
         R"({"coin":1100,"gCoin":70})",
         [](GlobalData& g) { EXPECT_EQ(g.usr.uInfo.coin, 1100); },
         1,
         {{EnumEvent::EvTop_CoinChange, 1}}},
        {"11100",
         [](GlobalData& g) {
             StageListData s;
             s.line = 25;
             g.selectedStage = s;
             g.GetBetLevel = [] { return 2; };
             g.GetBetMoney = [] { return 1000; };
         },
         kSockActBetRates,
         R"({"betRate":4,"spinExp":6,"bpRate":3})",
         [](GlobalData& g) {
             EXPECT_EQ(g.currentBetRate, 4);
             EXPECT_EQ(g.spinExp, 6);
             EXPECT_EQ(g.currentBoostRate, 3);
             EXPECT_FLOAT_EQ(g.betMoney, 1000); // 10 x 25 x 4
             EXPECT_EQ(g.betLevel, 2);
         },
         0,
         {{EnumEvent::EvSd_CopyBetMoney, 0}, {EnumEvent::Ev_LevelUp, 1}}},
        {"11100 bet money differs",
         [](GlobalData& g) { g.GetBetMoney = [] { return 7; }; },
         kSockActBetRates,
         R"({"betRate":4,"spinExp":6,"bpRate":3})",
         nullptr,
         1,
         {{EnumEvent::EvSd_CopyBetMoney, 1}}},
        {"14700",
         nullptr,
         kSockActDailyMissions,
         R"({"dailyComplete":{"mId":9,"step":1,"cnt":2},"daily":[{"mId":1},{"mId":2,"cnt":5}]})",
         [](GlobalData& g) {
             ASSERT_TRUE(g.dailyTotalMission);
             EXPECT_EQ(g.dailyTotalMission->mId, 9);
             ASSERT_EQ(g.dailyMission.size(), 2u);
             EXPECT_EQ(g.dailyMission[1].cnt, 5);
         },
         0,
         {}},
        {"17000",
         nullptr,
         kSockActChipToday,
         R"({"uChipCnt":25,"uChipToday":3})",
         [](GlobalData& g) {
             EXPECT_EQ(g.usr.uExt.chip, 25);
             EXPECT_EQ(g.evTop_ChipChange, 5);
             EXPECT_EQ(g.usr.uExt.chipDayCnt, 3);
         },
         1,
         {{EnumEvent::EvTop_ChipChange, 1}}},
        {"20200",
         nullptr,
         kSockActLevelCoin,
         R"({"nextExp":900,"coin":1000,"lev":11,"exp":320})",
         [](GlobalData& g) {
             EXPECT_EQ(g.usr.uInfo.nExp, 900);
             EXPECT_EQ(g.usr.uInfo.lev, 11);
             EXPECT_EQ(g.usr.uInfo.exp, 320);
             EXPECT_FALSE(g.buLevUp);
         },
         1,
         {{EnumEvent::EvUI_BoostCheck, 1}, {EnumEvent::EvTop_CoinChange, 0}}},
        {"20200 expected level-up",
         [](GlobalData& g) { g.buLevUp = true; },
         kSockActLevelCoin,
         R"({"nextExp":900,"coin":1000,"lev":11,"exp":320})",
         [](GlobalData& g) { EXPECT_FALSE(g.buLevUp); },
         0,
         {{EnumEvent::EvUI_BoostCheck, 1}}},
        {"20700",
         [](GlobalData& g) {
             g.usr.uExt.vLev = 2;
             g.usr.uExt.vExp = 10;
         },
         kSockActVipExp,
         R"({"vLev":3,"vNextExp":500,"vExp":40})",
         [](GlobalData& g) {
             EXPECT_EQ(g.usr.uExt.vLev, 3);
             EXPECT_EQ(g.usr.uExt.vNExp, 500);
             EXPECT_EQ(g.usr.uExt.vExp, 40);
         },
         2,
         {{EnumEvent::EvUI_BoostCheck, 1}}},
        {"20800",
         nullptr,
         kSockActVipChip,
         R"({"chipCnt":20,"vChipDay":8})",
         [](GlobalData& g) { EXPECT_EQ(g.usr.uExt.vChipDay, 8); },
         0,
         {{EnumEvent::EvTop_ChipChange, 0}}},
        {"21000",
         nullptr,
         kSockActCollectCoin,
         R"({"coin":1300,"collectTime":77,"collectCnt":2})",
         [](GlobalData& g) {
             EXPECT_EQ(g.usr.uInfo.coin, 1300);
             EXPECT_FLOAT_EQ(g.evTop_CoinChange, 100); // the coins before, less the shown coins
             EXPECT_EQ(g.usr.uExt.collectStTi, 77);
             EXPECT_EQ(g.usr.uExt.collectCnt, 2);
         },
         0,
         {{EnumEvent::EvTop_CoinChange, 1}}},
        {"21010",
         nullptr,
         kSockActCollectTime,
         R"({"collectTime":78,"collectCnt":3})",
         [](GlobalData& g) { EXPECT_EQ(g.usr.uExt.collectCnt, 3); },
         0,
         {}},
        {"21200",
         nullptr,
         kSockActLotto,
         R"({"coin":5000,"chipCnt":21,"collectTime":600,"collectCnt":1})",
         [](GlobalData& g) {
             EXPECT_EQ(g.usr.uInfo.coin, 5000);
             EXPECT_EQ(g.usr.uExt.chip, 21);
             EXPECT_FLOAT_EQ(g.collect.ti, 600);
         },
         1,
         {{EnumEvent::EvTop_ChipChange, 1}}},
        {"21800",
         nullptr,
         kSockActGiftCollect,
         R"({"coin":1100,"exp":350,"chipCnt":22,"boostCnt":4})",
         [](GlobalData& g) {
             EXPECT_FLOAT_EQ(g.evTop_CoinChange, 200);
             EXPECT_EQ(g.evTop_ExpChange, 50);
             EXPECT_EQ(g.evTop_ChipChange, 2);
             EXPECT_EQ(g.usr.uExt.boCnt, 4);
         },
         0,
         {{EnumEvent::EvTop_CoinChange, 1},
          {EnumEvent::EvTop_ExpChange, 1},
          {EnumEvent::EvTop_ChipChange, 1},
          {EnumEvent::EvPop_GiftCollect, 1}}},
        {"21900 without chips",
         nullptr,
         kSockActGiftCollectAll,
         R"({"coin":1000,"exp":300,"boostCnt":2})",
         nullptr,
         0,
         {{EnumEvent::EvTop_CoinChange, 0}, {EnumEvent::EvPop_GiftCollectAll, 1}}},
        {"29600",
         [](GlobalData& g) {
             g.stage.unLockBuyCnt = 5;
             StageListData s;
             s.unLockLev = 30;
             g.selectedStage = s;
         },
         kSockActStageUnlock,
         R"({"unLock":[400],"chipCnt":15})",
         [this](GlobalData& g) {
             EXPECT_EQ(g.usr.uExt.sNoBuy, std::vector<int>{400});
             EXPECT_EQ(g.selectedStage->unLockLev, 1);
             EXPECT_EQ(g.usr.uExt.chip, 15);
             EXPECT_EQ(g.evTop_ChipChange, -5);
             EXPECT_FALSE(wait->activeSelf());
         },
         0,
         {{EnumEvent::EvLobby_StageIconUpdate, 1}, {EnumEvent::EvTop_ChipChange, 1}}},
        {"29700",
         nullptr,
         kSockActStageBuyList,
         R"({"unLock":[1,2]})",
         [](GlobalData& g) {
             EXPECT_EQ(g.usr.uExt.sNoBuy, (std::vector<int>{1, 2}));
         },
         0,
         {}},
        {"97000 gw",
         [](GlobalData& g) { g.productType = "gw"; },
         kSockActPurchase,
         R"({"coin":9000,"boostCnt":9,"boostPoint":9,"exp":900,"chipCnt":90})",
         [](GlobalData& g) { EXPECT_EQ(g.usr.uExt.chip, 20); },
         0,
         {{EnumEvent::EvTop_ChipChange, 0}}},
        {"97000 gains only",
         [](GlobalData& g) { g.productType = "cn"; },
         kSockActPurchase,
         R"({"coin":9000,"boostCnt":5,"boostPoint":9,"exp":100,"chipCnt":30})",
         [](GlobalData& g) {
             EXPECT_EQ(g.usr.uInfo.coin, 1000) << "the device coins stay";
             EXPECT_EQ(g.topCoin, 1000);
             EXPECT_FLOAT_EQ(g.evTop_CoinChange, 8000);
             EXPECT_EQ(g.usr.uExt.boCnt, 5);
             EXPECT_EQ(g.usr.uInfo.exp, 300) << "a lower experience stays";
             EXPECT_EQ(g.usr.uExt.chip, 30);
             EXPECT_EQ(g.usr.uInfo.boPoint, 9);
         },
         0,
         {{EnumEvent::EvTop_CoinChange, 1},
          {EnumEvent::EvTop_BoostChange, 1},
          {EnumEvent::EvTop_ExpChange, 0},
          {EnumEvent::EvTop_ChipChange, 1}}},
        {"99200 any product",
         [](GlobalData& g) { g.productType = "gw"; },
         kSockActLottoPurchase,
         R"({"coin":1000,"boostCnt":2,"boostPoint":0,"exp":301,"chipCnt":20})",
         [](GlobalData& g) { EXPECT_EQ(g.usr.uInfo.exp, 301); },
         0,
         {{EnumEvent::EvTop_ExpChange, 1}}},
        {"99500 success",
         nullptr,
         kSockActLuckyBox,
         R"({"success":true,"lbCnt":4})",
         [](GlobalData& g) { EXPECT_EQ(g.usr.uRef.lbCnt, 4); },
         0,
         {}},
        {"99500 failed",
         [](GlobalData& g) { g.luckyBox.todayMaxCnt = 6; },
         kSockActLuckyBox,
         R"({"success":false,"lbCnt":4})",
         [](GlobalData& g) { EXPECT_EQ(g.usr.uRef.lbCnt, 6); },
         0,
         {}},
        {"3040 read only",
         nullptr,
         kSockActJackpotStep,
         R"({"step":1,"jbb":2})",
         [](GlobalData& g) { EXPECT_EQ(g.usr.uInfo.coin, 1000); },
         0,
         {}},
        {"14500 read only", nullptr, kSockActMissionReward, R"({"uCoin":1,"rCoin":2})", nullptr, 0, {}},
    };
    const GlobalData::CheckCount noHook;
    for (const ReplyRow& row : rows) {
        SCOPED_TRACE(row.name);
        GlobalData& g = gd();
        g.usr.uInfo.coin = 1000;
        g.topCoin = 900;
        g.usr.uInfo.lev = 10;
        g.usr.uInfo.exp = 300;
        g.usr.uExt.chip = 20;
        g.usr.uExt.boCnt = 2;
        g.buLevUp = false;
        g.selectSNo = 0;
        g.evTop_CoinChange = -1;
        g.GetBetMoney = [] { return 1000; };
        wait->SetActive(true);
        if (row.setup) row.setup(g);
        heard.clear();
        const int before = Reports();
        Apply(row.act, JsonText::Parse(row.data));
        if (row.check) row.check(g);
        EXPECT_EQ(Reports() - before, row.reports);
        for (const auto& [ev, count] : row.events) EXPECT_EQ(Heard(ev), count) << static_cast<int>(ev);
    }
}

TEST_F(SocketReplies, TheMoneyReportNamesBothValues) {
    Apply(kSockActLobbyCoin, {{"coin", 1500}});
    EXPECT_EQ(LastReport(), "actid 20100 money unmatch. server 1500/client 1000");
    Apply(kSockActWinCoin, {{"coin", 1200}, {"gCoin", 150}});
    EXPECT_EQ(LastReport(), "actid 2000 money unmatch. server 1200/client 1650");
}

TEST_F(SocketReplies, TheSpinBatchInAStageDropsTheSettledSpins) {
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    StageListData s;
    s.sNo = 400;
    gd().selectedStage = s;
    gd().userStageData[400] = UserStageData{};
    gd().usr.nextReward = 5;
    gd().waitServer = true;
    StageHubDouble* stage = AddStage();
    stage->fields.oldSpinCount = 2;
    stage->fields.spinCount = 3;
    stage->fields.wCoin = 700;
    stage->fields.spinData1 = {{1, 100}, {2, 200}, {3, 400}};
    Apply(kSockActSpinBatch, JsonText::Parse(R"({"coin":5000,"boostCnt":7,"boostPoint":1,"nextExp":800,
        "nextReward":6,"sLev":3,"sExp":44,"sNextExp":90,"sBigEarn":12,"sWinEarn":13,"lev":10})"));
    EXPECT_EQ(stage->fields.spinData1.size(), 1u);
    EXPECT_EQ(stage->fields.wCoin, 400);
    EXPECT_EQ(stage->fields.spinCount, 1);
    EXPECT_EQ(stage->fields.oldSpinCount, 0);
    EXPECT_EQ(gd().usr.uInfo.coin, 5400) << "the reply's coins plus the spin still pending";
    EXPECT_EQ(gd().topCoin, 5400);
    EXPECT_EQ(gd().usr.uExt.boCnt, 7);
    EXPECT_EQ(gd().usr.uInfo.nExp, 800);
    EXPECT_EQ(gd().usr.reward, 5);
    EXPECT_EQ(gd().usr.nextReward, 6);
    const StageInfoComm& info = gd().userStageData[400].comm.sInfo;
    EXPECT_EQ(info.lev, 3);
    EXPECT_EQ(info.exp, 44);
    EXPECT_EQ(info.nExp, 90);
    EXPECT_EQ(info.bEarn, 12);
    EXPECT_EQ(info.wEarn, 13);
    EXPECT_EQ(Reports(), 0);
    EXPECT_FALSE(gd().waitServer);
    EXPECT_EQ(gd().actID, kSockActBetRates);
    EXPECT_EQ(Heard(EnumEvent::EvNet_Send), 1);
}

TEST_F(SocketReplies, TheSpinBatchOutsideAStageReportsOtherCoins) {
    Apply(kSockActSpinBatch, JsonText::Parse(R"({"coin":5000,"exp":310,"boostCnt":7,"boostPoint":1,"nextExp":800,
        "sLev":3,"sExp":44,"sNextExp":90,"sBigEarn":12,"sWinEarn":13,"lev":12})"));
    EXPECT_EQ(gd().usr.uInfo.coin, 5000);
    EXPECT_EQ(gd().topCoin, 5000);
    EXPECT_EQ(gd().usr.uInfo.exp, 310);
    EXPECT_EQ(gd().usr.uInfo.boPoint, 1);
    EXPECT_EQ(gd().usr.uInfo.lev, 12);
    ASSERT_EQ(Reports(), 2);
    EXPECT_EQ(JsonText::Parse(reports->reports[0])["msg"], "actid 10000 money unmatch. server 5000/client 1000");
    EXPECT_EQ(LastReport(), "actid 10000 level unmatch. server 12/client 10");
}

TEST_F(SocketReplies, AJackpotWinInAStageRedistributesTheSaveMoneyFromTheEnd) {
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    StageHubDouble* stage = AddStage();
    stage->fields.spinData1 = {{1, 50}};
    stage->fields.saveMoney = {1, 2, 3, 4};
    Apply(kSockActJackpotWon, JsonText::Parse(R"({"coin":2000,"dist":[7.5,8.5],"gCoin":1})"));
    EXPECT_EQ(gd().usr.uInfo.coin, 2050);
    EXPECT_EQ(gd().topCoin, 2050);
    EXPECT_EQ(stage->fields.saveMoney, (std::vector<float>{1, 2, 7.5f, 8.5f}));
    EXPECT_EQ(Heard(EnumEvent::Ev_JackpotRedist), 1);
    Apply(kSockActJackpotWon, JsonText::Parse(R"({"coin":2000,"dist":[1,2,3,4,5,6],"gCoin":1})"));
    EXPECT_EQ(stage->fields.saveMoney, (std::vector<float>{3, 4, 5, 6})) << "values before the table's start go";
}

TEST_F(SocketReplies, ConnectionRowsChainTheSignIn) {
    Apply(kSockActLogin, JsonText::Parse(R"({"ready":false,"list":true,"wsid":"ws-3","del":false,"reconn":false})"));
    EXPECT_EQ(client->wsid, "ws-3");
    EXPECT_EQ(gd().actID, kSockActChannelIn);
    Apply(kSockActLogin, JsonText::Parse(R"({"ready":false,"list":false,"wsid":"ws-4","del":false,"reconn":false})"));
    EXPECT_EQ(gd().actID, kSockActChannelList);

    Apply(kSockActChannelList, JsonText::Parse(R"({"login":true,"ch":9})"));
    EXPECT_EQ(client->toCh, 9);
    EXPECT_FALSE(wait->activeSelf());
    EXPECT_EQ(LastSent().dump(), R"({"uid":77,"act":31000,"data":{"wsid":"ws-4","base":0}})");
    EXPECT_EQ(gd().actID, kSockActChannelMove);

    Apply(kSockActLobbyData, JsonText::Parse(R"({"timeOffer":{"bTime":true}})"));
    EXPECT_TRUE(gd().timeOfferUse);
    EXPECT_EQ(LastSent()["act"], kSockActLobbyState);

    int loads = 0;
    client->LoadAction = [&loads] { ++loads; };
    const std::int64_t at = engine::Clock::UtcNowMs();
    client->HandleMessage(
        Reply(kSockActLobbyState, JsonText::Parse(R"({"daily":1,"giftCnt":4,"vExp":3,"timeOrder":false})")));
    EXPECT_TRUE(gd().attend);
    EXPECT_EQ(gd().giftCount, 4);
    EXPECT_EQ(gd().evTop_vExpChange, 3);
    EXPECT_FALSE(gd().timeOfferUse);
    EXPECT_EQ(gd().giftCheckLastMs, at);
    Apply(kSockActLobbyState, JsonText::Parse(R"({"daily":0,"giftCnt":4,"timeOrder":false})"));
    EXPECT_EQ(loads, 1);
}

TEST_F(SocketReplies, TheFacebookPlayerRowTakesThreeForms) {
    gd().usr.uExt.name = "Mina";
    gd().facebookName = "Mina";
    Apply(kSockActFacebookUser, Json::object());
    std::vector<Json> sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << "the names match: the token exchange only";
    EXPECT_EQ(sent[0]["act"], kSockActTokenExchange);
    EXPECT_EQ(gd().actID, kSockActUserData);

    gd().facebookName = "Mina K";
    Apply(kSockActFacebookUser, Json::object());
    ASSERT_EQ(socket->sent.size(), 3u);
    EXPECT_EQ(LastSent()["act"], kSockActFacebookName);

    Apply(kSockActFacebookUser, JsonText::Parse(R"({"qUser":{}})"));
    EXPECT_EQ(gd().actID, kSockActUserDataLocal);
    EXPECT_FALSE(gd().qUser);

    Apply(kSockActFacebookUser,
          JsonText::Parse(R"({"qUser":{"chipCnt":3,"name":"Q","boost":4,"nextExp":50,"exp":9,"lev":5,"money":77}})"));
    ASSERT_TRUE(gd().qUser);
    EXPECT_EQ(gd().qUser->uExt.chip, 3);
    EXPECT_EQ(gd().qUser->uExt.name, "Q");
    EXPECT_EQ(gd().qUser->uInfo.coin, 77);
    EXPECT_EQ(Heard(EnumEvent::EvPop_Login), 1);
}

TEST_F(SocketReplies, AccountRowsPauseAndAnswer) {
    Apply(kSockActMaintenance, Json::object());
    EXPECT_TRUE(gd().pause);
    EXPECT_EQ(Heard(EnumEvent::EvPop_Maintenance), 1);
    gd().pause = false;
    Apply(kSockActConnState, {{"state", 1}, {"delstate", 2}});
    EXPECT_TRUE(gd().pause);
    EXPECT_EQ(Heard(EnumEvent::EvPop_OtherLogin), 1);

    gd().pause = false;
    Apply(kSockActLoggedElsewhere, JsonText::Parse(R"({"uid":5,"cuid":1,"cchannel":2})"));
    EXPECT_FALSE(gd().pause) << "another player's notice";
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    StageHubDouble* stage = AddStage();
    Apply(kSockActLoggedElsewhere, JsonText::Parse(R"({"uid":77,"cuid":"c-1","cchannel":[2]})"));
    EXPECT_TRUE(stage->playCleared);
    EXPECT_EQ(LastSent().dump(), R"({"uid":77,"act":30110,"data":{"uid":77,"cuid":"c-1","cchannel":[2],"state":1}})");
    EXPECT_EQ(client->lastSendMsg.count(kSockActExitThisAnswer), 0u);
    EXPECT_EQ(gd().actID, kSockActExitThisAnswer);
    EXPECT_TRUE(gd().pause);
    EXPECT_EQ(Heard(EnumEvent::EvPop_ExitThis), 1);

    gd().actID = kSockActOverlap;
    Apply(kSockActOverlap, Json::object());
    EXPECT_EQ(LastSent()["act"], kSockActLogin);
}

TEST_F(SocketReplies, TheTokenExchangeHandsTheTokenOnWithItsExpiry) {
    std::string token;
    std::int64_t expiry = 0;
    SocketClientHooks::Get().setTokenInfo = [&](const std::string& t, std::int64_t ms) {
        token = t;
        expiry = ms;
    };
    const std::int64_t at = engine::Clock::UtcNowMs();
    client->HandleMessage(Reply(kSockActTokenExchange, {{"access_token", "new-token"}, {"expires_in", 3600}}));
    EXPECT_EQ(token, "new-token");
    EXPECT_EQ(expiry, at + 3'600'000);
}

TEST_F(SocketReplies, ThePlayerDataIsReadOnlyForAFacebookPlayer) {
    Apply(kSockActUserData, Json::object());
    EXPECT_EQ(Heard(EnumEvent::EvNet_LoginComplete), 1);
    EXPECT_EQ(gd().usr.uInfo.coin, 1000);
}

TEST_F(SocketReplies, TheSpareReadersTakeOnlyWhatTheyName) {
    client->GetCoin({{"uCoin", 0}});
    EXPECT_EQ(gd().usr.uInfo.coin, 1000);
    client->GetCoin({{"uCoin", 1200}});
    EXPECT_EQ(gd().usr.uInfo.coin, 1200);
    client->GetTopCoin({{"uCoin", 1500}});
    EXPECT_FLOAT_EQ(gd().evTop_CoinChange, 300);
    EXPECT_EQ(gd().usr.uInfo.coin, 1500);
    client->GetExp({{"uExp", 0}});
    EXPECT_EQ(gd().usr.uInfo.exp, 300);
    client->GetExp({{"uExp", 340}});
    EXPECT_EQ(gd().evTop_ExpChange, 40);
    client->GetChip({{"uChipCnt", 0}});
    client->GetChip({{"uChipCnt", 3}});
    EXPECT_EQ(gd().usr.uExt.chip, 23) << "the chips grow by the count";
    client->GetBoost({{"uBoost", 2}});
    EXPECT_FLOAT_EQ(gd().evTop_BoostChange, 2);
    e.RunFrames(1);
    EXPECT_EQ(Heard(EnumEvent::EvTop_CoinChange), 1);
    EXPECT_EQ(Heard(EnumEvent::EvTop_ExpChange), 1);
    EXPECT_EQ(Heard(EnumEvent::EvTop_ChipChange), 1);
    EXPECT_EQ(Heard(EnumEvent::EvTop_BoostChange), 1);
}

} // namespace
} // namespace Tarvo::Lib::testing
