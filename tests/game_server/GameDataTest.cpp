#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameDataDocument.h"
#include "LocalHandlerFixture.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/records/reward/DownGiftData.h"
#include "core/records/reward/DownGiftItem.h"
#include "core/records/stage/AssetBundleInfo.h"
#include "core/records/stage/StageListData.h"
#include "core/records/stage/StageOrderData.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/settings/BetSetting.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/ChipSetting.h"
#include "core/settings/CollectSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/ExpSetting.h"
#include "core/settings/JPSetting.h"
#include "core/settings/LevelUpSetting.h"
#include "core/settings/NetSyncSetting.h"
#include "core/settings/RoomClassSetting.h"
#include "core/settings/ShopSetting.h"
#include "core/settings/SpinSetting.h"
#include "core/settings/StageSetting.h"
#include "core/settings/UrlSetting.h"
#include "core/settings/VipSetting.h"
#include "core/settings/WheelSetting.h"
#include "core/store/GlobalDataRecords.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "platform/storage/Preferences.h"

namespace Tarvo::Lib {
namespace {

using Json = nlohmann::ordered_json;
using testing::LocalHandlerFixture;
using testing::SmallGameData;

class GameData : public LocalHandlerFixture {
protected:
    engine::Result<void> Parse(const Json& doc) { return server().SetGameData(doc); }
};

TEST_F(GameData, SmallDocumentFillsTheRecords) {
    ASSERT_TRUE(Parse(SmallGameData()).ok());
    const std::vector<std::vector<int>> bet = {{1, 2, 4, 8}, {10, 20, 40, 80}, {100, 200, 400, 800}};
    EXPECT_EQ(gd().bet.rate, bet);
    EXPECT_EQ(gd().exp.rate, (std::vector<std::vector<int>>{{1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 6}}));
    EXPECT_EQ(gd().exp.nextRate, 1.0f);
    EXPECT_EQ(gd().boost.rate[2][3], 400);
    EXPECT_EQ(gd().boost.useBoCnt[1][3], 3);
    EXPECT_EQ(gd().boost.stageIn.cnt, 3);
    EXPECT_EQ(gd().boost.stageIn.dayCnt, 2);
    EXPECT_EQ(gd().roomClass.openLev, (std::vector<int>{1, 10, 30}));
    EXPECT_EQ(gd().vip.exp, (std::vector<int>{100, 300, 900}));
    ASSERT_EQ(gd().vip.reward.size(), 1u);
    EXPECT_EQ(gd().vip.reward[0].dailyWheel, 1.5f);
    EXPECT_EQ(gd().common.baseLevel, 20);
    EXPECT_EQ(gd().common.bottomPlay, (std::vector<std::vector<int>>{{1, 2}, {3, 4}}));
    EXPECT_EQ(gd().collect.totalCnt, 5);
    EXPECT_EQ(gd().netSync.syncSpinCnt, 30);
    ASSERT_TRUE(gd().levelUp.has_value());
    EXPECT_EQ(gd().levelUp->rewardCoin, 60);
    EXPECT_EQ(gd().stage.unLockBuyCnt, 150);
    EXPECT_EQ(gd().sCnt, 15);
    EXPECT_EQ(GlobalData::gamelogUrl(), "log.example");
    EXPECT_EQ(GlobalData::gamelogPort(), 9999);
    // Rule 8: one last bet class per room class.
    EXPECT_EQ(gd().usr.uLoc.lastBClass, (std::vector<int>{0, 0, 0}));
}

TEST_F(GameData, StageListBundlesAndOrder) {
    ASSERT_TRUE(Parse(SmallGameData()).ok());
    ASSERT_EQ(gd().stageInfo.size(), 3u);
    const StageListData& s100 = gd().stageInfo.at(100);
    EXPECT_EQ(s100.line, 25);
    EXPECT_EQ(s100.unLockLev, 1) << "play 1 opens the stage at level 1, whatever pLev says";
    EXPECT_EQ(s100.state, 5);
    EXPECT_EQ(gd().stageInfo.at(200).unLockLev, 12);
    ASSERT_TRUE(gd().stageInfo.at(200).bundle.has_value());
    EXPECT_EQ(gd().stageInfo.at(200).bundle->ver, 2);
    // A bundle of a stage the list lacks adds an entry with only its number and bundle.
    EXPECT_EQ(gd().stageInfo.at(300).line, 0);
    EXPECT_EQ(gd().stageInfo.at(300).bundle->ver, 1);
    // An order entry for an unknown stage stays in the order and adds no stage.
    ASSERT_EQ(gd().stageOrder.size(), 3u);
    EXPECT_EQ(gd().stageOrder[2].sNo, 900);
    EXPECT_EQ(gd().stageInfo.count(900), 0u);
    ASSERT_TRUE(gd().lobbyBundleInfo.has_value());
    EXPECT_EQ(gd().lobbyBundleInfo->url, "lobby.bundle");
}

TEST_F(GameData, EmptyStageListThenBundlesAddBareEntries) {
    gd().stageInfo[700] = StageListData{};
    Json doc = SmallGameData();
    doc["stageInfo"] = Json::array();
    ASSERT_TRUE(Parse(doc).ok());
    EXPECT_EQ(gd().stageInfo.size(), 2u); // 200 and 300 from the bundles
    EXPECT_EQ(gd().stageInfo.count(700), 0u);
}

// bigWin, stage and giftDown start their records afresh; every other group writes the keys it holds and
// keeps the earlier values of the rest.
TEST_F(GameData, OnlyBigWinStageAndGiftDownStartTheirRecordsAfresh) {
    gd().bigWin.shareTi = 99;
    gd().stage.toolTipTi = 42;
    gd().dGift = DownGiftData{{}, std::vector<DownGiftItem>(2)};
    gd().fs.autoClose = true;
    gd().collect.coin = 777;
    gd().boost.totalLev = 5;
    gd().chip.dailyMax = 9;
    Json doc = JsonText::Parse(
        R"({"opt": {"fs": {"autoCloseTi": 3}, "bigWin": {"autoCloseTi": 8}, "collect": {"ti": 60},
        "boost": {"minBoPopCnt": 4}, "chip": {"newUserChip": 1}, "stage": {"iconAniTi": 2}, "giftDown": {}}})");
    ASSERT_TRUE(Parse(doc).ok());
    EXPECT_EQ(gd().bigWin.autoCloseTi, 8.0f);
    EXPECT_EQ(gd().bigWin.shareTi, BigwinSetting{}.shareTi);
    EXPECT_EQ(gd().stage.iconAniTi, 2.0f);
    EXPECT_EQ(gd().stage.toolTipTi, StageSetting{}.toolTipTi);
    ASSERT_TRUE(gd().dGift.has_value());
    EXPECT_TRUE(gd().dGift->conn.empty());

