#pragma once
// The reel group both engines share: the component behind IReelGroup that owns a stage's reels and its
// reel-stop anticipation. It moves the reels through a spin (fast stop, speed switches, the close of the
// spin when the last reel has sprung back), runs the after-spin actions in order and answers EvNg_Action,
// keeps the spin-end chain, lights the win and feature highlights for their fixed times, and passes the
// lock and collect commands to every reel. Its Stop ends every routine started on it.
//
// Each engine's reel group derives from it and adds its set-up, its listeners and per-frame input, its
// spin start and its switches between normal and free spins. The engine parameter names the engine's
// types (Hub, Reel, SlotAction, EffectReel, RuleItem, StoredIntArray, CollectSlots, EnumBonusFSType,
// EnumStageOption, EnumReelState) and reads the hub values whose names differ between the engines
// (ChangeSymbol, ChangeWaitTime, LockingTime, NudgingTime).

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/events/EnumEvent.h"
#include "core/events/EventBag.h"
#include "core/settings/ReelSetting.h"
#include "core/store/EnumStageSceneState.h"
#include "core/store/GlobalData.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/reels/group/IReelGroup.h"

namespace Tarvo::StageKernel {

template <class Engine>
class ReelGroup : public engine::Component, public IReelGroup {
public:
    using Hub = typename Engine::Hub;
    using Reel = typename Engine::Reel;
    using SlotAction = typename Engine::SlotAction;
    using EffectReel = typename Engine::EffectReel;
    using RuleItem = typename Engine::RuleItem;
    using StoredIntArray = typename Engine::StoredIntArray;
    using CoroutineDelegate = std::function<engine::Routine()>;
    using Action = std::vector<std::function<void()>>; // run in the order added

    Lib::GlobalData* gData = nullptr;
    Hub* sData = nullptr;
    RuleItem baseRule;
    std::vector<engine::Ref<Reel>> reelArray;
    engine::Ref<EffectReel> effectReel;
    std::vector<std::vector<int>>* sdFixedSlotData = nullptr;
    std::map<int, std::vector<std::vector<int>>>* sdResultCollect = nullptr;
    typename Engine::CollectSlots* sdResultCollectSlot = nullptr; // the hub's, for the plots
    std::vector<CoroutineDelegate> afterActions, afterActionsNS, afterActionsFS;
    Action SetNext, SetNextNS, SetNextFS;
    engine::RoutineHandle highlightCor;
    engine::Ref<engine::GameObject> NSClickArea, FSClickArea;
    float slotHeight = 0;
    bool isSpin = false, isImport = false, isquitting = false;

    void SpinFast() override;
    void SpinNormal() override;
    void SpinEnd() override;
    // The books of the reels' stop, apart from the reels: the spin is over and the state it ended in is the
    // next one's until the features change it. The stopping reels keep them; a presenter without reels at
    // once.
    static void StoppedBook(Hub& sd);
    // The plots' collect cells of the stopped window: per collect symbol, one cell for each place of its
    // reel lists that shows it, as `cellAt(reel, place)` gives it (none: that place has no reel behind
    // it and is left out). The stopping reels fill them with their own cells; a presenter without reels
    // with empty ones.
    template <class Collect, class CellAt>
    static void CollectBook(const Collect& collect, typename Engine::CollectSlots& slots, CellAt cellAt);

    // A fixed highlight (a scatter's, a bonus symbol's, a jackpot's) plays this long before its end is raised.
    static constexpr float kFeatureHighlightTime = 3.0f;

    // Every reel stops its highlights; routines keep running.
    void Clear();
    // The same, then every routine started on this component ends.
    void Stop();
    [[nodiscard]] int ReelCount() const;

    // Event handlers.
    void EvRg_SpinStop();
    void EvNgRg_AfterActionSt();
    void EvJpRg_PlayHighlightSt();
    void EvBnRg_PlayHighlightSt();
    void EvScRg_PlayHighlightSt();
    virtual void EvEpRg_PlayHighlightSt();
    void EvRg_StopHighlight();
    void EvRg_CollectSlot();
    void EvRg_HideLock();
    void EvRg_RestoreLock();

