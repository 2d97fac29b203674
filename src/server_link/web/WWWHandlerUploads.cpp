// The record uploads: usr.php (the player), usrAll.php (the player with the selected stage's common part
// and room class part) and usrStage.php (the two stage parts). Fire and forget: a dropped upload changes
// nothing on the device, whose records travel with the next upload.

#include <exception>

#include "core/events/EventBag.h"
#include "core/json/RecordJson.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilTime.h"
#include "engine/base/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "server_link/errors/UDPPacket.h"
#include "server_link/web/Crypt.h"
#include "server_link/web/WWWHandler.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

// The four player fields every player upload refreshes in place.
void RefreshPlayer(GlobalData& gd) {
    gd.usr.ver = UtilTime::TimeVer();
    gd.usr.appver = UDPPacket::AppVersionNumber();
    if (gd.udpCoinData) gd.usr.uLoc.udpCoData = RecordTextOf(*gd.udpCoinData, JsonNulls::Write);
    gd.usr.uLoc.udpBoData = RecordTextOf(gd.udpBoData, JsonNulls::Write);
}

Json PlayerObject(const GlobalData& gd) {
    Json j = Json::object();
    j["usr"] = gd.usr.ToJson(JsonNulls::Write);
    return j;
}

// The selected stage's two parts as their upload texts; nothing when the record is missing.
bool StageTexts(GlobalData& gd, std::string& comm, std::string& rclass) {
    auto it = gd.userStageData.find(gd.selectSNo);
    if (it == gd.userStageData.end()) {
        engine::Log::Warning(TextFormat::Format("upload: no record of stage {0}", gd.selectSNo));
        return false;
    }
    Json c = Json::object();
    c["usrStageComm"] = RecordToJson(it->second.comm, JsonNulls::Write);
    comm = RecordText(c);
    Json r = Json::object();
    const UserStageClass* part = it->second.RoomClass(gd.selectRClass);
    r["usrStageClass"] = part ? RecordToJson(*part, JsonNulls::Write) : Json();
    rclass = RecordText(r);
    return true;
}

std::string Code(const std::string& md5) { return UtilTime::Opt(md5); }

} // namespace

platform::HttpFields WWWHandler::UsrForm(const GlobalData& gd, const std::string& json) {
    const std::string md5 = Crypt::GetMd5Hash(json);
    return {{"code", Code(md5)},
            {"uid", std::to_string(gd.usr.uInfo.uid)},
            {"uniq", gd.uniq},
            {"json", json},
            {"md5", md5}};
}

platform::HttpFields WWWHandler::UsrAllForm(const GlobalData& gd, const std::string& json, const std::string& json1,
                                            const std::string& json2) {
    const std::string md5 = Crypt::GetMd5Hash(json);
    return {{"code", Code(md5)},
            {"uid", std::to_string(gd.usr.uInfo.uid)},
            {"uniq", gd.uniq},
            {"sno", std::to_string(gd.selectSNo)},
            {"rc", std::to_string(gd.selectRClass)},
            {"json", json},
            {"json1", json1},
            {"json2", json2},
            {"md5", md5},
            {"md51", Crypt::GetMd5Hash(json1)},
            {"md52", Crypt::GetMd5Hash(json2)}};
}

platform::HttpFields WWWHandler::UsrStageForm(const GlobalData& gd, const std::string& json, const std::string& json2) {
    const std::string md5 = Crypt::GetMd5Hash(json);
    return {{"code", Code(md5)},
            {"uid", std::to_string(gd.usr.uInfo.uid)},
            {"uniq", gd.uniq},
            {"sno", std::to_string(gd.selectSNo)},
            {"rc", std::to_string(gd.selectRClass)},
            {"json", json},
            {"json2", json2},
            {"md5", md5},
            {"md52", Crypt::GetMd5Hash(json2)}};
}

std::string WWWHandler::FormSummary(const platform::HttpFields& form) {
    // The body holds the player record and the login stamp: the report names its size and digest only.
    const std::string body = platform::Url::FormEncode(form);
    return TextFormat::Format("{0} bytes md5 {1}", body.size(), Crypt::GetMd5Hash(body));
}

void WWWHandler::EvNet_Usr() {
    GlobalData* gd = Gd();
    if (!gd) return;
    RefreshPlayer(*gd);
    StartCoroutine(SendUsrCor(RecordText(PlayerObject(*gd))));
}

void WWWHandler::EvNet_UsrAll() {
    GlobalData* gd = Gd();
    if (!gd) return;
    RefreshPlayer(*gd);
    std::string comm, rclass;
    if (!StageTexts(*gd, comm, rclass)) return;
    StartCoroutine(SendUsrAllCor(PlayerObject(*gd), std::move(comm), std::move(rclass)));
}