    EXPECT_EQ(gd().fs.autoCloseTi, 3.0f);
    EXPECT_TRUE(gd().fs.autoClose);
    EXPECT_EQ(gd().collect.ti, 60.0f);
    EXPECT_EQ(gd().collect.coin, 777);
    EXPECT_EQ(gd().boost.minBoPopCnt, 4);
    EXPECT_EQ(gd().boost.totalLev, 5);
    EXPECT_EQ(gd().chip.newUserChip, 1);
    EXPECT_EQ(gd().chip.dailyMax, 9);
}

TEST_F(GameData, DocumentWithoutOptChangesNoSetting) {
    const BetSetting before = gd().bet;
    gd().collect.coin = 777;
    ASSERT_TRUE(Parse(JsonText::Parse(R"({"stageInfo": [{"sNo": 100, "line": 20}]})")).ok());
    EXPECT_EQ(gd().collect.coin, 777);
    EXPECT_EQ(gd().bet, before);
    EXPECT_EQ(gd().stageInfo.at(100).line, 20);
}

TEST_F(GameData, RefusedCheckedArrayIsSkippedAndTheParseGoesOn) {
    Json doc = SmallGameData();
    doc["opt"]["exp"]["rate"]["v"] = Json::array({3, 5}); // rows of four, not five
    ASSERT_TRUE(Parse(doc).ok());
    EXPECT_TRUE(gd().exp.rate.empty());
    EXPECT_EQ(gd().exp.nextRate, 1.0f) << "later keys of the group are read";
    EXPECT_EQ(gd().stage.unLockBuyCnt, 150) << "later groups are read";
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "gData.opt.exp.rate"));
}

