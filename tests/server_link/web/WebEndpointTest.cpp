// Every digest-checked endpoint against the loopback server: a good reply, a bad digest, a body without
// the separator, a refusal, act 50 from the same and from another server, a time-out and a dropped
// connection; each must end in the popup, retry or give-up its endpoint's rules name, never hang.

#include <algorithm>
#include <optional>
#include <set>

#include "WebFixture.h"
#include "core/json/JsonText.h"
#include "core/records/notice/WinData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/JPSetting.h"
#include "platform/net/HttpClient.h"
#include "server_link/web/Crypt.h"

namespace Tarvo::Lib::testing {
namespace {

using std::chrono::milliseconds;
using testsupport::WebFault;

enum class Case { Good, BadDigest, NoSeparator, Refusal, Act50Same, Act50Other, TimeOut, Dropped };

const char* CaseName(Case c) {
    switch (c) {
    case Case::Good: return "good";
    case Case::BadDigest: return "bad digest";
    case Case::NoSeparator: return "no separator";
    case Case::Refusal: return "refusal";
    case Case::Act50Same: return "act 50 same server";
    case Case::Act50Other: return "act 50 other server";
    case Case::TimeOut: return "time-out";
    case Case::Dropped: return "dropped";
    }
    return "";
}

enum class Ep { Stage, Usr, UsrAll, UsrStage, Noti, Jp, JpCoin, Push, SocialIn, SocialOut, Social, Gift };

struct Endpoint {
    Ep ep;
    const char* page;
    Json data; // the good reply's data
};

const Endpoint kEndpoints[] = {
    {Ep::Stage, "stage.php", Json{{"sData", Json::object()}, {"usrCom", Json::object()}, {"usrStage", Json::object()}}},
    {Ep::Usr, "usr.php", nullptr},
    {Ep::UsrAll, "usrAll.php", nullptr},
    {Ep::UsrStage, "usrStage.php", nullptr},
    {Ep::Noti, "noti.php", Json{{"noti", Json{{"jp", Json::array({Json{{"sNo", 100}, {"tCoin", 5}}})}}}}},
    {Ep::Jp, "jp.php", nullptr},
    {Ep::JpCoin, "jpcoin.php", Json{{"jpCoin", Json::array({700, 800})}}},
    {Ep::Push, "push.php", nullptr},
    {Ep::SocialIn, "socialin.php", Json{{"rname", "r-1"}}},
    {Ep::SocialOut, "socialout.php", nullptr},
    {Ep::Social, "social.php", Json{{"mateTi", 5}}},
    {Ep::Gift, "gift.php", Json{{"gift", Json::array()}}},
};

bool Either(Ep ep, std::initializer_list<Ep> set) { return std::find(set.begin(), set.end(), ep) != set.end(); }

struct Expect {
    size_t requests = 1;
    std::vector<EnumEvent> events;
    int failcount = 0;
    bool lobby = false;
    std::optional<std::string> report;
    int giveUps = 0; // of the generic request: the gift list goes on without the notice that quits
};

WWWHandler::Route RouteOf(Ep ep) {
    using R = WWWHandler::Route;
    switch (ep) {
    case Ep::Stage: return R::Stage;
    case Ep::Usr: return R::Usr;
    case Ep::UsrAll: return R::UsrAll;
    case Ep::UsrStage: return R::UsrStage;
    case Ep::Noti: return R::Noti;
    case Ep::Jp: return R::Jackpot;
    case Ep::JpCoin: return R::JPCoin;
    case Ep::Push: return R::Push;
    case Ep::SocialIn: return R::SocialIn;
    case Ep::SocialOut: return R::SocialOut;
    case Ep::Social: return R::SocialUpdate;
    case Ep::Gift: return R::WWWString;
    }
    return R::Count;
}

bool LobbyOnMismatch(Ep ep) { return Either(ep, {Ep::Jp, Ep::JpCoin, Ep::SocialIn, Ep::SocialOut}); }

Expect Expected(Ep ep, Case c) {
    Expect x;
    const bool upload = Either(ep, {Ep::Usr, Ep::UsrAll, Ep::UsrStage});
    switch (c) {
    case Case::Good:
        if (ep == Ep::SocialIn) x.events = {EnumEvent::EvSl_UserIn};
        if (ep == Ep::Social) x.events = {EnumEvent::EvSl_UserUpdate};
        if (ep == Ep::JpCoin) x.events = {EnumEvent::EvLobby_ClassSelect};
        break;
    case Case::BadDigest:
    case Case::NoSeparator:
        if (LobbyOnMismatch(ep)) x.events = {EnumEvent::EvPop_ErrorLobby}, x.lobby = true;
        if (ep == Ep::Gift) x.giveUps = 1;
        if (ep == Ep::Stage) x.lobby = true;
        // A digest failure of an upload or the poll keeps the counter for the next failing request.
        if ((upload || ep == Ep::Noti) && c == Case::BadDigest) x.failcount = 1;
        if (Either(ep, {Ep::Usr, Ep::UsrStage}) && c == Case::NoSeparator) x.failcount = 1;
        if (ep == Ep::UsrAll && c == Case::NoSeparator) x.report = "usrall receive err, msg no separator";
        break;
    case Case::Refusal:
        x.requests = 2; // retried once from a counter at 0
        if (ep == Ep::Social) x.events = {EnumEvent::EvSl_UserUpdateStop, EnumEvent::EvPop_ErrorQuit};
        if (ep == Ep::Noti) x.events = {EnumEvent::EvPop_ErrorQuit};
        if (ep == Ep::Gift) x.giveUps = 1;
        if (ep == Ep::Stage) x.lobby = true;
        break;
    case Case::Act50Same: x.events = {EnumEvent::EvPop_Disconnected}; break;
    case Case::Act50Other:
        x.events = {EnumEvent::EvPop_SrvChange};
        x.report = "web connection changed from s1 to s2";
        break;
    case Case::TimeOut:
    case Case::Dropped:
        if (ep == Ep::Gift) x.requests = WWWHandler::kGetWWWStringMaxAttempts, x.giveUps = 1;
        if (ep == Ep::Stage) x.lobby = true;
        break;
    }
    return x;
}

class WebEndpoint : public WebFixture {
protected:
    WebEndpoint() {
        gd().usr.pf = 2;
        UserStageData rec = UserStageData::NewRecord(100, 20, 10, 3, 4);
        rec.rClass[1]->sInfo.jptbm = 900;
        gd().userStageData[100] = rec;
        gd().jpSetting.baseCoin = {750, 750};
    }

