#include <atomic>
#include <thread>

#include "WebFixture.h"
#include "core/json/JsonText.h"
#include "core/records/mission/MissionDataNew.h"
#include "core/records/user/User.h"
#include "core/util/UtilTime.h"
#include "platform/net/HttpClient.h"

namespace Tarvo::Lib::testing {
namespace {

class DormantCalls : public WebFixture {
protected:
    void Finish(const std::string& page, size_t n) {
        Until([&] { return Count(page) >= n; });
        Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
        Settle(40);
    }
    void Plain(const std::string& page, Json reply) {
        server.Handle(Path(page), [reply](const testsupport::WebRequest&) {
            testsupport::WebReply r;
            r.body = reply.dump();
            return r;
        });
    }
};

TEST_F(DormantCalls, TheTokenExchangeGoesInTheQueryAndHandsTheNewTokenOn) {
    gd().facebookKey = "EAA+/=&x";
    gd().facebookID = "fb-9";
    std::string token;
    engine::DateTime expiry;
    handler->tokenSink = [&](const std::string& t, const engine::DateTime& when) { token = t, expiry = when; };
    Plain("fbLogin.php", Json{{"result", true}, {"data", Json{{"access_token", "EAB"}, {"expires_in", 90061}}}});
    EventBag::Invoke(EnumEvent::EvNet_FBLogin);
    Finish("fbLogin.php", 1);
    const auto req = server.RequestsTo(Path("fbLogin.php"))[0];
    EXPECT_EQ(req.method, "GET");
    // The query is escaped: the token's own '+', '/', '=' and '&' arrive as they were.
    EXPECT_EQ(req.Field("json").value_or(""),
              R"({"uid":20,"act":6,"data":{"fb_exchange_token":"EAA+/=&x","fbId":"fb-9"}})");
    EXPECT_EQ(token, "EAB");
    EXPECT_EQ(expiry, engine::Clock::ToDateTime(90061000, 0)); // 1970-01-02 01:01:01
    EXPECT_FALSE(log_.Contains("EAA"));                        // the token never reaches the log
}

TEST_F(DormantCalls, ARefusedExchangeIsTriedOnceMoreAndActFiftyEndsIt) {
    Plain("fbLogin.php", Json{{"result", false}, {"act", 3}});
    EventBag::Invoke(EnumEvent::EvNet_FBLogin);
    Finish("fbLogin.php", 2);
    EXPECT_EQ(Count("fbLogin.php"), 2u);
    EXPECT_EQ(handler->failcounts, WWWHandler::FailCounts{});

    Plain("fbLogin.php", Json{{"result", false}, {"act", 50}, {"srv", "s1"}});
    EventBag::Invoke(EnumEvent::EvNet_FBLogin);
    Finish("fbLogin.php", 3);
    EXPECT_EQ(Count("fbLogin.php"), 3u);
    EXPECT_EQ(events, std::vector<EnumEvent>{EnumEvent::EvPop_Disconnected});
}

TEST_F(DormantCalls, ARefusedMissionListIsRetriedWithTheWaitShownAndOpensThePopup) {
    engine::GameObject* wait = engine::GameObject::Create("wait");
    wait->SetActive(false);
    gd().waitImage = wait;
    gd().usr.uExt.miDay = 5;
    std::atomic<bool> shownDuringRetry{false};
    std::atomic<bool> answered{false};
    std::atomic<int> calls{0};
    server.Handle(Path("missionDow.php"), [&](const testsupport::WebRequest&) {
        testsupport::WebReply r;
        if (calls++ == 0) {
            r.body = R"({"result":false})"; // refused: tried again from a counter at 0
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150)); // long enough to see the wait
        answered = true;
        r.body = Json{{"result", true},
                      {"data",
                       Json{{"mission", Json{{"info", Json{{"dow", 0}, {"completeCnt", Json::array({1, 2})}}}}}}}}
                     .dump();
        return r;
    });
    handler->EvNet_MissionReset();
    Until([&] { return Count("missionDow.php") >= 2 || answered; });
    Until([&] {
        if (wait->activeSelf()) shownDuringRetry = true;
        return answered.load();
    });
    Finish("missionDow.php", 2);
    EXPECT_TRUE(shownDuringRetry);
    EXPECT_FALSE(wait->activeSelf());
    EXPECT_EQ(Raised(EnumEvent::EvUI_Mission), 1);
    EXPECT_EQ(gd().usr.uExt.miDay, 5); // the popup path leaves the day alone
    // The weekday goes in the query: the fixture's day is a Sunday in Korea.
    EXPECT_EQ(server.RequestsTo(Path("missionDow.php"))[0].Field("json").value_or(""),
              R"({"uid":20,"act":21,"data":{"dow":0}})");
}

TEST_F(DormantCalls, AMissionListWithInfoOnlyResetsTheMarksAndKeepsTheProgress) {
    gd().usr.uExt.miCom = std::vector<std::int64_t>{7, 7, 7};
    gd().usr.uExt.miSet[1] = 3;
    Plain("missionDow.php",
          Json{{"result", true},
               {"data", Json{{"mission", Json{{"info", Json{{"completeCnt", Json::array({1, 2})}}}}}}}});
    handler->EvNet_MissionReset();
    Finish("missionDow.php", 1);
    EXPECT_EQ(gd().usr.uExt.miCom, (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(gd().usr.uExt.miSet.size(), 1u);
    EXPECT_EQ(gd().usr.uExt.miDay, UtilTime::DayLocal(0));
    EXPECT_EQ(Raised(EnumEvent::EvUI_Mission), 0);

    Plain(
        "missionDow.php",
        Json{{"result", true},
             {"data", Json{{"mission", Json{{"val", Json::array({Json{{"sNo", 100}, {"mData", Json::array()}}})}}}}}});
    handler->EvNet_MissionReset();
    Finish("missionDow.php", 2);
    EXPECT_TRUE(gd().dailyMissionData.count(100));
    EXPECT_TRUE(gd().usr.uExt.miSet.empty());
}

TEST_F(DormantCalls, TheGiftListPostsItsRequestAndIgnoresTheReply) {
    gd().usr.uLoc.gid = 31;
    AnswerBody("gift.php", "anything");
    handler->GetGiftList();
    Finish("gift.php", 1);
    const Json sent = JsonText::Parse(server.RequestsTo(Path("gift.php"))[0].Field("json").value_or("{}"));
    EXPECT_EQ(sent, JsonText::Parse(R"({"uid":20,"uniq":"1766831400","gid":31})"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(handler->failcounts, WWWHandler::FailCounts{});
}

} // namespace
} // namespace Tarvo::Lib::testing
