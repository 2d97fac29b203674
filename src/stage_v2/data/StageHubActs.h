#pragma once
// The stage act handler's view of the data hub: a component beside the hub that answers what the in-app
// server reads and writes of the stage. The handler holds it by handle, so an act that arrives after the
// stage scene has closed finds nothing instead of a dead hub.

#include <cstdint>
#include <vector>

#include "game_server/stage_acts/IStageSceneData_v2.h"
#include "stage_kernel/hub/HubActs.h"
#include "stage_v2/data/StageAnalytics.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {

class StageSceneData;

// It is also what crediting a store purchase changes in the running stage, and the stage in play as the
// floors above the stages read it (through the seam both engines share).
class StageHubActs : public StageKernel::HubActs<StageSceneData, Lib::IStageSceneData_v2, StageAnalytics> {
public:
    // The seam both engines' hubs share, past what the kernel's view answers.
    void SetUseBase(const std::vector<int>& useBase) override;
    void MarkBigBonus(bool bigbonusWin) override;
    // No plot of this stage answers the pick.
    [[nodiscard]] bool SetPlot800ASelPick(int pickNo) override;

    // This engine's own.
    void SetBetLevel(int level) override;
    [[nodiscard]] int stageClassLevel() const override;
    [[nodiscard]] int coin11500() const override;
    void SetCoin11500(int coin) override;
    void SetWinTable(const std::vector<int>& table) override;
    [[nodiscard]] const std::vector<int>& jackpotPay() const override;

private:
    mutable std::vector<int> jackpotPay_; // the hub's pending grades as numbers
};

// Registers StageHubActs for scene descriptions (part of RegisterStageDataComponents).
void RegisterStageHubActs(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2
