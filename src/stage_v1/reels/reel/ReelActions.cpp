// This engine's own cell actions of a reel: the animated symbols placed over its rows for each result
// (with the coin value of money symbols), the row a highlight plays, the locks and the collect; the
// kernel holds the rest.

#include <cmath>
#include <cstdint>
#include <string>

#include "core/errors/ErrorReport.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "stage_kernel/reels/reel/ReelActions.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/anticipation/EffectReel.h"
#include "stage_v1/reels/cell/Slot.h"
#include "stage_v1/reels/cell/SlotAction.h"
#include "stage_v1/reels/reel/Reel.h"

namespace Tarvo::StageScene::Play {

namespace {
using SS = EnumStageSceneState;
using T = EnumSymbolActionType;
using StageKernel::reel_detail::RowOf;
using StageKernel::reel_detail::Write;

std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

// ----- The row actions of a result -----

engine::Routine Reel::SetSlotAction(std::vector<int> results) {
    if (!sData || !gData_ || slotMax <= 0) co_return;
    if (slotActions.size() < U(slotMax)) slotActions.resize(U(slotMax));

    const SS state = sData->stageSceneState;
    const bool expanded = sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Expand &&
                          U(reelId) < sData->expandReelCurrent.size() && sData->expandReelCurrent[U(reelId)] &&
                          (HasFlag(state, SS::Es_FS) || HasFlag(sData->preState, SS::Es_FS));
    if (expanded) {
        // After an expansion every row refers to the middle row's symbol.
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
    const auto& rules = sData->jsonRule_Symbol.symbols;
    int covered = 0;
    engine::Ref<SlotAction> lowest;
    // From the bottom row up, so a tall symbol is spawned on its lowest row and the rows above share it.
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
        if (a->moneySymbol) {
            const std::int64_t v = 2 * static_cast<std::int64_t>(std::trunc(sData->betPerLine));
            a->SetMoney(Lib::UtilNumber::FormattedNumber(v, Lib::UtilNumber::FindCutGrade(static_cast<float>(v), -1)));
        }
        obj->transform()->SetLocalPosition({0, 0, 0});
        a->ActiveSymbol(upOrder ? orderUnit * (slotCount - 1 - c) : c * orderUnit);

        const auto dic = sData->symbolImageDic.find(s);
        const int n = dic == sData->symbolImageDic.end() ? 1 : std::max(dic->second.slotCount, 1);
        float y = 0;
        if (n > 1) {
            const float cellHeight = Lib::UtilMath::Divide(dic->second.height, static_cast<float>(n), 0.0f);
            y = gData_->CanvasToOrtho(cellHeight * static_cast<float>(n - 1) * 0.5f);
        }
        obj->transform()->SetLocalPosition({0, y, 0});
        if (m) {
            const engine::Vector3 p = m->transform()->localPosition();
            m->transform()->SetLocalPosition({p.x, y, p.z});
        }
        const SymbolRule* rule = s >= 0 && U(s) < rules.size() ? &rules[U(s)] : nullptr;
        if (highlightType == EnumHighlightType::Panel && U(c) < highlights.size()) {
            if (ReelEngine::Effect* h = highlights[U(c)].get()) {
                a->panelParent = h->transform();
                h->ShowBackPanel(rule && rule->panelBox != 0);
            }
        }
        if (rule && !HasFlag(rule->type, EnumSymbolType::Expand)) {
            if (U(c) < materials.size()) a->SetMaterial(materials[U(c)]);
            Lib::SlotMask::ResizeMask(m, slotWidth, slotHeight * static_cast<float>(n));
        }
        a->Reset();
        obj->SetActive(false);
        slotActions[U(c)] = a;
        if (m) m->RefreshRenderers();
        lowest = a;
        covered = n - 1;
    }
}

// ----- Highlights -----

void Reel::PlaySlotAction(int slotidx) {
    const int entry = slotidx + slotTop;
    SlotAction* a = GetSlotAction(slotidx);
    if (!a) {
        engine::Log::Info("reel " + std::to_string(reelId) + " slot " + std::to_string(entry) + " action is null");
        return;
    }
    if (engine::SpriteRenderer* img = a->ActionPlay(T::Active, true))
        if (activeImage) normalActions.push_back(StartCoroutine(activeImage(img)));
    if (highlightType == EnumHighlightType::Panel) a->PanelHighlight(true);
}

// ----- Lock -----

int Reel::LockRows(std::vector<int>& fixedarray) {
    lockedSlots.clear();
    auto* locks = dynamic_cast<StageKernel::IRespinLocks*>(sData->respin.get());
    const bool respinNext = HasFlag(sData->nextState, SS::Es_Respin);
    const int rows = static_cast<int>(slotActions.size()) - slotTop - slotBottom;
    int count = 0;
    for (int r = 0; r < rows; ++r) {
        SlotAction* a = GetSlotAction(r);
        if (!a || a->isLocked || !HasFlag(SymbolTypeOf(a->symbolId), EnumSymbolType::Locking)) continue;
        lockedSlots.push_back(r);
        a->isLocked = true;
        Write(fixedarray, ResultIndex(r), a->symbolId);
        if (respinNext && locks) {
            engine::GameObject* overlay = U(r) < noMaskSlotActions.size() ? noMaskSlotActions[U(r)].get() : nullptr;
            locks->AddRespinLockSlot(engine::Ref<StageKernel::IRespinSlot>(a), overlay);
        }
        ++count;
    }
    sData->lockingCount += count;
    return count;
}

int Reel::Lock(std::vector<int>& fixedarray, const std::vector<int>& locksymbol) {
    (void)locksymbol; // the symbol's own rule decides
    return LockRows(fixedarray);
}

int Reel::Lock(std::vector<int>& fixedarray, const StoredIntArray& locksymbol) {
    (void)locksymbol.values;
    return LockRows(fixedarray);
}

void Reel::LockFS_beforeGen() {
    if (U(reelId) >= sData->resultScatter.size()) return;
    // The scatter cells stay fixed, changed, for the next draw.
    for (int b : sData->resultScatter[U(reelId)]) {
        SlotAction* a = GetSlotAction(b);
        if (!a) continue;
        const int id = FirstExtraId(a->symbolId);
        for (auto* grid : {&sData->pReelFirst, &sData->pReelFirstHit, &sData->arrReelFixed})
            if (std::vector<int>* row = RowOf(*grid, reelId)) Write(*row, ResultIndex(b), id);
    }
}

engine::Routine Reel::LockingPlay() {
    engine::Ref<Reel> self = this;
    if (sData->changeSymbolCount > 0) co_await engine::WaitForSeconds(sData->changeWaitTime);
    if (!self) co_return;
    for (int r : self->lockedSlots) {
        SlotAction* a = self->GetSlotAction(r);
        if (!a) continue;
        a->gameObject()->SetActive(true);
        if (a->active) a->active->SetActive(false);
        if (a->normal) a->normal->gameObject()->SetActive(true);
        if (!self->noMaskSlotActions.empty() && U(r) < self->noMaskSlotActions.size())
            if (engine::GameObject* o = self->noMaskSlotActions[U(r)].get()) o->SetActive(true);
    }
}

// ----- Single cells -----

void Reel::EmptySlot(int slotid, int targetsymbolid) {
    if (Slot* cell = circularArray.GetSlot(circularArray.Bottom() + slotCount - slotid))
        cell->SetEmptySlot(targetsymbolid);
}

int Reel::Collect(const std::vector<int>& symbollist, ICollectTarget* target) {
    for (int r : symbollist)
        if (SlotAction* a = GetSlotAction(r); a && target) target->Collect(a->transform());
    return static_cast<int>(symbollist.size());
}

} // namespace Tarvo::StageScene::Play
