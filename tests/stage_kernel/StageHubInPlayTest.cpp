#include "stage_kernel/StageHubInPlay.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Component.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

namespace Tarvo::StageKernel {
namespace {

// A stage of no engine in particular.
struct Hub : engine::Component, Lib::IStageSceneData {
    int game = 0;
    Lib::SpinData batch;
    std::vector<int> counts;
    std::vector<std::vector<float>> multi;
    std::vector<float> pays;

    int gameId() const override { return game; }
    int betLevel() const override { return 0; }
    int lineExp() const override { return 0; }
    int lineCount() const override { return 0; }
    std::vector<int>& spinCounts() override { return counts; }
    float AvgTotalBet() const override { return 0; }
    Lib::SpinData& spinData() override { return batch; }
    void SetUseBase(const std::vector<int>&) override {}
    const std::vector<std::vector<float>>& boMultiTbl() const override { return multi; }
    void SetBoMulti(float) override {}
    void SetBmuCoin(int) override {}
    void CheckBoostAnalytics() override {}
    void IncreaseBoostLevel() override {}
    const std::vector<float>& payRate() const override { return pays; }
    int fsTotalMoney() const override { return 0; }
    int bonusGameLevel() const override { return 0; }
    void MarkBigBonus(bool) override {}
    void SetRedist(const std::vector<std::int64_t>&) override {}
    void SetBigAppear(int) override {}
    void SetJackpotCount(int) override {}
    bool SetPlot800ASelPick(int) override { return false; }
};

TEST(StageHubInPlay, IsNullWithoutAnEngineOrAStage) {
    EXPECT_EQ(StageHubInPlay(), nullptr);
    engine::Engine e;
    engine::GameObject::Create("Lobby");
    EXPECT_EQ(StageHubInPlay(), nullptr);
}

TEST(StageHubInPlay, FindsTheStageHubBelowTheSceneRoot) {
    engine::Engine e;
    engine::GameObject* stage = engine::GameObject::Create("Stage");
    engine::GameObject* data = engine::GameObject::Create("Data", stage);
    auto* hub = data->AddComponent<Hub>();
    hub->game = 300;
    Lib::IStageSceneData* found = StageHubInPlay();
    ASSERT_EQ(found, hub);
    EXPECT_EQ(found->gameId(), 300);
}

TEST(StageHubInPlay, AClosedOrHiddenStageIsNotInPlay) {
    engine::Engine e;
    engine::GameObject* stage = engine::GameObject::Create("Stage");
    stage->AddComponent<Hub>();
    stage->SetActive(false);
    EXPECT_EQ(StageHubInPlay(), nullptr);
    stage->SetActive(true);
    EXPECT_NE(StageHubInPlay(), nullptr);
    e.Destroy(stage);
    EXPECT_EQ(StageHubInPlay(), nullptr);
}

} // namespace
} // namespace Tarvo::StageKernel
