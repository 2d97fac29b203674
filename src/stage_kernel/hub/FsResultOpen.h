#pragma once
// The free-spin result popup opening, whichever engine's hub opens it: once no other popup is open, the
// bonus-end music (when asked), the popup pushed on the popup stack and shown, and the engine's automatic
// close started when the game data's free-spin setting closes it by itself. Started on the hub, so it ends
// with the hub's scene. `Hub` holds the store (`gData`), the popup (`fsResultPopup`) and its object
// (`FSPopup`).

#include <functional>

#include "core/base/FlagWord.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "stage_kernel/parts/FSResultPopup.h"

namespace Tarvo::StageKernel {

inline constexpr int kSoundBonusEnd = 5; // BGM_BonusEnd

template <class Hub>
engine::Routine OpenFsResult(Hub& hub, bool autoclose, bool sound, std::function<void(int)> setSoundType,
                             std::function<void()> startAutoClose) {
    while (hub.gData && Lib::HasFlag(hub.gData->topState, Lib::EnumTopState::Es_Popup)) co_await engine::NextFrame{};
    Lib::GlobalData* gd = hub.gData.get();
    if (!gd) co_return;
    if (sound) {
        if (setSoundType) setSoundType(kSoundBonusEnd);
        Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Play);
    }
    FSResultPopup* popup = hub.fsResultPopup.get();
    if (!popup) {
        popup = hub.gameObject()->template AddComponent<FSResultPopup>();
        hub.fsResultPopup = popup;
    }
    gd->PushPopup(popup);
    gd->topState |= Lib::EnumTopState::Es_Popup;
    if (engine::GameObject* go = hub.FSPopup.get()) go->SetActive(true);
    if (autoclose && gd->fs.autoClose && startAutoClose) startAutoClose();
}

// Takes the result popup off the popup stack when one is open.
template <class Hub>
void CloseFsResult(Hub& hub) {
    if (hub.gData && hub.gData->PeekPopup()) (void)hub.gData->PopupRemove(true);
}

} // namespace Tarvo::StageKernel
