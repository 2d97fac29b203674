// Notices and jackpots: the periodic notice poll (noti.php) and the ultra-win poll, the notification
// document's application, the stage jackpot amounts (jpcoin.php), the jackpot hand-over (jp.php) and the
// popup notice display. Server times are Korea Standard Time; every comparison is made in UTC.

#include <algorithm>
#include <optional>

#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "core/json/RecordJson.h"
#include "core/records/notice/EnumNoticeType.h"
#include "core/records/notice/NotiPopupData.h"
#include "core/records/notice/UltraNoti.h"
#include "core/records/notice/WinData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/JPSetting.h"
#include "core/settings/NotiSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/Preferences.h"
#include "server_link/web/WWWHandler.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

bool HasValues(const Json& j) {
    if (j.is_null()) return false;
    if (j.is_array() || j.is_object()) return !j.empty();
    if (j.is_string()) return !j.get_ref<const std::string&>().empty();
    return true;
}

const Json* Key(const Json& doc, const char* key) {
    if (!doc.is_object()) return nullptr;
    auto it = doc.find(key);
    return it == doc.end() ? nullptr : &*it;
}

// A yyyyMMddHHmm stamp read as a civil time: its unix milliseconds as if it were UTC.
std::optional<std::int64_t> StampMs(std::int64_t stamp) {
    if (stamp < 0) return std::nullopt;
    engine::DateTime d;
    d.minute = static_cast<int>(stamp % 100);
    d.hour = static_cast<int>(stamp / 100 % 100);
    d.day = static_cast<int>(stamp / 10000 % 100);
    d.month = static_cast<int>(stamp / 1000000 % 100);
    const std::int64_t year = stamp / 100000000;
    if (year < 1 || year > 9999 || d.month < 1 || d.month > 12 || d.hour > 23 || d.minute > 59 || d.day < 1 ||
        d.day > engine::Clock::DaysInMonth(static_cast<int>(year), d.month))
        return std::nullopt;
    d.year = static_cast<int>(year);
    return engine::Clock::ToUnixMs(d, 0);
}

std::int64_t UtcMinuteNow() {
    const engine::DateTime d = engine::Clock::UtcNow();
    return ((static_cast<std::int64_t>(d.YyyyMmDd()) * 100 + d.hour) * 100) + d.minute;
}

void AppendWins(GlobalData& gd, const Json& list, EnumNoticeType type, std::vector<int>* stages) {
    for (const Json& el : list) {
        auto win = RecordFromJson<WinData>(el);
        if (!win) {
            engine::Log::Warning("notice: a win entry is not readable, " + win.error());
            continue;
        }
        win->type = type;
        if (stages) stages->push_back(win->sNo);
        gd.noticeData.push_back(std::move(*win));
    }
}

bool Listed(const std::vector<NotiPopupData>& list, const NotiPopupData& n) {
    return std::any_of(list.begin(), list.end(), [&](const NotiPopupData& o) { return o.stDayHM == n.stDayHM; });
}

void StoreMaintenance(const GlobalData& gd) {
    platform::Preferences& prefs = platform::Preferences::Current();
    prefs.SetString(GlobalData::kMaintenanceKey, Json(gd.maintenanceStage).dump());
    prefs.Save();
}

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

void ApplyStageLock(GlobalData& gd, const Json& list) {
    std::vector<int> numbers;
    for (const Json& el : list)
        if (el.is_number_integer()) numbers.push_back(el.get<int>());
    switch (gd.enumSceneState) {
    case EnumSceneState::Es_LoadingScene:
    case EnumSceneState::Es_LobbyScene:
        for (int sno : numbers) {
            if (!gd.stageInfo.count(sno) || Contains(gd.maintenanceStage, sno)) continue;
            gd.maintenanceStage.push_back(sno);
            // The icon refresh reads the stage from the selection; the stage being entered stays selected.
            const int selected = gd.selectSNo;
            gd.selectSNo = sno;
            EventBag::Invoke(EnumEvent::EvLobby_StageIconUpdate);
            gd.selectSNo = selected;
        }
        break;
    case EnumSceneState::Es_StageScene:
        if (gd.IsShutdownWait && gd.IsShutdownWait()) return; // the stage is closing for it already
        [[fallthrough]];
    case EnumSceneState::Es_Title:
        for (int sno : numbers)
            if (!Contains(gd.maintenanceStage, sno)) gd.maintenanceStage.push_back(sno);
        break;
    }
    StoreMaintenance(gd);
}

