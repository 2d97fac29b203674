/*
 * Acts on a landed reel, where the animated copies in slotActions lie over the ring's still cells.
 * Starting a copy hides the cell under it and notes the cell in resultSlots; stopping shows it
 * again. GetSlot and GetSlotAction turn the same visible row into a ring cell and a copy. Nudges
 * and expansions put one copy in several entries, so a loop over slotActions can reach it more
 * than once. Routines that wait hold Refs and test them before going on, since the objects may be
 * gone by then.
 */
#pragma once
// The cell actions both engines' reels share: the animated symbols over a landed reel's rows, their
// landing animations and highlights, and the after-spin changes, nudges, expansions and unlocks. An
// engine's reel adds how it places a result's symbols, how a highlighted row plays, and its locks.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "stage_kernel/reels/reel/Reel.h"

namespace Tarvo::StageKernel {

namespace reel_detail {

using T = EnumSymbolActionType;

inline bool Contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// An index outside the column is dropped without a report and the column keeps its length.
inline void Write(std::vector<int>& row, int index, int value) {
    if (index >= 0 && U(index) < row.size()) row[U(index)] = value;
}

inline std::vector<int>* RowOf(std::vector<std::vector<int>>& grid, int reel) {
    return reel >= 0 && U(reel) < grid.size() ? &grid[U(reel)] : nullptr;
}

} // namespace reel_detail

template <class Engine>
typename Engine::EnumSymbolType Reel<Engine>::SymbolTypeOf(int symbol) const {
    using namespace reel_detail;
    // An unknown symbol counts as Normal, so the flag tests of the nudge code pass over it.
    if (!sData || symbol < 0) return EnumSymbolType::Normal;
    const auto& symbols = sData->jsonRule_Symbol.symbols;
    return U(symbol) < symbols.size() ? symbols[U(symbol)].type : EnumSymbolType::Normal;
}

template <class Engine>
int Reel<Engine>::FirstExtraId(int symbol) const {
    using namespace reel_detail;
    if (!sData || symbol < 0) return symbol;
    const auto& symbols = sData->jsonRule_Symbol.symbols;
    // A symbol with no extra id stands for itself, so callers can put the result in place without
    // a test.
    if (U(symbol) >= symbols.size() || symbols[U(symbol)].extraId.empty()) return symbol;
    return symbols[U(symbol)].extraId.front();
}

template <class Engine>
typename Engine::Slot* Reel<Engine>::GetSlot(int slotindex) const {
    // Rows count down from the top while the ring counts up. With slotBottom 1 and slotCount 3,
    // row 0 is 3 above Bottom() and row 2 is 1 above. The sum can pass the end of the ring, so
    // this relies on GetSlot wrapping it.
    return circularArray.GetSlot(circularArray.Bottom() + slotBottom + slotCount - 1 - slotindex);
}

template <class Engine>
typename Engine::SlotAction* Reel<Engine>::GetSlotAction(int slotindex) const {
    using namespace reel_detail;
    // Hidden rows can be reached too: row -1 is the one just above the window. Outside the list
    // the answer is null.
    const int i = slotindex + slotTop;
    return i >= 0 && U(i) < slotActions.size() ? slotActions[U(i)].get() : nullptr;
}

template <class Engine>
void Reel<Engine>::ShowStill(Slot* cell, bool show) {
    if (!cell) return;
    if (engine::SpriteRenderer* img = cell->normal.get()) img->gameObject()->SetActive(show);
}

template <class Engine>
void Reel<Engine>::Despawn(SlotAction* action) {
    if (!action) return;
    engine::SpawnPool* pool = engine::PoolManager::Get(kActionPool);
    engine::GameObject* obj = action->gameObject();
    // A copy the pool does not hold as spawned is left alone, which also covers one reached twice
    // through shared entries.
    if (!pool || !pool->IsSpawned(obj)) return;
    engine::GameObject* home = pool->gameObject();
    // The pool's object has its children in symbol order, and the copy goes back under the child
    // for its symbol; an id with no such child passes null.
    const int child = action->symbolId;
    pool->Despawn(obj, child >= 0 && child < home->childCount() ? home->GetChild(child) : nullptr);
}

template <class Engine>
engine::Routine Reel<Engine>::StopActionPlay() {
    using namespace reel_detail;
    engine::Ref<Reel> self = this;
    // One row a frame, so the animations start staggered. A row with nothing to play still takes
    // its frame.
    for (int r = 0; r < slotCount; ++r) {
        if (!self) co_return;
        SlotAction* a = self->GetSlotAction(r);
        if (a && a->stopActive) {
            // The still cell is hidden before the copy plays, or both would be drawn over each
            // other.
            Slot* cell = self->GetSlot(r);
            self->ShowStill(cell, false);
            if (cell) self->resultSlots.emplace_back(cell);
            a->ActionPlay(T::StopActive, true);
        }
        co_await engine::NextFrame{};
    }
}

template <class Engine>
void Reel<Engine>::PlayHighlight(const std::vector<int>& slotIndex) {
    using namespace reel_detail;
    for (int s : slotIndex) {
        if (!highlights.empty() && s >= 0 && U(s) < highlights.size())
            if (Effect* h = highlights[U(s)].get()) h->StartHighlight();
        Slot* cell = GetSlot(s);
        ShowStill(cell, false);
        if (cell) resultSlots.emplace_back(cell);
    }
    // A second pass, so the still cells of all the listed rows are hidden before the first copy
    // plays.
    for (int s : slotIndex) PlaySlotAction(s);
}

template <class Engine>
void Reel<Engine>::StopHighlight() {
    for (const auto& h : highlights)
        if (h) h->StopHighlight();
    StopSlotAction();
}

template <class Engine>
void Reel<Engine>::StopHighlight(const std::vector<int>& exceptslot) {
    using namespace reel_detail;
    for (std::size_t i = 0; i < highlights.size(); ++i)
        if (highlights[i] && !Contains(exceptslot, static_cast<int>(i))) highlights[i]->StopHighlight();
    StopSlotAction(exceptslot);
}

template <class Engine>
void Reel<Engine>::StopSlotAction() {
    // Running routines are stopped first, so none of them acts on the rows after they have been
    // reset.
    for (const auto& h : normalActions) StopCoroutine(h);
    normalActions.clear();
    for (const auto& a : slotActions)
        if (a) a->ActionStop();
    for (const auto& cell : resultSlots) ShowStill(cell.get(), true);
    resultSlots.clear();
}

template <class Engine>
void Reel<Engine>::StopSlotAction(const std::vector<int>& exceptslot) {
    using namespace reel_detail;
    // Entry i is visible row i - slotTop, the numbering exceptslot uses: with slotTop 1, entry 1
    // is row 0.
    for (std::size_t i = 0; i < slotActions.size(); ++i)
        if (slotActions[i] && !Contains(exceptslot, static_cast<int>(i) - slotTop)) slotActions[i]->ActionStop();
    for (const auto& cell : resultSlots) ShowStill(cell.get(), true);
    resultSlots.clear();
}

template <class Engine>
engine::Routine Reel<Engine>::NormalSlotOn() {
    engine::Ref<Reel> self = this;
    // The still pictures come back at the end of the frame, not at once.
    co_await engine::WaitForEndOfFrame{};
    if (!self) co_return;
    for (const auto& cell : self->resultSlots) self->ShowStill(cell.get(), true);
    self->resultSlots.clear();
}

template <class Engine>
int Reel<Engine>::ChangeActionPlay() {
    using namespace reel_detail;
    int started = 0;
    for (int r = 0; r < slotCount; ++r) {
        SlotAction* a = GetSlotAction(r);
        if (!a || !Contains(sData->changeSymbolList, a->symbolId)) continue;
        StartCoroutine(ChangeActionCor(r));
        ++started;
    }
    // The number of rows started; 0 tells the caller that there is no change to wait for.
    return started;
}

template <class Engine>
engine::Routine Reel<Engine>::ChangeActionCor(int index) {
    using namespace reel_detail;
    engine::Ref<Reel> self = this;
    engine::Ref<SlotAction> a = GetSlotAction(index);
    engine::Ref<Slot> cell = GetSlot(index);
    // Leaves before the cell is hidden, so a row without a copy is not left blank.
    if (!a) co_return;
    ShowStill(cell.get(), false);
    a->ActionPlay(T::Change, true);
    changeSlots.push_back(a);
    co_await engine::WaitForSeconds(Engine::ChangeWaitTime(*sData));
    if (!self || !a || !cell) co_return;
    // The cell takes the new symbol while it is still hidden, then appears with it.
    cell->Init(self->FirstExtraId(a->symbolId));
    self->ShowStill(cell.get(), true);
}

template <class Engine>
void Reel<Engine>::ChangeActionStop() {
    using namespace reel_detail;
    for (const auto& a : changeSlots)
        if (a) a->ActionPlay(T::Change, false);
    changeSlots.clear();
}

// Brings a tall symbol that landed partly outside the window fully into it, and returns 1 if it
// has to move. The entries are rewritten at once, while the Nudge routine is still moving the
// picture.
template <class Engine>
int Reel<Engine>::NudgingPlay() {
    using namespace reel_detail;
    int k = -1;
    // The search starts below the window, because a tall symbol's entry is its lowest cell and
    // that may be hidden. With slotTop 1 and slotCount 3 it starts at 6, or at the last entry if
    // the list is shorter.
    const int from = std::min(slotTop + 2 * slotCount - 1, static_cast<int>(slotActions.size()) - 1);
    for (int c = from; c >= slotTop; --c) {
        SlotAction* a = slotActions[U(c)].get();
        if (a && HasFlag(SymbolTypeOf(a->symbolId), EnumSymbolType::Nudging)) {
            k = c;
            break;
        }
    }
    if (k < 0) return 0;
    // Rows between the symbol's lowest cell and the window's lowest row. With slotTop 1 and
    // slotCount 3 that row is entry 3: k = 2 gives 1, a move down, and k = 4 gives -1, a move up.
    const int d = slotTop + slotCount - 1 - k;
    if (d == 0) return 0;
    engine::Ref<SlotAction> tall = slotActions[U(k)];
    const int id = tall->symbolId;
    if (Slot* cell = GetSlot(k - slotTop)) cell->SetEmptySlot(id);
    StartCoroutine(tall->Nudge(static_cast<float>(d) * orthoSlotHeight));

    auto take = [this, &tall](int row) {
        if (row < 0 || U(row) >= slotActions.size()) return;
        // The copy being replaced goes back to the pool, unless it is the tall one itself, which
        // may fill the entry already.
        if (SlotAction* old = slotActions[U(row)].get(); old && old != tall.get()) Despawn(old);
        slotActions[U(row)] = tall;
    };
    auto empty = [this](int row) {
        // Clears the entry without a despawn, as the tall copy lives on in its other entries.
        if (row >= 0 && U(row) < slotActions.size()) slotActions[U(row)].Reset();
    };
    if (d > 0) {
        // These symbol ids must be read before take replaces the entries: with d = 2 the loop
        // reads entries 4 and 3, and take then overwrites 3.
        for (int m = 0; m < d; ++m) {
            const int row = slotTop + slotCount - m;
            SlotAction* below = row >= 0 && U(row) < slotActions.size() ? slotActions[U(row)].get() : nullptr;
            Slot* cell = circularArray.GetSlot(circularArray.Bottom() + slotBottom + slotCount + m);
            if (cell && below) cell->Change(below->symbolId);
        }
        for (int m = 0; m < d; ++m) {
            // Assumes a symbol as tall as the window. With slotCount 3, k = 2 and d = 1 it covers
            // entries 0 to 2 and should cover 1 to 3, so 3 is taken and 0 emptied.
            take(slotTop + slotCount - 1 - m);
            empty(k + 1 + m - slotCount);
        }
    } else {
        const int u = -d;
        // The mirror case: with k = 4 and u = 1, entries 2 to 4 become 1 to 3, so 1 is taken and 4
        // emptied.
        for (int m = 0; m < u; ++m) take(k - m - slotCount);
        for (int m = 0; m < u; ++m) empty(k - m);
    }
    return 1;
}

template <class Engine>
void Reel<Engine>::NudgingEnd() {
    using namespace reel_detail;
    const int from = std::min(slotTop + 2 * slotCount - 2, static_cast<int>(slotActions.size()) - 1);
    for (int c = from; c >= slotTop; --c) {
        SlotAction* a = slotActions[U(c)].get();
        if (!a || !HasFlag(SymbolTypeOf(a->symbolId), EnumSymbolType::Nudging)) continue;
        // Puts the tall symbol into the ring as the scroll would draw it: with slotBottom 1 and
        // slotCount 3, the cells 2 and 3 above Bottom() are blanked and the one 1 above carries
        // the symbol.
        for (int off = slotBottom + 1; off <= slotBottom + slotCount - 1; ++off)
            if (Slot* cell = circularArray.GetSlot(circularArray.Bottom() + off)) cell->SetEmptySlot(a->symbolId);
        if (Slot* cell = circularArray.GetSlot(circularArray.Bottom() + slotBottom)) cell->Init(a->symbolId);
        return;
    }
}

template <class Engine>
void Reel<Engine>::NudgingStop() {
    for (const auto& ref : circularArray.slots) {
        Slot* cell = ref.get();
        // Cells with a Locking symbol keep their animation.
        if (cell && !HasFlag(SymbolTypeOf(cell->symbolId), EnumSymbolType::Locking)) cell->ActionStop();
    }
    for (const auto& a : slotActions)
        if (a) a->NudgingStop();
}

template <class Engine>
void Reel<Engine>::PlayExpansion() {
    if (slotActions.empty()) return;
    // The middle entry is the copy that grows: entry 2 of 5.
    const std::size_t mid = slotActions.size() / 2;
    engine::Ref<SlotAction> middle = slotActions[mid];
    for (std::size_t i = 0; i < slotActions.size(); ++i) {
        if (i == mid) continue;
        SlotAction* a = slotActions[i].get();
        // The middle copy may fill other entries as well, so it is compared by identity and not
        // despawned through one of them.
        if (!a || a->isLocked || a == middle.get()) continue;
        Despawn(a);
        slotActions[i].Reset();
    }
    if (mid < mask.size() && mask[mid]) mask[mid]->SetEnabled(false);
    if (!middle) return;
    // From here each row finds the expanded copy through GetSlotAction.
    for (auto& a : slotActions) a = middle;
    middle->isExpand = true;
    StartCoroutine(middle->Expansion(orthoSlotHeight * static_cast<float>(SymbolCells(sData->expandSymbolId))));
}

template <class Engine>
void Reel<Engine>::ExpandStop() {
    if (slotActions.empty()) return;
    // One entry is enough, since PlayExpansion made them all the same copy.
    if (SlotAction* a = slotActions[slotActions.size() / 2].get()) a->isExpand = false;
}

template <class Engine>
void Reel<Engine>::LockFS() {
    using namespace reel_detail;
    if (U(reelId) >= sData->resultScatterCurrent.size()) return;
    const auto& rows = sData->resultScatterCurrent[U(reelId)];
    for (int b : rows) {
        SlotAction* a = GetSlotAction(b);
        if (!a) continue;
        const int id = FirstExtraId(a->symbolId);
        // The locked symbol is written into the hub's columns, which run bottom row first, hence
        // ResultIndex: with slotMax 5 and slotTop 1, row 0 is index 3. A grid without this reel is
        // skipped.
        for (auto* grid : {&sData->pReelFirst, &sData->pReelFirstHit, &sData->arrReelFixed})
            if (std::vector<int>* row = RowOf(*grid, reelId)) Write(*row, ResultIndex(b), id);
    }
    // Set, not added to: the number of rows listed for this reel.
    sData->lockingCount = static_cast<int>(rows.size());
}

template <class Engine>
void Reel<Engine>::Unlock() {
    for (const auto& a : slotActions)
        if (a) a->Unlock();
}

template <class Engine>
void Reel<Engine>::PlayUnlock() {
    for (const auto& o : noMaskSlotActions)
        if (o) o->SetActive(false);
}

template <class Engine>
void Reel<Engine>::HideLock() {
    for (const auto& a : slotActions)
        if (a) a->HideLockSymbol();
}

template <class Engine>
void Reel<Engine>::RestoreLock() {
    for (const auto& a : slotActions)
        if (a) a->RestoreLockSymbol();
}

template <class Engine>
void Reel<Engine>::ClearAction() {
    if (slotActions.empty() || !slotActions[0]) return;
    for (auto& entry : slotActions) {
        SlotAction* a = entry.get();
        if (!a) continue;
        // Stopped while it still belongs to the reel, then returned to the pool, then forgotten,
        // so no entry points at a copy the pool may hand out again.
        a->ActionStop();
        Despawn(a);
        entry.Reset();
    }
}

} // namespace Tarvo::StageKernel
