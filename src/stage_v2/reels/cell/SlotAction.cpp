#include "stage_v2/reels/cell/SlotAction.h"

#include <string>

#include "core/text/UtilString.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using SS = EnumStageSceneState;
using HS = EnumStageHitState;

void ShowObjectOf(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
} // namespace

StageSceneData* SlotAction::Data() {
    if (!sData_) sData_ = StageSceneData::Instance();
    return sData_;
}

bool SlotAction::HasSpin3Respin() {
    StageSceneData* sd = Data();
    return sd && sd->respin && sd->respin->RespinType() == EnumRespinType::Spin3;
}

void SlotAction::Gather(engine::GameObject* root, std::vector<engine::Ref<engine::Renderer>>& out,
                        std::vector<std::vector<engine::Material>>* saved) {
    out.clear();
    if (saved) saved->clear();
    if (!root) return;
    for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true)) {
        out.emplace_back(r);
        if (saved) saved->push_back(r->sharedMaterials());
    }
}

void SlotAction::Awake() {
    Data();
    if (gathered_) return;
    gathered_ = true;
    if (noMask && normal) normalMaterials = normal->sharedMaterials();
    GatherForms();
    Gather(moneyAni ? moneyAni->gameObject() : nullptr, moneyRenderers, &moneyMaterials);
    for (auto* group : {&activeSprites, &activeFSSprites, &stopActiveSprites, &changeSprites, &moneyRenderers})
        for (const auto& r : *group)
            if (r) baseOrders_.emplace_back(r, r->sortingOrder);
}

void SlotAction::OnReset() {
    if (engine::Animator* m = moneyAni.get()) m->gameObject()->SetActive(false);
}

void SlotAction::OnActivePlay() {
    if (HasSpin3Respin()) ShowObjectOf(normalMoneyText.get(), true);
}

void SlotAction::GatherForm(EnumSymbolActionType form, engine::GameObject* root,
                            std::vector<engine::Ref<engine::Renderer>>& out) {
    using T = EnumSymbolActionType;
    // A copy without the row's mask keeps each form's own materials, to give them back later.
    std::vector<std::vector<engine::Material>>* saved = nullptr;
    if (noMask) {
        switch (form) {
        case T::Active: saved = &activeMaterials; break;
        case T::ActiveFreeSpin: saved = &activeFSMaterials; break;
        case T::StopActive: saved = &stopActiveMaterials; break;
        case T::Change: saved = &changeMaterials; break;
        default: break;
        }
    }
    Gather(root, out, saved);
}

void SlotAction::ActiveSymbol(int order) {
    // Orders count from what each renderer had when the copy was made: a pooled copy placed again on
    // another row takes that row's order, not the sum of every row it stood on.
    for (const auto& [r, base] : baseOrders_)
        if (engine::Renderer* p = r.get()) p->sortingOrder = base + order;
    if (moneySymbol && moneyAni) {
        ShowObjectOf(normalMoneyText.get(), false);
        moneyAni->gameObject()->SetActive(false);
    }
}

void SlotAction::ActionStop() {
    StageSceneData* sd = Data();
    const SS state = sd ? sd->enumStageState : SS::Es_None;
    const HS hit = sd ? sd->hitState : HS::Es_None;
    if (isExpand && HasFlag(state, SS::Es_ExpandSpin) && !HasFlag(state, SS::Es_Spin)) return;
    if (lockAni && (isLocked || HasFlag(hit, HS::Es_ScatterCurrent) || HasFlag(state, SS::Es_FS))) return;
    if (!StopCurrentForm() && currentAni) engine::Log::Info("jumbo lock symbol " + std::to_string(symbolId));
    if (engine::Animator* m = moneyAni.get()) {
        const bool wasActive = m->gameObject()->activeSelf();
        m->gameObject()->SetActive(false);
        const bool spin3Scatter = HasFlag(hit, HS::Es_ScatterCurrent) && HasSpin3Respin();
        if (moneySymbol && wasActive && normalMoneyText && !isLocked && !spin3Scatter)
            ShowObjectOf(normalMoneyText.get(), false);
    }
    isPlaying = false;
}

