#include "engine/physics/Collider2D.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"

namespace engine {

void Collider2D::Awake() {
    if (Engine* e = Engine::Current()) Physics2D::InstallOnce(*e);
}

Vector2 Collider2D::ToShape(Vector2 world) const {
    const Transform* t = transform();
    if (!t) return world - offset;
    const Vector3 local = t->InverseTransformPoint({world.x, world.y, t->position().z});
    return Vector2{local.x, local.y} - offset;
}

void RegisterCollider2D(ComponentRegistry& registry) {
    registry.Register<Collider2D>("Collider2D", [](ComponentBuilder<Collider2D>& b) {
        b.Field("offset", &Collider2D::offset).Field("isTrigger", &Collider2D::isTrigger);
    });
}

} // namespace engine
