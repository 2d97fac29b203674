/*
 * Announces a maintenance and counts down to its start. A shutdown event leads to ShowNotice, OK
 * leads through Click_Ok to Closing, and Closing starts MaintenanceTimeCor, which hands over to
 * the common popup at zero. The flag isStage, set by the stage event, changes what both OK and the
 * end of the countdown do.
 */
#include "shared_ui/popups/ShutDownPopup.h"

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shared_ui/popups/CommonPopup.h"

namespace Tarvo::Lib {

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

// Whole hours are dropped: 3725900 ms gives 3725 s, minute 62 wraps to 2, and the text is "2:05
// Left".
std::string ShutDownPopup::LeftTimeText(std::int64_t remainingMs) {
    const std::int64_t seconds = remainingMs / 1000;
    return TextFormat::Format("{0}:{1:D2} Left", (seconds / 60) % 60, seconds % 60);
}

GlobalData& ShutDownPopup::gd() {
    if (!gData) gData = GlobalData::Instance();
    return *gData.get();
}

// The handlers are registered with the event bag before the object is switched off, and ShowNotice
// switches it on again. OK starts disabled until InteractButton runs.
void ShutDownPopup::Awake() {
    gData = GlobalData::Instance();
    EventBag::AddListening(EnumEvent::EvPop_ShutDown, this, &ShutDownPopup::EvPop_ShutDown);
    EventBag::AddListening(EnumEvent::EvPop_StageShutDown, this, &ShutDownPopup::EvPop_StageShutDown);
    disappearHash = engine::Animator::StringToHash("disappear");
    gameObject()->SetActive(false);
    popupAni = gameObject()->GetComponent<engine::Animator>();
    if (engine::Button* ok = okButton.get()) ok->SetInteractable(false);
    const GlobalData* g = gData.get();
    if (g && (g->language == "ko" || (g->language == "gl" && g->localLanguage == "ko")))
        if (engine::Text* t = content.get()) t->font = CommonPopup::kKoreanFont;
}

void ShutDownPopup::Start() { transform()->SetPosition({0, 0, 0}); }

// Zero or negative once the start has passed; callers treat both as time up.
std::int64_t ShutDownPopup::RemainingMs() { return gd().maintenanceStartTimeMs - engine::Clock::UtcNowMs(); }

engine::GameObject* ShutDownPopup::Badge() const {
    const engine::Text* t = leftTimeText.get();
    engine::Transform* parent = t ? t->transform()->parent() : nullptr;
    engine::Transform* badge = parent ? parent->parent() : nullptr;
    return badge ? badge->gameObject() : nullptr;
}

// The panel is found by position, so the notice must stay the first child in the template.
engine::GameObject* ShutDownPopup::NoticePanel() const {
    engine::Transform* t = transform();
    return t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

// The lobby is switched off first; Closing switches it back on. With no time left the notice and
// countdown are skipped for the quit notice.
void ShutDownPopup::EvPop_ShutDown() {
    EventBag::Trigger(EnumEvent::EvLobby_InActive);
    if (RemainingMs() <= 0) {
        EventBag::Trigger(EnumEvent::EvPop_ErrorQuitMsg);
        return;
    }
    ShowNotice();
}

void ShutDownPopup::EvPop_StageShutDown() {
    isStage = true;
    ShowNotice();
}

void ShutDownPopup::ShowNotice() {
    GlobalData& g = gd();
    if (engine::Text* t = content.get()) {
        t->richText = false; // the server's words, shown as they are
        t->SetText(g.commonPopupMsg);
    }
    Show(darkBack.get(), true);
    transform()->SetPosition({0, 0, 0});
    Show(NoticePanel(), true);
    gameObject()->SetActive(true);
    g.topState = g.topState | EnumTopState::Es_Popup;
    g.PushPopup(this);
    closing_ = false;
    // Without an animator no opening animation can enable OK, so it is enabled here.
    if (!popupAni) InteractButton();
    if (!content && !okButton) Click_Ok(); // nothing to read or press: straight to the countdown
}

void ShutDownPopup::Click_Ok() {
    Show(darkBack.get(), false);
    if (isStage) {
        EventBag::Trigger(EnumEvent::Ev_LobbyScene);
        return;
    }
    // A second press during the closing animation is ignored, as it would start a second
    // countdown. ShowNotice clears the flag.
    if (closing_) return;
    closing_ = true;
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (engine::Animator* a = popupAni.get()) a->Play(disappearHash);
    StartCoroutine(Closing());
}

engine::Routine ShutDownPopup::Closing() {
    // Play was called just before, so a frame passes before the length is read from the animator's
    // current state. Without an animator the length stays 0.
    co_await engine::NextFrame{};
    float length = 0;
    if (const engine::Animator* a = popupAni.get()) length = a->GetCurrentAnimatorStateInfo(0).length;
    co_await engine::WaitForSeconds(length);
    Show(Badge(), true);
    StartCoroutine(MaintenanceTimeCor());
    Show(NoticePanel(), false);
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    GlobalData& g = gd();
    // Another popup may have been pushed during the wait, so the stack is touched only if this one
    // is on top.
    if (g.PeekPopup() == this) g.PopupRemove(true);
}

engine::Routine ShutDownPopup::MaintenanceTimeCor() {
    // The time left is taken from the clock on every pass rather than decremented, so late
    // wake-ups do not add up.
    for (std::int64_t left = RemainingMs(); left > 0; left = RemainingMs()) {
        if (engine::Text* t = leftTimeText.get()) t->SetText(LeftTimeText(left));
        co_await engine::WaitForSeconds(1.0f);
    }
    if (engine::Text* t = leftTimeText.get()) t->SetText("00:00 Left");
    co_await engine::NextFrame{};
    GlobalData& g = gd();
    if (!isStage) {
        // The text key is set before the event is raised, because the common popup takes its text
        // from it.
        g.commonPopupString = TextModule::KeyString::shutdown;
        EventBag::Trigger(EnumEvent::EvPop_ErrorQuitMsg);
        co_return;
    }
    if (engine::Engine::Get().scenes().GetActiveScene().buildIndex != 0) EventBag::Invoke(EnumEvent::EvSd_SendLast);
    Show(Badge(), false);
    EventBag::Trigger(EnumEvent::EvPop_ErrorLobby);
    // Cleared so that a later ordinary shutdown notice on this popup does not follow the stage
    // path.
    isStage = false;
}

void ShutDownPopup::DisablePopup() { gameObject()->SetActive(false); }

void ShutDownPopup::InteractButton() {
    if (engine::Button* ok = okButton.get()) ok->SetInteractable(true);
}

// Undoes both registrations made in Awake; an event added there needs its removal here.
void ShutDownPopup::OnChangeScene() {
    EventBag::RemoveListening(EnumEvent::EvPop_ShutDown, this, &ShutDownPopup::EvPop_ShutDown);
    EventBag::RemoveListening(EnumEvent::EvPop_StageShutDown, this, &ShutDownPopup::EvPop_StageShutDown);
}

void RegisterShutDownPopup(engine::ComponentRegistry& registry) {
    registry.Register<ShutDownPopup>("ShutDownPopup", [](engine::ComponentBuilder<ShutDownPopup>& b) {
        b.Field("darkBack", &ShutDownPopup::darkBack)
            .Field("content", &ShutDownPopup::content)
            .Field("okButton", &ShutDownPopup::okButton)
            .Field("leftTimeText", &ShutDownPopup::leftTimeText);
        b.Method("Click_Ok", &ShutDownPopup::Click_Ok).Method("InteractButton", &ShutDownPopup::InteractButton);
    });
}

} // namespace Tarvo::Lib
