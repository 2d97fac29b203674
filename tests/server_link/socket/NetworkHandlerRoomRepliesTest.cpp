#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/json/RecordMap.h"
#include "core/records/notice/EnumNoticeType.h"
#include "core/records/notice/WinData.h"
#include "core/records/social/FriendData.h"
#include "core/records/stage/JackpotTimeData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/UserStageData.h"
#include "core/records/user/UsrVal.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "engine/render/Sprite.h"
#include "server_link/socket/SocketFixture.h"

namespace Tarvo::Lib::testing {
namespace {

class SocketRoomReplies : public SocketFixture {
protected:
    SocketRoomReplies() {
        EXPECT_TRUE(client->Open("wss://socket.test/game"));
        socket->open = true;
        Listen({EnumEvent::EvSl_UserUpdate,
                EnumEvent::EvSl_Start,
                EnumEvent::EvSl_UserIn,
                EnumEvent::EvSl_UserOut,
                EnumEvent::EvLobby_StageIconUpdate,
                EnumEvent::EvPop_StageShutDown,
                EnumEvent::EvPop_ShutDown,
                EnumEvent::EvPop_ErrorStop,
                EnumEvent::EvPop_Buy,
                EnumEvent::EvBottom_GiftCount,
                EnumEvent::EvPop_Gift,
                EnumEvent::EvPop_Friend,
                EnumEvent::EvLobby_ClassSelect,
                EnumEvent::EvJp_Bid,
                EnumEvent::EvJp_BidPopup,
                EnumEvent::EvJp_JpTimeUpdate,
                EnumEvent::EvJp_JpTimeStart,
                EnumEvent::EvJp_JpTimeEnd,
                EnumEvent::EvNetSd_1040,
                EnumEvent::Ev_JackpotRedist});
        gd().enumSceneState = EnumSceneState::Es_LobbyScene;
        for (int sno : {100, 400}) {
            StageListData s;
            s.sNo = sno;
            gd().stageInfo[sno] = s;
        }
    }
    void Apply(int act, const char* data) {
        client->HandleMessage(Reply(act, JsonText::Parse(data)));
        e.RunFrames(1);
    }
};

TEST_F(SocketRoomReplies, TheRoomStateWithoutPlayersRaisesNothing) {
    Apply(kSockActRoomState, R"({"data":{"pNo":3,"rec":1700000000,"arr":[]}})");
    EXPECT_EQ(gd().socialpNo, 3);
    EXPECT_EQ(gd().socialRecMs, 1700000000000);
    EXPECT_EQ(Heard(EnumEvent::EvSl_UserUpdate), 0);
    Apply(kSockActRoomState, R"({"data":{"pNo":4,"rec":1,"arr":[{"uid":1}]}})");
    EXPECT_EQ(gd().socialString, R"([{"uid":1}])");
    EXPECT_EQ(Heard(EnumEvent::EvSl_UserUpdate), 1);
}

TEST_F(SocketRoomReplies, RoomInFillsThePlayersTheRatesAndTheJackpotTime) {
    Apply(kSockActRoomIn, R"({"room":{"uReport":[{"uid":1,"name":"a"},{"uid":2,"name":"b"}]},
        "newUser":{"uid":3,"name":"c"},"betRate":5,"spinExp":7,"bpRate":2,
        "jpTime":{"sNo":400,"rClass":1,"chip":30,"en":99,"coin":18446744073709551615},"uData":"u-1"})");
    ASSERT_EQ(gd().roomInfo.size(), 2u);
    EXPECT_EQ(gd().roomInfo[1].name, "b");
    ASSERT_TRUE(gd().newUser);
    EXPECT_EQ(gd().newUser->uid, 3);
    EXPECT_EQ(gd().currentBetRate, 5);
    EXPECT_EQ(gd().currentExpRate, 7);
    EXPECT_EQ(gd().currentBoostRate, 2);
    const JackpotTimeData& jt = gd().jackpotTimeStages.at("400:1");
    EXPECT_EQ(jt.baseChip, 30);
    EXPECT_EQ(jt.endTime, 99);
    EXPECT_EQ(jt.jackpotCoin, 18446744073709551615ull);
    EXPECT_EQ(gd().uDataString, "u-1");
    EXPECT_EQ(Heard(EnumEvent::EvSl_Start), 1);

