/*
 * Init derives the sizes, speeds and ring layout and has to run before a spin. SpinStart then arms
 * the spin, and RunSpin, called once a frame, moves the cells and lets Recycle send those past the
 * bottom back to the top until spinCount reaches resultSpinCount; after that Land and
 * ReboundTopToBottom finish the stop. isSpin marks the scrolling phase and isRebound the spring
 * back. slots and circularArray share the ring's storage index, while slotActions goes by row, so
 * an index of one kind must be converted before it is used for the other.
 */
#pragma once
// One reel column, whichever engine plays it. The reel owns a fixed ring of cells and turns the sequence
// the generator drew before the spin (the hub's pReelSecond, pReelSlotCount entries long) into a column
// that speeds up, scrolls, overshoots its rest line by the rebound depth and springs back, then reports
// the landing: the last reel to rest ends the group's spin. The cell actions both engines share (the
// landing animations, highlights, changes, nudges, expansions, unlocks) are in ReelActions.h; each
// engine's Reel derives from it and adds how it places a result's symbols, plays a row and locks.
//
// Motion is in world units on the reel's local y axis (up is positive); canvas sizes are turned into
// world units with GlobalData::CanvasToOrtho. Result columns of the hub list rows bottom first (index 0 =
// lowest hidden row); the reel's own per-row arrays list them top first (index 0 = highest hidden row).
// The motion step allocates nothing: it moves cells, swaps sprites and advances the ring.
//
// The engine parameter names the engine's types (Hub, Slot, SlotAction, Effect, EffectReel, SlotMask,
// ReelOption, EnumInitFlag, EnumReelSpinType, EnumSymbolType) and reads the few hub values whose names
// differ between the engines (SlotWidth, SlotHeight, FastSpin, FastSymbolInterval, ReelSecond,
// SetSoundType, ChangeWaitTime).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "engine/object/Component.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_kernel/CircularArray.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/reels/cell/EnumSymbolActionType.h"
#include "stage_kernel/reels/group/IReelGroup.h"

namespace Tarvo::StageKernel {

// How a reel lights its winning rows.
enum class EnumHighlightType : int { None = 0, Effect = 1, Type2 = 2, Type3 = 3, Panel = 4, Type5 = 5, Type6 = 6 };

template <class Engine>
class Reel : public engine::Component {
public:
    using Hub = typename Engine::Hub;
    using Slot = typename Engine::Slot;
    using SlotAction = typename Engine::SlotAction;
    using Effect = typename Engine::Effect;
    using EffectReel = typename Engine::EffectReel;
    using ReelOption = typename Engine::ReelOption;
    using EnumInitFlag = typename Engine::EnumInitFlag;
    using EnumSymbolType = typename Engine::EnumSymbolType;
    // The pool the reels take their rows' animated symbols from, found by its name.
    static constexpr const char* kActionPool = "slotAction";
    // A motion routine: one step per frame, true while the reel still scrolls.
    using BoolAction = bool (Reel::*)();

