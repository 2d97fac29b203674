#include "web_server/GameService.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "ServiceFixture.h"
#include "engine/base/Log.h"

namespace webserver::test {
namespace {

int Act(const GameAnswer& r) { return r.json.value("act", 0); }
bool Result(const GameAnswer& r) { return r.json.value("result", false); }

using GameServiceTest = ServiceFixture;

TEST_F(GameServiceTest, FirstRequestMakesAnAccountOncePerPlatformAndIdentity) {
    const auto r = Split(PostJson("first", FirstJson("dev-a", "1000")));
    ASSERT_TRUE(Result(r)) << r.jsonText;
    EXPECT_EQ(r.json["srv"], "srv1");
    const Json& data = r.json["data"];
    EXPECT_EQ(data["uid"], 1);
    EXPECT_EQ(data["usr"], Json::object()); // a new player: the game keeps the record it holds
    for (const char* key : {"base", "ver", "newBase", "newVer", "errUrl"}) EXPECT_TRUE(data["aab"].contains(key));
    EXPECT_EQ(data["aab"]["newBase"], 3); // no newer app than the client's: no update offered
    EXPECT_EQ(data["aab"]["errPort"], 41234);
    // the game data of the data folder, its bundle names made addresses of this server
    EXPECT_TRUE(data["gData"].contains("opt"));
    EXPECT_EQ(data["gData"]["bundle"]["lobby"]["url"], "https://127.0.0.1:9/bundles/lobby.zip");

    EXPECT_EQ(Login("dev-a", "1001"), 1);
    EXPECT_EQ(Login("dev-b", "1002"), 2);
    const auto google = Split(PostJson("first", FirstJson("dev-a", "1003", "go")));
    EXPECT_EQ(google.json["data"]["uid"], 3); // the same identity on another platform is another account
}

TEST_F(GameServiceTest, FirstRequestTurnsAwayWhatTheGameDoesNotSend) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        int act;
    };
    const std::vector<Case> cases = {
        {"no pf", [](Json& j) { j.erase("pf"); }, 1},
        {"unknown pf", [](Json& j) { j["pf"] = "xx"; }, 6},
        {"uuid past 32", [](Json& j) { j["uuid"] = std::string(33, 'a'); }, 4},
        {"code of another text", [](Json& j) { j["code"] = Code("other"); }, 2},
        {"code of three digits", [](Json& j) { j["code"] = "123"; }, 2},
        {"base as text", [](Json& j) { j["base"] = "3"; }, 1},
        {"empty uniq", [](Json& j) { j["uniq"] = ""; }, 6},
    };
    for (const auto& c : cases) {
        Json j = FirstJson("dev-x", "5");
        j["code"] = Code("dev-x");
        c.change(j);
        if (std::string(c.name) == "uuid past 32") j["code"] = Code(j["uuid"].get<std::string>());
        const auto r = Split(PostJson("first", j));
        EXPECT_FALSE(Result(r)) << c.name;
        EXPECT_EQ(Act(r), c.act) << c.name;
        EXPECT_EQ(r.json["srv"], "srv1") << c.name;
    }
    EXPECT_EQ(Act(Split(Post("first", {{"other", "{}"}}))), 1);
    EXPECT_EQ(Act(Split(Post("first", {{"json", "{\"pf\":"}}))), 1);
    EXPECT_EQ(Act(Split(Post("first", {{"json", "[1,2]"}}))), 1);
    // none of them made an account
    EXPECT_EQ(Login("dev-x", "6"), 1);
}

TEST_F(GameServiceTest, CodeOfTheMinuteBeforeAndAfterPassesTwoMinutesOffDoesNot) {
    // Mid-minute, so the request is checked in the minute it was built for.
    engine::Clock::SetUtcMs(1'700'000'030'000);
    const std::int64_t minute = engine::Clock::UnixSeconds() / 60;
    // Each 'w' picks the minute's last digit: every minute around this one has a code of its own.
    const std::string uuid = "wwww";
    std::set<std::string> codes;
    for (int offset = -2; offset <= 2; ++offset) codes.insert(RequestCode(uuid, minute + offset));
    ASSERT_EQ(codes.size(), 5u);
    for (const auto& [offset, passes] :
         std::vector<std::pair<int, bool>>{{-2, false}, {-1, true}, {0, true}, {1, true}, {2, false}}) {
        Json j = FirstJson(uuid, "7");
        j["code"] = RequestCode(uuid, minute + offset);
        EXPECT_EQ(Result(Split(PostJson("first", j))), passes) << offset;
    }
}

TEST_F(GameServiceTest, PlayerRecordReadsBackAsTheTextWritten) {
    const int uid = Login("dev-a", "100");
    // written as the game wrote it: its number forms stay, whatever a JSON writer would make of them
    const std::string usr =
        R"({"uInfo":{"uid":1,"coin":1.50,"exp":1e3},"uExt":{"name":"\u00e9l\u00e8ve"},"ver":20240101})";
    ASSERT_TRUE(Result(Split(Post("usr", UsrForm(uid, "100", usr)))));
    EXPECT_EQ(UsrText("dev-a", "101"), usr);
    // a later upload replaces it
    const std::string usr2 = R"({"uInfo":{"uid":1,"coin":3},"ver":20240102})";
    ASSERT_TRUE(Result(Split(Post("usr", UsrForm(uid, "101", usr2)))));
    EXPECT_EQ(UsrText("dev-a", "102"), usr2);
}

