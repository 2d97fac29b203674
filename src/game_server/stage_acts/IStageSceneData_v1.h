#pragma once
// What the engine-v1 stage act handler reads and writes of its stage's data hub (stages 400 and 500). The
// hub lives in a floor above the in-app server and implements this as a scene component, so the handler
// holds it by handle: an act sent after the stage scene has closed finds no hub and fails.

#include <cstdint>
#include <vector>

#include "core/records/stage/StageAdd.h"
#include "game_server/stage_acts/IStageSceneData.h"

namespace Tarvo::Lib {

class IStageSceneData_v1 : public IStageSceneData {
public:
    // Spins per bet level of the stage, the base of its average total bet.
    [[nodiscard]] virtual std::vector<int>& spinCounts() = 0;
    [[nodiscard]] virtual float AvgTotalBet() const = 0;
    // The hub's own copy of the bonus pay rates by step.
    [[nodiscard]] virtual const std::vector<float>& payRate() const = 0;

    // --- Feature settlement: free spins, bonus games, plots, the jackpot and the wheel ---
    [[nodiscard]] virtual int fsTotalMoney() const = 0;
    [[nodiscard]] virtual int bonusGameLevel() const = 0;
    // The bonus state gets Es_Manipulate, and Es_BigbonusWin when `bigbonusWin` (cleared otherwise); the
    // hub's own manipulate and bigbonusWin flags follow.
    virtual void MarkBigBonus(bool bigbonusWin) = 0;
    // The jackpot part: the grade values (the former ones kept as last values, then the redistribution
    // event next frame), its appearance count (its check count cleared) and the drawn big grade.
    virtual void SetRedist(const std::vector<std::int64_t>& values) = 0;
    virtual void SetBigAppear(int count) = 0;
    virtual void SetJackpotCount(int pickNo) = 0;
    // The stage-800 plot's picks; false when the stage holds no such plot.
    [[nodiscard]] virtual bool SetPlot800ASelPick(int pickNo) = 0;
    [[nodiscard]] virtual bool SetPlot800KSelPick(int pickNo) = 0;
    // The multi-bonus controller's steps to play and its retrigger maximum.
    virtual void SetMultiBonus(const std::vector<DonStepResult>& results, int retriggerWinMax) = 0;
};

} // namespace Tarvo::Lib