engine::Routine SlotAction::Nudge(float distance) {
    engine::Ref<SlotAction> self = this;
    gameObject()->SetActive(true);
    ShowObjectOf(normal.get(), true);
    StageSceneData* sd = Data();
    const float speed = sd ? sd->optNudgingTime : 1.0f;
    engine::Ref<engine::Transform> holder = transform()->parent();
    if (!holder) co_return;
    const float start = holder->position().y;
    const float target = start - distance;
    const bool down = distance >= 0;
    for (;;) {
        if (!self || !holder) co_return;
        engine::Vector3 p = holder->position();
        const bool reached = down ? p.y <= target : p.y >= target;
        if (reached) {
            p.y = target;
            holder->SetPosition(p);
            self->isNudged = true;
            self->movedistance = distance;
            co_return;
        }
        p.y += (down ? -1.0f : 1.0f) * speed * engine::Time::deltaTime();
        holder->SetPosition(p);
        co_await engine::NextFrame{};
    }
}

void SlotAction::SetMaterial(const std::vector<engine::Material>& material) {
    if (noMask) {
        SetMaterial();
        return;
    }
    if (material.empty()) return;
    if (engine::SpriteRenderer* img = normal.get()) img->SetSharedMaterials(material);
    if (engine::SpriteRenderer* img = normalFS.get()) img->SetSharedMaterials(material);
    SetFormMaterials(activeSprites, activeSpriteMesh, material);
    SetFormMaterials(activeFSSprites, activeFSSpriteMesh, material);
    SetFormMaterials(stopActiveSprites, stopActiveSpriteMesh, material);
    SetFormMaterials(changeSprites, changeSpriteMesh, material);
}

void SlotAction::SetMaterial() {
    if (engine::SpriteRenderer* img = normal.get()) img->SetSharedMaterials(normalMaterials);
    if (engine::SpriteRenderer* img = normalFS.get()) img->SetSharedMaterials(normalMaterials);
    auto restore = [](const std::vector<engine::Ref<engine::Renderer>>& rs,
                      const std::vector<std::vector<engine::Material>>& saved) {
        for (std::size_t i = 0; i < rs.size() && i < saved.size(); ++i)
            if (engine::Renderer* p = rs[i].get()) p->SetSharedMaterials(saved[i]);
    };
    restore(activeSprites, activeMaterials);
    restore(activeFSSprites, activeFSMaterials);
    restore(stopActiveSprites, stopActiveMaterials);
    restore(changeSprites, changeMaterials);
}

void SlotAction::SetMoney(std::int64_t amount) {
    const std::string text = Lib::UtilString::BigMoneyFormat(amount, 1);
    if (engine::TextMesh* t = normalMoneyText.get()) {
        t->SetText(text);
        t->gameObject()->SetActive(false);
    }
    if (engine::TextMesh* t = activeMoneyText.get()) t->SetText(text);
    coinAmount = amount;
}

void SlotAction::ImportSetMoney(std::int64_t amount) {
    SetMoney(amount);
    ShowObjectOf(normalMoneyText.get(), true);
}

void RegisterSlotAction(engine::ComponentRegistry& r) {
    r.Register<SlotAction>("SlotAction", [](engine::ComponentBuilder<SlotAction>& b) {
        using A = SlotAction;
        b.Field("symbolId", &A::symbolId)
            .Field("moneySymbol", &A::moneySymbol)
            .Field("normal", &A::normal)
            .Field("normalMoneyText", &A::normalMoneyText);
        StageKernel::SlotActionFormFields(b);
        b.Field("noMask", &A::noMask).Field("actionInLock", &A::actionInLock).Field("lockAni", &A::lockAni);
    });
}

} // namespace Tarvo::StageScene_v2::Play
