#pragma once
// The reel group of an engine-v1 stage, on the kernel's: it sets the reels up when the stage starts,
// starts them all on EvNgRg_SpinSt, moves them once per frame, and when the last reel has sprung back
// the kernel's group closes the spin and raises EvRgNg_SpinEn. It hears the back key (closing a popup,
// asking to leave a busy stage, or leaving an idle one) and taps on the reel area, and switches the
// reels between normal and free spins. The after-spin lists and spin-end chains are built from the
// stage's rules (ReelGroup_AfterAction.cpp).

#include <map>
#include <vector>

#include "core/events/EnumEvent.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_kernel/reels/group/ReelGroup.h"
#include "stage_v1/data/JsonRule_Engine.h"
#include "stage_v1/data/StageEnums.h"
#include "stage_v1/reels/anticipation/EffectReel.h"
#include "stage_v1/reels/anticipation/IReelGroup.h"
#include "stage_v1/reels/reel/Reel.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::Play {

// What the reel group reads of this engine, beside what its reels read.
struct ReelGroupEngine : ReelEngine {
    using Reel = Play::Reel;
    using RuleItem = StageScene::RuleItem;
    using EnumBonusFSType = StageScene::EnumBonusFSType;
    using EnumStageOption = StageScene::EnumStageOption;
    using EnumReelState = StageScene::EnumReelState;
    using CollectSlots = std::map<int, std::vector<engine::Ref<engine::Component>>>;
    static bool ChangeSymbol(const Hub& hub);
    static float LockingTime(const Hub& hub);
    static float NudgingTime(const Hub& hub);
    static float FSChangeTime(const Hub& hub);
};

} // namespace Tarvo::StageScene::Play

extern template class Tarvo::StageKernel::ReelGroup<Tarvo::StageScene::Play::ReelGroupEngine>;

namespace Tarvo::StageScene::Play {

class ReelGroup_Std : public StageKernel::ReelGroup<ReelGroupEngine> {
public:
    void Init() override;
    void InitView() override;

    void SetRuleMax();
    // The tap on the normal-spin area.
    virtual void ClickAreaAction();

    // Event handlers.
    void EvRg_Init() { Init(); }
    void EvRg_InitView() { InitView(); }
    void EvRg_InitImportView();
    virtual void EvNgRg_SpinSt();
    void EvRg_SetSpinCount();
    virtual void EvRg_FreeSpin();
    virtual void EvRg_NormalSpin();
    virtual void EvRg_NormalSpinAfter();

    // The spin-end chain's respin step (ReelGroup_AfterAction.cpp).
    void Respin() override;

protected:
    // The first free spin starts by itself once no popup is open, unless the player picks the free
    // spins, none are left, or a bonus game runs on a stage that does not spin beside it.
    engine::Routine StartFirstFreeSpin();
    // Leaves an idle stage: the pending win credited once, the spin batch settled, the records kept and
    // the loading scene loaded.
    void LeaveStage();

    // Where the last-reel group differs from this one.
    [[nodiscard]] virtual bool Hears(Lib::EnumEvent event) const;
    [[nodiscard]] virtual std::vector<std::vector<int>>& RuleMaxBonusLists();
    virtual void UnlockAfterFreeSpins();
    // Whether the reels stand still this frame while the group spins (the frame's taps are handled).
    [[nodiscard]] virtual bool ReelsHeld() const;
    // Whether leaving the stage writes the credited pending win to the log.
    [[nodiscard]] virtual bool LogsLeaveCredit() const { return true; }
    void BackKey();

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    void Listen();
    engine::Routine SetFreeSpinData();
    [[nodiscard]] bool LocksInFreeSpins() const;

    bool listening_ = false;
    bool lastReelHeld_ = false;
};

// Registers ReelGroup_Std as "v1:ReelGroup_Std" (part of RegisterReelComponents).
void RegisterReelGroup_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
