// The first web request (first.php) and the hand-over of its game data and player record.
#include <algorithm>
#include <exception>

#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/RecordJson.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/records/user/User.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/ExpSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilFile.h"
#include "core/util/UtilNetwork.h"
#include "core/util/UtilPrefs.h"
#include "core/util/UtilTime.h"
#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/GameObject.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/net/HttpClient.h"
#include "platform/services/PurchaseService.h"
#include "server_link/web/Crypt.h"
#include "server_link/web/WWWHandler.h"
#include "title_lobby/title/Title.h"

namespace Tarvo::LoadScene::StageLoad {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::GlobalData;
using Lib::TextFormat;
using Lib::UtilPrefs;
using Json = nlohmann::ordered_json;

namespace {

const char* PlatformText(int code) {
    switch (code) {
    case 0: return "fb";
    case 1: return "go";
    case 2: return "lu";
    case 3: return "ap";
    default: return nullptr;
    }
}

// The request as reports carry it: the identity and its check code stay on the device.
std::string Redacted(const std::string& request) {
    Json doc = Lib::JsonText::ParseOrDiscarded(request);
    if (!doc.is_object()) return request;
    for (const char* key : {"uuid", "code", "regid"})
        if (doc.contains(key)) doc[key] = "***";
    return doc.dump();
}

std::optional<std::int64_t> IntOf(const Json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_string()) {
        try {
            std::size_t used = 0;
            const std::string s = it->get<std::string>();
            const long long v = std::stoll(s, &used);
            if (used == s.size()) return v;
        } catch (const std::exception&) {}
    }
    return std::nullopt;
}

} // namespace

std::string Title::GetFirstJson() {
    GlobalData& g = *gData;
    Json doc = Json::object();
    const int code = g.loginplatform;
    if (const char* pf = PlatformText(code)) doc["pf"] = pf;
    else GlobalData::SendError(TextFormat::Format("invalid pf {0}", code));
    std::string identity = g.uuid;
    if (code == 2 || code == 3) {
        identity = engine::Application::DeviceUniqueIdentifier();
        identity.erase(std::remove(identity.begin(), identity.end(), '-'), identity.end());
    }
    std::string uuid = identity;
    if (uuid.size() > static_cast<std::size_t>(kIdentityLength)) {
        // The error channel is clear text: the identity is never written to it.
        GlobalData::SendError("uuId length not match, ***");
        uuid.resize(static_cast<std::size_t>(kIdentityLength));
    }
    g.uuid = uuid;
    doc["uuid"] = uuid;
    doc["uid"] = g.usr.pf == g.loginplatform ? UtilPrefs::GetInt(uidstr, 0) : 0;
    g.uniq = Lib::UtilTime::Uniq();
    doc["uniq"] = g.uniq;
    doc["base"] = g.aabBase;
    doc["ver"] = engine::Application::Version();
    g.optcode = Lib::UtilTime::Opt(uuid);
    doc["code"] = g.optcode;
    doc["regid"] = identity;
    return doc.dump();
}

void Title::ShowWait(bool shown) {
    if (GlobalData* g = gData.get(); g && g->waitImage) g->waitImage->SetActive(shown);
}

void Title::QuitPopup() {
    gData->commonPopupString = Lib::TextModule::KeyString::titlefail;
    EventBag::Trigger(EnumEvent::EvPop_ErrorQuitMsg);
}

