// The stage tuning both engines' stage act handlers read when they attach over fake hubs, and stage 500's
// retrigger reset.

#include <vector>

#include <gtest/gtest.h>

#include "StageActEngines.h"
#include "StageTuningCases.h"
#include "core/records/stage/StageListData.h"

namespace Tarvo::Lib {
namespace {

using testing::StageActFixture;
using testing::StageActFixture_v1;

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, StageTuning, testing::Engines, testing::EngineName);

TEST_F(StageActFixture, NormalStepResetsStage500WheelCountsOnly) {
    Enter();
    handler->sRef.bonus.rtSelCnt = {7, 8, 9};
    handler->SetNormalStep(); // stage 100: nothing
    EXPECT_FALSE(stageCopy().rClass[0]->sAdd.has_value());

    gd().selectSNo = 500;
    gd().stageInfo[500] = gd().stageInfo.at(100);
    gd().userStageData[500] = UserStageData::NewRecord(500, 7, 1000, 3, 4);
    std::get<StageAdd500>(*gd().userStageData[500].rClass[0]->sAdd).rtSelCnt = {1, 1};
    server().SetNewUStage(500);
    Enter();
    hub->classLevel = 0;
    handler->sRef.bonus.rtSelCnt = {7, 8, 9};
    handler->SetNormalStep();
    EXPECT_EQ(std::get<StageAdd500>(*stageCopy().rClass[0]->sAdd).rtSelCnt, (std::vector<int>{7, 8}));
}

using StageTuning_v1 = StageActFixture_v1;

TEST_F(StageTuning_v1, NormalStepResetsStage500WheelCountsOfTheRoomsClass) {
    for (int rc = 0; rc < 3; ++rc) std::get<StageAdd500>(*copyPart(rc).sAdd).rtSelCnt = {1, 1};
    handler->sRef.bonus.rtSelCnt = {7, 8, 9};
    handler->SetNormalStep();
    EXPECT_EQ(std::get<StageAdd500>(*copyPart(1).sAdd).rtSelCnt, (std::vector<int>{7, 8}));
    EXPECT_EQ(std::get<StageAdd500>(*copyPart(0).sAdd).rtSelCnt, (std::vector<int>{1, 1})) << "other classes stay";

    copyPart(1).sAdd.reset();
    EXPECT_ANY_THROW(handler->SetNormalStep()) << "a stage-500 class without its wheel state";

    const CSData before = stageCopy();
    handler->SetNewstep();
    EXPECT_EQ(stageCopy(), before);
}

class StageTuning400_v1 : public StageActFixture_v1 {
protected:
    StageTuning400_v1() : StageActFixture_v1(400) {}
};

TEST_F(StageTuning400_v1, NormalStepLeavesOtherStages) {
    handler->sRef.bonus.rtSelCnt = {7, 8, 9};
    const CSData before = stageCopy();
    handler->SetNormalStep();
    EXPECT_EQ(stageCopy(), before);
}

} // namespace
} // namespace Tarvo::Lib
