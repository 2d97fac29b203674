#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "server_link/web/Crypt.h"
#include "support/LocalGameWebServer.h"
#include "support/ScratchDir.h"
#include "tools/abcheck/ABCheck.h"
#include "tools/base/ToolPaths.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Tarvo::Tool::ABCheck;
using testsupport::GameWebServer;
using testsupport::LocalGameWebServer;
using testsupport::WebReply;
using testsupport::WebRequest;

const char* kFirst = R"({"pf":"","uuid":"","uid":0,"uniq":"","base":0,"ver":0,"code":""})";
const char* kStage = R"({"uid":0,"uniq":"","rc":0,"sno":0})";

Json User(const std::string& uuid) {
    return Json::array({{{"pf", "lu"}, {"uid", 1}, {"uuid", uuid}, {"base", 0}, {"ver", 1}}});
}

// Two groups: the login, then the stage info of the run's stage and one with a stamp the server does
// not know, which must fail with act 50. An empty group between them adds nothing.
Json Script(const std::string& a, const std::string& b, int staleCode = 50) {
    Json s = Json::object();
    s["init"] = {{"a", {{"url", a}, {"id", User("device-a-0001")}}},
                 {"b", {{"url", b}, {"id", User("device-b-0002")}}}};
    s["login"] = Json::array({{{"php", "first.php"},
                               {"json", kFirst},
                               {"json_param", Json::array({{{"uniq", "GetFalseUniq"}, {"code", "GetCode"}}})},
                               {"json_setobj_param", Json::array({"usr"})},
                               {"check", {{"result", true}}}}});
    s["nothing"] = Json::array();
    s["stage"] = Json::array({{{"php", "stage.php"},
                               {"json", kStage},
                               {"json_param", Json::array({{{"uniq", "GetUniqLocal"}, {"sno", "GetSno"}}})},
                               {"check", {{"result", true}}}},
                              {{"php", "stage.php.php"},
                               {"json", kStage},
                               {"json_param", Json::array({{{"uniq", "GetUid"}, {"sno", "GetSno"}}})},
                               {"check", {{"result", false}, {"errCode", staleCode}}}}});
    return s;
}

class ABCheckRun : public ::testing::Test {
protected:
    engine::LogCapture quiet; // the developer log of every run, kept off the test's output
    LocalGameWebServer a, b;
    testsupport::ScratchDir dir{"abcheck"};
    ABCheck tool;

    void SetUp() override {
        // "stage.php.php" is the same page under a second name, so the label rule shows.
        for (LocalGameWebServer* s : {&a, &b}) {
            auto& loop = s->Loopback();
            auto* service = &s->Service();
            loop.Handle("/tarvo/release/stage.php.php", [service](const WebRequest& req) {
                const webserver::WebAnswer ans = service->Answer({req.method, "/tarvo/release/stage.php", req.fields});
                return WebReply{ans.status, ans.body, ans.contentType, {}, 1, {}};
            });
        }
        tool.dataPath = (dir.path / "data").string();
        tool.savePath = (dir.path / "replies").string();
        tool.spackText = "al_en";
        tool.snoText = "1300";
    }

    void WriteScript(const Json& s, const std::string& name = "al_en_dev_true.json") {
        fs::create_directories(dir.path / "data" / "__temp" / "JsonData");
        std::ofstream(dir.path / "data" / "__temp" / "JsonData" / name) << s.dump(1);
    }
    std::string Base(LocalGameWebServer& s) { return s.BaseUrl() + "tarvo/release/"; }
    fs::path ReplyFile(const std::string& label) { return dir.path / "replies" / ("al_en_dev_true_" + label); }
    std::string Read(const fs::path& p) { return Tarvo::Tool::ReadWholeFile(p).value_or("(none)"); }

    // b answers its stage page as the handler makes it, signed in the game's form.
    void PlantOnB(std::function<Json(Json)> change) {
        auto* service = &b.Service();
        b.Loopback().Handle("/tarvo/release/stage.php", [service, change](const WebRequest& req) {
            const webserver::WebAnswer ans = service->Answer({req.method, req.path, req.fields});
            const std::string json = ans.body.substr(0, ans.body.find("@KQ@"));
            return WebReply{
                200, GameWebServer::GameReply(change(Tarvo::Lib::JsonText::Parse(json)).dump()), "text/plain", {}, 1,
                {}};
        });
    }
};

