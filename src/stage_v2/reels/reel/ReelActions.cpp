// The cell actions of a reel: the animated symbols placed over its rows for each result, and what plays
// on them after the spin.

#include <algorithm>
#include <string>

#include "core/errors/ErrorReport.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/cell/Slot.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/cell/SlotMask.h"
#include "stage_v2/reels/highlight/Effect.h"
#include "stage_v2/reels/reel/Reel.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using SS = EnumStageSceneState;
using HS = EnumStageHitState;
using T = EnumSymbolActionType;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

void Write(std::vector<int>& row, int index, int value) {
    if (index >= 0 && U(index) < row.size()) row[U(index)] = value;
}

std::vector<int>* RowOf(StageSceneData::Grid& grid, int reel) {
    return reel >= 0 && U(reel) < grid.size() ? &grid[U(reel)] : nullptr;
}
} // namespace

EnumSymbolType Reel::SymbolTypeOf(int symbol) const {
    if (!sData || symbol < 0) return EnumSymbolType::Normal;
    const auto& symbols = sData->jsonRule_Symbol.symbols;
    return U(symbol) < symbols.size() ? symbols[U(symbol)].type : EnumSymbolType::Normal;
}

int Reel::FirstExtraId(int symbol) const {
    if (!sData || symbol < 0) return symbol;
    const auto& symbols = sData->jsonRule_Symbol.symbols;
    if (U(symbol) >= symbols.size() || symbols[U(symbol)].extraId.empty()) return symbol;
    return symbols[U(symbol)].extraId.front();
}

bool Reel::HasSpin3Respin() const {
    return sData && sData->respin && sData->respin->RespinType() == EnumRespinType::Spin3;
}

Slot* Reel::GetSlot(int slotindex) const {
    return circularArray.GetSlot(circularArray.Bottom() + slotBottom + slotCount - 1 - slotindex);
}

SlotAction* Reel::GetSlotAction(int slotindex) const {
    const int i = slotindex + slotTop;
    return i >= 0 && U(i) < slotActions.size() ? slotActions[U(i)].get() : nullptr;
}

void Reel::ShowStill(Slot* cell, bool show) {
    if (!cell) return;
    if (engine::SpriteRenderer* img = cell->normal.get()) img->gameObject()->SetActive(show);
}

void Reel::Despawn(SlotAction* action) {
    if (!action) return;
    engine::SpawnPool* pool = engine::PoolManager::Get(kActionPool);
    engine::GameObject* obj = action->gameObject();
    if (!pool || !pool->IsSpawned(obj)) return;
    engine::GameObject* home = pool->gameObject();
    const int child = action->symbolId;
    pool->Despawn(obj, child >= 0 && child < home->childCount() ? home->GetChild(child) : nullptr);
}

// ----- The row actions of a result -----