    Apply(kSockActRoomUserOut, R"({"room":{"uReport":[]},"delUser":{"uid":2}})");
    EXPECT_TRUE(gd().roomInfo.empty());
    EXPECT_EQ(gd().delUser->uid, 2);
    EXPECT_EQ(Heard(EnumEvent::EvSl_UserOut), 1);
    Apply(kSockActRoomUserIn, R"({"room":{"uReport":[{"uid":9}]},"newUser":{"uid":9}})");
    EXPECT_EQ(gd().newUser->uid, 9);
    EXPECT_EQ(Heard(EnumEvent::EvSl_UserIn), 1);
}

TEST_F(SocketRoomReplies, NoticesJoinTheListByKind) {
    Apply(kSockActNotices, R"({"jp":[{"uid":1,"sNo":100,"tCoin":5}],
        "jpTime":[{"uid":2,"sNo":400},{"uid":3,"sNo":999}],"ultraWin":[{"uid":4,"type":0}]})");
    ASSERT_EQ(gd().noticeData.size(), 4u);
    EXPECT_EQ(gd().noticeData[0].type, EnumNoticeType::Jackpot);
    EXPECT_EQ(gd().noticeData[1].type, EnumNoticeType::JackpotTime);
    EXPECT_EQ(gd().noticeData[3].type, EnumNoticeType::UltraWin);
    EXPECT_EQ(gd().stageInfo[400].state, 5);
    EXPECT_EQ(gd().selectSNo, 400);
    EXPECT_EQ(gd().stageInfo.count(999), 0u) << "an unknown stage only joins the notices";
    EXPECT_EQ(Heard(EnumEvent::EvLobby_StageIconUpdate), 1);
    Apply(kSockActNotices, R"({"jpTime":[{"uid":2,"sNo":400}]})");
    EXPECT_EQ(Heard(EnumEvent::EvLobby_StageIconUpdate), 1) << "already in jackpot time";
}

TEST_F(SocketRoomReplies, AStageLockInTheLobbyPutsKnownStagesUnderMaintenance) {
    gd().maintenanceStage = {100};
    Apply(kSockActNotices, R"({"stageLock":[{"sNo":100,"ment":"m","stTime":1},{"sNo":400,"ment":"m","stTime":1},
        {"sNo":999,"ment":"m","stTime":1}]})");
    EXPECT_EQ(gd().maintenanceStage, (std::vector<int>{100, 400}));
    EXPECT_EQ(gd().selectSNo, 400);
    EXPECT_EQ(Heard(EnumEvent::EvLobby_StageIconUpdate), 1);
}

TEST_F(SocketRoomReplies, AStageLockInAStageTakesTheFirstEntryOfTheSelectedStageOnce) {
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    gd().selectSNo = 400;
    StageHubDouble* stage = AddStage();
    const char* locks = R"({"stageLock":[{"sNo":100,"ment":"other","stTime":5},{"sNo":400,"ment":"first","stTime":60},
        {"sNo":400,"ment":"second","stTime":70}]})";
    Apply(kSockActNotices, locks);
    EXPECT_EQ(gd().commonPopupMsg, "first");
    EXPECT_EQ(gd().maintenanceStartTimeMs, 60000);
    EXPECT_EQ(gd().commonPopupString, TextModule::KeyString::extra);
    EXPECT_TRUE(stage->fields.shutDownWait);
    EXPECT_EQ(Heard(EnumEvent::EvPop_StageShutDown), 1);
    gd().commonPopupMsg.clear();
    Apply(kSockActNotices, locks);
    EXPECT_EQ(gd().commonPopupMsg, "") << "the stage already waits for its shutdown";
    EXPECT_EQ(Heard(EnumEvent::EvPop_StageShutDown), 1);
}

TEST_F(SocketRoomReplies, AGameLockOpensTheShutdownOnce) {
    Apply(kSockActNotices, R"({"gameLock":{"type":0,"stTime":15}})");
    EXPECT_EQ(gd().commonPopupMsg,
              TextFormat::Format(TextModule::String(TextModule::KeyString::regular_maintenance), 15));
    EXPECT_EQ(gd().maintenanceStartTimeMs, 15000);
    EXPECT_TRUE(gd().shutDownWait);
    EXPECT_EQ(Heard(EnumEvent::EvPop_ShutDown), 1);
    Apply(kSockActNotices, R"({"gameLock":{"type":1,"stTime":20}})");
    EXPECT_EQ(gd().maintenanceStartTimeMs, 15000);
    EXPECT_EQ(Heard(EnumEvent::EvPop_ShutDown), 1);
    gd().shutDownWait = false;
    Apply(kSockActNotices, R"({"gameLock":{"type":1,"stTime":20}})");
    EXPECT_EQ(gd().commonPopupMsg,
              TextFormat::Format(TextModule::String(TextModule::KeyString::emergency_maintenance), 20));
    Apply(kSockActNotices, R"({"gameLock":{}})");
    EXPECT_EQ(Heard(EnumEvent::EvPop_ShutDown), 2);
}