engine::Routine Title::WebLoad(std::string jsonStr) {
    GlobalData& g = *gData;
    platform::HttpRequestPtr done;
    for (;;) {
        platform::HttpOptions options;
        options.timeoutMs = kFirstTimeoutMs;
        done = co_await platform::HttpClient::Shared().PostMultipart(Lib::WWWHandler::Url(GlobalData::url),
                                                                     {{"json", jsonStr}}, options);
        if (!done->isTransportError() && !done->isHttpError()) break;
        engine::Log::Info("web connect first failed.\r\n" + done->error());
        ++failCount;
        if (failCount < GlobalData::networkRetry) {
            engine::Log::Info(TextFormat::Format("retry {0}", failCount));
            if (screenChanged) ShowWait(true);
            continue;
        }
        while (!screenChanged) co_await engine::NextFrame{};
        ShowWait(false);
        const std::string report = "web connect first failed.\r\n" + done->error() + "\r\n" + Redacted(jsonStr);
        if (webConnId == 1) {
            failCount = 0;
            webConnId = 2;
            EventBag::Trigger(EnumEvent::EvPop_SrvChange);
            GlobalData::SendError(report);
            co_return;
        }
        GlobalData::SendError(report);
        if (Lib::UtilNetwork::IsOnline()) {
            QuitPopup();
        } else {
            EventBag::Invoke(EnumEvent::EvPop_ErrorQuit);
        }
        co_return;
    }
    if (done->responseCode() != 200)
        GlobalData::SendError(
            TextFormat::Format("web first response code {0}, json {1}", done->responseCode(), Redacted(jsonStr)));

    // The store must be ready before the shop's prices are used; nothing else starts it at the title.
    platform::PurchaseService& store = platform::PurchaseService::Current();
    if (!store.IsInitialized()) store.Initialize({});
    while (!platform::PurchaseService::Current().IsInitialized()) co_await engine::NextFrame{};

    g.sep[0] = GlobalData::separator;
    const std::string& body = done->text();
    const std::size_t first = body.find(g.sep[0]);
    if (first == std::string::npos) {
        // A reply of no known form: the global error handling answers with the quit popup.
        engine::Log::Error("first reply without separator: " + body.substr(0, 200));
        co_return;
    }
    const std::string text = body.substr(0, first);
    const std::size_t digestAt = first + g.sep[0].size();
    const std::size_t second = body.find(g.sep[0], digestAt);
    const std::string digest = body.substr(digestAt,
                                           second == std::string::npos ? std::string::npos : second - digestAt);
    if (Lib::Crypt::GetMd5Hash(text) != digest) {
        ++failCount;
        if (failCount < GlobalData::networkRetry) {
            StartCoroutine(WebLoad(jsonStr));
            co_return;
        }
        // The reply cannot be trusted: the game goes on with the game data it holds, and only that.
        GlobalData::SendError("first md5 not match, " + Redacted(jsonStr));
        LobbyLoadOld();
        co_return;
    }
    Json reply = Lib::JsonText::ParseOrDiscarded(text);
    if (reply.is_discarded()) {
        GlobalData::SendError(
            TextFormat::Format("web connection failed. error {0}, message {1}", "not JSON", text.substr(0, 200)));
        QuitPopup();
        co_return;
    }
    const bool result = reply.is_object() && reply.contains("result") && reply["result"].is_boolean() &&
                        reply["result"].get<bool>();
    if (!result) {
        const bool below = failCount < GlobalData::networkRetry;
        ++failCount;
        if (below) {
            if (screenChanged) ShowWait(true);
            co_await engine::WaitForSeconds(resendWait);
            StartCoroutine(WebLoad(jsonStr));
            co_return;
        }
        ShowWait(false);
        GlobalData::SendError("first load false, " + Redacted(jsonStr));
        while (!screenChanged) co_await engine::NextFrame{};
        QuitPopup();
        co_return;
    }
    co_await ApplyReply(std::move(reply), std::move(jsonStr));
}

