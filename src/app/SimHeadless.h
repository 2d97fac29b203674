#pragma once
// What the headless presenters of both engines do alike, over the engine's stage hub: the reels' fixed
// highlights end at once, a popup on top is closed by its button once a showing, and the free-spin result
// is told from the other popups.

#include <cstdint>

#include "core/base/FlagWord.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/IPopup.h"

namespace Tarvo::Sim::Headless {

// The reels' fixed highlights (the bonus symbol's, where asked the scatter's and the jackpot's) end at
// once: their end is heard a frame later, as the reels' own end would be.
inline void EndHighlightsAtOnce(bool jackpot, bool scatter = true) {
    using Lib::EnumEvent;
    using Lib::EventBag;
    if (scatter)
        EventBag::AddListening(EnumEvent::EvScRg_PlayHighlightSt,
                               [] { EventBag::Trigger(EnumEvent::EvRgSc_PlayHighlightEn); });
    EventBag::AddListening(EnumEvent::EvBnRg_PlayHighlightSt,
                           [] { EventBag::Trigger(EnumEvent::EvRgBn_PlayHighlightEn); });
    if (jackpot)
        EventBag::AddListening(EnumEvent::EvJpRg_PlayHighlightSt,
                               [] { EventBag::Trigger(EnumEvent::EvRgJp_PlayHighlightEn); });
}

// The hub's free-spin result is the popup on top.
template <class Hub>
[[nodiscard]] bool ResultShowing(const Hub* sd, Lib::GlobalData* gd) {
    return sd && gd && sd->fsResultPopup && gd->PeekPopup() == sd->fsResultPopup.get();
}

// The popup on top closed as its close button closes it; false when none is open.
inline bool CloseTopPopup(Lib::GlobalData* gd) {
    Lib::IPopup* top = gd ? gd->PeekPopup() : nullptr;
    if (!top) return false;
    top->ClosePopup();
    return true;
}

// Closes each popup that comes on top once: its close may take frames of its own, in which it still shows.
class PopupsOnce {
public:
    // `close` is called with the popup on top when it is one not yet closed.
    template <class Close>
    void Step(Lib::GlobalData* gd, Close close) {
        const Lib::IPopup* top = gd && Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup) ? gd->PeekPopup()
                                                                                               : nullptr;
        if (top && top != pressed_) {
            pressed_ = top;
            close();
        } else if (!top) {
            pressed_ = nullptr;
        }
    }

private:
    const void* pressed_ = nullptr; // the popup on top last closed
};

} // namespace Tarvo::Sim::Headless
