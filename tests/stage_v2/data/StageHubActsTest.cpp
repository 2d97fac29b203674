#include "stage_v2/data/StageHubActs.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game_server/stage_acts/IStageSceneData_v2.h"
#include "stage_kernel/StageHubInPlay.h"
#include "stage_v2/data/StageFlags.h"
#include "stage_v2/data/StageHubFixture.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

class HubActs : public StageHubFixture {
protected:
    HubActs() { acts = sd->gameObject()->AddComponent<StageHubActs>(); }
    StageHubActs* acts = nullptr;
};

// The floors above read the same hub as the in-app server: one answer through either seam.
TEST_F(HubActs, TheStageInPlayIsTheHubTheServerSees) {
    Lib::IStageSceneData* stage = StageKernel::StageHubInPlay();
    ASSERT_EQ(stage, acts);
    Lib::IStageSceneData_v2& server = *acts;
    sd->betLevel = 2;
    sd->lineCount = 30;
    sd->fsTotalMoney = 4500;
    sd->payRate = {1.5f, 2};
    EXPECT_EQ(stage->gameId(), 100);
    EXPECT_EQ(stage->betLevel(), server.betLevel());
    EXPECT_EQ(stage->lineCount(), 30);
    EXPECT_EQ(stage->fsTotalMoney(), 4500);
    EXPECT_EQ(&stage->payRate(), &sd->payRate);
    EXPECT_EQ(&stage->spinData(), &server.spinData());
    EXPECT_EQ(&stage->spinCounts(), &sd->spinCounts);
    server.SetBetLevel(3);
    EXPECT_EQ(stage->betLevel(), 3);
}

TEST_F(HubActs, WhatTheStageInPlayIsToldReachesTheHub) {
    Lib::IStageSceneData& stage = *acts;
    stage.SetBoMulti(2.5f);
    stage.SetBmuCoin(900);
    stage.SetUseBase({1, 0, 1});
    EXPECT_FLOAT_EQ(sd->boMulti, 2.5f);
    EXPECT_EQ(sd->bmuCoin, 900);
    EXPECT_EQ(sd->bonusUseBase, (std::vector<int>{1, 0, 1}));
    stage.MarkBigBonus(true);
    EXPECT_TRUE(HasFlag(sd->bonusState, EnumBonusState::Es_BigbonusWin));
    EXPECT_TRUE(HasFlag(sd->bonusState, EnumBonusState::Es_Manipulate));
    stage.MarkBigBonus(false);
    EXPECT_FALSE(HasFlag(sd->bonusState, EnumBonusState::Es_BigbonusWin));
    EXPECT_FALSE(stage.SetPlot800ASelPick(1));
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
