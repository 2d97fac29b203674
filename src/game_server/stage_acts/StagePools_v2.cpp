// The stage money pools as the feature acts use them. A pool of tbm units is worth tbm x L / 10 coins to a
// player of level L, so the pool grows with the player.

#include <cmath>
#include <stdexcept>

#include "core/store/GlobalData.h"
#include "game_server/dispatcher/LocalMath.h"
#include "game_server/stage_acts/LocalHandler10000_v2.h"

namespace Tarvo::Lib {

namespace {

template <class T>
const T& At(const std::vector<T>& v, int i) {
    return v.at(static_cast<std::size_t>(i));
}

bool UsesBase(const std::vector<int>& useBase, int step) { return !useBase.empty() && At(useBase, step) == 1; }

} // namespace

int LocalHandler10000_v2::GetBm(int step, float tBetAvg) {
    const int rc = room().rClass;
    RefreshPool(rc);
    const std::int64_t t = CopyPool(rc).tbm;
    const int level = usr().uInfo.lev;
    const float pool = At(hub().payRate(), step) * static_cast<float>(LocalMath::MulLong(t, level));
    const int a = LocalMath::RoundToInt(pool) / 10;
    const int b = LocalMath::RoundToInt(At(sRef.bonus.minReward, step) * tBetAvg * static_cast<float>(level));
    if (UsesBase(sRef.bonus.useBase, step)) return b;
    return a > b ? a : b;
}

std::vector<std::int64_t> LocalHandler10000_v2::GetRedist(int tBetAvg) {
    const int rc = room().rClass;
    const std::int64_t t = CopyPool(rc).tbm;
    const int level = usr().uInfo.lev;
    const StageRefBonus& bonus = sRef.bonus;
    std::vector<std::int64_t> values;
    for (int i = 0; i < static_cast<int>(bonus.payRate.size()); ++i) {
        const std::int64_t base = LocalMath::RoundToLong(At(bonus.minReward, i) *
                                                         static_cast<float>(LocalMath::Mul(level, tBetAvg)));
        if (UsesBase(bonus.useBase, i)) {
            values.push_back(base);
            continue;
        }
        const std::int64_t pool = LocalMath::RoundToLong(At(bonus.payRate, i) *
                                                         static_cast<float>(LocalMath::MulLong(t, level)));
        values.push_back(base > pool ? base : pool);
    }
    return values;
}

int LocalHandler10000_v2::GetBigAppear() const {
    const int n = BigAppearDraw();
    return n < 0 ? -n : n;
}

} // namespace Tarvo::Lib
