#pragma once
// How a stage plays, reported to two places: the platform's analytics service (events with ordered
// parameters, only while the service is available) and the game-log collector (JSON datagrams). The
// engine, the count-up, the bonus games and the plots keep the counters in the room class's analytics
// record and in the hub's game-log counters; this decides when to send, what, and which counters start
// again. A report's counters are reset whether or not the service took the report. Both engines report
// alike; each engine's names type says where its hub differs.
//
// Game-log datagrams carry the install's own analytics id ("aid"), a random id kept in preferences,
// never the player's sign-in identity or the device's id: the datagrams go over plain UDP.
//
// A light view over one hub; make one where it is needed. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonFloat.h"
#include "core/json/RecordJson.h"
#include "core/records/analytics/AnalyticsData.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNetwork.h"
#include "engine/base/Clock.h"
#include "engine/object/Application.h"
#include "platform/services/AnalyticsAuthService.h"
#include "platform/storage/Preferences.h"
#include "stage_kernel/records/UdpAnalyticsData.h"

namespace Tarvo::StageKernel {

// What the reports of both engines share that reads no hub.
class StageAnalyticsBase {
public:
    static constexpr const char* kAnalyticsIdKey = "analyticsid";
    static constexpr const char* kBuildTag = "lr";
    static constexpr const char* kItemCategory = "item_category"; // the service's standard parameter
    // The level reported for a lookup index of -1 by the generation-table report.
    static constexpr int kNoLookupLevel = 11;

    // The install's analytics id: made once at random and kept in preferences.
    [[nodiscard]] static std::string AnalyticsId();

protected:
    using Params = std::vector<platform::AnalyticsParameter>;
    static platform::AnalyticsParameter Int(std::string name, long long v) { return {std::move(name), v}; }
    static platform::AnalyticsParameter Real(std::string name, float v) { return {std::move(name), Lib::JsonFloat(v)}; }
    static platform::AnalyticsParameter Str(std::string name, std::string v) { return {std::move(name), std::move(v)}; }
    // An entry of an optional per-level list; 0 past its end.
    static int& At(std::optional<std::vector<int>>& list, int i, int& none) {
        if (!list || i < 0 || static_cast<std::size_t>(i) >= list->size()) return none = 0;
        return (*list)[static_cast<std::size_t>(i)];
    }
    static float Ratio(int a, int b) {
        return Lib::UtilMath::Divide(static_cast<float>(a), static_cast<float>(b), 0.0f);
    }
    // Sends one game-log line to the game-log collector through the error handler's game-log socket while
    // the device is online; dropped when there is none.
    static void SendToCollector(Lib::GlobalData* gd, const std::string& text);
};

template <class Names>
class StageAnalytics : public StageAnalyticsBase {
public:
    using Hub = typename Names::Hub;

    explicit StageAnalytics(Hub& sd) : sd_(sd), gd_(sd.gData ? sd.gData.get() : Lib::GlobalData::Instance()) {}

    // --- Analytics-service senders; each does nothing unless the service is available ---
    void SendSpinAnalytics(const std::string& label, float value);
    void SendSpinGenAnalytics(const std::string& label, float value);
    void SendBonusAnalytics(const std::string& label, int value);
    void SendAnalytics(const std::string& categoryname, const std::string& action, const std::string& label, int value);
    void SendAnalytics(const std::string& categoryname, const std::string& action, const std::string& label,
                       float value);
    void SendPlotAnalytics(const std::string& stagename, const std::string& action, const std::string& label,
                           int value);
    void SendPlotAnalytics(const std::string& stagename, const std::string& action, const std::string& label,
                           float value);

    // --- Checks ---
    // At every spin (the engine): the spin, hit, generation-table and free-spin reports that are due.
    void CheckAnalytics();
    // At the end of a boost run: the spin and hit reports that are due, then the normal-spin counters from 0.
    void CheckBoostAnalytics();
    // Bonus start and end, from the pick-bonus game.
    void SendBonusStartAnalytics();
    void SendBonusAnalytics();
    // The stage's play statistics from the top; nothing in the game calls it.
    void ResetAnalytics();

