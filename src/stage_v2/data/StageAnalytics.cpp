/*
 * Reports how a stage plays, by two routes. Events go to the analytics service, mostly as ratios
 * of counters kept in the player's local record, and JSON lines go to the game-log collector
 * through SendLog. The Check methods compare the counters with limits from the game data and call
 * the reports, which send their ratios and then zero what they used, so a sample is not counted
 * twice. The datagram methods likewise reset the stage's udp counters after use. Sending is best
 * effort: when a route is closed the data is dropped, and the counters are cleared all the same.
 */
#include "stage_v2/data/StageAnalytics.h"

#include <array>
#include <random>

#include "core/json/JsonFields.h"
#include "core/json/JsonFloat.h"
#include "core/json/RecordJson.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNetwork.h"
#include "engine/base/Clock.h"
#include "engine/object/Application.h"
#include "engine/object/GameObject.h"
#include "platform/net/UdpSender.h"
#include "platform/services/AnalyticsAuthService.h"
#include "platform/storage/Preferences.h"
#include "server_link/errors/ErrorHandlerCor.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

namespace {

using Params = std::vector<platform::AnalyticsParameter>;

platform::AnalyticsParameter Int(std::string name, long long v) { return {std::move(name), v}; }
// Floats pass through JsonFloat on their way into the parameter, as the difficulty value in
// SendCoinDiff does.
platform::AnalyticsParameter Real(std::string name, float v) { return {std::move(name), Lib::JsonFloat(v)}; }
platform::AnalyticsParameter Str(std::string name, std::string v) { return {std::move(name), std::move(v)}; }

// An entry of an optional per-level list; 0 past its end.
int& At(std::optional<std::vector<int>>& list, int i, int& none) {
    // A miss hands out the caller's spare int, set back to 0 each time. Reads then give 0, and a
    // write to a missing entry ends in the spare and changes no list.
    if (!list || i < 0 || static_cast<std::size_t>(i) >= list->size()) return none = 0;
    return (*list)[static_cast<std::size_t>(i)];
}

// The ints become floats before the division, so 1 of 4 gives 0.25 and not 0.
float Ratio(int a, int b) { return Lib::UtilMath::Divide(static_cast<float>(a), static_cast<float>(b), 0.0f); }

} // namespace

// The scene's own game data comes first and the global instance second. Either may be missing, so
// the methods test gd_ before they use it.
StageAnalytics::StageAnalytics(StageSceneData& sd)
    : sd_(sd), gd_(sd.gData ? sd.gData.get() : Lib::GlobalData::Instance()) {}

// Gate of the analytics-service events only. The datagrams do not ask it; SendLog has its own
// checks.
bool StageAnalytics::Available() const { return gd_ && gd_->dependencyStatus == 0; }

bool StageAnalytics::Boosting() const { return gd_ && gd_->usr.uExt.boCnt > 0; }

// Null when the player has no local class record; the callers then skip their report.
Lib::AnalyticsData* StageAnalytics::Record() const { return sd_.uLocClass ? &sd_.uLocClass->analyticsData : nullptr; }

std::string StageAnalytics::StageCode() const { return Lib::TextModule::StageCode(sd_.gameId); }

// ===== Analytics-service senders =====

void StageAnalytics::SendSpinAnalytics(const std::string& label, float value) {
    if (!Available()) return;
    platform::AnalyticsAuthService::Current().LogEvent("stage", Params{Int("boostLevel", sd_.lookupIdx),
                                                                       Int("class", sd_.stageClassLevel),
                                                                       Str("stage", StageCode()), Real(label, value)});
}

// Like the spin event, with the generation table added. A lookup index of -1, meaning no level, is
// sent as kNoLookupLevel.
void StageAnalytics::SendSpinGenAnalytics(const std::string& label, float value) {
    if (!Available()) return;
    const int level = sd_.lookupIdx == -1 ? kNoLookupLevel : sd_.lookupIdx;
    platform::AnalyticsAuthService::Current().LogEvent(
        "stage", Params{Int("boostLevel", level), Int("class", sd_.stageClassLevel), Str("stage", StageCode()),
                        Int("genTable", sd_.genLevIdx), Real(label, value)});
}

