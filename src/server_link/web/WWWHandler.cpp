#include "server_link/web/WWWHandler.h"

#include <string_view>

#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "platform/net/HttpClient.h"
#include "server_link/analytics/GameLog.h"
#include "server_link/web/Crypt.h"

namespace Tarvo::Lib {

// --- Reply form ---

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
    const auto v = it->get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

std::string WWWHandler::Reply::Srv() const {
    if (json.is_object()) {
        auto it = json.find("srv");
        if (it != json.end() && it->is_string()) return it->get<std::string>();
    }
    return "a";
}

WWWHandler::Reply WWWHandler::CheckReply(const std::string& body) {
    Reply r;
    const std::string_view sep = GlobalData::separator;
    const std::size_t at = body.find(sep);
    if (at == std::string::npos) return r;
    r.text = body.substr(0, at);
    const std::size_t digestAt = at + sep.size();
    const std::size_t next = body.find(sep, digestAt);
    const std::string digest = body.substr(digestAt, next == std::string::npos ? std::string::npos : next - digestAt);
    if (Crypt::GetMd5Hash(r.text) != digest) {
        r.check = ReplyCheck::BadDigest;
        return r;
    }
    return PlainReply(r.text);
}

WWWHandler::Reply WWWHandler::PlainReply(const std::string& body) {
    Reply r;
    r.text = body;
    r.json = JsonText::ParseOrDiscarded(body);
    r.check = r.json.is_discarded() || !r.json.is_object() ? ReplyCheck::BadJson : ReplyCheck::Ok;
    if (!r.ok()) r.json = nullptr;
    return r;
}

std::string WWWHandler::Url(const char* format) {
    const GlobalData* gd = GlobalData::Instance();
    // Until the server names the player's package code, the app's own stands in.
    return TextFormat::Format(format, GlobalData::urlbase(), gd ? gd->usr.uExt.sPack.value_or(gd->package) : "");
}

platform::HttpOptions WWWHandler::Options() {
    // No time-out of its own: the client's settings bound every request.
    return {};
}

GlobalData* WWWHandler::Gd() const {
    if (GlobalData* g = gData.get()) return g;
    return GlobalData::Instance();
}

// --- Life ---

void WWWHandler::Awake() {
    GlobalData* gd = GlobalData::Instance();
    if (gd) {
        gData = engine::Ref<GlobalData>(gd);
        GameLog::Install(*gd); // the store's economy lines go out through the server link
    }
    EventBag::AddListening(EnumEvent::EvNet_StageInfo, this, &WWWHandler::LoadStage);
    EventBag::AddListening(EnumEvent::EvNet_FBLogin, this, &WWWHandler::FBLogin);
    EventBag::AddListening(EnumEvent::EvNet_Usr, this, &WWWHandler::EvNet_Usr);
    EventBag::AddListening(EnumEvent::EvNet_UsrStage, this, &WWWHandler::EvNet_UsrStage);
    EventBag::AddListening(EnumEvent::EvNet_UsrAll, this, &WWWHandler::EvNet_UsrAll);
    EventBag::AddListening(EnumEvent::EvNet_Period, this, &WWWHandler::PeriodicCall);
    EventBag::AddListening(EnumEvent::EvNet_PeriodStop, this, &WWWHandler::PeriodicStop);
    EventBag::AddListening(EnumEvent::EvNet_NotiCall, this, &WWWHandler::SendNoti);
    EventBag::AddListening(EnumEvent::EvNet_SendJPCoin, this, &WWWHandler::SendJackpotCoin);
    EventBag::AddListening(EnumEvent::EvNet_GetJPCoin, this, &WWWHandler::JPCoin);
    EventBag::AddListening(EnumEvent::EvNet_PushUpdate, this, &WWWHandler::PushUpdate);
    EventBag::AddListening(EnumEvent::EvSl_Start, this, &WWWHandler::EvSl_Start);
    if (gd && !gd->webHandler) gd->webHandler = this;
}

// --- Refusals and retries ---

bool WWWHandler::CheckErrCode(int code, const std::string& srv) {
    if (code != 50) return true;
    const GlobalData* gd = Gd();
    const std::string known = gd ? gd->srv : std::string();
    if (srv == known) {
        EventBag::Trigger(EnumEvent::EvPop_Disconnected); // the login was taken over elsewhere
    } else {
        EventBag::Trigger(EnumEvent::EvPop_SrvChange);
        GlobalData::SendError(TextFormat::Format("web connection changed from {0} to {1}", known, srv));
    }
    return false;
}

bool WWWHandler::RetryAllowed(Rule rule, int& failcount) {
    if (rule == Rule::CountFirst) return ++failcount < GlobalData::networkRetry;
    const bool retry = failcount < GlobalData::networkRetry;
    ++failcount;
    return retry;
}

WWWHandler::Route WWWHandler::RoomRoute(RoomPage page) {
    switch (page) {
    case RoomPage::In: return Route::SocialIn;
    case RoomPage::Update: return Route::SocialUpdate;
    case RoomPage::Out: break;
    }
    return Route::SocialOut;
}

WWWHandler::Verdict WWWHandler::Judge(const platform::HttpRequest& done, bool noSeparatorIsM) {
    Verdict v;
    if (done.isTransportError()) {
        v.fail = Fail::T;
        return v;
    }
    v.reply = CheckReply(done.text());
    if (!v.reply.ok()) {
        // A body that is not the game's form counts as a digest failure unless the caller handles it.
        if (v.reply.check == ReplyCheck::NoSeparator && !noSeparatorIsM) {
            v.ended = true;
            return v;
        }
        v.fail = Fail::M;
        return v;
    }
    if (v.reply.result()) return v;
    if (auto act = v.reply.Act(); act && !CheckErrCode(*act, v.reply.Srv())) {
        v.ended = true;
        return v;
    }
    v.fail = Fail::R;
    return v;
}

// --- The generic request ---

void WWWHandler::GetWWWString(std::string url, platform::HttpFields wwwForm, ParseCallback callback,
                              GiveUpCallback giveUp) {
    StartCoroutine(GetWWWStringCor(std::move(url), std::move(wwwForm), std::move(callback), std::move(giveUp), 1));
}

engine::Routine WWWHandler::GetWWWStringCor(std::string url, platform::HttpFields form, ParseCallback callback,
                                            GiveUpCallback giveUp, int attempt) {
    engine::Ref<WWWHandler> self(this);
    platform::HttpOptions options;
    options.timeoutMs = kGetWWWStringTimeoutMs;
    options.connectTimeoutMs = kGetWWWStringTimeoutMs;
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().PostForm(url, form, options);
    if (!self) co_return;
    int& failcount = FailCount(Route::WWWString);

    // Transport errors and bad statuses are tried again, a bounded number of times with a growing pause;
    // then the request gives up.
    const bool transport = done->isTransportError();
    if (transport || done->responseCode() != 200) {
        if (transport) {
            engine::Log::Warning("web " + url + " " + done->error());
            ++failcount;
        } else {
            GlobalData::SendError(TextFormat::Format("web {0} response code {1}", url, done->responseCode()));
        }
        if (attempt >= kGetWWWStringMaxAttempts) {
            failcount = 0;
            if (giveUp) giveUp();
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(0.25f * static_cast<float>(1 << (attempt - 1)));
        if (!self) co_return;
        StartCoroutine(
            GetWWWStringCor(std::move(url), std::move(form), std::move(callback), std::move(giveUp), attempt + 1));
        co_return;
    }
    Verdict v = Judge(*done);
    if (v.ended) co_return;
    switch (v.fail) {
    case Fail::None:
        failcount = 0;
        if (callback) callback(v.reply.json);
        co_return;
    case Fail::M:
    case Fail::R:
        if (RetryAllowed(v.fail == Fail::M ? Rule::CountFirst : Rule::TestFirst, failcount)) break;
        failcount = 0;
        if (giveUp) giveUp();
        co_return;
    case Fail::T: co_return; // handled above
    }
    StartCoroutine(
        GetWWWStringCor(std::move(url), std::move(form), std::move(callback), std::move(giveUp), attempt + 1));
}

void RegisterWWWHandler(engine::ComponentRegistry& r) { r.Register<WWWHandler>(WWWHandler::kTypeName); }

} // namespace Tarvo::Lib
