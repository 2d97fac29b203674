#pragma once
// Small pieces every wheel unit uses: a list entry by index that may be out of range, an object that may be
// missing switched on or off, the frame times, and the disc's angle kept in 0 up to 360.

#include <cstddef>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "shared_ui/wheel/WheelGeometry.h"

namespace Tarvo::Lib::WheelParts {

template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}

inline void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

inline float SmoothDt() { return engine::Time::smoothDeltaTime(); }
inline float RealDt() { return engine::Time::unscaledDeltaTime(); }

inline float DiscAngle(const engine::Transform* disc) {
    return disc ? WheelGeometry::Normalize(disc->localRotation()) : 0.0f;
}
inline void SetDiscAngle(engine::Transform* disc, float degrees) {
    if (disc) disc->SetLocalRotation(WheelGeometry::Normalize(degrees));
}

} // namespace Tarvo::Lib::WheelParts