    // Bottom() is the storage index of the lowest cell, and Move() makes the next cell up the
    // lowest, so a scroll turns the ring without reordering its storage.
    StageKernel::CircularArray<Slot> circularArray;
    // Null when the reel has no spin type or its ring is too short; RunSpin then returns false and
    // nothing moves.
    BoolAction Spin = nullptr;
    // Held as plain pointers, so the hub and the group must outlive the reel. SpinStart and the
    // motion steps use sData without a test, so it has to be set before them.
    Hub* sData = nullptr;
    IReelGroup* reelGroup = nullptr;
    engine::Ref<EffectReel> effectReel;
    engine::Ref<engine::Transform> parent;
    std::vector<engine::Ref<Effect>> highlights;
    // Cells whose still picture is hidden while an animated copy plays over them. The stop methods
    // and NormalSlotOn show them again and empty the list; a cell listed twice does no harm.
    std::vector<engine::Ref<Slot>> resultSlots;
    // Indexed by ring storage, not by row: slots[circularArray.Bottom()] is the lowest cell.
    std::vector<engine::Ref<engine::Transform>> slots;
    // The animated copy over each row: visible row r is at r + slotTop. After a nudge or an
    // expansion several entries hold the same copy.
    std::vector<engine::Ref<SlotAction>> slotActions;
    std::vector<engine::Ref<SlotAction>> changeSlots;
    std::vector<engine::Ref<engine::Transform>> activeSlotParent;
    std::vector<engine::Ref<engine::SpriteMask>> mask;
    std::vector<engine::Ref<engine::GameObject>> noMaskSlotActions;
    std::vector<std::vector<engine::Material>> materials;
    // When false, Init places the cells but leaves their symbols as they are.
    bool initView = true;
    int reelId = 0;
    // slotMax counts the visible rows plus the hidden ones: slotCount 3 with slotTop 1 and
    // slotBottom 1 makes a ring of 5.
    int slotMax = 0, slotCount = 0, defaultSpin = 0;
    float slotWidth = 0, slotHeight = 0;
    float orthoSlotHeight = 0, totalHeight = 0;
    int slotTop = 0, slotBottom = 0;
    EnumHighlightType highlightType = EnumHighlightType::None;
    float initSpeed = 0;
    float normalSpeed = 0, fastSpeed = 0, fastAutoSpeed = 0;
    // rebound is the overshoot depth in canvas units, orthoRebound the same depth in world units
    // and reboundInv its inverse. reboundSpeed is the share of the depth climbed per second, so 5
    // takes 0.2 s; where there is a depth, it must be above 0 for the reel to come to rest.
    float rebound = 0, orthoRebound = 0, reboundInv = 0, reboundSpeed = 0;
    // spinSpeedInv is the inverse of normalSpeed, not of spinSpeed, so the speed-up phase is over
    // once currentSpeed reaches normalSpeed.
    float currentSpeed = 0, spinSpeed = 0, spinSpeedInv = 0;
    float targetPosition = 0, bottomPosition = 0;
    // isStopping marks a spin cut short by SpinStop and holds until the rebound is over.
    bool isSpin = false, isRebound = false, isStopping = false;
    // spinCount is the next strip entry to draw, resultSpinCount the entry to stop before.
    // multiSeatCount is the number of blank cells still due above a tall symbol: 2 after a symbol
    // of 3 cells. It is kept between frames because those cells may be recycled in later ones.
    int spinCount = 0, resultSpinCount = 0, multiSeatCount = 0;
    std::vector<int> lockedSlots;
    BoolAction SpinNS = nullptr, SpinFS = nullptr;
    ReelOption nsOption, fsOption;
    EnumInitFlag flagoption = EnumInitFlag::None;
    std::vector<engine::RoutineHandle> normalActions;

    // Set-up once per stage; results is the reel's first result column, bottom row first.
    virtual void Init(const std::vector<int>& results, EffectReel* rh, IReelGroup* rg);
    virtual void SpinStart();
    void ApplySetting();
    // The reel group's per-frame call: the motion routine of the mode in force.
    bool RunSpin() { return Spin ? (this->*Spin)() : false; }
    // The result turns false as soon as the reel lands, while the rebound still needs calls: the
    // group has to go on calling RunSpin after false, or StopActionPlay and SpinEnd are not
    // reached.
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
        // Lasts until ApplySetting reads the hub's count again. Recycle indexes the strip without
        // a range test, so rcount must not exceed the strip's length.
        resultSpinCount = rcount;
    }
    engine::Transform* InitSlot(int symbolID, int order);
    engine::Transform* InitSlotEmpty(int symbolID, int order);

    // ----- Cell actions -----
    // The animated symbols of a result placed over the rows, hidden (ReelSymbols.h).
    engine::Routine SetSlotAction(std::vector<int> results);
    // The rows' landing animations, started when the reel comes to rest.
    virtual engine::Routine StopActionPlay();
    void PlayHighlight(const std::vector<int>& slotIndex);
    virtual void PlaySlotAction(int slotidx) = 0;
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
    virtual void LockFS();
    [[nodiscard]] int LockCount() const { return static_cast<int>(lockedSlots.size()); }
    virtual void Unlock();
    virtual void PlayUnlock();
    void HideLock();
    void RestoreLock();
    [[nodiscard]] SlotAction* GetSlotAction(int slotindex) const;
    void ClearAction();

