#include "stage_v1/cycle/mission/Mission_Std.h"

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;

constexpr const char* kList = R"({"msClassLevel":0,"msIdx":1,"msPrice":1000,"msPos":0,"msList":[
  {"completFlag":0,"type":3,"state":1,"current":2,"goal":10,"txt":"spin {0}"},
  {"completFlag":0,"type":5,"state":2,"current":0,"goal":4,"txt":"hit {0}"}]})";

class MissionV1 : public Lib::testing::GlobalDataFixture {
protected:
    MissionV1() { sd = engine::GameObject::Create("StageSceneData")->AddComponent<StageSceneData>(); }
    Mission_Std* Make() {
        engine::GameObject* go = engine::GameObject::Create("Mission");
        go->SetActive(false);
        board = go->AddComponent<Mission_Std>();
        board->jsonMissionData = kList;
        board->txtBoardGoalMent = engine::GameObject::Create("board", go)->AddComponent<engine::Text>();
        board->txtTableReward = engine::GameObject::Create("reward", go)->AddComponent<engine::Text>();
        go->SetActive(true);
        e.RunFrames(1);
        return board;
    }
    void Step(int progress, int price) {
        sd->msFlag = true;
        sd->msCurrentAdd = progress;
        sd->msPriceAdd = price;
        EventBag::Invoke(EnumEvent::EvMs_Step1);
    }
    StageSceneData* sd = nullptr;
    Mission_Std* board = nullptr;
};

TEST_F(MissionV1, WithoutAStepTheBoardHoldsTheLoadedList) {
    Make();
    EXPECT_EQ(sd->msJson.msList.size(), 2u);
    EXPECT_EQ(static_cast<int>(sd->msType), 3);
    EXPECT_EQ(static_cast<int>(sd->msTypeState), 1);
    EventBag::Invoke(EnumEvent::EvMs_Step1); // no step due
    EXPECT_EQ(board->msJson.msList[0].current, 2);
}

// A step that would pass the goal stores the goal; once the board count-up ends the next mission is up.
TEST_F(MissionV1, AStepPastTheGoalStoresTheGoalAndMovesOn) {
    Make();
    Step(20, 50);
    EXPECT_FALSE(sd->msFlag);
    EXPECT_EQ(board->msJson.msList[0].current, 10);
    EXPECT_EQ(board->msJson.msPrice, 1050);
    EXPECT_EQ(board->currentSum, 22.0f);
    e.RunFor(10.1);
    EXPECT_EQ(board->txtBoardGoalMent->text(), "spin 10");
    EXPECT_EQ(board->txtTableReward->text(), "M 1,050 + T 1");
    e.RunFrames(3);
    EXPECT_EQ(board->msJson.msPos, 1);
}

TEST_F(MissionV1, AStepShortOfTheGoalStays) {
    Make();
    Step(3, 0);
    EXPECT_EQ(board->msJson.msList[0].current, 5);
    e.RunFor(10.2);
    EXPECT_EQ(board->msJson.msPos, 0);
}

TEST_F(MissionV1, TheLastMissionIsNeverLeft) {
    Make();
    board->msJson.msPos = 1;
    Step(9, 0);
    e.RunFor(10.2);
    EXPECT_EQ(board->msJson.msPos, 1);
    EXPECT_EQ(board->msJson.msList[1].current, 4);
}

TEST_F(MissionV1, AListThatDoesNotReadIsReported) {
    engine::GameObject* go = engine::GameObject::Create("Mission");
    go->SetActive(false);
    auto* m = go->AddComponent<Mission_Std>();
    m->jsonMissionData = "{not json";
    go->SetActive(true);
    e.RunFrames(1);
    EXPECT_TRUE(m->msJson.msList.empty());
}

} // namespace
} // namespace Tarvo::StageScene::Play