TEST_F(GameServiceTest, UploadThatFailsACheckIsRefusedAndKeepsNothing) {
    const int uid = Login("dev-a", "100");
    const std::string kept = R"({"ver":1})";
    ASSERT_TRUE(Result(Split(Post("usr", UsrForm(uid, "100", kept)))));
    const std::string usr = R"({"ver":2})";
    const auto field = [](Fields f, const std::string& name, const std::string& value) {
        for (auto& [n, v] : f)
            if (n == name) v = value;
        return f;
    };
    const auto without = [](Fields f, const std::string& name) {
        std::erase_if(f, [&](const auto& p) { return p.first == name; });
        return f;
    };
    const Fields good = UsrForm(uid, "100", usr);
    std::string upperMd5 = platform::crypto::Md5Hex("{\"usr\":" + usr + "}");
    for (auto& c : upperMd5) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* name;
        Fields form;
        int act;
    };
    const std::vector<Case> cases = {
        {"no code", without(good, "code"), 1},
        {"no uid", without(good, "uid"), 1},
        {"no uniq", without(good, "uniq"), 1},
        {"no json", without(good, "json"), 1},
        {"no md5", without(good, "md5"), 1},
        {"uppercase digest", field(good, "md5", upperMd5), 3},
        {"digest of other text", field(good, "md5", platform::crypto::Md5Hex("x")), 3},
        {"code of another minute's digits", field(good, "code", "abcd"), 2},
        {"uid not a number", field(good, "uid", "1x"), 1},
        {"uid zero", field(good, "uid", "0"), 6},
        {"another player's id", UsrForm(uid + 1, "100", usr), 50},
        {"an older login", UsrForm(uid, "99", usr), 50},
        {"not a player record", UsrForm(uid, "100", "[1]"), 1},
        {"field past its cap", UsrForm(uid, "100", "{\"a\":\"" + std::string(5 << 20, 'x') + "\"}"), 4},
    };
    for (const auto& c : cases) {
        const auto r = Split(Post("usr", c.form));
        EXPECT_FALSE(Result(r)) << c.name;
        EXPECT_EQ(Act(r), c.act) << c.name << ": " << r.jsonText;
    }
    EXPECT_EQ(UsrText("dev-a", "101"), kept);
}

// A key given twice is read one way by one reader and another way by the next: such an upload is
// refused and what was stored stays.
TEST_F(GameServiceTest, UploadNamingAKeyTwiceIsRefusedAndKeepsWhatWasStored) {
    const int uid = Login("dev-a", "100");
    const std::string one = R"({"ver":1})";
    ASSERT_TRUE(Result(Split(Post("usrAll", UsrAllForm(uid, "100", 100, 0, one, one, one)))));
    const auto usrOf = [&](const std::string& json) {
        const std::string md5 = platform::crypto::Md5Hex(json);
        return Fields{{"code", Code(md5)}, {"uid", std::to_string(uid)}, {"uniq", "100"}, {"json", json}, {"md5", md5}};
    };
    const std::string twice = R"({"ver":2,"ver":999999})";
    const std::string deep = R"({"uInfo":{"coin":2,"coin":999999},"ver":2})";
    const std::string two = R"({"ver":2})";
    struct Case {
        const char* name;
        const char* page;
        Fields form;
    };
    const std::vector<Case> cases = {
        {"record given twice", "usr", usrOf(R"({"usr":{"coin":1},"usr":{"coin":999999}})")},
        {"member given twice", "usr", usrOf("{\"usr\":" + twice + "}")},
        {"member of a member given twice", "usr", usrOf("{\"usr\":" + deep + "}")},
        {"player record of usrAll", "usrAll", UsrAllForm(uid, "100", 100, 0, twice, two, two)},
        {"stage record of usrAll", "usrAll", UsrAllForm(uid, "100", 100, 0, two, deep, two)},
        {"class record of usrAll", "usrAll", UsrAllForm(uid, "100", 100, 0, two, two, twice)},
        {"stage record of usrStage", "usrStage", UsrStageForm(uid, "100", 100, 0, twice, two)},
        {"class record of usrStage", "usrStage", UsrStageForm(uid, "100", 100, 0, two, deep)},
    };
    for (const auto& c : cases) {
        const auto r = Split(Post(c.page, c.form));
        EXPECT_FALSE(Result(r)) << c.name;
        EXPECT_EQ(Act(r), 1) << c.name << ": " << r.jsonText;
    }
    const Json stage = StageReply(uid, "100", 100, 0);
    EXPECT_EQ(stage["data"]["usrCom"]["usrStageComm"], Json::parse(one));
    EXPECT_EQ(stage["data"]["usrStage"]["usrStageClass"], Json::parse(one));
    EXPECT_EQ(UsrText("dev-a", "101"), one);
    // a request's own JSON is read the same way
    const auto jp = Split(PostJson(
        "jp", Json::parse(R"({"code":")" + Code("101") + R"(","uid":1,"uniq":"101","sno":100,"rc":0,"tbm":1})")));
    EXPECT_TRUE(Result(jp)) << jp.jsonText;
    const std::string jpTwice = R"({"code":")" + Code("101") +
                                R"(","uid":1,"uniq":"101","sno":100,"rc":0,"tbm":1,"tbm":9})";
    const auto refused = Split(Post("jp", {{"json", jpTwice}}));
    EXPECT_FALSE(Result(refused));
    EXPECT_EQ(Act(refused), 1);
}