TEST_F(GameData, BadValueStopsTheParseKeepingWhatWasRead) {
    struct Case {
        const char* name;
        const char* group;
        const char* key;
        Json value;
    };
    const std::vector<Case> cases = {
        {"wrapper without a", "bet", "rate", JsonText::Parse(R"({"v": [3, 4]})")},
        {"text for a number", "bet", "rate", JsonText::Parse(R"({"a": [["x"]], "v": [-1]})")},
        {"checked array of the wrong kind", "exp", "rate", JsonText::Parse(R"({"a": [["x"]], "v": [1, 1]})")},
    };
    for (const Case& c : cases) {
        gd().stage.unLockBuyCnt = 1;
        gd().roomClass.openLev.clear();
        Json doc = SmallGameData();
        doc["opt"][c.group][c.key] = c.value;
        const engine::Result<void> result = Parse(doc);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_NE(result.error().find(std::string("gData.opt.") + c.group + "." + c.key), std::string::npos)
            << c.name << ": " << result.error();
        EXPECT_EQ(gd().roomClass.openLev.size(), 3u) << c.name << ": groups before it stay read";
        EXPECT_EQ(gd().stage.unLockBuyCnt, 1) << c.name << ": groups after it are not read";
    }
}

// A group read through its record's field list reads the document's key where it differs from the stored
// one, and never the stored key itself.
TEST_F(GameData, RenamedKeysAreReadUnderTheDocumentsNames) {
    gd().isFirst = true;
    Json doc = JsonText::Parse(R"({"opt": {
      "bigWin": {"skipSoundTime": {"a": [1.5, 2.5]}, "skipTime": {"a": [9]}},
      "boost": {"ui_as": {"a": [{"mark": 1}]}, "ui": {"a": [{"mark": 2}, {"mark": 3}], "v": [2]},
                "newBoLevGap": 6, "newBolevGap": 8, "stageIn": {"inCnt": 4, "cnt": 7}}}})");
    ASSERT_TRUE(Parse(doc).ok());
    EXPECT_EQ(gd().bigWin.skipTime, (std::vector<float>{1.5f, 2.5f}));
    ASSERT_EQ(gd().boost.ui.size(), 1u);
    EXPECT_EQ(gd().boost.ui[0].mark, 1);
    EXPECT_EQ(gd().boost.newBolevGap, 6);
    EXPECT_EQ(gd().usr.uExt.boLevGap, 6);
    EXPECT_EQ(gd().boost.stageIn.cnt, 4);
}

// Keys the document never sets in a group are left alone even when the record stores them.
TEST_F(GameData, KeysAGroupDoesNotReadAreIgnored) {
    gd().stage.rClassCnt = 5;
    gd().goldWheel.initSelCnt = {1};
    Json doc = JsonText::Parse(R"({"opt": {"stage": {"rClassCnt": 9, "toolTipTi": 1},
                                       "goldWheel": {"initSelCnt": {"a": [3, 3]}}}})");
    ASSERT_TRUE(Parse(doc).ok());
    EXPECT_EQ(gd().stage.rClassCnt, StageSetting{}.rClassCnt) << "the stage record starts afresh";
    EXPECT_EQ(gd().stage.toolTipTi, 1.0f);
    EXPECT_EQ(gd().goldWheel.initSelCnt, (std::vector<int>{1}));
}

TEST_F(GameData, GroupKeysOfEachKindAreReadAndMissingOnesKept) {
    gd().common.fadeout = 4;
    gd().common.topTime = {{9.0f}};
    Json doc = JsonText::Parse(R"({"opt": {
      "common": {"lineSpacing": 2, "topTime": {"a": [[1, 2]], "v": [1, 3]}, "bottomTime": {"a": [0.5], "v": [1]}},
      "shop": {"adViewCnt": {"a": [3, 4], "v": [2]}},
      "jp": {"stackRate": 0.5, "baseCoin": {"a": [100, 200]}},
      "spin": {"autoSpinNum": {"a": [10, 50]}}}})");
    ASSERT_TRUE(Parse(doc).ok());
    EXPECT_EQ(gd().common.lineSpacing, 2.0f);
    EXPECT_EQ(gd().common.topTime, (std::vector<std::vector<float>>{{9.0f}})) << "a refused wrapper keeps the field";
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "gData.opt.common.topTime"));
    EXPECT_EQ(gd().common.bottomTime, (std::vector<float>{0.5f}));
    EXPECT_EQ(gd().common.fadeout, 4.0f) << "a key the group lacks keeps the field";
    EXPECT_EQ(gd().shopSetting.adViewCnt, (std::vector<int>{3, 4}));
    EXPECT_EQ(gd().jpSetting.stackRate, 0.5f);
    EXPECT_EQ(gd().jpSetting.baseCoin, (std::vector<int>{100, 200}));
    EXPECT_EQ(gd().spin.autoSpinNum, (std::vector<int>{10, 50}));
}

