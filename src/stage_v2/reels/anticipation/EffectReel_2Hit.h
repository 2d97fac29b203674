#pragma once
// The anticipation kind that waits only from the second symbol reel on: in the current mode the first
// symbol reel gives no extra wait, in the next mode the appear reels after the second symbol reel wait
// twice the first length, and in the extra mode earlier scatter lights stay on until the spin ends.

#include "stage_v2/reels/anticipation/EffectReel_Std.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

class EffectReel_2Hit : public EffectReel_Std {
public:
    void Init(const ReelOption& option, IReelGroup* rg) override;

    void CheckSpinCountCurrent();
    void CheckSpinCountNext();
    void CheckNext(int r);
    void CheckExtra(int r);

protected:
    [[nodiscard]] int LongestExtension(int reelID) const override;
};

// Registers EffectReel_2Hit for scene descriptions (part of RegisterReelComponents).
void RegisterEffectReel_2Hit(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