    // Visible row r (from the top) to its index in the hub's result columns.
    [[nodiscard]] int ResultIndex(int row) const { return slotMax - slotTop - 1 - row; }

protected:
    void Awake() override;
    // What a copy takes for its row when a result is placed (ring row c from the top, symbol s), and
    // what goes before a new result.
    virtual void PlaceForResult(SlotAction* a, int c, int s) {
        (void)a;
        (void)c;
        (void)s;
    }
    virtual void BeforeResult() {}
    // Cells a symbol covers, 1 for a symbol the stage does not picture.
    [[nodiscard]] int SymbolCells(int symbol) const;
    [[nodiscard]] EnumSymbolType SymbolTypeOf(int symbol) const;
    [[nodiscard]] int FirstExtraId(int symbol) const;
    void Despawn(SlotAction* action);
    void ShowStill(Slot* cell, bool show);

    Lib::GlobalData* gData_ = nullptr;
    bool poolReported_ = false;

private:
    [[nodiscard]] float ChosenSpeed() const;
    void MoveCells(float dt);
    void Land();
    void Recycle(bool fastSymbol);
    void ShiftOrder(Slot* cell);
    engine::Transform* MakeSlot(int symbolID, int order, bool empty);
};

namespace reel_detail {

constexpr int kSoundReelStop = 133;
constexpr int kSortingLayerSymbols = 4;

// A negative index turns into a huge one, so a test against size() rejects it too.
inline std::size_t U(int i) { return static_cast<std::size_t>(i); }

// The speed-up and rebound fractions can run past 1, and the rebound's can start below 0; the
// clamp makes both stop exactly at their end values.
inline float LerpClamped(float a, float b, float t) { return engine::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

// Lands exactly on target when it is within maxDelta, so a long frame can't carry a cell past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Lets a per-reel option list be shorter than the reel count: the missing entries read as
// fallback.
inline int At(const std::vector<int>& v, int i, int fallback = 0) {
    return i >= 0 && U(i) < v.size() ? v[U(i)] : fallback;
}

} // namespace reel_detail

template <class Engine>
void Reel<Engine>::Awake() {
    // Fetches only what is still null, so a hub set beforehand is kept and calling this again from
    // Init changes nothing.
    if (!sData) sData = Hub::Instance();
    if (!gData_) gData_ = Lib::GlobalData::Instance();
}

template <class Engine>
int Reel<Engine>::SymbolCells(int symbol) const {
    if (!sData) return 1;
    const auto it = sData->symbolImageDic.find(symbol);
    // The floor of 1 matters: callers store cells - 1 in multiSeatCount, and a -1 there would
    // count as blanks still due and be counted down further from 0.
    return it == sData->symbolImageDic.end() ? 1 : std::max(it->second.slotCount, 1);
}

// ----- Set-up -----

template <class Engine>
void Reel<Engine>::Init(const std::vector<int>& results, EffectReel* rh, IReelGroup* rg) {
    using namespace reel_detail;
    using EnumReelSpinType = typename Engine::EnumReelSpinType;
    using SS = Lib::EnumStageSceneState;
    // Init may run before the engine has called Awake, so the hub and global data are fetched here
    // as well.
    Awake();
    effectReel = rh;
    reelGroup = rg;
    if (!sData || !gData_) return;
    const auto& rules = sData->jsonRule_Engine;
    nsOption = rules.rule.ns.reel;
    fsOption = rules.rule.fs.reel;
    flagoption = rules.initOption.flagOption;

    slotCount = At(nsOption.stripSlotCnt, reelId);
    defaultSpin = At(nsOption.slotCnt, reelId);
    slotTop = nsOption.top;
    slotBottom = nsOption.bottom;
    // A width or height already set on the reel takes precedence over the hub's.
    if (slotWidth == 0) slotWidth = Engine::SlotWidth(*sData);
    if (slotHeight == 0) slotHeight = Engine::SlotHeight(*sData);

    // The cell height in world units comes first, since the speeds, positions and rebound below
    // are built on it.
    orthoSlotHeight = gData_->CanvasToOrtho(slotHeight);
    slotMax = slotCount + slotTop + slotBottom;
    totalHeight = gData_->CanvasToOrtho(slotHeight * static_cast<float>(slotMax));

    // The option gives cells per second: 20 with a cell height of 1.5 is 30 world units per
    // second.
    normalSpeed = spinSpeed = orthoSlotHeight * static_cast<float>(nsOption.normalSpeed);
    spinSpeedInv = Lib::UtilMath::Divide(1.0f, normalSpeed, 1.0f);
    fastSpeed = orthoSlotHeight * static_cast<float>(nsOption.fastSpeed);
    orthoRebound = gData_->CanvasToOrtho(rebound);
    reboundInv = Lib::UtilMath::Divide(1.0f, orthoRebound, 1.0f);
    if (!parent) parent = transform();

    // Picks the motion routine for this reel from the mode's spin types. A reel past the end of
    // the list, or with another type, gets null and stands still.
    auto bind = [this](const ReelOption& option, int fastSymbol) -> BoolAction {
        const EnumReelSpinType type = U(reelId) < option.spinType.size() ? option.spinType[U(reelId)]
                                                                         : EnumReelSpinType::None;
        switch (type) {
        case EnumReelSpinType::Normal:
            return fastSymbol == 1 ? &Reel::SpinTopToBottomFastSymbol : &Reel::SpinTopToBottom;
        case EnumReelSpinType::Reverse:
            return fastSymbol == 1 ? &Reel::SpinBottomToTopFastSymbol : &Reel::SpinBottomToTop;
        default: return nullptr;
        }
    };
    SpinNS = bind(nsOption, rules.rule.ns.symbol.flag.fastSymbol);
    SpinFS = bind(fsOption, rules.rule.fs.symbol.flag.fastSymbol);
    // Only the routine follows the stage state here; the speeds set above are those of nsOption
    // until ChangeFS is called.
    Spin = HasFlag(sData->stageState, SS::Es_FS) ? SpinFS : SpinNS;

    // Centres the visible rows on y = 0. With 3 visible rows, 1 hidden below and a cell height of
    // 1, the lowest cell is at -(1 + 1) = -2 and the visible rows are at -1, 0 and 1.
    bottomPosition = -(orthoSlotHeight * (static_cast<float>(slotCount - 1) * 0.5f + static_cast<float>(slotBottom)));
    circularArray.Init(slotMax);
    // The motion code indexes slotMax cells without checking. Clearing all three routines keeps
    // the reel still even after a later ChangeFS or ChangeNS.
    if (static_cast<int>(circularArray.slots.size()) < slotMax) {
        Lib::ReportError("reel " + std::to_string(reelId) + ": the ring holds " +
                         std::to_string(circularArray.slots.size()) + " cells, the layout needs " +
                         std::to_string(slotMax));
        Spin = SpinNS = SpinFS = nullptr;
        return;
    }
    slots.assign(U(slotMax), {});
    // From the lowest cell up, as the scroll draws: a tall symbol sits on its lowest cell, blanks above.
    for (int k = 0; k < slotMax; ++k) {
        Slot* cell = circularArray.GetSlot(k);
        if (!cell) continue;
        slots[U(k)] = cell->transform();
        const engine::Vector3 p = cell->transform()->localPosition();
        cell->transform()->SetLocalPosition({p.x, bottomPosition + orthoSlotHeight * static_cast<float>(k), p.z});
        if (!initView) continue;
        // results is bottom row first, like the ring, so k serves for both; a result that is too
        // short reads as symbol 0.
        const int symbol = At(results, k);
        if (multiSeatCount != 0) {
            cell->SetEmptySlot(symbol);
            --multiSeatCount;
        } else {
            // A symbol of 3 cells leaves 2, so the next two cells up are made empty. Their entries
            // in results are used up all the same.
            multiSeatCount = SymbolCells(symbol) - 1;
            cell->Init(symbol);
        }
    }
    resultSpinCount = defaultSpin;
    // A tall symbol cut off by the top of the ring must not blank the first cells of the next
    // scroll.
    multiSeatCount = 0;
    // A point far below the reel that gives the cells their direction: 5 ring cells, defaultSpin
    // 30 and a cell height of 1 put it at -25. It has to be lower than bottomPosition, or the
    // cells would halt there before Land's test is met.
    targetPosition = orthoSlotHeight * static_cast<float>(slotTop + slotBottom + slotCount - defaultSpin);

    materials.assign(U(slotMax), {});
    for (int k = 0; k < slotMax; ++k) {
        // mask and activeSlotParent may be shorter than the ring; rows past their end pass null.
        engine::SpriteMask* m = U(k) < mask.size() ? mask[U(k)].get() : nullptr;
        const engine::Transform* holder = U(k) < activeSlotParent.size() ? activeSlotParent[U(k)].get() : nullptr;
        materials[U(k)] = Engine::SlotMask::ApplyMask(holder, k, m);
    }

    switch (highlightType) {
    case EnumHighlightType::Effect:
    case EnumHighlightType::Type3:
        for (const auto& h : highlights) {
            if (!h) continue;
            h->Width(slotWidth);
            h->Height(slotHeight);
        }
        break;
    case EnumHighlightType::Panel:
    case EnumHighlightType::Type6:
        for (std::size_t j = 0; j < highlights.size(); ++j) {
            Effect* h = highlights[j].get();
            if (!h) continue;
            h->Width(gData_->CanvasToOrtho(slotWidth));
            h->Height(orthoSlotHeight);
            // Highlight j belongs to visible row j from the top: with 3 rows the offsets are +1, 0
            // and -1 cell heights.
            const float y = gData_->CanvasToOrtho(slotHeight * static_cast<float>(slotCount - 1) * 0.5f -
                                                  slotHeight * static_cast<float>(j));
            h->Init(h->transform()->parent(), {0, y, 0});
        }
        break;
    default: break;
    }
    // Gives each ring row an entry, so row + slotTop is a valid index. A longer list is not cut.
    if (slotActions.size() < U(slotMax)) slotActions.resize(U(slotMax));
}

// ----- Spin -----

template <class Engine>
void Reel<Engine>::SpinStart() {
    // A second call during the scroll would reset spinCount and draw the strip again from its
    // start.
    if (isSpin) return;
    ApplySetting();
    spinCount = 0;
    isSpin = true;
}

template <class Engine>
void Reel<Engine>::ApplySetting() {
    using namespace reel_detail;
    // Read anew for each spin, since the hub's count can differ between spins. A count of 0 is
    // allowed: the reel then just dips by the rebound depth and springs back.
    resultSpinCount = At(sData->pReelSlotCount, reelId);
    const auto& strips = Engine::ReelSecond(*sData);
    const std::size_t have = U(reelId) < strips.size() ? strips[U(reelId)].size() : 0;
    if (resultSpinCount > static_cast<int>(have) || resultSpinCount < 0) {
        // The strip is sized once for the longest spin; a longer request scrolls what the strip holds.
        Lib::ReportError("reel " + std::to_string(reelId) + ": scroll length " + std::to_string(resultSpinCount) +
                         " is past its sequence of " + std::to_string(have));
        resultSpinCount = std::clamp(resultSpinCount, 0, static_cast<int>(have));
    }
    // The spin starts at initSpeed and the motion routine raises it towards spinSpeed.
    currentSpeed = initSpeed;
    spinSpeed = ChosenSpeed();
}

template <class Engine>
float Reel<Engine>::ChosenSpeed() const {
    using SS = Lib::EnumStageSceneState;
    const bool fast = Engine::FastSpin(*sData);
    // Used as it stands, in world units per second; the other two speeds were multiplied by the
    // cell height.
    if (fast && HasFlag(sData->stageState, SS::Es_Auto)) return fastAutoSpeed;
    return fast ? fastSpeed : normalSpeed;
}

template <class Engine>
void Reel<Engine>::MoveCells(float dt) {
    using namespace reel_detail;
    // The rebound depth is taken off so that the cells can sink below their rest line by that much
    // before they would reach the target.
    const float target = targetPosition - orthoRebound;
    const float step = currentSpeed * dt;
    for (const auto& ref : slots) {
        engine::Transform* t = ref.get();
        if (!t) continue;
        engine::Vector3 p = t->localPosition();
        p.y = MoveTowards(p.y, target, step);
        t->SetLocalPosition(p);
    }
}

template <class Engine>
void Reel<Engine>::Land() {
    using namespace reel_detail;
    // With bottomPosition -2 and orthoRebound 0.5, the reel lands once its lowest cell is below
    // -2.5. Until then the cells keep sinking without being recycled.
    engine::Transform* low = slots[U(circularArray.Bottom())].get();
    if (!low || !(low->localPosition().y - bottomPosition < -orthoRebound)) return;
    isSpin = false;
    isRebound = true;
    // A spin cut short by SpinStop skips Check.
    if (!isStopping)
        if (EffectReel* rh = effectReel.get(); rh && rh->Check) rh->Check(reelId);
    // The event carries no argument, so the sound type has to be set before it is raised.
    Engine::SetSoundType(*sData, kSoundReelStop);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Play);
}