    void Start(Ep ep) {
        switch (ep) {
        case Ep::Stage: EventBag::Invoke(EnumEvent::EvNet_StageInfo); break;
        case Ep::Usr: EventBag::Invoke(EnumEvent::EvNet_Usr); break;
        case Ep::UsrAll: EventBag::Invoke(EnumEvent::EvNet_UsrAll); break;
        case Ep::UsrStage: EventBag::Invoke(EnumEvent::EvNet_UsrStage); break;
        case Ep::Noti: EventBag::Invoke(EnumEvent::EvNet_NotiCall); break;
        case Ep::Jp: EventBag::Invoke(EnumEvent::EvNet_SendJPCoin); break;
        case Ep::JpCoin: EventBag::Invoke(EnumEvent::EvNet_GetJPCoin); break;
        case Ep::Push: EventBag::Invoke(EnumEvent::EvNet_PushUpdate); break;
        case Ep::SocialIn: EventBag::Invoke(EnumEvent::EvSl_Start); break;
        case Ep::SocialOut: handler->SocialOut(R"({"uid":20})"); break;
        case Ep::Social: handler->StartCoroutine(handler->SocialUpdateCor(R"({"uid":20})")); break;
        case Ep::Gift:
            handler->GetWWWString(
                server.Url(Path("gift.php")), {{"json", "{}"}}, [this](const Json& reply) { giftReply = reply; },
                [this] { ++giveUps; });
            break;
        }
    }

