#pragma once
// The reel group of an engine-v2 stage: the kernel's standard group (it sets the reels up when the stage
// starts, starts them all on EvNgRg_SpinSt, moves them once per frame, closes the spin when the last reel
// has sprung back, hears the back key and taps) with this engine's free-spin locking, its coin symbols,
// its dimming of the reels and its way of leaving an idle stage.
//
// The after-spin actions and the spin-end chain are operation slots that the stage's rules fill (empty:
// the after-spin run answers EvNg_Action on the next frame); the highlight passes answer after their
// fixed times.

#include <functional>
#include <map>
#include <vector>

#include "core/events/EnumEvent.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_kernel/reels/group/ReelGroup_Std.h"
#include "stage_v2/data/JsonRule_Engine.h"
#include "stage_v2/data/StageEnums.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/anticipation/IReelGroup.h"
#include "stage_v2/reels/reel/Reel.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class SlotAction;

enum class EnumReelGroup : int { reelGroup_Standard = 0, reelGroup_LastReel = 1 };

// What the reel group reads of this engine, beside what its reels read.
struct ReelGroupEngine : ReelEngine {
    using Reel = Play::Reel;
    using RuleItem = StageScene_v2::RuleItem;
    using EnumBonusFSType = StageScene_v2::EnumBonusFSType;
    using EnumStageOption = StageScene_v2::EnumStageOption;
    using EnumReelState = StageScene_v2::EnumReelState;
    using CollectSlots = std::map<int, std::vector<engine::Ref<SlotAction>>>;
    static bool ChangeSymbol(const Hub& hub);
    static float LockingTime(const Hub& hub);
    static float NudgingTime(const Hub& hub);
    static float FSChangeTime(const Hub& hub);
    static void SetNudgingTime(Hub& hub, float speed);
    static bool HasBonus(const Hub& hub);
    static bool HasScatter(const Hub& hub);
};

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::ReelGroup<Tarvo::StageScene_v2::Play::ReelGroupEngine>;
extern template class Tarvo::StageKernel::ReelGroup_Std<Tarvo::StageScene_v2::Play::ReelGroupEngine>;

namespace Tarvo::StageScene_v2::Play {

class ReelGroup_Std : public StageKernel::ReelGroup_Std<ReelGroupEngine> {
public:
    EnumReelGroup type = EnumReelGroup::reelGroup_Standard;

    // Builds the after-spin lists and spin-end chains from the stage's rules; with none set they stay
    // empty.
    std::function<void(ReelGroup_Std&)> initAction;
    // The locking, expansion and restore steps of the switch to free spins, and the locking action a
    // locking free-spin run waits for; with none set the switch only changes the reels' mode.
    std::function<void(ReelGroup_Std&)> freeSpinLocking;
    std::function<engine::Routine()> playLockingFS;

    void ClickAreaAction() override;

    // Event handlers.
    void EvRg_InitImportView() override;
    void EvRg_TransparentOn();
    void EvRg_TransparentOff();
    void EvRg_ImportCoinSymbol();

    // --- Spin-end chain and free-spin locking (ReelGroup_AfterAction.cpp) ---
    void Respin() override;
    // Steps 5 and 6 of the switch to free spins: relock saved cells when restoring, expand or lock.
    void FreeSpinLocking() override;

protected:
    void ListenMore() override;
    void BuildLists() override;
    engine::Routine LockingFSRun() override { return playLockingFS ? playLockingFS() : PlayLockingFS(); }
    void ClearFixedRow(std::size_t reel) override;
    void LeaveStage() override;

private:
    void FreeSpinLockingSteps();
};

// Registers ReelGroup_Std for scene descriptions (part of RegisterReelComponents).
void RegisterReelGroup_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