// The game's own upload is kept as the text it came in; any other shape keeps its record written out.
TEST_F(GameServiceTest, UploadKeepsTheGamesTextOrItsRecordWrittenOut) {
    struct Case {
        const char* sent;
        const char* kept;
    };
    const std::vector<Case> cases = {
        {R"({"usr":{"ver": 1, "a" :[1, 2]}})", R"({"ver": 1, "a" :[1, 2]})"},
        {R"({"usr":{"ver": 2},"note":1})", R"({"ver":2})"},
        {R"({"note":1,"usr":{"ver": 3}})", R"({"ver":3})"},
        {R"({"usr":{"ver": 4}} )", R"({"ver":4})"},
        {R"( {"usr":{"ver": 5}})", R"({"ver":5})"},
        {R"({"usr" :{"ver": 6}})", R"({"ver":6})"},
    };
    int uniq = 100;
    for (const auto& c : cases) {
        const int uid = Login("dev-a", std::to_string(uniq));
        const std::string json = c.sent;
        const std::string md5 = platform::crypto::Md5Hex(json);
        const Fields form = {{"code", Code(md5)},
                             {"uid", std::to_string(uid)},
                             {"uniq", std::to_string(uniq)},
                             {"json", json},
                             {"md5", md5}};
        const auto r = Split(Post("usr", form));
        EXPECT_TRUE(Result(r)) << c.sent << ": " << r.jsonText;
        EXPECT_EQ(UsrText("dev-a", std::to_string(uniq + 1)), c.kept) << c.sent;
        uniq += 2;
    }
}

TEST_F(GameServiceTest, NewLoginEndsTheOldOnesUploads) {
    const int uid = Login("dev-a", "100");
    EXPECT_TRUE(Result(Split(Post("usr", UsrForm(uid, "100", "{\"ver\":1}")))));
    EXPECT_EQ(Login("dev-a", "200"), uid); // the player signs in on another device
    const auto old = Split(Post("usr", UsrForm(uid, "100", "{\"ver\":2}")));
    EXPECT_FALSE(Result(old));
    EXPECT_EQ(Act(old), 50);
    EXPECT_EQ(old.json["srv"], "srv1");
    EXPECT_TRUE(Result(Split(Post("usr", UsrForm(uid, "200", "{\"ver\":3}")))));
}

TEST_F(GameServiceTest, StageRecordsComeBackWithTheStageInfoOfTheirRoomClass) {
    const int uid = Login("dev-a", "100");
    std::string text;
    // before any upload: the document with empty record holders
    Json before = StageReply(uid, "100", 100, 1, &text);
    ASSERT_TRUE(before.value("result", false)) << text;
    EXPECT_TRUE(before["data"].contains("sData"));
    EXPECT_EQ(before["data"]["usrCom"], Json::object());
    EXPECT_EQ(before["data"]["usrStage"], Json::object());

    const std::string comm = R"({"ver":5,"sNo":100,"lev":2.0})";
    const std::string cls = R"({"ver":6,"jptbm":12})";
    ASSERT_TRUE(Result(Split(Post("usrAll", UsrAllForm(uid, "100", 100, 1, R"({"ver":7})", comm, cls)))));
    StageReply(uid, "100", 100, 1, &text);
    EXPECT_NE(text.find("\"usrCom\":{\"usrStageComm\":" + comm + "}"), std::string::npos) << text;
    EXPECT_NE(text.find("\"usrStage\":{\"usrStageClass\":" + cls + "}"), std::string::npos) << text;
    EXPECT_EQ(UsrText("dev-a", "101"), R"({"ver":7})");
    // another room class has its own record
    const Json other = StageReply(uid, "101", 100, 2);
    EXPECT_EQ(other["data"]["usrStage"], Json::object());
    EXPECT_EQ(other["data"]["usrCom"]["usrStageComm"]["ver"], 5);

    // the stage upload alone
    ASSERT_TRUE(Result(Split(Post("usrStage", UsrStageForm(uid, "101", 100, 2, R"({"ver":8})", R"({"ver":9})")))));
    const Json after = StageReply(uid, "101", 100, 2);
    EXPECT_EQ(after["data"]["usrCom"]["usrStageComm"]["ver"], 8);
    EXPECT_EQ(after["data"]["usrStage"]["usrStageClass"]["ver"], 9);
}

TEST_F(GameServiceTest, CombinedUploadKeepsAllOrNothing) {
    const int uid = Login("dev-a", "100");
    ASSERT_TRUE(
        Result(Split(Post("usrAll", UsrAllForm(uid, "100", 100, 0, "{\"ver\":1}", "{\"ver\":1}", "{\"ver\":1}")))));
    Fields bad = UsrAllForm(uid, "100", 100, 0, "{\"ver\":2}", "{\"ver\":2}", "{\"ver\":2}");
    for (auto& [n, v] : bad)
        if (n == "md52") v = platform::crypto::Md5Hex("other");
    EXPECT_EQ(Act(Split(Post("usrAll", bad))), 3);
    const auto room = UsrAllForm(uid, "100", 100, 3, "{\"ver\":2}", "{\"ver\":2}", "{\"ver\":2}");
    EXPECT_EQ(Act(Split(Post("usrAll", room))), 6); // room classes are 0 to 2
    const Json stage = StageReply(uid, "100", 100, 0);
    EXPECT_EQ(stage["data"]["usrCom"]["usrStageComm"]["ver"], 1);
    EXPECT_EQ(stage["data"]["usrStage"]["usrStageClass"]["ver"], 1);
    EXPECT_EQ(UsrText("dev-a", "101"), "{\"ver\":1}");
}

// A room class whose tuning differs gets its own values laid over the stage's document; the rest is
// the same document in every class.
TEST_F(GameServiceTest, StageInfoCarriesTheTuningOfItsRoomClass) {
    const int uid = Login("dev-a", "100");
    const std::vector<int> coins[] = {{490, 310, 155}, {4900, 3100, 1550}, {49000, 31000, 15500}};
    Json first;
    for (int rc = 0; rc < 3; ++rc) {
        const Json reply = StageReply(uid, "100", 1200, rc);
        ASSERT_TRUE(reply.value("result", false)) << rc;
        const Json& sData = reply["data"]["sData"];
        EXPECT_EQ(sData["plot"]["coins"]["a"].get<std::vector<int>>(), coins[rc]) << rc;
        EXPECT_EQ(sData["plot"]["coins"]["v"], Json::array({-1})) << rc;
        EXPECT_EQ(sData["plot"]["maxSafeCnt"], 5) << rc;
        if (rc == 0) first = sData;
        EXPECT_EQ(sData["payTable"], first["payTable"]) << rc;
    }
}

