#pragma once
// The reel group of stages whose rightmost reel is a different reel in normal spins and in free spins:
// the scene holds both last reels and the group puts one or the other into the last place of its reel
// array when play switches. It runs the standard group's spin, events and passes, except that it has no
// expanding reels, no restore of locked cells or coin values and no collect event; its reels keep moving
// during a bonus game, its spin end ends every routine before the spin-end chain, and a win-line pass
// always starts clean and ends every highlight.

#include "engine/object/Ref.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

class ReelGroup_lastReel : public ReelGroup_Std {
public:
    engine::Ref<Reel> NSLastReel, FSLastReel; // scene: both carry the last reel index

    void Init() override;
    void InitView() override;
    void SpinEnd() override;
    void ClickAreaAction() override;
    void EvEpRg_PlayHighlightSt() override;
    void EvRg_FreeSpin() override;
    void EvRg_NormalSpin() override;
    void EvRg_NormalSpinAfter() override;

    // Plays the reels' lock animations only where locking is already in force, and always takes the
    // locking time when cells locked.
    engine::Routine PlayLocking() override;
    // After a respin hit with locked cells it always ends with the locking time.
    engine::Routine PlayRespin() override;
    // Free-spin locking: every reel fixes its scatter cells, the free-spin lock symbols lock, and the
    // lock animations start beside the caller.
    void LockingFS() override;

protected:
    [[nodiscard]] bool Hears(Lib::EnumEvent event) const override;
    [[nodiscard]] std::vector<std::vector<int>>& RuleMaxBonusLists() override;
    void UnlockAfterFreeSpins() override {}
    [[nodiscard]] bool ReelsHeld() const override;
    [[nodiscard]] bool ExpandsInFreeSpins() const override { return false; }
    void InitReels() override;

private:
    void SetLastReel(const engine::Ref<Reel>& reel);
    // The outgoing last reel's highlights and cell actions are cleared.
    static void Retire(const engine::Ref<Reel>& reel);
    engine::Routine WinLinePass();
    engine::Routine SetFreeSpinData();
};

// Registers ReelGroup_lastReel for scene descriptions (part of RegisterReelComponents).
void RegisterReelGroup_lastReel(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