void ApplyGameLock(GlobalData& gd, const Json& lock) {
    if (!lock.is_array() || lock.empty() || !lock[0].is_object()) return;
    const Json& el = lock[0];
    std::string format;
    if (auto it = el.find("ment"); it != el.end() && it->is_string()) format = it->get<std::string>();
    if (format.empty()) {
        const auto ty = el.find("ty");
        const bool emergency = ty != el.end() && ty->is_number_integer() && ty->get<int>() == 1;
        format = TextModule::String(emergency ? TextModule::KeyString::emergency_maintenance
                                              : TextModule::KeyString::regular_maintenance);
    }
    std::int64_t stamp = -1;
    if (auto it = el.find("stDayHM"); it != el.end()) {
        if (it->is_string()) {
            const std::string& t = it->get_ref<const std::string&>();
            if (t.size() == 12 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
                stamp = std::stoll(t);
        } else if (it->is_number_integer()) {
            stamp = it->get<std::int64_t>();
        }
    }
    const auto kstMs = StampMs(stamp);
    if (!kstMs) {
        engine::Log::Warning("notice: game lock start is not a yyyyMMddHHmm time");
        return;
    }
    // The start is a Korean wall-clock time: nine hours ahead of UTC.
    const std::int64_t startMs = *kstMs - UtilTime::KstOffsetSeconds * 1000;
    const std::int64_t minutes = (startMs - engine::Clock::UtcNowMs()) / 60000;
    if (minutes >= gd.noti.popupStMin) return;
    gd.commonPopupMsg = TextFormat::Format(format, minutes);
    gd.maintenanceStartTimeMs = startMs;
    gd.commonPopupString = TextModule::KeyString::extra;
    EventBag::Invoke(EnumEvent::EvPop_ShutDown);
    gd.shutDownWait = true;
}

void ApplyPopupNotices(GlobalData& gd, const Json& list) {
    const std::int64_t now = UtcMinuteNow();
    for (const Json& el : list) {
        auto n = RecordFromJson<NotiPopupData>(el);
        if (!n) {
            engine::Log::Warning("notice: a popup notice is not readable, " + n.error());
            continue;
        }
        if (UtilTime::KRToUtcMin(n->enDayHM) < now) continue; // over already
        if (Listed(gd.notiPlayed, *n) || Listed(gd.notiReceived, *n)) continue;
        gd.notiReceived.push_back(std::move(*n));
        std::stable_sort(gd.notiReceived.begin(), gd.notiReceived.end(),
                         [](const NotiPopupData& a, const NotiPopupData& b) { return a.stDayHM < b.stDayHM; });
    }
    std::erase_if(gd.notiPlayed, [&](const NotiPopupData& p) { return !Listed(gd.notiReceived, p); });
}

} // namespace

// --- The notification document ---

void WWWHandler::SetNoti(const Json& datatoken) {
    GlobalData* gdp = GlobalData::Instance();
    if (!gdp || !datatoken.is_object()) return;
    GlobalData& gd = *gdp;

    if (const Json* jp = Key(datatoken, "jp"); jp && jp->is_array() && !jp->empty())
        AppendWins(gd, *jp, EnumNoticeType::Jackpot, nullptr);

    if (const Json* jt = Key(datatoken, "jpTime"); jt && jt->is_array() && !jt->empty()) {
        std::vector<int> stages;
        AppendWins(gd, *jt, EnumNoticeType::JackpotTime, &stages);
        for (int sno : stages) {
            auto it = gd.stageInfo.find(sno);
            if (it == gd.stageInfo.end() || it->second.state == 5) continue;
            it->second.state = 5;
            // The icon refresh reads the stage from the selection; the player's own selection (the stage
            // being played, uploaded and handed over) stays as it was.
            const int selected = gd.selectSNo;
            gd.selectSNo = sno;
            EventBag::Invoke(EnumEvent::EvLobby_StageIconUpdate);
            gd.selectSNo = selected;
        }
    }

    if (const Json* uw = Key(datatoken, "ultraWin"); uw && uw->is_array() && !uw->empty())
        AppendWins(gd, *uw, EnumNoticeType::UltraWin, nullptr);

    if (const Json* sl = Key(datatoken, "stageLock"); sl && sl->is_array() && !sl->empty()) ApplyStageLock(gd, *sl);

    if (const Json* gl = Key(datatoken, "gameLock"); gl && !gd.shutDownWait && HasValues(*gl)) ApplyGameLock(gd, *gl);

    if (const Json* no = Key(datatoken, "noti"); no && no->is_array() && !no->empty() && !gd.shutDownWait)
        ApplyPopupNotices(gd, *no);
}

// --- The poll ---

std::string WWWHandler::NotiJson(const GlobalData& gd, const std::vector<std::int64_t>& del) {
    Json j = Json::object();
    j["uid"] = gd.usr.uInfo.uid;
    j["uniq"] = gd.uniq;
    j["sno"] = gd.selectSNo;
    j["rname"] = gd.rName.empty() ? std::to_string(gd.selectSNo) : gd.rName;
    j["ultra"] = nullptr;
    j["del"] = Json(del);
    return RecordText(j);
}

