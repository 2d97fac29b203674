#include <filesystem>
#include <fstream>

#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/records/mission/MainMissionData.h"
#include "core/records/mission/MissionDataNew.h"
#include "core/records/mission/UserMissionData.h"
#include "core/records/reward/DownGiftData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/stage/StageOrderData.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/ChipSetting.h"
#include "core/settings/CollectSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/LevelUpSetting.h"
#include "core/settings/ShopSetting.h"
#include "core/settings/StageSetting.h"
#include "core/settings/WheelSetting.h"
#include "core/store/GlobalDataRecords.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilFile.h"
#include "engine/base/Clock.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "server_link/socket/SocketFixture.h"

namespace Tarvo::Lib::testing {
namespace {

class SocketGameData : public SocketFixture {
protected:
    engine::Result<void> Parse(const char* doc) { return client->SetGameData(JsonText::Parse(doc)); }
    engine::Result<void> User(const char* user) {
        return client->SetUserData(JsonText::Parse(std::string(R"({"user":)") + user + "}"));
    }
    // Every member the player data must hold, with `extra` members after them.
    static std::string FullUser(const std::string& name, const std::string& extra = "") {
        return R"({"ch":3,"name":")" + name + R"(","uId":42,"coin":5000000000,"vLev":2,"vExp":30,"lev":7,"exp":900,
            "nextExp":1200,"reward":10,"nextReward":20,"boostPoint":55,"chipCnt":6,"chipDay":11,"chipToday":2,
            "collectTime":123,"collectCnt":4,"giftId":8,"buyNowCnt":1,"mission":[{"mId":1,"step":2,"cnt":3},
            {"mId":9,"step":9,"cnt":9}],"lbCnt":5,"lbDay":12,"vChipDay":13,"unLock":[100,200],"wbSelCnt":[1,2],
            "wgSelCnt":[3])" +
               extra + "}";
    }
};

TEST_F(SocketGameData, TheOptGroupsReadTheSocketServersKeys) {
    gd().levelUp->rewardCoin = 70;
    gd().bigWin.coinAniWait = 900;
    gd().stage.toolTipTi = 9;
    ASSERT_TRUE(Parse(R"({"opt":{
        "analytics":{"sCnt":3,"nsCnt":4,"gameLog":"elsewhere"},
        "common":{"baseLevel":12,"lineSpacing":1.5},
        "fs":{"autoClose":true,"autoCloseTime":7.5,"autoCloseTi":1},
        "bonus":{"autoCloseTi":1},
        "bigWin":{"rate":{"a":[5,10,20]},"shareTime":2,"autoCloseTime":4,"coinAniWait":7},
        "levelUp":{"autoClose":true,"autoCloseTime":6,"rewardCoin":1},
        "collect":{"time":600,"coin":2000,"changeTime":0.5,"totalCnt":8,"ti":1},
        "boost":{"ui":{"a":[]},"levPoint":{"a":[-1,-2]},"rate":{"a":[[1,2],[3]]}},
        "boostWheel":{"slot":{"a":[9,8]},"selCnt":{"a":[1,1]}},
        "chip":{"dailyMax":5,"gaugeCnt":{"a":[1,2],"v":[2]},"newUserChip":99},
        "stage":{"iconAniTime":4,"unLockBuyCnt":300,"maintenanceDay":1},
        "reward":{"adViewCnt":{"a":[3,4],"v":[2]}},
        "downGift":{"daily":[],"conn":[]}
    }})"));
    EXPECT_EQ(gd().sCnt, 3);
    EXPECT_EQ(gd().nsCnt, 4);
    EXPECT_EQ(gd().common.baseLevel, 12);
    EXPECT_TRUE(gd().fs.autoClose);
    EXPECT_FLOAT_EQ(gd().fs.autoCloseTi, 7.5f) << "autoCloseTime, not autoCloseTi";
    EXPECT_FLOAT_EQ(gd().bonus.autoCloseTi, AutoPopupSetting{}.autoCloseTi);
    EXPECT_EQ(gd().bigWin.rate, (std::vector<int>{5, 10, 20}));
    EXPECT_FLOAT_EQ(gd().bigWin.shareTi, 2);
    EXPECT_FLOAT_EQ(gd().bigWin.autoCloseTi, 4);
    EXPECT_EQ(gd().bigWin.coinAniWait, BigwinSetting{}.coinAniWait) << "a new record, its wait unread";
    EXPECT_TRUE(gd().levelUp->autoClose);
    EXPECT_FLOAT_EQ(gd().levelUp->autoCloseTi, 6);
    EXPECT_EQ(gd().levelUp->rewardCoin, 70) << "the rest of the record stays";
    EXPECT_FLOAT_EQ(gd().collect.ti, 600);
    EXPECT_EQ(gd().collect.coin, 2000);
    EXPECT_FLOAT_EQ(gd().collect.changeTi, 0.5f);
    EXPECT_EQ(gd().collect.totalCnt, 8);
    EXPECT_EQ(gd().boostPoint, (std::vector<int>{-1, -2}));
    EXPECT_EQ(gd().boost.rate, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_EQ(gd().boostWheel.coinSlot, (std::vector<int>{9, 8}));
    EXPECT_EQ(gd().chip.dailyMax, 5);
    EXPECT_EQ(gd().chip.gaugeCnt, (std::vector<int>{1, 2}));
    EXPECT_EQ(gd().chip.newUserChip, ChipSetting{}.newUserChip);
    EXPECT_FLOAT_EQ(gd().stage.iconAniTi, 4);
    EXPECT_EQ(gd().stage.unLockBuyCnt, 300);
    EXPECT_FLOAT_EQ(gd().stage.toolTipTi, StageSetting{}.toolTipTi) << "a new stage record";
    EXPECT_EQ(gd().shopSetting.adViewCnt, (std::vector<int>{3, 4}));
    EXPECT_TRUE(gd().dGift);
}

TEST_F(SocketGameData, APlayerWithoutALevelIsReplacedBeforeTheParseStops) {
    gd().usr.uInfo.coin = 777;
    gd().usr.uExt.name = "old";
    const engine::Result<void> r = Parse(R"({"user":{"coin":5,"boostPoint":1},"userExt":{"vLev":3,"vExp":1}})");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("lev"), std::string::npos) << r.error();
    EXPECT_EQ(gd().usr.uExt.name, "") << "the record read from user replaced the old one";
    EXPECT_EQ(gd().usr.uExt.vLev, 1) << "userExt comes after the stop";
}

