#pragma once
// The game-log analytics lines about the player's economy, one indented JSON object per datagram to the
// game-log collector: a coin run ("alling2"), a purchase ("buy2"), the shop's rewarded adverts ("ad2"),
// a boost step ("bodetail2") and a boost run ("bocnt2"). Every line begins with "type", "build" and
// "aid" ("buy2" and "ad2" put "uid" before "aid"); the members follow in a fixed order, set on the
// store's reusable line objects at each send.
//
// "aid" is the analytics id the stage lines carry as well: random, kept in preferences, tied to no
// account, so the lines that travel in clear name no sign-in identity.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/json/RecordMap.h"

namespace Tarvo::Lib {

class GlobalData;
struct CoinAnalyticsData;
class User;

class GameLog {
public:
    static constexpr const char* kAnalyticsIdKey = "analyticsid";

    // "lr", made from its two characters at each send.
    [[nodiscard]] static std::string BuildTag();
    [[nodiscard]] static std::string AnalyticsId();

    // 1 for no spins; else the spins' mean bet unit, truncated.
    [[nodiscard]] static int AvgBet(const RecordMap<int, int>& bet);
    // The player's experience in percent of the level's need, truncated (0 without a need).
    [[nodiscard]] static int ExpPercent(const User& usr);
    // A new coin run under the product.
    static void ResetAllin(CoinAnalyticsData& data, const std::string& product, const User& usr);

    // The lines. Each is sent only while the device is online; the records move on all the same.
    static void SendAllinUdpAnalytics(GlobalData& gd, const std::string& product, int isfirst);
    static void SendBuyUdpAnalytics(GlobalData& gd, const std::string& product, int isfirst);
    static void SendAdUdpAnalytics(GlobalData& gd, int count);
    static void SendBoDetail(GlobalData& gd, bool stepchange);
    static void SendBoUdpAnalytics(GlobalData& gd);

    // The store's SendLog: the line text to the collector when online, else dropped.
    static void SendLog(const GlobalData& gd, const std::string& text);
    // The line's datagram text: indented two spaces a level.
    [[nodiscard]] static std::string LineText(const nlohmann::ordered_json& line);

    // Fills the store's game-log hooks with these lines.
    static void Install(GlobalData& gd);
};

} // namespace Tarvo::Lib