engine::Routine Reel::SetSlotAction(std::vector<int> results) {
    if (!sData || !gData_ || slotMax <= 0) co_return;
    // A change animation belongs to the result it played on: copies go back to the pool below and may
    // come out again on other rows.
    changeSlots.clear();
    if (slotActions.size() < U(slotMax)) slotActions.resize(U(slotMax));

    const SS state = sData->enumStageState;
    const bool fsNow = HasFlag(state, SS::Es_FS);
    const bool expandReel = sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Expand &&
                            U(reelId) < sData->expandReelCurrent.size() && sData->expandReelCurrent[U(reelId)] &&
                            (fsNow || HasFlag(sData->preState, SS::Es_FS));
    if (expandReel) {
        Despawn(slotActions[slotActions.size() / 2].get());
    } else {
        for (int c = slotMax - 1; c >= 0; --c) {
            SlotAction* a = slotActions[U(c)].get();
            if (!a || a->isLocked) continue;
            Despawn(a);
            slotActions[U(c)].Reset();
        }
    }

    engine::SpawnPool* pool = engine::PoolManager::Get(kActionPool);
    if (!pool && !poolReported_) {
        // Without the animated symbols the reel still scrolls and lands; only its rows cannot animate.
        Lib::ReportError("reel " + std::to_string(reelId) + ": no \"slotAction\" pool for its animated symbols");
        poolReported_ = true;
    }
    const bool upOrder = HasFlag(flagoption, EnumInitFlag::SymbolOrder);
    const int orderUnit = gData_->reel.slotOrderUnit;
    int covered = 0;
    engine::Ref<SlotAction> lowest;
    for (int c = slotMax - 1; c >= 0; --c) {
        const int s = U(slotMax - 1 - c) < results.size() ? results[U(slotMax - 1 - c)] : 0;
        engine::SpriteMask* m = U(c) < mask.size() ? mask[U(c)].get() : nullptr;
        if (m) m->SetEnabled(true);
        if (SlotAction* held = slotActions[U(c)].get(); held && held->isLocked) continue;
        if (covered != 0) {
            slotActions[U(c)] = lowest;
            --covered;
            continue;
        }
        engine::Transform* holder = U(c) < activeSlotParent.size() ? activeSlotParent[U(c)].get() : nullptr;
        engine::GameObject* obj = pool ? pool->Spawn(std::to_string(s), holder ? holder->gameObject() : nullptr)
                                       : nullptr;
        SlotAction* a = obj ? obj->GetComponent<SlotAction>() : nullptr;
        if (!a) continue;
        obj->SetActive(true);
        a->symbolId = s;

        if (!a->moneySymbol) {
            a->SetMoney(0);
        } else if (c >= slotTop && c <= slotMax - 1 - slotBottom &&
                   (!HasSpin3Respin() || HasFlag(state, SS::Es_FS) || HasFlag(sData->hitState, HS::Es_ScatterHit))) {
            std::int64_t value = 0;
            if (!sData->symbolCoins.empty()) {
                value = static_cast<std::int64_t>(sData->symbolCoins.front() * sData->betMoney);
                sData->symbolCoins.erase(sData->symbolCoins.begin());
            } else {
                value = static_cast<std::int64_t>(static_cast<float>(sData->symbolCoin) * sData->betPerLine);
            }
            value = Lib::UtilNumber::FormattedNumber(value,
                                                     Lib::UtilNumber::FindCutGrade(static_cast<float>(value), -1));
            a->SetMoney(value);
            if (std::vector<int>* coins = RowOf(sData->arrReelFixedCoin, reelId))
                Write(*coins, c, static_cast<int>(std::clamp<std::int64_t>(value, 0, INT32_MAX)));
        }

        obj->transform()->SetLocalPosition({0, 0, 0});
        a->ActiveSymbol(orderUnit * (upOrder ? slotCount - c - 1 : c));

        const auto dic = sData->symbolImageDic.find(s);
        const int n = dic == sData->symbolImageDic.end() ? 1 : std::max(dic->second.slotCount, 1);
        float y = 0;
        if (n > 1) {
            const float cellHeight = Lib::UtilMath::Divide(dic->second.height, static_cast<float>(n), 0.0f);
            y = gData_->CanvasToOrtho(cellHeight * static_cast<float>(n - 1) * 0.5f);
        }
        obj->transform()->SetLocalPosition({0, y, 0});
        if (m) m->transform()->SetLocalPosition({0, y, 0});

        const auto& rules = sData->jsonRule_Symbol.symbols;
        const SymbolRule* rule = s >= 0 && U(s) < rules.size() ? &rules[U(s)] : nullptr;
        if (highlightType == EnumHighlightType::Panel && U(c) < highlights.size()) {
            if (Effect* h = highlights[U(c)].get()) {
                a->panelParent = h->transform();
                h->ShowBackPanel(rule && rule->panelBox != 0);
            }
        }
        if (!rule || !HasFlag(rule->type, EnumSymbolType::Expand)) {
            if (U(c) < materials.size()) a->SetMaterial(materials[U(c)]);
            SlotMask::ResizeMask(m, slotWidth, slotHeight * static_cast<float>(n));
        }
        a->Reset();
        obj->SetActive(false);
        slotActions[U(c)] = a;
        if (m) m->RefreshRenderers();
        lowest = a;
        covered = n - 1;
    }
}

