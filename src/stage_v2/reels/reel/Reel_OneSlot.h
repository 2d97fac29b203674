#pragma once
// The reel of machines whose grid is made of separate one-cell reels. A lock symbol landing on it holds
// the whole reel: until it is unlocked it takes no part in spins, changes, stop animations or further
// locks, and it tells the lock-reel anticipation and the respin feature that the reel is held. An extra
// reel never locks.

#include "engine/object/Ref.h"
#include "stage_v2/data/IRespin.h"
#include "stage_v2/reels/reel/Reel.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

class IReelLockAnticipation;

class Reel_OneSlot : public Reel, public IRespinReel {
public:
    bool isExtra = false;
    bool isLocked = false;
    engine::Ref<EffectReel> effectReelLock; // kept only when the anticipation is the lock-reel kind
    [[nodiscard]] static int lockActionHash();

    void Init(const std::vector<int>& results, EffectReel* rh, IReelGroup* rg) override;
    void SpinStart() override;
    int ChangeActionPlay() override;
    int Lock(std::vector<int>& fixedarray, const std::vector<int>& locksymbol) override;
    int Lock(std::vector<int>& fixedarray, const StoredIntArray& locksymbol) override;
    void LockFS_beforeGen() override;
    void LockFS() override;
    engine::Routine LockingPlay() override;
    [[nodiscard]] int ReelId() const override { return reelId; }
    void Unlock() override;
    void PlayUnlock() override;
    engine::Routine StopActionPlay() override;
    void PlaySlotAction(int slotidx) override;
    using Reel::StopSlotAction;
    void StopSlotAction() override;

private:
    [[nodiscard]] IReelLockAnticipation* LockAnticipation() const;
    int LockWith(std::vector<int>& fixedarray, const std::vector<int>& locksymbol);
};

// Registers Reel_OneSlot for scene descriptions (part of RegisterReelComponents).
void RegisterReel_OneSlot(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
