#pragma once
// The stage act handler's view of the data hub: a component beside the hub that answers what the in-app
// server reads and writes of the stage. The handler holds it by handle, so an act that arrives after the
// stage scene has closed finds nothing instead of a dead hub.

#include <cstdint>
#include <vector>

#include "engine/object/Component.h"
#include "game_server/dispatcher/IPurchaseStage.h"
#include "game_server/stage_acts/IStageSceneData_v2.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {

class StageSceneData;

// It is also what crediting a store purchase changes in the running stage, and the stage in play as the
// floors above the stages read it (through the seam both engines share).
class StageHubActs : public engine::Component, public Lib::IStageSceneData_v2, public Lib::IPurchaseStage {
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
    // No plot of this stage answers the pick.
    [[nodiscard]] bool SetPlot800ASelPick(int pickNo) override;

    // This engine's own.
    void SetBetLevel(int level) override;
    [[nodiscard]] int stageClassLevel() const override;
    [[nodiscard]] int coin11500() const override;
    void SetCoin11500(int coin) override;
    void SetWinTable(const std::vector<int>& table) override;
    [[nodiscard]] const std::vector<int>& jackpotPay() const override;

    // Crediting a store purchase.
    void SetBoStCoin(std::int64_t coinsPerLevel) override;
    void SetBoostCnt() override;
    void SetBoUnit() override;

private:
    [[nodiscard]] StageSceneData& hub() const;
    mutable std::vector<int> jackpotPay_; // the hub's pending grades as numbers
};

// Registers StageHubActs for scene descriptions (part of RegisterStageDataComponents).
void RegisterStageHubActs(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2
