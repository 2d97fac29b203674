#pragma once
// Relays an animation clip's events to events bound in the scene, with a parameter: the class-wide
// param() that other parts write before they start an animation (the level-up popup, the attendance
// board, the plots), or, while it is -1, the next value of this relay's own queue (the pick levels').

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/PersistentEvent.h"

namespace Tarvo::Lib {

class AnimationEvent : public engine::Component {
public:
    AnimationEvent() = default;

    engine::PersistentEvent<int> selectAfterEvent;
    std::vector<engine::PersistentEvent<>> otherEvents;
    engine::PersistentEvent<> IntParamEvent;
    // Kept on the current engine for the run: -1 at its start, then the last value written.
    [[nodiscard]] static std::int32_t& param();
    std::deque<int> paramet;
    engine::PersistentEvent<engine::Ref<engine::Animator>> aniParamEvent;
    engine::Ref<engine::Animator> aniParam;

    // With param() -1 and an empty queue there is no value to relay: a warning, and nothing is invoked.
    void PlayEvent();
    void PlayEventOther();
    void PlayEventIntParam();
    void PlayEventAniParam();
};

} // namespace Tarvo::Lib