template <class Engine>
bool Reel<Engine>::SpinTopToBottom() {
    using namespace reel_detail;
    const float dt = engine::Time::smoothDeltaTime();
    // The current fraction of normalSpeed grows by 2 * dt a frame. From initSpeed 0 towards a
    // spinSpeed of 10 equal to normalSpeed, a current 5 with dt 0.02 becomes 10 * 0.54 = 5.4, and
    // full speed takes about half a second.
    if (currentSpeed * spinSpeedInv < 1)
        currentSpeed = LerpClamped(initSpeed, spinSpeed, currentSpeed * spinSpeedInv + 2 * dt);
    if (isSpin) {
        MoveCells(dt);
        // Cells move first and are recycled after, so the test sees this frame's positions. Once
        // the last entry is drawn, recycling stops and the next frames go to Land.
        if (spinCount < resultSpinCount) MoveBottomToTop();
        else Land();
    }
    // Tested after Land, so the frame that lands already pulls an overshoot that is too deep back
    // to the rebound depth.
    if (isRebound) ReboundTopToBottom();
    return isSpin;
}

template <class Engine>
bool Reel<Engine>::SpinTopToBottomFastSymbol() {
    using namespace reel_detail;
    const float dt = engine::Time::smoothDeltaTime();
    if (currentSpeed * spinSpeedInv < 1)
        currentSpeed = LerpClamped(initSpeed, spinSpeed, currentSpeed * spinSpeedInv + 2 * dt);
    // The same phases as SpinTopToBottom; the difference lies in when a cell is recycled and how
    // its symbol is drawn.
    if (isSpin) {
        MoveCells(dt);
        if (spinCount < resultSpinCount) MoveBottomToTopFastSymbol();
        else Land();
    }
    if (isRebound) ReboundTopToBottom();
    return isSpin;
}

