// The store's records: stage records made on demand, the boost record's link to the store, the save of the
// player and the selected stage, the level formulas and the start-up restore from preferences.

#include "core/json/JsonFields.h"
#include "core/store/GlobalData.h"

#include <cmath>
#include <limits>

#include "core/errors/ErrorReport.h"
#include "core/json/JsonText.h"
#include "core/json/RecordJson.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/records/stage/StageAdd.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/BetSetting.h"
#include "core/settings/ExpSetting.h"
#include "core/settings/LevelUpSetting.h"
#include "core/settings/RoomClassSetting.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "engine/base/Log.h"
#include "engine/object/Ref.h"
#include "platform/storage/Preferences.h"

namespace Tarvo::Lib {

// --- Stage records ---

UserStageData* GlobalData::GetUserStage(int sno) {
    if (sno == -1) sno = selectSNo;
    if (auto it = userStageData.find(sno); it != userStageData.end()) return &it->second;
    if (selectSNo == -1) return nullptr;
    auto info = stageInfo.find(sno);
    if (info == stageInfo.end()) {
        ReportError("GetUserStage: stage " + std::to_string(sno) + " is not in the stage list");
        return nullptr;
    }
    // One room-class part per room class the game data names, however many that is.
    UserStageData rec = UserStageData::NewRecord(sno, usr.uInfo.uid, info->second.sNextExp,
                                                 static_cast<int>(roomClass.openLev.size()),
                                                 static_cast<int>(bet.rate.size()));
    return &userStageData.insert_or_assign(sno, std::move(rec)).first->second;
}

void GlobalData::StageAdd(UserStageData& val, int sNo) const {
    for (auto& part : val.rClass) {
        if (!part) continue;
        if (!part->sExt) part->sExt.emplace();
        if (sNo == 400) part->sExt->step = -1;
        if (auto etc = NewEtcStr(sNo)) part->sExt->etcStr = std::move(etc);
        if (auto add = NewStageAdd(sNo)) part->sAdd = std::move(add);
    }
}

// --- The boost record's link (defined here, as the records sit below the store) ---

void BoAnalyticsData::Init(GlobalData& store) { store_ = store.Id(); }

GlobalData* BoAnalyticsData::store() const { return engine::Ref<GlobalData>::FromId(store_).get(); }

// --- Persistence ---

bool GlobalData::SerializeUserData() {
    if (usr.pf == -1) return false; // nothing loaded: never overwrite a stored player
    // Written over the texts of the last save, in their room.
    const auto into = [](std::optional<std::string>& text, const auto& record) {
        if (!text) text.emplace();
        RecordTextInto(*text, record, JsonNulls::Write);
    };
    if (udpCoinData) into(usr.uLoc.udpCoData, *udpCoinData);
    into(usr.uLoc.udpBoData, udpBoData);
    usr.ver = UtilTime::TimeVer();

    platform::Preferences& prefs = platform::Preferences::Current();
    RecordTextInto(syncHandler.usrstr, usr, JsonNulls::Write);
    prefs.SetString(User::PrefsKey(usr.pf), syncHandler.usrstr);
    if (selectSNo != 0) {
        if (auto it = userStageData.find(selectSNo); it != userStageData.end()) it->second.Store(selectSNo, prefs);
    }
    std::vector<int> numbers;
    numbers.reserve(userStageData.size());
    for (const auto& [sno, rec] : userStageData) numbers.push_back(sno);
    UserStageData::StoreStageList(numbers, prefs);
    if (prefs.Save()) return true;
    engine::Log::Warning("SerializeUserData: preferences not saved");
    return false;
}

void GlobalData::SendBuyUdpAnalytics(const std::string& product, int isfirst) const {
    if (gameLog.SendBuyUdpAnalytics) gameLog.SendBuyUdpAnalytics(product, isfirst);
}

void GlobalData::SendAllinUdpAnalytics(const std::string& product, int isfirst) const {
    if (gameLog.SendAllinUdpAnalytics) gameLog.SendAllinUdpAnalytics(product, isfirst);
}

void GlobalData::SendBoDetail(bool stepchange) const {
    if (gameLog.SendBoDetail) gameLog.SendBoDetail(stepchange);
}

// --- Formulas (single precision on purpose: the level curves are defined by it) ---

namespace {

// A float amount as a whole number that never wraps: toward zero, and the nearer end of the 64-bit range
// for anything beyond it, so a high level never comes out as a negative need or reward.
std::int64_t WholeAmount(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775808.0f) return std::numeric_limits<std::int64_t>::max();
    if (v < -9223372036854775808.0f) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

} // namespace

std::int64_t GlobalData::GetNextExp(int level) const {
    const float L = static_cast<float>(level);
    float v = L * 1.5f;
    v = v + 100.0f;
    v = v * 0.5f;
    v = v / 100.0f;
    v = v * L;
    v = v * 50.0f;
    v = v * 8000.0f;
    v = v * L;
    v = v / 100.0f;
    v = v * exp.nextRate;
    return UtilNumber::ExpFormatNumber(WholeAmount(v));
}

std::int64_t GlobalData::GetNextSExp(int level) const {
    const float L = static_cast<float>(level);
    float v = L * 3.0f;
    v = v + 10.0f;
    v = v * L;
    v = v + 100.0f;
    v = v * 0.5f;
    v = v / 100.0f;
    v = v * L;
    v = v * 50.0f;
    v = v * 8000.0f;
    v = v * L;
    v = v / 100.0f;
    v = v * exp.nextRate;
    return UtilNumber::ExpFormatNumber(WholeAmount(v));
}

std::int64_t GlobalData::GetLevupReward(int level) const {
    const float base = levelUp ? static_cast<float>(levelUp->rewardCoin) : 50.0f;
    float r = base * static_cast<float>(level);
    r = r * 8.0f;
    r = r * 10.0f;
    const std::int64_t v = WholeAmount(r);
    return UtilNumber::FormattedNumber(v, UtilNumber::FindCutGrade(static_cast<float>(v), -1));
}

// --- Start-up restore ---

void GlobalData::RestoreFromPreferences(platform::Preferences& prefs) {
    // A damaged list is set aside with a warning: the game goes on without it rather than stopping the title.
    if (prefs.HasKey(kMaintenanceKey)) {
        const std::string text = prefs.GetString(kMaintenanceKey);
        auto j = JsonText::ParseOrDiscarded(text);
        std::vector<int> list;
        bool ok = j.is_array();
        for (const auto& item : ok ? j : nlohmann::ordered_json::array()) {
            if (!item.is_number_integer()) {
                ok = false;
                break;
            }
            list.push_back(item.get<int>());
        }
        if (ok) {
            maintenanceStage = std::move(list);
        } else {
            engine::Log::Warning("stored \"maintenance\" unreadable, left out: " + text);
        }
    }
    if (prefs.HasKey(kMaintenanceLocalKey)) {
        const std::string text = prefs.GetString(kMaintenanceLocalKey);
        auto j = JsonText::ParseOrDiscarded(text);
        std::map<int, std::int64_t> local;
        bool ok = j.is_object();
        if (ok) {
            for (const auto& [key, value] : j.items()) {
                int sno = 0;
                if (!RecordKeyRead(key, sno) || !value.is_number_integer()) {
                    ok = false;
                    break;
                }
                local[sno] = value.get<std::int64_t>();
            }
        }
        if (ok) {
            maintenanceStageLocal = std::move(local);
        } else {
            engine::Log::Warning("stored \"maintenancelocal\" unreadable, left out: " + text);
        }
    }

    for (auto& [sno, rec] : UserStageData::RestoreAll(prefs)) userStageData.insert_or_assign(sno, std::move(rec));
}

} // namespace Tarvo::Lib
