// The engine-v1 stage act handler's cases run against the stage's real data hub: what the hub hands the
// handler and what it does with the handler's replies.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StageActHubFixture.h"
#include "game_server/StageLevelActsCases.h"
#include "game_server/StageRoomBatchCases.h"
#include "game_server/StageTuningCases.h"

namespace Tarvo::Lib {
namespace {

// Engine v1 with its real hub: stage 500.
struct Engine_v1Hub : testing::Engine_v1 {
    using Fixture = testing::StageActHub_v1;
    static constexpr bool kClosedRunSettlesTheBatch = true;
    // Closing the run clears its analytics before the next generation level asks to settle the batch.
    static std::vector<std::string> ClosedBoostRunCalls() {
        return {"act 11000, boost analytics closed", "SendBoDetail 0"};
    }
};
using OnHub = ::testing::Types<Engine_v1Hub>;

INSTANTIATE_TYPED_TEST_SUITE_P(Hub, StageRoom, OnHub, testing::EngineName);
INSTANTIATE_TYPED_TEST_SUITE_P(Hub, SpinBatch, OnHub, testing::EngineName);
INSTANTIATE_TYPED_TEST_SUITE_P(Hub, StageLevelActs, OnHub, testing::EngineName);
INSTANTIATE_TYPED_TEST_SUITE_P(Hub, PlayerLevelUp, OnHub, testing::EngineName);
INSTANTIATE_TYPED_TEST_SUITE_P(Hub, StageTuning, OnHub, testing::EngineName);

} // namespace
} // namespace Tarvo::Lib
