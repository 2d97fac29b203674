#pragma once
// The engine-v1 stage act handler's view of the data hub: a component beside the hub that answers what
// the in-app server reads and writes of the stage. The handler holds it by handle, so an act that arrives
// after the stage scene has closed finds nothing instead of a dead hub. It is also what crediting a store
// purchase changes in the running stage.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object/Component.h"
#include "game_server/dispatcher/IPurchaseStage.h"
#include "game_server/stage_acts/IStageSceneData_v1.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {

class StageSceneData;

class StageHubActs : public engine::Component, public Lib::IStageSceneData_v1, public Lib::IPurchaseStage {
public:
    // The seam both engines' hubs share.
    [[nodiscard]] int gameId() const override;
    [[nodiscard]] int betLevel() const override;
    [[nodiscard]] int lineExp() const override;
    [[nodiscard]] int lineCount() const override;
    [[nodiscard]] std::vector<int>& spinCounts() override;
    [[nodiscard]] float AvgTotalBet() const override;
    [[nodiscard]] Lib::SpinData& spinData() override;
    void SetUseBase(const std::vector<int>& useBase) override;
    [[nodiscard]] const std::vector<std::vector<float>>& boMultiTbl() const override;
    void SetBoMulti(float multi) override;
    void SetBmuCoin(int coin) override;
    void CheckBoostAnalytics() override;
    void IncreaseBoostLevel() override;
    [[nodiscard]] const std::vector<float>& payRate() const override;
    [[nodiscard]] int fsTotalMoney() const override;
    [[nodiscard]] int bonusGameLevel() const override;
    void MarkBigBonus(bool bigbonusWin) override;
    void SetRedist(const std::vector<std::int64_t>& values) override;
    void SetBigAppear(int count) override;
    void SetJackpotCount(int pickNo) override;
    // No plot of an engine-v1 stage answers a pick.
    [[nodiscard]] bool SetPlot800ASelPick(int pickNo) override;

    // This engine's own.
    [[nodiscard]] bool SetPlot800KSelPick(int pickNo) override;
    void SetMultiBonus(const std::vector<Lib::DonStepResult>& results, int retriggerWinMax) override;

    // Crediting a store purchase.
    void SetBoStCoin(std::int64_t coinsPerLevel) override;
    void SetBoostCnt() override;
    void SetBoUnit() override;

    // What the stage's parts built elsewhere do for the calls above; each is used only when set.
    struct Seams {
        std::function<void(const std::vector<Lib::DonStepResult>&, int)> setMultiBonus;
    } seams;

private:
    [[nodiscard]] StageSceneData& hub() const;
};

// Registers the act view ("v1:StageHubActs"), which sits beside the hub in the scene.
void RegisterStageHubActs(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene
