#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "core/records/reward/LottoGameInfo.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/LevelUpSetting.h"
#include "core/settings/NetSyncSetting.h"
#include "core/settings/NetworkSetting.h"
#include "core/settings/NotiSetting.h"
#include "core/settings/StageSetting.h"
#include "core/settings/TutorialSetting.h"
#include "engine/base/Log.h"

using namespace Tarvo::Lib;
using Json = nlohmann::ordered_json;

namespace {
std::vector<std::string> KeysOf(const Json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}
} // namespace

TEST(SettingRecords, ConstructorDefaults) {
    // Before any game data: settle every 20 spins or at 4 bets, call notices every 60 seconds.
    const NetSyncSetting netSync;
    EXPECT_EQ(netSync.syncSpinCnt, 20);
    EXPECT_EQ(netSync.syncTotalBet, 4);
    EXPECT_EQ(netSync.noInputTi, 600);
    const NotiSetting noti;
    EXPECT_EQ(std::vector<int>(
                  {noti.notiCallTi, noti.ultraRemoveTi, noti.ultraOtherRemoveTi, noti.popupStMin, noti.gameLockHour}),
              std::vector<int>({60, 70, 70, 30, 3}));
    const NetworkSetting network;
    EXPECT_EQ(network.heartbitTi, 0.2f);
    EXPECT_EQ(network.responseTi, 5);
    const BigwinSetting bigWin;
    EXPECT_TRUE(bigWin.autoClose);
    EXPECT_EQ(bigWin.autoCloseTi, 5.0f);
    EXPECT_EQ(bigWin.shareTi, 5.0f);
    EXPECT_EQ(bigWin.coinAniWait, 0);
    EXPECT_TRUE(bigWin.rate.empty());
    const AutoPopupSetting popup;
    EXPECT_FALSE(popup.autoClose);
    EXPECT_EQ(popup.autoCloseTi, 2.0f);
    const LevelUpSetting levelUp;
    EXPECT_FALSE(levelUp.autoClose);
    EXPECT_EQ(levelUp.autoCloseTi, 3.0f);
    EXPECT_EQ(levelUp.rewardCoin, 0);
    const TutorialSetting tutorial;
    EXPECT_EQ(tutorial.levUpActionLev, 3);
    EXPECT_EQ(tutorial.startAppearTi, 1.5f);
    EXPECT_EQ(tutorial.viewWaitTi, 3.0f);
    EXPECT_EQ(tutorial.viewSelectMax, 3);
    EXPECT_EQ(tutorial.viewNoSelectDay, 0);
    EXPECT_EQ(tutorial.stBet, 2);
    const StageSetting stage;
    EXPECT_EQ(stage.iconAniTi, 3.0f);
    EXPECT_EQ(stage.unLockBuyCnt, 200);
    EXPECT_EQ(stage.rClassCnt, 3);
    EXPECT_EQ(stage.toolTipTi, 0.2f);
    EXPECT_FALSE(LottoGameInfo{}.bonus.has_value());  // nested records start absent...
    EXPECT_EQ(BoostSetting{}.stageIn, StageInItem{}); // ...except those created with the record
}

TEST(SettingRecords, JsonKeepsDeclarationOrderAndShortestFloatText) {
    EXPECT_EQ(JsonFields::ToJson(NetworkSetting{}).dump(), R"({"heartbitTi":0.2,"responseTi":5})");
    EXPECT_EQ(JsonFields::ToJson(StageSetting{}).dump(),
              R"({"iconAniTi":3.0,"unLockBuyCnt":200,"rClassCnt":3,"toolTipTi":0.2})");

    BigwinSetting b;
    b.rate = {10, 25, 50};
    b.coinStartPosition = 0.1f;
    b.ultraParticleAngle = -33.3f;
    b.changeTime = {1.1f, 2.7f, 1e-7f};
    const Json j = JsonFields::ToJson(b);
    EXPECT_EQ(KeysOf(j), (std::vector<std::string>{"rate",
                                                   "coinRate",
                                                   "coinCnt",
                                                   "coinStartPosition",
                                                   "coinEndPosition",
                                                   "bigParticleRate",
                                                   "bigParticleSpeed",
                                                   "bigParticleAngle",
                                                   "megaParticleRate",
                                                   "megaParticleSpeed",
                                                   "megaParticleAngle",
                                                   "ultraParticleRate",
                                                   "ultraParticleSpeed",
                                                   "ultraParticleAngle",
                                                   "autoClose",
                                                   "autoCloseTi",
                                                   "shareTi",
                                                   "coinAniWait",
                                                   "changeTime",
                                                   "skipTime"}));
    const std::string text = j.dump();
    EXPECT_NE(text.find(R"("coinStartPosition":0.1,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("ultraParticleAngle":-33.3,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("changeTime":[1.1,2.7,1e-07])"), std::string::npos) << text;

    // Text -> record -> text gives the same text, and the same record.
    const auto back = JsonFields::FromJson<BigwinSetting>(JsonText::Parse(text), "bigWin");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, b);
    EXPECT_EQ(JsonFields::ToJson(*back).dump(), text);
}

