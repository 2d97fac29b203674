#include "stage_kernel/StageCore.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace Tarvo::StageKernel {
namespace {

using SS = Lib::EnumStageSceneState;
using HS = EnumStageHitState;

TEST(StageCore, OnlyTheRespinQuestionLooksAtTheNextState) {
    struct Case {
        SS state, next, asked;
        bool answer;
    };
    for (const Case& c : {
             Case{SS::Es_Play, SS::Es_Respin, SS::Es_Respin, true},
             Case{SS::Es_Respin, SS::Es_None, SS::Es_Respin, false},
             Case{SS::Es_None, SS::Es_Spin, SS::Es_Spin, false},
             Case{SS::Es_Spin | SS::Es_Play, SS::Es_None, SS::Es_Spin, true},
             // A question of more bits than the respin answers from the state word, and needs them all.
             Case{SS::Es_Play, SS::Es_Respin | SS::Es_Play, SS::Es_Respin | SS::Es_Play, false},
             Case{SS::Es_Respin | SS::Es_Play, SS::Es_None, SS::Es_Respin | SS::Es_Play, true},
             Case{SS::Es_Play, SS::Es_None, SS::Es_Play | SS::Es_FS, false},
             Case{SS::Es_None, SS::Es_None, SS::Es_None, true},
         }) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + " / " + std::to_string(static_cast<int>(c.next)) +
                     " asked " + std::to_string(static_cast<int>(c.asked)));
        StageCore core;
        core.stageState = c.state;
        core.nextState = c.next;
        EXPECT_EQ(core.CheckState(c.asked), c.answer);
    }
}

TEST(StageCore, AHitFlagIsTakenOnceAndTheHitStateStands) {
    StageCore core;
    core.SetHitState(HS::Es_ScatterHit | HS::Es_BonusHit);
    EXPECT_TRUE(core.CheckHitFlag(HS::Es_ScatterHit));
    EXPECT_FALSE(core.CheckHitFlag(HS::Es_ScatterHit));
    EXPECT_EQ(core.hitState, HS::Es_ScatterHit | HS::Es_BonusHit);
    // Asked with a bit it lacks, the flag answers no and still loses the bits it had.
    EXPECT_FALSE(core.CheckHitFlag(HS::Es_BonusHit | HS::Es_RespinHit));
    EXPECT_FALSE(core.CheckHitFlag(HS::Es_BonusHit));

    core.SetHitState(HS::Es_Retrigger | HS::Es_5ofKind);
    core.RemoveHitState(HS::Es_Retrigger | HS::Es_ScatterHit);
    EXPECT_EQ(core.hitState, HS::Es_BonusHit | HS::Es_5ofKind);
    EXPECT_EQ(core.hitFlag, HS::Es_5ofKind);
}

TEST(StageCore, TheScatterQuestionAsksTheCurrentScatterAndTheBetIsTruncated) {
    StageCore core;
    core.SetHitState(HS::Es_ScatterHit);
    EXPECT_FALSE(core.IsScatterHit());
    core.SetHitState(HS::Es_ScatterCurrent);
    EXPECT_TRUE(core.IsScatterHit());

    for (const auto& [bet, truncated] : {std::pair{2500.7f, 2500}, std::pair{26.7f, 26}, std::pair{0.9f, 0}}) {
        core.betMoney = bet;
        EXPECT_EQ(core.GetBetMoney(), truncated) << bet;
    }
}

} // namespace
} // namespace Tarvo::StageKernel
