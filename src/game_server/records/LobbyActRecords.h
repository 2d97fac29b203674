#pragma once
// The replies of the lobby acts, each filled from the server copy of the player after the act changed it.

#include <cstdint>
#include <vector>

#include "core/records/user/User.h"
#include "core/settings/TimeOfferSetting.h"

namespace Tarvo::Lib {

// After a player level-up.
struct F11200 {
    std::int64_t coin = 0;
    int lev = 0;
    std::int64_t exp = 0;
    std::int64_t nExp = 0;
    friend bool operator==(const F11200&, const F11200&) = default;
};

struct F20000 {
    bool daily = false; // the first login of the local day
    int dwPick = 0;     // the daily wheel segment of the day, -1 when not the first login
    int vExp = 0;
    int giftCnt = 0;
    friend bool operator==(const F20000&, const F20000&) = default;
};

struct F20100 {
    bool daily = false;
    int dwPick = 0;
    int vExp = 0;
    int giftCnt = 0;
    TimeOfferSetting timeOffer;
    friend bool operator==(const F20100&, const F20100&) = default;
};

struct F21200 {
    std::vector<int> sNoBuy;
    int chip = 0;
    friend bool operator==(const F21200&, const F21200&) = default;
};

struct F21300 {
    std::vector<int> sNoBuy;
    friend bool operator==(const F21300&, const F21300&) = default;
};

// Holds the server copy's own first-purchase flags, not a duplicate: a later change to them shows here.
// The server copy lives for the whole run.
struct F23000 {
    const std::vector<int>* firBuy = nullptr;
    friend bool operator==(const F23000&, const F23000&) = default;
};

struct F23200 {
    int lbCnt = 0;
    friend bool operator==(const F23200&, const F23200&) = default;
};

struct F23700 {
    int vLev = 0;
    int vExp = 0;
    friend bool operator==(const F23700&, const F23700&) = default;
};

// The gift box of the server copy.
struct F25600 {
    std::vector<Gift> gift;
    friend bool operator==(const F25600&, const F25600&) = default;
};

struct F25700 {
    std::int64_t coin = 0;
    int chip = 0;
    int boCnt = 0;
    std::int64_t exp = 0; // the copy's experience plus what the gifts gave
    friend bool operator==(const F25700&, const F25700&) = default;
};

struct F29000 {
    int vExp = 0;
    friend bool operator==(const F29000&, const F29000&) = default;
};

} // namespace Tarvo::Lib
