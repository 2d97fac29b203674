// The top bar after the stage's games: a multi bonus (stage 1000) or a plot's game (stage 1800) slides the
// bar away while it plays, and gives it back once the game is over, so its home button leaves the stage.

#include <string>

#include <gtest/gtest.h>

#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"
#include "core/base/FlagWord.h"
#include "core/store/GlobalData.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using SS = Lib::EnumStageSceneState;

class StageSessionTopBar : public SessionFixture, public ::testing::WithParamInterface<int> {};

TEST_P(StageSessionTopBar, EveryGameGivesTheBarBackOnceTheStageRests) {
    const int stage = GetParam();
    StageSession& s = Start(1, false, stage);
    int games = 0;
    for (int k = 0; k < 400 && games < 2; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (!r->bonus) continue;
        const StageSceneData* hub = s.Hub();
        // The game is over and no run of it goes on.
        if (HasFlag(hub->enumStageState, SS::Es_BonusGame) || HasFlag(hub->enumStageState, SS::Es_FS)) continue;
        ++games;
        EXPECT_FALSE(HasFlag(Lib::GlobalData::Instance()->topState, Lib::EnumTopState::Es_Disappear))
            << "spin " << k + 1 << ": the bar stays away after the game";
    }
    EXPECT_GT(games, 0) << "no game within 400 spins";
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSessionTopBar, ::testing::Values(1000, 1800),
                         [](const ::testing::TestParamInfo<int>& i) { return "Stage" + std::to_string(i.param); });

} // namespace
} // namespace Tarvo::StageScene_v2::testing
