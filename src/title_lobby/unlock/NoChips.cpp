#include "title_lobby/unlock/NoChips.h"

#include "core/events/EventBag.h"
#include "core/settings/StageSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"

namespace Tarvo::Top {

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

Lib::GlobalData& NoChips::gd() {
    if (!gData) gData = Lib::GlobalData::Instance();
    return *gData.get();
}

void NoChips::Awake() {
    gData = Lib::GlobalData::Instance();
    popupAni = gameObject()->GetComponent<engine::Animator>();
    disappearHash = engine::Animator::StringToHash("disappear");
    Lib::EventBag::AddListening(Lib::EnumEvent::EvPop_NoChip, this, &NoChips::OpenPopup);
    if (!darkBack) darkBack = gd().darkBack;
}

void NoChips::Start() {
    transform()->SetLocalPosition({0, 0, 0});
    if (!isOpen) gameObject()->SetActive(false);
}

void NoChips::OpenPopup() {
    if (isOpen) return;
    Lib::GlobalData& g = gd();
    engine::GameObject* back = darkBack.get();
    if (back && back->activeSelf()) {
        // Over another popup (the shop): its backdrop stays its own.
        openAlone = false;
        Show(buyChipMsg.get(), true);
        Show(unlockMsg.get(), false);
    } else {
        Show(buyChipMsg.get(), false);
        Show(unlockMsg.get(), true);
        openAlone = true;
        if (engine::Text* t = content.get()) t->SetText(Lib::TextFormat::Format(format, g.stage.unLockBuyCnt));
        Show(back, true);
    }
    gameObject()->SetActive(true);
    isOpen = true;
    closing_ = false;
    g.PushPopup(this);
    g.topState = g.topState | Lib::EnumTopState::Es_Popup;
}

void NoChips::ClosePopup() {
    if (!isOpen || closing_) return;
    closing_ = true;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Button);
    if (engine::Animator* a = popupAni.get()) a->Play(disappearHash);
    StartCoroutine(Closing());
}

engine::Routine NoChips::Closing() {
    co_await engine::NextFrame{};
    const engine::Animator* a = popupAni.get();
    co_await engine::WaitForSeconds(a ? a->GetCurrentAnimatorStateInfo(0).length : 0.0f);
    if (openAlone) {
        Show(darkBack.get(), false);
        openAlone = false;
    }
    isOpen = false;
    closing_ = false;
    Lib::GlobalData& g = gd();
    if (g.PeekPopup() == this) g.PopupRemove(true);
    gameObject()->SetActive(false);
}

void RegisterNoChips(engine::ComponentRegistry& registry) {
    registry.Register<NoChips>("NoChips", [](engine::ComponentBuilder<NoChips>& b) {
        b.Field("darkBack", &NoChips::darkBack)
            .Field("buyChipMsg", &NoChips::buyChipMsg)
            .Field("unlockMsg", &NoChips::unlockMsg)
            .Field("content", &NoChips::content)
            .Field("format", &NoChips::format);
        b.Method("ClosePopup", &NoChips::ClosePopup);
    });
}

} // namespace Tarvo::Top
