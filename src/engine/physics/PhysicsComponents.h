#pragma once
// The 2D collider components a scene description can hold, each registered by its own unit.
// RegisterPhysicsComponents registers them all, the base first; safe to call more than once.

namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents();
void RegisterPhysicsComponents(ComponentRegistry& registry);

void RegisterCollider2D(ComponentRegistry& registry); // before the shapes
void RegisterBoxCollider2D(ComponentRegistry& registry);
void RegisterCircleCollider2D(ComponentRegistry& registry);
void RegisterPolygonCollider2D(ComponentRegistry& registry);

} // namespace engine