    // --- Game-log datagrams ---
    // "fs2" at the end of a free-spin run, when the run had spins.
    void SendFSUdpAnalytics();
    // "stage2" when a plot cycle resets or a plot jackpot or train ends. `useBase` is the use-base list of
    // the bonus (the hub's own where the engine keeps one): an entry 1 for this bonus sends nothing (the
    // counters still reset).
    void SendStageUdpAnalytics(int success, int bno, bool force, const std::vector<int>& useBase = {});
    // "ns": the normal spins since the last line, bolev naming the boost level, when there were any; the
    // counters then start from the coins and boost points now. Nothing in the game sends it.
    void SendNSUdpAnalytics(int blev);
    // "umb2", "gcoin2" and "diff" as the hub goes.
    void SendUmbAnalytics();
    void SendGcoinAnalytics();
    void SendCoinDiff();
    // Writes the room class's analytics record to preference "ga_{stage}_{room class}".
    void SendBoostStageAnalytics();

    // The datagram head every game-log line starts with: "type", "build", "aid", "sno".
    [[nodiscard]] nlohmann::ordered_json Head(const std::string& type) const;
    // Sends one game-log line while the device is online: through the hub's log seam when set, else to the
    // game-log collector. Dropped when neither is there.
    void SendLog(const std::string& text) const;

private:
    [[nodiscard]] bool Available() const { return gd_ && gd_->dependencyStatus == 0; }
    [[nodiscard]] bool Boosting() const { return gd_ && gd_->usr.uExt.boCnt > 0; }
    [[nodiscard]] Lib::AnalyticsData* Record() const { return sd_.uLocClass ? &sd_.uLocClass->analyticsData : nullptr; }
    [[nodiscard]] std::string StageCode() const { return Lib::TextModule::StageCode(sd_.gameId); }
    void SpinReport(Lib::AnalyticsData& r);
    void HitReport(Lib::AnalyticsData& r);
    void GenTableReport(Lib::AnalyticsData& r);
    void FsReport(Lib::AnalyticsData& r);

