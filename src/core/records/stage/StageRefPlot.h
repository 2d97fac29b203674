/*
 * Carries the plot numbers of one stage, with a Fields list that pairs each value with its name
 * for a visitor.
 */
#pragma once
// Plot tuning of a stage.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

// A default record has empty reward lists and zero rates, so an index needs a length check first.
struct StageRefPlot {
    std::vector<float> lineCoinReward;
    std::vector<int> lineExpReward;
    int maxDiaCoin = 0;
    std::vector<int> guestReward;
    float loseRate = 0;
    float drawRate = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("lineCoinReward", s.lineCoinReward), v("lineExpReward", s.lineExpReward), v("maxDiaCoin", s.maxDiaCoin);
        v("guestReward", s.guestReward), v("loseRate", s.loseRate), v("drawRate", s.drawRate);
    }
    friend bool operator==(const StageRefPlot&, const StageRefPlot&) = default;
};

} // namespace Tarvo::Lib
