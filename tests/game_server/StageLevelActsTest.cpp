// The stage level-up, boost spins, the bet-class change and the player level-up of both engines' stage
// act handlers over fake hubs.

#include <gtest/gtest.h>

#include "StageActEngines.h"
#include "StageLevelActsCases.h"
#include "core/events/EventBag.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/settings/BetSetting.h"

namespace Tarvo::Lib {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, StageLevelActs, testing::Engines, testing::EngineName);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, PlayerLevelUp, testing::Engines, testing::EngineName);

} // namespace
} // namespace Tarvo::Lib