void StageAnalytics::SendBonusAnalytics(const std::string& label, int value) {
    if (!Available()) return;
    Params p{Int("bonusLevel", sd_.bonusGameLevel)};
    // The last bonus level also tells how many spins it took to get there.
    const Lib::AnalyticsData* r = Record();
    // With five pay rates, level 4 is the last. The test for a negative level must come first: -1
    // cast to size_t plus 1 wraps to 0 and would match an empty payRate.
    if (sd_.bonusGameLevel >= 0 && sd_.payRate.size() == static_cast<std::size_t>(sd_.bonusGameLevel) + 1)
        p.push_back(Int("spinCnt", r ? r->bigbonusspin : 0));
    p.push_back(Int("class", sd_.stageClassLevel));
    p.push_back(Str("stage", StageCode()));
    p.push_back(Int(label, value));
    platform::AnalyticsAuthService::Current().LogEvent("stage", std::move(p));
}

// The label becomes the name of the parameter that carries the value, and the action becomes the
// event's name. The int and float overloads differ only in the type sent.
void StageAnalytics::SendAnalytics(const std::string& categoryname, const std::string& action, const std::string& label,
                                   int value) {
    if (!Available()) return;
    platform::AnalyticsAuthService::Current().LogEvent(
        action, Params{Str(kItemCategory, categoryname), Int("class", sd_.stageClassLevel), Int(label, value)});
}

void StageAnalytics::SendAnalytics(const std::string& categoryname, const std::string& action, const std::string& label,
                                   float value) {
    if (!Available()) return;
    platform::AnalyticsAuthService::Current().LogEvent(
        action, Params{Str(kItemCategory, categoryname), Int("class", sd_.stageClassLevel), Real(label, value)});
}

// Like SendAnalytics, but the event is filed under the stage name given by the caller and not
// under an item category.
void StageAnalytics::SendPlotAnalytics(const std::string& stagename, const std::string& action,
                                       const std::string& label, int value) {
    if (!Available()) return;
    platform::AnalyticsAuthService::Current().LogEvent(
        action, Params{Str("stage", stagename), Int("class", sd_.stageClassLevel), Int(label, value)});
}

void StageAnalytics::SendPlotAnalytics(const std::string& stagename, const std::string& action,
                                       const std::string& label, float value) {
    if (!Available()) return;
    platform::AnalyticsAuthService::Current().LogEvent(
        action, Params{Str("stage", stagename), Int("class", sd_.stageClassLevel), Real(label, value)});
}

// ===== Reports =====

void StageAnalytics::SpinReport(Lib::AnalyticsData& r) {
    // The pay-back ratio has separate labels for normal and boosted play, so the two are not
    // mixed. A pay of 900 for 1000 coins used gives 0.9. The free-spin hit rate is sent for normal
    // play only.
    if (!Boosting()) {
        SendSpinAnalytics("cNs", Ratio(r.nsPayAmount, r.nsUsedCoin));
        SendSpinAnalytics("fsHit", Ratio(r.scHitCnt, r.nsSpinCount));
    } else {
        SendSpinAnalytics("cBoost", Ratio(r.nsPayAmount, r.nsUsedCoin));
    }
    // Zeroed whether or not the events could be sent, so the next sample starts clean.
    r.nsSpinCount = 0, r.nsPayAmount = 0, r.nsUsedCoin = 0, r.scHitCnt = 0;
}

void StageAnalytics::HitReport(Lib::AnalyticsData& r) {
    // During a boost nothing is sent, yet the counters are still dropped.
    if (!Boosting()) {
        SendSpinAnalytics("nsHit", Ratio(r.nsHitCount, r.nsHitSpinCount));
        SendSpinAnalytics("nsBigWin", Ratio(r.nsBigwinCount, r.nsHitSpinCount));
    }
    r.nsHitCount = 0, r.nsBigwinCount = 0, r.nsHitSpinCount = 0;
}

