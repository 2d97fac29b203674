#pragma once
// One reel column of an engine-v2 stage. It owns a fixed ring of cells and turns the sequence the
// generator drew before the spin (the hub's pReelSecond, pReelSlotCount entries long) into a column that
// speeds up, scrolls, overshoots its rest line by the rebound depth and springs back, then reports the
// landing. After the spin it plays everything that animates on its rows: the pooled animated symbols,
// their landing animations, highlights, changes, nudges, expansions, locks and money values
// (ReelActions.cpp).
//
// Motion is in world units on the reel's local y axis (up is positive); canvas sizes are turned into
// world units with GlobalData::CanvasToOrtho. Result columns of the hub list rows bottom first (index 0 =
// lowest hidden row); the reel's own per-row arrays list them top first (index 0 = highest hidden row).
// The motion step allocates nothing: it moves cells, swaps sprites and advances the ring.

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
#include "stage_v2/data/JsonRule_Engine.h"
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
class IReelGroup;
class Slot;
class SlotAction;

// The stage's stored integer list (the saved lock symbols), told apart from a plain list by its type.
struct StoredIntArray {
    const std::vector<int>& values;
};

enum class EnumHighlightType : int { None = 0, Effect = 1, Type2 = 2, Type3 = 3, Panel = 4, Type5 = 5, Type6 = 6 };

class Reel : public engine::Component {
public:
    // The pool the reels take their rows' animated symbols from, found by its name.
    static constexpr const char* kActionPool = "slotAction";
    // A motion routine: one step per frame, true while the reel still scrolls.
    using BoolAction = bool (Reel::*)();

    Reel();

    CircularArray circularArray;
    BoolAction Spin = nullptr;
    StageSceneData* sData = nullptr;
    IReelGroup* reelGroup = nullptr;
    engine::Ref<EffectReel> effectReel;
    engine::Ref<engine::Transform> parent;
    std::vector<engine::Ref<Effect>> highlights;
    std::vector<engine::Ref<Slot>> resultSlots;
    std::vector<engine::Ref<engine::Transform>> slots;
    std::vector<engine::Ref<SlotAction>> slotActions;
    std::vector<engine::Ref<SlotAction>> changeSlots;
    std::vector<engine::Ref<engine::Transform>> activeSlotParent;
    std::vector<engine::Ref<engine::SpriteMask>> mask;
    std::vector<engine::Ref<engine::GameObject>> noMaskSlotActions;
    std::vector<std::vector<engine::Material>> materials;
    bool initView = true;
    int reelId = 0;
    int slotMax = 0, slotCount = 0, defaultSpin = 0;
    float slotWidth = 0, slotHeight = 0;
    float orthoSlotHeight = 0, totalHeight = 0;
    int slotTop = 0, slotBottom = 0;
    EnumHighlightType highlightType = EnumHighlightType::None;
    float initSpeed = 0;
    float normalSpeed = 0, fastSpeed = 0, fastAutoSpeed = 0;
    float rebound = 0, orthoRebound = 0, reboundInv = 0, reboundSpeed = 0;
    float currentSpeed = 0, spinSpeed = 0, spinSpeedInv = 0;
    float targetPosition = 0, bottomPosition = 0;
    bool isSpin = false, isRebound = false, isStopping = false;
    int spinCount = 0, resultSpinCount = 0, multiSeatCount = 0;
    std::vector<int> lockedSlots;
    BoolAction SpinNS = nullptr, SpinFS = nullptr;
    ReelOption nsOption, fsOption;
    EnumInitFlag flagoption = EnumInitFlag::None;
    std::vector<engine::RoutineHandle> normalActions;

    // ----- Motion -----
    // Set-up once per stage; results is the reel's first result column, bottom row first.
    virtual void Init(const std::vector<int>& results, EffectReel* rh, IReelGroup* rg);
    virtual void SpinStart();
    void ApplySetting();
    // The reel group's per-frame call: the motion routine of the mode in force.
    bool RunSpin() { return Spin ? (this->*Spin)() : false; }
    bool SpinTopToBottom();
    bool SpinTopToBottomFastSymbol();
    bool SpinBottomToTop() { return true; }
    bool SpinBottomToTopFastSymbol() { return true; }
    void MoveBottomToTop();
    void MoveBottomToTopFastSymbol();
    bool MoveTopToBottom() { return true; }
    void ReboundTopToBottom();
    void ReboundBottomToTop() {}
    void SpinStop();
    void SpinFast();
    void SpinNormal();
    void ChangeFS();
    void ChangeNS();
    void ResetOrder();
    void SetNextSpin() {}
    void SetResult(const std::vector<int>& result, int rcount) {
        (void)result;
        resultSpinCount = rcount;
    }
    engine::Transform* InitSlot(int symbolID, int order);
    engine::Transform* InitSlotEmpty(int symbolID, int order);

    // ----- Cell actions -----
    engine::Routine SetSlotAction(std::vector<int> results);
    virtual engine::Routine StopActionPlay();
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

    // Visible row r (from the top) to its index in the hub's result columns.
    [[nodiscard]] int ResultIndex(int row) const { return slotMax - slotTop - 1 - row; }

protected:
    void Awake() override;

    Lib::GlobalData* gData_ = nullptr;
    bool poolReported_ = false;

private:
    [[nodiscard]] int SymbolCells(int symbol) const;
    [[nodiscard]] EnumSymbolType SymbolTypeOf(int symbol) const;
    [[nodiscard]] int FirstExtraId(int symbol) const;
    [[nodiscard]] bool HasSpin3Respin() const;
    [[nodiscard]] float ChosenSpeed() const;
    void MoveCells(float dt);
    void Land();
    void Recycle(bool fastSymbol);
    void ShiftOrder(Slot* cell);
    void Despawn(SlotAction* action);
    void ShowStill(Slot* cell, bool show);
    int LockRows(std::vector<int>& fixedarray, bool always, bool writeResult);
    engine::Transform* MakeSlot(int symbolID, int order, bool empty);
};

// Registers Reel for scene descriptions (part of RegisterReelComponents).
void RegisterReel(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