TEST_F(SocketRoomReplies, TwoMessagesRaiseTwoPopupsThatShowTheSecond) {
    client->HandleMessage(Reply(kSockActNotices, JsonText::Parse(R"({"noti":[{"type":0,"ment":"A {0}","time":"1"},
        {"type":1,"ment":"skip","time":"x"},{"type":0,"ment":"B {0}","time":"2"}]})")));
    EXPECT_EQ(Heard(EnumEvent::EvPop_ErrorStop), 0);
    e.RunFrames(1);
    EXPECT_EQ(Heard(EnumEvent::EvPop_ErrorStop), 2);
    EXPECT_EQ(gd().commonPopupMsg, "B 2");
}

TEST_F(SocketRoomReplies, LobbyRows) {
    Apply(kSockActShopOpen, "{}");
    EXPECT_EQ(Heard(EnumEvent::EvPop_Buy), 1);
    Apply(kSockActGiftList, "{}");
    EXPECT_EQ(Heard(EnumEvent::EvPop_Gift), 1);
    Apply(kSockActClassSelect, "{}");
    EXPECT_EQ(Heard(EnumEvent::EvLobby_ClassSelect), 1);
    const std::int64_t at = engine::Clock::UtcNowMs();
    client->HandleMessage(Reply(kSockActGiftCount, {{"giftCnt", 6}}));
    EXPECT_EQ(gd().giftCount, 6);
    EXPECT_EQ(gd().giftCheckLastMs, at);
    EXPECT_EQ(Heard(EnumEvent::EvBottom_GiftCount), 1);

    Apply(kSockActStageData, R"({"uStage":{"sNo":100,"uid":77,"uData":"saved"},"x":1})");
    EXPECT_EQ(JsonText::Parse(gd().stageStateString)["x"], 1);
    EXPECT_EQ(gd().userStageData.at(100).uid, 77);
    EXPECT_EQ(gd().uDataString, "saved");
}

TEST_F(SocketRoomReplies, FriendsTakeTheirLevelsNamesAndPortraits) {
    gd().defaultPortrait.name = "default";
    gd().friends["fb-1"] = FriendData{};
    gd().friends["fb-2"] = FriendData{};
    Apply(kSockActFriends, R"({"friend":[{"fbId":"fb-1","uLev":5,"uName":"A","portlait":3},
        {"fbId":"fb-2","uLev":6,"uName":"B","portlait":0},{"fbId":"fb-x","uLev":7,"uName":"X","portlait":1}]})");
    EXPECT_EQ(gd().friends.Find("fb-1")->level, 5);
    EXPECT_EQ(gd().friends.Find("fb-1")->portrait.name, "Common/portraits/3");
    EXPECT_EQ(gd().friends.Find("fb-2")->portrait.name, "default");
    EXPECT_EQ(gd().friends.Find("fb-2")->name, "B");
    EXPECT_EQ(gd().friends.size(), 2u);
    EXPECT_EQ(Heard(EnumEvent::EvPop_Friend), 1);
}

TEST_F(SocketRoomReplies, JackpotTimeRowsOnTheStage) {
    gd().selectSNo = 400;
    gd().selectRClass = 1;
    StageHubDouble* stage = AddStage();
    SocketStageFields& f = stage->fields;
    Apply(kSockActJpBid, R"({"topChip":50,"topName":"Ann:12:fb-a","betChip":20,"ranking":0})");
    EXPECT_EQ(f.jackpotTopChip, 50);
    EXPECT_EQ(f.jackpotTopName, "Ann");
    EXPECT_TRUE(f.jackpotTopChanged);
    EXPECT_EQ(f.jackpotTopUid, "12");
    EXPECT_EQ(f.jackpotTopFbId, "fb-a");
    EXPECT_EQ(f.jackpotMyBet, 20);
    EXPECT_EQ(f.jackpotRank, 1);
    EXPECT_EQ(Heard(EnumEvent::EvJp_Bid), 1);

    Apply(kSockActJpBidPopup, R"({"topChip":60,"topName":"Ann:12:fb-a"})");
    EXPECT_FALSE(f.jackpotTopChanged) << "the same holder";
    EXPECT_EQ(Heard(EnumEvent::EvJp_BidPopup), 1);

    Apply(kSockActJpStanding, R"({"betChip":null,"ranking":null})");
    EXPECT_EQ(f.jackpotMyBet, 0);
    EXPECT_EQ(f.jackpotRank, 0);
    EXPECT_THROW(client->HandleMessage(Reply(kSockActJpStanding, {{"betChip", 3}})), std::exception);

    f.jackpotMyBet = 4;
    Apply(kSockActJpGiveUp, R"({"topChip":61,"topName":"Bo:13:fb-b"})");
    EXPECT_EQ(f.jackpotMyBet, 0);
    EXPECT_TRUE(f.jackpotTopChanged);
    Apply(kSockActJpTimeTop, R"({"topChip":62,"topName":"Bo:13:fb-b"})");
    EXPECT_EQ(f.jackpotTopChip, 62);
    EXPECT_EQ(Heard(EnumEvent::EvJp_JpTimeUpdate), 3);
    EXPECT_THROW(client->HandleMessage(Reply(kSockActJpTimeTop, {{"topChip", 1}, {"topName", "Bo:13"}})),
                 std::exception);
}

