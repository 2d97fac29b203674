#include "server_link/web/WWWHandler.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/events/EventBag.h"
#include "core/records/notice/UltraNoti.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/base/Settings.h"
#include "engine/object/GameObject.h"
#include "server_link/web/Crypt.h"
#include "support/GameWebServer.h"

namespace Tarvo::Lib {
namespace {

using testsupport::GameWebServer;
using testsupport::WebFault;
using Json = nlohmann::ordered_json;

// Runs a routine for the poll, as the room component does.
class PollCaller : public engine::Component {};

class WWWHandlerRoom : public testing::GlobalDataFixture {
protected:
    WWWHandlerRoom() {
        engine::Settings::Set("url_base", server.BaseUrl());
        gd().package = "us";
        gd().usr.uInfo.uid = 20;
        gd().usr.uExt.name = "Mina";
        gd().usr.uExt.portrait = 3;
        gd().uniq = "dev-1";
        gd().selectSNo = 100;
        GlobalData::networkRetry = 2;
        handler = engine::GameObject::Create("web")->AddComponent<WWWHandler>();
        caller = engine::GameObject::Create("room")->AddComponent<PollCaller>();
        for (auto [ev, name] : {std::pair{EnumEvent::EvSl_UserIn, "in"},
                                {EnumEvent::EvSl_UserUpdate, "update"},
                                {EnumEvent::EvSl_UserUpdateStop, "stop"},
                                {EnumEvent::EvPop_ErrorQuit, "quit"},
                                {EnumEvent::EvPop_ErrorLobby, "lobby"}}) {
            const std::string n = name;
            EventBag::AddListening(ev, [this, n] { events.push_back(n); });
        }
    }
    ~WWWHandlerRoom() override { GlobalData::networkRetry = 1; }

    // Steps frames until the condition holds or a few seconds of real time pass.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            e.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void Settle() {
        for (int i = 0; i < 50; ++i) {
            e.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    GameWebServer server;
    WWWHandler* handler = nullptr;
    PollCaller* caller = nullptr;
    std::vector<std::string> events;
};

TEST(WWWHandlerReply, OnlyTheGameFormWithAMatchingDigestIsTaken) {
    const std::string json = R"({"result":true,"data":{"a":1}})";
    const std::string md5 = Crypt::GetMd5Hash(json);
    struct Row {
        std::string body;
        WWWHandler::ReplyCheck check;
    } rows[] = {
        {json + "@KQ@" + md5, WWWHandler::ReplyCheck::Ok},
        {json + "@KQ@" + md5 + "\n", WWWHandler::ReplyCheck::BadDigest}, // character for character
        {json, WWWHandler::ReplyCheck::NoSeparator},
        {json + "@KQ@" + std::string(32, '0'), WWWHandler::ReplyCheck::BadDigest},
        {"{oops@KQ@" + Crypt::GetMd5Hash("{oops"), WWWHandler::ReplyCheck::BadJson},
    };
    for (const auto& r : rows) EXPECT_EQ(WWWHandler::CheckReply(r.body).check, r.check) << r.body;
    const auto ok = WWWHandler::CheckReply(rows[0].body);
    EXPECT_TRUE(ok.result());
    EXPECT_EQ(ok.DataText(), R"({"a":1})");
}

TEST_F(WWWHandlerRoom, ThePollStoresTheReplyDataAndRaisesTheUpdate) {
    server.HandleJson("/us/release/social.php", [](const testsupport::WebRequest&) {
        return Json{{"result", true}, {"data", Json{{"social", Json::object()}, {"mateTi", 5}}}};
    });
    caller->StartCoroutine(handler->SocialUpdateCor(R"({"uid":20})"));
    ASSERT_TRUE(Until([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"update"}));
    EXPECT_EQ(gd().socialString, R"({"social":{},"mateTi":5})");
    const auto reqs = server.RequestsTo("/us/release/social.php");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].Field("json").value_or(""), R"({"uid":20})");
}

TEST_F(WWWHandlerRoom, TheRoomEntryIsPostedOnStartWithItsFieldsInOrder) {
    StageListData stage;
    stage.capacity = 5;
    gd().selectedStage = stage;
    server.HandleJson("/us/release/socialin.php", [](const testsupport::WebRequest&) {
        return Json{{"result", true}, {"data", Json{{"rname", "r-7"}}}};
    });
    EventBag::Invoke(EnumEvent::EvSl_Start);
    ASSERT_TRUE(Until([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"in"}));
    EXPECT_EQ(gd().socialString, R"({"rname":"r-7"})");
    const auto reqs = server.RequestsTo("/us/release/socialin.php");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].Field("json").value_or(""),
              R"({"uid":20,"uname":"Mina","avatar":3,"uniq":"dev-1","sno":100,"capacity":5})");
}

