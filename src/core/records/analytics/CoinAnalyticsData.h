#pragma once
// The coin analytics record (GlobalData::udpCoinData): one coin run, from a purchase or from running out
// of coins to the next of either. Kept as JSON text in the player record (usr.uLoc.udpCoData) so a run
// survives restarts; its fields in this order are that text's form, maps keyed by the number in decimal.

#include <cstdint>
#include <string>
#include <vector>

#include "core/json/RecordMap.h"

namespace Tarvo::Lib {

struct CoinAnalyticsData {
    std::string item = "st"; // the product that began the run; empty when it began by running out of coins
    int spin = 0;            // normal spins paid in the run
    RecordMap<int, int> bet; // spins by bet unit (the bet in coins over the player's level)
    std::int64_t maxTbm = 0; // the highest coin balance of the run
    int maxlev = 0;          // the player's level at that balance
    int bb = 0;              // big bonuses started in the run
    int stlev = 1;           // the player's level at the run's start
    int stper = 0;           // the experience at the run's start, in percent of the level's need
    int zeroDown = 0;
    int selDown = 0;
    RecordMap<int, int> sp;
    RecordMap<int, std::vector<int>> spnew; // by stage number, the spins per room class

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("item", s.item), v("spin", s.spin), v("bet", s.bet), v("maxTbm", s.maxTbm), v("maxlev", s.maxlev);
        v("bb", s.bb), v("stlev", s.stlev), v("stper", s.stper), v("zeroDown", s.zeroDown);
        v("selDown", s.selDown), v("sp", s.sp), v("spnew", s.spnew);
    }
    friend bool operator==(const CoinAnalyticsData&, const CoinAnalyticsData&) = default;
};

} // namespace Tarvo::Lib
