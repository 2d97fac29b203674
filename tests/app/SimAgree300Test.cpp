// The simulator agrees with played sessions on the burger shop: per paid spin, as many burgers finished
// (each guest's reward asked for, whenever its scenes come to it) and as many of the shop's pick games
// started and settled.
#include <gtest/gtest.h>

#include "SimAgree200Common.h"
#include "SimTally.h"
#include "core/events/ActId.h"
#include "engine/base/Log.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

#ifdef TARVO_SIM_SANITIZED
constexpr int kShopPlayedSpins = 600;
constexpr int kShopSimSpins = 3000;
constexpr int kShopCountedSpins = 1; // a new player's first counter takes most of such a sample
#else
constexpr int kShopPlayedSpins = 3000;
constexpr int kShopSimSpins = 60000;
constexpr int kShopCountedSpins = 1000;
#endif

TEST(SimAgree, BurgersAndShopGamesComeAsInPlayedSessions) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simagree300"};
    const testing::KindNames names = {{"burgers rewarded", {Lib::kActPlotCoin, 300}},
                                      {"games with a multiplier", {Lib::kActBonusSelect, -1}},
                                      {"big-bonus games", {Lib::kActBigBonusSelect, -1}},
                                      {"pick games settled", {Lib::kActBonusCoin, -1}}};
    const auto played = testing::PlayedActFigures(300, scratch.path / "play", 5, kShopPlayedSpins, names);
    // The guests, burgers and games play on the stage's own routines.
    const auto simulated = testing::SimulatedActFigures(300, scratch.path / "sim", 5, kShopSimSpins, names);
#ifdef TARVO_SIM_SANITIZED
    // So short a played sample can lie wholly in a new player's first counter, which is left out: there
    // both runs are checked to play without a fault, and compared only when some spins counted.
    if (played.perSpin.empty()) GTEST_SKIP() << "every played spin fell in the first counter";
#endif
    ASSERT_GE(played.perSpin.at("burgers rewarded").n, kShopCountedSpins);
    EXPECT_GT(played.perSpin.at("burgers rewarded").Mean(), 0);
    EXPECT_GT(simulated.perSpin.at("games with a multiplier").Mean(), 0);
    testing::ExpectActsAgree(played, simulated, 4.0);
}

} // namespace
} // namespace Tarvo::Sim
