// Calls that no path of the game starts yet: the Facebook token exchange (fbLogin.php), the weekday
// mission list (missionDow.php) and the gift list (gift.php). The first two are GETs whose JSON travels
// in the query and whose replies are plain JSON without a digest.

#include "core/events/EventBag.h"
#include "core/json/RecordJson.h"
#include "core/records/mission/DailyMissionReward.h"
#include "core/records/mission/MissionDataNew.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "server_link/web/WWWHandler.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

std::string QueryUrl(const char* format, const std::string& json) {
    return WWWHandler::Url(format) + "?json=" + platform::Url::Escape(json);
}

} // namespace

std::string WWWHandler::FbLoginJson(const GlobalData& gd) {
    Json j = Json::object();
    j["uid"] = gd.usr.uInfo.uid;
    j["act"] = 6;
    j["data"] = Json{{"fb_exchange_token", gd.facebookKey}, {"fbId", gd.facebookID}};
    return RecordText(j);
}

std::string WWWHandler::MissionJson(const GlobalData& gd) {
    Json j = Json::object();
    j["uid"] = gd.usr.uInfo.uid;
    j["act"] = 21;
    j["data"] = Json{{"dow", engine::Clock::LocalNow().weekday}};
    return RecordText(j);
}

std::string WWWHandler::GiftListJson(const GlobalData& gd) {
    Json j = Json::object();
    j["uid"] = gd.usr.uInfo.uid;
    j["uniq"] = gd.uniq;
    j["gid"] = gd.usr.uLoc.gid;
    return j.dump(2);
}

// --- Facebook token exchange ---

void WWWHandler::FBLogin() {
    const GlobalData* gd = Gd();
    if (!gd) return;
    // The address carries the access token: it is never written to the log.
    StartCoroutine(FbLoginCor(QueryUrl(GlobalData::fbLogin, FbLoginJson(*gd))));
}

engine::Routine WWWHandler::FbLoginCor(std::string url) {
    engine::Ref<WWWHandler> self(this);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().Get(url, Options());
    if (!self) co_return;
    int& failcount = FailCount(Route::FbLogin);
    if (done->isTransportError()) {
        if (RetryAllowed(Rule::CountFirst, failcount)) StartCoroutine(FbLoginCor(std::move(url)));
        else failcount = 0;
        co_return;
    }
    const Reply reply = PlainReply(done->text());
    if (reply.result()) {
        failcount = 0;
        const Json* data = nullptr;
        if (auto it = reply.json.find("data"); it != reply.json.end() && it->is_object()) data = &*it;
        const auto token = data ? data->find("access_token") : Json::const_iterator();
        const auto expires = data ? data->find("expires_in") : Json::const_iterator();
        if (!data || token == data->end() || !token->is_string() || expires == data->end() ||
            !expires->is_number_integer()) {
            engine::Log::Warning("fbLogin: the reply has no token");
            co_return;
        }
        // Seconds from the epoch.
        const engine::DateTime expiry = engine::Clock::ToDateTime(expires->get<std::int64_t>() * 1000, 0);
        if (tokenSink) tokenSink(token->get<std::string>(), expiry);
        co_return;
    }
    if (reply.ok()) {
        if (auto act = reply.Act(); act && !CheckErrCode(*act, reply.Srv())) co_return;
    }
    if (RetryAllowed(Rule::TestFirst, failcount)) StartCoroutine(FbLoginCor(std::move(url)));
    else failcount = 0;
}

// --- Weekday missions ---

void WWWHandler::EvNet_MissionReset() {
    const GlobalData* gd = Gd();
    if (!gd) return;
    StartCoroutine(MissionCor(QueryUrl(GlobalData::missiondowUrl, MissionJson(*gd)), false));
}

engine::Routine WWWHandler::MissionCor(std::string url, bool popup) {
    engine::Ref<WWWHandler> self(this);
    if (GlobalData* gd = Gd(); popup && gd && gd->waitImage) gd->waitImage->SetActive(true);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().Get(url, Options());
    if (!self) co_return;
    int& failcount = FailCount(Route::Mission);
    GlobalData* gd = Gd();
    if (!gd) co_return;
    if (done->isTransportError()) {
        if (RetryAllowed(Rule::CountFirst, failcount)) StartCoroutine(MissionCor(std::move(url), true));
        else failcount = 0;
        co_return;
    }
    const Reply reply = PlainReply(done->text());
    if (done->responseCode() != 200)
        GlobalData::SendError(TextFormat::Format("web mission response code {0}", done->responseCode()));
    const Json* mission = nullptr;
    if (reply.result()) {
        if (auto data = reply.json.find("data"); data != reply.json.end() && data->is_object())
            if (auto m = data->find("mission"); m != data->end() && m->is_object()) mission = &*m;
    }
    if (!mission) {
        if (reply.result()) engine::Log::Warning("missionDow: the reply has no mission");
        if (RetryAllowed(Rule::TestFirst, failcount)) StartCoroutine(MissionCor(std::move(url), true));
        else failcount = 0;
        co_return;
    }
    if (auto info = mission->find("info"); info != mission->end() && info->is_object()) {
        auto reward = RecordFromJson<DailyMissionReward>(*info);
        if (reward) {
            gd->dailyMissionRewards = std::move(*reward);
            gd->usr.uExt.miCom = std::vector<std::int64_t>(gd->dailyMissionRewards.completeCnt.size(), 0);
        } else {
            engine::Log::Warning("missionDow: info is not readable, " + reward.error());
        }
    }
    if (auto val = mission->find("val"); val != mission->end() && val->is_array()) {
        for (const Json& el : *val) {
            auto m = RecordFromJson<MissionDataNew>(el);
            if (!m) {
                engine::Log::Warning("missionDow: a mission is not readable, " + m.error());
                continue;
            }
            gd->dailyMissionData[m->sNo] = std::move(*m);
        }
        gd->usr.uExt.miSet.clear();
        gd->usr.uExt.miGet.clear();
    }
    failcount = 0;
    if (popup) {
        if (gd->waitImage) gd->waitImage->SetActive(false);
        EventBag::Trigger(EnumEvent::EvUI_Mission);
    } else {
        gd->usr.uExt.miDay = UtilTime::DayLocal(0);
    }
}

// --- Gift list ---

void WWWHandler::GetGiftList() {
    const GlobalData* gd = Gd();
    if (!gd) return;
    StartCoroutine(GetGiftCor(GiftListJson(*gd)));
}

engine::Routine WWWHandler::GetGiftCor(std::string json) {
    // The reply is read and let go: nothing of it is used.
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().PostForm(Url(GlobalData::giftlistUrl),
                                                                                     {{"json", json}}, Options());
    (void)done;
}

} // namespace Tarvo::Lib