// The game data spells some keys its own way; the stored forms keep the records' names.
TEST(SettingRecords, StoredKeysAreNotTheGameDataSpellings) {
    const Json boost = JsonFields::ToJson(BoostSetting{});
    EXPECT_TRUE(boost.contains("ui") && boost.contains("newBolevGap"));
    EXPECT_FALSE(boost.contains("ui_as") || boost.contains("newBoLevGap"));
    EXPECT_EQ(boost["stageIn"].dump(), R"({"first":0,"dayCnt":0,"cnt":0})");
    const Json bigWin = JsonFields::ToJson(BigwinSetting{});
    EXPECT_TRUE(bigWin.contains("skipTime"));
    EXPECT_FALSE(bigWin.contains("skipSoundTime"));
}

TEST(SettingRecords, RoundTripOfNestedRecords) {
    BuySetting s;
    BuyItemInfo item;
    item.code = "coin_1", item.price = "$ 0.99", item.coin = 100000, item.bonusRatio = 0.15f;
    s.pay.emplace().coin.emplace().buy = {item};
    s.url = UrlSetting{"https://terms", "https://support"};
    CommonSetting c;
    c.topPlay = {{{1, 2}, {3}}, {}};
    c.iconTime = {{0.5f, 0.25f}};
    const auto s2 = JsonFields::FromJson<BuySetting>(JsonText::Parse(JsonFields::ToJson(s).dump()), "sPackBuy2");
    const auto c2 = JsonFields::FromJson<CommonSetting>(JsonText::Parse(JsonFields::ToJson(c).dump()), "common");
    ASSERT_TRUE(s2 && c2);
    EXPECT_EQ(*s2, s);
    EXPECT_EQ(*c2, c);
    EXPECT_EQ(JsonFields::ToJson(BuySetting{}).dump(), R"({"pay":null,"url":null})");
}

TEST(SettingRecords, KeysAGroupLacksKeepTheDefaults) {
    const auto netSync = JsonFields::FromJson<NetSyncSetting>(JsonText::Parse(R"({"syncSpinCnt": 30})"), "opt.netSync");
    ASSERT_TRUE(netSync);
    EXPECT_EQ(netSync->syncSpinCnt, 30);
    EXPECT_EQ(netSync->syncTotalBet, 4);
    const auto levelUp = JsonFields::FromJson<LevelUpSetting>(Json::object(), "opt.levelUp");
    ASSERT_TRUE(levelUp);
    EXPECT_EQ(levelUp->rewardCoin, 0);
}

TEST(SettingRecords, WholeReadRefusesAWrongValueAndNamesIt) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"syncSpinCnt": "many"})", "opt.netSync: syncSpinCnt: expected a 32-bit integer, got text"},
        {R"({"syncSpinCnt": 3000000000})", "opt.netSync: syncSpinCnt: 3000000000 does not fit a 32-bit integer"},
        {R"({"syncSpinCnt": 2.5})", "opt.netSync: syncSpinCnt: 2.5 does not fit a 32-bit integer"},
        {R"({"syncTotalBet": null})", "opt.netSync: syncTotalBet: expected a 32-bit integer, got null"},
        {R"([1, 2])", "opt.netSync: expected an object, got an array"},
    };
    for (const auto& c : cases) {
        engine::LogCapture capture;
        const auto read = JsonFields::FromJson<NetSyncSetting>(JsonText::Parse(c.text), "opt.netSync");
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.error(), c.message);
        EXPECT_TRUE(capture.Contains(engine::LogType::Warning, c.message));
    }
    engine::LogCapture capture;
    const auto bad = JsonText::Parse(R"({"pay": {"coin": {"buy": [{"code": "a"}, {"coin": [1]}]}}})");
    const auto read = JsonFields::FromJson<BuySetting>(bad, "sPackBuy2");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "sPackBuy2: pay.coin.buy[1].coin: expected a 32-bit integer, got an array");
}

TEST(SettingRecords, WholeReadLeavesTheTargetUntouchedOnFailure) {
    NotiSetting noti;
    noti.notiCallTi = 99;
    const auto read = JsonFields::Read(JsonText::Parse(R"({"notiCallTi": 5, "popupStMin": true})"), noti);
    ASSERT_FALSE(read);
    EXPECT_EQ(noti.notiCallTi, 99);
    EXPECT_EQ(read.error(), "popupStMin: expected a 32-bit integer, got a flag");
}

TEST(SettingRecords, KeyByKeyReadSkipsTheFailingKeyWithAWarning) {
    engine::LogCapture capture;
    NetSyncSetting s;
    const int skipped = JsonFields::ReadKeys(JsonText::Parse(R"({"syncSpinCnt": "x", "syncTotalBet": 9})"), s,
                                             "opt.netSync");
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(s.syncSpinCnt, 20);
    EXPECT_EQ(s.syncTotalBet, 9);
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "opt.netSync.syncSpinCnt: expected a 32-bit integer"));
    EXPECT_EQ(capture.Count(engine::LogType::Error), 0);
}

TEST(SettingRecords, LenientScalarForms) {
    engine::LogCapture capture;
    // Numbers sent as text, 0/1 for flags and integral fractions for counts are taken as the game's server sends them.
    const auto s = JsonFields::FromJson<BigwinSetting>(
        JsonText::Parse(R"({"coinAniWait": "250", "autoClose": 0, "autoCloseTi": 4, "rate": [10.0, "20"]})"), "bigWin");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->coinAniWait, 250);
    EXPECT_FALSE(s->autoClose);
    EXPECT_EQ(s->autoCloseTi, 4.0f);
    EXPECT_EQ(s->rate, (std::vector<int>{10, 20}));
    EXPECT_FALSE(JsonFields::FromJson<BigwinSetting>(JsonText::Parse(R"({"autoCloseTi": 1e300})"), "bigWin"));
}
