#include "server_link/analytics/GameLog.h"

#include <cmath>
#include <limits>
#include <random>

#include "core/json/JsonFloat.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/records/user/User.h"
#include "core/settings/BetSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNetwork.h"
#include "engine/object/GameObject.h"
#include "platform/storage/Preferences.h"
#include "server_link/errors/ErrorHandlerCor.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

// A float figure cut toward zero to a whole number, safely for any value.
int Truncate(float v) {
    if (!std::isfinite(v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// "addper": a share in per mille, truncated, as a percentage with one decimal.
float AddPer(std::int64_t part, std::int64_t whole) {
    if (whole == 0) return 0;
    const float share = static_cast<float>(part) / static_cast<float>(whole) * 1000.0f;
    return static_cast<float>(Truncate(share)) / 10.0f;
}

void Head(Json& line, const char* type) {
    line["type"] = type;
    line["build"] = GameLog::BuildTag();
    line["aid"] = GameLog::AnalyticsId();
}

} // namespace

std::string GameLog::BuildTag() {
    std::string tag;
    tag += 'l';
    tag += 'r';
    return tag;
}

std::string GameLog::AnalyticsId() {
    platform::Preferences& prefs = platform::Preferences::Current();
    std::string id = prefs.GetString(kAnalyticsIdKey, "");
    if (!id.empty()) return id;
    // 128 random bits: nothing ties the id to the player's account or device.
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        const unsigned v = rd();
        for (int k = 0; k < 4; ++k) id.push_back(kHex[(v >> (4 * k)) & 0xfu]);
    }
    prefs.SetString(kAnalyticsIdKey, id);
    prefs.Save();
    return id;
}

int GameLog::AvgBet(const RecordMap<int, int>& bet) {
    if (bet.empty()) return 1;
    std::int64_t sum = 0, count = 0;
    for (const auto& [unit, spins] : bet) {
        sum += static_cast<std::int64_t>(unit) * spins;
        count += spins;
    }
    if (count == 0) return 1;
    return static_cast<int>(sum / count);
}

int GameLog::ExpPercent(const User& usr) {
    if (usr.uInfo.nExp <= 0) return 0;
    return Truncate(static_cast<float>(usr.uInfo.exp) / static_cast<float>(usr.uInfo.nExp) * 100.0f);
}

void GameLog::ResetAllin(CoinAnalyticsData& data, const std::string& product, const User& usr) {
    data.item = product;
    data.spin = 0;
    data.maxTbm = 0;
    data.zeroDown = 0;
    data.selDown = 0;
    data.bb = 0;
    data.bet.clear();
    data.spnew.clear();
    data.maxlev = usr.uInfo.lev;
    data.stlev = usr.uInfo.lev;
    data.stper = ExpPercent(usr);
}

std::string GameLog::LineText(const Json& line) { return line.dump(2, ' ', false, Json::error_handler_t::replace); }

void GameLog::SendLog(const GlobalData& gd, const std::string& text) {
    if (!UtilNetwork::IsOnline()) return;
    const auto* handler = gd.gameObject() ? gd.gameObject()->GetComponent<ErrorHandlerCor>() : nullptr;
    if (handler) handler->SendUDPlog(text);
    else ErrorHandlerCor::SendGameLogUDP(nullptr, text);
}

// --- The lines ---

void GameLog::SendAllinUdpAnalytics(GlobalData& gd, const std::string& product, int isfirst) {
    if (!gd.udpCoinData) gd.udpCoinData.emplace();
    CoinAnalyticsData& c = *gd.udpCoinData;
    // A run that began by running out of coins is never reported.
    if (!c.item.empty()) {
        Json& line = gd.allinudpobj;
        Head(line, "alling2");
        line["item"] = c.item;
        line["avgbet"] = AvgBet(c.bet);
        line["buyitem"] = product;
        line["fir"] = isfirst == 0 ? 1 : 0;
        line["spin"] = c.spin;
        line["zeroDown"] = c.zeroDown;
        line["maxtco"] = JsonFloat(static_cast<float>(c.maxTbm));
        line["maxlev"] = c.maxlev;
        line["bb"] = c.bb;
        line["stlev"] = c.stlev;
        line["stper"] = c.stper;
        line["enlev"] = gd.usr.uInfo.lev;
        line["enper"] = ExpPercent(gd.usr);
        line["bopoint"] = gd.usr.uInfo.boPoint;
        Json sno = Json::array(), sp = Json::array();
        std::size_t classes = gd.bet.rate.size();
        for (const auto& [stage, spins] : c.spnew) {
            sno.push_back(stage);
            sp.push_back(spins);
            classes = std::max(classes, spins.size());
        }
        std::vector<std::int64_t> rcsp(classes, 0);
        for (const auto& [stage, spins] : c.spnew)
            for (std::size_t i = 0; i < spins.size(); ++i) rcsp[i] += spins[i];
        Json& inner = gd.allinjsonobj;
        inner["sno"] = std::move(sno);
        inner["sp"] = std::move(sp);
        inner["rcsp"] = rcsp;
        inner["selDown"] = c.selDown;
        line["json"] = inner;
        if (c.spin > 0) SendLog(gd, LineText(line));
    }
    ResetAllin(c, product, gd.usr);
}

void GameLog::SendBuyUdpAnalytics(GlobalData& gd, const std::string& product, int isfirst) {
    Json& line = gd.buyudpobj;
    line["type"] = "buy2";
    line["build"] = BuildTag();
    line["uid"] = gd.usr.uInfo.uid;
    line["aid"] = AnalyticsId();
    line["item"] = product;
    line["fir"] = isfirst == 0 ? 1 : 0;
    line["lev"] = gd.usr.uInfo.lev;
    line["sno"] = gd.selectSNo;
    SendLog(gd, LineText(line));
}

void GameLog::SendAdUdpAnalytics(GlobalData& gd, int count) {
    Json& line = gd.adudpobj;
    line["type"] = "ad2";
    line["build"] = BuildTag();
    line["uid"] = gd.usr.uInfo.uid;
    line["aid"] = AnalyticsId();
    line["ulev"] = gd.usr.uInfo.lev;
    line["cnt"] = count;
    const int lev = gd.usr.uInfo.lev;
    const float perLevel = lev != 0 ? static_cast<float>(gd.usr.uInfo.coin) / static_cast<float>(lev) : 0.0f;
    // To one decimal, a half to the even neighbour.
    const float stco = std::nearbyint(perLevel * 10.0f) / 10.0f;
    line["stco"] = JsonFloat(std::isfinite(stco) ? stco : 0.0f);
    SendLog(gd, LineText(line));
}

void GameLog::SendBoDetail(GlobalData& gd, bool stepchange) {
    BoAnalyticsData& b = gd.udpBoData;
    const int left = gd.usr.uExt.boCnt;
    if (b.stBoCnt == left && b.step != 99) return; // no boosted spin since the last line
    Json& line = gd.bodetail;
    Head(line, "bodetail2");
    line["item"] = b.item;
    line["step"] = b.step;
    line["sno"] = gd.selectSNo;
    line["rc"] = gd.selectRClass;
    line["bc"] = gd.betLevel;
    if (b.step == 99) return;
    const UserLocal& loc = gd.usr.uLoc;
    const std::int64_t goal = UtilMath::Divide(loc.boMaxCoin * gd.usr.uInfo.lev, loc.boStep, std::int64_t{0});
    const std::int64_t etco = static_cast<std::int64_t>(b.tco) - goal;
    line["ubocnt"] = b.stBoCnt - left;
    line["tbocnt"] = UtilMath::Divide(loc.boSpinMax, loc.boStep, 0);
    line["tco"] = b.tco;
    line["etco"] = etco;
    line["gtco"] = goal;
    line["addper"] = JsonFloat(AddPer(etco, goal));
    SendLog(gd, LineText(line));
    b.tco = 0;
    b.stBoCnt = left;
    if (stepchange) ++b.step;
}

void GameLog::SendBoUdpAnalytics(GlobalData& gd) {
    BoAnalyticsData& b = gd.udpBoData;
    if (b.totalBoCnt == 0) return;
    Json& line = gd.boudpobj;
    Head(line, "bocnt2");
    const std::int64_t goal = gd.usr.uLoc.boMaxCoin * gd.usr.uInfo.lev;
    line["item"] = b.item;
    line["avgbet"] = AvgBet(b.bet);
    line["tco"] = b.bocnttco;
    line["gtco"] = goal;
    line["addper"] = JsonFloat(AddPer(b.bocnttco - goal, goal));
    SendLog(gd, LineText(line));
    b.item.clear();
    b.bocnttco = 0;
    b.totalBoCnt = 0;
    b.gtco = 0;
    b.bet.clear();
}

void GameLog::Install(GlobalData& gd) {
    const engine::Ref<GlobalData> store(&gd);
    gd.gameLog.SendBuyUdpAnalytics = [store](const std::string& product, int isfirst) {
        if (GlobalData* g = store.get()) SendBuyUdpAnalytics(*g, product, isfirst);
    };
    gd.gameLog.SendAllinUdpAnalytics = [store](const std::string& product, int isfirst) {
        if (GlobalData* g = store.get()) SendAllinUdpAnalytics(*g, product, isfirst);
    };
    gd.gameLog.SendBoDetail = [store](bool stepchange) {
        if (GlobalData* g = store.get()) SendBoDetail(*g, stepchange);
    };
}

} // namespace Tarvo::Lib