    Hub& sd_;
    Lib::GlobalData* gd_;
};

// ===== Analytics-service senders =====

template <class Names>
void StageAnalytics<Names>::SendSpinAnalytics(const std::string& label, float value) {
    if (!Available()) return;
    platform::AnalyticsAuthService::Current().LogEvent("stage", Params{Int("boostLevel", sd_.lookupIdx),
                                                                       Int("class", sd_.stageClassLevel),
                                                                       Str("stage", StageCode()), Real(label, value)});
}

template <class Names>
void StageAnalytics<Names>::SendSpinGenAnalytics(const std::string& label, float value) {
    if (!Available()) return;
    const int level = sd_.lookupIdx == -1 ? kNoLookupLevel : sd_.lookupIdx;
    platform::AnalyticsAuthService::Current().LogEvent(
        "stage", Params{Int("boostLevel", level), Int("class", sd_.stageClassLevel), Str("stage", StageCode()),
                        Int("genTable", Names::LevGenIdx(sd_)), Real(label, value)});
}

template <class Names>
void StageAnalytics<Names>::SendBonusAnalytics(const std::string& label, int value) {
    if (!Available()) return;
    Params p{Int("bonusLevel", sd_.bonusGameLevel)};
    // The last bonus level also tells how many spins it took to get there.
    const Lib::AnalyticsData* r = Record();
    if constexpr (Names::kBonusSpinCount) {
        if (sd_.bonusGameLevel >= 0 && sd_.payRate.size() == static_cast<std::size_t>(sd_.bonusGameLevel) + 1)
            p.push_back(Int("spinCnt", r ? r->bigbonusspin : 0));
    } else {
        (void)r;
    }
    p.push_back(Int("class", sd_.stageClassLevel));
    p.push_back(Str("stage", StageCode()));
    p.push_back(Int(label, value));
    platform::AnalyticsAuthService::Current().LogEvent("stage", std::move(p));
}

template <class Names>
void StageAnalytics<Names>::SendAnalytics(const std::string& categoryname, const std::string& action,
                                          const std::string& label, int value) {
    if (!Available()) return;
    platform::AnalyticsAuthService::Current().LogEvent(
        action, Params{Str(kItemCategory, categoryname), Int("class", sd_.stageClassLevel), Int(label, value)});
}

template <class Names>
void StageAnalytics<Names>::SendAnalytics(const std::string& categoryname, const std::string& action,
                                          const std::string& label, float value) {
    if (!Available()) return;
    platform::AnalyticsAuthService::Current().LogEvent(
        action, Params{Str(kItemCategory, categoryname), Int("class", sd_.stageClassLevel), Real(label, value)});
}

template <class Names>
void StageAnalytics<Names>::SendPlotAnalytics(const std::string& stagename, const std::string& action,
                                              const std::string& label, int value) {
    if (!Available()) return;
    platform::AnalyticsAuthService::Current().LogEvent(
        action, Params{Str("stage", stagename), Int("class", sd_.stageClassLevel), Int(label, value)});
}

template <class Names>
void StageAnalytics<Names>::SendPlotAnalytics(const std::string& stagename, const std::string& action,
                                              const std::string& label, float value) {
    if (!Available()) return;
    platform::AnalyticsAuthService::Current().LogEvent(
        action, Params{Str("stage", stagename), Int("class", sd_.stageClassLevel), Real(label, value)});
}

// ===== Reports =====

template <class Names>
void StageAnalytics<Names>::SpinReport(Lib::AnalyticsData& r) {
    if (!Boosting()) {
        SendSpinAnalytics("cNs", Ratio(r.nsPayAmount, r.nsUsedCoin));
        SendSpinAnalytics("fsHit", Ratio(r.scHitCnt, r.nsSpinCount));
    } else {
        SendSpinAnalytics("cBoost", Ratio(r.nsPayAmount, r.nsUsedCoin));
    }
    r.nsSpinCount = 0, r.nsPayAmount = 0, r.nsUsedCoin = 0, r.scHitCnt = 0;
}

template <class Names>
void StageAnalytics<Names>::HitReport(Lib::AnalyticsData& r) {
    if (!Boosting()) {
        SendSpinAnalytics("nsHit", Ratio(r.nsHitCount, r.nsHitSpinCount));
        SendSpinAnalytics("nsBigWin", Ratio(r.nsBigwinCount, r.nsHitSpinCount));
    }
    r.nsHitCount = 0, r.nsBigwinCount = 0, r.nsHitSpinCount = 0;
}

template <class Names>
void StageAnalytics<Names>::GenTableReport(Lib::AnalyticsData& r) {
    const int g = Names::LevGenIdx(sd_);
    int none = 0;
    SendSpinGenAnalytics("gentable", Ratio(At(r.gPay, g, none), At(r.gOut, g, none)));
    At(r.gCnt, g, none) = 0;
    At(r.gPay, g, none) = 0;
    At(r.gOut, g, none) = 0;
}

template <class Names>
void StageAnalytics<Names>::FsReport(Lib::AnalyticsData& r) {
    // With no coin counted into the free spins there is no rate to report (and no division to fail).
    if (!Names::kSkipsEmptyFsReport || r.fsUsedCoin != 0) SendSpinAnalytics("cFs", Ratio(r.fsPayAmount, r.fsUsedCoin));
    r.fsPayAmount = 0, r.fsUsedCoin = 0, r.fsSpinCount = 0;
}

template <class Names>
void StageAnalytics<Names>::CheckAnalytics() {
    Lib::AnalyticsData* r = Record();
    if (!r || !gd_) return;
    const int s = gd_->sCnt;
    if (!Boosting()) {
        if (r->nsSpinCount >= s) SpinReport(*r);
        if (r->nsHitSpinCount >= s) HitReport(*r);
        int none = 0;
        if (s < At(r->gCnt, Names::LevGenIdx(sd_), none)) GenTableReport(*r);
    } else {
        if (r->nsSpinCount >= s) SpinReport(*r);
    }
    if (r->fsSpinCount >= s) FsReport(*r);
}

template <class Names>
void StageAnalytics<Names>::CheckBoostAnalytics() {
    Lib::AnalyticsData* r = Record();
    if (!r || !gd_) return;
    const int n = gd_->nsCnt;
    if (r->nsSpinCount >= n) SpinReport(*r);
    if (r->nsHitSpinCount >= n) HitReport(*r);
    r->nsSpinCount = 0, r->nsPayAmount = 0, r->nsUsedCoin = 0, r->scHitCnt = 0;
    r->nsHitCount = 0, r->nsBigwinCount = 0, r->nsHitSpinCount = 0;
}

template <class Names>
void StageAnalytics<Names>::SendBonusStartAnalytics() {
    Lib::AnalyticsData* r = Record();
    if (!r || sd_.nStep >= 0) return;
    SendAnalytics(Lib::TextFormat::Format("stage{0}", engine::Application::Version()), StageCode(),
                  Lib::TextFormat::Format("winCoin_bonus{0}", sd_.bonusGameLevel), r->winCoin_bonus);
    r->winCoin_bonus = 0;
}

template <class Names>
void StageAnalytics<Names>::SendBonusAnalytics() {
    Lib::AnalyticsData* r = Record();
    if (!r) return;
    if (sd_.nStep == -1) {
        const float perBet = Lib::UtilMath::Divide(static_cast<float>(r->bonusWinCoin), sd_.betMoney, 0.0f);
        SendBonusAnalytics("bonus", static_cast<int>(perBet));
    }
    r->bonusWinCoin = 0;
}

template <class Names>
void StageAnalytics<Names>::ResetAnalytics() {
    if (sd_.totalSpinCount < 30) return;
    sd_.startTime = sd_.stopTime = engine::Clock::UtcNowMs();
    if (gd_) sd_.startMoney = gd_->usr.uInfo.coin;
    sd_.fsGenCount = 0, sd_.noHitCount_analytics = 0, sd_.hitCount = 0, sd_.smallHitCount = 0;
    sd_.normalHitCount = 0, sd_.bigWinCount = 0, sd_.megaWinCount = 0, sd_.UltraWinCount = 0;
    sd_.totalSpinCount = 0, sd_.showPaytableCount = 0, sd_.nonPlayTime = 0;
}

// ===== Game-log datagrams =====

template <class Names>
nlohmann::ordered_json StageAnalytics<Names>::Head(const std::string& type) const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["type"] = type;
    j["build"] = kBuildTag;
    j["aid"] = AnalyticsId();
    j["sno"] = sd_.gameId;
    return j;
}