TEST_F(GameServiceTest, StageInfoOfAStageWithoutOneIsRefused) {
    const int uid = Login("dev-a", "100");
    const Json none = StageReply(uid, "100", 777, 0);
    EXPECT_FALSE(none.value("result", true));
    EXPECT_EQ(none.value("act", 0), 5);
    EXPECT_EQ(StageReply(uid, "99", 100, 0).value("act", 0), 50);
}

TEST_F(GameServiceTest, UltraWinsReachTheOtherPlayersPollsOnce) {
    const int a = Login("dev-a", "100");
    const int b = Login("dev-b", "200");
    const auto poll = [&](int uid, const std::string& uniq, const Json& ultra) {
        return Split(PostJson("noti", Json{{"uid", uid},
                                           {"uniq", uniq},
                                           {"sno", 100},
                                           {"rname", "100"},
                                           {"ultra", ultra},
                                           {"del", Json::array()}}));
    };
    const Json win = {{"uid", a}, {"rname", "100"}, {"uname", "Ann"}, {"lev", 9}, {"tbm", 123456}};
    const auto sent = poll(a, "100", win);
    ASSERT_TRUE(Result(sent)) << sent.jsonText;
    EXPECT_FALSE(sent.json["data"]["noti"].contains("ultraWin")); // not one's own
    const auto first = poll(b, "200", nullptr);
    ASSERT_TRUE(first.json["data"]["noti"].contains("ultraWin")) << first.jsonText;
    const Json& w = first.json["data"]["noti"]["ultraWin"][0];
    EXPECT_EQ(w["uid"], a);
    EXPECT_EQ(w["sNo"], 100);
    EXPECT_EQ(w["tCoin"], 123456);
    EXPECT_EQ(w["name"], "Ann");
    engine::Clock::SetUtcMs(engine::Clock::UtcNowMs() + 2000);
    EXPECT_FALSE(poll(b, "200", nullptr).json["data"]["noti"].contains("ultraWin"));
    // a cleared win (amount 0) is no news
    poll(a, "100", Json{{"uid", a}, {"rname", ""}, {"uname", "Ann"}, {"lev", 9}, {"tbm", 0}});
    engine::Clock::SetUtcMs(engine::Clock::UtcNowMs() + 2000);
    EXPECT_FALSE(poll(b, "200", nullptr).json["data"]["noti"].contains("ultraWin"));
    EXPECT_EQ(Act(poll(b, "1", nullptr)), 50);
    EXPECT_EQ(Act(poll(a, "100", Json{{"uid", "x"}})), 6);
}

TEST_F(GameServiceTest, StandingNoticesGoWithThePollAndTheFirstReply) {
    service_->Notices().SetStageLock({100, 200});
    service_->Notices().SetGameLock("", 1, 202401020300);
    const auto first = Split(PostJson("first", FirstJson("dev-a", "100")));
    const Json& noti = first.json["data"]["noti"];
    EXPECT_EQ(noti["stageLock"], Json::array({100, 200}));
    EXPECT_EQ(noti["gameLock"][0]["stDayHM"], "202401020300");
    EXPECT_EQ(noti["gameLock"][0]["ty"], 1);
}

TEST_F(GameServiceTest, JackpotHandOversGatherPerStageAndRoomClass) {
    const int uid = Login("dev-a", "100");
    const auto jp = [&](int rc, std::int64_t tbm, const std::string& code) {
        return Split(PostJson(
            "jp", Json{{"code", code}, {"uid", uid}, {"uniq", "100"}, {"sno", 100}, {"rc", rc}, {"tbm", tbm}}));
    };
    EXPECT_TRUE(Result(jp(1, 500, Code("100"))));
    EXPECT_TRUE(Result(jp(1, 250, Code("100"))));
    EXPECT_TRUE(Result(jp(2, 7, Code("100"))));
    EXPECT_EQ(Act(jp(1, 1000, Code("101"))), 2); // the code is over the login stamp
    EXPECT_EQ(Act(jp(3, 1000, Code("100"))), 6);
    EXPECT_EQ(Act(jp(0, -1, Code("100"))), 6);
    const auto coins = Split(PostJson("jpcoin", Json{{"sno", 100}}));
    ASSERT_TRUE(Result(coins));
    EXPECT_EQ(coins.json["data"]["jpCoin"], Json::array({0, 750, 7}));
    EXPECT_EQ(Split(PostJson("jpcoin", Json{{"sno", 200}})).json["data"]["jpCoin"], Json::array({0, 0, 0}));
    EXPECT_EQ(Act(Split(PostJson("jpcoin", Json{{"sno", "100"}}))), 1);
}

