#include "stage_kernel/reels/cell/SlotAction.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

namespace Tarvo::StageKernel {

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
void ShowObjectOf(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void Enable(const engine::Ref<engine::Animator>& a, bool on) {
    if (engine::Animator* p = a.get()) p->SetEnabled(on);
}
} // namespace

SlotAction::SlotAction() : lockHash(engine::Animator::StringToHash("lockAction")) {}

void SlotAction::HideLockSymbol() {
    if (isLocked) gameObject()->SetActive(false);
}

void SlotAction::RestoreLockSymbol() {
    if (isLocked) gameObject()->SetActive(true);
}

void SlotAction::PanelHighlight(bool on) {
    engine::Transform* t = transform();
    if (on) {
        parent = t->parent();
        hasPanelParent_ = true;
        origPosition = t->localPosition();
        if (engine::Transform* p = panelParent.get()) t->SetParent(p, true);
        t->SetLocalScale({1, 1, 1});
    } else if (hasPanelParent_) {
        t->SetParent(parent.get(), true);
        parent.Reset();
        hasPanelParent_ = false;
        t->SetLocalPosition(origPosition);
    }
    if (active) {
        if (engine::SpriteRenderer* img = normal.get()) img->SetEnabled(!on);
        Show(active, on);
    }
    if (frontActive) Show(frontActive, on);
}

void SlotAction::NudgingStop() {
    if (!isNudged) return;
    isNudged = false;
    ActionStop();
    engine::Transform* holder = transform()->parent();
    if (!holder) return;
    for (int i = 0; i < holder->childCount(); ++i) holder->GetChild(i)->SetLocalPosition({0, 0, 0});
    engine::Vector3 p = holder->localPosition();
    p.y += movedistance;
    holder->SetLocalPosition(p);
    movedistance = 0;
}

engine::Routine SlotAction::Expansion(float distance) {
    (void)distance;
    gameObject()->SetActive(true);
    ShowObjectOf(normal.get(), false);
    Show(active, true);
    Enable(activeAni, true);
    co_await engine::NextFrame{};
}

} // namespace Tarvo::StageKernel