    // --- After-spin actions and spin-end chain members ---
    // What the lists and chains hold, by action name, in their order.
    std::vector<const char*> afterActionNamesNS, afterActionNamesFS, setNextNamesNS, setNextNamesFS;
    // Builds both lists and chains from the stage's rules and puts the pair in force that the stage's
    // state asks for (a stage restored in free spins takes the free-spin pair).
    void InitAction();
    // The spin-end chain's respin step: the respin feature decides, the group locks.
    virtual void Respin() = 0;
    engine::Routine PlayNudging();
    engine::Routine PlayChange();
    virtual engine::Routine PlayLocking();
    engine::Routine PlayExpand();
    engine::Routine PlayCollect();
    engine::Routine PlayPlot();
    virtual engine::Routine PlayRespin();
    engine::Routine PlayLockingFS();
    void Locking();
    void Locking(const std::vector<int>& lockSymbols);
    void Locking(const StoredIntArray& lockSymbols);
    void Expand();
    virtual void LockingFS();

protected:
    using EnumEvent = Lib::EnumEvent;
    using EventBag = Lib::EventBag;
    using SS = Lib::EnumStageSceneState;
    using HS = EnumStageHitState;
    using EnumBonusFSType = typename Engine::EnumBonusFSType;
    using EnumStageOption = typename Engine::EnumStageOption;
    using EnumReelState = typename Engine::EnumReelState;
    using EnumInitFlag = typename Engine::EnumInitFlag;

    // A respin's lock animations start this far apart, reel after reel.
    static constexpr float kRespinReelStep = 0.1f;
    static constexpr float kWinLineHighlightTime = 2.99f;

    // Sets every reel's view up with its first symbols.
    virtual void InitReels();
    // Whether the free-spin list and chain carry the expansion.
    [[nodiscard]] virtual bool ExpandsInFreeSpins() const {
        return sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Expand;
    }

