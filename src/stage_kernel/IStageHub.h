#pragma once
// What any stage's data hub answers, whichever engine plays it: the calls the in-app server's seams of
// both engines share (game_server/stage_acts/IStageSceneData_v1.h and _v2.h). The floors above the stages
// (the top bar, the lobby) hold the stage in play through this, never through one engine's hub. A hub
// implements it as a scene component beside its engine's seam; the names and signatures are the seams'
// own, so one member answers both.

#include <cstdint>
#include <vector>

#include "core/records/stage/SpinData.h"

namespace Tarvo::StageKernel {

class IStageHub {
public:
    virtual ~IStageHub() = default;

    // --- The stage and its bet ---
    [[nodiscard]] virtual int gameId() const = 0; // the stage number
    // The selected bet class.
    [[nodiscard]] virtual int betLevel() const = 0;
    [[nodiscard]] virtual int lineExp() const = 0;
    [[nodiscard]] virtual int lineCount() const = 0;
    // Spins per bet level of the stage, the base of its average total bet.
    [[nodiscard]] virtual std::vector<int>& spinCounts() = 0;
    [[nodiscard]] virtual float AvgTotalBet() const = 0;
    // The open spin batch: the spin cycle adds to it, the room's settlement clears it.
    [[nodiscard]] virtual Lib::SpinData& spinData() = 0;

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

    // --- Features: free spins, bonus games, plots and the jackpot ---
    // The hub's own copy of the bonus pay rates by step.
    [[nodiscard]] virtual const std::vector<float>& payRate() const = 0;
    // The total won in the free spins or bonus just ended; the current bonus level.
    [[nodiscard]] virtual int fsTotalMoney() const = 0;
    [[nodiscard]] virtual int bonusGameLevel() const = 0;
    // The bonus is marked as steered, and as a big bonus win when `bigbonusWin` (unmarked otherwise).
    virtual void MarkBigBonus(bool bigbonusWin) = 0;
    // The jackpot: its grade values, its appearance count, the drawn big grade.
    virtual void SetRedist(const std::vector<std::int64_t>& values) = 0;
    virtual void SetBigAppear(int count) = 0;
    virtual void SetJackpotCount(int pickNo) = 0;
    // The stage-800 plot's pick; false when the stage holds no such plot.
    [[nodiscard]] virtual bool SetPlot800ASelPick(int pickNo) = 0;
};

// The hub of the stage in play: the first active one among the current engine's objects; null when no
// stage is open (or no engine runs).
[[nodiscard]] IStageHub* StageHubInPlay();

} // namespace Tarvo::StageKernel