template <class Engine>
void Reel<Engine>::ShiftOrder(Slot* cell) {
    engine::SpriteRenderer* img = cell->normal.get();
    if (!img) return;
    // The recycled cell is now the highest, so its order moves a full ring on. With slotMax 5 and
    // no SymbolOrder flag the orders run from 4 at the bottom to 0 at the top, and the lowest cell
    // goes from 4 to -1, just behind the old top.
    img->sortingOrder += HasFlag(flagoption, EnumInitFlag::SymbolOrder) ? slotMax : -slotMax;
}

template <class Engine>
void Reel<Engine>::Recycle(bool fastSymbol) {
    using namespace reel_detail;
    const std::vector<int>& strip = Engine::ReelSecond(*sData)[U(reelId)];
    const int interval = Engine::FastSymbolInterval(*sData);
    // A long frame can carry several cells past the bottom, so the loop goes on until the lowest
    // cell has not passed. Each pass uses one strip entry; with slotMax 5 and resultSpinCount 30,
    // entries 25 to 29 fill the ring at rest, 25 in the lowest row.
    while (spinCount < resultSpinCount) {
        Slot* cell = circularArray.GetBottomSlot();
        if (!cell) return;
        engine::Transform* t = cell->transform();
        const float y = t->localPosition().y;
        // With bottomPosition -2 and a cell height of 1, the fast symbol routine waits until y is
        // -2.5 or lower, the other one recycles as soon as y is under -2.
        const bool passed = fastSymbol ? y - bottomPosition <= -0.5f * orthoSlotHeight : y < bottomPosition;
        if (!passed) return;
        // Adding the ring's height keeps the distance already travelled, and so the even spacing:
        // in a ring of 5, a cell at -2.1 goes to 2.9, one above the top cell at 1.9.
        t->SetLocalPosition({0, y + totalHeight, 0});
        const int e = strip[U(spinCount)];
        // A covered cell uses up a strip entry too, so in the strip a tall symbol needs one entry
        // for each cell it covers.
        if (multiSeatCount != 0) {
            cell->SetEmptySlot(e);
            --multiSeatCount;
        } else {
            multiSeatCount = SymbolCells(e) - 1;
            // With interval 5 and resultSpinCount 30, entries 5 to 23 use the fast symbol and the
            // first 5 and last 6 the plain one. For a ring at rest to hold plain symbols
            // throughout, interval + 1 must be at least slotMax.
            if (fastSymbol && interval <= spinCount && spinCount < resultSpinCount - interval - 1)
                cell->ChangeFastSymbol(e);
            else cell->Change(e);
        }
        ShiftOrder(cell);
        ++spinCount;
        // Advance last: the steps above work on the cell that is still the bottom one.
        circularArray.Move();
    }
}

