// The bar's boost wheel. It lands on the slot the in-app server put in the owned item "bw"; the prize is
// paid by the server's act first and only then counted up on the device, so a refused act pays nothing.

#include <algorithm>
#include <cstddef>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/WheelSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/util/UtilNumber.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "shared_ui/wheel/Wheel2.h"
#include "top_bar/top/UITop.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

constexpr const char* kBoostWheelItem = "bw";
constexpr int kBoostWheelTy = 2;

void Interact(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}

} // namespace

std::vector<int> UITop::BoostWheelAmounts(const Lib::WheelSetting& setting, int segments, int levelFactor) {
    std::vector<int> out(static_cast<std::size_t>(std::max(segments, 0)), 0);
    for (std::size_t i = 0; i < out.size() && i < setting.coinSlotPos.size(); ++i) {
        const int slot = setting.coinSlotPos[i];
        if (slot >= 0 && static_cast<std::size_t>(slot) < setting.coinSlot.size())
            out[i] = levelFactor * setting.coinSlot[static_cast<std::size_t>(slot)];
    }
    return out;
}

void UITop::BoostWheel() {
    if (boostWheelOpen) return;
    boostWheelOpen = true;
    StartCoroutine(BoostWheelCor());
}

engine::Routine UITop::BoostWheelCor() {
    co_await Lib::UtilRoutine::WaitPopup();
    GlobalData& g = gd();
    Lib::Wheel2* w = boostWheel.get();
    const int segments = w && !w->amounts.empty() ? static_cast<int>(w->amounts.size())
                                                  : static_cast<int>(g.boostWheel.coinSlotPos.size());
    const int factor = Lib::UtilNumber::GetLevelFactor(-1, g.usr.uInfo.lev, g.common.baseLevel);
    boostWheelAmounts = BoostWheelAmounts(g.boostWheel, segments, factor);
    const int* owned = g.usr.uExt.ownItem.Find(kBoostWheelItem);
    // While the slot is owned the wheel must be spun: it cannot be closed.
    Interact(goldWheelClose, owned == nullptr);
    EventBag::Invoke(EnumEvent::EvSn_Pause);
    boostWheelLanding = 0;
    if (owned) {
        const auto& pos = g.boostWheel.coinSlotPos;
        const auto it = std::find(pos.begin(), pos.end(), *owned);
        if (it != pos.end() && it - pos.begin() < segments) boostWheelLanding = static_cast<int>(it - pos.begin());
    }
    g.topState = g.topState | EnumTopState::Es_Popup;
    if (darkBack) darkBack->SetActive(true);
    EventBag::Trigger(EnumEvent::EvLobby_InActive);
    if (w) {
        w->isGoldWheel = true; // its end is Ev_EndBoostWheel
        w->amounts = boostWheelAmounts;
        w->gameObject()->SetActive(true);
        w->Init(boostWheelLanding);
        w->spin = true;
    }
    if (boostWheelAni) boostWheelAni->SetTrigger("start");
    StartCoroutine(BoostWheelTouches());
}

engine::Routine UITop::BoostWheelTouches() {
    while (boostWheelOpen) {
        const engine::Input& in = engine::Engine::Get().input();
        if (in.GetMouseButtonDown(0)) {
            engine::GameObject* hit = engine::Physics2D::Raycast(in.mousePosition());
            engine::GameObject* close = goldWheelClose ? goldWheelClose->gameObject() : nullptr;
            if (hit && hit == goldWheelSpinButton.get()) {
                if (Lib::Wheel2* w = boostWheel.get()) w->StartSpin();
            } else if (hit && hit == close && goldWheelClose->interactable()) {
                CloseWheel();
            }
        }
        co_await engine::NextFrame{};
    }
}

void UITop::Ev_EndBoostWheel() {
    if (!boostWheelOpen) return;
    StartCoroutine(BoostWheelEnd());
}

engine::Routine UITop::BoostWheelEnd() {
    co_await engine::WaitForSeconds(0.5f);
    GlobalData& g = gd();
    if (Lib::Wheel2* w = boostWheel.get()) w->gameObject()->SetActive(false);
    if (darkBack) darkBack->SetActive(false);
    boostWheelOpen = false;
    const int amount = boostWheelLanding >= 0 && static_cast<std::size_t>(boostWheelLanding) < boostWheelAmounts.size()
                           ? boostWheelAmounts[static_cast<std::size_t>(boostWheelLanding)]
                           : 0;
    Lib::SendAct(g, Lib::kActMiniGameEnd, {.ty = kBoostWheelTy});
    const auto* server = dynamic_cast<const Lib::LocalHandler*>(g.networkHandler.get());
    if (server && server->msg.result) {
        g.evTop_CoinChange = static_cast<float>(amount);
        g.coinAniMoney = amount;
        EventBag::Invoke(EnumEvent::EvTop_CoinAni);
    } else {
        engine::Log::Warning("boost wheel prize refused by the in-app server");
    }
    if (InStage()) EventBag::Invoke(EnumEvent::EvPlay_PauseOff);
    g.topState = g.topState & ~EnumTopState::Es_Popup;
    EventBag::Invoke(EnumEvent::EvSn_Resume);
}

void UITop::CloseWheel() {
    engine::Log::Info("gold wheel close");
    if (Lib::Wheel2* w = boostWheel.get()) w->gameObject()->SetActive(false);
    if (!boostWheelOpen) return;
    boostWheelOpen = false;
    GlobalData& g = gd();
    if (darkBack) darkBack->SetActive(false);
    g.topState = g.topState & ~EnumTopState::Es_Popup;
    EventBag::Invoke(EnumEvent::EvSn_Resume);
    if (InLobby()) EventBag::Invoke(EnumEvent::Ev_AdClose);
}

} // namespace Tarvo::Top