    void Serve(const Endpoint& ep, Case c) {
        const std::string page = ep.page;
        switch (c) {
        case Case::Good: Answer(page, Json{{"result", true}, {"data", ep.data}}); break;
        case Case::BadDigest: {
            const std::string json = Json{{"result", true}, {"data", ep.data}}.dump();
            // The right digest, written in capitals: not the game's form.
            std::string upper = Crypt::GetMd5Hash(json);
            std::transform(upper.begin(), upper.end(), upper.begin(), [](char ch) { return char(std::toupper(ch)); });
            AnswerBody(page, json + "@KQ@" + upper);
            break;
        }
        case Case::NoSeparator: AnswerBody(page, Json{{"result", true}, {"data", ep.data}}.dump()); break;
        case Case::Refusal: Answer(page, Json{{"result", false}, {"act", 7}, {"srv", "s1"}}); break;
        case Case::Act50Same: Answer(page, Json{{"result", false}, {"act", 50}, {"srv", "s1"}}); break;
        case Case::Act50Other: Answer(page, Json{{"result", false}, {"act", 50}, {"srv", "s2"}}); break;
        case Case::TimeOut:
            Answer(page, Json{{"result", true}});
            server.SetFault(Path(page), WebFault::Delay, -1, milliseconds(1500));
            break;
        case Case::Dropped:
            Answer(page, Json{{"result", true}});
            server.SetFault(Path(page), WebFault::DropConnection);
            break;
        }
    }

    // Until every request of the page has come back and the handler has acted on it.
    void Finish(const std::string& page, size_t n) {
        Until([&] { return Count(page) >= n; });
        Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
        Settle(60);
        Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
        Settle(60);
    }

    void CheckGood(Ep ep) {
        switch (ep) {
        case Ep::Stage: EXPECT_EQ(gd().stageStateString, kEndpoints[0].data.dump()); break;
        case Ep::Noti: EXPECT_EQ(gd().noticeData.size(), 1u); break;
        case Ep::Jp: EXPECT_EQ(gd().userStageData[100].rClass[1]->sInfo.jptbm, 0); break;
        case Ep::JpCoin: EXPECT_EQ(gd().selectedStage->jpCoin, (std::vector<std::int64_t>{750, 800})); break;
        case Ep::Push: EXPECT_TRUE(prefs().HasKey(User::PrefsKey(2))); break;
        case Ep::SocialIn: EXPECT_EQ(gd().socialString, R"({"rname":"r-1"})"); break;
        case Ep::Social: EXPECT_EQ(gd().socialString, R"({"mateTi":5})"); break;
        case Ep::Gift: EXPECT_EQ(giftReply.value("result", false), true); break;
        default: break;
        }
    }

