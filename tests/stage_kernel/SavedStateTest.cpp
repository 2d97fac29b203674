#include "stage_kernel/hub/SavedState.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "stage_kernel/StageStateLevel.h"

namespace Tarvo::StageKernel {
namespace {

using SS = Lib::EnumStageSceneState;
using Level = StageStateLevel<FreeSpinState>;

TEST(SavedState, RestoredSceneStateOpensPlayableOrInTheBonusGame) {
    struct Row {
        SS saved;
        SS opened;
    };
    const Row rows[] = {
        {SS::Es_None, SS::Es_Play},
        {SS::Es_Auto | SS::Es_Spin | SS::Es_Respin, SS::Es_Play},
        {SS::Es_FS | SS::Es_Spin | SS::Es_BonusReady, SS::Es_FS | SS::Es_Play},
        // A bonus game opens where it was, not playing.
        {SS::Es_BonusGame | SS::Es_Auto, SS::Es_BonusGame},
        // A big win is over, and its pause with it; a pause alone stays.
        {SS::Es_Bigwin | SS::Es_Pause | SS::Es_FS, SS::Es_FS | SS::Es_Play},
        {SS::Es_Pause, SS::Es_Pause | SS::Es_Play},
        {SS::Es_BonusGame | SS::Es_Bigwin | SS::Es_Pause, SS::Es_BonusGame},
        {SS::Es_Play | SS::Es_PlotAction, SS::Es_Play | SS::Es_PlotAction},
    };
    for (const Row& row : rows) EXPECT_EQ(RestoredSceneState(row.saved), row.opened) << static_cast<int>(row.saved);
}

struct FakeHub {
    SS preState = SS::Es_Play;
    SS stageState = SS::Es_FS | SS::Es_Play;
    int nStep = 3;
    int nsHitCnt = 11, nsSpinCnt = 40;
    int boostIdx = 0;
    std::uint64_t zeroCancelUsed = 700, zeroCancelWin = 90;
    std::string plotString = "{\"lv\":4}";
    int bonusPay = 25;
};

Level SavedBefore() {
    Level lv;
    lv.uid = 5;
    lv.gtlv = 9;
    lv.zcu = 1;
    lv.zcw = 2;
    lv.ps = "old";
    lv.fs = FreeSpinState{1, 2, 3};
    lv.ls = std::vector<std::vector<int>>{{0, -1}};
    lv.bs = BonusState{};
    lv.lr = std::vector<bool>{true, false, true};
    lv.bonusPay = 1;
    lv.fc = 6;
    return lv;
}

TEST(SavedState, FillSavedStateWritesTheCommonFieldsAndClearsTheEnginesOwn) {
    const auto overrides = engine::Clock::GetOverrides();
    engine::Clock::SetUtc(2026, 1, 1, 0, 0, 0, 0);
    const FakeHub hub;
    Level lv = SavedBefore();
    FillSavedState(hub, lv, 4);
    EXPECT_EQ(lv.uid, 5);
    EXPECT_EQ(lv.pre, SS::Es_Play);
    EXPECT_EQ(lv.cur, SS::Es_FS | SS::Es_Play);
    EXPECT_EQ(lv.nstep, 3);
    EXPECT_EQ(lv.hcnt, 11);
    EXPECT_EQ(lv.scnt, 40);
    EXPECT_EQ(lv.gtlv, 4);
    EXPECT_EQ(lv.zcu, 700u);
    EXPECT_EQ(lv.zcw, 90u);
    EXPECT_EQ(lv.tm, "2026-01-01T00:00:00.000Z");
    EXPECT_EQ(lv.ps, "{\"lv\":4}");
    EXPECT_FALSE(lv.fs);
    EXPECT_FALSE(lv.ls);
    EXPECT_FALSE(lv.bs);
    EXPECT_EQ(lv.bonusPay, 25);
    EXPECT_EQ(lv.lr, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(lv.fc, 6); // the engine's own
    engine::Clock::SetOverrides(overrides);
}

TEST(SavedState, FillSavedStateKeepsTheZeroCancelCountersOutsideBoostRowZero) {
    FakeHub hub;
    hub.boostIdx = 2;
    Level lv = SavedBefore();
    FillSavedState(hub, lv, 0);
    EXPECT_EQ(lv.zcu, 1u);
    EXPECT_EQ(lv.zcw, 2u);
}

TEST(SavedState, FillSavedStateSavesABonusGameUnderABigWinAsOver) {
    struct Row {
        SS state;
        SS saved;
    };
    const Row rows[] = {
        {SS::Es_BonusGame | SS::Es_Bigwin, SS::Es_Bigwin},
        {SS::Es_BonusGame | SS::Es_Play, SS::Es_BonusGame | SS::Es_Play},
        {SS::Es_Bigwin | SS::Es_FS, SS::Es_Bigwin | SS::Es_FS},
    };
    for (const Row& row : rows) {
        FakeHub hub;
        hub.stageState = row.state;
        Level lv = SavedBefore();
        FillSavedState(hub, lv, 0);
        EXPECT_EQ(lv.cur, row.saved) << static_cast<int>(row.state);
        EXPECT_EQ(hub.stageState, row.state);
    }
}

} // namespace
} // namespace Tarvo::StageKernel
