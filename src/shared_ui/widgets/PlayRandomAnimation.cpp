/*
 * Runs an animator through a list of state numbers shuffled in Awake. Play starts a routine that
 * walks the front of that list, handing each number to Show and waiting before the next, then adds
 * the optional last state.
 */
#include "shared_ui/widgets/PlayRandomAnimation.h"

#include <algorithm>

#include "core/scene/UtilAnimator.h"
#include "core/scene/UtilRoutine.h"
#include "core/util/UtilArray.h"
#include "engine/object/ComponentRegistry.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

void PlayRandomAnimation::Awake() {
    aniIndices.clear();
    // Numbers start at 1: aniCount 3 gives 1, 2, 3, while 0 or less leaves the list empty, so only
    // lastAni can play.
    for (int i = 1; i <= aniCount; ++i) aniIndices.push_back(i);
    UtilArray::Shuffle(aniIndices, 0, -1);
}

void PlayRandomAnimation::Play() { StartCoroutine(PlayRoutine()); }

void PlayRandomAnimation::Show(int index) {
    engine::Animator* a = controller.get();
    // The number is set before the trigger, so a transition the trigger starts finds the new
    // value. Each is set only when the animator has it with the expected type.
    if (UtilAnimator::ParamType(a, shuffleType) == engine::AnimatorParameterType::Int)
        a->SetInteger(shuffleType, index);
    if (UtilAnimator::ParamType(a, shuffle) == engine::AnimatorParameterType::Trigger) a->SetTrigger(shuffle);
}

engine::Routine PlayRandomAnimation::PlayRoutine() {
    // With the order 4, 1, 5, 2, 3 and playCount 3, states 4, 1 and 5 play. The cast keeps the
    // comparison signed, so a negative playCount plays none.
    const int n = std::min(playCount, static_cast<int>(aniIndices.size()));
    for (int i = 0; i < n; ++i) {
        Show(aniIndices[static_cast<std::size_t>(i)]);
        co_await engine::WaitForSeconds(interval);
        co_await UtilRoutine::WaitPopup();
    }
    // 0 counts as a state here. lastAni is not taken out of the shuffled list, so it can play
    // twice in a run.
    if (lastAni >= 0) {
        Show(lastAni);
        co_await engine::WaitForSeconds(interval);
        co_await UtilRoutine::WaitPopup();
    }
}

void RegisterPlayRandomAnimation(engine::ComponentRegistry& registry) {
    registry.Register<PlayRandomAnimation>("PlayRandomAnimation", [](engine::ComponentBuilder<PlayRandomAnimation>& b) {
        b.Field("controller", &PlayRandomAnimation::controller)
            .Field("playCount", &PlayRandomAnimation::playCount)
            .Field("interval", &PlayRandomAnimation::interval)
            .Field("aniCount", &PlayRandomAnimation::aniCount)
            .Field("lastAni", &PlayRandomAnimation::lastAni);
        b.Method("Play", &PlayRandomAnimation::Play);
    });
}

} // namespace Tarvo::Lib
