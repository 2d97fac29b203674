#pragma once
// One room class's play statistics, kept in the stage record's device-side part so they survive restarts.
// The stage data hubs and spin cycles fill the counters; the record itself starts all zero, without arrays.

#include <optional>
#include <vector>

namespace Tarvo::Lib {

struct AnalyticsData {
    int nsBigwinCount = 0;
    int nsHitCount = 0;
    int nsSpinCount = 0;
    int nsHitSpinCount = 0;
    int nsPayAmount = 0;
    int nsUsedCoin = 0;
    int fsSpinCount = 0;
    int fsHitSpinCount = 0;
    int scHitCnt = 0;
    int fsPayAmount = 0;
    int fsUsedCoin = 0;
    int bigbonusspin = 0;
    int bonusWinCoin = 0;
    int bonusPlayCount = 0;
    int winCoin_bonus = 0;
    // Per generation level.
    std::optional<std::vector<int>> gOut;
    std::optional<std::vector<int>> gPay;
    std::optional<std::vector<int>> gCnt;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("nsBigwinCount", s.nsBigwinCount), v("nsHitCount", s.nsHitCount), v("nsSpinCount", s.nsSpinCount);
        v("nsHitSpinCount", s.nsHitSpinCount), v("nsPayAmount", s.nsPayAmount), v("nsUsedCoin", s.nsUsedCoin);
        v("fsSpinCount", s.fsSpinCount), v("fsHitSpinCount", s.fsHitSpinCount), v("scHitCnt", s.scHitCnt);
        v("fsPayAmount", s.fsPayAmount), v("fsUsedCoin", s.fsUsedCoin), v("bigbonusspin", s.bigbonusspin);
        v("bonusWinCoin", s.bonusWinCoin), v("bonusPlayCount", s.bonusPlayCount);
        v("winCoin_bonus", s.winCoin_bonus), v("gOut", s.gOut), v("gPay", s.gPay), v("gCnt", s.gCnt);
    }
    friend bool operator==(const AnalyticsData&, const AnalyticsData&) = default;
};

} // namespace Tarvo::Lib
