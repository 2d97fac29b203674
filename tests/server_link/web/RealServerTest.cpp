// The web handler against the real endpoints of the local game web server: a sign-in first, so the
// server knows the player, then each endpoint with what both sides kept checked, and the loopback
// faults on top of real replies.

#include <optional>
#include <string>

#include "WebFixture.h"
#include "core/json/JsonText.h"
#include "core/records/notice/WinData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/JPSetting.h"
#include "core/util/UtilTime.h"
#include "platform/net/HttpClient.h"
#include "support/LocalGameWebServer.h"

namespace Tarvo::Lib::testing {
namespace {

using std::chrono::milliseconds;
using testsupport::WebFault;

constexpr int kStage = 100;
constexpr int kRoomClass = 1;

class RealServer : public WebFixture {
protected:
    RealServer() {
        engine::Settings::Set("url_base", local.BaseUrl());
        gd().usr.pf = 2;
        gd().uniq = std::to_string(engine::Clock::UnixSeconds());
        UserStageData rec = UserStageData::NewRecord(kStage, 20, 10, 3, 4);
        gd().userStageData[kStage] = rec;
        gd().selectSNo = kStage;
        gd().selectRClass = kRoomClass;
        gd().jpSetting.baseCoin = {0, 0, 0};
        SignIn();
    }

    static std::string Path(const std::string& page) { return "/us/release/" + page; }
    size_t Sent(const std::string& page) { return local.Loopback().RequestsTo(Path(page)).size(); }
    // A field of the last request the page received.
    std::string LastField(const std::string& page, const std::string& name) {
        const auto reqs = local.Loopback().RequestsTo(Path(page));
        if (reqs.empty()) return "";
        return reqs.back().Field(name).value_or("");
    }
    // The record inside an upload text {"<key>": record}.
    static std::string Inner(const std::string& text, const std::string& key) {
        const std::string prefix = "{\"" + key + "\":";
        if (!text.starts_with(prefix) || !text.ends_with("}")) return "";
        return text.substr(prefix.size(), text.size() - prefix.size() - 1);
    }

    // Until `n` requests of the page came back and the handler acted on them.
    void Finish(const std::string& page, size_t n) {
        Until([&] { return Sent(page) >= n; });
        Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
        Settle(40);
        Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
        Settle(20);
    }

    // first.php through the handler: the server makes the player and keeps the login stamp.
    void SignIn() {
        const std::string uuid = "dev-real-1";
        const Json req{{"pf", "lu"},
                       {"uuid", uuid},
                       {"uid", 0},
                       {"uniq", gd().uniq},
                       {"base", 3},
                       {"ver", "202401011"},
                       {"code", UtilTime::Opt(uuid)},
                       {"regid", uuid}};
        std::optional<Json> reply;
        handler->GetWWWString(local.PageUrl("first.php"), {{"json", req.dump()}},
                              [&reply](const Json& r) { reply = r; });
        Until([&] { return reply.has_value(); });
        ASSERT_TRUE(reply.has_value());
        ASSERT_EQ(reply->value("result", false), true) << reply->dump();
        gd().usr.uInfo.uid = (*reply)["data"].value("uid", 0);
        ASSERT_GT(gd().usr.uInfo.uid, 0);
    }

    std::optional<webserver::PlayerRow> Player() {
        std::optional<webserver::PlayerRow> row;
        const int uid = gd().usr.uInfo.uid;
        (void)local.Service().Records().Transact([&](webserver::RecordStore::Tx& tx) {
            row = tx.PlayerById(uid);
            return true;
        });
        return row;
    }
    std::pair<std::string, std::string> StageRecords() {
        std::optional<std::string> comm, cls;
        const int uid = gd().usr.uInfo.uid;
        (void)local.Service().Records().Transact([&](webserver::RecordStore::Tx& tx) {
            comm = tx.StageComm(uid, kStage);
            cls = tx.StageClass(uid, kStage, kRoomClass);
            return true;
        });
        return {comm.value_or(""), cls.value_or("")};
    }
    std::int64_t Pool(int rc) {
        std::int64_t pool = -1;
        (void)local.Service().Records().Transact([&](webserver::RecordStore::Tx& tx) {
            pool = tx.Jackpot(kStage, rc);
            return true;
        });
        return pool;
    }
    void ExpectClean() {
        EXPECT_EQ(handler->failcounts, WWWHandler::FailCounts{});
        EXPECT_EQ(handler->wwwcnt, 0);
        const auto reports = recorder->Reports();
        EXPECT_TRUE(reports.empty()) << reports.front();
    }