template <class Engine>
void Reel<Engine>::MoveBottomToTop() {
    Recycle(false);
}

template <class Engine>
void Reel<Engine>::MoveBottomToTopFastSymbol() {
    Recycle(true);
}

template <class Engine>
void Reel<Engine>::ReboundTopToBottom() {
    using namespace reel_detail;
    const float dt = engine::Time::smoothDeltaTime();
    // The lowest cell alone decides when the rebound is over, as all the cells keep the same
    // offset from their rest lines.
    engine::Transform* low = slots[U(circularArray.Bottom())].get();
    if (low && low->localPosition().y < bottomPosition) {
        for (int i = 0; i < slotMax; ++i) {
            int idx = circularArray.Bottom() + i;
            // slots is a plain vector, so the walk up from the lowest cell has to wrap by hand.
            if (idx >= slotMax) idx -= slotMax;
            engine::Transform* t = slots[U(idx)].get();
            if (!t) continue;
            const float b = bottomPosition + orthoSlotHeight * static_cast<float>(i);
            engine::Vector3 p = t->localPosition();
            // The part of the climb already done plus this frame's share. At full depth 0.5, with
            // reboundSpeed 5 and dt 0.02, f is 0 + 0.1 and the cell rises to b - 0.45. A cell
            // deeper than that gives a negative f and is put at b - 0.5.
            const float f = reboundInv * (orthoRebound - (b - p.y)) + reboundSpeed * dt;
            p.y = LerpClamped(b - orthoRebound, b, f);
            t->SetLocalPosition(p);
        }
        return;
    }
    // Cleared first, so the next frame can't start the landing animations a second time.
    isRebound = false;
    StartCoroutine(StopActionPlay());
    isStopping = false;
    // Decided by index, not by counting landed reels, so the reel with the highest index has to be
    // the last to rest. StopActionPlay spreads its rows over frames, so it can still be running at
    // this point.
    if (reelId == sData->reelCount - 1 && reelGroup) reelGroup->SpinEnd();
}

