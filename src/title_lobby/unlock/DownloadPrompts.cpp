#include "title_lobby/unlock/DownloadPrompts.h"

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNetwork.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Tarvo::LobbyScene {

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Interact(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* x = b.get()) x->SetInteractable(on);
}

} // namespace

// --- StageDownloadPopup ---

void StageDownloadPopup::Awake() {
    gData = Lib::GlobalData::Instance();
    disappearHash = engine::Animator::StringToHash("disappear");
    if (!popupAni) popupAni = gameObject()->GetComponent<engine::Animator>();
    Lib::EventBag::AddListening(Lib::EnumEvent::EvPop_StageDownload, this, &StageDownloadPopup::EvPop_StageDownload);
    gameObject()->SetActive(false);
}

void StageDownloadPopup::EvPop_StageDownload() {
    Lib::GlobalData* g = gData.get();
    if (!g) return;
    if (Lib::UtilPrefs::GetBool(kDoNotAskKey, false) || Lib::UtilNetwork::IsWifi()) {
        Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_ReadyDownload);
        return;
    }
    if (Lib::UtilEnum::HasState(g->topState, Lib::EnumTopState::Es_Popup)) return;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_InActive);
    Show(darkBack.get(), true);
    if (engine::Toggle* t = checkBox.get()) t->SetIsOn(false);
    g->topState = g->topState | Lib::EnumTopState::Es_Popup;
    closing_ = false;
    gameObject()->SetActive(true);
    g->PushPopup(this);
}

void StageDownloadPopup::YesButton() {
    Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_ReadyDownload);
    ClosePopup();
}

void StageDownloadPopup::ClosePopup() {
    if (closing_) return;
    closing_ = true;
    if (const engine::Toggle* t = checkBox.get(); t && t->isOn()) Lib::UtilPrefs::SetBool(kDoNotAskKey, true);
    Interact(yesButton, false);
    Interact(noButton, false);
    if (engine::Toggle* t = checkBox.get()) t->SetInteractable(false);
    if (engine::Animator* a = popupAni.get()) a->Play(disappearHash);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Button);
    StartCoroutine(Closing());
}

engine::Routine StageDownloadPopup::Closing() {
    co_await engine::WaitForSeconds(closeWait);
    Show(darkBack.get(), false);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_Active);
    if (Lib::GlobalData* g = gData.get(); g && g->PeekPopup() == this) g->PopupRemove(true);
    closing_ = false;
    gameObject()->SetActive(false);
}

void StageDownloadPopup::InteractButton() {
    Interact(yesButton, true);
    Interact(noButton, true);
    if (engine::Toggle* t = checkBox.get()) t->SetInteractable(true);
}

void StageDownloadPopup::EventUnregister() {
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvPop_StageDownload, this, &StageDownloadPopup::EvPop_StageDownload);
}

// --- SDataDownloadPopup ---

void SDataDownloadPopup::Awake() {
    gData = Lib::GlobalData::Instance();
    disappearHash = engine::Animator::StringToHash("disappear");
    if (!popupAni) popupAni = gameObject()->GetComponent<engine::Animator>();
    Lib::EventBag::AddListening(Lib::EnumEvent::EvPop_SdataDownload, this, &SDataDownloadPopup::EvPop_SdataDownload);
    gameObject()->SetActive(false);
}

void SDataDownloadPopup::EvPop_SdataDownload() {
    Lib::GlobalData* g = gData.get();
    if (!g) return;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_InActive);
    Show(g->darkBack.get(), true);
    g->topState = g->topState | Lib::EnumTopState::Es_Popup;
    closing_ = false;
    gameObject()->SetActive(true);
    g->PushPopup(this);
}

void SDataDownloadPopup::ClosePopup() {
    if (closing_) return;
    closing_ = true;
    if (engine::Animator* a = popupAni.get()) a->Play(disappearHash);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Button);
    StartCoroutine(Closing());
}

engine::Routine SDataDownloadPopup::Closing() {
    co_await engine::WaitForSeconds(closeWait);
    Lib::GlobalData* g = gData.get();
    if (g) Show(g->darkBack.get(), false);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_Active);
    if (g && g->PeekPopup() == this) g->PopupRemove(true);
    closing_ = false;
    gameObject()->SetActive(false);
}

void SDataDownloadPopup::InteractButton() { Interact(yesButton, true); }

void SDataDownloadPopup::EventUnregister() {
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvPop_SdataDownload, this, &SDataDownloadPopup::EvPop_SdataDownload);
}

void RegisterDownloadPrompts(engine::ComponentRegistry& registry) {
    registry.Register<StageDownloadPopup>("StageDownloadPopup", [](engine::ComponentBuilder<StageDownloadPopup>& b) {
        b.Field("content", &StageDownloadPopup::content)
            .Field("darkBack", &StageDownloadPopup::darkBack)
            .Field("checkBox", &StageDownloadPopup::checkBox)
            .Field("yesButton", &StageDownloadPopup::yesButton)
            .Field("noButton", &StageDownloadPopup::noButton);
        b.Method("YesButton", &StageDownloadPopup::YesButton)
            .Method("ClosePopup", &StageDownloadPopup::ClosePopup)
            .Method("InteractButton", &StageDownloadPopup::InteractButton);
    });
    registry.Register<SDataDownloadPopup>("SDataDownloadPopup", [](engine::ComponentBuilder<SDataDownloadPopup>& b) {
        b.Field("yesButton", &SDataDownloadPopup::yesButton);
        b.Method("ClosePopup", &SDataDownloadPopup::ClosePopup)
            .Method("InteractButton", &SDataDownloadPopup::InteractButton);
    });
}

} // namespace Tarvo::LobbyScene