    static std::size_t U(int i) { return static_cast<std::size_t>(i); }

private:
    // An entry of the after-action lists: it makes its routine when the run reaches it. It holds only the
    // group's handle, small enough that the run's copy of the list makes no entry on the heap.
    template <engine::Routine (ReelGroup::*Play)()>
    static CoroutineDelegate AfterActionEntry(engine::Ref<ReelGroup> self) {
        return [self]() -> engine::Routine {
            if (ReelGroup* g = self.get()) return (g->*Play)();
            return {};
        };
    }
    engine::Routine AfterAction();
    engine::Routine HighlightCor(EnumEvent finish, float seconds);
    engine::Routine WinLineHighlight();
    void FixedHighlight(EnumEvent finish);
};

template <class Engine>
int ReelGroup<Engine>::ReelCount() const {
    return std::min(sData ? sData->reelCount : 0, static_cast<int>(reelArray.size()));
}

template <class Engine>
void ReelGroup<Engine>::InitReels() {
    for (std::size_t i = 0; i < reelArray.size(); ++i) {
        Reel* reel = reelArray[i].get();
        if (!reel) continue;
        static const std::vector<int> kNone;
        reel->Init(i < sData->pReelFirst.size() ? sData->pReelFirst[i] : kNone, effectReel.get(), this);
    }
}

template <class Engine>
void ReelGroup<Engine>::EvRg_SpinStop() {
    if (!isSpin) return;
    for (int i = 0; i < ReelCount(); ++i)
        if (Reel* reel = reelArray[U(i)].get()) reel->SpinStop();
}

template <class Engine>
void ReelGroup<Engine>::SpinFast() {
    for (int i = 0; i < ReelCount(); ++i)
        if (Reel* reel = reelArray[U(i)].get()) reel->SpinFast();
}

template <class Engine>
void ReelGroup<Engine>::SpinNormal() {
    for (int i = 0; i < ReelCount(); ++i)
        if (Reel* reel = reelArray[U(i)].get()) reel->SpinNormal();
}

template <class Engine>
void ReelGroup<Engine>::StoppedBook(Hub& sd) {
    sd.stageState &= ~SS::Es_Spin;
    sd.nextState = sd.stageState;
}

template <class Engine>
template <class Collect, class CellAt>
void ReelGroup<Engine>::CollectBook(const Collect& collect, typename Engine::CollectSlots& slots, CellAt cellAt) {
    for (const auto& [symbol, lists] : collect) {
        auto& cells = slots[symbol];
        cells.clear();
        for (std::size_t i = 0; i < lists.size(); ++i)
            for (int c : lists[i])
                if (auto cell = cellAt(i, c)) cells.emplace_back(std::move(*cell));
    }
}

template <class Engine>
void ReelGroup<Engine>::SpinEnd() {
    isSpin = false;
    StoppedBook(*sData);
    for (const auto& step : SetNext)
        if (step) step();
    Stop();
    const HS hit = sData->hitState;
    if (sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock && HasFlag(hit, HS::Es_ScatterHit) &&
        !(HasFlag(hit, HS::Es_BonusHit) && HasFlag(sData->opState, EnumStageOption::Eo_PlotBonus))) {
        for (const auto& reel : reelArray)
            if (reel) reel->LockFS_beforeGen();
    }
    if (EffectReel* rh = effectReel.get()) rh->Reset();
    EventBag::Trigger(EnumEvent::EvRgNg_SpinEn);
}

template <class Engine>
void ReelGroup<Engine>::Clear() {
    for (const auto& reel : reelArray)
        if (reel) reel->StopHighlight();
}

template <class Engine>
void ReelGroup<Engine>::Stop() {
    Clear();
    StopAllCoroutines();
    highlightCor = {};
}

template <class Engine>
void ReelGroup<Engine>::EvNgRg_AfterActionSt() {
    StartCoroutine(AfterAction());
}

template <class Engine>
engine::Routine ReelGroup<Engine>::AfterAction() {
    engine::Ref<ReelGroup> self = this;
    const std::vector<CoroutineDelegate> actions = afterActions;
    for (const auto& action : actions) {
        if (!action) continue;
        co_await action();
        if (!self) co_return;
    }
    EventBag::Trigger(EnumEvent::EvNg_Action);
}

template <class Engine>
engine::Routine ReelGroup<Engine>::HighlightCor(EnumEvent finish, float seconds) {
    engine::Ref<ReelGroup> self = this;
    const auto* play = sData->currentPlayData;
    for (std::size_t i = 0; play && i < reelArray.size() && i < play->size(); ++i)
        if (Reel* reel = reelArray[i].get()) reel->PlayHighlight((*play)[i]);
    co_await engine::WaitForSeconds(seconds);
    if (!self) co_return;
    self->Clear();
    EventBag::Trigger(finish);
}

template <class Engine>
void ReelGroup<Engine>::FixedHighlight(EnumEvent finish) {
    Stop();
    highlightCor = StartCoroutine(HighlightCor(finish, kFeatureHighlightTime));
}

template <class Engine>
void ReelGroup<Engine>::EvJpRg_PlayHighlightSt() {
    FixedHighlight(EnumEvent::EvRgJp_PlayHighlightEn);
}

template <class Engine>
void ReelGroup<Engine>::EvBnRg_PlayHighlightSt() {
    FixedHighlight(EnumEvent::EvRgBn_PlayHighlightEn);
}

template <class Engine>
void ReelGroup<Engine>::EvScRg_PlayHighlightSt() {
    FixedHighlight(EnumEvent::EvRgSc_PlayHighlightEn);
}

template <class Engine>
engine::Routine ReelGroup<Engine>::WinLineHighlight() {
    engine::Ref<ReelGroup> self = this;
    const auto* play = sData->currentPlayData;
    for (std::size_t i = 0; play && i < reelArray.size() && i < play->size(); ++i)
        if (Reel* reel = reelArray[i].get()) reel->PlayHighlight((*play)[i]);
    co_await engine::WaitForSeconds(kWinLineHighlightTime);
    if (!self) co_return;
    // Cells lit in the next pass too keep animating.
    if (!sData->effectQueue.empty() && sData->effectQueue.front()) {
        const auto& next = *sData->effectQueue.front();
        for (std::size_t i = 0; i < reelArray.size() && i < next.size(); ++i)
            if (Reel* reel = reelArray[i].get()) reel->StopHighlight(next[i]);
    }
    EventBag::Invoke(EnumEvent::EvRgEp_PlayHighlightEn);
}

template <class Engine>
void ReelGroup<Engine>::EvEpRg_PlayHighlightSt() {
    if (!sData->currentPlayData) return;
    highlightCor = StartCoroutine(WinLineHighlight());
}

template <class Engine>
void ReelGroup<Engine>::EvRg_StopHighlight() {
    if (highlightCor) StopCoroutine(highlightCor);
    highlightCor = {};
    for (const auto& reel : reelArray)
        if (reel) reel->StopHighlight();
    if (baseRule.symbol.flag.nudging == 1)
        for (const auto& reel : reelArray)
            if (reel) reel->NudgingStop();
}

template <class Engine>
void ReelGroup<Engine>::EvRg_CollectSlot() {
    for (const auto& [symbol, lists] : sData->resultCollectCurrent)
        for (std::size_t i = 0; i < lists.size() && i < reelArray.size(); ++i)
            if (Reel* reel = reelArray[i].get())
                for (int cell : lists[i]) reel->EmptySlot(cell, symbol);
}

template <class Engine>
void ReelGroup<Engine>::EvRg_HideLock() {
    for (const auto& reel : reelArray)
        if (reel) reel->HideLock();
}

template <class Engine>
void ReelGroup<Engine>::EvRg_RestoreLock() {
    for (const auto& reel : reelArray)
        if (reel) reel->RestoreLock();
}

// ----- After-spin actions and spin-end chain members -----

template <class Engine>
void ReelGroup<Engine>::InitAction() {
    const auto& rules = sData->jsonRule_Engine.rule;
    const bool change = Engine::ChangeSymbol(*sData);
    const bool collect = !sData->jsonRule_Symbol.collectId.empty();
    const bool plot = HasFlag(sData->jsonRule_Engine.initOption.flagOption, EnumInitFlag::Plot);
    const bool expand = ExpandsInFreeSpins();
    engine::Ref<ReelGroup> self = this;
    auto build = [&](const auto& flag, bool fs, std::vector<CoroutineDelegate>& list, std::vector<const char*>& names) {
        list.clear();
        names.clear();
        auto add = [&](bool when, const char* name, CoroutineDelegate play) {
            if (!when) return;
            list.push_back(std::move(play));
            names.push_back(name);
        };
        add(flag.nudging == 1, "PlayNudging", AfterActionEntry<&ReelGroup::PlayNudging>(self));
        add(change, "PlayChange", AfterActionEntry<&ReelGroup::PlayChange>(self));
        add(flag.locking == 1, "PlayLocking", AfterActionEntry<&ReelGroup::PlayLocking>(self));
        add(fs && expand, "PlayExpand", AfterActionEntry<&ReelGroup::PlayExpand>(self));
        add(collect, "PlayCollect", AfterActionEntry<&ReelGroup::PlayCollect>(self));
        add(plot, "PlayPlot", AfterActionEntry<&ReelGroup::PlayPlot>(self));
        add(flag.respin == 1, "PlayRespin", AfterActionEntry<&ReelGroup::PlayRespin>(self));
    };
    build(rules.ns.symbol.flag, false, afterActionsNS, afterActionNamesNS);
    build(rules.fs.symbol.flag, true, afterActionsFS, afterActionNamesFS);

    auto chain = [&](const auto& flag, bool fs, Action& steps, std::vector<const char*>& names) {
        steps.clear();
        names.clear();
        auto add = [&](bool when, const char* name, void (ReelGroup::*step)()) {
            if (!when) return;
            steps.push_back([self, step] {
                if (ReelGroup* g = self.get()) (g->*step)();
            });
            names.push_back(name);
        };
        add(flag.respin == 1, "Respin", &ReelGroup::Respin);
        add(flag.locking == 1, "Locking", static_cast<void (ReelGroup::*)()>(&ReelGroup::Locking));
        add(fs && expand, "Expand", &ReelGroup::Expand);
    };
    chain(rules.ns.symbol.flag, false, SetNextNS, setNextNamesNS);
    chain(rules.fs.symbol.flag, true, SetNextFS, setNextNamesFS);

    const bool inFS = HasFlag(sData->stageState, SS::Es_FS);
    afterActions = inFS ? afterActionsFS : afterActionsNS;
    SetNext = inFS ? SetNextFS : SetNextNS;
}

template <class Engine>
engine::Routine ReelGroup<Engine>::PlayNudging() {
    engine::Ref<ReelGroup> self = this;
    int nudged = 0;
    for (const auto& reel : reelArray)
        if (reel) nudged += reel->NudgingPlay();
    if (nudged <= 0) co_return;
    co_await engine::WaitForSeconds(gData ? gData->reel.nudgingTi : 0);
    if (!self) co_return;
    for (const auto& reel : self->reelArray)
        if (reel) reel->NudgingEnd();
}

template <class Engine>
engine::Routine ReelGroup<Engine>::PlayChange() {
    engine::Ref<ReelGroup> self = this;
    if (!Engine::ChangeSymbol(*sData)) co_return;
    int changed = 0;
    for (const auto& reel : reelArray)
        if (reel) changed += reel->ChangeActionPlay();
    sData->changeSymbolCount = changed;
    if (changed <= 0) co_return;
    co_await engine::WaitForSeconds(Engine::ChangeWaitTime(*sData));
    if (!self) co_return;
    for (const auto& reel : self->reelArray)
        if (reel) reel->ChangeActionStop();
}

template <class Engine>
engine::Routine ReelGroup<Engine>::PlayLocking() {
    if (sData->lockingCount == 0) co_return;
    sData->reelState |= EnumReelState::Es_Locking;
    // The lock animations run beside this action; it paces itself.
    for (const auto& reel : reelArray)
        if (reel) StartCoroutine(reel->LockingPlay());
    co_await engine::WaitForSeconds(Engine::LockingTime(*sData));
}

template <class Engine>
engine::Routine ReelGroup<Engine>::PlayExpand() {
    const auto& current = sData->expandReelCurrent;
    for (std::size_t i = 0; i < current.size() && i < reelArray.size(); ++i) {
        if (!current[i]) continue;
        if (Reel* reel = reelArray[i].get()) reel->PlayExpansion();
        break;
    }
    const float wait = sData->effectQueue.empty() ? (gData ? gData->reel.autoSpinTi : 0)
                                                  : Engine::NudgingTime(*sData) * 0.5f;
    co_await engine::WaitForSeconds(wait);
}

template <class Engine>
engine::Routine ReelGroup<Engine>::PlayCollect() {
    if (sdResultCollect && sdResultCollectSlot)
        CollectBook(*sdResultCollect, *sdResultCollectSlot, [this](std::size_t i, int c) {
            Reel* reel = i < reelArray.size() ? reelArray[i].get() : nullptr;
            using Cell = typename Engine::CollectSlots::mapped_type::value_type;
            return reel ? std::optional<Cell>(reel->GetSlotAction(c)) : std::nullopt;
        });
    co_return;
}

template <class Engine>
engine::Routine ReelGroup<Engine>::PlayPlot() {
    if (HasFlag(sData->jsonRule_Engine.initOption.flagOption, EnumInitFlag::Plot))
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
    co_return;
}

template <class Engine>
engine::Routine ReelGroup<Engine>::PlayRespin() {
    engine::Ref<ReelGroup> self = this;
    if (!HasFlag(sData->hitState, HS::Es_RespinHit) || sData->lockingCount == 0 ||
        !HasFlag(sData->reelState, EnumReelState::Es_Locking))
        co_return;
    for (std::size_t i = 0; i < reelArray.size(); ++i) {
        Reel* reel = self->reelArray[i].get();
        if (!reel || reel->LockCount() <= 0) continue;
        self->StartCoroutine(reel->LockingPlay());
        co_await engine::WaitForSeconds(kRespinReelStep);
        if (!self) co_return;
    }
}

template <class Engine>
engine::Routine ReelGroup<Engine>::PlayLockingFS() {
    co_await PlayLocking();
}

template <class Engine>
void ReelGroup<Engine>::Locking() {
    Locking(StoredIntArray{sData->lockSymbolList});
}

template <class Engine>
void ReelGroup<Engine>::Locking(const std::vector<int>& lockSymbols) {
    if (!HasFlag(sData->reelState, EnumReelState::Es_Locking)) return;
    for (std::size_t i = 0; i < reelArray.size(); ++i) {
        Reel* reel = reelArray[i].get();
        if (!reel) continue;
        if (sData->arrReelFixed.size() <= i) sData->arrReelFixed.resize(i + 1);
        reel->Lock(sData->arrReelFixed[i], lockSymbols);
    }
}

template <class Engine>
void ReelGroup<Engine>::Locking(const StoredIntArray& lockSymbols) {
    if (!HasFlag(sData->reelState, EnumReelState::Es_Locking)) return;
    for (std::size_t i = 0; i < reelArray.size(); ++i) {
        Reel* reel = reelArray[i].get();
        if (!reel) continue;
        if (sData->arrReelFixed.size() <= i) sData->arrReelFixed.resize(i + 1);
        reel->Lock(sData->arrReelFixed[i], lockSymbols);
    }
}

template <class Engine>
void ReelGroup<Engine>::Expand() {
    const int fsCnt = sData->fsCnt;
    if (fsCnt < sData->fsMax && fsCnt >= 0 && static_cast<std::size_t>(fsCnt) < reelArray.size())
        if (Reel* reel = reelArray[static_cast<std::size_t>(fsCnt)].get()) reel->ExpandStop();
    auto& expand = sData->expandReel;
    auto& current = sData->expandReelCurrent;
    for (std::size_t i = 0; i < expand.size() && i < current.size(); ++i) current[i] = expand[i];
    std::fill(expand.begin(), expand.end(), false);
    // The reel of the previous free spin expands after the next one.
    if (fsCnt != 0 && fsCnt - 1 >= 0 && static_cast<std::size_t>(fsCnt - 1) < expand.size())
        expand[static_cast<std::size_t>(fsCnt - 1)] = true;
}

template <class Engine>
void ReelGroup<Engine>::LockingFS() {
    if (!HasFlag(sData->hitState, HS::Es_RespinHit) && HasFlag(sData->stageState, SS::Es_Respin)) {
        EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinEn);
        sData->reelState |= EnumReelState::Es_Locking;
    }
    if (!isImport) {
        Locking(sData->jsonRule_Engine.rule.bonusFS.lockSymbol);
    } else {
        Locking();
        isImport = false;
    }
}

} // namespace Tarvo::StageKernel
