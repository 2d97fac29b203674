#pragma once
// The free-spin result popup of both engines: it waits until no other popup is open, plays the result
// sound when asked (sound type 5), goes on the popup stack and shows; with `autoclose` and the game data's
// free-spin auto close, the engine's automatic close starts. Closing takes the top popup off the stack.

#include <functional>

#include "core/events/EventBag.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/ui/Button.h"

namespace Tarvo::StageKernel {

// The hub's popup component, made where missing, closes with the popup object's button and plays its
// animator; a stage without the popup object has nothing to wire.
template <class Hub>
void WireFsResultPopup(Hub& h) {
    engine::GameObject* popupObject = h.FSPopup.get();
    if (!popupObject) return;
    auto* popup = h.fsResultPopup.get();
    if (!popup) {
        popup = h.gameObject()->template AddComponent<typename Hub::FSResultPopup>();
        h.fsResultPopup = popup;
    }
    popup->closeButton = popupObject->template GetComponentInChildren<engine::Button>(true);
    popup->popupani = popupObject->template GetComponent<engine::Animator>();
}

// Started on the hub, so it ends with it.
template <class Hub>
engine::Routine ShowFsResult(Hub& h, bool autoclose, bool sound, std::function<void(int)> setSoundType,
                             std::function<void()> startAutoClose) {
    while (h.gData && Lib::HasFlag(h.gData->topState, Lib::EnumTopState::Es_Popup)) co_await engine::NextFrame{};
    if (!h.gData) co_return;
    if (sound) {
        if (setSoundType) setSoundType(5);
        Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Play);
    }
    auto* popup = h.fsResultPopup.get();
    if (!popup) {
        popup = h.gameObject()->template AddComponent<typename Hub::FSResultPopup>();
        h.fsResultPopup = popup;
    }
    h.gData->PushPopup(popup);
    h.gData->topState |= Lib::EnumTopState::Es_Popup;
    if (engine::GameObject* go = h.FSPopup.get()) go->SetActive(true);
    if (autoclose && h.gData->fs.autoClose && startAutoClose) startAutoClose();
}

inline void CloseFsResult(Lib::GlobalData* gd) {
    if (gd && gd->PeekPopup()) (void)gd->PopupRemove(true);
}

} // namespace Tarvo::StageKernel