void StageAnalytics::GenTableReport(Lib::AnalyticsData& r) {
    // The three lists are read at the current generation level. If that level is not in them the
    // ratio is taken of 0 and 0, and the resets change nothing.
    const int g = sd_.genLevIdx;
    int none = 0;
    SendSpinGenAnalytics("gentable", Ratio(At(r.gPay, g, none), At(r.gOut, g, none)));
    At(r.gCnt, g, none) = 0;
    At(r.gPay, g, none) = 0;
    At(r.gOut, g, none) = 0;
}

void StageAnalytics::FsReport(Lib::AnalyticsData& r) {
    SendSpinAnalytics("cFs", Ratio(r.fsPayAmount, r.fsUsedCoin));
    r.fsPayAmount = 0, r.fsUsedCoin = 0, r.fsSpinCount = 0;
}

void StageAnalytics::CheckAnalytics() {
    Lib::AnalyticsData* r = Record();
    if (!r || !gd_) return;
    // The sample size: a report waits until its own counter has reached this many spins.
    const int s = gd_->sCnt;
    if (!Boosting()) {
        if (r->nsSpinCount >= s) SpinReport(*r);
        if (r->nsHitSpinCount >= s) HitReport(*r);
        int none = 0;
        // This limit is strict, unlike the others: with sCnt 100 the spin report goes out at 100
        // and the table report at 101.
        if (s < At(r->gCnt, sd_.genLevIdx, none)) GenTableReport(*r);
    } else {
        // During a boost only the spin report is tried; the hit and table counters wait for normal
        // play.
        if (r->nsSpinCount >= s) SpinReport(*r);
    }
    // Free spins are sampled in both kinds of play.
    if (r->fsSpinCount >= s) FsReport(*r);
}

// Uses its own limit, nsCnt, and leaves no counter running. A sample that reached the limit is
// reported, and a smaller one is thrown away by the zeroing at the end, so its spins do not run
// into the next sample.
void StageAnalytics::CheckBoostAnalytics() {
    Lib::AnalyticsData* r = Record();
    if (!r || !gd_) return;
    const int n = gd_->nsCnt;
    if (r->nsSpinCount >= n) SpinReport(*r);
    if (r->nsHitSpinCount >= n) HitReport(*r);
    r->nsSpinCount = 0, r->nsPayAmount = 0, r->nsUsedCoin = 0, r->scHitCnt = 0;
    r->nsHitCount = 0, r->nsBigwinCount = 0, r->nsHitSpinCount = 0;
}

void StageAnalytics::SendBonusStartAnalytics() {
    Lib::AnalyticsData* r = Record();
    // From step 0 on nothing is sent and the collected win is kept for a later call.
    if (!r || sd_.nStep >= 0) return;
    SendAnalytics(Lib::TextFormat::Format("stage{0}", engine::Application::Version()), StageCode(),
                  Lib::TextFormat::Format("winCoin_bonus{0}", sd_.bonusGameLevel), r->winCoin_bonus);
    r->winCoin_bonus = 0;
}

void StageAnalytics::SendBonusAnalytics() {
    Lib::AnalyticsData* r = Record();
    if (!r) return;
    // The bonus win is sent only at step -1, in whole bets: a win of 1250 at a bet of 100 is 12.5
    // and goes out as 12. The collected win is cleared at any step.
    if (sd_.nStep == -1) {
        const float perBet = Lib::UtilMath::Divide(static_cast<float>(r->bonusWinCoin), sd_.betMoney, 0.0f);
        SendBonusAnalytics("bonus", static_cast<int>(perBet));
    }
    r->bonusWinCoin = 0;
}