template <class Names>
void StageAnalytics<Names>::SendLog(const std::string& text) const {
    if (!Lib::UtilNetwork::IsOnline()) return;
    if (const auto& seam = Names::SendLogSeam(sd_)) {
        seam(text);
        return;
    }
    SendToCollector(gd_, text);
}

template <class Names>
void StageAnalytics<Names>::SendFSUdpAnalytics() {
    UdpAnalyticsData& u = sd_.udpAnalyticsData;
    if (u.fsSpin == 0) return;
    nlohmann::ordered_json j = Head("fs2");
    j["rc"] = sd_.stageClassLevel;
    int glev = sd_.boostIdx;
    if (!sd_.levFirst) {
        const bool in = sd_.lookupIdx >= 0 && static_cast<std::size_t>(sd_.lookupIdx) < sd_.genLookUp.size();
        glev = in ? sd_.genLookUp[static_cast<std::size_t>(sd_.lookupIdx)] : 0;
    }
    j["glev"] = glev;
    j["gospin"] = u.scatterSpin;
    j["spin"] = u.fsSpin;
    j["tco"] = u.fsTbm;
    SendLog(Lib::RecordText(j));
    u.ResetFs();
}

template <class Names>
void StageAnalytics<Names>::SendStageUdpAnalytics(int success, int bno, bool force, const std::vector<int>& useBase) {
    UdpAnalyticsData& u = sd_.udpAnalyticsData;
    if (u.stageSpin == 0 && (!force || !Names::kForceSendsStageLine)) return;
    const std::vector<int>& bases = useBase.empty() ? Names::UseBase(sd_) : useBase;
    if (!bases.empty()) {
        const bool past = bno < 0 || static_cast<std::size_t>(bno) >= bases.size();
        // A bonus number past the list takes its last entry, or skips the test where the engine says so.
        if (bno == 9 || !past || Names::kUseBasePastEndTakesLast) {
            const std::size_t i = bno == 9 || past ? bases.size() - 1 : static_cast<std::size_t>(bno);
            if (bases[i] == 1) {
                u.ResetPlot();
                return;
            }
        }
    }
    nlohmann::ordered_json j = Head("stage2");
    j["rc"] = sd_.stageClassLevel;
    j["bno"] = bno;
    j["succ"] = success;
    j["spin"] = u.stageSpin;
    if (success == 1) j["tbm"] = static_cast<double>(u.tbm) / 10.0;
    else j["tbm"] = 0;
    j["minrw"] = u.minReward;
    j["mul"] = static_cast<double>(u.mul) / 10.0;
    SendLog(Lib::RecordText(j));
    u.ResetPlot();
}