TEST_F(SocketGameData, ThePlayerAndItsExtrasAreRead) {
    gd().defaultPortrait.name = "default";
    gd().usr.uExt.ownItem["dw"] = 2;
    UserStageData old;
    old.sNo = 100;
    old.uid = 1;
    gd().userStageData[100] = old;
    gd().uMission[5] = UserMissionData{5, 1, 1};
    ASSERT_TRUE(Parse(R"({"user":{"lev":8,"coin":6000000000,"boostPoint":3,"portrait":0,
        "sInfo":[{"sNo":100,"uid":2},{"sNo":200,"uid":2}]},
        "userExt":{"vLev":3,"vExp":4,"unLock":[100],"collectTime":5,"chipCnt":6,"wdSel":-1,"lbCnt":2,
        "mission":[{"mId":5,"step":2,"cnt":7},{"mId":6,"step":1,"cnt":1}]}})"));
    EXPECT_EQ(gd().usr.uInfo.lev, 8);
    EXPECT_EQ(gd().usr.uInfo.coin, 6000000000);
    EXPECT_EQ(gd().usr.uInfo.boPoint, 3);
    EXPECT_EQ(gd().userPortrait.name, "default");
    EXPECT_EQ(gd().userStageData.at(100).uid, 2) << "replaced";
    EXPECT_EQ(gd().userStageData.count(200), 1u);
    EXPECT_EQ(gd().usr.uExt.vLev, 3);
    EXPECT_EQ(gd().usr.uExt.sNoBuy, std::vector<int>{100});
    EXPECT_EQ(gd().usr.uExt.chip, 6);
    EXPECT_EQ(*gd().usr.uExt.ownItem.Find("dw"), -1);
    EXPECT_FALSE(gd().attend);
    EXPECT_EQ(gd().usr.uRef.lbCnt, 2);
    EXPECT_EQ(gd().uMission.at(5).cnt, 7);
    EXPECT_EQ(gd().uMission.at(6).step, 1) << "a new mission is added";
}

TEST_F(SocketGameData, TheStageOrderGivesNoStateToAStageOnlyTheBundleListBrings) {
    ASSERT_TRUE(Parse(R"({"stageInfo":[{"sNo":100}],"bundle":{
        "stageOrder":[{"sNo":100,"state":2,"pLev":9},{"sNo":300,"state":4}],
        "stage":[{"sNo":300,"ver":2},{"sNo":100,"ver":1}]}})"));
    EXPECT_EQ(gd().stageInfo.at(100).state, 2);
    EXPECT_EQ(gd().stageInfo.at(100).unLockLev, 0) << "the unlock level is not set";
    ASSERT_EQ(gd().stageInfo.count(300), 1u);
    EXPECT_EQ(gd().stageInfo.at(300).state, 0);
    EXPECT_EQ(gd().stageInfo.at(300).bundle->ver, 2);
    EXPECT_EQ(gd().stageOrder.size(), 2u);
}

TEST_F(SocketGameData, TheDaysMissionsGoByTheUtcWeekday) {
    engine::Clock::SetUtc(2026, 12, 27, 20, 0); // Sunday in UTC, Monday on the device's clock
    ASSERT_TRUE(Parse(R"({"mission":[{"val":[{"sNo":10}]},{"val":[{"sNo":11}]}]})"));
    EXPECT_EQ(gd().dailyMissionData.count(10), 1u);
    EXPECT_EQ(gd().dailyMissionData.count(11), 0u);
}

