#pragma once
// One reel column of an engine-v2 stage: the kernel's layout and motion (its ring of cells, the scroll,
// the rebound and the landing) with this engine's cells. After the spin it plays everything that animates
// on its rows: the pooled animated symbols, their landing animations, highlights, changes, nudges,
// expansions, locks and money values (ReelActions.cpp).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_kernel/reels/reel/Reel.h"
#include "stage_v2/data/JsonRule_Engine.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/anticipation/IReelGroup.h"
#include "stage_v2/reels/reel/CircularArray.h"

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

class Effect;
class SlotAction;
class SlotMask;

// The stage's stored integer list (the saved lock symbols), told apart from a plain list by its type.
struct StoredIntArray {
    const std::vector<int>& values;
};

using StageKernel::EnumHighlightType;

class Reel;

// What the reel's layout and motion read of this engine.
struct ReelEngine {
    using Hub = StageSceneData;
    using Slot = Play::Slot;
    using SlotAction = Play::SlotAction;
    using Effect = Play::Effect;
    using EffectReel = Play::EffectReel;
    using SlotMask = Play::SlotMask;
    using ReelOption = StageScene_v2::ReelOption;
    using EnumInitFlag = StageScene_v2::EnumInitFlag;
    using EnumReelSpinType = StageScene_v2::EnumReelSpinType;
    using EnumSymbolType = StageScene_v2::EnumSymbolType;
    using EnumBonusFSType = StageScene_v2::EnumBonusFSType;
    using StoredIntArray = Play::StoredIntArray;
    // A symbol the rules do not list takes the row's materials too.
    static constexpr bool kMaterialsForUnlistedSymbols = true;
    // The stage's cell size, for a reel whose scene leaves it 0.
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

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::Reel<Tarvo::StageScene_v2::Play::ReelEngine>;

namespace Tarvo::StageScene_v2::Play {

class Reel : public StageKernel::Reel<ReelEngine> {
public:
    Reel();

    // ----- Cell actions -----
    void PlaySlotAction(int slotidx) override;
    virtual int Lock(std::vector<int>& fixedarray, const std::vector<int>& locksymbol);
    // The same scan, for the stage's stored lock list: this one always writes the fixed row.
    virtual int Lock(std::vector<int>& fixedarray, const StoredIntArray& locksymbol);
    virtual void LockFS_beforeGen();
    virtual engine::Routine LockingPlay();
    void ImportLock();
    void EmptySlot(int slotid, int targetsymbolid);
    void Transparent(bool transparent);

    // The win highlight's image blink for a symbol without an active animation (the win highlights
    // fill it); with none set, the still image only stays shown.
    std::function<engine::Routine(engine::Ref<engine::SpriteRenderer>)> activeImage;

protected:
    // A copy takes its symbol and, on a money symbol, its coin value.
    void PlaceForResult(SlotAction* a, int c, int s) override;
    // A change animation belongs to the result it played on.
    void BeforeResult() override { changeSlots.clear(); }

private:
    [[nodiscard]] bool HasSpin3Respin() const;
    int LockRows(std::vector<int>& fixedarray, bool always, bool writeResult);
};

// Registers Reel for scene descriptions (part of RegisterReelComponents).
void RegisterReel(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
