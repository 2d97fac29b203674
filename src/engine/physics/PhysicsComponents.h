#pragma once
// The 2D collider components a scene description can hold, each registered by its own unit.
// RegisterEngineComponents registers them in order, the base first.

namespace engine {

class ComponentRegistry;

void RegisterCollider2D(ComponentRegistry& registry); // before the shapes
void RegisterBoxCollider2D(ComponentRegistry& registry);
void RegisterCircleCollider2D(ComponentRegistry& registry);
void RegisterPolygonCollider2D(ComponentRegistry& registry);

} // namespace engine