TEST_F(SocketGameData, TheShopAndTheTimeOfferAreRead) {
    ASSERT_TRUE(Parse(R"({"sPackBuy":{"pay":{},"url":{"terms":"t","support":"s"}},"timeOffer":{"bTime":true}})"));
    EXPECT_TRUE(gd().sPackBuy.pay);
    ASSERT_TRUE(gd().sPackBuy.url);
    EXPECT_TRUE(gd().timeOfferUse);
}

TEST_F(SocketGameData, TheLocalCopyIsWrittenBeforeTheParse) {
    engine::Settings::Set("crypt_key", "0123456789abcdef0123456789abcdef");
    const Json doc = JsonText::Parse(R"({"timeOffer":{"bTime":true}})");
    ASSERT_TRUE(client->CheckGameData(doc));
    const std::string file = TextFormat::Format(NetworkHandler::kGameDataFile,
                                                engine::Application::PersistentDataPath());
    EXPECT_EQ(UtilFile::LoadFile(file), doc.dump(2));
    EXPECT_TRUE(gd().timeOfferUse);
}

TEST_F(SocketGameData, AFailedWriteOfTheLocalCopyEndsBeforeTheParse) {
    engine::Settings::Set("crypt_key", "0123456789abcdef0123456789abcdef");
    // The persistent folder lies under a plain file: nothing can be written there.
    const std::filesystem::path blocker = dir_ / "blocker";
    std::ofstream(blocker) << "x";
    engine::Application::SetPersistentDataPath((blocker / "data").string());
    EXPECT_FALSE(client->CheckGameData(JsonText::Parse(R"({"timeOffer":{"bTime":true}})")));
    EXPECT_FALSE(gd().timeOfferUse);
}

TEST_F(SocketGameData, ThePlayerDataFillsThePlayer) {
    MainMissionData main;
    main.mId = 1;
    gd().mainMission = {main};
    UserStageData old;
    old.sNo = 100;
    old.uid = 1;
    gd().userStageData[100] = old;
    ASSERT_TRUE(User(FullUser("Mina", R"(,"portrait":4,"stage":[{"sNo":100,"uid":9},{"sNo":300,"uid":9}])").c_str()));
    const Lib::User& u = gd().usr;
    EXPECT_EQ(gd().uChannel, 3);
    EXPECT_EQ(u.uExt.name, "Mina");
    EXPECT_EQ(u.uInfo.uid, 42);
    EXPECT_EQ(u.uInfo.coin, 5000000000);
    EXPECT_EQ(u.uInfo.nExp, 1200);
    EXPECT_EQ(u.nextReward, 20);
    EXPECT_EQ(u.uExt.chipDayCnt, 2);
    EXPECT_EQ(u.uLoc.buyNowCnt, 1);
    EXPECT_EQ(u.uExt.portrait, 4);
    EXPECT_EQ(gd().userPortrait.name, "Common/portraits/4");
    EXPECT_EQ(gd().mainMission[0].step, 2);
    EXPECT_EQ(gd().mainMission[0].cnt, 3);
    EXPECT_EQ(gd().mainMission.size(), 1u) << "a mission without an entry is skipped";
    EXPECT_EQ(gd().dailyWheel.selCnt, (std::vector<int>{1, 2}));
    EXPECT_EQ(gd().goldWheel.selCnt, std::vector<int>{3});
    EXPECT_EQ(gd().userStageData.at(100).uid, 1) << "an existing stage record stays";
    EXPECT_EQ(gd().userStageData.at(300).uid, 9);
}

TEST_F(SocketGameData, AnEmptyNameIsTheIdsName) {
    ASSERT_TRUE(User(FullUser("").c_str()));
    EXPECT_EQ(gd().usr.uExt.name, "user42");
}

TEST_F(SocketGameData, APlayerDataWithoutARequiredMemberStopsThere) {
    const engine::Result<void> r = User(R"({"ch":1,"name":"A","uId":5})");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("coin"), std::string::npos);
    EXPECT_EQ(gd().usr.uInfo.uid, 5) << "what came before stays";
}

TEST_F(SocketGameData, TheReplyHandlerReadsThePlayerDataOnlyForAQueuedPlayer) {
    gd().qUser = Lib::User{};
    Listen({EnumEvent::EvNet_LoginComplete});
    client->HandleMessage(Reply(kSockActUserData, JsonText::Parse(std::string(R"({"user":)") + FullUser("Q") + "}")));
    EXPECT_EQ(gd().usr.uExt.name, "Q");
    EXPECT_EQ(Heard(EnumEvent::EvNet_LoginComplete), 1);
}

} // namespace
} // namespace Tarvo::Lib::testing