template <class Engine>
void Reel<Engine>::SpinStop() {
    // A repeated call would set spinCount again and lengthen the stop.
    if (!isSpin || isStopping) return;
    // With resultSpinCount 30, a ring of 5 and reelId 2, spinCount becomes 23, leaving 7 cells. A
    // reel already past 23 goes back to it, so the whole result is still drawn at the end of the
    // strip.
    isStopping = true;
    // Each reel scrolls its ring plus its own index more cells, so the reels land one cell apart in order.
    spinCount = std::max(resultSpinCount - slotCount - reelId - slotBottom - slotTop, 0);
    // Both speeds are set so that the doubled speed applies at once, without the gradual speed-up.
    currentSpeed = spinSpeed = 2 * ChosenSpeed();
}

template <class Engine>
void Reel<Engine>::SpinFast() {
    // Applies to a reel that is scrolling; one at rest gets its speed from ChosenSpeed at its next
    // start.
    if (isSpin) currentSpeed = spinSpeed = fastSpeed;
}

template <class Engine>
void Reel<Engine>::SpinNormal() {
    if (isSpin) currentSpeed = spinSpeed = normalSpeed;
}

// Switches routine and speeds together. spinSpeedInv must follow normalSpeed, or the speed-up
// would be measured against the other mode's speed.
template <class Engine>
void Reel<Engine>::ChangeFS() {
    using namespace reel_detail;
    Spin = SpinFS;
    defaultSpin = At(fsOption.slotCnt, reelId);
    normalSpeed = spinSpeed = orthoSlotHeight * static_cast<float>(fsOption.normalSpeed);
    spinSpeedInv = Lib::UtilMath::Divide(1.0f, normalSpeed, 1.0f);
    fastSpeed = orthoSlotHeight * static_cast<float>(fsOption.fastSpeed);
}

