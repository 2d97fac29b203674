#include "server_link/web/WWWHandler.h"

#include <string_view>

#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/records/notice/UltraNoti.h"
#include "core/store/GlobalData.h"
#include "core/store/IWebHandler.h"
#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "platform/net/HttpClient.h"
#include "server_link/web/Crypt.h"

namespace Tarvo::Lib {

namespace {

platform::HttpOptions Options() {
    platform::HttpOptions o;
    o.timeoutMs = static_cast<int>(GlobalData::HTTPWaitTime * 1000);
    o.connectTimeoutMs = static_cast<int>(GlobalData::HTTPConnectWaitTime * 1000);
    return o;
}

} // namespace

bool WWWHandler::Reply::result() const {
    if (!json.is_object()) return false;
    auto it = json.find("result");
    return it != json.end() && it->is_boolean() && it->get<bool>();
}

std::string WWWHandler::Reply::DataText() const {
    if (!json.is_object()) return {};
    auto it = json.find("data");
    if (it == json.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

std::optional<int> WWWHandler::Reply::Act() const {
    if (!json.is_object()) return std::nullopt;
    auto it = json.find("act");
    if (it == json.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

WWWHandler::Reply WWWHandler::CheckReply(const std::string& body) {
    Reply r;
    const std::string_view sep = GlobalData::separator;
    const std::size_t at = body.find(sep);
    if (at == std::string::npos) return r;
    const std::string text = body.substr(0, at);
    std::string digest = body.substr(at + sep.size());
    while (!digest.empty() && (digest.back() == '\n' || digest.back() == '\r' || digest.back() == ' '))
        digest.pop_back();
    if (Crypt::GetMd5Hash(text) != digest) {
        r.check = ReplyCheck::BadDigest;
        return r;
    }
    r.json = nlohmann::ordered_json::parse(text, nullptr, false);
    r.check = r.json.is_discarded() ? ReplyCheck::BadJson : ReplyCheck::Ok;
    if (!r.ok()) r.json = nullptr;
    return r;
}

std::string WWWHandler::Url(const char* format) {
    const GlobalData* gd = GlobalData::Instance();
    return TextFormat::Format(format, GlobalData::urlbase(), gd ? gd->package : std::string());
}

void WWWHandler::Awake() {
    EventBag::AddListening(EnumEvent::EvSl_Start, this, &WWWHandler::EvSl_Start);
    if (GlobalData* gd = GlobalData::Instance(); gd && !gd->webHandler) gd->webHandler = this;
}

std::string WWWHandler::RoomEntryJson(const GlobalData& gd) {
    nlohmann::ordered_json j;
    j["uid"] = gd.usr.uInfo.uid;
    j["uname"] = gd.usr.uExt.name;
    j["avatar"] = gd.usr.uExt.portrait;
    j["uniq"] = gd.uniq;
    j["sno"] = gd.selectSNo;
    j["capacity"] = gd.selectedStage ? gd.selectedStage->capacity : 0;
    return j.dump();
}

void WWWHandler::EvSl_Start() {
    const GlobalData* gd = GlobalData::Instance();
    if (!gd || !isActiveAndEnabled()) return;
    StartCoroutine(Post(Page::In, RoomEntryJson(*gd)));
}

std::string WWWHandler::UltraNotiJson(const GlobalData& gd, const UltraNoti& ultra) {
    nlohmann::ordered_json j;
    j["uid"] = gd.usr.uInfo.uid;
    j["uniq"] = gd.uniq;
    j["sno"] = gd.selectSNo;
    j["rname"] = gd.rName.empty() ? std::to_string(gd.selectSNo) : gd.rName;
    j["ultra"] = JsonFields::ToJson(ultra);
    j["del"] = nlohmann::ordered_json::array();
    return j.dump();
}

void WWWHandler::SendUltraNoti(UltraNoti& ultra) {
    const GlobalData* gd = GlobalData::Instance();
    if (!gd) return;
    std::string json = UltraNotiJson(*gd, ultra);
    ultra.Clear();
    if (isActiveAndEnabled()) StartCoroutine(PostOnce(Url(GlobalData::notiCall), std::move(json)));
}

engine::Routine WWWHandler::PostOnce(std::string url, std::string json) {
    platform::HttpRequestPtr req = platform::HttpClient::Shared().PostForm(url, {{"json", json}}, Options());
    platform::HttpRequestPtr done = co_await req;
    if (done->isTransportError() || done->isHttpError()) engine::Log::Warning("web notice not sent: " + url);
}

void WWWHandler::SocialOut(const std::string& json) {
    if (!isActiveAndEnabled()) return;
    StartCoroutine(Post(Page::Out, json));
}

engine::Routine WWWHandler::SocialUpdateCor(std::string json) { return Post(Page::Update, std::move(json)); }

bool WWWHandler::ErrorCheck(const Reply& reply, const std::string& url) {
    if (auto act = reply.Act())
        GlobalData::SendError(TextFormat::Format("web reply failed. act {0}, url {1}", *act, url));
    return false;
}

engine::Routine WWWHandler::Post(Page page, std::string json) {
    engine::Ref<WWWHandler> self(this);
    const std::string url = Url(page == Page::In       ? GlobalData::socialIn
                                : page == Page::Update ? GlobalData::social
                                                       : GlobalData::socialOut);
    for (;;) {
        platform::HttpRequestPtr req = platform::HttpClient::Shared().PostForm(url, {{"json", json}}, Options());
        platform::HttpRequestPtr done = co_await req;
        if (!self) co_return; // the handler went while the request ran
        GlobalData* gd = GlobalData::Instance();
        if (!gd) co_return;
        const int retry = GlobalData::networkRetry;

        if (done->isTransportError() || done->isHttpError()) {
            if (++failCount < retry) continue;
            failCount = 0;
            co_return;
        }
        const Reply reply = CheckReply(done->text());
        if (!reply.ok()) {
            if (++failCount < retry) continue;
            failCount = 0;
            if (page == Page::Update) co_return;
            // A reply that keeps failing its digest: back to the lobby.
            gd->nextSceneState = EnumSceneState::Es_LobbyScene;
            EventBag::Trigger(EnumEvent::EvPop_ErrorLobby);
            co_return;
        }
        if (!reply.result()) {
            if (ErrorCheck(reply, url)) co_return;
            if (page == Page::Out) {
                if (++failCount < retry) continue;
                failCount = 0;
                co_return;
            }
            if (failCount >= retry) {
                failCount = 0;
                EventBag::Invoke(EnumEvent::EvSl_UserUpdateStop);
                EventBag::Trigger(EnumEvent::EvPop_ErrorQuit);
                co_return;
            }
            ++failCount;
            continue;
        }
        failCount = 0;
        if (page == Page::Out) co_return;
        gd->socialString = reply.DataText();
        EventBag::Invoke(page == Page::In ? EnumEvent::EvSl_UserIn : EnumEvent::EvSl_UserUpdate);
        co_return;
    }
}

void RegisterWWWHandler(engine::ComponentRegistry& r) { r.Register<WWWHandler>(WWWHandler::kTypeName); }

} // namespace Tarvo::Lib