TEST_F(WWWHandlerRoom, TheUltraNoticeIsPostedOnceAndItsWinCleared) {
    server.HandleJson("/us/release/noti.php", [](const testsupport::WebRequest&) { return Json{{"result", true}}; });
    UltraNoti ultra;
    ultra.uid = 20;
    ultra.uname = "Mina";
    ultra.lev = 12;
    ultra.tbm = 5000000000;
    gd().rName.clear(); // no room name: the stage number stands in
    handler->SendUltraNoti(ultra);
    EXPECT_EQ(ultra.tbm, 0);
    EXPECT_EQ(ultra.uname, "Mina"); // the names stay for the next notice
    ASSERT_TRUE(Until([&] { return !server.RequestsTo("/us/release/noti.php").empty(); }));
    const auto reqs = server.RequestsTo("/us/release/noti.php");
    EXPECT_EQ(reqs[0].Field("json").value_or(""),
              R"({"uid":20,"uniq":"dev-1","sno":100,"rname":"100","ultra":{"uid":20,"rname":"","uname":"Mina",)"
              R"("lev":12,"tbm":5000000000},"del":[]})");
}

TEST_F(WWWHandlerRoom, AFalseResultIsRetriedThenStopsThePollAndAsksToQuit) {
    server.HandleJson("/us/release/social.php", [](const testsupport::WebRequest&) {
        return Json{{"result", false}, {"data", ""}};
    });
    caller->StartCoroutine(handler->SocialUpdateCor("{}"));
    ASSERT_TRUE(Until([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"stop", "quit"}));
    EXPECT_EQ(server.RequestsTo("/us/release/social.php").size(), 3u);
    EXPECT_EQ(handler->failcounts, WWWHandler::FailCounts{});
}

TEST_F(WWWHandlerRoom, TransportErrorsOfThePollGiveUpSilently) {
    server.HandleJson("/us/release/social.php", [](const testsupport::WebRequest&) { return Json{{"result", true}}; });
    server.SetFault("/us/release/social.php", WebFault::Http500);
    caller->StartCoroutine(handler->SocialUpdateCor("{}"));
    ASSERT_TRUE(Until([&] { return server.RequestsTo("/us/release/social.php").size() >= 2; }));
    Settle();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(server.RequestsTo("/us/release/social.php").size(), 2u);
    EXPECT_EQ(handler->failcounts, WWWHandler::FailCounts{});
}

TEST_F(WWWHandlerRoom, AnExitWhoseDigestKeepsFailingSendsThePlayerToTheLobby) {
    server.HandleJson("/us/release/socialout.php", [](const testsupport::WebRequest&) {
        return Json{{"result", true}};
    });
    server.SetFault("/us/release/socialout.php", WebFault::BadDigest);
    handler->SocialOut(R"({"uid":20})");
    ASSERT_TRUE(Until([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"lobby"}));
    EXPECT_EQ(gd().nextSceneState, EnumSceneState::Es_LobbyScene);
    EXPECT_EQ(server.RequestsTo("/us/release/socialout.php").size(), 2u);
}

TEST_F(WWWHandlerRoom, AnInactiveHandlerPostsNoExit) {
    handler->gameObject()->SetActive(false);
    handler->SocialOut(R"({"uid":20})");
    Settle();
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WWWHandlerRoom, APollWhoseCallerGoesEndsWithIt) {
    server.HandleJson("/us/release/social.php", [](const testsupport::WebRequest&) {
        return Json{{"result", true}, {"data", Json::object()}};
    });
    server.SetFault("/us/release/social.php", WebFault::Delay, -1, std::chrono::milliseconds(300));
    caller->StartCoroutine(handler->SocialUpdateCor("{}"));
    engine::Engine::Get().Destroy(caller->gameObject());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Settle();
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace Tarvo::Lib