engine::Routine Reel::StopActionPlay() {
    engine::Ref<Reel> self = this;
    for (int r = 0; r < slotCount; ++r) {
        if (!self) co_return;
        SlotAction* a = self->GetSlotAction(r);
        if (a && a->stopActive) {
            Slot* cell = self->GetSlot(r);
            self->ShowStill(cell, false);
            if (cell) self->resultSlots.emplace_back(cell);
            a->ActionPlay(T::StopActive, true);
        }
        co_await engine::NextFrame{};
    }
}

// ----- Highlights -----

void Reel::PlayHighlight(const std::vector<int>& slotIndex) {
    for (int s : slotIndex) {
        if (!highlights.empty() && s >= 0 && U(s) < highlights.size())
            if (Effect* h = highlights[U(s)].get()) h->StartHighlight();
        Slot* cell = GetSlot(s);
        ShowStill(cell, false);
        if (cell) resultSlots.emplace_back(cell);
    }
    for (int s : slotIndex) PlaySlotAction(s);
}

void Reel::PlaySlotAction(int slotidx) {
    SlotAction* a = GetSlotAction(slotidx);
    if (!a) return;
    if (const std::vector<int>* fixed = RowOf(sData->arrReelFixed, reelId)) {
        const int idx = ResultIndex(slotidx);
        if (idx >= 0 && U(idx) < fixed->size() && (*fixed)[U(idx)] >= 0)
            if (Slot* cell = GetSlot(slotidx)) cell->Change((*fixed)[U(idx)]);
    }
    if (engine::SpriteRenderer* img = a->ActionPlay(T::Active, true)) {
        if (activeImage) normalActions.push_back(StartCoroutine(activeImage(img)));
    }
    if (highlightType == EnumHighlightType::Panel) a->PanelHighlight(true);
}

void Reel::StopHighlight() {
    for (const auto& h : highlights)
        if (h) h->StopHighlight();
    StopSlotAction();
}

void Reel::StopHighlight(const std::vector<int>& exceptslot) {
    for (std::size_t i = 0; i < highlights.size(); ++i)
        if (highlights[i] && !Contains(exceptslot, static_cast<int>(i))) highlights[i]->StopHighlight();
    StopSlotAction(exceptslot);
}

void Reel::StopSlotAction() {
    for (const auto& h : normalActions) StopCoroutine(h);
    normalActions.clear();
    for (const auto& a : slotActions)
        if (a) a->ActionStop();
    for (const auto& cell : resultSlots) ShowStill(cell.get(), true);
    resultSlots.clear();
}

void Reel::StopSlotAction(const std::vector<int>& exceptslot) {
    for (std::size_t i = 0; i < slotActions.size(); ++i)
        if (slotActions[i] && !Contains(exceptslot, static_cast<int>(i) - slotTop)) slotActions[i]->ActionStop();
    for (const auto& cell : resultSlots) ShowStill(cell.get(), true);
    resultSlots.clear();
}

engine::Routine Reel::NormalSlotOn() {
    engine::Ref<Reel> self = this;
    co_await engine::WaitForEndOfFrame{};
    if (!self) co_return;
    for (const auto& cell : self->resultSlots) self->ShowStill(cell.get(), true);
    self->resultSlots.clear();
}

// ----- Change -----

int Reel::ChangeActionPlay() {
    int started = 0;
    for (int r = 0; r < slotCount; ++r) {
        SlotAction* a = GetSlotAction(r);
        if (!a || !Contains(sData->changeSymbolList, a->symbolId)) continue;
        StartCoroutine(ChangeActionCor(r));
        ++started;
    }
    return started;
}