// Within a group the keys are read in the document's order, so a stop keeps the keys read before it.
TEST_F(GameData, StopInsideAGroupKeepsTheKeysReadBeforeIt) {
    Json doc = JsonText::Parse(R"({"opt": {"bigWin": {"shareTi": 9, "autoClose": "x", "coinAniWait": 3}}})");
    ASSERT_FALSE(Parse(doc).ok());
    EXPECT_EQ(gd().bigWin.shareTi, 9.0f) << "the share wait comes before the closing";
    EXPECT_EQ(gd().bigWin.coinAniWait, BigwinSetting{}.coinAniWait);
    doc = JsonText::Parse(R"({"opt": {"bigWin": {"ultraParticleAngle": 30, "shareTi": "x"}}})");
    ASSERT_FALSE(Parse(doc).ok());
    EXPECT_EQ(gd().bigWin.ultraParticleAngle, 30.0f) << "the particles come before the share wait";

    gd().chip.dailyMax = 1;
    doc = JsonText::Parse(R"({"opt": {"chip": {"newUserChip": "x", "dailyMax": 4}}})");
    ASSERT_FALSE(Parse(doc).ok());
    EXPECT_EQ(gd().chip.dailyMax, 4) << "the daily limit comes before the new player's chips";

    gd().vip.dailyPoint = 1;
    doc = JsonText::Parse(R"({"opt": {"vip": {"exp": {"v": [1]}, "dailyPoint": 7}}})");
    const engine::Result<void> result = Parse(doc);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("gData.opt.vip.exp"), std::string::npos) << result.error();
    EXPECT_EQ(gd().vip.dailyPoint, 7);
}

// The boost's first step share is read before the points that use it, wherever the record lists it.
TEST_F(GameData, BoostShareIsReadBeforeTheNewPoints) {
    gd().isFirst = true;
    gd().boost.boFirstSize = 50;
    Json doc = JsonText::Parse(R"({"opt": {"boost": {"newBoPoint": 1000, "boFirstSize": 10}}})");
    ASSERT_TRUE(Parse(doc).ok());
    EXPECT_EQ(gd().usr.uLoc.boPointFirst, 100);

    gd().boost.boFirstSize = 50;
    doc = JsonText::Parse(R"({"opt": {"boost": {"boFirstSize": 10, "minBoPopCnt": "x"}}})");
    ASSERT_FALSE(Parse(doc).ok());
    EXPECT_EQ(gd().boost.boFirstSize, 10) << "the share comes before the later keys";
}

TEST_F(GameData, ShopLinksKeepWhatTheDocumentLacks) {
    gd().sPackBuy.url = UrlSetting{"old terms", "old support"};
    ASSERT_TRUE(Parse(JsonText::Parse(R"({"sPackBuy2": {"pay": {}, "url": {"terms": "new terms"}}})")).ok());
    ASSERT_TRUE(gd().sPackBuy.url.has_value());
    EXPECT_EQ(gd().sPackBuy.url->terms, "new terms");
    EXPECT_EQ(gd().sPackBuy.url->support, "old support");

    const engine::Result<void> result = Parse(
        JsonText::Parse(R"({"sPackBuy2": {"pay": {}, "url": {"support": [3]}}})"));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("gData.sPackBuy2.url.support"), std::string::npos) << result.error();
}

TEST_F(GameData, NextVipExperienceByLevel) {
    for (const auto& [level, need] : std::vector<std::pair<int, int>>{{1, 100}, {2, 300}, {3, INT_MAX}, {4, INT_MAX}}) {
        server().usr.uExt.vLev = level;
        ASSERT_TRUE(Parse(SmallGameData()).ok());
        EXPECT_EQ(server().usr.uExt.vNExp, need) << "level " << level;
    }
}