TEST_F(SocketRoomReplies, AJackpotTimeStartsForTheSelectedRoomOnlyAndEndsByItsKey) {
    gd().selectSNo = 400;
    gd().selectRClass = 1;
    StageHubDouble* stage = AddStage();
    Apply(kSockActJpTimeStart, R"({"sNo":400,"rClass":2,"topName":"C:1:f","chip":5,"en":6,"coin":7})");
    EXPECT_EQ(gd().jackpotTimeStages.count("400:2"), 1u);
    EXPECT_EQ(Heard(EnumEvent::EvJp_JpTimeStart), 0);
    Apply(kSockActJpTimeStart, R"({"sNo":400,"rClass":1,"topName":"C:1:f","chip":5,"en":6,"coin":7})");
    EXPECT_EQ(Heard(EnumEvent::EvJp_JpTimeStart), 1);
    EXPECT_EQ(stage->fields.jackpotTopName, "C");

    stage->fields.jackpotTopChanged = true;
    Apply(kSockActJpTimeEnd, R"({"rankNum":"400:2","coin":9000,"topChip":8,"topName":"C:1:f"})");
    EXPECT_EQ(gd().jackpotTimeStages.count("400:2"), 0u);
    EXPECT_EQ(gd().jackpotTimeStages.count("400:1"), 1u);
    EXPECT_EQ(stage->fields.jackpotTimeAmount, 9000u);
    EXPECT_TRUE(stage->fields.jackpotTopChanged) << "left as it was";
    Apply(kSockActJpTimeEnd, R"({"rankNum":"100:0","coin":1,"topChip":8,"topName":"C:1:f"})");
    EXPECT_EQ(gd().jackpotTimeStages.size(), 1u);
    EXPECT_EQ(Heard(EnumEvent::EvJp_JpTimeEnd), 2);
}

TEST_F(SocketRoomReplies, StageFeatureRows) {
    StageHubDouble* stage = AddStage();
    int copied = 0;
    EventBag::AddListening(EnumEvent::EvNetSd_1040, [&] { copied = gd().netReceived[1].get<int>(); });
    Apply(kSockActJackpotRedist, R"({"reDist":[4,5,6]})");
    EXPECT_EQ(copied, 5);
    EXPECT_EQ(Heard(EnumEvent::Ev_JackpotRedist), 1);
    Apply(kSockActBonusStart, R"({"rtCnt":3})");
    EXPECT_EQ(stage->retriggerWinMax, 3);
    Apply(kSockActBigBonus, R"({"success":true,"bm":1})");
    EXPECT_TRUE(stage->fields.manipulate);
    EXPECT_TRUE(stage->fields.bigbonusWin);
    Apply(kSockActBigBonusAlt, R"({"success":false})");
    EXPECT_FALSE(stage->fields.bigbonusWin);
}

TEST_F(SocketRoomReplies, WithoutAnEngineV1StageItsRowsChangeNothing) {
    Apply(kSockActJpBid, R"({"topChip":50,"topName":"Ann:12:fb-a","betChip":20,"ranking":0})");
    Apply(kSockActBigBonus, R"({"success":true})");
    EXPECT_EQ(Heard(EnumEvent::EvJp_Bid), 0);
    EXPECT_TRUE(log_.Contains("no engine-v1 stage runs"));
}

} // namespace
} // namespace Tarvo::Lib::testing