std::string WWWHandler::UltraNotiJson(const GlobalData& gd, const UltraNoti& ultra) {
    Json j = JsonText::Parse(NotiJson(gd, {}));
    j["ultra"] = JsonFields::ToJson(ultra);
    return RecordText(j);
}

void WWWHandler::PeriodicCall() {
    if (periodicCor.IsRunning()) return;
    periodicCor = StartCoroutine(NotiCall());
}

void WWWHandler::PeriodicStop() {
    if (periodicCor.IsRunning()) StopCoroutine(periodicCor);
    periodicCor = {};
}

engine::Routine WWWHandler::NotiCall() {
    const GlobalData* gd = Gd();
    engine::WaitForSeconds wait(static_cast<float>(gd ? gd->noti.notiCallTi : 60));
    for (;;) {
        SendNoti();
        co_await wait;
    }
}

void WWWHandler::SendNoti() {
    const GlobalData* gd = Gd();
    if (!gd) return;
    std::string json = NotiJson(*gd, delList);
    delList.clear();
    StartCoroutine(SendNotiCor(std::move(json)));
}

void WWWHandler::SendUltraNoti(UltraNoti& ultra) {
    const GlobalData* gd = Gd();
    if (!gd) return;
    std::string json = UltraNotiJson(*gd, ultra);
    ultra.Clear();
    if (isActiveAndEnabled()) StartCoroutine(SendNotiCor(std::move(json)));
}

engine::Routine WWWHandler::SendNotiCor(std::string json) {
    engine::Ref<WWWHandler> self(this);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().PostForm(Url(GlobalData::notiCall),
                                                                                     {{"json", json}}, Options());
    if (!self) co_return;
    int& failcount = FailCount(Route::Noti);
    const Verdict v = Judge(*done, false); // a body without the separator ends quietly
    if (v.ended) co_return;
    switch (v.fail) {
    case Fail::None: {
        failcount = 0;
        const auto data = v.reply.json.find("data");
        if (data == v.reply.json.end() || !data->is_object()) co_return;
        if (auto noti = data->find("noti"); noti != data->end() && HasValues(*noti)) SetNoti(*noti);
        co_return;
    }
    case Fail::T:
        if (RetryAllowed(Rule::CountFirst, failcount)) break;
        failcount = 0;
        co_return;
    case Fail::M:
        if (RetryAllowed(Rule::CountFirst, failcount)) break;
        co_return; // kept
    case Fail::R:
        if (RetryAllowed(Rule::TestFirst, failcount)) break;
        failcount = 0;
        PeriodicStop();
        EventBag::Trigger(EnumEvent::EvPop_ErrorQuit);
        co_return;
    }
    StartCoroutine(SendNotiCor(std::move(json)));
}

// --- Stage jackpots ---

void WWWHandler::JPCoin() {
    const GlobalData* gd = Gd();
    if (!gd) return;
    Json j = Json::object();
    j["sno"] = gd->selectSNo;
    StartCoroutine(JPCoinCor(RecordText(j)));
}

engine::Routine WWWHandler::JPCoinCor(std::string json) {
    engine::Ref<WWWHandler> self(this);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().PostForm(Url(GlobalData::jpCoinCall),
                                                                                     {{"json", json}}, Options());
    if (!self) co_return;
    int& failcount = FailCount(Route::JPCoin);
    GlobalData* gd = Gd();
    if (!gd) co_return;
    const Verdict v = Judge(*done);
    if (v.ended) co_return;
    switch (v.fail) {
    case Fail::None: {
        failcount = 0;
        const auto data = v.reply.json.find("data");
        if (data == v.reply.json.end() || !data->is_object()) co_return;
        const auto coins = data->find("jpCoin");
        if (coins == data->end() || !coins->is_array()) co_return;
        std::vector<std::int64_t> amounts;
        for (const Json& c : *coins) {
            if (!c.is_number_integer()) {
                engine::Log::Warning("jpcoin: an amount is not a whole number");
                co_return;
            }
            amounts.push_back(c.get<std::int64_t>());
        }
        // The floor applies where both lists have an entry; extra amounts stand as they came.
        const std::vector<int>& base = gd->jpSetting.baseCoin;
        for (std::size_t i = 0; i < amounts.size() && i < base.size(); ++i)
            amounts[i] = std::max<std::int64_t>(amounts[i], base[i]);
        if (!gd->selectedStage) {
            engine::Log::Warning("jpcoin: no stage selected");
            co_return;
        }
        gd->selectedStage->jpCoin = std::move(amounts);
        EventBag::Trigger(EnumEvent::EvLobby_ClassSelect);
        co_return;
    }
    case Fail::T:
    case Fail::R:
        if (RetryAllowed(v.fail == Fail::T ? Rule::CountFirst : Rule::TestFirst, failcount)) break;
        failcount = 0;
        co_return;
    case Fail::M:
        if (RetryAllowed(Rule::CountFirst, failcount)) break;
        EventBag::Trigger(EnumEvent::EvPop_ErrorLobby);
        gd->nextSceneState = EnumSceneState::Es_LobbyScene;
        failcount = 0;
        co_return;
    }
    StartCoroutine(JPCoinCor(std::move(json)));
}

