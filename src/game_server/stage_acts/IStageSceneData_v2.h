#pragma once
// What the engine-v2 stage act handler reads and writes of its stage's data hub beyond the seam both
// engines share. The hub lives in a floor above the in-app server and implements this as a scene
// component, so the handler holds it by handle: an act sent after the stage scene has closed finds no
// hub, and an act that needs it fails instead of touching a dead scene.

#include <vector>

#include "game_server/stage_acts/IStageSceneData.h"

namespace Tarvo::Lib {

class IStageSceneData_v2 : public IStageSceneData {
public:
    // The hub's own bet class, which act 11800's result writes in this engine.
    virtual void SetBetLevel(int level) = 0;
    [[nodiscard]] virtual int stageClassLevel() const = 0;
    // The coin award a plot asks act 11500 to settle.
    [[nodiscard]] virtual int coin11500() const = 0;
    virtual void SetCoin11500(int coin) = 0;
    // The stage-200 result draws handed to the plot.
    virtual void SetWinTable(const std::vector<int>& table) = 0;
    // The pending jackpot grades, first one first.
    [[nodiscard]] virtual const std::vector<int>& jackpotPay() const = 0;
};

} // namespace Tarvo::Lib
