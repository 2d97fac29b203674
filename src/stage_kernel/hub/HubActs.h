#pragma once
// The stage act handler's view of a data hub, as far as both engines' hubs answer it alike: a component
// beside the hub that reads and writes what the in-app server asks of the stage, and what crediting a
// store purchase changes in the running stage. Each engine's view derives from it over its hub, its seam
// and its analytics, and answers the rest itself. The view is made where its hub's type is whole.

#include <cstdint>
#include <vector>

#include "engine/object/Component.h"
#include "game_server/dispatcher/IPurchaseStage.h"
#include "game_server/stage_acts/IStageSceneData.h"
#include "stage_kernel/Beside.h"

namespace Tarvo::StageKernel {

template <class Hub, class Seam, class Analytics>
class HubActs : public engine::Component, public Seam, public Lib::IPurchaseStage {
public:
    [[nodiscard]] int gameId() const override { return hub().gameId; }
    [[nodiscard]] int betLevel() const override { return hub().betLevel; }
    [[nodiscard]] int lineExp() const override { return hub().lineExp; }
    [[nodiscard]] int lineCount() const override { return hub().lineCount; }
    [[nodiscard]] std::vector<int>& spinCounts() override { return hub().spinCounts; }
    [[nodiscard]] float AvgTotalBet() const override { return hub().AvgTotalBet(); }
    [[nodiscard]] Lib::SpinData& spinData() override { return hub().spinData; }
    [[nodiscard]] const std::vector<std::vector<float>>& boMultiTbl() const override { return hub().boMultiTbl; }
    void SetBoMulti(float multi) override { hub().boMulti = multi; }
    void SetBmuCoin(int coin) override { hub().bmuCoin = coin; }
    void CheckBoostAnalytics() override { Analytics(hub()).CheckBoostAnalytics(); }
    void IncreaseBoostLevel() override { hub().IncreaseBoostLevel(); }
    [[nodiscard]] const std::vector<float>& payRate() const override { return hub().payRate; }
    [[nodiscard]] int fsTotalMoney() const override { return hub().fsTotalMoney; }
    [[nodiscard]] int bonusGameLevel() const override { return hub().bonusGameLevel; }
    void SetRedist(const std::vector<std::int64_t>& values) override { hub().SetRedist(values); }
    void SetBigAppear(int count) override { hub().SetBigAppear(count); }
    void SetJackpotCount(int pickNo) override { hub().SetJackpotCount(pickNo); }

    // Crediting a store purchase.
    void SetBoStCoin(std::int64_t coinsPerLevel) override { hub().udpAnalyticsData.boStCoin = coinsPerLevel; }
    void SetBoostCnt() override { hub().SetBoostCnt(); }
    void SetBoUnit() override { hub().SetBoUnit(); }

protected:
    [[nodiscard]] Hub& hub() const { return HubBeside<Hub>(*this); }
};

} // namespace Tarvo::StageKernel
