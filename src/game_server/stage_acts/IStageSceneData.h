#pragma once
// What the stage act handlers of both engines read and write of a stage's data hub for room in, the spin
// batch, the level-ups, boost spins, the bet class and the tuning. Each engine's seam adds its own
// feature members; the hub implements its engine's seam as a scene component.

#include <vector>

#include "core/records/stage/SpinData.h"

namespace Tarvo::Lib {

class IStageSceneData {
public:
    virtual ~IStageSceneData() = default;

    // The open spin batch: the spin cycle adds to it, act 11000 settles and clears it.
    [[nodiscard]] virtual SpinData& spinData() = 0;
    // The selected bet class, the one act 11800 changes to.
    [[nodiscard]] virtual int betLevel() const = 0;
    [[nodiscard]] virtual int lineExp() const = 0;
    [[nodiscard]] virtual int lineCount() const = 0;
    [[nodiscard]] virtual int gameId() const = 0; // the stage number
    // The tuning's "useBase", handed over as the handler reads it.
    virtual void SetUseBase(const std::vector<int>& useBase) = 0;
    // Boost multipliers by room class, then bet level; the current one; the big-win coin threshold.
    [[nodiscard]] virtual const std::vector<std::vector<float>>& boMultiTbl() const = 0;
    virtual void SetBoMulti(float multi) = 0;
    virtual void SetBmuCoin(int coin) = 0;
    // Ends a boost run: its analytics, then the next generation level (which itself settles the batch).
    virtual void CheckBoostAnalytics() = 0;
    virtual void IncreaseBoostLevel() = 0;
};

} // namespace Tarvo::Lib