void WWWHandler::EvNet_UsrStage() {
    GlobalData* gd = Gd();
    if (!gd) return;
    std::string comm, rclass;
    if (!StageTexts(*gd, comm, rclass)) return;
    StartCoroutine(SendUsrStageCor(std::move(comm), std::move(rclass)));
}

bool WWWHandler::UploadRetry(Fail fail, const char* page, long status, const platform::HttpFields& form,
                             int& failcount) {
    switch (fail) {
    case Fail::T:
        if (RetryAllowed(Rule::CountFirst, failcount)) return true;
        failcount = 0;
        if (++wwwcnt == kUploadStreakReport) {
            const GlobalData* gd = Gd();
            GlobalData::SendError(TextFormat::Format("send {0} failed, errcode {1}, spack {2}, json {3}", page, status,
                                                     gd ? gd->usr.uExt.sPack.value_or("") : std::string(),
                                                     FormSummary(form)));
        }
        return false;
    case Fail::M: return RetryAllowed(Rule::CountFirst, failcount); // a give-up keeps the counter
    case Fail::R:
        if (RetryAllowed(Rule::TestFirst, failcount)) return true;
        failcount = 0;
        return false;
    case Fail::None: break;
    }
    return false;
}

engine::Routine WWWHandler::SendUsrCor(std::string json) {
    engine::Ref<WWWHandler> self(this);
    GlobalData* gd = Gd();
    if (!gd) co_return;
    const platform::HttpFields form = UsrForm(*gd, json);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().PostForm(Url(GlobalData::usrUrl), form,
                                                                                     Options());
    if (!self) co_return;
    int& failcount = FailCount(Route::Usr);
    const Verdict v = Judge(*done);
    if (v.fail != Fail::T) wwwcnt = 0; // any reply ends the streak
    if (v.ended) co_return;
    if (v.fail == Fail::None) {
        failcount = 0;
        co_return;
    }
    if (UploadRetry(v.fail, "usr", done->responseCode(), form, failcount)) StartCoroutine(SendUsrCor(std::move(json)));
}

engine::Routine WWWHandler::SendUsrStageCor(std::string json, std::string json2) {
    engine::Ref<WWWHandler> self(this);
    GlobalData* gd = Gd();
    if (!gd) co_return;
    const platform::HttpFields form = UsrStageForm(*gd, json, json2);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().PostForm(Url(GlobalData::usrStageUrl), form,
                                                                                     Options());
    if (!self) co_return;
    int& failcount = FailCount(Route::UsrStage);
    const Verdict v = Judge(*done);
    if (v.fail != Fail::T) wwwcnt = 0;
    if (v.ended) co_return;
    if (v.fail == Fail::None) {
        failcount = 0;
        co_return;
    }
    if (UploadRetry(v.fail, "usrstage", done->responseCode(), form, failcount))
        StartCoroutine(SendUsrStageCor(std::move(json), std::move(json2)));
}

engine::Routine WWWHandler::SendUsrAllCor(nlohmann::ordered_json usr, std::string json1, std::string json2) {
    engine::Ref<WWWHandler> self(this);
    GlobalData* gd = Gd();
    if (!gd) co_return;
    // Each attempt stamps the player text afresh, so its digest and code change while the stage texts stay.
    usr["usr"]["ver"] = UtilTime::TimeVer();
    const platform::HttpFields form = UsrAllForm(*gd, RecordText(usr), json1, json2);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().PostForm(Url(GlobalData::usrAllUrl), form,
                                                                                     Options());
    if (!self) co_return;
    int& failcount = FailCount(Route::UsrAll);
    if (!done->isTransportError()) wwwcnt = 0;
    // The reply is read once: the verdict holds it, and a reply that cannot be read leaves the
    // verdict's judging before it has done anything.
    const Verdict v = Judge(*done);
    if (!done->isTransportError()) {
        const ReplyCheck check = v.reply.check;
        // A reply that cannot be read ends the upload; the counter stays.
        if (check == ReplyCheck::NoSeparator || check == ReplyCheck::BadJson) {
            GlobalData::SendError(TextFormat::Format("usrall receive err, msg {0}",
                                                     check == ReplyCheck::NoSeparator ? "no separator" : "bad json"));
            co_return;
        }
    }
    if (v.ended) co_return;
    if (v.fail == Fail::None) {
        failcount = 0;
        co_return;
    }
    if (UploadRetry(v.fail, "usrall", done->responseCode(), form, failcount))
        StartCoroutine(SendUsrAllCor(std::move(usr), std::move(json1), std::move(json2)));
}

} // namespace Tarvo::Lib