void WWWHandler::SendJackpotCoin() {
    GlobalData* gd = Gd();
    if (!gd) return;
    const int sno = gd->selectSNo;
    const int rc = gd->selectRClass;
    UserStageData* rec = gd->GetUserStage(sno);
    const UserStageClass* part = rec ? rec->RoomClass(rc) : nullptr;
    const std::int64_t tbm = part ? part->sInfo.jptbm : 0;
    Json j = Json::object();
    j["code"] = UtilTime::Opt(gd->uniq);
    j["uid"] = gd->usr.uInfo.uid;
    j["uniq"] = gd->uniq;
    j["sno"] = sno;
    j["rc"] = rc;
    j["tbm"] = tbm;
    StartCoroutine(SendJackpotCor(RecordText(j), sno, rc, tbm));
}

engine::Routine WWWHandler::SendJackpotCor(std::string json, int sno, int rc, std::int64_t tbm) {
    engine::Ref<WWWHandler> self(this);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().PostForm(Url(GlobalData::jpCall),
                                                                                     {{"json", json}}, Options());
    if (!self) co_return;
    int& failcount = FailCount(Route::Jackpot);
    GlobalData* gd = Gd();
    if (!gd) co_return;
    const Verdict v = Judge(*done);
    if (v.ended) co_return;
    switch (v.fail) {
    case Fail::None: {
        failcount = 0;
        // The amount leaves the room it was taken from, whichever room is selected now; what was added
        // while the request ran stays.
        UserStageData* rec = gd->GetUserStage(sno);
        if (UserStageClass* part = rec ? rec->RoomClass(rc) : nullptr) part->sInfo.jptbm -= tbm;
        co_return;
    }
    case Fail::T:
    case Fail::R:
        if (RetryAllowed(v.fail == Fail::T ? Rule::CountFirst : Rule::TestFirst, failcount)) break;
        failcount = 0;
        co_return;
    case Fail::M:
        if (RetryAllowed(Rule::CountFirst, failcount)) break;
        EventBag::Trigger(EnumEvent::EvPop_ErrorLobby);
        gd->nextSceneState = EnumSceneState::Es_LobbyScene;
        failcount = 0;
        co_return;
    }
    StartCoroutine(SendJackpotCor(std::move(json), sno, rc, tbm));
}

// --- The popup notice display ---

engine::Routine WWWHandler::NotiCallCor(std::string url) {
    engine::Ref<WWWHandler> self(this);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().Get(url, Options());
    if (!self || done->isTransportError()) co_return;
    const Reply reply = PlainReply(done->text());
    if (!reply.ok()) {
        GlobalData::SendError("noticall result false");
        co_return;
    }
    if (reply.result()) {
        if (auto data = reply.json.find("data"); data != reply.json.end() && HasValues(*data)) SetNoti(*data);
        const GlobalData* gd = Gd();
        if (gd && !gd->notiReceived.empty() && !notiCor.IsRunning()) notiCor = StartCoroutine(NotiCor());
        co_return;
    }
    if (auto act = reply.Act(); act && !CheckErrCode(*act, reply.Srv())) co_return;
    GlobalData::SendError("noticall result false");
}

engine::Routine WWWHandler::NotiCor() {
    engine::Ref<WWWHandler> self(this);
    for (;;) {
        GlobalData* gd = Gd();
        if (!gd || gd->notiReceived.empty()) break;
        co_await UtilRoutine::WaitPopup();
        if (!self || !(gd = Gd())) co_return;
        const bool here = gd->enumSceneState == EnumSceneState::Es_LobbyScene ||
                          gd->enumSceneState == EnumSceneState::Es_StageScene;
        if (here && !gd->notiReceived.empty()) {
            const NotiPopupData n = gd->notiReceived.front();
            if (!Listed(gd->notiPlayed, n)) {
                const std::int64_t now = UtcMinuteNow();
                if (UtilTime::KRToUtcMin(n.stDayHM) < now && now < UtilTime::KRToUtcMin(n.enDayHM)) {
                    gd->commonPopupMsg = n.ment;
                    gd->commonPopupString = TextModule::KeyString::extra;
                    EventBag::Trigger(EnumEvent::EvPop_ErrorStop);
                    gd->notiPlayed.push_back(n);
                }
            }
            gd->notiReceived.erase(gd->notiReceived.begin());
        }
        co_await waitsixsec;
        if (!self) co_return;
    }
    notiCor = {};
}

} // namespace Tarvo::Lib
