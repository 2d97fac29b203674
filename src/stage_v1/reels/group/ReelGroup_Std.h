#pragma once
// The reel group of an engine-v1 stage: the kernel's standard group (set-up, spin, per-frame input,
// the switches between normal and free spins) with this engine's free-spin locking and its way of
// leaving an idle stage, where the pending win is credited once.

#include <map>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "stage_kernel/reels/group/ReelGroup_Std.h"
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
    static void SetNudgingTime(Hub& hub, float speed);
    static float FSChangeTime(const Hub& hub);
    static bool HasBonus(const Hub& hub);
    static bool HasScatter(const Hub& hub);
};

} // namespace Tarvo::StageScene::Play

extern template class Tarvo::StageKernel::ReelGroup<Tarvo::StageScene::Play::ReelGroupEngine>;
extern template class Tarvo::StageKernel::ReelGroup_Std<Tarvo::StageScene::Play::ReelGroupEngine>;

namespace Tarvo::StageScene::Play {

class ReelGroup_Std : public StageKernel::ReelGroup_Std<ReelGroupEngine> {
public:
    // The spin-end chain's respin step (ReelGroup_AfterAction.cpp).
    void Respin() override;

    // The books of the respin step kept on the hub, for a stage played without reels: a respin that goes on
    // holds every stopped locking symbol of the windows (`pReelFirst`) that is not held yet; a respin run
    // that ends lets every held cell go (as the reels' step does).
    static void HoldStoppedCells(StageSceneData& sd);
    static void ReleaseHeldCells(StageSceneData& sd);

protected:
    // Locking free spins lock (restored locks play again), expanding ones expand.
    void FreeSpinLocking() override;
    void LeaveStage() override;
    // Whether leaving the stage writes the credited pending win to the log.
    [[nodiscard]] virtual bool LogsLeaveCredit() const { return true; }
};

// Registers ReelGroup_Std as "v1:ReelGroup_Std" (part of RegisterStageV1Components).
void RegisterReelGroup_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
