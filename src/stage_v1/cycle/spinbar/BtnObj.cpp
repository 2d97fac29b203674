#include "stage_v1/cycle/spinbar/BtnObj.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

namespace Tarvo::StageScene::SpinBar {

void BtnObj::Awake() {
    if (!btn) btn = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    if (btn) interactable = btn->interactable();
}

void BtnObj::On() {
    if (btn) btn->SetInteractable(interactable);
}

void BtnObj::Off() {
    if (!btn) return;
    interactable = btn->interactable();
    btn->SetInteractable(false);
}

void BtnObj::SetActive(bool on) {
    if (btn) btn->gameObject()->SetActive(on);
}

bool BtnObj::Interactable() const { return btn && btn->interactable(); }

void BtnObj::Interactable(bool on) {
    if (btn) btn->SetInteractable(on);
}

bool BtnObj::ActiveSelf() const { return btn && btn->gameObject()->activeSelf(); }

void RegisterBtnObj(engine::ComponentRegistry& r) {
    r.Register<BtnObj>("v1:BtnObj", [](engine::ComponentBuilder<BtnObj>& b) {
        b.Field("btn", &BtnObj::btn).Field("interactable", &BtnObj::interactable);
    });
}

} // namespace Tarvo::StageScene::SpinBar
