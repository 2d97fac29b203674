#pragma once
// The one seam of a stage's data hub, whichever engine plays it: what the stage act handlers of both
// engines read and write for room in, the spin batch, the level-ups, boost spins, the bet class, the
// tuning and the feature settlement. Each engine's seam adds only its own members; the hub implements its
// engine's seam as a scene component, and the floors above the stages hold the stage in play through
// this one.

#include <cstdint>
#include <vector>

#include "core/records/stage/SpinData.h"

namespace Tarvo::Lib {

class IStageSceneData {
public:
    virtual ~IStageSceneData() = default;

    // --- The stage and its bet ---
    [[nodiscard]] virtual int gameId() const = 0; // the stage number
    // The selected bet class, the one act 11800 changes to.
    [[nodiscard]] virtual int betLevel() const = 0;
    [[nodiscard]] virtual int lineExp() const = 0;
    [[nodiscard]] virtual int lineCount() const = 0;
    // Spins per bet level of the stage, the base of its average total bet.
    [[nodiscard]] virtual std::vector<int>& spinCounts() = 0;
    // The stage's average total bet (10^room class x 2^bet level x lines, weighted by spins per level).
    [[nodiscard]] virtual float AvgTotalBet() const = 0;
    // The open spin batch: the spin cycle adds to it, act 11000 settles and clears it.
    [[nodiscard]] virtual SpinData& spinData() = 0;

    // --- Boost spins and the tuning ---
    // The tuning's "useBase", handed over as the handler reads it.
    virtual void SetUseBase(const std::vector<int>& useBase) = 0;
    // Boost multipliers by room class, then bet level; the current one; the big-win coin threshold.
    [[nodiscard]] virtual const std::vector<std::vector<float>>& boMultiTbl() const = 0;
    virtual void SetBoMulti(float multi) = 0;
    virtual void SetBmuCoin(int coin) = 0;
    // Ends a boost run: its analytics, then the next generation level (which itself settles the batch).
    virtual void CheckBoostAnalytics() = 0;
    virtual void IncreaseBoostLevel() = 0;

    // --- Feature settlement: free spins, bonus games, plots and the jackpot ---
    // The hub's own copy of the bonus pay rates by step.
    [[nodiscard]] virtual const std::vector<float>& payRate() const = 0;
    // The total won in the free spins or bonus just ended; the current bonus level.
    [[nodiscard]] virtual int fsTotalMoney() const = 0;
    [[nodiscard]] virtual int bonusGameLevel() const = 0;
    // The bonus state gets Es_Manipulate, and Es_BigbonusWin when `bigbonusWin` (cleared otherwise); a hub
    // that keeps its own manipulate and bigbonusWin flags sets them alike.
    virtual void MarkBigBonus(bool bigbonusWin) = 0;
    // The jackpot part: the grade values (a hub that keeps the former ones as last values does so, then
    // raises the redistribution event next frame), its appearance count (its check count cleared) and the
    // drawn big grade.
    virtual void SetRedist(const std::vector<std::int64_t>& values) = 0;
    virtual void SetBigAppear(int count) = 0;
    virtual void SetJackpotCount(int pickNo) = 0;
    // The stage-800 plot's pick; false when the stage holds no such plot.
    [[nodiscard]] virtual bool SetPlot800ASelPick(int pickNo) = 0;
};

} // namespace Tarvo::Lib