template <class Names>
void StageAnalytics<Names>::SendNSUdpAnalytics(int blev) {
    UdpAnalyticsData& u = sd_.udpAnalyticsData;
    if (u.nsSpin == 0 || !gd_) return;
    const std::int64_t coins = gd_->usr.uInfo.coin;
    const int points = gd_->usr.uInfo.boPoint;
    nlohmann::ordered_json j = Head("ns");
    j["rc"] = sd_.stageClassLevel;
    j["bolev"] = blev;
    j["spin"] = u.nsSpin;
    j["usebp"] = points - u.stbp;
    j["stco"] = u.nsTbm;
    j["etco"] = coins;
    j["tco"] = coins - u.nsTbm;
    SendLog(Lib::RecordText(j));
    u.ResetNs(coins, points);
}

template <class Names>
void StageAnalytics<Names>::SendUmbAnalytics() {
    if (sd_.umbdic.empty()) return;
    nlohmann::ordered_json j = Head("umb2");
    j["json"] = nlohmann::ordered_json(sd_.umbdic);
    SendLog(Lib::RecordText(j));
}

template <class Names>
void StageAnalytics<Names>::SendGcoinAnalytics() {
    if (sd_.gcoinDic.empty()) return;
    nlohmann::ordered_json j = Head("gcoin2");
    j["json"] = nlohmann::ordered_json(sd_.gcoinDic);
    SendLog(Lib::RecordText(j));
}

template <class Names>
void StageAnalytics<Names>::SendCoinDiff() {
    if (!gd_) return;
    const float gained = static_cast<float>(gd_->usr.uInfo.coin - sd_.firstMoney);
    const float perBet = Lib::UtilMath::Divide(gained, sd_.AvgTotalBet(), 0.0f);
    const float diff = Lib::UtilMath::Divide(perBet, static_cast<float>(gd_->usr.uInfo.lev), 0.0f);
    nlohmann::ordered_json j = Head("diff");
    j["diff"] = Lib::JsonFloat(diff);
    SendLog(Lib::RecordText(j));
}

template <class Names>
void StageAnalytics<Names>::SendBoostStageAnalytics() {
    const Lib::AnalyticsData* r = Record();
    if (!r) return;
    platform::Preferences& prefs = platform::Preferences::Current();
    prefs.SetString(Lib::TextFormat::Format("ga_{0}_{1}", sd_.gameId, sd_.stageClassLevel),
                    Lib::RecordText(Lib::RecordToJson(*r, Lib::JsonNulls::Write)));
}

} // namespace Tarvo::StageKernel
