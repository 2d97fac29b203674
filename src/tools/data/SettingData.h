#pragma once
// The settings records the data file writer holds for a work scene: the game's presentation settings and
// a stage's settings texts.

#include <optional>
#include <string>
#include <vector>

namespace Tarvo::Tool {

struct GlobalSettingData {
    std::optional<std::vector<int>> autoSpinCount;
    int bigLevel = 0, bigCoin = 0, megaLevel = 0, megaCoin = 0, ultraLevel = 0, ultraCoin = 0;
    float coinStartPosition = 0, coinEndPosition = 0;
    int bigParticleRate = 0;
    float bigParticleSpeed = 0, bigParticleAngle = 0;
    int megaParticleRate = 0;
    float megaParticleSpeed = 0, megaParticleAngle = 0;
    int ultraParticleRate = 0;
    float ultraParticleSpeed = 0, ultraParticleAngle = 0;

    // Drops the auto-spin counts; the other fields stay.
    void Clear() { autoSpinCount.reset(); }

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("autoSpinCount", s.autoSpinCount), v("bigLevel", s.bigLevel), v("bigCoin", s.bigCoin);
        v("megaLevel", s.megaLevel), v("megaCoin", s.megaCoin), v("ultraLevel", s.ultraLevel);
        v("ultraCoin", s.ultraCoin), v("coinStartPosition", s.coinStartPosition);
        v("coinEndPosition", s.coinEndPosition), v("bigParticleRate", s.bigParticleRate);
        v("bigParticleSpeed", s.bigParticleSpeed), v("bigParticleAngle", s.bigParticleAngle);
        v("megaParticleRate", s.megaParticleRate), v("megaParticleSpeed", s.megaParticleSpeed);
        v("megaParticleAngle", s.megaParticleAngle), v("ultraParticleRate", s.ultraParticleRate);
        v("ultraParticleSpeed", s.ultraParticleSpeed), v("ultraParticleAngle", s.ultraParticleAngle);
    }
};

struct StageSettingData {
    std::string freeSpinCount, bonusValue, miniValue, slotCnt, reboundSpeed, reboundHeight, plotData;

    void Clear() { *this = StageSettingData{}; }

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("freeSpinCount", s.freeSpinCount), v("bonusValue", s.bonusValue), v("miniValue", s.miniValue);
        v("slotCnt", s.slotCnt), v("reboundSpeed", s.reboundSpeed), v("reboundHeight", s.reboundHeight);
        v("plotData", s.plotData);
    }
};

} // namespace Tarvo::Tool
