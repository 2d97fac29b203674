/*
 * Connects a component to its game object and engine: lookups go to the object, method calls by
 * name to the registry, and routines to the engine's scheduler. Enabling and starting routines
 * depend on the object being active in the hierarchy.
 */
#include "engine/object/Component.h"

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // Gives the returned reference something lasting to point to when there is no game object.
    static const std::string kNone;
    return gameObject_ ? gameObject_->name() : kNone;
}

bool Component::InvokeMethod(const std::string& method) { return ComponentRegistry::Global().Invoke(*this, method); }

bool Component::InvokeMethod(const std::string& method, const nlohmann::json& arg) {
    return ComponentRegistry::Global().Invoke(*this, method, &arg);
}

bool Component::DumpState(nlohmann::ordered_json&) const { return false; }

std::string Component::DumpText(const nlohmann::ordered_json& part) const { return dump::PlainText(part); }

void Component::SetEnabled(bool enabled) {
    // A repeated value triggers no second callback, and a transform cannot be switched off.
    if (enabled_ == enabled || isTransform_) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; no callback runs from here.
    if (IsDestroyed() || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    Engine& e = *engine();
    if (enabled) e.CallAwakeEnable(this);
    else e.CallDisable(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && gameObject_ && gameObject_->activeInHierarchy();
}

// Tests the object's activity but not enabled_, so a disabled component on an active object can
// still start routines. A refusal logs an error and returns a default handle.
RoutineHandle Component::StartCoroutine(Routine routine) {
    if (IsDestroyed() || !gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Error("routine couldn't be started because the game object '" + name() + "' is inactive");
        return {};
    }
    return engine()->routines().Start(*this, std::move(routine));
}

RoutineHandle Component::CallNextFrame(void (*call)(Component& owner, std::uint32_t arg), std::uint32_t arg) {
    if (IsDestroyed() || !gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Error("routine couldn't be started because the game object '" + name() + "' is inactive");
        return {};
    }
    return engine()->routines().CallNextFrame(*this, call, arg);
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (Engine* e = engine()) e->routines().Stop(handle);
}

// Stops by this component's id, and does nothing without an engine.
void Component::StopAllCoroutines() {
    if (Engine* e = engine()) e->routines().StopAllOf(Id());
}

} // namespace engine
