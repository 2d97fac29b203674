#pragma once
// What the simulator's run asks of a stage driver, whichever engine the stage plays on: one spin at a time
// with its cycle played out, the player's coins, the pools and banks, and what the stage's parts reported.
// Each engine has its driver (SimDriver for engine version 2, SimDriverV1 for version 1); the run, its
// tallies and its report are the same for both.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors/IErrorChannel.h"
#include "engine/base/Result.h"

namespace Tarvo::Sim {

struct SimSpin;
struct SimBanks;

// Counts the reports a driver's thread of parts sends and keeps the first few; ring lines and the
// watchdog's steps go nowhere, since no presentation runs that they could time.
struct SimErrorChannel : Lib::IErrorChannel {
    static constexpr std::size_t kKept = 5;
    std::int64_t reports = 0;
    std::vector<std::string> first;

    void Keep(const std::string& text) {
        ++reports;
        if (first.size() < kKept) first.push_back(text);
    }
    void WriteMsg(const std::string&) override {}
    void WriteMsgParts(std::string_view, std::string_view) override {}
    void WriteLog(const std::string&, const std::string&, engine::LogType) override {} // reported as well
    void SendErrorUDP(const std::string& text) override { Keep(text); }
    void ActionStart(Lib::EnumActionState, float) override {}
    void ActionExtend(Lib::EnumActionState, float) override {}
    void ActionExtendAll(float) override {}
    void ActionFinish(Lib::EnumActionState) override {}
    void AbortAll() override {}
};

class SimStageDriver {
public:
    virtual ~SimStageDriver() = default;

    // Sets up the store, the server, the player and the stage; the error names what failed.
    virtual engine::Result<void> Enter() = 0;
    // One spin with its cycle played out: a paid spin, or the free spin or respin the stage starts by
    // itself. A player short of the stake buys coins first (counted in CoinsBought).
    virtual engine::Result<SimSpin> Spin() = 0;
    // The next spin is one the stage starts by itself: a free spin or a respin.
    [[nodiscard]] virtual bool NextStartsItself() const = 0;
    [[nodiscard]] virtual std::int64_t Coins() const = 0;
    // The player's coins from now on (the test rig's player short of the stake).
    virtual void SetCoins(std::int64_t coins) = 0;
    [[nodiscard]] virtual std::int64_t CoinsBought() const = 0;
    [[nodiscard]] virtual SimBanks Banks() const = 0;
    // Error reports the stage's parts sent, and the first few of them.
    [[nodiscard]] virtual std::int64_t Errors() const = 0;
    [[nodiscard]] virtual std::vector<std::string> FirstErrors() const = 0;
    // Acts sent on the bus since the driver entered, in order.
    [[nodiscard]] virtual const std::vector<int>& Acts() const = 0;
};

} // namespace Tarvo::Sim
