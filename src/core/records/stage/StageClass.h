#pragma once
// Jackpots and bets of the four bet levels.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct StageClass {
    std::vector<std::uint32_t> jackpotMoney = std::vector<std::uint32_t>(4);
    std::vector<int> betTable = std::vector<int>(4);

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("jackpotMoney", s.jackpotMoney), v("betTable", s.betTable);
    }
    friend bool operator==(const StageClass&, const StageClass&) = default;
};

} // namespace Tarvo::Lib
