#include "title_lobby/unlock/UnLockStage.h"

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/StageSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"
#include "title_lobby/rewardact/RewardAct.h"

namespace Tarvo::LobbyScene {

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

float StateLength(const engine::Ref<engine::Animator>& a) {
    const engine::Animator* ani = a.get();
    return ani ? ani->GetCurrentAnimatorStateInfo(0).length : 0.0f;
}

} // namespace

std::string UnLockStage::PriceText(int chips) {
    return Lib::TextFormat::Format("Unlock this game with <sprite index=0>{0}?", Lib::UtilString::MoneyFormat(chips));
}

Lib::GlobalData& UnLockStage::gd() {
    if (!gData) gData = Lib::GlobalData::Instance();
    return *gData.get();
}

void UnLockStage::Awake() {
    gData = Lib::GlobalData::Instance();
    popupAni = gameObject()->GetComponent<engine::Animator>();
    disappearHash = engine::Animator::StringToHash("disappear");
    Lib::EventBag::AddListening(Lib::EnumEvent::EvPop_UnlockStage, this, &UnLockStage::OpenPopup);
    if (!darkBack) darkBack = gd().darkBack;
}

void UnLockStage::Start() {
    transform()->SetLocalPosition({0, 0, 0});
    if (!isOpen) gameObject()->SetActive(false);
}

void UnLockStage::OpenPopup() {
    if (isOpen) return;
    Lib::GlobalData& g = gd();
    Show(darkBack.get(), true);
    gameObject()->SetActive(true);
    if (engine::Text* t = priceText.get()) t->SetText(PriceText(g.stage.unLockBuyCnt));
    isOpen = true;
    closing_ = false;
    g.PushPopup(this);
    g.topState = g.topState | Lib::EnumTopState::Es_Popup;
}

void UnLockStage::UnlockStage() {
    if (!isOpen || closing_) return;
    Lib::GlobalData& g = gd();
    closing_ = true;
    if (g.usr.uExt.chip < g.stage.unLockBuyCnt) {
        if (engine::Animator* a = popupAni.get()) a->Play(disappearHash);
        StartCoroutine(Closing(true));
        return;
    }
    // The server takes the chips and queues the download; a refusal shows its popup and spends nothing.
    if (!RewardAct::Send(Lib::kActChipUnlock)) RewardAct::ShowRefusal();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Button);
    if (engine::Animator* a = popupAni.get()) a->Play(disappearHash);
    StartCoroutine(Closing(false));
}

void UnLockStage::ClosePopup() {
    if (!isOpen || closing_) return;
    closing_ = true;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Button);
    if (engine::Animator* a = popupAni.get()) a->Play(disappearHash);
    StartCoroutine(Closing(false));
}

engine::Routine UnLockStage::Closing(bool toNoChips) {
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(popupAni));
    Show(darkBack.get(), false);
    isOpen = false;
    Lib::GlobalData& g = gd();
    if (g.PeekPopup() == this) g.PopupRemove(true);
    if (toNoChips) Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_NoChip);
    closing_ = false;
    gameObject()->SetActive(false);
}

void RegisterUnLockStage(engine::ComponentRegistry& registry) {
    registry.Register<UnLockStage>("UnLockStage", [](engine::ComponentBuilder<UnLockStage>& b) {
        b.Field("darkBack", &UnLockStage::darkBack).Field("priceText", &UnLockStage::priceText);
        b.Method("UnlockStage", &UnLockStage::UnlockStage).Method("ClosePopup", &UnLockStage::ClosePopup);
    });
}

} // namespace Tarvo::LobbyScene
