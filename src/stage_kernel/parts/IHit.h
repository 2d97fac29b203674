#pragma once
// A win evaluator of a stage: it scores each drawn result into the stage data hub as soon as
// the generator asks (EvHt_Trace) and copies the scored result into the highlight queues when the spin
// that shows it starts (EvHt_SaveResult). One per stage, chosen by the stage's hit type. The data hub holds
// it and each engine's generation folder implements it.

#include <vector>

namespace Tarvo::StageKernel {

class IHit {
public:
    using Grid = std::vector<std::vector<int>>;

    virtual ~IHit() = default;
    // Reads the rules and sizes the pay array and pools, once, right after construction.
    virtual void Init() = 0;
    // Scores a grid of visible cells (slots[reel][row]).
    virtual void Trace(const Grid& slots) = 0;
    // A per-symbol scoring into a per-reel `result` list; nothing in the game calls it.
    virtual void Trace(Grid& result, const Grid& slots, int symbolId) { (void)result, (void)slots, (void)symbolId; }
    // The same with a list of ids; no evaluator does anything with it.
    virtual void Trace(Grid& result, const Grid& slots, const std::vector<int>& symbolIds) {
        (void)result, (void)slots, (void)symbolIds;
    }
    // Marks in `results` (one row list per reel) the cells of paylines that start with a run of
    // `symbolid`: the jackpot's line trace. Only the line evaluator answers it.
    virtual void Trace(const Grid& slots, int symbolid, Grid& results) { (void)slots, (void)symbolid, (void)results; }
    // Scores the drawn result as its answer to EvHt_Trace would, when it is listening to the bus; false,
    // and nothing done, otherwise. The generator calls it instead of raising the event.
    [[nodiscard]] virtual bool ScoreDrawn() { return false; }
    // Stops listening to the bus.
    virtual void Destroy() = 0;
};

} // namespace Tarvo::StageKernel
