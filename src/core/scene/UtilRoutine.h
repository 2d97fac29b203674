#pragma once
// Routines that many scripted sequences share: the popup wait (holds a sequence while a popup is open and
// keeps the action watchdog from running out meanwhile), an animation shown once, and a counting text.

#include "engine/animation/Animator.h"
#include "engine/object/Engine.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"

namespace Tarvo::Lib {

class UtilRoutine {
public:
    // Shared waits of half a second and of a second.
    static inline const engine::WaitForSeconds waithalf{0.5f};
    static inline const engine::WaitForSeconds waitsecond{1.0f};

    // Ends as soon as no popup is open. However many sequences wait at once, the watchdog gets one
    // half-second extension per half second of popup time.
    static engine::Routine WaitPopup();
    // Shows the animator's object for `time` seconds (the current state's length when 0), then hides it.
    static engine::Routine PlayAni(engine::Ref<engine::Animator> ani, float time);
    // Counts the text from start to end, `rate` times the smoothed frame time per frame.
    static engine::Routine ChangeText(engine::Ref<engine::Text> text, int start, int end, int rate);

    // Set while one popup wait holds the watchdog extension for the current half second.
    [[nodiscard]] static bool playonce();
};

} // namespace Tarvo::Lib
