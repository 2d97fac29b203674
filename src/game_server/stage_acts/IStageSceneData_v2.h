#pragma once
// What the engine-v2 stage act handler reads and writes of its stage's data hub. The hub lives in a floor
// above the in-app server and implements this as a scene component, so the handler holds it by handle: an
// act sent after the stage scene has closed finds no hub, and an act that needs it fails instead of
// touching a dead scene.

#include <cstdint>
#include <vector>

#include "game_server/stage_acts/IStageSceneData.h"

namespace Tarvo::Lib {

class IStageSceneData_v2 : public IStageSceneData {
public:
    // The hub's own bet class, which act 11800's result writes in this engine.
    virtual void SetBetLevel(int level) = 0;
    [[nodiscard]] virtual int stageClassLevel() const = 0;
    // Spins per bet level of the stage.
    [[nodiscard]] virtual std::vector<int>& spinCounts() = 0;
    // The stage's average total bet (10^room class x 2^bet level x lines, weighted by spins per level).
    [[nodiscard]] virtual float AvgTotalBet() const = 0;
    // The hub's own copy of the bonus pay rates by step.
    [[nodiscard]] virtual const std::vector<float>& payRate() const = 0;

    // --- Feature settlement: free spins, bonus games, plots and jackpots ---
    // The total won in the free spins or bonus just ended; the current bonus level.
    [[nodiscard]] virtual int fsTotalMoney() const = 0;
    [[nodiscard]] virtual int bonusGameLevel() const = 0;
    // The coin award a plot asks act 11500 to settle.
    [[nodiscard]] virtual int coin11500() const = 0;
    virtual void SetCoin11500(int coin) = 0;
    // The bonus state gets Es_Manipulate, and Es_BigbonusWin when `bigbonusWin` (cleared otherwise).
    virtual void MarkBigBonus(bool bigbonusWin) = 0;
    // The stage-200 result draws handed to the plot.
    virtual void SetWinTable(const std::vector<int>& table) = 0;
    // The pending jackpot grades, first one first.
    [[nodiscard]] virtual const std::vector<int>& jackpotPay() const = 0;
    // The jackpot part: its appearance count, the drawn big grade, the grade values.
    virtual void SetBigAppear(int count) = 0;
    virtual void SetJackpotCount(int pickNo) = 0;
    virtual void SetRedist(const std::vector<std::int64_t>& values) = 0;
    // The stage-800 plot's pick; false when the stage holds no such plot.
    [[nodiscard]] virtual bool SetPlot800ASelPick(int pickNo) = 0;
};

} // namespace Tarvo::Lib
