#pragma once
// The standard anticipation kind, in the four modes: none (table lengths, no lights), current (the reels
// after a promising reel wait longer and every promising landed reel lights), next (the reel that lands
// next lights while it could complete the trigger) and extra (only the last reel waits and lights).

#include "stage_v2/reels/anticipation/EffectReel.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

class EffectReel_Std : public EffectReel {
public:
    void Init(const ReelOption& option, IReelGroup* rg) override;

    void CheckSpincountNone();
    void CheckSpinCountCurrent();
    void CheckSpinCountNext();
    void CheckSpinCountExtra();
    void CheckNone(int r);
    void CheckCurrent(int r);
    void CheckNext(int r);
    void CheckExtra(int r);

protected:
    [[nodiscard]] int LongestExtension(int reelID) const override;
    // Binds the mode's routines; false (reported) for a mode outside the four.
    bool BindMode(CountDelegate current, CheckDelegate currentCheck, CountDelegate next, CheckDelegate nextCheck,
                  CheckDelegate extraCheck);
    // The steps to reels 1 .. n - 2: after the first symbol reel of either feature the ratio step (or
    // the normal step), after the second L0. Returns the state reached: 0, 1 or 2.
    int ChainLengths(bool ratioStep);
    // The landing checks' first part in the next mode: lights out, symbol sounds, look-ahead at reel m.
    bool LookAhead(int r, int m);
    void ExtraCheck(int r, bool darkenEarlier);
};

// Registers EffectReel_Std for scene descriptions (part of RegisterReelComponents).
void RegisterEffectReel_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