engine::Routine Reel::ChangeActionCor(int index) {
    engine::Ref<Reel> self = this;
    engine::Ref<SlotAction> a = GetSlotAction(index);
    engine::Ref<Slot> cell = GetSlot(index);
    if (!a) co_return;
    ShowStill(cell.get(), false);
    a->ActionPlay(T::Change, true);
    changeSlots.push_back(a);
    co_await engine::WaitForSeconds(sData->optChangeWaitTime);
    if (!self || !a || !cell) co_return;
    cell->Init(self->FirstExtraId(a->symbolId));
    self->ShowStill(cell.get(), true);
}

void Reel::ChangeActionStop() {
    for (const auto& a : changeSlots)
        if (a) a->ActionPlay(T::Change, false);
    changeSlots.clear();
}

// ----- Nudge -----

int Reel::NudgingPlay() {
    int k = -1;
    const int from = std::min(slotTop + 2 * slotCount - 1, static_cast<int>(slotActions.size()) - 1);
    for (int c = from; c >= slotTop; --c) {
        SlotAction* a = slotActions[U(c)].get();
        if (a && HasFlag(SymbolTypeOf(a->symbolId), EnumSymbolType::Nudging)) {
            k = c;
            break;
        }
    }
    if (k < 0) return 0;
    const int d = slotTop + slotCount - 1 - k;
    if (d == 0) return 0;
    engine::Ref<SlotAction> tall = slotActions[U(k)];
    const int id = tall->symbolId;
    if (Slot* cell = GetSlot(k - slotTop)) cell->SetEmptySlot(id);
    StartCoroutine(tall->Nudge(static_cast<float>(d) * orthoSlotHeight));

    auto take = [this, &tall](int row) {
        if (row < 0 || U(row) >= slotActions.size()) return;
        if (SlotAction* old = slotActions[U(row)].get(); old && old != tall.get()) Despawn(old);
        slotActions[U(row)] = tall;
    };
    auto empty = [this](int row) {
        if (row >= 0 && U(row) < slotActions.size()) slotActions[U(row)].Reset();
    };
    if (d > 0) {
        for (int m = 0; m < d; ++m) {
            const int row = slotTop + slotCount - m;
            SlotAction* below = row >= 0 && U(row) < slotActions.size() ? slotActions[U(row)].get() : nullptr;
            Slot* cell = circularArray.GetSlot(circularArray.Bottom() + slotBottom + slotCount + m);
            if (cell && below) cell->Change(below->symbolId);
        }
        for (int m = 0; m < d; ++m) {
            take(slotTop + slotCount - 1 - m);
            empty(k + 1 + m - slotCount);
        }
    } else {
        const int u = -d;
        for (int m = 0; m < u; ++m) take(k - m - slotCount);
        for (int m = 0; m < u; ++m) empty(k - m);
    }
    return 1;
}

void Reel::NudgingEnd() {
    const int from = std::min(slotTop + 2 * slotCount - 2, static_cast<int>(slotActions.size()) - 1);
    for (int c = from; c >= slotTop; --c) {
        SlotAction* a = slotActions[U(c)].get();
        if (!a || !HasFlag(SymbolTypeOf(a->symbolId), EnumSymbolType::Nudging)) continue;
        for (int off = slotBottom + 1; off <= slotBottom + slotCount - 1; ++off)
            if (Slot* cell = circularArray.GetSlot(circularArray.Bottom() + off)) cell->SetEmptySlot(a->symbolId);
        if (Slot* cell = circularArray.GetSlot(circularArray.Bottom() + slotBottom)) cell->Init(a->symbolId);
        return;
    }
}

void Reel::NudgingStop() {
    for (const auto& ref : circularArray.slots) {
        Slot* cell = ref.get();
        if (cell && !HasFlag(SymbolTypeOf(cell->symbolId), EnumSymbolType::Locking)) cell->ActionStop();
    }
    for (const auto& a : slotActions)
        if (a) a->NudgingStop();
}