void StageAnalytics::ResetAnalytics() {
    // Below 30 spins nothing is reset, so a short session goes on adding to the same counters.
    if (sd_.totalSpinCount < 30) return;
    // Start and stop time are made equal, and the start money is today's balance, so the new
    // period begins with no time and no gain.
    sd_.startTime = sd_.stopTime = engine::Clock::UtcNowMs();
    if (gd_) sd_.startMoney = gd_->usr.uInfo.coin;
    sd_.fsGenCount = 0, sd_.noHitCount_analytics = 0, sd_.hitCount = 0, sd_.smallHitCount = 0;
    sd_.normalHitCount = 0, sd_.bigWinCount = 0, sd_.megaWinCount = 0, sd_.UltraWinCount = 0;
    sd_.totalSpinCount = 0, sd_.showPaytableCount = 0, sd_.nonPlayTime = 0;
}

// ===== Game-log datagrams =====

std::string StageAnalytics::AnalyticsId() {
    // The id is made on first use and kept in the preferences, so later lines carry the same one.
    platform::Preferences& prefs = platform::Preferences::Current();
    std::string id = prefs.GetString(kAnalyticsIdKey, "");
    if (!id.empty()) return id;
    // 128 random bits: nothing ties the id to the player's account or device.
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    // Eight draws of four hex digits make 32 characters. Only the low 16 bits of a draw are used,
    // lowest digit first: 0x1a2b adds b2a1.
    for (int i = 0; i < 8; ++i) {
        const unsigned v = rd();
        for (int k = 0; k < 4; ++k) id.push_back(kHex[(v >> (4 * k)) & 0xfu]);
    }
    prefs.SetString(kAnalyticsIdKey, id);
    prefs.Save();
    return id;
}

// The ordered object keeps keys as they were inserted, so these four fields lead the line and the
// caller's follow.
nlohmann::ordered_json StageAnalytics::Head(const std::string& type) const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["type"] = type;
    j["build"] = kBuildTag;
    j["aid"] = AnalyticsId();
    j["sno"] = sd_.gameId;
    return j;
}

void StageAnalytics::SendLog(const std::string& text) const {
    // Lines are not queued: what is logged offline is lost.
    if (!Lib::UtilNetwork::IsOnline()) return;
    // A sendLog hook set on the stage replaces the datagram route entirely, but only after the
    // online check.
    if (sd_.reports.sendLog) {
        sd_.reports.sendLog(text);
        return;
    }
    if (!gd_) return;
    // The udp client belongs to the error handler on the game data's object; if either is absent,
    // the line is dropped.
    const auto* handler = gd_->gameObject()->GetComponent<Lib::ErrorHandlerCor>();
    if (!handler || !handler->udpLogClient()) return;
    // A game data without a collector (no address, port 0) drops the lines quietly.
    const std::string url = Lib::GlobalData::gamelogUrl();
    const int port = Lib::GlobalData::gamelogPort();
    if (url.empty() || port <= 0 || port > 65535) return;
    handler->udpLogClient()->SendTo(url, port, text);
}

