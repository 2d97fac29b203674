#include "server_link/analytics/GameLog.h"

#include <chrono>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/errors/ErrorReport.h"
#include "core/json/JsonText.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/records/user/User.h"
#include "core/settings/BetSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "platform/net/Reachability.h"
#include "support/UdpCollector.h"

namespace Tarvo::Lib {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

class GameLogTest : public testing::GlobalDataFixture {
protected:
    GameLogTest() {
        platform::Reachability::Force(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        GlobalData::SetGamelogUrl("127.0.0.1");
        GlobalData::SetGamelogPort(collector.Port());
        gd().usr.uInfo.uid = 20;
        gd().usr.uInfo.lev = 6;
        gd().usr.uInfo.exp = 30;
        gd().usr.uInfo.nExp = 120;
        gd().usr.uInfo.boPoint = 7;
        gd().selectSNo = 100;
        gd().bet.rate = {{1}, {2}, {3}};
    }
    ~GameLogTest() override { GlobalData::ResetCollectors(); }

    // The next line, parsed; its text is kept in `text`.
    Json Next() {
        const size_t want = seen + 1;
        EXPECT_TRUE(collector.WaitFor(want, 3000ms));
        const auto texts = collector.Texts();
        if (texts.size() < want) return Json();
        text = texts[seen++];
        return JsonText::Parse(text);
    }
    bool Quiet() { return !collector.WaitFor(seen + 1, 150ms); }
    static std::vector<std::string> Keys(const Json& j) {
        std::vector<std::string> k;
        for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
        return k;
    }

    testsupport::UdpCollector collector;
    size_t seen = 0;
    std::string text;
};

TEST_F(GameLogTest, TheAverageBetIsTheMeanBetUnitTruncated) {
    EXPECT_EQ(GameLog::AvgBet({}), 1);
    EXPECT_EQ(GameLog::AvgBet({{10, 3}, {20, 1}}), 12);
    EXPECT_EQ(GameLog::AvgBet({{7, 1}, {8, 1}}), 7); // 7.5
    EXPECT_EQ(GameLog::AvgBet({{5, 0}}), 1);         // no spins counted
}

TEST_F(GameLogTest, TheCoinRunLineCarriesItsMembersInOrderThenANewRunBegins) {
    CoinAnalyticsData c;
    c.item = "co1", c.spin = 3, c.bet = {{10, 3}, {20, 1}}, c.maxTbm = 1234567, c.maxlev = 5, c.bb = 1;
    c.stlev = 4, c.stper = 50, c.zeroDown = 2, c.selDown = 0;
    c.spnew = {{100, {1, 2, 0}}, {200, {0, 1, 1}}};
    gd().udpCoinData = c;
    GameLog::SendAllinUdpAnalytics(gd(), "co2", 0);
    const Json line = Next();
    EXPECT_EQ(Keys(line), (std::vector<std::string>{"type", "build", "aid", "item", "avgbet", "buyitem", "fir", "spin",
                                                    "zeroDown", "maxtco", "maxlev", "bb", "stlev", "stper", "enlev",
                                                    "enper", "bopoint", "json"}));
    EXPECT_EQ(line["type"], "alling2");
    EXPECT_EQ(line["build"], "lr");
    EXPECT_EQ(line["aid"], GameLog::AnalyticsId());
    EXPECT_EQ(line["item"], "co1");
    EXPECT_EQ(line["avgbet"], 12);
    EXPECT_EQ(line["buyitem"], "co2");
    EXPECT_EQ(line["fir"], 1); // a first purchase
    EXPECT_EQ(line["maxtco"], 1234567.0);
    EXPECT_EQ(line["enper"], 25);
    EXPECT_EQ(line["json"].dump(), R"({"sno":[100,200],"sp":[[1,2,0],[0,1,1]],"rcsp":[1,3,1],"selDown":0})");
    EXPECT_EQ(text.rfind("{\n  \"type\": \"alling2\",\n  \"build\": \"lr\",", 0), 0u) << text; // indented
    const CoinAnalyticsData& now = *gd().udpCoinData;
    EXPECT_EQ(now.item, "co2");
    EXPECT_EQ(now.spin, 0);
    EXPECT_TRUE(now.bet.empty());
    EXPECT_TRUE(now.spnew.empty());
    EXPECT_EQ(now.stlev, 6);
    EXPECT_EQ(now.maxlev, 6);
    EXPECT_EQ(now.stper, 25);
}

TEST_F(GameLogTest, ARunWithoutSpinsOrBegunByRunningOutIsNeverReported) {
    CoinAnalyticsData c;
    c.item = "co1", c.spin = 0, c.maxTbm = 9;
    gd().udpCoinData = c;
    GameLog::SendAllinUdpAnalytics(gd(), "", 0); // running out of coins, no spin paid
    EXPECT_TRUE(Quiet());
    EXPECT_EQ(gd().udpCoinData->item, "");
    EXPECT_EQ(gd().udpCoinData->maxTbm, 0);
    gd().udpCoinData->spin = 40;
    GameLog::SendAllinUdpAnalytics(gd(), "", 0);    // another coin-out: the run began by one
    GameLog::SendAllinUdpAnalytics(gd(), "bo1", 1); // a purchase: nothing either, a run under it begins
    EXPECT_TRUE(Quiet());
    EXPECT_EQ(gd().udpCoinData->item, "bo1");
    gd().udpCoinData->spin = 2;
    GameLog::SendAllinUdpAnalytics(gd(), "bo1", 1);
    EXPECT_EQ(Next()["fir"], 0); // bought before
}

TEST_F(GameLogTest, ThePurchaseAndAdvertLinesInTheirOrder) {
    gd().usr.uInfo.lev = 10;
    gd().usr.uInfo.coin = 1234;
    GameLog::SendBuyUdpAnalytics(gd(), "co3", 1);
    Json buy = Next();
    EXPECT_EQ(Keys(buy), (std::vector<std::string>{"type", "build", "uid", "aid", "item", "fir", "lev", "sno"}));
    EXPECT_EQ(buy["uid"], 20);
    EXPECT_EQ(buy["fir"], 0);
    EXPECT_EQ(buy["sno"], 100);
    GameLog::SendAdUdpAnalytics(gd(), 2);
    Json ad = Next();
    EXPECT_EQ(Keys(ad), (std::vector<std::string>{"type", "build", "uid", "aid", "ulev", "cnt", "stco"}));
    EXPECT_NE(text.find("\"stco\": 123.4"), std::string::npos) << text;
    // Halves go to the even tenth: 0.25 becomes 0.2, 0.75 becomes 0.8.
    gd().usr.uInfo.lev = 4;
    gd().usr.uInfo.coin = 1;
    GameLog::SendAdUdpAnalytics(gd(), 1);
    Next();
    EXPECT_NE(text.find("\"stco\": 0.2"), std::string::npos) << text;
    gd().usr.uInfo.coin = 3;
    GameLog::SendAdUdpAnalytics(gd(), 1);
    Next();
    EXPECT_NE(text.find("\"stco\": 0.8"), std::string::npos) << text;
}

TEST_F(GameLogTest, AStepLineGoesOnlyAfterBoostedSpinsAndMovesTheStepOn) {
    gd().usr.uInfo.lev = 2;
    gd().usr.uLoc.boSpinMax = 20, gd().usr.uLoc.boStep = 4, gd().usr.uLoc.boMaxCoin = 100;
    gd().betLevel = 3;
    BoAnalyticsData& b = gd().udpBoData;
    b.item = "bo2", b.stBoCnt = 10, b.tco = 30, b.step = 1;
    gd().usr.uExt.boCnt = 6;
    GameLog::SendBoDetail(gd(), true);
    const Json line = Next();
    EXPECT_EQ(Keys(line), (std::vector<std::string>{"type", "build", "aid", "item", "step", "sno", "rc", "bc", "ubocnt",
                                                    "tbocnt", "tco", "etco", "gtco", "addper"}));
    EXPECT_EQ(line["ubocnt"], 4);
    EXPECT_EQ(line["tbocnt"], 5);
    EXPECT_EQ(line["etco"], -20);
    EXPECT_EQ(line["gtco"], 50);
    EXPECT_EQ(line["addper"], -40.0);
    EXPECT_EQ(b.tco, 0);
    EXPECT_EQ(b.stBoCnt, 6);
    EXPECT_EQ(b.step, 2);
    GameLog::SendBoDetail(gd(), true); // no boosted spin since
    EXPECT_TRUE(Quiet());
    b.step = 99;
    GameLog::SendBoDetail(gd(), true); // step lines are over
    EXPECT_TRUE(Quiet());
    EXPECT_EQ(b.step, 99);
}

TEST_F(GameLogTest, AStepLineWithoutStepsReportsTheDivisionAndSendsZeros) {
    gd().usr.uLoc.boStep = 0;
    gd().udpBoData.stBoCnt = 3;
    gd().usr.uExt.boCnt = 1;
    GameLog::SendBoDetail(gd(), false);
    const Json line = Next();
    EXPECT_EQ(line["tbocnt"], 0);
    EXPECT_EQ(line["gtco"], 0);
    EXPECT_EQ(line["addper"], 0.0);
    EXPECT_EQ(gd().udpBoData.step, 0); // no step change asked
}

TEST_F(GameLogTest, TheBoostRunLineGoesOnceABoostWasBoughtAndClearsTheRun) {
    GameLog::SendBoUdpAnalytics(gd());
    EXPECT_TRUE(Quiet());
    BoAnalyticsData& b = gd().udpBoData;
    b.BuyBoost("bo5", 30, 1000);
    b.bet = {{4, 10}};
    b.bocnttco = 900;
    gd().usr.uInfo.lev = 2;
    gd().usr.uLoc.boMaxCoin = 500;
    GameLog::SendBoUdpAnalytics(gd());
    const Json line = Next();
    EXPECT_EQ(Keys(line),
              (std::vector<std::string>{"type", "build", "aid", "item", "avgbet", "tco", "gtco", "addper"}));
    EXPECT_EQ(line["avgbet"], 4);
    EXPECT_EQ(line["gtco"], 1000);
    EXPECT_EQ(line["addper"], -10.0);
    EXPECT_EQ(b.item, "");
    EXPECT_EQ(b.totalBoCnt, 0);
    EXPECT_EQ(b.gtco, 0);
    EXPECT_TRUE(b.bet.empty());
}

TEST_F(GameLogTest, OfflineNoLineLeavesButTheRunsMoveOn) {
    platform::Reachability::Force(platform::NetworkReachability::NotReachable);
    CoinAnalyticsData c;
    c.item = "co1", c.spin = 5;
    gd().udpCoinData = c;
    GameLog::SendAllinUdpAnalytics(gd(), "co2", 0);
    GameLog::SendBuyUdpAnalytics(gd(), "co2", 0);
    GameLog::SendAdUdpAnalytics(gd(), 1);
    EXPECT_TRUE(Quiet());
    EXPECT_EQ(gd().udpCoinData->item, "co2");
}

TEST_F(GameLogTest, TheStoresLinesGoThroughTheInstalledHooks) {
    GameLog::Install(gd());
    gd().SendBuyUdpAnalytics("co9", 0);
    EXPECT_EQ(Next()["item"], "co9");
}

} // namespace
} // namespace Tarvo::Lib