    Json giftReply;
    int giveUps = 0;
};

class WebEndpointFaults : public WebEndpoint, public ::testing::WithParamInterface<Endpoint> {};

TEST_P(WebEndpointFaults, EachFaultEndsAsTheEndpointsRulesSay) {
    const Endpoint& ep = GetParam();
    {
        for (Case c : {Case::Good, Case::BadDigest, Case::NoSeparator, Case::Refusal, Case::Act50Same, Case::Act50Other,
                       Case::Dropped, Case::TimeOut}) {
            SCOPED_TRACE(std::string(ep.page) + ", " + CaseName(c));
            // Fresh state for the case.
            server.ClearFaults();
            const size_t before = Count(ep.page);
            events.clear();
            recorder->reports.clear();
            handler->failcounts = {};
            handler->wwwcnt = 0;
            gd().nextSceneState = EnumSceneState::Es_LoadingScene;
            gd().stageStateString = "old";
            gd().noticeData.clear();
            gd().socialString.clear();
            gd().userStageData[100].rClass[1]->sInfo.jptbm = 900;
            gd().selectedStage->jpCoin.clear();
            giftReply = nullptr;
            giveUps = 0;

            Serve(ep, c);
            Start(ep.ep);
            const Expect x = Expected(ep.ep, c);
            Finish(ep.page, before + x.requests);

            EXPECT_EQ(Count(ep.page) - before, x.requests);
            EXPECT_EQ(events, x.events);
            EXPECT_EQ(giveUps, x.giveUps);
            WWWHandler::FailCounts counts{}; // only the endpoint's own counter moves
            counts[static_cast<size_t>(RouteOf(ep.ep))] = x.failcount;
            EXPECT_EQ(handler->failcounts, counts);
            EXPECT_EQ(gd().nextSceneState == EnumSceneState::Es_LobbyScene, x.lobby);
            const auto reports = recorder->Reports();
            if (x.report) EXPECT_EQ(reports, std::vector<std::string>{*x.report});
            else EXPECT_TRUE(reports.empty()) << reports.front();
            if (c == Case::Good) CheckGood(ep.ep);
            const bool upload = Either(ep.ep, {Ep::Usr, Ep::UsrAll, Ep::UsrStage});
            if (upload) EXPECT_EQ(handler->wwwcnt, (c == Case::TimeOut || c == Case::Dropped) ? 1 : 0);
            if (c != Case::Good && ep.ep == Ep::Jp) EXPECT_EQ(gd().userStageData[100].rClass[1]->sInfo.jptbm, 900);
            if (c != Case::Good && ep.ep == Ep::Stage) EXPECT_EQ(gd().stageStateString, ""); // nothing stored
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Endpoints, WebEndpointFaults, ::testing::ValuesIn(kEndpoints),
                         [](const ::testing::TestParamInfo<Endpoint>& info) {
                             std::string name = info.param.page;
                             return name.substr(0, name.find('.'));
                         });

TEST_F(WebEndpoint, TwoDigestFailuresOfAnUploadLeaveAnotherEndpointsRetryWhole) {
    AnswerBody("usr.php", R"({"result":true}@KQ@0123)");
    EventBag::Invoke(EnumEvent::EvNet_Usr);
    EventBag::Invoke(EnumEvent::EvNet_Usr);
    Finish("usr.php", 2);
    EXPECT_EQ(handler->FailCount(WWWHandler::Route::Usr), 2);
    Answer("push.php", Json{{"result", false}, {"act", 3}});
    EventBag::Invoke(EnumEvent::EvNet_PushUpdate);
    Finish("push.php", 2);
    EXPECT_EQ(Count("push.php"), 2u); // retried once from its own counter at 0
    EXPECT_EQ(handler->FailCount(WWWHandler::Route::Push), 0);
    EXPECT_EQ(handler->FailCount(WWWHandler::Route::Usr), 2);
}

TEST_F(WebEndpoint, ARefusalWithoutSrvComparesAgainstA) {
    gd().srv = "a";
    Answer("push.php", Json{{"result", false}, {"act", 50}});
    EventBag::Invoke(EnumEvent::EvNet_PushUpdate);
    Finish("push.php", 1);
    EXPECT_EQ(events, std::vector<EnumEvent>{EnumEvent::EvPop_Disconnected});
}

TEST_F(WebEndpoint, ASuccessThatAlsoCarriesAnActIsASuccess) {
    Answer("socialin.php", Json{{"result", true}, {"data", "x"}, {"act", 50}, {"srv", "zz"}});
    EventBag::Invoke(EnumEvent::EvSl_Start);
    Finish("socialin.php", 1);
    EXPECT_EQ(events, std::vector<EnumEvent>{EnumEvent::EvSl_UserIn});
    EXPECT_EQ(gd().socialString, "x");
}

TEST_F(WebEndpoint, TheGenericRequestReportsABadStatusAndTriesAgain) {
    int calls = 0;
    server.Handle(Path("gift.php"), [&calls](const testsupport::WebRequest&) {
        testsupport::WebReply r;
        if (++calls == 1) {
            r.status = 503;
            r.body = "busy";
        } else {
            r.body = testsupport::GameWebServer::GameReply(R"({"result":true,"data":1})");
        }
        return r;
    });
    handler->GetWWWString(server.Url(Path("gift.php")), {{"uid", "20"}}, [this](const Json& j) { giftReply = j; });
    Finish("gift.php", 2);
    EXPECT_EQ(giftReply, JsonText::Parse(R"({"result":true,"data":1})"));
    const std::string expected = "web " + server.Url(Path("gift.php")) + " response code 503";
    EXPECT_EQ(recorder->Reports(), std::vector<std::string>{expected});
    EXPECT_EQ(handler->failcounts, WWWHandler::FailCounts{});
}

} // namespace
} // namespace Tarvo::Lib::testing