void StageAnalytics::SendFSUdpAnalytics() {
    UdpAnalyticsData& u = sd_.udpAnalyticsData;
    // Without a free spin since the last reset there is nothing to tell.
    if (u.fsSpin == 0) return;
    nlohmann::ordered_json j = Head("fs2");
    j["rc"] = sd_.stageClassLevel;
    int glev = sd_.boostIdx;
    // With levFirst the boost index is the level. Otherwise the lookup index is translated through
    // genLookUp: for {3, 5, 8} and index 1 the level is 5, and an index outside the list gives 0.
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

void StageAnalytics::SendStageUdpAnalytics(int success, int bno, bool force, const std::vector<int>& useBase) {
    UdpAnalyticsData& u = sd_.udpAnalyticsData;
    // force lets a line out even when no spin was made.
    if (u.stageSpin == 0 && !force) return;
    if (!useBase.empty()) {
        // bno 9, a negative bno or one past the end selects the last entry of useBase. The empty
        // check above keeps size() - 1 from wrapping.
        const std::size_t i = bno == 9 || bno < 0 || static_cast<std::size_t>(bno) >= useBase.size()
                                  ? useBase.size() - 1
                                  : static_cast<std::size_t>(bno);
        // An entry of 1 means no line for this bonus. The counters are still cleared, so these
        // spins do not count towards the next one.
        if (useBase[i] == 1) {
            u.ResetPlot();
            return;
        }
    }
    nlohmann::ordered_json j = Head("stage2");
    j["rc"] = sd_.stageClassLevel;
    j["bno"] = bno;
    j["succ"] = success;
    j["spin"] = u.stageSpin;
    // tbm and mul are kept in tenths, so 125 is written as 12.5. Without success tbm is written as
    // 0, whatever was collected.
    if (success == 1) j["tbm"] = static_cast<double>(u.tbm) / 10.0;
    else j["tbm"] = 0;
    j["minrw"] = u.minReward;
    j["mul"] = static_cast<double>(u.mul) / 10.0;
    SendLog(Lib::RecordText(j));
    u.ResetPlot();
}

void StageAnalytics::SendNSUdpAnalytics(int blev) {
    UdpAnalyticsData& u = sd_.udpAnalyticsData;
    if (u.nsSpin == 0 || !gd_) return;
    const std::int64_t coins = gd_->usr.uInfo.coin;
    const int points = gd_->usr.uInfo.boPoint;
    nlohmann::ordered_json j = Head("ns");
    j["rc"] = sd_.stageClassLevel;
    j["bolev"] = blev;
    j["spin"] = u.nsSpin;
    // Points and coins are compared with the values held in the udp record. With nsTbm 4200 and
    // 5000 coins now, the line gets a start of 4200, an end of 5000 and a change of 800.
    j["usebp"] = points - u.stbp;
    j["stco"] = u.nsTbm;
    j["etco"] = coins;
    j["tco"] = coins - u.nsTbm;
    SendLog(Lib::RecordText(j));
    // The present balances are handed to the reset as the starting values of the next period, so
    // they must be the same ones that were just reported.
    u.ResetNs(coins, points);
}

void StageAnalytics::SendUmbAnalytics() {
    // An empty dictionary sends no line. A filled one is sent whole and not cleared here.
    if (sd_.umbdic.empty()) return;
    nlohmann::ordered_json j = Head("umb2");
    j["json"] = nlohmann::ordered_json(sd_.umbdic);
    SendLog(Lib::RecordText(j));
}

void StageAnalytics::SendGcoinAnalytics() {
    if (sd_.gcoinDic.empty()) return;
    nlohmann::ordered_json j = Head("gcoin2");
    j["json"] = nlohmann::ordered_json(sd_.gcoinDic);
    SendLog(Lib::RecordText(j));
}

void StageAnalytics::SendCoinDiff() {
    if (!gd_) return;
    // The gain since firstMoney is measured in average bets and then per player level: 60000 coins
    // at an average bet of 1000 and level 20 give 60 and then 3. A loss gives a negative value.
    const float gained = static_cast<float>(gd_->usr.uInfo.coin - sd_.firstMoney);
    const float perBet = Lib::UtilMath::Divide(gained, sd_.AvgTotalBet(), 0.0f);
    const float diff = Lib::UtilMath::Divide(perBet, static_cast<float>(gd_->usr.uInfo.lev), 0.0f);
    nlohmann::ordered_json j = Head("diff");
    j["diff"] = Lib::JsonFloat(diff);
    SendLog(Lib::RecordText(j));
}

void StageAnalytics::SendBoostStageAnalytics() {
    const Lib::AnalyticsData* r = Record();
    if (!r) return;
    platform::Preferences& prefs = platform::Preferences::Current();
    // The key holds the game and the class, so records of different stages or classes do not
    // overwrite each other. Nulls are written out, so unset optional lists stay visible in the
    // text.
    prefs.SetString(Lib::TextFormat::Format("ga_{0}_{1}", sd_.gameId, sd_.stageClassLevel),
                    Lib::RecordText(Lib::RecordToJson(*r, Lib::JsonNulls::Write)));
}

} // namespace Tarvo::StageScene_v2