template <class Engine>
void Reel<Engine>::ChangeNS() {
    using namespace reel_detail;
    Spin = SpinNS;
    defaultSpin = At(nsOption.slotCnt, reelId);
    normalSpeed = spinSpeed = orthoSlotHeight * static_cast<float>(nsOption.normalSpeed);
    spinSpeedInv = Lib::UtilMath::Divide(1.0f, normalSpeed, 1.0f);
    fastSpeed = orthoSlotHeight * static_cast<float>(nsOption.fastSpeed);
}

// ShiftOrder moves the orders further with each recycled cell; this brings them back to 0 to
// slotMax - 1. Numbering goes by storage index, not from Bottom().
template <class Engine>
void Reel<Engine>::ResetOrder() {
    using namespace reel_detail;
    const bool up = HasFlag(flagoption, EnumInitFlag::SymbolOrder);
    for (int i = 0; i < slotMax && U(i) < circularArray.slots.size(); ++i) {
        Slot* cell = circularArray.slots[U(i)].get();
        if (!cell || !cell->normal) continue;
        cell->normal->sortingOrder = up ? i : slotMax - 1 - i;
    }
}

// Builds one cell and adds it to the ring. Its name, id and height come from the ring's count
// before the add, so cells have to be made from the lowest up.
template <class Engine>
engine::Transform* Reel<Engine>::MakeSlot(int symbolID, int order, bool empty) {
    using namespace reel_detail;
    const int count = circularArray.Count();
    engine::Transform* holder = parent ? parent.get() : transform();
    const auto it = sData->symbolImageDic.find(symbolID);
    const int child = it == sData->symbolImageDic.end() ? 0 : it->second.order;
    // Cells can hang under different children of the holder, chosen by the symbol's order. The
    // motion writes local positions, so these children need a common origin for the column to line
    // up.
    if (child >= 0 && child < holder->childCount()) holder = holder->GetChild(child);
    engine::GameObject* obj = engine::GameObject::Create("Slot" + std::to_string(count), holder->gameObject());
    obj->transform()->SetLocalScale({1, 1, 1});
    obj->transform()->SetLocalPosition({0, bottomPosition + orthoSlotHeight * static_cast<float>(count), 0});
    engine::GameObject* still = engine::GameObject::Create("Normal", obj);
    auto* img = still->AddComponent<engine::SpriteRenderer>();
    (void)img->SetSortingLayerIndex(kSortingLayerSymbols);
    // The same numbering as ResetOrder: with slotMax 5, order 1 gives 1 under the SymbolOrder flag
    // and 3 without it.
    img->sortingOrder = HasFlag(flagoption, EnumInitFlag::SymbolOrder) ? order : slotMax - 1 - order;
    auto* cell = obj->AddComponent<Slot>();
    cell->normal = img;
    cell->id = count;
    if (empty) cell->SetEmptySlot(symbolID);
    else cell->Init(symbolID);
    circularArray.Add(cell);
    return obj->transform();
}

template <class Engine>
engine::Transform* Reel<Engine>::InitSlot(int symbolID, int order) {
    return MakeSlot(symbolID, order, false);
}

template <class Engine>
engine::Transform* Reel<Engine>::InitSlotEmpty(int symbolID, int order) {
    return MakeSlot(symbolID, order, true);
}

} // namespace Tarvo::StageKernel