    testsupport::LocalGameWebServer local{"us"};
};

TEST_F(RealServer, SignInKeepsTheLoginStamp) {
    const auto row = Player();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->uniq, gd().uniq);
    EXPECT_EQ(row->usr, "");
}

TEST_F(RealServer, UploadsAreStoredAsTheClientWroteThem) {
    gd().usr.uExt.name = "Mina Park";
    EventBag::Invoke(EnumEvent::EvNet_Usr);
    Finish("usr.php", 1);
    ExpectClean();
    const std::string usr = Inner(LastField("usr.php", "json"), "usr");
    ASSERT_FALSE(usr.empty());
    EXPECT_NE(usr.find("Mina Park"), std::string::npos);
    EXPECT_EQ(Player()->usr, usr);

    gd().userStageData[kStage].rClass[kRoomClass]->sInfo.jptbm = 321;
    EventBag::Invoke(EnumEvent::EvNet_UsrAll);
    Finish("usrAll.php", 1);
    ExpectClean();
    EXPECT_EQ(Player()->usr, Inner(LastField("usrAll.php", "json"), "usr"));
    auto [comm, cls] = StageRecords();
    EXPECT_EQ(comm, Inner(LastField("usrAll.php", "json1"), "usrStageComm"));
    EXPECT_EQ(cls, Inner(LastField("usrAll.php", "json2"), "usrStageClass"));
    EXPECT_NE(cls.find("321"), std::string::npos);

    gd().userStageData[kStage].rClass[kRoomClass]->sInfo.jptbm = 654;
    EventBag::Invoke(EnumEvent::EvNet_UsrStage);
    Finish("usrStage.php", 1);
    ExpectClean();
    std::tie(comm, cls) = StageRecords();
    EXPECT_EQ(comm, Inner(LastField("usrStage.php", "json"), "usrStageComm"));
    EXPECT_EQ(cls, Inner(LastField("usrStage.php", "json2"), "usrStageClass"));
    EXPECT_NE(cls.find("654"), std::string::npos);

    // stage.php hands the stored records back; the client keeps the reply's data.
    gd().stageStateString.clear();
    EventBag::Invoke(EnumEvent::EvNet_StageInfo);
    Finish("stage.php", 1);
    ExpectClean();
    ASSERT_FALSE(gd().stageStateString.empty());
    const Json state = JsonText::Parse(gd().stageStateString);
    EXPECT_EQ(state["usrCom"]["usrStageComm"], JsonText::Parse(comm));
    EXPECT_EQ(state["usrStage"]["usrStageClass"], JsonText::Parse(cls));
}

TEST_F(RealServer, JackpotAddsToThePoolAndThePoolComesBack) {
    gd().userStageData[kStage].rClass[kRoomClass]->sInfo.jptbm = 900;
    EventBag::Invoke(EnumEvent::EvNet_SendJPCoin);
    Finish("jp.php", 1);
    ExpectClean();
    EXPECT_EQ(gd().userStageData[kStage].rClass[kRoomClass]->sInfo.jptbm, 0);
    EXPECT_EQ(Pool(kRoomClass), 900);
    EXPECT_EQ(Pool(0), 0);

    events.clear();
    EventBag::Invoke(EnumEvent::EvNet_GetJPCoin);
    Finish("jpcoin.php", 1);
    ExpectClean();
    EXPECT_EQ(gd().selectedStage->jpCoin, (std::vector<std::int64_t>{0, 900, 0}));
    EXPECT_EQ(events, std::vector<EnumEvent>{EnumEvent::EvLobby_ClassSelect});
}

TEST_F(RealServer, NoticePollHandsOutAWin) {
    WinData win;
    win.ti = engine::Clock::UnixSeconds();
    win.uid = 77;
    win.type = EnumNoticeType::Jackpot;
    win.sNo = kStage;
    win.tCoin = 5000;
    win.name = "Jun";
    local.Service().Notices().AddWin(win);
    EventBag::Invoke(EnumEvent::EvNet_NotiCall);
    Finish("noti.php", 1);
    ExpectClean();
    ASSERT_EQ(gd().noticeData.size(), 1u);
    EXPECT_EQ(gd().noticeData[0].tCoin, 5000);
    EXPECT_EQ(gd().noticeData[0].name, "Jun");
}

TEST_F(RealServer, PushChoiceIsAccepted) {
    EventBag::Invoke(EnumEvent::EvNet_PushUpdate);
    Finish("push.php", 1);
    ExpectClean();
    EXPECT_TRUE(prefs().HasKey(User::PrefsKey(2)));
}

TEST_F(RealServer, RoomEntryUpdateAndLeave) {
    EventBag::Invoke(EnumEvent::EvSl_Start);
    Finish("socialin.php", 1);
    ExpectClean();
    EXPECT_EQ(events, std::vector<EnumEvent>{EnumEvent::EvSl_UserIn});
    const Json entry = JsonText::Parse(gd().socialString);
    const std::string rname = entry.value("rname", "");
    ASSERT_FALSE(rname.empty()) << gd().socialString;

    events.clear();
    const int uid = gd().usr.uInfo.uid;
    // The room's update as the stage writes it: the player's own packets under their time, the mate flag
    // and the entries seen.
    const std::string packet = R"({"ty":3,"coin":120})";
    const Json update{{"uid", uid},        {"rname", rname},
                      {"uniq", gd().uniq}, {"social", Json{{"uid", uid}, {"act", Json{{"1766831401", packet}}}}},
                      {"mate", 0},         {"del", Json::array()}};
    handler->StartCoroutine(handler->SocialUpdateCor(update.dump()));
    Finish("social.php", 1);
    ExpectClean();
    EXPECT_EQ(events, std::vector<EnumEvent>{EnumEvent::EvSl_UserUpdate});
    const Json polled = JsonText::Parse(gd().socialString);
    ASSERT_TRUE(polled.contains("mateTi")) << gd().socialString;
    EXPECT_NE(polled["social"].dump().find("coin"), std::string::npos) << gd().socialString;

    events.clear();
    const Json out{{"uid", uid}, {"uniq", gd().uniq}, {"sno", kStage}, {"rname", rname}, {"outusr", {uid}}};
    handler->SocialOut(out.dump());
    Finish("socialout.php", 1);
    ExpectClean();
    EXPECT_TRUE(events.empty());
    // The server let the player go: there is no seat left to leave.
    EXPECT_FALSE(local.Service().Rooms().Leave(uid, rname, engine::Clock::UnixSeconds()));
}

TEST_F(RealServer, GiftBoxComesBackAsStored) {
    const std::string record = R"({"fbId":"f-9","type":1,"amount":2500})";
    const int uid = gd().usr.uInfo.uid;
    std::int64_t gid = 0;
    (void)local.Service().Records().Transact([&](webserver::RecordStore::Tx& tx) {
        gid = tx.AddGift(uid, record);
        return true;
    });
    // The client's own gift-list request, answered by the server as it stored the gift.
    std::optional<Json> reply;
    handler->GetWWWString(local.PageUrl("gift.php"), {{"json", WWWHandler::GiftListJson(gd())}},
                          [&reply](const Json& r) { reply = r; });
    Until([&] { return reply.has_value(); });
    ASSERT_TRUE(reply.has_value());
    ExpectClean();
    ASSERT_EQ((*reply)["data"]["gift"].size(), 1u) << reply->dump();
    EXPECT_EQ((*reply)["data"]["gift"][0]["gid"], gid);
    EXPECT_EQ((*reply)["data"]["gift"][0]["json"].dump(), record);

    // The dormant call sends the same form and lets the reply go; the server takes it all the same.
    handler->GetGiftList();
    Finish("gift.php", 2);
    const auto sent = local.Loopback().RequestsTo(Path("gift.php")).back();
    const auto again = local.Service().Answer({"POST", Path("gift.php"), sent.fields});
    EXPECT_EQ(again.status, 200);
    EXPECT_NE(again.body.find(R"("result":true)"), std::string::npos) << again.body;
}

// Faults on top of real replies: what the handler ends in, and what the server kept.
enum class Fault { BadDigest, Dropped, TimeOut };
enum class Page { Usr, Jp, SocialIn };

struct FaultCase {
    const char* name;
    Page page;
    Fault fault;
    size_t requests;
    std::vector<EnumEvent> events;
    int failcount;
    int wwwcnt;
    bool lobby;
};

const char* PageOf(Page p) {
    switch (p) {
    case Page::Usr: return "usr.php";
    case Page::Jp: return "jp.php";
    case Page::SocialIn: return "socialin.php";
    }
    return "";
}

const FaultCase kFaults[] = {
    // An upload's digest failure keeps the counter; a lost one counts toward the streak report.
    {"usr_bad_digest", Page::Usr, Fault::BadDigest, 1, {}, 1, 0, false},
    {"usr_dropped", Page::Usr, Fault::Dropped, 1, {}, 0, 1, false},
    {"usr_time_out", Page::Usr, Fault::TimeOut, 1, {}, 0, 1, false},
    // The jackpot send goes back to the lobby on a reply it cannot trust, and keeps its amount.
    {"jp_bad_digest", Page::Jp, Fault::BadDigest, 1, {EnumEvent::EvPop_ErrorLobby}, 0, 0, true},
    {"jp_dropped", Page::Jp, Fault::Dropped, 1, {}, 0, 0, false},
    {"jp_time_out", Page::Jp, Fault::TimeOut, 1, {}, 0, 0, false},
    {"socialin_bad_digest", Page::SocialIn, Fault::BadDigest, 1, {EnumEvent::EvPop_ErrorLobby}, 0, 0, true},
    {"socialin_dropped", Page::SocialIn, Fault::Dropped, 1, {}, 0, 0, false},
    {"socialin_time_out", Page::SocialIn, Fault::TimeOut, 1, {}, 0, 0, false},
};

class RealServerFaults : public RealServer, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RealServerFaults, EndsAsTheEndpointsRulesSay) {
    const FaultCase& c = GetParam();
    const std::string page = PageOf(c.page);
    gd().nextSceneState = EnumSceneState::Es_LoadingScene;
    gd().userStageData[kStage].rClass[kRoomClass]->sInfo.jptbm = 900;
    switch (c.fault) {
    case Fault::BadDigest: local.Loopback().SetFault(Path(page), WebFault::BadDigest, 1); break;
    case Fault::Dropped: local.Loopback().SetFault(Path(page), WebFault::DropConnection, 1); break;
    case Fault::TimeOut: local.Loopback().SetFault(Path(page), WebFault::Delay, 1, milliseconds(1200)); break;
    }
    switch (c.page) {
    case Page::Usr: EventBag::Invoke(EnumEvent::EvNet_Usr); break;
    case Page::Jp: EventBag::Invoke(EnumEvent::EvNet_SendJPCoin); break;
    case Page::SocialIn: EventBag::Invoke(EnumEvent::EvSl_Start); break;
    }
    Finish(page, c.requests);

