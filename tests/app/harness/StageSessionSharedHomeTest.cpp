// Sessions one after another in one home folder, none of them marked returning: each plays as player 1
// on the records the home keeps, so one that left a free-spin run hands the run to the next.

#include <gtest/gtest.h>

#include "app/harness/SessionFixture.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using SS = Lib::EnumStageSceneState;

class SharedHome : public SessionFixture {};

TEST_F(SharedHome, ASessionThatTakesOverAFreeSpinRunPlaysItOutAndSpinsOn) {
    int tookOver = 0;
    for (int seed = 113; seed <= 121; ++seed) {
        StageSession& s = Start(seed, false, 1000);
        ASSERT_NE(s.Hub(), nullptr);
        const bool inRun = HasFlag(s.Hub()->nextState, SS::Es_FS) && s.Hub()->fsCnt > 0;
        if (inRun) ++tookOver;
        for (int k = 1; k <= 60; ++k) {
            auto r = s.Spin();
            ASSERT_TRUE(r) << "seed " << seed << " spin " << k << ": " << r.error();
        }
        StageSceneData* hub = s.Hub();
        ASSERT_NE(hub, nullptr);
        // Free spins still to play belong to a run that goes on.
        if (hub->fsCnt > 0)
            EXPECT_TRUE(HasFlag(hub->enumStageState, SS::Es_FS) || HasFlag(hub->nextState, SS::Es_FS))
                << "seed " << seed;
        session_.reset();
    }
    EXPECT_GE(tookOver, 1); // the way a run goes from one session to the next was taken
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