engine::Routine Title::ApplyReply(Json reply, std::string jsonStr) {
    GlobalData& g = *gData;
    failCount = 0;
    engine::Log::Info("web conn successful");
    ShowWait(false);
    if (auto srv = reply.find("srv"); srv != reply.end() && srv->is_string()) g.srv = srv->get<std::string>();
    auto dataIt = reply.find("data");
    if (dataIt == reply.end() || !dataIt->is_object()) {
        engine::Log::Error("first reply without data");
        co_return;
    }
    const Json& data = *dataIt;
    if (IntOf(data, "reconn") == 1) {
        EventBag::Invoke(EnumEvent::EvPop_OtherLogin);
        co_return;
    }

    // The player id.
    int playerId = UtilPrefs::GetInt(uidstr, 0);
    if (const auto uid = IntOf(data, "uid")) {
        if (*uid == 0) {
            GlobalData::SendError(TextFormat::Format("first uid 0, spack {0}, json {1}", g.usr.uExt.sPack.value_or(""),
                                                     Redacted(jsonStr)));
            UtilPrefs::SetInt(uidstr, 0);
            // A server that cannot give an id is asked again a few times, each after a longer wait.
            if (zeroUidPosts_ >= kZeroUidRetries) {
                QuitPopup();
                co_return;
            }
            const float wait = resendWait * static_cast<float>(zeroUidPosts_);
            ++zeroUidPosts_;
            if (wait > 0) co_await engine::WaitForSeconds(wait);
            StartCoroutine(WebLoad(GetFirstJson()));
            co_return;
        }
        if (*uid != playerId) UtilPrefs::SetInt(uidstr, static_cast<int>(*uid));
        playerId = static_cast<int>(*uid);
    }
    playerId_ = playerId;

    // The app and bundle numbers and the error collector.
    auto aabIt = data.find("aab");
    const Json aab = aabIt != data.end() && aabIt->is_object() ? *aabIt : Json::object();
    const auto base = IntOf(aab, "base"), ver = IntOf(aab, "ver"), newBase = IntOf(aab, "newBase"),
               newVer = IntOf(aab, "newVer");
    auto errUrl = aab.find("errUrl");
    if (!base || !ver || !newBase || !newVer || errUrl == aab.end() || !errUrl->is_string()) {
        engine::Log::Error("first reply: aab incomplete");
        co_return;
    }
    GlobalData::SetErrorUrl(errUrl->get<std::string>());
    GlobalData::SetErrorPort(static_cast<int>(IntOf(aab, "errPort").value_or(GlobalData::errorPortDefault)));
    if (IntOf(aab, "fUpdate") == 1) {
        EventBag::Trigger(EnumEvent::EvPop_StoreUpdate);
        co_return;
    }

    auto gDataIt = data.find("gData");
    if (gDataIt != data.end() && gDataIt->is_object()) {
        const Json& gd = *gDataIt;
        if (auto opt = gd.find("opt"); opt != gd.end() && opt->is_object()) {
            if (auto exp = opt->find("exp"); exp != opt->end() && exp->is_object()) {
                if (auto rate = exp->find("nextRate"); rate != exp->end() && rate->is_number()) {
                    g.exp.nextRate = rate->get<float>();
                    g.usr.uInfo.nExp = g.GetNextExp(g.usr.uInfo.lev);
                }
            }
        }
    }

    if (const auto failed = TakeOverUser(data, playerId, jsonStr)) {
        failCount = 0;
        GlobalData::SendError(TextFormat::Format("parsing usr fail, msg {0}, json {1}", *failed, Redacted(jsonStr)));
        QuitPopup();
        co_return;
    }
    RestoreAnalytics();
    if (g.loginplatform == 2) {
        const int portrait = g.usr.uExt.portrait;
        if (portrait < 1) {
            g.userPortrait = g.defaultPortrait;
        } else {
            g.userPortrait = engine::Sprite{};
            g.userPortrait.name = "Common/portraits/" + std::to_string(portrait);
        }
        EventBag::Invoke(EnumEvent::EvTop_PhotoChange);
    }
    if (*newBase > g.aabBase) {
        EventBag::Trigger(EnumEvent::EvPop_StoreUpdateSelect);
        co_return;
    }
    if (auto noti = data.find("noti"); noti != data.end() && noti->is_object() && !noti->empty()) {
        const Json copy = *noti;
        Lib::WWWHandler::SetNoti(copy);
        if (g.shutDownWait) {
            if (engine::Clock::UtcNowMs() >= g.maintenanceStartTimeMs) co_return;
            co_await Lib::UtilRoutine::WaitPopup();
        }
    }
    if (auto regid = data.find("regid"); regid != data.end()) engine::Log::Info("regid : " + regid->dump());
    StartCoroutine(ShowTip());
    EventBag::Invoke(EnumEvent::EvNet_GiftList);
    EnsureLocalHandler();
    if (gDataIt == data.end()) {
        QuitPopup();
        co_return;
    }
    if (!gDataIt->is_object() || gDataIt->empty()) {
        LobbyLoadOld();
        co_return;
    }
    HandOver(*gDataIt);
}

