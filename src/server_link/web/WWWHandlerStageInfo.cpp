// The stage info fetch (stage.php): the selected stage's document for the loading scene, and the server's
// copies of the player's stage parts, taken only when strictly newer than the device's.

#include <stdexcept>

#include "core/json/RecordJson.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/net/HttpClient.h"
#include "server_link/web/WWWHandler.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

const Json& Member(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) throw std::runtime_error(std::string("no ") + key);
    return *it;
}

void GiveUp(GlobalData& gd, int& failcount) {
    gd.nextSceneState = EnumSceneState::Es_LobbyScene;
    failcount = 0;
}

} // namespace

std::string WWWHandler::StageInfoJson(const GlobalData& gd) {
    Json j = Json::object();
    j["uid"] = gd.usr.uInfo.uid;
    j["uniq"] = gd.uniq;
    j["rc"] = gd.selectRClass;
    j["sno"] = gd.selectSNo;
    return RecordText(j);
}

void WWWHandler::MergeStageRecords(GlobalData& gd, const Json& data) {
    if (!data.is_object()) throw std::runtime_error("data is not an object");
    const Json& usrCom = Member(data, "usrCom");
    const Json& usrStage = Member(data, "usrStage");
    UserStageData* rec = gd.GetUserStage(gd.selectSNo);
    if (!rec) throw std::runtime_error(TextFormat::Format("no record of stage {0}", gd.selectSNo));
    if (auto it = usrCom.find("usrStageComm"); it != usrCom.end() && !it->is_null()) {
        auto comm = RecordFromJson<UserStageComm>(*it);
        if (!comm) throw std::runtime_error("usrStageComm: " + comm.error());
        if (rec->comm.ver < comm->ver) rec->comm = std::move(*comm);
    }
    if (auto it = usrStage.find("usrStageClass"); it != usrStage.end() && !it->is_null()) {
        auto part = RecordFromJson<UserStageClass>(*it);
        if (!part) throw std::runtime_error("usrStageClass: " + part.error());
        const int rc = gd.selectRClass;
        if (rc < 0) throw std::runtime_error(TextFormat::Format("room class {0}", rc));
        const auto index = static_cast<std::size_t>(rc);
        if (index >= rec->rClass.size()) rec->rClass.resize(index + 1);
        std::optional<UserStageClass>& mine = rec->rClass[index];
        if (!mine || mine->ver < part->ver) mine = std::move(*part);
    }
}

void WWWHandler::LoadStage() {
    GlobalData* gd = Gd();
    if (!gd) return;
    const std::string json = StageInfoJson(*gd);
    FailCount(Route::Stage) = 0;
    gd->stageStateString.clear();
    StartCoroutine(LoadStageCor(json));
}

engine::Routine WWWHandler::LoadStageCor(std::string json) {
    engine::Ref<WWWHandler> self(this);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().PostForm(Url(GlobalData::stageInfoUrl),
                                                                                     {{"json", json}}, Options());
    if (!self) co_return;
    int& failcount = FailCount(Route::Stage);
    GlobalData* gd = Gd();
    if (!gd) co_return;

    if (done->isTransportError()) {
        if (RetryAllowed(Rule::CountFirst, failcount)) StartCoroutine(LoadStageCor(std::move(json)));
        else GiveUp(*gd, failcount);
        co_return;
    }

    bool stored = false;
    try {
        const Reply reply = CheckReply(done->text());
        if (reply.check == ReplyCheck::NoSeparator) throw std::runtime_error("no separator");
        const bool mismatch = reply.check == ReplyCheck::BadDigest;
        bool retry = false;
        if (mismatch) {
            retry = RetryAllowed(Rule::CountFirst, failcount);
            if (!retry) GiveUp(*gd, failcount);
        }
        if (done->responseCode() != 200)
            GlobalData::SendError(TextFormat::Format("web stageinfo response code {0}", done->responseCode()));
        if (mismatch) {
            if (retry) StartCoroutine(LoadStageCor(std::move(json)));
            co_return;
        }
        if (reply.check == ReplyCheck::BadJson) throw std::runtime_error("reply is not JSON");
        if (!reply.result()) {
            if (auto act = reply.Act(); act && !CheckErrCode(*act, reply.Srv())) co_return;
            if (RetryAllowed(Rule::TestFirst, failcount)) StartCoroutine(LoadStageCor(std::move(json)));
            else GiveUp(*gd, failcount);
            co_return;
        }
        const auto dit = reply.json.find("data");
        const Json data = dit != reply.json.end() ? *dit : Json();
        gd->stageStateString = reply.DataText();
        stored = true;
        failcount = 0;
        MergeStageRecords(*gd, data);
        if (auto* server = dynamic_cast<LocalHandler*>(gd->networkHandler.get())) server->SetNewUStage(gd->selectSNo);
    } catch (const std::exception& ex) {
        engine::Log::Warning(TextFormat::Format("get stage info error, msg {0}", ex.what()));
        // Without a document the loading scene would wait for ever: send it back to the lobby.
        if (!stored) gd->nextSceneState = EnumSceneState::Es_LobbyScene;
    }
}

} // namespace Tarvo::Lib