TEST_F(GameData, NewPlayerGrants) {
    gd().isFirst = true;
    gd().usr.uInfo.coin = 1000;
    int chipEvents = 0;
    EventBag::AddListening(EnumEvent::EvTop_ChipChange, [&chipEvents] { ++chipEvents; });
    server();
    ASSERT_TRUE(Parse(SmallGameData()).ok());
    EXPECT_EQ(gd().usr.uInfo.coin, 500000);
    EXPECT_EQ(gd().topCoin, 500000);
    EXPECT_EQ(server().usr.uInfo.coin, 500000);
    EXPECT_EQ(gd().usr.uExt.chip, 30);
    EXPECT_EQ(server().usr.uExt.chip, 30);
    EXPECT_EQ(gd().evTop_ChipChange, 30);
    EXPECT_EQ(chipEvents, 1);
    EXPECT_EQ(gd().usr.uInfo.boPoint, 3000);
    EXPECT_EQ(server().usr.uInfo.boPoint, 3000);
    EXPECT_EQ(gd().usr.uLoc.boMaxPoint, 3000);
    EXPECT_EQ(server().usr.uLoc.boMaxPoint, 3000);
    EXPECT_EQ(gd().usr.uLoc.boPointFirst, 600); // 3000 x 20 / 100
    EXPECT_EQ(gd().usr.uExt.boLevGap, 4);
    EXPECT_EQ(server().usr.uExt.boLevGap, 4);
}

TEST_F(GameData, ReturningPlayerKeepsCoinsAndChips) {
    gd().isFirst = true;
    gd().usr.uInfo.coin = 900000;
    gd().usr.uLoc.boMaxPoint = 100;
    ASSERT_TRUE(Parse(SmallGameData()).ok());
    EXPECT_EQ(gd().usr.uInfo.coin, 900000) << "more than the new-player coins";
    EXPECT_EQ(gd().coin.newUserCoin, 500000);

    gd().isFirst = false;
    gd().usr.uExt.chip = 3;
    gd().usr.uInfo.boPoint = 800;
    ASSERT_TRUE(Parse(SmallGameData()).ok());
    EXPECT_EQ(gd().usr.uExt.chip, 3);
    EXPECT_EQ(gd().usr.uLoc.boMaxPoint, 3000) << "the boost run's goal follows the held points";
}

TEST_F(GameData, WheelBagsAreMadeOnlyWhenMissing) {
    gd().usr.uRef.gwSelCnt.reset();
    gd().usr.uRef.lbSelCnt = std::vector<int>{9};
    ASSERT_TRUE(Parse(SmallGameData()).ok());
    LocalHandler& s = server();
    EXPECT_EQ(gd().usr.uRef.dwSelCnt, (std::vector<int>{5, 3, 1}));
    (*s.SelCnt(LocalHandler::SelBag::dw))[0] = 0;
    EXPECT_EQ(gd().usr.uRef.dwSelCnt, (std::vector<int>{0, 3, 1})) << "the daily bag is one bag for both";
    EXPECT_EQ(gd().usr.uRef.gwSelCnt, (std::vector<int>{2, 2}));
    (*s.SelCnt(LocalHandler::SelBag::gw))[0] = 0;
    EXPECT_EQ(gd().usr.uRef.gwSelCnt, (std::vector<int>{2, 2})) << "the gold bag is the copy's own";
    EXPECT_EQ(gd().usr.uRef.lbSelCnt, (std::vector<int>{9})) << "a bag that exists stays";

    gd().usr.uRef.gwSelCnt = std::vector<int>{7};
    ASSERT_TRUE(Parse(SmallGameData()).ok());
    EXPECT_EQ(gd().usr.uRef.gwSelCnt, (std::vector<int>{7}));
}

TEST_F(GameData, MaintenanceMarksOldEnoughAreCleared) {
    const std::int64_t today = UtilTime::DayLocal(0);
    gd().maintenanceStage = {100, 200, 300};
    gd().maintenanceStageLocal = {{100, today}, {200, UtilTime::DayLocal(-3)}};
    ASSERT_TRUE(Parse(SmallGameData()).ok()); // maintenanceDay 3
    EXPECT_EQ(gd().maintenanceStage, (std::vector<int>{100, 300}));
    EXPECT_EQ(gd().maintenanceStageLocal.count(200), 0u);
    EXPECT_EQ(prefs().GetString(GlobalData::kMaintenanceKey), "[100,300]");

    Json doc = JsonText::Parse(R"({"opt": {"stage": {"maintenanceDay": 0}}})");
    ASSERT_TRUE(Parse(doc).ok());
    EXPECT_EQ(gd().maintenanceStage, (std::vector<int>{300})) << "a stage without a day stays";
    EXPECT_EQ(prefs().GetString(GlobalData::kMaintenanceLocalKey), "{}");
}

