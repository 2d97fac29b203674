/*
 * Keeps three counters and a bonus that may be absent. No bonus is distinct from a RewardData of
 * zeros, so test for it before reading its amount.
 */
#pragma once
// The lotto board and the gold lotto.

#include <cstdint>
#include <optional>

#include "core/records/reward/RewardData.h"

namespace Tarvo::Lib {

struct LottoGameInfo {
    int cnt = 0;
    int seven = 0;
    int gem = 0;
    std::optional<RewardData> bonus;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("cnt", s.cnt), v("seven", s.seven), v("gem", s.gem), v("bonus", s.bonus);
    }
    friend bool operator==(const LottoGameInfo&, const LottoGameInfo&) = default;
};

} // namespace Tarvo::Lib