// ----- Expand -----

void Reel::PlayExpansion() {
    if (slotActions.empty()) return;
    const std::size_t mid = slotActions.size() / 2;
    engine::Ref<SlotAction> middle = slotActions[mid];
    for (std::size_t i = 0; i < slotActions.size(); ++i) {
        if (i == mid) continue;
        SlotAction* a = slotActions[i].get();
        if (!a || a->isLocked || a == middle.get()) continue;
        Despawn(a);
        slotActions[i].Reset();
    }
    if (mid < mask.size() && mask[mid]) mask[mid]->SetEnabled(false);
    if (!middle) return;
    for (auto& a : slotActions) a = middle;
    middle->isExpand = true;
    StartCoroutine(middle->Expansion(orthoSlotHeight * static_cast<float>(SymbolCells(sData->expandSymbolId))));
}

void Reel::ExpandStop() {
    if (slotActions.empty()) return;
    if (SlotAction* a = slotActions[slotActions.size() / 2].get()) a->isExpand = false;
}

// ----- Lock -----

int Reel::Lock(std::vector<int>& fixedarray, const std::vector<int>& locksymbol) {
    (void)locksymbol; // the symbol's own rule decides
    lockedSlots.clear();
    int count = 0;
    const bool spin3 = HasSpin3Respin();
    IRespin* respin = sData->respin.get();
    for (int r = 0; r < slotCount; ++r) {
        SlotAction* a = GetSlotAction(r);
        if (!a || a->isLocked || !HasFlag(SymbolTypeOf(a->symbolId), EnumSymbolType::Locking)) continue;
        lockedSlots.push_back(r);
        a->isLocked = true;
        if (!spin3) Write(fixedarray, ResultIndex(r), a->symbolId);
        engine::GameObject* noMask = U(r) < noMaskSlotActions.size() ? noMaskSlotActions[U(r)].get() : nullptr;
        if (respin && HasFlag(sData->nextState, SS::Es_Respin)) respin->AddRespinLockSlot(a, noMask);
        else if (respin && spin3) respin->AddRespinLockSlot(a, nullptr);
        ++count;
    }
    sData->lockingCount += count;
    return count;
}

int Reel::Lock(std::vector<int>& fixedarray, const StoredIntArray& locksymbol) {
    (void)locksymbol.values; // the symbol's own rule decides
    lockedSlots.clear();
    int count = 0;
    const bool spin3 = HasSpin3Respin();
    IRespin* respin = sData->respin.get();
    std::vector<int>* first = RowOf(sData->pReelFirst, reelId);
    std::vector<int>* firstHit = RowOf(sData->pReelFirstHit, reelId);
    for (int r = 0; r < slotCount; ++r) {
        SlotAction* a = GetSlotAction(r);
        if (!a) continue;
        const int idx = ResultIndex(r);
        if (a->isLocked) {
            if (spin3) {
                if (first) Write(*first, idx, a->symbolId);
                if (firstHit) Write(*firstHit, idx, a->symbolId);
            }
            continue;
        }
        if (!HasFlag(SymbolTypeOf(a->symbolId), EnumSymbolType::Locking)) continue;
        lockedSlots.push_back(r);
        a->isLocked = true;
        Write(fixedarray, idx, a->symbolId);
        ++count;
        if (respin && HasFlag(sData->nextState, SS::Es_Respin))
            respin->AddRespinLockSlot(a, U(r) < noMaskSlotActions.size() ? noMaskSlotActions[U(r)].get() : nullptr);
        if (spin3) {
            if (first) Write(*first, idx, a->symbolId);
            if (firstHit) Write(*firstHit, idx, a->symbolId);
            const std::int64_t pay = static_cast<std::int64_t>(sData->TotalPay()) + a->coinAmount;
            sData->SetTotalPay(static_cast<int>(std::clamp<std::int64_t>(pay, INT32_MIN, INT32_MAX)));
        }
    }
    sData->lockingCount += count;
    return count;
}

