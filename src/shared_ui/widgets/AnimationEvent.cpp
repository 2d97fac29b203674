/*
 * Passes animation events on to handlers bound in the scene. PlayEvent and PlayEventOther read one
 * number shared by the relays, so it has to be written before the clip's event fires; the other
 * two methods don't use it.
 */
#include "shared_ui/widgets/AnimationEvent.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

namespace {
// Held as an engine system, so the relays on the current engine share one value; -1 means none is
// set.
struct AnimationEventParam : engine::EngineSystem {
    std::int32_t param = -1;
};
} // namespace

std::int32_t& AnimationEvent::param() { return engine::Engine::Get().System<AnimationEventParam>().param; }

void AnimationEvent::PlayEvent() {
    int value = param();
    // A set param wins and is not reset, so the queue stays untouched: param 3 sends 3 on each
    // call, while -1 with a queue of 5, 7 sends 5 and leaves 7.
    if (value == -1) {
        if (paramet.empty()) {
            engine::Log::Warning("play anim without a value on " + gameObject()->name());
            return;
        }
        value = paramet.front();
        paramet.pop_front();
    }
    engine::Log::Info("play anim " + std::to_string(value));
    selectAfterEvent.Invoke(value);
}

void AnimationEvent::PlayEventOther() {
    const int p = param();
    // Here param is an index: with three events, 0 to 2 fire, and -1 or 3 is ignored without a log
    // line.
    if (p < 0 || static_cast<std::size_t>(p) >= otherEvents.size()) return;
    otherEvents[static_cast<std::size_t>(p)].Invoke();
}

void AnimationEvent::PlayEventIntParam() { IntParamEvent.Invoke(); }

void AnimationEvent::PlayEventAniParam() { aniParamEvent.Invoke(aniParam); }

void RegisterAnimationEvent(engine::ComponentRegistry& registry) {
    registry.Register<AnimationEvent>("AnimationEvent", [](engine::ComponentBuilder<AnimationEvent>& b) {
        b.Field("selectAfterEvent", &AnimationEvent::selectAfterEvent)
            .Field("otherEvents", &AnimationEvent::otherEvents)
            .Field("IntParamEvent", &AnimationEvent::IntParamEvent)
            .Field("aniParamEvent", &AnimationEvent::aniParamEvent)
            .Field("aniParam", &AnimationEvent::aniParam);
        b.Method("PlayEvent", &AnimationEvent::PlayEvent)
            .Method("PlayEventOther", &AnimationEvent::PlayEventOther)
            .Method("PlayEventIntParam", &AnimationEvent::PlayEventIntParam)
            .Method("PlayEventAniParam", &AnimationEvent::PlayEventAniParam);
    });
}

} // namespace Tarvo::Lib
