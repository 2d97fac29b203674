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
#include "stage_kernel/reels/reel/ReelMotion.h"
#include "stage_v2/data/JsonRule_Engine.h"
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
class EffectReel;
class SlotAction;
class SlotMask;

// The stage's stored integer list (the saved lock symbols), told apart from a plain list by its type.
struct StoredIntArray {
    const std::vector<int>& values;
};

using StageKernel::EnumHighlightType;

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
    // The stage's cell size, for a reel whose scene leaves it 0.
    static float SlotWidth(const Hub& hub);
    static float SlotHeight(const Hub& hub);
    static bool FastSpin(const Hub& hub);
    static int FastSymbolInterval(const Hub& hub);
    static std::vector<std::vector<int>>& ReelSecond(Hub& hub);
    static void SetSoundType(Hub& hub, int type);
};

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::ReelMotion<Tarvo::StageScene_v2::Play::ReelEngine>;

namespace Tarvo::StageScene_v2::Play {

class Reel : public StageKernel::ReelMotion<ReelEngine> {
public:
    // The pool the reels take their rows' animated symbols from, found by its name.
    static constexpr const char* kActionPool = "slotAction";

    Reel();

    // ----- Cell actions -----
    engine::Routine SetSlotAction(std::vector<int> results);
    engine::Routine StopActionPlay() override;
    void PlayHighlight(const std::vector<int>& slotIndex);
    virtual void PlaySlotAction(int slotidx);
    [[nodiscard]] Slot* GetSlot(int slotindex) const;
    void StopHighlight();
    void StopHighlight(const std::vector<int>& exceptslot);
    virtual void StopSlotAction();
    virtual void StopSlotAction(const std::vector<int>& exceptslot);
    engine::Routine NormalSlotOn();
    virtual int ChangeActionPlay();
    engine::Routine ChangeActionCor(int index);
    void ChangeActionStop();
    int NudgingPlay();
    void NudgingEnd();
    void NudgingStop();
    void PlayExpansion();
    void ExpandStop();
    virtual int Lock(std::vector<int>& fixedarray, const std::vector<int>& locksymbol);
    // The same scan, for the stage's stored lock list: this one always writes the fixed row.
    virtual int Lock(std::vector<int>& fixedarray, const StoredIntArray& locksymbol);
    virtual void LockFS_beforeGen();
    virtual void LockFS();
    virtual engine::Routine LockingPlay();
    [[nodiscard]] int LockCount() const { return static_cast<int>(lockedSlots.size()); }
    void ImportLock();
    virtual void Unlock();
    virtual void PlayUnlock();
    void HideLock();
    void RestoreLock();
    void EmptySlot(int slotid, int targetsymbolid);
    [[nodiscard]] SlotAction* GetSlotAction(int slotindex) const;
    void Transparent(bool transparent);
    void ClearAction();

    // The win highlight's image blink for a symbol without an active animation (the win highlights
    // fill it); with none set, the still image only stays shown.
    std::function<engine::Routine(engine::Ref<engine::SpriteRenderer>)> activeImage;

protected:
    bool poolReported_ = false;

private:
    [[nodiscard]] EnumSymbolType SymbolTypeOf(int symbol) const;
    [[nodiscard]] int FirstExtraId(int symbol) const;
    [[nodiscard]] bool HasSpin3Respin() const;
    void Despawn(SlotAction* action);
    void ShowStill(Slot* cell, bool show);
    int LockRows(std::vector<int>& fixedarray, bool always, bool writeResult);
};

// Registers Reel for scene descriptions (part of RegisterReelComponents).
void RegisterReel(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