// The pieces of a reply file: the a reply and the b reply.
std::pair<Json, Json> Replies(const std::string& file) {
    const std::string head = "a server return\r\n", mid = "\r\nb server return\r\n";
    const std::size_t at = file.find(mid);
    if (!file.starts_with(head) || at == std::string::npos) return {};
    return {Tarvo::Lib::JsonText::ParseOrDiscarded(file.substr(head.size(), at - head.size())),
            Tarvo::Lib::JsonText::ParseOrDiscarded(file.substr(at + mid.size()))};
}

TEST_F(ABCheckRun, PlantedDifferenceOnBShowsInTheReplyFile) {
    PlantOnB([](Json r) {
        r["data"]["sData"]["payTable"]["a"][0][0] = 61;
        return r;
    });
    Json script = Script(Base(a), Base(b));
    script["stage"].erase(1);
    WriteScript(script);
    engine::LogCapture capture;
    ASSERT_TRUE(tool.StartTest());
    EXPECT_TRUE(tool.runComplete) << tool.logStr;
    EXPECT_EQ(tool.logStr, "first a result completed.\nfirst b result completed.\n"
                           "stage a result completed.\nstage b result completed.\n");
    EXPECT_EQ(tool.logText, tool.logStr);
    const auto [aStage, bStage] = Replies(Read(ReplyFile("stage")));
    EXPECT_EQ(aStage["data"]["sData"]["payTable"]["a"][0][0], 60);
    EXPECT_EQ(bStage["data"]["sData"]["payTable"]["a"][0][0], 61);
    const auto [aFirst, bFirst] = Replies(Read(ReplyFile("first")));
    EXPECT_EQ(aFirst["data"]["uid"], 1);
    EXPECT_EQ(bFirst["data"]["uid"], 1);
    // The b login used b's own device id, and its request code passed b's check.
    const auto bLogin = b.Loopback().RequestsTo("/tarvo/release/first.php");
    ASSERT_EQ(bLogin.size(), 1u);
    EXPECT_EQ(Tarvo::Lib::JsonText::Parse(*bLogin[0].Field("json"))["uuid"], "device-b-0002");
    // The stage request carried the login's stamp and the run's stage.
    const auto aStageReq = a.Loopback().RequestsTo("/tarvo/release/stage.php");
    ASSERT_EQ(aStageReq.size(), 1u);
    const Json sent = Tarvo::Lib::JsonText::Parse(*aStageReq[0].Field("json"));
    EXPECT_EQ(sent["sno"], 1300);
    EXPECT_EQ(sent["uid"], 1);
    EXPECT_EQ(sent["uniq"], Tarvo::Lib::JsonText::Parse(
                                *a.Loopback().RequestsTo("/tarvo/release/first.php")[0].Field("json"))["uniq"]);
    // No secret reached the developer log.
    for (const auto& line : capture.Lines()) {
        EXPECT_EQ(line.text.find("device-a-0001"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("device-b-0002"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("\"usr\""), std::string::npos) << line.text;
    }
}

TEST_F(ABCheckRun, ExpectedFailureWithItsCodeGoesOnAndTheLabelDropsEveryPhp) {
    WriteScript(Script(Base(a), Base(b)));
    ASSERT_TRUE(tool.StartTest());
    EXPECT_TRUE(tool.runComplete) << tool.logStr;
    EXPECT_TRUE(tool.logStr.ends_with("stage a result completed.\nstage b result completed.\n"
                                      "stage a result false, errCode target 50, server 50\n"
                                      "stage b result false, errCode target 50, server 50\n"))
        << tool.logStr;
    // "stage.php.php" has the label "stage": its replies replaced the first stage entry's.
    const auto [aStage, bStage] = Replies(Read(ReplyFile("stage")));
    EXPECT_EQ(aStage["act"], 50);
    EXPECT_EQ(bStage["act"], 50);
    EXPECT_FALSE(tool.aLocal.has_value());
}

TEST_F(ABCheckRun, PlantedFailureOnBEndsTheRunWithItsCode) {
    PlantOnB([](Json) { return Json{{"result", false}, {"act", 7}}; });
    WriteScript(Script(Base(a), Base(b)));
    ASSERT_TRUE(tool.StartTest());
    EXPECT_FALSE(tool.runComplete);
    EXPECT_EQ(tool.logStr, "first a result completed.\nfirst b result completed.\nstage a result completed.\n"
                           "stage b result is not true\nstage b result false, errCode 7\n");
    EXPECT_TRUE(fs::exists(ReplyFile("first")));
    EXPECT_FALSE(fs::exists(ReplyFile("stage")));
    EXPECT_FALSE(tool.aLocal.has_value());
    EXPECT_FALSE(tool.bLocal.has_value());
}

TEST_F(ABCheckRun, ExpectedFailureWithAnotherCodeIsReportedAndTheRunGoesOn) {
    WriteScript(Script(Base(a), Base(b), 5));
    ASSERT_TRUE(tool.StartTest());
    EXPECT_TRUE(tool.runComplete);
    EXPECT_NE(tool.logStr.find("stage a result false errCode not match, target 5, server 50\n"
                               "stage b result false errCode not match, target 5, server 50\n"),
              std::string::npos)
        << tool.logStr;
}

TEST_F(ABCheckRun, TamperedOrUnsignedReplyOfBEndsTheRun) {
    struct Row {
        testsupport::WebFault fault;
        bool unsigned_;
        const char* line;
    };
    for (const Row& row : {Row{testsupport::WebFault::BadDigest, false, "stage b md5 false\n"},
                           Row{testsupport::WebFault::None, true, "stage b md5 missing\n"}}) {
        fs::remove_all(dir.path / "replies");
        b.Loopback().ClearFaults();
        if (row.fault != testsupport::WebFault::None) b.Loopback().SetFault("/tarvo/release/stage.php", row.fault);
        if (row.unsigned_) {
            auto* service = &b.Service();
            b.Loopback().Handle("/tarvo/release/stage.php", [service](const WebRequest& req) {
                const webserver::WebAnswer ans = service->Answer({req.method, req.path, req.fields});
                return WebReply{200, ans.body.substr(0, ans.body.find("@KQ@")), "text/plain", {}, 1, {}};
            });
        }
        WriteScript(Script(Base(a), Base(b)));
        ASSERT_TRUE(tool.StartTest());
        EXPECT_FALSE(tool.runComplete);
        EXPECT_TRUE(tool.logStr.ends_with(std::string("stage a result completed.\n") + row.line)) << tool.logStr;
        EXPECT_FALSE(fs::exists(ReplyFile("stage")));
    }
}

TEST_F(ABCheckRun, UnsignedDeploymentIsTakenAsItAnswersWhenTheScriptSaysSo) {
    auto* service = &b.Service();
    b.Loopback().Handle("/tarvo/release/stage.php", [service](const WebRequest& req) {
        const webserver::WebAnswer ans = service->Answer({req.method, req.path, req.fields});
        return WebReply{200, ans.body.substr(0, ans.body.find("@KQ@")), "text/plain", {}, 1, {}};
    });
    Json s = Script(Base(a), Base(b));
    s["stage"].erase(1);
    s["init"]["b"]["digest"] = false;
    WriteScript(s);
    ASSERT_TRUE(tool.StartTest());
    EXPECT_TRUE(tool.runComplete) << tool.logStr;
    EXPECT_TRUE(fs::exists(ReplyFile("stage")));
}

TEST_F(ABCheckRun, StartRefusals) {
    struct Row {
        const char* name;
        std::function<void(ABCheck&)> set;
        std::string log;
    };
    WriteScript(Script(Base(a), Base(b)));
    const std::vector<Row> rows = {
        {"no save path", [](ABCheck& t) { t.savePath.clear(); }, "save path not set\n"},
        {"package code climbing out", [](ABCheck& t) { t.spackText = "../al_en"; },
         "package code not allowed : ../al_en\n"},
        {"no such script", [](ABCheck& t) { t.DevSelect(); }, ""},
    };
    for (const Row& r : rows) {
        ABCheck t;
        t.dataPath = tool.dataPath;
        t.savePath = tool.savePath;
        t.spackText = "al_en";
        r.set(t);
        EXPECT_FALSE(t.StartTest()) << r.name;
        const std::string want = r.log.empty() ? "file not found, path : " + t.ScriptPath() + "\n" : r.log;
        EXPECT_EQ(t.logStr, want) << r.name;
    }
    EXPECT_TRUE(a.Loopback().Requests().empty());
}

TEST_F(ABCheckRun, ScriptShapes) {
    struct Row {
        const char* name;
        std::string text;
        bool started;
        std::string log;
    };
    Json noB = Script(Base(a), Base(b));
    noB["init"].erase("b");
    Json badLabel = Script(Base(a), Base(b));
    badLabel["login"][0]["php"] = "../first.php";
    // A value of the wrong kind refuses the script instead of ending the tool.
    const auto with = [&](const std::function<void(Json&)>& change) {
        Json s = Script(Base(a), Base(b));
        change(s);
        return s.dump();
    };
    const std::vector<Row> rows = {
        {"empty document", "{}", true, "json data is empty\n"},
        {"a user not an object", with([](Json& s) { s["init"]["a"]["id"] = Json::array({5}); }), false,
         "a server data has a wrong id\n"},
        {"a base in words", with([](Json& s) { s["init"]["a"]["id"][0]["base"] = "d"; }), false,
         "a server data has a wrong base\n"},
        {"b uid past the largest int", with([](Json& s) { s["init"]["b"]["id"][0]["uid"] = 2147483648u; }), false,
         "b server data has a wrong uid\n"},
        {"b ver below the smallest int", with([](Json& s) { s["init"]["b"]["id"][0]["ver"] = -2147483649LL; }), false,
         "b server data has a wrong ver\n"},
        {"b uuid a list", with([](Json& s) { s["init"]["b"]["id"][0]["uuid"] = Json::array({7}); }), false,
         "b server data has a wrong uuid\n"},
        {"page a list", with([](Json& s) { s["login"][0]["php"] = Json::array({"first.php"}); }), false,
         "entry login has a wrong php\n"},
        {"expected result in words", with([](Json& s) { s["login"][0]["check"]["result"] = "yes"; }), false,
         "entry first.php has a wrong result\n"},
        {"expected code a fraction", with([](Json& s) { s["stage"][1]["check"]["errCode"] = 50.5; }), false,
         "entry stage.php.php has a wrong errCode\n"},
        {"not JSON", "{", false, ""},
        {"no init", R"({"g":[]})", false, "init data is empty\n"},
        {"no a", R"({"init":{"b":{"url":"x"}}})", false, "a server data is empty\n"},
        {"no b", noB.dump(), false, "b server data is empty\n"},
        {"page label climbing out", badLabel.dump(), false, "page name not allowed : ../first.php\n"},
    };
    for (const Row& r : rows) {
        fs::create_directories(dir.path / "data" / "__temp" / "JsonData");
        std::ofstream(dir.path / "data" / "__temp" / "JsonData" / "al_en_dev_true.json") << r.text;
        tool.logStr = "old line\n";
        EXPECT_EQ(tool.StartTest(), r.started) << r.name;
        EXPECT_EQ(tool.logStr, r.log) << r.name;
        EXPECT_EQ(tool.aLocal.has_value(), false) << r.name;
    }
    EXPECT_TRUE(a.Loopback().Requests().empty());
    EXPECT_FALSE(fs::exists(dir.path / "first"));
}

TEST_F(ABCheckRun, UserValuesAtTheEndsOfTheIntRangeAndNullsAreTaken) {
    Json script = Script(Base(a), Base(b));
    script.erase("login");
    script.erase("stage");
    script["init"]["b"]["id"][0]["uid"] = 2147483647;
    script["init"]["b"]["id"][0]["ver"] = -2147483648LL;
    script["init"]["b"]["id"][0]["uuid"] = nullptr;
    script["init"]["b"]["id"][0]["pf"] = 7; // a number stands for its text, as in every record
    WriteScript(script);
    tool.bData.id = {{"old", 2, "old", 3, 4}};
    ASSERT_TRUE(tool.StartTest()) << tool.logStr;
    ASSERT_EQ(tool.bData.id.size(), 1u);
    EXPECT_EQ(tool.bData.id[0].uid, 2147483647);
    EXPECT_EQ(tool.bData.id[0].ver, -2147483647 - 1);
    EXPECT_EQ(tool.bData.id[0].uuid, "");
    EXPECT_EQ(tool.bData.id[0].pf, "7");
}

TEST(ABCheckParts, LoadJsonReportsTheFirstFault) {
    struct Row {
        std::optional<std::string> script;
        std::string log;
    };
    for (const Row& r :
         {Row{std::nullopt, "old\njson data is null\n"}, Row{"{}", "json data is empty\n"},
          Row{R"({"init":{}})", "init data is empty\n"}, Row{R"({"init":{"a":{}}})", "a server data is empty\n"},
          Row{R"({"init":{"a":{"url":"u"}}})", ""}}) {
        ABCheck t;
        t.logStr = "old\n";
        t.jsonData = r.script;
        t.LoadJson();
        EXPECT_EQ(t.logStr, r.log);
        EXPECT_TRUE(t.testData.empty());
    }
}

TEST(ABCheckParts, RemoveMD5KeepsOnlyAMatchingDigest) {
    const std::string json = R"({"result":true})";
    const std::string md5 = Tarvo::Lib::Crypt::GetMd5Hash(json);
    EXPECT_EQ(ABCheck::RemoveMD5(json + "@KQ@" + md5), json);
    EXPECT_EQ(ABCheck::RemoveMD5(json + "@KQ@" + md5.substr(1) + "0"), "");
    EXPECT_EQ(ABCheck::RemoveMD5(json + "@KQ@"), "");
    EXPECT_EQ(ABCheck::RemoveMD5(json), "");
}

TEST(ABCheckParts, LabelsTitlesAndSelectors) {
    EXPECT_EQ(ABCheck::PageLabel("stage.php"), "stage");
    EXPECT_EQ(ABCheck::PageLabel("a.phpb.php"), "ab");
    EXPECT_EQ(ABCheck::PageLabel("first"), "first");
    ABCheck t;
    t.spackText = "al_ko";
    EXPECT_EQ(t.RunTitle(), "al_ko_dev_true");
    t.DevSelect();
    t.TFSelect();
    EXPECT_EQ(t.drText, "REL");
    EXPECT_EQ(t.tfText, "False");
    EXPECT_EQ(t.RunTitle(), "al_ko_rel_false");
    t.DevSelect();
    EXPECT_EQ(t.drText, "DEV");
}

TEST(ABCheckParts, GettersOfAStep) {
    ABCheck t;
    t.sno = 100;
    t.uuid = "abcdefgh";
    Tarvo::Tool::ServerData s;
    s.id.push_back({"lu", 42, "device-x", 3, 4});
    Tarvo::Tool::LocalData l;
    l.uniq = "1700000000";
    l.usr = {{"coin", 5}};
    l.usrCom = {{"ver", 1}};
    l.rname = "room-7";
    EXPECT_EQ(*t.Function_Invoke("GetUid", s, l), "42");
    EXPECT_EQ(*t.Function_Invoke("GetRegid", s, l), "device-x");
    EXPECT_EQ(*t.Function_Invoke("GetSno", s, l), 100);
    EXPECT_EQ(*t.Function_Invoke("GetRname", s, l), "room-7");
    EXPECT_EQ(*t.Function_Invoke("GetUniqLocal", s, l), "1700000000");
    EXPECT_EQ(*t.Function_Invoke("GetUsrCom", s, l), R"({"usrStageComm":{"ver":1}})");
    EXPECT_EQ(*t.Function_Invoke("GetUsrStage", s, l), R"({"usrStageClass":null})");
    EXPECT_EQ(*t.Function_Invoke("GetMd51", s, l), Tarvo::Lib::Crypt::GetMd5Hash(R"({"usrStageComm":{"ver":1}})"));
    EXPECT_EQ(*t.Function_Invoke("GetMd5", s, l), Tarvo::Lib::Crypt::GetMd5Hash(Json{{"usr", l.usr.dump(2)}}.dump()));
    EXPECT_EQ(Tarvo::Lib::JsonText::Parse(t.Function_Invoke("GetUltra", s, l)->get<std::string>()),
              (Json{{"rname", "room-7"}, {"uname", "user"}, {"uid", 42}, {"lev", 1}, {"tbm", 100}}));
    EXPECT_FALSE(t.Function_Invoke("GetPf", s, l).has_value());
    EXPECT_FALSE(t.Function_Invoke("NoSuchGetter", s, l).has_value());
    const std::string before = l.uniq;
    const auto fresh = t.Function_Invoke("GetFalseUniq", s, l);
    EXPECT_EQ(l.uniq, fresh->get<std::string>());
}

TEST(ABCheckParts, InvokeByNameCallsOperationsAndFillsFields) {
    ABCheck t;
    EXPECT_TRUE(t.Function_Invoke("DevSelect"));
    EXPECT_FALSE(t.isdev);
    EXPECT_TRUE(t.Function_Invoke("TFSelect"));
    EXPECT_FALSE(t.istrue);
    t.logStr = "x\n";
    EXPECT_TRUE(t.Function_Invoke("ClearLog"));
    EXPECT_EQ(t.logStr, "");
    EXPECT_FALSE(t.Function_Invoke("GetUid"));
    t.sno = 700;
    Tarvo::Tool::ServerData s;
    s.id.push_back({"lu", 42, "device-x", 0, 0});
    Tarvo::Tool::LocalData l;
    l.sno = 1;
    EXPECT_TRUE(t.Function_Invoke(l, "sno", "GetSno", s));
    EXPECT_EQ(l.sno, 700);
    EXPECT_TRUE(t.Function_Invoke(l, "uniq", "GetUid", s));
    EXPECT_EQ(l.uniq, "42");
    EXPECT_FALSE(t.Function_Invoke(l, "coins", "GetUid", s));
    EXPECT_FALSE(t.Function_Invoke(l, "uniq", "GetPf", s));
    EXPECT_EQ(l.uniq, "42");
}

TEST(ABCheckParts, RedactedFormHidesLoginSecrets) {
    const std::string shown = ABCheck::RedactedForm(
        {{"json", R"({"uid":7,"uuid":"dev-1","code":"1234","md51":"ff","usr":{"coin":1},"sno":100})"},
         {"regid", "push-1"},
         {"page", "x"}});
    EXPECT_EQ(
        shown,
        R"x(json={"uid":"(hidden)","uuid":"(hidden)","code":"(hidden)","md51":"(hidden)","usr":"(hidden)","sno":100}&regid=(hidden)&page=x)x");
}

} // namespace

namespace {

// In a scene the run is a routine: each request is waited for frame by frame.
TEST(ABCheckScene, RunIsARoutineThatWaitsForEachReply) {
    engine::LogCapture quiet;
    LocalGameWebServer a, b;
    testsupport::ScratchDir dir{"abscene"};
    engine::Engine e;
    auto* tool = engine::GameObject::Create("ABCheck")->AddComponent<ABCheck>();
    tool->dataPath = (dir.path / "data").string();
    tool->savePath = (dir.path / "replies").string();
    tool->spackText = "al_en";
    Json s = Script(a.BaseUrl() + "tarvo/release/", b.BaseUrl() + "tarvo/release/");
    s["stage"].erase(1);
    fs::create_directories(dir.path / "data" / "__temp" / "JsonData");
    std::ofstream(dir.path / "data" / "__temp" / "JsonData" / "al_en_dev_true.json") << s.dump();
    ASSERT_TRUE(tool->StartTest());
    EXPECT_TRUE(tool->running());
    EXPECT_EQ(tool->logStr, ""); // nothing answered within the call
    int frames = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (tool->running() && std::chrono::steady_clock::now() < until) {
        e.Step();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(tool->running());
    EXPECT_GT(frames, 4);
    EXPECT_TRUE(tool->runComplete);
    EXPECT_EQ(tool->logStr, "first a result completed.\nfirst b result completed.\n"
                            "stage a result completed.\nstage b result completed.\n");
    EXPECT_TRUE(fs::exists(dir.path / "replies" / "al_en_dev_true_stage"));
    EXPECT_FALSE(tool->aLocal.has_value());
}

} // namespace