    EXPECT_EQ(Sent(page), c.requests);
    EXPECT_EQ(events, c.events);
    const WWWHandler::Route route = c.page == Page::Usr  ? WWWHandler::Route::Usr
                                    : c.page == Page::Jp ? WWWHandler::Route::Jackpot
                                                         : WWWHandler::Route::SocialIn;
    EXPECT_EQ(handler->FailCount(route), c.failcount);
    EXPECT_EQ(handler->wwwcnt, c.wwwcnt);
    EXPECT_EQ(gd().nextSceneState == EnumSceneState::Es_LobbyScene, c.lobby);
    EXPECT_TRUE(recorder->Reports().empty());
    if (c.page == Page::Jp) EXPECT_EQ(gd().userStageData[kStage].rClass[kRoomClass]->sInfo.jptbm, 900);
    if (c.page == Page::SocialIn) EXPECT_TRUE(gd().socialString.empty());
    // A bad digest still came from a server that did the work: the upload and the jackpot are kept there.
    if (c.fault == Fault::BadDigest && c.page == Page::Usr) EXPECT_FALSE(Player()->usr.empty());
    if (c.fault == Fault::BadDigest && c.page == Page::Jp) EXPECT_EQ(Pool(kRoomClass), 900);
}

INSTANTIATE_TEST_SUITE_P(Faults, RealServerFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarvo::Lib::testing
