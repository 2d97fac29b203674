#pragma once
// Placing a result's animated symbols over a reel's rows, whichever engine plays it: each row takes a
// pooled copy of its symbol ("slotAction" pool, template named by the symbol id), a tall symbol one copy
// on its lowest row that the rows above share, a locked row keeps its copy. The copies are prepared
// hidden while the reel still spins; the cell actions show them. The engine's reel adds what a copy
// takes for its row (PlaceForResult: its coin value) and what goes before a new result (BeforeResult);
// the engine parameter says whether a symbol the rules do not list takes the row's materials.

#include <algorithm>
#include <string>
#include <vector>

#include "core/errors/ErrorReport.h"
#include "core/settings/ReelSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "engine/object/GameObject.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "stage_kernel/reels/reel/ReelActions.h"

namespace Tarvo::StageKernel {

template <class Engine>
engine::Routine Reel<Engine>::SetSlotAction(std::vector<int> results) {
    using namespace reel_detail;
    if (!sData || !gData_ || slotMax <= 0) co_return;
    BeforeResult();
    if (slotActions.size() < U(slotMax)) slotActions.resize(U(slotMax));

    const auto state = sData->stageState;
    using SS = Lib::EnumStageSceneState;
    const bool expanded = sData->jsonRule_Engine.rule.bonusFS.type == Engine::EnumBonusFSType::Expand &&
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
        SlotAction* a = obj ? obj->template GetComponent<SlotAction>() : nullptr;
        if (!a) continue;
        obj->SetActive(true);
        PlaceForResult(a, c, s);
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

        const auto* rule = s >= 0 && U(s) < rules.size() ? &rules[U(s)] : nullptr;
        if (highlightType == EnumHighlightType::Panel && U(c) < highlights.size()) {
            if (Effect* h = highlights[U(c)].get()) {
                a->panelParent = h->transform();
                h->ShowBackPanel(rule && rule->panelBox != 0);
            }
        }
        const bool listed = rule != nullptr || Engine::kMaterialsForUnlistedSymbols;
        if (listed && !(rule && HasFlag(rule->type, EnumSymbolType::Expand))) {
            if (U(c) < materials.size()) a->SetMaterial(materials[U(c)]);
            Engine::SlotMask::ResizeMask(m, slotWidth, slotHeight * static_cast<float>(n));
        }
        a->Reset();
        obj->SetActive(false);
        slotActions[U(c)] = a;
        if (m) (void)m->RefreshRenderers();
        lowest = a;
        covered = n - 1;
    }
}

} // namespace Tarvo::StageKernel
