#include "engine/physics/PhysicsComponents.h"

#include "engine/object/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents() { RegisterPhysicsComponents(ComponentRegistry::Global()); }

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    RegisterCollider2D(registry);
    RegisterBoxCollider2D(registry);
    RegisterCircleCollider2D(registry);
    RegisterPolygonCollider2D(registry);
}

} // namespace engine
