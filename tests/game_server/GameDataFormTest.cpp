// The one game data reader in its two forms: each reads its own shop key, the missions of its day and the
// stage order on its side of the bundle list, and calls the reader's own parts in the document's order.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/records/mission/DailyMissionReward.h"
#include "core/records/mission/MissionDataNew.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/BuySetting.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/base/Clock.h"
#include "game_server/game_data/GameDataForm.h"

namespace Tarvo::Lib {
namespace {

using Json = nlohmann::ordered_json;
using testing::GlobalDataFixture;

class GameDataFormTest : public GlobalDataFixture {
protected:
    // Seven days of missions, day k's reward paying k coins and its mission on stage 100 + k.
    static Json Week() {
        Json week = Json::array();
        for (int k = 0; k < 7; ++k)
            week.push_back({{"info", {{"dow", k}, {"coinReward", k}}}, {"val", {{{"sNo", 100 + k}}}}});
        return week;
    }
    static GameDataForm SocketLike() {
        GameDataForm form;
        form.shopKey = "sPackBuy";
        form.shopNeedsPay = false;
        form.missionDay = GameDataForm::MissionDay::Utc;
        form.stageOrder = GameDataForm::StageOrder::BeforeBundlesStateOnly;
        return form;
    }
};

TEST_F(GameDataFormTest, TheMissionsGoByTheFormsDay) {
    // Sunday 20:00 UTC is Monday 05:00 on the device (UTC+9).
    engine::Clock::SetUtc(2026, 12, 27, 20, 0, 0);
    ASSERT_EQ(engine::Clock::UtcNow().weekday, 0);
    ASSERT_EQ(engine::Clock::LocalNow().weekday, 1);
    const Json doc = {{"mission", Week()}};
    ReadGameDataDocument(doc, gd(), GameDataForm{});
    EXPECT_EQ(gd().dailyMissionRewards.coinReward, 1);
    EXPECT_EQ(gd().dailyMissionData.count(101), 1u);
    gd().dailyMissionData.clear();
    ReadGameDataDocument(doc, gd(), SocketLike());
    EXPECT_EQ(gd().dailyMissionRewards.coinReward, 0);
    EXPECT_EQ(gd().dailyMissionData.count(100), 1u);
    EXPECT_EQ(gd().dailyMissionData.count(101), 0u);
}

TEST_F(GameDataFormTest, EachFormReadsItsOwnShopKeyAndOnlyOneNeedsAPayTable) {
    const Json socketShop = {{"sPackBuy", {{"url", Json::object()}}}};
    EXPECT_NO_THROW(ReadGameDataDocument(socketShop, gd(), GameDataForm{})); // not its key: not read
    EXPECT_FALSE(gd().sPackBuy.url);
    EXPECT_NO_THROW(ReadGameDataDocument(socketShop, gd(), SocketLike()));
    EXPECT_TRUE(gd().sPackBuy.url);
    const Json appShop = {{"sPackBuy2", {{"url", Json::object()}}}};
    try {
        ReadGameDataDocument(appShop, gd(), GameDataForm{});
        ADD_FAILURE() << "a shop without a pay table was taken";
    } catch (const GameDataStop& e) {
        EXPECT_EQ(std::string(e.what()), "gData.sPackBuy2: the shop has no pay table");
    }
}

TEST_F(GameDataFormTest, TheStageOrderStandsOnItsFormsSideOfTheBundleList) {
    const Json doc = {{"stageInfo", {{{"sNo", 100}, {"unLockLev", 9}}}},
                      {"bundle",
                       {{"stage", {{{"sNo", 100}}, {{"sNo", 200}}}},
                        {"stageOrder",
                         {{{"sNo", 100}, {"state", 2}, {"play", 1}, {"pLev", 7}},
                          {{"sNo", 200}, {"state", 3}, {"play", 0}, {"pLev", 7}}}}}}};
    ReadGameDataDocument(doc, gd(), GameDataForm{});
    EXPECT_EQ(gd().stageInfo.at(100).state, 2);
    EXPECT_EQ(gd().stageInfo.at(100).unLockLev, 1);
    EXPECT_EQ(gd().stageInfo.at(200).state, 3);
    EXPECT_EQ(gd().stageInfo.at(200).unLockLev, 7);
    ReadGameDataDocument(doc, gd(), SocketLike());
    EXPECT_EQ(gd().stageInfo.at(100).state, 2);
    EXPECT_EQ(gd().stageInfo.at(100).unLockLev, 9);
    EXPECT_EQ(gd().stageInfo.at(200).state, 0);
}

TEST_F(GameDataFormTest, TheReadersOwnPartsComeInTheDocumentsOrder) {
    const Json doc = {{"opt", Json::object()},
                      {"stageInfo", {{{"sNo", 100}}}},
                      {"sPackBuy", Json::object()},
                      {"mission", Week()},
                      {"bundle", {{"stage", {{{"sNo", 300}}}}}}};
    std::vector<std::string> calls;
    GameDataForm form = SocketLike();
    form.readOpt = [&](const GameDataReader&) { calls.push_back("opt"); };
    form.readPlayer = [&](const GameDataReader&) {
        calls.push_back(gd().stageInfo.count(100) ? "player after the stages" : "player");
    };
    form.afterShop = [&] { calls.push_back(gd().dailyMissionData.empty() ? "shop" : "shop after the missions"); };
    form.readTail = [&](const GameDataReader&) {
        calls.push_back(gd().stageInfo.count(300) ? "tail" : "tail before the bundles");
    };
    ReadGameDataDocument(doc, gd(), form);
    EXPECT_EQ(calls, (std::vector<std::string>{"opt", "player", "shop", "tail"}));
}

} // namespace
} // namespace Tarvo::Lib