// The highest bet of stage 100 (10 lines) is the player's level x 10 x the room class's highest bet
// rate (8, 80, 800 in the shipped game data); a hand-over holds at most 10,000 of those bets.
TEST_F(GameServiceTest, JackpotHandOverPastTheRoomClassBetsIsRefused) {
    const int uid = Login("dev-a", "100");
    const auto jp = [&](int sno, int rc, std::int64_t tbm) {
        return Act(Split(PostJson(
            "jp", Json{{"code", Code("100")}, {"uid", uid}, {"uniq", "100"}, {"sno", sno}, {"rc", rc}, {"tbm", tbm}})));
    };
    struct Case {
        int sno, rc;
        std::int64_t tbm;
        int act; // 0: taken
    };
    const std::vector<Case> before = {
        {100, 1, 8'000'000, 0}, {100, 1, 8'000'001, 6}, {100, 0, 800'000, 0},
        {100, 0, 800'001, 6},   {101, 0, 1, 6},         {100, 2, 80'000'001, 6},
    };
    for (const auto& c : before) EXPECT_EQ(jp(c.sno, c.rc, c.tbm), c.act) << c.sno << "/" << c.rc << " " << c.tbm;
    // the player's level is the one of the record the server holds
    ASSERT_TRUE(Result(Split(Post("usr", UsrForm(uid, "100", R"({"uInfo":{"uid":1,"lev":3}})")))));
    EXPECT_EQ(jp(100, 1, 8'000'001), 0);
    EXPECT_EQ(jp(100, 1, 24'000'001), 6);
    const auto coins = Split(PostJson("jpcoin", Json{{"sno", 100}}));
    EXPECT_EQ(coins.json["data"]["jpCoin"], Json::array({800'000, 16'000'001, 0}));
}

// An ultra win is at most 10,000 of the stage's highest bets (any room class), and its name is short.
TEST_F(GameServiceTest, UltraWinPastTheStageBetsOrWithALongNameIsRefused) {
    const int a = Login("dev-a", "100");
    const int b = Login("dev-b", "200");
    const auto poll = [&](int uid, const std::string& uniq, int sno, const Json& ultra) {
        return Split(PostJson(
            "noti",
            Json{
                {"uid", uid}, {"uniq", uniq}, {"sno", sno}, {"rname", "r"}, {"ultra", ultra}, {"del", Json::array()}}));
    };
    const auto win = [&](std::int64_t tbm, const std::string& name) {
        return Json{{"uid", a}, {"rname", "r"}, {"uname", name}, {"lev", 9}, {"tbm", tbm}};
    };
    struct Case {
        int sno;
        Json ultra;
        int act;
    };
    const std::vector<Case> cases = {
        {100, win(80'000'000, "Ann"), 0},
        {100, win(80'000'001, "Ann"), 6},
        {101, win(1'000, "Ann"), 6},
        {100, win(1'001, std::string(64, 'n')), 0},
        {100, win(1'002, std::string(65, 'n')), 6},
    };
    for (const auto& c : cases) {
        const auto r = poll(a, "100", c.sno, c.ultra);
        EXPECT_EQ(Act(r), c.act) << c.ultra.dump().substr(0, 80) << ": " << r.jsonText;
    }
    const auto seen = poll(b, "200", 100, nullptr);
    std::vector<std::int64_t> amounts;
    for (const auto& w : seen.json["data"]["noti"].value("ultraWin", Json::array())) amounts.push_back(w["tCoin"]);
    EXPECT_EQ(amounts, (std::vector<std::int64_t>{80'000'000, 1'001}));
}

TEST_F(GameServiceTest, PushChoiceIsANumber) {
    const int uid = Login("dev-a", "100");
    const auto push = [&](const Json& value) {
        return Split(PostJson("push", Json{{"uid", uid}, {"regid", "reg"}, {"push", value}, {"uniq", "100"}}));
    };
    EXPECT_TRUE(Result(push(1)));
    EXPECT_TRUE(Result(push(0)));
    EXPECT_EQ(Act(push(true)), 1);
    EXPECT_EQ(Act(push(2)), 6);
}

TEST_F(GameServiceTest, RoomsSeatPlayersUpToTheirCapacityAndLogTheirPlay) {
    const int a = Login("dev-a", "1");
    const int b = Login("dev-b", "2");
    const int c = Login("dev-c", "3");
    const auto enter = [&](int uid, const std::string& uniq, const std::string& name) {
        return Split(PostJson(
            "socialin",
            Json{{"uid", uid}, {"uname", name}, {"avatar", 3}, {"uniq", uniq}, {"sno", 100}, {"capacity", 2}}));
    };
    const auto ra = enter(a, "1", "Ann");
    const auto rb = enter(b, "2", "Bob");
    const auto rc = enter(c, "3", "Cid");
    ASSERT_TRUE(Result(ra) && Result(rb) && Result(rc));
    const std::string room = ra.json["data"]["rname"];
    EXPECT_EQ(rb.json["data"]["rname"], room);
    EXPECT_NE(rc.json["data"]["rname"], room); // the room was full
    const Json& rusr = rb.json["data"]["rusr"];
    ASSERT_TRUE(rusr.contains(std::to_string(a)));
    EXPECT_EQ(Json::parse(rusr[std::to_string(a)].get<std::string>())["uname"], "Ann");

    const Json act = {{"uid", a}, {"act", {{"1700000000", R"({"wTime":1700000000,"wSpin":3})"}}}};
    const auto pa = Split(PostJson(
        "social",
        Json{{"uid", a}, {"rname", room}, {"uniq", "1"}, {"social", act}, {"mate", b}, {"del", Json::array()}}));
    ASSERT_TRUE(Result(pa)) << pa.jsonText;
    const auto pb = Split(
        PostJson("social", Json{{"uid", b}, {"rname", room}, {"uniq", "2"}, {"mate", a}, {"del", Json::array()}}));
    ASSERT_TRUE(Result(pb));
    bool sawPlay = false;
    for (const auto& [key, text] : pb.json["data"]["social"].items()) {
        const Json entry = Json::parse(text.get<std::string>());
        if (entry["ty"] == 2) {
            sawPlay = true;
            EXPECT_EQ(entry["data"]["uid"], a);
        }
    }
    EXPECT_TRUE(sawPlay) << pb.jsonText;
    EXPECT_GT(pb.json["data"]["mateTi"].get<std::int64_t>(), 0);
    // packets in another player's name, and polls of a room one does not sit in, are refused
    const Json forged = {{"uid", b}, {"act", Json::object()}};
    EXPECT_EQ(
        Act(Split(PostJson(
            "social",
            Json{
                {"uid", a}, {"rname", room}, {"uniq", "1"}, {"social", forged}, {"mate", 0}, {"del", Json::array()}}))),
        6);
    EXPECT_EQ(Act(Split(PostJson(
                  "social", Json{{"uid", c}, {"rname", room}, {"uniq", "3"}, {"mate", 0}, {"del", Json::array()}}))),
              6);

    // leaving: only the sender leaves, whoever else "outusr" names
    const auto out = Split(PostJson(
        "socialout", Json{{"uid", b}, {"uniq", "2"}, {"sno", 100}, {"rname", room}, {"outusr", Json::array({b, a})}}));
    EXPECT_TRUE(Result(out));
    EXPECT_EQ(Act(Split(PostJson(
                  "social", Json{{"uid", b}, {"rname", room}, {"uniq", "2"}, {"mate", 0}, {"del", Json::array()}}))),
              6);
    EXPECT_TRUE(Result(Split(
        PostJson("social", Json{{"uid", a}, {"rname", room}, {"uniq", "1"}, {"mate", 0}, {"del", Json::array()}}))));
    // the exit of a stage without a room ("rname" empty) is answered all the same
    EXPECT_TRUE(Result(Split(PostJson(
        "socialout", Json{{"uid", c}, {"uniq", "3"}, {"sno", 100}, {"rname", ""}, {"outusr", Json::array({c})}}))));
}

TEST_F(GameServiceTest, EnteringAgainLeavesTheRoomFirst) {
    const int a = Login("dev-a", "1");
    const int b = Login("dev-b", "2");
    const auto enter = [&](int uid, const std::string& uniq) {
        return Split(
            PostJson("socialin",
                     Json{{"uid", uid}, {"uname", "p"}, {"avatar", 0}, {"uniq", uniq}, {"sno", 100}, {"capacity", 3}}));
    };
    const std::string room = enter(a, "1").json["data"]["rname"];
    ASSERT_EQ(enter(b, "2").json["data"]["rname"], room);
    const auto again = enter(a, "1"); // the player sits down once, never twice
    ASSERT_TRUE(Result(again)) << again.jsonText;
    EXPECT_EQ(again.json["data"]["rname"], room);
    EXPECT_EQ(again.json["data"]["rusr"].size(), 2u);
    const auto poll = Split(
        PostJson("social", Json{{"uid", b}, {"rname", room}, {"uniq", "2"}, {"mate", 0}, {"del", Json::array()}}));
    int left = 0;
    for (const auto& [key, text] : poll.json["data"]["social"].items())
        left += Json::parse(text.get<std::string>())["ty"] == 0 ? 1 : 0;
    EXPECT_EQ(left, 1);
    // alone in a room, entering again leaves an empty room behind, which goes
    const int c = Login("dev-c", "3");
    const auto first = Split(PostJson(
        "socialin", Json{{"uid", c}, {"uname", "c"}, {"avatar", 0}, {"uniq", "3"}, {"sno", 200}, {"capacity", 1}}));
    const auto second = Split(PostJson(
        "socialin", Json{{"uid", c}, {"uname", "c"}, {"avatar", 0}, {"uniq", "3"}, {"sno", 200}, {"capacity", 1}}));
    ASSERT_TRUE(Result(second));
    EXPECT_EQ(second.json["data"]["rusr"].size(), 1u);
    EXPECT_NE(second.json["data"]["rname"], first.json["data"]["rname"]);
    EXPECT_EQ(Act(Split(PostJson("social", Json{{"uid", c},
                                                {"rname", first.json["data"]["rname"]},
                                                {"uniq", "3"},
                                                {"mate", 0},
                                                {"del", Json::array()}}))),
              6);
}

TEST_F(GameServiceTest, GiftsPastTheKnownIdAndTheirReceipt) {
    const int uid = Login("dev-a", "100");
    std::int64_t g1 = 0, g2 = 0;
    ASSERT_TRUE(service_->Records()
                    .Transact([&](RecordStore::Tx& tx) {
                        g1 = tx.AddGift(uid, R"({"fbId":"","type":0,"amount":100})");
                        g2 = tx.AddGift(uid, R"({"fbId":"","type":2,"amount":5})");
                        (void)tx.AddGift(uid + 1, R"({"fbId":"","type":0,"amount":1})");
                        return true;
                    })
                    .committed);
    // the request comes indented
    const auto list = [&](std::int64_t gid) {
        return Split(Post("gift", {{"json", Json{{"uid", uid}, {"uniq", "100"}, {"gid", gid}}.dump(2)}}));
    };
    const auto all = list(0);
    ASSERT_TRUE(Result(all)) << all.jsonText;
    ASSERT_EQ(all.json["data"]["gift"].size(), 2u);
    EXPECT_EQ(all.json["data"]["gift"][0]["gid"], g1);
    EXPECT_EQ(all.json["data"]["gift"][1]["json"]["amount"], 5);
    EXPECT_EQ(list(g1).json["data"]["gift"].size(), 1u);
    // only the player signed in with that login takes gifts out of the box
    const auto receive = [&](const Json& uniq) {
        Json j = {{"uid", uid}, {"act", 21110}, {"data", {{"idx", {g1}}}}};
        if (!uniq.is_null()) j["uniq"] = uniq;
        return Split(GetJson("giftReceive", j));
    };
    EXPECT_EQ(Act(receive(nullptr)), 1);
    EXPECT_EQ(Act(receive("99")), 50);
    EXPECT_EQ(list(0).json["data"]["gift"].size(), 2u);
    const auto got = receive("100");
    EXPECT_TRUE(Result(got));
    const auto left = list(0);
    ASSERT_EQ(left.json["data"]["gift"].size(), 1u);
    EXPECT_EQ(left.json["data"]["gift"][0]["gid"], g2);
    // A sign-in elsewhere ends this login: its request is refused, not answered with an empty box.
    ASSERT_EQ(Login("dev-a", "101"), uid);
    const auto ended = list(0);
    EXPECT_FALSE(Result(ended));
    EXPECT_EQ(Act(ended), 50);
    EXPECT_FALSE(ended.json.contains("data") && ended.json["data"].is_object() && ended.json["data"].contains("gift"));
}

TEST_F(GameServiceTest, TokenExchangeAndMissionsAnswerPlainJson) {
    const auto fb = GetJson("fbLogin",
                            Json{{"uid", 1}, {"act", 6}, {"data", {{"fb_exchange_token", "t"}, {"fbId", "1"}}}});
    EXPECT_EQ(fb.body.find("@KQ@"), std::string::npos);
    const Json f = Json::parse(fb.body);
    EXPECT_EQ(f["result"], false); // no Facebook app here to exchange with
    const auto mission = GetJson("missionDow", Json{{"uid", 1}, {"act", 21}, {"data", {{"dow", 3}}}});
    EXPECT_EQ(mission.body.find("@KQ@"), std::string::npos);
    const Json m = Json::parse(mission.body);
    EXPECT_EQ(m["result"], true);
    EXPECT_TRUE(m["data"].contains("mission"));
    EXPECT_EQ(Json::parse(GetJson("missionDow", Json{{"uid", 1}, {"act", 21}, {"data", {{"dow", 7}}}}).body)["act"], 6);
}

TEST_F(GameServiceTest, BundlesComeFromTheDataFolderAndNothingElseDoes) {
    const auto ok = service_->Answer({"GET", "/bundles/stage_100.zip", {}});
    ASSERT_EQ(ok.status, 200);
    std::ifstream in(std::filesystem::path(TARVO_DEFAULT_DATA_DIR) / "bundles" / "stage_100.zip", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(ok.body, bytes.str());
    EXPECT_EQ(ok.contentType, "application/octet-stream");
    for (const char* path : {"/bundles/../game_data.json", "/bundles/%2e%2e%2fgame_data.json", "/bundles/",
                             "/bundles/.hidden", "/bundles/none.zip", "/bundles/a/b"})
        EXPECT_EQ(service_->Answer({"GET", path, {}}).status, 404) << path;
    // The lobby's stage download posts an empty body; anything but a fetch is turned away.
    EXPECT_EQ(service_->Answer({"POST", "/bundles/stage_100.zip", {}}).body, bytes.str());
    EXPECT_EQ(service_->Answer({"PUT", "/bundles/stage_100.zip", {}}).status, 405);
}

TEST_F(GameServiceTest, AddressesAndMethodsOutsideTheGamesAreTurnedAway) {
    for (const char* path : {"/", "/tarvo/release/none.php", "/tarvo/first.php", "/a/b/release/first.php",
                             "/tarvo/release/first.txt", "/ta%20rvo/release/first.php", "/tarvo/release/.php"})
        EXPECT_EQ(service_->Answer({"POST", path, {{"json", "{}"}}}).status, 404) << path;
    // an empty package code is a package code
    EXPECT_EQ(service_->Answer({"POST", "//release/jpcoin.php", {{"json", "{\"sno\":1}"}}}).status, 200);
    const auto get = service_->Answer({"GET", Page("usr"), {}});
    EXPECT_EQ(get.status, 405);
    EXPECT_FALSE(Result(Split(get)));
    EXPECT_EQ(service_->Answer({"POST", Page("fbLogin"), {}}).status, 405);
}

TEST_F(GameServiceTest, DeepJsonIsRefusedWithoutReadingIt) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const auto r = Split(Post("jpcoin", {{"json", deep}}));
    EXPECT_EQ(Act(r), 1);
    const std::string nested = "{\"usr\":" + std::string(70, '[') + std::string(70, ']') + "}";
    const int uid = Login("dev-a", "1");
    const std::string md5 = platform::crypto::Md5Hex(nested);
    EXPECT_EQ(Act(Split(Post(
                  "usr",
                  {{"code", Code(md5)}, {"uid", std::to_string(uid)}, {"uniq", "1"}, {"json", nested}, {"md5", md5}}))),
              1);
}

} // namespace
} // namespace webserver::test

namespace webserver::test {
namespace {

// A data folder of its own: a game data document with a week of missions and bundles of every kind.
class OwnDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(scratch_.path / "data");
        Json week = Json::array();
        for (int d = 0; d < 7; ++d)
            week.push_back(
                {{"info", {{"dow", d}, {"coinReward", 100 * d}}}, {"val", Json::array({{{"sNo", 100 + d}}})}});
        const Json doc = {{"mission", week},
                          {"bundle",
                           {{"lobby", {{"ver", 2}, {"url", "lobby_2.zip"}}},
                            {"ad", {{"ver", 1}, {"url", "https://cdn.example/ad.zip"}}},
                            {"lobbyIcon", {{"ver", 1}, {"url", "icons.zip"}}},
                            {"stage", Json::array({{{"sNo", 200}, {"url", "stage_200.zip"}}, {{"sNo", 300}}})}}}};
        std::ofstream(scratch_.path / "data" / "game_data.json") << doc.dump();
        ServiceOptions o;
        o.dataDir = (scratch_.path / "data").string();
        o.databasePath = (scratch_.path / "records.db").string();
        auto opened = GameService::Open(o);
        ASSERT_TRUE(opened) << opened.error();
        service_ = std::move(*opened);
        service_->SetPublicBase("https://127.0.0.1:7/");
    }
    testsupport::ScratchDir scratch_{"websrv"};
    std::unique_ptr<GameService> service_;
};

TEST_F(OwnDataTest, MissionsOfTheAskedWeekday) {
    for (int dow : {0, 3, 6}) {
        const auto a = service_->Answer({"GET",
                                         "/tarvo/release/missionDow.php",
                                         {{"json", Json{{"uid", 1}, {"act", 21}, {"data", {{"dow", dow}}}}.dump()}}});
        const Json m = Json::parse(a.body);
        EXPECT_EQ(m["data"]["mission"]["info"]["dow"], dow);
        EXPECT_EQ(m["data"]["mission"]["val"][0]["sNo"], 100 + dow);
    }
}

TEST_F(OwnDataTest, BundleNamesBecomeThisServersAddressesOthersStay) {
    const auto a = service_->Answer(
        {"POST", "/tarvo/release/first.php", {{"json", ServiceFixture::FirstJson("d", "1").dump()}}});
    const Json data = Split(a).json["data"];
    const Json& bundle = data["gData"]["bundle"];
    EXPECT_EQ(bundle["lobby"]["url"], "https://127.0.0.1:7/bundles/lobby_2.zip");
    EXPECT_EQ(bundle["ad"]["url"], "https://cdn.example/ad.zip");
    EXPECT_EQ(bundle["lobbyIcon"]["url"], "https://127.0.0.1:7/bundles/icons.zip");
    EXPECT_EQ(bundle["stage"][0]["url"], "https://127.0.0.1:7/bundles/stage_200.zip");
    EXPECT_FALSE(bundle["stage"][1].contains("url"));
}

TEST_F(OwnDataTest, WithoutGameDataTheFirstReplyCarriesAnEmptyOne) {
    std::filesystem::remove(scratch_.path / "data" / "game_data.json");
    engine::LogCapture log;
    const auto a = service_->Answer(
        {"POST", "/tarvo/release/first.php", {{"json", ServiceFixture::FirstJson("d", "1").dump()}}});
    const auto r = Split(a);
    EXPECT_EQ(r.json["result"], true);
    EXPECT_EQ(r.json["data"]["gData"], Json::object()); // the game goes on with the data it holds
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no game data"));
}

} // namespace
} // namespace webserver::test

namespace webserver::test {
namespace {

// While another hand holds the database, a write cannot happen: the upload is not acknowledged.
TEST_F(GameServiceTest, UploadThatCannotBeWrittenIsNotAcknowledged) {
    const int uid = Login("dev-a", "100");
    ASSERT_TRUE(Result(Split(Post("usr", UsrForm(uid, "100", "{\"ver\":1}")))));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((scratch_.path / "records.db").string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture log;
    const auto blocked = Post("usr", UsrForm(uid, "100", "{\"ver\":2}"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "records not stored"));
    EXPECT_EQ(blocked.status, 500);
    EXPECT_FALSE(Result(Split(blocked)));
    EXPECT_EQ(Act(Split(blocked)), 9);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(UsrText("dev-a", "101"), "{\"ver\":1}");
}

} // namespace
} // namespace webserver::test

namespace webserver::test {
namespace {

// No file of this process grows while it lives: every write of the records fails, as on a full disk.
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write is an error, not the process's end
        rlimit none = old_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() { End(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    void End() {
        if (ended_) return;
        ended_ = true;
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
    bool ended_ = false;
};

std::string StoredLogin(const std::filesystem::path& db, int uid) {
    sqlite3* other = nullptr;
    std::string out = "(none)";
    if (sqlite3_open_v2(db.string().c_str(), &other, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        const std::string sql = "SELECT uniq FROM player WHERE uid = " + std::to_string(uid);
        if (sqlite3_prepare_v2(other, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(other);
    return out;
}

TEST_F(GameServiceTest, ReturningPlayerSignsInOnAFullDiskAndTheLoginIsWrittenLater) {
    const int uid = Login("dev-a", "100");
    ASSERT_TRUE(Result(Split(Post("usr", UsrForm(uid, "100", R"({"ver":1})")))));
    const auto db = scratch_.path / "records.db";
    GameAnswer fresh, back, oldLogin, upload, stage;
    std::string storedWhileFull;
    {
        FullDisk full;
        engine::LogCapture log;
        fresh = Split(PostJson("first", FirstJson("dev-new", "1")));
        back = Split(PostJson("first", FirstJson("dev-a", "200")));
        oldLogin = Split(Post("usr", UsrForm(uid, "100", R"({"ver":2})")));
        upload = Split(Post("usr", UsrForm(uid, "200", R"({"ver":3})")));
        stage = Split(PostJson("stage", Json{{"uid", uid}, {"uniq", "200"}, {"rc", 0}, {"sno", 100}}));
        storedWhileFull = StoredLogin(db, uid);
        full.End();
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "kept to be written"));
    }
    // a new player cannot be made without writing
    EXPECT_FALSE(Result(fresh));
    EXPECT_EQ(Act(fresh), 9);
    // the returning one signs in with what is stored, and the new login holds at once
    ASSERT_TRUE(Result(back)) << back.jsonText;
    EXPECT_EQ(back.json["data"]["uid"], uid);
    EXPECT_EQ(back.json["data"]["usr"], Json::parse(R"({"ver":1})"));
    EXPECT_EQ(Act(oldLogin), 50);
    EXPECT_EQ(Act(upload), 9); // the disk takes no upload either
    EXPECT_TRUE(Result(stage)) << stage.jsonText;
    EXPECT_EQ(storedWhileFull, "100");
    // with room again, the next request writes the login first
    EXPECT_TRUE(Result(Split(Post("usr", UsrForm(uid, "200", R"({"ver":4})")))));
    EXPECT_EQ(StoredLogin(db, uid), "200");
    EXPECT_EQ(UsrText("dev-a", "300"), R"({"ver":4})");
}

} // namespace
} // namespace webserver::test
