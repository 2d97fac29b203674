#pragma once
// The anticipation of stages made of one-cell reels that lock whole: it always runs its own extra mode.
// Only the last reel waits (twice the first length), the reels up to the last free one light when they
// land, and a landed symbol reel plays its symbol sound. The one-cell reels tell it which are held.

#include <vector>

#include "engine/object/Routine.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/anticipation/IReelLockAnticipation.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

class EffectReel_LockReel : public EffectReel, public IReelLockAnticipation {
public:
    std::vector<bool> isLocked; // the one-cell reel is held and does not spin
    int lastReel = -1;          // the highest free reel among 0 .. n - 2, -1 if all are held
    int bonusHitTotal = 0, scatterHitTotal = 0;
    float spinspeed = 0; // seconds per cell at the normal speed

    void Init(const ReelOption& option, IReelGroup* rg) override;
    void Lock(int reelid) override;
    void Unlock(int reelid) override;

    void CheckSpinCountExtra();
    void CheckExtra(int r);
    // Lights and speeds up the last reel once the last free reel before it would have landed; nothing
    // starts it.
    engine::Routine PlayExtraEffect();

protected:
    [[nodiscard]] int LongestExtension(int reelID) const override;

private:
    void SetHeld(int reelid, bool held);
};

// Registers EffectReel_LockReel for scene descriptions (part of RegisterReelComponents).
void RegisterEffectReel_LockReel(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
