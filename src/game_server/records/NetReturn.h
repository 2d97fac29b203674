#pragma once
// The reply envelope of every act. One envelope per handler, reused for every act it settles: a nested
// act overwrites it, so a result handler copies what it needs before it chains another act.

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "game_server/records/LobbyActRecords.h"
#include "game_server/records/RewardRecords.h"
#include "game_server/records/StageActRecords.h"

namespace Tarvo::Lib {

// Nothing, the failure message, the act's result record, or a JSON object (the stage entry's).
using NetData = std::variant<std::monostate, std::string, NetCoinReward, NetChipReward, NetExpReward, NetReward,
                             PickResult, BuyResult, F11200, F20000, F20100, F21200, F21300, F23000, F23200, F23700,
                             F25600, F25700, F29000, F10000, F10100, F10200, F10800, SpinResult, F11400, F11600, F11800,
                             F14000, F15000, F15200, F16002, F16004, F16005, F16007, F16008, nlohmann::ordered_json>;

struct NetReturn {
    bool result = false;
    int act = 0;
    NetData data;

    // Back to "act `actid`, nothing, not succeeded", as every act starts.
    void Reset(int actid) {
        result = false;
        act = actid;
        data = std::monostate{};
    }
    // The failure message; empty when the data holds none.
    [[nodiscard]] std::string DataText() const {
        if (const auto* s = std::get_if<std::string>(&data)) return *s;
        return {};
    }
    template <class T>
    [[nodiscard]] const T* Get() const {
        return std::get_if<T>(&data);
    }
};

} // namespace Tarvo::Lib