void Reel::LockFS_beforeGen() {
    if (U(reelId) >= sData->resultScatter.size()) return;
    const bool spin3 = HasSpin3Respin();
    for (int b : sData->resultScatter[U(reelId)]) {
        SlotAction* a = GetSlotAction(b);
        if (!a && !spin3) continue;
        const int id = spin3 ? sData->respin->RespinSymbolId() : FirstExtraId(a->symbolId);
        for (auto* grid : {&sData->pReelFirst, &sData->pReelFirstHit, &sData->arrReelFixed})
            if (std::vector<int>* row = RowOf(*grid, reelId)) Write(*row, ResultIndex(b), id);
    }
}

void Reel::LockFS() {
    if (U(reelId) >= sData->resultScatterCurrent.size()) return;
    const auto& rows = sData->resultScatterCurrent[U(reelId)];
    for (int b : rows) {
        SlotAction* a = GetSlotAction(b);
        if (!a) continue;
        const int id = FirstExtraId(a->symbolId);
        for (auto* grid : {&sData->pReelFirst, &sData->pReelFirstHit, &sData->arrReelFixed})
            if (std::vector<int>* row = RowOf(*grid, reelId)) Write(*row, ResultIndex(b), id);
    }
    sData->lockingCount = static_cast<int>(rows.size());
}

engine::Routine Reel::LockingPlay() {
    engine::Ref<Reel> self = this;
    if (sData->changeSymbolCount > 0) co_await engine::WaitForSeconds(sData->optChangeWaitTime);
    if (!self) co_return;
    for (int r : self->lockedSlots) {
        SlotAction* a = self->GetSlotAction(r);
        if (!a) continue;
        a->gameObject()->SetActive(true);
        if (!a->moneySymbol && a->active) a->active->SetActive(false);
        if (a->normal) a->normal->gameObject()->SetActive(true);
        if (!self->noMaskSlotActions.empty() && U(r) < self->noMaskSlotActions.size())
            if (engine::GameObject* o = self->noMaskSlotActions[U(r)].get()) o->SetActive(true);
    }
    if (!self->lockedSlots.empty() && self->gData_) self->gData_->lastWin = self->sData->fsMoney;
}

void Reel::ImportLock() {
    const std::vector<int>* coins = RowOf(sData->arrReelFixedCoin, reelId);
    if (!coins) return;
    for (std::size_t i = 0; i < coins->size() && i < slotActions.size(); ++i)
        if ((*coins)[i] > 0 && slotActions[i]) slotActions[i]->ImportSetMoney((*coins)[i]);
}

void Reel::Unlock() {
    for (const auto& a : slotActions)
        if (a) a->Unlock();
}

void Reel::PlayUnlock() {
    for (const auto& o : noMaskSlotActions)
        if (o) o->SetActive(false);
}

void Reel::HideLock() {
    for (const auto& a : slotActions)
        if (a) a->HideLockSymbol();
}

void Reel::RestoreLock() {
    for (const auto& a : slotActions)
        if (a) a->RestoreLockSymbol();
}

// ----- Single cells -----

void Reel::EmptySlot(int slotid, int targetsymbolid) {
    // The row's own ring cell (with one hidden row below, the cell slotCount - slotid above the lowest).
    if (Slot* cell = GetSlot(slotid)) cell->SetEmptySlot(targetsymbolid);
}

void Reel::Transparent(bool transparent) {
    for (const auto& cell : circularArray.slots)
        if (cell) cell->Transparent(transparent);
}

void Reel::ClearAction() {
    if (slotActions.empty() || !slotActions[0]) return;
    for (auto& entry : slotActions) {
        SlotAction* a = entry.get();
        if (!a) continue;
        a->ActionStop();
        Despawn(a);
        entry.Reset();
    }
}

} // namespace Tarvo::StageScene_v2::Play