std::optional<std::string> Title::TakeOverUser(const Json& data, int playerId, const std::string& json) {
    GlobalData& g = *gData;
    auto usr = data.find("usr");
    if (usr == data.end()) {
        GlobalData::SendError(TextFormat::Format("gdata usr not exist, spack {0}, json {1}",
                                                 g.usr.uExt.sPack.value_or(""), Redacted(json)));
        UpdateUser();
        return std::nullopt;
    }
    if (!usr->is_object()) return std::string("usr is not an object");
    if (usr->empty()) {
        g.usr.uInfo.uid = playerId;
        UpdateUser();
        return std::nullopt;
    }
    const std::optional<std::string> pack = g.usr.uExt.sPack;
    auto read = Lib::ReadUserAnyForm(*usr);
    if (!read) return read.error();
    // The device's own record of this player wins when it is newer: the game ended before its last
    // upload landed (or was killed), and the server's copy is sent the device's at once.
    std::optional<Lib::User> kept = Lib::User::Load(g.loginplatform);
    const bool deviceNewer = kept && kept->uInfo.uid == playerId && kept->ver > read->usr.ver;
    g.usr = deviceNewer ? std::move(*kept) : std::move(read->usr);
    if (!deviceNewer && (read->fromOldForm || g.usr.appver <= kUpgradeAppVer)) g.upgradeuser = true;
    g.usr.uExt.sPack = pack;
    g.isFirst = false;
    UpdateUser();
    g.topCoin = g.usr.uInfo.coin;
    if (deviceNewer) {
        engine::Log::Info(TextFormat::Format(
            "title: the device's player (version {0}) is newer than the server's ({1})", g.usr.ver, read->usr.ver));
        EventBag::Invoke(EnumEvent::EvNet_Usr);
    }
    return std::nullopt;
}

void Title::RestoreAnalytics() {
    GlobalData& g = *gData;
    auto& loc = g.usr.uLoc;
    const auto blank = [](const std::optional<std::string>& s) { return !s || s->empty() || *s == "null"; };
    g.udpCoinData = Lib::CoinAnalyticsData{};
    if (!blank(loc.udpCoData)) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(*loc.udpCoData);
        if (auto read = Lib::RecordFromJson<Lib::CoinAnalyticsData>(doc)) g.udpCoinData = *read;
        else engine::Log::Warning("coin analytics record not readable: " + read.error());
    }
    if (auto old = UtilPrefs::GetString(GlobalData::udpbostr)) {
        loc.udpBoData = *old;
        UtilPrefs::RemoveKey(GlobalData::udpbostr);
    }
    g.udpBoData = Lib::BoAnalyticsData{};
    if (!blank(loc.udpBoData)) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(*loc.udpBoData);
        if (auto read = Lib::RecordFromJson<Lib::BoAnalyticsData>(doc)) g.udpBoData = *read;
        else engine::Log::Warning("boost analytics record not readable: " + read.error());
    }
    g.udpBoData.Init(g);
}

void Title::UpdateUser() {
    GlobalData& g = *gData;
    Lib::User& u = g.usr;
    if (u.uExt.name.empty()) u.uExt.name = "g" + std::to_string(playerId_); // digits need no escaping
    const std::int64_t n = g.GetNextExp(u.uInfo.lev);
    if (n < u.uInfo.nExp && u.uInfo.exp >= n) u.uInfo.exp = n - 1;
    u.uInfo.nExp = n;
    u.pf = g.loginplatform;
    g.isTutorial = u.uLoc.tutorial == 1;
    if (g.isTutorial) g.isFirst = true;
    for (auto it = g.userStageData.begin(); it != g.userStageData.end();) {
        if (it->second.uid != playerId_) it = g.userStageData.erase(it);
        else ++it;
    }
}

void Title::EnsureLocalHandler() {
    GlobalData& g = *gData;
    if (g.networkHandler) return;
    auto* local = g.gameObject()->AddComponent<Lib::LocalHandler>();
    g.networkHandler = engine::Ref<Lib::INetworkHandler>(local);
}

void Title::HandOver(const Json& gameData) {
    GlobalData& g = *gData;
    auto* local = dynamic_cast<Lib::LocalHandler*>(g.networkHandler.get());
    if (!local) {
        engine::Log::Error("title: no in-app server for the game data");
        return;
    }
    if (auto parsed = local->SetGameData(gameData); !parsed)
        GlobalData::SendError("game data not applied whole: " + parsed.error());
    Lib::SendAct(g, 20000);
    LobbyLoad();
}

void Title::LobbyLoadOld() {
    engine::Log::Info("lobbyload old");
    ShowWait(false);
    StartCoroutine(ShowTip());
    EnsureLocalHandler();
    std::string text = Lib::UtilFile::LoadFile(engine::Application::PersistentDataPath() + kStoredGameData);
    if (text.empty()) {
        if (auto builtIn = engine::Assets::Get().Text(kBuiltInGameData)) text = *builtIn;
    }
    const Json doc = Lib::JsonText::ParseOrDiscarded(text);
    if (!doc.is_object()) {
        engine::Log::Error("title: no stored game data to go on with");
        return;
    }
    HandOver(doc);
}

} // namespace Tarvo::LoadScene::StageLoad
