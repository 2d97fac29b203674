#include "top_bar/rateus/RateUs.h"

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/RateSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextModule.h"
#include "core/util/UtilNetwork.h"
#include "core/util/UtilNumber.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "shared_ui/popups/CommonPopup.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

GlobalData& Gd() { return *GlobalData::Instance(); }

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

void RateUs::Awake() {
    EventBag::AddListening(EnumEvent::EvPop_RateUs, this, &RateUs::EvPop_RateUs);
    Show(rateCheck, true);
    Show(rateReward, false);
    gameObject()->SetActive(false);
}

void RateUs::Start() { transform()->SetPosition({0, 0, 0}); }

void RateUs::EvPop_RateUs() {
    GlobalData& g = Gd();
    g.topState = g.topState | EnumTopState::Es_Popup;
    g.PushPopup(this);
    for (auto& b : buttons) {
        if (b) b->SetInteractable(false);
    }
    Show(darkBack, true);
    closing_ = false;
    gameObject()->SetActive(true);
}

void RateUs::InteractButton() {
    for (auto& b : buttons) {
        if (b) b->SetInteractable(true);
    }
}

void RateUs::RateButton() {
    if (closing_) return;
    if (!Lib::UtilNetwork::IsOnline()) {
        closing_ = true;
        StartCoroutine(Offline());
        return;
    }
    Gd().usr.uLoc.rateGet = true;
    if (!engine::Application::OpenURL(Lib::CommonPopup::kStoreUrl)) {
        engine::Log::Warning(std::string("store page not opened: ") + Lib::CommonPopup::kStoreUrl);
    }
    Show(rateCheck, false);
    rateclicked = true;
}

void RateUs::OnApplicationPause(bool paused) {
    if (paused || !rateclicked) return;
    Show(rateCheck, false);
    Show(rateReward, true);
}

void RateUs::RewardButton() {
    // One reward for one rating, however often the button is pressed.
    if (closing_ || rewardTaken_) return;
    rewardTaken_ = true;
    GlobalData& g = Gd();
    const int factor = Lib::UtilNumber::GetLevelFactor(-1, g.usr.uInfo.lev, g.common.baseLevel);
    // The amount travels as a float, as the server reads it.
    g.lastWin = static_cast<std::int64_t>(static_cast<float>(g.evaluation.reward) * static_cast<float>(factor));
    Lib::SendAct(g, Lib::kActRateReward, {.ty = 0});
    g.isRateCheck = false;
    Show(darkBack, false);
    StartClosing();
}

void RateUs::ClosePopup() {
    if (closing_ || !gameObject()->activeInHierarchy()) return;
    Show(darkBack, false);
    StartClosing();
}

void RateUs::StartClosing() {
    closing_ = true;
    StartCoroutine(Closing());
}

engine::Routine RateUs::Closing() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (popupAni) popupAni->Play("disappear");
    co_await engine::WaitForSeconds(1.0f);
    GlobalData& g = Gd();
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    Show(rateCheck, true);
    Show(rateReward, false);
    if (g.PeekPopup() == this) g.PopupRemove(true);
    EventBag::Trigger(EnumEvent::Ev_AdClose);
    closing_ = false;
    gameObject()->SetActive(false);
}

// Offline: the common error popup takes over. The daily flow still goes on afterwards (Ev_AdClose), or
// its queue of lobby popups would wait for good.
engine::Routine RateUs::Offline() {
    if (popupAni) popupAni->Play("disappear");
    co_await engine::WaitForSeconds(1.0f);
    GlobalData& g = Gd();
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    Show(rateCheck, true);
    Show(rateReward, false);
    if (g.PeekPopup() == this) g.PopupRemove(true);
    g.commonPopupString = Lib::TextModule::KeyString::webconnfail;
    EventBag::Trigger(EnumEvent::EvPop_ErrorStop);
    EventBag::Trigger(EnumEvent::Ev_AdClose);
    closing_ = false;
    gameObject()->SetActive(false);
}

void RateUs::DisablePopup() {
    closing_ = false;
    gameObject()->SetActive(false);
}

void RegisterRateUs(engine::ComponentRegistry& registry) {
    registry.Register<RateUs>("RateUs", [](engine::ComponentBuilder<RateUs>& b) {
        b.Field("darkBack", &RateUs::darkBack)
            .Field("rateCheck", &RateUs::rateCheck)
            .Field("rateReward", &RateUs::rateReward)
            .Field("buttons", &RateUs::buttons)
            .Field("popupAni", &RateUs::popupAni);
        b.Method("RateButton", &RateUs::RateButton)
            .Method("RewardButton", &RateUs::RewardButton)
            .Method("InteractButton", &RateUs::InteractButton)
            .Method("ClosePopup", &RateUs::ClosePopup);
    });
}

} // namespace Tarvo::Top
