#pragma once
// The small reward records that several acts put into their reply: the player's values after the act,
// read back by the act's result handler.

#include <cstdint>

namespace Tarvo::Lib {

struct NetCoinReward {
    std::int64_t coin = 0;
    friend bool operator==(const NetCoinReward&, const NetCoinReward&) = default;
};

struct NetChipReward {
    int chip = 0;
    // The day stamp and the chips earned on it, as the chip act settled them (0 for other acts).
    std::int64_t chipDay = 0;
    int chipDayCnt = 0;
    friend bool operator==(const NetChipReward&, const NetChipReward&) = default;
};

struct NetExpReward {
    std::int64_t exp = 0;
    friend bool operator==(const NetExpReward&, const NetExpReward&) = default;
};

struct NetReward {
    std::int64_t coin = 0;
    int chip = 0;
    friend bool operator==(const NetReward&, const NetReward&) = default;
};

// The index picked: a wheel segment or an item.
struct PickResult {
    int pick = 0;
    friend bool operator==(const PickResult&, const PickResult&) = default;
};

// The player's values after a purchase.
struct BuyResult {
    std::int64_t coin = 0;
    int chip = 0;
    int boCnt = 0;
    int boPoint = 0;
    int boPointFirst = 0;
    int vExp = 0;
    friend bool operator==(const BuyResult&, const BuyResult&) = default;
};

} // namespace Tarvo::Lib
