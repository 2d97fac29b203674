#pragma once
// An orthographic 2D camera: what part of the world the screen shows. The main camera is the first
// enabled camera on an active object tagged "MainCamera".

#include "engine/base/Math.h"
#include "engine/object/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    Camera() = default;

    [[nodiscard]] static Camera* main();

    bool orthographic = true;
    float orthographicSize = 5; // half the viewed height, world units
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    int cullingMask = -1;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool useOcclusionCulling = true;
    bool allowHDR = true;
    bool allowMSAA = true;
    Rect rect{0, 0, 1, 1}; // viewport, normalised to the screen

    // Width over height of what it shows.
    [[nodiscard]] float aspect() const;
    [[nodiscard]] float pixelWidth() const;
    [[nodiscard]] float pixelHeight() const;
    // World units one screen pixel spans.
    [[nodiscard]] float WorldUnitsPerPixel() const;
    // Screen pixels (origin lower left; z is the distance in front) to world, and back.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
};

} // namespace engine