TEST_F(GameData, TimedOfferOnlyOnItsDays) {
    const int today = engine::Clock::LocalNow().weekday;
    Json doc = JsonText::Parse(R"({"opt": {"timeOffer": {"stHour": 0, "enHour": 24, "keepHour": 6}}})");
    doc["opt"]["timeOffer"]["stDow"] = {{"a", {(today + 1) % 7}}, {"v", {1}}};
    ASSERT_TRUE(Parse(doc).ok());
    EXPECT_FALSE(gd().timeOfferUse);
    EXPECT_FALSE(gd().timeOfferStart);

    doc["opt"]["timeOffer"]["stDow"] = {{"a", {today}}, {"v", {1}}};
    ASSERT_TRUE(Parse(doc).ok());
    EXPECT_TRUE(gd().timeOfferUse);
    EXPECT_TRUE(gd().timeOfferStart);
    EXPECT_EQ(gd().usr.uLoc.timeOfferTime, UtilTime::UnixTiLocal());

    // Running, but bought today: not shown again.
    gd().timeOfferUse = true;
    gd().timeOfferStart = false;
    gd().usr.uLoc.timeOfferBuyTime = UtilTime::DayLocal(0);
    ASSERT_TRUE(Parse(doc).ok());
    EXPECT_FALSE(gd().timeOfferUse);
    EXPECT_FALSE(gd().timeOfferStart);
}

TEST_F(GameData, ServerStageCopiesMergeBothWays) {
    gd().roomClass.openLev = {1, 10, 30};
    UserStageData record = UserStageData::NewRecord(100, 7, 1000, 3, 4);
    record.comm.sInfo.umb = 2;
    record.comm.sExt = {40, 6};
    record.rClass[1]->sExt->bm = 55;
    record.rClass[1]->sExt->bigSelCnt = std::vector<int>{3, 1};
    gd().userStageData[100] = record;
    server();
    Json doc = JsonText::Parse(R"({"usrStage": {
      "100": {"comm": {"sInfo": {"lev": 6, "exp": 120, "nExp": 5000, "bEarn": 9, "wEarn": 99, "umb": 0},
                       "sExt": {"spend": 1, "nStep": 1}},
              "rClass": [{"sInfo": {"tbm": 10}, "sExt": {"bm": 1}},
                         {"sInfo": {"tbm": 20}, "sExt": {"bm": 2}, "sAdd": {"winSelCnt": [4, 4]}},
                         {"sInfo": {"tbm": 30}}]},
      "800": {"comm": {"sInfo": {"lev": 3}}, "rClass": [{}, {}, {}]}}})");
    ASSERT_TRUE(Parse(doc).ok());
    const StageInfoComm& live = gd().userStageData.at(100).comm.sInfo;
    EXPECT_EQ(live.lev, 6);
    EXPECT_EQ(live.wEarn, 99);
    EXPECT_EQ(live.umb, 2) << "umb stays the device's";
    const CSData& copy = *server().usrStage.at(100);
    EXPECT_EQ(copy.comm.sExt, (StageExtComm{40, 6})) << "N-step state goes from the device into the copy";
    EXPECT_EQ(copy.rClass[1]->sExt->bm, 55);
    EXPECT_EQ(copy.rClass[1]->sExt->bigSelCnt, (std::vector<int>{3, 1}));
    EXPECT_EQ(copy.rClass[1]->sInfo.tbm, 20);
    ASSERT_TRUE(gd().userStageData.at(100).rClass[1]->sAdd.has_value());
    EXPECT_EQ(std::get<StageAdd200>(*gd().userStageData.at(100).rClass[1]->sAdd).winSelCnt, (std::vector<int>{4, 4}))
        << "the add-on goes from the copy into the device's record";
    EXPECT_EQ(server().usrStage.at(800)->comm.sInfo.lev, 3) << "a stage never played keeps its copy";
    EXPECT_EQ(gd().userStageData.count(800), 0u);
}

TEST_F(GameData, ServerCopyShortOfRoomClassesStops) {
    gd().roomClass.openLev = {1, 10, 30};
    gd().userStageData[100] = UserStageData::NewRecord(100, 7, 1000, 3, 4);
    server();
    Json doc = JsonText::Parse(R"({"usrStage": {"100": {"rClass": [{}, {}]}}})");
    const engine::Result<void> result = Parse(doc);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("usrStage"), std::string::npos) << result.error();
}

} // namespace
} // namespace Tarvo::Lib
