#pragma once
// One reel column of an engine-v1 stage: the kernel's layout and motion (its ring of cells, the scroll,
// the rebound and the landing) with this engine's cells. After the spin it plays what animates on its
// rows: the pooled animated symbols with their coin values, the row a highlight plays, the locks and
// the collect (ReelActions.cpp); the kernel holds the landing animations, changes, nudges, expansions
// and unlocks.

#include <functional>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "shared_ui/widgets/SlotMask.h"
#include "stage_kernel/reels/highlight/Effect.h"
#include "stage_kernel/reels/reel/Reel.h"
#include "stage_v1/data/JsonRule_Engine.h"
#include "stage_v1/reels/anticipation/EffectReel.h"
#include "stage_v1/reels/anticipation/IReelGroup.h"
#include "stage_v1/reels/cell/Slot.h"

namespace engine {
class ComponentRegistry;
class Transform;
} // namespace engine

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class SlotAction;
class Reel;

// The stage's stored lock list, told apart from a plain list by its type.
struct StoredIntArray {
    const std::vector<int>& values;
};

using StageKernel::EnumHighlightType;

// The gauge a collect hands the collected symbols to.
class ICollectTarget {
public:
    virtual ~ICollectTarget() = default;
    virtual void Collect(engine::Transform* symbol) = 0;
};

// What the reel's layout and motion read of this engine.
struct ReelEngine {
    using Hub = StageSceneData;
    using Slot = Play::Slot;
    using SlotAction = Play::SlotAction;
    // The highlight over a row or a reel; the presentation's highlight component is this one.
    using Effect = StageKernel::Effect<StageSceneData>;
    using EffectReel = Play::EffectReel;
    using SlotMask = Lib::SlotMask;
    using ReelOption = StageScene::ReelOption;
    using EnumInitFlag = StageScene::EnumInitFlag;
    using EnumReelSpinType = StageScene::EnumReelSpinType;
    using EnumSymbolType = StageScene::EnumSymbolType;
    using EnumBonusFSType = StageScene::EnumBonusFSType;
    using StoredIntArray = Play::StoredIntArray;
    // A symbol the rules do not list keeps its own materials.
    static constexpr bool kMaterialsForUnlistedSymbols = false;
    static float SlotWidth(const Hub& hub);
    static float SlotHeight(const Hub& hub);
    static bool FastSpin(const Hub& hub);
    static int FastSymbolInterval(const Hub& hub);
    static std::vector<std::vector<int>>& ReelSecond(Hub& hub);
    static void SetSoundType(Hub& hub, int type);
    static float ChangeWaitTime(const Hub& hub);
    // A one-cell reel held by a lock, handed to the respin feature.
    static void AddRespinLockReel(Hub& hub, Reel& reel);
};

} // namespace Tarvo::StageScene::Play

extern template class Tarvo::StageKernel::Reel<Tarvo::StageScene::Play::ReelEngine>;

namespace Tarvo::StageScene::Play {

class Reel : public StageKernel::Reel<ReelEngine> {
public:
    // ----- Cell actions -----
    void PlaySlotAction(int slotidx) override;
    virtual int Lock(std::vector<int>& fixedarray, const std::vector<int>& locksymbol);
    // The same scan, for the stage's stored lock list.
    virtual int Lock(std::vector<int>& fixedarray, const StoredIntArray& locksymbol);
    virtual void LockFS_beforeGen();
    virtual engine::Routine LockingPlay();
    void EmptySlot(int slotid, int targetsymbolid);
    // Hands the listed rows' animated symbols to the gauge; returns how many.
    int Collect(const std::vector<int>& symbollist, ICollectTarget* target);

    // The win highlight's image animation for a symbol without a win animation (the presentation
    // fills it); with none set the still image only stays shown.
    std::function<engine::Routine(engine::Ref<engine::SpriteRenderer>)> activeImage;

protected:
    // A money symbol shows twice the whole part of the bet per line.
    void PlaceForResult(SlotAction* a, int c, int s) override;

private:
    int LockRows(std::vector<int>& fixedarray);
};

// Registers Reel as "v1:Reel" (part of RegisterStageV1Components).
void RegisterReel(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
