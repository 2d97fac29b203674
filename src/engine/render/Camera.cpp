/*
 * Finds the main camera and converts between screen pixels and world units for an orthographic
 * view. Both conversions measure from the centre of the viewport and scale by WorldUnitsPerPixel.
 * Nothing is cached, so a change to the screen size, rect or orthographicSize counts from the next
 * call.
 */
#include "engine/render/Camera.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFields.h"

namespace engine {

// Searches all cameras on each call; null without a current engine or a match.
Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (Camera* c : e->FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && c->gameObject()->tag() == "MainCamera") return c;
    return nullptr;
}

float Camera::pixelWidth() const { return static_cast<float>(Screen::width()) * rect.width; }
float Camera::pixelHeight() const { return static_cast<float>(Screen::height()) * rect.height; }

// A viewport without height gives 1 rather than a division by zero.
float Camera::aspect() const {
    const float h = pixelHeight();
    return h > 0 ? pixelWidth() / h : 1.0f;
}

// Twice the half height over the pixel height: size 5 on 1000 pixels gives 0.01. Zero means there
// is no height to measure by.
float Camera::WorldUnitsPerPixel() const {
    const float h = pixelHeight();
    return h > 0 ? 2 * orthographicSize / h : 0.0f;
}

// Uses the camera's position but not its rotation. With size 5, a full 2000 by 1000 viewport and
// the camera at the origin, pixel (1500,500) is 500 right of centre and gives x 5, y 0.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = transform() ? transform()->position() : Vector3{};
    const float k = WorldUnitsPerPixel();
    const float cx = static_cast<float>(Screen::width()) * rect.x + pixelWidth() * 0.5f;
    const float cy = static_cast<float>(Screen::height()) * rect.y + pixelHeight() * 0.5f;
    return {eye.x + (screen.x - cx) * k, eye.y + (screen.y - cy) * k, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = transform() ? transform()->position() : Vector3{};
    const float k = WorldUnitsPerPixel();
    const float cx = static_cast<float>(Screen::width()) * rect.x + pixelWidth() * 0.5f;
    const float cy = static_cast<float>(Screen::height()) * rect.y + pixelHeight() * 0.5f;
    // A zero scale cannot be divided by, so every point lands on the viewport's centre.
    if (k == 0) return {cx, cy, world.z - eye.z};
    return {cx + (world.x - eye.x) / k, cy + (world.y - eye.y) / k, world.z - eye.z};
}

void RegisterCamera(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera", [](ComponentBuilder<Camera>& b) {
        b.Field("orthographic", &Camera::orthographic).Field("orthographicSize", &Camera::orthographicSize);
        b.Field("depth", &Camera::depth)
            .Field("clearFlags", &Camera::clearFlags)
            .Field("backgroundColor", &Camera::backgroundColor);
        b.Field("cullingMask", &Camera::cullingMask).Field("nearClipPlane", &Camera::nearClipPlane);
        b.Field("farClipPlane", &Camera::farClipPlane).Field("useOcclusionCulling", &Camera::useOcclusionCulling);
        b.Field("allowHDR", &Camera::allowHDR).Field("allowMSAA", &Camera::allowMSAA).Field("rect", &Camera::rect);
    });
}

} // namespace engine
