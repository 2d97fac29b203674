#include "WebFixture.h"
#include "core/json/RecordJson.h"
#include "core/records/stage/StageListData.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/net/HttpClient.h"
#include "server_link/web/Crypt.h"

namespace Tarvo::Lib::testing {
namespace {

class StageInfo : public WebFixture {
protected:
    StageInfo() {
        UserStageData rec = UserStageData::NewRecord(100, 20, 10, 3, 4);
        rec.comm.ver = 500;
        rec.comm.sInfo.lev = 3;
        rec.rClass[1]->ver = 700;
        rec.rClass[1]->sInfo.jptbm = 1;
        rec.rClass[2]->ver = 100;
        gd().userStageData[100] = rec;
    }
    // A reply whose server parts carry these versions (none: the part is absent).
    void Serve(std::optional<std::int64_t> commVer, std::optional<std::int64_t> classVer) {
        Json usrCom = Json::object(), usrStage = Json::object();
        if (commVer) {
            UserStageComm c;
            c.ver = *commVer;
            c.sInfo.lev = 9;
            usrCom["usrStageComm"] = RecordToJson(c, JsonNulls::Write);
        }
        if (classVer) {
            UserStageClass k;
            k.ver = *classVer;
            k.sInfo.jptbm = 77;
            usrStage["usrStageClass"] = RecordToJson(k, JsonNulls::Write);
        }
        Answer("stage.php",
               Json{{"result", true},
                    {"data", Json{{"sData", Json{{"a", 1}}}, {"usrCom", usrCom}, {"usrStage", usrStage}}}});
    }
    void Fetch() {
        EventBag::Invoke(EnumEvent::EvNet_StageInfo);
        Until([&] { return Count("stage.php") >= 1; });
        Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
        Settle(60);
    }
    UserStageData& rec() { return gd().userStageData[100]; }
};

TEST_F(StageInfo, TheRequestNamesThePlayerTheStageAndTheRoomClassInOrder) {
    Serve(std::nullopt, std::nullopt);
    Fetch();
    EXPECT_EQ(server.RequestsTo(Path("stage.php"))[0].Field("json").value_or(""),
              R"({"uid":20,"uniq":"1766831400","rc":1,"sno":100})");
    EXPECT_EQ(gd().stageStateString, R"({"sData":{"a":1},"usrCom":{},"usrStage":{}})");
}

TEST_F(StageInfo, OnlyAStrictlyGreaterVersionReplacesAPart) {
    const struct {
        std::int64_t comm, cls;
        int lev;            // the common part's level after the merge
        std::int64_t jptbm; // room class 1's amount after the merge
    } rows[] = {
        {500, 700, 3, 1},  // equal versions: the device's parts stay
        {501, 700, 9, 1},  // only the common part is newer
        {500, 701, 3, 77}, // only the room class part is newer
        {499, 699, 3, 1},  // older
        {900, 900, 9, 77},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.comm) + "/" + std::to_string(r.cls));
        rec().comm.ver = 500, rec().comm.sInfo.lev = 3;
        rec().rClass[1]->ver = 700, rec().rClass[1]->sInfo.jptbm = 1;
        server.ClearFaults();
        const size_t before = Count("stage.php");
        Serve(r.comm, r.cls);
        EventBag::Invoke(EnumEvent::EvNet_StageInfo);
        Until([&] { return Count("stage.php") > before; });
        Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
        Settle(40);
        EXPECT_EQ(rec().comm.sInfo.lev, r.lev);
        EXPECT_EQ(rec().rClass[1]->sInfo.jptbm, r.jptbm);
        EXPECT_EQ(rec().rClass[2]->ver, 100); // another room class is never touched
    }
}

TEST_F(StageInfo, TheRoomClassReplacedIsTheOneSelectedWhenTheReplyArrives) {
    Serve(std::nullopt, 800);
    server.SetFault(Path("stage.php"), testsupport::WebFault::Delay, 1, std::chrono::milliseconds(150));
    EventBag::Invoke(EnumEvent::EvNet_StageInfo);
    gd().selectRClass = 2; // changed while the request runs
    Until([&] { return Count("stage.php") >= 1; });
    Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
    Settle(60);
    EXPECT_EQ(rec().rClass[2]->ver, 800);
    EXPECT_EQ(rec().rClass[1]->ver, 700);
}

TEST_F(StageInfo, AMissingRecordIsMadeAndTheServerCopyRefreshed) {
    gd().userStageData.clear();
    gd().stageInfo[100].sNextExp = 10;
    auto* server_ = engine::GameObject::Create("server")->AddComponent<LocalHandler>();
    gd().networkHandler = server_;
    Serve(5, 5);
    Fetch();
    ASSERT_TRUE(gd().userStageData.count(100));
    EXPECT_EQ(rec().comm.ver, 5);
    EXPECT_EQ(rec().rClass[1]->ver, 5);
    ASSERT_TRUE(server_->uStage);
    EXPECT_TRUE(server_->uStage->rClass[1].has_value()); // the in-app server took the merged record
    EXPECT_EQ(server_->uStage->comm.sInfo.lev, 9);
}

TEST_F(StageInfo, TheFetchResetsTheCounterAsItStarts) {
    handler->FailCount(WWWHandler::Route::Stage) = 3; // left by earlier requests
    Answer("stage.php", Json{{"result", false}, {"act", 3}});
    Fetch();
    Until([&] { return Count("stage.php") >= 2; });
    Settle(60);
    EXPECT_EQ(Count("stage.php"), 2u); // still one retry from 0
    EXPECT_EQ(gd().nextSceneState, EnumSceneState::Es_LobbyScene);
}

TEST_F(StageInfo, AReplyThatCannotBeReadSendsTheLoadingSceneBackAndOneAfterTheDocumentDoesNot) {
    // usrCom missing: the document is stored before the error, so the stage still loads.
    Answer("stage.php", Json{{"result", true}, {"data", Json{{"sData", 1}}}});
    Fetch();
    EXPECT_EQ(gd().stageStateString, R"({"sData":1})");
    EXPECT_EQ(gd().nextSceneState, EnumSceneState::Es_LoadingScene);
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "get stage info error, msg no usrCom"));

    // Not JSON at all: nothing stored, and the loading scene is told to go back.
    AnswerBody("stage.php", "oops@KQ@" + Crypt::GetMd5Hash("oops"));
    gd().stageStateString = "x";
    const size_t before = Count("stage.php");
    EventBag::Invoke(EnumEvent::EvNet_StageInfo);
    Until([&] { return Count("stage.php") > before; });
    Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
    Settle(60);
    EXPECT_EQ(gd().stageStateString, "");
    EXPECT_EQ(gd().nextSceneState, EnumSceneState::Es_LobbyScene);
}

TEST_F(StageInfo, ABadStatusIsReportedEvenWhenTheReplyIsUsed) {
    server.Handle(Path("stage.php"), [](const testsupport::WebRequest&) {
        testsupport::WebReply r;
        r.status = 203;
        r.body = testsupport::GameWebServer::GameReply(R"({"result":true,"data":{"usrCom":{},"usrStage":{}}})");
        return r;
    });
    Fetch();
    EXPECT_EQ(gd().stageStateString, R"({"usrCom":{},"usrStage":{}})");
    EXPECT_EQ(recorder->Reports(), std::vector<std::string>{"web stageinfo response code 203"});
}

} // namespace
} // namespace Tarvo::Lib::testing
