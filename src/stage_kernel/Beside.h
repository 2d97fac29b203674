#pragma once
// The components of a stage's data hub object: the views beside the hub find it, and the hub makes the
// views it needs.

#include <cassert>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace Tarvo::StageKernel {

// The component of type Hub on the object of `side`, which stands beside its hub by design.
template <class Hub>
[[nodiscard]] Hub& HubBeside(const engine::Component& side) {
    auto* hub = side.gameObject()->template GetComponent<Hub>();
    assert(hub && "the stage act view stands beside the data hub");
    return *hub;
}

// The component of type T on `object`: the one there, or a new one.
template <class T>
T& ComponentOn(engine::GameObject& object) {
    T* c = object.GetComponent<T>();
    return c ? *c : *object.AddComponent<T>();
}

} // namespace Tarvo::StageKernel
